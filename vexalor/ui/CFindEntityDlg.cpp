/*
 * Walks the browser tree from a start item and lists in m_wndResults the items whose text and kind
 * fit the dialog's fields. OnSearch reads the controls, fills the list and ends with the count
 * plus what HiddenMatches finds for entities without an item. A row keeps the tree handle it came
 * from, and ShowInBrowser selects that item once IsLiveItem has found it still in the tree.
 * OnInitDialog records the first layout, from which OnSize works out the later ones. The tree and
 * the options object are borrowed and must outlive the dialog.
 */
#include "vexalor/ui/CFindEntityDlg.h"

#include "browsefile/vxlpriv.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/engine/CHidePredicate.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CBrowserTree.h"
#include "vexalor/ui/CVexalorApp.h"

#include <algorithm>
#include <array>
#include <cstring>

BEGIN_MESSAGE_MAP(CFindEntityDlg, CDialog)
    ON_BN_CLICKED(IDC_FIND_SEARCH, OnSearch)
    ON_BN_CLICKED(IDC_FIND_CLOSE, OnCloseButton)
    ON_NOTIFY(NM_DBLCLK, IDC_FIND_RESULTS, OnResultDblClk)
    ON_COMMAND(ID_FIND_NEXT, OnNextResult)
END_MESSAGE_MAP()

CFindEntityDlg::CFindEntityDlg(CTreeCtrl* pBrowserTree, CFindOptions& options, HTREEITEM hStart, CWnd* pParent)
    : CDialog(IDD_FINDENTITY, pParent), m_strName(options.strName), m_bModule(options.bModule),
      m_bClass(options.bClass), m_bAttribute(options.bAttribute), m_bMethod(options.bMethod),
      m_bMatchCase(options.bMatchCase), m_bWholeName(options.bWholeName), m_hStart(hStart), m_pTree(pBrowserTree),
      m_options(options)
{
}

// Runs however the dialog was ended, cancel included. It copies the members, not the controls, so
// the options get the values of the last data exchange.
CFindEntityDlg::~CFindEntityDlg()
{
    m_options.strName = m_strName;
    m_options.bModule = m_bModule;
    m_options.bClass = m_bClass;
    m_options.bAttribute = m_bAttribute;
    m_options.bMethod = m_bMethod;
    m_options.bMatchCase = m_bMatchCase;
    m_options.bWholeName = m_bWholeName;
}

void CFindEntityDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FIND_SEARCH, m_wndSearch);
    DDX_Control(pDX, IDC_FIND_RESULTS, m_wndResults);
    DDX_Text(pDX, IDC_FIND_NAME, m_strName);
    DDX_Check(pDX, IDC_FIND_MODULE, m_bModule);
    DDX_Check(pDX, IDC_FIND_CLASS, m_bClass);
    DDX_Check(pDX, IDC_FIND_ATTRIBUTE, m_bAttribute);
    DDX_Check(pDX, IDC_FIND_METHOD, m_bMethod);
    DDX_Text(pDX, IDC_FIND_RESULT_TEXT, m_strResult);
    DDX_Check(pDX, IDC_FIND_MATCH_CASE, m_bMatchCase);
    DDX_Check(pDX, IDC_FIND_WHOLE_NAME, m_bWholeName);
}

