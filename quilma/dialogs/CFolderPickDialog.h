#pragma once
// The base of the dialogs that pick one folder from a folder tree: choosing a
// folder in the tree writes its path into the dialog's folder edit.

#include "framework/ui/CDialog.h"
#include "quilma/dialogs/CFolderTree.h"

class CFolderPickDialog : public CDialog
{
    DECLARE_DYNAMIC(CFolderPickDialog)
public:
    CFolderPickDialog(UINT nIDTemplate, UINT treeId, UINT editId, CWnd* pParentWnd);

    CFolderTree& GetTree() { return m_tree; }
    UINT GetEditId() const { return m_editId; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The edit's text when it names an existing folder (a trailing "/" cut,
    // the root "/" kept whole); empty otherwise.
    CString GetExistingFolder() const;

private:
    CFolderTree m_tree;
    UINT m_treeId;
    UINT m_editId;
};

// "Choose Directory": a folder for a list; GetPath is empty when the typed
// folder does not exist.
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

// "Change Directory": the new place of a project that has moved. The caller
// sets the old path before running it; the new path is empty when the typed
// one does not exist.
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

// "New User Directory": the folder "Save As" offers first to this user
// (profile section "Users", key "DirectoryOf" and the user name).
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
};
