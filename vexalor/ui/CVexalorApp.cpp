/*
 * Holds the one open project and the analysis that runs on it, and carries them from start to
 * exit. A project is replaced in two stages: the Query methods ask their questions, and only then
 * does DiscardProject free the tree, so a Cancel leaves it open. Saving and closing are refused
 * while a worker runs, because it points into that tree. SetModified keeps the flag behind the
 * save question and the window title in step, and the path and file stamp tell whether somebody
 * else wrote the project file.
 */
#include "vexalor/ui/CVexalorApp.h"

#include "browsefile/vxliterator.h"
#include "framework/system/RecentFileList.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/CCommandLineInfo.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/core/PathUtil.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/ChangedOnDisk.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/ModalHook.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/engine/MethodBodyFinder.h"
#include "vexalor/engine/VxlVcProject.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CChildFrame.h"
#include "vexalor/ui/CDirList.h"
#include "vexalor/ui/CMainFrame.h"
#include "vexalor/ui/CTextEditDoc.h"
#include "vexalor/ui/CTextEditView.h"
#include "vexalor/engine/ProjectFileReader.h"
#include "vexalor/ui/ProjectFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

// A range entry sends every id between its two ends to one handler, so the id of an unrelated
// command must not fall between them.
IMPLEMENT_DYNAMIC(CVexalorApp, CWinApp)

BEGIN_MESSAGE_MAP(CVexalorApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW_PROJECT, OnNewProjectCmd)
    ON_COMMAND(ID_FILE_NEW, OnNewProjectCmd)
    ON_COMMAND(ID_FILE_NEW_TEXT, OnNewText)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_SAVE_PROJECT, OnSaveProjectCmd)
    ON_COMMAND(ID_FILE_SAVE_PROJECT_AS, OnSaveProjectAsCmd)
    ON_COMMAND(ID_FILE_CLOSE_PROJECT, OnCloseProjectCmd)
    ON_COMMAND(ID_FILE_SAVE_ALL, OnSaveAll)
    ON_COMMAND_RANGE(ID_FILE_MRU_PROJECT1, ID_FILE_MRU_PROJECT4, OnOpenRecentProject)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, OnOpenRecentFile)
    ON_COMMAND_RANGE(ID_HIDE_DECLARATIONS, ID_HIDE_OPERATORS, OnHideOption)
    ON_COMMAND(ID_PROJECT_METHOD_BODIES, OnAnalyzeMethodBodies)
    ON_COMMAND(ID_PROJECT_SEARCH_LIBRARIES, OnSearchInLibraries)
    ON_COMMAND(ID_PROJECT_ANALYZE, OnAnalyzeModule)
    ON_COMMAND(ID_PROJECT_STOP, OnStopAnalysis)
    ON_COMMAND(ID_PROJECT_EXPORT, OnExport)
    ON_COMMAND(ID_PROJECT_FIND_ENTITY, OnFindEntity)
    ON_COMMAND(ID_PROJECT_DELETE_NODE, OnDeleteNode)
    ON_COMMAND(ID_PROJECT_RENAME_NODE, OnRenameNode)
    ON_COMMAND(ID_APP_ABOUT, OnAbout)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_PROJECT, OnUpdateProjectOpen)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_PROJECT_AS, OnUpdateProjectOpen)
    ON_UPDATE_COMMAND_UI(ID_FILE_CLOSE_PROJECT, OnUpdateProjectOpen)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_PROJECT1, OnUpdateRecentProject)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFile)
    ON_UPDATE_COMMAND_UI_RANGE(ID_HIDE_DECLARATIONS, ID_HIDE_OPERATORS, OnUpdateHideOption)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_METHOD_BODIES, OnUpdateAnalyzeMethodBodies)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_SEARCH_LIBRARIES, OnUpdateSearchInLibraries)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_ANALYZE, OnUpdateAnalyzeModule)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_STOP, OnUpdateStopAnalysis)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_EXPORT, OnUpdateExport)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_DELETE_NODE, OnUpdateDeleteNode)
    ON_UPDATE_COMMAND_UI(ID_PROJECT_RENAME_NODE, OnUpdateRenameNode)
