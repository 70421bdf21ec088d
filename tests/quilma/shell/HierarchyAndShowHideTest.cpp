// The class hierarchy dialog from the tree's popup and the show/hide dialog
// from a class diagram's popup, as a user works them.

#include "RoadTestSupport.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/IconResources.h"
#include "framework/ui/WindowDC.h"
#include "framework/ui/WndBridge.h"
#include "quilma/commands/CmdChgProjectEntity.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/dialogs/CDlgClassHierarchy.h"
#include "quilma/dialogs/CDlgShowHide.h"
#include "quilma/dialogs/controls/CSXButton.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CProjectList.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QIcon>
#include <QTreeWidget>

#include <optional>

namespace
{

// Stands in for the output port and keeps the text of errors and information lines together in one
// list, in the order they arrive. A test can then compare the whole list at once; whether a line
// was an error, and the number and entity id passed with it, are not kept.
class RecordingOutput : public ICommandOutput
{
public:
    void ShowOutputBar() override {}
    void AddError(const CString& text, int, QLMKERNELID) override { lines.push_back(text.GetString()); }
    void AddInformation(const CString& text, int, QLMKERNELID) override { lines.push_back(text.GetString()); }
    void RecalcLayout() override {}
    std::vector<std::string> lines;
};

// Drives the dialogs through real mouse and key events on the Qt widgets. Menus are answered
// through hook.onMenu and modal dialogs through hook.onDialog. The hierarchy dialogs are modeless,
// so they stay open after a popup command and have to be found again with Hierarchies() or
// OnlyHierarchy().
class DiagramDialogs : public RoadTest
{
protected:
    // Set in the constructor so that the value is in place before SetUp runs.
    DiagramDialogs() { showFrame = false; }
    void SetUp() override
    {
        RoadTest::SetUp();
        module = Kernel().AddTopModule(0);
        Kernel().GetEntity(module)->Rename("A");
        // The last dialog size is shared by the whole process. Without this reset, a size left by
        // an earlier test would decide how the first dialog of the next test opens.
        CDlgClassHierarchy::ResetSharedSize();
    }
    void TearDown() override
    {
        // Tests may end with hierarchy dialogs still open. Hierarchies() returns its own vector,
        // so destroying a dialog inside the loop does not disturb the iteration.
        for (CDlgClassHierarchy* dialog : Hierarchies())
            dialog->DestroyWindow();
        AppTest::TearDown();
    }
    CProjectList& Tree() { return frame->GetProjectBar()->GetModelTree(); }
    HTREEITEM ItemOf(QLMKERNELID id) { return Tree().GetAdapter().ItemOf(id); }
    // Chooses a command from an item's popup: the menu hook answers with the command in place of a
    // user's choice, and a right click on the item's text sets the popup off. The function returns
    // void because ASSERT_TRUE can be used only in functions without a return value.
    void Popup(HTREEITEM item, UINT command)
    {
        hook.onMenu = [command](const CMenuTrackRequest&) -> UINT { return command; };
        // The item must be scrolled into view before its rectangle is read, because the click
        // below is aimed at that rectangle in the viewport.
        Tree().EnsureVisible(item);
        CRect r;
        ASSERT_TRUE(Tree().GetItemRect(item, &r, TRUE));
        QWidget* viewport = static_cast<QTreeWidget*>(Tree().GetWidget())->viewport();
        QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(r.left + 3, r.CenterPoint().y));
        // Messages the click has posted are handled here, while the menu hook is still set, so the
        // command's result can be checked as soon as Popup returns.
        AfxPumpMessages();
        hook.onMenu = nullptr;
    }
    // Finds the open dialogs by walking Qt's top-level widgets and mapping each one back to its
    // window object; the cast drops widgets of other kinds. The order is that of Qt's list and
    // says nothing about which dialog was opened first.
    static std::vector<CDlgClassHierarchy*> Hierarchies()
    {
        std::vector<CDlgClassHierarchy*> found;
        for (QWidget* widget : QApplication::topLevelWidgets())
        {
            if (auto* dialog = dynamic_cast<CDlgClassHierarchy*>(QlmHandlerOf(widget)))
                found.push_back(dialog);
        }
        return found;
    }
    // The tree's items as "text" lines indented by depth, in order.
    static std::vector<std::string> Lines(CTreeCtrl& tree, HTREEITEM first, int depth = 0)
    {
        // Walks depth first: an item's line, then its children's lines, then its next sibling.
        // Root below Alpha gives "Alpha" and "  Root", two spaces for each level. A null first
        // item gives an empty list, which is also what ends the recursion at a leaf.
        std::vector<std::string> lines;
        for (HTREEITEM item = first; item != nullptr; item = tree.GetNextSiblingItem(item))
        {
            lines.push_back(std::string(std::size_t(depth) * 2, ' ') + tree.GetItemText(item).GetString());
            for (const std::string& line : Lines(tree, tree.GetChildItem(item), depth + 1))
                lines.push_back(line);
        }
        return lines;
    }
    static std::vector<std::string> Column(CListCtrl& list)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetItemCount(); ++i)
            texts.push_back(list.GetItemText(i, 0).GetString());
        return texts;
    }
    QLMKERNELID Class(const char* name) { return Kernel().AddClass(module, 0, name); }
    // The only hierarchy dialog open.
    CDlgClassHierarchy* OnlyHierarchy()
    {
        std::vector<CDlgClassHierarchy*> dialogs = Hierarchies();
        // None open and several open both give null, so a single ASSERT_NE in the caller covers
        // both cases.
        return dialogs.size() == 1 ? dialogs.front() : nullptr;
    }
    // A control's rectangle in its dialog's client coordinates.
    static CRect RectOf(CWnd* dialog, UINT id)
    {
        CRect r;
        CWnd* control = dialog->GetDlgItem(int(id));
        if (control == nullptr)
            return r;
        // The window rectangle is in screen coordinates. Turning it into client coordinates keeps
        // comparisons independent of where the dialog stands on the screen.
        control->GetWindowRect(&r);
        dialog->ScreenToClient(&r);
        return r;
    }
    static CSize ClientSize(CWnd* dialog)
    {
        CRect r;
        dialog->GetClientRect(&r);
        return CSize(r.Width(), r.Height());
    }
    // The user drags the window's border: the window gets the new size.
    static void Resize(CWnd* dialog, CSize client)
    {
        // The dialog may settle on another size than the one asked for, as it does below its first
        // size, so callers read the result back with ClientSize.
        dialog->GetWidget()->resize(int(client.cx), int(client.cy));
        AfxPumpMessages();
    }
    // Opens the module's class diagram and places classes with the class tool.
    CClassDiagView* ClassDiagramWithClasses(std::vector<QPoint> at)
    {
        static const OwnDiagramKind kind{&IDiagramShell::NewClassDiagram, &IDiagramShell::OpenClassDiagram, true,
                                         true};
        // The result is null when the diagram can't be opened, when no child window is active or
        // when the active view is of another class. Callers assert on it before they use the view.
        if (OpenOwnDiagram(module, Kernel().GetRootModule(), kind) == nullptr)
            return nullptr;
        AfxPumpMessages();
        CMDIChildWnd* child = frame->MDIGetActive();
        auto* view = child != nullptr ? dynamic_cast<CClassDiagView*>(child->GetActiveView()) : nullptr;
        if (view == nullptr)
            return nullptr;
        for (QPoint point : at)
        {
            // The tool is chosen again before each click, so placing the next class does not
            // depend on the tool staying selected after the previous one.
            ClickTool(ID_TOOL_CLASS);
            QTest::mouseClick(Surface(view), Qt::LeftButton, {}, point);
            AfxPumpMessages();
        }
        return view;
    }
    // QTest sends an event straight to the widget it is given. A scroll area takes its mouse input
    // through its viewport, so that is the click target, and the points are relative to it.
    static QWidget* Surface(CWnd* view)
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
        return area != nullptr ? area->viewport() : view->GetWidget();
    }
    static void DoubleClickRow(CListCtrl& list, int row)
    {
        CRect r;
        ASSERT_TRUE(list.GetItemRect(row, &r, 0));
        QWidget* viewport = static_cast<QAbstractScrollArea*>(list.GetWidget())->viewport();
        const QPoint at(r.left + 5, r.CenterPoint().y);
        // A user's double click begins with an ordinary click, so the row gets one before the
        // double-click event.
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        AfxPumpMessages();
    }

    QLMKERNELID module = 0;
};

} // namespace

