#pragma once
// Takes a use-case relation out of its model, both ends and the registry; a
// communication's actor is forgotten by the actor instances of the model's
// scenarios. Undo puts everything back in place under the same identifier.

#include "quilma/commands/CmdDelete.h"
#include "quilma/commands/ForgottenActor.h"

class QLMRelation;

class CmdDelUseCaseRelation : public CmdDelete
{
public:
    explicit CmdDelUseCaseRelation(QLMRelation* relation);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete relation"; }

private:
    int m_modelIndex = -1;
    int m_sourceIndex = -1;
    int m_targetIndex = -1;
    ForgottenActor m_forgotten;
};
