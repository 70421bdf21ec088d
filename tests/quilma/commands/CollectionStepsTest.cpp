// The collection types of an ordered end: orderings and multiplicities get
// or create them and delete unused ones; the deletions are kept and undone
// before the opposite step.

#include "ChangeTestSupport.h"

#include "quilma/commands/CmdChgRole.h"
#include "quilma/commands/CollectionTypeSteps.h"
#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMInstantiatedClass.h"

// Checks how CmdChgRole swaps the collection type of a role when its ordering or multiplicity
// changes. This fixture installs steps that write to a log, so the order of calls can be read; the
// second fixture lets the same changes act on real types in a Garbage module. A type deletion
// reaches the manager as a command while the change is running, and it must become part of that
// change and not an undo entry of its own. In the commands used here attribute 25 carries an
// ordering and 27 a multiplicity text.
class CollectionStepsTest : public ChangeTest
{
protected:
    // Getting a type just logs its call, while deleting runs a FakeCommand, which logs a plus when
    // executed and a minus when undone. "delete Set-" therefore means that the deletion was taken
    // back.
    void SetUp() override
    {
        ChangeTest::SetUp();
        CollectionTypeSteps::Steps steps;
        steps.getOrCreate = [this](int ordering, QLMType*) { log.calls.push_back("get " + Kind(ordering)); };
        steps.deleteIfUnused = [this](int ordering, QLMType*)
        {
            // The model hands its type deletion to the manager.
            manager->Execute(new FakeCommand(log, "delete " + Kind(ordering)));
        };
        CollectionTypeSteps::Install(steps);
    }
    void TearDown() override
    {
        // The installed steps hold this fixture's pointer and outlive it unless they are replaced
        // here.
        CollectionTypeSteps::Install({});
        ChangeTest::TearDown();
    }
    // The ordering is used as an index without a check, so it must lie between 0 and 3.
    static std::string Kind(int ordering)
    {
        static const char* const kinds[] = {"none", "Set", "Bag", "Sequence"};
        return kinds[ordering];
    }
    CommandLog log;
};

TEST_F(CollectionStepsTest, TheOldCollectionTypeIsGivenBackBeforeTheOppositeStep)
{
    QLMRole* server = Association()->GetServerRole();
    ASSERT_TRUE(manager->Execute(new CmdChgRole(server, 27, CString("0..n"), manager.get())));
    // A multiplicity of many values gives an unordered end ordering 1 by itself. Nothing is
    // deleted, as ordering 0 had no collection type.
    EXPECT_EQ(server->GetOrdering(), 1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"get Set"}));
    log.calls.clear();

    ASSERT_TRUE(manager->Execute(new CmdChgRole(server, 25, 3, manager.get())));
    EXPECT_EQ(server->GetOrdering(), 3);
    // The new type is fetched before the old one is dropped.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"get Sequence", "delete Set+"}));
    log.calls.clear();

    // Undo gives the Set type back first, then finds it; the Sequence type goes.
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(server->GetOrdering(), 1);
    // The kept deletion is undone first, so the step back to ordering 1 finds the old Set type
    // instead of making a new one. Dropping Sequence is a new deletion, kept for the redo.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"delete Set-", "get Set", "delete Sequence+"}));
    log.calls.clear();
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(server->GetOrdering(), 3);
    // The mirror image: the deletion made by the undo is taken back, Sequence is found again, and
    // Set is deleted anew.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"delete Sequence-", "get Sequence", "delete Set+"}));
    log.calls.clear();

    // Back to one value: the ordering goes with its type; undo restores both.
    ASSERT_TRUE(manager->Execute(new CmdChgRole(server, 27, CString("1"), manager.get())));
    EXPECT_EQ(server->GetOrdering(), 0);
    // Ordering 0 needs no collection type, so there is a deletion but no get.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"delete Sequence+"}));
    log.calls.clear();
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(server->GetOrdering(), 3);
    EXPECT_EQ(server->GetMultiplicityInfo()->GetExpression(), "0..n");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"delete Sequence-", "get Sequence"}));
    // Nothing was left to the lists but the changes themselves.
    EXPECT_EQ(manager->GetUndoCount(), 2);
}