// Covers three things in one dialog: the tree's order and depth, the attribute list's access
// filter, and the link from a row to its member after sorting.
TEST_F(DiagramDialogs, BaseClassesShowADepthTwoTreeSortedByNameAndTheMembersByAccess)
{
    const QLMKERNELID derived = Class("Derived");
    const QLMKERNELID zeta = Class("Zeta");
    const QLMKERNELID alpha = Class("Alpha");
    const QLMKERNELID root = Class("Root");
    // The first argument is the derived class and the second its base. The id in the returned pair
    // is 0 when no relation was made. Zeta is linked before Alpha so that the expected order,
    // Alpha first, can't come from the order of insertion.
    ASSERT_NE(Kernel().AddInheritance(derived, zeta).first, 0u);
    ASSERT_NE(Kernel().AddInheritance(derived, alpha).first, 0u);
    ASSERT_NE(Kernel().AddInheritance(alpha, root).first, 0u);
    // "open" is added before "hidden", so the unsorted list and the list sorted by name differ and
    // the sort further down has something to change.
    const QLMKERNELID open = Kernel().AddAttributeTyped("open", "int", alpha);
    const QLMKERNELID hidden = Kernel().AddAttributeTyped("hidden", "int", alpha);
    auto* hiddenAttribute = dynamic_cast<QLMAttribute*>(Kernel().GetEntity(hidden));
    auto* openAttribute = dynamic_cast<QLMAttribute*>(Kernel().GetEntity(open));
    ASSERT_NE(hiddenAttribute, nullptr);
    ASSERT_NE(openAttribute, nullptr);
    hiddenAttribute->SetVisibility(1);
    openAttribute->SetVisibility(0);

    Tree().Expand(ItemOf(module), TVE_EXPAND);
    Popup(ItemOf(derived), ID_BROWSER_BASE_CLASSES);
    std::vector<CDlgClassHierarchy*> dialogs = Hierarchies();
    ASSERT_EQ(dialogs.size(), 1u);
    CDlgClassHierarchy* dialog = dialogs.front();
    CString caption;
    dialog->GetWindowText(caption);
    EXPECT_EQ(caption, CString("Base classes for Derived"));
    CTreeCtrl& tree = dialog->GetTree();
    // The class asked about appears in the caption and not in the tree, whose top level holds its
    // direct bases. Root is a base of Alpha and so stands one level deeper.
    EXPECT_EQ(Lines(tree, tree.GetRootItem()), (std::vector<std::string>{"Alpha", "  Root", "Zeta"}));

    // The first item is selected: Alpha's own attributes, filtered by access.
    ASSERT_EQ(tree.GetSelectedItem(), tree.GetRootItem());
    EXPECT_EQ(Column(dialog->GetAttributeList()), (std::vector<std::string>{"open", "hidden"}));
    // SetCurSel sends no change notification, so the handler is called by hand. Entry 2 leaves the
    // member with visibility 1; entry 0, used further down, lists both members.
    dialog->GetAttributeFilter().SetCurSel(2);
    dialog->OnFilterChanged();
    EXPECT_EQ(Column(dialog->GetAttributeList()), std::vector<std::string>{"hidden"});
    EXPECT_EQ(QLMKERNELID(dialog->GetAttributeList().GetItemData(0)), hidden);
    // Sorting by name keeps each row's member.
    dialog->GetAttributeFilter().SetCurSel(0);
    dialog->OnFilterChanged();
    CDlgClassHierarchy::SortMembers(dialog->GetAttributeList(), 0);
    EXPECT_EQ(Column(dialog->GetAttributeList()), (std::vector<std::string>{"hidden", "open"}));
    // Row 0 held "open" before the sort. Its item data must now be the id of "hidden"; if the sort
    // moved the texts alone, a row would lead to the wrong member.
    EXPECT_EQ(QLMKERNELID(dialog->GetAttributeList().GetItemData(0)), hidden);
}

