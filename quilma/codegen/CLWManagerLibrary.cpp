// The class-wizard engine's use of the framework library: the library
// classes that framework classes and their control variables are typed with.

#include "quilma/codegen/CLWManager.h"

#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/kernel/ClassDelegates.h"
#include "quilma/kernel/Library.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/Project.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMType.h"

namespace
{
LibraryManager* Libraries()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? dynamic_cast<LibraryManager*>(kernel->GetLibraryManager()) : nullptr;
}
} // namespace

int CLWManager::LocateFrameworkLibrary()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    const CString folders = application != nullptr ? application->GetDirectories("Library files") : CString();
    const CString path = FindInFolders(folders, "MFC.prj");
    if (path.IsEmpty())
    {
        CodeGenMessage("Cannot load MFC Library.\nPlease insert the project directory in "
                       "Tools->Options->Directories->Library files.\nThen retry.");
        return 0;
    }
    return OpenFrameworkLibrary(path);
}

int CLWManager::OpenFrameworkLibrary(const CString& path)
{
    // The manager answers the library already open under that file title.
    if (LibraryManager* libraries = Libraries())
        libraries->OpenLibrary(path, 1);
    m_frameworkLibraryPath = path;
    return 1;
}

QLMKERNELID CLWManager::FindOrCreateFrameworkBaseClass(const CString& className)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    LibraryManager* libraries = Libraries();
    Library* library = nullptr;
    // Loaded on demand: a project read from disk has not opened it yet.
    if (libraries != nullptr && !m_frameworkLibraryPath.IsEmpty())
        library = libraries->OpenLibrary(m_frameworkLibraryPath, 1);
    const QLMKERNELID classId = library != nullptr && !className.IsEmpty() ? library->FindClassByName(className) : 0;
    if (classId == 0 || kernel == nullptr)
    {
        CodeGenMessage("Quilma can't find " + className + " class in the specified library",
                       CodeGenIcon::Exclamation);
        return 0;
    }
    Project container{CString()};
    container.Attach(kernel);
    // The project's collector of the library, made on first use.
    container.GetDelegatedClassesDocument(library);
    const QLMKERNELID delegate = library->DelegateClass(classId, &container, TRUE);
    container.Detach();
    return delegate;
}

int CLWManager::CollectFrameworkClasses(CMapStringToOb& map, int mode)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    if (project == nullptr)
        return -1;
    project->SortIdList();
    int module = -1;
    QLMIdArray& ids = project->GetIdList();
    for (int i = 0; i < int(ids.GetSize()); ++i)
    {
        auto* cls = dynamic_cast<QLMAppFrameworkClass*>(project->GetEntity(ids[i]));
        if (cls == nullptr)
            continue;
        if (module == -1 && cls->GetOwner() != nullptr)
            module = int(cls->GetOwner()->GetId());
        const bool deleted = cls->GetName().Right(9) == "__DELETED";
        if (mode == 1 || (mode == 0 && !deleted) || (mode == 2 && deleted))
            map.SetAt(cls->GetName(), cls);
    }
    return module;
}

std::vector<QLMKERNELID> CLWManager::CreateFrameworkClasses(CLWAnaliser& analyser, QLMKERNELID module)
{
    std::vector<QLMKERNELID> created;
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr)
        return created;
    CMapStringToString* classes = analyser.GetMap1();
    for (POSITION p = classes->GetStartPosition(); p != nullptr;)
    {
        CString name, description;
        classes->GetNextAssoc(p, name, description);
        const QLMKERNELID id = kernel->AddAppFrameworkClass(module);
        auto* cls = dynamic_cast<QLMAppFrameworkClass*>(kernel->GetEntity(id));
        if (cls == nullptr)
            continue;
        cls->SetName(name);
        const std::vector<CString> words = SplitWords(description, "|");
        cls->SetBaseClassName(words.size() > 0 ? words[0] : CString());
        cls->SetHeaderFile(words.size() > 1 ? words[1] : CString());
        cls->SetImplementationFile(words.size() > 2 ? words[2] : CString());
        kernel->GetTreeLink().Append(id);
        // Dialog objects join with the object diagrams; until then none.
        cls->SetDialogObject(nullptr);
        analyser.ReadMessageMap(cls);
        analyser.ReadDataZones(cls);
        created.push_back(id);
    }
    return created;
}
