#pragma once
// The fixture of the view tests: the model and fakes of the command tests
// (a project with the module "Shop" and its class "Order", an open class
// diagram of "Shop", a command manager), Quilma's menus as the current
// resources, scripted modal answers, a recording host for the main frame and
// the overview pane, and a class-diagram view in a frame on the offscreen
// platform. The helpers press, move and release the mouse and press keys on
// the view's window at diagram points.

#include "framework/gdi/CDC.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"
#include "framework/ui/WindowDC.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/diagrams/ui/IGraficViewHost.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/resources/ui/QuilmaMenus.h"
#include "tests/quilma/commands/ModelCommandTestSupport.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include <map>
#include <string>
#include <vector>

class RecordingHost : public IGraficViewHost
{
public:
    void SetupToolsForView(CGraficView* view) override { toolViews.push_back(view); }
    void SelectZoomEntry(int entry) override { zoomEntries.push_back(entry); }
    void AttachOverview(CGraficView* view) override { attached = view; }
    void UpdateOverview(CGraficView*) override { ++overviewUpdates; }
    BOOL OpenModuleDiagram(const char* path) override
    {
        opened.push_back(path);
        return TRUE;
    }
    BOOL TakeRefreshPending() override
    {
        const BOOL pending = refreshPending;
        refreshPending = FALSE;
        return pending;
    }
    BOOL refreshPending = FALSE;
    std::vector<CGraficView*> toolViews;
    std::vector<int> zoomEntries;
    CGraficView* attached = nullptr;
    int overviewUpdates = 0;
    std::vector<std::string> opened;
};

// The command tests' shell with the live-drag option of the application.
class ViewShell : public FakeDiagramShell
{
public:
    BOOL IsLiveDrag() override { return liveDrag; }
    CString GetDiskFileName(QLMKERNELID id) override
    {
        auto found = files.find(id);
        return found != files.end() ? found->second : CString();
    }
    BOOL liveDrag = FALSE;
    // The diagram files recorded for elements.
    std::map<QLMKERNELID, CString> files;
};

class ViewTest : public ModelCommandTest
{
protected:
    void SetUp() override
    {
        ModelCommandTest::SetUp();
        static CResourceModule module("QuilmaViewTest");
        static const bool filled = (QlmAddMenus(module), true);
        (void)filled;
        previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(&module);
        shell.manager = manager.get();
        SetDiagramShell(&shell);
        SetGraficViewHost(&host);
        diagram->m_bAutoDelete = FALSE;
    }
    void TearDown() override
    {
        for (CFrameWnd* frame : frames)
            frame->DestroyWindow();
        frames.clear();
        AfxPumpMessages();
        SetGraficViewHost(nullptr);
        AfxSetResourceHandle(previousResources);
        ModelCommandTest::TearDown();
    }

    // A view of the document in a frame of the size given, shown.
    CClassDiagView* Open(CGraficDoc* document, int width = 640, int height = 480)
    {
        return static_cast<CClassDiagView*>(OpenAs(RUNTIME_CLASS(CClassDiagView), document, width, height));
    }
    CGraficView* OpenAs(CRuntimeClass* viewClass, CGraficDoc* document, int width = 640, int height = 480)
    {
        document->m_bAutoDelete = FALSE;
        CCreateContext context;
        context.m_pNewViewClass = viewClass;
        context.m_pCurrentDoc = document;
        auto* frame = new CFrameWnd;
        EXPECT_TRUE(frame->Create(nullptr, "diagram", WS_OVERLAPPEDWINDOW, CRect(0, 0, width, height), nullptr,
                                  nullptr, 0, &context));
        frame->ShowWindow(SW_SHOW);
        frames.push_back(frame);
        auto* opened = static_cast<CGraficView*>(frame->GetActiveView());
        opened->OnInitialUpdate();
        if (view == nullptr)
            view = dynamic_cast<CClassDiagView*>(opened);
        if (active == nullptr)
            active = opened;
        return opened;
    }

    // A simple class made through the command manager, its box centred at the point.
    COMTClass* AddClass(int x, int y)
    {
        auto* command = new CmdNewSimpleClass(diagram, x, y, 1);
        auto* box = static_cast<COMTClass*>(command->GetGraphicObject());
        EXPECT_TRUE(manager->Execute(command));
        return box;
    }

    QWidget* Surface(CGraficView* target = nullptr) const
    {
        CGraficView* v = target != nullptr ? target : Target();
        auto* area = qobject_cast<QAbstractScrollArea*>(v->GetWidget());
        return area != nullptr ? area->viewport() : v->GetWidget();
    }
    CPoint Client(CPoint logical) const
    {
        Target()->LogicalToClient(logical);
        return logical;
    }
    // Mouse events at client points.
    void MouseAt(QEvent::Type type, CPoint client, Qt::MouseButton button, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* surface = Surface();
        const QPointF local(client.x, client.y);
        const QPointF global = surface->mapToGlobal(local);
        QCursor::setPos(global.toPoint());
        QMouseEvent event(type, local, global, button, buttons, modifiers);
        QApplication::sendEvent(surface, &event);
    }
    // At diagram points.
    void Press(CPoint logical, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        MouseAt(QEvent::MouseButtonPress, Client(logical), Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    void Move(CPoint logical, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        MouseAt(QEvent::MouseMove, Client(logical), Qt::NoButton, Qt::LeftButton, modifiers);
    }
    void Release(CPoint logical, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        MouseAt(QEvent::MouseButtonRelease, Client(logical), Qt::LeftButton, Qt::NoButton, modifiers);
    }
    void Drag(CPoint from, CPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Press(from, modifiers);
        Move(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2), modifiers);
        Move(to, modifiers);
        Release(to, modifiers);
    }
    void Click(CPoint logical, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { Drag(logical, logical, modifiers); }
    void RightClick(CPoint logical, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        MouseAt(QEvent::MouseButtonPress, Client(logical), Qt::RightButton, Qt::RightButton, modifiers);
        MouseAt(QEvent::MouseButtonRelease, Client(logical), Qt::RightButton, Qt::NoButton, modifiers);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(Target()->GetWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(Target()->GetWidget(), &release);
    }
    // A command as a menu or toolbar delivers it.
    void Command(UINT id) { Target()->SendMessage(WM_COMMAND, id, 0); }
    // Whether the command is enabled now (its update handlers, routed as for a menu).
    bool Enabled(UINT id)
    {
        CCmdUIState state;
        state.m_nID = id;
        state.DoUpdate(Target(), TRUE);
        return state.m_bEnabled != FALSE;
    }
    int Checked(UINT id)
    {
        CCmdUIState state;
        state.m_nID = id;
        state.DoUpdate(Target(), TRUE);
        return state.m_nCheck;
    }
    // The error lines the output window received.
    std::vector<std::string> ErrorLines() const
    {
        std::vector<std::string> texts;
        for (const OutputLine& line : ports.output.lines)
            if (line.kind == "error")
                texts.push_back(line.text);
        return texts;
    }
    std::vector<std::string> MessageBoxes() const
    {
        std::vector<std::string> texts;
        for (const auto& box : ports.dialogs.boxes)
            texts.push_back(box.text);
        return texts;
    }

    CResourceModule* previousResources = nullptr;
    CScriptedModalHook modal;
    RecordingHost host;
    ViewShell shell;
    std::vector<CFrameWnd*> frames;
    CClassDiagView* view = nullptr;
    // The first view opened (the helpers' target when no class view is open).
    CGraficView* active = nullptr;
    CGraficView* Target() const { return view != nullptr ? static_cast<CGraficView*>(view) : active; }
};
