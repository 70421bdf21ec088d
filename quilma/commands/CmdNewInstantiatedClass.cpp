#include "quilma/commands/CmdNewInstantiatedClass.h"

#include "quilma/graphics/CNod.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMGenericDerivation.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTemplateClass.h"

CmdNewInstantiatedClass::CmdNewInstantiatedClass(CGraficDoc* document, CNod* templateSymbol, int x, int y,
                                                 QLMTemplateClass* templateClass, int addShape)
    : CmdNew(document, addShape), m_template(templateClass), m_templateSymbol(templateSymbol), m_x(x), m_y(y)
{
    if (addShape)
    {
        SetError("Internal Error");
        return;
    }
    auto* module = dynamic_cast<QLMBasicModule*>(DiagramEntity());
    if (module == nullptr || m_template == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    auto* instance = new QLMInstantiatedClass(module->MakeDefaultTypeName(), CString(), module);
    SetEntity(instance);
    m_derivation = new QLMGenericDerivation(CString(), CString(), module);
    m_derivation->SetSource(instance);
    m_derivation->SetTarget(m_template);
    instance->SetTemplateClass(m_template);
    m_derivation->Rename(m_derivation->MakeDefaultName());
    instance->AddRelation(m_derivation);
}

CmdNewInstantiatedClass::~CmdNewInstantiatedClass()
{
    if (!IsExecuted())
        FreeOwned(m_derivation);
}

int CmdNewInstantiatedClass::Execute()
{
    if (HasFailed())
        return 0;
    auto* instance = static_cast<QLMInstantiatedClass*>(GetEntity());
    auto* module = static_cast<QLMBasicModule*>(instance->GetOwner());
    module->AddTypeRelation(m_derivation);
    module->AddInstantiatedClass(instance);
    m_template->AddRelation(m_derivation);
    Register(instance);
    Register(m_derivation);
    instance->UpdateActualArguments(-1);
    QLMModuleUse* use = GetOrCreateModuleUse(module, m_template->GetOwner());
    if (use != nullptr && use->GetId() == 0)
    {
        Register(use);
        QLMKernelInterface* kernel = GetKernelInterface();
        if (IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr)
            application->ShowModuleUseOnDiagram(use);
    }
    Redraw();
    return SetExecuted();
}

int CmdNewInstantiatedClass::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* instance = static_cast<QLMInstantiatedClass*>(GetEntity());
    auto* module = static_cast<QLMBasicModule*>(instance->GetOwner());
    module->RemoveTypeRelation(m_derivation);
    module->RemoveInstantiatedClass(instance);
    m_template->RemoveRelation(m_derivation);
    Unregister(instance);
    Unregister(m_derivation);
    // The module use the derivation counted goes back.
    QLMProjectEntity* client = module;
    QLMProjectEntity* supplier = m_template->GetOwner();
    if (supplier != nullptr && client != supplier)
    {
        GetCommonOwner(client, supplier);
        auto* clientModule = dynamic_cast<QLMModule*>(client);
        auto* supplierModule = dynamic_cast<QLMModule*>(supplier);
        if (clientModule != nullptr && supplierModule != nullptr && clientModule != supplierModule)
            clientModule->ReleaseReference(supplierModule->GetId());
    }
    Redraw();
    return ClearExecuted();
}
