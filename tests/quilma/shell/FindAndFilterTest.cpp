// The browser's Find, Select and Filter dialogs as a user works them: the
// find dialog from the tree's popup, its rows and its history, the chooser
// behind "&Browse ...", and the filter dialog behind "&Options".

#include "AppTestSupport.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/WndBridge.h"
#include "quilma/commands/CmdChgProjectEntity.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/dialogs/CDlgFilterEntities.h"
#include "quilma/dialogs/CDlgFindEntity.h"
#include "quilma/dialogs/CDlgSelectEntity.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/kernel/EntityPath.h"
#include "quilma/kernel/FindVisitor.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CProjectList.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTreeWidget>

namespace
{

// Works the project browser's dialogs with real clicks on the tree, the lists and the buttons.
// Popup answers the context menu through a hook; the find dialog then stays open as a window of
// its own and is found among the top-level widgets, while the chooser and the filter are answered
// inside hook.onDialog, which must be set before the click that opens them. Find histories live in
// the profile and some find options in static state, so SetUp and TearDown clear them around each
// test. The last test checks the filter presets without starting the application.
class BrowserDialogs : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The find histories start empty in every test.
        app->GetProfile().WriteProfileString("FindHistory", nullptr, nullptr);
        // Started only after the history section is cleared, so nothing can read old entries on
        // the way up. The frame and the kernel are used only from here on.
        ASSERT_TRUE(Start());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        module = Kernel().AddTopModule(0);
        Rename(module, "A");
    }
    void TearDown() override
    {
        // A test may leave find dialogs open. FindDialogs returns a list of its own, so destroying
        // windows does not disturb the loop.
        for (CDlgFindEntity* dialog : FindDialogs())
            dialog->DestroyWindow();
        // These choices are not held by a dialog and would otherwise carry over into the next
        // test, changing which names its searches match.
        CDlgFindEntity::ResetLastCaseChoice();
        ResetMatchNameCase();
        AppTest::TearDown();
    }
    void Rename(QLMKERNELID id, const char* name)
    {
        app->GetCommandManager().Execute(new CmdChgProjectEntity(Kernel().GetEntity(id), 0, CString(name)));
    }
    CProjectList& Tree() { return frame->GetProjectBar()->GetModelTree(); }
    // Null means that the tree has no row for the entity; the filter test relies on this to tell
    // hidden from shown.
    HTREEITEM ItemOf(QLMKERNELID id) { return Tree().GetAdapter().ItemOf(id); }
    static QWidget* ViewportOf(CWnd& wnd) { return static_cast<QTreeWidget*>(wnd.GetWidget())->viewport(); }
    // The x offset counts from the left edge of the item's text rectangle. The item is scrolled
    // into view first, since its rectangle depends on the scroll position.
    QPoint ItemPoint(CTreeCtrl& tree, HTREEITEM item, int x = 3)
    {
        tree.EnsureVisible(item);
        CRect r;
        EXPECT_TRUE(tree.GetItemRect(item, &r, TRUE));
        return QPoint(r.left + x, r.CenterPoint().y);
    }
    // A right click on the tree's item (null: empty space) choosing the command.
    void Popup(HTREEITEM item, UINT command)
    {
        // Set before the click because the menu is answered while the click is handled, and
        // cleared afterwards so that a later menu does not get this command by mistake.
        hook.onMenu = [command](const CMenuTrackRequest&) -> UINT { return command; };
        // For empty space the click goes near the bottom left corner, which works only while the
        // tree's rows do not reach that far down.
        const QPoint at = item != nullptr ? ItemPoint(Tree(), item) : QPoint(5, ViewportOf(Tree())->height() - 5);
        QTest::mouseClick(ViewportOf(Tree()), Qt::RightButton, {}, at);
        AfxPumpMessages();
        hook.onMenu = nullptr;
    }
    // The find dialog is not modal and several can be open at once, so they are picked out of all
    // top-level widgets by the type of the window object behind each.
    static std::vector<CDlgFindEntity*> FindDialogs()
    {
        std::vector<CDlgFindEntity*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
        {
            if (auto* dialog = dynamic_cast<CDlgFindEntity*>(QlmHandlerOf(widget)))
                found.push_back(dialog);
        }
        return found;
    }
    CDlgFindEntity* OpenFindFromTree(HTREEITEM item)
    {
        const std::size_t before = FindDialogs().size();
        Popup(item, ID_BROWSER_FIND);
        std::vector<CDlgFindEntity*> dialogs = FindDialogs();
        // EXPECT and not ASSERT, because a fatal check cannot be used in a function that returns a
        // value; callers get null and have to check it themselves.
        EXPECT_EQ(dialogs.size(), before + 1);
        return dialogs.size() == before + 1 ? dialogs.back() : nullptr;
    }
    static void Press(CDialog* dialog, UINT id)
    {
        CWnd* button = dialog->GetDlgItem(int(id));
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button->GetWidget(), Qt::LeftButton);
        AfxPumpMessages();
    }
    // Types the name and presses "&Find".
    static void Search(CDlgFindEntity* dialog, const char* name)
    {
        dialog->GetNameCombo().SetWindowText(name);
        Press(dialog, IDOK);
    }
    // Gives each row as "path [kind]", for example "Project/MainModule/A/Shop [SimpleClass]" for a
    // project named Project, in the order now shown.
    static std::vector<std::string> Rows(CDlgFindEntity* dialog)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < dialog->GetResults().GetItemCount(); ++i)
            rows.push_back(std::string(dialog->GetResults().GetItemText(i, 0).GetString()) + " [" +
                           dialog->GetResults().GetItemText(i, 1).GetString() + "]");
        return rows;
    }
    // The row is a position in the list as it is sorted now, not an entity, so sorting changes
    // what a given number opens.
    static void DoubleClickRow(CDlgFindEntity* dialog, int row)
    {
        CListCtrl& list = dialog->GetResults();
        CRect r;
        ASSERT_TRUE(list.GetItemRect(row, &r, 0));
        QWidget* viewport = static_cast<QAbstractScrollArea*>(list.GetWidget())->viewport();
        const QPoint at(r.left + 5, r.CenterPoint().y);
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        AfxPumpMessages();
    }
    static CString Status(CDlgFindEntity* dialog)
    {
        CString text;
        dialog->GetDlgItemText(CDlgFindEntity::kStatus, text);
        return text;
    }
    // Opens the module's class diagram and keeps its view for ClickView. Messages are pumped first
    // so that the new child window is the active one; the view is null if the active window is of
    // another kind.
    CClassDiagDoc* OpenDiagram()
    {
        static const OwnDiagramKind kind{&IDiagramShell::NewClassDiagram, &IDiagramShell::OpenClassDiagram, true,
                                         true};
        auto* document = dynamic_cast<CClassDiagDoc*>(OpenOwnDiagram(module, Kernel().GetRootModule(), kind));
        AfxPumpMessages();
        CMDIChildWnd* child = frame->MDIGetActive();
        view = child != nullptr ? dynamic_cast<CClassDiagView*>(child->GetActiveView()) : nullptr;
        return document;
    }
    void ClickView(CPoint client)
    {
        // A scroll area takes mouse input on its viewport, not on its frame; a plain widget takes
        // it directly. The view must have been set by OpenDiagram.
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
        QWidget* surface = area != nullptr ? area->viewport() : view->GetWidget();
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(client.x, client.y));
        AfxPumpMessages();
    }
    CString ProfileValue(const char* value)
    {
        return app->GetProfileString("FindHistory", value, "");
    }

    CMainFrame* frame = nullptr;
    CClassDiagView* view = nullptr;
    QLMKERNELID module = 0;
};

} // namespace

