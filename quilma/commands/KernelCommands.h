#pragma once
// The kernel's command port over the command manager: each deletion the
// model starts on its own is built by the factory and handed to the
// manager's Execute, whose result the operation answers. A command the
// manager refuses (or that is not built) is freed at once: nobody else would.

#include "quilma/commands/DeleteCommandFactory.h"
#include "quilma/kernel/KernelPorts.h"

class CommandManager;

class KernelCommands : public IKernelCommands
{
public:
    KernelCommands(CommandManager& manager, DeleteCommandFactory factory)
        : m_manager(manager), m_factory(std::move(factory))
    {
    }

    int DeleteType(QLMType* type) override;
    int DeleteAttribute(QLMAttribute* attribute) override;
    int DeleteMethod(QLMMethod* method) override;
    int DeleteParameter(QLMParameter* parameter) override;
    int DeleteModule(QLMModule* module) override;
    int DeleteTypeRelation(QLMTypeRelation* relation) override;
    int DeleteInstantiatedClass(QLMInstantiatedClass* cls) override;
    int DeleteAssociationClass(QLMAssociationClass* link) override;
    int DeleteAssociationConstraint(QLMAssociationConstraint* constraint) override;
    int DeleteModuleUse(QLMModuleUse* use) override;
    int DeleteObjectScenario(QLMObjectScenario* scenario) override;
    int DeleteInstance(QLMInstance* instance) override;
    int DeleteInstanceLink(QLMInstanceLink* link) override;
    int DeleteUseCase(QLMUseCase* useCase) override;
    int DeleteActor(QLMActor* actor) override;
    int DeleteUseCaseRelation(QLMRelation* relation) override;
    int DeleteMessage(QLMMessage* message) override;
    int DeleteState(QLMState* state) override;
    int DeleteTransition(QLMTransition* transition) override;
    // Recorded into the macro being recorded, or kept by the command that
    // runs; otherwise run once and freed. Without a factory the count is
    // lowered directly.
    void QuitUsing(QLMModule* client, QLMKERNELID server) override;

    int ChangeValue(QLMProjectEntity* entity, int code, INT_PTR value) override;
    int ChangeText(QLMProjectEntity* entity, int code, const CString& text) override;
    QLMKERNELID GetLastChangeError() override { return m_lastChangeError; }
    int NewAttribute(QLMClass* cls) override;
    int NewMethod(QLMClass* cls) override;
    QLMMethod* NewInterfaceMethod(QLMActor* actor) override;
    int TranslateToAssociation(QLMAttribute* attribute) override;
    int TranslateToAttribute(QLMAssociation* association) override;
    int ChangeArgument(QLMMessage* message, int position, const CString& text) override;
    QLMMessage* NewLinkMessage(QLMInstanceLink* link, QLMObject* receiver, QLMMethod* operation) override;

private:
    // Execute's result; a refused command is freed.
    int Run(CmdCommand* command);
    template <class Make, class Entity> int Build(const Make& make, Entity* entity)
    {
        return make && entity != nullptr ? Run(make(entity)) : 0;
    }

    // Runs a change command, keeping its error code when it is refused.
    int RunChange(CmdCommand* command);

    CommandManager& m_manager;
    DeleteCommandFactory m_factory;
    QLMKERNELID m_lastChangeError = 0;
};
