/*
 * Holds a project with its diagram documents, either read from a file or taken over from the
 * kernel facade by Attach. ReadFile fills the model and the list of diagram paths, OpenDocuments
 * turns the paths into documents, and Close gives both up. Documents are reached through
 * IKernelDocuments, which may be absent; model changes are then still made and the document steps
 * are left out. Opening, closing and freeing run with this project as the facade's current one,
 * and the previous one is put back afterwards. Close, which the destructor also calls, frees the
 * model even if it was attached, whereas Detach only forgets it.
 */
#include "quilma/kernel/Project.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "framework/core/PathUtil.h"
#include "quilma/kernel/CDiskFile.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/Library.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMLibraryCollector.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/SideProjectRead.h"

#include <set>
#include <unordered_set>
#include <vector>

Project::Project(const CString& path) : m_path(path) {}

Project::~Project()
{
    Close();
}

// Null without a kernel as well as without a document layer, so callers test this one result and
// may then use the kernel unchecked.
IKernelDocuments* Project::Documents()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetDocuments() : nullptr;
}

bool Project::Load(int flags)
{
    if (!ReadFile())
        return false;
    // The lowest bit of flags asks for the documents: Load(0) only reads the model, Load(1) or
    // Load(3) also opens the diagrams. If that opening fails, the result is false but the model
    // stays loaded, and another Load is refused until Close.
    return (flags & 1) == 0 || OpenDocuments();
}

bool Project::ReadFile()
{
    if (m_project != nullptr)
        return false;
    // Every record the read makes is freed here, once: those read, those a
    // damaged file names twice, and one whose read failed halfway.
    std::vector<CObject*> made;
    auto dropRecords = [&made]()
    {
        for (CObject* record : made)
            delete record;
        made.clear();
    };
    std::vector<CDiskFile*> records;
    try
    {
        CFile file(m_path, CFile::modeRead | CFile::shareDenyWrite);
        CArchive ar(&file, CArchive::load);
        // Errors thrown while parts are read take the file's name from the archive, as TakePart
        // does.
        ar.m_strFileName = m_path;
        SideProjectRead read;
        // The order of the reads is the order in the file: version, project, count of records,
        // records.
        m_version = read.ReadVersion(ar);
        m_project = read.ReadProject(ar);
        // Listing starts after the project and before the first record, so that a record whose own
        // read throws is already in made.
        ar.ListCreated(RUNTIME_CLASS(CDiskFile), &made);
        const DWORD_PTR count = ar.ReadCount();
        for (DWORD_PTR i = 0; i < count; ++i)
            records.push_back(static_cast<CDiskFile*>(ar.ReadObject(RUNTIME_CLASS(CDiskFile))));
        ar.ListCreated(nullptr, nullptr);
        read.Succeeded();
        ar.Close();
    }
    catch (CException&)
    {
        dropRecords();
        // Puts the object back to its state before the call, so that Load can be tried again.
        m_version.Empty();
        m_project = nullptr; // the failed read freed what it made
        return false;
    }
    const CString folder = AfxGetFolder(m_path);
    // Compared by address: a record the file refers to twice yields one path, and its diagram is
    // not opened twice.
    std::unordered_set<const CDiskFile*> named;
    for (CDiskFile* record : records)
    {
        // A name from the file stays inside the project's folder.
        if (record != nullptr && named.insert(record).second && CDiskFile::IsPlainFileName(record->GetFileName()))
            m_documentFiles.Add(AfxPathJoin(folder, record->GetFileName()));
    }
    // Only now are the records dispensable, as their names have been joined into m_documentFiles.
    dropRecords();
    return true;
}

bool Project::OpenDocuments()
{
    if (m_documents.GetSize() != 0)
        return false;
    IKernelDocuments* documents = Documents();
    // Having nothing to open, or no document layer to open it with, counts as success.
    if (documents == nullptr || m_documentFiles.GetSize() == 0)
        return true;
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* previous = kernel->GetProject();
    kernel->SetCurrentProject(m_project);
    for (int i = 0; i < m_documentFiles.GetSize(); ++i)
    {
        CGraficDoc* document = documents->OpenDocumentFile(m_documentFiles[i]);
        // One failure undoes the whole opening: if the second of three files fails, the first
        // document is closed again and m_documents ends up empty. CloseDocuments switches the
        // current project by itself, so the previous one is restored beforehand.
        if (document == nullptr)
        {
            kernel->SetCurrentProject(previous);
            CloseDocuments();
            return false;
        }
        m_documents.Add(document);
    }
    kernel->SetCurrentProject(previous);
    return true;
}

