// The facade's rows of templates, association ends, association classes and
// constraints, and the rows of the kinds this model does not hold yet
// (states, framework classes), which answer as for
// another kind.

#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/AppFrameworkClassPort.h"

#include "framework/core/Assert.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/CFont.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMAssociationConstraint.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <string>
#include <unordered_set>

namespace
{

// Copies one association end into a plain record, so later changes to the role do not show in it.
// The role and its multiplicity must exist, as neither is tested.
RoleInfo InfoOf(QLMRole* role)
{
    RoleInfo info;
    info.name = role->GetName();
    info.multiplicity = role->GetMultiplicityInfo()->GetExpression();
    info.aggregation = role->GetAggregation();
    info.navigable = role->IsNavigable();
    info.qualifiers = role->GetParameterListText();
    info.spare = 0;
    info.ordering = role->GetOrdering();
    return info;
}

// The counterpart of InfoOf, but not its full mirror: qualifiers and spare are not written back,
// so changing them in the record has no effect on the role.
void Apply(QLMRole* role, const RoleInfo& info)
{
    role->SetAggregation(info.aggregation);
    // A refused name keeps the old one; the other fields still apply.
    role->Rename(info.name);
    // The expression is set on the role's own multiplicity object, which is kept rather than
    // replaced.
    role->GetMultiplicityInfo()->SetExpression(info.multiplicity);
    role->SetOrdering(info.ordering);
    role->SetNavigable(info.navigable);
}

} // namespace

_QLMPropertiesPage* QLMKernelInterface::GetPropertyPages(QLMKERNELID id, _QLMProperties* properties)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    // The entity fills in the properties itself, so this row needs no knowledge of its kind; an
    // unknown identifier gives null.
    return entity != nullptr ? entity->FillProperties(properties) : nullptr;
}

CString QLMKernelInterface::GetFormalArgumentsText(QLMKERNELID id)
{
    QLMProjectEntity* entity = Resolve(id, "QLMTemplateClass", false);
    if (entity == nullptr || !entity->IsKindOf(RUNTIME_CLASS(QLMTemplateClass)))
        return CString();
    return static_cast<QLMTemplateClass*>(entity)->GetFormalArgumentsText();
}

QLMProjectEntity* QLMKernelInterface::AddFormalArgument(QLMKERNELID id)
{
    QLMProjectEntity* entity = Resolve(id, "QLMTemplateClass", false);
    if (entity == nullptr || !entity->IsKindOf(RUNTIME_CLASS(QLMTemplateClass)))
        return nullptr;
    auto* generic = static_cast<QLMTemplateClass*>(entity);
    QLMDummyType* argument = generic->CreateFormalArgument();
    if (argument == nullptr)
        return nullptr;
    // Registers the argument only if the project does not know it yet, so it gets one registration
    // whether or not creating it already made one.
    if (m_project != nullptr && m_project->FindRegistered(argument) == 0)
        m_project->RegisterEntity(argument);
    // Comes last, when the new argument is part of the template and has been registered.
    generic->PropagateFormalArguments();
    return argument;
}

QLMKERNELID QLMKernelInterface::GetInstantiatedTemplate(QLMKERNELID id)
{
    QLMProjectEntity* entity = Resolve(id, "QLMInstantiatedClass", false);
    if (entity == nullptr || !entity->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass)))
        return 0;
    QLMTemplateClass* generic = static_cast<QLMInstantiatedClass*>(entity)->GetTemplateClass();
    return generic != nullptr ? generic->GetId() : 0;
}

