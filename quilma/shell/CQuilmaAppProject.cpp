// The project lifecycle: new, open, save and close.

#include "quilma/shell/CQuilmaApp.h"

#include "quilma/shell/automation/AutomationHandles.h"
#include "quilma/shell/CStdioFileDoc.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "framework/core/PathUtil.h"
#include "framework/ui/CCommandLineInfo.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMDIFrameWnd.h"
#include "framework/ui/ChangedOnDisk.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/ShellFolders.h"
#include "framework/system/RecentFileList.h"
#include "quilma/codegen/CodeGenOptionsFile.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/DesignPatternsManager.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/CDiskFile.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/Project.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMProjectLib.h"
#include "quilma/kernel/StereotypeManager.h"
#include "quilma/shell/BusyWork.h"
#include "quilma/shell/MainFrameCalls.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CProjectBar.h"
#include "quilma/shell/ProjectFileSaver.h"
#include "quilma/shell/ProjectLocationDialog.h"
#include "quilma/shell/ShellStrings.h"
#include "quilma/shell/StartupSteps.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{

BOOL g_projectClosing = FALSE;

// The kernel generates with these options until others are chosen.
void GiveOptions(QLMKernelInterface& kernel, const CodeGenOptions& options)
{
    kernel.SetInvariantMode(options.invariantMode);
    kernel.SetMfcProject(options.mfcProject);
    kernel.SetBuildKind(options.buildKind);
}

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

bool IsRegularFile(const CString& path)
{
    std::error_code ec;
    return fs::is_regular_file(fs::path(path.GetString()), ec);
}

// The box of a project file that cannot be opened: the standing words, then
// the file, shortened in the middle, and the system's reason.
void ShowCannotRead(const CFileException& error, const CString& path)
{
    CFileException named(error);
    named.m_strFileName = AfxShortenPathForMessage(path);
    AfxMessageBox(LoadText(IDS_CANNOT_READ_PROJECT) + "\n\n" + named.GetErrorMessage(), MB_ICONERROR);
}

// Whether the file opens and gives its first byte (an empty file does).
bool CanRead(const CString& path)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error))
        return false;
    try
    {
        char byte = 0;
        file.Read(&byte, 1);
    }
    catch (CException&)
    {
        return false;
    }
    return true;
}

// What an open did about a save that was interrupted before it: nothing to
// do, finished a committed one, could not finish it, undid one that was not.
enum class InterruptedSave
{
    None,
    Finished,
    NotFinished,
    Undone,
};

// The output window's line about it, naming the project file.
void NoteInterruptedSave(CWnd* mainWnd, InterruptedSave what, const CString& path)
{
    if (what == InterruptedSave::None)
        return;
    const CString shown = AfxShortenPathForMessage(path);
    CString text;
    switch (what)
    {
    case InterruptedSave::Finished:
        text.Format("The last save of project %s was interrupted after all of it was written: the open finished it, "
                    "and the project is as that save wrote it.",
                    shown.GetString());
        QlmAddOutputInformation(mainWnd, text, 0, 0);
        break;
    case InterruptedSave::NotFinished:
        text.Format("The last save of project %s was interrupted after all of it was written, and the open could "
                    "not finish it: some of its files could not be put in place. The next open or save tries again.",
                    shown.GetString());
        QlmAddOutputError(mainWnd, text, 0, 0);
        break;
    default:
        text.Format("The last save of project %s was interrupted before all of it was written: the open undid it, "
                    "and the project is as it was saved before, without the changes of that save.",
                    shown.GetString());
        QlmAddOutputError(mainWnd, text, 0, 0);
        break;
    }
    QlmShowOutput(mainWnd);
}

} // namespace

BOOL CQuilmaApp::IsProjectClosing()
{
    return g_projectClosing;
}

void CQuilmaApp::UpdateMainTitle(BOOL withProject)
{
    const CString name = m_kernel->GetProjectName();
    QlmUpdateMainTitle(m_pMainWnd, withProject ? &name : nullptr);
}

// ---- new and open --------------------------------------------------------------------------------

void CQuilmaApp::OnNewProject()
{
    if (!CloseProject())
        return;
    CStringArray arguments;
    arguments.Add("new");
    arguments.Add(m_projectManager.GetDefaultName());
    m_kernel->NewProject(arguments);
    // A new project generates with the defaults until options are chosen for it.
    GiveOptions(*m_kernel, CodeGenOptions{});
    CGraficDoc* moduleDiagram = NewModuleDiagram();
    if (moduleDiagram != nullptr)
    {
        moduleDiagram->SetElementId(m_kernel->GetRootModule());
        UpdateFrameTitles(moduleDiagram);
    }
    UpdateMainTitle(TRUE);
    if (!LoadPredefinedTypes())
    {
        CloseProject();
        return;
    }
    DesignPatternsManager::LoadDesignPatterns();
    CreatePredefinedStereotypes();
    ASSERT(moduleDiagram != nullptr && moduleDiagram->GetFirstViewPosition() != nullptr);
    if (moduleDiagram != nullptr)
    {
        POSITION pos = moduleDiagram->GetFirstViewPosition();
        CView* view = pos != nullptr ? moduleDiagram->GetNextView(pos) : nullptr;
        if (CFrameWnd* frame = view != nullptr ? view->GetParentFrame() : nullptr)
            frame->ActivateFrame();
    }
    QlmCascadeWindows(m_pMainWnd);
    UpdateMainTitle(TRUE);
    // What a new project is made of (its diagram, the libraries' diagrams
    // laid out) is no change of the user's: closing it asks nothing.
    for (CDocument* document : GetOpenDocuments())
        document->SetModifiedFlag(FALSE);
}

