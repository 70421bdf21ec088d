// Multiplicities of roles, the qualifier structure, dependency ordering, the
// cycle check of modules and classes, counts after refreshes and how often a
// deep hierarchy rebuilds its inherited members.

#include "ModelTestSupport.h"

#include "quilma/kernel/DependencySort.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMRole.h"

#include <random>

namespace
{

// Fixture for the tests that need a project. The Multiplicity and DependencySort tests do without
// it, as they work on loose roles and plain pointers.
class ModuleUseTest : public ModelTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the calls after it already work on what it
        // prepares.
        ModelTest::SetUp();
        NewProject();
        AddBasicTypes();
    }
    QLMKERNELID Module(const char* name)
    {
        // AddTopModule takes no name, so the module is made first and renamed afterwards. Tests
        // keep the id and fetch the object when they need it.
        const QLMKERNELID id = kernel->AddTopModule(0);
        Get<QLMModule>(id)->Rename(name);
        return id;
    }
    QLMClass* C(QLMKERNELID id) { return Get<QLMClass>(id); }
};

TEST(Multiplicity, ParseMultiplicityAndSingleValues)
{
    // The number and the single-value answer are checked separately because one does not follow
    // from the other: "0..1" and "0..*" both give 0, yet only the second counts as single. Empty
    // text behaves like text that is no multiplicity.
    struct Row
    {
        const char* text;
        int number;
        BOOL single;
    };
    // "*" multiplies and "n" or "m" is unbounded: "0..*" is no multiplicity.
    for (const Row& row : {Row{"1", 1, TRUE}, Row{"1..1", 1, TRUE}, Row{"0..1", 0, FALSE}, Row{"5", 5, FALSE},
                           Row{"1..5", 5, FALSE}, Row{"1..n", 0, FALSE}, Row{"0..m", 999999, FALSE},
                           Row{"2*3", 3, FALSE}, Row{"0..*", 0, TRUE}, Row{"", 0, TRUE}})
    {
        EXPECT_EQ(ParseMultiplicity(CString(row.text)), row.number) << row.text;
        // A new role for each row, so no earlier text of the same role can influence the answer.
        QLMRole role;
        role.GetMultiplicityInfo()->SetExpression(row.text);
        EXPECT_EQ(role.IsSingleValued(), row.single) << row.text;
    }
}

// Asked again and again as its text changes, a role answers for the text it
// holds now (answers are remembered per text, never per role).
TEST(Multiplicity, ARoleAnswersForItsTextAsItChanges)
{
    QLMRole role;
    QLMRole other;
    // The list comes back to "1" and "0..n" after other texts, so answers remembered from earlier
    // rounds are used again and must still fit.
    for (const char* text : {"1", "0..n", "1", "1..5", "0..n", "1..1", "0..1", "1"})
    {
        role.GetMultiplicityInfo()->SetExpression(text);
        // The second role is set to a many-valued text between setting the first and asking it,
        // which would expose an answer that leaked from one role to another.
        other.GetMultiplicityInfo()->SetExpression("0..n");
        const BOOL single = CString(text) == "1" || CString(text) == "1..1";
        EXPECT_EQ(role.IsSingleValued(), single) << text;
        // Asked a second time with nothing changed, so the remembered answer is compared as well
        // as the first one.
        EXPECT_EQ(role.IsSingleValued(), single) << text;
        EXPECT_FALSE(other.IsSingleValued()) << text;
    }
}

