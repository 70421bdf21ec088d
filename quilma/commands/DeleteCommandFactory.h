#pragma once
// Builds the deletion commands the model starts on its own (the kernel's
// command port hands each one to the command manager). The deletion commands
// fill it; a member left empty builds nothing, and the port then answers 0
// (QuitUsing lowers the count itself).

#include "quilma/kernel/QLMKernelId.h"

#include <functional>

class CmdCommand;
class QLMAssociationClass;
class QLMAssociationConstraint;
class QLMAttribute;
class QLMInstance;
class QLMInstanceLink;
class QLMInstantiatedClass;
class QLMMessage;
class QLMObjectScenario;
class QLMMethod;
class QLMModule;
class QLMModuleUse;
class QLMParameter;
class QLMState;
class QLMTransition;
class QLMType;
class QLMActor;
class QLMRelation;
class QLMUseCase;
class QLMTypeRelation;

struct DeleteCommandFactory
{
    std::function<CmdCommand*(QLMType*)> deleteType;
    std::function<CmdCommand*(QLMAttribute*)> deleteAttribute;
    std::function<CmdCommand*(QLMMethod*)> deleteMethod;
    std::function<CmdCommand*(QLMParameter*)> deleteParameter;
    std::function<CmdCommand*(QLMModule*)> deleteModule;
    std::function<CmdCommand*(QLMTypeRelation*)> deleteTypeRelation;
    std::function<CmdCommand*(QLMInstantiatedClass*)> deleteInstantiatedClass;
    std::function<CmdCommand*(QLMAssociationClass*)> deleteAssociationClass;
    std::function<CmdCommand*(QLMAssociationConstraint*)> deleteAssociationConstraint;
    std::function<CmdCommand*(QLMModuleUse*)> deleteModuleUse;
    std::function<CmdCommand*(QLMObjectScenario*)> deleteObjectScenario;
    std::function<CmdCommand*(QLMInstance*)> deleteInstance;
    std::function<CmdCommand*(QLMInstanceLink*)> deleteInstanceLink;
    std::function<CmdCommand*(QLMMessage*)> deleteMessage;
    std::function<CmdCommand*(QLMState*)> deleteState;
    std::function<CmdCommand*(QLMTransition*)> deleteTransition;
    std::function<CmdCommand*(QLMUseCase*)> deleteUseCase;
    std::function<CmdCommand*(QLMActor*)> deleteActor;
    std::function<CmdCommand*(QLMRelation*)> deleteUseCaseRelation;
    // CmdQuitUsing: its construction lowers the client's count of the server.
    std::function<CmdCommand*(QLMModule*, QLMKERNELID)> quitUsing;
};