void CQuilmaApp::OnOpenProject()
{
    if (!CloseProject())
        return;
    CFileDialog dialog(TRUE, "prj", "*.prj", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LoadText(IDS_PROJECT_FILTER),
                       m_pMainWnd);
    const CString start = OpenProjectFolder();
    dialog.m_ofn.lpstrInitialDir = start.GetString();
    if (dialog.DoModal() == IDOK)
        OpenProjectFile(dialog.GetPathName());
}

CString CQuilmaApp::OpenProjectFolder() const
{
    // The folder of the project opened or saved last that is still there.
    std::error_code ec;
    for (int i = 0; m_pRecentFileList && i < m_pRecentFileList->GetSize(); ++i)
    {
        const CString& path = (*m_pRecentFileList)[i];
        const CString folder = AfxGetFolder(path);
        if (IsProjectFileName(path) && !folder.IsEmpty() && fs::is_directory(fs::path(folder.GetString()), ec))
            return folder;
    }
    return AfxGetHomeFolder().c_str();
}

void CQuilmaApp::ReadDiskFiles(CArchive& ar)
{
    FreeDiskFiles();
    std::set<std::string> names;
    // Every entry the read makes is freed here unless kept, once: an archive
    // may name one object several times, and a read may fail halfway
    // through one.
    std::vector<CObject*> made;
    std::set<CDiskFile*> read, kept;
    try
    {
        ar.ListCreated(RUNTIME_CLASS(CDiskFile), &made);
        const DWORD_PTR count = ar.ReadCount();
        for (DWORD_PTR i = 0; i < count; ++i)
        {
            auto* entry = static_cast<CDiskFile*>(ar.ReadObject(RUNTIME_CLASS(CDiskFile)));
            if (entry == nullptr || !read.insert(entry).second)
                continue;
            // Only plain names inside the project folder, each file once; the
            // others are never opened, written or deleted. A later entry of a
            // key stays too: a diagram of its element made while the first
            // could not be read, so that neither file leaves the list.
            if (!CDiskFile::IsPlainFileName(entry->GetFileName()) ||
                !names.insert(entry->GetFileName().GetString()).second)
                continue;
            m_diskFiles.AddTail(entry);
            kept.insert(entry);
        }
        ar.ListCreated(nullptr, nullptr);
    }
    catch (...)
    {
        ar.ListCreated(nullptr, nullptr);
        m_diskFiles.RemoveAll();
        for (CObject* entry : made)
            delete entry;
        throw;
    }
    for (CObject* entry : made)
        if (kept.count(static_cast<CDiskFile*>(entry)) == 0)
            delete entry;
}