// Swaps the output port for a recorder to read the messages of a class without relatives, then
// builds a two-class cycle to check that filling the tree comes to an end.
TEST_F(DiagramDialogs, NoBaseClassWritesALineAndOpensNothingAndACycleEnds)
{
    RecordingOutput output;
    // The ports are copied whole and one member is replaced, so everything else the commands use
    // stays as it was.
    const CommandPorts previous = GetCommandPorts();
    CommandPorts recording = previous;
    recording.output = &output;
    SetCommandPorts(recording);
    const QLMKERNELID lonely = Class("Lonely");
    Tree().Expand(ItemOf(module), TVE_EXPAND);
    Popup(ItemOf(lonely), ID_BROWSER_BASE_CLASSES);
    EXPECT_TRUE(Hierarchies().empty());
    Popup(ItemOf(lonely), ID_BROWSER_DERIVED_CLASSES);
    EXPECT_TRUE(Hierarchies().empty());
    // The recording ports hold the address of the local output object, so the previous ports have
    // to be back before that object goes out of scope.
    SetCommandPorts(previous);
    EXPECT_EQ(output.lines, (std::vector<std::string>{"No base class for this entity",
                                                      "No derived class for this entity"}));

    // A generalisation cycle (as a damaged file could hold): each class is
    // listed once on a path and the tree ends.
    const QLMKERNELID a = Class("Ca");
    const QLMKERNELID b = Class("Cb");
    const QLMKERNELID c = Class("Cc");
    // Two ordinary relations come first, Ca to Cb and Cb to Cc. The second is then redirected to
    // Ca, which closes the loop without asking AddInheritance for a cyclic relation.
    ASSERT_NE(Kernel().AddInheritance(a, b).first, 0u);
    const QLMKERNELID second = Kernel().AddInheritance(b, c).first;
    auto* relation = dynamic_cast<QLMInheritance*>(Kernel().GetEntity(second));
    ASSERT_NE(relation, nullptr);
    relation->SetTarget(dynamic_cast<QLMDiagramEntity*>(Kernel().GetEntity(a)));
    Popup(ItemOf(a), ID_BROWSER_BASE_CLASSES);
    std::vector<CDlgClassHierarchy*> dialogs = Hierarchies();
    ASSERT_EQ(dialogs.size(), 1u);
    CTreeCtrl& tree = dialogs.front()->GetTree();
    // Starting from Ca, the base is Cb and its base is Ca. The next step would be Cb again, which
    // is already on the path, so the branch stops there. The class asked about may thus show up
    // once inside its own tree.
    EXPECT_EQ(Lines(tree, tree.GetRootItem()), (std::vector<std::string>{"Cb", "  Ca"}));
    // Pointing the relation back at Cc removes the cycle before the fixture is torn down.
    relation->SetTarget(dynamic_cast<QLMDiagramEntity*>(Kernel().GetEntity(c)));
}

