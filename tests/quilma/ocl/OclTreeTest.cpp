// Trees built by the OCL parse, read back as shape strings: one row per
// constraint text. Failing texts give their message and no tree.

#include "quilma/ocl/EACollection.h"
#include "quilma/ocl/EAExpression.h"
#include "quilma/ocl/EAExpressionList.h"
#include "quilma/ocl/EAIdentifier.h"
#include "quilma/ocl/EAIdentifierArray.h"
#include "quilma/ocl/EANumber.h"
#include "quilma/ocl/EATypeSpecifier.h"
#include "quilma/ocl/OclGrammar.h"
#include "quilma/ocl/OclParseState.h"
#include "quilma/ocl/OclTreeShape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct TreeCase
{
    const char* text;
    const char* shape; // the shape, or the message of a failed parse
};

void PrintTo(const TreeCase& c, std::ostream* os)
{
    *os << "\"" << c.text << "\"";
}

struct Parsed
{
    int result = -1;
    std::unique_ptr<EAExpression> root;
    std::string message;
};

Parsed ParseTree(const std::string& text)
{
    Parsed p;
    EAExpression* root = reinterpret_cast<EAExpression*>(1); // must be overwritten
    CString message;
    p.result = ParseOcl(text.c_str(), &root, &message);
    p.root.reset(root);
    p.message = message.GetString();
    return p;
}

std::string ShapeOf(const Parsed& p, bool positions)
{
    if (p.result != 0)
        return p.message;
    return OclTreeShape(p.root.get(), positions ? TRUE : FALSE).GetString();
}

class OclTree : public ::testing::Test
{
protected:
    void SetUp() override { OclParseState::Reset(); }
    void TearDown() override { OclParseState::Reset(); }
};

class OclTreeShapes : public OclTree, public ::testing::WithParamInterface<TreeCase>
{
};

