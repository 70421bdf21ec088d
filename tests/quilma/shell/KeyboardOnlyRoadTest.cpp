// The diagrams and the properties window from the keyboard alone.

#include "RoadTestSupport.h"

#include "framework/ui/QtMenus.h"
#include "quilma/diagrams/CModuleDiagDoc.h"
#include "quilma/diagrams/ui/CModuleDiagView.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/ocl/ui/DlgInvariant.h"
#include "framework/ui/HelpWindow.h"
#include "quilma/shell/CProjectBar.h"

#include <QApplication>
#include <QTest>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QWindow>

#include <functional>
#include <string>

namespace
{

// Drives the main window with synthetic keys and clicks and checks, after each step, where the
// keyboard focus landed. The fixture sizes and activates the frame, and Settle lets queued
// messages and idle work run before a test reads any state. ShiftF10 sends the key to whichever
// widget has the focus and catches the menu through hook.onMenu, so the text it returns tells
// which view owned the keyboard. The tests build on this or on QApplication::focusWidget to follow
// diagrams brought forward, help opened from a modal dialog, and Tab order in the properties grid.
class KeyboardOnlyRoad : public RoadTest
{
protected:
    // Qt reports a focus widget only while one of the application's windows is active, so the
    // frame is activated here and the activation settled before any test asks for the focus.
    void SetUp() override
    {
        RoadTest::SetUp();
        frame->MoveWindow(0, 0, 1400, 900);
        QApplication::setActiveWindow(frame->GetWidget());
        Settle();
    }
    // The idle update can itself post messages, so the queue is pumped a second time to deliver
    // them.
    static void Settle()
    {
        AfxPumpMessages();
        AfxIdleUpdate();
        AfxPumpMessages();
    }
    // The focus often sits on a child, such as an editor inside the window, so a descendant counts
    // as well as the widget itself. No focus, or a null window, counts as not having the keyboard.
    static bool HasKeyboard(CWnd* window)
    {
        QWidget* focus = QApplication::focusWidget();
        QWidget* widget = window != nullptr ? window->GetWidget() : nullptr;
        return focus != nullptr && widget != nullptr && (focus == widget || widget->isAncestorOf(focus));
    }
    // Shift+F10 where the keyboard is; the item of the menu it opens that
    // carries the command is chosen (0: none, the menu closed).
    std::string ShiftF10(UINT command)
    {
        std::string texts;
        // Stands in for the user at the popup: the menu is copied into a temporary QMenu only to
        // read its texts, and the returned command is the choice. Separators are left out and
        // mnemonics kept, so items &New, a separator and &Properties give "&New|&Properties".
        hook.onMenu = [&](const CMenuTrackRequest& request) -> UINT {
            QMenu shown;
            AfxFillQtMenu(&shown, request.pMenu);
            for (QAction* action : shown.actions())
                if (!action->isSeparator())
                    texts += (texts.empty() ? "" : "|") + action->text().toStdString();
            return command;
        };
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr)
            return "(no keyboard)";
        QTest::keyClick(focus, Qt::Key_F10, Qt::ShiftModifier);
        Settle();
        hook.onMenu = nullptr;
        return texts.empty() ? "(no menu)" : texts;
    }
};

