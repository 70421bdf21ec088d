// The main window from the keyboard alone: Shift+F10 and the context-menu
// key open the menu of the model tree's selected row and of the diagram's
// selected symbol (or the diagram's own), Return on a diagram's row opens
// it as a double click does, and F6 then Ctrl+Tab reach the project bar's
// pages up to the properties window.

#include "AppTestSupport.h"

#include "framework/ui/CMenu.h"
#include "framework/ui/HelpWindow.h"
#include "framework/ui/QtMenus.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/dialogs/DLGCodeGeneration.h"
#include "quilma/shell/CAboutQuilmaDlg.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <fstream>
#include <iterator>

namespace
{

// Sends keys to the model tree, a diagram view, the project bar and dialogs, and judges the result
// by the menus that opened, the active window and the focus widget. The fixture starts the
// application, and its hook.onMenu turns each popup into one line of text in the shared list menus
// and chooses nothing. MenuKeysOn empties that list, presses both menu keys on a widget and
// returns what was collected. Settle has to follow each input whose effect is read next. Tests
// that need a command chosen or a dialog answered install their own hook.
class KeyboardReachRoad : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use frame without checking it for null.
        ASSERT_TRUE(Start());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        frame->ShowWindow(SW_SHOW);
        frame->MoveWindow(0, 0, 1400, 900);
        QApplication::setActiveWindow(frame->GetWidget());
        Settle();
        // Returning 0 means that no item was chosen, so opening a menu changes nothing in the
        // project and the same menu can be opened again by the other key.
        hook.onMenu = [this](const CMenuTrackRequest& request) -> UINT
        {
            QMenu shown;
            AfxFillQtMenu(&shown, request.pMenu);
            std::string texts;
            for (QAction* action : shown.actions())
                if (!action->isSeparator())
                    texts += (texts.empty() ? "" : "|") + action->text().toStdString();
            menus.push_back(texts);
            return 0;
        };
    }
    // Two pumps surround the idle update: the first delivers what the key caused, the second what
    // the idle work posted in turn.
    static void Settle()
    {
        AfxPumpMessages();
        AfxIdleUpdate();
        AfxPumpMessages();
    }
    CProjectList& Tree() { return frame->GetProjectBar()->GetModelTree(); }
    QWidget* TreeWidget() { return Tree().GetWidget(); }
    // Both keys of the keyboard's context menu, on the widget; the menus they opened.
    std::vector<std::string> MenuKeysOn(QWidget* widget)
    {
        // Cleared first so that the result holds only this call's menus. Callers expect exactly
        // two entries, which catches both a key that opens nothing and one that opens its menu
        // twice.
        menus.clear();
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_F10, Qt::ShiftModifier);
        Settle();
        QTest::keyClick(widget, Qt::Key_Menu);
        Settle();
        return menus;
    }
    static QWidget* Surface(CGraficView* view)
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
        return area != nullptr ? area->viewport() : view->GetWidget();
    }

    CMainFrame* frame = nullptr;
    std::vector<std::string> menus;
};

// The row is found by the module's id and selected in code, so only the menu itself depends on the
// keyboard. Both keys must give the same menu and leave the selection where it was.
TEST_F(KeyboardReachRoad, TheTreeRowsMenuOpensOnShiftF10AndTheMenuKey)
{
    const QLMKERNELID module = Kernel().AddTopModule(0);
    ASSERT_TRUE(Kernel().GetEntity(module)->Rename("Shop"));
    Settle();
    HTREEITEM row = Tree().GetAdapter().ItemOf(module);
    ASSERT_NE(row, nullptr);
    Tree().SelectItem(row);
    const std::vector<std::string> shown = MenuKeysOn(TreeWidget());
    ASSERT_EQ(shown.size(), 2u) << "one menu for each key";
    EXPECT_EQ(shown[0], shown[1]);
    // The bars on both sides require a whole item with neighbours: "Open|Properties|Delete"
    // matches, while a menu that begins or ends with Properties does not.
    EXPECT_NE(shown[0].find("|Properties|"), std::string::npos) << shown[0];
    EXPECT_EQ(Tree().GetSelectedItem(), row) << "the menu is the selected row's";
}

