/*
 * Loads a library of design patterns and copies a chosen pattern into a class diagram.
 * LoadDesignPatterns opens the library and fills its diagram with class symbols; the lookup
 * functions then list its modules and find one by name. ApplyDesignPattern needs that module's
 * class diagram to be open, because it reads classes, positions and relations from the symbols
 * there. It runs two macros: one for classes, names and members, then one for the relations
 * between the new classes. Parallel vectors tie each pattern class to its copy.
 */
#include "quilma/diagrams/DesignPatternsManager.h"

#include "quilma/diagrams/DiagramPlacement.h"

#include "framework/core/PathUtil.h"
#include "framework/core/StringTable.h"
#include "quilma/commands/CmdChgProjectEntity.h"
#include "quilma/commands/CmdMacro.h"
#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdNewInheritance.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/diagrams/CmdCopyPatternMembers.h"
#include "quilma/diagrams/CmdNewPatternInheritance.h"
#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/Library.h"
#include "quilma/kernel/QLMLibraryCollector.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"

#include <cstdlib>
#include <filesystem>

namespace
{
// Set from outside and null until then; the functions here that call through it test it first.
IDesignPatternsApplication* g_application = nullptr;

const char kLibraryName[] = "DesignPatterns";

// The library's own modules, which hold no pattern.
bool IsPatternModule(QLMModule* module)
{
    return module != nullptr && module->GetName() != "Libraries" && module->GetName() != "Garbage";
}

QLMComposedModule* RootOf(Library* library)
{
    // A missing library, project or root all end in null, so callers need only one test.
    QLMProject* project = library != nullptr ? library->GetProjectEntity() : nullptr;
    return project != nullptr ? project->GetRootModule() : nullptr;
}

bool IsRegularFile(const CString& path)
{
    // With the error code overload a missing or unreadable path gives false instead of an
    // exception, so such a folder is simply skipped.
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(path.GetString()), ec);
}

template <class T> int IndexOf(const std::vector<T*>& list, const void* item)
{
    // Compares addresses and answers -1 when the item is absent. The index found also serves the
    // vectors that run parallel to the list.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == item)
            return int(i);
    return -1;
}

// The copy of a property's type: the new class standing for a pattern class,
// "Undefined" for any other.
QLMType* MapType(QLMType* type, QLMClass* newClass, const std::vector<QLMClass*>& patternClasses,
                 const std::vector<QLMClass*>& newClasses)
{
    if (QLMClass* corresponding = FindCorrespondingClass(type, patternClasses, newClasses))
        return corresponding;
    // Keeps a copied property from referring to a type that belongs to the pattern library.
    return newClass->GetUndefinedType();
}

void CopyType(QLMProperty* from, QLMProperty* to, QLMClass* newClass, const std::vector<QLMClass*>& patternClasses,
              const std::vector<QLMClass*>& newClasses)
{
    to->SetType(MapType(from->GetType(), newClass, patternClasses, newClasses));
    // Modifiers are kept even when the type is not: a pointer to a type outside the pattern
    // becomes a pointer to "Undefined".
    to->SetTypeModifiers(from->IsPointer(), from->IsReference(), from->IsConst());
}
} // namespace

IDesignPatternsApplication* GetDesignPatternsApplication()
{
    return g_application;
}

void SetDesignPatternsApplication(IDesignPatternsApplication* application)
{
    g_application = application;
}

void QLMRegisterDesignPatternStrings()
{
    // LoadDesignPatterns fetches both strings by identifier, so the registration has to come
    // before it.
    static const StringResource strings[] = {
        {IDS_CANNOT_LOAD_DESIGN_PATTERNS,
         "Cannot load Design Patterns.\nPlease insert the project directory in "
         "Tools->Options->Directories->Design Patterns Also, make sure that the parent of Design Patterns "
         "directory is listed in Tools->Options->Directories->Library Files"},
        {IDS_DESIGN_PATTERNS_FILE, "DesignPatterns.prj"},
    };
    AfxRegisterStringTable(strings);
}

Library* FindDesignPatternsModule()
{
    LibraryManager* manager = g_application != nullptr ? g_application->GetLibraryManager() : nullptr;
    if (manager == nullptr)
        return nullptr;
    for (int i = 0; i < manager->GetCount(); ++i)
    {
        Library* library = manager->GetAt(i);
        // An entry without a project entity is passed over even when its name matches.
        if (library != nullptr && library->GetProjectEntity() != nullptr && library->GetName() == kLibraryName)
            return library;
    }
    return nullptr;
}

