// The facade's queries and changes of entities named by identifier.

#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMessage.h"

#include "framework/core/Assert.h"
#include "framework/core/PathUtil.h"
#include "quilma/kernel/LibraryManager.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSubdomainType.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMTypeRelation.h"

#include <memory>
#include <vector>

namespace
{

// The entity of a row marked asserted: the report for an unknown identifier.
QLMProjectEntity* Asserted(QLMProject* project, QLMKERNELID id)
{
    // A missing project counts as an unknown identifier and is reported as well. Null still comes
    // back after the report, so callers have to test the result.
    QLMProjectEntity* entity = project != nullptr ? project->GetEntity(id) : nullptr;
    if (entity == nullptr)
        AfxAssertFailedLine(__FILE__, __LINE__, "the identifier names an entity");
    return entity;
}

// The class a class symbol shows: the class itself, or the class an
// association class names; null for other kinds.
QLMClass* SymbolClass(QLMProject* project, QLMKERNELID id)
{
    QLMProjectEntity* entity = project != nullptr ? project->GetEntity(id) : nullptr;
    if (entity == nullptr)
        return nullptr;
    // Both tests guard the cast: IsA asks by name, IsKindOf by runtime class, and static_cast
    // itself checks nothing. The same pair precedes many of the casts below.
    if (entity->IsA("QLMClass") && entity->IsKindOf(RUNTIME_CLASS(QLMClass)))
        return static_cast<QLMClass*>(entity);
    if (entity->IsA("QLMAssociationClass") && entity->IsKindOf(RUNTIME_CLASS(QLMAssociationClass)))
        return static_cast<QLMAssociationClass*>(entity)->GetTarget();
    return nullptr;
}

} // namespace

CString QLMKernelInterface::GetClassName(QLMKERNELID id)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    // An unknown identifier is an ordinary case here and gives an empty string without a report,
    // unlike the rows that go through Asserted.
    return entity != nullptr ? entity->GetClassName() : CString();
}

BOOL QLMKernelInterface::IsA(QLMKERNELID id, const CString& className)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    return entity != nullptr && entity->IsA(className);
}

QLMKERNELID QLMKernelInterface::GetOwner(QLMKERNELID id)
{
    // Unknown identifiers are reported. The 0 answered then is the same 0 that an entity without
    // an owner gives, so the result alone does not tell the two apart.
    QLMProjectEntity* entity = Asserted(m_project, id);
    QLMProjectEntity* owner = entity != nullptr ? entity->GetOwner() : nullptr;
    return owner != nullptr ? owner->GetId() : 0;
}

QLMKERNELID QLMKernelInterface::GetProjectOf(QLMKERNELID id)
{
    QLMProjectEntity* entity = Asserted(m_project, id);
    QLMProject* project = entity != nullptr ? entity->GetProject() : nullptr;
    return project != nullptr ? project->GetId() : 0;
}

CString QLMKernelInterface::GetQualifiedName(QLMProjectEntity* entity, const CString& separator)
{
    // Built from the inside out: each owner's name goes in front, with a separator before it. For
    // C in M in P and "::" the text grows "::C", "::M::C", "::P::M::C", and Mid drops the first
    // two characters to leave "P::M::C". A null entity gives an empty string.
    CString name;
    int depth = 0;
    // The depth limit ends the walk even if the owners form a ring; without it such a chain would
    // never finish.
    for (QLMProjectEntity* e = entity; e != nullptr && depth < 100000; e = e->GetOwner(), ++depth)
        name = separator + e->GetName() + name;
    return name.Mid(separator.GetLength());
}

QLMIdArray* QLMKernelInterface::GetContents(QLMKERNELID id)
{
    QLMProjectEntity* entity = Asserted(m_project, id);
    // Null stands for an unknown identifier, which is not the same as an entity with empty
    // contents.
    return entity != nullptr ? entity->GetContents() : nullptr;
}

BOOL QLMKernelInterface::HasProperties(QLMKERNELID id)
{
    QLMProjectEntity* entity = Asserted(m_project, id);
    return entity != nullptr && entity->HasProperties();
}

BOOL QLMKernelInterface::IsLibraryEntity(QLMKERNELID id)
{
    QLMProjectEntity* entity = Asserted(m_project, id);
    return entity != nullptr && entity->IsLibraryEntity();
}