TEST(Multiplicity, SetMultiplicityAnswersAndMessages)
{
    // The parser's words, then the form it takes ("*" is not "many" there).
    const char* const kSyntaxError =
        "Multiplicity: syntax error (expected numbers and ranges separated by commas, such as \"1\", \"0..1\", "
        "\"1..n\" or \"0..2, 5\": \"n\" or \"m\" stands for many, and \"*\" multiplies, as in \"2*3\")";
    struct Row
    {
        // What the role is set to before the text is offered. Both matter: "1" is refused on a
        // role that is not navigable, and gives 1 with ordering 0 but 3 with ordering 1.
        int navigable;
        int ordering;
        const char* text;
        int result;
        const char* message;
    };
    // A result of 0 means refused and comes with a message; any other result means accepted, with
    // an empty message. In the first row the text itself is valid, so the refusal can only come
    // from navigability. In "1..3, 2..4" the ranges share 2 and 3.
    for (const Row& row :
         {Row{0, 0, "1", 0, "Can't specify multiplicity for a nonnavigable association."},
          Row{1, 0, "1..", 0, kSyntaxError},
          Row{1, 0, "1..*", 0, kSyntaxError},
          Row{1, 0, "*", 0, kSyntaxError},
          Row{1, 0, "1..3, 2..4", 0, "Multiplicity: Overlapping ranges error"},
          Row{1, 0, "0", 0, "You can't have multiplicty zero!"}, Row{1, 0, "1..n", 2, ""},
          Row{1, 1, "1", 3, ""}, Row{1, 0, "1", 1, ""}, Row{1, 3, "0..n", 1, ""}})
    {
        QLMRole role;
        role.SetNavigable(row.navigable);
        role.SetOrdering(row.ordering);
        // Written straight into the multiplicity, past the check, as a marker: a refused text must
        // leave "old" in place, and an accepted one must replace it.
        role.GetMultiplicityInfo()->SetExpression("old");
        CString message;
        EXPECT_EQ(role.SetMultiplicity(row.text, message), row.result) << row.text;
        EXPECT_EQ(message, CString(row.message)) << row.text;
        EXPECT_EQ(role.GetMultiplicityInfo()->GetExpression(), CString(row.result != 0 ? row.text : "old"));
    }
}

TEST_F(ModuleUseTest, QualifierStructureAndFriendDeclarations)
{
    const QLMKERNELID shop = Module("Shop");
    const QLMKERNELID a = kernel->AddClass(shop, 0, "A");
    const QLMKERNELID b = kernel->AddClass(shop, 0, "B");
    // AddAssociation returns a pair whose first part is the id of the association.
    auto* association = Get<QLMAssociation>(kernel->AddAssociation(a, b).first);
    QLMRole* role = association->GetServerRole();
    auto* first = new QLMParameter("a", "", role);
    first->SetType(C(a));
    role->AddParameter(first);
    CString text;
    // Two results at once: the struct's name is returned, while its source text goes into the
    // argument. With one qualifier the whole text is compared, tabs included.
    EXPECT_EQ(role->GenerateQualifierClass(text), CString("QualifierClass"));
    EXPECT_EQ(text, CString("struct QualifierClass{\n\t\tA\ta;\n\t\tbool operator<(const QualifierClass& src)\n"
                            "\t\t{\n\t\t\treturn a<src.a;\n\t\t};\n\t};\n"));
    EXPECT_FALSE(role->HasSeveralQualifiers());
    auto* second = new QLMParameter("b", "", role);
    second->SetType(C(b));
    role->AddParameter(second);
    EXPECT_TRUE(role->HasSeveralQualifiers());
    // Emptied so that the searches below can only match what the second call wrote.
    text.Empty();
    role->GenerateQualifierClass(text);
    // With two qualifiers only the parts that change are searched for; Find gives -1 when the text
    // is absent. Members appear in the order in which the parameters were added.
    EXPECT_NE(text.Find("A\ta;\n\t\tB\tb;"), -1);
    EXPECT_NE(text.Find("return a<src.a && b<src.b;"), -1);

    // Friends: both roles navigable and a far role of several values.
    CString friends;
    // Asked once before the client role is changed, to show that nothing is appended until the
    // conditions hold.
    association->AppendFriendDeclaration(friends, C(a));
    EXPECT_EQ(friends, CString(""));
    association->GetClientRole()->SetNavigable(1);
    association->GetClientRole()->GetMultiplicityInfo()->SetExpression("5");
    association->AppendFriendDeclaration(friends, C(a));
    // The declaration is generated for A, so the friend it names is the class at the other end, B.
    EXPECT_EQ(friends, CString("\nfriend class B;"));
}

