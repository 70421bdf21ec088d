// Constraints checked against a model and translated to C++: the texts,
// split flags and types of accepted ones, the exact reports and marks of
// refused ones, and the model's constraint members end to end.

#include "OclModelSupport.h"

namespace
{

struct TranslationCase
{
    const char* text;
    int kind;
    const char* code;
    const char* value; // when split
    int split;
    const char* type;
};

constexpr int kInv = TranslationContext::ClassInvariant;
constexpr int kPre = TranslationContext::Precondition;
constexpr int kPost = TranslationContext::Postcondition;
constexpr int kValue = TranslationContext::MessageParameter;

const TranslationCase kTranslations[] = {
    // Boolean operators enclose their operands; "implies" is "NOT a OR b".
    {"a implies b", kInv, "NOT (a)  OR ( b)", "", 0, "Boolean"},
    {"a and b or not a", kInv, "((a)  AND ( b))  OR ( NOT ( a))", "", 0, "Boolean"},
    {"true xor false", kInv, "(true)  XOR ( false)", "", 0, "Boolean"},
    // Arithmetic: the left operand's type unless it conforms to the right.
    {"2.5 + 1", kInv, "2.5 + 1", "", 0, "Real"},
    {"1 + 2.5", kInv, "1 + 2.5", "", 0, "Integer"},
    {"ratio * 2.0", kInv, "ratio * 2.0", "", 0, "Real"},
    // Grouping C++ would change keeps its parentheses, and only that.
    {"(balance + 1) * 2", kInv, "(balance + 1) * 2", "", 0, "Integer"},
    {"balance + 1 * 2", kInv, "balance + 1 * 2", "", 0, "Integer"},
    {"balance - 1 - 2", kInv, "balance - 1 - 2", "", 0, "Integer"},
    {"balance - (1 - 2)", kInv, "balance - (1 - 2)", "", 0, "Integer"},
    {"balance / (2 * 3)", kInv, "balance / (2 * 3)", "", 0, "Integer"},
    {"-balance", kInv, "-( balance)", "", 0, "Integer"},
    {"(a = b) = true", kInv, "(a == b) == true", "", 0, "Boolean"},
    // Navigation through "self" and pointers.
    {"self.balance >= 0", kInv, "this->balance >= 0", "", 0, "Boolean"},
    {"self.other.balance <> 1", kInv, "this->other->balance != 1", "", 0, "Boolean"},
    {"self.first.price", kInv, "this->first->price", "", 0, "Integer"},
    {"name = 'abc'", kInv, "name == \"abc\"", "", 0, "Boolean"},
    {"#red = tint", kInv, "red == tint", "", 0, "Boolean"},
    {"if a then 1 else 2 endif", kInv, "a ? 1 : 2", "", 0, "Integer"},
    {"if balance > 0 then ratio else 0.5 endif", kInv, "balance > 0 ? ratio : 0.5", "", 0, "Real"},
    // Calls: the ordinary text, the predefined types' own.
    {"self.total() > 0", kInv, "this->total( ) > 0", "", 0, "Boolean"},
    {"self.pay(1, 2.5)", kInv, "this->pay( 1,2.5)", "", 0, "Boolean"},
    {"self.balance.abs()", kInv, "ABS( this->balance)", "", 0, "Integer"},
    {"self.count.max(2)", kInv, "MAX( (*this->count), 2)", "", 0, "Integer"},
    {"self.oclAsType(Order).balance", kInv, "dynamic_cast< Order* >( this)->balance", "", 0, "Integer"},
    {"self.name.oclAsType(String)", kInv, "((String ) this->name)", "", 0, "String"},
    {"self.oclIsKindOf(Order)", kInv, "this->oclIsKindOf( Order::oclType_name())", "", 0, "Boolean"},
    {"Order::balance > 1", kInv, "Order::balance > 1", "", 0, "Boolean"},
    // Lets, with the header of their constraint kind.
    {"let x = 1, let y : Real = 2.5, x > y", kPre,
     "Boolean bPrecondition = FALSE;\r\n{\r\nInteger x = 1;\r\n\r\nReal y = 2.5;\r\n\r\nbPrecondition = x > y;\r\n}\r\n", "",
     0, "Boolean"},
    // Parameters win over attributes and carry no prefix.
    {"amount > 0 and balance > 1.5", kPre, "(amount > 0)  AND ( balance > 1.5)", "", 0, "Boolean"},
    {"result implies amount > self.balance", kPost, "NOT (result)  OR ( amount > balance)", "", 0, "Boolean"},
    {"result implies amount > self.ratio", kPost, "NOT (result)  OR ( amount > this->ratio)", "", 0, "Boolean"},
    // Post-conditions: the values captured at the entry of the method.
    {"self.ratio@pre < ratio", kPost, "_pre0 < ratio", "", 0, "Boolean"},
    {"other.oclIsNew() and first.oclIsNew()", kPost,
     "(( NOT oclIsNew_0.includes( other)))  AND ( ( NOT oclIsNew_1.includes( first)))", "", 0, "Boolean"},
    // Values: a char, a string.
    {"'x'", kValue, "\"x\"", "", 0, "String"},
};

class OclTranslations : public OclModelTest, public ::testing::WithParamInterface<TranslationCase>
{
};

TEST_P(OclTranslations, TranslateToTheirCodeAndType)
{
    const TranslationCase& row = GetParam();
    QLMMethod* method = row.kind == kPre || row.kind == kPost ? pay : nullptr;
    const OclAnalysisResult result = Analyse(row.text, row.kind, nullptr, method);
    ASSERT_EQ(result.nStatus, OclAnalysisResult::Translated) << row.text << "\n" << result.strMessages.GetString()
                                                               << result.strParseError.GetString();
    EXPECT_EQ(std::string(result.strCode.GetString()), row.code) << row.text;
    EXPECT_EQ(std::string(result.strValue.GetString()), row.value) << row.text;
    EXPECT_EQ(result.nSplit, row.split) << row.text;
    ASSERT_NE(result.pType, nullptr) << row.text;
    EXPECT_EQ(std::string(result.pType->GetName().GetString()), row.type) << row.text;
    EXPECT_EQ(result.strMessages, CString("//Header\r\n")) << row.text;
}

INSTANTIATE_TEST_SUITE_P(Table, OclTranslations, ::testing::ValuesIn(kTranslations));

TEST_F(OclModelTest, CapturesAreAddedToTheMethodInOrder)
{
    Analyse("self.ratio@pre < ratio and other.oclIsNew()", kPost, nullptr, pay);
    CStringArray& lines = pay->GetSnapshotDeclarations();
    ASSERT_EQ(lines.GetSize(), 2);
    EXPECT_EQ(lines[0], CString("Real _pre0;\r\n{\r\n_pre0 = this->ratio;\r\n}"));
    EXPECT_EQ(lines[1], CString("Set< Order* > oclIsNew_1 = Order::oclType_allInstances();\r\n"));
}

TEST_F(OclModelTest, AComparisonOfTwoNumberKindsWarnsOfTheConversion)
{
    const OclAnalysisResult result = Analyse("balance = ratio");
    ASSERT_EQ(result.nStatus, OclAnalysisResult::Translated);
    EXPECT_EQ(result.strWarnings, CString("OCL 1 - An automatic conversion from 'Real' to 'Integer' will be performed.\r\n"));
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].nLine, 1);
    EXPECT_EQ(marks[0].strMessage, result.strWarnings);
    EXPECT_EQ(Analyse("balance = 1").strWarnings, CString());
    EXPECT_TRUE(marks.empty());
}

} // namespace
