// Every kind of role the generator writes, compiled and run: one small model
// per row (a module with the classes A and B and an association between
// them, whose role b is held by A and role a by B), generated in a test
// build; the program runs each row's statements and prints what failed. The
// sources are compiled together in one translation unit to keep the test
// short.

#include "CodeGenTestSupport.h"

#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "tests/TestPaths.h"

#include <functional>

namespace
{
// Checks generated association code in two ways: the macro line of a role as text, then the
// behaviour of the macros in a compiled program. The rows of kRows go through Build, which sets up
// a model and compares the declaration, and they share one project, so a single Generate call and
// a single compile serve the whole table. The test then writes a main.cpp that includes the
// generated sources and wraps the statements of a row in a function of its own. Success shows as
// the output "0 failed" and exit status 0.
struct RoleRow
{
    const char* name;   // the module; its classes are name + "A", name + "B" (and name + "Link")
    const char* b;      // multiplicity of the role b (held by A)
    const char* a;      // multiplicity of the role a (held by B); null: not navigable
    // Runs near the end of Build, when names, navigability and multiplicities are set but the
    // declaration is still to be compared, so it can change the role further. The word class in
    // the parameter declares RoleProgramTest ahead of its definition below.
    std::function<void(QLMAssociation*, class RoleProgramTest&)> adjust;
    // Compared for exact equality, so tabs and line breaks count. A link class changes what is
    // named here: the Ticket row expects ticketLink and TicketLink in place of b and TicketB.
    const char* declaration; // the macro line of b in A's section
    // Pasted unchanged into a function body where a local called row holds the module name for
    // CHECK, so the statements must not hide that name. A comma outside parentheses in a condition
    // would split it into two macro arguments.
    const char* program;     // statements of the row; CHECK(condition) reports a failure
};

// Build calls adjust without testing it, and an empty std::function would throw
// std::bad_function_call, so rows with nothing to change name this function.
void Nothing(QLMAssociation*, RoleProgramTest&) {}

// The two helpers are public because lambdas in kRows, which stand outside the class, call them
// through the test reference.
class RoleProgramTest : public CodeGenTest
{
public:
    // Adds one key to the role; calling it again appends another, and the order of the calls is
    // the order of the fields in the generated key struct. The type is looked up by name, so it
    // has to be among the types that SetUp added.
    void AddQualifier(QLMRole* role, const char* name, const char* type)
    {
        auto* qualifier = new QLMParameter(name, "", role);
        qualifier->SetType(Project()->FindType(type));
        role->AddParameter(qualifier);
        role->SetQualified(1);
        Project()->RegisterEntity(qualifier);
    }
    // Puts the link class into the module that owns the association's source class. A failed
    // ASSERT returns from this helper alone: the failure is recorded, and Build goes on to compare
    // the declaration.
    void AddLinkClass(QLMAssociation* association, const char* module)
    {
        QLMBasicModule* owner = dynamic_cast<QLMBasicModule*>(association->GetSource()->GetOwner());
        const QLMKERNELID link = kernel->AddClass(owner->GetId(), 0, CString(module) + "Link");
        ASSERT_NE(kernel->CreateAssociationClass(association, Get<QLMSimpleClass>(link), owner), 0u);
    }

protected:
    void SetUp() override
    {
        CodeGenTest::SetUp();
        NewProject("Roles");
        // AddQualifier finds "Integer" and "String" by name, so the predefined types must be there
        // before a row is built.
        PredefinedTypesBuilder(*kernel).AddTypes();
    }

