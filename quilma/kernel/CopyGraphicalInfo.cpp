/*
 * Copies drawing attributes between records of one class and builds full duplicates. The runtime
 * class picks the concrete type whose CopyFrom runs, and the source's change code governs what
 * that passes on, which is why duplication clears it for the duration of the copy.
 */
#include "quilma/kernel/CopyGraphicalInfo.h"

#include "quilma/kernel/CAssociationGraphicalInfo.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CModuleGraphicalInfo.h"
#include "quilma/kernel/CModuleUseGraphicalInfo.h"
#include "quilma/kernel/CStereotypeGraphicalInfo.h"
#include "quilma/kernel/GarbageCollector.h"

namespace
{

template <class T> bool CopyAs(const CRuntimeClass* exact, CGraphicalInfo* target, CGraphicalInfo* source)
{
    // Compares for the exact class, not IsKindOf: a derived record must not be copied by its
    // base's CopyFrom, which would leave out the derived attributes. False lets the caller's chain
    // try the next class.
    if (target->GetRuntimeClass() != exact)
        return false;
    static_cast<T*>(target)->CopyFrom(static_cast<T*>(source));
    return true;
}

} // namespace

bool CopyGraphicalInfo(CGraphicalInfo* target, CGraphicalInfo* source)
{
    // Equal runtime classes make the later cast of the source as valid as that of the target.
    if (target == nullptr || source == nullptr || target == source ||
        target->GetRuntimeClass() != source->GetRuntimeClass())
        return false;
    target->SetChangeCode(0);
    // The most derived classes first.
    return CopyAs<CModuleUseGraphicalInfo>(RUNTIME_CLASS(CModuleUseGraphicalInfo), target, source) || CopyAs<CAssociationGraphicalInfo>(RUNTIME_CLASS(CAssociationGraphicalInfo), target, source) ||
           CopyAs<CRelationGraphicalInfo>(RUNTIME_CLASS(CRelationGraphicalInfo), target, source) || CopyAs<CClassGraphicalInfo>(RUNTIME_CLASS(CClassGraphicalInfo), target, source) ||
           CopyAs<CModuleGraphicalInfo>(RUNTIME_CLASS(CModuleGraphicalInfo), target, source) || CopyAs<CStereotypeGraphicalInfo>(RUNTIME_CLASS(CStereotypeGraphicalInfo), target, source);
}

CGraphicalInfo* DuplicateGraphicalInfo(CGraphicalInfo* source)
{
    if (source == nullptr)
        return nullptr;
    // Creating through the runtime class gives the copy the source's concrete type, which
    // CopyGraphicalInfo requires.
    auto* copy = static_cast<CGraphicalInfo*>(source->GetRuntimeClass()->CreateObject());
    if (copy == nullptr)
        return nullptr;
    GarbageCollector::GetInstance()->Release(copy);
    // Code 0 passes every attribute on.
    const int code = source->GetChangeCode();
    // Any other code could hold attributes back, so it is set aside for the copy and restored
    // afterwards.
    source->SetChangeCode(0);
    CopyGraphicalInfo(copy, source);
    source->SetChangeCode(code);
    return copy;
}
