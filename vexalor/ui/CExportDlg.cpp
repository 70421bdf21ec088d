/*
 * Lets the user assign classes from a tree to named modules and hands the result to QuilmaExport.
 * Each module has a row in m_table and a count in m_counts, both at the index of its combo box
 * entry. The row's values are indexes into m_items, which holds tree handles, and a tree item's
 * data is its node. The list shows the current module's row in the same order, so adding and
 * removing must change list and row together. OnOK turns the rows back into lists of nodes.
 */
#include "vexalor/ui/CExportDlg.h"

#include "browsefile/vxliterator.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/ModalHook.h"
#include "vexalor/engine/CHidePredicate.h"
#include "vexalor/engine/QuilmaExport.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CBrowserTree.h"
#include "vexalor/ui/CMainFrame.h"
#include "vexalor/ui/CVexalorApp.h"
#include "vexalor/ui/VxlSortVisitor.h"

#include <algorithm>
#include <cctype>
#include <cstring>

BEGIN_MESSAGE_MAP(CExportDlg, CDialog)
    ON_BN_CLICKED(IDC_EXPORT_ADD, OnAdd)
    ON_BN_CLICKED(IDC_EXPORT_ADD_ALL, OnAddAll)
    ON_BN_CLICKED(IDC_EXPORT_REMOVE, OnRemove)
    ON_BN_CLICKED(IDC_EXPORT_REMOVE_ALL, OnRemoveAll)
    ON_BN_CLICKED(IDC_EXPORT_NEW, OnNewModule)
    ON_CONTROL(CBN_SELCHANGE, IDC_EXPORT_MODULE, OnModuleChanged)
    ON_CONTROL(CBN_KILLFOCUS, IDC_EXPORT_MODULE, OnModuleKillFocus)
    ON_NOTIFY(NM_DBLCLK, IDC_EXPORT_TREE, OnTreeDblClk)
    ON_NOTIFY(NM_DBLCLK, IDC_EXPORT_LIST, OnListDblClk)
    ON_NOTIFY(TVN_SELCHANGED, IDC_EXPORT_TREE, OnTreeSelChanged)
END_MESSAGE_MAP()

namespace {

// Messages of the export core go to message boxes here.
class DialogHost : public IAnalyserHost
{
public:
    void NotifyResult(const char*, uintptr_t) override {}
    void RefreshTree() override {}
    void MessageBox(const char* text, unsigned style) override { AfxMessageBox(text, style); }
    void RunOnUiThread(const std::function<void()>& work) override { work(); }
};

// Accepts a letter or underscore first and digits only after it: "Module1" passes, "1Module" fails
// at i = 0. The cast to unsigned char matters because isalpha and isdigit are undefined for
// negative values.
bool IsIdentifier(const CString& s)
{
    if (s.IsEmpty()) return false;
    for (int i = 0; i < s.GetLength(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (!(std::isalpha(c) || c == '_' || (i > 0 && std::isdigit(c)))) return false;
    }
    return true;
}

} // namespace

CExportDlg::CExportDlg(VxlNode* pRoot, VxlNode* pStart, unsigned nHideOptions, CWnd* pParent)
    : CDialog(IDD_EXPORT, pParent), m_pRoot(pRoot), m_pStart(pStart), m_nHideOptions(nHideOptions)
{
}

BOOL CExportDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_wndModules.SubclassDlgItem(IDC_EXPORT_MODULE, this);
    m_wndTree.SubclassDlgItem(IDC_EXPORT_TREE, this);
    m_wndList.SubclassDlgItem(IDC_EXPORT_LIST, this);
    m_images.Create(IDB_ENTITIES, 16, 4, RGB(0, 255, 0));
    m_wndTree.SetImageList(&m_images, TVSIL_NORMAL);
    m_wndList.SetImageList(&m_images, LVSIL_SMALL);
    FillTree();
    m_wndList.InsertColumn(0, "Class", LVCFMT_LEFT, 206);
    GetDlgItem(IDC_EXPORT_ADD_ALL)->EnableWindow(TRUE);
    GetDlgItem(IDC_EXPORT_REMOVE)->EnableWindow(FALSE);
    GetDlgItem(IDC_EXPORT_REMOVE_ALL)->EnableWindow(FALSE);
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    if (HTREEITEM root = m_wndTree.GetRootItem()) {
        m_wndTree.SelectItem(root);
        m_wndTree.ClearSelection();
        m_wndTree.AddToSelection(root);
    }
    m_wndModules.AddString("Module1");
    m_wndModules.SetCurSel(0);
    // One row and one zero count to match the single entry "Module1"; the handlers index both with
    // m_nCurrent.
    m_table.Resize(1);
    m_counts.assign(1, 0);
    m_nCurrent = 0;
    return TRUE;
}

