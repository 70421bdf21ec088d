/*
 * Runs commands and keeps them in two lists whose tails are the next to undo and to redo. A
 * command given to Execute takes one of three ways: into the macro being recorded, to the command
 * that is running at the moment, or, when neither applies, into the undo list. The stack of
 * running commands decides the second way and also bars undo, redo and clearing during a run.
 * Listed commands belong to the manager and are freed through the garbage collector.
 */
#include "quilma/commands/CommandManager.h"

#include "framework/core/Assert.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/commands/DocumentUpdateBatch.h"
#include "quilma/commands/PropertiesLock.h"
#include "quilma/kernel/GarbageCollector.h"

namespace
{

// Counts constructions, and the destructor does not lower it: a second manager throws even after
// the first is gone, unless ResetInstanceCount is called in between.
int g_instanceCount = 0;
CommandManager* g_current = nullptr;

// Enters a command as running for the life of the object.
template <class Stack> class RunningEntry
{
public:
    RunningEntry(Stack& running, typename Stack::value_type run) : m_running(running)
    {
        m_running.push_back(run);
    }
    // Leaving the scope takes the entry off again, on an early return or an exception too, so the
    // stack matches the calls in progress.
    ~RunningEntry() { m_running.pop_back(); }
    RunningEntry(const RunningEntry&) = delete;
    RunningEntry& operator=(const RunningEntry&) = delete;

private:
    Stack& m_running;
};

// Marks an undo or a redo as running for the life of the object.
class Replaying
{
public:
    // The former value is kept and put back, so an inner object does not end the mark of an outer
    // one.
    explicit Replaying(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~Replaying() { m_flag = m_was; }
    Replaying(const Replaying&) = delete;
    Replaying& operator=(const Replaying&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

// A command changed the model: the project holds a change to save. Undo
// too, even back to what was saved: the question may come once too often,
// never once too few.
void ProjectChanged()
{
    if (ICommandApplication* application = GetCommandPorts().application)
        application->SetProjectModified();
}

} // namespace

CommandManager::CommandManager(int limit) : m_limit(limit)
{
    if (++g_instanceCount > 1)
        throw "La ce folosesc mai multe instante?";
    g_current = this;
}

CommandManager::~CommandManager()
{
    Clear();
    if (g_current == this)
        g_current = nullptr;
}

CommandManager* CommandManager::GetCurrent()
{
    return g_current;
}

void CommandManager::ResetInstanceCount()
{
    g_instanceCount = 0;
}

// The innermost running command, or null when none runs.
CmdCommand* CommandManager::GetRunningCommand() const
{
    return m_running.empty() ? nullptr : m_running.back().command;
}

// ---- running -----------------------------------------------------------------

int CommandManager::Execute(CmdCommand* command)
{
    ASSERT(command != nullptr);
    if (command == nullptr)
        return 0;
    // While recording, the macro's answer is the result; neither the lists nor the project's
    // modified mark are touched here.
    if (m_recording && m_currentMacro != nullptr)
        return m_currentMacro->Add(command);
    ASSERT(!m_recording); // recording without a macro to record into
    // Running a listed command again would list it twice.
    ASSERT(!IsListed(command));
    if (IsListed(command))
        return 0;
    // A command started from inside another one's run becomes part of that one and gets no history
    // entry of its own.
    if (!m_running.empty())
        return ExecuteHandedOver(command);

    // On failure the command is neither listed nor freed, so it stays the caller's, and the redo
    // list survives. ExecuteOrFree is for callers that do not want it back.
    if (!RunExecute(command))
    {
        ReportFailure(command);
        return 0;
    }
    ProjectChanged();
    ClearList(m_redoList);
    // Asked only after the run, since the commands it started are not known earlier. If one of
    // them cannot be undone, the history ends here and the command is freed although the result is
    // 1, so the caller must not go on using it.
    if (!IsWhollyUndoable(command))
    {
        EndHistory(command);
        return 1;
    }
    m_undoList.AddTail(command);
    // With a limit of 3, the fourth command makes the count 4 and the oldest is freed, leaving 3.
    if (m_undoList.GetCount() > m_limit)
    {
        CmdCommand* oldest = m_undoList.RemoveHead();
        ASSERT(oldest != nullptr);
        GarbageCollector::GetInstance()->Free(oldest);
    }
    return 1;
}

int CommandManager::ExecuteOrFree(CmdCommand* command)
{
    const int result = Execute(command);
    if (!result)
        GarbageCollector::GetInstance()->Free(command);
    return result;
}

int CommandManager::ExecuteHandedOver(CmdCommand* command)
{
    // Copied rather than referenced, because RunExecute pushes onto the same stack and may move
    // its elements.
    const Run owner = m_running.back();
    if (!RunExecute(command))
    {
        ReportFailure(command);
        return 0;
    }
    // A command started during an undo is kept apart from the started ones. RunUnexecute reads the
    // started list right after Unexecute returns and would otherwise undo it at once.
    if (owner.undoing)
        owner.command->AdoptKept(command);
    else
        owner.command->AdoptStarted(command);
    return 1;
}

int CommandManager::RunExecute(CmdCommand* command)
{
    RunningEntry entry(m_running, Run{command, false});
    // What an earlier run started is retired before this run starts its own, so that a redo does
    // not add to the old commands.
    command->RetireStarted();
    return command->Execute();
}

int CommandManager::RunUnexecute(CmdCommand* command)
{
    {
        // The inner scope ends this entry before the started commands are undone, each of which
        // gets an entry of its own. If Unexecute fails, they are left alone.
        RunningEntry entry(m_running, Run{command, true});
        if (!command->Unexecute())
            return 0;
    }
    // Then what its last Execute started, newest first; each is tried.
    int result = 1;
    // A copy, so that a change to the command's list during the undo does not disturb the loop. If
    // A started B and then C, the order is A, C, B; a failure of C still lets B be tried.
    const std::vector<CmdCommand*> started = command->GetStartedCommands();
    for (auto it = started.rbegin(); it != started.rend(); ++it)
    {
        if (!RunUnexecute(*it))
            result = 0;
    }
    return result;
}

void CommandManager::ReportFailure(CmdCommand* command)
{
    // A command that fails without a text is not reported. The error code travels as the
    // identifier that goes with the message.
    const CString text = command->GetErrorText();
    ICommandOutput* output = GetCommandPorts().output;
    if (text.IsEmpty() || output == nullptr)
        return;
    output->ShowOutputBar();
    output->AddError(text, 0, QLMKERNELID(command->GetErrorCode()));
    output->RecalcLayout();
}

int CommandManager::Undo()
{
    ASSERT(!m_undoList.IsEmpty());
    ASSERT(!m_recording);
    // Undoing inside a run would take a command from under the one running.
    ASSERT(m_running.empty());
    if (m_undoList.IsEmpty() || !m_running.empty())
        return 0;

    // The three objects last until the return and end in reverse order: the document batch closes
    // while the properties lock and the replaying mark still hold.
    Replaying replaying(m_replaying);
    PropertiesLock lock;
    DocumentUpdateBatch documents;
    // Nothing changes the lists while the command runs, so this entry is
    // still its own afterwards.
    const POSITION position = m_undoList.GetTailPosition();
    CmdCommand* command = m_undoList.GetAt(position);
    if (command == nullptr)
        return 0;
    // A failed undo may have changed part of what it undoes.
    ProjectChanged();
    // After a failure the model may no longer fit the older commands, so the whole undo list is
    // freed, this command included.
    if (!RunUnexecute(command))
    {
        ClearList(m_undoList);
        return 0;
    }
    m_undoList.RemoveAt(position);
    m_redoList.AddTail(command);
    return 1;
}

int CommandManager::Redo()
{
    ASSERT(!m_redoList.IsEmpty());
    ASSERT(m_running.empty());
    if (m_redoList.IsEmpty() || !m_running.empty())
        return 0;

    Replaying replaying(m_replaying);
    PropertiesLock lock;
    DocumentUpdateBatch documents;
    const POSITION position = m_redoList.GetTailPosition();
    CmdCommand* command = m_redoList.GetAt(position);
    if (command == nullptr)
        return 0;
    ProjectChanged();
    if (!RunExecute(command))
    {
        ClearList(m_redoList);
        return 0;
    }
    // Taken off the redo list before EndHistory can free it, or the list would keep a dangling
    // pointer.
    m_redoList.RemoveAt(position);
    if (!IsWhollyUndoable(command))
    {
        EndHistory(command);
        return 1;
    }
    // No limit check is needed: Execute empties the redo list, and undo and redo only move
    // commands, so both lists together never outgrow the limit.
    m_undoList.AddTail(command);
    return 1;
}

// Stops at the first failure and answers 0; the steps already undone stay undone.
int CommandManager::UndoMultiple(int n)
{
    ASSERT(n != 0);
    ASSERT(n <= GetUndoCount());
    for (int i = 0; i < n; ++i)
    {
        if (!Undo())
            return 0;
    }
    return 1;
}

int CommandManager::RedoMultiple(int n)
{
    ASSERT(n != 0);
    ASSERT(n <= GetRedoCount());
    for (int i = 0; i < n; ++i)
    {
        if (!Redo())
            return 0;
    }
    return 1;
}

// ---- the history ---------------------------------------------------------------

bool CommandManager::IsListed(CmdCommand* command) const
{
    return m_undoList.Find(command) != nullptr || m_redoList.Find(command) != nullptr;
}

// Looks through macro parts and started commands to any depth: one that cannot be undone makes the
// whole command not undoable. Null parts of a macro are skipped.
bool CommandManager::IsWhollyUndoable(CmdCommand* command)
{
    if (!command->IsUndoable())
        return false;
    if (auto* macro = dynamic_cast<CmdMacro*>(command))
    {
        POSITION position = macro->GetCommands().GetHeadPosition();
        while (position != nullptr)
        {
            CmdCommand* part = macro->GetCommands().GetNext(position);
            if (part != nullptr && !IsWhollyUndoable(part))
                return false;
        }
    }
    for (CmdCommand* started : command->GetStartedCommands())
    {
        if (!IsWhollyUndoable(started))
            return false;
    }
    return true;
}

// Older commands cannot be undone past one that cannot, so they go with it. The command must be in
// neither list when this is called.
void CommandManager::EndHistory(CmdCommand* command)
{
    ClearList(m_undoList);
    GarbageCollector::GetInstance()->Free(command);
}

void CommandManager::Clear()
{
    ASSERT(!m_recording);
    ASSERT(m_macroStack.IsEmpty());
    // Freeing the history under a running command would free that command.
    ASSERT(m_running.empty());
    if (!m_running.empty())
        return;
    ClearList(m_redoList);
    ClearList(m_undoList);
}

void CommandManager::ClearList(CmdCommandList& list)
{
    ASSERT(m_running.empty());
    if (!m_running.empty())
        return;
    CmdCommandList& other = &list == &m_undoList ? m_redoList : m_undoList;
    GarbageCollector* collector = GarbageCollector::GetInstance();
    POSITION position = list.GetHeadPosition();
    while (position != nullptr)
    {
        CmdCommand* command = list.GetNext(position);
        ASSERT(command != nullptr);
        // A command found in both lists is taken out of the other one, so that it is not freed a
        // second time when that list is cleared.
        if (POSITION inOther = other.Find(command))
            other.RemoveAt(inOther);
        collector->Free(command);
    }
    list.RemoveAll();
}

CString CommandManager::GetUndoText()
{
    if (m_undoList.IsEmpty())
        return "Undoes the previously done action";
    return "Undo " + m_undoList.GetTail()->GetDescription();
}

CString CommandManager::GetRedoText()
{
    if (m_redoList.IsEmpty())
        return "Redoes the previously undone action";
    return "Redo " + m_redoList.GetTail()->GetDescription();
}

// ---- recording -------------------------------------------------------------------

void CommandManager::BeginMacro()
{
    // Macros nest. Beginning A and then B puts A on the stack; ending B makes A current again with
    // recording still on, and ending A turns recording off.
    if (m_recording && m_currentMacro != nullptr)
        m_macroStack.AddTail(m_currentMacro);
    m_recording = 1;
    m_currentMacro = new CmdMacro;
}

CmdMacro* CommandManager::EndMacro()
{
    ASSERT(m_recording);
    // The finished macro goes to the caller and is not added to the outer one; the caller has to
    // keep, execute or free it.
    CmdMacro* result = m_currentMacro;
    if (!m_macroStack.IsEmpty())
        m_currentMacro = m_macroStack.RemoveTail();
    else
    {
        m_recording = 0;
        m_currentMacro = nullptr;
    }
    ASSERT(result != nullptr);
    return result;
}
