#pragma once
// What the attribute and method creations share: the class, the show flag
// (the add-shape flag: the diagrams, the active diagram's selection and the
// properties window follow each change) and the refresh itself.

#include "quilma/commands/CmdNew.h"
#include "quilma/commands/TypeUseCounting.h"

class QLMClass;
class QLMMember;

class CmdNewMember : public CmdNew
{
protected:
    CmdNewMember(QLMClass* cls, int show) : CmdNew(nullptr, show), m_class(cls) {}
    // With the show flag: the diagrams that show the member, the active
    // diagram's selection and the properties window.
    void ShowChange(QLMMember* member);
    // The member's type uses, counted for its class as for every member of a
    // loaded class (its deletion withdraws them again).
    void AttachTypeUses(QLMMember* member);
    void DetachTypeUses() { m_typeUses.Withdraw(); }

    QLMClass* m_class = nullptr;

private:
    TypeUseCounting m_typeUses;
};