// A node the predicate hides is left out with its whole subtree. The link is kept both ways: the
// item's data gives the node, and m_itemOfNode gives the item, which the sorter in FillTree needs.
void CExportDlg::Insert(VxlNode* pNode, HTREEITEM hParent)
{
    CHidePredicate visible(m_nHideOptions);
    if (!visible.Test(pNode, 1)) return;
    CString text = CBrowserTree::ItemText(pNode);
    if (pNode->GetKind() == VXL_K_MODULE) text.MakeUpper();
    const int image = GetNodeImage(pNode);
    HTREEITEM hItem = m_wndTree.InsertItem(text, image, image, hParent, TVI_LAST);
    m_wndTree.SetItemData(hItem, reinterpret_cast<DWORD_PTR>(pNode));
    m_itemOfNode[pNode] = hItem;
    for (VxlNode* c = pNode->GetFirstChild(); c; c = c->GetNextSibling()) Insert(c, hItem);
}

// Opens hItem and its following siblings. Kinds with bit 8 set are opened and descended into; a
// module is opened but not descended into, so its children stay closed.
void CExportDlg::ExpandFrom(HTREEITEM hItem)
{
    for (HTREEITEM h = hItem; h; h = m_wndTree.GetNextSiblingItem(h)) {
        auto* node = reinterpret_cast<VxlNode*>(m_wndTree.GetItemData(h));
        if (node->GetKind() & 8) {
            m_wndTree.Expand(h, TVE_EXPAND);
            ExpandFrom(m_wndTree.GetChildItem(h));
        } else if (node->GetKind() == VXL_K_MODULE) {
            m_wndTree.Expand(h, TVE_EXPAND);
        }
    }
}

// Moves m_pStart under the temporary project, builds the items, then links it back by hand. It
// must leave scope again before scope is destroyed at the end of the function.
void CExportDlg::FillTree()
{
    if (!m_pStart) return;
    // The library test of the items sees the include folders of every project
    // above the start (Visual C++ projects too): the start sits for the fill
    // below a temporary project that holds them all.
    VxlNode* parent = m_pStart->GetParent();
    // Noted before the removal, which takes the start out of the sibling chain; null means the
    // start was the first child.
    VxlNode* previous = nullptr;
    if (parent)
        for (VxlNode* c = parent->GetFirstChild(); c && c != m_pStart; c = c->GetNextSibling()) previous = c;
    VxlProject scope;
    // Goes upwards from the parent, so the folders of the nearest project are added first.
    for (VxlNode* up = parent; up; up = up->GetParent()) {
        if (up->GetKind() != VXL_K_PROJECT) continue;
        auto* project = static_cast<VxlProject*>(up);
        for (int i = 0; i < project->GetDirectoryCount(); ++i) scope.AddDirectory(project->GetDirectory(i));
    }
    if (parent) {
        parent->RemoveChild(m_pStart);
        scope.AppendChild(m_pStart);
    }
    Insert(m_pStart, TVI_ROOT);
    if (parent) {
        scope.RemoveChild(m_pStart);
        // Back at its place among its siblings.
        m_pStart->m_pParent = parent;
        // With siblings A, S, B and S as the start, previous is A, and the removal leaves A
        // followed by B. S then points to B and A to S, which restores the order.
        if (previous) {
            m_pStart->m_pNextSibling = previous->m_pNextSibling;
            previous->m_pNextSibling = m_pStart;
        } else {
            m_pStart->m_pNextSibling = parent->m_pFirstChild;
            parent->m_pFirstChild = m_pStart;
        }
        // No next sibling means the start was the last child, so the parent's tail pointer has to
        // name it again.
        if (!m_pStart->m_pNextSibling) parent->m_pLastChild = m_pStart;
    }
    // Each item's children in the nodes' sibling order.
    VxlSortVisitor sorter(m_wndTree, m_itemOfNode);
    VxlTreeWalker walker(m_pStart, new VxlNodeFilter(nullptr, &sorter));
    walker.Walk();
    ExpandFrom(m_wndTree.GetRootItem());
}

HTREEITEM CExportDlg::FindItem(VxlNode* pNode) const
{
    for (HTREEITEM h = m_wndTree.GetRootItem(); h; h = m_wndTree.GetNextTreeItem(h))
        if (reinterpret_cast<VxlNode*>(m_wndTree.GetItemData(h)) == pNode) return h;
    return nullptr;
}

// Entries are appended once and never removed, so an index stored in any row stays valid after its
// class leaves a module, and adding that class again reuses the index.
int CExportDlg::IndexOfItem(HTREEITEM hItem)
{
    auto it = std::find(m_items.begin(), m_items.end(), hItem);
    if (it != m_items.end()) return int(it - m_items.begin());
    m_items.push_back(hItem);
    return int(m_items.size()) - 1;
}

