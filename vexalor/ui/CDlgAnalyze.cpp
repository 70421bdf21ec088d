/*
 * Edits two analysis flags through working copies. The check boxes exchange with m_bMethodBodies
 * and m_bLibrary, and OnOK writes these back through references to the caller's variables, which
 * therefore have to outlive the dialog.
 */
#include "vexalor/ui/CDlgAnalyze.h"

#include "vexalor/resources/resource.h"

BEGIN_MESSAGE_MAP(CDlgAnalyze, CDialog)
    ON_BN_CLICKED(IDC_METHOD_BODIES, OnMethodBodies)
END_MESSAGE_MAP()

CDlgAnalyze::CDlgAnalyze(LPCTSTR lpszFilePath, BOOL& bMethodBodies, BOOL& bLibrary, CWnd* pParent)
    : CDialog(IDD_ANALYZE, pParent), m_strFilePath(lpszFilePath ? lpszFilePath : ""),
      m_bMethodBodies(bMethodBodies ? TRUE : FALSE), m_bLibrary(bLibrary ? TRUE : FALSE), m_rMethodBodies(bMethodBodies),
      m_rLibrary(bLibrary)
{
}

void CDlgAnalyze::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIBRARY, m_wndLibrary);
    DDX_Text(pDX, IDC_FILE_PATH, m_strFilePath);
    DDX_Check(pDX, IDC_METHOD_BODIES, m_bMethodBodies);
    DDX_Check(pDX, IDC_LIBRARY, m_bLibrary);
}

BOOL CDlgAnalyze::OnInitDialog()
{
    // Both boxes start enabled, whatever they show.
    return CDialog::OnInitDialog();
}

void CDlgAnalyze::OnMethodBodies()
{
    UpdateData(TRUE);
    if (m_bMethodBodies) {
        m_wndLibrary.EnableWindow(TRUE);
    } else {
        // This clears the control and not m_bLibrary; the UpdateData in OnOK brings the cleared
        // state into the member.
        m_wndLibrary.SetCheck(BST_UNCHECKED);
        m_wndLibrary.EnableWindow(FALSE);
    }
}

void CDlgAnalyze::OnOK()
{
    // A failed exchange keeps the dialog open and the caller's flags unchanged.
    if (!UpdateData(TRUE)) return;
    m_rMethodBodies = m_bMethodBodies ? TRUE : FALSE;
    m_rLibrary = m_bLibrary ? TRUE : FALSE;
    CDialog::OnOK();
}
