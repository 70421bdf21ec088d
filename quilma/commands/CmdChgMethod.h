#pragma once
// Changes a method's pure (code 17) or virtual (18) flag: pure makes it
// virtual, not virtual makes it not pure; undo gives back both flags.

#include "quilma/commands/CmdChange.h"

class QLMMethod;

class CmdChgMethod : public CmdChange
{
public:
    CmdChgMethod(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChgMethod(QLMProjectEntity* entity, int code, const CString& text);
    ~CmdChgMethod() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

private:
    void Save();
    QLMMethod* m_method = nullptr;
    int m_savedVirtual = 0;
    int m_savedPure = 0;
};
