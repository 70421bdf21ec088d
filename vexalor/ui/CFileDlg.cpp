/*
 * Adds to the file dialog a choice between opening in the editor (target 0) and adding to the
 * project (target 1). OnInitDialog sets the starting choice, the click handlers change it, and
 * OnFileNameChange disables both buttons while a project file is named. After the dialog,
 * GetTarget gives the choice, or -1 for a project file.
 */
#include "vexalor/ui/CFileDlg.h"

#include "framework/ui/DDXRadio.h"
#include "vexalor/resources/resource.h"

#include <strings.h>

IMPLEMENT_DYNAMIC(CFileDlg, CFileDialog)

BEGIN_MESSAGE_MAP(CFileDlg, CFileDialog)
    ON_BN_CLICKED(IDC_OPEN_EDITOR, OnOpenInEditor)
    ON_BN_CLICKED(IDC_ADD_PROJECT, OnAddToProject)
END_MESSAGE_MAP()

int CFileDlg::m_nDefaultTarget = 1;

CFileDlg::CFileDlg(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                   LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{
    m_nTarget = 1;
}

// Compares the last four characters without regard to case, so "A.VXL" counts; the length test
// keeps the pointer inside shorter names.
BOOL CFileDlg::IsProjectFile(const CString& name)
{
    int n = name.GetLength();
    return n >= 4 && strcasecmp(name.GetString() + n - 4, ".vxl") == 0;
}

void CFileDlg::DoDataExchange(CDataExchange* pDX)
{
    CFileDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_OPEN_EDITOR, m_nTarget);
}

BOOL CFileDlg::OnInitDialog()
{
    m_bProjectOpen = m_bProjectOpenNow;
    if (m_bProjectOpen) {
        // Must be set before the base OnInitDialog, whose data exchange checks the radio button
        // from m_nTarget. The static default carries the last click over to the next dialog.
        m_nTarget = m_nDefaultTarget;
    } else {
        m_nTarget = 0;
        if (CWnd* add = GetDlgItem(IDC_ADD_PROJECT)) add->EnableWindow(FALSE);
    }
    m_bProjectFileSelected = FALSE;
    return CFileDialog::OnInitDialog();
}

void CFileDlg::OnOpenInEditor()
{
    m_nTarget = 0;
    m_nDefaultTarget = 0;
}

void CFileDlg::OnAddToProject()
{
    m_nTarget = 1;
    m_nDefaultTarget = 1;
}

void CFileDlg::OnFileNameChange()
{
    m_bProjectFileSelected = FALSE;
    CString text = GetCurrentSelectionText();
    // Several names stand in double quotes after the folder.
    std::vector<CString> parts;
    int quote = text.Find('"');
    if (quote < 0) {
        parts.push_back(text);
    } else {
        // Quotes and blanks both end a name, and empty pieces are dropped: "b.cpp" "c.vxl" gives
        // b.cpp and c.vxl, and the second sets the flag.
        CString rest = text.Mid(quote + 1);
        CString current;
        for (int i = 0; i < rest.GetLength(); ++i) {
            char c = rest[i];
            if (c == '"' || c == ' ') {
                if (!current.IsEmpty()) parts.push_back(current);
                current.Empty();
            } else {
                current += c;
            }
        }
        if (!current.IsEmpty()) parts.push_back(current);
    }
    for (const CString& part : parts)
        if (IsProjectFile(part)) m_bProjectFileSelected = TRUE;
    EnableTargets();
}

void CFileDlg::EnableTargets()
{
    if (CWnd* editor = GetDlgItem(IDC_OPEN_EDITOR)) editor->EnableWindow(!m_bProjectFileSelected);
    if (CWnd* add = GetDlgItem(IDC_ADD_PROJECT)) add->EnableWindow(!m_bProjectFileSelected && m_bProjectOpen);
}

int CFileDlg::GetTarget() const
{
    if (m_bProjectFileSelected) return -1;
    // The names chosen in the end count too (a project file among them).
    POSITION pos = GetStartPosition();
    while (pos)
        if (IsProjectFile(GetNextPathName(pos))) return -1;
    return m_nTarget;
}
