// A model of two modules as a user builds it: Catalogue (Book with an
// invariant, EBook derived from it) and Circulation (Member with an
// invariant and borrow(b : Book) whose precondition reads a public attribute
// of its parameter), an association Member-Book with the roles loans and
// borrower, Circulation using Catalogue (and, in one test, Catalogue using
// Circulation back). The generation's sources are compiled with the README's
// command and a small program is run against them.

#include "CodeGenTestSupport.h"

#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/SCheckResult.h"
#include "quilma/ocl/OclMessages.h"
#include "tests/TestPaths.h"

namespace
{
// Takes a model through the whole chain: check, generation, compilation, linking and running. The
// fixture builds the model with its constraints already translated, Findings lists what the model
// check reports, and GenerateCompileAndRun builds the written sources together with this main
// program and returns its output. Tests first change the model (a second module use, a rejected
// constraint, a rename) and then compare findings, files or output with what they expect. The
// program counts failed CHECKs and returns the count, so a zero exit status means that all of them
// held.
const char* const kLibraryMain = R"(#include "CodeGen/MainModule.h"

#include <cstdio>

static int failures = 0;
#define CHECK(condition)                                                                                        \
    if (!(condition))                                                                                           \
    {                                                                                                           \
        std::printf("failed: %s\n", #condition);                                                                \
        ++failures;                                                                                             \
    }

static void Borrow(Member* member, Book& book)
{
    try
    {
        std::printf("borrow: %d\n", int(member->borrow(book)));
    }
    catch (const ocl::Exception& e)
    {
        std::printf("caught: %s\n", e.what());
    }
}

int main()
{
    Book* book = new Book;
    book->copies = 1;
    EBook* ebook = new EBook;
    ebook->copies = 0;
    Member* ann = new Member;
    ann->maxLoans = 1;

    // Both ends of the association, changed from either.
    ann->add_loans(book);
    CHECK(book->borrower.includes(ann) && book->get_borrower().size() == 1 && ann->loans.includes(book));
    ebook->add_borrower(ann);
    CHECK(ann->loans.size() == 2 && ann->get_loans().includes(ebook));
    ebook->remove_borrower(ann);
    CHECK(ann->loans.size() == 1 && !ann->loans.includes(ebook) && ebook->borrower.isEmpty());

    // A copy reads the original's links; the original keeps them.
    {
        Book copy = *book;
        CHECK(copy.borrower.includes(ann) && copy.copies == 1);
        CHECK(Book::oclType_allInstances().size() == 2);
    }
    CHECK(ann->loans.size() == 1 && ann->loans.includes(book) && book->borrower.includes(ann));

    Borrow(ann, *book);   // the body answers whether the book is free
    Borrow(ann, *ebook);  // no copies: the precondition fails
    ebook->add_borrower(ann);
    ebook->copies = 3;
    Borrow(ann, *ebook);  // two loans for one allowed: the invariant fails

    delete ebook;
    CHECK(ann->loans.size() == 1);
    delete book;
    CHECK(ann->loans.isEmpty());
    delete ann;
    std::printf("%d failed\n", failures);
    return failures;
}
)";

// The first call answers 0 because ann already borrows the book, so its borrower is not empty. In
// the second the ebook has 0 copies and "b.copies > 0" fails. In the third copies is 3, so the
// precondition holds, but ann has 2 loans with maxLoans 1 and the invariant fails. The last line
// is the program's own count.
const char* const kExpectedRun = "borrow: 0\n"
                                 "caught: Precondition failed in: Member::borrow(b:Book) : Boolean\n"
                                 "caught: Class invariant failed in: Member::borrow(b:Book) : Boolean\n"
                                 "0 failed\n";

// Holds the model that all tests here start from. SetUp leaves it free of findings, so any text
// that Findings returns comes from the change a test made. The pointers refer to objects of the
// current project and are set anew for each test.
class ModulesProgramTest : public CodeGenTest
{
protected:
    // The order matters: predefined types come before attributes that name them, and each
    // constraint is translated only after the attributes and roles it reads exist, since the
    // analysis resolves names in the model as it stands.
    void SetUp() override
    {
        CodeGenTest::SetUp();
        RegisterOclMessages();
        // Set through a free function and not on the kernel, so it would outlast this test;
        // TearDown sets it again.
        QLMSetComponentDataFolder((QlmSourceDir() + "/data").c_str());
        NewProject("Library");
        PredefinedTypesBuilder(*kernel).AddTypes();
        const QLMKERNELID garbage = kernel->AddTopModule(0);
        Get<QLMModule>(garbage)->SetName("Garbage");
        Get<QLMModule>(garbage)->SetLibraryFlag(TRUE);

        catalogue = kernel->AddTopModule(0);
        ASSERT_TRUE(Get<QLMModule>(catalogue)->Rename("Catalogue"));
        book = Class(kernel->AddClass(catalogue, 0, "Book"));
        kernel->AddAttributeTyped("title", "String", book->GetId());
        kernel->AddAttributeTyped("isbn", "String", book->GetId());
        kernel->AddAttributeTyped("copies", "Integer", book->GetId());
        CString message, declarations;
        // The analysis has to find copies as a member of Book, so the attributes are added first.
        ASSERT_EQ(book->TranslateInvariant("self.copies >= 0", message, declarations, 0, nullptr), 1)
            << message.GetString();
        const QLMKERNELID ebook = kernel->AddClass(catalogue, 0, "EBook");
        ASSERT_NE(kernel->AddInheritance(ebook, book->GetId()).first, 0u);

        circulation = kernel->AddTopModule(0);
        ASSERT_TRUE(Get<QLMModule>(circulation)->Rename("Circulation"));
        member = Class(kernel->AddClass(circulation, 0, "Member"));
        kernel->AddAttributeTyped("name", "String", member->GetId());
        kernel->AddAttributeTyped("maxLoans", "Integer", member->GetId());
        borrow = Method(kernel->AddMethodTyped("borrow", "Boolean", member->GetId()));
        kernel->AddParameterTyped("b", "Book", borrow->GetId());
        // Reads the borrower role of the parameter, which is only created below. The body is plain
        // text to the generator; it has to be right by the time the code is compiled.
        borrow->GetBody()->SetExpression("\treturn b.borrower.isEmpty();");

        // Member is the client and Book the server, so the server role "loans" is what a Member
        // sees and the client role "borrower" what a Book sees.
        auto* lends = Get<QLMAssociation>(kernel->AddAssociation(member->GetId(), book->GetId()).first);
        ASSERT_NE(lends, nullptr);
        ASSERT_TRUE(lends->GetServerRole()->Rename("loans"));
        // Both roles are navigable, which gives each class members to read and change the links:
        // add_loans on one side, add_borrower on the other.
        lends->GetServerRole()->SetNavigable(1);
        ASSERT_NE(lends->GetServerRole()->SetMultiplicity("0..n", message), 0) << message.GetString();
        lends->GetServerRole()->SetOrdering(1);
        ASSERT_TRUE(lends->GetClientRole()->Rename("borrower"));
        lends->GetClientRole()->SetNavigable(1);
        // Although at most one member can borrow a book, the generated role is still a collection:
        // the program uses includes, size and isEmpty on it.
        ASSERT_NE(lends->GetClientRole()->SetMultiplicity("0..1", message), 0) << message.GetString();
        // Circulation -> Catalogue, as the association needs.
        if (Get<QLMModule>(circulation)->FindUseOf(Get<QLMModule>(catalogue)) == nullptr)
            ASSERT_NE(kernel->AddModuleUse(circulation, catalogue), 0u);

        // Needs the loans role and the module use made above; otherwise the name self.loans could
        // not be resolved.
        ASSERT_EQ(member->TranslateInvariant("self.loans->size() <= self.maxLoans", message, declarations, 0,
                                             nullptr),
                  1)
            << message.GetString();
        CString code;
        ASSERT_TRUE(borrow->SetPreconditionText("b.copies > 0", message, code, 0, nullptr)) << message.GetString();
        // A test build whose checks throw: the main program catches ocl::Exception and prints its
        // message, which an assert would not allow.
        kernel->SetBuildKind(0);
        kernel->SetInvariantMode(2);
    }
    void TearDown() override
    {
        QLMSetComponentDataFolder(CString());
        CodeGenTest::TearDown();
    }

