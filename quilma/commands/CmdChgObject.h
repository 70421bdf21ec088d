#pragma once
// Changes an object's class (code 31; the value is the class or null).

#include "quilma/commands/CmdChange.h"

class QLMInheritableType;
class QLMObject;

class CmdChgObject : public CmdChange
{
public:
    CmdChgObject(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChgObject(QLMProjectEntity* entity, int code, const CString& text);
    ~CmdChgObject() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

private:
    void Apply(QLMInheritableType* cls);

    QLMObject* m_object = nullptr;
    QLMInheritableType* m_oldClass = nullptr;
};