// Return has to bring back the very window that was closed, not make a second one, so the frame of
// the first opening is remembered and compared at the end.
TEST_F(KeyboardReachRoad, ReturnOnADiagramRowOpensTheDiagramAsADoubleClickDoes)
{
    const QLMKERNELID module = Kernel().AddTopModule(0);
    ASSERT_TRUE(Kernel().GetEntity(module)->Rename("Shop"));
    // The diagram opened as the module's symbol opens it (its row appears),
    // then closed as the user closes its window.
    CGraficDoc* document = app->OpenClassDiagramOf(module);
    ASSERT_NE(document, nullptr);
    document->GetDiagramEntity();
    Settle();
    POSITION pos = document->GetFirstViewPosition();
    CView* opened = document->GetNextView(pos);
    ASSERT_NE(opened, nullptr);
    // This pointer is used again after the close, so the test relies on WM_CLOSE hiding the
    // diagram's frame and not destroying it.
    CFrameWnd* window = opened->GetParentFrame();
    window->SendMessage(WM_CLOSE);
    Settle();
    ASSERT_FALSE(window->IsWindowVisible());
    // The tree is refreshed before its rows are walked, so the row handle selected below is taken
    // from the tree as it stands after the close.
    Tree().OnRefresh();
    Settle();
    HTREEITEM diagramRow = nullptr;
    for (HTREEITEM child = Tree().GetChildItem(Tree().GetAdapter().ItemOf(module)); child != nullptr;
         child = Tree().GetNextSiblingItem(child))
        if (Tree().GetItemText(child) == CString("Class diagram"))
            diagramRow = child;
    // Only the direct children of the module's row were searched, by their text; without a match
    // the handle is still null and the test stops here.
    ASSERT_NE(diagramRow, nullptr) << "the module's class diagram row";
    Tree().SelectItem(diagramRow);
    TreeWidget()->setFocus();
    QTest::keyClick(TreeWidget(), Qt::Key_Return);
    Settle();
    CMDIChildWnd* child = frame->MDIGetActive();
    ASSERT_NE(child, nullptr) << "Return opened the diagram";
    EXPECT_EQ(child, window) << "the row's diagram";
    EXPECT_TRUE(window->IsWindowVisible());
    // The diagram that came forward has the keyboard: Shift+F10 next is its own.
    QWidget* focus = QApplication::focusWidget();
    QWidget* shown = opened->GetWidget();
    EXPECT_TRUE(focus != nullptr && (focus == shown || shown->isAncestorOf(focus))) << "the keyboard is in the diagram";
}

// Goes through the two cases of the view in turn: with nothing selected the keys open the sheet's
// menu, and with a class selected they open the class's. The class is also made by key, so that no
// mouse position plays a part.
TEST_F(KeyboardReachRoad, TheDiagramsAndTheSymbolsMenuOpenOnShiftF10AndTheMenuKey)
{
    const QLMKERNELID module = Kernel().AddTopModule(0);
    ASSERT_TRUE(Kernel().GetEntity(module)->Rename("Shop"));
    CGraficDoc* document = app->OpenClassDiagramOf(module);
    ASSERT_NE(document, nullptr);
    Settle();
    POSITION pos = document->GetFirstViewPosition();
    auto* view = dynamic_cast<CClassDiagView*>(document->GetNextView(pos));
    ASSERT_NE(view, nullptr);

    // Nothing selected: the diagram's own menu, as a right click on the empty sheet.
    std::vector<std::string> shown = MenuKeysOn(view->GetWidget());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rfind("&New|", 0), 0u) << shown[0];
    EXPECT_EQ(shown[0], shown[1]);

    // A class made from the keyboard: the diagram's New > Class, then Return
    // as the click the tool waits for; it comes selected, with its own menu.
    hook.onMenu = [](const CMenuTrackRequest& request) -> UINT {
        // The command is looked for in the first submenu. GetMenuState gives -1 for an id that is
        // not there, and then 0 is returned, nothing is chosen and the tool check below fails.
        CMenu* sub = request.pMenu->GetSubMenu(0);
        return sub != nullptr && sub->GetMenuState(ID_TOOL_CLASS, MF_BYCOMMAND) != UINT(-1) ? ID_TOOL_CLASS : 0;
    };
    view->GetWidget()->setFocus();
    QTest::keyClick(view->GetWidget(), Qt::Key_F10, Qt::ShiftModifier);
    Settle();
    ASSERT_EQ(view->GetTool(), 7) << "the class tool";
    QTest::keyClick(view->GetWidget(), Qt::Key_Return);
    Settle();
    // Puts a recording handler back; with the one above still in place, the next menu keys would
    // choose a command again and menus would stay empty.
    hook.onMenu = [this](const CMenuTrackRequest& request) -> UINT
    {
        QMenu shown;
        AfxFillQtMenu(&shown, request.pMenu);
        std::string texts;
        for (QAction* action : shown.actions())
            if (!action->isSeparator())
                texts += (texts.empty() ? "" : "|") + action->text().toStdString();
        menus.push_back(texts);
        return 0;
    };
    ASSERT_EQ(document->GetSelectionList().size(), 1u);
    ASSERT_NE(dynamic_cast<COMTClass*>(document->GetSelectionList().front()), nullptr);
    shown = MenuKeysOn(view->GetWidget());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], shown[1]);
    // The prefix is the one the sheet's own menu was shown to have above, so a different beginning
    // tells that the symbol's menu opened.
    EXPECT_NE(shown[0].rfind("&New|", 0), 0u) << "not the diagram's menu: " << shown[0];
    EXPECT_EQ(document->GetSelectionList().size(), 1u) << "the class stays selected";
}

