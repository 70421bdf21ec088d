#pragma once
// "Change Directory": the new place of a project that has moved. The caller
// sets the old path before running it, and may preset the new one; the new
// path is empty when the typed one does not exist.

#include "quilma/dialogs/CFolderPickDialog.h"

class CVexalorFoldersDlg : public CFolderPickDialog
{
    DECLARE_DYNAMIC(CVexalorFoldersDlg)
public:
    static constexpr UINT IDD = 317;
    static constexpr UINT kTree = 1388;
    static constexpr UINT kEdit = 1389;
    static constexpr UINT kOldPath = 1055;

    explicit CVexalorFoldersDlg(CWnd* pParentWnd = nullptr);
    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strMovedPath;
    CString m_strNewPath;
};