std::vector<CString> GetDesignPatternNames()
{
    // Stays empty when the library is not loaded, which is not treated as an error.
    std::vector<CString> names;
    if (QLMComposedModule* root = RootOf(FindDesignPatternsModule()))
    {
        QLMModuleArray& modules = root->GetSubModules();
        for (int i = 0; i < modules.GetSize(); ++i)
            if (IsPatternModule(modules[i]))
                names.push_back(modules[i]->GetName());
    }
    return names;
}

QLMModule* FindModuleByName(Library* library, const CString& name)
{
    QLMComposedModule* root = RootOf(library);
    if (root == nullptr)
        return nullptr;
    QLMModuleArray& modules = root->GetSubModules();
    // The first match wins if two modules share a name, and the library's own modules cannot be
    // found by name.
    for (int i = 0; i < modules.GetSize(); ++i)
        if (IsPatternModule(modules[i]) && modules[i]->GetName() == name)
            return modules[i];
    return nullptr;
}

QLMClass* FindCorrespondingClass(QLMType* type, const std::vector<QLMClass*>& patternClasses,
                                 const std::vector<QLMClass*>& newClasses)
{
    if (type == nullptr)
        return nullptr;
    // The vectors are parallel: a type equal to patternClasses[2] gives newClasses[2]. The shorter
    // one bounds the loop, and the cast makes both sides of the comparison QLMType pointers.
    for (std::size_t i = 0; i < patternClasses.size() && i < newClasses.size(); ++i)
        if (static_cast<QLMType*>(patternClasses[i]) == type)
            return newClasses[i];
    return nullptr;
}

// ---- loading ----------------------------------------------------------------------------------------

BOOL DesignPatternsManager::LoadDesignPatterns()
{
    IDesignPatternsApplication* application = g_application;
    QLMKernelInterface* kernel = GetKernelInterface();
    if (application == nullptr || kernel == nullptr)
        return FALSE;
    LibraryManager* manager = application->GetLibraryManager();
    const CString list = application->GetDirectories(IDS_DESIGN_PATTERNS_FOLDERS);
    CString fileName;
    fileName.LoadString(IDS_DESIGN_PATTERNS_FILE);
    // Folders are tried in the order of the list, and the first one whose file opens as a library
    // ends the search.
    for (const CString& folder : AfxSplitFolderList(list))
    {
        // Without a manager nothing can be opened, and the user gets the same message as when no
        // folder fits.
        if (manager == nullptr)
            break;
        const CString path = AfxPathJoin(folder, fileName);
        if (!IsRegularFile(path))
            continue;
        Project container{CString()};
        // Attached for this pass only; the Detach below has to be reached before the container
        // goes out of scope.
        container.Attach(kernel);
        Library* library = manager->OpenLibrary(path, 1);
        QLMProject* open = kernel->GetProject();
        // With no project open, or no collector for this library, the class symbols are skipped
        // but loading still counts as successful.
        QLMLibraryCollector* collector = library != nullptr && open != nullptr
                                             ? open->FindLibraryCollector(library->GetLibraryNumber())
                                             : nullptr;
        if (collector != nullptr)
        {
            QLMIdArray ids;
            // The loop walks a copy of the identifiers, so a change to the library's own list
            // while classes are delegated cannot disturb it.
            ids.Copy(library->GetProjectEntity()->GetIdList());
            // Every class of the library at once: one batch of symbols.
            CGraficDoc* document = container.FindDocument(collector->GetId());
            // The batch must be closed by the EndPlacementBatch below, so the loop between them
            // must not be left early.
            if (document != nullptr)
                document->BeginPlacementBatch();
            for (int i = 0; i < ids.GetSize(); ++i)
            {
                QLMProjectEntity* entity = library->GetEntity(ids[i]);
                if (entity != nullptr && entity->IsA("QLMClass"))
                    library->DelegateClass(ids[i], &container, TRUE);
            }
            if (document != nullptr)
                document->EndPlacementBatch();
        }
        container.Detach();
        // The library's "Libraries" and "Garbage" stay as they are: it is
        // read-only, and loading leaves the user's undo list alone.
        if (library != nullptr)
            return TRUE;
    }
    CString message;
    message.LoadString(IDS_CANNOT_LOAD_DESIGN_PATTERNS);
    application->MessageBox(message);
    return FALSE;
}

// ---- applying ---------------------------------------------------------------------------------------

