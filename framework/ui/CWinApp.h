#pragma once
// The application object: start-up and shut-down, the message loop with idle
// processing (command-update objects for bars run at idle), the profile, and
// the last stop of command routing.

#include "framework/core/CObject.h"
#include "framework/core/CString.h"
#include "framework/core/CollectionsBase.h"
#include "framework/system/AppProfile.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/Cursors.h"

#include <memory>

class CDocManager;
class CDocTemplate;
class CDocument;
class CRecentFileList;
class CCommandLineInfo;
class CCmdUI;

class CWinApp : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinApp)
public:
    // The application object of the process (there is one).
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    // The message loop: runs until the main window goes, calling OnIdle
    // whenever no message waits.
    virtual int Run();
    // Idle work: count 0 updates the main window's bars; answers whether more
    // idle work is wanted.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // The command line (CCommandLineInfo.h): read from the process's arguments, and carried out.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const { return AfxLoadStandardCursor(lpszCursorName); }
    HCURSOR LoadCursor(LPCTSTR lpszResourceName) const { return ::LoadCursor(nullptr, lpszResourceName); }
    HCURSOR LoadCursor(UINT nIDResource) const
    {
        return ::LoadCursor(nullptr, reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(nIDResource)));
    }

    // The profile ("Software\<key>\<program>").
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    CAppProfile& GetProfile() { return m_profile; }

    // Documents.
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    void OnFileNew();
    void OnFileOpen();
    void OnAppExit();
    // The recent-file list (LoadStdProfileSettings makes it, with nMaxMRU slots).
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    virtual void AddToRecentFileList(LPCTSTR lpszPathName);
    // The list's menu entries (57616 and up, in place of the placeholder);
    // choosing one opens it, and an entry that fails to open leaves the list.
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    BOOL OnOpenRecentFile(UINT nID);

    // Help (57667 and 57671 the contents, 57670 help, 57669 context-help
    // mode): the help file (AfxDefaultHelpFilePath unless set) shows in the
    // help window, or "Failed to launch help." says why not. F1 shows the
    // section of the window that has the keyboard (AfxSetHelpSection).
    void OnHelpFinder();
    void OnHelp();
    void OnContextHelp();
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = 0);
    void ShowHelpSection(const CString& section);
    CString m_strHelpFilePath;

    std::unique_ptr<CDocManager> m_pDocManager;
    std::unique_ptr<CRecentFileList> m_pRecentFileList;
    CWnd* m_pMainWnd = nullptr;
    CString m_strAppName;
    LPCTSTR m_pszAppName = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

private:
    CAppProfile m_profile;

    // Exit (ID_APP_EXIT): closing the main window, which offers every
    // modified document for saving first and may be refused. The recent
    // files and help.
    DECLARE_MESSAGE_MAP()
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();
// Sends WM_IDLEUPDATECMDUI through the main window (its bars update their buttons).
void AfxIdleUpdate();
// The program's entry: makes the Qt application, then InitInstance, Run and ExitInstance.
int AfxWinMain(int argc, char** argv);
