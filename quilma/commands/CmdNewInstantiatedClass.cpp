/*
 * Builds an instantiated class, its derivation from a template and, with add shape, a box and a
 * line, all in the constructor; Execute and Unexecute connect and disconnect these same objects.
 * The instance holds the derivation from construction on, while the template and the module
 * receive it on Execute. The use between the two modules is counted on each run and released on
 * undo. The derivation and its line are freed here unless the command stands executed when it is
 * destroyed.
 */
#include "quilma/commands/CmdNewInstantiatedClass.h"

#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CRelationGraphicalInfo.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTDerivation.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMGenericDerivation.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTemplateClass.h"

CmdNewInstantiatedClass::CmdNewInstantiatedClass(IGraficDoc* document, CNod* templateSymbol, int x, int y,
                                                 QLMTemplateClass* templateClass, int addShape)
    : CmdNew(document, addShape), m_template(templateClass), m_templateSymbol(templateSymbol), m_x(x), m_y(y)
{
    if (addShape)
    {
        QLMProject* project = Project();
        // Execute and Unexecute use the document and the template symbol without testing them, and
        // rely on this check when a shape is wanted.
        if (m_templateSymbol == nullptr || project == nullptr || document == nullptr)
        {
            SetError("Internal Error");
            return;
        }
        auto* box = new COMTInstantiatedClass();
        SetGraphicObject(box);
        m_derivationLine = new COMTDerivation(m_templateSymbol, box);
        // Replaces the template passed in. A symbol whose entity is not a template class gives
        // null, and the next test then refuses the command.
        m_template = dynamic_cast<QLMTemplateClass*>(project->GetEntity(m_templateSymbol->GetEntityId()));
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
    // Done here and not in Execute, so the instance keeps its derivation across undo and redo;
    // Unexecute removes it from the module and the template only.
    instance->AddRelation(m_derivation);
}

CmdNewInstantiatedClass::~CmdNewInstantiatedClass()
{
    // While the command is executed, the model and the document hold these objects. Before the
    // first run or after an undo they do not, so the command has to free them itself.
    if (!IsExecuted())
    {
        FreeOwned(m_derivation);
        FreeOwned(m_derivationLine);
    }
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
    if (m_addShape)
    {
        auto* box = static_cast<COMTInstantiatedClass*>(GetGraphicObject());
        m_templateSymbol->AddLine(m_derivationLine);
        box->AddLine(m_derivationLine);
        m_document->AddObject(box);
        m_document->AddObject(m_derivationLine);
        // Both entities are registered by now, so the box and the line take the identifiers they
        // are registered under.
        box->SetEntityId(instance->GetId());
        m_derivationLine->SetEntityId(m_derivation->GetId());
        // Every drawing attribute from the diagram's settings.
        CRelationGraphicalInfo* derivationSettings = m_document->GetDerivationInfo();
        CClassGraphicalInfo* classSettings = m_document->GetClassGraphicalInfo();
        // Either copy needs both settings: if one is missing, the box and the line both keep the
        // attributes they were made with.
        if (derivationSettings != nullptr && classSettings != nullptr)
        {
            if (auto* lineInfo = dynamic_cast<CRelationGraphicalInfo*>(m_derivationLine->GetGraphicalInfo()))
            {
                derivationSettings->SetChangeCode(0);
                lineInfo->CopyFrom(derivationSettings);
            }
            if (CClassGraphicalInfo* boxInfo = box->GetClassInfo())
            {
                classSettings->SetChangeCode(0);
                boxInfo->CopyFrom(classSettings);
            }
        }
        // The box is placed after its settings are copied, and the line's ends are recomputed last
        // because they depend on where the box now lies.
        box->Place(m_x, m_y);
        m_derivationLine->RecomputeEnds();
    }
    QLMModuleUse* use = GetOrCreateModuleUse(module, m_template->GetOwner());
    // An identifier of 0 means that the call above created the use. One that already existed needs
    // neither registering nor showing again.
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
    if (m_addShape)
    {
        auto* box = static_cast<COMTInstantiatedClass*>(GetGraphicObject());
        m_templateSymbol->RemoveLine(m_derivationLine);
        box->RemoveLine(m_derivationLine);
        m_document->RemoveObject(m_derivationLine);
        m_document->RemoveObject(box);
    }
    // The module use the derivation counted goes back.
    QLMProjectEntity* client = module;
    QLMProjectEntity* supplier = m_template->GetOwner();
    // For a template of the same module, or one without an owner, there is no reference to
    // release.
    if (supplier != nullptr && client != supplier)
    {
        GetCommonOwner(client, supplier);
        auto* clientModule = dynamic_cast<QLMModule*>(client);
        auto* supplierModule = dynamic_cast<QLMModule*>(supplier);
        // GetCommonOwner may have moved both pointers, so they are compared again, and the
        // reference is released only between two different modules.
        if (clientModule != nullptr && supplierModule != nullptr && clientModule != supplierModule)
            clientModule->ReleaseReference(supplierModule->GetId());
    }
    Redraw();
    return ClearExecuted();
}