BOOL DesignPatternsManager::CopyPatternMembers(QLMClass* patternClass, QLMClass* newClass,
                                               const std::vector<QLMClass*>& patternClasses,
                                               const std::vector<QLMClass*>& newClasses, CmdCopyPatternMembers& copy)
{
    if (patternClass == nullptr || newClass == nullptr)
        return FALSE;
    QLMAttributeArray& attributes = patternClass->GetAttributes();
    for (int i = 0; i < attributes.GetSize(); ++i)
    {
        auto* attribute = new QLMAttribute(attributes[i]->GetName(), CString(), newClass);
        CopyType(attributes[i], attribute, newClass, patternClasses, newClasses);
        // The class itself is not changed yet: the member waits in the command until that runs.
        copy.AddMember(newClass, attribute);
    }
    QLMMethodArray& methods = patternClass->GetMethods();
    for (int i = 0; i < methods.GetSize(); ++i)
    {
        auto* method = new QLMMethod(methods[i]->GetName(), CString(), newClass);
        CopyType(methods[i], method, newClass, patternClasses, newClasses);
        QLMParameterArray& parameters = methods[i]->GetParameters();
        for (int j = 0; j < parameters.GetSize(); ++j)
        {
            auto* parameter = new QLMParameter(parameters[j]->GetName(), CString(), method);
            CopyType(parameters[j], parameter, newClass, patternClasses, newClasses);
            // Parameters travel inside their method, so only the method is handed to the command.
            method->AddParameter(parameter);
        }
        copy.AddMember(newClass, method);
    }
    return TRUE;
}