std::vector<CString> CExportDlg::GetModuleNames() const
{
    std::vector<CString> names;
    for (int i = 0; i < m_wndModules.GetCount(); ++i) {
        CString s;
        m_wndModules.GetLBText(i, s);
        names.push_back(s);
    }
    return names;
}

void CExportDlg::EnableButtons()
{
    // OK depends on the counts of all modules, the remove buttons only on the list of the current
    // one.
    const bool any = std::any_of(m_counts.begin(), m_counts.end(), [](int32_t n) { return n > 0; });
    GetDlgItem(IDOK)->EnableWindow(any);
    const bool listed = m_wndList.GetItemCount() > 0;
    GetDlgItem(IDC_EXPORT_REMOVE)->EnableWindow(listed);
    GetDlgItem(IDC_EXPORT_REMOVE_ALL)->EnableWindow(listed);
}

void CExportDlg::OnAdd()
{
    // Takes over a typed module name first. If the text equals another entry, this switches
    // m_nCurrent, and the classes go to that module.
    OnModuleKillFocus();
    for (int i = 0; i < m_wndTree.GetSelectionCount(); ++i) {
        HTREEITEM hItem = m_wndTree.GetSelectedItemAt(i);
        auto* node = reinterpret_cast<VxlNode*>(m_wndTree.GetItemData(hItem));
        // Bold marks a class already assigned, in whichever module, so a class belongs to one
        // module at most until OnRemove clears the mark.
        if (!node || node->GetKind() != VXL_K_CLASS || (m_wndTree.GetItemState(hItem, TVIS_BOLD) & TVIS_BOLD))
            continue;
        const char* name = node->GetName() ? node->GetName() : "";
        const int row = m_wndList.InsertItem(m_wndList.GetItemCount(), name, std::strchr(name, '<') ? 10 : 8);
        m_wndList.SetItemData(row, reinterpret_cast<DWORD_PTR>(hItem));
        m_wndTree.SetItemState(hItem, TVIS_BOLD, TVIS_BOLD);
        int32_t& count = m_counts[size_t(m_nCurrent)];
        ++count;
        // Columns grow three at a time: the fourth class in a table of three columns widens it to
        // six. The class then goes into column count - 1, here 3.
        if (count > m_table.GetColumnCount()) m_table.Grow(m_table.GetRowCount(), m_table.GetColumnCount() + 3);
        m_table.Row(m_nCurrent)[size_t(count - 1)] = IndexOfItem(hItem);
    }
    EnableButtons();
}

void CExportDlg::OnAddAll()
{
    m_wndTree.ClearSelection();
    // Everything is selected, whatever its kind; OnAdd skips what is not a class or is already
    // bold.
    for (HTREEITEM h = m_wndTree.GetRootItem(); h; h = m_wndTree.GetNextTreeItem(h)) m_wndTree.AddToSelection(h);
    OnAdd();
    m_wndTree.ClearSelection();
}

void CExportDlg::OnRemove()
{
    int row;
    // The search starts from the top each time because deleting a row moves the later ones up.
    while ((row = m_wndList.GetNextItem(-1, LVNI_SELECTED)) >= 0) {
        auto hItem = reinterpret_cast<HTREEITEM>(m_wndList.GetItemData(row));
        m_wndTree.SetItemState(hItem, 0, TVIS_BOLD);
        m_wndList.DeleteItem(row);
        std::vector<int32_t>& values = m_table.Row(m_nCurrent);
        int32_t& count = m_counts[size_t(m_nCurrent)];
        // The list row is also the column in the table. Removing row 1 from 4, 7, 9 gives 4, 9 and
        // a count of 2; the old value left in the last column is no longer read.
        for (int32_t i = row; i + 1 < count; ++i) values[size_t(i)] = values[size_t(i + 1)];
        --count;
    }
    EnableButtons();
    m_wndTree.SetFocus();
}

void CExportDlg::OnRemoveAll()
{
    for (int i = 0; i < m_wndList.GetItemCount(); ++i) m_wndList.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    OnRemove();
}

void CExportDlg::FillList()
{
    // Only the list is rebuilt. The bold marks in the tree stay, since they stand for the
    // assignments of all modules.
    m_wndList.DeleteAllItems();
    const std::vector<int32_t>& values = m_table.Row(m_nCurrent);
    for (int32_t i = 0; i < m_counts[size_t(m_nCurrent)]; ++i) {
        HTREEITEM hItem = m_items[size_t(values[size_t(i)])];
        auto* node = reinterpret_cast<VxlNode*>(m_wndTree.GetItemData(hItem));
        const char* name = node->GetName() ? node->GetName() : "";
        const int row = m_wndList.InsertItem(i, name, std::strchr(name, '<') ? 10 : 8);
        m_wndList.SetItemData(row, reinterpret_cast<DWORD_PTR>(hItem));
    }
    EnableButtons();
}

