#pragma once
// Changes a parameter's default value (code 19), checked against its type;
// undo gives back the whole expression record.

#include "quilma/commands/CmdChange.h"
#include "quilma/commands/ChangeSupport.h"

class QLMParameter;

class CmdChgParameter : public CmdChange
{
public:
    CmdChgParameter(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChgParameter(QLMProjectEntity* entity, int code, const CString& text);
    ~CmdChgParameter() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

private:
    void Save();
    void Show();

    QLMParameter* m_parameter = nullptr;
    ChangeSupport::SemanticRecord m_oldRecord;
};
