// The export dialog through the mouse and the keyboard: double clicks add and
// remove classes, ">" follows the tree's selection, the module box takes its
// text when it loses the focus, and "&New..." appends a module.
#include "AppFixture.h"

#include "browsefile/vxliterator.h"
#include "vexalor/ui/CExportDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

using ExportDialog = VexalorAppTest;

// Builds a class node under the parent by hand, with the full name "class Order" for the name
// "Order". A body means one attribute child "m"; without it the class counts as declared only.
VxlNode* Class(VxlNode* parent, const char* name, bool body)
{
    VxlNode* c = parent->AppendChild(new VxlPrivClass);
    c->SetString(c->m_name, name);
    c->SetFullName((std::string("class ") + name).c_str());
    c->SetString(c->m_secondName, "class");
    if (body) {
        VxlNode* m = c->AppendChild(new VxlAttribute);
        m->SetString(m->m_name, "m");
        m->SetFullName("int m");
    } else {
        // Only this one bit is cleared, so the node keeps the other flags it was constructed with.
        c->m_flags &= ~uint32_t(VXL_F_CHILDREN); // declared only
    }
    return c;
}

// Gives a point on the item's label, in the coordinates that Viewport's widget expects for a
// click.
QPoint ItemPoint(CTreeCtrl& tree, HTREEITEM item)
{
    // EnsureVisible has to come before GetItemRect: scrolling moves the item, and a rectangle read
    // earlier would send the click to another row. TRUE asks for the label alone, so three pixels
    // in from its left edge hits the text, not the expand button.
    CRect r;
    tree.EnsureVisible(item);
    EXPECT_TRUE(tree.GetItemRect(item, &r, TRUE));
    return QPoint(r.left + 3, r.CenterPoint().y);
}

// Qt item views take mouse events on their viewport, not on the outer widget. The cast holds only
// for controls built on a QTreeWidget, which the dialog's tree and its class list both are here.
QWidget* Viewport(CWnd& control) { return static_cast<QTreeWidget*>(control.GetWidget())->viewport(); }

// A double click as the mouse makes it: a click, then the second press.
void DoubleClick(QWidget* widget, QPoint at)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
}

// Rows of the list are top-level items of a QTreeWidget. The row must exist, as topLevelItem
// returns null for an index out of range, and nothing is scrolled here, unlike in ItemPoint.
QPoint RowPoint(CListCtrl& list, int row)
{
    auto* tree = static_cast<QTreeWidget*>(list.GetWidget());
    return tree->visualItemRect(tree->topLevelItem(row)).center();
}

// Bold marks a class that is assigned to a module, so this reads the assignment from the tree
// while the tests read the list separately.
bool Bold(CExportDlg* dlg, VxlNode* node)
{
    return (dlg->m_wndTree.GetItemState(dlg->FindItem(node), TVIS_BOLD) & TVIS_BOLD) != 0;
}

// Puts one module with two full classes and one declared class into the project, then lets each
// test run its steps inside the running dialog through WithDialog.
class ExportDialogUser : public ExportDialog
{
protected:
    void SetUp() override
    {
        // The base goes first, because the lines below already use the application and the frame
        // it sets up.
        ExportDialog::SetUp();
        module = m_app->GetProjectNode()->AppendChild(new VxlPrivModule);
        module->Rename("/src/shop.cpp");
        order = Class(module, "Order", true);
        item = Class(module, "Item", true);
        declared = Class(module, "Forward", false);
        // Declarations shown, so that a class without a body is offered.
        frame->SendMessage(WM_COMMAND, ID_HIDE_DECLARATIONS);
        // The frame gets the project again once all nodes are in place, so that the browser has
        // the module item WithDialog looks up.
        frame->SetProject(m_app->GetRoot(), FALSE);
    }
    // Opens the dialog on the module, runs the steps inside it, cancels.
    void WithDialog(const std::function<void(CExportDlg*)>& steps)
    {
        bool ran = false;
        // The hook must be in place before the command is sent, since the dialog opens and ends
        // inside SendMessage. Any other kind of dialog is cancelled without running the steps.
        hook.onDialog = [&](CDialog* d) {
            auto* dlg = dynamic_cast<CExportDlg*>(d);
            if (!dlg) return IDCANCEL;
            dlg->ShowWindow(SW_SHOW);
            // Qt gives keyboard focus only to widgets of the active window. Without activation and
            // a round of events, the steps that type or depend on losing the focus would not work.
            dlg->GetWidget()->activateWindow();
            QApplication::setActiveWindow(dlg->GetWidget());
            QApplication::processEvents();
            steps(dlg);
            // An ASSERT that fails inside the steps returns from the steps alone, so this line is
            // still reached. The flag therefore tells that the dialog came up, not that the checks
            // passed.
            ran = true;
            return IDCANCEL;
        };
        Tree().SelectItem(FindItem("/src/shop.cpp"));
        frame->SendMessage(WM_COMMAND, ID_PROJECT_EXPORT);
        EXPECT_TRUE(ran);
    }

