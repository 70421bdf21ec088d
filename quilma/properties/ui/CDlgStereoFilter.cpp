/*
 * Lets the user pick stereotypes from a tree grouped by kind into a two-column list. OnInitDialog
 * loads the images, then builds the tree from m_candidates and keeps the group items in m_groups,
 * by which OnAdd tells a group from a stereotype. Stereotype items and list rows carry the
 * Stereotype pointer as item data, and OnOK collects the pointers from the rows into m_result.
 */
#include "quilma/properties/ui/CDlgStereoFilter.h"

#include "framework/gdi/CBitmap.h"
#include "framework/ui/ModalHook.h"
#include "quilma/kernel/Stereotype.h"

#include <vector>

IMPLEMENT_DYNAMIC(CDlgStereoFilter, CDialog)

BEGIN_MESSAGE_MAP(CDlgStereoFilter, CDialog)
    ON_BN_CLICKED(CDlgStereoFilter::kAdd, OnAdd)
    ON_BN_CLICKED(CDlgStereoFilter::kAddAll, OnAddAll)
    ON_BN_CLICKED(CDlgStereoFilter::kRemove, OnRemove)
    ON_BN_CLICKED(CDlgStereoFilter::kRemoveAll, OnRemoveAll)
    ON_BN_CLICKED(CDlgStereoFilter::kExpand, OnExpand)
END_MESSAGE_MAP()

namespace
{
// The tree's images in order: a stereotype, then the nine kinds.
constexpr UINT kImages[] = {379, 207, 208, 287, 210, 247, 367, 367, 222, 205};
// Indexed by kind - 1, so the order must follow the kind numbers. The labels differ from KindText
// in places: kind 3 is "Generalization" in the tree and "Inheritance" in the list.
constexpr const char* kGroups[] = {"Module", "Class", "Generalization", "Association", "Association class",
                                   "Constraint", "Module Use", "Method", "Attribute"};
} // namespace

CDlgStereoFilter::CDlgStereoFilter(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

CString CDlgStereoFilter::KindText(int kind)
{
    switch (kind)
    {
    case 1: return "Module";
    case 2: return "Class";
    case 3: return "Inheritance";
    case 4: return "Association";
    case 5: return "Association class";
    case 6: return "Association constraint";
    case 7: return "Module use";
    case 8: return "Method";
    case 9: return "Attribute";
    default: return "Stereotype";
    }
}

void CDlgStereoFilter::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kTree, m_tree);
    DDX_Control(pDX, kList, m_list);
}

BOOL CDlgStereoFilter::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_images.Create(16, 16, ILC_MASK, 1, 1);
    // The order of adding gives the image index that BuildTree uses: 0 for a stereotype, the kind
    // for a group, so kind 3 shows bitmap 287. White becomes the transparent colour.
    for (UINT id : kImages)
    {
        CBitmap bitmap;
        if (AfxLoadBitmapResource(bitmap, id))
            m_images.Add(&bitmap, RGB(255, 255, 255));
    }
    m_tree.SetImageList(&m_images, TVSIL_NORMAL);
    m_list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    m_list.InsertColumn(1, "Kind", LVCFMT_LEFT, 200);
    BuildTree();
    m_tree.SetFocus();
    return TRUE;
}

void CDlgStereoFilter::BuildTree()
{
    m_groups.fill(nullptr);
    // Slot 0 is the root, which lets the stereotypes without a group use the same insertion below.
    m_groups[0] = TVI_ROOT;
    HTREEITEM previous = TVI_FIRST;
    for (int kind = 1; kind <= 9; ++kind)
    {
        // Inserting after the previous group keeps the groups in kind order, while the stereotypes
        // go in sorted by name.
        previous = m_tree.InsertItem(kGroups[kind - 1], kind, kind, TVI_ROOT, previous);
        m_groups[std::size_t(kind)] = previous;
    }
    if (m_candidates == nullptr)
        return;
    for (POSITION pos = m_candidates->GetHeadPosition(); pos != nullptr;)
    {
        auto* stereotype = static_cast<Stereotype*>(m_candidates->GetNext(pos));
        const int kind = stereotype->GetKind();
        // Kinds without a group (0, 13, anything a file brings) stand at the top level.
        HTREEITEM group = kind >= 1 && kind <= 9 ? m_groups[std::size_t(kind)] : m_groups[0];
        HTREEITEM item = m_tree.InsertItem(stereotype->GetName(), 0, 0, group, TVI_SORT);
        m_tree.SetItemData(item, DWORD_PTR(stereotype));
    }
}

