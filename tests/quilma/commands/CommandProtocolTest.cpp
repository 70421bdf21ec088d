// The command base: its fresh state, the error state, the executed flag, the
// pointers it acts on and its ownership by the reclaimer.

#include "CommandTestSupport.h"

#include "quilma/kernel/QLMProjectEntity.h"

namespace
{

using CommandProtocolTest = CommandTest;

TEST_F(CommandProtocolTest, AFreshCommandIsUndoableUndoneAndFlawless)
{
    PlainCommand command;
    EXPECT_EQ(command.IsExecuted(), 0);
    EXPECT_EQ(command.IsUndoable(), 1);
    EXPECT_EQ(command.GetUpdateViews(), 1);
    EXPECT_EQ(command.HasFailed(), 0);
    EXPECT_TRUE(command.GetErrorText().IsEmpty());
    EXPECT_EQ(command.GetGraphicObject(), nullptr);
    EXPECT_EQ(command.GetEntity(), nullptr);
    EXPECT_EQ(command.GetErrorCode(), 0);
    EXPECT_EQ(command.GetDescription(), CString("<none>"));
    EXPECT_TRUE(command.GetStartedCommands().empty());
    EXPECT_TRUE(command.GetKeptCommands().empty());
}

TEST_F(CommandProtocolTest, EitherErrorSetterMarksTheCommandFailedForGood)
{
    struct Case
    {
        const char* text; // null: SetError not called
        int code;         // -1: SetErrorCode not called
    };
    const Case cases[] = {
        {"Cannot do that", -1},
        {nullptr, 42},
        {"Cannot do that", 42},
        {"", -1}, // an empty text still marks the failure
    };
    for (const Case& c : cases)
    {
        PlainCommand command;
        if (c.text != nullptr)
            command.SetError(c.text);
        if (c.code >= 0)
            command.SetErrorCode(c.code);
        EXPECT_EQ(command.HasFailed(), 1);
        EXPECT_EQ(command.GetErrorText(), CString(c.text != nullptr ? c.text : ""));
        EXPECT_EQ(command.GetErrorCode(), c.code >= 0 ? c.code : 0);
        // A refused command does nothing and never becomes done.
        EXPECT_EQ(command.Execute(), 0);
        EXPECT_EQ(command.IsExecuted(), 0);
    }
}

TEST_F(CommandProtocolTest, FlagsAndPointersReadBackWhatWasSet)
{
    PlainCommand command;
    EXPECT_EQ(command.SetExecuted(), 1);
    EXPECT_EQ(command.IsExecuted(), 1);
    EXPECT_EQ(command.ClearExecuted(), 1);
    EXPECT_EQ(command.IsExecuted(), 0);
    command.SetUndoable(0);
    command.SetUpdateViews(0);
    EXPECT_EQ(command.IsUndoable(), 0);
    EXPECT_EQ(command.GetUpdateViews(), 0);

    QLMProjectEntity entity("E");
    command.SetEntity(&entity);
    EXPECT_EQ(command.GetEntity(), &entity);
    auto* symbol = reinterpret_cast<CObiectGrafic*>(&entity); // only its address is kept
    command.SetGraphicObject(symbol);
    EXPECT_EQ(command.GetGraphicObject(), symbol);

    // A null pointer is an internal error.
    CAssertCapture capture;
    command.SetEntity(nullptr);
    command.SetGraphicObject(nullptr);
    EXPECT_EQ(capture.Count(), 2u);
    EXPECT_TRUE(capture.HasReportFrom("CmdCommand.cpp"));
}

TEST_F(CommandProtocolTest, TheReclaimerOwnsCommandsMadeWithNewOnly)
{
    GarbageCollector* collector = GarbageCollector::GetInstance();
    FakeCommand* heap = Make("heap");
    EXPECT_EQ(collector->GetKind(heap), GarbageCollector::kindVirtual);
    {
        FakeCommand onStack(log, "stack");
        EXPECT_EQ(collector->GetKind(&onStack), -1); // never owned, so not held
    }
    EXPECT_TRUE(log.IsFreed("stack"));

    // Freeing goes through the command's own destructor, once.
    EXPECT_EQ(collector->Free(heap), GarbageCollector::kindVirtual);
    EXPECT_TRUE(log.IsFreed("heap"));
    EXPECT_EQ(collector->Free(heap), 0);

    // One nobody freed is freed at exit; one deleted directly leaves no owned entry.
    Make("left");
    FakeCommand* deleted = Make("deleted");
    delete deleted;
    EXPECT_EQ(collector->GetKind(deleted), GarbageCollector::kindReleased);
    GarbageCollector::Destroy();
    EXPECT_TRUE(log.IsFreed("left"));
}

} // namespace