// The ordering exactly as the steps describe it, for comparison.
bool ReferenceSort(std::vector<int>& elements, const std::vector<std::vector<bool>>& depends)
{
    // Slow but plain: it rescans everything for each element taken. On success the elements are
    // replaced by the sorted ones; on failure by those still waiting for something.
    const int n = int(elements.size());
    auto pred = [&](int a, int b) { return bool(depends[std::size_t(a)][std::size_t(b)]); };
    // For each position, how many elements of the input it still waits for. An element that
    // depends on itself waits for itself and so can never be taken.
    std::vector<int> count(std::size_t(n), 0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            count[std::size_t(i)] += pred(elements[std::size_t(i)], elements[std::size_t(j)]) ? 1 : 0;
    std::vector<int> result;
    // Every round takes one element or returns. With 0 depending on 2 and input 0, 1, 2 the counts
    // are 1, 0, 0: it takes 1, then 2, which frees 0, and the result is 1, 2, 0.
    for (;;)
    {
        int found = -1;
        for (int i = 0; i < n; ++i)
        {
            // The lookup in the result goes by value, so a repeated element is taken only once.
            // For input 0, 0 without dependencies the second 0 is never taken, and the sort fails
            // with nothing left over.
            if (count[std::size_t(i)] == 0 &&
                std::find(result.begin(), result.end(), elements[std::size_t(i)]) == result.end())
            {
                // Stopping at the first free element keeps the input order among elements that do
                // not depend on each other.
                found = i;
                break;
            }
        }
        if (found < 0)
        {
            // Only elements with a count above zero are reported: those in a cycle and those
            // waiting behind one. Elements already taken are dropped from the list.
            std::vector<int> left;
            for (int i = 0; i < n; ++i)
                if (count[std::size_t(i)] != 0)
                    left.push_back(elements[std::size_t(i)]);
            elements = left;
            return false;
        }
        result.push_back(elements[std::size_t(found)]);
        // Frees one wait per element taken. A dependency that stands twice in the input was
        // counted twice but is released once, so its dependents stay blocked.
        for (int k = 0; k < n; ++k)
            if (pred(elements[std::size_t(k)], elements[std::size_t(found)]))
                --count[std::size_t(k)];
        if (int(result.size()) == n)
        {
            elements = result;
            return true;
        }
    }
}

// Global because DependencySort is given a plain function, which cannot carry the table along.
// Each case must refill it before sorting.
std::vector<std::vector<bool>> g_depends;
// Only the addresses are used: an element's number is its distance from the start of the array.
// Numbers must therefore stay below 16, which is also the size of the table.
int g_values[16];
bool DependsByTable(int* a, int* b)
{
    return g_depends[std::size_t(a - g_values)][std::size_t(b - g_values)];
}

std::vector<int> Sorted(std::vector<int> input, bool& ok)
{
    // Numbers become pointers for the sort, which works in place, and are turned back afterwards.
    // After a failed sort the array holds the elements that could not be placed.
    CArray<int*, int*> array;
    for (int i : input)
        array.Add(&g_values[i]);
    ok = DependencySort(array, &DependsByTable);
    std::vector<int> out;
    for (int i = 0; i < int(array.GetSize()); ++i)
        out.push_back(int(array[i] - g_values));
    return out;
}

TEST(DependencySort, EdgeCasesAndRandomInputs)
{
    struct Row
    {
        std::vector<std::pair<int, int>> edges; // a depends on b
        std::vector<int> input;
        bool ok;
        std::vector<int> output;
    };
    // In the third row 2 is free and gets taken, so only the pair 0 and 1, which wait for each
    // other, is left. An empty input succeeds.
    for (const Row& row : {Row{{{0, 2}}, {0, 1, 2}, true, {1, 2, 0}}, Row{{{0, 1}, {1, 0}}, {0, 1}, false, {0, 1}},
                           Row{{{0, 1}, {1, 0}}, {0, 1, 2}, false, {0, 1}}, Row{{{0, 0}}, {0}, false, {0}},
                           Row{{}, {}, true, {}}, Row{{}, {0, 0}, false, {}}})
    {
        // The whole table is cleared, so dependencies from the previous row cannot leak in.
        g_depends.assign(16, std::vector<bool>(16, false));
        for (auto [a, b] : row.edges)
            g_depends[std::size_t(a)][std::size_t(b)] = true;
        bool ok = false;
        EXPECT_EQ(Sorted(row.input, ok), row.output);
        EXPECT_EQ(ok, row.ok);
    }

    // A fixed seed, and plain remainders instead of a library distribution, give the same inputs
    // on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round)
    {
        // From 1 to 10 elements, so the numbers fit the table and the input is never empty.
        const int n = 1 + int(random() % 10);
        g_depends.assign(16, std::vector<bool>(16, false));
        // About one pair in seven is a dependency, but a self-dependency is four times rarer,
        // since one of those in the input is enough to make the sort fail.
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b)
                g_depends[std::size_t(a)][std::size_t(b)] = random() % 7 == 0 && (a != b || random() % 4 == 0);
        std::vector<int> input;
        for (int i = 0; i < n; ++i)
            input.push_back(int(random() % (n + 1)) % n);
        // A copy, because ReferenceSort overwrites its argument and the same input is needed for
        // both sorts under test.
        std::vector<int> expected = input;
        const bool expectedOk = ReferenceSort(expected, g_depends);
        bool ok = false;
        EXPECT_EQ(Sorted(input, ok), expected) << "round " << round;
        EXPECT_EQ(ok, expectedOk) << "round " << round;

        // The heap form from dependency lists gives the same.
        CArray<int*, int*> array;
        for (int i : input)
            array.Add(&g_values[i]);
        const bool listed = DependencySortBy(array,
                                             [](int* a, std::vector<int*>& out)
                                             {
                                                 // Lists every direct dependency, including elements
                                                 // that are not in the input. Those must not hold
                                                 // anything back, as ReferenceSort counts only what
                                                 // the input holds.
                                                 for (int b = 0; b < 16; ++b)
                                                     if (g_depends[std::size_t(a - g_values)][std::size_t(b)])
                                                         out.push_back(&g_values[b]);
                                             });
        std::vector<int> got;
        for (int i = 0; i < int(array.GetSize()); ++i)
            got.push_back(int(array[i] - g_values));
        EXPECT_EQ(got, expected) << "round " << round;
        EXPECT_EQ(listed, expectedOk) << "round " << round;
    }
}

