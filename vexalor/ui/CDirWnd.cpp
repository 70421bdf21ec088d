/*
 * Shows a folder list as rows in a report list and drives it from a four-button toolbar. Row i of
 * the list control stands for entry i of m_dirList, so adding, removing and moving change both
 * sides at the same index. OnCreate builds the child windows, then loads the profile list and
 * fills the rows, and OnDestroy saves it again. Adding and removing also run the installed handler
 * through MarkModified.
 */
#include "vexalor/ui/CDirWnd.h"

#include "vexalor/resources/resource.h"
#include "vexalor/ui/CFolderDlg.h"

IMPLEMENT_DYNAMIC(CDirWnd, CSizeControlBar)

BEGIN_MESSAGE_MAP(CDirWnd, CSizeControlBar)
    ON_COMMAND(ID_DIR_NEW, OnNew)
    ON_COMMAND(ID_DIR_DELETE, OnDelete)
    ON_COMMAND(ID_DIR_MOVE_UP, OnMoveUp)
    ON_COMMAND(ID_DIR_MOVE_DOWN, OnMoveDown)
END_MESSAGE_MAP()

CDirWnd::CDirWnd()
{
    m_sizeThickness = CSize(192, 112);
    m_sizeFloating = CSize(476, 124);
    m_sizeLength = CSize(476, 124);
    m_cxLeftBorder = m_cyTopBorder = m_cxRightBorder = m_cyBottomBorder = 2;
}

int CDirWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CSizeControlBar::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_wndList.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | LVS_REPORT | LVS_SHOWSELALWAYS |
                              LVS_NOSORTHEADER,
                          CRect(0, 0, 0, 0), this, IDC_DIR_LIST))
        return -1;
    m_wndList.ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    m_wndList.InsertColumn(0, "Directory", LVCFMT_LEFT, DIRECTORY_WIDTH);
    m_wndList.InsertColumn(1, "Comments", LVCFMT_LEFT);
    m_wndList.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    if (!m_wndToolBar.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | TBSTYLE_FLAT |
                                 TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE,
                             CRect(0, 0, 0, 0), this, IDC_DIR_TOOLBAR))
        return -1;
    m_wndToolBar.AddBitmap(4, IDB_DIRTOOLS);
    for (int i = 0; i < 4; ++i) {
        TBBUTTON b;
        b.iBitmap = i;
        // Button i takes picture i and command ID_DIR_NEW + i, so the four command ids have to be
        // consecutive and in the order of the pictures in the bitmap.
        b.idCommand = int(ID_DIR_NEW) + i;
        b.fsState = TBSTATE_ENABLED;
        b.fsStyle = TBSTYLE_BUTTON;
        m_wndToolBar.AddButtons(1, &b);
    }
    // Load before FillList, which copies its rows out of m_dirList.
    m_dirList.LoadFromProfile();
    FillList();
    return 0;
}

void CDirWnd::OnDestroy()
{
    CSizeControlBar::OnDestroy();
    // The profile keeps the list as it was at the end, whichever project was open.
    m_dirList.SaveToProfile();
}

void CDirWnd::OnSize(UINT nType, int cx, int cy)
{
    CSizeControlBar::OnSize(nType, cx, cy);
    LayoutToolAndList(m_wndToolBar, m_wndList);
}

void CDirWnd::DoPaint(CDC* pDC)
{
    CSizeControlBar::DoPaint(pDC);
    PaintToolStrip(pDC, m_wndToolBar);
}

void CDirWnd::SetProject(VxlProject* pProject, BOOL bPush)
{
    if (!pProject) return;
    m_dirList.SetProject(pProject, bPush);
    // With bPush the rows stay as they are; without it they are rebuilt from what m_dirList holds
    // after the binding.
    if (!bPush) FillList();
}

void CDirWnd::FillList()
{
    m_wndList.DeleteAllItems();
    for (int i = 0; i < m_dirList.GetCount(); ++i) m_wndList.InsertItem(i, m_dirList.GetDirectory(i));
    FitDirectoryColumn();
}

