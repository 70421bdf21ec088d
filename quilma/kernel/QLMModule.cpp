/*
 * Manages what a module owns, namely its scenarios, an optional use case model and its include
 * lists, and its ties to neighbouring modules. Loading takes two steps: Serialize reads the parts,
 * and RegisterLoadedContents later enters them in their project's registry. On removal,
 * ReleaseContents detaches the contents of an empty module, and the destructor hands what is left
 * to the garbage collector. A module use sits in three lists at once, those of the client, the
 * server and their common owner, so creating and removing one must change all three. The reference
 * counts kept for each server are a separate record, changed by AddReference and
 * DecrementReference.
 */
#include "quilma/kernel/QLMModule.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/DefaultNames.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/OwnerLoops.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMStdioFile.h"
#include "quilma/kernel/QLMUseCaseModule.h"

// The schema number goes with the stored layout: Serialize tests the schema of the data being read
// to know which fields it holds. A change to the stored fields needs a new number here and a
// matching test there.
IMPLEMENT_RUNTIMECLASS(QLMModule, QLMDiagramEntity, VERSIONABLE_SCHEMA | 37, nullptr)

// ---- QLMModule -----------------------------------------------------------------

QLMModule::QLMModule(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMDiagramEntity(name, description, owner)
{
}

QLMModule::~QLMModule()
{
    // The member is cleared before the model is handed over, so code that reaches this module
    // meanwhile finds no model.
    if (m_useCaseModule != nullptr)
    {
        QLMUseCaseModule* model = m_useCaseModule;
        m_useCaseModule = nullptr;
        GarbageCollector::GetInstance()->Free(model);
    }
    FreeAllOf(m_scenarios);
}

CString QLMModule::GetClassName()
{
    return "QLMModule";
}

BOOL QLMModule::IsA(const CString& className)
{
    return className == "QLMModule" || QLMDiagramEntity::IsA(className);
}

CString QLMModule::GetPropertiesTitle()
{
    return "Module properties";
}

// FALSE leaves the old name in place. The two predefined module names are refused for every
// module, and the new name must be a C++ identifier.
BOOL QLMModule::Rename(const CString& name)
{
    if (name == "BasicTypes" || name == "CollectionTypes")
        return FALSE;
    if (!IsCppIdentifier(name))
        return FALSE;
    QLMProjectEntity* owner = GetOwner();
    // Only a composed module that is not the project itself is searched for a namesake. Finding
    // this very module is accepted, so giving it its present name again succeeds.
    if (owner != nullptr && !owner->IsA("QLMProject") && owner->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
    {
        QLMModule* sibling = static_cast<QLMComposedModule*>(owner)->FindSubModuleByName(name);
        if (sibling != nullptr && sibling != this)
            return FALSE;
    }
    SetName(name);
    return TRUE;
}

bool QLMModule::Accept(Visitor* visitor)
{
    return AcceptModulePart(visitor);
}

// A visitor that is not a KernelVisitor gives false without visiting anything.
bool QLMModule::AcceptModulePart(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitModule(this);
}

// All or nothing at the start: a module that is not empty returns 0 with nothing changed.
// Otherwise the model, the scenarios and the relations are let go in that order and the result is
// 1.
int QLMModule::ReleaseContents()
{
    if (!IsEmpty())
        return 0;
    if (m_useCaseModule != nullptr)
    {
        // Its elements leave the registry with it; the model stays with the
        // reclaimer, since a command on the lists may still reach it.
        QLMUseCaseModule* model = m_useCaseModule;
        m_useCaseModule = nullptr;
        model->UnregisterContents();
    }
    // Each scenario takes itself off the list as it goes.
    QLMObjectScenarioArray scenarios;
    // The walk runs over a copy, with the member list already emptied, because deleting a scenario
    // would otherwise change the list under the loop.
    scenarios.Copy(m_scenarios);
    m_scenarios.RemoveAll();
    for (int i = 0; i < int(scenarios.GetSize()); ++i)
    {
        if (scenarios[i] != nullptr)
            scenarios[i]->Delete();
    }
    QLMRelationArray& relations = GetRelations();
    // The first relation is taken each time, since deleting it normally shortens the list. The
    // count read beforehand limits the rounds, so relations added during the deletions cannot keep
    // the loop going.
    const int count = relations.GetSize();
    for (int i = 0; i < count && relations.GetSize() > 0; ++i)
    {
        QLMRelation* first = relations[0];
        if (first != nullptr)
            first->Delete();
        // A relation that did not take itself off is not deleted a second time.
        if (relations.GetSize() > 0 && relations[0] == first)
            relations.RemoveAt(0);
    }
    relations.RemoveAll();
    return 1;
}

void QLMModule::RemoveObjectScenario(QLMObjectScenario* scenario)
{
    OwnedList::RemoveEvery(m_scenarios, scenario);
}

QLMObjectScenario* QLMModule::FindObjectScenarioByName(const CString& name)
{
    return OwnedList::FindByName(m_scenarios, name);
}

CArray<QLMObjectScenario*, QLMObjectScenario*>* QLMModule::FindObjectScenariosByName(const CString& name)
{
    return OwnedList::FindAllByName(m_scenarios, name);
}

CString QLMModule::MakeDefaultScenarioName()
{
    NumberedNames names("ObjectScenario");
    for (int i = 0; i < int(m_scenarios.GetSize()); ++i)
    {
        if (m_scenarios[i] != nullptr)
            names.Use(m_scenarios[i]->GetName());
    }
    return names.Next();
}

// The default name is chosen before the scenario joins the list, so only the names of the
// scenarios already there are counted as used.
QLMObjectScenario* QLMModule::CreateObjectScenario()
{
    auto* scenario = new QLMObjectScenario(MakeDefaultScenarioName(), "", this);
    AddObjectScenario(scenario);
    return scenario;
}

void QLMModule::NotifyObjectScenarios(QLMProjectEntity* entity)
{
    for (int i = 0; i < int(m_scenarios.GetSize()); ++i)
    {
        if (m_scenarios[i] != nullptr)
            m_scenarios[i]->ForgetPathText(entity);
    }
}

// Storing and loading must keep the same order: visibility, header path, use case model, both
// include lists, scenarios. A field moved on one side only would make all that follows it be read
// wrongly.
void QLMModule::Serialize(CArchive& ar)
{
    QLMDiagramEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(m_visibility);
        ar << m_headerPath;
        ar.WriteObject(m_useCaseModule);
        m_systemIncludes.Serialize(ar);
        m_userIncludes.Serialize(ar);
        WriteObjectList(ar, m_scenarios);
        return;
    }
    LONG visibility = 1;
    ar >> visibility;
    m_visibility = visibility;
    ar >> m_headerPath;
    // Data of a schema below 4 holds no use case model, and below 14 no include lists. Reading
    // them regardless would consume the bytes of the next field.
    if (SchemaAtLeast(GetSchema(), 4))
        ReadUseCaseModel(ar);
    if (!m_headerPath.IsEmpty())
    {
        QLMProject* project = GetProject();
        // Modules of the predefined types project are left out of this report. A module with no
        // project yet is reported, as the test for null comes first.
        if (project == nullptr || project->GetName() != "UMLPredefinedTypes")
            QLMStdioFile(this, TRUE).Report(m_headerPath);
    }
    if (SchemaAtLeast(GetSchema(), 14))
    {
        m_systemIncludes.Serialize(ar);
        m_userIncludes.Serialize(ar);
    }
    ReadObjectList(ar, m_scenarios, RUNTIME_CLASS(QLMObjectScenario), true, this);
}

void QLMModule::ReadUseCaseModel(CArchive& ar)
{
    // A null model is valid and means that the module has none. The member is set only at the end,
    // so a refused model is never attached to the module.
    auto* model = static_cast<QLMUseCaseModule*>(ar.ReadObject(RUNTIME_CLASS(QLMUseCaseModule)));
    if (model == nullptr)
        return;
    // The model is the module's own, and whole: nothing of another module's
    // model, no relation to an element it does not hold. A project read
    // checks that once everything is read: the model may be met here while
    // it is still being read itself (reached through one of its actors from
    // a scenario read earlier), its owner and lists not read yet.
    if (!OwnedElementScope::Claim(model))
        throw CArchiveException(CArchiveException::generic, ar.m_strFileName);
    if (!OwnedElementScope::IsReading() && (model->GetOwner() != this || !model->IsConsistent()))
        throw CArchiveException(CArchiveException::generic, ar.m_strFileName);
    m_useCaseModule = model;
}

void QLMModule::NotifyEntityRemoved(QLMProjectEntity* entity)
{
    // The qualified name calls this class's version directly, even when a derived class overrides
    // ForgetReferences.
    QLMModule::ForgetReferences(entity);
}

void QLMModule::ForgetReferences(QLMProjectEntity* entity)
{
    for (int i = 0; i < int(m_scenarios.GetSize()); ++i)
    {
        if (m_scenarios[i] != nullptr)
            m_scenarios[i]->ForgetReferences(entity);
    }
    if (m_useCaseModule != nullptr)
        m_useCaseModule->ForgetReferences(entity);
}

void QLMModule::RebindUndefinedTypes()
{
    if (m_useCaseModule != nullptr)
        m_useCaseModule->RebindUndefinedTypes();
}

// Each scenario and the model are registered before their own contents. One ProjectFinder serves
// the whole pass.
void QLMModule::RegisterLoadedContents()
{
    ProjectFinder projects;
    for (int i = 0; i < int(m_scenarios.GetSize()); ++i)
    {
        QLMObjectScenario* scenario = m_scenarios[i];
        if (scenario == nullptr)
            continue;
        RegisterLoaded(scenario, projects);
        scenario->RegisterContents();
    }
    if (m_useCaseModule != nullptr)
    {
        RegisterLoaded(m_useCaseModule, projects);
        m_useCaseModule->RegisterContents();
    }
}

void QLMModule::RegisterLoaded(QLMProjectEntity* entity, ProjectFinder& projects)
{
    if (entity == nullptr)
        return;
    // An entity whose project cannot be found is not registered but noted with ProjectFileWatch.
    if (QLMProject* project = projects.Find(entity))
        project->RegisterOldEntity(entity);
    else
        ProjectFileWatch::NoteUnplaced(entity);
}

// System includes come before the user's, each in list order. The "none" line appears only if both
// lists are empty.
CString QLMModule::GetUserIncludesText()
{
    CString text = "\n//User requested files\n";
    for (int i = 0; i < m_systemIncludes.GetSize(); ++i)
        text += "#include <" + m_systemIncludes[i] + ">\n";
    for (int i = 0; i < m_userIncludes.GetSize(); ++i)
        text += "#include \"" + m_userIncludes[i] + "\"\n";
    if (m_systemIncludes.GetSize() == 0 && m_userIncludes.GetSize() == 0)
        text += "//none\n";
    return text;
}

// The deletion itself is left to the kernel's commands. Without them the module stays and the
// result is 0.
BOOL QLMModule::Delete()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    if (commands == nullptr)
        return 0;
    commands->DeleteModule(this);
    return 1;
}

