// Finding entities by name and kind, the paths that name them, and the
// browser's filter over the kinds.

#include "LibraryTestSupport.h"

#include "quilma/kernel/EntityPath.h"
#include "quilma/kernel/FilterEntitiesVisitor.h"
#include "quilma/kernel/FindVisitor.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMTransition.h"

#include <string>
#include <vector>

namespace
{

// Each result adds one entry to rows and one to ids, so equal indexes describe the same result.
// The identifier is kept apart because it may belong to another entity than the path, as with a
// role.
class RecordingResults : public IFindResults
{
public:
    void AddResult(const CString& path, const CString& kind, QLMKERNELID id) override
    {
        rows.push_back(std::string(path.GetString()) + " [" + kind.GetString() + "]");
        ids.push_back(id);
    }
    std::vector<std::string> rows;
    std::vector<QLMKERNELID> ids;
};

// Works on the small model that BuildShop makes. The case setting of the name match lives outside
// the fixture, so TearDown puts it back even when a test stops at a failed assertion.
class FindTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        BuildShop();
    }
    void TearDown() override
    {
        ResetMatchNameCase();
        ModelTest::TearDown();
    }
    // The visitor holds the address of the local results, so the walk must be over before they go
    // out of scope. The rows are returned; the identifiers stay in last, which holds those of the
    // latest call alone.
    std::vector<std::string> Find(QLMProjectEntity* target, const char* pattern, const char* kind, bool recursive)
    {
        RecordingResults results;
        FindVisitor visitor(pattern, kind, &results, recursive);
        target->Accept(&visitor);
        last = results.ids;
        return results.rows;
    }
    std::vector<QLMKERNELID> last;
};

} // namespace

TEST(MatchNameTest, StarsAtTheEndsCaseAndTheFirstOccurrence)
{
    struct Row
    {
        const char* name;
        const char* pattern;
        int caseSensitive;
        bool matches;
    };
    // An empty pattern or stars alone accept the name. A leading star frees the start and a
    // trailing star the end; without one, the match must touch that end of the name. For "*ab"
    // against "abab" the first "ab" is at 0 and leaves two characters behind it, so the row
    // expects false although the name does end in "ab". For "ab*" against "xabx" the text is found
    // at 1, not at 0, which fails too.
    const Row rows[] = {
        {"Order", "Order", 1, true},
        {"Order", "order", 0, true},
        {"Order", "order", 1, false},
        {"Order", "", 0, true},
        {"Order", "***", 1, true},
        {"Order", "Ord*", 1, true},
        {"Order", "ord*", 0, true},
        {"Order", "ord*", 1, false},
        {"Order", "*der", 1, true},
        {"Orders", "*der", 1, false}, // one more character after the match
        {"Order", "*rde*", 1, true},
        {"Order", "*xyz*", 1, false},
        {"Order", "O*r", 1, false}, // a star inside is a character
        {"O*r", "O*r", 0, true},
        {"abab", "*ab", 1, false}, // only the first occurrence counts
        {"xab", "**ab", 1, true},
        {"abx", "ab**", 1, true},
        {"xabx", "ab*", 1, false},
    };
    for (const Row& row : rows)
    {
        SetMatchNameCase(row.caseSensitive);
        EXPECT_EQ(MatchName(row.name, row.pattern), row.matches) << row.name << " ~ " << row.pattern;
    }
    // A plain TEST has no fixture to restore the setting, so it is done here. The check pins the
    // default at 0, which ignores case.
    ResetMatchNameCase();
    EXPECT_EQ(GetMatchNameCase(), 0);
}