    // The row's module, classes and association.
    void Build(const RoleRow& row)
    {
        const QLMKERNELID module = kernel->AddTopModule(0);
        ASSERT_TRUE(Get<QLMModule>(module)->Rename(row.name));
        // The row's name is a prefix because the programs of all rows end up in one translation
        // unit and name their classes unqualified: OneA and PairA must not collide.
        const QLMKERNELID a = kernel->AddClass(module, 0, CString(row.name) + "A");
        const QLMKERNELID b = kernel->AddClass(module, 0, CString(row.name) + "B");
        auto* association = Get<QLMAssociation>(kernel->AddAssociation(a, b).first);
        ASSERT_NE(association, nullptr);
        CString message;
        // The association runs from A to B, so the server role is the one that leads to B and is
        // held by A; the client role leads back.
        QLMRole* toB = association->GetServerRole();
        ASSERT_TRUE(toB->Rename("b"));
        toB->SetNavigable(1);
        // A result of 0 means the multiplicity text was refused; message is then printed with the
        // row's name.
        ASSERT_NE(toB->SetMultiplicity(row.b, message), 0) << row.name << message.GetString();
        QLMRole* toA = association->GetClientRole();
        ASSERT_TRUE(toA->Rename("a"));
        if (row.a != nullptr)
        {
            toA->SetNavigable(1);
            ASSERT_NE(toA->SetMultiplicity(row.a, message), 0) << row.name << message.GetString();
        }
        else
            toA->SetNavigable(0);
        row.adjust(association, *this);
        // EXPECT rather than ASSERT, so a wrong macro line does not end the test: the other rows
        // are still compared and the program is still compiled. The text comes straight from the
        // role, before Generate has run.
        EXPECT_EQ(toB->GenerateDeclaration().str(), row.declaration) << row.name;
    }
};

// The rows show how settings choose the macro. Multiplicity "1" gives UNARY, "3" gives FIXED, and
// "0..1", "0..n" and "1..n" give MULTIPLE. Ordering 1, 2 and 3 give Set, Bag and Sequence.
// Aggregation 1 keeps the ASSOCIATION macro, while 2 turns it into COMPOSITION, where the parts
// die with their owner.
const RoleRow kRows[] = {
    {"One", "1", nullptr, Nothing, "DECLARE_UNARY_ASSOCIATION(b, OneB, OneA, public, public)",
     "OneA a; OneB b; OneB other;\n"
     "a.set_b(&b); CHECK(a.b == &b && a.get_b() == &b);\n"
     "a.set_b(&other); CHECK(a.b == &other);\n"
     "a.set_b(nullptr); CHECK(a.b == nullptr);"},
    {"Pair", "1", "1", Nothing, "DECLARE_UNARY_ASSOCIATION(b, PairB, PairA, public, public)",
     "PairA a; PairB b; PairB other;\n"
     "a.set_b(&b); CHECK(b.a == &a);\n"
     "other.set_a(&a); CHECK(a.b == &other && b.a == nullptr);"},
    {"Optional", "0..1", "1", Nothing, "DECLARE_MULTIPLE_ASSOCIATION(b, OptionalB, Set, OptionalA, public, public)",
     "OptionalA a; OptionalB b;\n"
     "a.add_b(&b); CHECK(a.b.includes(&b) && b.a == &a);\n"
     "a.remove_b(&b); CHECK(a.b.isEmpty() && b.a == nullptr);"},
    {"Many", "0..n", "1",
     [](QLMAssociation* association, RoleProgramTest&) { association->GetServerRole()->SetOrdering(1); },
     "DECLARE_MULTIPLE_ASSOCIATION(b, ManyB, Set, ManyA, public, public)",
     "ManyA a; ManyA other; ManyB* first = new ManyB; ManyB second;\n"
     "a.add_b(first); second.set_a(&a); CHECK(a.b.size() == 2 && first->a == &a && second.a == &a);\n"
     "other.add_b(first); CHECK(a.b.size() == 1 && other.b.includes(first) && first->a == &other);\n"
     "delete first; CHECK(other.b.isEmpty());\n"
     "Set<ManyA*> holders; holders.add(&a); holders.add(&other);\n"
     "CHECK(holders.navigate(ManyA::Navig_b()).size() == 1);"},
    {"Range", "1..n", "1",
     [](QLMAssociation* association, RoleProgramTest&) { association->GetServerRole()->SetOrdering(3); },
     "DECLARE_MULTIPLE_ASSOCIATION(b, RangeB, Sequence, RangeA, public, public)",
     "RangeA a; RangeB first; RangeB second;\n"
     "a.add_b(&second); a.add_b(&first); CHECK(a.b.first() == &second && a.b.last() == &first);"},
    {"Fixed", "3", "1", Nothing, "DECLARE_FIXED_ASSOCIATION(b, FixedB, 3, FixedA, public, public)",
     "FixedA a; FixedB b[4];\n"
     "for (int i = 0; i < 3; ++i) a.add_b(&b[i]);\n"
     "CHECK(a.b.size() == 3 && b[2].a == &a);\n"
     "bool refused = false; try { a.add_b(&b[3]); } catch (const ocl::Exception&) { refused = true; }\n"
     "CHECK(refused && a.b.size() == 3 && b[3].a == nullptr);"},
    {"Keyed", "1", nullptr,
     [](QLMAssociation* association, RoleProgramTest& test) {
         // With a single qualifier its type serves as the key directly, so the macro gets Integer
         // and no key struct is written.
         test.AddQualifier(association->GetServerRole(), "key", "Integer");
     },
     "DECLARE_UNARY_ASSOCIATION_QUALIFIED(b, KeyedB, Integer)",
     "KeyedA a; KeyedB x; KeyedB y;\n"
     "a.set_b(1, &x); a.set_b(2, &y); CHECK(a.get_b(1) == &x && a.get_b(2) == &y && a.get_b(3) == nullptr);"},
    {"Indexed", "0..n", nullptr,
     [](QLMAssociation* association, RoleProgramTest& test) {
         association->GetServerRole()->SetOrdering(2);
         // Two qualifiers are gathered in a QualifierClass, which the program fills in and passes
         // as the key. Both x and y go in under the same key, so removing x must leave exactly y
         // there.
         test.AddQualifier(association->GetServerRole(), "row", "String");
         test.AddQualifier(association->GetServerRole(), "place", "Integer");
     },
     "struct QualifierClass{\n\t\tString\trow;\n\t\tInteger\tplace;\n\t\tbool operator<(const QualifierClass& src)"
     "\n\t\t{\n\t\t\treturn row<src.row && place<src.place;\n\t\t};\n\t};\n\n"
     "DECLARE_MULTIPLE_ASSOCIATION_QUALIFIED(b, IndexedB, QualifierClass, Bag)",
     "IndexedA a; IndexedB x; IndexedB y;\n"
     "IndexedA::QualifierClass key; key.row = \"r\"; key.place = 1;\n"
     "a.add_b(key, &x); a.add_b(key, &y); CHECK(a.get_b(key).size() == 2);\n"
     "a.remove_b(key, &x); CHECK(a.get_b(key).size() == 1 && a.get_b(key).includes(&y));"},
    {"Shared", "0..n", "1",
     [](QLMAssociation* association, RoleProgramTest&) { association->GetServerRole()->SetAggregation(1); },
     "DECLARE_MULTIPLE_ASSOCIATION(b, SharedB, Set, SharedA, public, public)",
     "SharedA a; SharedB b;\n"
     "a.add_b(&b); CHECK(b.a == &a);\n"
     "{ SharedA gone; b.set_a(&gone); CHECK(a.b.isEmpty()); }\n"
     "CHECK(b.a == nullptr && SharedB::oclType_allInstances().size() == 1);"},
    {"Whole", "1", "1",
     [](QLMAssociation* association, RoleProgramTest&) { association->GetServerRole()->SetAggregation(2); },
     "DECLARE_UNARY_COMPOSITION(b, WholeB, WholeA, public, public)",
     "{ WholeA a; CHECK(a.b.a == &a && WholeB::oclType_allInstances().size() == 1); }\n"
     "CHECK(WholeB::oclType_allInstances().isEmpty());"},
    {"Parts", "0..n", "1",
     [](QLMAssociation* association, RoleProgramTest&) { association->GetServerRole()->SetAggregation(2); },
     "DECLARE_MULTIPLE_COMPOSITION(b, PartsB, Set, PartsA, public, public)",
     "{ PartsA a; PartsB* kept = new PartsB; a.add_b(kept); a.add_b(new PartsB); a.add_b(new PartsB);\n"
     "  CHECK(kept->a == &a && PartsB::oclType_allInstances().size() == 3);\n"
     "  a.remove_b(kept); CHECK(PartsB::oclType_allInstances().size() == 2); }\n"
     "CHECK(PartsB::oclType_allInstances().isEmpty());"},
    {"Ticket", "0..n", "1",
     [](QLMAssociation* association, RoleProgramTest& test) {
         association->GetServerRole()->SetOrdering(1);
         // The name repeats the row's own, since adjust is not given the row; the program relies
         // on it when it creates a TicketLink. The link object then holds both ends, and deleting
         // it must clear ticketLink in a and in b.
         test.AddLinkClass(association, "Ticket");
     },
     "DECLARE_MULTIPLE_ASSOCIATION(ticketLink, TicketLink, Set, TicketA, public, public)",
     "TicketA a; TicketB b; TicketLink* link = new TicketLink;\n"
     "link->set_a(&a); link->set_b(&b);\n"
     "CHECK(a.ticketLink.includes(link) && b.ticketLink == link && link->a == &a && link->b == &b);\n"
     "delete link; CHECK(a.ticketLink.isEmpty() && b.ticketLink == nullptr);"},
    {"Club", "0..n", nullptr,
     [](QLMAssociation* association, RoleProgramTest&) {
         association->GetServerRole()->SetOrdering(1);
         // A static role is one collection for the whole class, so what first adds must be seen
         // through second, and removed through it too.
         association->GetServerRole()->SetStatic(TRUE);
     },
     "static DECLARE_MULTIPLE_ASSOCIATION(b, ClubB, Set, ClubA, public, public)",
     "ClubA first; ClubA second; ClubB b;\n"
     "first.add_b(&b); CHECK(second.b.includes(&b));\n"
     "second.remove_b(&b); CHECK(first.b.isEmpty());"},
    {"Frozen", "0..n", nullptr,
     [](QLMAssociation* association, RoleProgramTest&) {
         association->GetServerRole()->SetOrdering(1);
         // The third flag puts const before the macro. In the program such a role still accepts
         // add_b, but remove_b throws and the link stays.
         association->GetServerRole()->SetTypeModifiers(FALSE, FALSE, TRUE);
     },
     "const DECLARE_MULTIPLE_ASSOCIATION(b, FrozenB, Set, FrozenA, public, public)",
     "FrozenA a; FrozenB b;\n"
     "a.add_b(&b); bool refused = false; try { a.remove_b(&b); } catch (const ocl::Exception&) { refused = true; }\n"
     "CHECK(refused && a.b.includes(&b));"},
};
} // namespace