const TreeCase kTreeShapes[] = {
    // Grouping: a product under a sum, differences from the left.
    {"a + b * c", "+(a, *(b, c))"},
    {"a - b - c", "-(-(a, b), c)"},
    {"a / 2 * b", "*(/(a, 2), b)"},
    {"not a and b", "and(not(a), b)"},
    {"a implies b implies c", "implies(implies(a, b), c)"},
    {"a or b xor c", "xor(or(a, b), c)"},
    {"a <= b <> c", "<>(<=(a, b), c)"},
    {"a > b and c < d", "and(>(a, b), <(c, d))"},
    {"a >= 1", ">=(a, 1)"},
    {"true or false", "or(true, false)"},
    {"- a + b", "+(-(a), b)"},
    // Parentheses build no node.
    {"(a)", "a"},
    {"-(1)", "-(1)"},
    {"((a + b)) * c", "*(+(a, b), c)"},
    // Lets: a kind-1 list holding the first let and the rest.
    {"let x = 1, let y = 2, x > y", "Lets(let x = 1, Lets(let y = 2, >(x, y)))"},
    {"let s : Set(Integer) = Set{}, s->isEmpty()", "Lets(let s : Set(Type(Integer)) = Set{}, ->(s, isEmpty()))"},
    // Navigation and collection operations.
    {"self.items->select(i | i.price > 0)", "->(.(self, items), select(i | >(.(i, price), 0)))"},
    {"c->iterate(e; acc : Integer = 0 | acc + e)", "->(c, iterate(e; acc : Type(Integer) = 0 | +(acc, e)))"},
    {"c->forAll(a, b)", "->(c, forAll(a, b))"},
    {"f()", "f()"},
    {"a.b@pre", "@pre(.(a, b))"},
    {"a@pre.b", ".(@pre(a), b)"},
    {"1..5.f", ".(..(1, 5), f)"},
    {"r[q, 2].x", ".(r[q, 2], x)"},
    {"Order::total()", "Feature(Type(Order), total())"},
    {"Lib::Order::items", "Feature(Path(Type(Lib), Order), items)"},
    {"x.Base::size", ".(x, Feature(Type(Base), size))"},
    // Literals and types.
    {"Set{1, 2, 3}", "Set{1, 2, 3}"},
    {"Set{}", "Set{}"},
    {"Bag{'a', \"b\"}", "Bag{'a', \"b\"}"},
    {"Sequence{1..3}", "Sequence{..(1, 3)}"},
    {"Collection{2.5}", "Collection{2.5}"},
    {"#red", "#red"},
    // Labels: "#" takes a name, which begins with a lower-case letter; a
    // label of either case follows its enumeration's name and "::". A word
    // of OCL is no label in either form.
    {"#high_2 = p", "=(#high_2, p)"},
    {"#High = p", "syntax error: unexpected 'High' at line 1, column 2"},
    {"#and = p", "syntax error: unexpected 'and' at line 1, column 2"},
    {"Priority::High = p", "=(Path(Type(Priority), High), p)"},
    {"Priority::high = p", "=(Feature(Type(Priority), high), p)"},
    {"Priority::and = p", "syntax error: unexpected 'and' at line 1, column 11"},
    {"#true = p", "syntax error: unexpected 'true' at line 1, column 2"},
    {"Priority::Set = p", "syntax error: unexpected 'Set' at line 1, column 11"},
    {"Sequence(Integer)", "Sequence(Type(Integer))"},
    {"Set(Bag(Item))", "Set(Bag(Type(Item)))"},
    {"enum{red, green, blue}", "enum{red, green, blue}"},
    {"A::B::C", "Path(Path(Type(A), B), C)"},
    {"'multi\nline' = s", "=('multi\nline', s)"},
    {"if a then 1 else 2 endif", "if(a, 1, 2)"},
    {"if a > 0 then b.c else d endif + 1", "+(if(>(a, 0), .(b, c), d), 1)"},
    // Two names, numbers and letters the scanner splits as it should.
    {"iff or order", "or(iff, order)"},
    {"1.f", ".(1, f)"},
    {"0012.50", "0012.50"},
    // Syntax errors: characters outside the token set, two strings in a
    // row, an unclosed quote, a lone delimiter. The message names the token
    // met and where it starts (characters the scanner read ahead do not
    // count), or the end of the text.
    {"a ? b", "syntax error: unexpected '?' at line 1, column 3"},
    {"'x''y'", "syntax error: unexpected ''y'' at line 1, column 4"},
    {"'unclosed", "syntax error: unexpected ''' at line 1, column 1"},
    {"a = 'unclosed", "syntax error: unexpected ''' at line 1, column 5"},
    {"\"ab\"", "syntax error: unexpected '\"' at line 1, column 1"},
    {"a b", "syntax error: unexpected 'b' at line 1, column 3"},
    {"a +", "syntax error: unexpected end of text at line 1, column 4"},
    {"", "syntax error: unexpected end of text at line 1, column 1"},
    {"let x = 1", "syntax error: unexpected end of text at line 1, column 10"},
    // A let is followed by "," and the rest of the constraint, never by "in".
    {"let x = 1 in x > 0", "syntax error: unexpected 'in' at line 1, column 11"},
    {"f(x | )", "syntax error: unexpected ')' at line 1, column 7"},
    {"Set{1, 2", "syntax error: unexpected end of text at line 1, column 9"},
    {"a @ b", "syntax error: unexpected '@' at line 1, column 3"},
    {"a +\r\n  and b", "syntax error: unexpected 'and' at line 2, column 3"},
    {"x = 'one\ntwo' 'three\nfour'", "syntax error: unexpected ''three four'' at line 2, column 6"},
    {"a 'a string longer than the forty characters shown'",
     "syntax error: unexpected ''a string longer than the forty characte...' at line 1, column 3"},
};

TEST_P(OclTreeShapes, BuildTheTreeOfTheText)
{
    const TreeCase& c = GetParam();
    const Parsed p = ParseTree(c.text);
    EXPECT_EQ(ShapeOf(p, false), c.shape);
    if (p.result != 0) {
        EXPECT_EQ(p.root, nullptr);
    }
    EXPECT_EQ(OclParseState::GetRoot(), nullptr); // handed over or freed
}

INSTANTIATE_TEST_SUITE_P(Table, OclTreeShapes, ::testing::ValuesIn(kTreeShapes));

