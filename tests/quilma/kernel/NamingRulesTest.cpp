// The naming rules a rename applies.

#include "KernelTestSupport.h"

#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMDiagramEntity.h"

namespace
{

TEST(NamingRules, CppIdentifiers)
{
    for (const char* yes : {"_x1", "X", "class", "_", "a_b_9", "operatordelete"})
        EXPECT_TRUE(IsCppIdentifier(yes)) << yes;
    for (const char* no : {"", "1x", "a-b", "a b", "caf\xc3\xa9", "\xe9t\xe9", " x", "x.", "x\n"})
        EXPECT_FALSE(IsCppIdentifier(no)) << no;
}

TEST(NamingRules, OperatorNames)
{
    for (const char* yes :
         {"operator+", "operator +", "operator  +=", "operator ( )", "operator ->*", "operator new",
          "operator delete", "  operator==  ", "operator[]", "operator ,", "operator->", "operator  new"})
        EXPECT_TRUE(IsOperatorName(yes)) << yes;
    for (const char* no : {"operator", "operator new[]", "operator+-", "operator <<=>", "operatordelete",
                           "op+", "xoperator+", "operator", ""})
        EXPECT_FALSE(IsOperatorName(no)) << no;
}

using ConversionOperators = KernelTest;

TEST_F(ConversionOperators, NeedATypeOfTheOpenProject)
{
    // Without type classes nothing in the project is a type yet.
    QLMProject* project = MakeCurrentProject();
    project->RegisterEntity(new QLMRelation("Point", "", project));
    EXPECT_FALSE(IsConversionOperatorName("operator Point"));
    EXPECT_FALSE(IsConversionOperatorName("operator Undefined"));
    EXPECT_FALSE(IsConversionOperatorName("operator "));
    EXPECT_FALSE(IsConversionOperatorName("operatorPoint"));
}

} // namespace