END_MESSAGE_MAP()

namespace {

// A null or empty path is no match, and neither is one that stat cannot reach for whatever reason;
// FileIsThere is more lenient there.
bool FileMatches(const char* path)
{
    struct stat st{};
    return path && *path && ::stat(path, &st) == 0;
}

// Only a path that leads nowhere is not found: one the system will not
// search (a folder the user may not enter) is opened, which says why.
bool FileIsThere(const char* path)
{
    struct stat st{};
    return path && *path && (::stat(path, &st) == 0 || (errno != ENOENT && errno != ENOTDIR));
}

constexpr const char* kDuringAnalysis = "Cannot save project during analysis.";

} // namespace

BOOL IsProjectFileName(LPCTSTR lpszPath)
{
    // The case of the extension does not matter: "a.VXL" has length 5, so the comparison starts at
    // offset 1 and matches. Null counts as length 0 and is refused before any pointer arithmetic.
    const size_t n = lpszPath ? std::strlen(lpszPath) : 0;
    return n >= 4 && strcasecmp(lpszPath + n - 4, ".vxl") == 0;
}

CVexalorApp* VxlGetApp() { return dynamic_cast<CVexalorApp*>(AfxGetApp()); }

CVexalorApp::CVexalorApp() : CWinApp("Vexalor")
{
    RegisterPrivNodes();
    RegisterAnalyserNodes();
    char exe[4096] = {};
    // readlink writes no terminating zero. The buffer starts zeroed and one byte is held back, so
    // the path is terminated even when it is cut off.
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        m_strProgramPath = CString(exe);
        // The folder is kept without its final slash: "/opt/x/app" has its last slash at offset 6
        // and gives "/opt/x".
        const char* slash = std::strrchr(exe, '/');
        m_strProgramFolder = slash ? CString(exe, int(slash - exe)) : CString();
    }
}

CVexalorApp::~CVexalorApp()
{
    // A worker still running is cancelled and joined before the tree it uses goes.
    m_pRunningAnalysis.reset();
    m_pEndedAnalysis.reset();
    m_pFinder.reset();
    m_pRoot.reset();
}

// Null before the main window exists and after a failed start, so callers test the result.
CMainFrame* CVexalorApp::GetMainFrame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

BOOL CVexalorApp::InitInstance()
{
    // Must come before the recent lists are read, because the key decides where the profile
    // holding them is kept.
    SetRegistryKey("Morvent");
    m_pRecentProjects = std::make_unique<CRecentFileList>(1, "Recent Project List", "Project%d", 4);
    m_pRecentProjects->ReadList();
    LoadStdProfileSettings(4);

    // The pointer is kept because the questions about edit windows and their closing go to this
    // template alone, not to the project template added next.
    m_pTextTemplate = new CMultiDocTemplate(IDR_TEXTTYPE, RUNTIME_CLASS(CTextEditDoc), RUNTIME_CLASS(CChildFrame),
                                            RUNTIME_CLASS(CTextEditView));
    AddDocTemplate(m_pTextTemplate);
    AddDocTemplate(new CMultiDocTemplate(IDR_PROJECTTYPE, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CChildFrame),
                                         RUNTIME_CLASS(CTextEditView)));

    auto* frame = new CMainFrame;
    // Set before LoadFrame so that GetMainFrame already works for code called while the frame is
    // being built; a failed load takes it back.
    m_pMainWnd = frame;
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) {
        m_pMainWnd = nullptr;
        return FALSE;
    }
    frame->DragAcceptFiles(TRUE);
    // The menu bar arrived after the bars were laid out: lay them out in what is left.
    frame->RecalcLayout();

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo)) return FALSE;
    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    return TRUE;
}