BOOL QLMKernelInterface::HasDiagramRepresentation(QLMKERNELID id)
{
    QLMProjectEntity* entity = Asserted(m_project, id);
    return entity != nullptr && entity->HasDiagramRepresentation();
}

CString QLMKernelInterface::GetDisplayText(QLMKERNELID id)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    if (entity == nullptr)
        return CString();
    // The first kind that fits decides the text, and an entity of none of these kinds gets an
    // empty string.
    if (entity->IsA("QLMInheritableType") && entity->IsKindOf(RUNTIME_CLASS(QLMInheritableType)))
        return static_cast<QLMInheritableType*>(entity)->GetLabel();
    if (entity->IsA("QLMInstanceLink") && entity->IsKindOf(RUNTIME_CLASS(QLMInstanceLink)))
        return static_cast<QLMInstanceLink*>(entity)->GetMessagesText();
    // Transitions answer here once the model has them.
    if (entity->IsA("QLMMessage") && entity->IsKindOf(RUNTIME_CLASS(QLMMessage)))
        return static_cast<QLMMessage*>(entity)->GetLabel();
    // The two use case relations have fixed texts. Nothing is cast, so the name test is enough.
    if (entity->IsA("QLMUseCaseInclude"))
        return "<<Include>>";
    if (entity->IsA("QLMUseCaseExtends"))
        return "<<Extends>>";
    return CString();
}

int QLMKernelInterface::IsAbstract(QLMKERNELID id)
{
    QLMProjectEntity* entity = Resolve(id, "QLMClass", false);
    return entity != nullptr ? static_cast<QLMClass*>(entity)->GetAbstract() : 0;
}

int QLMKernelInterface::IsInterface(QLMKERNELID id)
{
    // Three kinds are tried in turn. A class answers with its own flag, an instantiated class with
    // its template's, and a module with its visibility value; everything else answers 0.
    if (QLMProjectEntity* cls = Resolve(id, "QLMClass", false))
        return static_cast<QLMClass*>(cls)->GetInterface();
    if (QLMProjectEntity* made = Resolve(id, "QLMInstantiatedClass", false))
    {
        // An instantiated class holds no flag that is read here, so without a template the answer
        // is 0.
        QLMTemplateClass* generic = made->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass))
                                        ? static_cast<QLMInstantiatedClass*>(made)->GetTemplateClass()
                                        : nullptr;
        return generic != nullptr ? generic->GetInterface() : 0;
    }
    if (QLMProjectEntity* module = Resolve(id, "QLMModule", false))
        return static_cast<QLMModule*>(module)->GetVisibility();
    return 0;
}

int QLMKernelInterface::CountUnboundFormalArguments(QLMKERNELID id)
{
    QLMProjectEntity* entity = Asserted(m_project, id);
    // The name test narrows the row to inheritable types, while the runtime test is for QLMType,
    // the class whose method is called below.
    if (entity == nullptr || !entity->IsA("QLMInheritableType") || !entity->IsKindOf(RUNTIME_CLASS(QLMType)))
        return 0;
    // The array is handed over by the call and belongs to this row, so the unique_ptr deletes it
    // once its size has been read.
    std::unique_ptr<QLMDummyTypeArray> arguments(static_cast<QLMType*>(entity)->GetUnboundFormalArguments());
    return arguments != nullptr ? int(arguments->GetSize()) : 0;
}

void QLMKernelInterface::GetAttributeTexts(QLMKERNELID id, CStringArray* publicTexts, CStringArray* protectedTexts,
                                           CStringArray* privateTexts)
{
    // When the identifier shows no class, the three arrays stay as the caller passed them; they
    // are not emptied.
    if (QLMClass* cls = SymbolClass(m_project, id))
        cls->GetAttributeTexts(publicTexts, protectedTexts, privateTexts);
}

void QLMKernelInterface::GetMethodTexts(QLMKERNELID id, CStringArray* publicTexts, CStringArray* protectedTexts,
                                        CStringArray* privateTexts)
{
    if (QLMClass* cls = SymbolClass(m_project, id))
        cls->GetMethodTexts(publicTexts, protectedTexts, privateTexts);
}

QLMKERNELID QLMKernelInterface::GetAttributeIdAt(QLMKERNELID id, int index, BOOL publicShown, BOOL protectedShown,
                                                 BOOL privateShown)
{
    // The index is passed on together with the three visibility flags, because which member stands
    // at a position depends on which visibilities are shown. An association class answers for the
    // class it names.
    QLMClass* cls = SymbolClass(m_project, id);
    return cls != nullptr ? cls->GetShownAttributeId(index, publicShown, protectedShown, privateShown) : 0;
}