namespace
{
// The share of the progress bar that the read of the project file fills.
constexpr int kReadingPart = 60;

// The project file, telling how far its read has come as the progress.
class ProgressFile : public CFile
{
public:
    BOOL Open(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override
    {
        if (!CFile::Open(lpszFileName, nOpenFlags, pError))
            return FALSE;
        m_length = GetLength();
        m_read = 0;
        return TRUE;
    }
    UINT Read(void* lpBuf, UINT nCount) override
    {
        const UINT got = CFile::Read(lpBuf, nCount);
        m_read += got;
        if (m_length > 0)
            BusyWork::SetProgress(int(std::min<ULONGLONG>(m_read, m_length) * 100 / m_length));
        return got;
    }

private:
    ULONGLONG m_length = 0;
    ULONGLONG m_read = 0;
};
} // namespace

BOOL CQuilmaApp::CheckProjectReadable(LPCTSTR lpszPath)
{
    CFile file;
    CFileException error;
    if (!file.Open(lpszPath, CFile::modeRead | CFile::shareDenyWrite, &error))
    {
        ShowCannotRead(error, lpszPath);
        return FALSE;
    }
    file.Close();
    return TRUE;
}

BOOL CQuilmaApp::OpenProjectFile(LPCTSTR lpszPath)
{
    // A path of this file system: a "\" in it is part of a name.
    const CString path(lpszPath);
    const CString folder = AfxGetFolder(path);
    const CString fileName = AfxGetFileName(path);
    const CString name = fileName.GetLength() >= 4 ? fileName.Left(fileName.GetLength() - 4) : CString();
    m_kernel->SetProjectDir(folder);
    m_kernel->SetProjectName(name);

    // A save that a crash interrupted after committing it is finished first,
    // so the project reads as that save wrote it.
    InterruptedSave interrupted = InterruptedSave::None;
    if (ProjectFileSaver::HasCommitted(folder, fileName))
        interrupted = ProjectFileSaver::FinishCommitted(folder, fileName) ? InterruptedSave::Finished
                                                                          : InterruptedSave::NotFinished;
    // A large project takes seconds: the busy cursor and the progress show,
    // the window painted where the dialog was; the boxes come after it.
    std::optional<BusyWork> busy(std::in_place);
    ProgressFile file;
    CFileException openError;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &openError))
    {
        busy.reset();
        ShowCannotRead(openError, path);
        return FALSE;
    }
    const CFileStamp stamp = AfxGetFileStamp(file.m_hFile);
    // The path as opened: names compare exactly here, so "X.PRJ" is not "X.prj"
    // (and, its extension not being "prj", it stays out of the list).
    AddToRecentFileList(path);
    BOOL loaded = FALSE;
    CString failure; // what was wrong with the file, naming it
    try
    {
        // The file read takes most of the bar, its diagrams the rest.
        BusyWork::Part reading(0, kReadingPart);
        CArchive ar(&file, CArchive::load);
        ar.m_strFileName = path;
        loaded = m_kernel->LoadProject(ar);
        if (loaded)
            ReadDiskFiles(ar);
        ar.Close();
    }
    catch (CException& e)
    {
        loaded = FALSE;
        failure = AfxReadFailureText(e, path);
    }
    catch (std::exception&)
    {
        loaded = FALSE;
        failure = AfxReadFailureText(CArchiveException(CArchiveException::generic, path), path);
    }
    file.Close();
    if (!loaded)
    {
        FreeDiskFiles();
        CloseProject();
        busy.reset();
        // The reader's own words; a project whose libraries could not be
        // linked has been reported by the linking already.
        if (!failure.IsEmpty())
            AfxMessageBox(failure, MB_ICONERROR);
        NoteInterruptedSave(m_pMainWnd, interrupted, path);
        return FALSE;
    }
    m_diskFilesFolder = folder;
    m_projectStampPath = path;
    m_projectStamp = stamp;
    // What a save that was cut short left behind goes now, not at the next save.
    std::vector<CString> diagramFiles;
    for (POSITION pos = m_diskFiles.GetHeadPosition(); pos != nullptr;)
        diagramFiles.push_back(static_cast<CDiskFile*>(m_diskFiles.GetNext(pos))->GetFileName());
    if (ProjectFileSaver::RemoveLeftovers(folder, fileName, diagramFiles) && interrupted == InterruptedSave::None)
        interrupted = InterruptedSave::Undone;
    NoteInterruptedSave(m_pMainWnd, interrupted, path);
    ReadCodeGenOptions(folder);
    DesignPatternsManager::LoadDesignPatterns();

    // A project library keeps only its file's name in the project file: each
    // takes its file in again, so that its classes are there once more.
    if (QLMProject* opened = m_kernel->GetProject())
    {
        std::vector<QLMProjectLib*> libraries;
        for (int i = 0; i < int(opened->GetProjectLibs().GetSize()); ++i)
            libraries.push_back(opened->GetProjectLibs()[i]);
        for (QLMProjectLib* library : libraries)
            if (library != nullptr && library->Attach(m_kernel.get()))
                library->Reload();
    }

    OpenDiagramFiles(folder);
    // Nothing may be drawn into the libraries module: its diagrams come back read-only.
    {
        Project opened(CString{});
        opened.Attach(m_kernel.get());
        opened.SetLibrariesDocumentsReadOnly();
        opened.Detach();
    }

    // The predefined types' diagram is hidden (when the project shows it).
    QLMProject* project = m_kernel->GetProject();
    QLMBasicModule* predefined = project != nullptr ? project->GetPredefinedTypesModule() : nullptr;
    CObiectGrafic* symbol = predefined != nullptr ? FindSymbol(predefined->GetId()) : nullptr;
    CView* view = symbol != nullptr ? FindDiagramView(symbol->GetEntityId()) : nullptr;
    if (CFrameWnd* frame = view != nullptr ? view->GetParentFrame() : nullptr)
        frame->ShowWindow(SW_HIDE);

    if (!StereotypeManager::GetInstance()->HasReadOnlyStereotypes())
        CreatePredefinedStereotypes();
    UpdateMainTitle(TRUE);
    m_refreshPending = TRUE;
    return TRUE;
}