TEST_F(BrowserDialogs, FindFromTheTreeListsTheClassAndADoubleClickShowsItsSymbol)
{
    CClassDiagDoc* document = OpenDiagram();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(view, nullptr);
    // The tool chosen here makes the next click in the diagram place a class, so that the class
    // has a symbol at (150, 150).
    ClickTool(ID_TOOL_CLASS);
    ClickView(CPoint(150, 150));
    ASSERT_EQ(document->GetObjectArray().size(), 1u);
    const QLMKERNELID cls = document->GetObjectArray().front()->GetEntityId();
    Rename(cls, "Shop");
    // Added to the kernel only, so "Shelf" can be found by a search but has no symbol placed in
    // the diagram.
    const QLMKERNELID other = Kernel().AddClass(module, 0, "Shelf");
    const CString projectName = Kernel().GetProject()->GetName();

    // The tree's Find opens the dialog on the module's path.
    Tree().Expand(ItemOf(Kernel().GetRootModule()), TVE_EXPAND);
    CDlgFindEntity* dialog = OpenFindFromTree(ItemOf(module));
    ASSERT_NE(dialog, nullptr);
    CString target;
    dialog->GetTargetCombo().GetWindowText(target);
    EXPECT_EQ(target, projectName + "/MainModule/A");
    EXPECT_EQ(dialog->GetTipText(), target);
    EXPECT_EQ(Status(dialog), CString("Ready"));

    // Wildcard by default: "Sh" finds both classes.
    Search(dialog, "Sh");
    // Before sorting, "Shop" stands above "Shelf", in the order the two were made. The module
    // searched from is not listed, as its name does not match.
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{std::string(projectName) + "/MainModule/A/Shop [SimpleClass]",
                                                      std::string(projectName) + "/MainModule/A/Shelf [SimpleClass]"}));
    EXPECT_EQ(Status(dialog), CString("2 entities found"));

    // Sorted by name, the rows keep their entities: "Shelf" comes first.
    dialog->SortResults(0);
    // The item data carries the entity's id and moves with its row: "Shelf" sorts before "Shop",
    // so the class with the symbol is now row 1, which the double clicks below use.
    EXPECT_EQ(QLMKERNELID(dialog->GetResults().GetItemData(0)), other);
    ASSERT_EQ(QLMKERNELID(dialog->GetResults().GetItemData(1)), cls);

    // A double click on the row shows the class's symbol, alone selected.
    ClickView(CPoint(600, 400));
    // The click at (600, 400) is well away from the symbol and empties the selection, so the
    // single entry found below can only come from the double click.
    ASSERT_TRUE(document->GetSelectionList().empty());
    DoubleClickRow(dialog, 1);
    ASSERT_EQ(document->GetSelectionList().size(), 1u);
    EXPECT_EQ(document->GetSelectionList().front()->GetEntityId(), cls);

    // Once the class is gone its row does nothing.
    ClickView(CPoint(600, 400));
    hook.onDialog = [](CDialog*) -> INT_PTR { return IDOK; };
    Tree().SelectItem(ItemOf(cls));
    // The Delete key acts on the tree's selected row, hence the selection just before it. The hook
    // answers OK to a dialog that the deletion may raise.
    QTest::keyClick(Tree().GetWidget(), Qt::Key_Delete);
    AfxPumpMessages();
    ASSERT_EQ(Kernel().GetEntity(cls), nullptr);
    // The find dialog still lists the deleted class. Its row holds an id, which now leads to no
    // entity, so the selection has to stay empty.
    DoubleClickRow(dialog, 1);
    EXPECT_TRUE(document->GetSelectionList().empty());

    // Close writes the histories.
    Press(dialog, IDCANCEL);
    EXPECT_TRUE(FindDialogs().empty());
    // Each entry is stored with a ";" after it, the last one too, so a single search for "Sh" is
    // kept as "Sh;".
    EXPECT_EQ(ProfileValue("NamesHistoryList"), CString("Sh;"));
    EXPECT_EQ(ProfileValue("FindinHistoryList"), target + ";");
}

