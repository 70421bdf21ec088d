#include "quilma/commands/CmdMacro.h"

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
        POSITION position = m_commands.GetHeadPosition();
        while (position != nullptr)
        {
            if (!m_commands.GetNext(position)->Execute())
                result = 0;
        }
    }
    SetExecuted();
    return result;
}

int CmdMacro::Unexecute()
{
    {
        PropertiesLock lock;
        POSITION position = m_commands.GetTailPosition();
        while (position != nullptr)
            m_commands.GetPrev(position)->Unexecute();
    }
    ClearExecuted();
    return 1;
}