// Opens the dialog three times on the same two symbols: hiding and cancelling, hiding one with OK,
// then showing it again. Each round starts from the state the previous one left.
TEST_F(DiagramDialogs, ShowHideHidesAndShowsSymbolsAndCancelPutsThemBack)
{
    static const OwnDiagramKind kind{&IDiagramShell::NewClassDiagram, &IDiagramShell::OpenClassDiagram, true, true};
    auto* document = dynamic_cast<CClassDiagDoc*>(OpenOwnDiagram(module, Kernel().GetRootModule(), kind));
    AfxPumpMessages();
    ASSERT_NE(document, nullptr);
    CMDIChildWnd* child = frame->MDIGetActive();
    auto* view = child != nullptr ? dynamic_cast<CClassDiagView*>(child->GetActiveView()) : nullptr;
    ASSERT_NE(view, nullptr);
    auto* area = qobject_cast<QAbstractScrollArea*>(view->GetWidget());
    QWidget* surface = area != nullptr ? area->viewport() : view->GetWidget();
    for (QPoint at : {QPoint(100, 100), QPoint(300, 100)})
    {
        ClickTool(ID_TOOL_CLASS);
        QTest::mouseClick(surface, Qt::LeftButton, {}, at);
        AfxPumpMessages();
    }
    ASSERT_EQ(document->GetObjectArray().size(), 2u);
    // These pointers are kept across all three dialogs. The rows of a freshly opened visible list
    // match this order: row 0 is the first object and row 1 the second.
    CObiectGrafic* first = document->GetObjectArray()[0];
    CObiectGrafic* second = document->GetObjectArray()[1];

    // From the diagram's popup: hide the first class, then all; Cancel.
    auto openDialog = [&](const std::function<INT_PTR(CDlgShowHide*)>& act)
    {
        // The hooks must be in place before the right click, because the menu and the dialog are
        // both handled while the click and the message pump below are running.
        hook.onMenu = [](const CMenuTrackRequest&) -> UINT { return ID_CLASS_DIAGRAM_SHOW_HIDE; };
        bool shown = false;
        // Runs the caller's steps on the dialog and returns their result as the dialog's result,
        // so IDOK or IDCANCEL decides whether the changes stay. Any other dialog is cancelled and
        // leaves shown false.
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR
        {
            auto* showHide = dynamic_cast<CDlgShowHide*>(dialog);
            if (showHide == nullptr)
                return IDCANCEL;
            shown = true;
            return act(showHide);
        };
        // The point lies well away from the two places where classes were put, so the popup is the
        // diagram's own.
        QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(500, 400));
        AfxPumpMessages();
        hook.onMenu = nullptr;
        // Without this check, a dialog that failed to open would skip every expectation inside act
        // and the test would still pass.
        EXPECT_TRUE(shown);
    };
    openDialog(
        [&](CDlgShowHide* dialog) -> INT_PTR
        {
            CListCtrl& visible = dialog->GetVisibleList();
            EXPECT_EQ(visible.GetItemCount(), 2);
            EXPECT_EQ(dialog->GetInvisibleList().GetItemCount(), 0);
            EXPECT_EQ(visible.GetItemText(0, 1), CString("Class"));
            EXPECT_EQ(visible.GetItemText(0, 2), CString("no stereotype"));
            // Hide entity works on the selected rows, so the row is selected before the button is
            // pressed.
            visible.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            QTest::mouseClick(dialog->GetDlgItem(CDlgShowHide::kHideEntity)->GetWidget(), Qt::LeftButton);
            AfxPumpMessages();
            // The symbol changes while the dialog is still open. Cancel therefore has to undo
            // changes already made, which is what the checks after this dialog look at.
            EXPECT_FALSE(first->IsVisible());
            EXPECT_TRUE(second->IsVisible());
            EXPECT_EQ(dialog->GetInvisibleList().GetItemCount(), 1);
            QTest::mouseClick(dialog->GetDlgItem(CDlgShowHide::kHideAll)->GetWidget(), Qt::LeftButton);
            AfxPumpMessages();
            EXPECT_FALSE(second->IsVisible());
            EXPECT_EQ(dialog->GetVisibleList().GetItemCount(), 0);
            return IDCANCEL;
        });
    // Both symbols were hidden when the dialog returned IDCANCEL, one by Hide entity and one by
    // Hide all, so both ways of hiding must be undone.
    EXPECT_TRUE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());

    // Hidden with OK stays hidden; shown again from the invisible list.
    openDialog(
        [&](CDlgShowHide* dialog) -> INT_PTR
        {
            dialog->GetVisibleList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            QTest::mouseClick(dialog->GetDlgItem(CDlgShowHide::kHideEntity)->GetWidget(), Qt::LeftButton);
            AfxPumpMessages();
            return IDOK;
        });
    EXPECT_TRUE(first->IsVisible());
    EXPECT_FALSE(second->IsVisible());
    openDialog(
        [&](CDlgShowHide* dialog) -> INT_PTR
        {
            // The dialog is a new one, so this entry shows that its lists are filled from the
            // symbols' present state and not from an earlier dialog.
            EXPECT_EQ(dialog->GetInvisibleList().GetItemCount(), 1);
            QTest::mouseClick(dialog->GetDlgItem(CDlgShowHide::kShowAll)->GetWidget(), Qt::LeftButton);
            AfxPumpMessages();
            return IDOK;
        });
    EXPECT_TRUE(second->IsVisible());
}

// The class in the middle has both a base and a derived class, so both commands open a dialog on
// the same item and differ in direction alone.
TEST_F(DiagramDialogs, TheHierarchyDialogsLargeIconTellsTheDirection)
{
    const QLMKERNELID base = Class("Base");
    const QLMKERNELID middle = Class("Middle");
    const QLMKERNELID leaf = Class("Leaf");
    ASSERT_NE(Kernel().AddInheritance(middle, base).first, 0u);
    ASSERT_NE(Kernel().AddInheritance(leaf, middle).first, 0u);
    Tree().Expand(ItemOf(module), TVE_EXPAND);
    // The icon: two boxes, the listed end filled yellow.
    struct Row
    {
        UINT command;
        UINT icon;
        QColor upper;
        QColor lower;
    };
    // Bases are drawn above and derived classes below, so the yellow box is the upper one for the
    // first command and the lower one for the second.
    const Row rows[] = {
        {ID_BROWSER_BASE_CLASSES, CDlgClassHierarchy::kBasesIcon, Qt::yellow, Qt::white},
        {ID_BROWSER_DERIVED_CLASSES, CDlgClassHierarchy::kDerivedIcon, Qt::white, Qt::yellow},
    };
    for (const Row& row : rows)
    {
        Popup(ItemOf(middle), row.command);
        CDlgClassHierarchy* dialog = OnlyHierarchy();
        ASSERT_NE(dialog, nullptr) << row.icon;
        // The icon is checked twice: by the resource id behind the handle that WM_GETICON returns,
        // and by the pixels of the icon that Qt really shows for the window.
        const auto icon = reinterpret_cast<HICON>(dialog->SendMessage(WM_GETICON, ICON_BIG, 0));
        EXPECT_EQ(AfxIconIdOfHandle(icon), row.icon);
        const QImage shown = dialog->GetWidget()->windowIcon().pixmap(32, 32).toImage();
        ASSERT_FALSE(shown.isNull()) << row.icon;
        // One sample falls in each box: row 3 in the upper one and row 27 in the lower one. The
        // pixel near the corner must be fully transparent, so the icon has no filled background.
        EXPECT_EQ(shown.pixelColor(12, 3), row.upper) << row.icon;
        EXPECT_EQ(shown.pixelColor(12, 27), row.lower) << row.icon;
        EXPECT_EQ(shown.pixelColor(1, 1).alpha(), 0) << row.icon;
        // The dialog must be gone before the next round, since OnlyHierarchy() gives null when two
        // are open.
        dialog->DestroyWindow();
        AfxPumpMessages();
    }
}

