#pragma once
// The project the import benchmarks import into: a new project whose first
// module holds the predefined types ("Undefined" and the standard types)
// that imported declarations map to, as a project made by the program has.

#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMStandardType.h"

namespace bench
{

inline void NewImportProject(QLMKernelInterface& kernel)
{
    CStringArray arguments;
    arguments.Add("new");
    arguments.Add("Bench");
    kernel.NewProject(arguments);
    auto* basic = static_cast<QLMBasicModule*>(kernel.GetEntity(kernel.AddTopModule(0)));
    basic->SetName("BasicTypes");
    auto* undefined = new QLMSimpleClass("Undefined", "", basic);
    basic->AddClass(undefined);
    kernel.GetProject()->RegisterEntity(undefined);
    for (const char* name : {"Integer", "Real", "Char", "Boolean", "String", "Void"})
    {
        auto* type = new QLMStandardType(name, "", basic);
        basic->AddStandardType(type);
        kernel.GetProject()->RegisterEntity(type);
    }
}

} // namespace bench
