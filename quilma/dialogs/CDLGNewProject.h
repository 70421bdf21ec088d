#pragma once
// "Save As": the name and parent folder of a project saved for the first
// time. The parent folder is remembered per user in the profile section
// "Users", key "DirectoryOf" followed by the user name.

#include "framework/ui/CDialog.h"
#include "quilma/dialogs/CFolderTree.h"

class CDLGNewProject : public CDialog
{
    DECLARE_DYNAMIC(CDLGNewProject)
public:
    static constexpr UINT IDD = 149;

    explicit CDLGNewProject(CWnd* pParentWnd = nullptr);

    // The results, valid after OK.
    CString m_strProjectName;
    CString m_strParentFolder = "C:";

    // The user name with its first letter in upper case and the rest in lower
    // case; "Unknown" when it cannot be read or is empty.
    static CString GetUserName();
    static CString CapitaliseUserName(const CString& raw);
    // The profile key of the remembered folder.
    static CString GetFolderKey();

    CFolderTree& GetTree() { return m_tree; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

protected:
    void OnFolderSelected(NMHDR* pNotifyStruct, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    CFolderTree m_tree;
};
