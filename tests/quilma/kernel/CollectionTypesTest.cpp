// The collection templates of the predefined types and the project's
// collection instantiations (Set, Bag, Sequence and Collection of a type).

#include "LibraryTestSupport.h"
#include "ModelTestSupport.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <memory>

namespace
{

// Checks how collection types are generated, looked up, reused and released, on a project whose
// predefined types are built afresh for each test. The fixture keeps the module of templates and a
// module named "Garbage", where the project puts the instances it makes. Tests ask the project for
// a Set, Bag, Sequence or Collection of an element type and compare pointers to tell a reused
// instance from a new one. Deletion is observed through the command port, where this recorder logs
// the class under the word "instance".
class RecordingInstanceCommands : public RecordingCommands
{
public:
    int DeleteInstantiatedClass(QLMInstantiatedClass* cls) override { return Record("instance", cls); }
};

} // namespace

// Shared setting for the tests: the built templates and an empty garbage module.
class CollectionTypesTest : public ModelTest
{
protected:
    // The base set-up must run first because the builder needs the kernel. The garbage module is
    // recognised by its name, so without the SetName call the lookups would return null, as the
    // test that renames it shows.
    void SetUp() override
    {
        ModelTest::SetUp();
        PredefinedTypesBuilder builder(*kernel);
        ASSERT_NE(builder.Build(), 0u);
        collectionTypes = Get<QLMBasicModule>(builder.GetCollectionTypesModule());
        garbageId = kernel->AddTopModule(0);
        Get<QLMModule>(garbageId)->SetName("Garbage");
    }
    // Gives null both when no class has the name and when the class found is not a template.
    QLMTemplateClass* Template(const char* name)
    {
        return dynamic_cast<QLMTemplateClass*>(collectionTypes->FindClassByName(name));
    }
    QLMBasicModule* collectionTypes = nullptr;
    QLMKERNELID garbageId = 0;
};

TEST_F(CollectionTypesTest, TheLibraryHoldsFourTemplatesOfOneArgumentDerivingFromCollection)
{
    ASSERT_NE(collectionTypes, nullptr);
    QLMTemplateClass* collection = Template("Collection");
    ASSERT_NE(collection, nullptr);
    for (const char* name : {"Collection", "Set", "Bag", "Sequence"})
    {
        QLMTemplateClass* generic = Template(name);
        ASSERT_NE(generic, nullptr) << name;
        ASSERT_EQ(generic->GetFormalArguments().GetSize(), 1) << name;
        EXPECT_EQ(generic->GetFormalArguments()[0]->GetName(), CString("T"));
        // Collection is in the list too, so this also checks that a template conforms to itself.
        EXPECT_TRUE(generic->ConformsTo(collection)) << name;
        EXPECT_EQ(Project()->GetCollectionTypesModule(), collectionTypes);
    }
    // Set and Bag both derive from Collection, but siblings do not conform to each other.
    EXPECT_FALSE(Template("Set")->ConformsTo(Template("Bag")));
    // Operations typed for the re-instantiation of their results.
    struct Row
    {
        const char* cls;
        const char* operation;
        const char* type;
    };
    // The last column is the label of the result type in terms of the formal argument T, so that
    // it can follow the element type. Collecting over a Set gives a Bag, since different elements
    // may map to equal values, while a Sequence keeps its order and stays a Sequence.
    const Row rows[] = {
        {"Collection", "size", "Integer"}, {"Collection", "sum", "T"},       {"Collection", "forAll", "Boolean"},
        {"Collection", "iterate", "OclAny"}, {"Set", "select", "Set[T]"},    {"Bag", "reject", "Bag[T]"},
        {"Sequence", "select", "Sequence[T]"}, {"Set", "collect", "Bag[T]"}, {"Sequence", "collect", "Sequence[T]"},
        {"Sequence", "asSet", "Set[T]"},     {"Sequence", "first", "T"},
    };
    for (const Row& row : rows)
    {
        QLMMethodArray& methods = Template(row.cls)->GetMethods();
        QLMMethod* found = nullptr;
        // The loop runs on after a match, so if several methods share the name the last one is
        // examined.
        for (INT_PTR i = 0; i < methods.GetSize(); ++i)
            if (methods[i]->GetName() == row.operation)
                found = methods[i];
        ASSERT_NE(found, nullptr) << row.cls << "::" << row.operation;
        ASSERT_NE(found->GetType(), nullptr);
        EXPECT_EQ(found->GetType()->GetLabel(), CString(row.type)) << row.cls << "::" << row.operation;
        EXPECT_EQ(found->GetVisibility(), 0);
        EXPECT_TRUE(found->IsConst());
    }
}

