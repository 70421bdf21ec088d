#pragma once
// Changes an attribute's default value (code 15, checked against its type;
// undo gives back the whole expression record) or its derived flag (16: an
// attribute that stops being derived loses its derivation text and its
// parameters, which the command keeps and undo gives back).

#include "quilma/commands/CmdChange.h"
#include "framework/core/Collections.h"
#include "quilma/commands/ChangeSupport.h"
#include "quilma/commands/ModuleUseState.h"

class QLMParameter;
class QLMAttribute;

class CmdChgAttribute : public CmdChange
{
public:
    CmdChgAttribute(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChgAttribute(QLMProjectEntity* entity, int code, const CString& text);
    ~CmdChgAttribute() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

private:
    void Save();
    void Show();

    QLMAttribute* m_attribute = nullptr;
    // The whole derivation record: text, translation, valid flag, history.
    ChangeSupport::SemanticRecord m_derivation;
    CArray<QLMParameter*, QLMParameter*> m_parameters;
    ChangeSupport::SemanticRecord m_oldRecord;
    // The module uses before the parameters let go of their types.
    ModuleUseState m_usesBefore;
};