void CExportDlg::OnModuleChanged()
{
    const int sel = m_wndModules.GetCurSel();
    if (sel < 0 || sel == m_nCurrent) return;
    m_nCurrent = sel;
    FillList();
}

void CExportDlg::OnTreeDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnAdd();
}

void CExportDlg::OnListDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    OnRemove();
}

void CExportDlg::OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* change = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    HTREEITEM hItem = change->itemNew.hItem;
    // The keyboard moves the highlight (a typed name, the arrows): what ">"
    // adds follows it, as it follows a click.
    if (change->action == TVC_BYKEYBOARD && hItem) {
        m_wndTree.ClearSelection();
        m_wndTree.AddToSelection(hItem);
    }
    auto* node = hItem ? reinterpret_cast<VxlNode*>(m_wndTree.GetItemData(hItem)) : nullptr;
    // Only a class with a body can be added.
    if (CWnd* add = GetDlgItem(IDC_EXPORT_ADD)) add->EnableWindow(node != nullptr && node->GetKind() == VXL_K_CLASS && node->IsScope());
}

void CExportDlg::OnModuleKillFocus()
{
    // The box also loses the focus while the dialog goes.
    if (IsModalEnded() || !m_wndModules.GetSafeHwnd()) return;
    CString text;
    m_wndModules.GetWindowText(text);
    if (text.IsEmpty() || !IsIdentifier(text)) return;
    // The search ignores case, so typing "module1" finds "Module1" and selects it instead of
    // renaming.
    const int found = m_wndModules.FindStringExact(-1, text);
    if (found < 0) {
        // Deleting and inserting at the same index keeps the entry matched to its row and count:
        // renaming entry 1 leaves row 1 as it was.
        m_wndModules.DeleteString(UINT(m_nCurrent));
        m_wndModules.InsertString(m_nCurrent, text);
        m_wndModules.SetCurSel(m_nCurrent);
    } else {
        m_wndModules.SetCurSel(found);
        OnModuleChanged();
    }
}

void CExportDlg::OnNewModule()
{
    OnModuleKillFocus();
    const std::vector<CString> names = GetModuleNames();
    int n = 1;
    CString name;
    // Finds the lowest free number, ignoring case: with "Module1" and "module3" present the new
    // name is "Module2".
    for (;; ++n) {
        name.Format("Module%d", n);
        if (std::none_of(names.begin(), names.end(), [&](const CString& s) { return s.CompareNoCase(name) == 0; }))
            break;
    }
    // Row and count must exist before OnModuleChanged below, because FillList reads both for the
    // new index.
    m_table.Grow(m_table.GetRowCount() + 1, m_table.GetColumnCount());
    m_counts.push_back(0);
    // The new module goes last, so the rows keep following the entries.
    const int at = m_wndModules.AddString(name);
    m_wndModules.SetCurSel(at);
    // No entry has index -1, so OnModuleChanged doesn't take the new selection for the current one
    // and return early.
    m_nCurrent = -1;
    OnModuleChanged();
}

void CExportDlg::ExportSingleClass(VxlNode* pRoot, VxlNode* pClass, unsigned nHideOptions)
{
    CWaitCursor wait;
    DialogHost host;
    QuilmaExport::ExportClass(pRoot, pClass, nHideOptions, &host);
}

void CExportDlg::OnOK()
{
    // Enter can trigger OK while the module box still has the focus, so a typed name is taken over
    // here.
    OnModuleKillFocus();
    CWaitCursor wait;
    std::vector<QuilmaExport::Module> modules;
    const std::vector<CString> names = GetModuleNames();
    for (size_t i = 0; i < names.size() && i < m_counts.size(); ++i) {
        QuilmaExport::Module m;
        m.name = names[i].GetString();
        for (int32_t k = 0; k < m_counts[i]; ++k) {
            HTREEITEM hItem = m_items[size_t(m_table.Row(int32_t(i))[size_t(k)])];
            m.classes.push_back(reinterpret_cast<VxlNode*>(m_wndTree.GetItemData(hItem)));
        }
        // Modules without classes are not passed on.
        if (!m.classes.empty()) modules.push_back(std::move(m));
    }
    DialogHost host;
    std::string path;
    const QuilmaExport::Outcome outcome = QuilmaExport::Export(m_pRoot, m_nHideOptions, modules, &host, &path);
    m_strExportPath = path.c_str();
    // A failed export ends the dialog with 3, so the caller of DoModal can tell it from IDOK.
    EndDialog(outcome == QuilmaExport::FAILED ? 3 : IDOK);
}
