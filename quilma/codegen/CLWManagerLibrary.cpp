// The class-wizard engine's use of the framework library: the library
// classes that framework classes and their control variables are typed with.

#include "quilma/codegen/CLWManager.h"

#include "quilma/codegen/CLWAnaliser.h"
#include "quilma/codegen/CLWClassLine.h"
#include "quilma/codegen/CLWProjectFiles.h"
#include "quilma/codegen/CLWDialogControls.h"
#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/ClassDelegates.h"
#include "quilma/kernel/Library.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/Project.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMType.h"

namespace
{
// Turns base class names read from a ClassWizard file into inheritance between the project's
// framework classes and delegates of a library's classes. The library's path is the lasting state:
// it is stored when the library is located or opened, and FrameworkDelegate opens the library from
// it on each call. MakeFrameworkClass builds a model class from a file entry, and the two link
// functions later pass its base name through FrameworkDelegate and DrawInheritance. The dialog
// lookup reads m_scenarioId and the base class lookup reads m_classDiagramId, so both must be set
// first, as AttachProject does.
LibraryManager* Libraries()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? dynamic_cast<LibraryManager*>(kernel->GetLibraryManager()) : nullptr;
}
} // namespace

int CLWManager::LocateFrameworkLibrary()
{
    // Where the project's library links look for it when the project is
    // read again: in a sub-folder of a "Library files" folder.
    LibraryManager* libraries = Libraries();
    // A missing library manager gives the same empty path as a file that was not found, so both
    // end in the one message below, and the stored library path stays as it was.
    const CString path = libraries != nullptr ? libraries->FindLibraryFile("MFC.prj") : CString();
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
    // Stored whatever the manager answered: the result here does not tell whether the library
    // opened. A library that cannot supply a class shows up later, in FrameworkDelegate's message.
    m_frameworkLibraryPath = path;
    return 1;
}

QLMKERNELID CLWManager::FrameworkDelegate(const CString& className, CGraficDoc* classDiagram, BOOL placeIfNew)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    LibraryManager* libraries = Libraries();
    Library* library = nullptr;
    // Loaded on demand: a project read from disk has not opened it yet.
    if (libraries != nullptr && !m_frameworkLibraryPath.IsEmpty())
        library = libraries->OpenLibrary(m_frameworkLibraryPath, 1);
    // An unopened library, an empty name and an unknown class all become 0 here, so one test
    // covers them. Past that test library is not null, since only an open library can give a
    // nonzero identifier.
    const QLMKERNELID classId = library != nullptr && !className.IsEmpty() ? library->FindClassByName(className) : 0;
    if (classId == 0 || kernel == nullptr)
    {
        CodeGenMessage("Quilma can't find " + className + " class in the specified library",
                       CodeGenIcon::Exclamation);
        return 0;
    }
    // A local wrapper around the running kernel, needed only for the delegation call. Keep Attach
    // and Detach paired, with no return between them, so that the wrapper has let go of the kernel
    // before it goes out of scope.
    Project container{CString()};
    container.Attach(kernel);
    // The project's collector of the library, made on first use.
    container.GetDelegatedClassesDocument(library);
    const QLMKERNELID delegate = library->DelegateClass(classId, &container, TRUE);
    container.Detach();
    // Shown once on the diagram, wherever the user has moved it since.
    ICodeGenWindows* windows = GetCodeGenWindows();
    if (placeIfNew && delegate != 0 && classDiagram != nullptr && windows != nullptr &&
        classDiagram->FindSymbolOf(delegate) == nullptr)
        windows->PlaceClassEntity(classDiagram, delegate, CPoint(100, 50));
    return delegate;
}

QLMKERNELID CLWManager::FindOrCreateFrameworkBaseClass(const CString& className)
{
    // With the class diagram closed, FindOpenDiagram gives null: the delegate is still made and
    // returned, but no box is placed for it.
    return FrameworkDelegate(className, FindOpenDiagram(m_classDiagramId), TRUE);
}