// Follows one dialog through growing, growing pixel by pixel and shrinking below its minimum, then
// closes it and opens another. The controls' rectangles are compared with those measured at the
// first size.
TEST_F(DiagramDialogs, TheHierarchyDialogFollowsItsSizeAndReopensAtTheLastOne)
{
    const QLMKERNELID derived = Class("Derived");
    ASSERT_NE(Kernel().AddInheritance(derived, Class("Base")).first, 0u);
    Tree().Expand(ItemOf(module), TVE_EXPAND);
    Popup(ItemOf(derived), ID_BROWSER_BASE_CLASSES);
    CDlgClassHierarchy* dialog = OnlyHierarchy();
    ASSERT_NE(dialog, nullptr);
    const CSize first = dialog->GetFirstSize();
    ASSERT_GT(first.cx, 0);
    EXPECT_EQ(ClientSize(dialog), first) << "the first dialog opens at the template's size";

    // The order matters: moves, before, after, laidOut and reopened are all read with this list's
    // index.
    const std::vector<UINT> ids = {CDlgClassHierarchy::kTree,
                                   IDOK,
                                   IDCANCEL,
                                   CDlgClassHierarchy::kAttributes,
                                   CDlgClassHierarchy::kMethods,
                                   CDlgClassHierarchy::kAttributeFilter,
                                   CDlgClassHierarchy::kAttributeFilterLabel,
                                   CDlgClassHierarchy::kMethodFilter,
                                   CDlgClassHierarchy::kMethodFilterLabel,
                                   CDlgClassHierarchy::kMethodsLabel};
    auto rects = [&](CWnd* d)
    {
        std::vector<CRect> all;
        for (UINT id : ids)
            all.push_back(RectOf(d, id));
        return all;
    };
    const std::vector<CRect> before = rects(dialog);

    // 40 wider and 21 higher: each edge by its share, half the height
    // (10) going to the attribute list and 11 to the method list.
    struct Edges
    {
        // How far each edge of a control moves, in pixels. Equal left and right values move a
        // control sideways, while 0 and 40 widen it.
        int left, top, right, bottom;
    };
    const int half = 10;
    // The entries follow ids. The fourth, the attribute list, keeps its top and gains 10 below.
    // The fifth, the method list, starts 10 lower and ends 21 lower, so it gains 11. The two
    // filters and their labels move 40 to the right, and those of the methods also 10 down.
    const std::vector<Edges> moves = {
        {0, 0, 0, 21},      {40, 21, 40, 21},       {40, 21, 40, 21},     {0, 0, 40, half},
        {0, half, 40, 21},  {40, 0, 40, 0},         {40, 0, 40, 0},       {40, half, 40, half},
        {40, half, 40, half}, {0, half, 0, half},
    };
    Resize(dialog, first + CSize(40, 21));
    EXPECT_EQ(ClientSize(dialog), first + CSize(40, 21));
    const std::vector<CRect> after = rects(dialog);
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        const Edges& m = moves[i];
        EXPECT_EQ(after[i], CRect(before[i].left + m.left, before[i].top + m.top, before[i].right + m.right,
                                  before[i].bottom + m.bottom))
            << "control " << ids[i];
    }

    // One pixel higher at a time: the attribute list takes every second one
    // (the 21 pixels' odd one went to the method list, so this starts with it).
    std::vector<int> attributeGrowth;
    // The height starts 21 above the first size. Half of the growth, rounded down, is 10 at 21, 11
    // at 22 and 23, and 12 at 24 and 25, which gives the steps 1, 0, 1, 0.
    for (int step = 1; step <= 4; ++step)
    {
        const int height = RectOf(dialog, CDlgClassHierarchy::kAttributes).Height();
        Resize(dialog, ClientSize(dialog) + CSize(0, 1));
        attributeGrowth.push_back(RectOf(dialog, CDlgClassHierarchy::kAttributes).Height() - height);
    }
    EXPECT_EQ(attributeGrowth, (std::vector<int>{1, 0, 1, 0}));

    // Never smaller than the first size.
    Resize(dialog, first - CSize(60, 60));
    EXPECT_EQ(ClientSize(dialog), first);
    EXPECT_EQ(rects(dialog)[0], before[0]);

    // Closed at a size, the next one opens at it with the controls laid out for it.
    const CSize last = first + CSize(70, 33);
    Resize(dialog, last);
    // Measured before the close, because the dialog and its controls can't be asked afterwards.
    const std::vector<CRect> laidOut = rects(dialog);
    QTest::mouseClick(dialog->GetDlgItem(IDCANCEL)->GetWidget(), Qt::LeftButton);
    AfxPumpMessages();
    EXPECT_TRUE(Hierarchies().empty());
    Popup(ItemOf(derived), ID_BROWSER_BASE_CLASSES);
    // The pointer to the closed dialog is replaced here; the reopened one is a different window.
    dialog = OnlyHierarchy();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ClientSize(dialog), last);
    // The lists share the height in one step now, in several before: where
    // they meet may differ by the odd pixel.
    const std::vector<CRect> reopened = rects(dialog);
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        // An edge that moved by half belongs to a control placed by the line where the lists meet.
        // The other moves are 0, 21 and 40, so the value 10 picks out just those controls. They
        // may be one pixel off vertically; left and right must match exactly.
        const bool shared = moves[i].top == half || moves[i].bottom == half;
        const int slack = shared ? 1 : 0;
        EXPECT_EQ(reopened[i].left, laidOut[i].left) << "control " << ids[i];
        EXPECT_EQ(reopened[i].right, laidOut[i].right) << "control " << ids[i];
        EXPECT_LE(std::abs(reopened[i].top - laidOut[i].top), slack) << "control " << ids[i];
        EXPECT_LE(std::abs(reopened[i].bottom - laidOut[i].bottom), slack) << "control " << ids[i];
    }
}

