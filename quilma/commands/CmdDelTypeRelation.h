#pragma once
// Deletes an association, generalisation or generic derivation. The
// constraints attached to an association are deleted with it: their
// deletions are recorded into a macro when the command is built, run before
// the relation goes and undone after it is back.

#include "quilma/commands/CmdDelete.h"

#include <utility>
#include <vector>

class CmdMacro;
class QLMBasicModule;
class CommandManager;
class QLMTypeRelation;

class CmdDelTypeRelation : public CmdDelete
{
public:
    // Records the constraint deletions through the manager.
    CmdDelTypeRelation(QLMTypeRelation* relation, CommandManager& manager);
    // Frees the recorded macro (and the constraint deletions in it).
    ~CmdDelTypeRelation() override;
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "delete relation"; }

    CmdMacro* GetRecordedMacro() const { return m_macro; }

private:
    void UpdateInheritance();

    CmdMacro* m_macro = nullptr;
    int m_sourceIndex = -1;
    int m_targetIndex = -1;
    // The module lists the relation was taken from, with its places.
    std::vector<std::pair<QLMBasicModule*, int>> m_modulePlaces;
};