BOOL CFindEntityDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_wndResults to its window; the columns
    // and images can only be set after it.
    CDialog::OnInitDialog();
    m_wndResults.InsertColumn(0, "Full Name", LVCFMT_LEFT, 300);
    m_wndResults.InsertColumn(1, "Parent", LVCFMT_LEFT, 80);
    // The list refers to the images without owning them, so they live in a member. If the bitmap
    // does not load, the list works without images.
    if (m_images.Create(IDB_ENTITIES, 16, 20, RGB(0, 255, 0))) m_wndResults.SetImageList(&m_images, LVSIL_SMALL);
    // Taken once, here: ShowInBrowser moves the tree's selection later, and a search that read it
    // again would start from the last result shown.
    if (!m_hStart && m_pTree) m_hStart = m_pTree->GetSelectedItem();
    CRect client;
    GetClientRect(&client);
    m_firstSize = client.Size();
    for (UINT id : {UINT(IDC_FIND_NAME), UINT(IDC_FIND_SEARCH), UINT(IDC_FIND_CLOSE), UINT(IDC_FIND_RESULTS),
                    UINT(IDC_FIND_RESULT_TEXT)}) {
        if (CWnd* control = GetDlgItem(id)) {
            CRect r;
            control->GetWindowRect(&r);
            // Kept in client coordinates, because MoveWindow on a child control takes them.
            ScreenToClient(&r);
            m_firstPlaces.push_back({id, r});
        }
    }
    m_firstColumns[0] = m_wndResults.GetColumnWidth(0);
    m_firstColumns[1] = m_wndResults.GetColumnWidth(1);
    return TRUE;
}

void CFindEntityDlg::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // A size message can come before OnInitDialog has recorded the places, and a minimized window
    // reports a zero size; neither has a layout to work out.
    if (m_firstPlaces.empty() || cx <= 0 || cy <= 0) return;
    if (cx < m_firstSize.cx || cy < m_firstSize.cy) {
        // Smaller would clip the controls: the window grows back, and its
        // new size comes here again.
        CRect window, client;
        GetWindowRect(&window);
        GetClientRect(&client);
        // The shortfall of the client area is added to the whole window, so the frame's own width
        // cancels out. Only the side that is too small grows; the other adds zero.
        const int width = window.Width() + std::max(0, m_firstSize.cx - cx);
        const int height = window.Height() + std::max(0, m_firstSize.cy - cy);
        MoveWindow(window.left, window.top, width, height);
        return;
    }
    // The gain is measured against the first size and applied to the first places, not the current
    // ones, so repeated resizing adds up no error.
    const int dx = cx - m_firstSize.cx, dy = cy - m_firstSize.cy;
    for (const FirstPlace& place : m_firstPlaces) {
        CWnd* control = GetDlgItem(place.id);
        if (!control) continue;
        CRect r = place.rect;
        switch (place.id) {
        case IDC_FIND_NAME: r.right += dx; break;
        case IDC_FIND_SEARCH:
        case IDC_FIND_CLOSE: r.OffsetRect(dx, 0); break;
        case IDC_FIND_RESULTS:
            r.right += dx;
            r.bottom += dy;
            break;
        case IDC_FIND_RESULT_TEXT:
            r.OffsetRect(0, dy);
            r.right += dx;
            break;
        default: break;
        }
        control->MoveWindow(r.left, r.top, r.Width(), r.Height());
    }
    // The columns share the list's new width as they shared its first.
    const int firstList = m_firstColumns[0] + m_firstColumns[1];
    // With first widths 300 and 80 and a gain of 38, grown is 418, the name column gets 300 * 418
    // / 380 = 330 and the parent column the other 88. Giving the second column the remainder keeps
    // the sum exact despite the integer division.
    if (firstList > 0) {
        const int grown = firstList + dx;
        const int full = m_firstColumns[0] * grown / firstList;
        m_wndResults.SetColumnWidth(0, full);
        m_wndResults.SetColumnWidth(1, grown - full);
    }
}