TEST_F(BrowserDialogs, TheDialogSaysWhatIsWrongAndSearchesTheWholeProjectWithoutTarget)
{
    Kernel().AddClass(module, 0, "Shop");
    CDlgFindEntity::SetFindText("");
    // Opened from empty space, not from an item; the target is set by hand for each row below.
    CDlgFindEntity* dialog = OpenFindFromTree(nullptr);
    ASSERT_NE(dialog, nullptr);

    struct Row
    {
        const char* name;
        const char* target;
        std::vector<std::string> messages;
        int rows;
    };
    // A name of blanks alone counts as no word, and a bad target stops the search even though
    // "Shop" exists. The last row finds "Shop" from "shop", so case is ignored by default.
    const std::vector<Row> table = {
        {"  ", "", {"Invalid regular expression. Valid expressions are: [*][word][*]"}, 0},
        {"Shop", "Nowhere/At/All", {"Target invalid. Search aborted."}, 0},
        {"shop", "", {}, 1},
    };
    for (const Row& row : table)
    {
        // The recorded messages add up over searches, so they are emptied to compare each row with
        // its own messages only.
        hook.messageBoxes.clear();
        dialog->GetTargetCombo().SetWindowText(row.target);
        Search(dialog, row.name);
        EXPECT_EQ(Messages(), row.messages) << row.name;
        EXPECT_EQ(dialog->GetResults().GetItemCount(), row.rows) << row.name;
    }
    // An empty target searched the project, whose name went into the history.
    CString first;
    dialog->GetTargetCombo().GetLBText(0, first);
    EXPECT_EQ(first, Kernel().GetProject()->GetName());
}

