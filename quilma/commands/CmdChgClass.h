#pragma once
// Changes whether a class is an interface class (code 4). A class that
// becomes an implementation class loses the lines of the type relations that
// reach it from other modules: the first Execute records their deletions
// (the clients dialog asks for each) into the macro the command owns, and
// redo replays that macro. Undo gives back the flag, the lines and the types.

#include "quilma/commands/CmdChange.h"

class CmdMacro;
class QLMClass;

class CmdChgClass : public CmdChange
{
public:
    CmdChgClass(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChgClass(QLMProjectEntity* entity, int code, const CString& text);
    // Frees the owned macro and the deletions in it.
    ~CmdChgClass() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

    CmdMacro* GetMacro() const { return m_macro; }

private:
    void Save();
    // The deletions of the lines of relations from other modules.
    void RecordDeletions();

    QLMClass* m_class = nullptr;
    CmdMacro* m_macro = nullptr;
    bool m_recorded = false;
};
