/*
 * Ties two types together and keeps two things in step with that tie: the uses the target type
 * records for the source, and the map from the target's formal arguments to the source's.
 * RegisterTypeUses records a use, while EntityRemoved and EntityMoved give it back when an end
 * goes away or changes module. BindFormalArguments fills the map by position, and
 * RebindArgumentsByName resolves it again by name once the target has been exchanged. The map
 * holds plain pointers and is saved with the relation.
 */
#include "quilma/kernel/QLMTypeRelation.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMProject.h"

#include <memory>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(QLMTypeRelation, QLMRelation, VERSIONABLE_SCHEMA | 37)

QLMTypeRelation::QLMTypeRelation(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMRelation(name, description, owner)
{
}

CString QLMTypeRelation::GetClassName()
{
    return "QLMTypeRelation";
}

BOOL QLMTypeRelation::IsA(const CString& className)
{
    return className == "QLMTypeRelation" || QLMRelation::IsA(className);
}

void QLMTypeRelation::Serialize(CArchive& ar)
{
    QLMRelation::Serialize(ar);
    if (ar.IsStoring())
    {
        // The count goes first because loading relies on it to know how many pairs follow; key and
        // value must be read in the order they are written here.
        ar << DWORD(m_bindings.GetCount());
        for (POSITION pos = m_bindings.GetStartPosition(); pos != nullptr;)
        {
            QLMDummyType* key = nullptr;
            QLMDummyType* value = nullptr;
            m_bindings.GetNextAssoc(pos, key, value);
            ar.WriteObject(key);
            ar.WriteObject(value);
        }
        return;
    }
    m_bindings.RemoveAll();
    // Data below schema 3 is taken to hold no bindings, so the map stays empty. Reading a count
    // there would consume bytes that belong to whatever follows.
    if (!SchemaAtLeast(GetSchema(), 3))
        return;
    DWORD count = 0;
    ar >> count;
    for (DWORD i = 0; i < count; ++i)
    {
        auto* key = static_cast<QLMDummyType*>(ar.ReadObject(RUNTIME_CLASS(QLMDummyType)));
        auto* value = static_cast<QLMDummyType*>(ar.ReadObject(RUNTIME_CLASS(QLMDummyType)));
        m_bindings.SetAt(key, value);
    }
}

void QLMTypeRelation::RegisterTypeUses()
{
    QLMDiagramEntity* source = GetSource();
    QLMDiagramEntity* target = GetTarget();
    if (source == nullptr || target == nullptr)
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "a relation with both ends");
        return;
    }
    // An end that is not a type records no use; the relation is left as it is.
    if (target->IsKindOf(RUNTIME_CLASS(QLMType)))
        static_cast<QLMType*>(target)->RegisterUse(source);
}

// Finds which end is going by comparing ids, then has that end release its use by the end that
// stays. The target is tested first, so in a relation from a type to itself the type counts as the
// target. Nothing happens for an entity that is neither end, or when the remaining end is missing
// or not an inheritable type.
void QLMTypeRelation::EntityRemoved(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return;
    QLMDiagramEntity* end = nullptr;
    QLMDiagramEntity* other = nullptr;
    if (GetTarget() != nullptr && entity->GetId() == GetTarget()->GetId())
    {
        end = GetTarget();
        other = GetSource();
    }
    else if (GetSource() != nullptr && entity->GetId() == GetSource()->GetId())
    {
        end = GetSource();
        other = GetTarget();
    }
    if (end == nullptr || other == nullptr || !other->IsKindOf(RUNTIME_CLASS(QLMInheritableType)))
        return;
    if (end->IsKindOf(RUNTIME_CLASS(QLMType)))
        static_cast<QLMType*>(end)->ReleaseUse(other);
}

void QLMTypeRelation::EntityMoved(QLMProjectEntity* entity, QLMProjectEntity*, QLMProjectEntity* newOwner)
{
    QLMDiagramEntity* source = GetSource();
    QLMDiagramEntity* target = GetTarget();
    // Only a move of the target is handled here; when the source moves, the call returns without a
    // change.
    if (source == nullptr || !source->IsKindOf(RUNTIME_CLASS(QLMInheritableType)) || entity != target)
        return;
    // A target that comes into the relation's own module gives back the use
    // it needed as well; it needs none there.
    static_cast<QLMType*>(target)->ReleaseUse(source);
    if (newOwner == GetOwner())
        return;
    // The target now lives in another module, so the source's module needs a use of the new one.
    // An existing use may come back from this call.
    QLMModuleUse* use = GetOrCreateModuleUse(source->GetOwner(), newOwner);
    QLMKernelInterface* kernel = GetKernelInterface();
    if (use == nullptr || kernel == nullptr)
        return;
    // An id of 0 marks a use that is not registered yet; one that already has an id must not be
    // registered again.
    if (use->GetId() == 0 && kernel->GetProject() != nullptr)
        kernel->GetProject()->RegisterEntity(use);
    if (IKernelApplication* application = kernel->GetApplication())
        application->ShowModuleUseOnDiagram(use);
}