    // Nodes of the project tree, filled in by SetUp and used to find their items in the dialog
    // with FindItem.
    VxlNode* module = nullptr;
    VxlNode* order = nullptr;
    VxlNode* item = nullptr;
    VxlNode* declared = nullptr;
};

TEST_F(ExportDialogUser, DoubleClicksAddAndRemoveAndAddFollowsTheTreeSelection)
{
    WithDialog([&](CExportDlg* dlg) {
        CWnd* add = dlg->GetDlgItem(IDC_EXPORT_ADD);
        // Single clicks in turn, with the state ">" must have after each. Only classes with a body
        // can be added: the declared class is listed but leaves the button off, as the module
        // does. "Item" comes last to show that the button turns on again.
        struct Step
        {
            VxlNode* clicked;
            bool addEnabled;
        } steps[] = {{order, true}, {declared, false}, {module, false}, {item, true}};
        for (const Step& s : steps) {
            QTest::mouseClick(Viewport(dlg->m_wndTree), Qt::LeftButton, {}, ItemPoint(dlg->m_wndTree, dlg->FindItem(s.clicked)));
            EXPECT_EQ(add->IsWindowEnabled() != FALSE, s.addEnabled) << s.clicked->GetName();
        }

        DoubleClick(Viewport(dlg->m_wndTree), ItemPoint(dlg->m_wndTree, dlg->FindItem(order)));
        ASSERT_EQ(dlg->m_wndList.GetItemCount(), 1);
        EXPECT_EQ(dlg->m_wndList.GetItemText(0, 0), CString("Order"));
        EXPECT_TRUE(Bold(dlg, order));
        // OK depends on there being something to export: on with one class in the list, off again
        // below once the list is empty.
        EXPECT_TRUE(dlg->GetDlgItem(IDOK)->IsWindowEnabled());
        // A class is assigned once: a second double click adds nothing.
        DoubleClick(Viewport(dlg->m_wndTree), ItemPoint(dlg->m_wndTree, dlg->FindItem(order)));
        EXPECT_EQ(dlg->m_wndList.GetItemCount(), 1);

        // A double click in the list is the reverse step: the row goes, and the class in the tree
        // loses its bold mark.
        DoubleClick(Viewport(dlg->m_wndList), RowPoint(dlg->m_wndList, 0));
        EXPECT_EQ(dlg->m_wndList.GetItemCount(), 0);
        EXPECT_FALSE(Bold(dlg, order));
        EXPECT_FALSE(dlg->GetDlgItem(IDOK)->IsWindowEnabled());
        EXPECT_FALSE(dlg->GetDlgItem(IDC_EXPORT_REMOVE)->IsWindowEnabled());
    });
}

