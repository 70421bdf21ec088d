// The facade's rows of the framework classes of an attached Visual C++
// project: creating them and their message handlers.

#include "quilma/kernel/QLMKernelInterface.h"

#include "quilma/kernel/AppFrameworkClassPort.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"

// Turns a module identifier into a basic module, lets it create the framework class and answers
// what RegisterCreated gives; a module of another kind or a refused creation answers 0.
QLMKERNELID QLMKernelInterface::AddAppFrameworkClass(QLMKERNELID module)
{
    auto* basic = static_cast<QLMBasicModule*>(Resolve(module, "QLMBasicModule"));
    if (basic == nullptr)
        return 0;
    QLMSimpleClass* cls = basic->CreateAppFrameworkClass();
    return cls != nullptr ? RegisterCreated(cls) : 0;
}

QLMKERNELID QLMKernelInterface::AddMessageHandler(CString name, QLMKERNELID cls)
{
    // Each step runs only when the one before gave something, so every failure ends in kNoEntity.
    // The handler is not registered here.
    QLMProjectEntity* entity = m_project != nullptr ? m_project->GetEntity(cls) : nullptr;
    IAppFrameworkClass* framework = entity != nullptr ? AsAppFrameworkClass(entity) : nullptr;
    QLMMethod* handler = framework != nullptr ? framework->CreateMsgHandler(name) : nullptr;
    return handler != nullptr ? handler->GetId() : kNoEntity;
}
