/*
 * Builds a tree of modules: a composed module owns its sub-modules and the module uses between
 * them, and embeds one module diagram. Many queries and notifications are answered by handing the
 * call to each sub-module and merging the results, so they descend the tree by recursion.
 * Serialize only reads the objects back, and RegisterLoadedContents walks the same tree to
 * register them. CheckCycles may reorder the sub-module list by dependency, which changes the
 * order that the other loops see. Slots of that list can be null.
 */
#include "quilma/kernel/QLMComposedModule.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/DefaultNames.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/ModuleTreeSupport.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/DependencySort.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMTypeRelation.h"
#include "quilma/kernel/QLMProject.h"

#include <memory>

// VERSIONABLE_SCHEMA lets objects written with another schema number be read, which is why
// Serialize asks GetSchema before it reads the diagram.
IMPLEMENT_SERIAL(QLMComposedModule, QLMModule, VERSIONABLE_SCHEMA | 37)

QLMComposedModule::QLMComposedModule(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMModule(name, description, owner)
{
    // The diagram is a member, not an entry of an owned list, so its owner is set by hand and the
    // destructor does not free it.
    m_moduleDiagram.SetOwner(this);
    EnableAutomation();
}

QLMComposedModule::~QLMComposedModule()
{
    FreeAllOf(m_subModules);
    FreeAllOf(m_moduleUses);
}

CString QLMComposedModule::GetClassName()
{
    return "QLMComposedModule";
}

BOOL QLMComposedModule::IsA(const CString& className)
{
    return className == "QLMComposedModule" || QLMModule::IsA(className);
}

QLMIdArray* QLMComposedModule::GetContents()
{
    auto* ids = new QLMIdArray;
    // A null slot gives 0, so positions here match those in the sub-module list. The array is new
    // and is left to the caller to delete.
    for (int i = 0; i < m_subModules.GetSize(); ++i)
        ids->Add(m_subModules[i] != nullptr ? m_subModules[i]->GetId() : 0);
    return ids;
}

bool QLMComposedModule::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitComposedModule(this);
}

void QLMComposedModule::Serialize(CArchive& ar)
{
    QLMModule::Serialize(ar);
    if (ar.IsStoring())
    {
        // Diagram, sub-module count, sub-modules, module uses: the reading half below takes them
        // in this same order.
        m_moduleDiagram.Serialize(ar);
        ar << DWORD(m_subModules.GetSize());
        for (int i = 0; i < m_subModules.GetSize(); ++i)
            ar.WriteObject(m_subModules[i]);
        WriteObjectList(ar, m_moduleUses);
        return;
    }
    // Files before schema 17 hold no diagram at this place. Reading one from a schema 16 file
    // would consume the sub-module count instead, so the step is skipped.
    if (SchemaAtLeast(GetSchema(), 17))
        m_moduleDiagram.SerializeWithSchema(ar, GetSchema());
    DWORD count = 0;
    ar >> count;
    m_subModules.RemoveAll();
    // One reference at a time: a count the file cannot hold ends at its end.
    for (DWORD i = 0; i < count; ++i)
        m_subModules.Add(static_cast<QLMModule*>(ar.ReadObject(RUNTIME_CLASS(QLMModule))));
    ReadObjectList(ar, m_moduleUses, RUNTIME_CLASS(QLMModuleUse), true);
}

void QLMComposedModule::RegisterLoadedContents()
{
    QLMModule::RegisterLoadedContents();
    ProjectFinder projects;
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        QLMModule* module = m_subModules[i];
        if (module == nullptr)
            continue;
        // The sub-module itself is registered before its contents, so a module precedes what it
        // holds.
        RegisterLoaded(module, projects);
        module->RegisterLoadedContents();
    }
    for (int i = 0; i < m_moduleUses.GetSize(); ++i)
        RegisterLoaded(m_moduleUses[i], projects);
}

int QLMComposedModule::CountLoadedContents() const
{
    int count = int(m_moduleUses.GetSize());
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        // Each sub-module counts as one plus its own contents. Two module uses and one sub-module
        // that reports 5 give 2 + 1 + 5 = 8.
        if (const QLMModule* module = m_subModules[i])
            count += 1 + module->CountLoadedContents();
    }
    return count;
}

