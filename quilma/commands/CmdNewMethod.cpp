#include "quilma/commands/CmdNewMethod.h"

#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMClass.h"

CmdNewMethod::CmdNewMethod(QLMClass* cls, int show) : CmdNewMember(cls, show)
{
    ASSERT(cls != nullptr);
    if (cls == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    auto* method = new QLMMethod(cls->MakeDefaultMethodName(), CString(), cls);
    method->SetType(cls->GetUndefinedType());
    SetEntity(method);
}

int CmdNewMethod::Execute()
{
    if (HasFailed())
        return 0;
    auto* method = static_cast<QLMMethod*>(GetEntity());
    m_class->AddMethod(method);
    AttachTypeUses(method);
    Register(method);
    ShowChange(method);
    return SetExecuted();
}

int CmdNewMethod::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* method = static_cast<QLMMethod*>(GetEntity());
    m_class->RemoveMethod(method);
    DetachTypeUses();
    Unregister(method);
    ShowChange(method);
    return ClearExecuted();
}
