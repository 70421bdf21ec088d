#pragma once
// "New User Directory": the folder "Save As" offers first to this user
// (profile section "Users", key "DirectoryOf" and the user name).

#include "quilma/dialogs/CDialogResizer.h"
#include "quilma/dialogs/CFolderPickDialog.h"

class CNewDirDialog : public CFolderPickDialog
{
    DECLARE_DYNAMIC(CNewDirDialog)
public:
    static constexpr UINT IDD = 232;
    static constexpr UINT kTree = 1137;
    static constexpr UINT kEdit = 1143;
    static constexpr UINT kUser = 1141;

    explicit CNewDirDialog(CWnd* pParentWnd = nullptr);
    BOOL OnInitDialog() override;
    // A folder that does not exist: "Invalid path name!" and the dialog stays.
    void OnOK() override;
    // The tree takes the room; the window stays at least its first size.
    void OnSize(UINT nType, int cx, int cy) override;

private:
    CDialogResizer m_resizer;
};
