#pragma once
// "Save As": the name and parent folder of a project saved for the first
// time. The parent folder is remembered per user in the profile section
// "Users", key "DirectoryOf" followed by the user name.

#include "framework/ui/CDialog.h"
#include "quilma/dialogs/CShellTree.h"

#include <functional>

class CDLGNewProject : public CDialog
{
    DECLARE_DYNAMIC(CDLGNewProject)
public:
    static constexpr UINT IDD = 149;

    explicit CDLGNewProject(CWnd* pParentWnd = nullptr);

    // The results, valid after OK.
    CString m_strProjectName;
    CString m_strParentFolder = "C:";
    // Called at OK with the folder the project would get and its name, before
    // an existing folder is refused: it may take away what a save into that
    // folder that was killed left there.
    std::function<void(const CString& folder, const CString& name)> m_prepareFolder;

    // The user name with its first letter in upper case and the rest in lower
    // case; "Unknown" when it cannot be read or is empty.
    static CString GetUserName();
    static CString CapitaliseUserName(const CString& raw);
    // The profile key of the remembered folder.
    static CString GetFolderKey();
    // The remembered folder, else the user's home folder.
    static CString GetRememberedFolder();
    // "Invalid path name!" for a folder that does not exist, naming it and
    // saying how the folder tree makes one.
    static CString InvalidFolderText(const CString& folder);

    CShellTree& GetTree() { return m_tree; }

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // The smallest window: the first client size plus 8 by 27 pixels.
    CSize GetMinimumSize() const { return CSize(m_firstSize.cx + 8, m_firstSize.cy + 27); }

protected:
    void OnFolderSelected(NMHDR* pNotifyStruct, LRESULT* pResult);
    void OnFolderExpanding(NMHDR* pNotifyStruct, LRESULT* pResult);
    void OnTreeRightClick(NMHDR* pNotifyStruct, LRESULT* pResult);
    void OnSize(UINT nType, int cx, int cy) override;
    DECLARE_MESSAGE_MAP()

private:
    CShellTree m_tree;
    CSize m_lastSize{0, 0};
    CSize m_firstSize{0, 0};
};
