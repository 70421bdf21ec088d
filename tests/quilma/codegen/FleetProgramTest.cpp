// Generated code as a user builds it: the "Fleet" model generated in a test
// build with invariants checked by exceptions, the support headers copied
// beside it, every source compiled by the system compiler with a small main
// and the program run. The output window lists every file written.

#include "CodeGenTestSupport.h"

#include "quilma/codegen/CodegenRegistration.h"
#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/ocl/OclMessages.h"
#include "tests/TestPaths.h"

#include <algorithm>

namespace
{
// Creates a Person of 30 with two Cars, navigates both ways, removes a car,
// then breaks the invariant through setAge.
const char* const kFleetMain = R"(#include "CodeGen/MainModule.h"

#include <cstdio>

static int failures = 0;
#define CHECK(condition)                                                                                        \
    if (!(condition))                                                                                           \
    {                                                                                                           \
        std::printf("failed: %s\n", #condition);                                                                \
        ++failures;                                                                                             \
    }

int main()
{
    Person* ann = new Person;
    ann->setAge(30);
    Car* first = new Car;
    Car* second = new Car;
    ann->add_cars(first);
    second->set_owner(ann);
    CHECK(ann->cars.size() == 2);
    CHECK(ann->get_cars().includes(first) && ann->cars.includes(second));
    CHECK(first->owner == ann && second->get_owner() == ann);
    CHECK(Person::oclType_allInstances().size() == 1);
    CHECK(Car::oclType_allInstances().size() == 2);
    CHECK(Vehicle::oclType_allInstances().size() == 2);
    CHECK(first->oclIsKindOf("Vehicle") && !first->oclIsTypeOf("Vehicle"));

    ann->remove_cars(first);
    CHECK(ann->cars.size() == 1 && first->owner == nullptr);
    first->drive(10);
    try
    {
        ann->setAge(-1);
        std::printf("setAge(-1) passed\n");
    }
    catch (const ocl::Exception& e)
    {
        std::printf("caught: %s\n", e.what());
    }

    delete second;
    CHECK(ann->cars.isEmpty());
    CHECK(Car::oclType_allInstances().size() == 1);
    delete first;
    delete ann;
    CHECK(Person::oclType_allInstances().isEmpty());
    std::printf("%d failed\n", failures);
    return failures;
}
)";

// Builds the model that kFleetMain is written against, so names and multiplicities must agree
// between the two. Person has an age with an invariant, Car derives from Vehicle, and an
// association joins Person and Car, navigable from both ends. The tests then differ in the
// invariant mode and in whether they only look at the files or also compile and run them.
class FleetProgramTest : public CodeGenTest
{
protected:
    void SetUp() override
    {
        CodeGenTest::SetUp();
        RegisterOclMessages();
        SetCodeGenWindows(&windows);
        // Generation copies the support headers from the include folder below this one. The
        // setting outlasts the fixture object, so TearDown resets it.
        QLMSetComponentDataFolder((QlmSourceDir() + "/data").c_str());
        NewProject("Fleet");
        PredefinedTypesBuilder(*kernel).AddTypes();
        const QLMKERNELID garbage = kernel->AddTopModule(0);
        Get<QLMModule>(garbage)->SetName("Garbage");
        // Marked as a library; no source of this module is among the three that
        // GenerateCompileAndRun counts.
        Get<QLMModule>(garbage)->SetLibraryFlag(TRUE);

        const QLMKERNELID fleet = kernel->AddTopModule(0);
        Get<QLMModule>(fleet)->Rename("Fleet");
        QLMClass* person = Class(kernel->AddClass(fleet, 0, "Person"));
        kernel->AddAttributeTyped("name", "String", person->GetId());
        kernel->AddAttributeTyped("age", "Integer", person->GetId());
        QLMMethod* setAge = Method(kernel->AddMethodTyped("setAge", "Void", person->GetId()));
        kernel->AddParameterTyped("a", "Integer", setAge->GetId());
        // The body assigns without any check of its own. After setAge(-1) the age is -1 and
        // self.age >= 0 is false, which is the failure the program is meant to run into.
        setAge->GetBody()->SetExpression("\tage = a;");
        CString message;
        CString declarations;
        // The result is 1 when the invariant is translated; otherwise message is shown as the
        // reason.
        ASSERT_EQ(person->TranslateInvariant("self.age >= 0", message, declarations, 0, nullptr), 1)
            << message.GetString();

        QLMClass* car = Class(kernel->AddClass(fleet, 0, "Car"));
        kernel->AddAttributeTyped("plate", "String", car->GetId());
        QLMMethod* drive = Method(kernel->AddMethodTyped("drive", "Void", car->GetId()));
        kernel->AddParameterTyped("km", "Integer", drive->GetId());
        const QLMKERNELID vehicle = kernel->AddClass(fleet, 0, "Vehicle");
        // The derived class comes first. The program relies on this direction when it expects a
        // Car to be a kind of Vehicle and counts two Vehicles after making two Cars.
        ASSERT_NE(kernel->AddInheritance(car->GetId(), vehicle).first, 0u);

        auto* owns = Get<QLMAssociation>(kernel->AddAssociation(person->GetId(), car->GetId()).first);
        ASSERT_NE(owns, nullptr);
        // The server role stands at the second class given to AddAssociation, here Car, and
        // becomes the member cars of Person. The client role below becomes the member owner of
        // Car.
        ASSERT_TRUE(owns->GetServerRole()->Rename("cars"));
        owns->GetServerRole()->SetNavigable(1);
        // "0..n" makes cars a collection with size() and includes(), while "1" makes owner a
        // single pointer; the program uses them in just these ways.
        ASSERT_NE(owns->GetServerRole()->SetMultiplicity("0..n", message), 0) << message.GetString();
        owns->GetServerRole()->SetOrdering(1);
        ASSERT_TRUE(owns->GetClientRole()->Rename("owner"));
        owns->GetClientRole()->SetNavigable(1);
        ASSERT_NE(owns->GetClientRole()->SetMultiplicity("1", message), 0) << message.GetString();
    }
    void TearDown() override
    {
        QLMSetComponentDataFolder(CString());
        CodeGenTest::TearDown();
    }

