// The text scanners over the front end's declaration texts, as tables.

#include "quilma/import/CTemplateText.h"
#include "quilma/import/vxlimp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Copies the parameters into standard strings, which the test library can compare and print as a
// whole.
std::vector<std::string> Parameters(const char* text)
{
    std::vector<std::string> out;
    for (const CString& parameter : ParameterTexts(text))
        out.emplace_back(parameter.GetString());
    return out;
}

std::vector<std::string> Parts(const char* list)
{
    std::vector<std::string> out;
    for (const CString& part : SplitTypeList(list))
        out.emplace_back(part.GetString());
    return out;
}

// Walks the bases with a cursor and a length that each call moves on, so the same pair has to be
// passed every time. The cursor points into the text and the name has no terminator of its own,
// hence the copy by length.
std::vector<std::string> Bases(const char* text)
{
    std::vector<std::string> out;
    const char* cursor = text;
    int length = 0;
    while (NextBaseClassText(cursor, length))
        out.emplace_back(cursor, size_t(length));
    return out;
}

TEST(ScannerTest, TemplateTextSearchesOutsideTheOutermostLists)
{
    CTemplateText text;
    text = "A<B<C>,D> x";
    EXPECT_EQ(text.Find('x'), 10);
    // The six characters between the outermost brackets become six blanks. The length is
    // unchanged, so positions found in the work copy hold for the original: x stays at 10.
    EXPECT_STREQ(text.GetWorkCopy().GetString(), "A<      > x");
    EXPECT_EQ(text.Find("D"), -1);
    EXPECT_EQ(text.Find(','), -1);
    text = "CMap<int, CItem*> *m";
    // The "*" at 15 belongs to the template list and is passed over; the one at 18 is found.
    EXPECT_EQ(text.Find('*'), 18);
    text = "a > b, c<d";
    // The stray ">" hides b, the "<" makes up for it so that c shows again, and the last ">" hides
    // d.
    EXPECT_STREQ(CTemplateText::BlankTemplateLists("a>b<c>d").GetString(), "a   c  ");
    EXPECT_EQ(text.Find(','), -1); // the stray ">" blanks the rest
    // A list that never closes hides everything up to the end, however deep it nests.
    text = "A<" + CString('<', 5000) + "x";
    EXPECT_EQ(text.Find('x'), -1);
}

TEST(ScannerTest, FirstWordsOfDeclarations)
{
    struct Row
    {
        const char* text;
        const char* word;
    };
    // Qualifiers and words such as enum are skipped, and the word must be followed by something:
    // "int" gives nothing while "int " gives "int". Blanks inside a template list do not end the
    // word, so the unclosed "CList<A<B> x" has no end and gives nothing.
    for (const Row& row : {Row{"virtual const CItem& Get() const", "CItem&"}, Row{"enum Mode m", "Mode"},
                           Row{"static const unsigned int n", "unsigned"},
                           Row{"CMap<int, CItem*> m", "CMap<int, CItem*>"}, Row{"int", ""}, Row{"int ", "int"},
                           Row{"const static volatile X y", "X"}, Row{"CList<A<B> x", ""}, Row{"", ""},
                           Row{"A<B<C>,D> x", "A<B<C>,D>"}})
        EXPECT_STREQ(StripTypePrefix(row.text).GetString(), row.word) << row.text;
}

TEST(ScannerTest, TemplateArguments)
{
    struct Row
    {
        const char* text;
        const char* arguments;
    };
    // The answer is the inside of the outermost list, nested lists included. A list without its
    // ">" gives nothing, while "X>" without a "<" gives what stands before the bracket.
    for (const Row& row : {Row{"CList<CItem, CItem&>", "CItem, CItem&"}, Row{"A<B<C>,D>", "B<C>,D"},
                           Row{"plain", ""}, Row{"X>", "X"}, Row{"A<B", ""}, Row{">a<", ""}})
        EXPECT_STREQ(GetTemplateArguments(row.text).GetString(), row.arguments) << row.text;
}

