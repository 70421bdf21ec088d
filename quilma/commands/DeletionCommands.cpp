/*
 * Wraps entities, symbols and documents in deletion or closing commands and passes them to the
 * command manager. The Make functions just construct a command around the pointers they get;
 * running it is left to RunDeletion or to the caller's own Execute. FillFactory puts those the
 * kernel needs behind the factory's members and binds the manager into the one that asks for it.
 * DeleteRelationLine chooses at run time: a command while the manager records, a direct detachment
 * otherwise.
 */
#include "quilma/commands/DeletionCommands.h"

#include "quilma/commands/CmdDelInstance.h"
#include "quilma/commands/CmdDelInstanceLink.h"
#include "quilma/commands/CmdDelActor.h"
#include "quilma/commands/CmdDelUseCase.h"
#include "quilma/commands/CmdDelUseCaseRelation.h"
#include "quilma/commands/CmdDelMessage.h"
#include "quilma/commands/CmdDelObjectScenario.h"

#include "quilma/commands/CmdCloseDocument.h"
#include "quilma/commands/CmdDelAssociationClass.h"
#include "quilma/commands/CmdDelAssociationConstraint.h"
#include "quilma/commands/CmdDelAttribute.h"
#include "quilma/commands/CmdDelGraficDoc.h"
#include "quilma/commands/CmdDelInstantiatedClass.h"
#include "quilma/commands/CmdDelMethod.h"
#include "quilma/commands/CmdDelModule.h"
#include "quilma/commands/CmdDelParameter.h"
#include "quilma/commands/CmdDelRelatieGrafica.h"
#include "quilma/commands/CmdDelType.h"
#include "quilma/commands/CmdDelTypeRelation.h"
#include "quilma/commands/CmdDelUseRelation.h"
#include "quilma/commands/CmdQuitUsing.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/DeleteCommandFactory.h"
#include "quilma/commands/CmdDelState.h"
#include "quilma/commands/CmdDelTransition.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelatieGrafica.h"

namespace DeletionCommands
{

// The signature matches the factory's deleteType, which lets FillFactory assign the function
// itself. A further parameter here would need a lambda there, as MakeDeleteTypeRelation has.
CmdCommand* MakeDeleteType(QLMType* type)
{
    return new CmdDelType(type);
}

CmdCommand* MakeDeleteInstantiatedClass(QLMInstantiatedClass* cls)
{
    return new CmdDelInstantiatedClass(cls);
}

CmdCommand* MakeDeleteAttribute(QLMAttribute* attribute)
{
    return new CmdDelAttribute(attribute);
}

CmdCommand* MakeDeleteMethod(QLMMethod* method)
{
    return new CmdDelMethod(method);
}

CmdCommand* MakeDeleteParameter(QLMParameter* parameter)
{
    return new CmdDelParameter(parameter);
}

CmdCommand* MakeDeleteModule(QLMModule* module)
{
    return new CmdDelModule(module);
}

CmdCommand* MakeDeleteTypeRelation(QLMTypeRelation* relation, CommandManager& manager)
{
    return new CmdDelTypeRelation(relation, manager);
}

CmdCommand* MakeDeleteAssociationClass(QLMAssociationClass* link)
{
    return new CmdDelAssociationClass(link);
}

CmdCommand* MakeDeleteAssociationConstraint(QLMAssociationConstraint* constraint)
{
    return new CmdDelAssociationConstraint(constraint);
}

CmdCommand* MakeDeleteModuleUse(QLMModuleUse* use)
{
    return new CmdDelUseRelation(use);
}

CmdCommand* MakeQuitUsing(QLMModule* client, QLMKERNELID server)
{
    return new CmdQuitUsing(client, server);
}

CmdCommand* MakeDeleteSelection(IGraficDoc* document, IGraficView* view, int noClients, CommandManager& manager)
{
    return new CmdDelGraficDoc(document, view, noClients, manager);
}

CmdCommand* MakeDeleteRelationLine(CRelatieGrafica* line)
{
    return new CmdDelRelatieGrafica(line);
}

CmdCommand* MakeCloseDocument(CDocument* document)
{
    return new CmdCloseDocument(document);
}

void DeleteRelationLine(CommandManager& manager, CRelatieGrafica* line)
{
    if (line == nullptr)
        return;
    // While recording, Execute only appends the command and answers 1, so the line is still on its
    // nodes when this returns and there is no refusal to handle.
    if (manager.IsRecording())
    {
        RunDeletion(manager, MakeDeleteRelationLine(line));
        return;
    }
    // Marked before either node lets go of the line, so whatever RemoveLine sets off already finds
    // it pending.
    line->SetDeletePending(TRUE);
    // Each end is tested by itself, since a line may have only one node. For a line from a node to
    // itself, RemoveLine is called twice on that node. The line object is not freed here.
    if (CNod* source = line->GetSource())
        source->RemoveLine(line);
    if (CNod* target = line->GetTarget())
        target->RemoveLine(line);
}

// Sets every member of the factory, so none is left to build nothing. A member added to the struct
// needs its assignment here.
void FillFactory(DeleteCommandFactory& factory, CommandManager& manager)
{
    factory.deleteType = MakeDeleteType;
    factory.deleteAttribute = MakeDeleteAttribute;
    factory.deleteMethod = MakeDeleteMethod;
    factory.deleteParameter = MakeDeleteParameter;
    factory.deleteModule = MakeDeleteModule;
    // The lambda keeps a reference to the manager, and copies of the std::function share it: the
    // manager must outlive the factory and its copies.
    factory.deleteTypeRelation = [&manager](QLMTypeRelation* relation)
    { return MakeDeleteTypeRelation(relation, manager); };
    factory.deleteInstantiatedClass = MakeDeleteInstantiatedClass;
    factory.deleteAssociationClass = MakeDeleteAssociationClass;
    factory.deleteAssociationConstraint = MakeDeleteAssociationConstraint;
    factory.deleteModuleUse = MakeDeleteModuleUse;
    factory.quitUsing = MakeQuitUsing;
    // The commands from here on have no Make function; they are built only through the factory.
    factory.deleteObjectScenario = [](QLMObjectScenario* scenario) -> CmdCommand*
    { return new CmdDelObjectScenario(scenario); };
    factory.deleteInstance = [](QLMInstance* instance) -> CmdCommand* { return new CmdDelInstance(instance); };
    factory.deleteInstanceLink = [](QLMInstanceLink* link) -> CmdCommand* { return new CmdDelInstanceLink(link); };
    factory.deleteMessage = [](QLMMessage* message) -> CmdCommand* { return new CmdDelMessage(message); };
    factory.deleteState = [](QLMState* state) -> CmdCommand* { return new CmdDelState(state); };
    factory.deleteTransition = [](QLMTransition* transition) -> CmdCommand*
    { return new CmdDelTransition(transition); };
    factory.deleteUseCase = [](QLMUseCase* useCase) -> CmdCommand* { return new CmdDelUseCase(useCase); };
    factory.deleteActor = [](QLMActor* actor) -> CmdCommand* { return new CmdDelActor(actor); };
    factory.deleteUseCaseRelation = [](QLMRelation* relation) -> CmdCommand*
    { return new CmdDelUseCaseRelation(relation); };
}

// The pointer must not be used afterwards, whatever the answer: on 0 the command is freed, and on
// 1 it belongs to the manager, which may have freed it already when it cannot be undone.
int RunDeletion(CommandManager& manager, CmdCommand* command)
{
    return manager.ExecuteOrFree(command);
}

} // namespace DeletionCommands