bool CDlgStereoFilter::IsListed(Stereotype* stereotype) const
{
    // Rows are compared by pointer, so two stereotypes with the same name can both be listed.
    for (int row = 0; row < m_list.GetItemCount(); ++row)
        if (reinterpret_cast<Stereotype*>(m_list.GetItemData(row)) == stereotype)
            return true;
    return false;
}

void CDlgStereoFilter::AppendRow(Stereotype* stereotype)
{
    const int row = m_list.InsertItem(m_list.GetItemCount(), stereotype->GetName());
    m_list.SetItemText(row, 1, KindText(stereotype->GetKind()));
    m_list.SetItemData(row, DWORD_PTR(stereotype));
}

void CDlgStereoFilter::OnAdd()
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    if (selected == nullptr)
    {
        AfxMessageBox("Select first an item in stereotypes tree");
        return;
    }
    bool isGroup = false;
    for (int kind = 1; kind <= 9; ++kind)
        isGroup = isGroup || m_groups[std::size_t(kind)] == selected;
    if (isGroup)
    {
        // A selected group stands for its stereotypes: those not listed yet are added, and the
        // group itself gets no row.
        for (HTREEITEM child = m_tree.GetChildItem(selected); child != nullptr;
             child = m_tree.GetNextSiblingItem(child))
        {
            auto* stereotype = reinterpret_cast<Stereotype*>(m_tree.GetItemData(child));
            if (stereotype != nullptr && !IsListed(stereotype))
                AppendRow(stereotype);
        }
        return;
    }
    auto* stereotype = reinterpret_cast<Stereotype*>(m_tree.GetItemData(selected));
    if (stereotype != nullptr && !IsListed(stereotype))
        AppendRow(stereotype);
}

void CDlgStereoFilter::OnAddAll()
{
    // Starting from an empty list makes the IsListed check needless and gives the rows the order
    // of the candidates.
    m_list.DeleteAllItems();
    if (m_candidates == nullptr)
        return;
    for (POSITION pos = m_candidates->GetHeadPosition(); pos != nullptr;)
        AppendRow(static_cast<Stereotype*>(m_candidates->GetNext(pos)));
}

void CDlgStereoFilter::OnRemove()
{
    std::vector<int> rows;
    for (int row = m_list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_list.GetNextItem(row, LVNI_SELECTED))
        rows.push_back(row);
    if (rows.empty())
    {
        AfxMessageBox("Select first an item in filtered stereotypes list");
        return;
    }
    // Deleting from the bottom up keeps the remaining row numbers valid. With rows 1 and 4
    // selected, removing 1 first would turn 4 into 3.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        m_list.DeleteItem(*row);
}

void CDlgStereoFilter::OnRemoveAll()
{
    m_list.DeleteAllItems();
}

void CDlgStereoFilter::OnExpand()
{
    CString text;
    GetDlgItemText(kExpand, text);
    // The button's caption is the only record of which text comes next, so the caption in the
    // dialog resource must match this literal exactly.
    const bool expand = text == "Expand tree";
    for (int kind = 1; kind <= 9; ++kind)
        m_tree.Expand(m_groups[std::size_t(kind)], TVE_TOGGLE);
    SetDlgItemText(kExpand, expand ? "Collapse tree" : "Expand tree");
}

void CDlgStereoFilter::OnOK()
{
    // An empty list leaves the result null, so a caller must be ready for null as well as for a
    // list. The new list holds only pointers to the stereotypes, not copies. It is filled before
    // the base class ends the dialog, while the list control can still be read.
    m_result = nullptr;
    if (m_list.GetItemCount() > 0)
    {
        m_result = new CObList(10);
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            m_result->AddTail(reinterpret_cast<Stereotype*>(m_list.GetItemData(row)));
    }
    CDialog::OnOK();
}
