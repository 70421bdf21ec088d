// Commands handed to the manager while a command runs (a model operation
// inside Execute or Unexecute deleting something through a command): they
// run at once, belong to the running command and never reach the lists; and
// commands that cannot be undone end the undo history.

#include "CommandTestSupport.h"

namespace
{

class HandOverTest : public CommandTest
{
protected:
    // A command that hands a new command named after it to the manager on
    // each Execute (and, when asked, on each Unexecute), numbering them.
    FakeCommand* MakeHanding(const std::string& name, bool onUndoToo = false)
    {
        FakeCommand* command = Make(name);
        auto counter = std::make_shared<int>(0);
        command->onExecute = [this, name, counter]
        { EXPECT_EQ(manager->Execute(Make(name + ".s" + std::to_string((*counter)++))), 1); };
        if (onUndoToo)
            command->onUnexecute = [this, name, counter]
            { EXPECT_EQ(manager->Execute(Make(name + ".u" + std::to_string((*counter)++))), 1); };
        return command;
    }
    static Names NamesOf(const std::vector<CmdCommand*>& commands)
    {
        Names names;
        for (CmdCommand* command : commands)
            names.push_back(static_cast<FakeCommand*>(command)->Name());
        return names;
    }
};

TEST_F(HandOverTest, AHandedOverCommandRunsAtOnceAndBelongsToTheRunningOne)
{
    manager->Execute(Make("old"));
    manager->Execute(Make("undone"));
    manager->Undo();
    FakeCommand* parent = Make("p");
    parent->onExecute = [this]
    {
        EXPECT_EQ(manager->GetRunningCommand() != nullptr, true);
        EXPECT_EQ(manager->Execute(Make("s1")), 1);
        EXPECT_EQ(manager->Execute(Make("s2")), 1);
        // Nothing reached the lists meanwhile.
        EXPECT_EQ(UndoNames(), Names{"old"});
        EXPECT_EQ(RedoNames(), Names{"undone"});
    };
    log.calls.clear();
    EXPECT_EQ(manager->Execute(parent), 1);
    EXPECT_EQ(log.calls, (Names{"p+", "s1+", "s2+"}));
    EXPECT_EQ(UndoNames(), (Names{"old", "p"}));
    EXPECT_EQ(manager->GetRedoCount(), 0);
    EXPECT_EQ(NamesOf(parent->GetStartedCommands()), (Names{"s1", "s2"}));
    EXPECT_EQ(manager->GetRunningCommand(), nullptr);

    // Undo: the command's own steps, then what it started, newest first.
    log.calls.clear();
    EXPECT_EQ(manager->Undo(), 1);
    EXPECT_EQ(log.calls, (Names{"p-", "s2-", "s1-"}));
    EXPECT_EQ(UndoNames(), Names{"old"});
    EXPECT_EQ(RedoNames(), Names{"p"});
    // Freed with their command.
    manager->Clear();
    EXPECT_TRUE(log.IsFreed("s1"));
    EXPECT_TRUE(log.IsFreed("s2"));
}

TEST_F(HandOverTest, ACommandHandedOverDuringUndoOrRedoLeavesBothListsIntact)
{
    manager->Execute(Make("a"));
    FakeCommand* b = MakeHanding("b", true);
    manager->Execute(b);
    manager->Execute(Make("c"));
    manager->Undo(); // c to the redo list

    // The undo hands b.u1 over: it runs, is kept with b, and the lists move
    // exactly b.
    log.calls.clear();
    EXPECT_EQ(manager->Undo(), 1);
    EXPECT_EQ(log.calls, (Names{"b-", "b.u1+", "b.s0-"}));
    EXPECT_EQ(UndoNames(), Names{"a"});
    EXPECT_EQ(RedoNames(), (Names{"c", "b"}));
    EXPECT_EQ(NamesOf(b->GetKeptCommands()), Names{"b.u1"});
    EXPECT_EQ(manager->GetRedoText(), CString("Redo fake"));

    // The redo hands b.s2 over; c is still there to redo.
    log.calls.clear();
    EXPECT_EQ(manager->Redo(), 1);
    EXPECT_EQ(log.calls, (Names{"b+", "b.s2+"}));
    EXPECT_EQ(UndoNames(), (Names{"a", "b"}));
    EXPECT_EQ(RedoNames(), Names{"c"});
    EXPECT_EQ(NamesOf(b->GetStartedCommands()), Names{"b.s2"});
    // What the earlier run started and what the undo started are kept, not run again.
    EXPECT_EQ(NamesOf(b->GetKeptCommands()), (Names{"b.u1", "b.s0"}));
    EXPECT_EQ(manager->Redo(), 1);
    EXPECT_EQ(UndoNames(), (Names{"a", "b", "c"}));

    // The next undo of b undoes only what its last Execute started.
    manager->Undo();
    log.calls.clear();
    manager->Undo();
    EXPECT_EQ(log.calls, (Names{"b-", "b.u3+", "b.s2-"}));
    EXPECT_TRUE(log.freed.empty());
    manager->Clear();
    for (const char* name : {"b.s0", "b.u1", "b.s2", "b.u3"})
        EXPECT_TRUE(log.IsFreed(name)) << name;
}

TEST_F(HandOverTest, HandOversNestAndUndoInsideOut)
{
    FakeCommand* parent = Make("p");
    parent->onExecute = [this]
    {
        FakeCommand* child = MakeHanding("c");
        manager->Execute(child);
        manager->Execute(Make("d"));
    };
    manager->Execute(parent);
    EXPECT_EQ(log.calls, (Names{"p+", "c+", "c.s0+", "d+"}));
    EXPECT_EQ(manager->GetUndoCount(), 1);
    log.calls.clear();
    manager->Undo();
    EXPECT_EQ(log.calls, (Names{"p-", "d-", "c-", "c.s0-"}));
    manager->Clear();
    EXPECT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), 0u);
}

