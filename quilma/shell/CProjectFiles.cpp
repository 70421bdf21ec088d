/*
 * Fills a tree with a project's source and header files under two fixed root rows and opens the
 * selected one. The roots have to be inserted once the window exists and before files are added; a
 * refill then empties both branches and sends a visitor holding this tree through the project. A
 * row keeps its path as its text and its entity's identifier as its data, and opening works from
 * these two alone. A file that cannot be found is asked for by folder and copied back into the
 * project where possible.
 */
#include "quilma/shell/CProjectFiles.h"

#include "framework/ui/CWinApp.h"
#include "framework/ui/ModalHook.h"
#include "quilma/dialogs/CVexalorFoldersDlg.h"
#include "quilma/kernel/CodeFilesVisitor.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

#include <filesystem>
#include <fstream>
#include <system_error>

IMPLEMENT_DYNAMIC(CProjectFiles, CFindList)

namespace
{

namespace fs = std::filesystem;

QLMKernelInterface* Kernel()
{
    return GetKernelInterface();
}

// False for an empty path and for a folder. The error_code overload turns a failed disk query into
// false instead of an exception.
bool FileExists(const CString& path)
{
    std::error_code error;
    return !path.IsEmpty() && fs::is_regular_file(fs::path(path.GetString()), error);
}

// The part before the last "/" (empty without one), and the part after it.
CString FolderOf(const CString& path)
{
    const int slash = path.ReverseFind('/');
    return slash >= 0 ? path.Left(slash) : CString();
}

// Without a "/" ReverseFind gives -1, so Mid starts at 0 and the whole path is the name.
CString NameOf(const CString& path)
{
    return path.Mid(path.ReverseFind('/') + 1);
}

IKernelApplication* Application()
{
    QLMKernelInterface* kernel = Kernel();
    return kernel != nullptr ? kernel->GetApplication() : nullptr;
}

// Without a kernel or an application the line is dropped silently.
void OutputLine(int kind, const CString& text)
{
    if (IKernelApplication* application = Application())
    {
        application->ShowOutputBar();
        application->AddOutputLine(kind, text, 1, 1);
    }
}

} // namespace

// Deletes the first child until none is left, keeping the root itself; a null root ends the loop
// at once.
void CProjectFiles::Forget(HTREEITEM root)
{
    while (HTREEITEM child = root != nullptr ? GetChildItem(root) : nullptr)
        DeleteItem(child);
}

// Rows and path sets must be emptied together: a path left in a set would make AddFile refuse to
// list it again.
void CProjectFiles::RemoveAllFiles()
{
    Forget(m_headerRoot);
    Forget(m_sourceRoot);
    m_headers.clear();
    m_sources.clear();
}

void CProjectFiles::AddHeaderFile(const CString& fileName, QLMProjectEntity* entity)
{
    ASSERT(m_headerRoot != nullptr);
    AddFile(fileName, m_headerRoot, entity);
}

void CProjectFiles::AddSourceFile(const CString& fileName, QLMProjectEntity* entity)
{
    ASSERT(m_sourceRoot != nullptr);
    AddFile(fileName, m_sourceRoot, entity);
}

// A second call changes nothing, since m_sourceRoot is already set.
void CProjectFiles::InsertRoots()
{
    ASSERT(GetSafeHwnd() != nullptr);
    if (GetSafeHwnd() == nullptr || m_sourceRoot != nullptr)
        return;
    m_sourceRoot = InsertItem("Source files");
    m_headerRoot = InsertItem("Header files");
}

void CProjectFiles::AddModuleFiles()
{
    // Comes before the project check, so without a project the tree ends up empty rather than
    // showing old rows.
    RemoveAllFiles();
    QLMKernelInterface* kernel = Kernel();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    ASSERT(project != nullptr);
    if (project == nullptr)
        return;
    CodeFilesVisitor visitor(this);
    project->Accept(&visitor);
}

void CProjectFiles::AddFile(const CString& fileName, HTREEITEM root, QLMProjectEntity* entity)
{
    if (root == nullptr || (root != m_sourceRoot && root != m_headerRoot))
        return;
    // Only the same path under the same root is a repeat: "A.h" is listed
    // even when "BA.h" is.
    std::unordered_set<std::string>& listed = root == m_sourceRoot ? m_sources : m_headers;
    if (!listed.insert(fileName.GetString()).second)
        return;
    // The row's text must stay the exact path, because OpenSelectedFile reads it back to find the
    // file.
    HTREEITEM item = InsertItem(fileName, root);
    // The identifier, never the entity: the entity may be deleted while the
    // item stays.
    SetItemData(item, entity != nullptr ? DWORD_PTR(entity->GetId()) : 0);
}