TEST_F(BrowserDialogs, HistoryKeepsTheLatestHundredAndAnotherCaseReplacesAnEntry)
{
    CDlgFindEntity* dialog = OpenFindFromTree(nullptr);
    ASSERT_NE(dialog, nullptr);
    // 105 names go in, Name0 to Name104. With room for 100, the five oldest, Name0 to Name4, drop
    // out and Name5 is the last one left.
    for (int i = 0; i < 105; ++i)
    {
        CString name;
        name.Format("Name%d", i);
        dialog->GetNameCombo().SetWindowText(name);
        dialog->OnOK();
    }
    // Typed in another case, the name replaces its older entry at the top.
    dialog->GetNameCombo().SetWindowText("name104");
    dialog->OnOK();
    CComboBox& names = dialog->GetNameCombo();
    // "name104" took the place of "Name104". Had it been added as a new entry, the count would
    // still be 100 but Name5 would have been pushed out, which the check of entry 99 would show.
    ASSERT_EQ(names.GetCount(), 100);
    CString text;
    names.GetLBText(0, text);
    EXPECT_EQ(text, CString("name104"));
    names.GetLBText(1, text);
    EXPECT_EQ(text, CString("Name103"));
    names.GetLBText(99, text);
    EXPECT_EQ(text, CString("Name5"));
    Press(dialog, IDCANCEL);
    const CString stored = ProfileValue("NamesHistoryList");
    // "name104;" and "Name103;" are eight characters each, which gives the 16; "Name5;" is the six
    // at the end.
    EXPECT_EQ(stored.Left(16), CString("name104;Name103;"));
    EXPECT_EQ(stored.Right(6), CString("Name5;"));

    // The next dialog shows the most recent name first.
    CDlgFindEntity* again = OpenFindFromTree(nullptr);
    ASSERT_NE(again, nullptr);
    CString shown;
    again->GetNameCombo().GetWindowText(shown);
    EXPECT_EQ(shown, CString("name104"));
    EXPECT_EQ(again->GetNameCombo().GetCount(), 100);
}

TEST_F(BrowserDialogs, BrowseChoosesTheTargetInTheSelectDialog)
{
    const QLMKERNELID cls = Kernel().AddClass(module, 0, "Shop");
    const QLMKERNELID attribute = Kernel().AddAttributeTyped("count", "int", cls);
    CDlgFindEntity* dialog = OpenFindFromTree(nullptr);
    ASSERT_NE(dialog, nullptr);
    // Checked after the button press: if the chooser never opened, the hook would not run and its
    // own checks would pass unnoticed.
    bool sawTree = false;
    hook.onDialog = [&](CDialog* shown) -> INT_PTR
    {
        auto* select = dynamic_cast<CDlgSelectEntity*>(shown);
        if (select == nullptr)
            return IDCANCEL;
        // The chooser lists the browser's items; the user picks the class.
        CTreeCtrl& tree = select->GetTree();
        HTREEITEM found = nullptr;
        // Walks the whole tree with a stack instead of recursion. Next siblings and children are
        // pushed even when null and skipped when popped; the child goes on last, so a branch is
        // searched before the items after it.
        std::vector<HTREEITEM> pending{tree.GetRootItem()};
        while (!pending.empty() && found == nullptr)
        {
            HTREEITEM item = pending.back();
            pending.pop_back();
            if (item == nullptr)
                continue;
            if (QLMKERNELID(tree.GetItemData(item)) == cls)
                found = item;
            pending.push_back(tree.GetNextSiblingItem(item));
            pending.push_back(tree.GetChildItem(item));
        }
        sawTree = found != nullptr;
        if (found == nullptr)
            return IDCANCEL;
        QTest::mouseClick(ViewportOf(tree), Qt::LeftButton, {}, ItemPoint(tree, found, 30));
        AfxPumpMessages();
        return IDOK;
    };
    // The chooser is answered inside this press, so the target can be read as soon as it returns.
    Press(dialog, CDlgFindEntity::kBrowse);
    EXPECT_TRUE(sawTree);
    CString target;
    dialog->GetTargetCombo().GetWindowText(target);
    EXPECT_EQ(target, GetEntityPath(Kernel().GetEntity(cls)));

    // Searched from the class: the class and its members, which the rows
    // name by their paths.
    Search(dialog, "*");
    ASSERT_GE(dialog->GetResults().GetItemCount(), 2);
    // The class searched from comes first and its attribute after it, so "*" covers the starting
    // entity as well as what lies below it.
    EXPECT_EQ(QLMKERNELID(dialog->GetResults().GetItemData(0)), cls);
    EXPECT_EQ(QLMKERNELID(dialog->GetResults().GetItemData(1)), attribute);
    EXPECT_EQ(dialog->GetResults().GetItemText(1, 0), target + "/count");
    EXPECT_EQ(dialog->GetResults().GetItemText(1, 1), CString("Attribute"));
}

