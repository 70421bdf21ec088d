// The naming rules a rename applies.

#include "KernelTestSupport.h"

#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMDiagramEntity.h"

namespace
{

// The rule looks at characters alone: the keyword "class" passes, and so does "operatordelete",
// which is one word.
TEST(NamingRules, CppIdentifiers)
{
    for (const char* yes : {"_x1", "X", "class", "_", "a_b_9", "operatordelete"})
        EXPECT_TRUE(IsCppIdentifier(yes)) << yes;
    // Accented letters fail both as two UTF-8 bytes and as a single byte above 127, and blanks or
    // a line end fail at either end of the name.
    for (const char* no : {"", "1x", "a-b", "a b", "caf\xc3\xa9", "\xe9t\xe9", " x", "x.", "x\n"})
        EXPECT_FALSE(IsCppIdentifier(no)) << no;
}

// A refused name is told which rule it breaks, naming the whole character
// at fault (a Greek letter is two bytes).
TEST(NamingRules, WhyANameIsNoCppIdentifier)
{
    // An empty reason marks an accepted name. The first offending character is the one reported:
    // in "my name" that is the blank after two valid letters.
    const std::pair<const char*, const char*> rows[] = {
        {"Order_2", ""},
        {"", "A name cannot be empty."},
        {"2nd", "The name must start with a letter (A to Z, a to z) or \"_\", not with \"2\"."},
        {"\xCE\xA0\xCE\xB1", "The name must start with a letter (A to Z, a to z) or \"_\", not with \"\xCE\xA0\"."},
        {"Order\xCE\xB1x", "The name may hold only the letters A to Z and a to z, digits and \"_\", not \"\xCE\xB1\"."},
        {"my name", "The name may hold only the letters A to Z and a to z, digits and \"_\", not \" \"."},
    };
    for (const auto& [name, reason] : rows)
    {
        EXPECT_STREQ(WhyNotCppIdentifier(name).GetString(), reason) << name;
        // The yes-or-no check and the explanation must agree: a name is an identifier exactly when
        // no reason is given.
        EXPECT_EQ(IsCppIdentifier(name) != FALSE, std::string(reason).empty()) << name;
    }
}

TEST(NamingRules, OperatorNames)
{
    // Blanks may stand around the name, before the symbol and even inside "( )". A symbol may
    // follow the word directly, but "new" and "delete" need a blank.
    for (const char* yes :
         {"operator+", "operator +", "operator  +=", "operator ( )", "operator ->*", "operator new",
          "operator delete", "  operator==  ", "operator[]", "operator ,", "operator->", "operator  new"})
        EXPECT_TRUE(IsOperatorName(yes)) << yes;
    // Two valid symbols in a row, as in "operator+-", do not make an operator, and the array form
    // of new is not accepted.
    for (const char* no : {"operator", "operator new[]", "operator+-", "operator <<=>", "operatordelete",
                           "op+", "xoperator+", "operator", ""})
        EXPECT_FALSE(IsOperatorName(no)) << no;
}

using ConversionOperators = KernelTest;

TEST_F(ConversionOperators, NeedATypeOfTheOpenProject)
{
    // Without type classes nothing in the project is a type yet.
    QLMProject* project = MakeCurrentProject();
    // A relation called Point exists, so a match by name alone would wrongly accept "operator
    // Point".
    project->RegisterEntity(new QLMRelation("Point", "", project));
    EXPECT_FALSE(IsConversionOperatorName("operator Point"));
    EXPECT_FALSE(IsConversionOperatorName("operator Undefined"));
    EXPECT_FALSE(IsConversionOperatorName("operator "));
    EXPECT_FALSE(IsConversionOperatorName("operatorPoint"));
}

// An entity the run-time class test takes for a type (the type classes
// come later); its record is not registered by name.
class TypeStandIn : public QLMDiagramEntity
{
public:
    using QLMDiagramEntity::QLMDiagramEntity;
    CRuntimeClass* GetRuntimeClass() const override { return &s_class; }
    static CRuntimeClass s_class;
};
CRuntimeClass TypeStandIn::s_class = {"QLMType", int(sizeof(TypeStandIn)), 0xFFFF, nullptr,
                                      RUNTIME_CLASS(QLMDiagramEntity)};

TEST_F(ConversionOperators, NameATypeOfTheOpenProjectOnly)
{
    QLMProject* project = MakeCurrentProject();
    project->RegisterEntity(new TypeStandIn("Point", "", project));
    // Registered as a type like Point, yet refused below: "Undefined" is excluded by its name.
    project->RegisterEntity(new TypeStandIn("Undefined", "", project));
    // A type of a loaded library does not count.
    auto* library = new QLMProject("Lib");
    library->RegisterEntity(library);
    library->RegisterEntity(new TypeStandIn("Matrix", "", library));
    library->RenumberAsLibrary(1);
    libraries.libraries[1] = library;
    // Shows that the library's entity can be reached through the kernel, so the refusal of
    // "operator Matrix" is not due to a library that failed to load.
    ASSERT_NE(kernel->GetEntity(library->GetIdList()[1]), nullptr);

    for (const char* yes : {"operator Point", "operator  Point", "  operator Point "})
        EXPECT_TRUE(IsConversionOperatorName(yes)) << yes;
    // The rest of the name has to match a type exactly, so other case, a trailing "*" and the mere
    // beginning "P" are refused.
    for (const char* no : {"operatorPoint", "operator Undefined", "operator Matrix", "operator point",
                           "operator Point*", "operator P"})
        EXPECT_FALSE(IsConversionOperatorName(no)) << no;
    EXPECT_TRUE(IsCppIdentifier("operatorPoint"));
}

} // namespace