    // Generates, compiles every generated source with the main as the README
    // says (the copied support headers on the include path) and runs it.
    CommandResult GenerateCompileAndRun(const std::string& compiler)
    {
        // The ASSERT macros need a method that returns nothing, so EXPECT is used here and the
        // later steps run even after a failed generation.
        EXPECT_EQ(Generate(), 1) << log.GetString();
        // The unnamed stream closes at the end of this statement, so main.cpp is complete before
        // the compiler reads it.
        std::ofstream(folder + "/main.cpp") << kFleetMain;
        // The command changes into the folder first because the include path and the paths from
        // Snapshot are relative to it.
        std::string command =
            "cd '" + folder + "' && " + compiler + " -std=c++17 -I CodeGen/include -o fleet main.cpp";
        int sources = 0;
        for (auto& [path, bytes] : Snapshot())
        {
            // The length test keeps size() - 4 from wrapping round on short paths. main.cpp is
            // already on the command line and in the snapshot, and naming it twice would define
            // main twice.
            if (path.size() > 4 && path.compare(path.size() - 4, 4, ".cpp") == 0 && path != "main.cpp")
            {
                command += " " + path;
                ++sources;
            }
        }
        // One source each for Person, Car and Vehicle; another number means the generator wrote
        // more or fewer files than the model calls for.
        EXPECT_EQ(sources, 3);
        const CommandResult build = RunCommand(command);
        EXPECT_EQ(build.status, 0) << command << "\n" << build.output << "\n" << Read("CodeGen/Fleet/Fleet.h");
        // Generated code has to compile without a word, so a mere warning fails the test too.
        EXPECT_EQ(build.output, "");
        return RunCommand("'" + folder + "/fleet'");
    }

    FakeWindows windows;
};
} // namespace