TEST(ScannerTest, ParametersOfMethods)
{
    using V = std::vector<std::string>;
    // The extra parentheses around V{...} keep the preprocessor from splitting the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(Parameters("int Get(int a, CMap<int, char> m)"), (V{"int a", "CMap<int, char> m"}));
    EXPECT_EQ(Parameters("void Bar(int, char *)"), (V{"int", "char *"}));
    EXPECT_EQ(Parameters("void Run()"), V{});
    // The word void comes back as a parameter like any other, so whoever uses the list has to tell
    // it from a real one.
    EXPECT_EQ(Parameters("void Run(void) const"), V{"void"});
    EXPECT_EQ(Parameters("int x"), V{});
    // Inside an unclosed template list the comma no longer separates, and the whole rest becomes
    // one parameter.
    EXPECT_EQ(Parameters("void F(A<B<C, int n"), V{"A<B<C, int n"});
    EXPECT_EQ(Parameters(""), V{});
    EXPECT_EQ(Parameters("void F(int n = {unparsed})"), V{"int n = {unparsed}"});
}

// An operator's symbol opens no list: "<" no template list, "(" and "[" not
// the parameters.
TEST(ScannerTest, ParametersOfOperators)
{
    using V = std::vector<std::string>;
    struct Row
    {
        const char* text;
        V parameters;
    };
    // In "operator ()(int x, char c)" the first pair of parentheses is the symbol and the second
    // holds the parameters. The word operator counts only when it stands alone: Cooperator and
    // operators are ordinary names, and the template list in front of Cooperator is still skipped
    // as one.
    for (const Row& row : {
             Row{"Message &operator <<(bool b)", {"bool b"}},
             Row{"Message &operator<<(const T &value)", {"const T &value"}},
             Row{"bool operator <(const Key &a, const Key &b)", {"const Key &a", "const Key &b"}},
             Row{"bool operator<=(int n) const", {"int n"}},
             Row{"Stream &operator <<=(int shift)", {"int shift"}},
             Row{"int operator<=>(const V &other) const", {"const V &other"}},
             Row{"bool operator >(std::vector<int> v)", {"std::vector<int> v"}},
             Row{"void operator ()(int x, char c)", {"int x", "char c"}},
             Row{"void operator()()", {}},
             Row{"const Entry &operator [](size_t) const", {"size_t"}},
             Row{"Matrix operator *(double factor) const", {"double factor"}},
             Row{"void *operator new[](size_t size)", {"size_t size"}},
             Row{"std::map<int, char> Cooperator(std::vector<int> v)", {"std::vector<int> v"}},
             Row{"void operators(int n)", {"int n"}},
         })
        EXPECT_EQ(Parameters(row.text), row.parameters) << row.text;
}

