#pragma once
// Builds the deletion commands, for the ports through which the model and
// the symbols hand their deletions to the command manager (the kernel's
// command port, the diagram shell). Each function answers a new command
// (the reclaimer's until the manager or a macro takes it); the caller hands
// it to CommandManager::Execute, or frees it with RunDeletion.

#include "quilma/kernel/QLMKernelId.h"

struct DeleteCommandFactory;
class CDocument;
class IGraficDoc;
class CmdCommand;
class CommandManager;
class CRelatieGrafica;
class IGraficView;
class QLMAssociationClass;
class QLMAssociationConstraint;
class QLMAttribute;
class QLMInstantiatedClass;
class QLMMethod;
class QLMModule;
class QLMModuleUse;
class QLMParameter;
class QLMType;
class QLMTypeRelation;

namespace DeletionCommands
{

// CmdDelType (a formal template argument: a refused command).
CmdCommand* MakeDeleteType(QLMType* type);
CmdCommand* MakeDeleteInstantiatedClass(QLMInstantiatedClass* cls);
CmdCommand* MakeDeleteAttribute(QLMAttribute* attribute);
CmdCommand* MakeDeleteMethod(QLMMethod* method);
CmdCommand* MakeDeleteParameter(QLMParameter* parameter);
CmdCommand* MakeDeleteModule(QLMModule* module);
// Records the deletions of the association's constraints through the manager.
CmdCommand* MakeDeleteTypeRelation(QLMTypeRelation* relation, CommandManager& manager);
CmdCommand* MakeDeleteAssociationClass(QLMAssociationClass* link);
CmdCommand* MakeDeleteAssociationConstraint(QLMAssociationConstraint* constraint);
CmdCommand* MakeDeleteModuleUse(QLMModuleUse* use);
// CmdQuitUsing: building it takes the client's use of the server back at once.
CmdCommand* MakeQuitUsing(QLMModule* client, QLMKERNELID server);
// CmdDelGraficDoc: the diagram's selection; noClients 1 shows no clients dialog.
CmdCommand* MakeDeleteSelection(IGraficDoc* document, IGraficView* view, int noClients, CommandManager& manager);
CmdCommand* MakeDeleteRelationLine(CRelatieGrafica* line);
CmdCommand* MakeCloseDocument(CDocument* document);

// A line's own deletion step. Inside a recorded deletion a
// CmdDelRelatieGrafica goes into the macro, whose undo attaches the line
// again; outside one nothing could undo it, so the line is detached from its
// nodes at once and no command keeps it.
void DeleteRelationLine(CommandManager& manager, CRelatieGrafica* line);

// Fills the kernel command port's factory with these functions (the
// relation deletion records through the manager).
void FillFactory(DeleteCommandFactory& factory, CommandManager& manager);

// Hands the command to the manager and answers Execute's result; a command
// the manager did not take (refused) is freed.
int RunDeletion(CommandManager& manager, CmdCommand* command);

} // namespace DeletionCommands