BOOL DesignPatternsManager::ApplyDesignPattern(CGraficDoc* document, int x, int y, const CString& name)
{
    IDesignPatternsApplication* application = g_application;
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    Library* library = FindDesignPatternsModule();
    if (application == nullptr || project == nullptr || library == nullptr || document == nullptr)
        return FALSE;
    QLMModule* module = FindModuleByName(library, name);
    if (module == nullptr)
        return FALSE;
    CGraficDoc* pattern = nullptr;
    // The pattern is read from an open class diagram of its module; when none is open, nothing is
    // copied.
    for (CGraficDoc* open : application->GetOpenDiagrams())
        if (dynamic_cast<CClassDiagDoc*>(open) != nullptr && open->GetElementId() == module->GetId())
        {
            pattern = open;
            break;
        }
    if (pattern == nullptr)
        return FALSE;

    // The pattern goes where it has room: inside the diagram, over none of
    // the classes already there.
    CRect group;
    // Tells the first box, which sets the group, from later ones, which widen it; with no box at
    // all the search for room is skipped.
    bool any = false;
    for (CObiectGrafic* object : pattern->GetObjectArray())
        if (auto* box = dynamic_cast<COMTClass*>(object); box != nullptr && library->GetEntity(box->GetEntityId()))
        {
            CRect r = box->GetRect();
            r.NormalizeRect();
            // Moved by the requested position, so the group is tested where the copies would land.
            r.OffsetRect(x, y);
            if (any)
                group |= r;
            else
                group = r;
            any = true;
        }
    if (any)
    {
        // The answer is a shift added to the requested position. With x = 100 and a shift of 40, a
        // pattern box centred at 10 gets its copy at 150.
        const CPoint room = FindRoom(document->GetObjectArray(), group);
        x += room.x;
        y += room.y;
    }

    // The classes, in the pattern diagram's drawing order.
    std::vector<COMTClass*> patternSymbols;
    // Entry i of these vectors and of newSymbols, newClasses, names and creations belongs to the
    // same class, so they must be filled together.
    std::vector<QLMClass*> patternClasses;
    std::vector<COMTClass*> newSymbols;
    std::vector<QLMClass*> newClasses;
    std::vector<CString> names;
    std::vector<CmdNewSimpleClass*> creations;
    // Frees the creation commands gathered so far; meant only for the time before they are added
    // to the macro.
    auto discard = [&creations]()
    {
        for (CmdNewSimpleClass* creation : creations)
            GarbageCollector::GetInstance()->Free(creation);
        return FALSE;
    };
    for (CObiectGrafic* object : pattern->GetObjectArray())
    {
        auto* box = dynamic_cast<COMTClass*>(object);
        auto* cls = box != nullptr ? dynamic_cast<QLMClass*>(library->GetEntity(box->GetEntityId())) : nullptr;
        if (cls == nullptr)
            continue;
        const CPoint centre = box->GetRect().CenterPoint();
        // The command already has its class and box once constructed, so members and names can be
        // prepared before anything is run.
        auto* creation = new CmdNewSimpleClass(document, x + centre.x, y + centre.y, 1);
        // Stored before the checks, so that discard also frees the creation that failed.
        creations.push_back(creation);
        auto* newClass = dynamic_cast<QLMClass*>(creation->GetEntity());
        auto* newBox = dynamic_cast<COMTClass*>(creation->GetGraphicObject());
        if (creation->HasFailed() || newClass == nullptr || newBox == nullptr)
            return discard();
        patternSymbols.push_back(box);
        patternClasses.push_back(cls);
        newSymbols.push_back(newBox);
        newClasses.push_back(newClass);
        names.push_back(cls->GetName());
    }

    // One suffix for all names: none when no name is taken, else the smallest
    // number that frees every name.
    auto taken = [&](const CString& suffix)
    {
        // One clash rejects the suffix for the whole group, which keeps the copied names alike. If
        // Observer exists, "1" is tried for all; if Subject1 exists too, the group becomes
        // Subject2 and Observer2.
        for (const CString& n : names)
            if (project->FindRegisteredType(n + suffix) != nullptr)
                return true;
        return false;
    };
    CString suffix;
    for (int k = 1; taken(suffix); ++k)
        suffix.Format("%d", k);

    // Each class is named before the next is added, so that no two new
    // classes share a name in the module.
    auto* first = new CmdMacro;
    first->SetDescription("add design pattern");
    auto* copy = new CmdCopyPatternMembers;
    for (std::size_t i = 0; i < creations.size(); ++i)
    {
        first->Add(creations[i]);
        first->Add(new CmdChgProjectEntity(newClasses[i], 0, names[i] + suffix));
        // Called only after all new classes are collected, so a member may have the type of a
        // class that comes later in the list.
        CopyPatternMembers(patternClasses[i], newClasses[i], patternClasses, newClasses, *copy);
        copy->AddSymbol(newSymbols[i]);
    }
    // Added last, so that every class is in place under its final name when the members go in.
    first->Add(copy);
    if (!application->ExecuteCommand(first))
    {
        GarbageCollector::GetInstance()->Free(first);
        return FALSE;
    }

    // Built after the first macro has run, so the relations join classes already in the model and
    // the boxes measured below have been fitted to their members.
    auto* second = new CmdMacro;
    second->SetDescription("add design pattern relations");
    for (CObiectGrafic* object : pattern->GetObjectArray())
    {
        const bool association = dynamic_cast<COMTAssociation*>(object) != nullptr;
        const bool generalization = dynamic_cast<COMTGeneralization*>(object) != nullptr;
        if ((!association && !generalization) || library->GetEntity(object->GetEntityId()) == nullptr)
            continue;
        // The cast relies on the test above, which lets through only associations and
        // generalizations.
        auto* line = static_cast<CRelatieGrafica*>(object);
        const int s = IndexOf(patternSymbols, line->GetSource());
        const int t = IndexOf(patternSymbols, line->GetTarget());
        // A relation to a symbol that was not copied has no new end.
        if (s < 0 || t < 0)
            continue;
        COMTClass* source = newSymbols[std::size_t(s)];
        COMTClass* target = newSymbols[std::size_t(t)];
        QLMClass* sourceClass = newClasses[std::size_t(s)];
        QLMClass* targetClass = newClasses[std::size_t(t)];
        if (association)
        {
            second->Add(new CmdNewAssociation(document, source, target, sourceClass, targetClass, 1));
            continue;
        }
        const CRect a = source->GetRect();
        const CRect b = target->GetRect();
        // Half the difference of the edge sums is the distance between centres. Boxes spanning 0
        // to 100 and 60 to 160 are 60 apart and get the routed line; 0 to 100 and 10 to 120 are 15
        // apart and get the plain one.
        if (std::abs(((a.left + a.right) - (b.left + b.right)) / 2) > 20)
            second->Add(new CmdNewPatternInheritance(document, source, target, sourceClass, targetClass));
        else
            second->Add(new CmdNewInheritance(document, source, target, sourceClass, targetClass, 1));
    }
    // The classes are already in the diagram, so the answer stays TRUE even when the relations
    // could not be run.
    if (!application->ExecuteCommand(second))
        GarbageCollector::GetInstance()->Free(second);
    return TRUE;
}