bool QLMTypeRelation::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitTypeRelation(this);
}

BOOL QLMTypeRelation::Delete()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    if (commands == nullptr)
        return 0;
    commands->DeleteTypeRelation(this);
    return 1;
}

// Starts from an empty map, so bindings of earlier ends do not survive, even when the method
// returns early because an end is unsuitable or has no unbound arguments.
void QLMTypeRelation::BindFormalArguments()
{
    m_bindings.RemoveAll();
    QLMDiagramEntity* source = GetSource();
    QLMDiagramEntity* target = GetTarget();
    if (source == nullptr || target == nullptr || !source->IsA("QLMTemplateClass") ||
        !target->IsKindOf(RUNTIME_CLASS(QLMType)))
        return;
    std::unique_ptr<QLMDummyTypeArray> s(static_cast<QLMType*>(source)->GetUnboundFormalArguments());
    std::unique_ptr<QLMDummyTypeArray> t(static_cast<QLMType*>(target)->GetUnboundFormalArguments());
    const int sizeS = int(s->GetSize());
    const int sizeT = int(t->GetSize());
    if (sizeS == 0 || sizeT == 0)
        return;
    // Pairs by position, and surplus target arguments share the source's last one. With source
    // arguments T, U and target arguments A, B, C the result is A to T, B to U and C to U; surplus
    // source arguments stay unbound.
    for (int i = 0; i < sizeT; ++i)
        m_bindings.SetAt((*t)[i], i < sizeS ? (*s)[i] : (*s)[sizeS - 1]);
}

void QLMTypeRelation::SetBinding(QLMDummyType* targetFormal, QLMDummyType* sourceFormal)
{
    m_bindings.SetAt(targetFormal, sourceFormal);
}

namespace
{
// Matches by name rather than by pointer, because an exchanged target has argument objects of its
// own. Returns null when no argument has that name.
QLMDummyType* FindArgument(QLMDiagramEntity* target, QLMDummyType* argument)
{
    if (target == nullptr || argument == nullptr)
        return nullptr;
    const CString name = argument->GetName();
    if (!target->IsKindOf(RUNTIME_CLASS(QLMType)))
        return nullptr;
    // A template's formal arguments, or the formal arguments among an
    // instantiation's arguments: both are the type's unbound arguments in order.
    std::unique_ptr<QLMDummyTypeArray> arguments(static_cast<QLMType*>(target)->GetUnboundFormalArguments());
    for (int i = 0; i < int(arguments->GetSize()); ++i)
    {
        if ((*arguments)[i]->GetName() == name)
            return (*arguments)[i];
    }
    return nullptr;
}
} // namespace

void RebindArgumentsByName(QLMTypeRelation* relation)
{
    if (relation == nullptr)
        return;
    QLMDiagramEntity* target = relation->GetTarget();
    QLMBindingMap& bindings = relation->GetBindings();
    // The new pairs are collected here first, since the map cannot be emptied and refilled while
    // it is being walked.
    std::vector<std::pair<QLMDummyType*, QLMDummyType*>> temporary; // L(name of V) -> K
    for (POSITION pos = bindings.GetStartPosition(); pos != nullptr;)
    {
        QLMDummyType* key = nullptr;
        QLMDummyType* value = nullptr;
        bindings.GetNextAssoc(pos, key, value);
        QLMDummyType* found = FindArgument(target, value);
        bool replaced = false;
        for (auto& entry : temporary)
        {
            if (entry.first == found)
            {
                entry.second = key;
                replaced = true;
            }
        }
        if (!replaced)
            temporary.emplace_back(found, key);
    }
    bindings.RemoveAll();
    for (const auto& [formal, key] : temporary)
        bindings.SetAt(FindArgument(target, key), formal);
}