int QLMKernelInterface::GetTemplateArgumentAt(QLMKERNELID id, CDC* dc, const LOGFONT* font, int width)
{
    QLMProjectEntity* entity = Resolve(id, "QLMTemplateClass", false);
    if (entity == nullptr || !entity->IsKindOf(RUNTIME_CLASS(QLMTemplateClass)) || dc == nullptr ||
        font == nullptr)
        return 0;
    // The text is measured in the caller's font, so the positions match only if the same font was
    // used to draw it.
    CFont measuring;
    if (!measuring.CreateFontIndirect(font))
        return 0;
    CFont* previous = dc->SelectObject(&measuring);
    QLMDummyTypeArray& arguments = static_cast<QLMTemplateClass*>(entity)->GetFormalArguments();
    const int count = int(arguments.GetSize());
    // The last argument is the answer when the width lies beyond the whole text. A template
    // without arguments gives -1, whereas a wrong identifier or a missing font gives 0.
    int index = count - 1;
    CString text;
    for (int i = 0; i < count; ++i)
    {
        // Each comma counts as part of the argument before it. A null entry adds only its comma,
        // which keeps the indexes in step with the array.
        text += (arguments[i] != nullptr ? arguments[i]->GetLabel() : CString()) + ",";
        // The whole text so far is measured each time. If "T," is 12 wide and "T,Size," 50, a
        // width of 30 passes index 0 and stops at 1; a width of 60 stops nowhere and keeps the
        // last index, also 1.
        if (dc->GetOutputTextExtent(text).cx >= width)
        {
            index = i;
            break;
        }
    }
    // The old font must go back first, because GDI cannot properly delete a font that is still
    // selected into a device context.
    dc->SelectObject(previous);
    measuring.DeleteObject();
    return index;
}

RoleInfo QLMKernelInterface::GetServerRole(QLMKERNELID id)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    // The class name is compared for equality here, not asked through IsA as in the template rows.
    if (entity == nullptr || entity->GetClassName() != "QLMAssociation" ||
        !entity->IsKindOf(RUNTIME_CLASS(QLMAssociation)))
    {
        RoleInfo empty;
        // The record for anything but an association differs from a default one only in its
        // ordering.
        empty.ordering = 3;
        return empty;
    }
    return InfoOf(static_cast<QLMAssociation*>(entity)->GetServerRole());
}

RoleInfo QLMKernelInterface::GetClientRole(QLMKERNELID id)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    if (entity == nullptr || entity->GetClassName() != "QLMAssociation" ||
        !entity->IsKindOf(RUNTIME_CLASS(QLMAssociation)))
    {
        RoleInfo empty;
        empty.ordering = 3;
        return empty;
    }
    return InfoOf(static_cast<QLMAssociation*>(entity)->GetClientRole());
}

void QLMKernelInterface::SetServerRole(QLMKERNELID id, const RoleInfo& info)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    // An identifier of another kind is passed over silently; the caller gets no sign that nothing
    // was applied.
    if (entity != nullptr && entity->GetClassName() == "QLMAssociation" &&
        entity->IsKindOf(RUNTIME_CLASS(QLMAssociation)))
        Apply(static_cast<QLMAssociation*>(entity)->GetServerRole(), info);
}

void QLMKernelInterface::SetClientRole(QLMKERNELID id, const RoleInfo& info)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    if (entity != nullptr && entity->GetClassName() == "QLMAssociation" &&
        entity->IsKindOf(RUNTIME_CLASS(QLMAssociation)))
        Apply(static_cast<QLMAssociation*>(entity)->GetClientRole(), info);
}

int QLMKernelInterface::AttachAssociationClass(QLMKERNELID association, QLMKERNELID cls)
{
    QLMProjectEntity* link = Resolve(association, "QLMAssociation", false);
    QLMProjectEntity* simple = Resolve(cls, "QLMSimpleClass", false);
    // Both ends are checked before the association is touched, so a wrong class identifier leaves
    // it unchanged.
    if (link == nullptr || simple == nullptr || !link->IsKindOf(RUNTIME_CLASS(QLMAssociation)) ||
        !simple->IsKindOf(RUNTIME_CLASS(QLMSimpleClass)))
        return 0;
    return static_cast<QLMAssociation*>(link)->AttachAssociationClass(static_cast<QLMSimpleClass*>(simple));
}

int QLMKernelInterface::DetachAssociationClass(QLMKERNELID id)
{
    // Either identifier will do: that of the association, or that of the association class
    // attached to it.
    if (QLMProjectEntity* link = Resolve(id, "QLMAssociation", false))
    {
        if (link->IsKindOf(RUNTIME_CLASS(QLMAssociation)))
            return static_cast<QLMAssociation*>(link)->DetachAssociationClass();
        return 0;
    }
    QLMProjectEntity* entity = Resolve(id, "QLMAssociationClass", false);
    if (entity == nullptr || !entity->IsKindOf(RUNTIME_CLASS(QLMAssociationClass)))
        return 0;
    // The association does the detaching in both cases; starting from the association class, it is
    // reached as its source.
    QLMAssociation* association = static_cast<QLMAssociationClass*>(entity)->GetSource();
    return association != nullptr ? association->DetachAssociationClass() : 0;
}