void CLWManager::DrawInheritance(QLMAppFrameworkClass* cls, QLMKERNELID delegate, CGraficDoc* classDiagram)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr || classDiagram == nullptr)
        return;
    // Both ends need a box on this diagram before anything is added to the model. If either is
    // missing, or both are the same box, neither the inheritance nor its line is made.
    auto* base = dynamic_cast<CNod*>(classDiagram->FindSymbolOf(delegate));
    auto* box = dynamic_cast<CNod*>(classDiagram->FindSymbolOf(cls->GetId()));
    if (base == nullptr || box == nullptr || base == box)
        return;
    // The first identifier is the inheritance, which the line is tied to; without it no line is
    // drawn. The second, when not 0, is looked up as a module use and handed to the application to
    // show.
    const QLMIdTuple ids = kernel->AddInheritance(cls->GetId(), delegate);
    if (ids.first == 0)
        return;
    auto* line = new COMTGeneralization(box, base);
    box->AddLine(line);
    base->AddLine(line);
    line->SetEntityId(ids.first);
    classDiagram->AddObject(line);
    line->CreateDecorations();
    line->UpdateEnds();
    classDiagram->SetModifiedFlag(TRUE);
    IKernelApplication* application = kernel->GetApplication();
    if (application != nullptr && ids.second != 0)
        if (auto* use = dynamic_cast<QLMModuleUse*>(kernel->GetEntity(ids.second)))
            application->ShowModuleUseOnDiagram(use);
}

namespace
{
// A class without base class: the box and the two log lines, and which
// class it is.
void ReportMissingBase(QLMAppFrameworkClass* cls, const CString& clwFileName)
{
    CodeGenMessage("Wrong .clw format. Check log for details!", CodeGenIcon::Exclamation);
    if (QLMKernelInterface* kernel = GetKernelInterface())
    {
        kernel->ShowOutput(".clw file incomplete. Base class information missing.");
        kernel->ShowOutput("   See VC++ docmentation on Class Wizard for help.");
        // A class kept in one file has the same name in both fields and is told once; otherwise
        // the text reads like "Dlg.h or Dlg.cpp".
        const CString files = cls->GetHeaderFile() == cls->GetImplementationFile()
                                  ? cls->GetHeaderFile()
                                  : cls->GetHeaderFile() + " or " + cls->GetImplementationFile();
        kernel->ShowOutput("   " + cls->GetName() + ": " + clwFileName + " gives it no BaseClass= line, and no class " +
                           "line in " + files + " names its base class.");
    }
}

// The base class name with the blank of a section without BaseClass= taken
// for none.
CString BaseOf(QLMAppFrameworkClass* cls)
{
    CString base = cls->GetBaseClassName();
    base.Trim();
    return base;
}
} // namespace

int CLWManager::LinkFrameworkBaseClasses(CGraficDoc* classDiagram)
{
    // Set before the loop, so it holds even when a class without base class stops the linking.
    // SynchronizeModel reads it to decide whether classes found by a reload are linked too.
    m_libraryLinked = 1;
    CMapStringToOb classes;
    CollectFrameworkClasses(classes, 0);
    for (POSITION p = classes.GetStartPosition(); p != nullptr;)
    {
        CString name;
        CObject* object = nullptr;
        classes.GetNextAssoc(p, name, object);
        // The cast relies on CollectFrameworkClasses putting nothing but framework classes into
        // the map.
        auto* cls = static_cast<QLMAppFrameworkClass*>(object);
        if (BaseOf(cls).IsEmpty())
        {
            ReportMissingBase(cls, m_clwFileName);
            // Stops at the first such class: those visited earlier keep their links, the remaining
            // ones get none. A base the library lacks is milder, as it skips that class and the
            // loop goes on.
            return 1;
        }
        if (const QLMKERNELID delegate = FrameworkDelegate(BaseOf(cls), classDiagram, TRUE))
            DrawInheritance(cls, delegate, classDiagram);
    }
    return 0;
}

int CLWManager::LinkFrameworkBaseClass(QLMAppFrameworkClass* cls, CGraficDoc* classDiagram)
{
    if (cls == nullptr)
        return 2;
    if (BaseOf(cls).IsEmpty())
    {
        ReportMissingBase(cls, m_clwFileName);
        return 2;
    }
    const QLMKERNELID delegate = FrameworkDelegate(BaseOf(cls), classDiagram, TRUE);
    if (delegate == 0)
        return 2;
    DrawInheritance(cls, delegate, classDiagram);
    return 0;
}