void QLMComposedModule::NotifyEntityRemoved(QLMProjectEntity* entity)
{
    // The base class version is named explicitly: this class's own ForgetReferences would walk the
    // sub-modules too, and the loop below already visits them.
    QLMModule::ForgetReferences(entity);
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr)
            m_subModules[i]->NotifyEntityRemoved(entity);
    }
}

void QLMComposedModule::ForgetReferences(QLMProjectEntity* entity)
{
    QLMModule::ForgetReferences(entity);
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr)
            m_subModules[i]->ForgetReferences(entity);
    }
}

void QLMComposedModule::RebindUndefinedTypes()
{
    QLMModule::RebindUndefinedTypes();
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr)
            m_subModules[i]->RebindUndefinedTypes();
    }
}

void QLMComposedModule::RemoveSubModule(QLMModule* module)
{
    OwnedList::RemoveEvery(m_subModules, module);
}

QLMModule* QLMComposedModule::FindSubModuleByName(const CString& name)
{
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr && m_subModules[i]->GetName() == name)
            return m_subModules[i];
    }
    return nullptr;
}

QLMModuleArray* QLMComposedModule::FindSubModulesByName(const CString& name)
{
    auto* found = new QLMModuleArray;
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr && m_subModules[i]->GetName() == name)
            found->Add(m_subModules[i]);
    }
    return found;
}

void QLMComposedModule::RemoveModuleUse(QLMModuleUse* use)
{
    OwnedList::RemoveEvery(m_moduleUses, use);
}

CString QLMComposedModule::MakeDefaultModuleName()
{
    NumberedNames names("Module");
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr)
            names.Use(m_subModules[i]->GetName());
    }
    return names.Next();
}

QLMModule* QLMComposedModule::CreateSubModule(int composed)
{
    const CString name = MakeDefaultModuleName();
    if (FindSubModuleByName(name) != nullptr)
        return nullptr;
    QLMModule* module = nullptr;
    if (composed != 0)
        module = new QLMComposedModule(name, CString(), this);
    else
        module = new QLMBasicModule(name, CString(), this);
    // The constructor made this module the owner, and adding the new one to the list completes the
    // link in the other direction.
    AddSubModule(module);
    return module;
}

QLMKERNELID QLMComposedModule::RegisterDiagramEntity()
{
    // A nonzero identifier marks a diagram that is already registered, so later calls do not
    // register it again.
    if (m_moduleDiagram.GetId() != 0)
        return m_moduleDiagram.GetId();
    m_moduleDiagram.SetOwner(this);
    return RegisterWithCurrentProject(&m_moduleDiagram);
}

// Searches depth first in list order, so of two types with the same name the one in the earlier
// sub-module wins. That order can change when CheckCycles sorts the list.
QLMType* QLMComposedModule::FindType(const CString& name)
{
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] == nullptr)
            continue;
        if (QLMType* type = m_subModules[i]->FindType(name))
            return type;
    }
    return nullptr;
}

CString QLMComposedModule::GetDescriptionText()
{
    CStringArray names;
    for (int i = 0; i < m_subModules.GetSize(); ++i)
        names.Add(m_subModules[i]->GetName());
    return GetDescriptionHead("composed") + "Contained modules\r\n" + DescriptionLines(names);
}

QLMInheritableTypeArray* QLMComposedModule::GetConcreteClasses()
{
    auto* classes = new QLMInheritableTypeArray;
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        // Each sub-module returns a new array. The unique_ptr deletes it once its pointers are in
        // the result; the classes themselves are untouched.
        std::unique_ptr<QLMInheritableTypeArray> part(m_subModules[i]->GetConcreteClasses());
        classes->Append(*part);
    }
    return classes;
}

CString QLMComposedModule::GetForwardDeclarationsText()
{
    QLMProject* project = GetProject();
    // Without a project this stays null and no sub-module is left out.
    QLMBasicModule* predefined = project != nullptr ? project->GetPredefinedTypesModule() : nullptr;
    CString text;
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != predefined)
            text += m_subModules[i]->GetForwardDeclarationsText();
    }
    return text;
}

// ---- module uses and the cycle check ------------------------------------------

QLMModuleUse* QLMComposedModule::FindModuleUseByName(const CString& name)
{
    return OwnedList::FindByName(m_moduleUses, name);
}