int CVexalorApp::ExitInstance()
{
    if (m_pRecentProjects) {
        // Written while the list still exists; once it is released, AddToRecentProjects does
        // nothing.
        m_pRecentProjects->WriteList();
        m_pRecentProjects.reset();
    }
    // The workers go before the finder and the tree, as in the destructor, which then finds these
    // pointers already empty.
    m_pRunningAnalysis.reset();
    m_pEndedAnalysis.reset();
    m_pFinder.reset();
    m_pRoot.reset();
    m_pPlaceholder.reset();
    if (m_pRecentFileList) m_pRecentFileList->WriteList();
    return CWinApp::ExitInstance();
}

CDocument* CVexalorApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    // Project files are taken out here, before the document templates see them. The caller still
    // expects a document, so one empty placeholder, made on first use, stands for every project
    // opened; null reports that opening failed.
    if (IsProjectFileName(lpszFileName)) {
        if (!OpenProject(lpszFileName)) return nullptr;
        if (!m_pPlaceholder) m_pPlaceholder = std::make_unique<CDocument>();
        return m_pPlaceholder.get();
    }
    return CWinApp::OpenDocumentFile(lpszFileName);
}

VxlProject* CVexalorApp::GetProjectNode() const
{
    // Only the first child of the root counts. The result is null without a project or when that
    // child is of another kind.
    VxlNode* first = m_pRoot ? m_pRoot->GetFirstChild() : nullptr;
    return first && first->GetKind() == VXL_K_PROJECT ? static_cast<VxlProject*>(first) : nullptr;
}

// A worker object may exist without running, so the pointer alone does not answer this.
BOOL CVexalorApp::IsAnalysisRunning() const { return m_pRunningAnalysis && m_pRunningAnalysis->IsRunning(); }

BOOL CVexalorApp::OpenProject(LPCTSTR lpszPath)
{
    if (!FileIsThere(lpszPath)) {
        AfxMessageBox(CString(lpszPath) + " not found.", MB_ICONWARNING);
        return FALSE;
    }
    // Read before the open project is closed: a file that cannot be read
    // leaves it as it was.
    CString reason;
    std::unique_ptr<VxlNode> root;
    // Taken before the read: a file changed while it is read counts as changed.
    const CFileStamp stamp = AfxGetFileStamp(lpszPath);
    {
        // The inner block ends the wait cursor before the message box below can appear.
        CWaitCursor wait;
        root = ReadProjectFile(lpszPath, reason);
    }
    if (!root) {
        AfxMessageBox(CString("Could not open project.\n") + reason, MB_ICONWARNING);
        return FALSE;
    }
    // The new tree is complete in memory by now, so a refusal here drops it and leaves the open
    // project alone. After this call the former project is gone.
    if (!ReplaceProjectAndEditWindows()) return FALSE;
    CMainFrame* frame = GetMainFrame();
    if (frame) frame->SetMessageText("Opening project...");
    CWaitCursor wait;
    m_strProjectPath = lpszPath;
    // The stamp has a path of its own because Save As changes m_strProjectPath before anything is
    // written. OnSaveProject compares stamps only when both paths name the same file.
    m_strStampPath = lpszPath;
    m_projectStamp = stamp;
    m_pRoot = std::move(root);
    m_pFinder = std::make_unique<MethodBodyFinder>();
    VxlNode* first = m_pRoot->GetFirstChild();
    // A tree without a project node gets one, and the root's children move under it;
    // GetProjectNode can then be dereferenced below. The new node joins the root only after the
    // loop has emptied it, since otherwise it would in turn be moved into itself.
    if (!first || first->GetKind() != VXL_K_PROJECT) {
        auto* project = new VxlProject;
        while (VxlNode* child = m_pRoot->GetFirstChild()) project->AppendChild(m_pRoot->RemoveChild(child));
        m_pRoot->AppendChild(project);
    }
    // Folders that are not here cannot serve the analysis: they are named,
    // and stay in the project for the machines that have them.
    const std::vector<std::string> missing = MissingFolders(*GetProjectNode());
    const std::vector<std::string> missingModules = MissingModuleFiles(*GetProjectNode());
    // Needs the path and the tree in place: the title is made from the path, and without a root it
    // is not set at all.
    SetModified(FALSE);
    // What a save of this project that was killed left beside it goes now,
    // and the user hears that the changes of that save are not there.
    const bool undone = RemoveProjectSaveLeftovers(lpszPath);
    // The frame gets a bare pointer and the tree stays owned here, which is why DiscardProject
    // later passes it null.
    if (frame) frame->SetProject(m_pRoot.get(), FALSE);
    AddToRecentProjects(lpszPath);
    if (frame) frame->ShowIdleText();
    if (undone) AfxMessageBox(InterruptedSaveText(lpszPath, false).c_str(), MB_ICONWARNING);
    if (!missing.empty()) {
        CString text = "These include folders of the project do not exist on this machine; the project keeps "
                       "them, and each analysis leaves them out:";
        for (const std::string& dir : missing) text += CString("\n") + dir.c_str();
        AfxMessageBox(text, MB_ICONWARNING);
    }
    if (!missingModules.empty()) {
        CString text = "The files of these modules of the project were not found; the project keeps them, and "
                       "a double click on one asks where its file lies now:";
        // A project moved from another machine may miss thousands: the first ten are named.
        constexpr size_t kNamed = 10;
        for (size_t i = 0; i < missingModules.size() && i < kNamed; ++i)
            text += CString("\n") + missingModules[i].c_str();
        // With 25 missing modules, ten are listed and the last line reads "(15 more)"; with
        // exactly ten there is no such line.
        if (missingModules.size() > kNamed)
            text += CString("\n(") + std::to_string(missingModules.size() - kNamed).c_str() + " more)";
        AfxMessageBox(text, MB_ICONWARNING);
    }
    return TRUE;
}

