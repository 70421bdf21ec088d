// The clean-up of module uses: type relations release their references once
// per deletion, the last release takes the use and its symbol, a symbol that
// is being deleted keeps its use, and a type that stops being used releases
// its use through one macro run at once.

#include "FacadeTestSupport.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/ObjectDeleter.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMModuleUse.h"

namespace
{

class ObjectDeleterTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        kernel->SetDocuments(&documents);
        NewProject();
        AddBasicTypes();
        a = Module("A");
        b = Module("B");
        client = kernel->AddClass(a, 0, "Client");
        first = kernel->AddClass(b, 0, "First");
        second = kernel->AddClass(b, 0, "Second");
        toFirst = kernel->AddInheritance(client, first);
        toSecond = kernel->AddInheritance(client, second);
        use = toFirst.second;
    }
    void TearDown() override
    {
        kernel->SetDocuments(nullptr);
        kernel->SetCommands(nullptr);
        ModelTest::TearDown();
    }
    QLMKERNELID Module(const char* name)
    {
        const QLMKERNELID id = kernel->AddTopModule(0);
        Get<QLMModule>(id)->Rename(name);
        return id;
    }
    DWORD Count()
    {
        DWORD count = 0;
        Get<QLMModule>(a)->GetReferenceCounts().Lookup(b, count);
        return count;
    }
    bool UseExists() { return Get<QLMModule>(a)->FindUseOf(Get<QLMModule>(b)) != nullptr; }
    std::string Root() { return std::to_string(Project()->GetRootModule()->GetId()); }

    RecordingDocuments documents;
    QLMKERNELID a = 0, b = 0, client = 0, first = 0, second = 0, use = 0;
    QLMIdTuple toFirst, toSecond;
};

TEST_F(ObjectDeleterTest, TheUseAndItsSymbolGoWithTheLastReference)
{
    ASSERT_NE(use, 0u);
    EXPECT_EQ(toSecond.second, use);
    ASSERT_EQ(Count(), 2u);
    documents.openModules.insert(Project()->GetRootModule()->GetId());
    documents.useSymbols.insert(use);

    // Deleting the client: both generalisations release once, the second takes the use.
    ObjectDeleter deleter;
    deleter.RemoveTypeRelations(client);
    // A relation handled again in the same deletion releases nothing more.
    deleter.RemoveTypeRelations(toFirst.first);
    EXPECT_EQ(Count(), 0u);
    EXPECT_FALSE(UseExists());
    EXPECT_EQ(documents.calls,
              (std::vector<std::string>{"delete shapes " + std::to_string(use) + " in " + Root(), "invalidate " + Root()}));
    // The symbol's deletion command deletes the use entity; until then it stays registered.
    EXPECT_NE(kernel->GetEntity(use), nullptr);
}

TEST_F(ObjectDeleterTest, ASymbolBeingDeletedKeepsItsUse)
{
    documents.openModules.insert(Project()->GetRootModule()->GetId());
    documents.useSymbols.insert(use);
    documents.marked.insert(use);
    ObjectDeleter deleter;
    deleter.ReleaseRelationUse(Get<QLMProjectEntity>(toFirst.first));
    EXPECT_EQ(Count(), 1u);
    EXPECT_TRUE(documents.calls.empty());
    deleter.ReleaseRelationUse(Get<QLMProjectEntity>(toSecond.first));
    EXPECT_TRUE(UseExists());
    EXPECT_EQ(documents.calls,
              (std::vector<std::string>{"clear mark " + std::to_string(use), "invalidate " + Root()}));
}

TEST_F(ObjectDeleterTest, WithoutAnOpenDiagramTheUseLeavesTheProject)
{
    ObjectDeleter deleter;
    deleter.RemoveTypeRelations(client);
    EXPECT_FALSE(UseExists());
    EXPECT_EQ(kernel->GetEntity(use), nullptr);
    EXPECT_TRUE(documents.calls.empty());
    // The use is no relation of either module any more.
    EXPECT_EQ(Get<QLMModule>(b)->GetRelations().GetSize(), 0);
}

TEST_F(ObjectDeleterTest, RelationsInsideOneModuleAndOtherEntitiesChangeNothing)
{
    const QLMIdTuple inside = kernel->AddInheritance(second, first);
    EXPECT_EQ(inside.second, 0u);
    ObjectDeleter deleter;
    deleter.ReleaseRelationUse(Get<QLMProjectEntity>(inside.first));
    deleter.ReleaseRelationUse(nullptr);
    deleter.ReleaseRelationUse(Get<QLMProjectEntity>(a));
    deleter.RemoveTypeRelations(0xDEADu);
    EXPECT_EQ(Count(), 2u);
    EXPECT_TRUE(UseExists());
}

TEST_F(ObjectDeleterTest, ATypeThatStopsBeingUsedReleasesThroughOneMacro)
{
    MacroCommands commands;
    kernel->SetCommands(&commands);
    auto* firstClass = Get<QLMType>(first);
    auto* clientClass = Get<QLMProjectEntity>(client);
    firstClass->ReleaseUse(clientClass);
    EXPECT_EQ(Count(), 1u);
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"begin macro", "quit A", "run macro"}));
    firstClass->ReleaseUse(clientClass);
    EXPECT_EQ(Count(), 0u);
    EXPECT_FALSE(UseExists());
    // Nothing counted any more: no release, and a use of its own module releases nothing.
    commands.calls.clear();
    firstClass->ReleaseUse(clientClass);
    Get<QLMType>(second)->ReleaseUse(Get<QLMProjectEntity>(first));
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"begin macro", "run macro", "begin macro", "run macro"}));

    // A macro that was never recorded is an internal check failure.
    struct NoMacro : MacroCommands
    {
        BOOL RunRecordedMacro() override { return FALSE; }
    } broken;
    kernel->SetCommands(&broken);
    CAssertCapture capture;
    firstClass->ReleaseUse(clientClass);
    EXPECT_EQ(capture.Count(), 1u);
}

TEST_F(ObjectDeleterTest, TheGarbageModuleIsNeverReleased)
{
    Get<QLMModule>(Module("Garbage"));
    QLMBasicModule* garbage = Project()->GetGarbageModule();
    ASSERT_NE(garbage, nullptr);
    auto* lost = new QLMSimpleClass("Lost", "", garbage);
    garbage->AddClass(lost);
    Project()->RegisterEntity(lost);
    auto* module = Get<QLMModule>(a);
    module->AddReference(garbage->GetId());
    lost->ReleaseUse(Get<QLMProjectEntity>(client));
    EXPECT_TRUE(module->HasReferencesTo(garbage->GetId()));
}

TEST_F(ObjectDeleterTest, ThePendingMessageIsShownOnceWithTheStopIcon)
{
    OutputApplication shell;
    kernel->SetApplication(&shell);
    ObjectDeleter::ShowPendingMessage(Project());
    EXPECT_TRUE(shell.stops.empty());
    Project()->SetPendingMessage("Some relations stay.");
    ObjectDeleter::ShowPendingMessage(Project());
    ObjectDeleter::ShowPendingMessage(Project());
    EXPECT_EQ(shell.stops, std::vector<std::string>{"Some relations stay."});
    EXPECT_TRUE(Project()->GetPendingMessage().IsEmpty());
    kernel->SetApplication(&application);
}

} // namespace
