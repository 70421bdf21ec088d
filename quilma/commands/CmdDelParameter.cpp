#include "quilma/commands/CmdDelParameter.h"

#include "framework/core/Assert.h"
#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"

using namespace DeletionSupport;

namespace
{
// The class of the member, or null.
QLMClass* ClassOf(QLMMember* member)
{
    QLMProjectEntity* owner = member->GetOwner();
    return owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMClass)) ? static_cast<QLMClass*>(owner) : nullptr;
}

// Messages carry one argument per parameter of their method; no message is
// made yet, so the lists stay empty and there is no argument to move.
void CheckNoMessages(QLMMember* member)
{
    if (member->IsKindOf(RUNTIME_CLASS(QLMMethod)))
        ASSERT(static_cast<QLMMethod*>(member)->GetMessages().GetSize() == 0);
}
} // namespace

CmdDelParameter::CmdDelParameter(QLMParameter* parameter)
{
    SetEntity(parameter);
}

QLMMember* CmdDelParameter::Owner()
{
    QLMProjectEntity* owner = GetEntity()->GetOwner();
    if (owner == nullptr ||
        !(owner->IsKindOf(RUNTIME_CLASS(QLMMethod)) || owner->IsKindOf(RUNTIME_CLASS(QLMAttribute))))
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "a parameter of a method or a derived attribute");
        return nullptr;
    }
    return static_cast<QLMMember*>(owner);
}

int CmdDelParameter::Execute()
{
    auto* parameter = static_cast<QLMParameter*>(GetEntity());
    QLMMember* member = Owner();
    if (member == nullptr)
        return 0;
    if (QLMClass* cls = ClassOf(member))
    {
        m_useCounts = SaveUseCounts(cls);
        parameter->DetachTypeUses(cls);
    }
    Unregister(parameter);
    m_index = TakeOut(member->GetParameters(), parameter);
    CheckNoMessages(member);
    if (GetUpdateViews())
        RedrawDiagramsShowing(member->GetId());
    return SetExecuted();
}

int CmdDelParameter::Unexecute()
{
    auto* parameter = static_cast<QLMParameter*>(GetEntity());
    QLMMember* member = Owner();
    if (member == nullptr)
        return 0;
    if (ClassOf(member) != nullptr)
        RestoreUseCounts(m_useCounts);
    Register(parameter);
    PutBack(member->GetParameters(), m_index, parameter);
    CheckNoMessages(member);
    if (GetUpdateViews())
    {
        RedrawDiagramsShowing(member->GetId());
        RefreshWindowFor(member);
    }
    return ClearExecuted();
}