BOOL CVexalorApp::OnNewProject()
{
    // This also empties the project path, so the title reads "Untitled" and the first save goes to
    // OnSaveProjectAs.
    if (!ReplaceProjectAndEditWindows()) return FALSE;
    m_pFinder = std::make_unique<MethodBodyFinder>();
    m_pRoot = std::make_unique<VxlNode>();
    auto* project = new VxlProject;
    // OnSaveProjectAs compares with this exact name to see whether the project may take the name
    // of its file.
    project->Rename("Untitled");
    m_pRoot->AppendChild(project);
    SetModified(FALSE);
    if (CMainFrame* frame = GetMainFrame()) frame->SetProject(m_pRoot.get(), TRUE);
    return TRUE;
}

BOOL CVexalorApp::OnSaveProject()
{
    if (IsAnalysisRunning()) {
        AfxMessageBox(kDuringAnalysis, MB_ICONWARNING);
        return FALSE;
    }
    if (!m_pRoot) return FALSE;
    // OnSaveProjectAs sets the path and calls back into this method, which then passes this line
    // and writes.
    if (m_strProjectPath.IsEmpty()) return OnSaveProjectAs();
    // Another window's or program's save since this one read or wrote the
    // file is not overwritten without asking; No keeps the changes here.
    if (AfxComparePath(m_strProjectPath, m_strStampPath) && AfxChangedOnDisk(m_strProjectPath, m_projectStamp) &&
        !AfxAskOverwriteChanged({m_strProjectPath}))
        return FALSE;
    CMainFrame* frame = GetMainFrame();
    if (frame) frame->SetMessageText("Saving project...");
    // The node changes before the write, so OnSaveProjectAs has to put the former folder back when
    // the save fails.
    if (VxlProject* project = GetProjectNode()) project->SetProjectFolder(m_strProjectPath);
    // A temporary that a killed save left in this place goes first.
    if (RemoveProjectSaveLeftovers(m_strProjectPath))
        AfxMessageBox(InterruptedSaveText(m_strProjectPath, true).c_str(), MB_ICONINFORMATION);
    std::string reason;
    const bool written = WriteProject(m_strProjectPath, reason);
    if (frame) frame->ShowIdleText();
    // A failed write leaves the modified flag alone, so closing the project still asks about its
    // changes.
    if (!written) {
        AfxMessageBox(CString("Could not save project.\n") + reason.c_str(), MB_ICONWARNING);
        return FALSE;
    }
    // Path and stamp are renewed together and only after a successful write. The window's own save
    // therefore does not count as a foreign change at the next one.
    m_strStampPath = m_strProjectPath;
    m_projectStamp = AfxGetFileStamp(m_strProjectPath);
    SetModified(FALSE);
    return TRUE;
}