// Copies through a temporary file beside the target, so a failed write leaves an existing target
// as it was.
CProjectFiles::CopyResult CProjectFiles::CopyIntoFolder(const CString& source, const CString& destination,
                                                        const CString& folder)
{
    std::ifstream in(source.GetString(), std::ios::binary);
    if (!in)
        return kCannotRead;
    // The comparison is made on normalised paths: with folder "/p/demo", the destination
    // "/p/demo/../x.h" becomes "/p/x.h", which is "../x.h" relative to the folder and is refused.
    // A result of "." would be the folder itself, not a file in it.
    const fs::path base = fs::path(folder.GetString()).lexically_normal();
    const fs::path target = fs::path(destination.GetString()).lexically_normal();
    const fs::path inside = target.lexically_relative(base);
    if (folder.IsEmpty() || !target.is_absolute() || inside.empty() || *inside.begin() == ".." ||
        inside == ".")
        return kCannotCreate;
    std::error_code error;
    const fs::path temporary = target.string() + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return kCannotCreate;
        out << in.rdbuf();
        if (!out.flush())
        {
            out.close();
            fs::remove(temporary, error);
            return kCannotCreate;
        }
    }
    // Both names lie in the same folder, and the rename replaces a target that already exists.
    fs::rename(temporary, target, error);
    if (error)
    {
        fs::remove(temporary, error);
        return kCannotCreate;
    }
    return kCopied;
}

void CProjectFiles::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    HTREEITEM item = GetSelectedItem();
    // The roots are headings without a path, so a double click on them goes just to the base
    // class.
    if (item != nullptr && item != m_sourceRoot && item != m_headerRoot)
        OpenSelectedFile();
    CFindList::OnLButtonDblClk(nFlags, point);
}

void CProjectFiles::OpenSelectedFile()
{
    QLMKernelInterface* kernel = Kernel();
    HTREEITEM item = GetSelectedItem();
    if (kernel == nullptr || item == nullptr)
        return;
    CString path = GetItemText(item);
    const QLMKERNELID id = QLMKERNELID(GetItemData(item));
    // A row whose entity is gone opens the path as it was listed.
    QLMProjectEntity* owner = id != 0 && kernel->GetProject() != nullptr ? kernel->GetEntity(id) : nullptr;
    const bool library = owner != nullptr && GetLibraryNumber(id) != 0;
    // A library's files are listed relative to the library's folder.
    if (!FileExists(path) && library && owner->GetProject() != nullptr)
    {
        auto* libraries = dynamic_cast<LibraryManager*>(kernel->GetLibraryManager());
        // If the library's project file is found as "/libs/Util.prj", the row "src/A.h" becomes
        // "/libs/src/A.h". That is absolute, so the project folder is not put in front of it
        // below.
        const CString found =
            libraries != nullptr ? libraries->FindLibraryFile(owner->GetProject()->GetName() + ".prj") : CString();
        if (found.ReverseFind('/') > 0)
            path = FolderOf(found) + "/" + path;
    }
    // Any other relative path is the project folder's: the process keeps no
    // folder of its own.
    if (path.Left(1) != "/" && !kernel->GetProjectDir().IsEmpty())
        path = kernel->GetProjectDir() + "/" + path;
    if (!FileExists(path))
    {
        AfxMessageBox("Cannot find file " + path + ".\nCheck output for details.");
        // Kept before path changes, as it is both shown in the dialog and used as the copy's
        // destination folder.
        const CString oldFolder = FolderOf(path);
        CVexalorFoldersDlg dialog(AfxGetMainWnd());
        dialog.m_strMovedPath = oldFolder;
        if (dialog.DoModal() == IDOK)
        {
            const CString name = NameOf(path);
            path = dialog.m_strNewPath + "/" + name;
            if (!FileExists(path))
            {
                AfxMessageBox("The file '" + path + "' still can not be found.");
            }
            else
            {
                // The file goes back where the project expects it, but only
                // inside the project's folder.
                const CString destination = oldFolder + "/" + name;
                switch (CopyIntoFolder(path, destination, kernel->GetProjectDir()))
                {
                case kCopied:
                    // From here the project's own copy is opened, not the file the user pointed
                    // to.
                    path = destination;
                    break;
                case kCannotRead:
                    OutputLine(4, "Cannot open " + path + " for read.");
                    return;
                case kCannotCreate:
                    // The path still names the file in the chosen folder, so that one is opened.
                    OutputLine(4, "You don't have rights to modify curent Quilma project");
                    OutputLine(2, "Quilma will open the file from its curent location.");
                    break;
                }
            }
        }
    }
    // Also reached when the dialog is cancelled or the chosen folder lacks the file; path then
    // names the last place tried.
    kernel->OpenTextFile(path);
}
