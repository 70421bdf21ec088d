// The kernel's command port: it answers Execute's result, keeps what the
// manager took and frees what it refused; quitting a use is recorded while a
// macro is recorded and otherwise run once and freed.

#include "quilma/commands/KernelCommands.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMMethod.h"
#include "tests/quilma/commands/CommandTestSupport.h"

namespace
{

class KernelCommandsTest : public CommandTest
{
protected:
    // A factory whose every deletion is a fake command answering `result`.
    DeleteCommandFactory Factory()
    {
        DeleteCommandFactory factory;
        factory.deleteAttribute = [this](QLMAttribute*) { return MakeNext(); };
        factory.deleteMethod = [this](QLMMethod*) { return MakeNext(); };
        factory.quitUsing = [this](QLMModule*, QLMKERNELID) { return MakeNext(); };
        return factory;
    }
    FakeCommand* MakeNext()
    {
        FakeCommand* command = Make("c" + std::to_string(++made));
        command->executeResult = result;
        command->description = "delete";
        return command;
    }
    int made = 0;
    int result = 1;
};

TEST_F(KernelCommandsTest, AnswersExecuteKeepsWhatTheManagerTookAndFreesWhatItRefused)
{
    KernelCommands port(*manager, Factory());
    auto* attribute = new QLMAttribute("a");
    auto* method = new QLMMethod("m");
    struct Row
    {
        int result;
        int answer;
        Names undo;
        bool freed;
    };
    const Row rows[] = {
        {1, 1, {"c1"}, false},
        {0, 0, {"c1"}, true},
    };
    for (const Row& row : rows)
    {
        result = row.result;
        EXPECT_EQ(port.DeleteAttribute(attribute), row.answer);
        EXPECT_EQ(UndoNames(), row.undo);
        EXPECT_EQ(log.IsFreed("c" + std::to_string(made)), row.freed);
    }
    // A deletion the factory does not build answers 0 and runs nothing.
    EXPECT_EQ(port.DeleteType(nullptr), 0);
    EXPECT_EQ(port.DeleteModule(nullptr), 0);
    EXPECT_EQ(made, 2);
    result = 1;
    EXPECT_EQ(port.DeleteMethod(method), 1);
    EXPECT_EQ(UndoNames(), (Names{"c1", "c3"}));
}

TEST_F(KernelCommandsTest, QuittingAUseIsRecordedIntoTheMacroOrRunOnceAndFreed)
{
    KernelCommands port(*manager, Factory());
    port.QuitUsing(nullptr, 5);
    EXPECT_EQ(log.calls, (Names{"c1+"}));
    EXPECT_TRUE(log.IsFreed("c1"));
    EXPECT_EQ(manager->GetUndoCount(), 0);

    manager->BeginMacro();
    port.QuitUsing(nullptr, 5);
    CmdMacro* macro = manager->EndMacro();
    ASSERT_NE(macro, nullptr);
    EXPECT_EQ(log.calls, (Names{"c1+"})); // recorded, not run
    EXPECT_FALSE(log.IsFreed("c2"));
    ASSERT_TRUE(manager->Execute(macro));
    EXPECT_EQ(log.calls, (Names{"c1+", "c2+"}));
}

TEST_F(KernelCommandsTest, QuittingAUseWhileACommandRunsBelongsToThatCommand)
{
    KernelCommands port(*manager, Factory());
    FakeCommand* outer = Make("outer");
    outer->onExecute = [&] { port.QuitUsing(nullptr, 5); };
    ASSERT_TRUE(manager->Execute(outer));
    EXPECT_EQ(UndoNames(), (Names{"outer"}));
    EXPECT_EQ(outer->GetStartedCommands().size(), 1u);
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(log.calls, (Names{"outer+", "c1+", "outer-", "c1-"}));
}

} // namespace
