// The tools toolbar shows the buttons of the active diagram's kind after every
// step a user takes with two kinds of diagram open: switching windows, a
// deletion whose question comes up as a modal window, undo and redo by keys
// and by the Edit menu.

#include "RoadTestSupport.h"

#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/diagrams/ui/CGraficView.h"
#include "quilma/dialogs/DLGClients.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/resources/QuilmaCommands.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <functional>
#include <map>

namespace
{

class ToolsFollowTheActiveView : public RoadTest
{
protected:
    ToolsFollowTheActiveView() { showFrame = false; }
    void SetUp() override
    {
        RoadTest::SetUp();
        module = Kernel().AddTopModule(0);
        ASSERT_TRUE(Kernel().GetEntity(module)->Rename("A"));
        moduleView = dynamic_cast<CGraficView*>(app->FindDiagramView(Kernel().GetRootModule()));
        ASSERT_NE(moduleView, nullptr);
        // A question comes up as a window of its own that takes the
        // activation, and gives it back to the main window once answered.
        hook.onDialog = [this](CDialog* dialog) -> INT_PTR
        {
            CString caption;
            dialog->GetWindowText(caption);
            asked.push_back(caption.GetString());
            dialog->ShowWindow(SW_SHOW);
            dialog->GetWidget()->activateWindow();
            AfxPumpMessages();
            dialog->ShowWindow(SW_HIDE);
            frame->GetWidget()->activateWindow();
            AfxPumpMessages();
            return dynamic_cast<DLGClients*>(dialog) != nullptr ? IDOK : IDCANCEL;
        };
    }

    CGraficView* ActiveView()
    {
        CMDIChildWnd* child = frame->MDIGetActive();
        return child != nullptr ? dynamic_cast<CGraficView*>(child->GetActiveView()) : nullptr;
    }
    std::vector<UINT> ToolIds()
    {
        std::vector<UINT> ids;
        for (int i = 0; i < frame->GetToolsToolBar()->GetCount(); ++i)
            ids.push_back(frame->GetToolsToolBar()->GetItemID(i));
        return ids;
    }
    // The user brings a diagram's window to the front as its title bar does.
    void Activate(CGraficView* view)
    {
        auto* child = dynamic_cast<CMDIChildWnd*>(view->GetParentFrame());
        ASSERT_NE(child, nullptr);
        child->MDIActivate();
        AfxPumpMessages();
    }
    // The toolbar shows what the active view's kind shows when it is first activated.
    void ExpectToolsOfActiveView(const char* step)
    {
        AfxPumpMessages();
        CGraficView* active = ActiveView();
        ASSERT_NE(active, nullptr) << step;
        const CMainFrame::ViewKind expected =
            active == moduleView ? CMainFrame::kModuleKind : CMainFrame::kClassKind;
        EXPECT_EQ(frame->GetViewKind(), expected) << step;
        EXPECT_EQ(ToolIds(), tools[expected]) << step;
        EXPECT_TRUE(frame->GetToolsToolBar()->IsWindowVisible()) << step;
    }

    // The module diagram is open from the start; the class diagram of module
    // "A" opens in front with two classes and an association between them.
    void OpenBothDiagrams()
    {
        tools[CMainFrame::kModuleKind] = ToolIds();
        ASSERT_EQ(frame->GetViewKind(), CMainFrame::kModuleKind);
        static const OwnDiagramKind kind{&IDiagramShell::NewClassDiagram, &IDiagramShell::OpenClassDiagram, true,
                                         true};
        ASSERT_NE(OpenOwnDiagram(module, Kernel().GetRootModule(), kind), nullptr);
        AfxPumpMessages();
        CGraficView* classView = ActiveView();
        ASSERT_NE(classView, nullptr);
        ASSERT_NE(classView, moduleView);
        ASSERT_EQ(frame->GetViewKind(), CMainFrame::kClassKind);
        tools[CMainFrame::kClassKind] = ToolIds();
        ASSERT_NE(tools[CMainFrame::kClassKind], tools[CMainFrame::kModuleKind]);
        const CPoint first(100, 120), second(400, 120);
        for (CPoint at : {first, second})
        {
            ClickTool(ID_TOOL_CLASS);
            ClickAt(classView, at);
        }
        ClickTool(ID_TOOL_ASSOCIATION);
        DragBetween(classView, first, second);
        // The two classes, the association and its name label.
        ASSERT_EQ(classView->GetGraficDoc()->GetObjectArray().size(), 4u);
    }