QLMKERNELID QLMKernelInterface::GetMethodIdAt(QLMKERNELID id, int index, BOOL publicShown, BOOL protectedShown,
                                              BOOL privateShown)
{
    QLMClass* cls = SymbolClass(m_project, id);
    return cls != nullptr ? cls->GetShownMethodId(index, publicShown, protectedShown, privateShown) : 0;
}

QLMKERNELID QLMKernelInterface::GetMemberParameterAt(QLMKERNELID id, CDC* dc, const LOGFONT* font, int x)
{
    QLMProjectEntity* member = Resolve(id, "QLMMember", false);
    if (member == nullptr || !member->IsKindOf(RUNTIME_CLASS(QLMMember)))
        return 0;
    return static_cast<QLMMember*>(member)->GetParameterAt(dc, font, x);
}

QLMKERNELID QLMKernelInterface::GetRelationSource(QLMKERNELID id)
{
    QLMProjectEntity* relation = Resolve(id, "QLMRelation", false);
    if (relation == nullptr || !relation->IsKindOf(RUNTIME_CLASS(QLMRelation)))
        return 0;
    // A relation may lack an end, so 0 means either that the identifier is no relation or that
    // this end is not set.
    QLMDiagramEntity* source = static_cast<QLMRelation*>(relation)->GetSource();
    return source != nullptr ? source->GetId() : 0;
}

QLMKERNELID QLMKernelInterface::GetRelationTarget(QLMKERNELID id)
{
    QLMProjectEntity* relation = Resolve(id, "QLMRelation", false);
    if (relation == nullptr || !relation->IsKindOf(RUNTIME_CLASS(QLMRelation)))
        return 0;
    QLMDiagramEntity* target = static_cast<QLMRelation*>(relation)->GetTarget();
    return target != nullptr ? target->GetId() : 0;
}

void QLMKernelInterface::SetDescription(QLMKERNELID id, const CString& text)
{
    if (QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr)
        entity->SetDescription(text);
}

BOOL QLMKernelInterface::Rename(QLMKERNELID id, const CString& name)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    // FALSE covers both an unknown identifier and a name the entity refused.
    return entity != nullptr && entity->Rename(name);
}

int QLMKernelInterface::BroadcastEntityMoved(QLMProjectEntity* entity, QLMProjectEntity* oldOwner,
                                             QLMProjectEntity* newOwner)
{
    if (m_project == nullptr)
        return 0;
    QLMIdArray ids;
    // The loop runs over a copy, so entities may be registered or unregistered while they hear of
    // the move without disturbing the walk.
    ids.Copy(m_project->GetIdList());
    for (int i = 0; i < ids.GetSize(); ++i)
    {
        // Each identifier is looked up again at its turn, so one that no longer names an entity is
        // skipped.
        if (QLMProjectEntity* e = m_project->GetEntity(ids[i]))
            e->EntityMoved(entity, oldOwner, newOwner);
    }
    // This counts the identifiers walked, not the entities told: with ten identifiers of which two
    // name nothing, the answer is still 10.
    return int(ids.GetSize());
}

