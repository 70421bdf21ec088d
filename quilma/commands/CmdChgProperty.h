#pragma once
// Changes the type (code 6, the value a type pointer), the future type (7,
// text) or a type modifier (8 pointer, 9 reference, 10 const) of any typed
// property. A new type moves the property's type use from the old type to
// the new one; undo gives back the type and every modifier the change set.

#include "quilma/commands/CmdChange.h"

class QLMProjectEntity;
class QLMProperty;
class QLMType;

class CmdChgProperty : public CmdChange
{
public:
    CmdChgProperty(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChgProperty(QLMProjectEntity* entity, int code, const CString& text);
    ~CmdChgProperty() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

private:
    void Save();
    // The class whose module counts the property's type use.
    QLMProjectEntity* GetClientClass();
    // Steps of a type change shared by Execute and Unexecute; FALSE when
    // the owner is an actor (the type is set and shown, nothing else).
    BOOL ChangeType(QLMType* type);
    void SetModifier(int code, BOOL value);

    QLMProperty* m_property = nullptr;
    // The modifiers before the last type change.
    BOOL m_savedPointer = FALSE;
    BOOL m_savedReference = FALSE;
    BOOL m_savedConst = FALSE;
};
