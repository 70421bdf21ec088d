#pragma once
// Changes the abstract flag (code 3) of a class or instantiated class.

#include "quilma/commands/CmdChange.h"

class QLMInheritableType;

class CmdChgInheritableType : public CmdChange
{
public:
    CmdChgInheritableType(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChgInheritableType(QLMProjectEntity* entity, int code, const CString& text);
    ~CmdChgInheritableType() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

private:
    void Save();
    QLMInheritableType* m_type = nullptr;
};
