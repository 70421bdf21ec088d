// The design-pattern library the library tool ships: built twice it writes
// the same bytes, the build's file is those bytes, and it opens as a library
// whose root lists the four patterns with their classes.

#include "LibraryTestSupport.h"

#include "quilma/kernel/DesignPatternsBuilder.h"
#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"

#include <fstream>
#include <iterator>
#include <map>
#include "tests/TestPaths.h"

namespace
{

// Builds the design-pattern library from code, writes it to a file and compares the result with
// the shipped one, which is then opened as a library and inspected. Building and opening both
// depend on the predefined types stored in the same library folder. The byte comparison only holds
// if nothing in the written file varies between runs.
const std::string kLibraries = QlmBinaryDir() + "/data/Libraries";
const std::string kPredefined = kLibraries + "/UMLPredefinedTypes/UMLPredefinedTypes.prj";
const std::string kShipped = kLibraries + "/DesignPatterns/DesignPatterns.prj";

// Binary mode keeps line ends from being translated. A file that cannot be opened gives an empty
// vector and no error.
std::vector<char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class DesignPatternsLibraryTest : public LibraryTest
{
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        // Set after the base set-up, so that this folder is the one in which the libraries are
        // looked for.
        shell.libraryFiles = kLibraries;
    }
    // The project as the tool writes it, listing one diagram per pattern.
    std::vector<char> BuildAndWrite(const std::string& name)
    {
        DesignPatternsBuilder builder(*kernel);
        EXPECT_NE(builder.Build(kPredefined.c_str()), 0u);
        std::vector<std::pair<QLMKERNELID, CString>> diagrams;
        // Each pattern's module is paired with a diagram file named after it, so Singleton gives
        // Singleton.der.
        for (const auto& [module, pattern] : builder.GetPatterns())
            diagrams.emplace_back(module, pattern + ".der");
        EXPECT_TRUE(PredefinedTypesBuilder(*kernel).Write(Path(name).c_str(), diagrams));
        // The project and its libraries are closed so that the next build does not start from what
        // this one left open.
        kernel->CloseProject();
        manager.CloseAll();
        return ReadAll(Path(name));
    }
};

} // namespace

TEST_F(DesignPatternsLibraryTest, TwoBuildsWriteTheShippedBytes)
{
    const std::vector<char> first = BuildAndWrite("first.prj");
    // Without this check two failed writes would pass, because two missing files both read as
    // empty and compare equal.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(BuildAndWrite("second.prj"), first);
    EXPECT_EQ(ReadAll(kShipped), first);
}

TEST_F(DesignPatternsLibraryTest, TheShippedFileOpensAsALibraryWithThePatternsAndTheirClasses)
{
    NewProject("P");
    Library* library = manager.OpenLibrary(kShipped.c_str(), 0);
    ASSERT_NE(library, nullptr) << (shell.messages.empty() ? "" : shell.messages.front());
    EXPECT_EQ(library->GetName(), CString("DesignPatterns"));
    QLMComposedModule* root = library->GetProjectEntity()->GetRootModule();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), CString("DesignPatterns"));
    // Sorted by module name, so the order of the modules is not checked. The order of the classes
    // within each module is.
    std::map<std::string, std::vector<std::string>> patterns;
    for (int i = 0; i < root->GetSubModules().GetSize(); ++i)
    {
        auto* module = dynamic_cast<QLMBasicModule*>(root->GetSubModules()[i]);
        if (module == nullptr)
            continue;
        // The lookup creates the entry even if the module has no classes, which is how "Garbage"
        // appears with an empty list.
        std::vector<std::string>& classes = patterns[module->GetName().GetString()];
        for (int j = 0; j < module->GetClasses().GetSize(); ++j)
            classes.push_back(module->GetClasses()[j]->GetName().GetString());
    }
    const std::map<std::string, std::vector<std::string>> expected = {
        {"Garbage", {}},
        {"Singleton", {"Singleton"}},
        {"Observer", {"Subject", "Observer", "ConcreteSubject", "ConcreteObserver"}},
        {"Composite", {"Component", "Leaf", "Composite"}},
        {"Adapter", {"Target", "Adapter", "Adaptee"}},
    };
    EXPECT_EQ(patterns, expected);
    // The members' "Undefined" comes from the predefined types the library uses.
    auto* subject = dynamic_cast<QLMClass*>(library->GetProjectEntity()->FindRegisteredType("Subject"));
    ASSERT_NE(subject, nullptr);
    ASSERT_GT(subject->GetMethods().GetSize(), 0);
    // A member stays untyped when no "Undefined" is found, so a null here means that the
    // predefined types were not reached.
    ASSERT_NE(subject->GetMethods()[0]->GetType(), nullptr);
    EXPECT_EQ(subject->GetMethods()[0]->GetType()->GetName(), CString("Undefined"));
}