TEST_F(ModuleUseTest, TheCycleCheckOrdersModulesOrNamesThem)
{
    const QLMKERNELID first = Module("First");
    Module("Second");
    const QLMKERNELID third = Module("Third");
    const QLMKERNELID x = kernel->AddClass(first, 0, "X");
    const QLMKERNELID z = kernel->AddClass(third, 0, "Z");
    kernel->AddAttribute("z", z, x); // First holds a Z by value: after Third
    // Inheritance points the same way as the attribute, from First to Third, so it adds a second
    // dependency but no cycle.
    kernel->AddInheritance(x, z);
    QLMComposedModule* root = Project()->GetRootModule();
    SCheckResultArray report;
    // Besides filling the report, a check that finds no cycle leaves the submodules sorted, and
    // the later expectations depend on that order.
    root->CheckCycles(report);
    EXPECT_EQ(report.GetSize(), 0);
    std::vector<CString> order;
    for (int i = 0; i < int(root->GetSubModules().GetSize()); ++i)
        order.push_back(root->GetSubModules()[i]->GetName());
    // First was made before the others but waits for Third, so Second and Third move ahead of it
    // and otherwise keep their order.
    EXPECT_EQ(order, (std::vector<CString>{"BasicTypes", "Second", "Third", "First"}));

    // Z holds an X by value too: a cycle between the modules and between the classes.
    const QLMKERNELID w = kernel->AddClass(third, 0, "W");
    kernel->AddAttribute("x", x, z);
    kernel->AddAttribute("w", w, z);
    // CheckCycles adds to the report it is given, so it is cleared between checks unless the test
    // wants to see that nothing was added.
    report.RemoveAll();
    // Set to a nonzero value so that the 0 expected afterwards must have been written by the
    // check.
    Project()->SetValue1(1);
    root->CheckCycles(report);
    EXPECT_EQ(Project()->GetValue1(), 0);
    // A heading of kind 3, then one line for each module left unsorted. Second and BasicTypes are
    // not in the cycle and so are not named; Third precedes First, as the earlier check placed
    // them.
    ASSERT_EQ(report.GetSize(), 3);
    EXPECT_EQ(report[0].kind, 3);
    EXPECT_EQ(report[0].text,
              CString("There are one or more cycles in the expanded client relationship possibly involving the modules:"));
    EXPECT_EQ(report[1].kind, 1);
    EXPECT_EQ(report[1].text, CString("     Third"));
    EXPECT_EQ(report[1].entity, third);
    EXPECT_EQ(report[2].text, CString("     First"));

    Get<QLMModule>(third)->CheckCycles(report); // W is free; Z is in no cycle of its own module
    EXPECT_EQ(report.GetSize(), 3);
    // Now W holds a Z while Z already holds a W, which closes a cycle inside Third. The attribute
    // w2 only repeats a dependency that exists, and must not add a line to the report.
    kernel->AddAttribute("z", z, w);
    kernel->AddAttribute("w2", w, z);
    report.RemoveAll();
    Get<QLMModule>(third)->CheckCycles(report);
    ASSERT_EQ(report.GetSize(), 3);
    EXPECT_EQ(report[0].text,
              CString("There are one or more cycles in the expanded client relationship possibly involving the classes:"));
    // The classes in the order the earlier successful check left them.
    EXPECT_EQ(report[1].text, CString("     W"));
    EXPECT_EQ(report[2].text, CString("     Z"));
}

