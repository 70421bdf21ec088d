#pragma once
// Changes an association's derived flag (code 28) or its alternative path
// (29). A path change cannot be undone: its success ends the undo history.

#include "quilma/commands/CmdChange.h"

class QLMAssociation;

class CmdChgAssociation : public CmdChange
{
public:
    CmdChgAssociation(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChgAssociation(QLMProjectEntity* entity, int code, const CString& text);
    ~CmdChgAssociation() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

private:
    void Save();
    QLMAssociation* m_association = nullptr;
};