CString QLMModule::GetDescriptionHead(const char* kind)
{
    CString text = CString("Module type: ") + kind + "\r\n";
    QLMProjectEntity* owner = GetOwner();
    text += "Owner module: " + (owner != nullptr ? owner->GetName() : CString()) + "\r\n";
    CStringArray uses;
    CStringArray users;
    QLMRelationArray& relations = GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        QLMRelation* relation = relations[i];
        if (relation == nullptr)
            continue;
        // Two separate tests, so a relation from the module to itself would be listed under both
        // headings.
        if (relation->GetSource() == this && relation->GetTarget() != nullptr)
            uses.Add(relation->GetTarget()->GetName());
        if (relation->GetTarget() == this && relation->GetSource() != nullptr)
            users.Add(relation->GetSource()->GetName());
    }
    text += "Uses: \r\n" + DescriptionLines(uses);
    text += "Used by: \r\n" + DescriptionLines(users);
    return text;
}

// Without an open project the assertion reports it, and where assertions are compiled out the
// caller gets 0 as the identifier.
QLMKERNELID QLMModule::RegisterWithCurrentProject(QLMProjectEntity* entity)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    ASSERT(project != nullptr);
    return project != nullptr ? project->RegisterEntity(entity) : 0;
}

CString QLMModule::DescriptionLines(const CStringArray& names)
{
    if (names.GetSize() == 0)
        return "\tnone\r\n";
    CString text;
    for (int i = 0; i < int(names.GetSize()); ++i)
        text += "\t" + names[i] + "\r\n";
    return text;
}

