/*
 * Builds a template class with one formal argument and keeps that argument on the module's and the
 * project's lists while the class is in the model. For this, Execute lists the argument before the
 * base command runs, and Unexecute removes it after the base command is undone.
 */
#include "quilma/commands/CmdNewTemplateClass.h"

#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTemplateClass.h"

CmdNewTemplateClass::CmdNewTemplateClass(IGraficDoc* document, int x, int y, int addShape)
    : CmdNewClass(document, x, y, addShape)
{
    if (m_addShape)
        SetGraphicObject(new COMTTemplateClass());
    QLMBasicModule* module = FindModule();
    if (module == nullptr)
        return;
    auto* cls = new QLMTemplateClass(module->MakeDefaultTypeName(), CString(), module);
    SetEntity(cls);
    AddDefaultMembers(cls);
    // The first formal argument, known only to the class until Execute.
    m_formalArgument = new QLMDummyType("G", CString(), nullptr);
    m_formalArgument->SetIsPredefinedType(0);
    cls->AddFormalArgument(m_formalArgument);
}

CmdNewTemplateClass::~CmdNewTemplateClass()
{
    // Once executed, the argument belongs to the model and must outlive this command; undone or
    // never run, it is on no list and goes with the command.
    if (!IsExecuted())
        FreeOwned(m_formalArgument);
}

int CmdNewTemplateClass::Execute()
{
    if (HasFailed())
        return 0;
    auto* module = static_cast<QLMBasicModule*>(GetEntity()->GetOwner());
    module->AddDummyType(m_formalArgument);
    // Without a project the argument is on the module's list alone.
    if (QLMProject* project = Project())
        project->AddDummyType(m_formalArgument);
    return CmdNewClass::Execute();
}

int CmdNewTemplateClass::Unexecute()
{
    if (HasFailed())
        return 0;
    const int result = CmdNewClass::Unexecute();
    auto* module = static_cast<QLMBasicModule*>(GetEntity()->GetOwner());
    module->RemoveDummyType(m_formalArgument);
    if (QLMProject* project = Project())
        project->RemoveDummyType(m_formalArgument);
    return result;
}
