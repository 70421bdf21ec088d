#pragma once
// The members copied from a pattern's classes into the new classes, as one
// command of the step that makes the classes: Execute adds them to their
// classes, registers them and counts their type uses; Unexecute takes them
// out again (unregistered, the uses given back) without freeing them, so a
// redo puts the same objects back under the same identifiers. While not
// done the command owns the members.

#include "quilma/commands/CmdNew.h"
#include "quilma/commands/TypeUseCounting.h"

#include <vector>

class COMTClass;
class QLMClass;
class QLMMember;

class CmdCopyPatternMembers : public CmdNew
{
public:
    CmdCopyPatternMembers() = default;
    ~CmdCopyPatternMembers() override;

    // A new attribute or method (its parameters with it) for the class, in order.
    void AddMember(QLMClass* cls, QLMMember* member);
    // A box that fits itself to its class's contents after each run.
    void AddSymbol(COMTClass* symbol) { m_symbols.push_back(symbol); }

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "copy pattern members"; }

    struct Copy
    {
        QLMClass* cls;
        QLMMember* member;
    };
    const std::vector<Copy>& GetCopies() const { return m_copies; }

private:
    void Show(QLMMember* member);

    std::vector<Copy> m_copies;
    std::vector<COMTClass*> m_symbols;
    TypeUseCounting m_typeUses;
};