// Type texts come apart at their own commas and angle brackets only: those
// of nested template lists, function types, pointers to members and
// defaults stay inside their part.
TEST(ScannerTest, TypeTextsSplitAtTheirOwnCommasAndAngles)
{
    using V = std::vector<std::string>;
    struct Row
    {
        const char* list;
        V parts;
    };
    // Parts keep their blanks, as in " R", so trimming is left to the caller. A ">" inside
    // parentheses closes no list, which keeps "A<(1 > 2), int>" whole. An unclosed list takes in
    // the rest, and an empty text gives one empty part rather than none.
    for (const Row& row : {
             Row{"T, R", {"T", " R"}},
             Row{"int, std::vector<A, B>", {"int", " std::vector<A, B>"}},
             Row{"std::map<int, std::vector<A, B>>, C", {"std::map<int, std::vector<A, B>>", " C"}},
             Row{"A<B<C<D, E>>>, F", {"A<B<C<D, E>>>", " F"}},
             Row{"void (*)(int, char), int", {"void (*)(int, char)", " int"}},
             Row{"R (C::*)(A, B), X", {"R (C::*)(A, B)", " X"}},
             Row{"std::function<void(int, char)>, Y", {"std::function<void(int, char)>", " Y"}},
             Row{"int n = {unparsed}, char c = f(1, 2)", {"int n = {unparsed}", " char c = f(1, 2)"}},
             Row{"A<(1 > 2), int>, B", {"A<(1 > 2), int>", " B"}},
             Row{"int (&)[3], P<Q>", {"int (&)[3]", " P<Q>"}},
             Row{"Q<A<B, C", {"Q<A<B, C"}},
             Row{"", {""}},
         })
        EXPECT_EQ(Parts(row.list), row.parts) << row.list;

    struct Arguments
    {
        const char* text;
        const char* arguments;
    };
    // Only the first list outside parentheses counts: "F<int>(G<char>)" answers "int", and "void
    // (*)(A<int>, B)" has no list of its own.
    for (const Arguments& row : {
             Arguments{"StringSwitch<T, R>(StringSwitch<T, R> &&other)", "T, R"},
             Arguments{"std::map<int, std::vector<A, B>>", "int, std::vector<A, B>"},
             Arguments{"X<std::function<R (C::*)(A, B)>> *", "std::function<R (C::*)(A, B)>"},
             Arguments{"void (*)(A<int>, B)", ""},
             Arguments{"F<int>(G<char>)", "int"},
         })
        EXPECT_STREQ(GetTemplateArguments(row.text).GetString(), row.arguments) << row.text;

    EXPECT_EQ(Parameters("StringSwitch<T, R>(StringSwitch<T, R> &&other)"), V{"StringSwitch<T, R> &&other"});
    EXPECT_EQ(Parameters("void Set(void (*cb)(int, char), int n)"), (V{"void (*cb)(int, char)", "int n"}));
    EXPECT_EQ(Parameters("void Call(R (C::*pm)(A, B), C *c)"), (V{"R (C::*pm)(A, B)", "C *c"}));
    EXPECT_EQ(Parameters("void Put(std::map<int, std::vector<A, B>> m, int (&a)[3])"),
              (V{"std::map<int, std::vector<A, B>> m", "int (&a)[3]"}));
    // The "..." of a variable argument list is left out of the parameters.
    EXPECT_EQ(Parameters("int Printf(const char *format, ...)"), V{"const char *format"});
    EXPECT_EQ(Parameters("void Use(::ns::T t)"), V{"::ns::T t"});
    // For a pointer to a function or to a member, the name stands after the "*" in the first
    // parentheses, not at the end of the text.
    EXPECT_STREQ(ExtractParameterName("R (C::*pm)(A, B)").GetString(), "pm");
    EXPECT_STREQ(ExtractParameterName("void (*cb)(int, char)").GetString(), "cb");

    for (const char* text : {"void(int, char)", "void (*)(int)", "R (C::*)(A, B)"})
        EXPECT_TRUE(IsFunctionTypeText(text)) << text;
    // Parentheses within a template list do not make the whole a function type, so
    // std::function<void(int)> is refused.
    for (const char* text : {"std::function<void(int)>", "std::map<int, std::vector<A, B>>", "int"})
        EXPECT_FALSE(IsFunctionTypeText(text)) << text;
}

TEST(ScannerTest, BasesOfClasses)
{
    using V = std::vector<std::string>;
    // Access words and virtual are dropped in either order, and template arguments stay with the
    // base's name.
    EXPECT_EQ(Bases("CFoo : public virtual CBase"), V{"CBase"});
    EXPECT_EQ(Bases("CFoo : virtual public CBase"), V{"CBase"});
    EXPECT_EQ(Bases("CFoo : public CBase, virtual private CUtil<A, B>"), (V{"CBase", "CUtil<A, B>"}));
    // A "::" must not be taken for the single ":" that opens the list of bases, neither in front
    // of a base nor, as in the next check, inside the class's own name.
    EXPECT_EQ(Bases("CFoo : public ::testing::Test"), V{"::testing::Test"});
    EXPECT_EQ(Bases("NS::CFoo : public NS::CBase, protected std::vector<int>"),
              (V{"NS::CBase", "std::vector<int>"}));
    EXPECT_EQ(Bases("CFoo"), V{});
    // The comma lies in an unclosed template list, so it does not begin a second base.
    EXPECT_EQ(Bases("CFoo : public CList<A, B"), V{"CList<A, B"});
    EXPECT_EQ(Bases(""), V{});
}

