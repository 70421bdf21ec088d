// Every command a user can reach in a project with a module diagram, a class
// diagram holding classes, an association and a comment, and a text window
// (the model tree has no items yet, so it opens no popup): each menu of
// the menu bar and each popup the windows open is updated as before it shows,
// and no item may be disabled unless the table below says who builds it or
// why it is disabled.

#include "RoadTestSupport.h"

#include "framework/ui/CMenu.h"
#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/graphics/CComentariu.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CStdioFileDoc.h"
#include "quilma/shell/CStdioFileView.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <map>
#include <set>
#include <sstream>

namespace
{

// Disabled items the walk accepts: the commands later work builds, and the
// ones disabled on purpose. Each row goes when its owner lands.
struct Allowed
{
    const char* owner;
    std::vector<UINT> ids;
};

std::vector<UINT> Range(UINT first, UINT last)
{
    std::vector<UINT> ids;
    for (UINT id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

const std::vector<Allowed>& AllowedDisabled()
{
    static const std::vector<Allowed> rows = {
        {"Deleting in diagrams", {32962}},
        {"Project bar", {32993, 32995}},
        {"COM type-library import and Petal import", {32918}},
        {"Visual C++ project synchronisation", Range(32965, 32969)},
        {"Objects, scenarios", {32906}},
        {"Use cases and actors", {32925}},
        // Disabled by design: no printer setup; the empty recent-file
        // placeholder; redo with an empty list; no parent of a top diagram;
        // commands that need a selection while nothing is selected (cut and
        // copy in a text window too); paste with an empty clipboard; no print
        // preview in text windows; the add-ins popup's "Empty list".
        {"by design", {25000, 57606, 57616, 57644, 31058, 31074, 31009, 31011, 31075, 31076, 31077, 31078, 32849, 32850,
                       32851, 32852, 57634, 57635, 57637, 57609}},
    };
    return rows;
}

bool IsAllowed(UINT id)
{
    for (const Allowed& row : AllowedDisabled())
        for (UINT allowed : row.ids)
            if (allowed == id)
                return true;
    return false;
}

class CommandWalk : public RoadTest
{
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        frame->MoveWindow(CRect(0, 0, 1200, 900));
        AfxPumpMessages();
    }
    static QWidget* Surface(CGraficView* view)
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
        return area != nullptr ? area->viewport() : view->GetWidget();
    }
    static void Mouse(CGraficView* view, QEvent::Type type, CPoint logical, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
    {
        view->LogicalToClient(logical);
        QWidget* surface = Surface(view);
        const QPointF local(logical.x, logical.y);
        QMouseEvent event(type, local, surface->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
        AfxPumpMessages();
    }
    static void Click(CGraficView* view, CPoint logical)
    {
        Mouse(view, QEvent::MouseButtonPress, logical, Qt::LeftButton, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, logical, Qt::LeftButton, Qt::NoButton);
    }
    static CGraficView* ViewOf(CDocument* document)
    {
        POSITION pos = document->GetFirstViewPosition();
        return dynamic_cast<CGraficView*>(document->GetNextView(pos));
    }
    // Disabled items of a menu as its owner updated it.
    static void CollectDisabled(CMenu* menu, const std::string& where, std::map<UINT, std::string>& found)
    {
        for (UINT i = 0; menu != nullptr && i < menu->GetMenuItemCount(); ++i)
        {
            if (CMenu* sub = menu->GetSubMenu(int(i)))
            {
                CollectDisabled(sub, where, found);
                continue;
            }
            const UINT id = menu->GetMenuItemID(int(i));
            if (id != 0 && (menu->GetMenuState(i, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) != 0)
                found.emplace(id, where);
        }
    }
    static void CollectDisabled(QMenu* menu, const std::string& where, std::map<UINT, std::string>& found)
    {
        for (QAction* action : menu->actions())
        {
            if (action->menu() != nullptr)
                CollectDisabled(action->menu(), where + " > " + action->text().toStdString(), found);
            else if (!action->isSeparator() && !action->isEnabled())
                found.emplace(action->data().toUInt(), where + " > " + action->text().toStdString());
        }
    }
    // Every popup of the menu bar, opened as the user opens it.
    void WalkMenuBar(const std::string& window)
    {
        QMenuBar* bar = frame->GetWidget()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        for (QAction* top : bar->actions())
        {
            if (top->menu() == nullptr)
                continue;
            emit top->menu()->aboutToShow();
            CollectDisabled(top->menu(), window + " " + top->text().toStdString(), disabled);
        }
    }
    // The popup a right click at the point opens; FALSE when none opened.
    bool WalkPopupAt(CGraficView* view, CPoint logical, const std::string& what)
    {
        bool shown = false;
        hook.onMenu = [&](const CMenuTrackRequest& request) -> UINT
        {
            shown = true;
            CollectDisabled(request.pMenu, what, disabled);
            return 0;
        };
        Click(view, logical); // the symbol is selected first, as the user's click before
        Mouse(view, QEvent::MouseButtonPress, logical, Qt::RightButton, Qt::RightButton);
        Mouse(view, QEvent::MouseButtonRelease, logical, Qt::RightButton, Qt::NoButton);
        hook.onMenu = nullptr;
        return shown;
    }

    std::map<UINT, std::string> disabled;
};

TEST_F(CommandWalk, NoReachableCommandIsDisabledWithoutAReason)
{
    // The main window's own menu, with no project and no document window open.
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    AfxPumpMessages();
    ASSERT_EQ(frame->MDIGetActive(), nullptr);
    WalkMenuBar("main window");

    app->OnNewProject();
    AfxPumpMessages();
    ASSERT_NE(frame->MDIGetActive(), nullptr);
    auto* moduleDiagram = dynamic_cast<CGraficDoc*>(frame->MDIGetActive()->GetActiveDocument());
    ASSERT_NE(moduleDiagram, nullptr);
    const QLMKERNELID module = Kernel().AddTopModule(0);
    ASSERT_TRUE(Kernel().GetEntity(module)->Rename("Shop"));
    app->LayoutAllDiagrams();
    CGraficDoc* classes = app->OpenClassDiagramOf(module);
    ASSERT_NE(classes, nullptr);
    IDiagramShell* shell = GetDiagramShell();
    for (CPoint at : {CPoint(70, -50), CPoint(300, -50)})
        ASSERT_TRUE(shell->ExecuteCommand(new CmdNewSimpleClass(classes, at.x, at.y, 1)));
    std::vector<COMTClass*> boxes;
    for (CObiectGrafic* object : classes->GetObjectArray())
        if (auto* box = dynamic_cast<COMTClass*>(object))
            boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 2u);
    ASSERT_TRUE(shell->ExecuteCommand(new CmdNewAssociation(classes, boxes[0], boxes[1], nullptr, nullptr, 1)));
    CGraficView* classView = ViewOf(classes);
    ASSERT_NE(classView, nullptr);
    classView->SendMessage(WM_COMMAND, ID_TOOL_COMMENT);
    Click(classView, CPoint(150, -250));
    AfxPumpMessages();

    // Each diagram window's menu, its window active.
    for (CGraficDoc* diagram : {moduleDiagram, classes})
    {
        CGraficView* view = ViewOf(diagram);
        ASSERT_NE(view, nullptr);
        dynamic_cast<CMDIChildWnd*>(view->GetParentFrame())->MDIActivate();
        AfxPumpMessages();
        WalkMenuBar(diagram == classes ? "class diagram" : "module diagram");
    }

    // The popups the class diagram's symbols and background open.
    std::set<std::string> shown;
    auto walk = [&](CGraficView* view, CPoint at, const std::string& what)
    {
        if (WalkPopupAt(view, at, what))
            shown.insert(what);
    };
    dynamic_cast<CMDIChildWnd*>(classView->GetParentFrame())->MDIActivate();
    AfxPumpMessages();
    walk(classView, CPoint(600, -400), "class diagram background");
    walk(classView, boxes[0]->GetCenter(), "class symbol");
    for (CObiectGrafic* object : classes->GetObjectArray())
    {
        if (auto* line = dynamic_cast<COMTAssociation*>(object))
            walk(classView, line->GetCenter(), "association");
        if (auto* comment = dynamic_cast<CComentariu*>(object))
            walk(classView, comment->GetCenter(), "comment");
    }
    CGraficView* moduleView = ViewOf(moduleDiagram);
    dynamic_cast<CMDIChildWnd*>(moduleView->GetParentFrame())->MDIActivate();
    AfxPumpMessages();
    walk(moduleView, CPoint(600, -400), "module diagram background");
    for (CObiectGrafic* object : moduleDiagram->GetObjectArray())
        if (dynamic_cast<COMTModule*>(object) != nullptr)
            walk(moduleView, object->GetCenter(), "module symbol");
    // A text window: its menu bar, and its edit popup as the menu key opens it.
    const fs::path header = dir / "shop.h";
    WriteBytes(header, "class Shop {};\n");
    auto* text = dynamic_cast<CStdioFileDoc*>(app->OpenDocumentFile(header.string().c_str()));
    ASSERT_NE(text, nullptr);
    AfxPumpMessages();
    POSITION textPos = text->GetFirstViewPosition();
    auto* textView = dynamic_cast<CStdioFileView*>(text->GetNextView(textPos));
    ASSERT_NE(textView, nullptr);
    dynamic_cast<CMDIChildWnd*>(textView->GetParentFrame())->MDIActivate();
    AfxPumpMessages();
    WalkMenuBar("text window");
    hook.onMenu = [&](const CMenuTrackRequest& request) -> UINT
    {
        shown.insert("text popup");
        CollectDisabled(request.pMenu, "text popup", disabled);
        return 0;
    };
    textView->SendMessage(WM_CONTEXTMENU, WPARAM(textView->GetSafeHwnd()), MAKELPARAM(0xFFFF, 0xFFFF));
    hook.onMenu = nullptr;
    // The main frame's toolbar popup.
    hook.onMenu = [&](const CMenuTrackRequest& request) -> UINT
    {
        shown.insert("toolbar popup");
        CollectDisabled(request.pMenu, "toolbar popup", disabled);
        return 0;
    };
    frame->ShowToolbarPopup(CPoint(10, 10));
    hook.onMenu = nullptr;
    for (const char* expected : {"class diagram background", "class symbol", "module diagram background",
                                 "module symbol", "text popup", "toolbar popup"})
        EXPECT_TRUE(shown.contains(expected)) << expected;

    std::ostringstream unexplained;
    for (const auto& [id, where] : disabled)
        if (!IsAllowed(id))
            unexplained << id << " (" << where << ")\n";
    EXPECT_EQ(unexplained.str(), "");
}

} // namespace