BOOL CVexalorApp::WriteProject(const CString& strPath, std::string& reason)
{
    CWaitCursor wait;
    // VxlOptions is shared by the whole program, so the added flag holds for this write only and
    // the former value returns afterwards, whether or not the write succeeded. m_pRoot must not be
    // null; OnSaveProject has tested that.
    const uint32_t saved = VxlOptions;
    VxlOptions |= VXL_O_ALLCHILDREN;
    const bool ok = WriteProjectFile(*m_pRoot, strPath.GetString(), &reason);
    VxlOptions = saved;
    return ok;
}

BOOL CVexalorApp::OnSaveProjectAs()
{
    if (IsAnalysisRunning()) {
        AfxMessageBox(kDuringAnalysis, MB_ICONWARNING);
        return FALSE;
    }
    VxlProject* project = GetProjectNode();
    if (!project) return FALSE;
    CFileDialog dlg(FALSE, "vxl", project->GetName() ? project->GetName() : "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Project Files (.vxl)|*.vxl|All Files (*.*)|*.*|", m_pMainWnd);
    if (dlg.DoModal() != IDOK) return FALSE;
    const CString title = dlg.GetFileTitle();
    const BOOL wasModified = m_bModified;
    // A copy, because OnSaveProject replaces the folder in the node. The optional keeps a node
    // with no folder apart from one whose folder is an empty string.
    const std::optional<std::string> formerFolder =
        project->GetProjectFolder() ? std::optional<std::string>(project->GetProjectFolder()) : std::nullopt;
    auto rename = [&](const CString& name) {
        if (CMainFrame* frame = GetMainFrame())
            frame->GetBrowser().RenameRootItem(name);
        else
            project->Rename(name);
    };
    // Only a project without a path that is still called "Untitled" takes the file's title: saved
    // as engine.vxl it becomes "engine". A project with a name of its own keeps it.
    const bool named = m_strProjectPath.IsEmpty() && !title.IsEmpty() && project->GetName() &&
                       std::strcmp(project->GetName(), "Untitled") == 0;
    if (named) rename(title);
    m_strProjectPath = dlg.GetPathName();
    if (OnSaveProject()) {
        AddToRecentProjects(m_strProjectPath);
        return TRUE;
    }
    m_strProjectPath.Empty();
    // Nothing was saved there: the project node keeps its name and folder.
    if (GetProjectNode() == project) {
        project->SetString(project->m_secondName, formerFolder ? formerFolder->c_str() : nullptr);
        if (named) {
            rename("Untitled");
            // Puts back the flag from before the dialog and rebuilds the title, which reads
            // "Untitled" again now that the path is empty.
            SetModified(wasModified);
        }
    }
    return FALSE;
}

BOOL CVexalorApp::CloseProject()
{
    if (!QueryCloseProject()) return FALSE;
    DiscardProject();
    return TRUE;
}

