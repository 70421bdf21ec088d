#include "quilma/commands/KernelCommands.h"

#include "quilma/commands/CommandManager.h"
#include "quilma/kernel/GarbageCollector.h"

int KernelCommands::Run(CmdCommand* command)
{
    if (command == nullptr)
        return 0;
    return m_manager.ExecuteOrFree(command);
}

int KernelCommands::DeleteType(QLMType* type)
{
    return Build(m_factory.deleteType, type);
}

int KernelCommands::DeleteAttribute(QLMAttribute* attribute)
{
    return Build(m_factory.deleteAttribute, attribute);
}

int KernelCommands::DeleteMethod(QLMMethod* method)
{
    return Build(m_factory.deleteMethod, method);
}

int KernelCommands::DeleteParameter(QLMParameter* parameter)
{
    return Build(m_factory.deleteParameter, parameter);
}

int KernelCommands::DeleteModule(QLMModule* module)
{
    return Build(m_factory.deleteModule, module);
}

int KernelCommands::DeleteTypeRelation(QLMTypeRelation* relation)
{
    return Build(m_factory.deleteTypeRelation, relation);
}

int KernelCommands::DeleteInstantiatedClass(QLMInstantiatedClass* cls)
{
    return Build(m_factory.deleteInstantiatedClass, cls);
}

int KernelCommands::DeleteAssociationClass(QLMAssociationClass* link)
{
    return Build(m_factory.deleteAssociationClass, link);
}

int KernelCommands::DeleteAssociationConstraint(QLMAssociationConstraint* constraint)
{
    return Build(m_factory.deleteAssociationConstraint, constraint);
}

int KernelCommands::DeleteModuleUse(QLMModuleUse* use)
{
    return Build(m_factory.deleteModuleUse, use);
}

void KernelCommands::QuitUsing(QLMModule* client, QLMKERNELID server)
{
    if (!m_factory.quitUsing)
    {
        IKernelCommands::QuitUsing(client, server);
        return;
    }
    CmdCommand* command = m_factory.quitUsing(client, server);
    if (command == nullptr)
        return;
    if (m_manager.IsRecording() || m_manager.GetRunningCommand() != nullptr)
    {
        Run(command);
        return;
    }
    command->Execute();
    GarbageCollector::GetInstance()->Free(command);
}
