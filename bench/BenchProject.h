#pragma once
// The project the diagram benchmarks build their classes in: a new project
// with a module holding the types their members use ("Undefined", "float")
// and an empty module for the classes.

#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"

namespace bench
{

// Answers the module for the classes.
inline QLMKERNELID NewBenchProject(QLMKernelInterface& kernel)
{
    CStringArray arguments;
    arguments.Add("new");
    arguments.Add("Bench");
    kernel.NewProject(arguments);
    const QLMKERNELID basicId = kernel.AddTopModule(0);
    auto* basic = dynamic_cast<QLMBasicModule*>(kernel.GetEntity(basicId));
    for (const char* name : {"Undefined", "float"})
    {
        auto* type = new QLMSimpleClass(name, "", basic);
        basic->AddClass(type);
        kernel.GetProject()->RegisterEntity(type);
    }
    return kernel.AddTopModule(0);
}

} // namespace bench
