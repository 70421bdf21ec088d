#pragma once
// File > Open: the file dialog with a choice below it of what to do with the
// chosen C++ files (open them in the editor, or add them to the project). A
// project file (".vxl") among the names is opened as a project.

#include "framework/ui/CommonDialogs.h"

class CFileDlg : public CFileDialog
{
    DECLARE_DYNAMIC(CFileDlg)
public:
    CFileDlg(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
             DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
             CWnd* pParentWnd = nullptr);

    // -1 with a project file among the names, else 0 (editor) or 1 (project).
    int GetTarget() const;
    // Whether a project is open (the application sets it before DoModal).
    void SetProjectOpen(BOOL bOpen) { m_bProjectOpenNow = bOpen; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFileNameChange() override;
    void OnOpenInEditor();
    void OnAddToProject();

    // A name that ends in ".vxl", any case.
    static BOOL IsProjectFile(const CString& name);

    int m_nTarget = 1;
    BOOL m_bProjectOpen = FALSE;
    BOOL m_bProjectFileSelected = FALSE;
    // The last choice, for the whole run.
    static int m_nDefaultTarget;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void EnableTargets();
    BOOL m_bProjectOpenNow = FALSE;
};