// The last size is shared between dialogs while each dialog's layout is its own. Resizing one and
// then the other shows whether the two get mixed up.
TEST_F(DiagramDialogs, TwoHierarchyDialogsEachMoveTheirControlsByTheirOwnChange)
{
    const QLMKERNELID derived = Class("Derived");
    const QLMKERNELID base = Class("Base");
    ASSERT_NE(Kernel().AddInheritance(derived, base).first, 0u);
    Tree().Expand(ItemOf(module), TVE_EXPAND);
    Popup(ItemOf(derived), ID_BROWSER_BASE_CLASSES);
    CDlgClassHierarchy* bases = OnlyHierarchy();
    ASSERT_NE(bases, nullptr);
    // The second dialog opens before the first is resized, so it still has the first size. With
    // two open, OnlyHierarchy() is of no use from here on.
    Popup(ItemOf(base), ID_BROWSER_DERIVED_CLASSES);
    ASSERT_EQ(Hierarchies().size(), 2u);
    // The order of the list is not fixed, so the second dialog is recognised as the one that is
    // not bases.
    CDlgClassHierarchy* derivedOnes = Hierarchies()[0] == bases ? Hierarchies()[1] : Hierarchies()[0];
    const CSize first = bases->GetFirstSize();
    Resize(bases, first + CSize(80, 40));
    EXPECT_EQ(CDlgClassHierarchy::GetLastSize(), first + CSize(80, 40));
    // The other one, 10 wider: its buttons move 10, not 10 less the first's 80.
    const CRect ok = RectOf(derivedOnes, IDOK);
    // The shared last size is 80 wider than this dialog by now. Measured against it, the change
    // would be 10 - 80 = -70 and the button would jump left; measured against the dialog's own
    // previous size it is 10.
    Resize(derivedOnes, ClientSize(derivedOnes) + CSize(10, 0));
    EXPECT_EQ(RectOf(derivedOnes, IDOK).left, ok.left + 10);
    // The shared size is that of the dialog resized last, even though the other one is larger.
    EXPECT_EQ(CDlgClassHierarchy::GetLastSize(), first + CSize(10, 0));
}

// The same box goes through three cases: a member of its own class, a member of a class without a
// box, and the class itself through the tree.
TEST_F(DiagramDialogs, ADoubleClickedMemberIsHighlightedInItsBoxAndGoToShowsTheClassPlain)
{
    CClassDiagView* view = ClassDiagramWithClasses({QPoint(150, 150)});
    ASSERT_NE(view, nullptr);
    CGraficDoc* document = view->GetGraficDoc();
    ASSERT_EQ(document->GetObjectArray().size(), 1u);
    auto* box = dynamic_cast<COMTClass*>(document->GetObjectArray()[0]);
    ASSERT_NE(box, nullptr);
    // The class tool created the class together with its box, so its id is taken from the box.
    const QLMKERNELID shape = box->GetEntityId();
    const QLMKERNELID size = Kernel().AddAttributeTyped("size", "int", shape);
    const QLMKERNELID base = Class("Base");
    const QLMKERNELID origin = Kernel().AddAttributeTyped("origin", "int", base);
    ASSERT_NE(Kernel().AddInheritance(shape, base).first, 0u);
    // The attribute was added through the kernel after the box had been placed. The boxes are laid
    // out again so that it has a line to highlight.
    document->RelayoutAll();
    EXPECT_EQ(box->GetHighlightedMember(), COMTClass::kNoMember);

    // Derived classes of Base: Shape with its attribute; a double click on
    // the row highlights it in Shape's box, which is selected and shown.
    Tree().Expand(ItemOf(module), TVE_EXPAND);
    // The selection is emptied first, so finding the box selected afterwards must be the work of
    // the double click.
    document->DeselectAll(view, nullptr);
    Popup(ItemOf(base), ID_BROWSER_DERIVED_CLASSES);
    CDlgClassHierarchy* dialog = OnlyHierarchy();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(Column(dialog->GetAttributeList()), std::vector<std::string>{"size"});
    DoubleClickRow(dialog->GetAttributeList(), 0);
    EXPECT_EQ(box->GetHighlightedMember(), size);
    EXPECT_EQ(document->GetSelectionList(), std::vector<CObiectGrafic*>{box});
    dialog->DestroyWindow();
    AfxPumpMessages();

    // Base has no box in an open diagram: its member's double click does nothing.
    document->DeselectAll(view, nullptr);
    Popup(ItemOf(shape), ID_BROWSER_BASE_CLASSES);
    dialog = OnlyHierarchy();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(Column(dialog->GetAttributeList()), std::vector<std::string>{"origin"});
    DoubleClickRow(dialog->GetAttributeList(), 0);
    // The highlight is still the one set by the first dialog and the selection is still empty;
    // together they show that nothing in the diagram was touched.
    EXPECT_EQ(box->GetHighlightedMember(), size);
    EXPECT_TRUE(document->GetSelectionList().empty());
    (void)origin;
    dialog->DestroyWindow();
    AfxPumpMessages();

    // The tree's "Go to" shows the class itself: the highlight is gone.
    Popup(ItemOf(shape), ID_BROWSER_GO_TO_DIAGRAM);
    // The highlight on size was still set before this command and the selection was empty, so both
    // results come from "Go to".
    EXPECT_EQ(box->GetHighlightedMember(), COMTClass::kNoMember);
    EXPECT_EQ(document->GetSelectionList(), std::vector<CObiectGrafic*>{box});
}