void QLMModule::FreeElement(const void* element)
{
    GarbageCollector::GetInstance()->Free(element);
}

// ---- module uses and the cycle check ------------------------------------------

void IKernelCommands::QuitUsing(QLMModule* client, QLMKERNELID server)
{
    // Drops a single reference of the client, the same step ReleaseReference takes by itself when
    // there are no commands.
    client->DecrementReference(server);
}

namespace
{
IKernelApplication* Application()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetApplication() : nullptr;
}

} // namespace

// Returns null when no use was made: for a missing server, one of visibility 0, a server under
// another owner, or a use that already exists. Only the visibility case shows the user a message.
QLMModuleUse* QLMModule::CreateModuleUse(QLMModule* server)
{
    if (server == nullptr)
        return nullptr;
    if (server->GetVisibility() == 0)
    {
        if (IKernelApplication* application = Application())
            application->ShowMessage("Module " + server->GetName() + " is an implementation module.");
        return nullptr;
    }
    QLMProjectEntity* owner = GetOwner();
    // Both modules must lie directly in the same composed module, because that module's list holds
    // the use. This check is also what makes the cast below valid.
    if (owner == nullptr || owner != server->GetOwner() || !owner->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
        return nullptr;
    auto* composed = static_cast<QLMComposedModule*>(owner);
    CArray<QLMModuleUse*, QLMModuleUse*>& uses = composed->GetModuleUses();
    for (int i = 0; i < uses.GetSize(); ++i)
    {
        // Only the same direction counts as a duplicate: a use from A to B does not stop one from
        // B to A.
        if (uses[i]->GetSource() == this && uses[i]->GetTarget() == server)
            return nullptr;
    }
    auto* use = new QLMModuleUse(CString(), CString(), composed);
    use->SetSource(this);
    use->SetTarget(server);
    // These three additions are the ones RemoveModuleUseTo takes back; leaving one out would make
    // the lists disagree. The name comes last, once source and target are set.
    AddRelation(use);
    server->AddRelation(use);
    composed->AddModuleUse(use);
    use->Rename(use->MakeDefaultName());
    return use;
}

// Takes the use out of the three lists and returns its identifier, or 0 when there is none. The
// use object is not deleted here.
QLMKERNELID QLMModule::RemoveModuleUseTo(QLMModule* server)
{
    QLMProjectEntity* owner = GetOwner();
    if (owner == nullptr || !owner->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
    {
        ASSERT(owner != nullptr);
        return 0;
    }
    auto* composed = static_cast<QLMComposedModule*>(owner);
    CArray<QLMModuleUse*, QLMModuleUse*>& uses = composed->GetModuleUses();
    // Searches from the end and stops at the first match, so one call removes one use at most.
    for (int i = uses.GetSize() - 1; i >= 0; --i)
    {
        QLMModuleUse* use = uses[i];
        if (use->GetSource() != this || use->GetTarget() != server)
            continue;
        RemoveRelation(use);
        if (server != nullptr)
            server->RemoveRelation(use);
        composed->RemoveModuleUse(use);
        return use->GetId();
    }
    AfxAssertFailedLine(__FILE__, __LINE__, "a use of the server");
    return 0;
}

// Compares only the target, so the first relation in the list that ends at the server is returned,
// whatever its kind or source.
QLMRelation* QLMModule::FindUseOf(QLMModule* server)
{
    QLMRelationArray& relations = GetRelations();
    for (int i = 0; i < relations.GetSize(); ++i)
    {
        if (relations[i] != nullptr && relations[i]->GetTarget() == server)
            return relations[i];
    }
    return nullptr;
}

void QLMModule::AddReference(QLMKERNELID server)
{
    // The count starts at 0 for a server not yet in the map, so the first reference stores 1.
    DWORD count = 0;
    m_referenceCounts.Lookup(server, count);
    m_referenceCounts.SetAt(server, count + 1);
}

BOOL QLMModule::HasReferencesTo(QLMKERNELID server)
{
    DWORD count = 0;
    return m_referenceCounts.Lookup(server, count) && count != 0;
}

// TRUE means that this was the last reference. The count is read before the release: with 2
// references the first call gives FALSE and the second TRUE, and a server without an entry gives
// FALSE at once.
BOOL QLMModule::ReleaseReference(QLMKERNELID server)
{
    DWORD count = 0;
    if (!m_referenceCounts.Lookup(server, count))
        return FALSE;
    QLMKernelInterface* kernel = GetKernelInterface();
    if (IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr)
        commands->QuitUsing(this, server);
    else
        DecrementReference(server);
    return count == 1;
}

void QLMModule::DecrementReference(QLMKERNELID server)
{
    DWORD count = 0;
    if (!m_referenceCounts.Lookup(server, count))
        return;
    // The entry is removed with the last reference instead of being kept at 0, so the map holds
    // only servers still in use. It also keeps the unsigned count from wrapping below 0.
    if (count <= 1)
        m_referenceCounts.RemoveKey(server);
    else
        m_referenceCounts.SetAt(server, count - 1);
}
