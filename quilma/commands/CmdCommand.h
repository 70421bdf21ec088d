#pragma once
// The base of every undo command. A command is built with all it needs,
// checks the model rules in its constructor (a refusal sets the error state
// and nothing else), and is handed to the CommandManager, which runs Execute
// and keeps it for Undo (Unexecute) and Redo (Execute again, on the same
// objects). Commands hold the entities, symbols and documents they act on by
// pointer; nothing they may touch is freed while they live.
//
// Ownership: a command made with new is owned by the reclaimer (kind 2) until
// someone frees it through GarbageCollector::Free; the manager frees the
// commands of its lists, a macro its parts. Commands handed to the manager
// while this command runs belong to this command and are freed with it.

#include "framework/core/CString.h"

#include <cstddef>
#include <vector>

class CObiectGrafic;
class QLMProjectEntity;

class CmdCommand
{
public:
    CmdCommand();
    // Releases the command from the reclaimer, then frees the commands it owns.
    virtual ~CmdCommand();
    CmdCommand(const CmdCommand&) = delete;
    CmdCommand& operator=(const CmdCommand&) = delete;

    // ---- running: 1 on success, 0 on failure. A refused command's Execute
    // returns 0 and changes nothing; Unexecute reverses Execute; Execute
    // after Unexecute redoes the same change on the same objects.
    virtual int Execute() = 0;
    virtual int Unexecute() = 0;
    // The action text the Undo and Redo prompts name ("<none>" unless overridden).
    virtual CString GetDescription();

    // ---- flags
    // Whether undoing is possible; a command that clears it while it runs
    // ends the undo history when it succeeds.
    virtual void SetUndoable(int undoable) { m_undoable = undoable; }
    virtual int IsUndoable() { return m_undoable; }
    // Whether commands that place or remove symbols redraw the views.
    virtual void SetUpdateViews(int update) { m_updateViews = update; }
    virtual int GetUpdateViews() { return m_updateViews; }

    // ---- the error state: either setter marks the command failed for good.
    // The text is shown in the output window; an empty text means the command
    // wrote its own lines. The code is the identifier of the entity concerned.
    virtual void SetError(CString text);
    virtual void SetErrorCode(int code);
    virtual int HasFailed() { return m_failed; }
    virtual CString GetErrorText() { return m_errorText; }
    virtual int GetErrorCode() { return m_errorCode; }

    // ---- done or not: set by each command as the last step of Execute and Unexecute.
    int SetExecuted()
    {
        m_executed = 1;
        return 1;
    }
    int ClearExecuted()
    {
        m_executed = 0;
        return 1;
    }
    int IsExecuted() const { return m_executed; }

    // ---- what the command acts on; the setters require a non-null pointer.
    CObiectGrafic* GetGraphicObject() const { return m_graphicObject; }
    QLMProjectEntity* GetEntity() const { return m_entity; }
    void SetGraphicObject(CObiectGrafic* object);
    void SetEntity(QLMProjectEntity* entity);

    // ---- commands handed to the manager while this one ran (see CommandManager).
    // Those its last Execute started, oldest first: undone after its own
    // steps, newest first.
    const std::vector<CmdCommand*>& GetStartedCommands() const { return m_started; }
    // Those an undo started and those of earlier runs: kept, never run again.
    const std::vector<CmdCommand*>& GetKeptCommands() const { return m_kept; }

    // A command made with new is the reclaimer's; one on the stack or inside
    // another object is not.
    static void* operator new(std::size_t size);
    static void operator delete(void* p) noexcept;

private:
    friend class CommandManager;
    void AdoptStarted(CmdCommand* command) { m_started.push_back(command); }
    void AdoptKept(CmdCommand* command) { m_kept.push_back(command); }
    // A new Execute begins: what the last one started is kept from now on.
    void RetireStarted();

    int m_executed = 0;
    int m_undoable = 1;
    int m_updateViews = 1;
    int m_failed = 0;
    CString m_errorText;
    CObiectGrafic* m_graphicObject = nullptr;
    QLMProjectEntity* m_entity = nullptr;
    int m_errorCode = 0;
    std::vector<CmdCommand*> m_started;
    std::vector<CmdCommand*> m_kept;
};
