#include "vexalor/ui/CFolderDlg.h"

#include "vexalor/resources/resource.h"
#include "vexalor/ui/CDirWnd.h"

BEGIN_MESSAGE_MAP(CFolderDlg, CDialog)
    ON_NOTIFY(TVN_ITEMEXPANDING, IDC_FOLDER_TREE, OnItemExpanding)
    ON_NOTIFY(TVN_SELCHANGED, IDC_FOLDER_TREE, OnSelChanged)
    ON_NOTIFY(NM_RCLICK, IDC_FOLDER_TREE, OnRightClick)
    ON_BN_CLICKED(IDC_FOLDER_ADD, OnAdd)
END_MESSAGE_MAP()

CFolderDlg::CFolderDlg(CDirWnd* pTarget, CWnd* pParent) : CDialog(IDD_FOLDERDLG, pParent), m_pTarget(pTarget) {}

void CFolderDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FOLDER_ADD, m_wndAdd);
    DDX_Control(pDX, IDC_FOLDER_NAME, m_wndFolderName);
    DDX_Control(pDX, IDC_FOLDER_TREE, m_wndTree);
}

BOOL CFolderDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_wndTree.PopulateTree();
    m_wndTree.EnableImages();
    return TRUE;
}

void CFolderDlg::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_wndTree.OnFolderExpanding(pNMHDR, pResult);
    *pResult = 0;
}

void CFolderDlg::OnSelChanged(NMHDR*, LRESULT* pResult)
{
    CString path;
    m_wndTree.GetSelectedFolderPath(path);
    m_wndFolderName.SetWindowText(path);
    m_wndAdd.EnableWindow(!path.IsEmpty());
    *pResult = 0;
}

void CFolderDlg::OnRightClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    m_wndTree.OnRightClick(pNMHDR, pResult);
    *pResult = 0;
}

void CFolderDlg::OnAdd()
{
    if (!m_pTarget) return;
    // The tree's folder counts, not what is typed in the box.
    CString path;
    m_wndTree.GetSelectedFolderPath(path);
    UpdateData(TRUE);
    m_pTarget->AddDirectory(path);
}
