#pragma once
// Takes an actor out of its model and the registry with its relations and
// interface methods; the actor instances of the model's scenarios forget it.
// Undo puts everything back in place under the same identifiers.

#include "quilma/commands/CmdDelete.h"
#include "quilma/commands/AttachedRelations.h"
#include "quilma/commands/ForgottenActor.h"

class QLMActor;

class CmdDelActor : public CmdDelete
{
public:
    explicit CmdDelActor(QLMActor* actor);
    ~CmdDelActor() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete actor"; }

private:
    int m_modelIndex = -1;
    AttachedRelations m_relations;
    ForgottenActor m_forgotten;
};
