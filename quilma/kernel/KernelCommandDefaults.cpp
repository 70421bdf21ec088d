// What the command port does without a command manager: the property changes
// take effect at once.

#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMProperty.h"

int IKernelCommands::SetFutureType(QLMProperty* property, const CString& name)
{
    property->SetFutureType(name);
    return 1;
}

int IKernelCommands::SetPropertyType(QLMProperty* property, QLMType* type)
{
    property->SetType(type);
    return 1;
}
