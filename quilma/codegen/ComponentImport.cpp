#include "quilma/codegen/ComponentImport.h"

#include "quilma/codegen/QLMComClass.h"
#include "quilma/codegen/QLMComponent.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

QLMProject* ComponentImport::ImportComponent(const CString& path)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* open = kernel != nullptr ? kernel->GetProject() : nullptr;
    if (open == nullptr)
        return nullptr;
    auto* cls = new QLMComClass(path, CString(), nullptr);
    const QLMKERNELID id = open->RegisterEntity(cls);
    QLMProject* project = cls->GetComponent()->Import();
    if (project == nullptr)
    {
        // Nothing of a component that did not import stays behind.
        open->UnregisterEntity(id);
        GarbageCollector::GetInstance()->Free(cls);
        return nullptr;
    }
    // The class has no owner: the open project keeps it.
    open->AdoptEntity(cls);
    return project;
}