TEST_F(CollectionTypesTest, OclAnyReachesOclTypeByItsRole)
{
    auto* oclAny = dynamic_cast<QLMClass*>(Project()->GetOclAnyType());
    ASSERT_NE(oclAny, nullptr);
    // The caller owns the returned array, hence the unique_ptr.
    std::unique_ptr<QLMMemberArray> members(oclAny->GetAllMembers());
    QLMRole* role = nullptr;
    for (INT_PTR i = 0; i < members->GetSize(); ++i)
        if (auto* found = dynamic_cast<QLMRole*>((*members)[i]))
            role = found;
    ASSERT_NE(role, nullptr);
    EXPECT_EQ(role->GetName(), CString("oclType"));
    // The role belongs to an association, and its two ends show that the role leads from OclAny to
    // OclType.
    auto* association = dynamic_cast<QLMAssociation*>(role->GetOwner());
    ASSERT_NE(association, nullptr);
    EXPECT_EQ(association->GetSource(), oclAny);
    EXPECT_EQ(association->GetTarget(), Project()->GetOclTypeType());
}

TEST_F(CollectionTypesTest, EachCollectionOfATypeIsMadeOnceInTheGarbageModule)
{
    // Captures assertions for the whole test; the count of 0 at the end proves that none of the
    // lookups raised one.
    CAssertCapture reports;
    QLMType* integer = Project()->GetIntegerType();
    QLMInstantiatedClass* set = Project()->GetSetOf(integer);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetLabel(), CString("Set[Integer]"));
    EXPECT_EQ(set->GetOwner(), Get<QLMBasicModule>(garbageId));
    EXPECT_EQ(set->GetTemplateClass(), Template("Set"));
    EXPECT_NE(set->GetId(), 0u);
    EXPECT_EQ(kernel->GetEntity(set->GetId()), set);
    // Asking again returns the same object, which is what lets callers compare collection types by
    // pointer.
    EXPECT_EQ(Project()->GetSetOf(integer), set);

    // Pointers to members let one loop put the other three getters through the same checks.
    struct Row
    {
        QLMInstantiatedClass* (QLMProject::*get)(QLMType*);
        const char* label;
    };
    const Row rows[] = {
        {&QLMProject::GetBagOf, "Bag[Integer]"},
        {&QLMProject::GetSequenceOf, "Sequence[Integer]"},
        {&QLMProject::GetCollectionOf, "Collection[Integer]"},
    };
    for (const Row& row : rows)
    {
        QLMInstantiatedClass* made = (Project()->*row.get)(integer);
        ASSERT_NE(made, nullptr) << row.label;
        EXPECT_NE(made, set);
        EXPECT_EQ(made->GetLabel(), CString(row.label));
        EXPECT_EQ((Project()->*row.get)(integer), made);
    }
    // A collection of a collection, by its label.
    QLMInstantiatedClass* nested = Project()->GetSetOf(set);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetLabel(), CString("Set[Set[Integer]]"));
    // Five instances: Set, Bag, Sequence and Collection of Integer, and the Set of that Set. The
    // repeated requests added none.
    EXPECT_EQ(Get<QLMBasicModule>(garbageId)->GetInstantiatedClasses().GetSize(), 5);
    EXPECT_EQ(reports.Count(), 0u);
}

