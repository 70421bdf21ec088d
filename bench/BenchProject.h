#pragma once
// The project the diagram benchmarks build their classes in: a new project
// with a module holding the types their members use ("Undefined", "float")
// and an empty module for the classes; the classes they add there, and the
// class diagram of that module.

#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"

#include <memory>
#include <string>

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

// Adds a class of that name to the module with neither constructor nor
// destructor, so that it holds only the members the benchmark gives it;
// answers its id, 0 when the class was refused.
inline QLMKERNELID AddBareClass(QLMKernelInterface& kernel, QLMKERNELID moduleId, const std::string& name)
{
    const QLMKERNELID id = kernel.AddClass(moduleId, 0, CString(name.c_str()));
    auto* cls = dynamic_cast<QLMClass*>(kernel.GetEntity(id));
    if (cls == nullptr)
        return 0;
    cls->GetConstructors().RemoveAll();
    cls->SetDestructor(nullptr);
    return id;
}

// An account's members, as the drawing benchmarks show them: three
// attributes and two methods, one with a parameter.
inline void AddAccountMembers(QLMKernelInterface& kernel, QLMKERNELID classId)
{
    kernel.AddAttributeTyped("balance", "float", classId);
    kernel.AddAttributeTyped("rate", "float", classId);
    kernel.AddAttributeTyped("owner", "float", classId);
    const QLMKERNELID method = kernel.AddMethodTyped("add", "float", classId);
    kernel.AddParameterTyped("sum", "float", method);
    kernel.AddMethodTyped("close", "float", classId);
}

// The module's class diagram, owned by the caller (not deleted with its last view).
inline std::unique_ptr<CClassDiagDoc> NewClassDiagram(QLMKERNELID moduleId)
{
    auto document = std::make_unique<CClassDiagDoc>();
    document->m_bAutoDelete = FALSE;
    document->CreateGraphicalInfo();
    document->SetElementId(moduleId);
    return document;
}

} // namespace bench