TEST_F(FindTest, KindsNamesAndRecursion)
{
    // An empty kind accepts any kind. A base kind takes in its derived ones: QLMModule finds
    // composed and basic modules, while the brackets in the row name the concrete kind.
    struct Row
    {
        const char* pattern;
        const char* kind;
        bool recursive;
        std::vector<std::string> rows;
    };
    // Rows are compared in the order of the walk, a parent before its contents. "*o*" finds
    // MainModule and Shop but not BasicTypes, which has no "o"; "TOTAL" finds total because case
    // is ignored by default.
    const std::vector<Row> table = {
        {"Order", "", true, {"P/MainModule/Shop/Order [SimpleClass]"}},
        {"*o*", "QLMModule", true, {"P/MainModule [ComposedModule]", "P/MainModule/Shop [BasicModule]"}},
        {"*types", "QLMModule", true, {"P/MainModule/BasicTypes [BasicModule]"}},
        {"MainModule", "QLMModule", true, {"P/MainModule [ComposedModule]"}},
        {"EType1", "QLMStandardType", true, {"P/MainModule/Shop/EType1 [EnumeratedType]"}},
        {"tot*", "QLMAttribute", true, {"P/MainModule/Shop/Order/total [Attribute]"}},
        {"TOTAL", "", true, {"P/MainModule/Shop/Order/total [Attribute]"}},
        {"pay", "QLMMethod", true, {"P/MainModule/Shop/Order/pay [Method]"}},
        {"Order", "QLMAttribute", true, {}},
        // With recursion off the project lists its root module's level only.
        {"*", "QLMClass", false, {}},
        {"MainModule", "", false, {"P/MainModule [ComposedModule]"}},
    };
    for (const Row& row : table)
        EXPECT_EQ(Find(Project(), row.pattern, row.kind, row.recursive), row.rows) << row.pattern << " " << row.kind;
    // Looks at the identifiers left by the table's last row, so the "MainModule" row has to stay
    // last.
    EXPECT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0], kernel->GetRootModule());
}

TEST_F(FindTest, FromAModuleWithoutRecursionItsDirectChildrenOnly)
{
    QLMProjectEntity* shop = kernel->GetEntity(shopId);
    // The starting module lists itself as well as its classes; total lies one level deeper and is
    // left out. Single rows are looked up instead of comparing the whole list, so other children
    // of Shop do not matter.
    const std::vector<std::string> rows = Find(shop, "*", "", false);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "P/MainModule/Shop [BasicModule]"), rows.end());
    EXPECT_NE(std::find(rows.begin(), rows.end(), "P/MainModule/Shop/Order [SimpleClass]"), rows.end());
    EXPECT_EQ(std::find(rows.begin(), rows.end(), "P/MainModule/Shop/Order/total [Attribute]"), rows.end());
    // Recursive: the members too.
    const std::vector<std::string> all = Find(shop, "*", "", true);
    EXPECT_NE(std::find(all.begin(), all.end(), "P/MainModule/Shop/Order/total [Attribute]"), all.end());
}

TEST_F(FindTest, ARoleRowStandsForItsAssociationAndATemplateIsListedOnce)
{
    const QLMKERNELID customer = kernel->AddClass(shopId, 0, "Customer");
    const QLMKERNELID association = kernel->AddAssociation(customer, orderId).first;
    ASSERT_NE(association, 0u);
    auto* link = Get<QLMAssociation>(association);
    link->GetServerRole()->SetName("orders");
    EXPECT_EQ(Find(Project(), "orders", "QLMRole", true),
              std::vector<std::string>{GetEntityPath(link->GetServerRole()).GetString() + std::string(" [Role]")});
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0], association);
    EXPECT_EQ(GetEntityPath(link->GetServerRole()).Right(6), CString("orders"));

    // The second argument 1 gives a template class, where 0 gives the simple ones. List is found
    // with no kind, as QLMClass and as QLMTemplateClass; comparing the whole vector makes a second
    // row for the same class fail.
    const QLMKERNELID list = kernel->AddClass(shopId, 1, "List");
    ASSERT_NE(Get<QLMTemplateClass>(list), nullptr);
    EXPECT_EQ(Find(Project(), "List", "", true), std::vector<std::string>{"P/MainModule/Shop/List [TemplateClass]"});
    EXPECT_EQ(Find(Project(), "List", "QLMClass", true), std::vector<std::string>{"P/MainModule/Shop/List [TemplateClass]"});
    EXPECT_EQ(Find(Project(), "List", "QLMTemplateClass", true),
              std::vector<std::string>{"P/MainModule/Shop/List [TemplateClass]"});
}

