/*
 * Turns requests of the kernel into commands and runs them through the command manager. Deletions
 * take their command from the factory, changes pick a command class by the property code, and
 * creations and translations build theirs directly. Most requests end in Run, while the value,
 * text and argument changes end in RunChange, which also keeps the reason of a refusal. Callers
 * get 0 or null when nothing was done, so an absent entity, an empty factory slot and a refused
 * command look alike to them.
 */
#include "quilma/commands/KernelCommands.h"

#include "framework/ui/CDocument.h"
#include "quilma/commands/CmdChgAssociation.h"
#include "quilma/commands/CmdChgAttribute.h"
#include "quilma/commands/CmdChgClass.h"
#include "quilma/commands/CmdChgInstanceLink.h"
#include "quilma/commands/CmdChgMessage.h"
#include "quilma/commands/CmdChgObject.h"
#include "quilma/commands/CmdChgInheritableType.h"
#include "quilma/commands/CmdChgInstantiatedActor.h"
#include "quilma/commands/CmdChgMember.h"
#include "quilma/commands/CmdChgMethod.h"
#include "quilma/commands/CmdChgModule.h"
#include "quilma/commands/CmdChgParameter.h"
#include "quilma/commands/CmdChgProjectEntity.h"
#include "quilma/commands/CmdChgProperty.h"
#include "quilma/commands/CmdChgRole.h"
#include "quilma/commands/CmdChgUseCase.h"
#include "quilma/commands/CmdChgUseCaseCommunicates.h"
#include "quilma/commands/CmdNewAttribute.h"
#include "quilma/commands/CmdNewInterfaceMethod.h"
#include "quilma/commands/CmdNewMessage.h"
#include "quilma/commands/CmdNewMethod.h"
#include "quilma/commands/CmdTranslateToAssociation.h"
#include "quilma/commands/CmdTranslateToAttribute.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/GarbageCollector.h"

// The command must not be touched after this call when the result is 0, since a refused one is
// already freed. Null comes from a factory that built nothing and counts as a refusal.
int KernelCommands::Run(CmdCommand* command)
{
    if (command == nullptr)
        return 0;
    return m_manager.ExecuteOrFree(command);
}

// Like the deletions below, it relies on Build to answer 0 for a null entity or an empty factory
// slot before the factory function is called.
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

int KernelCommands::DeleteObjectScenario(QLMObjectScenario* scenario)
{
    return Build(m_factory.deleteObjectScenario, scenario);
}

int KernelCommands::DeleteInstance(QLMInstance* instance)
{
    return Build(m_factory.deleteInstance, instance);
}

int KernelCommands::DeleteInstanceLink(QLMInstanceLink* link)
{
    return Build(m_factory.deleteInstanceLink, link);
}

int KernelCommands::DeleteUseCase(QLMUseCase* useCase)
{
    return Build(m_factory.deleteUseCase, useCase);
}

int KernelCommands::DeleteActor(QLMActor* actor)
{
    return Build(m_factory.deleteActor, actor);
}

int KernelCommands::DeleteUseCaseRelation(QLMRelation* relation)
{
    return Build(m_factory.deleteUseCaseRelation, relation);
}

int KernelCommands::DeleteMessage(QLMMessage* message)
{
    return Build(m_factory.deleteMessage, message);
}

int KernelCommands::DeleteState(QLMState* state)
{
    return Build(m_factory.deleteState, state);
}

int KernelCommands::DeleteTransition(QLMTransition* transition)
{
    return Build(m_factory.deleteTransition, transition);
}

void KernelCommands::QuitUsing(QLMModule* client, QLMKERNELID server)
{
    // The factory slot may be empty; the base class then does the work without a command.
    if (!m_factory.quitUsing)
    {
        IKernelCommands::QuitUsing(client, server);
        return;
    }
    CmdCommand* command = m_factory.quitUsing(client, server);
    if (command == nullptr)
        return;
    // While a macro is recorded or another command runs, the release has to go through the manager
    // to be kept with that work.
    if (m_manager.IsRecording() || m_manager.GetRunningCommand() != nullptr)
    {
        Run(command);
        return;
    }
    // Outside of both, the command bypasses the manager, which therefore holds no pointer to it,
    // and it can be freed right after its one execution.
    command->Execute();
    GarbageCollector::GetInstance()->Free(command);
}

