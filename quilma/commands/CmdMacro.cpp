/*
 * Runs a list of commands as one, through the manager's RunPart and UndoPart when a command is
 * already running and by direct calls otherwise. Execute and Unexecute each hold a properties lock
 * and a progress object for the length of their loop, and mark the macro itself only after both
 * have ended.
 */
#include "quilma/commands/CmdMacro.h"

#include "quilma/commands/CommandManager.h"
#include "quilma/commands/MacroProgress.h"
#include "quilma/commands/PropertiesLock.h"
#include "quilma/kernel/GarbageCollector.h"

CmdMacro::~CmdMacro()
{
    GarbageCollector* collector = GarbageCollector::GetInstance();
    POSITION position = m_commands.GetHeadPosition();
    while (position != nullptr)
        collector->Free(m_commands.GetNext(position));
    m_commands.RemoveAll();
}

CommandManager* CmdMacro::RunningManager()
{
    // Inside a command the manager runs, each part runs as the running
    // command, so that what a part hands over is undone with that part.
    CommandManager* manager = CommandManager::GetCurrent();
    return manager != nullptr && manager->GetRunningCommand() != nullptr ? manager : nullptr;
}

int CmdMacro::Add(CmdCommand* command)
{
    m_commands.AddTail(command);
    return 1;
}

int CmdMacro::Execute()
{
    int result = 1;
    {
        PropertiesLock lock;
        CommandManager* manager = RunningManager();
        MacroProgress progress(int(m_commands.GetCount()));
        POSITION position = m_commands.GetHeadPosition();
        while (position != nullptr)
        {
            CmdCommand* part = m_commands.GetNext(position);
            // With three parts of which the second answers 0, the third still runs, and the macro
            // answers 0 but is marked executed all the same; a later Unexecute goes through all
            // three.
            if (!(manager != nullptr ? manager->RunPart(part) : part->Execute()))
                result = 0;
            progress.PartDone();
        }
    }
    SetExecuted();
    return result;
}

int CmdMacro::Unexecute()
{
    {
        PropertiesLock lock;
        CommandManager* manager = RunningManager();
        MacroProgress progress(int(m_commands.GetCount()));
        // Backwards, so that each part is undone in the state it left behind.
        POSITION position = m_commands.GetTailPosition();
        while (position != nullptr)
        {
            CmdCommand* part = m_commands.GetPrev(position);
            if (manager != nullptr)
                manager->UndoPart(part);
            else
                part->Unexecute();
            progress.PartDone();
        }
    }
    ClearExecuted();
    return 1;
}
