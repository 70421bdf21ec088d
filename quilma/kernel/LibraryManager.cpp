/*
 * Opens, links and closes the libraries that projects use. OpenLibrary loads a file, then calls
 * LinkLibraries for the libraries which that file itself uses, and LinkLibraries calls OpenLibrary
 * again for each of them. The recursion is held in check by the lookup of open titles, the depth
 * count and the set of library numbers still being linked. Closing takes down the tree item and
 * unbinds the open project's delegates before the library leaves the list. Ids carry a library
 * number, with 0 meaning no library, and the lookups by id rest on that.
 */
#include "quilma/kernel/LibraryManager.h"

#include "framework/core/CFile.h"
#include "framework/core/PathUtil.h"
#include "quilma/kernel/CDiskFile.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMLibraryCollector.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClassDelegate.h"
#include "quilma/kernel/ClassDelegates.h"
#include "quilma/kernel/QLMInstantiatedClass.h"

#include <vector>

namespace
{

IKernelApplication* Application()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetApplication() : nullptr;
}

IProjectList* Tree()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetTreeLink().GetTree() : nullptr;
}

// A library file name as a project lists it: a plain name ending in ".prj".
bool IsLibraryFileName(const CString& name)
{
    // At least one character must precede the extension: "a.prj" has length 5 and passes, while
    // ".prj" has 4 and fails. The comparison is case-sensitive, so "a.PRJ" is refused.
    return CDiskFile::IsPlainFileName(name) && name.GetLength() > 4 && name.Right(4) == ".prj";
}

// Ties the end of the wait cursor to the scope, so the early returns in OpenLibrary and
// LinkLibraries end it too. The application pointer is kept so that begin and end reach the same
// object; null makes both do nothing.
struct WaitCursor
{
    explicit WaitCursor(IKernelApplication* application) : m_application(application)
    {
        if (m_application != nullptr)
            m_application->BeginWaitCursor();
    }
    ~WaitCursor()
    {
        if (m_application != nullptr)
            m_application->EndWaitCursor();
    }
    IKernelApplication* m_application;
};

} // namespace

LibraryManager::~LibraryManager()
{
    // Delegates in the open project have to be unbound while the libraries still exist, so this
    // cannot be left to the base class.
    CloseAll();
}

void LibraryManager::ShowMessage(const CString& text)
{
    if (IKernelApplication* application = Application())
        application->ShowMessage(text);
}

void LibraryManager::SetStatus(const CString& text)
{
    if (IKernelApplication* application = Application())
        application->SetStatusText(text);
}

// Returns a position in the list, not a library number, or -1 on failure. A path that is already
// open gives its existing position, and the flags are then ignored.
int LibraryManager::AddLibrary(const CString& path, int flags)
{
    const int found = FindByPath(path);
    if (found >= 0)
        return found;
    const WORD number = GetIdPool() != nullptr ? GetIdPool()->Allocate() : 1;
    // 0 is reserved for "no library", so it can only mean that no number was available.
    if (number == 0)
        return -1;
    auto* library = new Library(path);
    if (!library->Load(flags))
    {
        delete library;
        // The number goes back to the pool, so failed attempts do not use up the supply.
        if (GetIdPool() != nullptr)
            GetIdPool()->Release(number);
        return -1;
    }
    library->SetLibraryNumber(number);
    return int(GetContainers().Add(library));
}

Library* LibraryManager::OpenLibrary(const CString& path, int flags)
{
    const CString title = AfxGetFileTitle(path);
    CString status;
    status.Format("Opening library %s ...", title.GetString());
    SetStatus(status);
    WaitCursor wait(Application());

    // Matches by title alone, so a file of the same title in another folder yields the library
    // already open. This also ends cycles: if a uses b and b uses a, the inner request for a finds
    // the entry that was added before its linking began.
    for (int i = 0; i < GetCount(); ++i)
    {
        if (GetAt(i) != nullptr && GetAt(i)->GetFileTitle() == title)
            return GetAt(i);
    }
    // The depth counts the linkings in progress. Once it reaches kMaxDepth a further library is
    // refused as if it had failed to load, which bounds a long chain of libraries.
    const int position = m_depth < kMaxDepth ? AddLibrary(path, flags) : -1;
    if (position < 0)
    {
        ShowMessage("Could not open library");
        return nullptr;
    }
    Library* library = GetAt(position);
    const WORD number = library->GetLibraryNumber();
    library->MarkAsLibrary();
    library->SetDocumentsReadOnly();

    // While its number is in this set, a failure deeper down cannot close this library through
    // CloseUnlessBuilding; the pointer held here stays in use until the linking returns.
    m_building.insert(number);
    ++m_depth;
    // The libraries used by a library are opened with flags 0, whatever flags the caller passed
    // for this one.
    const bool linked = LinkLibraries(library, 0);
    --m_depth;
    m_building.erase(number);
    if (!linked)
    {
        // A library whose own libraries cannot be linked is closed again.
        CloseLibrary(number);
        return nullptr;
    }

    // The common parent item is made when the first library is to be shown. Libraries used by this
    // one were opened during the linking above, so they may have made it already.
    if (m_librariesItem == nullptr)
    {
        if (IProjectList* tree = Tree())
        {
            m_librariesItem = tree->InsertItem(nullptr, "Libraries", 0, 1, FALSE);
            if (m_librariesItem != nullptr)
                tree->SetItemBold(m_librariesItem);
        }
    }
    library->InsertIntoTree(m_librariesItem);
    return library;
}