// A command that runs a macro it keeps (as the translations and the
// selection deletion do): what a part hands over is undone right after that
// part, before the parts recorded earlier, since those may set back a state
// the handed-over command changed (a use count, for one).
TEST_F(HandOverTest, WhatAPartOfAKeptMacroHandsOverIsUndoneWithThatPart)
{
    auto* macro = new CmdMacro;
    macro->Add(Make("m1"));
    macro->Add(MakeHanding("m2"));
    macro->Add(Make("m3"));
    FakeCommand* parent = Make("p");
    parent->onExecute = [macro] { macro->Execute(); };
    parent->onUnexecute = [macro] { macro->Unexecute(); };
    ASSERT_EQ(manager->Execute(parent), 1);
    EXPECT_EQ(log.calls, (Names{"p+", "m1+", "m2+", "m2.s0+", "m3+"}));
    EXPECT_TRUE(parent->GetStartedCommands().empty());
    for (int round = 0; round < 2; ++round)
    {
        log.calls.clear();
        ASSERT_EQ(manager->Undo(), 1);
        EXPECT_EQ(log.calls, (Names{"p-", "m3-", "m2-", "m2.s" + std::to_string(round) + "-", "m1-"}));
        log.calls.clear();
        ASSERT_EQ(manager->Redo(), 1);
        EXPECT_EQ(log.calls, (Names{"p+", "m1+", "m2+", "m2.s" + std::to_string(round + 1) + "+", "m3+"}));
    }
    // Outside a run of the manager the parts run as they are.
    log.calls.clear();
    manager->Clear();
    auto* alone = new CmdMacro;
    alone->Add(Make("a1"));
    EXPECT_EQ(alone->Execute(), 1);
    EXPECT_EQ(alone->Unexecute(), 1);
    EXPECT_EQ(log.calls, (Names{"a1+", "a1-"}));
    GarbageCollector::GetInstance()->Free(alone);
    GarbageCollector::GetInstance()->Free(macro);
}

TEST_F(HandOverTest, ARefusedHandedOverCommandIsReportedAndStaysTheCallers)
{
    FakeCommand* refused = Make("refused");
    refused->SetError("Cannot delete");
    refused->SetErrorCode(9);
    FakeCommand* parent = Make("p");
    parent->onExecute = [this, refused] { EXPECT_EQ(manager->Execute(refused), 0); };
    EXPECT_EQ(manager->Execute(parent), 1);
    EXPECT_TRUE(parent->GetStartedCommands().empty());
    EXPECT_EQ(output.lines, (std::vector<OutputLine>{{"error", "Cannot delete", 0, 9}}));
    manager->Clear();
    EXPECT_FALSE(log.IsFreed("refused"));
}

TEST_F(HandOverTest, WhileRecordingAHandedOverCommandGoesIntoTheMacro)
{
    FakeCommand* parent = Make("p");
    CmdMacro* recorded = nullptr;
    parent->onExecute = [this, &recorded]
    {
        manager->BeginMacro();
        manager->Execute(Make("s"));
        recorded = manager->EndMacro();
    };
    manager->Execute(parent);
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(ListNames(recorded->GetCommands()), Names{"s"});
    EXPECT_TRUE(parent->GetStartedCommands().empty());
    EXPECT_EQ(log.calls, Names{"p+"});
    GarbageCollector::GetInstance()->Free(recorded);
}

