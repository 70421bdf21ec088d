#pragma once
// Changes a member's access (code 11), whether the class box shows it (12),
// its static flag (13: a static member loses its const flag, which undo gives
// back) or its scope (14).

#include "quilma/commands/CmdChange.h"

class QLMMember;

class CmdChgMember : public CmdChange
{
public:
    CmdChgMember(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChgMember(QLMProjectEntity* entity, int code, const CString& text);
    ~CmdChgMember() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

private:
    void Save();
    void Apply(INT_PTR value);

    QLMMember* m_member = nullptr;
    BOOL m_oldConst = FALSE;
};
