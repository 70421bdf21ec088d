#pragma once
// Scripted fake commands that log what is done to them and a fixture with a fresh
// reclaimer, fresh ports and a manager.

#include "framework/core/Assert.h"
#include "quilma/commands/CmdMacro.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/kernel/GarbageCollector.h"
#include "tests/quilma/commands/FakeCommandPorts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// What every fake command writes to: its calls in order and who was freed.
struct CommandLog
{
    std::vector<std::string> calls;
    std::set<std::string> freed;
    bool IsFreed(const std::string& name) const { return freed.count(name) != 0; }
};

// A command whose runs answer as scripted; it logs "name+" for Execute and
// "name-" for Unexecute, and runs an optional action inside each (to hand
// commands over, read the manager's state, clear its undoable flag).
class FakeCommand : public CmdCommand
{
public:
    FakeCommand(CommandLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~FakeCommand() override { m_log.freed.insert(m_name); }

    int Execute() override
    {
        m_log.calls.push_back(m_name + "+");
        if (HasFailed() || !executeResult)
            return 0;
        if (onExecute)
            onExecute();
        ++executions;
        return SetExecuted();
    }
    int Unexecute() override
    {
        m_log.calls.push_back(m_name + "-");
        if (!unexecuteResult)
            return 0;
        if (onUnexecute)
            onUnexecute();
        ++unexecutions;
        return ClearExecuted();
    }
    CString GetDescription() override { return description; }

    int executeResult = 1;
    int unexecuteResult = 1;
    std::function<void()> onExecute;
    std::function<void()> onUnexecute;
    CString description = "fake";
    int executions = 0;
    int unexecutions = 0;
    const std::string& Name() const { return m_name; }

private:
    CommandLog& m_log;
    std::string m_name;
};

// A command that describes itself with the base text.
class PlainCommand : public CmdCommand
{
public:
    int Execute() override { return HasFailed() ? 0 : SetExecuted(); }
    int Unexecute() override { return ClearExecuted(); }
};

class CommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CommandManager::ResetInstanceCount();
        SetCommandPorts(CommandPorts{&output, &properties});
        manager = std::make_unique<CommandManager>(100);
    }
    void TearDown() override
    {
        manager.reset();
        SetCommandPorts(CommandPorts{});
        GarbageCollector::Destroy();
        CommandManager::ResetInstanceCount();
        EXPECT_EQ(properties.depth, 0) << "a properties lock was not given back";
    }

    FakeCommand* Make(const std::string& name) { return new FakeCommand(log, name); }
    // The names of a list's commands, head to tail.
    static std::vector<std::string> ListNames(const CmdCommandList& list)
    {
        std::vector<std::string> names;
        POSITION position = list.GetHeadPosition();
        while (position != nullptr)
        {
            CmdCommand* command = list.GetNext(position);
            auto* fake = dynamic_cast<FakeCommand*>(command);
            names.push_back(fake != nullptr ? fake->Name() : std::string("?"));
        }
        return names;
    }
    std::vector<std::string> UndoNames() const { return ListNames(manager->GetUndoList()); }
    std::vector<std::string> RedoNames() const { return ListNames(manager->GetRedoList()); }

    CommandLog log;
    RecordingOutput output;
    RecordingProperties properties;
    std::unique_ptr<CommandManager> manager;
};

using Names = std::vector<std::string>;
