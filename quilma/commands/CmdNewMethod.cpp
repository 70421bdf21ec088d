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
    m_callers.Restore();
    ShowChange(method);
    return SetExecuted();
}

int CmdNewMethod::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* method = static_cast<QLMMethod*>(GetEntity());
    m_class->RemoveMethod(method);
    // A state's page may have allowed a message calling it meanwhile, at
    // once: it calls nothing while the method is out of the model (the
    // method is freed when this command goes).
    m_callers.DetachCallers(method);
    DetachTypeUses();
    Unregister(method);
    ShowChange(method);
    return ClearExecuted();
}