namespace
{

// The change command of the class the code belongs to; null for a code no
// class knows.
template <class Value> CmdCommand* MakeChange(QLMProjectEntity* entity, int code, const Value& value,
                                              CommandManager& manager)
{
    // Value is INT_PTR or CString, so each class listed here needs a constructor for both. A new
    // code must be added to the group of the class that handles it. Code 5 has no case and lies
    // outside the role range below, so it yields null.
    switch (code)
    {
    case 0:
    case 1:
    case 2:
        return new CmdChgProjectEntity(entity, code, value);
    case 3:
        return new CmdChgInheritableType(entity, code, value);
    case 4:
        return new CmdChgClass(entity, code, value);
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        return new CmdChgProperty(entity, code, value);
    case 11:
    case 12:
    case 13:
    case 14:
        return new CmdChgMember(entity, code, value);
    case 15:
    case 16:
        return new CmdChgAttribute(entity, code, value);
    case 17:
    case 18:
        return new CmdChgMethod(entity, code, value);
    case 19:
        return new CmdChgParameter(entity, code, value);
    case 28:
    case 29:
        return new CmdChgAssociation(entity, code, value);
    case 30:
        // Modules and roles are the two kinds whose change command also receives the manager.
        return new CmdChgModule(entity, code, value, &manager);
    case 31:
        return new CmdChgObject(entity, code, value);
    case 32:
    case 33:
        return new CmdChgInstanceLink(entity, code, value);
    case 34:
    case 35:
        return new CmdChgMessage(entity, code, value);
    case CmdChgUseCase::kScenario:
        return new CmdChgUseCase(entity, code, value);
    case CmdChgInstantiatedActor::kActor:
        return new CmdChgInstantiatedActor(entity, code, value);
    case CmdChgUseCaseCommunicates::kNavigation:
        return new CmdChgUseCaseCommunicates(entity, code, value);
    default:
        break;
    }
    // The role codes are tested as a range after the switch: 20 and 27 make a CmdChgRole, while 28
    // was already taken by the association case.
    if (code >= 20 && code <= 27)
        return new CmdChgRole(entity, code, value, &manager);
    return nullptr;
}

// The class diagrams are the application's second document template.
constexpr int kClassDiagramTemplate = 1;

// The first open class diagram that holds a symbol of the entity, or null.
IGraficDoc* FirstClassDiagramShowing(QLMKERNELID id)
{
    ICommandApplication* application = GetCommandPorts().application;
    // The template index is zero-based, so at least two templates must be registered before index
    // 1 may be asked for.
    if (application == nullptr || application->GetDocTemplateCount() <= kClassDiagramTemplate)
        return nullptr;
    for (CDocument* document : application->GetDocuments(kClassDiagramTemplate))
    {
        // The cast gives null for a document that is no diagram, and the search goes on with the
        // next one.
        auto* diagram = dynamic_cast<IGraficDoc*>(document);
        if (diagram != nullptr && diagram->FindSymbolOf(id) != nullptr)
            return diagram;
    }
    return nullptr;
}

} // namespace

// Runs a change as Run does, but calls Execute itself instead of ExecuteOrFree, because the error
// code has to be read from a refused command before it is freed.
int KernelCommands::RunChange(CmdCommand* command)
{
    // Reset first, so that after a success, or for a code without a command, the last error reads
    // 0.
    m_lastChangeError = 0;
    if (command == nullptr)
        return 0;
    if (m_manager.Execute(command))
        return 1;
    // Must stay ahead of Free: the code lives in the command.
    m_lastChangeError = QLMKERNELID(command->GetErrorCode());
    GarbageCollector::GetInstance()->Free(command);
    return 0;
}

int KernelCommands::ChangeValue(QLMProjectEntity* entity, int code, INT_PTR value)
{
    // The entity is tested before MakeChange, so no command is built around a null entity.
    return entity != nullptr ? RunChange(MakeChange(entity, code, value, m_manager)) : 0;
}

int KernelCommands::ChangeText(QLMProjectEntity* entity, int code, const CString& text)
{
    return entity != nullptr ? RunChange(MakeChange(entity, code, text, m_manager)) : 0;
}

int KernelCommands::NewAttribute(QLMClass* cls)
{
    return cls != nullptr ? Run(new CmdNewAttribute(cls, 1)) : 0;
}

int KernelCommands::NewMethod(QLMClass* cls)
{
    return cls != nullptr ? Run(new CmdNewMethod(cls, 1)) : 0;
}

QLMMethod* KernelCommands::NewInterfaceMethod(QLMActor* actor)
{
    if (actor == nullptr)
        return nullptr;
    auto* command = new CmdNewInterfaceMethod(actor);
    // Fetched before Run, because a refused command is freed there and could no longer be asked.
    // The pointer is handed out only when the command was accepted.
    QLMMethod* method = command->GetMethod();
    return Run(command) ? method : nullptr;
}

int KernelCommands::TranslateToAssociation(QLMAttribute* attribute)
{
    if (attribute == nullptr)
        return 0;
    // The diagram is looked up by the attribute's owner. The document stays null when there is no
    // owner or no open class diagram shows it, and the command is built all the same.
    QLMProjectEntity* cls = attribute->GetOwner();
    IGraficDoc* document = cls != nullptr ? FirstClassDiagramShowing(cls->GetId()) : nullptr;
    return Run(new CmdTranslateToAssociation(attribute, document, m_manager));
}

int KernelCommands::TranslateToAttribute(QLMAssociation* association)
{
    ICommandApplication* application = GetCommandPorts().application;
    // Unlike the opposite translation, this one starts from the association's drawn symbol, so
    // without an application or a symbol nothing is built.
    CObiectGrafic* line = association != nullptr && application != nullptr
                              ? application->FindSymbol(association->GetId())
                              : nullptr;
    IGraficDoc* document = line != nullptr ? FirstClassDiagramShowing(association->GetId()) : nullptr;
    // Also covers a null association, since line is null then and the document is never looked up.
    if (document == nullptr)
        return 0;
    return Run(new CmdTranslateToAttribute(line, document, m_manager));
}

int KernelCommands::ChangeArgument(QLMMessage* message, int position, const CString& text)
{
    // The argument's position goes where MakeChange passes the property code, and a refusal is
    // reported through the last change error as well.
    return message != nullptr ? RunChange(new CmdChgMessage(message, position, text)) : 0;
}

QLMMessage* KernelCommands::NewLinkMessage(QLMInstanceLink* link, QLMObject* receiver, QLMMethod* operation)
{
    if (link == nullptr)
        return nullptr;
    auto* command = new CmdNewMessage(link, receiver, operation);
    // Taken before Run for the same reason as in NewInterfaceMethod: the command may be gone
    // afterwards.
    auto* message = static_cast<QLMMessage*>(command->GetEntity());
    return Run(command) ? message : nullptr;
}
