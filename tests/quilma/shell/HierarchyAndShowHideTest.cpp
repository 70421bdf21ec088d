// The class hierarchy dialog from the tree's popup and the show/hide dialog
// from a class diagram's popup, as a user works them.

#include "AppTestSupport.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/WndBridge.h"
#include "quilma/commands/CmdChgProjectEntity.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/ui/CClassDiagView.h"
#include "quilma/dialogs/CDlgClassHierarchy.h"
#include "quilma/dialogs/CDlgShowHide.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/graphics/OwnDiagram.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/CProjectList.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTreeWidget>

namespace
{

class RecordingOutput : public ICommandOutput
{
public:
    void ShowOutputBar() override {}
    void AddError(const CString& text, int, QLMKERNELID) override { lines.push_back(text.GetString()); }
    void AddInformation(const CString& text, int, QLMKERNELID) override { lines.push_back(text.GetString()); }
    void RecalcLayout() override {}
    std::vector<std::string> lines;
};

class DiagramDialogs : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        module = Kernel().AddTopModule(0);
        Kernel().GetEntity(module)->Rename("A");
    }
    void TearDown() override
    {
        for (CDlgClassHierarchy* dialog : Hierarchies())
            dialog->DestroyWindow();
        AppTest::TearDown();
    }
    CProjectList& Tree() { return frame->GetProjectBar()->GetModelTree(); }
    HTREEITEM ItemOf(QLMKERNELID id) { return Tree().GetAdapter().ItemOf(id); }
    void Popup(HTREEITEM item, UINT command)
    {
        hook.onMenu = [command](const CMenuTrackRequest&) -> UINT { return command; };
        Tree().EnsureVisible(item);
        CRect r;
        ASSERT_TRUE(Tree().GetItemRect(item, &r, TRUE));
        QWidget* viewport = static_cast<QTreeWidget*>(Tree().GetWidget())->viewport();
        QTest::mouseClick(viewport, Qt::RightButton, {}, QPoint(r.left + 3, r.CenterPoint().y));
        AfxPumpMessages();
        hook.onMenu = nullptr;
    }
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

    CMainFrame* frame = nullptr;
    QLMKERNELID module = 0;
};

} // namespace

TEST_F(DiagramDialogs, BaseClassesShowADepthTwoTreeSortedByNameAndTheMembersByAccess)
{
    const QLMKERNELID derived = Class("Derived");
    const QLMKERNELID zeta = Class("Zeta");
    const QLMKERNELID alpha = Class("Alpha");
    const QLMKERNELID root = Class("Root");
    ASSERT_NE(Kernel().AddInheritance(derived, zeta).first, 0u);
    ASSERT_NE(Kernel().AddInheritance(derived, alpha).first, 0u);
    ASSERT_NE(Kernel().AddInheritance(alpha, root).first, 0u);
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
    EXPECT_EQ(Lines(tree, tree.GetRootItem()), (std::vector<std::string>{"Alpha", "  Root", "Zeta"}));

    // The first item is selected: Alpha's own attributes, filtered by access.
    ASSERT_EQ(tree.GetSelectedItem(), tree.GetRootItem());
    EXPECT_EQ(Column(dialog->GetAttributeList()), (std::vector<std::string>{"open", "hidden"}));
    dialog->GetAttributeFilter().SetCurSel(2);
    dialog->OnFilterChanged();
    EXPECT_EQ(Column(dialog->GetAttributeList()), std::vector<std::string>{"hidden"});
    EXPECT_EQ(QLMKERNELID(dialog->GetAttributeList().GetItemData(0)), hidden);
    // Sorting by name keeps each row's member.
    dialog->GetAttributeFilter().SetCurSel(0);
    dialog->OnFilterChanged();
    CDlgClassHierarchy::SortMembers(dialog->GetAttributeList(), 0);
    EXPECT_EQ(Column(dialog->GetAttributeList()), (std::vector<std::string>{"hidden", "open"}));
    EXPECT_EQ(QLMKERNELID(dialog->GetAttributeList().GetItemData(0)), hidden);
}

TEST_F(DiagramDialogs, NoBaseClassWritesALineAndOpensNothingAndACycleEnds)
{
    RecordingOutput output;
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
    SetCommandPorts(previous);
    EXPECT_EQ(output.lines, (std::vector<std::string>{"No base class for this entity",
                                                      "No derived class for this entity"}));

    // A generalisation cycle (as a damaged file could hold): each class is
    // listed once on a path and the tree ends.
    const QLMKERNELID a = Class("Ca");
    const QLMKERNELID b = Class("Cb");
    const QLMKERNELID c = Class("Cc");
    ASSERT_NE(Kernel().AddInheritance(a, b).first, 0u);
    const QLMKERNELID second = Kernel().AddInheritance(b, c).first;
    auto* relation = dynamic_cast<QLMInheritance*>(Kernel().GetEntity(second));
    ASSERT_NE(relation, nullptr);
    relation->SetTarget(dynamic_cast<QLMDiagramEntity*>(Kernel().GetEntity(a)));
    Popup(ItemOf(a), ID_BROWSER_BASE_CLASSES);
    std::vector<CDlgClassHierarchy*> dialogs = Hierarchies();
    ASSERT_EQ(dialogs.size(), 1u);
    CTreeCtrl& tree = dialogs.front()->GetTree();
    EXPECT_EQ(Lines(tree, tree.GetRootItem()), (std::vector<std::string>{"Cb", "  Ca"}));
    relation->SetTarget(dynamic_cast<QLMDiagramEntity*>(Kernel().GetEntity(c)));
}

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
    CObiectGrafic* first = document->GetObjectArray()[0];
    CObiectGrafic* second = document->GetObjectArray()[1];

    // From the diagram's popup: hide the first class, then all; Cancel.
    auto openDialog = [&](const std::function<INT_PTR(CDlgShowHide*)>& act)
    {
        hook.onMenu = [](const CMenuTrackRequest&) -> UINT { return ID_CLASS_DIAGRAM_SHOW_HIDE; };
        bool shown = false;
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR
        {
            auto* showHide = dynamic_cast<CDlgShowHide*>(dialog);
            if (showHide == nullptr)
                return IDCANCEL;
            shown = true;
            return act(showHide);
        };
        QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(500, 400));
        AfxPumpMessages();
        hook.onMenu = nullptr;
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
            visible.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            QTest::mouseClick(dialog->GetDlgItem(CDlgShowHide::kHideEntity)->GetWidget(), Qt::LeftButton);
            AfxPumpMessages();
            EXPECT_FALSE(first->IsVisible());
            EXPECT_TRUE(second->IsVisible());
            EXPECT_EQ(dialog->GetInvisibleList().GetItemCount(), 1);
            QTest::mouseClick(dialog->GetDlgItem(CDlgShowHide::kHideAll)->GetWidget(), Qt::LeftButton);
            AfxPumpMessages();
            EXPECT_FALSE(second->IsVisible());
            EXPECT_EQ(dialog->GetVisibleList().GetItemCount(), 0);
            return IDCANCEL;
        });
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
            EXPECT_EQ(dialog->GetInvisibleList().GetItemCount(), 1);
            QTest::mouseClick(dialog->GetDlgItem(CDlgShowHide::kShowAll)->GetWidget(), Qt::LeftButton);
            AfxPumpMessages();
            return IDOK;
        });
    EXPECT_TRUE(second->IsVisible());
}
