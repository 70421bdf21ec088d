/*
 * Builds one attribute object in the constructor, then moves that same object into its class on
 * Execute and out of it on Unexecute, so a redo brings back the identical attribute.
 */
#include "quilma/commands/CmdNewAttribute.h"

#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"

CmdNewAttribute::CmdNewAttribute(QLMClass* cls, int show) : CmdNewMember(cls, show)
{
    ASSERT(cls != nullptr);
    // A null class leaves the command failed and without an attribute, and both Execute and
    // Unexecute then return 0 before touching m_class.
    if (cls == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    auto* attribute = new QLMAttribute(cls->MakeDefaultAttributeName(), CString(), cls);
    attribute->SetType(cls->GetUndefinedType());
    SetEntity(attribute);
}

int CmdNewAttribute::Execute()
{
    if (HasFailed())
        return 0;
    auto* attribute = static_cast<QLMAttribute*>(GetEntity());
    m_class->AddAttribute(attribute);
    AttachTypeUses(attribute);
    Register(attribute);
    ShowChange(attribute);
    return SetExecuted();
}

int CmdNewAttribute::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* attribute = static_cast<QLMAttribute*>(GetEntity());
    m_class->RemoveAttribute(attribute);
    DetachTypeUses();
    Unregister(attribute);
    ShowChange(attribute);
    return ClearExecuted();
}