TEST_F(FindTest, PathsResolveBackToTheirEntities)
{
    EXPECT_EQ(GetEntityPath(kernel->GetEntity(totalId)), CString("P/MainModule/Shop/Order/total"));
    EXPECT_EQ(FirstPathComponent("a/b/c"), CString("a"));
    EXPECT_EQ(FirstPathComponent("abc"), CString("abc"));
    // The component is cut off in place together with its separator: "a/b" becomes "b". A path
    // without a separator is its own first component, so the next call leaves an empty string.
    CString path = "a/b";
    RemoveFirstPathComponent(path);
    EXPECT_EQ(path, CString("b"));
    RemoveFirstPathComponent(path);
    EXPECT_EQ(path, CString(""));

    const QLMKERNELID list = kernel->AddClass(shopId, 1, "List");
    const QLMKERNELID head = kernel->AddAttributeTyped("head", "int", list);
    struct Row
    {
        std::string path;
        QLMProjectEntity* expected;
    };
    // The null rows each break the path differently: another project's name, a library prefix, a
    // step below an attribute, a name that does not exist, and wrong case. Resolving compares case
    // exactly, unlike a find with the default setting.
    const std::vector<Row> rows = {
        {"P", Project()},
        {"P/MainModule", Project()->GetRootModule()},
        {"P/MainModule/Shop/Order", kernel->GetEntity(orderId)},
        {"P/MainModule/Shop/Order/pay", kernel->GetEntity(payId)},
        {"Q/MainModule", nullptr},
        {"Libraries/P/Shop", nullptr},
        {"P/MainModule/Shop/Order/total/more", nullptr},
        {"P/MainModule/Shop/Nothing", nullptr},
        {"P/mainmodule", nullptr},
        // Below a template class the members resolve as any class's.
        {"P/MainModule/Shop/List/head", kernel->GetEntity(head)},
        {"P/MainModule/Shop/List", kernel->GetEntity(list)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ResolveEntityPath(row.path.c_str()), row.expected) << row.path;
    // Every path a find lists resolves to its row's entity.
    EXPECT_EQ(ResolveEntityPath(GetEntityPath(kernel->GetEntity(head))), kernel->GetEntity(head));
}

TEST_F(FindTest, ARolesPathIsBuiltButNeverResolves)
{
    const QLMKERNELID customer = kernel->AddClass(shopId, 0, "Customer");
    const QLMKERNELID association = kernel->AddAssociation(customer, orderId).first;
    QLMRole* role = Get<QLMAssociation>(association)->GetClientRole();
    role->SetName("buyer");
    // The path starts at the project like other model paths, yet resolving it gives null. Whoever
    // needs the entity behind a role's row has to go by the row's identifier, which is the
    // association's.
    const CString path = GetEntityPath(role);
    EXPECT_EQ(FirstPathComponent(path), CString("P"));
    EXPECT_EQ(ResolveEntityPath(path), nullptr);
}

TEST_F(FindTest, FilterHidesKindsAndEverythingBelowThem)
{
    const QLMKERNELID customer = kernel->AddClass(shopId, 0, "Customer");
    const QLMKERNELID association = kernel->AddAssociation(customer, orderId).first;
    const QLMKERNELID garbage = kernel->AddTopModule(0);
    // The rows below expect this module to be hidden even with no flag set.
    Get<QLMModule>(garbage)->SetName("Garbage");
    const QLMKERNELID list = kernel->AddClass(shopId, 1, "List");
    struct Row
    {
        int flag; // -1: none set
        QLMKERNELID id;
        bool shown;
    };
    // Hiding works down the chain of owners. kFilterModules hides total, whose chain runs through
    // Order to Shop, but leaves the project, which stands above the modules. Hiding attributes
    // leaves pay, which is only a sibling of total.
    const Row rows[] = {
        {-1, orderId, true},
        {-1, totalId, true},
        {-1, garbage, false},
        {-1, association, true},
        {kFilterClasses, orderId, false},
        {kFilterClasses, totalId, false},
        {kFilterClasses, shopId, true},
        {kFilterAttributes, totalId, false},
        {kFilterAttributes, payId, true},
        {kFilterMethods, payId, false},
        {kFilterModules, totalId, false},
        {kFilterModules, Project()->GetId(), true},
        {kFilterStandardTypes, enumId, false},
        {kFilterTypeRelations, association, false},
        {kFilterTemplateClasses, list, false},
        {kFilterTemplateClasses, orderId, true},
        // A template class is judged by its own flag only.
        {kFilterClasses, list, true},
    };
    for (const Row& row : rows)
    {
        // The flags start anew for each row, so a kind hidden by one row does not carry over. The
        // value -1 is no index and must not reach the array.
        BrowserFilterFlags flags;
        if (row.flag >= 0)
            flags.hidden[row.flag] = TRUE;
        FilterEntitiesVisitor filter(&flags);
        EXPECT_EQ(filter.Passes(kernel->GetEntity(row.id)), row.shown) << row.flag << " " << row.id;
    }
}

// A model whose owners lead round in a circle (only a damaged file makes
// one): the filter and the path end, on the stack they were given.
TEST_F(FindTest, OwnersInACircleEndTheFilterAndThePath)
{
    auto* shop = Get<QLMModule>(shopId);
    auto* order = Get<QLMClass>(orderId);
    QLMProjectEntity* root = shop->GetOwner();
    // Order belongs to Shop, so the chain from total now runs Order, Shop, Order, Shop and never
    // reaches the project.
    shop->SetOwner(order);
    BrowserFilterFlags flags;
    FilterEntitiesVisitor filter(&flags);
    // No kind in the circle is hidden, so the entity passes. Once modules are hidden, the same
    // chain meets Shop and the entity is refused.
    EXPECT_TRUE(filter.Passes(kernel->GetEntity(totalId)));
    flags.hidden[kFilterModules] = TRUE;
    EXPECT_FALSE(filter.Passes(kernel->GetEntity(totalId)));
    const CString path = GetEntityPath(kernel->GetEntity(totalId));
    // "Shop/Order/total" is 16 characters, and each further round puts another 11, "Shop/Order/",
    // in front. More than 100000 characters thus means over nine thousand rounds before the path
    // ends, so a much lower limit on the depth would fail the next check.
    EXPECT_EQ(path.Right(16), CString("Shop/Order/total"));
    EXPECT_GT(path.GetLength(), 100000);
    shop->SetOwner(root);
    EXPECT_EQ(GetEntityPath(kernel->GetEntity(totalId)), CString("P/MainModule/Shop/Order/total"));
}

TEST_F(FindTest, ScenariosTheirInstancesAndLinksAreFoundAndFiltered)
{
    const QLMKERNELID scenario = kernel->AddObjectScenario(shopId);
    const QLMKERNELID object = kernel->AddObject(scenario);
    const QLMKERNELID other = kernel->AddObject(scenario);
    const QLMKERNELID link = kernel->AddInstanceLink(object, other);
    Get<QLMProjectEntity>(link)->Rename("Link1");
    struct FindRow
    {
        const char* pattern;
        const char* kind;
        std::vector<std::string> rows;
    };
    // An object is listed as Object but found under its base kind QLMInstance. A link is no
    // instance, so the same name under that kind gives no row. The link's path runs through its
    // scenario, not through either object.
    const std::vector<FindRow> found = {
        {"ObjectScenario*", "", {"P/MainModule/Shop/ObjectScenario1 [ObjectScenario]"}},
        {"Object1", "QLMInstance", {"P/MainModule/Shop/ObjectScenario1/Object1 [Object]"}},
        {"Link1", "QLMInstanceLink", {"P/MainModule/Shop/ObjectScenario1/Link1 [InstanceLink]"}},
        {"Link1", "QLMInstance", {}},
    };
    for (const FindRow& row : found)
        EXPECT_EQ(Find(Project(), row.pattern, row.kind, true), row.rows) << row.pattern << " " << row.kind;

    struct FilterRow
    {
        int flag; // -1: none set
        QLMKERNELID id;
        bool shown;
    };
    // Objects and links both hang below the scenario, so hiding scenarios hides all three. Hiding
    // links leaves the objects, and the module flag reaches the link from two levels up.
    const FilterRow filtered[] = {
        {-1, scenario, true},
        {-1, link, true},
        {kFilterObjectScenarios, scenario, false},
        {kFilterObjectScenarios, object, false},
        {kFilterObjectScenarios, link, false},
        {kFilterInstanceLinks, link, false},
        {kFilterInstanceLinks, object, true},
        {kFilterInstances, object, false},
        {kFilterModules, link, false},
    };
    for (const FilterRow& row : filtered)
    {
        BrowserFilterFlags flags;
        if (row.flag >= 0)
            flags.hidden[row.flag] = TRUE;
        FilterEntitiesVisitor filter(&flags);
        EXPECT_EQ(filter.Passes(kernel->GetEntity(row.id)), row.shown) << row.flag << " " << row.id;
    }
}

namespace
{

// Order's chart (State1 with State2 inside, a transition from State1 to
// State3) and
// Shop's use-case model (an actor communicating with a use case).
class ChartAndUseCaseFindTest : public FindTest
{
protected:
    // States are named in the order of creation: outer is State1, inner State2, sibling State3.
    // The region must be added to outer before inner moves into region 0. A failed ASSERT here
    // ends SetUp and skips the test body, so the tests use the pointers unchecked.
    void SetUp() override
    {
        FindTest::SetUp();
        auto* order = Get<QLMClass>(orderId);
        outer = order->CreateState(0);
        Project()->RegisterEntity(outer);
        outer->AddNewRegion();
        inner = order->CreateState(0);
        Project()->RegisterEntity(inner);
        ASSERT_TRUE(inner->MoveToRegion(outer, 0));
        QLMConcreteState* sibling = order->CreateState(0);
        Project()->RegisterEntity(sibling);
        QLMTransition* transition = outer->CreateTransitionTo(sibling);
        ASSERT_NE(transition, nullptr);
        transition->SetName("T1");
        transitionId = Project()->RegisterEntity(transition);
        // The actor and the use case need the model's identifier, and the relation needs both of
        // theirs, which fixes the order of these calls.
        modelId = kernel->AddUseCaseModule(shopId);
        actorId = kernel->AddActor("Clerk", modelId);
        useCaseId = kernel->AddUseCase("Checkout", modelId);
        relationId = kernel->AddCommunicates("Communicates1", actorId, useCaseId);
        ASSERT_NE(relationId, QLMKERNELID(0));
    }
    QLMConcreteState* outer = nullptr;
    QLMConcreteState* inner = nullptr;
    QLMKERNELID transitionId = 0;
    QLMKERNELID modelId = 0;
    QLMKERNELID actorId = 0;
    QLMKERNELID useCaseId = 0;
    QLMKERNELID relationId = 0;
};

} // namespace

TEST_F(ChartAndUseCaseFindTest, StatesTransitionsAndUseCaseKindsAreFoundOnceAndTheirPathsResolve)
{
    // The doubled "Order" is the class followed by its top state, which carries the same name. The
    // transition is placed below that top state, not below State1, where it starts.
    const std::string transitionRow = "P/MainModule/Shop/Order/Order/T1 [Transition]";
    struct Row
    {
        const char* pattern;
        const char* kind;
        std::vector<std::string> rows;
    };
    // The walk goes into a state before its next sibling, so State2 comes ahead of State3.
    // Machine1 appears twice because the top state and State1 each have a region of that name,
    // told apart by the path alone.
    const std::vector<Row> table = {
        {"Order", "QLMConcreteState", {"P/MainModule/Shop/Order/Order [ConcreteState]"}},
        {"State*", "",
         {"P/MainModule/Shop/Order/Order/Machine1/State1 [ConcreteState]",
          "P/MainModule/Shop/Order/Order/Machine1/State1/Machine1/State2 [ConcreteState]",
          "P/MainModule/Shop/Order/Order/Machine1/State3 [ConcreteState]"}},
        {"Machine*", "QLMOrtogonalStateMachine",
         {"P/MainModule/Shop/Order/Order/Machine1 [OrtogonalStateMachine]",
          "P/MainModule/Shop/Order/Order/Machine1/State1/Machine1 [OrtogonalStateMachine]"}},
        // Reached from the class and from both its states, listed once.
        {"t1", "QLMTransition", {transitionRow}},
        {"*", "QLMUseCaseModule", {"P/MainModule/Shop/UseCaseModule [UseCaseModule]"}},
        {"clerk", "QLMActor", {"P/MainModule/Shop/UseCaseModule/Clerk [Actor]"}},
        {"Check*", "QLMUseCase", {"P/MainModule/Shop/UseCaseModule/Checkout [UseCase]"}},
        {"Comm*", "QLMRelation", {"P/MainModule/Shop/UseCaseModule/Communicates1 [UseCaseCommunicates]"}},
    };
    for (const Row& row : table)
        EXPECT_EQ(Find(Project(), row.pattern, row.kind, true), row.rows) << row.pattern << " " << row.kind;

    // Without recursion a state lists its regions and transitions only.
    EXPECT_EQ(Find(outer, "*", "", false),
              (std::vector<std::string>{"P/MainModule/Shop/Order/Order/Machine1/State1 [ConcreteState]",
                                        "P/MainModule/Shop/Order/Order/Machine1/State1/Machine1 [OrtogonalStateMachine]",
                                        transitionRow}));

    // The region in this list is the Machine1 inside State1, so resolving has to follow the whole
    // path and not stop at the first Machine1 it meets.
    for (QLMKERNELID id : {outer->GetId(), inner->GetId(), inner->GetRegion()->GetId(), transitionId, modelId,
                           actorId, useCaseId, relationId})
    {
        QLMProjectEntity* entity = kernel->GetEntity(id);
        EXPECT_EQ(ResolveEntityPath(GetEntityPath(entity)), entity) << GetEntityPath(entity).GetString();
    }
}

TEST_F(ChartAndUseCaseFindTest, EachKindHasItsFlagAndAHiddenOwnerHidesWhatIsBelow)
{
    struct Row
    {
        int flag; // -1: none set
        QLMKERNELID id;
        bool shown;
    };
    // Hiding goes down through the chart and the use-case model alike. The class flag hides
    // State2, whose chain runs through State1 and the top state to Order, and the state machine
    // flag hides it because it lies in a region. Sibling kinds are independent: hiding actors
    // leaves the use case, and hiding relations leaves the actor.
    const Row rows[] = {
        {-1, outer->GetId(), true},
        {-1, transitionId, true},
        {-1, modelId, true},
        {-1, relationId, true},
        {kFilterConcreteStates, outer->GetId(), false},
        {kFilterConcreteStates, inner->GetId(), false},
        // The top state holds the transitions.
        {kFilterConcreteStates, transitionId, false},
        {kFilterStateMachines, inner->GetRegion()->GetId(), false},
        {kFilterStateMachines, inner->GetId(), false},
        {kFilterTransitions, transitionId, false},
        {kFilterTransitions, outer->GetId(), true},
        {kFilterClasses, inner->GetId(), false},
        {kFilterUseCaseModules, modelId, false},
        {kFilterUseCaseModules, actorId, false},
        {kFilterActors, actorId, false},
        {kFilterActors, useCaseId, true},
        {kFilterUseCases, useCaseId, false},
        {kFilterRelations, relationId, false},
        {kFilterRelations, actorId, true},
        {kFilterModules, useCaseId, false},
    };
    for (const Row& row : rows)
    {
        BrowserFilterFlags flags;
        if (row.flag >= 0)
            flags.hidden[row.flag] = TRUE;
        FilterEntitiesVisitor filter(&flags);
        EXPECT_EQ(filter.Passes(kernel->GetEntity(row.id)), row.shown) << row.flag << " " << row.id;
    }
}

TEST_F(LibraryTest, LibraryPathsDropTheRootModuleAndTheLibrariesAreSearchedInOrder)
{
    WriteLibrary(Path("Lib.prj"), "Lib", {"Point", "Line"});
    WriteLibrary(Path("MainModuleLib.prj"), "MainModuleLib", {"Dot"});
    NewProject("P");
    Library* library = manager.OpenLibrary(Path("Lib.prj").c_str(), 0);
    ASSERT_NE(library, nullptr);
    Library* odd = manager.OpenLibrary(Path("MainModuleLib.prj").c_str(), 0);
    ASSERT_NE(odd, nullptr);
    QLMProjectEntity* point = kernel->GetEntity(library->FindClassByName("Point"));
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(GetEntityPath(point), CString("Libraries/Lib/Shapes/Point"));
    // A library whose name holds "MainModule" loses that occurrence (and the
    // character after it) instead.
    QLMProjectEntity* dot = kernel->GetEntity(odd->FindClassByName("Dot"));
    // The full path would be Libraries/MainModuleLib/MainModule/Shapes/Dot. Cutting the first
    // "MainModule" and one character after it takes "MainModuleL" and leaves "ib", while the real
    // root module stays in the path.
    EXPECT_EQ(GetEntityPath(dot), CString("Libraries/ib/MainModule/Shapes/Dot"));
    EXPECT_EQ(ResolveEntityPath(GetEntityPath(point)), nullptr);

    // The libraries are searched root module by root module.
    RecordingResults results;
    FindVisitor visitor("*", "QLMClass", &results, true);
    manager.Accept(&visitor);
    EXPECT_EQ(results.rows, (std::vector<std::string>{"Libraries/Lib/Shapes/Point [SimpleClass]",
                                                      "Libraries/Lib/Shapes/Line [SimpleClass]",
                                                      "Libraries/ib/MainModule/Shapes/Dot [SimpleClass]"}));
    // Without recursion the first library's root module lists itself and its
    // level; the second lists itself and hands on nothing.
    RecordingResults flat;
    FindVisitor shallow("*", "", &flat, false);
    manager.Accept(&shallow);
    // The first root module's own path ends in "Lib/": the cut takes its name, nothing follows it,
    // and the slash before it stays.
    EXPECT_EQ(flat.rows, (std::vector<std::string>{"Libraries/Lib/ [ComposedModule]", "Libraries/Lib/Shapes [BasicModule]",
                                                   "Libraries/ib/MainModule [ComposedModule]"}));
}