// The end still has a single value. Ordering 0 is what it has already, and 2 needs many values;
// both commands succeed, call no step and leave the stored model the same byte for byte.
TEST_F(CollectionStepsTest, AnOrderingThatCannotApplyChangesNothingAndSucceeds)
{
    QLMRole* server = Association()->GetServerRole();
    const std::vector<BYTE> before = Store();
    for (INT_PTR ordering : {INT_PTR(0), INT_PTR(2)})
    {
        ASSERT_TRUE(manager->Execute(new CmdChgRole(server, 25, ordering, manager.get())));
        EXPECT_EQ(server->GetOrdering(), 0);
    }
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(Store() == before);
}

// The same steps on the project's own collection types: the predefined
// types and a "Garbage" module, which holds the instantiations.
class ModelCollectionStepsTest : public ChangeTest
{
protected:
    // The collection types come from the predefined types, and their instantiations go to the
    // module named Garbage, so both must exist before a role changes.
    void SetUp() override
    {
        ChangeTest::SetUp();
        PredefinedTypesBuilder(*kernel).AddTypes();
        garbageId = kernel->AddTopModule(0);
        Get<QLMModule>(garbageId)->SetName("Garbage");
    }
    // Null slots are skipped. The pointer is returned so that a test can tell the same object from
    // a new one with an equal label.
    QLMInstantiatedClass* Find(const char* label)
    {
        CArray<QLMInstantiatedClass*, QLMInstantiatedClass*>& classes =
            Get<QLMBasicModule>(garbageId)->GetInstantiatedClasses();
        for (INT_PTR i = 0; i < classes.GetSize(); ++i)
        {
            if (classes[i] != nullptr && classes[i]->GetLabel() == label)
                return classes[i];
        }
        return nullptr;
    }
    QLMKERNELID garbageId = 0;
};

TEST_F(ModelCollectionStepsTest, AnOrderingChangeSwapsTheGarbageTypesAndUndoFindsTheOldOneAgain)
{
    QLMRole* server = Association()->GetServerRole();
    ASSERT_TRUE(manager->Execute(new CmdChgRole(server, 27, CString("0..n"), manager.get())));
    QLMInstantiatedClass* set = Find("Set[Item]");
    ASSERT_NE(set, nullptr);
    const std::vector<BYTE> before = Store();
    // Kept for comparing the undone model: StoreAtCounter stores it with this counter value, so a
    // counter that moved on when Sequence was made does not count as a difference.
    const int counter = Project()->GetSerialCounter();
    ASSERT_TRUE(manager->Execute(new CmdChgRole(server, 25, 3, manager.get())));
    EXPECT_EQ(Find("Set[Item]"), nullptr);
    QLMInstantiatedClass* sequence = Find("Sequence[Item]");
    ASSERT_NE(sequence, nullptr);
    const std::vector<BYTE> after = Store();
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(server->GetOrdering(), 1);
        // The same object as before the change, so undo brings the deleted type back and does not
        // build another.
        EXPECT_EQ(Find("Set[Item]"), set);
        EXPECT_EQ(Find("Sequence[Item]"), nullptr);
        EXPECT_TRUE(StoreAtCounter(counter) == before) << Difference(StoreAtCounter(counter), before);
        ASSERT_TRUE(manager->Redo());
        EXPECT_EQ(Find("Set[Item]"), nullptr);
        EXPECT_EQ(Find("Sequence[Item]"), sequence);
        EXPECT_TRUE(Store() == after) << Difference(Store(), after);
    }
    // Two role changes, two entries: the type deletions did not list themselves.
    EXPECT_EQ(manager->GetUndoCount(), 2);
}