void Project::CloseDocuments()
{
    IKernelDocuments* documents = Documents();
    if (documents == nullptr || m_documents.GetSize() == 0)
    {
        m_documents.RemoveAll();
        return;
    }
    // A document the user has closed already is not closed again.
    CArray<CGraficDoc*, CGraficDoc*> open;
    documents->GetOpenDocuments(open);
    // Documents the user closed may no longer exist, so the stored pointers are only compared as
    // addresses until they are found in this set.
    std::set<CGraficDoc*> stillOpen(open.begin(), open.end());
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* previous = kernel->GetProject();
    kernel->SetCurrentProject(m_project);
    for (int i = 0; i < m_documents.GetSize(); ++i)
    {
        if (stillOpen.count(m_documents[i]) != 0)
            documents->CloseDocument(m_documents[i]);
    }
    m_documents.RemoveAll();
    kernel->SetCurrentProject(previous);
}

void Project::Close()
{
    // The documents go first, while m_project is still set, because CloseDocuments makes it the
    // current project.
    CloseDocuments();
    m_documentFiles.RemoveAll();
    if (m_project == nullptr)
        return;
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* previous = kernel != nullptr ? kernel->GetProject() : nullptr;
    QLMProject* project = m_project;
    // Cleared before the project is freed, so that nothing reaches it through this object in the
    // meantime.
    m_project = nullptr;
    if (project->IsSideProject())
        project->ReleaseSideStereotypes(previous);
    if (kernel != nullptr)
        kernel->SetCurrentProject(project);
    GarbageCollector::GetInstance()->Free(project);
    // If the freed project was itself the current one, putting it back would leave the facade with
    // a dangling pointer; it gets null instead.
    if (kernel != nullptr)
        kernel->SetCurrentProject(previous == project ? nullptr : previous);
}

// Without a loaded model only the head of the file is read: the version, the class record and then
// the name. This depends on the name being the first field a QLMProject stores. Any failure gives
// an empty name.
CString Project::GetName()
{
    if (m_project != nullptr)
        return m_project->GetName();
    try
    {
        CFile file(m_path, CFile::modeRead | CFile::shareDenyWrite);
        CArchive ar(&file, CArchive::load);
        CString version;
        ar >> version;
        UINT schema = 0;
        if (ar.ReadClass(RUNTIME_CLASS(QLMProject), &schema) == nullptr)
            return CString();
        CString name;
        ar >> name;
        // The rest of the project stays unread; Abort closes the archive without throwing.
        ar.Abort();
        return name;
    }
    catch (CException&)
    {
        return CString();
    }
}

CString Project::GetFileTitle() const
{
    return AfxGetFileTitle(m_path);
}

QLMProjectEntity* Project::GetEntity(QLMKERNELID id)
{
    ASSERT(m_project != nullptr);
    return m_project != nullptr ? m_project->GetEntity(id) : nullptr;
}

WORD Project::GetLibraryNumber()
{
    ASSERT(m_project != nullptr);
    return m_project != nullptr ? ::GetLibraryNumber(m_project) : 0;
}

// Accepts 0 to 255; 256 or no loaded project leaves everything unchanged. The entities are
// renumbered first, because RenumberDocuments reads the new number back from the project.
void Project::SetLibraryNumber(WORD number)
{
    ASSERT(m_project != nullptr && number <= 255);
    if (m_project == nullptr || number > 255)
        return;
    m_project->RenumberAsLibrary(number);
    RenumberDocuments();
}

void Project::RenumberDocuments()
{
    IKernelDocuments* documents = Documents();
    if (documents == nullptr || m_project == nullptr)
        return;
    const WORD number = GetLibraryNumber();
    for (int i = 0; i < m_documents.GetSize(); ++i)
        documents->SetLibraryNumber(m_documents[i], number);
}

void Project::MarkAsLibrary()
{
    if (m_project == nullptr)
        return;
    QLMIdArray& ids = m_project->GetIdList();
    for (int i = 0; i < ids.GetSize(); ++i)
    {
        if (QLMProjectEntity* entity = m_project->GetEntity(ids[i]))
            entity->SetLibraryFlag(TRUE);
    }
}

void Project::SetDocumentsReadOnly()
{
    if (IKernelDocuments* documents = Documents())
    {
        for (int i = 0; i < m_documents.GetSize(); ++i)
            documents->SetReadOnly(m_documents[i]);
    }
}

CGraficDoc* Project::FindDocument(QLMKERNELID key)
{
    IKernelDocuments* documents = Documents();
    if (documents == nullptr)
        return nullptr;
    for (int i = 0; i < m_documents.GetSize(); ++i)
    {
        if (documents->GetKey(m_documents[i]) == key)
            return m_documents[i];
    }
    return nullptr;
}