    QLMKERNELID module = 0;
    CGraficView* moduleView = nullptr;
    std::vector<std::string> asked;
    std::map<WORD, std::vector<UINT>> tools;
};

TEST_F(ToolsFollowTheActiveView, AfterSwitchesQuestionsUndoAndRedo)
{
    ASSERT_NO_FATAL_FAILURE(OpenBothDiagrams());
    CGraficView* classView = ActiveView();
    const CPoint second(400, 120);

    Activate(moduleView);
    ExpectToolsOfActiveView("the module diagram brought to the front");
    Activate(classView);
    ExpectToolsOfActiveView("the class diagram brought back");

    // A step and how the user takes it, in turn, in the class diagram.
    struct Step
    {
        const char* name;
        std::function<void()> take;
    };
    const Step steps[] = {
        {"Delete with its question",
         [&]
         {
             ClickAt(classView, second);
             QTest::keyClick(classView->GetWidget(), Qt::Key_Delete);
         }},
        {"Ctrl+Z", [&] { QTest::keyClick(classView->GetWidget(), Qt::Key_Z, Qt::ControlModifier); }},
        {"Ctrl+Y", [&] { QTest::keyClick(classView->GetWidget(), Qt::Key_Y, Qt::ControlModifier); }},
        {"Edit Undo", [&] { Choose("&Edit", "&Undo"); }},
        {"the module diagram, then Edit Redo",
         [&]
         {
             Activate(moduleView);
             Choose("&Edit", "&Redo");
         }},
        {"the class diagram, then Edit Undo",
         [&]
         {
             Activate(classView);
             Choose("&Edit", "&Undo");
         }},
    };
    for (const Step& step : steps)
    {
        step.take();
        ExpectToolsOfActiveView(step.name);
    }
    EXPECT_EQ(asked.size(), 1u) << "the deletion asked once";
}

} // namespace

TEST_F(ToolsFollowTheActiveView, TheActiveDiagramStaysActiveWhileAQuestionHoldsTheActivation)
{
    ASSERT_NO_FATAL_FAILURE(OpenBothDiagrams());
    CGraficView* classView = ActiveView();
    CFrameWnd* classChild = classView->GetParentFrame();
    Activate(moduleView);
    Activate(classView);
    // On a desktop the question takes the activation from the main window
    // and its sub-windows are told so; the main window gets it back from the
    // window manager only later, after the deletion has run.
    std::vector<CMDIChildWnd*> activeDuringQuestion;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        dialog->ShowWindow(SW_SHOW);
        dialog->GetWidget()->activateWindow();
        AfxPumpMessages();
        for (QMdiSubWindow* sub : frame->GetWidget()->findChildren<QMdiSubWindow*>())
        {
            QEvent deactivate(QEvent::WindowDeactivate);
            QApplication::sendEvent(sub, &deactivate);
        }
        AfxPumpMessages();
        activeDuringQuestion.push_back(frame->MDIGetActive());
        dialog->ShowWindow(SW_HIDE);
        return dynamic_cast<DLGClients*>(dialog) != nullptr ? IDOK : IDCANCEL;
    };
    ClickAt(classView, CPoint(400, 120));
    QTest::keyClick(classView->GetWidget(), Qt::Key_Delete);
    ASSERT_EQ(activeDuringQuestion.size(), 1u);
    EXPECT_EQ(activeDuringQuestion.front(), classChild);
    EXPECT_EQ(classView->GetGraficDoc()->GetObjectArray().size(), 1u) << "the class, its association and the label went";
    ExpectToolsOfActiveView("the deletion answered, the main window not yet active again");
    EXPECT_EQ(ActiveView(), classView);
    // The menu's commands still reach the class diagram.
    Choose("&Edit", "&Undo");
    EXPECT_EQ(classView->GetGraficDoc()->GetObjectArray().size(), 4u);
    ExpectToolsOfActiveView("Edit Undo before the activation comes back");
    frame->GetWidget()->activateWindow();
    AfxPumpMessages();
    ExpectToolsOfActiveView("the activation back");
    EXPECT_EQ(ActiveView(), classView);
}