int QLMKernelInterface::IsDerivedAssociation(QLMKERNELID id)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    if (entity == nullptr || entity->GetClassName() != "QLMAssociation" ||
        !entity->IsKindOf(RUNTIME_CLASS(QLMAssociation)))
        return 0;
    return static_cast<QLMAssociation*>(entity)->IsDerived();
}

void QLMKernelInterface::SetConstraintTexts(QLMKERNELID id, const CString& first, const CString& second)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    if (entity == nullptr || entity->GetClassName() != "QLMAssociationConstraint" ||
        !entity->IsKindOf(RUNTIME_CLASS(QLMAssociationConstraint)))
        return;
    auto* constraint = static_cast<QLMAssociationConstraint*>(entity);
    // Both texts are replaced together, so a caller changing one must pass the other's present
    // value too.
    constraint->GetFirstText()->SetExpression(first);
    constraint->GetSecondText()->SetExpression(second);
}

// ---- kinds not held by this model: every identifier names another kind -----------

QLMKERNELID QLMKernelInterface::GetFrameworkItemId(QLMKERNELID id, int index)
{
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(id) : nullptr;
    if (entity == nullptr || !entity->IsA("QLMAppFrameworkClass"))
        return 0;
    // The entity is reached through its framework interface, and an entity without one answers 0.
    IAppFrameworkClass* cls = AsAppFrameworkClass(entity);
    return cls != nullptr ? cls->GetItemId(index) : 0;
}

namespace
{
// Each finding once: the walk reaches an element on every path to it (an
// association from both its classes and its module, an inherited member
// through each subclass, a module's cycle check once per enclosing module).
// A finding with the plain lines that follow it is one finding; a finding
// about no entity (an inherited member's copy has no identifier of its own)
// repeats one with the same words.
void KeepFirstOfEach(SCheckResultArray& results, int from)
{
    // Collected apart, since the original entries are still being read. Entries before from belong
    // to the caller and are neither compared nor changed.
    SCheckResultArray kept;
    std::unordered_set<std::string> seen;
    std::unordered_set<std::string> words;
    for (int i = from; i < int(results.GetSize());)
    {
        // Finds the end of the group. With a finding at 4 and plain text at 5 and 6, end becomes
        // 7. A plain line at the start of a group stands alone, because the second condition fails
        // for it.
        int end = i + 1;
        while (end < int(results.GetSize()) && results[end].kind == SCheckResult::kindText &&
               results[i].kind != SCheckResult::kindText)
            ++end;
        // Holds kind, code and text but not the entity, so that a finding about no entity can be
        // matched with one that names an entity.
        const std::string said =
            std::to_string(results[i].kind) + ":" + std::to_string(results[i].code) + ":" + results[i].text.str();
        // The full key covers every line of the group with its entity, so equal words about two
        // different entities remain two findings.
        std::string key;
        for (int j = i; j < end; ++j)
            key += std::to_string(results[j].kind) + ":" + std::to_string(results[j].code) + ":" +
                   std::to_string(results[j].entity) + ":" + results[j].text.str() + "\n";
        // Order matters: a single finding with entity 0 is dropped if the same words were kept
        // earlier, say for entity 12. If the one with entity 0 comes first, both stay.
        const bool repeated = end == i + 1 && results[i].entity == 0 && words.count(said) != 0;
        if (seen.insert(key).second && !repeated)
        {
            // Only findings without following lines lend their words, as only such findings are
            // tested against them.
            if (end == i + 1)
                words.insert(said);
            for (int j = i; j < end; ++j)
                kept.Add(results[j]);
        }
        i = end;
    }
    // Cuts back to the caller's own entries, then appends the kept ones in their first order.
    results.SetSize(from);
    for (int i = 0; i < int(kept.GetSize()); ++i)
        results.Add(kept[i]);
}
} // namespace

int QLMKernelInterface::CheckModel(SCheckResultArray& errors)
{
    if (m_project == nullptr)
        return 0;
    // Cleared before the check, because the answer below is read from this same value and would
    // otherwise carry over an earlier run.
    m_project->SetValue2(0);
    // Taken before Check adds anything, so the clean-up touches this run's findings only.
    const int from = int(errors.GetSize());
    m_project->Check(errors);
    KeepFirstOfEach(errors, from);
    // Read from the project and not from the array, so dropping repeats does not change it.
    return m_project->GetValue2();
}