TEST_F(CollectionTypesTest, AnInstanceIsFoundByItsLabelWhateverItsHistory)
{
    CAssertCapture reports;
    QLMType* integer = Project()->GetIntegerType();
    QLMType* real = Project()->GetRealType();
    // Made by hand in the garbage module before any lookup: found, not made again.
    auto* byHand =
        Get<QLMInstantiatedClass>(kernel->InstantiateTemplate(garbageId, Template("Set")->GetId()).first);
    ASSERT_NE(byHand, nullptr);
    // The argument is written straight into the array, so the project gets no call that tells it
    // of the change. The label becomes Set[Integer] and the lookup has to find it by that.
    byHand->GetActualArguments()[0] = integer;
    EXPECT_EQ(Project()->GetSetOf(integer), byHand);
    QLMInstantiatedClass* reals = Project()->GetSetOf(real);
    ASSERT_NE(reals, nullptr);
    EXPECT_NE(reals, byHand);
    // Asked again after Set[Real] was made, to show that one element type does not displace the
    // other.
    EXPECT_EQ(Project()->GetSetOf(integer), byHand);
    EXPECT_EQ(Project()->GetSetOf(real), reals);

    // Rebound by hand to the other element: what was remembered for Integer
    // no longer holds, so a Set[Integer] is made; Real keeps its own.
    byHand->GetActualArguments()[0] = real;
    QLMInstantiatedClass* integers = Project()->GetSetOf(integer);
    ASSERT_NE(integers, nullptr);
    EXPECT_NE(integers, byHand);
    EXPECT_EQ(integers->GetLabel(), CString("Set[Integer]"));
    // Two instances now carry the label Set[Real], the rebound one and this one. The one handed
    // out earlier must still be returned.
    EXPECT_EQ(Project()->GetSetOf(real), reals);
    EXPECT_EQ(Project()->GetSetOf(integer), integers);
    EXPECT_EQ(reports.Count(), 0u);
}

TEST_F(CollectionTypesTest, ASetThatTheUserPutElsewhereIsNotReused)
{
    const QLMKERNELID shop = kernel->AddTopModule(0);
    QLMType* integer = Project()->GetIntegerType();
    auto* own = Get<QLMInstantiatedClass>(kernel->InstantiateTemplate(shop, Template("Set")->GetId()).first);
    ASSERT_NE(own, nullptr);
    // Same template and same argument as the set requested below, so only the owning module tells
    // the two apart.
    own->GetActualArguments()[0] = integer;
    ASSERT_EQ(own->GetLabel(), CString("Set[Integer]"));
    QLMInstantiatedClass* set = Project()->GetSetOf(integer);
    ASSERT_NE(set, nullptr);
    EXPECT_NE(set, own);
    EXPECT_EQ(set->GetOwner(), Get<QLMBasicModule>(garbageId));
}

TEST_F(CollectionTypesTest, WithoutAGarbageModuleNothingIsMade)
{
    // After the rename no module is called "Garbage" any more, although the module itself still
    // exists.
    ASSERT_TRUE(Get<QLMModule>(garbageId)->Rename("Kept"));
    CAssertCapture reports;
    EXPECT_EQ(Project()->GetSetOf(Project()->GetIntegerType()), nullptr);
    // Exactly one assertion goes with the null result for a valid element type. A null element
    // type also gives null.
    EXPECT_EQ(reports.Count(), 1u);
    EXPECT_EQ(Project()->GetSetOf(nullptr), nullptr);
}

TEST_F(CollectionTypesTest, ReleasingDeletesThroughTheUndoableCommand)
{
    RecordingInstanceCommands commands;
    kernel->SetCommands(&commands);
    QLMInstantiatedClass* bag = Project()->GetBagOf(Project()->GetRealType());
    ASSERT_NE(bag, nullptr);
    Project()->ReleaseBag(bag);
    // Releasing null is ignored: the log below holds the bag alone.
    Project()->ReleaseSet(nullptr);
    EXPECT_EQ(commands.calls, std::vector<std::string>{"instance Bag[Real]"});
    // The recorder is a local object, so the kernel must let go of it before the test returns.
    kernel->SetCommands(nullptr);
}