TEST_F(ModuleUseTest, RefreshesCountTheCurrentUses)
{
    const QLMKERNELID a = Module("A");
    const QLMKERNELID b = Module("B");
    const QLMKERNELID x = kernel->AddClass(a, 0, "X");
    const QLMKERNELID y = kernel->AddClass(b, 0, "Y");
    kernel->AddAttribute("y", y, x);
    kernel->AddInheritance(x, y);
    auto* client = Get<QLMModule>(a);
    // Module A uses B twice, by the attribute and by the inheritance. The second refresh must
    // count afresh: adding to the old count would give 4.
    for (int refresh = 0; refresh < 2; ++refresh)
    {
        Project()->BroadcastRefresh();
        EXPECT_EQ(client->GetReferenceCounts()[b], 2u) << "refresh " << refresh;
    }
    // The answer turns true only when the last use goes: the count falls from 2 to 1, then from 1
    // to 0.
    EXPECT_FALSE(client->ReleaseReference(b));
    EXPECT_TRUE(client->ReleaseReference(b));
}

TEST_F(ModuleUseTest, ADeepChainRebuildsEachAncestorOnce)
{
    const QLMKERNELID module = Module("Deep");
    std::vector<QLMKERNELID> chain;
    for (int i = 0; i < 21; ++i)
    {
        CString name;
        name.Format("C%d", i);
        chain.push_back(kernel->AddClass(module, 0, name));
        // Each class gets its own "a" before it is linked to its base, so no inherited member
        // holds the name yet.
        kernel->AddAttribute("a", 0, chain.back());
        if (i > 0)
            kernel->AddInheritance(chain.back(), chain[std::size_t(i - 1)]);
    }
    // The counter belongs to the class and keeps running across the program, so only the
    // difference between two readings means anything.
    const unsigned long long before = QLMClass::GetRebuildCount();
    std::unique_ptr<QLMMemberArray> members(C(chain.back())->GetAllMembers());
    // One rebuild for each of the 21 classes; rebuilding a base again for every class below it
    // would give far more. The 21 members are the one attribute of each class.
    EXPECT_EQ(QLMClass::GetRebuildCount() - before, 21u);
    EXPECT_EQ(members->GetSize(), 21);

    // Member names are read without rebuilding or copying anything.
    const unsigned long long rebuilt = QLMClass::GetRebuildCount();
    const std::size_t owned = GarbageCollector::GetInstance()->GetOwnedCount();
    // The asked name "A" becomes "a", which is taken along the chain, so the next form, "a_2", is
    // given.
    EXPECT_EQ(C(chain.back())->MakeMemberName("A"), CString("a_2"));
    const QLMKERNELID other = kernel->AddClass(module, 0, "Other");
    auto* association = Get<QLMAssociation>(kernel->AddAssociation(chain.back(), other).first);
    // Making the association creates owned objects itself, so the count is read again here and the
    // renames are measured from this point.
    const std::size_t afterAssociation = GarbageCollector::GetInstance()->GetOwnedCount();
    // Refused because the class at the other end already has a member "a"; "b" is free. Deciding
    // this means looking at the members, which must cost neither a rebuild nor a copy.
    EXPECT_FALSE(association->GetServerRole()->Rename("a"));
    EXPECT_TRUE(association->GetServerRole()->Rename("b"));
    EXPECT_EQ(QLMClass::GetRebuildCount(), rebuilt);
    EXPECT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), afterAssociation);
    // Shows that the owned count does move when objects are made, so the equality above is a real
    // result.
    EXPECT_GT(afterAssociation, owned);
}

} // namespace