void LibraryManager::CloseUnlessBuilding(WORD number)
{
    if (m_building.count(number) == 0)
        CloseLibrary(number);
}

bool LibraryManager::LinkLibraries(Project* container, int flags)
{
    if (container == nullptr || container->GetProjectEntity() == nullptr)
        return false;
    // The linking's status texts go again when the wait ends.
    WaitCursor wait(Application());
    CStringArray files;
    container->GetUsedLibraryFiles(files);
    std::vector<WORD> remembered;
    // Closes the libraries this call has obtained so far, except those whose own linking is still
    // running further up the call chain.
    auto fail = [&]()
    {
        for (WORD number : remembered)
            CloseUnlessBuilding(number);
        return false;
    };
    for (int i = 0; i < files.GetSize(); ++i)
    {
        const CString& file = files[i];
        // A name that does not look like a library file is not searched for; it leaves the path
        // empty and gets the same message as a file that was not found.
        const CString path = IsLibraryFileName(file) ? FindLibraryFile(file) : CString();
        if (path.IsEmpty())
        {
            // The message shows the name up to its first dot, so "shapes.prj" is reported as
            // "shapes". A name without a dot is shown whole.
            const int dot = file.Find('.');
            CString message = "The path of the ";
            message += dot >= 0 ? file.Left(dot) : file;
            message += " library couldn't be found.\nPlease make sure that the parent folder is listed in the "
                       "Tools->Options->Directories->Library Files";
            // Which file asks for it: a damaged project names a library that is none.
            if (!container->GetPath().IsEmpty())
                message.AppendFormat("\n%s uses the library %s.", container->GetPath().GetString(),
                                     file.GetString());
            ShowMessage(message);
            return false;
        }
        Library* library = OpenLibrary(path, flags);
        if (library == nullptr)
            return fail();
        // Remembered before the link step, so that fail also closes this library if the linking is
        // refused.
        remembered.push_back(library->GetLibraryNumber());
        CString status;
        status.Format("Linking library %s ...", library->GetFileTitle().GetString());
        SetStatus(status);
        if (!container->GetProjectEntity()->LinkLibrary(library->GetProjectEntity(), AfxGetFileName(path)))
        {
            CString message;
            message.Format("Could not link library %s", library->GetFileTitle().GetString());
            // Which files do not fit together, so the user can tell which to mend.
            if (!container->GetPath().IsEmpty())
                message.AppendFormat("\n%s uses classes of the library %s that the library does not hold: the "
                                     "project file is damaged or was made with another version of the library.",
                                     container->GetPath().GetString(), path.GetString());
            ShowMessage(message);
            return fail();
        }
    }
    return true;
}

// Only the project open in the kernel is treated. If it has no collector for the number, it does
// not use the library and there is nothing to undo.
void LibraryManager::UnbindDelegates(WORD number)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* open = kernel != nullptr ? kernel->GetProject() : nullptr;
    QLMLibraryCollector* collector = open != nullptr ? open->FindLibraryCollector(number) : nullptr;
    if (collector == nullptr)
        return;
    CArray<QLMClass*, QLMClass*>& classes = collector->GetClasses();
    for (int i = 0; i < classes.GetSize(); ++i)
        UnbindClassDelegate(classes[i]);
    CArray<QLMInstantiatedClass*, QLMInstantiatedClass*>& instantiated = collector->GetInstantiatedClasses();
    for (int i = 0; i < instantiated.GetSize(); ++i)
        UnbindClassDelegate(instantiated[i]);
    // Done last: with number 0 the collector no longer refers to a library, so a number given out
    // again later does not lead to it.
    collector->SetLibraryNumber(0);
}

bool LibraryManager::CloseLibrary(WORD number)
{
    const int position = FindById(number);
    if (position < 0)
        return false;
    GetAt(position)->RemoveTreeItem();
    IProjectList* tree = Tree();
    // The check follows the removal of the library's own item, so the parent goes together with
    // its last child. The handle is cleared so that OpenLibrary makes a new parent when needed.
    if (m_librariesItem != nullptr && tree != nullptr && !tree->ItemHasChildren(m_librariesItem))
    {
        tree->DeleteItem(m_librariesItem);
        m_librariesItem = nullptr;
    }
    if (IKernelApplication* application = Application())
        application->ClearPropertiesWindow();
    // Has to come before Remove, while the library is still in the list.
    UnbindDelegates(number);
    return Remove(number);
}