TEST_F(BrowserDialogs, OptionsHidesKindsAndCancelLeavesTheBrowserAsItWas)
{
    const QLMKERNELID cls = Kernel().AddClass(module, 0, "Shop");
    const QLMKERNELID attribute = Kernel().AddAttributeTyped("count", "int", cls);
    // Shows that attributes are visible to begin with; without this, a missing row later on would
    // prove nothing about the filter.
    ASSERT_NE(ItemOf(attribute), nullptr);
    // The project bar keeps one filter dialog for all openings, so the hooks can know it by its
    // address and its flags can be read after it closes.
    CDlgFilterEntities& filter = frame->GetProjectBar()->GetBrowserFilter();

    // Cancel after a preset: nothing changes.
    hook.onDialog = [&](CDialog* shown) -> INT_PTR
    {
        if (shown != &filter)
            return IDCANCEL;
        // A view button's id is kFirstView plus the preset's number, so the same constants serve
        // for the buttons and for Preset().
        Press(shown, CDlgFilterEntities::kFirstView + CDlgFilterEntities::kLogical);
        // A checked box means that the kind is hidden. The logical preset hides attributes, so the
        // box is checked here, while the flags read after Cancel still say shown.
        EXPECT_TRUE(filter.GetTree().GetCheck(filter.GetKindItem(kFilterAttributes)));
        return IDCANCEL;
    };
    Popup(nullptr, ID_BROWSER_OPTIONS);
    EXPECT_FALSE(filter.GetFlags().hidden[kFilterAttributes]);
    EXPECT_NE(ItemOf(attribute), nullptr);

    // A click on the unchecked "Classes" box checks the kinds below it; OK
    // takes the boxes and the tree loses the classes and their members.
    hook.onDialog = [&](CDialog* shown) -> INT_PTR
    {
        if (shown != &filter)
            return IDCANCEL;
        CTreeCtrl& tree = filter.GetTree();
        HTREEITEM classes = filter.GetKindItem(kFilterClasses);
        EXPECT_FALSE(tree.GetCheck(classes));
        // An offset of 8 lands on the check box, as the state read after the click confirms.
        QTest::mouseClick(ViewportOf(tree), Qt::LeftButton, {}, ItemPoint(tree, classes, 8));
        AfxPumpMessages();
        EXPECT_TRUE(tree.GetCheck(classes));
        for (int kind : {kFilterAttributes, kFilterMethods, kFilterConcreteStates, kFilterStateMachines,
                         kFilterTransitions})
            EXPECT_TRUE(tree.GetCheck(filter.GetKindItem(kind))) << kind;
        // Checking spreads downwards only: modules, which stand above classes, stay unchecked.
        EXPECT_FALSE(tree.GetCheck(filter.GetKindItem(kFilterModules)));
        // Changing a box by hand moves the choice of view to "user defined", since the boxes no
        // longer follow a preset.
        EXPECT_EQ(shown->IsDlgButtonChecked(CDlgFilterEntities::kFirstView + CDlgFilterEntities::kUserDefined),
                  UINT(BST_CHECKED));
        return IDOK;
    };
    Popup(nullptr, ID_BROWSER_OPTIONS);
    EXPECT_TRUE(filter.GetFlags().hidden[kFilterClasses]);
    EXPECT_EQ(ItemOf(cls), nullptr);
    EXPECT_EQ(ItemOf(attribute), nullptr);
    EXPECT_NE(ItemOf(module), nullptr);
    // A class made now is left out as well.
    const QLMKERNELID later = Kernel().AddClass(module, 0, "Later");
    // The filter is applied when an entity is added, not only when the tree is filled again after
    // OK.
    EXPECT_EQ(ItemOf(later), nullptr);

    // Unchecking "Classes" leaves the kinds below it checked; "&Show all"
    // then Apply shows everything again at once.
    hook.onDialog = [&](CDialog* shown) -> INT_PTR
    {
        if (shown != &filter)
            return IDCANCEL;
        CTreeCtrl& tree = filter.GetTree();
        HTREEITEM classes = filter.GetKindItem(kFilterClasses);
        QTest::mouseClick(ViewportOf(tree), Qt::LeftButton, {}, ItemPoint(tree, classes, 8));
        AfxPumpMessages();
        EXPECT_FALSE(tree.GetCheck(classes));
        // Unlike checking, unchecking does not spread: the attributes stay hidden until their own
        // box is cleared, here by "&Show all".
        EXPECT_TRUE(tree.GetCheck(filter.GetKindItem(kFilterAttributes)));
        Press(shown, CDlgFilterEntities::kShowAll);
        Press(shown, CDlgFilterEntities::kApply);
        // Apply works while the dialog is still open, so the row is back before the hook returns.
        EXPECT_NE(ItemOf(attribute), nullptr);
        return IDCANCEL;
    };
    Popup(nullptr, ID_BROWSER_OPTIONS);
    // The dialog ended with Cancel, which does not undo what Apply had already taken over. The
    // class made while classes were hidden now gets its row too.
    EXPECT_FALSE(filter.GetFlags().hidden[kFilterClasses]);
    EXPECT_NE(ItemOf(later), nullptr);
}

