#pragma once
// Changes whether a module is an interface module (code 30). A module that
// becomes an implementation module removes the uses other modules make of
// it: the first Execute records the commands the model hands over for that
// into the macro the command owns, and redo replays that macro. Undo gives
// back the flag and undoes the macro.

#include "quilma/commands/CmdChange.h"

class CmdMacro;
class CommandManager;
class QLMModule;

class CmdChgModule : public CmdChange
{
public:
    // The manager records what the model hands over (none: nothing is recorded).
    CmdChgModule(QLMProjectEntity* entity, int code, INT_PTR value, CommandManager* manager = nullptr);
    CmdChgModule(QLMProjectEntity* entity, int code, const CString& text, CommandManager* manager = nullptr);
    // Frees the owned macro and the commands in it.
    ~CmdChgModule() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

    CmdMacro* GetMacro() const { return m_macro; }

private:
    void Save();

    QLMModule* m_module = nullptr;
    CommandManager* m_manager = nullptr;
    CmdMacro* m_macro = nullptr;
    bool m_recorded = false;
};