// Asks the documents alone; without a document layer the answer is false.
bool Project::IsModified()
{
    IKernelDocuments* documents = Documents();
    if (documents == nullptr)
        return false;
    for (int i = 0; i < m_documents.GetSize(); ++i)
    {
        if (documents->IsModified(m_documents[i]))
            return true;
    }
    return false;
}

// Takes the facade's project over without copying it, and only while no other one is held. The
// model is attached even when there is no document layer.
void Project::Attach(QLMKernelInterface* kernel)
{
    ASSERT(m_project == nullptr && kernel != nullptr);
    if (m_project != nullptr || kernel == nullptr)
        return;
    m_version = kernel->GetVersion();
    m_project = kernel->GetProject();
    IKernelDocuments* documents = kernel->GetDocuments();
    if (documents == nullptr || m_project == nullptr)
        return;
    const WORD number = GetLibraryNumber();
    CArray<CGraficDoc*, CGraficDoc*> open;
    documents->GetOpenDocuments(open);
    for (int i = 0; i < open.GetSize(); ++i)
    {
        // The facade's open documents can belong to several projects. The library number in a
        // document's key tells whose it is, and only those matching this project are taken.
        if (::GetLibraryNumber(documents->GetKey(open[i])) == number)
            m_documents.Add(open[i]);
    }
}

// The counterpart of Attach: nothing is closed or freed, so the facade keeps its project and
// documents.
void Project::Detach()
{
    m_version.Empty();
    m_project = nullptr;
    m_documents.RemoveAll();
}

void Project::GetUsedLibraryFiles(CStringArray& files)
{
    ASSERT(m_project != nullptr);
    if (m_project != nullptr)
        m_project->GetUsedLibraryFiles(files);
}

CGraficDoc* Project::FindLibrariesDocument()
{
    QLMComposedModule* module = m_project != nullptr ? m_project->GetLibrariesModule() : nullptr;
    return module != nullptr ? FindDocument(module->GetId()) : nullptr;
}

CGraficDoc* Project::FindLibraryDocument(Library* library)
{
    if (m_project == nullptr || library == nullptr)
        return nullptr;
    // The collector is looked up by the library's number, so the library must carry its number in
    // this project before the call.
    QLMLibraryCollector* collector = m_project->FindLibraryCollector(library->GetLibraryNumber());
    return collector != nullptr ? FindDocument(collector->GetId()) : nullptr;
}

bool Project::IsLibraryLinked(Library* library)
{
    return m_project != nullptr && library != nullptr && m_project->IsLibraryLinked(library->GetLibraryNumber());
}

CGraficDoc* Project::CreateLibrariesDocument()
{
    if (CGraficDoc* found = FindLibrariesDocument())
        return found;
    if (m_project == nullptr)
        return nullptr;
    QLMComposedModule* module = m_project->GetOrCreateLibrariesModule();
    QLMComposedModule* root = m_project->GetRootModule();
    IKernelDocuments* documents = Documents();
    if (module == nullptr || root == nullptr)
        return nullptr;
    // The module is made and registered before the document layer is tested, so the model gets it
    // even when no diagram can be made and the result is null.
    module->RegisterDiagramEntity();
    if (documents == nullptr)
        return nullptr;
    CGraficDoc* rootDocument = FindDocument(root->GetId());
    ASSERT(rootDocument != nullptr);
    // A missing root diagram costs only the symbol there; the new diagram is still made.
    if (rootDocument != nullptr)
        documents->AddSymbolAtOrigin(rootDocument, IKernelDocuments::composedModuleSymbol, module->GetId());
    CGraficDoc* document = documents->NewModuleDiagram();
    if (document == nullptr)
        return nullptr;
    documents->SetReadOnly(document);
    // The first key has to be the module's identifier, since FindLibrariesDocument finds the
    // diagram by it; the second names the module above.
    documents->SetKeys(document, module->GetId(), root->GetId());
    documents->SetTitles(document, CString());
    m_documents.Add(document);
    return document;
}

void Project::SetLibrariesDocumentsReadOnly()
{
    IKernelDocuments* documents = Documents();
    QLMComposedModule* libraries = m_project != nullptr ? m_project->GetLibrariesModule() : nullptr;
    if (documents == nullptr || libraries == nullptr)
        return;
    for (int i = 0; i < m_documents.GetSize(); ++i)
    {
        const QLMKERNELID key = documents->GetKey(m_documents[i]);
        // Covers the diagram of the libraries module and those of the collectors in it; other
        // documents keep their state.
        if (key == libraries->GetId() || m_project->IsLibraryCollectorId(key))
            documents->SetReadOnly(m_documents[i]);
    }
}