QLMProjectEntity* CLWManager::FindDialogFor(CLWAnaliser& analyser, const CString& className)
{
    CString dialogId;
    ICLWDialogAccess* dialogs = GetCLWDialogAccess();
    if (dialogs == nullptr || !analyser.GetMap2()->Lookup(className, dialogId))
        return nullptr;
    // Searches the scenario in m_scenarioId, so the script's dialogs must already be there.
    // AttachProject reads the resource script before it creates the classes for this reason.
    return dialogs->FindDialogObject(m_scenarioId, dialogId);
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
        // Taken before the mode filter, so a project whose framework classes are all marked
        // deleted still yields its module. A class without owner is passed over for this purpose.
        if (module == -1 && cls->GetOwner() != nullptr)
            module = int(cls->GetOwner()->GetId());
        // The suffix is 9 characters long: "CMyDlg__DELETED" counts as deleted, "CMyDlg" does not.
        // SynchronizeModel adds it to classes the ClassWizard file no longer lists.
        const bool deleted = cls->GetName().Right(9) == "__DELETED";
        // Keyed by name, so of two classes with the same name the one with the later identifier
        // replaces the other. The map is not emptied first; callers here pass a new one.
        if (mode == 1 || (mode == 0 && !deleted) || (mode == 2 && deleted))
            map.SetAt(cls->GetName(), cls);
    }
    return module;
}

QLMAppFrameworkClass* CLWManager::MakeFrameworkClass(CLWAnaliser& analyser, const CString& name,
                                                     const CString& description, QLMKERNELID module)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr)
        return nullptr;
    const QLMKERNELID id = kernel->AddAppFrameworkClass(module);
    auto* cls = dynamic_cast<QLMAppFrameworkClass*>(kernel->GetEntity(id));
    if (cls == nullptr)
        return nullptr;
    // The class's chart was made under the default name and follows the
    // class; renamed first, while the new name is no state's yet.
    cls->RenameTopState(name);
    cls->SetName(name);
    // The words are base class, header and implementation file, in that order:
    // "CDialog|MyDlg.h|MyDlg.cpp" gives base CDialog. Words absent from the end become empty
    // strings.
    const std::vector<CString> words = SplitWords(description, "|");
    // A section without BaseClass= gives a blank: the class line may name
    // the base, in the header or, for a class kept in its implementation
    // file (the About dialog), there.
    CString base = words.size() > 0 ? words[0] : CString();
    base.Trim();
    cls->SetHeaderFile(words.size() > 1 ? words[1] : CString());
    cls->SetImplementationFile(words.size() > 2 ? words[2] : CString());
    // The header is tried first, and the implementation file only while the base is still empty.
    // If neither names one, the base stays empty and the link functions report it.
    for (const CString& file : {cls->GetHeaderFile(), cls->GetImplementationFile()})
    {
        CString path, text;
        if (base.IsEmpty() && CLWProjectFiles::Resolve(analyser.GetFolder(), file, path) &&
            CLWProjectFiles::Read(path, text))
            base = CLWBaseClassFromHeader(text, name);
    }
    cls->SetBaseClassName(base);
    kernel->GetTreeLink().Append(id);
    // The result may be null, when the file binds the class to no dialog or the scenario lacks it;
    // the class is made all the same.
    cls->BindDialogObject(FindDialogFor(analyser, name));
    return cls;
}

std::vector<QLMKERNELID> CLWManager::CreateFrameworkClasses(CLWAnaliser& analyser, QLMKERNELID module)
{
    std::vector<QLMKERNELID> created;
    CMapStringToString* classes = analyser.GetMap1();
    for (POSITION p = classes->GetStartPosition(); p != nullptr;)
    {
        CString name, description;
        classes->GetNextAssoc(p, name, description);
        QLMAppFrameworkClass* cls = MakeFrameworkClass(analyser, name, description, module);
        // A class that could not be made is left out, so the result can be shorter than the file's
        // class list and must not be matched to it by index.
        if (cls == nullptr)
            continue;
        // Needs the file names MakeFrameworkClass has just set. A class with an open zone is still
        // created and returned, so it gets its box, but without handlers and control variables
        // from its sources.
        if (ReportOpenZones(analyser.GetFolder(), cls, FALSE) == 0)
        {
            analyser.ReadMessageMap(cls);
            analyser.ReadDataZones(cls);
        }
        created.push_back(cls->GetId());
    }
    return created;
}