    // Generates, compiles as the README says, links with the main and runs.
    CommandResult GenerateCompileAndRun()
    {
        // EXPECT and not ASSERT, because an ASSERT of the test library can only be used in a
        // function that returns void.
        EXPECT_EQ(Generate(), 1) << log.GetString();
        const CommandResult compiled = CompileAsTheReadmeSays(compiler);
        EXPECT_EQ(compiled.status, 0) << compiled.output << "\n"
                                      << Read("CodeGen/Catalogue/Catalogue.h") << Read("CodeGen/Circulation/Circulation.h");
        // Any output counts as a failure, so a mere warning in the generated code fails the test
        // too.
        EXPECT_EQ(compiled.output, "");
        // The object files must exist by name, which shows that every class with a source was
        // compiled and not skipped.
        for (const char* object : {"Book.o", "EBook.o", "Member.o"})
            EXPECT_TRUE(Exists(object)) << object;
        return LinkAndRun(compiler, kLibraryMain);
    }
    // Returns each finding as its kind, a space and its text, for instance "3 The invariant of
    // ...", in the order in which the check reports them.
    std::vector<std::string> Findings()
    {
        SCheckResultArray results;
        kernel->CheckModel(results);
        std::vector<std::string> texts;
        // (The predefined types this test builds leave OclType's features untyped.)
        for (int i = 0; i < int(results.GetSize()); ++i)
            if (results[i].text.Find("contained in OclType") < 0)
                texts.push_back(std::to_string(results[i].kind) + " " + results[i].text.str());
        return texts;
    }