void CQuilmaApp::OpenDiagramFiles(const CString& folder)
{
    // Each listed diagram opens once. A file that does not is named with
    // why, and kept: it stays listed and on disk, whatever is saved, and
    // shows again at the next open that can read it.
    m_unreadDiskFiles.clear();
    std::vector<std::pair<QLMKERNELID, CString>> listed;
    for (POSITION pos = m_diskFiles.GetHeadPosition(); pos != nullptr;)
    {
        auto* entry = static_cast<CDiskFile*>(m_diskFiles.GetNext(pos));
        listed.emplace_back(entry->GetKey(), entry->GetFileName());
    }
    BusyWork::Part opening(kReadingPart, 100);
    // A refresh walks the whole model: one for the project, not one per diagram.
    struct Opening
    {
        BOOL& flag;
        const BOOL was;
        ~Opening() { flag = was; }
    } openingDiagrams{m_openingProjectDiagrams, m_openingProjectDiagrams};
    m_openingProjectDiagrams = TRUE;
    std::map<QLMKERNELID, CString> firstOf;
    for (std::size_t i = 0; i < listed.size(); ++i)
    {
        const auto& [key, fileName] = listed[i];
        const CString path = AfxPathJoin(folder, fileName);
        // A later file of an element holds another diagram of it: it stays
        // listed and on disk, and the line says where each layout is.
        if (const auto first = firstOf.emplace(key, fileName); !first.second)
        {
            m_unreadDiskFiles.emplace_back(key, fileName);
            QLMProjectEntity* element = m_kernel->GetProject() != nullptr ? m_kernel->GetEntity(key) : nullptr;
            const CString named = element != nullptr ? element->GetName() : CString("its element");
            CString text;
            text.Format("The diagram file %s holds another diagram of %s (the one shown is %s): it is not shown. "
                        "The file stays in the project as it is, and no save changes or removes it.",
                        AfxShortenPathForMessage(path).GetString(), named.GetString(),
                        first.first->second.GetString());
            QlmAddOutputError(m_pMainWnd, text, 0, int(key));
            QlmShowOutput(m_pMainWnd);
            continue;
        }
        const char* reason = nullptr;
        struct stat status{};
        if (::stat(path.GetString(), &status) != 0)
            reason = errno == ENOENT || errno == ENOTDIR ? "missing" : "unreadable";
        else if (CDocument* document = OpenDocumentFile(path);
                 document == nullptr || IsHandledWithoutDocument(document))
            reason = CanRead(path) ? "damaged" : "unreadable";
        if (reason != nullptr)
        {
            m_unreadDiskFiles.emplace_back(key, fileName);
            CString text;
            text.Format("The diagram file %s is %s: its diagram is not shown. The file stays in the project as it "
                        "is, and no save changes or removes it.",
                        AfxShortenPathForMessage(path).GetString(), reason);
            QlmAddOutputError(m_pMainWnd, text, 0, int(key));
            QlmShowOutput(m_pMainWnd);
        }
        BusyWork::SetProgress(int((i + 1) * 100 / listed.size()));
    }
}

// ---- code-generation options ---------------------------------------------------------------------

void CQuilmaApp::SetCodeGenOptions(int invariantMode, int mfcProject, int buildKind)
{
    GiveOptions(*m_kernel, CodeGenOptions{invariantMode, mfcProject, buildKind});
    m_codeGenOptionsKept = TRUE;
    m_kernel->SetDefaultOptionsNotice(CString());
    if (!m_kernel->GetProjectDir().IsEmpty())
        WriteCodeGenOptions(m_kernel->GetProjectDir());
}

void CQuilmaApp::ReadCodeGenOptions(const CString& folder)
{
    CodeGenOptions options;
    CString why;
    const CodeGenOptionsFile::Outcome outcome = CodeGenOptionsFile::Read(folder, options, why);
    GiveOptions(*m_kernel, options);
    m_codeGenOptionsKept = outcome == CodeGenOptionsFile::Outcome::Read ? TRUE : FALSE;
    // Without the file (a copy made without its dot-files, a project older
    // than the file) the project is told once, where the options are first used.
    CString notice;
    if (outcome == CodeGenOptionsFile::Outcome::None)
        notice.Format("The project keeps no code generation options (%s is missing): the defaults are used until "
                      "options are chosen.",
                      AfxShortenPathForMessage(CodeGenOptionsFile::PathIn(folder)).GetString());
    m_kernel->SetDefaultOptionsNotice(notice);
    if (outcome == CodeGenOptionsFile::Outcome::Unreadable)
    {
        CString text;
        text.Format("The code generation options in %s could not be read (%s): the defaults are used until "
                    "options are chosen again.",
                    AfxShortenPathForMessage(CodeGenOptionsFile::PathIn(folder)).GetString(), why.GetString());
        QlmAddOutputError(m_pMainWnd, text, 0, 0);
        QlmShowOutput(m_pMainWnd);
    }
}

void CQuilmaApp::WriteCodeGenOptions(const CString& folder)
{
    const CodeGenOptions options{m_kernel->GetInvariantMode(), m_kernel->IsMfcProject(), m_kernel->GetBuildKind()};
    CString why;
    if (CodeGenOptionsFile::Write(folder, options, why))
        return;
    CString text;
    text.Format("The code generation options could not be kept in %s (%s).",
                AfxShortenPathForMessage(CodeGenOptionsFile::PathIn(folder)).GetString(), why.GetString());
    QlmAddOutputError(m_pMainWnd, text, 0, 0);
    QlmShowOutput(m_pMainWnd);
}

// ---- save ----------------------------------------------------------------------------------------

void CQuilmaApp::OnUpdateSaveProject(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_kernel->GetProject() != nullptr);
}

BOOL CQuilmaApp::OnSaveProject()
{
    // Without a project there is nothing to save (and nothing the read would take).
    if (m_kernel->GetProject() == nullptr)
        return FALSE;
    if (m_kernel->GetProjectDir().IsEmpty() || m_kernel->GetProjectName().IsEmpty())
        return SaveProjectAs();
    const BOOL saved = SaveProjectFile();
    UpdateMainTitle(TRUE);
    return saved;
}