TEST(FilterPresets, LogicalStaticAndDinamicAreTheSameAndBehaviouralShowsTheBehaviour)
{
    const BrowserFilterFlags logical = CDlgFilterEntities::Preset(CDlgFilterEntities::kLogical);
    for (int view : {CDlgFilterEntities::kStatic, CDlgFilterEntities::kDinamic})
    {
        // Presets are computed without a dialog or a running application. The whole flag arrays
        // are compared, so a difference in one kind is enough to fail.
        const BrowserFilterFlags other = CDlgFilterEntities::Preset(view);
        EXPECT_TRUE(std::equal(std::begin(logical.hidden), std::end(logical.hidden), std::begin(other.hidden)));
    }
    const BrowserFilterFlags behavioural = CDlgFilterEntities::Preset(CDlgFilterEntities::kBehavioural);
    struct Row
    {
        int kind;
        BOOL logicalHides;
        BOOL behaviouralHides;
    };
    // TRUE means hidden. The two views differ on concrete states and use case modules, which only
    // the behavioural view shows, and on instances, which only the logical view shows; the other
    // rows are the same in both.
    for (const Row& row : {Row{kFilterModules, FALSE, FALSE}, Row{kFilterClasses, FALSE, FALSE},
                           Row{kFilterAttributes, TRUE, TRUE}, Row{kFilterConcreteStates, TRUE, FALSE},
                           Row{kFilterInstances, FALSE, TRUE}, Row{kFilterTemplateClasses, FALSE, FALSE},
                           Row{kFilterUseCaseModules, TRUE, FALSE}, Row{kFilterRelations, TRUE, TRUE}})
    {
        EXPECT_EQ(logical.hidden[row.kind], row.logicalHides) << row.kind;
        EXPECT_EQ(behavioural.hidden[row.kind], row.behaviouralHides) << row.kind;
    }
    // The preset for the user's own choice hides nothing, so it is a blank start and not a record
    // of boxes set earlier.
    const BrowserFilterFlags user = CDlgFilterEntities::Preset(CDlgFilterEntities::kUserDefined);
    EXPECT_TRUE(std::none_of(std::begin(user.hidden), std::end(user.hidden), [](BOOL b) { return b != 0; }));
}