// Finds the click points by asking the box itself what lies at a position, so the test doesn't
// depend on fonts or line heights.
TEST_F(DiagramDialogs, APressOnAMemberLineHighlightsItAndOnTheNameClearsIt)
{
    CClassDiagView* view = ClassDiagramWithClasses({QPoint(150, 150)});
    ASSERT_NE(view, nullptr);
    CGraficDoc* document = view->GetGraficDoc();
    auto* box = dynamic_cast<COMTClass*>(document->GetObjectArray()[0]);
    ASSERT_NE(box, nullptr);
    const QLMKERNELID size = Kernel().AddAttributeTyped("size", "int", box->GetEntityId());
    document->RelayoutAll();
    // Where the box has the attribute's line and where its name, in window pixels.
    CClientDC dc(view);
    // Prepares the device context with the view's mapping. Without it, LPtoDP would not give the
    // pixel at which the view draws a logical point.
    view->OnPrepareDC(&dc);
    const CRect bounds = box->GetRect();
    // The part: 1 name, 2 attributes.
    auto pointOf = [&](QLMKERNELID wanted, int part) -> std::optional<QPoint>
    {
        const CPoint centre = bounds.CenterPoint();
        // Goes down the middle of the box and stops at the first position where both the entity
        // and the part match. The minimum and maximum are taken because top may be greater than
        // bottom in logical coordinates.
        for (int y = std::min(bounds.top, bounds.bottom); y <= std::max(bounds.top, bounds.bottom); ++y)
            if (box->GetEntityAt(centre.x, y) == wanted && box->HitTestPart(centre.x, y) == part)
            {
                CPoint device(centre.x, y);
                dc.LPtoDP(&device);
                return QPoint(device.x, device.y);
            }
        // No match gives an empty value, which the callers assert on before they use the point.
        return std::nullopt;
    };
    const std::optional<QPoint> member = pointOf(size, 2);
    ASSERT_TRUE(member.has_value());
    QTest::mouseClick(Surface(view), Qt::LeftButton, {}, *member);
    AfxPumpMessages();
    EXPECT_EQ(box->GetHighlightedMember(), size);
    const std::optional<QPoint> name = pointOf(box->GetEntityId(), 1);
    ASSERT_TRUE(name.has_value());
    QTest::mouseClick(Surface(view), Qt::LeftButton, {}, *name);
    AfxPumpMessages();
    EXPECT_EQ(box->GetHighlightedMember(), COMTClass::kNoMember);
}

// The show/hide dialog from the keyboard alone: the mnemonics of its move
// buttons, Space and Return on a focused button, Tab between the controls,
// and the arrows and Space choosing a list's row.
TEST_F(DiagramDialogs, ShowHideWorksFromTheKeyboard)
{
    CClassDiagView* view = ClassDiagramWithClasses({QPoint(100, 100), QPoint(300, 100)});
    ASSERT_NE(view, nullptr);
    hook.onMenu = [](const CMenuTrackRequest&) -> UINT { return ID_CLASS_DIAGRAM_SHOW_HIDE; };
    bool shown = false;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        auto* showHide = dynamic_cast<CDlgShowHide*>(dialog);
        if (showHide == nullptr)
            return IDCANCEL;
        shown = true;
        // The dialog hook runs in place of the user, so the dialog is shown and activated here.
        // Keyboard focus in Qt belongs to the active window; without one, focusWidget() would be
        // null and press would fail.
        dialog->ShowWindow(SW_SHOW);
        dialog->GetWidget()->activateWindow();
        QApplication::setActiveWindow(dialog->GetWidget());
        AfxPumpMessages();
        // Sends the key to whichever widget has the focus, as a keyboard would. A control can thus
        // be reached only if the focus really gets there.
        auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, key, modifiers);
            AfxPumpMessages();
        };
        // Tab until the control has the keyboard.
        auto tabTo = [&](UINT id) {
            QWidget* control = dialog->GetDlgItem(int(id))->GetWidget();
            // The limit of 16 presses turns an unreachable control into a failure instead of an
            // endless loop. The focus may sit on a widget inside the control, so an ancestor of
            // the focused widget counts as well.
            for (int presses = 0; presses < 16 && QApplication::focusWidget() != control &&
                                  !control->isAncestorOf(QApplication::focusWidget());
                 ++presses)
                press(Qt::Key_Tab);
            ASSERT_TRUE(QApplication::focusWidget() == control || control->isAncestorOf(QApplication::focusWidget()))
                << "Tab reaches control " << id;
        };
        // Each step starts from the lists the step before it left, so the order can't be changed
        // freely. With two classes the counts go 0/2, 2/0, 1/1, 2/0, 0/2 and 2/0, visible before
        // invisible.
        const struct
        {
            const char* step;
            std::function<void()> keys;
            int visible;
            int invisible;
        } steps[] = {
            {"Alt+H: Hide all", [&] { press(Qt::Key_H, Qt::AltModifier); }, 0, 2},
            {"Alt+S: Show all", [&] { press(Qt::Key_S, Qt::AltModifier); }, 2, 0},
            {"Down in the visible list, Alt+D: Hide entity",
             [&] {
                 tabTo(CDlgShowHide::kVisible);
                 press(Qt::Key_Down);
                 EXPECT_EQ(showHide->GetVisibleList().GetSelectedCount(), 1u) << "the arrow chose a row";
                 press(Qt::Key_D, Qt::AltModifier);
             },
             1, 1},
            {"Space in the invisible list, Alt+W: Show entity",
             [&] {
                 tabTo(CDlgShowHide::kInvisible);
                 press(Qt::Key_Space);
                 EXPECT_EQ(showHide->GetInvisibleList().GetSelectedCount(), 1u) << "Space chose the row";
                 press(Qt::Key_W, Qt::AltModifier);
             },
             2, 0},
            {"Space on Hide all",
             [&] {
                 tabTo(CDlgShowHide::kHideAll);
                 press(Qt::Key_Space);
             },
             0, 2},
            {"Return on Show all",
             [&] {
                 tabTo(CDlgShowHide::kShowAll);
                 // Return must press the focused button and not close the dialog through its
                 // default one; the loop below checks that the dialog is still there.
                 press(Qt::Key_Return);
             },
             2, 0},
        };
        // ASSERT_TRUE returns without a value, which a lambda returning INT_PTR does not allow.
        // The inner lambda returns void, so a failed step ends the loop and the dialog is still
        // cancelled properly.
        [&] {
            for (const auto& step : steps)
            {
                // Adds the step's name to any failure below, since the same lines check all the
                // steps.
                SCOPED_TRACE(step.step);
                step.keys();
                ASSERT_TRUE(dialog->GetSafeHwnd() != nullptr && dialog->IsWindowVisible()) << "the dialog stays";
                EXPECT_EQ(showHide->GetVisibleList().GetItemCount(), step.visible);
                EXPECT_EQ(showHide->GetInvisibleList().GetItemCount(), step.invisible);
            }
        }();
        return IDCANCEL;
    };
    QTest::mouseClick(Surface(view), Qt::RightButton, {}, QPoint(500, 400));
    AfxPumpMessages();
    EXPECT_TRUE(shown);
}