    // Left empty when no compiler is found; the tests that compile are then skipped, and the
    // others still run.
    std::string compiler = SystemCompiler();
    QLMKERNELID catalogue = 0;
    QLMKERNELID circulation = 0;
    QLMClass* book = nullptr;
    QLMClass* member = nullptr;
    QLMMethod* borrow = nullptr;
};
} // namespace

TEST_F(ModulesProgramTest, TwoModulesCompileAndTheProgramNavigatesBothWays)
{
    if (compiler.empty())
        GTEST_SKIP() << "no C++ compiler (g++ or c++) to compile the generated code with";
    EXPECT_EQ(Findings(), std::vector<std::string>{});
    const CommandResult run = GenerateCompileAndRun();
    EXPECT_EQ(run.output, kExpectedRun) << Read("CodeGen/Circulation/Member.cpp");
    EXPECT_EQ(run.status, 0);
    // Catalogue does not use Circulation: Member is declared before Book names it.
    const std::string header = Read("CodeGen/Catalogue/Catalogue.h");
    // Book names Member through its role, but Catalogue does not include Circulation's header. The
    // forward declaration is enough for the header; the source needs the whole class and includes
    // it.
    EXPECT_NE(header.find("\n// classes of other modules named here\nclass Member;\n"), std::string::npos) << header;
    EXPECT_NE(Read("CodeGen/Catalogue/Book.cpp").find("#include \"Catalogue.h\"\n#include \"../Circulation/Circulation.h\"\n"),
              std::string::npos);
}

TEST_F(ModulesProgramTest, ModulesThatUseEachOtherCompile)
{
    if (compiler.empty())
        GTEST_SKIP() << "no C++ compiler (g++ or c++) to compile the generated code with";
    // Closes the circle of uses. The program and its expected output stay the same, so only the
    // order of includes and declarations is put to the test.
    ASSERT_NE(kernel->AddModuleUse(catalogue, circulation), 0u);
    EXPECT_EQ(Findings(), std::vector<std::string>{});
    const CommandResult run = GenerateCompileAndRun();
    EXPECT_EQ(run.output, kExpectedRun);
    EXPECT_EQ(run.status, 0);
}

TEST_F(ModulesProgramTest, ARejectedConstraintIsReportedAndGeneratedAsAComment)
{
    if (compiler.empty())
        GTEST_SKIP() << "no C++ compiler (g++ or c++) to compile the generated code with";
    // What the constraint editor leaves when it refuses a text, read back from a saved project.
    QLMSemanticInfo* postcondition = borrow->GetPostcondition();
    postcondition->SetExpression(CString());
    postcondition->SetText("<eroneus expression>");
    postcondition->SetValid(1);
    // This marker is what tells a rejected constraint from a good one here, since the valid flag
    // above is 1.
    postcondition->SetTranslation(QLMSemanticInfo::kRejectedTranslation);
    EXPECT_EQ(Findings(), (std::vector<std::string>{"3 The postcondition of method borrow in class Member is not a "
                                                    "valid OCL expression: it is generated as a comment"}));
    // The rejected postcondition leaves only a comment behind, so the program behaves just as it
    // does without it.
    const CommandResult run = GenerateCompileAndRun();
    EXPECT_EQ(run.output, kExpectedRun);
    EXPECT_NE(Read("CodeGen/Circulation/Member.cpp").find("\t/*<eroneus expression>*/\n"), std::string::npos);
}