// Two stages: F6 brings the focus into the project bar from wherever it is, then Ctrl+Tab and
// Ctrl+Shift+Tab turn its pages, with the keyboard following onto each.
TEST_F(KeyboardReachRoad, F6AndCtrlTabReachThePropertiesWindow)
{
    CProjectBar* bar = frame->GetProjectBar();
    QWidget* barWidget = bar->GetWidget();
    auto focusInBar = [&] { return QApplication::focusWidget() != nullptr && barWidget->isAncestorOf(QApplication::focusWidget()); };
    // F6 may need to pass other parts of the window first, so up to three presses are allowed, and
    // none is made if the focus is in the bar already. Without any focus widget the key goes to
    // the frame.
    for (int presses = 0; presses < 3 && !focusInBar(); ++presses)
    {
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : frame->GetWidget(),
                        Qt::Key_F6);
        Settle();
    }
    ASSERT_TRUE(focusInBar()) << "F6 reaches the project bar";
    // Fixes the starting page and focus, because the steps below are relative to the model tree's
    // page.
    bar->SelectPage(CProjectBar::kModelTreePage);
    TreeWidget()->setFocus();
    // Each step starts on the page the last one reached: model tree, overview, files, properties,
    // back to files with Shift, properties again, and then round the end to the model tree.
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        int page;
    } steps[] = {{Qt::ControlModifier, CProjectBar::kOverviewPage},
                 {Qt::ControlModifier, CProjectBar::kFilesPage},
                 {Qt::ControlModifier, CProjectBar::kPropertiesPage},
                 {Qt::ControlModifier | Qt::ShiftModifier, CProjectBar::kFilesPage},
                 {Qt::ControlModifier, CProjectBar::kPropertiesPage},
                 {Qt::ControlModifier, CProjectBar::kModelTreePage}};
    for (const auto& step : steps)
    {
        // Read anew for each step, since the key must go to the page that has just taken the
        // focus.
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key_Tab, step.modifiers);
        Settle();
        EXPECT_EQ(bar->GetSheet().GetPage(bar->GetSheet().GetCurSel()),
                  bar->GetSheet().GetPage(step.page))
            << "step to page " << step.page;
        CWnd* page = bar->GetSheet().GetPage(step.page);
        QWidget* now = QApplication::focusWidget();
        // Checked apart from the current page, as a page could be turned while the keyboard stayed
        // behind on the old one.
        EXPECT_TRUE(now != nullptr && (now == page->GetWidget() || page->GetWidget()->isAncestorOf(now)))
            << "the keyboard is on page " << step.page;
    }
}

// F1 in a dialog shows the dialog's own section of the guide in the help
// window, and each section is in the installed guide.
TEST_F(KeyboardReachRoad, F1InADialogShowsItsSectionOfTheGuide)
{
    std::string guide;
    {
        std::ifstream file(QlmBinaryDir() + "/data/Quilma.html");
        // Stream buffer iterators copy every character, white space included. A file that cannot
        // be opened gives an empty string, which the check below reports.
        guide.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    ASSERT_FALSE(guide.empty()) << "the guide is in the data folder";
    std::vector<std::string> shown;
    // Runs inside each DoModal below and answers with Cancel. If nothing in the dialog has taken
    // the focus, F1 goes to the dialog's own widget.
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        dialog->ShowWindow(SW_SHOW);
        QApplication::setActiveWindow(dialog->GetWidget());
        dialog->GetWidget()->activateWindow();
        QWidget* focus = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : dialog->GetWidget();
        QTest::keyClick(focus, Qt::Key_F1);
        AfxPumpMessages();
        // The placeholder keeps one entry for each dialog, so a missing help window shows up at
        // its own position in the comparison.
        shown.push_back(AfxIsHelpWindowShown() ? AfxHelpWindowSection().GetString() : "(no help)");
        // Closed before the next dialog opens, so that a section left on show cannot be taken for
        // the next dialog's.
        AfxCloseHelpWindow();
        return IDCANCEL;
    };
    CDLGNewProject newProject(frame);
    newProject.DoModal();
    DLGCodeGeneration options(0, 0, FALSE, frame);
    options.DoModal();
    CAboutQuilmaDlg about(frame);
    about.DoModal();
    // The sections are compared in the order in which the dialogs were run: new project, code
    // generation, about.
    EXPECT_EQ(shown, (std::vector<std::string>{"idd-149", "idd-316", "idd-336"}));
    // The search includes the quotes, so an id such as idd-1490 would not pass for idd-149.
    for (const std::string& section : shown)
        EXPECT_NE(guide.find("id=\"" + section + "\""), std::string::npos) << section << " is in the guide";
}

} // namespace
