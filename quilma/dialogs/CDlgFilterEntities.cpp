/*
 * Lets the user choose the kinds of entities to leave out of the browser tree, and rebuilds that
 * tree. A checked box means hidden. m_hidden is the working set that presets and the two "all"
 * buttons change, m_applied the set last taken; TakeChecks copies the boxes into both, and
 * OnCancel goes back to m_applied. OnApply takes the boxes and calls RebuildBrowserTree, while
 * OnOK only records whether anything differs.
 */
#include "quilma/dialogs/CDlgFilterEntities.h"

#include "quilma/dialogs/CDlgSelectEntity.h"
#include "quilma/dialogs/ModelTreeAdapter.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/TreeMakerVisitor.h"

IMPLEMENT_DYNAMIC(CDlgFilterEntities, CDialog)

BEGIN_MESSAGE_MAP(CDlgFilterEntities, CDialog)
    ON_BN_CLICKED(CDlgFilterEntities::kApply, OnApply)
    ON_BN_CLICKED(CDlgFilterEntities::kHideAll, OnHideAll)
    ON_BN_CLICKED(CDlgFilterEntities::kShowAll, OnShowAll)
    ON_COMMAND_RANGE(CDlgFilterEntities::kFirstView, CDlgFilterEntities::kFirstView + 4, OnView)
END_MESSAGE_MAP()

namespace
{

struct KindRow
{
    const char* text;
    int parent; // -1: the root
    int image;
};

// A row's position is its kind number and indexes m_items and the hidden flags as well, so the
// order must agree with the kFilter constants. A parent has to stand before its children, because
// OnInitDialog looks up the parent's item while inserting.
const KindRow kFilterKinds[kFilterKindCount] = {
    {"Modules", -1, 2},
    {"Classes", kFilterModules, 3},
    {"Attributes", kFilterClasses, 4},
    {"Methods", kFilterClasses, 5},
    {"Concrete States", kFilterClasses, 7},
    {"State Machines", kFilterConcreteStates, 8},
    {"Transitions", kFilterConcreteStates, 9},
    {"Object Scenarios", kFilterModules, 10},
    {"Instances", kFilterObjectScenarios, 11},
    {"Instance Links", kFilterObjectScenarios, 12},
    {"Class Diagrams", kFilterModules, 30},
    {"Module Diagrams", kFilterModules, 31},
    {"Standard Types", kFilterModules, 19},
    {"Template Classes", kFilterModules, 3},
    {"Instantiated Classes", kFilterModules, 3},
    {"Type Relations", kFilterModules, 6},
    {"Association Classes", kFilterModules, 22},
    {"Association Constraints", kFilterModules, 6},
    {"Use Case Modules", kFilterModules, 27},
    {"Actors", kFilterUseCaseModules, 23},
    {"Use Cases", kFilterUseCaseModules, 24},
    {"Relations", kFilterUseCaseModules, 6},
};

// These are the kinds that serve as a parent in the table above, so the whole tree is open at the
// start.
const int kExpanded[] = {kFilterModules, kFilterClasses, kFilterConcreteStates, kFilterObjectScenarios,
                         kFilterUseCaseModules};

} // namespace

void CFilterKindTree::OnLButtonDown(UINT nFlags, CPoint point)
{
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    // The base class call below flips the box, so it must come after the dialog has looked at the
    // old state.
    if (item != nullptr && (flags & TVHT_ONITEMSTATEICON) != 0 && m_dialog != nullptr)
        m_dialog->OnCheckBoxPressed(item);
    CTreeCtrl::OnLButtonDown(nFlags, point);
}

BrowserFilterFlags CDlgFilterEntities::Preset(int view)
{
    BrowserFilterFlags flags;
    auto hide = [&flags](std::initializer_list<int> kinds)
    {
        for (int kind : kinds)
            flags.hidden[kind] = TRUE;
    };
    switch (view)
    {
    case kBehavioural:
        // The numbers are positions in kFilterKinds: 2 and 3 are Attributes and Methods, 7 is
        // Object Scenarios. Concrete states with their children (4 to 6) and use case modules with
        // actors and use cases (18 to 20) stay visible.
        hide({2, 3, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 21});
        break;
    case kLogical:
    case kStatic:
    case kDinamic:
        hide({2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21});
        break;
    default:
        break;
    }
    return flags;
}

CDlgFilterEntities::CDlgFilterEntities(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CDlgFilterEntities::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTree, m_tree);
}

BOOL CDlgFilterEntities::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tree.SetOwnerDialog(this);
    BuildBrowserImageList(m_images);
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    for (int i = 0; i < kFilterKindCount; ++i)
    {
        HTREEITEM parent = kFilterKinds[i].parent < 0 ? TVI_ROOT : m_items[kFilterKinds[i].parent];
        m_items[i] = m_tree.InsertItem(kFilterKinds[i].text, kFilterKinds[i].image, kFilterKinds[i].image, parent, TVI_LAST);
    }
    for (int kind : kExpanded)
        m_tree.Expand(m_items[kind], TVE_EXPAND);
    // The object outlives its window, so each opening makes new tree items and starts from the
    // flags last taken.
    m_hidden = m_applied;
    ShowFlags();
    CheckView(m_view);
    return TRUE;
}