// Each road that brings a diagram forward leaves the keyboard in its view:
// Shift+F10 next opens that diagram's own menu.
TEST_F(KeyboardOnlyRoad, ADiagramBroughtForwardByACommandTakesTheKeyboard)
{
    auto* rootView = ViewOf<CModuleDiagView>(Kernel().GetRootModule());
    ASSERT_NE(rootView, nullptr);
    CGraficDoc* document = rootView->GetGraficDoc();
    rootView->GetWidget()->setFocus();
    ClickTool(ID_TOOL_SIMPLE_MODULE);
    ClickAt(rootView, EmptyClientPoint(rootView));
    std::vector<COMTModule*> modules = Symbols<COMTModule>(document);
    ASSERT_FALSE(modules.empty());
    ClickAt(rootView, ClientOf(rootView, modules.back()->GetCenter()));
    ASSERT_EQ(document->GetSelectionList().size(), 1u) << "the new module selected";
    // The id is kept because the class diagram's view does not exist yet; the loop below looks it
    // up by this id after each road is taken.
    const QLMKERNELID module = modules.back()->GetEntityId();

    // The Window menu's entry of the diagram whose title starts with the text.
    auto windowEntry = [this](const char* title) {
        QMenu* menu = OpenMenu("&Window");
        // Drops everything up to the first space, the entry's number, before comparing: "&2
        // Module1" is matched as "Module1". A null menu gives an empty list, which ends in the
        // failure below.
        for (QAction* action : menu != nullptr ? menu->actions() : QList<QAction*>())
            if (action->text().section(' ', 1).startsWith(title))
            {
                action->trigger();
                Settle();
                return;
            }
        ADD_FAILURE() << "no window " << title;
    };
    // The order matters, since each road starts from what the one before left. The first makes the
    // class diagram, the second puts the module diagram back in front of it, the third finds the
    // class diagram already open, and the fourth picks the window that is in front already while
    // the tree has the focus.
    const struct
    {
        const char* road;
        std::function<void()> take;
        bool classDiagram; // else the root's module diagram
        const char* menu;  // how the menu of Shift+F10 begins then
    } roads[] = {
        {"Go to class diagram, the diagram made", [&] { ShiftF10(ID_GO_TO_CLASS_DIAGRAM); }, true, "&New|&Add object"},
        {"Window > the module diagram", [&] { windowEntry("MainModule"); }, false, "&Properties|"},
        {"Go to class diagram, the diagram open behind", [&] { ShiftF10(ID_GO_TO_CLASS_DIAGRAM); }, true,
         "&New|&Add object"},
        {"Window > the diagram in front, the keyboard in the tree",
         [&] {
             frame->GetProjectBar()->GetModelTree().SetFocus();
             windowEntry("Module1");
         },
         true, "&New|&Add object"},
    };
    for (const auto& road : roads)
    {
        SCOPED_TRACE(road.road);
        road.take();
        // Looked up only after the road was taken, because the first road is what creates the
        // class diagram's view.
        CView* expected = road.classDiagram ? static_cast<CView*>(ViewOf<CClassDiagView>(module)) : rootView;
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(ActiveView(), expected) << "the diagram came forward";
        EXPECT_TRUE(HasKeyboard(expected)) << "the keyboard is in its view";
        const std::string menu = ShiftF10(0);
        // rfind with position 0 can match only at the start, so this is a prefix test. ShiftF10(0)
        // chose nothing, which leaves the state as the next road needs it.
        EXPECT_EQ(menu.rfind(road.menu, 0), 0u) << menu;
    }
}

// F1 in the constraint dialog, wherever its keyboard is, shows the dialog's
// section in a help window that belongs to the dialog: in front of it and of
// the main window, and taking the mouse though the dialog is modal.
TEST_F(KeyboardOnlyRoad, F1InTheConstraintDialogShowsItsSectionInFrontOfIt)
{
    const QLMKERNELID cls = Kernel().AddClass(Kernel().AddTopModule(0), 0, "Order");
    DlgInvariant::ResetSharedState();
    DlgInvariant dialog(FALSE, Kernel().GetEntity(cls), DlgInvariant::classInvariant, frame);
    // Each place is a function so that the focus widget and the editor's window handle are read
    // when the place is visited, once the dialog is on screen, and not while this table is built.
    const struct
    {
        const char* where;
        std::function<void()> go;
    } places[] = {
        {"after Alt+C", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier); }},
        {"in the OCL editor", [&] { CWnd::WidgetOf(dialog.GetExpressionEditor().GetSafeHwnd())->setFocus(); }},
    };
    // Called from DoModal below in place of the user's loop, so all the checks of this test run
    // inside it. The modality therefore has to be set by hand, or the help window would not be
    // tested against a modal dialog.
    hook.onDialog = [&](CDialog* shown) -> INT_PTR {
        // Modal as the user's loop makes it.
        QWidget* window = shown->GetWidget();
        window->setWindowModality(Qt::ApplicationModal);
        shown->ShowWindow(SW_SHOW);
        window->activateWindow();
        QApplication::setActiveWindow(window);
        Settle();
        // A failed ASSERT inside a lambda leaves only the lambda, so the loop below still closes
        // the help and goes on to the next place.
        auto f1 = [&](const auto& place) {
            SCOPED_TRACE(place.where);
            place.go();
            Settle();
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            EXPECT_TRUE(window->isAncestorOf(QApplication::focusWidget())) << "the keyboard is in the dialog";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
            Settle();
            EXPECT_TRUE(AfxIsHelpWindowShown());
            EXPECT_EQ(AfxHelpWindowSection(), CString("idd-342"));
            // The help window is recognised as the visible top-level window that contains a text
            // browser.
            QWidget* help = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->findChild<QTextBrowser*>() != nullptr)
                    help = top;
            ASSERT_NE(help, nullptr) << "the help window";
            ASSERT_NE(help->windowHandle(), nullptr);
            // Qt does not block a window whose transient parent is the modal one, so this link
            // decides both the stacking and whether the help can be clicked.
            EXPECT_EQ(help->windowHandle()->transientParent(), window->windowHandle()) << "it belongs to the dialog";
            // A click on a row of its contents goes there.
            auto* contents = help->findChild<QTreeWidget*>();
            ASSERT_NE(contents, nullptr);
            QTreeWidgetItem* row = contents->topLevelItem(0);
            ASSERT_NE(row, nullptr);
            const QString anchor = row->data(0, Qt::UserRole).toString();
            // The row must lead to another section than the one shown, or the last check would
            // pass without the click having any effect.
            ASSERT_NE(anchor, "idd-342");
            const QPoint at = contents->viewport()->mapTo(help, contents->visualItemRect(row).center());
            // Sent to the QWindow and not to the tree widget, so that the event goes through Qt's
            // check for windows blocked by a modal one. The point is therefore mapped from the
            // tree's viewport to the help window.
            QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, at);
            Settle();
            EXPECT_EQ(AfxHelpWindowSection(), CString(anchor.toUtf8().constData())) << "the help takes the mouse";
        };
        for (const auto& place : places)
        {
            f1(place);
            AfxCloseHelpWindow();
            // Gives the dialog the activation back, since the next place starts by sending its key
            // to the focus widget.
            window->activateWindow();
            QApplication::setActiveWindow(window);
            Settle();
        }
        return IDCANCEL;
    };
    dialog.DoModal();
}

