#pragma once
// Runs every command of the program and keeps the bounded history that Undo
// and Redo walk. One instance (a member of the application object, limit
// 100); a second one throws "La ce folosesc mai multe instante?".
//
// Commands handed over while a command runs. A model operation that a
// command's Execute or Unexecute calls may hand new commands to Execute
// (through the kernel's command port). While nothing records, such a command
// runs at once and belongs to the running command, never to the lists:
// undoing the running command undoes, after its own steps and newest first,
// those its last Execute started; those an undo started are kept with it, not
// run again. So the lists never change while a command runs.
//
// The kernel's command port (deletions the model starts on its own) is an
// Execute of the deletion command: it answers Execute's result, and frees a
// refused command, which stays its caller's.

#include "quilma/commands/CmdMacro.h"

#include <vector>

class CommandManager
{
public:
    // Empty lists, not recording. Throws the text "La ce folosesc mai multe
    // instante?" (a C string) when a manager was made before.
    explicit CommandManager(int limit);
    // Clear, then the lists go.
    ~CommandManager();
    CommandManager(const CommandManager&) = delete;
    CommandManager& operator=(const CommandManager&) = delete;

    // ---- running
    // Recording: appends the command to the current macro, runs nothing, 1.
    // While a command runs: runs this one at once for that command (above).
    // Otherwise runs it; on success empties the redo list and pushes it on
    // the undo list, freeing the oldest beyond the limit, and answers 1; a
    // command that succeeded but is not undoable ends the whole history and
    // is freed. On failure shows the command's error text, when it has one,
    // as an error line in the output window and answers 0; the lists stay as
    // they were and the command stays the caller's.
    int Execute(CmdCommand* command);
    // Execute for a caller that gives the command up: a refused command is
    // freed instead of staying the caller's. Answers Execute's result.
    int ExecuteOrFree(CmdCommand* command);
    // Undoes the newest command and moves it to the redo list. A failure
    // frees the whole undo history, the failed command with it.
    int Undo();
    // Redoes the most recently undone command and moves it back to the undo
    // list. A failure frees the whole redo history.
    int Redo();
    // n times Undo (Redo), stopping at the first failure.
    int UndoMultiple(int n);
    int RedoMultiple(int n);

    // ---- the lists, head the oldest, tail the newest (the command-list dialog reads them)
    int GetUndoCount() const { return m_undoList.GetCount(); }
    int GetRedoCount() const { return m_redoList.GetCount(); }
    const CmdCommandList& GetUndoList() const { return m_undoList; }
    const CmdCommandList& GetRedoList() const { return m_redoList; }
    // The status-bar prompts of Undo and Redo.
    CString GetUndoText();
    CString GetRedoText();
    // Frees both lists (the project closes). Refused while a command runs.
    void Clear();
    // Frees one of the two lists.
    void ClearList(CmdCommandList& list);

    // ---- recording macros; pairs nest.
    void BeginMacro();
    // Stops recording the current macro and hands it to the caller, empty or
    // not; recording goes on into the enclosing macro when there is one.
    CmdMacro* EndMacro();
    int IsRecording() const { return m_recording; }
    void SetRecording(int recording) { m_recording = recording; }

    // The command the manager is running now (innermost), null when none.
    CmdCommand* GetRunningCommand() const;
    // An undo or a redo is running (from the history, not from a command's
    // own window).
    bool IsReplaying() const { return m_replaying; }
    // The manager of the program (there is one at most), null when none.
    static CommandManager* GetCurrent();
    // A part of a macro run while the manager runs a command runs as the
    // running command itself: what it hands over is its own, and undoing
    // the part undoes that right after it, before the parts recorded
    // earlier are undone.
    int RunPart(CmdCommand* part) { return RunExecute(part); }
    int UndoPart(CmdCommand* part) { return RunUnexecute(part); }
    int GetLimit() const { return m_limit; }

    // Tests: forgets the managers made so far, so the next one is the first.
    static void ResetInstanceCount();

private:
    // A command being run by the manager, and whether it is being undone.
    struct Run
    {
        CmdCommand* command;
        bool undoing;
    };

    // Execute (Unexecute and then the started commands) with the command
    // entered as running.
    int RunExecute(CmdCommand* command);
    int RunUnexecute(CmdCommand* command);
    // A command handed over while another runs.
    int ExecuteHandedOver(CmdCommand* command);
    void ReportFailure(CmdCommand* command);
    // The command is on one of the lists.
    bool IsListed(CmdCommand* command) const;
    // Whether undoing the command gives back all it did: its own flag, that
    // of every part of a macro and of every command it started.
    static bool IsWhollyUndoable(CmdCommand* command);
    // The history ends here: frees the undo list and the command.
    void EndHistory(CmdCommand* command);

    int m_limit;
    CmdCommandList m_undoList{10};
    CmdCommandList m_redoList{10};
    CTypedPtrList<CPtrList, CmdMacro*> m_macroStack{10};
    int m_recording = 0;
    CmdMacro* m_currentMacro = nullptr;
    std::vector<Run> m_running;
    bool m_replaying = false;
};