namespace
{

// The type relations of the old module whose source is the moved type go
// with it to the new module; each first releases the module use its old
// module needed (the type has not moved yet). Answers the relations moved.
std::vector<QLMTypeRelation*> TakeOutgoingRelations(QLMBasicModule* from, QLMBasicModule* to, QLMProjectEntity* moved)
{
    std::vector<QLMTypeRelation*> moving;
    CArray<QLMTypeRelation*, QLMTypeRelation*>& relations = from->GetTypeRelations();
    // The walk goes backwards because removing a relation shortens the very array being read. With
    // A, B, C and A and C to move, C goes at index 2, B stays, A goes at index 0. Forwards,
    // removing A would shift B to index 0 and the walk would step over it. The answer therefore
    // lists C before A.
    for (int i = int(relations.GetSize()) - 1; i >= 0; --i)
    {
        QLMTypeRelation* relation = relations[i];
        // Only relations that start at the moved type follow it; those that merely point to it
        // stay in their module.
        if (relation == nullptr || relation->GetSource() != moved)
            continue;
        // The relation changes lists and owner together, so that its owner and the list holding it
        // agree.
        from->RemoveTypeRelation(relation);
        to->AddTypeRelation(relation);
        relation->SetOwner(to);
        QLMDiagramEntity* target = relation->GetTarget();
        if (target != nullptr && target->IsKindOf(RUNTIME_CLASS(QLMType)))
            static_cast<QLMType*>(target)->ReleaseUse(static_cast<QLMDiagramEntity*>(moved));
        // Kept for CountUsesOf, which can run only once the type itself has its new owner.
        moving.push_back(relation);
    }
    return moving;
}

// After the move: each moved relation counts the module use its new module
// needs, made, registered and shown when missing.
void CountUsesOf(const std::vector<QLMTypeRelation*>& relations, QLMProject* project, IKernelApplication* application)
{
    for (QLMTypeRelation* relation : relations)
    {
        // Source and target are read after the move, so the use is looked for from the new module.
        // Relations that yield no use are passed over.
        QLMModuleUse* use = GetOrCreateModuleUse(relation->GetSource(), relation->GetTarget());
        if (use == nullptr)
            continue;
        // An identifier of 0 marks a use that is not registered yet; one that existed before keeps
        // the identifier it has.
        if (use->GetId() == 0 && project != nullptr)
            project->RegisterEntity(use);
        // Done for existing uses as well as new ones, so several relations sharing a use show it
        // more than once.
        if (application != nullptr)
            application->ShowModuleUseOnDiagram(use);
    }
}

} // namespace

// The order of steps matters: uses are released while the class still belongs to the old module,
// the move is announced, the lists and the owner change, and only then are uses counted again.
// Counting before SetOwner would work from the old module.
void QLMKernelInterface::MoveClass(QLMKERNELID clsId, QLMKERNELID moduleId)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(clsId) : nullptr;
    QLMProjectEntity* target = Resolve(moduleId, "QLMBasicModule", false);
    const bool isClass = entity != nullptr && entity->IsA("QLMClass") && entity->IsKindOf(RUNTIME_CLASS(QLMClass));
    const bool isInstantiated = entity != nullptr && entity->IsA("QLMInstantiatedClass") &&
                                entity->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass));
    QLMProjectEntity* from = entity != nullptr ? entity->GetOwner() : nullptr;
    // Nothing is moved unless a class or instantiated class goes from one basic module to a
    // different one. Dropping a class on its own module fails the from != target test and leaves
    // every count and list alone.
    if ((isClass || isInstantiated) && target != nullptr && target->IsKindOf(RUNTIME_CLASS(QLMBasicModule)) &&
        from != target && from != nullptr && from->IsKindOf(RUNTIME_CLASS(QLMBasicModule)))
    {
        auto* to = static_cast<QLMBasicModule*>(target);
        auto* old = static_cast<QLMBasicModule*>(from);
        // An instantiated class's members hear of the move here; a class's
        // hear of it with every entity of the project below.
        if (!isClass)
            entity->EntityMoved(entity, old, to);
        // The old module no longer needs the uses that the class's members
        // counted for it.
        if (isClass)
            static_cast<QLMClass*>(entity)->ReleaseTypeUses();
        const std::vector<QLMTypeRelation*> moved = TakeOutgoingRelations(old, to, entity);
        if (isClass)
        {
            // Announced before the lists change, so listeners still find the class in its old
            // module and receive both modules as arguments.
            BroadcastEntityMoved(entity, old, to);
            old->RemoveClass(static_cast<QLMClass*>(entity));
            to->AddClass(static_cast<QLMClass*>(entity));
        }
        else
        {
            // The module keeps instantiated classes through separate calls, so the kind must
            // decide which pair is used.
            old->RemoveInstantiatedClass(static_cast<QLMInstantiatedClass*>(entity));
            to->AddInstantiatedClass(static_cast<QLMInstantiatedClass*>(entity));
        }
        // Everything below relies on this: the uses are worked out from the owner the class has
        // now.
        entity->SetOwner(to);
        CountUsesOf(moved, m_project, m_application);
        // After the move: the members announce their types from the new
        // module, which counts (and makes) the uses it needs.
        if (isClass)
            static_cast<QLMClass*>(entity)->RegisterTypeUses();
    }
    // Runs even when the move was refused, so the tree entry is refreshed in either case.
    m_treeLink.Update(clsId, TRUE);
}