// Source positions as line:offset:length. A name, type name or number
// followed by another character starts one further than written (the
// character read ahead counts); a number before ".." two further; strings
// and a token that ends the text start where written.
const TreeCase kPositions[] = {
    {"abc", "abc@1:0:3"},
    {"abc ", "abc@1:1:3"},
    {"a + b", "+(a@1:1:1, b@1:4:1)@1:4:1"},
    {"1..5", "..(1@1:2:1, 5@1:3:1)@1:2:1"},
    {"1 .. 5", "..(1@1:1:1, 5@1:5:1)@1:1:1"},
    {"x\n= y", "=(x@1:1:1, y@2:4:1)@2:4:1"},
    {"'s' = t", "=('s'@1:0:3, t@1:6:1)@1:6:1"},
    {"\"c\" = t", "=(\"c\"@1:0:3, t@1:6:1)@1:6:1"},
    {"Integer", "Type(Integer)@1:0:7"},
    // A comparison whose right operand has no position takes the end of its left one.
    {"ab = true", "=(ab@1:1:2, true@-1:-1:-1)@1:3:2"},
    {"true <> false", "<>(true@-1:-1:-1, false@-1:-1:-1)@-1:-1:-1"},
    {"Set{} = s", "=(Set{}@-1:-1:-1, s@1:8:1)@1:8:1"},
    {"f(x)", "f(x@1:3:1)@1:1:1"},
    {"-a", "-(a@1:1:1)@1:1:1"},
    {"not(b)", "not(b@1:5:1)@1:5:1"},
    {"#red", "#red@1:1:3"},
    {"c->select(e | e)", "->(c@1:1:1, select(e@-1:-1:-1@1:11:1 | e@1:15:1)@1:4:6)@1:4:6"},
    {"let v = 1, v", "Lets(let v = 1@1:9:1@1:5:1, v@1:11:1)@1:5:1"},
    {"if b then 1 else 2 endif", "if(b@1:4:1, 1@1:11:1, 2@1:18:1)@1:4:1"},
    {"Set{7}", "Set{7@1:5:1}@1:5:1"},
    {"Set{}", "Set{}@-1:-1:-1"},
    {"Sequence(T)", "Sequence(Type(T)@1:10:1)@1:10:1"},
    {"A::B", "Path(Type(A)@1:1:1, B)@1:3:1"},
    {"a.b@pre", "@pre(.(a@1:1:1, b@1:3:1)@1:3:1)@1:3:1"},
};

class OclTreePositions : public OclTree, public ::testing::WithParamInterface<TreeCase>
{
};

TEST_P(OclTreePositions, MarkWhereTheScannerSawTheToken)
{
    const TreeCase& c = GetParam();
    EXPECT_EQ(ShapeOf(ParseTree(c.text), true), c.shape);
}

INSTANTIATE_TEST_SUITE_P(Table, OclTreePositions, ::testing::ValuesIn(kPositions));

// Lists and identifier arrays own their elements, except those taken out.
TEST_F(OclTree, ListsOwnWhatTheyHoldUntilItIsRemoved)
{
    auto list = std::make_unique<EAExpressionList>();
    EAExpression* kept = new EANumber;
    EAExpression* removed = new EANumber;
    list->Append(kept);
    list->Append(removed);
    list->Append(new EANumber);
    EXPECT_EQ(list->Remove(removed), 1);
    EXPECT_EQ(list->Remove(removed), 0);
    EXPECT_FALSE(list->Contains(removed));
    EXPECT_TRUE(list->Contains(kept));
    EXPECT_EQ(list->GetCount(), 2);
    delete removed; // taken out: the list no longer deletes it
    list.reset();

    auto names = std::make_unique<EAIdentifierArray>();
    auto* a = new EAIdentifier;
    auto* b = new EAIdentifier;
    EXPECT_EQ(names->Add(a), 1);
    EXPECT_EQ(names->Add(b), 1);
    EXPECT_EQ(names->Remove(a), 1);
    EXPECT_EQ(names->Contains(a), 0);
    EXPECT_EQ(names->Contains(b), 1);
    EXPECT_EQ(names->RemoveAll(), 1);
    EXPECT_EQ(names->GetArray().size(), 0u);
    delete a;
    delete b;

    // A type specifier with every part deletes them all with itself.
    auto type = std::make_unique<EATypeSpecifier>();
    auto literals = std::make_unique<EAIdentifierArray>();
    literals->Add(new EAIdentifier);
    type->SetEnumerationLiterals(literals.release());
    type->SetInnerType(new EATypeSpecifier);
    type->SetCollectionKind(new EACollection(EACollection::Bag));
    type->SetQualifier(new EATypeSpecifier);
    EXPECT_TRUE(type->IsKind("EATypeSpecifier"));
    EXPECT_FALSE(type->IsKind("EALiteralCollection"));
}

} // namespace
