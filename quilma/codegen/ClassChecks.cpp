/*
 * Translates one class's constraints afresh and offers them through static lookups for as long as
 * the object lives. The constructor fills a map from each accepted record to its fresh form, then
 * makes itself current; Shown and Snapshots look there first and fall back to the model's own
 * data. Objects nest through m_previous, so they have to be destroyed in the reverse order of
 * their construction.
 */
#include "quilma/codegen/ClassChecks.h"

#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/kernel/FreshConstraint.h"
#include "quilma/kernel/GeneratedCodeCheck.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
ClassChecks* g_current = nullptr;
} // namespace

ClassChecks::ClassChecks(QLMClass* cls, CString& log) : m_previous(g_current)
{
    auto rejected = [&log](const CString& line)
    {
        log += line + "\r\n";
        CodeGenReport(line, CodeGenIcon::Exclamation);
    };
    auto invariant = std::make_unique<FreshConstraint>(cls);
    if (invariant->IsRejectedNow())
        rejected(GeneratedCodeCheck::RejectedInvariantText(cls));
    m_fresh[cls->GetInvariant()] = std::move(invariant);
    // A base's invariant reads as its own generation reads it; a rejection
    // is reported there.
    for (QLMClass* base : BasesWithInvariants(cls))
        m_fresh[base->GetInvariant()] = std::make_unique<FreshConstraint>(base);
    std::vector<QLMMethod*> methods;
    for (QLMMethodArray* list : {&cls->GetConstructors(), &cls->GetMethods()})
        for (int i = 0; i < int(list->GetSize()); ++i)
            methods.push_back((*list)[i]);
    if (cls->GetDestructor() != nullptr)
        methods.push_back(cls->GetDestructor());
    for (QLMMethod* method : methods)
        for (BOOL postcondition : {FALSE, TRUE})
        {
            auto condition = std::make_unique<FreshConstraint>(method, postcondition);
            if (condition->IsRejectedNow())
                rejected(GeneratedCodeCheck::RejectedConditionText(method, postcondition));
            // Taken before the move below empties condition; the pointer stays valid because
            // m_fresh then owns the same heap object.
            if (postcondition)
                m_postconditions[method] = condition.get();
            m_fresh[postcondition ? method->GetPostcondition() : method->GetPrecondition()] = std::move(condition);
        }
    // Made current only once the maps are filled, so an exception thrown earlier leaves the
    // previous object in place.
    g_current = this;
}

ClassChecks::~ClassChecks()
{
    g_current = m_previous;
}

QLMSemanticInfo* ClassChecks::Shown(QLMSemanticInfo* record)
{
    if (g_current != nullptr)
    {
        const auto fresh = g_current->m_fresh.find(record);
        // The fresh record belongs to the current object, so the returned pointer must not be used
        // after that object is gone.
        if (fresh != g_current->m_fresh.end())
            return &fresh->second->GetRecord();
    }
    return record;
}

const CStringArray& ClassChecks::Snapshots(QLMMethod* method)
{
    if (g_current != nullptr)
    {
        const auto fresh = g_current->m_postconditions.find(method);
        if (fresh != g_current->m_postconditions.end())
            return fresh->second->GetSnapshots();
    }
    return method->GetSnapshotDeclarations();
}

std::vector<QLMClass*> ClassChecks::BasesWithInvariants(QLMClass* cls)
{
    std::vector<QLMClass*> bases;
    std::unique_ptr<QLMInheritableTypeArray> ancestors(cls->GetSelfAndAncestors());
    for (int i = 1; i < int(ancestors->GetSize()); ++i)
    {
        auto* base = dynamic_cast<QLMClass*>((*ancestors)[i]);
        // An ancestor reached along two paths is listed once, and one that is not a QLMClass is
        // passed over.
        if (base == nullptr || base == cls || std::find(bases.begin(), bases.end(), base) != bases.end())
            continue;
        QLMSemanticInfo* invariant = base->GetInvariant();
        if (invariant != nullptr && !invariant->GetExpression().IsEmpty())
            bases.push_back(base);
    }
    return bases;
}