void CQuilmaApp::OnSaveProjectAs()
{
    SaveProjectAs();
}

BOOL CQuilmaApp::SaveProjectAs()
{
    if (m_kernel->GetProject() == nullptr)
        return FALSE;
    const CString formerFolder = m_kernel->GetProjectDir();
    const CString formerName = m_kernel->GetProjectName();
    QLMProject* project = m_kernel->GetProject();
    const CString formerEntityName = project != nullptr ? project->GetName() : CString();
    if (!AskProjectLocation())
        return FALSE;
    if (!SaveProjectFile())
    {
        // Nothing was written there: the project stays where it was saved
        // before, and the folder made for it goes again when it is empty.
        const CString folder = m_kernel->GetProjectDir();
        std::error_code ec;
        fs::remove(fs::path(AfxPathJoin(folder, "CodeGen").GetString()), ec);
        fs::remove(fs::path(folder.GetString()), ec);
        m_kernel->SetProjectDir(formerFolder);
        m_kernel->SetProjectName(formerName);
        if (project != nullptr && m_kernel->GetProject() == project)
        {
            project->SetName(formerEntityName);
            m_kernel->GetTreeLink().Update(project->GetId(), FALSE);
        }
        UpdateMainTitle(TRUE);
        return FALSE;
    }
    // Only a project that is there is offered again.
    AddToRecentFileList(AfxPathJoin(m_kernel->GetProjectDir(), m_kernel->GetProjectName() + ".prj"));
    UpdateMainTitle(TRUE);
    return TRUE;
}

BOOL CQuilmaApp::AskProjectLocation()
{
    // The name the project has now: renamed in its properties, the project
    // entity holds the new name before the facade does.
    QLMProject* project = m_kernel->GetProject();
    CString name = project != nullptr && !project->GetName().IsEmpty() ? project->GetName() : m_kernel->GetProjectName();
    CString directory = m_kernel->GetProjectDir();
    if (!directory.IsEmpty())
        directory = AfxGetFolder(directory);
    if (!QlmAskProjectLocation(name, directory))
        return FALSE;
    const CString folder = AfxPathJoin(directory, name);
    // The name becomes a folder and a file name: it must stay a plain name.
    if (!CDiskFile::IsPlainFileName(name))
    {
        // The usual words, then the real reason: the disk is not to blame.
        const CString shown = AfxShortenPathForMessage(folder);
        CString text;
        text.Format(IDS_CANNOT_CREATE_DIRECTORY, shown.GetString());
        text += "\n\n" + shown + ": a project's name becomes the name of its folder and may not be empty, \".\" " +
                "or hold \"/\" or \"..\".";
        ShowSaveFailure(text);
        return FALSE;
    }
    // The folder first: a location that cannot be made leaves the project
    // where it was, so that its title and the next save stay true.
    std::error_code ec;
    if (!fs::create_directory(fs::path(folder.GetString()), ec) || ec)
    {
        // The Part's words, then the system's reason.
        const CString shown = AfxShortenPathForMessage(folder);
        CString text;
        text.Format(IDS_CANNOT_CREATE_DIRECTORY, shown.GetString());
        text += "\n\n" + shown + ": " + CString(ec ? ec.message().c_str() : std::strerror(EEXIST)) + ".";
        ShowSaveFailure(text);
        return FALSE;
    }
    m_kernel->SetProjectDir(folder);
    m_kernel->SetProjectName(name);
    if (QLMProject* project = m_kernel->GetProject())
    {
        project->SetName(name);
        // The browser's root item names the project.
        m_kernel->GetTreeLink().Update(project->GetId(), FALSE);
    }
    fs::create_directory(fs::path(AfxPathJoin(folder, "CodeGen").GetString()), ec);
    return TRUE;
}

void CQuilmaApp::ShowSaveFailure(const CString& text)
{
    // One line in the output window: the box's lines joined.
    CString line = text;
    line.Replace("\n\n", " ");
    line.Replace("\n", " ");
    QlmAddOutputError(m_pMainWnd, line, 0, 0);
    QlmShowOutput(m_pMainWnd);
    AfxMessageBox(text, MB_ICONERROR);
}