void CDirWnd::FitDirectoryColumn()
{
    // As wide as the longest folder, never narrower than at the start; the
    // comments take the rest.
    m_wndList.SetColumnWidth(0, LVSCW_AUTOSIZE);
    // The autosized width is kept only from DIRECTORY_WIDTH up: 180 pixels becomes 240, 300 stays.
    if (m_wndList.GetColumnWidth(0) < DIRECTORY_WIDTH) m_wndList.SetColumnWidth(0, DIRECTORY_WIDTH);
    // This has to follow column 0, because the last column is stretched over the width the first
    // one leaves.
    m_wndList.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
}

void CDirWnd::MarkModified()
{
    // The handler is optional, and calling an empty std::function would throw.
    if (m_onModified) m_onModified();
}

void CDirWnd::AddDirectory(LPCTSTR lpszDir)
{
    if (!lpszDir || !*lpszDir) return;
    // A refused folder ends here, so it neither marks the project modified nor gets a row.
    if (!m_dirList.AddDirectory(lpszDir)) return;
    MarkModified();
    // The new entry is taken from the end of m_dirList; with three folders before, it becomes
    // entry 3 and row 3.
    int last = m_dirList.GetCount() - 1;
    m_wndList.InsertItem(last, m_dirList.GetDirectory(last));
    FitDirectoryColumn();
}

void CDirWnd::RemoveDirectory(int nIndex)
{
    if (nIndex < 0 || nIndex >= m_dirList.GetCount()) return;
    m_dirList.RemoveDirectory(nIndex);
    m_wndList.DeleteItem(nIndex);
    MarkModified();
}

void CDirWnd::OnNew()
{
    CFolderDlg dlg(this, nullptr);
    dlg.DoModal();
}

void CDirWnd::OnDelete()
{
    // The search restarts from the top because each removal shifts the later rows: with rows 1 and
    // 3 selected, removing 1 turns 3 into 2. The loop ends because RemoveDirectory deletes the
    // row, which needs both lists to have the same count.
    for (int row = m_wndList.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = m_wndList.GetNextItem(-1, LVNI_SELECTED))
        RemoveDirectory(row);
}

void CDirWnd::FocusRow(int row)
{
    m_wndList.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // FALSE asks for the whole row, so one that is partly visible is scrolled fully into view.
    m_wndList.EnsureVisible(row, FALSE);
}

void CDirWnd::OnMoveUp()
{
    int focused = m_wndList.GetNextItem(-1, LVNI_FOCUSED);
    // Clear every selection first, so that FocusRow leaves a single selected row.
    for (int i = 0; i < m_wndList.GetItemCount(); ++i) m_wndList.SetItemState(i, 0, LVIS_SELECTED);
    // Focused row 3 gives t = 2 and swaps rows 2 and 3. Row 0 gives -1 and no focused row gives
    // -2; both skip the swap and end on row 0.
    int t = focused >= 0 ? focused - 1 : -2;
    if (t < 0) {
        t = 0;
    } else {
        CString upper = m_wndList.GetItemText(t, 0);
        m_wndList.SetItemText(t, 0, m_wndList.GetItemText(t + 1, 0));
        m_wndList.SetItemText(t + 1, 0, upper);
        m_dirList.MoveDirectory(t + 1, t);
    }
    FocusRow(t);
}

void CDirWnd::OnMoveDown()
{
    int focused = m_wndList.GetNextItem(-1, LVNI_FOCUSED);
    for (int i = 0; i < m_wndList.GetItemCount(); ++i) m_wndList.SetItemState(i, 0, LVIS_SELECTED);
    int count = m_wndList.GetItemCount();
    // With four rows, focused row 1 gives t = 2 and swaps rows 1 and 2. Focused row 3 gives t = 4,
    // which is past the end, so nothing moves and the focus goes back to row 3. No focused row
    // gives 0, and row 0 gets the focus.
    int t = focused >= 0 ? focused + 1 : 0;
    if (t > 0 && t < count) {
        CString upper = m_wndList.GetItemText(t - 1, 0);
        m_wndList.SetItemText(t - 1, 0, m_wndList.GetItemText(t, 0));
        m_wndList.SetItemText(t, 0, upper);
        m_dirList.MoveDirectory(t - 1, t);
    } else {
        t = t > 0 ? count - 1 : 0;
    }
    FocusRow(t);
}