BOOL CFindEntityDlg::PreTranslateMessage(MSG* pMsg)
{
    // F4 shows the next result here as it does in the main window.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F4) {
        // Sent as a command so that it reaches OnNextResult through the message map. The TRUE
        // after it ends the key's handling here.
        SendMessage(WM_COMMAND, ID_FIND_NEXT);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

UINT CFindEntityDlg::KindMask() const
{
    UINT mask = 0;
    if (m_bModule) mask |= VXL_K_MODULE;
    if (m_bClass) mask |= VXL_K_CLASS;
    if (m_bAttribute) mask |= VXL_K_ATTRIBUTE;
    if (m_bMethod) mask |= VXL_K_METHOD;
    return mask;
}

// The numbers are positions in the IDB_ENTITIES strip and must follow its order. A class counts as
// a template when its name holds a '<': "List<T>" with children gives 10, without children 9,
// while a plain "List" gives 8 or 7.
int CFindEntityDlg::ImageOf(const VxlNode* node)
{
    if (!node) return 0;
    switch (node->GetKind()) {
    case VXL_K_METHOD: return 12;
    case VXL_K_MODULE: return 4;
    case VXL_K_ATTRIBUTE: return 11;
    case VXL_K_CLASS: {
        const bool templ = node->GetName() && std::strchr(node->GetName(), '<');
        const bool children = node->GetFirstChild() != nullptr;
        return templ ? (children ? 10 : 9) : (children ? 8 : 7);
    }
    default: return 0;
    }
}

void CFindEntityDlg::OnSearch()
{
    // Both ways out of this method enable the button again; another early return would have to do
    // the same.
    m_wndSearch.EnableWindow(FALSE);
    m_wndResults.DeleteAllItems();
    UpdateData(TRUE);
    const UINT mask = KindMask();
    if (m_strName.IsEmpty() || !m_pTree) {
        m_strResult = "No entities found.";
        m_wndSearch.EnableWindow(TRUE);
        UpdateData(FALSE);
        return;
    }
    // A copy, so that the upper-casing does not get back into the name box through
    // UpdateData(FALSE).
    CString wanted = m_strName;
    if (!m_bMatchCase) wanted.MakeUpper();
    int found = 0;
    // The tree may have been rebuilt since the dialog opened, so the handle is checked before its
    // data is read. With no live start the loop is skipped and the result is "0 entities found."
    HTREEITEM start = m_hStart && IsLiveItem(m_hStart) ? m_hStart : nullptr;
    for (HTREEITEM item = start; item;) {
        auto* node = reinterpret_cast<VxlNode*>(m_pTree->GetItemData(item));
        // The node passes when the mask holds its whole kind: with only Class and Method checked,
        // a module is passed over but its children are still visited.
        if (node && (node->GetKind() & mask) == node->GetKind()) {
            CString label = m_pTree->GetItemText(item);
            if (!m_bMatchCase) label.MakeUpper();
            bool match = m_bWholeName ? label == wanted : label.Find(wanted) >= 0;
            if (match) {
                const char* full = node->GetFullName();
                int row = m_wndResults.InsertItem(found, full ? full : "", ImageOf(node));
                const VxlNode* parent = node->GetParent();
                m_wndResults.SetItemText(row, 1, parent && parent->GetName() ? parent->GetName() : "");
                // The tree handle is stored rather than the node, since ShowInBrowser needs an
                // item to select and can check a handle against the tree.
                m_wndResults.SetItemData(row, reinterpret_cast<DWORD_PTR>(item));
                ++found;
            }
        }
        // Pre-order within the start item's subtree.
        if (HTREEITEM child = m_pTree->GetChildItem(item)) {
            item = child;
            continue;
        }
        if (item == start) break;
        // Without a child to enter, climb until an item has a next sibling. For a start A with
        // children B and D, and C below B, the order is A, B, C, D: C has no sibling, so the climb
        // goes to B and finds D. Stopping at the start item keeps the walk out of its own
        // siblings.
        HTREEITEM next = nullptr;
        for (HTREEITEM at = item; at && at != start; at = m_pTree->GetParentItem(at))
            if ((next = m_pTree->GetNextSiblingItem(at))) break;
        item = next;
    }
    m_strResult.Format("%d entities found.", found);
    m_strResult += HiddenMatches(start, wanted, mask);
    UpdateData(FALSE);
    m_wndSearch.EnableWindow(TRUE);
}

// Takes the text as OnSearch prepared it, already in upper case when case is ignored, and must
// compare by the same rule, or the two counts would not speak of the same search.
CString CFindEntityDlg::HiddenMatches(HTREEITEM hStart, const CString& wanted, UINT mask) const
{
    // The entities below the start item's that match but have no item, by
    // the hide option that keeps each out of sight.
    CVexalorApp* app = VxlGetApp();
    if (!app || !hStart) return CString();
    // One counter per hide option, indexed by the number the visitor passes; the braces set them
    // to zero.
    std::array<size_t, 4> hidden{};
    CHidePredicate::VisitBelow(reinterpret_cast<VxlNode*>(m_pTree->GetItemData(hStart)), app->GetHideOptions(),
                               [&](VxlNode* node, int by) {
                                   // A negative number means that no hide option applies to the
                                   // entity, so it is not counted as hidden.
                                   if (by < 0 || (node->GetKind() & mask) != node->GetKind()) return;
                                   // There is no tree item to ask for its text, so the label is
                                   // built from the node.
                                   CString label = CBrowserTree::ItemText(node);
                                   if (!m_bMatchCase) label.MakeUpper();
                                   if (m_bWholeName ? label == wanted : label.Find(wanted) >= 0) ++hidden[size_t(by)];
                               });
    CString text;
    for (size_t i = 0; i < hidden.size(); ++i)
        if (hidden[i] != 0) text += CString(" ") + CAnalysisThread::HiddenLine(hidden[i], int(i)).c_str();
    return text;
}

// Looks for the handle by comparing it with those in the tree and never passes it to the tree
// control, because a removed item's handle must not be used. The stack replaces recursion, and in
// the worst case the whole tree is visited.
BOOL CFindEntityDlg::IsLiveItem(HTREEITEM hItem) const
{
    if (!m_pTree || !hItem) return FALSE;
    std::vector<HTREEITEM> stack;
    for (HTREEITEM i = m_pTree->GetRootItem(); i; i = m_pTree->GetNextSiblingItem(i)) stack.push_back(i);
    while (!stack.empty()) {
        HTREEITEM i = stack.back();
        stack.pop_back();
        if (i == hItem) return TRUE;
        for (HTREEITEM c = m_pTree->GetChildItem(i); c; c = m_pTree->GetNextSiblingItem(c)) stack.push_back(c);
    }
    return FALSE;
}

void CFindEntityDlg::ShowInBrowser(int row)
{
    // The row is -1 when a double click finds nothing selected.
    if (row < 0 || !m_pTree) return;
    auto item = reinterpret_cast<HTREEITEM>(m_wndResults.GetItemData(row));
    // A row whose item a rebuild of the browser removed shows nothing.
    if (IsLiveItem(item)) m_pTree->SelectItem(item);
}

void CFindEntityDlg::OnResultDblClk(NMHDR*, LRESULT* pResult)
{
    ShowInBrowser(m_wndResults.GetNextItem(-1, LVNI_SELECTED));
    *pResult = 0;
}

// Steps through the rows from the selected one. With three rows, F4 shows 0, 1 and 2; the next
// press only clears the selection, and the one after starts again at 0. An empty list stops at the
// range check.
void CFindEntityDlg::OnNextResult()
{
    int selected = m_wndResults.GetNextItem(-1, LVNI_SELECTED);
    int next = 0;
    if (selected >= 0) {
        m_wndResults.SetItemState(selected, 0, LVIS_SELECTED);
        next = selected + 1 < m_wndResults.GetItemCount() ? selected + 1 : -1;
    }
    if (next < 0 || next >= m_wndResults.GetItemCount()) return;
    m_wndResults.SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_wndResults.EnsureVisible(next, FALSE);
    ShowInBrowser(next);
}

void CFindEntityDlg::OnCloseButton() { EndDialog(IDCANCEL); }

void CFindEntityDlg::OnClose() { EndDialog(IDCANCEL); }