CGraficDoc* Project::GetDelegatedClassesDocument(Library* library)
{
    if (CGraficDoc* found = FindLibraryDocument(library))
        return found;
    if (m_project == nullptr || library == nullptr || library->GetProjectEntity() == nullptr)
        return nullptr;
    CGraficDoc* librariesDocument = FindLibrariesDocument();
    // The collector's symbol needs this diagram to stand on. The call also makes the libraries
    // module that is fetched below, and may still return null, in which case only the symbol is
    // left out.
    if (librariesDocument == nullptr)
        librariesDocument = CreateLibrariesDocument();
    // Under the library's file name, the name that linking looks the collector up by.
    QLMLibraryCollector* collector =
        m_project->GetOrCreateLibraryCollector(library->GetProjectEntity(), AfxGetFileName(library->GetPath()));
    QLMComposedModule* libraries = m_project->GetLibrariesModule();
    IKernelDocuments* documents = Documents();
    if (collector == nullptr || libraries == nullptr)
        return nullptr;
    collector->RegisterDiagramEntity();
    if (documents == nullptr)
        return nullptr;
    if (librariesDocument != nullptr)
        documents->AddSymbolAtOrigin(librariesDocument, IKernelDocuments::basicModuleSymbol, collector->GetId());
    CGraficDoc* document = documents->NewClassDiagram();
    if (document == nullptr)
        return nullptr;
    documents->SetReadOnly(document);
    documents->SetKeys(document, collector->GetId(), libraries->GetId());
    documents->SetTitles(document, "Delegated classes");
    m_documents.Add(document);
    return document;
}

void Project::DropDocument(CGraficDoc* document)
{
    IKernelDocuments* documents = Documents();
    if (documents == nullptr || document == nullptr)
        return;
    // The path and the key are read before the document is closed, because afterwards it can no
    // longer be asked.
    const CString path = documents->GetPathName(document);
    if (QLMKernelInterface* kernel = GetKernelInterface())
    {
        if (IKernelApplication* application = kernel->GetApplication())
            application->RemoveDiskFile(documents->GetKey(document));
    }
    // Runs backwards, since RemoveAt moves the later entries down and a forward loop would skip
    // the one after each removal. The pointer leaves the list before the document is closed.
    for (int i = int(m_documents.GetSize()) - 1; i >= 0; --i)
    {
        if (m_documents[i] == document)
            m_documents.RemoveAt(i);
    }
    documents->CloseDocument(document);
    // A document that was never saved has no path and leaves no file to delete.
    if (!path.IsEmpty())
        documents->DeleteFile(path);
}

void Project::RemoveLibrary(Library* library)
{
    if (m_project == nullptr || library == nullptr)
        return;
    QLMLibraryCollector* collector = m_project->FindLibraryCollector(library->GetLibraryNumber());
    if (collector == nullptr)
        return;
    // Has to come before the collector is deleted, as FindLibraryDocument finds the diagram
    // through the collector.
    DropDocument(FindLibraryDocument(library));
    if (IKernelDocuments* documents = Documents())
    {
        if (CGraficDoc* librariesDocument = FindLibrariesDocument())
        {
            // The result is kept in a variable so that the removal also happens in builds where
            // ASSERT does nothing.
            const BOOL removed = documents->RemoveSymbolOf(librariesDocument, collector->GetId());
            ASSERT(removed);
            (void)removed;
        }
    }
    ASSERT(collector->IsEmpty());
    // A collector that still holds something stays in the model.
    if (collector->IsEmpty())
        collector->Delete();
}

void Project::RemoveLibrariesModule()
{
    QLMComposedModule* module = m_project != nullptr ? m_project->GetLibrariesModule() : nullptr;
    // Takes effect only once the module is empty, that is after RemoveLibrary has taken out the
    // last collector; before that the call changes nothing.
    if (module == nullptr || !module->IsEmpty())
        return;
    // The diagram and the symbol on the root diagram are both found through the module, so it is
    // deleted last.
    DropDocument(FindLibrariesDocument());
    IKernelDocuments* documents = Documents();
    QLMComposedModule* root = m_project->GetRootModule();
    if (documents != nullptr && root != nullptr)
    {
        if (CGraficDoc* rootDocument = FindDocument(root->GetId()))
            documents->RemoveSymbolOf(rootDocument, module->GetId());
    }
    module->Delete();
}