TEST_F(FleetProgramTest, TheOutputWindowListsEveryFileWritten)
{
    kernel->SetBuildKind(0);
    // Mode 2 makes a broken invariant throw ocl::Exception, and mode 1 makes it fail an assertion,
    // as the two program tests below show.
    kernel->SetInvariantMode(2);
    ASSERT_EQ(Generate(), 1) << log.GetString();
    // Each file once, in the order the generation finished them.
    std::vector<std::string> written;
    for (auto& [path, bytes] : Snapshot())
        written.push_back("Written: " + path);
    std::vector<std::string> reported = windows.report;
    // Only the report is sorted, so the comparison relies on Snapshot giving its paths in sorted
    // order. Comparing whole lists also catches a file that is reported twice.
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, written);
    for (const char* path : {"CodeGen/MainModule.h", "CodeGen/Fleet/Fleet.h", "CodeGen/Fleet/Person.cpp",
                             "CodeGen/Fleet/Car.cpp", "CodeGen/Fleet/Vehicle.cpp", "CodeGen/include/ocl",
                             "CodeGen/include/codegen.h"})
        EXPECT_TRUE(Exists(path)) << path;
    // The copies are the shipped headers.
    std::ifstream shipped(QlmSourceDir() + "/data/include/codegen.h", std::ios::binary);
    std::ostringstream bytes;
    bytes << shipped.rdbuf();
    EXPECT_EQ(Read("CodeGen/include/codegen.h"), bytes.str());
}

TEST_F(FleetProgramTest, WithoutTheSupportHeadersTheOutputWindowSaysWhere)
{
    // Replaces the folder set in SetUp with one that does not exist, so there is nothing to copy.
    QLMSetComponentDataFolder(CString((folder + "/nowhere").c_str()));
    // Missing support headers do not fail the generation: it still returns 1 and leaves a warning
    // as the last line of the report.
    ASSERT_EQ(Generate(), 1);
    EXPECT_FALSE(Exists("CodeGen/include"));
    ASSERT_FALSE(windows.report.empty());
    EXPECT_EQ(windows.report.back(), "warning: Not written: CodeGen/include (the support headers <ocl> and "
                                     "codegen.h: they were not found in " +
                                         folder + "/nowhere/include)");
}

TEST_F(FleetProgramTest, TheGeneratedProgramNavigatesBothWaysAndThrowsOnABrokenInvariant)
{
    const std::string compiler = SystemCompiler();
    if (compiler.empty())
        GTEST_SKIP() << "no C++ compiler (g++ or c++) to compile the generated code with";
    kernel->SetBuildKind(0);
    kernel->SetInvariantMode(2);
    const CommandResult run = GenerateCompileAndRun(compiler);
    // The whole output is compared, so a failed CHECK, which prints a line of its own, fails the
    // test as well. The call setAge(30) has to pass silently before setAge(-1) is caught.
    EXPECT_EQ(run.output, "caught: Class invariant failed in: Person::setAge(a:Integer) : Void\n0 failed\n")
        << Read("CodeGen/Fleet/Person.cpp");
    EXPECT_EQ(run.status, 0);
}

TEST_F(FleetProgramTest, WithAssertionsTheBrokenInvariantStopsTheProgram)
{
    const std::string compiler = SystemCompiler();
    if (compiler.empty())
        GTEST_SKIP() << "no C++ compiler (g++ or c++) to compile the generated code with";
    kernel->SetBuildKind(0);
    kernel->SetInvariantMode(1);
    const CommandResult run = GenerateCompileAndRun(compiler);
    // The quoting around the condition is that of the GNU C library's assert. The message goes to
    // standard error, so the captured output has to include that stream.
    EXPECT_NE(run.output.find("Assertion `bClassInvariant' failed."), std::string::npos) << run.output;
    // An assertion aborts the process and throws nothing, so the catch block in the program is
    // never reached.
    EXPECT_EQ(run.output.find("caught:"), std::string::npos) << run.output;
    EXPECT_NE(run.status, 0) << "ended by the failed assertion";
}
