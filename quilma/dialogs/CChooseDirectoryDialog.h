#pragma once
// "Choose Directory": a folder for a list; GetPath is empty when the typed
// folder does not exist.

#include "quilma/dialogs/CFolderPickDialog.h"

class CChooseDirectoryDialog : public CFolderPickDialog
{
    DECLARE_DYNAMIC(CChooseDirectoryDialog)
public:
    static constexpr UINT IDD = 293;
    static constexpr UINT kTree = 1388;
    static constexpr UINT kEdit = 1389;

    explicit CChooseDirectoryDialog(CWnd* pParentWnd = nullptr);
    void OnOK() override;
    const CString& GetPath() const { return m_path; }

private:
    CString m_path;
};