TEST(ScannerTest, ParameterNames)
{
    struct Row
    {
        const char* text;
        const char* name;
    };
    // Keywords are matched as whole words, so m_class and isconst stay names. Defaults and array
    // bounds are cut off, and a type alone, as in "int" or "int = 3", has no name.
    for (const Row& row :
         {Row{"char * p", "p"}, Row{"const CItem& item", "item"}, Row{"int", ""}, Row{"std::string s", "s"},
          Row{"CMap<int, char> m", "m"}, Row{"int x = 5", "x"}, Row{"int n = {unparsed}", "n"},
          Row{"int a[10]", "a"}, Row{"unsigned long int count", "count"}, Row{"int m_class", "m_class"},
          Row{"bool isconst", "isconst"}, Row{"struct tm* when", "when"}, Row{"CList<A<B> x", ""},
          Row{"int = 3", ""}, Row{"", ""}})
    {
        CString text = row.text;
        // Works on the text in place, hence the copy in a CString, and runs before the name is
        // taken out.
        NormalizeTypeName(text);
        EXPECT_STREQ(ExtractParameterName(text).GetString(), row.name) << row.text;
    }
    // The words signed and int add nothing beside short, so both are dropped.
    CString words = "signed short int x";
    NormalizeTypeName(words);
    EXPECT_STREQ(words.GetString(), "short x");
}

TEST(ScannerTest, TypeTextsAndQualifiedNames)
{
    // Blanks, "*" and "&" are all taken off, so a text made of nothing else ends up empty.
    EXPECT_STREQ(TrimTypeText(" CItem* ").GetString(), "CItem");
    EXPECT_STREQ(TrimTypeText("&*").GetString(), "");
    EXPECT_STREQ(LastNameComponent("NS::CBase").GetString(), "CBase");
    // The "::" inside the template list does not count; the cut is made at the last one outside
    // it.
    EXPECT_STREQ(LastNameComponent("::A::B<C::D>").GetString(), "B<C::D>");
    EXPECT_STREQ(LastNameComponent("Plain").GetString(), "Plain");
}

TEST(ScannerTest, ComputedTypesBecomeOneWord)
{
    struct Row
    {
        const char* in;
        const char* out;
    };
    // The parentheses go together with what they hold, nested ones included, and with a blank
    // before them. Without parentheses the word stays as it is, names that merely contain it are
    // not touched, and an unclosed parenthesis takes the rest of the text with it.
    const Row rows[] = {
        {"decltype (auto) visit(Visitor &&v) const", "decltype visit(Visitor &&v) const"},
        {"decltype(sizeof(int)) Bytes()", "decltype Bytes()"},
        {"static __typeof__(x) y", "static __typeof__ y"},
        {"typeof(a) b, decltype(f(g(h))) c", "typeof b, decltype c"},
        {"int mydecltype(int a)", "int mydecltype(int a)"},
        {"decltype_t Get(int a)", "decltype_t Get(int a)"},
        {"decltype x", "decltype x"},
        {"decltype(unclosed x", "decltype"},
        {"", ""},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(CollapseComputedTypes(row.in).GetString(), row.out) << row.in;
    // The parameters are then the method's own.
    using V = std::vector<std::string>;
    // With "(auto)" gone, the first parenthesis left is the one that opens the parameter list.
    EXPECT_EQ(Parameters(CollapseComputedTypes("decltype (auto) visit(Visitor &&v) const").GetString()),
              V{"Visitor &&v"});
}
} // namespace