// Drops the handles without calling the tree, for use when the items are already gone; deleting
// them here would pass stale handles to it.
void LibraryManager::ForgetTreeItems()
{
    m_librariesItem = nullptr;
    for (int i = 0; i < GetCount(); ++i)
        if (Library* library = GetAt(i))
            library->ForgetTreeItem();
}

void LibraryManager::CloseAll()
{
    if (m_librariesItem != nullptr)
    {
        // Deleting the parent takes the library items below it along, so they are not removed one
        // by one.
        if (IProjectList* tree = Tree())
            tree->DeleteItem(m_librariesItem);
        m_librariesItem = nullptr;
    }
    // All libraries are unbound before RemoveAll empties the list, since the loop needs each one's
    // number.
    for (int i = 0; i < GetCount(); ++i)
    {
        if (GetAt(i) != nullptr && GetAt(i)->GetProjectEntity() != nullptr)
            UnbindDelegates(GetAt(i)->GetLibraryNumber());
    }
    RemoveAll();
}

void LibraryManager::RebuildTree()
{
    for (int i = 0; i < GetCount(); ++i)
    {
        Library* library = GetAt(i);
        ASSERT(library != nullptr);
        if (library == nullptr)
            continue;
        // InsertIntoTree turns away a library that still has an item, so the old one goes first.
        // The new item is built from the current name and modules.
        library->RemoveTreeItem();
        library->InsertIntoTree(m_librariesItem);
    }
}

// Looks exactly one level below each listed folder: with "libs" in the list, "libs/x/a.prj" is
// found, but "libs/a.prj" and "libs/x/y/a.prj" are not. The first hit wins, in the order of the
// folder list.
CString LibraryManager::FindLibraryFile(const CString& fileName)
{
    IKernelApplication* application = Application();
    if (application == nullptr || !CDiskFile::IsPlainFileName(fileName))
        return CString();
    const CString list = application->GetDirectories("Library files");
    for (const CString& folder : AfxSplitFolderList(list))
    {
        CFileFind entries;
        BOOL more = entries.FindFile(AfxPathJoin(folder, "*.*"));
        while (more)
        {
            // CFileFind describes an entry only after FindNextFile, and the result tells whether
            // another one follows. The last entry comes with FALSE and must still be examined, so
            // the loop tests the value on the next round.
            more = entries.FindNextFile();
            if (!entries.IsDirectory() || entries.IsDots())
                continue;
            CFileFind file;
            if (file.FindFile(AfxPathJoin(entries.GetFilePath(), fileName)))
            {
                // Needed before IsDirectory and GetFilePath can be asked. The result is ignored
                // because a plain name matches at most one entry, and a directory of that name is
                // passed over.
                file.FindNextFile();
                if (!file.IsDirectory())
                    return file.GetFilePath();
            }
        }
    }
    return CString();
}

// A number in the id is not enough: the library must also be open at present.
bool LibraryManager::IsLibraryId(QLMKERNELID id)
{
    const WORD number = GetLibraryNumber(id);
    return number != 0 && FindById(number) >= 0;
}

// Returns the entity inside the library, not the library itself. It is null when the id has no
// library number, the library is not open, or the library holds no such entity.
QLMProjectEntity* LibraryManager::FindLibraryForId(QLMKERNELID id)
{
    const WORD number = GetLibraryNumber(id);
    const int position = number != 0 ? FindById(number) : -1;
    return position >= 0 ? GetAt(position)->GetEntity(id) : nullptr;
}

// Adds to what the array already holds, library by library in list order; a library without a
// project adds nothing.
void LibraryManager::AppendLibraryIds(CArray<QLMKERNELID, QLMKERNELID>& ids)
{
    for (int i = 0; i < GetCount(); ++i)
    {
        if (QLMProject* project = GetAt(i)->GetProjectEntity())
            ids.Append(project->GetIdList());
    }
}

void LibraryManager::AppendLibraryProjects(std::vector<QLMProject*>& projects)
{
    for (int i = 0; i < GetCount(); ++i)
    {
        if (QLMProject* project = GetAt(i)->GetProjectEntity())
            projects.push_back(project);
    }
}

// Links the open project's libraries. With no project open there is nothing to link, and that
// counts as success.
BOOL LibraryManager::LinkLibraries()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr || kernel->GetProject() == nullptr)
        return TRUE;
    // The open project's file, for the messages.
    const CString projectFile = kernel->GetProjectDir().IsEmpty() || kernel->GetProjectName().IsEmpty()
                                    ? CString()
                                    : AfxPathJoin(kernel->GetProjectDir(), kernel->GetProjectName() + ".prj");
    // A temporary Project lets the open project pass through the same linking as a library does.
    // The kernel is only lent to it, so Detach has to come before the container goes out of scope.
    Project container{projectFile};
    container.Attach(kernel);
    const bool linked = LinkLibraries(&container, 1);
    container.Detach();
    return linked ? TRUE : FALSE;
}

// A visitor of another family gives false. The libraries are not walked here; passing on to them
// is up to the visitor.
bool LibraryManager::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitLibraryManager(this);
}