BOOL CQuilmaApp::SaveProjectFile()
{
    if (m_kernel->GetProject() == nullptr || !CheckProjectBeforeSave())
        return FALSE;
    const CString folder = m_kernel->GetProjectDir();
    const CString projectFile = m_kernel->GetProjectName() + ".prj";
    std::vector<std::pair<QLMKERNELID, CString>> previous;
    if (folder == m_diskFilesFolder)
        for (POSITION pos = m_diskFiles.GetHeadPosition(); pos != nullptr;)
        {
            auto* entry = static_cast<CDiskFile*>(m_diskFiles.GetNext(pos));
            previous.emplace_back(entry->GetKey(), entry->GetFileName());
        }

    // The open project's diagrams of existing elements, in template order.
    std::vector<ProjectFileSaver::Diagram> diagrams;
    for (POSITION pos = GetFirstDocTemplatePosition(); pos != nullptr;)
    {
        CDocTemplate* docTemplate = GetNextDocTemplate(pos);
        CString extension;
        if (!docTemplate->GetDocString(extension, CDocTemplate::filterExt) || extension.IsEmpty())
            extension = "xxx";
        for (POSITION docPos = docTemplate->GetFirstDocPosition(); docPos != nullptr;)
        {
            auto* diagram = dynamic_cast<CGraficDoc*>(docTemplate->GetNextDoc(docPos));
            if (diagram == nullptr || GetLibraryNumber(diagram->GetElementId()) != 0)
                continue;
            QLMProjectEntity* element = m_kernel->GetProject() != nullptr && diagram->GetElementId() != 0
                                            ? m_kernel->GetEntity(diagram->GetElementId())
                                            : nullptr;
            if (element == nullptr)
                continue;
            ProjectFileSaver::Diagram row;
            row.key = diagram->GetElementId();
            row.document = diagram;
            row.elementName = element->GetName();
            row.extension = extension;
            diagrams.push_back(row);
        }
    }
    // The files the open could not read stay listed while their element is
    // there, also beside a new diagram of it written now (which takes a name
    // of its own); none is ever removed. A save into another folder copies
    // each that can be read there as it is; one that cannot stays listed,
    // so that the file put there shows the diagram, and the output window
    // says it was not carried over.
    const bool sameFolder = folder == m_diskFilesFolder;
    ProjectFileSaver saver(folder, previous);
    std::vector<std::pair<QLMKERNELID, CString>> kept, unread;
    std::vector<std::pair<QLMKERNELID, CString>> notCarried;
    for (const auto& [key, fileName] : m_unreadDiskFiles)
    {
        const bool listed = key != 0 && m_kernel->GetEntity(key) != nullptr;
        if (!sameFolder && !listed)
            continue; // stays in the folder it was read from, as it is
        const CString name = sameFolder ? fileName : saver.FreeName(fileName);
        saver.Keep(name);
        kept.emplace_back(key, name);
        if (listed)
            unread.emplace_back(key, name);
        if (sameFolder || !listed)
            continue;
        const CString source = AfxPathJoin(m_diskFilesFolder, fileName);
        struct stat status{};
        const char* reason = nullptr;
        if (::stat(source.GetString(), &status) != 0)
            reason = errno == ENOENT || errno == ENOTDIR ? "missing" : "unreadable";
        else if (!CanRead(source))
            reason = "unreadable";
        if (reason == nullptr)
        {
            saver.Carry(source, name);
            continue;
        }
        CString text;
        text.Format("The diagram file %s is %s: it was not carried over to %s. Its diagram stays in the project "
                    "as %s and shows at the next open once the file is there.",
                    AfxShortenPathForMessage(source).GetString(), reason,
                    AfxShortenPathForMessage(folder).GetString(), name.GetString());
        notCarried.emplace_back(key, text);
    }
    saver.ChooseNames(diagrams);
    std::vector<CDocument*> documents;
    for (const auto& diagram : diagrams)
        documents.push_back(diagram.document);
    if (!ConfirmOverwriteChanged(folder, projectFile, documents))
        return FALSE;
    // The list the project file holds: the diagrams written, in template
    // order, and each file the open could not read at its place in the list
    // as it was read (after the entry it followed there, when that is
    // written), or just after the diagram of its element written now, whose
    // entry comes first and so is the one the next open shows.
    std::vector<std::pair<QLMKERNELID, CString>> listing;
    {
        std::map<QLMKERNELID, std::size_t> writtenAt;
        for (std::size_t i = 0; i < diagrams.size(); ++i)
            writtenAt.emplace(diagrams[i].key, i);
        std::vector<bool> placed(unread.size(), false);
        std::vector<std::vector<std::pair<QLMKERNELID, CString>>> after(diagrams.size() + 1);
        std::size_t anchor = 0;
        for (POSITION pos = m_diskFiles.GetHeadPosition(); pos != nullptr;)
        {
            const auto* entry = static_cast<CDiskFile*>(m_diskFiles.GetNext(pos));
            const QLMKERNELID key = entry->GetKey();
            if (const auto w = writtenAt.find(key); w != writtenAt.end())
            {
                anchor = w->second + 1;
                continue;
            }
            // The unread file of this entry: the one of its name, else the first of its key.
            std::size_t found = unread.size();
            for (std::size_t j = 0; j < unread.size(); ++j)
            {
                if (placed[j] || unread[j].first != key)
                    continue;
                if (found == unread.size())
                    found = j;
                if (unread[j].second == entry->GetFileName())
                {
                    found = j;
                    break;
                }
            }
            if (found < unread.size())
            {
                after[anchor].push_back(unread[found]);
                placed[found] = true;
            }
        }
        for (std::size_t j = 0; j < unread.size(); ++j)
        {
            if (placed[j])
                continue;
            const auto w = writtenAt.find(unread[j].first);
            after[w != writtenAt.end() ? w->second + 1 : after.size() - 1].push_back(unread[j]);
        }
        listing = after[0];
        for (std::size_t i = 0; i < diagrams.size(); ++i)
        {
            listing.emplace_back(diagrams[i].key, diagrams[i].fileName);
            listing.insert(listing.end(), after[i + 1].begin(), after[i + 1].end());
        }
    }
    std::vector<std::unique_ptr<CDiskFile>> records;
    for (const auto& [key, fileName] : listing)
        records.push_back(std::make_unique<CDiskFile>(key, fileName));
    QLMKernelInterface* kernel = m_kernel.get();
    // Writing a large project takes a moment: the busy cursor meanwhile.
    std::optional<BusyWork> busy(std::in_place);
    const BOOL saved = saver.Save(diagrams, projectFile,
                                  [kernel, &records](CArchive& ar)
                                  {
                                      kernel->StoreProject(ar);
                                      ar.WriteCount(records.size());
                                      for (const auto& record : records)
                                          ar.WriteObject(record.get());
                                  });
    busy.reset();
    if (!saved)
    {
        CString text;
        text.Format(IDS_CANNOT_WRITE_PROJECT, AfxShortenPathForMessage(AfxPathJoin(folder, projectFile)).GetString());
        if (!saver.GetFailure().IsEmpty())
            text += "\n\n" + saver.GetFailure();
        ShowSaveFailure(text);
        return FALSE;
    }
    // A new diagram of an element whose file could not be read: the line
    // says where the earlier layout stays.
    std::vector<std::pair<QLMKERNELID, CString>> beside;
    for (const auto& diagram : diagrams)
    {
        if (!diagram.document->GetPathName().IsEmpty())
            continue;
        for (const auto& [key, fileName] : unread)
        {
            if (key != diagram.key)
                continue;
            CString text;
            text.Format("The new diagram of %s was saved as %s. Its earlier layout stays in %s, which could not be "
                        "read: both files stay in the project.",
                        diagram.elementName.GetString(),
                        AfxShortenPathForMessage(AfxPathJoin(folder, diagram.fileName)).GetString(),
                        AfxShortenPathForMessage(AfxPathJoin(folder, fileName)).GetString());
            beside.emplace_back(key, text);
        }
    }
    // Every entry as listed, two of one element included.
    FreeDiskFiles();
    for (const auto& [key, fileName] : listing)
        m_diskFiles.AddTail(new CDiskFile(key, fileName));
    for (const auto& [key, text] : beside)
        QlmAddOutputError(m_pMainWnd, text, 0, int(key));
    if (!beside.empty())
        QlmShowOutput(m_pMainWnd);
    for (const auto& diagram : diagrams)
    {
        const CString path = AfxPathJoin(folder, diagram.fileName);
        diagram.document->SetPathName(path, FALSE);
        diagram.document->SetFileStamp(path, AfxGetFileStamp(path));
    }
    m_unreadDiskFiles = kept;
    m_diskFilesFolder = folder;
    for (const auto& [key, text] : notCarried)
        QlmAddOutputError(m_pMainWnd, text, 0, int(key));
    if (!notCarried.empty())
        QlmShowOutput(m_pMainWnd);
    m_projectStampPath = AfxPathJoin(folder, projectFile);
    m_projectStamp = AfxGetFileStamp(m_projectStampPath);
    if (m_codeGenOptionsKept)
        WriteCodeGenOptions(folder);
    // Only a save that worked clears the modified flags.
    for (CDocument* document : GetOpenDocuments())
        document->SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CQuilmaApp::ConfirmOverwriteChanged(const CString& folder, const CString& projectFile,
                                         const std::vector<CDocument*>& diagrams)
{
    std::vector<CString> changed;
    const CString projectPath = AfxPathJoin(folder, projectFile);
    if (AfxComparePath(projectPath, m_projectStampPath) && AfxChangedOnDisk(projectPath, m_projectStamp))
        changed.push_back(projectPath);
    // A diagram's file in this folder: the save writes it, or removes it when
    // the diagram's name changed.
    for (CDocument* diagram : diagrams)
        if (AfxComparePath(AfxGetFolder(diagram->GetPathName()), folder) && diagram->IsChangedOnDisk())
            changed.push_back(diagram->GetPathName());
    return AfxAskOverwriteChanged(changed);
}

// ---- close ---------------------------------------------------------------------------------------

void CQuilmaApp::SetProjectModified()
{
    if (m_kernel->GetProject() == nullptr)
        return;
    // The root module's diagram stands for the project; a project whose
    // root diagram is gone takes its first diagram that is saved with it.
    CView* root = FindDiagramView(m_kernel->GetRootModule());
    CDocument* document = root != nullptr ? root->GetDocument() : nullptr;
    for (CGraficDoc* diagram : GetOpenDiagrams())
        if (document == nullptr && !diagram->IsReadOnly())
            document = diagram;
    if (document != nullptr)
        document->SetModifiedFlag(TRUE);
}

BOOL CQuilmaApp::CloseProject()
{
    g_projectClosing = TRUE;
    bool changed = false;
    // Text windows whose edits have not been written back are changes too.
    std::vector<CStdioFileDoc*> texts;
    for (CDocument* document : GetOpenDocuments())
    {
        auto* diagram = dynamic_cast<CGraficDoc*>(document);
        if (document->IsModified() && (diagram == nullptr || !diagram->IsReadOnly()))
            changed = true;
        if (auto* text = dynamic_cast<CStdioFileDoc*>(document); text != nullptr && text->HasUnsavedText())
            texts.push_back(text);
    }
    changed = changed || !texts.empty();
    if (changed)
    {
        CString name = m_kernel->GetProjectName();
        name.MakeUpper();
        if (name.IsEmpty())
            name = "UNTITLED";
        CString text;
        text.Format(IDS_SAVE_PROJECT_CHANGES, name.GetString());
        switch (AfxMessageBox(text, MB_YESNOCANCEL, 61699))
        {
        case IDCANCEL:
            g_projectClosing = FALSE;
            return FALSE;
        case IDYES:
            // The texts first, so that the project saves the bodies they hold;
            // a save that fails or is cancelled keeps the project open.
            for (CStdioFileDoc* text : texts)
                if (!text->OnSaveDocument(nullptr))
                {
                    g_projectClosing = FALSE;
                    return FALSE;
                }
            if (!OnSaveProject())
            {
                g_projectClosing = FALSE;
                return FALSE;
            }
            break;
        default:
            break;
        }
    }
    // A large project takes a moment to close: the busy cursor meanwhile,
    // and the windows answer between its steps.
    BusyWork busy;
    // The entities' memory goes back to the system aside, after the close.
    const DeferredBlockFrees deferred;
    m_properties.Lock(TRUE);
    {
        // The menu and the active window follow once all windows are gone,
        // not once per window closed.
        auto* frame = dynamic_cast<CMDIFrameWnd*>(m_pMainWnd);
        const CMDIFrameWnd::MenuUpdateHold hold(frame);
        CloseAllDocuments(FALSE);
    }
    m_properties.Unlock();
    BusyWork::Breathe();
    m_libraryManager.CloseAll();
    if (CPropertiesObject::GetPropertiesWnd() != nullptr)
    {
        m_properties.Refresh(nullptr);
        m_properties.SetCurrentObject(nullptr);
        m_properties.UpdateNow();
    }
    FreeDiskFiles();
    m_unreadDiskFiles.clear();
    m_codeGenOptionsKept = FALSE;
    m_diskFilesFolder.Empty();
    m_projectStampPath.Empty();
    m_projectStamp = CFileStamp();
    m_kernel->CloseProject();
    BusyWork::Breathe();
    // Automation clients' handles of this project answer "disconnected" from now on.
    CAutomationHandles::Get().ProjectClosed();
    // The files tree lists no file of a closed project.
    if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd); frame != nullptr && frame->GetProjectBar() != nullptr)
        frame->GetProjectBar()->GetFilesTree().RemoveAllFiles();
    m_kernel->SetProjectDir(CString());
    m_kernel->SetProjectName(CString());
    UpdateMainTitle(FALSE);
    m_commandManager.Clear();
    QlmClearOutput(m_pMainWnd);
    g_projectClosing = FALSE;
    GarbageCollector::GetInstance()->FreeAll();
    DeleteTemporaryFiles();
    return TRUE;
}