CString QLMComposedModule::MakeDefaultRelationName()
{
    return moduletree::FirstFreeRelationName([this](const CString& name) { return FindModuleUseByName(name) != nullptr; });
}

BOOL QLMComposedModule::UsesModule(QLMModule* module)
{
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr && m_subModules[i]->UsesModule(module))
            return TRUE;
    }
    return FALSE;
}

// Unlike UsesModule, this does not answer TRUE for the module itself, even when its sub-modules
// use it. AppendSiblingDependencies keeps the same rule by skipping its own module.
BOOL QLMComposedModule::DependsOn(QLMModule* module)
{
    if (module == this)
        return FALSE;
    return UsesModule(module);
}

namespace
{
// The sibling under the parent whose subtree holds the module, or null.
QLMModule* SiblingOf(QLMProjectEntity* module, QLMProjectEntity* parent)
{
    // Climbs one owner at a time. If the parent holds Outer and Outer holds Inner, starting at
    // Inner moves to Outer, whose owner is the parent, and returns Outer. Starting outside the
    // parent ends at null.
    while (module != nullptr && module->GetOwner() != parent)
        module = module->GetOwner();
    return dynamic_cast<QLMModule*>(module);
}

// The siblings that DependsOn answers TRUE for, read off the module's own
// type relations (a composed module) or its classes' contents (a basic one).
void AppendSiblingDependencies(QLMModule* module, QLMComposedModule* parent, std::vector<QLMModule*>& out)
{
    if (module == nullptr)
        return;
    if (auto* basic = dynamic_cast<QLMBasicModule*>(module))
    {
        std::vector<QLMType*> types;
        CArray<QLMClass*, QLMClass*>& classes = basic->GetClasses();
        for (int i = 0; i < classes.GetSize(); ++i)
            classes[i]->AppendContainedTypes(types);
        for (QLMType* type : types)
        {
            if (!type->IsKindOf(RUNTIME_CLASS(QLMClass)))
                continue;
            // A class from outside the parent gives null and one from this module gives the module
            // itself; both are dropped. The same sibling can be appended several times, once for
            // each class found in it.
            QLMModule* sibling = SiblingOf(type->GetOwner(), parent);
            if (sibling != nullptr && sibling != module)
                out.push_back(sibling);
        }
        return;
    }
    // The relations of the basic modules below count for the composed module. One that joins two
    // modules inside it leads back to the module itself and is dropped.
    std::vector<QLMBasicModule*> basics;
    moduletree::CollectBasicModules(module, basics);
    for (QLMBasicModule* inner : basics)
    {
        CArray<QLMTypeRelation*, QLMTypeRelation*>& relations = inner->GetTypeRelations();
        for (int i = 0; i < relations.GetSize(); ++i)
        {
            QLMDiagramEntity* target = relations[i]->GetTarget();
            QLMModule* sibling = target != nullptr ? SiblingOf(target->GetOwner(), parent) : nullptr;
            if (sibling != nullptr && sibling != module)
                out.push_back(sibling);
        }
    }
}
} // namespace

void QLMComposedModule::CheckCycles(SCheckResultArray& report)
{
    QLMModuleArray ordered;
    // The sort works on a copy. On success the new order replaces the list; on failure the list
    // stays as it was and the copy goes to the cycle report.
    ordered.Copy(m_subModules);
    // The same order as DependencySort with DependsOn, from each module's own relations.
    if (DependencySortBy(ordered, [this](QLMModule* a, std::vector<QLMModule*>& out)
                         { AppendSiblingDependencies(a, this, out); }))
        m_subModules.Copy(ordered);
    else
        moduletree::ReportCycle(report, GetProject(),
                    "There are one or more cycles in the expanded client relationship possibly involving the modules:",
                    ordered);
    // Runs after a failed sort as well, so cycles at deeper levels are reported in the same pass.
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr)
            m_subModules[i]->CheckCycles(report);
    }
}

void QLMComposedModule::PropagateCheckHook(int value)
{
    for (int i = 0; i < m_subModules.GetSize(); ++i)
    {
        if (m_subModules[i] != nullptr)
            m_subModules[i]->PropagateCheckHook(value);
    }
}