TEST_F(HandOverTest, UndoAndClearAreRefusedWhileACommandRuns)
{
    manager->Execute(Make("a"));
    FakeCommand* parent = Make("p");
    parent->onExecute = [this]
    {
        CAssertCapture capture;
        EXPECT_EQ(manager->Undo(), 0);
        manager->Clear();
        EXPECT_EQ(capture.Count(), 2u);
    };
    manager->Execute(parent);
    EXPECT_EQ(UndoNames(), (Names{"a", "p"}));
    EXPECT_TRUE(log.freed.empty());
}

TEST_F(HandOverTest, AStartedCommandThatFailsToUndoFailsTheUndo)
{
    manager->Execute(Make("a"));
    FakeCommand* parent = Make("p");
    parent->onExecute = [this]
    {
        FakeCommand* s1 = Make("s1");
        s1->unexecuteResult = 0;
        manager->Execute(s1);
        manager->Execute(Make("s2"));
    };
    manager->Execute(parent);
    log.calls.clear();
    EXPECT_EQ(manager->Undo(), 0);
    // Every started command is tried; the history goes.
    EXPECT_EQ(log.calls, (Names{"p-", "s2-", "s1-"}));
    EXPECT_EQ(manager->GetUndoCount() + manager->GetRedoCount(), 0);
    EXPECT_TRUE(log.IsFreed("s1"));
    EXPECT_TRUE(log.IsFreed("a"));
}

TEST_F(HandOverTest, AtExitEveryCommandIsFreedOnceWhicheverGoesFirst)
{
    for (bool reclaimerFirst : {true, false})
    {
        SCOPED_TRACE(reclaimerFirst ? "reclaimer first" : "manager first");
        log = CommandLog{};
        manager->Execute(MakeHanding("a", true));
        manager->Execute(MakeHanding("b"));
        manager->Undo();
        manager->Execute(Make("c")); // frees b and b.s0
        manager->Undo();
        manager->Undo(); // a.u1 kept with a
        if (reclaimerFirst)
            GarbageCollector::Destroy();
        manager.reset();
        GarbageCollector::Destroy();
        EXPECT_EQ(log.freed, (std::set<std::string>{"a", "a.s0", "a.u1", "b", "b.s0", "c"}));
        CommandManager::ResetInstanceCount();
        manager = std::make_unique<CommandManager>(100);
    }
}

// ---- commands that cannot be undone

TEST_F(HandOverTest, ASuccessfulCommandThatCannotBeUndoneEndsTheHistory)
{
    struct Case
    {
        const char* name;
        std::function<CmdCommand*()> make;
    };
    const Case cases[] = {
        {"the command itself",
         [this]
         {
             FakeCommand* command = Make("n");
             command->onExecute = [command] { command->SetUndoable(0); };
             return command;
         }},
        {"a part of a macro",
         [this]
         {
             auto* macro = new CmdMacro;
             FakeCommand* part = Make("n");
             part->SetUndoable(0);
             macro->Add(Make("m"));
             macro->Add(part);
             return macro;
         }},
        {"a command it started",
         [this]
         {
             FakeCommand* command = Make("n");
             command->onExecute = [this]
             {
                 FakeCommand* started = Make("s");
                 started->SetUndoable(0);
                 manager->Execute(started);
             };
             return command;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        manager->Clear();
        log = CommandLog{};
        manager->Execute(Make("a"));
        manager->Execute(Make("b"));
        manager->Undo();
        EXPECT_EQ(manager->Execute(c.make()), 1);
        EXPECT_EQ(manager->GetUndoCount(), 0);
        EXPECT_EQ(manager->GetRedoCount(), 0);
        EXPECT_EQ(manager->GetUndoText(), CString("Undoes the previously done action"));
        EXPECT_TRUE(log.IsFreed("a"));
        EXPECT_TRUE(log.IsFreed("b"));
        EXPECT_TRUE(log.IsFreed("n"));
        // The next command starts a new history.
        manager->Execute(Make("next"));
        EXPECT_EQ(UndoNames(), Names{"next"});
    }
}

TEST_F(HandOverTest, ARefusedCommandThatCannotBeUndoneChangesNothing)
{
    manager->Execute(Make("a"));
    FakeCommand* refused = Make("n");
    refused->SetUndoable(0);
    refused->executeResult = 0;
    EXPECT_EQ(manager->Execute(refused), 0);
    EXPECT_EQ(UndoNames(), Names{"a"});
}

} // namespace