TEST_F(RoleProgramTest, EveryRoleKindCompilesAndKeepsItsLinks)
{
    // Without a compiler the test is skipped before a row is built, so the macro lines are not
    // compared either.
    const std::string compiler = SystemCompiler();
    if (compiler.empty())
        GTEST_SKIP() << "no C++ compiler (g++ or c++) to compile the generated code with";
    for (const RoleRow& row : kRows)
        Build(row);
    // The generator settings have to be in place before Generate runs.
    kernel->SetBuildKind(0);
    kernel->SetInvariantMode(2);
    ASSERT_EQ(Generate(), 1) << log.GetString();

    // One translation unit: every generated source, then a function per row.
    std::string main = "#include <cstdio>\n";
    // The snapshot is taken before main.cpp is written, so the program does not include itself.
    // The paths go into the include lines as they are and are resolved from the folder where
    // main.cpp lies.
    for (auto& [path, bytes] : Snapshot())
    {
        // The size test comes first because the subtraction is unsigned: a path shorter than four
        // characters would wrap round to a huge offset and compare would throw std::out_of_range.
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".cpp") == 0)
            main += "#include \"" + path + "\"\n";
    }
    main += "static int failures = 0;\n"
            "#define CHECK(condition) if (!(condition)) { std::printf(\"%s: failed: %s\\n\", row, #condition); "
            "++failures; }\n";
    // The calls are collected apart from the functions, because main has to follow the definitions
    // it calls.
    std::string calls;
    for (const RoleRow& row : kRows)
    {
        // The row One becomes a function RowOne with a local row set to "One", followed by the
        // row's statements.
        main += "static void Row" + std::string(row.name) + "()\n{\n    const char* row = \"" + row.name +
                "\";\n" + row.program + "\n}\n";
        // An exception counts as one failure and ends its own row; the rows after it still run.
        calls += "    try { Row" + std::string(row.name) + "(); } catch (const std::exception& e) { "
                 "std::printf(\"" + row.name + ": threw %s\\n\", e.what()); ++failures; }\n";
    }
    main += "int main()\n{\n" + calls + "    std::printf(\"%d failed\\n\", failures);\n    return failures;\n}\n";
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the compiler reads it.
    std::ofstream(folder + "/main.cpp") << main;

    const CommandResult build = RunCommand("cd '" + folder + "' && " + compiler +
                                           " -std=c++17 -I '" + QlmSourceDir() + "/data/include' -o roles main.cpp");
    ASSERT_EQ(build.status, 0) << build.output;
    // Exit status 0 is not enough: a compiler warning in the output fails the test as well.
    EXPECT_EQ(build.output, "");
    const CommandResult run = RunCommand("'" + folder + "/roles'");
    EXPECT_EQ(run.output, "0 failed\n");
    EXPECT_EQ(run.status, 0);
}
