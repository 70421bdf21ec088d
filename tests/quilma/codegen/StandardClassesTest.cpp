// Classes under the standard library's names in generated code, whose
// headers say "using namespace std;": the import's placeholders for the
// standard library's classes are those classes, any other class under such
// a name is named in the output window.

#include "CodeGenTestSupport.h"

#include "quilma/codegen/StandardClasses.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <algorithm>

namespace
{
class StandardClassesTest : public CodeGenTest
{
protected:
    void SetUp() override
    {
        CodeGenTest::SetUp();
        referredId = kernel->AddTopModule(0);
        Get<QLMModule>(referredId)->Rename("ReferredClasses");
        kernel->AddModuleUse(shapesId, referredId);
    }
    // A class as the import makes it for a type it did not find.
    QLMClass* Placeholder(QLMKERNELID module, const char* name, int formalArguments)
    {
        QLMClass* cls = Class(kernel->AddClass(module, formalArguments > 0 ? 1 : 0, name));
        if (auto* generic = dynamic_cast<QLMTemplateClass*>(cls))
        {
            generic->GetFormalArguments().RemoveAll();
            for (int i = 1; i <= formalArguments; ++i)
                generic->CreateNamedFormalArgument(("Unknown" + std::to_string(i)).c_str(), 0, "", "");
        }
        return cls;
    }
    QLMKERNELID referredId = 0;
};

TEST_F(StandardClassesTest, APlaceholderStandsForTheStandardClassOfItsNameAndKind)
{
    struct Row
    {
        bool referred; // in ReferredClasses, else in the user's module
        const char* name;
        int formalArguments;
        bool member; // has an attribute of its own
        const char* header;
    };
    const Row rows[] = {
        {true, "vector", 1, false, "vector"},
        {true, "map", 2, false, "map"},
        {true, "shared_ptr", 1, false, "memory"},
        {true, "reference_wrapper", 1, false, "functional"},
        {true, "atomic", 1, false, "atomic"},
        {true, "ostream", 0, false, "ostream"},
        {true, "iterator", 0, false, ""},    // "map<...>::iterator": std's own iterator is a template
        {true, "vector", 0, false, ""},      // no template
        {true, "vector", 1, true, ""},       // a class of the user's making
        {false, "vector", 1, false, ""},     // the user's module
        {true, "Widget", 0, false, ""},      // no name std gives
        {true, "chrono", 0, false, ""},      // a namespace, not a class
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.name) + (row.referred ? " in ReferredClasses" : " in Shapes"));
        TearDown();
        SetUp();
        QLMClass* cls = Placeholder(row.referred ? referredId : shapesId, row.name, row.formalArguments);
        if (row.member)
            kernel->AddAttribute("size", intType, cls->GetId());
        EXPECT_STREQ(StandardClasses::HeaderStoodFor(cls).GetString(), row.header);
    }
}

// Point holds a vector[Point] and prints to an ostream, both placeholders;
// the user's own class "list" keeps its declaration, and the output window
// says that its name clashes.
TEST_F(StandardClassesTest, PlaceholdersAreIncludedNotDeclaredAndAClashIsNamed)
{
    QLMClass* vector = Placeholder(referredId, "vector", 1);
    QLMClass* ostream = Placeholder(referredId, "ostream", 0);
    const QLMKERNELID points = kernel->InstantiateTemplate(shapesId, vector->GetId()).first;
    auto* instantiation = Get<QLMInstantiatedClass>(points);
    ASSERT_NE(instantiation, nullptr);
    instantiation->GetActualArguments().SetAtGrow(0, Class(pointId));
    kernel->AddAttribute("neighbours", points, pointId);
    const QLMKERNELID print = kernel->AddMethod("print", voidType, pointId);
    kernel->AddParameter("out", ostream->GetId(), print);
    kernel->AddClass(shapesId, 0, "list");
    FakeWindows windows;
    SetCodeGenWindows(&windows);
    ASSERT_EQ(Generate(), 1);

    const std::string referred = Read("CodeGen/ReferredClasses/ReferredClasses.h");
    EXPECT_NE(referred.find("\n// the standard library's classes named here\n#include <vector>\n#include <ostream>\n\n"
                            "// defined types for this module\n\n"),
              std::string::npos)
        << referred;
    EXPECT_EQ(referred.find("class vector"), std::string::npos) << referred;
    EXPECT_EQ(referred.find("class ostream"), std::string::npos) << referred;
    EXPECT_FALSE(Exists("CodeGen/ReferredClasses/ostream.cpp"));
    const std::string shapes = Read("CodeGen/Shapes/Shapes.h");
    EXPECT_NE(shapes.find("\n// the standard library's classes named here\n#include <vector>\n#include <ostream>\n"),
              std::string::npos)
        << shapes;
    EXPECT_EQ(shapes.find("class vector"), std::string::npos) << shapes;
    EXPECT_NE(shapes.find("\tvector< Point > neighbours;"), std::string::npos) << shapes;
    EXPECT_NE(shapes.find("class list;\n"), std::string::npos) << shapes;
    const std::string clash = "warning: Class list of module Shapes: the generated headers say \"using namespace "
                              "std;\", so where <list> is included its name is ambiguous with std::list and the "
                              "code that names it does not compile; rename the class.";
    EXPECT_EQ(std::count(windows.report.begin(), windows.report.end(), clash), 1)
        << ::testing::PrintToString(windows.report);
    EXPECT_NE(log.Find("Class list of module Shapes: the generated headers say"), -1) << log.str();
    for (const std::string& line : windows.report)
        EXPECT_EQ(line.find("Class vector"), std::string::npos) << line;
}
} // namespace