TEST_F(ModulesProgramTest, TheCheckSaysWhenAClassNeededWholeCannotBeReached)
{
    // A class of Circulation derived from Book: fine while Catalogue does not use Circulation back.
    const QLMKERNELID reader = kernel->AddClass(circulation, 0, "Reader");
    // A base class must be complete where the derived class is defined, unlike a class that is
    // only pointed to.
    ASSERT_NE(kernel->AddInheritance(reader, book->GetId()).first, 0u);
    EXPECT_EQ(Findings(), std::vector<std::string>{});
    // With the use in both directions neither header can count on the other being read first, so
    // Reader's base may be incomplete.
    ASSERT_NE(kernel->AddModuleUse(catalogue, circulation), 0u);
    EXPECT_EQ(Findings(), (std::vector<std::string>{
                              "4 Class Reader needs class Book of module Catalogue whole (as its base, an attribute "
                              "or a part), but module Catalogue also uses module Circulation: the generated code "
                              "cannot compile"}));
}

TEST_F(ModulesProgramTest, AClassOfAModuleNotUsedHeldByValueIsReported)
{
    // An attribute is a Member object and not a pointer, so Book needs the whole class, and a
    // forward declaration would not do.
    kernel->AddAttributeTyped("keeper", "Member", book->GetId());
    EXPECT_EQ(Findings(), (std::vector<std::string>{
                              "4 Class Book needs class Member of module Circulation whole (as its base, an attribute "
                              "or a part), but module Catalogue does not use module Circulation"}));
}

TEST_F(ModulesProgramTest, ARenameReachesTheChecksAndLeavesTheConstraintsAsTheUserAcceptedThem)
{
    // Book's invariant and borrow's precondition both read copies.
    QLMAttribute* copies = nullptr;
    // Finds the attribute by name, as the fixture keeps no pointer to it.
    QLMAttributeArray& attributes = book->GetAttributes();
    for (int i = 0; i < int(attributes.GetSize()); ++i)
        if (attributes[i]->GetName() == "copies")
            copies = attributes[i];
    ASSERT_NE(copies, nullptr);
    ASSERT_EQ(Generate(), 1) << log.GetString();
    // The files before the rename, compared byte for byte at the end with those generated after
    // the name is put back.
    const auto generated = Snapshot();
    ASSERT_NE(generated.at("CodeGen/Circulation/Member.cpp").find("b.copies"), std::string::npos);
    struct Accepted
    {
        QLMSemanticInfo* record;
        CString expression;
        CString translation;
    };
    // Copies the texts as they stand before the rename; the pointers lead to the live records, so
    // later comparisons show any change.
    const Accepted accepted[] = {
        {book->GetInvariant(), book->GetInvariant()->GetExpression(), book->GetInvariant()->GetTranslation()},
        {borrow->GetPrecondition(), borrow->GetPrecondition()->GetExpression(),
         borrow->GetPrecondition()->GetTranslation()},
    };
    // The records must keep validity, expression and translation, and gain no history, even while
    // the check reports them as invalid: the verdict is worked out afresh and not stored.
    auto expectAsAccepted = [&accepted](const char* when)
    {
        SCOPED_TRACE(when);
        for (const Accepted& row : accepted)
        {
            EXPECT_EQ(row.record->IsValid(), 1);
            EXPECT_EQ(row.record->GetExpression(), row.expression);
            EXPECT_EQ(row.record->GetTranslation(), row.translation);
            EXPECT_EQ(row.record->GetHistory().GetSize(), 0);
        }
    };

    // Only the attribute is renamed. Both constraints still say copies, which no longer names a
    // member.
    ASSERT_TRUE(copies->Rename("stock"));
    EXPECT_EQ(Findings(),
              (std::vector<std::string>{
                  "3 The invariant of class Book is not a valid OCL expression: it is generated as a comment",
                  "3 The precondition of method borrow in class Member is not a valid OCL expression: it is "
                  "generated as a comment"}));
    expectAsAccepted("verified after the rename");
    ASSERT_EQ(Generate(), 1) << log.GetString();
    expectAsAccepted("generated after the rename");
    const std::string member = Read("CodeGen/Circulation/Member.cpp");
    // The user's expression stays readable, while the check itself is replaced by the marker for a
    // rejected text.
    EXPECT_NE(member.find("//Precondition\n/*\nOCL expression: b.copies > 0\n*/\n\t/*<eroneus expression>*/\n"),
              std::string::npos)
        << member;
    EXPECT_NE(log.Find("The precondition of method borrow in class Member is not a valid OCL expression"), -1);

    // Named back as it was: the same checks, the same files.
    ASSERT_TRUE(copies->Rename("copies"));
    EXPECT_EQ(Findings(), std::vector<std::string>{});
    ASSERT_EQ(Generate(), 1) << log.GetString();
    expectAsAccepted("renamed back");
    EXPECT_EQ(Snapshot(), generated);
}
