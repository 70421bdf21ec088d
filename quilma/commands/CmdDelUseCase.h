#pragma once
// Takes a use case out of its model and the registry with its relations
// (one relation deletion each, run inside this command); undo puts
// everything back in place under the same identifiers.

#include "quilma/commands/CmdDelete.h"
#include "quilma/commands/AttachedRelations.h"
#include "quilma/commands/ForgottenActor.h"

class QLMUseCase;

class CmdDelUseCase : public CmdDelete
{
public:
    explicit CmdDelUseCase(QLMUseCase* useCase);
    ~CmdDelUseCase() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete use case"; }

private:
    int m_modelIndex = -1;
    AttachedRelations m_relations;
};
