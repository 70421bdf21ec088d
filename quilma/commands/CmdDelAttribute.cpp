/*
 * Removes an attribute from its class and restores it, along with the use counts its type accounts
 * for. Undo does not count again: it writes back the counts saved by Execute. The class symbol is
 * fitted last in both directions, once the attribute list is final.
 */
#include "quilma/commands/CmdDelAttribute.h"

#include "framework/core/Assert.h"
#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"

using namespace DeletionSupport;

namespace
{
QLMClass* ClassOf(QLMAttribute* attribute)
{
    QLMProjectEntity* owner = attribute->GetOwner();
    if (owner == nullptr || !owner->IsKindOf(RUNTIME_CLASS(QLMClass)))
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "an attribute owned by a class");
        return nullptr;
    }
    return static_cast<QLMClass*>(owner);
}
} // namespace

CmdDelAttribute::CmdDelAttribute(QLMAttribute* attribute)
{
    SetEntity(attribute);
}

int CmdDelAttribute::Execute()
{
    auto* attribute = static_cast<QLMAttribute*>(GetEntity());
    QLMClass* cls = ClassOf(attribute);
    if (cls != nullptr)
    {
        m_index = TakeOut(cls->GetAttributes(), attribute);
        // Must precede DetachTypeUses, or the saved counts would already lack this attribute's
        // uses.
        m_useCounts = SaveUseCounts(cls);
        attribute->DetachTypeUses(cls);
    }
    Unregister(attribute);
    if (cls != nullptr)
        FitClassSymbol(cls->GetId());
    return SetExecuted();
}

int CmdDelAttribute::Unexecute()
{
    auto* attribute = static_cast<QLMAttribute*>(GetEntity());
    QLMClass* cls = ClassOf(attribute);
    if (cls != nullptr)
    {
        PutBack(cls->GetAttributes(), m_index, attribute);
        RestoreUseCounts(m_useCounts);
    }
    // Registered before the calls below, which look for documents by its identifier and select it
    // in the diagram.
    Register(attribute);
    UpdateEntityDocuments(attribute->GetId());
    SelectInActiveDiagram(attribute);
    if (cls != nullptr)
        FitClassSymbol(cls->GetId());
    return ClearExecuted();
}