BOOL CVexalorApp::QueryCloseProject()
{
    // Comes before the save question, as the save would be refused for the same reason.
    if (IsAnalysisRunning()) {
        AfxMessageBox(kDuringAnalysis, MB_ICONWARNING);
        return FALSE;
    }
    if (m_bModified && m_pRoot) {
        switch (AfxMessageBox("Save changes to project?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDYES:
            if (!OnSaveProject()) return FALSE;
            break;
        case IDCANCEL: return FALSE;
        // No gives the changes up, but the flag stays set until DiscardProject. If the user
        // cancels at a later question, the project is still open and still marked as modified.
        default: break;
        }
    }
    return TRUE;
}

void CVexalorApp::DiscardProject()
{
    // A project of a million entities takes a moment to free.
    CWaitCursor wait;
    // Nothing is asked from here on, so callers go through QueryCloseProject first.
    CMainFrame* frame = GetMainFrame();
    if (frame) frame->SetMessageText("Closing active project...");
    // An ended worker's object goes before the tree it pointed into.
    m_pEndedAnalysis.reset();
    m_pRunningAnalysis.reset();
    m_pFinder.reset();
    // The browser's items go first, all at once, then the entities they showed.
    if (frame) frame->GetBrowser().GetTree().FillTree(nullptr);
    m_pRoot.reset();
    m_strProjectPath.Empty();
    m_strStampPath.Empty();
    m_projectStamp = CFileStamp();
    // With the root gone this clears the flag and returns before it touches the title.
    SetModified(FALSE);
    if (frame) {
        frame->SetProject(nullptr, FALSE);
        frame->ShowIdleText();
    }
}

BOOL CVexalorApp::CloseAllEditWindows()
{
    const EditWindowsAnswer answer = QueryCloseEditWindows();
    if (answer == EditWindowsAnswer::Cancel) return FALSE;
    // Close is answered only when the template exists, so the pointer needs no test here.
    if (answer == EditWindowsAnswer::Close) m_pTextTemplate->CloseAllDocuments(FALSE);
    return TRUE;
}

CVexalorApp::EditWindowsAnswer CVexalorApp::QueryCloseEditWindows()
{
    // Without an open text window there is nothing to ask, and Keep lets the caller go on.
    if (!m_pTextTemplate || !m_pTextTemplate->GetFirstDocPosition()) return EditWindowsAnswer::Keep;
    switch (AfxMessageBox("Do you want to close all edit windows?", MB_YESNOCANCEL)) {
    case IDYES:
        // Edited text is offered for saving first; Cancel keeps every window.
        return m_pTextTemplate->SaveAllModified() ? EditWindowsAnswer::Close : EditWindowsAnswer::Cancel;
    case IDCANCEL: return EditWindowsAnswer::Cancel;
    default: return EditWindowsAnswer::Keep;
    }
}

BOOL CVexalorApp::ReplaceProjectAndEditWindows()
{
    // Both questions come before anything is closed, so a Cancel at the second one keeps the
    // project too. A save agreed to at the first has been written by then.
    if (!QueryCloseProject()) return FALSE;
    const EditWindowsAnswer answer = QueryCloseEditWindows();
    if (answer == EditWindowsAnswer::Cancel) return FALSE;
    DiscardProject();
    if (answer == EditWindowsAnswer::Close) m_pTextTemplate->CloseAllDocuments(FALSE);
    return TRUE;
}

BOOL CVexalorApp::CloseProjectForExit()
{
    if (!QueryCloseProject()) return FALSE;
    // The text windows are asked about while the project is still whole; a Cancel there stops the
    // exit with the project open.
    if (!SaveAllModified()) return FALSE;
    DiscardProject();
    return TRUE;
}

void CVexalorApp::ImportDependencyFile(LPCTSTR lpszPath)
{
    VxlProject* project = GetProjectNode();
    if (!project || !FileMatches(lpszPath)) return;
    std::string base = lpszPath;
    // The name runs from the last slash to the first dot after it: "/src/net.core.dep" gives
    // "net", and the node is called "net Visual C++ Project".
    const size_t slash = base.find_last_of('/');
    base = slash == std::string::npos ? std::string() : base.substr(slash + 1);
    const size_t dot = base.find('.');
    base = dot == std::string::npos ? std::string() : base.substr(0, dot);
    auto node = std::make_unique<VxlVcProject>(lpszPath);
    node->Rename((base + " Visual C++ Project").c_str());
    // The tree takes over ownership of the node.
    project->AppendChild(node.release());
    if (CMainFrame* frame = GetMainFrame()) frame->SendMessage(WM_VXL_REFRESH);
}

void CVexalorApp::SetModified(BOOL bModified)
{
    // Stored before the test for a root, so that the flag can be cleared when no project is open.
    m_bModified = bModified;
    if (!m_pRoot) return;
    CString text;
    if (!m_strProjectPath.IsEmpty()) {
        // "/home/u/a.vxl" with changes shows as "a.vxl *". Without a slash ReverseFind gives -1,
        // and Mid(0) takes the whole path.
        const int slash = m_strProjectPath.ReverseFind('/');
        text = m_strProjectPath.Mid(slash + 1);
    } else {
        text = "Untitled";
    }
    if (bModified && !text.IsEmpty()) text += " *";
    if (CMainFrame* frame = GetMainFrame()) frame->SetTitleText(text);
}

void CVexalorApp::AddToRecentProjects(LPCTSTR lpszPath)
{
    if (m_pRecentProjects) m_pRecentProjects->Add(lpszPath);
}

void CVexalorApp::AddModuleToProject(LPCTSTR lpszPath)
{
    if (CMainFrame* frame = GetMainFrame()) frame->GetBrowser().AddModule(lpszPath);
}

std::string CVexalorApp::GetProgramFolder() { return m_strProgramFolder.GetString(); }

std::vector<std::string> CVexalorApp::GetIncludeDirectories()
{
    std::vector<std::string> out;
    // The list may not exist yet, in which case the result is empty.
    if (m_pDirList)
        for (int i = 0; i < m_pDirList->GetSize(); ++i) out.emplace_back(m_pDirList->GetAt(i).GetString());
    return out;
}

void CVexalorApp::OnAnalysisEnded(CAnalysisThread* thread)
{
    // Called on the user-interface thread from inside the worker's last call:
    // the pointer is cleared now, the object joined and freed once that call
    // has returned.
    if (m_pRunningAnalysis.get() == thread) m_pEndedAnalysis = std::move(m_pRunningAnalysis);
    // From the move above on, IsAnalysisRunning says no, so saving and closing are allowed again
    // even though the ended worker has not been joined.
    if (CMainFrame* frame = GetMainFrame()) {
        frame->StopStatusTimer();
        CString idle;
        frame->GetMessageString(IDS_IDLE, idle);
        frame->SetMessageText(idle);
        // Posted rather than sent, so that it is handled from the message loop and not inside the
        // worker's call.
        frame->PostMessage(WM_VXL_ENDED);
    }
}

void CVexalorApp::ReleaseAnalyses()
{
    // reset clears the pointer before it destroys the worker. Should OnAnalysisEnded still arrive
    // meanwhile, it finds no match and does not take over an object that is being destroyed.
    m_pRunningAnalysis.reset();
    ReapEndedAnalysis();
}

void CVexalorApp::ReapEndedAnalysis()
{
    if (m_pEndedAnalysis) m_pEndedAnalysis->Join();
    m_pEndedAnalysis.reset();
}

BOOL CVexalorApp::StartAnalysis(const CString& strSource, const CString& strMacros, const CString& strDirs,
                                uintptr_t hModuleItem, VxlNode* pModule)
{
    CMainFrame* frame = GetMainFrame();
    if (!frame) return FALSE;
    // Joins and frees the previous worker first, so the slot is empty when OnAnalysisEnded moves
    // the new one into it.
    ReapEndedAnalysis();
    // The texts are copied by length into strings of the worker's own, so it shares no buffer with
    // the caller. pModule goes over as a bare pointer; QueryCloseProject refuses while the worker
    // runs, which keeps the node's tree from being closed under it.
    m_pRunningAnalysis = std::make_unique<CAnalysisThread>(
        *this, *frame, std::string(strSource.GetString(), size_t(strSource.GetLength())),
        std::string(strMacros.GetString(), size_t(strMacros.GetLength())),
        std::string(strDirs.GetString(), size_t(strDirs.GetLength())), hModuleItem, pModule);
    // A worker that did not start is dropped at once, and the status timer, which OnAnalysisEnded
    // would stop, is not started for it.
    if (!m_pRunningAnalysis->Start()) {
        m_pRunningAnalysis.reset();
        return FALSE;
    }
    frame->StartStatusTimer();
    return TRUE;
}