void CQuilmaApp::DeleteTemporaryFiles()
{
    for (int i = 0; i < m_temporaryFiles.GetSize(); ++i)
    {
        std::error_code ec;
        const fs::path path(m_temporaryFiles[i].GetString());
        if (fs::exists(path, ec) && !fs::remove(path, ec))
            QlmAddOutputInformation(m_pMainWnd, "You don't have rights to remove all temporary files.", 1, 1);
    }
    m_temporaryFiles.RemoveAll();
}

void CQuilmaApp::OnCloseAll()
{
    for (CDocument* document : GetOpenDocuments())
    {
        POSITION pos = document->GetFirstViewPosition();
        CView* view = pos != nullptr ? document->GetNextView(pos) : nullptr;
        ASSERT(view != nullptr);
        CFrameWnd* frame = view != nullptr ? view->GetParentFrame() : nullptr;
        if (frame != nullptr)
            frame->SendMessage(WM_CLOSE);
    }
}

// ---- predefined types and stereotypes ------------------------------------------------------------

BOOL CQuilmaApp::LoadPredefinedTypes()
{
    const CString list = GetDirectories(IDS_UML_PREDEFINED_TYPES);
    const CString fileName = LoadText(IDS_PREDEFINED_TYPES_FILE);
    QLMProject* project = m_kernel->GetProject();
    for (const CString& folder : AfxSplitFolderList(list))
    {
        if (project == nullptr)
            break;
        const CString path = AfxPathJoin(folder, fileName);
        if (IsRegularFile(path) && project->LoadPredefinedTypesLibrary(path))
            return TRUE;
    }
    AfxMessageBox(IDS_CANNOT_LOAD_PREDEFINED_TYPES);
    return FALSE;
}

void CQuilmaApp::CreatePredefinedStereotypes()
{
    StereotypeManager::GetInstance()->CreatePredefinedStereotypes();
}