// The keyboard moves the highlight (typing a name, the arrows): ">" then adds
// the highlighted class, not the one the mouse chose before.
TEST_F(ExportDialogUser, AddActsOnTheClassHighlightedByTheKeyboard)
{
    WithDialog([&](CExportDlg* dlg) {
        CWnd* add = dlg->GetDlgItem(IDC_EXPORT_ADD);
        QWidget* tree = dlg->m_wndTree.GetWidget();
        // The mouse picks "Order" first on purpose. If ">" used the last clicked class, the list
        // would show "Order" instead of "Item" below.
        QTest::mouseClick(Viewport(dlg->m_wndTree), Qt::LeftButton, {}, ItemPoint(dlg->m_wndTree, dlg->FindItem(order)));
        tree->setFocus();
        // Typing letters uses the item view's own keyboard search, which moves the current item to
        // the one whose text starts with them.
        QTest::keyClicks(tree, "Item");
        ASSERT_EQ(dlg->m_wndTree.GetSelectedItem(), dlg->FindItem(item)) << dlg->m_wndTree.GetItemText(dlg->m_wndTree.GetSelectedItem()).GetString();
        EXPECT_TRUE(add->IsWindowEnabled());
        QTest::mouseClick(add->GetWidget(), Qt::LeftButton);
        ASSERT_EQ(dlg->m_wndList.GetItemCount(), 1);
        EXPECT_EQ(dlg->m_wndList.GetItemText(0, 0), CString("Item"));
        EXPECT_TRUE(Bold(dlg, item));
        EXPECT_FALSE(Bold(dlg, order));

        // An arrow from "Item" reaches "Order"; ">" adds it.
        tree->setFocus();
        // The order of the two classes in the tree is not assumed. If "Order" is the visible item
        // just before "Item", the key is Up, otherwise Down.
        const bool above = dlg->m_wndTree.GetPrevVisibleItem(dlg->FindItem(item)) == dlg->FindItem(order);
        QTest::keyClick(tree, above ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(dlg->m_wndTree.GetSelectedItem(), dlg->FindItem(order));
        QTest::mouseClick(add->GetWidget(), Qt::LeftButton);
        ASSERT_EQ(dlg->m_wndList.GetItemCount(), 2);
        // The second class is appended after the first, so "Order" is in row 1 and "Item" stays in
        // row 0.
        EXPECT_EQ(dlg->m_wndList.GetItemText(1, 0), CString("Order"));
    });
}

TEST_F(ExportDialogUser, TheModuleBoxTakesItsTextWhenItLosesTheFocus)
{
    WithDialog([&](CExportDlg* dlg) {
        QLineEdit* edit = static_cast<QComboBox*>(dlg->m_wndModules.GetWidget())->lineEdit();
        // A combo box has a line edit only while it is editable; otherwise the pointer is null and
        // every later step would fail.
        ASSERT_NE(edit, nullptr);
        // Types into the box, then clicks into the tree.
        auto type = [&](const char* text) {
            edit->setFocus();
            // Selecting all makes the typed text replace the old name instead of being inserted
            // into it.
            edit->selectAll();
            QTest::keyClicks(edit, text);
            QTest::mouseClick(Viewport(dlg->m_wndTree), Qt::LeftButton, {},
                              ItemPoint(dlg->m_wndTree, dlg->FindItem(order)));
            // Sets the focus explicitly, so that the box has lost it even if the simulated click
            // did not move it. The click is a single one and so adds no class.
            dlg->m_wndTree.SetFocus();
        };
        // "Order" goes into Module1 before the second module is made. Index 0 then holds one
        // class, and the new module at index 1 is current and empty.
        DoubleClick(Viewport(dlg->m_wndTree), ItemPoint(dlg->m_wndTree, dlg->FindItem(order)));
        dlg->OnNewModule();
        ASSERT_EQ(dlg->GetCurrentModule(), 1);

        // The cases build on each other and must keep their order. "module1" switches from index 1
        // to index 0, so "Shop_2" then renames the first module, the one that holds "Order", and
        // the list count stays 1.
        struct Case
        {
            const char* typed;
            std::vector<CString> names;
            int current;
            int listed;
        } cases[] = {
            {"Net", {"Module1", "Net"}, 1, 0},        // renamed, keeps its (no) classes
            {"2nd", {"Module1", "Net"}, 1, 0},        // no identifier: ignored
            {"module1", {"Module1", "Net"}, 0, 1},    // equal but for case: that module shows
            {"Shop_2", {"Shop_2", "Net"}, 0, 1},      // renamed with its class
        };
        for (const Case& c : cases) {
            type(c.typed);
            EXPECT_EQ(dlg->GetModuleNames(), c.names) << c.typed;
            EXPECT_EQ(dlg->GetCurrentModule(), c.current) << c.typed;
            EXPECT_EQ(dlg->m_wndList.GetItemCount(), c.listed) << c.typed;
        }
    });
}

TEST_F(ExportDialogUser, NewAppendsTheFirstFreeModuleAndEachModuleKeepsItsClasses)
{
    WithDialog([&](CExportDlg* dlg) {
        QWidget* newButton = dlg->GetDlgItem(IDC_EXPORT_NEW)->GetWidget();
        QLineEdit* edit = static_cast<QComboBox*>(dlg->m_wndModules.GetWidget())->lineEdit();
        ASSERT_NE(edit, nullptr);
        auto addByDoubleClick = [&](VxlNode* cls) {
            DoubleClick(Viewport(dlg->m_wndTree), ItemPoint(dlg->m_wndTree, dlg->FindItem(cls)));
        };
        auto show = [&](int index) {
            auto* box = static_cast<QComboBox*>(dlg->m_wndModules.GetWidget());
            // Setting the index from code does not send activated, which Qt keeps for a choice by
            // the user. The helper sends it by hand so that the dialog reacts as to a real choice.
            box->setCurrentIndex(index);
            box->activated(index);
            QApplication::processEvents();
        };

        // Module1 gets Order; "&New..." makes Module2, renamed Module3 by
        // typing, which gets Item.
        addByDoubleClick(order);
        QTest::mouseClick(newButton, Qt::LeftButton);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "Module3");
        // The typed name is not confirmed with a key. The double click takes the focus out of the
        // box, so the rename happens first and "Item" lands in Module3.
        addByDoubleClick(item);
        ASSERT_EQ(dlg->GetModuleNames(), (std::vector<CString>{"Module1", "Module3"}));

        // The first free number goes last, selected and empty.
        QTest::mouseClick(newButton, Qt::LeftButton);
        // With Module1 and Module3 taken, the first free number is 2. The new name goes to the end
        // at index 2 and is not sorted in between.
        EXPECT_EQ(dlg->GetModuleNames(), (std::vector<CString>{"Module1", "Module3", "Module2"}));
        EXPECT_EQ(dlg->GetCurrentModule(), 2);
        EXPECT_EQ(dlg->m_wndList.GetItemCount(), 0);

        struct Shown
        {
            int module;
            const char* listed;
        } shown[] = {{0, "Order"}, {1, "Item"}};
        // Going back to each earlier module must refill the list with that module's own class,
        // although the empty Module2 was shown last.
        for (const Shown& s : shown) {
            show(s.module);
            EXPECT_EQ(dlg->GetCurrentModule(), s.module);
            ASSERT_EQ(dlg->m_wndList.GetItemCount(), 1) << s.module;
            EXPECT_EQ(dlg->m_wndList.GetItemText(0, 0), CString(s.listed)) << s.module;
        }
    });
}

} // namespace
