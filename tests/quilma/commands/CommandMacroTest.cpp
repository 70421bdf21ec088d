// Macros: every part runs in order, undo runs them backwards, and a macro
// frees its parts (nested macros with theirs).

#include "CommandTestSupport.h"

namespace
{

using CommandMacroTest = CommandTest;

// Checks that CmdMacro treats its parts as one step: forwards on Execute, backwards on Unexecute,
// nested macros at their own place. A failing part does not stop the others. It turns the answer
// of Execute to 0, while Unexecute answers 1 regardless, and done parts are not rolled back. With
// the second part failing, the log still reads p0+, p1+, p2+, then p2-, p1-, p0-. Freeing a macro
// frees what it holds, inner macros included.
TEST_F(CommandMacroTest, PartsRunInOrderAndUndoBackwardsWhateverTheyAnswer)
{
    struct Case
    {
        const char* name;
        int failsExecute;   // index of the part whose Execute fails, -1 none
        int failsUnexecute; // index of the part whose Unexecute fails, -1 none
        int executeResult;
    };
    const Case cases[] = {
        {"all succeed", -1, -1, 1},
        {"the second fails", 1, -1, 0},
        {"the first fails", 0, -1, 0},
        {"an undo fails", -1, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log = CommandLog{};
        CmdMacro macro;
        FakeCommand* parts[3] = {Make("p0"), Make("p1"), Make("p2")};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(macro.Add(parts[i]), 1);
            parts[i]->executeResult = i == c.failsExecute ? 0 : 1;
            parts[i]->unexecuteResult = i == c.failsUnexecute ? 0 : 1;
        }
        // Reset per case, so the count of 2 below stands for one lock around Execute and one
        // around Unexecute.
        properties.locks = 0;
        EXPECT_EQ(macro.Execute(), c.executeResult);
        // A macro counts as executed even when a part failed, so it can still be undone.
        EXPECT_EQ(macro.IsExecuted(), 1);
        EXPECT_EQ(macro.Unexecute(), 1);
        EXPECT_EQ(macro.IsExecuted(), 0);
        EXPECT_EQ(log.calls, (Names{"p0+", "p1+", "p2+", "p2-", "p1-", "p0-"}));
        EXPECT_EQ(properties.locks, 2);
        EXPECT_EQ(properties.depth, 0);
        // The macro's own error state is never set.
        EXPECT_EQ(macro.HasFailed(), 0);
    }
}

TEST_F(CommandMacroTest, AnEmptyMacroSucceedsBothWays)
{
    CmdMacro macro;
    EXPECT_EQ(macro.Execute(), 1);
    EXPECT_EQ(macro.Unexecute(), 1);
    EXPECT_TRUE(macro.GetDescription().IsEmpty());
    macro.SetDescription("Add simple class Type1");
    EXPECT_EQ(macro.GetDescription(), CString("Add simple class Type1"));
}

TEST_F(CommandMacroTest, AnInnerMacroRunsAtItsPlace)
{
    CmdMacro outer;
    auto* inner = new CmdMacro;
    outer.Add(Make("a"));
    // Added while still empty. The outer macro keeps the pointer, so parts added to the inner one
    // later still run at this place, between a and d.
    outer.Add(inner);
    inner->Add(Make("b"));
    inner->Add(Make("c"));
    outer.Add(Make("d"));
    EXPECT_EQ(outer.Execute(), 1);
    EXPECT_EQ(outer.Unexecute(), 1);
    EXPECT_EQ(log.calls, (Names{"a+", "b+", "c+", "d+", "d-", "c-", "b-", "a-"}));
}

TEST_F(CommandMacroTest, FreeingAMacroFreesEveryPartOnce)
{
    auto* outer = new CmdMacro;
    auto* inner = new CmdMacro;
    outer->Add(Make("a"));
    outer->Add(inner);
    inner->Add(Make("b"));
    FakeCommand* shared = Make("shared");
    inner->Add(shared);
    outer->Add(shared); // held twice: freed once
    EXPECT_EQ(GarbageCollector::GetInstance()->Free(outer), GarbageCollector::kindVirtual);
    EXPECT_EQ(log.freed, (std::set<std::string>{"a", "b", "shared"}));
    // The inner macro writes no name to the log; a count of zero shows that it went too.
    EXPECT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), 0u);
}

// The manager runs the macro, gets 0 and does not list it. The part before the failing one has run
// by then and stays executed, and no undo entry exists to take it back.
TEST_F(CommandMacroTest, AMacroWithAFailingPartIsRefusedAndItsDonePartsStayDone)
{
    auto* macro = new CmdMacro;
    FakeCommand* done = Make("done");
    FakeCommand* failing = Make("failing");
    failing->SetError("part text");
    macro->Add(done);
    macro->Add(failing);
    EXPECT_EQ(manager->Execute(macro), 0);
    EXPECT_EQ(manager->GetUndoCount(), 0);
    EXPECT_EQ(done->IsExecuted(), 1);
    // The part's text is not forwarded; the macro has none.
    EXPECT_TRUE(output.lines.empty());
}

} // namespace
