#pragma once
// The analyser's application object: the open project (a browse-file tree in
// one ".vxl" file), its modified state and title, the options the browser,
// the analysis and the dialogs share, and the recent-project list. It is also
// what the analysis engine reads of the application.

#include "framework/core/FileReplace.h"
#include "framework/ui/CWinApp.h"
#include "vexalor/engine/AnalyserPorts.h"
#include "vexalor/ui/CFindEntityDlg.h"

#include <memory>
#include <string>

class CDirList;
class CDocument;
class CMainFrame;
class CMultiDocTemplate;
class CRecentFileList;
class MethodBodyFinder;
class VxlNode;
class VxlProject;

// A path naming a project file: it ends in ".vxl", in any letter case.
BOOL IsProjectFileName(LPCTSTR lpszPath);

class CVexalorApp : public CWinApp, public IAnalyserApplication
{
    DECLARE_DYNAMIC(CVexalorApp)
public:
    CVexalorApp();
    ~CVexalorApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override;

    // Projects.
    BOOL OpenProject(LPCTSTR lpszPath);
    BOOL OnNewProject();
    BOOL OnSaveProject();
    BOOL OnSaveProjectAs();
    BOOL CloseProject();
    BOOL CloseAllEditWindows();
    // New and Open ask every question of closing the project and the edit
    // windows before anything closes: FALSE (refused or cancelled) leaves the
    // project and the windows as they were; TRUE has closed the project and,
    // when the user said so, the edit windows.
    BOOL ReplaceProjectAndEditWindows();
    // The program's exit asks the same way: the project's question, then each
    // changed text window's; FALSE (refused or cancelled) leaves the project
    // and the windows as they were; TRUE has closed the project, and the
    // windows may go without another question.
    BOOL CloseProjectForExit();
    void ImportDependencyFile(LPCTSTR lpszPath);
    void SetModified(BOOL bModified);
    BOOL IsModified() const { return m_bModified; }
    BOOL IsProjectOpen() const { return m_pRoot != nullptr; }
    BOOL IsAnalysisRunning() const;
    void AddToRecentProjects(LPCTSTR lpszPath);
    void AddModuleToProject(LPCTSTR lpszPath);
    VxlNode* GetRoot() const { return m_pRoot.get(); }
    VxlProject* GetProjectNode() const;
    const CString& GetProjectPath() const { return m_strProjectPath; }
    CMainFrame* GetMainFrame() const;
    CRecentFileList* GetRecentProjects() const { return m_pRecentProjects.get(); }
    CAnalysisThread* GetRunningAnalysis() const { return m_pRunningAnalysis.get(); }
    // Starts an analysis of the module (the Analyze Module command's last steps).
    BOOL StartAnalysis(const CString& strSource, const CString& strMacros, const CString& strDirs,
                       uintptr_t hModuleItem, VxlNode* pModule);

    // The engine's view of the application.
    std::string GetProgramFolder() override;
    MethodBodyFinder* GetMethodBodyFinder() override { return m_pFinder.get(); }
    bool GetAnalyzeMethodBodies() override { return m_bMethodBodies != FALSE; }
    bool GetLibraryAnalysis() override { return m_bLibraryAnalysis != FALSE; }
    unsigned GetHideOptions() override { return m_nHideOptions; }
    std::vector<std::string> GetIncludeDirectories() override;
    void OnAnalysisEnded(CAnalysisThread* thread) override;
    // Joins and frees an ended worker (after its last call has returned).
    void ReapEndedAnalysis();
    // Cancels and joins every worker (the window they call goes).
    void ReleaseAnalyses();

    // Commands.
    void OnNewProjectCmd() { OnNewProject(); }
    void OnNewText();
    void OnFileOpen();
    BOOL DoFileOpen();
    void OnSaveProjectCmd() { OnSaveProject(); }
    void OnSaveProjectAsCmd() { OnSaveProjectAs(); }
    void OnCloseProjectCmd() { CloseProject(); }
    void OnSaveAll();
    void OnOpenRecentProject(UINT nID);
    void OnOpenRecentFile(UINT nID);
    void OnHideOption(UINT nID);
    void OnAnalyzeMethodBodies();
    void OnSearchInLibraries();
    void OnAnalyzeModule();
    void OnStopAnalysis();
    void OnExport();
    void OnFindEntity();
    void OnDeleteNode();
    void OnRenameNode();
    void OnAbout();
    void OnUpdateProjectOpen(CCmdUI* pCmdUI);
    void OnUpdateRecentProject(CCmdUI* pCmdUI);
    void OnUpdateRecentFile(CCmdUI* pCmdUI);
    void OnUpdateHideOption(CCmdUI* pCmdUI);
    void OnUpdateAnalyzeMethodBodies(CCmdUI* pCmdUI);
    void OnUpdateSearchInLibraries(CCmdUI* pCmdUI);
    void OnUpdateAnalyzeModule(CCmdUI* pCmdUI);
    void OnUpdateStopAnalysis(CCmdUI* pCmdUI);
    void OnUpdateExport(CCmdUI* pCmdUI);
    void OnUpdateDeleteNode(CCmdUI* pCmdUI);
    void OnUpdateRenameNode(CCmdUI* pCmdUI);
    // Whether the Export command may run now (also the browser's context menu).
    BOOL CanExport() const;

    // The options (initial values at every start).
    unsigned m_nHideOptions = 15;
    BOOL m_bMethodBodies = FALSE;
    BOOL m_bLibraryAnalysis = FALSE;
    CFindOptions m_findOptions;
    CDirList* m_pDirList = nullptr;
    CString m_strProgramPath;
    CString m_strProgramFolder;
    // The filter chosen last in File > Open.
    DWORD m_nOpenFilter = 1;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The closing's questions and its work, apart.
    BOOL QueryCloseProject();
    void DiscardProject();
    enum class EditWindowsAnswer { Keep, Close, Cancel };
    EditWindowsAnswer QueryCloseEditWindows();
    BOOL WriteProject(const CString& strPath, std::string& reason);
    std::unique_ptr<CRecentFileList> m_pRecentProjects;
    std::unique_ptr<MethodBodyFinder> m_pFinder;
    std::unique_ptr<VxlNode> m_pRoot;
    std::unique_ptr<CAnalysisThread> m_pRunningAnalysis;
    std::unique_ptr<CAnalysisThread> m_pEndedAnalysis;
    std::unique_ptr<CDocument> m_pPlaceholder;
    CMultiDocTemplate* m_pTextTemplate = nullptr;
    CString m_strProjectPath;
    // The project file as this window read or last wrote it (m_strStampPath):
    // a save over it after another window's or program's asks first.
    CString m_strStampPath;
    CFileStamp m_projectStamp;
    BOOL m_bModified = FALSE;
};

// The application object of the process, or null when it is not Vexalor's.
CVexalorApp* VxlGetApp();