// Tab and Shift+Tab go round the rows of the properties window, one the
// other's way back, and never to a diagram window: the one in front stays.
TEST_F(KeyboardOnlyRoad, TabAndShiftTabGoRoundThePropertiesGrid)
{
    CClassDiagDoc* document = nullptr;
    CClassDiagView* view = OpenClassDiagram(Kernel().AddTopModule(0), &document);
    ASSERT_NE(view, nullptr);
    // With a single diagram window, the check that the one in front stays could not fail.
    ASSERT_GE(frame->GetWindowList().size(), 2u) << "another diagram window to switch to";
    ClickTool(ID_TOOL_CLASS);
    ClickAt(view, CPoint(200, 150));
    RefreshProperties();
    CMDIChildWnd* inFront = frame->MDIGetActive();
    QLineEdit* name = Row<QLineEdit>("Name");
    ASSERT_NE(name, nullptr);
    name->setFocus();
    Settle();
    // The label of the row whose editor has the keyboard ("" outside the grid).
    auto rowWithKeyboard = [this]() -> std::string {
        QWidget* focus = QApplication::focusWidget();
        QTreeWidget* tree = PropertiesGridTree(PropertiesWindow());
        for (QTreeWidgetItemIterator it(tree); focus != nullptr && tree != nullptr && *it != nullptr; ++it)
            if (QWidget* editor = tree->itemWidget(*it, 1); editor != nullptr && (editor == focus || editor->isAncestorOf(focus)))
                return (*it)->text(0).toStdString();
        return "";
    };
    ASSERT_EQ(rowWithKeyboard(), "Name");
    // Presses the key until the keyboard is back on Name, has left the grid, or 40 steps are done.
    // The row started from is not recorded but the one reached by each press is, so a full round
    // ends with "Name"; an empty last entry means that the focus left the grid.
    auto walk = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        std::vector<std::string> rows;
        for (int step = 0; step < 40 && (rows.empty() || rows.back() != "Name"); ++step)
        {
            QWidget* focus = QApplication::focusWidget();
            if (focus == nullptr)
                break;
            QTest::keyClick(focus, key, modifiers);
            Settle();
            rows.push_back(rowWithKeyboard());
            EXPECT_EQ(frame->MDIGetActive(), inFront) << "the diagram in front stays, step " << step;
            if (rows.back().empty())
                break;
        }
        return rows;
    };
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier. The walk ends on Name, which is
    // where the forward walk has to start.
    std::vector<std::string> back = walk(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.back(), "Name") << "Shift+Tab goes round the grid";
    std::vector<std::string> forth = walk(Qt::Key_Tab, Qt::NoModifier);
    // Three entries mean at least two rows besides Name; with only one, the reversed order would
    // equal the forward one and the comparison would show nothing.
    ASSERT_GE(forth.size(), 3u);
    EXPECT_EQ(forth.back(), "Name") << "Tab goes round the grid";
    // Name, then the rows Tab visits, read backwards.
    std::vector<std::string> expected(forth.rbegin() + 1, forth.rend());
    // For rows Name, A, B the forward walk gives A, B, Name. Skipping its last entry and reading
    // backwards gives B, A, and adding Name gives B, A, Name, the round Shift+Tab must have made.
    expected.push_back("Name");
    EXPECT_EQ(back, expected);
}

} // namespace
