// The predefined types a project takes from the shipped library
// "UMLPredefinedTypes.prj" (the tool's output in the build's data folder),
// and the tool's builder.

#include "LibraryTestSupport.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/QLMLibraryCollector.h"
#include "quilma/kernel/QLMSimpleClassDelegate.h"

#include <fstream>
#include <iterator>
#include "tests/TestPaths.h"

namespace
{

// Both paths are built when the program starts, and kShipped is made from kLibraries, so the two
// definitions must stay in this order.
const std::string kLibraries = QlmBinaryDir() + "/data/Libraries";
const std::string kShipped = kLibraries + "/UMLPredefinedTypes/UMLPredefinedTypes.prj";

// Reads the file byte for byte. A file that cannot be opened gives an empty vector, not an error,
// so a caller comparing two files must first check that one of them holds something.
std::vector<char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

class PredefinedTypesTest : public LibraryTest
{
protected:
    // The shell is told to look for library files in the built data folder, the same folder that
    // kShipped lies in.
    void SetUp() override
    {
        LibraryTest::SetUp();
        shell.libraryFiles = kLibraries;
    }
    // The failing ASSERT only leaves this helper, not the test that called it, and it needs the
    // helper to return void.
    void NewWithTypes()
    {
        NewProject("P");
        ASSERT_TRUE(Project()->LoadPredefinedTypesLibrary(kShipped.c_str()));
    }
};

TEST_F(PredefinedTypesTest, ANewProjectTakesItsTypesFromTheLibrary)
{
    // Set up before the project is made, so that the count of 0 further down also covers reports
    // raised while the library loads.
    CAssertCapture reports;
    NewWithTypes();
    QLMBasicModule* predefined = Project()->GetPredefinedTypesModule();
    ASSERT_NE(predefined, nullptr);
    EXPECT_TRUE(predefined->IsA("QLMLibraryCollector"));
    EXPECT_EQ(predefined->GetName(), CString("UMLPredefinedTypes"));

    // Each row pairs a type's name with the project's getter for it, called through a member
    // pointer in the loop.
    struct Row
    {
        const char* name;
        QLMClass* (QLMProject::*get)();
    };
    const Row rows[] = {
        {"Integer", &QLMProject::GetIntegerType}, {"Boolean", &QLMProject::GetBooleanType},
        {"Real", &QLMProject::GetRealType},       {"String", &QLMProject::GetStringType},
        {"Char", &QLMProject::GetCharType},       {"Void", &QLMProject::GetVoidType},
    };
    for (const Row& row : rows)
    {
        QLMClass* cls = (Project()->*row.get)();
        ASSERT_NE(cls, nullptr) << row.name;
        EXPECT_EQ(cls->GetName(), CString(row.name));
        EXPECT_EQ(cls->GetClassName(), CString("QLMSimpleClassDelegate"));
        EXPECT_EQ(cls->GetOwner(), predefined);
        // Number 0 marks an entity of the project itself. The delegates belong to the project,
        // while the classes they stand for carry the library's number, 1, as the OCL types below
        // do.
        EXPECT_EQ(GetLibraryNumber(cls->GetId()), 0);
    }
    QLMType* undefined = Project()->GetUndefinedType();
    ASSERT_NE(undefined, nullptr);
    EXPECT_EQ(undefined->GetOwner(), predefined);
    // The OCL types are the library's classes behind the delegates.
    QLMInheritableType* oclAny = Project()->GetOclAnyType();
    ASSERT_NE(oclAny, nullptr);
    EXPECT_EQ(oclAny->GetClassName(), CString("QLMSimpleClass"));
    EXPECT_EQ(GetLibraryNumber(oclAny->GetId()), 1);
    EXPECT_EQ(static_cast<QLMClass*>(oclAny)->GetMethods().GetSize(), 5);
    EXPECT_EQ(Project()->GetOclTypeType()->GetName(), CString("OclType"));
    QLMModule* basic = Project()->GetBasicTypesModule();
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(basic->GetName(), CString("BasicTypes"));
    EXPECT_EQ(GetLibraryNumber(basic->GetId()), 1);
    EXPECT_EQ(reports.Count(), 0u);

    // The "BasicTypes" window is shown; the garbage module is made.
    EXPECT_EQ(shell.shown.front(), basic->GetId());
    // The garbage module hangs under the project's own root module and still counts as a library
    // entity.
    QLMBasicModule* garbage = Project()->GetGarbageModule();
    ASSERT_NE(garbage, nullptr);
    EXPECT_TRUE(garbage->IsLibraryEntity());
    EXPECT_EQ(garbage->GetOwner(), Project()->GetRootModule());

    // Typed lookups find the delegates; members take them.
    const QLMKERNELID shop = kernel->AddTopModule(0);
    const QLMKERNELID order = kernel->AddClass(shop, 0, "Order");
    const QLMKERNELID count = kernel->AddAttributeTyped("count", "Integer", order);
    EXPECT_EQ(Get<QLMAttribute>(count)->GetType(), Project()->GetIntegerType());
    // A type name that nothing answers to gives the attribute the "Undefined" type, not a null
    // one.
    const QLMKERNELID odd = kernel->AddAttributeTyped("odd", "Nothing", order);
    EXPECT_EQ(Get<QLMAttribute>(odd)->GetType(), undefined);
}

// Stores a project that uses the types, closes its library, loads the bytes again and checks that
// the delegates have found the library's classes once more.
TEST_F(PredefinedTypesTest, ASavedProjectReopensWithItsDelegatesBoundAndSavesTheSameBytes)
{
    NewWithTypes();
    // The identifier is kept, not the pointer: the load replaces the project and its entities, and
    // the delegate is looked up again by this number.
    const QLMKERNELID integer = Project()->GetIntegerType()->GetId();
    const QLMKERNELID order = kernel->AddClass(kernel->AddTopModule(0), 0, "Order");
    kernel->AddAttributeTyped("count", "Integer", order);
    const std::vector<BYTE> first = Store();

    // With the library closed first, the load has to open it again itself. A delegate bound
    // afterwards cannot owe that to the library of the old project.
    manager.CloseAll();
    shell.shown.clear();
    ASSERT_TRUE(Load(first));
    auto* delegate = Get<QLMSimpleClassDelegate>(integer);
    ASSERT_NE(delegate, nullptr);
    // A delegated type that is not null shows that the delegate was bound to its class in the
    // reopened library.
    ASSERT_NE(delegate->GetDelegatedType(), nullptr);
    EXPECT_EQ(delegate->GetMethods().GetSize(), 5);
    EXPECT_EQ(Get<QLMClass>(order)->GetAttributes()[0]->GetType(), delegate);
    ASSERT_FALSE(shell.shown.empty());
    EXPECT_EQ(shell.shown.front(), Project()->GetBasicTypesModule()->GetId());
    // Opening the library and binding the delegates must leave no trace in what is stored, or the
    // file would change each time it is opened and saved.
    EXPECT_EQ(Store(), first);
}

// First a model whose attribute has a known type, which gives no finding, then one more attribute
// with an unknown type, which gives exactly one.
TEST_F(PredefinedTypesTest, ANewProjectWithItsTypesChecksWithoutFindings)
{
    NewWithTypes();
    const QLMKERNELID module = kernel->AddTopModule(0);
    const QLMKERNELID order = kernel->AddClass(module, 0, "Order");
    kernel->AddAttribute("count", Project()->GetIntegerType()->GetId(), order);
    SCheckResultArray results;
    EXPECT_EQ(kernel->CheckModel(results), 0);
    // Runs only when there are findings, and puts the text of each into the test's output.
    for (int i = 0; i < results.GetSize(); ++i)
        ADD_FAILURE() << results[i].text.GetString();

    kernel->AddAttributeTyped("due", "Date", order);
    // The answer is 0 here too, although there is a finding: the findings are to be read from the
    // array, not from the value returned.
    EXPECT_EQ(kernel->CheckModel(results), 0);
    ASSERT_EQ(results.GetSize(), 1);
    EXPECT_EQ(results[0].text, CString("Property due contained in Order has an undefined type"));
}

TEST_F(PredefinedTypesTest, AFileThatCannotBeOpenedAddsNothing)
{
    NewProject("P");
    // Counted before the failing call, so that a module added under the root before the failure
    // would show.
    const int modules = Project()->GetRootModule()->GetSubModules().GetSize();
    EXPECT_FALSE(Project()->LoadPredefinedTypesLibrary(Path("missing.prj").c_str()));
    EXPECT_EQ(shell.messages, std::vector<std::string>{"Could not open library"});
    EXPECT_EQ(Project()->GetRootModule()->GetSubModules().GetSize(), modules);
    EXPECT_EQ(Project()->GetGarbageModule(), nullptr);
    // Without predefined types: "Undefined" is null without a report, the others report.
    CAssertCapture reports;
    EXPECT_EQ(Project()->GetUndefinedType(), nullptr);
    EXPECT_EQ(reports.Count(), 0u);
    EXPECT_EQ(Project()->GetIntegerType(), nullptr);
    EXPECT_EQ(reports.Count(), 1u);
}

// Once the library closes (as the project's close closes it first), the
// delegates stand for nothing: the modules behind them are not there, which
// is no internal fault, and the lookups that ask for them answer without one.
TEST_F(PredefinedTypesTest, WithItsLibraryClosedTheDelegatesAnswerNoModuleWithoutAnInternalCheck)
{
    // The library is open at first, and both module lookups must succeed, or the null answers
    // after the close would prove nothing.
    NewWithTypes();
    const QLMKERNELID order = kernel->AddClass(kernel->AddTopModule(0), 0, "Order");
    ASSERT_NE(Project()->GetBasicTypesModule(), nullptr);
    ASSERT_NE(Project()->GetCollectionTypesModule(), nullptr);
    // The path is taken while the library is open. The order class belongs to the project, so
    // closing the library must not change it.
    const CString header = kernel->GetCodeFilePath(order, TRUE);
    manager.CloseAll();
    CAssertCapture reports;
    EXPECT_EQ(Project()->GetBasicTypesModule(), nullptr);
    EXPECT_EQ(Project()->GetCollectionTypesModule(), nullptr);
    EXPECT_EQ(kernel->GetCodeFilePath(order, TRUE), header);
    shell.shown.clear();
    kernel->ShowPredefinedTypeWindows();
    EXPECT_TRUE(shell.shown.empty());
    // The expression is fetched only when there is a report, because front() must not be called on
    // an empty list.
    EXPECT_EQ(reports.Count(), 0u) << (reports.Count() != 0 ? reports.Reports().front().expression : "");
}

TEST_F(PredefinedTypesTest, EachLoadAddsAGarbageModuleAndReusesTheDelegates)
{
    NewWithTypes();
    const int delegates = Project()->GetPredefinedTypesModule()->GetClasses().GetSize();
    // The nine basic types and the four collection templates.
    EXPECT_EQ(delegates, 13);
    // The second load of the same file finds the delegates of the first: their number stays at 13,
    // and the libraries module still has one sub-module.
    ASSERT_TRUE(Project()->LoadPredefinedTypesLibrary(kShipped.c_str()));
    EXPECT_EQ(Project()->GetPredefinedTypesModule()->GetClasses().GetSize(), delegates);
    EXPECT_EQ(Project()->GetLibrariesModule()->GetSubModules().GetSize(), 1);
    int garbage = 0;
    QLMModuleArray& modules = Project()->GetRootModule()->GetSubModules();
    // Counts by name the modules directly under the root. Each of the two loads has added one, so
    // the sum is 2.
    for (int i = 0; i < modules.GetSize(); ++i)
        garbage += modules[i]->GetName() == "Garbage" ? 1 : 0;
    EXPECT_EQ(garbage, 2);
}

// The project that the builder makes holds the types as its own classes, so the same getters
// answer a QLMSimpleClass here and not a delegate.
TEST_F(PredefinedTypesTest, TheLibraryProjectItselfUsesItsOwnModules)
{
    PredefinedTypesBuilder builder(*kernel);
    ASSERT_NE(builder.Build(), 0u);
    QLMClass* integer = Project()->GetIntegerType();
    ASSERT_NE(integer, nullptr);
    EXPECT_EQ(integer->GetClassName(), CString("QLMSimpleClass"));
    EXPECT_EQ(Project()->GetOclAnyType()->GetName(), CString("OclAny"));
    EXPECT_EQ(Project()->GetBasicTypesModule()->GetId(), builder.GetBasicTypesModule());
    EXPECT_EQ(Project()->GetUndefinedType()->GetName(), CString("Undefined"));
}

// A library has a project entity of its own, but asked for these two modules it answers with those
// of the open project. Code working on a library's project therefore reaches the open one through
// them.
TEST_F(PredefinedTypesTest, ALibrarysProjectAnswersWithTheOpenProjectsModules)
{
    NewWithTypes();
    Library* library = manager.GetAt(0);
    EXPECT_EQ(library->GetProjectEntity()->GetPredefinedTypesModule(), Project()->GetPredefinedTypesModule());
    EXPECT_EQ(library->GetProjectEntity()->GetGarbageModule(), Project()->GetGarbageModule());
}

// Builds and writes the library twice and compares the two files with each other, with the shipped
// file and with the fuzzer's seed. A change to the builder's output therefore needs both stored
// copies renewed.
TEST_F(PredefinedTypesTest, TheToolWritesTheSameBytesEveryTime)
{
    PredefinedTypesBuilder builder(*kernel);
    ASSERT_NE(builder.Build(), 0u);
    // The shipped project lists the class diagrams of its two modules.
    const std::vector<std::pair<QLMKERNELID, CString>> diagrams = {
        {builder.GetBasicTypesModule(), "BasicTypes.der"},
        {builder.GetCollectionTypesModule(), "CollectionTypes.der"},
    };
    ASSERT_TRUE(builder.Write(Path("first.prj").c_str(), diagrams));
    PredefinedTypesBuilder again(*kernel);
    ASSERT_NE(again.Build(), 0u);
    // The list still holds the identifiers from the first build, so this write relies on the
    // second build giving its modules the same ones.
    ASSERT_TRUE(again.Write(Path("second.prj").c_str(), diagrams));
    const std::vector<char> first = ReadAll(Path("first.prj"));
    // Two files that could not be read would compare equal as empty vectors, so the first must
    // hold something before the comparisons mean anything.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(ReadAll(Path("second.prj")), first);
    EXPECT_EQ(ReadAll(kShipped), first);
    // The library fuzzer is seeded with the shipped file.
    EXPECT_EQ(ReadAll(QlmSourceDir() + "/tests/quilma/kernel/fuzz/library_corpus/UMLPredefinedTypes.prj"), first);
    // A finished write must leave no temporary file beside the project file.
    EXPECT_FALSE(fs::exists(Path("first.prj.tmp")));
}