BOOL QLMKernelInterface::EditTypeDefinition(QLMKERNELID id)
{
    QLMProjectEntity* entity = Asserted(m_project, id);
    // Stays 0 for an unknown identifier, for a type of another kind and for an edit that was not
    // confirmed; all three answer FALSE.
    int confirmed = 0;
    if (entity != nullptr && entity->IsA("QLMEnumeratedType") && entity->IsKindOf(RUNTIME_CLASS(QLMEnumeratedType)))
        confirmed = static_cast<QLMEnumeratedType*>(entity)->EditLiterals();
    else if (entity != nullptr && entity->IsA("QLMSubdomainType") &&
             entity->IsKindOf(RUNTIME_CLASS(QLMSubdomainType)))
        confirmed = static_cast<QLMSubdomainType*>(entity)->EditRange();
    if (confirmed == 0)
        return FALSE;
    // The entity cannot be null here, since only a call on it can have made confirmed other than
    // 0. Types not shown in the tree need no refresh.
    if (entity->ShowInTree())
        m_treeLink.Update(id, FALSE);
    return TRUE;
}

BOOL QLMKernelInterface::Delete(QLMKERNELID id)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    if (entity == nullptr || !entity->IsA("QLMDiagramEntity") || !entity->IsKindOf(RUNTIME_CLASS(QLMDiagramEntity)))
        return FALSE;
    // The entity may refuse. It then stays registered, and the caller learns of it through FALSE.
    if (!static_cast<QLMDiagramEntity*>(entity)->Delete())
        return FALSE;
    // Unregistering uses the identifier passed in, so the entity is not touched again after its
    // Delete.
    if (m_project != nullptr)
        m_project->UnregisterEntity(id);
    return TRUE;
}

CString QLMKernelInterface::GetCodeFilePath(QLMKERNELID clsId, BOOL header)
{
    QLMProjectEntity* entity = Resolve(clsId, "QLMClass", false);
    if (entity == nullptr || !entity->IsKindOf(RUNTIME_CLASS(QLMClass)))
        return CString();
    auto* cls = static_cast<QLMClass*>(entity);
    // This bare file name is the answer whenever one of the steps below finds no library folder.
    const CString name = header ? cls->GetHeaderFileName() : cls->GetSourceFileName();
    QLMProject* project = cls->GetProject();
    QLMModule* basic = nullptr;
    // The basic types module is considered only if the predefined types module exists and holds a
    // class named Boolean.
    if (project != nullptr && project->GetPredefinedTypesModule() != nullptr &&
        project->GetPredefinedTypesModule()->FindClassByName("Boolean") != nullptr)
        basic = project->GetBasicTypesModule();
    // The class is looked up by name, so it need not be the same object as the one in the basic
    // types module.
    if (basic == nullptr || !basic->IsKindOf(RUNTIME_CLASS(QLMBasicModule)) ||
        static_cast<QLMBasicModule*>(basic)->FindClassByName(cls->GetName()) == nullptr)
        return name;
    // A missing manager, or one of another type, gives null here and leads to the bare name.
    auto* manager = dynamic_cast<LibraryManager*>(m_libraryManager);
    // The folder is what remains when the 22 characters of the project file's name are cut off:
    // "C:\Lib\UMLPredefinedTypes.prj" has 29, so the first 7, "C:\Lib\", are kept and "Boolean.h"
    // becomes "C:\Lib\Boolean.h".
    const CString found = manager != nullptr ? manager->FindLibraryFile("UMLPredefinedTypes.prj") : CString();
    if (found.IsEmpty())
        return name;
    // The library's folder, with its separator.
    return found.Left(found.GetLength() - CString("UMLPredefinedTypes.prj").GetLength()) + name;
}

CGraficDoc* QLMKernelInterface::FindDiagramDocument(QLMKERNELID id)
{
    if (m_documents == nullptr)
        return nullptr;
    CArray<CGraficDoc*, CGraficDoc*> open;
    m_documents->GetOpenDocuments(open);
    for (int i = 0; i < open.GetSize(); ++i)
    {
        // Only open documents are searched, by comparing keys with the identifier. A diagram that
        // exists but is not open therefore gives null, and the first match wins.
        if (m_documents->GetKey(open[i]) == id)
            return open[i];
    }
    return nullptr;
}