void CDlgFilterEntities::ShowFlags()
{
    for (int i = 0; i < kFilterKindCount; ++i)
        m_tree.SetCheck(m_items[i], m_hidden.hidden[i] != 0);
}

void CDlgFilterEntities::TakeChecks()
{
    // Stored strictly as TRUE or FALSE, because OnOK compares the flags by value.
    for (int i = 0; i < kFilterKindCount; ++i)
        m_hidden.hidden[i] = m_tree.GetCheck(m_items[i]) ? TRUE : FALSE;
    m_applied = m_hidden;
}

void CDlgFilterEntities::CheckView(int view)
{
    for (int v = 0; v <= kUserDefined; ++v)
        CheckDlgButton(int(kFirstView) + v, v == view ? BST_CHECKED : BST_UNCHECKED);
}

int CDlgFilterEntities::CheckedView() const
{
    for (int v = 0; v <= kUserDefined; ++v)
    {
        if (IsDlgButtonChecked(int(kFirstView) + v) == BST_CHECKED)
            return v;
    }
    // Without a checked button the view last taken stands.
    return m_view;
}

void CDlgFilterEntities::OnView(UINT id)
{
    // The buttons have consecutive ids in view order: 1372 - 1371 gives 1, the logical view.
    const int view = int(id - kFirstView);
    CheckView(view);
    if (view == kUserDefined)
        return;
    // Only the working flags change here; m_applied keeps the old set, which OnCancel needs.
    m_hidden = Preset(view);
    ShowFlags();
}

void CDlgFilterEntities::SetAll(BOOL hidden)
{
    for (BOOL& flag : m_hidden.hidden)
        flag = hidden;
    ShowFlags();
    // All hidden or all shown counts as the user's own choice, so the preset button is released.
    CheckView(kUserDefined);
}

void CDlgFilterEntities::OnHideAll()
{
    SetAll(TRUE);
}

void CDlgFilterEntities::OnShowAll()
{
    SetAll(FALSE);
}

void CDlgFilterEntities::OnCheckBoxPressed(HTREEITEM item)
{
    // The box still has its state from before the press: unchecked means that it is about to be
    // checked. The pressed item itself is left alone, since setting it here would let the click
    // clear it again. Unchecking a kind does not touch the kinds below.
    if (!m_tree.GetCheck(item))
    {
        // Depth first below the item.
        std::vector<HTREEITEM> pending;
        for (HTREEITEM child = m_tree.GetChildItem(item); child != nullptr; child = m_tree.GetNextSiblingItem(child))
            pending.push_back(child);
        while (!pending.empty())
        {
            HTREEITEM at = pending.back();
            pending.pop_back();
            m_tree.SetCheck(at, TRUE);
            for (HTREEITEM child = m_tree.GetChildItem(at); child != nullptr; child = m_tree.GetNextSiblingItem(child))
                pending.push_back(child);
        }
    }
    CheckView(kUserDefined);
}

void CDlgFilterEntities::OnApply()
{
    // The flags must be taken first, because the rebuilt tree is filtered by them. If there is no
    // tree to rebuild they stay taken, but the view and the changed mark keep their values.
    TakeChecks();
    if (!RebuildBrowserTree(true))
        return;
    m_view = CheckedView();
    m_changed = FALSE;
}

void CDlgFilterEntities::OnOK()
{
    m_changed = FALSE;
    // Must run before TakeChecks, which overwrites m_applied. After an Apply with no further edits
    // nothing differs, so the caller need not rebuild again.
    for (int i = 0; i < kFilterKindCount; ++i)
    {
        if ((m_tree.GetCheck(m_items[i]) ? TRUE : FALSE) != m_applied.hidden[i])
            m_changed = TRUE;
    }
    TakeChecks();
    m_view = CheckedView();
    CDialog::OnOK();
}

void CDlgFilterEntities::OnCancel()
{
    m_changed = FALSE;
    // What a preset changed was never taken: the browser keeps its filter.
    m_hidden = m_applied;
    CDialog::OnCancel();
}

bool RebuildBrowserTree(bool keepPath)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    auto* adapter = kernel != nullptr ? dynamic_cast<ModelTreeAdapter*>(kernel->GetTreeLink().GetTree()) : nullptr;
    if (adapter == nullptr)
        return false;
    CTreeCtrl& tree = adapter->GetTree();
    HTREEITEM root = tree.GetRootItem();
    if (root == nullptr)
        return false;
    // The path is kept as texts, from the selected item up to the root, because the item handles
    // do not survive the deletion below.
    CStringArray path;
    if (keepPath)
    {
        for (HTREEITEM item = tree.GetSelectedItem(); item != nullptr; item = tree.GetParentItem(item))
            path.Add(tree.GetItemText(item));
    }
    adapter->DeleteItem(root);
    if (QLMProject* project = kernel->GetProject())
    {
        TreeMakerVisitor maker(adapter, nullptr);
        project->Accept(&maker);
    }
    if (auto* libraries = dynamic_cast<LibraryManager*>(kernel->GetLibraryManager()))
        libraries->RebuildTree();
    // The path is empty when keepPath is false or nothing was selected. Selecting has to wait
    // until the project and the libraries have put their items back.
    if (path.GetSize() > 0)
        kernel->SelectTreePath(path);
    return true;
}