// Works the dialog inside the hook with its options area first closed and then open. The width may
// grow in the closed state, while the height follows the options area alone.
TEST_F(DiagramDialogs, ShowHideWidensButKeepsItsHeightAndItsMoveButtonsDrawThemselves)
{
    CClassDiagView* view = ClassDiagramWithClasses({QPoint(100, 100), QPoint(300, 100)});
    ASSERT_NE(view, nullptr);
    hook.onMenu = [](const CMenuTrackRequest&) -> UINT { return ID_CLASS_DIAGRAM_SHOW_HIDE; };
    bool shown = false;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        auto* showHide = dynamic_cast<CDlgShowHide*>(dialog);
        if (showHide == nullptr)
            return IDCANCEL;
        shown = true;
        // On the screen, where the user drags its border.
        dialog->ShowWindow(SW_SHOW);
        AfxPumpMessages();
        for (UINT id : {CDlgShowHide::kShowAll, CDlgShowHide::kShowEntity, CDlgShowHide::kHideAll,
                        CDlgShowHide::kHideEntity})
        {
            CWnd* button = dialog->GetDlgItem(int(id));
            EXPECT_NE(dynamic_cast<CSXButton*>(button), nullptr) << id;
            // The low four bits of a button's style hold its type. A missing button counts as 0
            // and so fails as well.
            EXPECT_EQ(button != nullptr ? button->GetStyle() & 0xF : 0u, DWORD(BS_OWNERDRAW)) << id;
        }
        // The options area starts closed; the window keeps that height.
        EXPECT_FALSE(showHide->AreOptionsShown());
        const CSize closed = ClientSize(dialog);
        const std::vector<UINT> ids = {CDlgShowHide::kVisible, CDlgShowHide::kInvisible,
                                       CDlgShowHide::kOptionsGroup, IDOK, IDCANCEL, CDlgShowHide::kOptions,
                                       CDlgShowHide::kShowAll};
        std::vector<CRect> before;
        for (UINT id : ids)
            before.push_back(RectOf(dialog, id));
        // Both directions are asked for, but just the 60 of width is granted; the 40 of height is
        // dropped.
        Resize(dialog, closed + CSize(60, 40));
        EXPECT_EQ(ClientSize(dialog), closed + CSize(60, 0));
        // Widened: the lists and the group; moved: OK and Cancel; the rest stays.
        const std::vector<std::pair<int, int>> moves = {{0, 60}, {0, 60}, {0, 60}, {60, 60},
                                                        {60, 60}, {0, 0}, {0, 0}};
        for (std::size_t i = 0; i < ids.size(); ++i)
        {
            const CRect now = RectOf(dialog, ids[i]);
            EXPECT_EQ(now, CRect(before[i].left + moves[i].first, before[i].top, before[i].right + moves[i].second,
                                 before[i].bottom))
                << "control " << ids[i];
        }
        // Asking for less than the first size leaves the dialog at exactly that size, with the
        // visible list back at its first rectangle.
        Resize(dialog, closed - CSize(100, 30));
        EXPECT_EQ(ClientSize(dialog), closed) << "not narrower than at first";
        EXPECT_EQ(RectOf(dialog, CDlgShowHide::kVisible), before[0]);

        // "Options..." opens the area: the height the window keeps grows with it.
        QTest::mouseClick(dialog->GetDlgItem(CDlgShowHide::kOptions)->GetWidget(), Qt::LeftButton);
        AfxPumpMessages();
        EXPECT_TRUE(showHide->AreOptionsShown());
        const CSize open = ClientSize(dialog);
        // The window grows by the height of the options group and 15 pixels more. That becomes the
        // new fixed height, so the attempt below to add 100 changes nothing.
        EXPECT_EQ(open.cy, closed.cy + RectOf(dialog, CDlgShowHide::kOptionsGroup).Height() + 15);
        Resize(dialog, open + CSize(0, 100));
        EXPECT_EQ(ClientSize(dialog), open);
        return IDCANCEL;
    };
    QTest::mouseClick(Surface(view), Qt::RightButton, {}, QPoint(500, 400));
    AfxPumpMessages();
    hook.onMenu = nullptr;
    EXPECT_TRUE(shown);
}
