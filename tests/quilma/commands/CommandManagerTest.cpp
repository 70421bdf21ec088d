// The command manager: the bounded undo list, redo, refusals in the output
// window, the prompts, several undos at once, recording and the one instance.

#include "CommandTestSupport.h"

#include <stdexcept>

namespace
{

using CommandManagerTest = CommandTest;

// Exercises the command manager with fake commands that log their runs and their release. Execute
// runs a command and lists it for undo, Undo and Redo move the newest one between two lists, and
// the manager frees what falls out of them. While a macro is being recorded, Execute just appends.
// A refused command changes neither list and stays with its caller. One manager may exist at a
// time, so a test that makes another has to drop the first and reset the instance count.
TEST_F(CommandManagerTest, TheUndoListKeepsTheNewestUpToTheLimit)
{
    struct Case
    {
        int limit;
        int executed;
    };
    const Case cases[] = {{100, 100}, {100, 101}, {3, 4}, {3, 7}, {1, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", executed " << c.executed);
        // The old manager must go and the count be reset before the next one is made, or its
        // constructor throws.
        manager.reset();
        CommandManager::ResetInstanceCount();
        log = CommandLog{};
        manager = std::make_unique<CommandManager>(c.limit);
        for (int i = 0; i < c.executed; ++i)
            EXPECT_EQ(manager->Execute(Make("c" + std::to_string(i))), 1);
        // Limit 3 with 7 executed keeps 3: the front is c4, the back is c6, and c0 to c3 have been
        // freed.
        const int kept = std::min(c.limit, c.executed);
        ASSERT_EQ(manager->GetUndoCount(), kept);
        const Names names = UndoNames();
        EXPECT_EQ(names.front(), "c" + std::to_string(c.executed - kept));
        EXPECT_EQ(names.back(), "c" + std::to_string(c.executed - 1));
        // The dropped ones are freed at once, the kept ones not.
        EXPECT_EQ(log.freed.size(), std::size_t(c.executed - kept));
        for (int i = 0; i < c.executed - kept; ++i)
            EXPECT_TRUE(log.IsFreed("c" + std::to_string(i)));
    }
}

// Once c has run, b can no longer be redone, so it is freed at once. The older a stays listed and
// is not run a second time.
TEST_F(CommandManagerTest, ExecutingAfterAnUndoFreesWhatWasUndone)
{
    FakeCommand* a = Make("a");
    manager->Execute(a);
    manager->Execute(Make("b"));
    ASSERT_EQ(manager->Undo(), 1);
    EXPECT_EQ(RedoNames(), Names{"b"});
    EXPECT_EQ(manager->Execute(Make("c")), 1);
    EXPECT_TRUE(log.IsFreed("b"));
    EXPECT_EQ(manager->GetRedoCount(), 0);
    EXPECT_EQ(UndoNames(), (Names{"a", "c"}));
    EXPECT_FALSE(log.IsFreed("a"));
    EXPECT_EQ(a->executions, 1);
}

TEST_F(CommandManagerTest, UndoAndRedoMoveTheNewestBetweenTheLists)
{
    manager->Execute(Make("a"));
    manager->Execute(Make("b"));
    manager->Execute(Make("c"));
    log.calls.clear();
    EXPECT_EQ(manager->Undo(), 1);
    EXPECT_EQ(manager->Undo(), 1);
    EXPECT_EQ(UndoNames(), Names{"a"});
    // The redo list ends with the command undone last, so Redo takes b first and c stays.
    EXPECT_EQ(RedoNames(), (Names{"c", "b"}));
    EXPECT_EQ(manager->Redo(), 1);
    EXPECT_EQ(UndoNames(), (Names{"a", "b"}));
    EXPECT_EQ(RedoNames(), Names{"c"});
    EXPECT_EQ(log.calls, (Names{"c-", "b-", "b+"}));
    EXPECT_TRUE(log.freed.empty());
    // Each undo and redo held the properties lock.
    EXPECT_EQ(properties.locks, 3);
}

TEST_F(CommandManagerTest, ARefusedCommandIsReportedAndListedNowhere)
{
    struct Case
    {
        const char* text; // null: no text set
        int code;
        std::vector<std::string> calls;
    };
    // The text alone decides whether a line is written; a code travels along as the last field of
    // that line.
    const Case cases[] = {
        {"Name clash", 17, {"show", "error", "layout"}},
        {"Refused", 0, {"show", "error", "layout"}},
        {nullptr, 17, {}}, // a code alone writes no line
    };
    for (const Case& c : cases)
    {
        manager->Execute(Make("kept"));
        output = RecordingOutput{};
        // Needed because the round before freed a command of the same name, which would spoil the
        // check below.
        log.freed.clear();
        FakeCommand* refused = Make("refused");
        if (c.text != nullptr)
            refused->SetError(c.text);
        refused->SetErrorCode(c.code);
        EXPECT_EQ(manager->Execute(refused), 0);
        EXPECT_EQ(output.calls, c.calls);
        if (c.text != nullptr)
        {
            EXPECT_EQ(output.lines, (std::vector<OutputLine>{{"error", c.text, 0, QLMKERNELID(c.code)}}));
        }
        EXPECT_EQ(UndoNames().back(), "kept");
        // The refused command stays its caller's.
        EXPECT_FALSE(log.IsFreed("refused"));
        GarbageCollector::GetInstance()->Free(refused);
    }
    // A command whose Execute fails is refused the same way.
    FakeCommand* failing = Make("failing");
    failing->executeResult = 0;
    // Puts a command into the redo list. A successful Execute would free it, so finding it there
    // afterwards shows that a failed one leaves the redo list alone.
    manager->Undo();
    EXPECT_EQ(manager->Execute(failing), 0);
    EXPECT_EQ(RedoNames(), Names{"kept"});
}

TEST_F(CommandManagerTest, PromptsNameTheNewestCommand)
{
    EXPECT_EQ(manager->GetUndoText(), CString("Undoes the previously done action"));
    EXPECT_EQ(manager->GetRedoText(), CString("Redoes the previously undone action"));
    FakeCommand* add = Make("add");
    add->description = "add simple class";
    manager->Execute(new PlainCommand);
    manager->Execute(add);
    EXPECT_EQ(manager->GetUndoText(), CString("Undo add simple class"));
    manager->Undo();
    EXPECT_EQ(manager->GetUndoText(), CString("Undo <none>"));
    EXPECT_EQ(manager->GetRedoText(), CString("Redo add simple class"));
}

TEST_F(CommandManagerTest, SeveralUndosAndRedosStopAtTheFirstFailure)
{
    struct Case
    {
        bool undo; // UndoMultiple, else RedoMultiple (after undoing all three)
        int n;
        const char* fails; // the command whose run fails, or null
        int result;
        Names undoList;
        Names redoList;
        // Compared with the log's set of freed names, so it has to be in alphabetical order.
        Names freed;
    };
    // In the failing undo row c is undone and moves to the redo list, then b fails, so b and a are
    // both freed. In the failing redo row a is redone first, then b fails, so b goes together with
    // c, which was still waiting.
    const Case cases[] = {
        {true, 3, nullptr, 1, {}, {"c", "b", "a"}, {}},
        {true, 2, nullptr, 1, {"a"}, {"c", "b"}, {}},
        // The newest is undone, the next fails: the whole undo history goes.
        {true, 3, "b", 0, {}, {"c"}, {"a", "b"}},
        {false, 3, nullptr, 1, {"a", "b", "c"}, {}, {}},
        // Redo mirrors it: a failure frees what is left to redo.
        {false, 3, "b", 0, {"a"}, {}, {"b", "c"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.undo ? "undo " : "redo ") << c.n);
        manager->Clear();
        // Must follow Clear, which frees the commands of the previous case and would otherwise
        // show up in this case's log.
        log = CommandLog{};
        FakeCommand* a = Make("a");
        FakeCommand* b = Make("b");
        FakeCommand* c3 = Make("c");
        for (FakeCommand* command : {a, b, c3})
            manager->Execute(command);
        if (!c.undo)
        {
            ASSERT_EQ(manager->UndoMultiple(3), 1);
        }
        // The failure is set after the preparing UndoMultiple, so the setup itself succeeds.
        if (c.fails != nullptr)
        {
            // Rows can name just b here; another name needs its own branch, as the pointer would
            // be null.
            FakeCommand* failing = std::string(c.fails) == "b" ? b : nullptr;
            (c.undo ? failing->unexecuteResult : failing->executeResult) = 0;
        }
        EXPECT_EQ(c.undo ? manager->UndoMultiple(c.n) : manager->RedoMultiple(c.n), c.result);
        EXPECT_EQ(UndoNames(), c.undoList);
        EXPECT_EQ(RedoNames(), c.redoList);
        EXPECT_EQ(Names(log.freed.begin(), log.freed.end()), c.freed);
    }
}

TEST_F(CommandManagerTest, UndoAndRedoOnEmptyListsAreInternalErrors)
{
    CAssertCapture capture;
    EXPECT_EQ(manager->Undo(), 0);
    EXPECT_EQ(manager->Redo(), 0);
    // Zero undos are a success even on an empty list, while asking for two is not.
    EXPECT_EQ(manager->UndoMultiple(0), 1);
    EXPECT_EQ(manager->UndoMultiple(2), 0);
    EXPECT_EQ(manager->Execute(nullptr), 0);
    // A lower bound, so a call may assert more than once.
    EXPECT_GE(capture.Count(), 5u);
}

TEST_F(CommandManagerTest, ClearFreesBothListsAndSoDoesTheDestructor)
{
    for (const char* name : {"a", "b", "c"})
        manager->Execute(Make(name));
    // Leaves a and b to undo and c to redo, so Clear has to empty both lists to reach three freed
    // commands.
    manager->Undo();
    manager->Clear();
    EXPECT_EQ(manager->GetUndoCount() + manager->GetRedoCount(), 0);
    EXPECT_EQ(log.freed.size(), 3u);

    manager->Execute(Make("d"));
    manager->Execute(Make("e"));
    // The same split for the destructor: d waits for undo, e for redo.
    manager->Undo();
    manager.reset();
    EXPECT_TRUE(log.IsFreed("d"));
    EXPECT_TRUE(log.IsFreed("e"));
}

// The second Execute answers 0 with one assert and neither runs the command nor lists it again.
TEST_F(CommandManagerTest, ACommandAlreadyListedIsNotRunAgain)
{
    FakeCommand* a = Make("a");
    manager->Execute(a);
    CAssertCapture capture;
    EXPECT_EQ(manager->Execute(a), 0);
    EXPECT_EQ(a->executions, 1);
    EXPECT_EQ(UndoNames(), Names{"a"});
    EXPECT_EQ(capture.Count(), 1u);
}

TEST_F(CommandManagerTest, ExecuteWhileRecordingAppendsWithoutRunning)
{
    manager->Execute(Make("before"));
    manager->BeginMacro();
    FakeCommand* refused = Make("refused");
    refused->SetError("never shown");
    FakeCommand* part = Make("part");
    EXPECT_EQ(manager->Execute(part), 1);
    // Accepted despite its error, because recording does not look at a command's state; a refusal
    // comes when the macro is run.
    EXPECT_EQ(manager->Execute(refused), 1);
    CmdMacro* macro = manager->EndMacro();
    EXPECT_EQ(manager->IsRecording(), 0);
    EXPECT_EQ(ListNames(macro->GetCommands()), (Names{"part", "refused"}));
    EXPECT_EQ(log.calls, Names{"before+"});
    EXPECT_TRUE(output.calls.empty());
    EXPECT_EQ(UndoNames(), Names{"before"});
    EXPECT_EQ(manager->GetRedoCount(), 0);
    // EndMacro hands the macro to the caller and does not list it, so it is freed here together
    // with its parts.
    GarbageCollector::GetInstance()->Free(macro);
    EXPECT_TRUE(log.IsFreed("part"));
    EXPECT_TRUE(log.IsFreed("refused"));
}

TEST_F(CommandManagerTest, NestedRecordingReturnsToTheEnclosingMacro)
{
    manager->BeginMacro();
    manager->BeginMacro();
    manager->Execute(Make("x"));
    manager->Execute(Make("y"));
    // Closes the innermost recording only. The inner macro is not added to the outer one by
    // itself; the Execute below does that.
    CmdMacro* inner = manager->EndMacro();
    EXPECT_EQ(manager->IsRecording(), 1);
    EXPECT_EQ(ListNames(inner->GetCommands()), (Names{"x", "y"}));
    EXPECT_EQ(manager->Execute(inner), 1); // appended to the outer macro
    CmdMacro* outer = manager->EndMacro();
    EXPECT_EQ(manager->IsRecording(), 0);
    ASSERT_EQ(outer->GetCommands().GetCount(), 1);
    EXPECT_EQ(outer->GetCommands().GetHead(), inner);
    EXPECT_TRUE(log.calls.empty());

    // Run as one step, undone as one step.
    outer->SetDescription("both");
    // Recording is over, so this Execute runs the parts, and both levels count as a single undo
    // entry.
    EXPECT_EQ(manager->Execute(outer), 1);
    EXPECT_EQ(manager->GetUndoText(), CString("Undo both"));
    EXPECT_EQ(manager->Undo(), 1);
    EXPECT_EQ(log.calls, (Names{"x+", "y+", "y-", "x-"}));
    manager->Clear();
    EXPECT_TRUE(log.IsFreed("x"));
    EXPECT_TRUE(log.IsFreed("y"));
}

TEST_F(CommandManagerTest, AnEmptyRecordedMacroRunsAndChangesNothing)
{
    manager->BeginMacro();
    CmdMacro* macro = manager->EndMacro();
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(macro->GetCommands().GetCount(), 0);
    EXPECT_EQ(manager->Execute(macro), 1);
    // An empty macro still takes a place in the undo list.
    EXPECT_EQ(manager->GetUndoCount(), 1);
    EXPECT_EQ(manager->GetUndoText(), CString("Undo "));
    EXPECT_EQ(manager->Undo(), 1);
}

TEST_F(CommandManagerTest, ASecondManagerThrowsUntilTheCountIsReset)
{
    try
    {
        CommandManager second(100);
        // Reached only if the constructor did not throw.
        ADD_FAILURE() << "a second manager was made";
    }
    catch (const char* text)
    {
        EXPECT_STREQ(text, "La ce folosesc mai multe instante?");
    }
    // The count is never given back: after the first is gone a new one still throws.
    manager.reset();
    EXPECT_THROW(CommandManager third(100), const char*);
    // Destroying a manager does not lower the count, so this call is what allows the next one.
    CommandManager::ResetInstanceCount();
    EXPECT_NO_THROW(manager = std::make_unique<CommandManager>(100));
}

TEST_F(CommandManagerTest, WithoutPortsRefusalsAreSilentAndUndoStillWorks)
{
    // Empty ports leave the manager without output window and properties lock, so the fixture's
    // recorders must see no call while the lists work as usual.
    SetCommandPorts(CommandPorts{});
    FakeCommand* refused = Make("refused");
    refused->SetError("nobody sees this");
    EXPECT_EQ(manager->Execute(refused), 0);
    manager->Execute(Make("a"));
    EXPECT_EQ(manager->Undo(), 1);
    EXPECT_EQ(manager->Redo(), 1);
    EXPECT_EQ(properties.locks, 0);
    EXPECT_TRUE(output.calls.empty());
}

// An exception passes through Undo to the caller. On the way the properties lock is released and
// the running command is cleared, and a is moved only after a complete run, so it is still in the
// undo list and can be tried again.
TEST_F(CommandManagerTest, ARunThatThrowsGivesTheLockBackAndLeavesTheListsAlone)
{
    FakeCommand* a = Make("a");
    manager->Execute(a);
    a->onUnexecute = [] { throw std::runtime_error("out of memory"); };
    EXPECT_THROW(manager->Undo(), std::runtime_error);
    EXPECT_EQ(properties.depth, 0);
    EXPECT_EQ(manager->GetRunningCommand(), nullptr);
    EXPECT_EQ(UndoNames(), Names{"a"});
    // The manager goes on working.
    a->onUnexecute = nullptr;
    EXPECT_EQ(manager->Undo(), 1);
    EXPECT_EQ(RedoNames(), Names{"a"});
}

} // namespace
