// Collections in constraints: literals, navigation over roles, the
// iterating operations as loops, the implicit collect, re-instantiated
// results, and their refusals; an association's alternative path.

#include "OclModelSupport.h"

#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMRole.h"

#include <string>

namespace
{

constexpr int kInvariantContext = TranslationContext::ClassInvariant;

// The loop header over Order's items with the auxiliary number 0 and the
// element variable.
std::string Loop(const char* collection, const char* element)
{
    // The returned text leaves the loop's brace open, so each row has to add the body and the
    // closing brace. The suffix 0 is fixed, which makes the helper fit only the first loop of a
    // constraint. For "items" and "i" it iterates from items.begin() and declares Item *i.
    return std::string("for ( Set< Item* >::iterator _itB_0 = ") + collection + ".begin(), _itE_0 = " + collection +
           ".end(); _itB_0 != _itE_0; ++_itB_0)\r\n{\r\n\tItem *" + element +
           " = (*_itB_0); //The current collection element\r\n";
}

struct CollectionCase
{
    const char* text;
    // The statements that have to run before the value can be used, or the whole translated
    // expression when nothing has to run first. Tabs and \r\n count, since the text is compared
    // exactly.
    std::string code;
    // The variable that holds the result once the statements have run: _vAux_0 for most loops, the
    // accumulator's own name for iterate. It is empty when the expression stands in code by
    // itself, and the test derives the expected nSplit from that.
    const char* value;
    const char* type; // its label
};

// Each row contains at most one operation that needs statements, so its auxiliary number is 0.
// Set{1, 2} shows the split for a literal: a variable is declared, 1 and 2 are appended by
// separate statements, and _vAux_0 is the value. The size() row needs no statements and comes back
// as one expression.
const CollectionCase kCollectionCases[] = {
    {"self.items->select(i | i.price > 0)",
     "Set< Item* > _vAux_0; //Operation: select\r\n" + Loop("this->items", "i") +
         "\tif ( i->price > 0)\r\n\t\t_vAux_0.add( i); //The condition holds for this element so we select it in the "
         "result.\r\n}\r\n",
     "_vAux_0", "Set[Item]"},
    // A negated condition keeps its operator inside the negation.
    {"items->reject(i | i.price > 0)",
     "Set< Item* > _vAux_0; //Operation: reject\r\n" + Loop("items", "i") +
         "\tif ( !(i->price > 0))\r\n\t\t_vAux_0.add( i);  //The condition doesn't hold for this element so we don't "
         "select it in the result.\r\n}\r\n",
     "_vAux_0", "Set[Item]"},
    {"items->forAll(i | i.price > 0)",
     "Boolean _vAux_0 = TRUE; //Operation: forAll\r\n" + Loop("items", "i") +
         "\tif ( !( _vAux_0 = _vAux_0 && (i->price > 0)))\r\n\t\tbreak; //We found an element which doesn't verify "
         "the condition. We stop here.\r\n}\r\n",
     "_vAux_0", "Boolean"},
    {"items->exists(i | i.price > 0)",
     "Boolean _vAux_0 = FALSE; //Operation: exists\r\n" + Loop("items", "i") +
         "\tif ( _vAux_0 = _vAux_0 || (i->price > 0))\r\n\t\tbreak; //We found an element which verifies the "
         "condition. We stop here.\r\n}\r\n",
     "_vAux_0", "Boolean"},
    // "collect" declared with the bare template gives a Bag of the body's type.
    {"items->collect(i | i.price)",
     "Bag< Integer > _vAux_0; //Operation: collect\r\n" + Loop("items", "i") +
         "\t_vAux_0.add( i->price); //Collect the value of the expression on this element.\r\n}\r\n",
     "_vAux_0", "Bag[Integer]"},
    {"items->iterate(i; s : Integer = 0 | s + i.price)",
     "Integer s = 0; //Operation: iterate\r\n" + Loop("items", "i") +
         "\ts = s + i->price; //We accumulate the value of the expression on this element to the result.\r\n}\r\n",
     "s", "Integer"},
    // Without declarators the element is named by the loop and the body's
    // features apply to it.
    {"items->select(price > 0)",
     "Set< Item* > _vAux_0; //Operation: select\r\n" + Loop("items", "_pCollElement_0") +
         "\tif ( _pCollElement_0->price > 0)\r\n\t\t_vAux_0.add( _pCollElement_0); //The condition holds for this "
         "element so we select it in the result.\r\n}\r\n",
     "_vAux_0", "Set[Item]"},
    // With declarators the body's other names are the context's: self's
    // balance, also where the accumulator starts.
    {"items->select(i | i.price > balance)",
     "Set< Item* > _vAux_0; //Operation: select\r\n" + Loop("items", "i") +
         "\tif ( i->price > balance)\r\n\t\t_vAux_0.add( i); //The condition holds for this element so we select it "
         "in the result.\r\n}\r\n",
     "_vAux_0", "Set[Item]"},
    {"items->iterate(i; s : Integer = balance | s + balance)",
     "Integer s = balance; //Operation: iterate\r\n" + Loop("items", "i") +
         "\ts = s + balance; //We accumulate the value of the expression on this element to the result.\r\n}\r\n",
     "s", "Integer"},
    // Ordinary operations of the collection; results re-instantiated.
    {"items->size() > 0", "items.size( ) > 0", "", "Boolean"},
    {"items->asSequence()", "items.asSequence( )", "", "Sequence[Item]"},
    {"items->including(self.first)", "items.including( this->first)", "", "Set[Item]"},
    {"self.oclType", "Order::oclType_name()", "", "OclType"},
    {"Set{1, 2}", "Set< Integer > _vAux_0;\r\n_vAux_0.append( 1);\r\n_vAux_0.append( 2);\r\n", "_vAux_0",
     "Set[Integer]"},
};

class OclCollectionLoops : public OclModelTest, public ::testing::WithParamInterface<CollectionCase>
{
};

TEST_P(OclCollectionLoops, TranslateToLoopsAndCollectionTypes)
{
    const CollectionCase& row = GetParam();
    const OclAnalysisResult result = Analyse(row.text, kInvariantContext);
    ASSERT_EQ(result.nStatus, OclAnalysisResult::Translated) << row.text << "\n" << result.strMessages.GetString();
    EXPECT_EQ(std::string(result.strCode.GetString()), row.code) << row.text;
    EXPECT_EQ(std::string(result.strValue.GetString()), row.value) << row.text;
    // A translation is split exactly when it has a separate value. For items->size() > 0 the value
    // is "" and nSplit must be 0; for select it is _vAux_0 and nSplit must be 1.
    EXPECT_EQ(result.nSplit, *row.value != '\0' ? 1 : 0) << row.text;
    // Has to be an assertion that ends the test, because the next line reads the label through
    // this pointer.
    ASSERT_NE(result.pType, nullptr) << row.text;
    EXPECT_EQ(std::string(result.pType->GetLabel().GetString()), row.type) << row.text;
}

INSTANTIATE_TEST_SUITE_P(Table, OclCollectionLoops, ::testing::ValuesIn(kCollectionCases));

TEST_F(OclModelTest, CollectionTypesAreMadeOnceInTheGarbageModule)
{
    // Uses the set of items for two operations, and the next constraint writes two integer set
    // literals. If a type were made per use, the garbage module would list a label more than once.
    Analyse("items->select(i | i.price > 0)->size() > 0 and items->reject(i | i.price > 1)->isEmpty()");
    Analyse("Set{1, 2}->size() = Set{3}->size()");
    QLMBasicModule* garbage = model.types.garbage;
    std::vector<std::string> labels;
    for (INT_PTR i = 0; i < garbage->GetInstantiatedClasses().GetSize(); ++i)
        labels.push_back(garbage->GetInstantiatedClasses()[i]->GetLabel().GetString());
    // Compares the order as well as the content: Set[Item] comes from the first constraint and
    // Set[Integer] from the second. A class instantiated there by the fixture's setup would also
    // show up in this list.
    EXPECT_EQ(labels, (std::vector<std::string>{"Set[Item]", "Set[Integer]"}));
}

TEST_F(OclModelTest, ACheckLeavesNoBoundMembersBehind)
{
    // The members a check binds for Set[Item] go with the check: the same
    // check again leaves the reclaimer as the first one left it, and gives
    // the same translation.
    const char* text = "items->forAll(i | i.price > 0) and items->select(i | i.price > 1)->notEmpty()";
    const OclAnalysisResult first = Analyse(text);
    ASSERT_EQ(first.nStatus, OclAnalysisResult::Translated) << first.strMessages.GetString();
    GarbageCollector* collector = GarbageCollector::GetInstance();
    // Counted after the first analysis, not before it, because that run may create things that
    // stay, such as the collection types. From here on an identical run must leave the count
    // unchanged.
    const std::size_t owned = collector->GetOwnedCount();
    for (int i = 0; i < 3; ++i)
    {
        // Three repeats make a small leak visible, because the count is compared after each one.
        // Comparing the code as well shows that a later run does not depend on leftovers of an
        // earlier one.
        const OclAnalysisResult again = Analyse(text);
        ASSERT_EQ(again.nStatus, OclAnalysisResult::Translated);
        EXPECT_EQ(std::string(again.strCode.GetString()), first.strCode.GetString());
        EXPECT_EQ(collector->GetOwnedCount(), owned);
    }
}

TEST_F(OclModelTest, NestedLoopsDrawTheirNumbersOuterFirst)
{
    // The outer forAll must draw 0 and the inner exists 1, although the inner result is needed
    // first at run time. The body refers to both elements, i and j, so the inner loop can only
    // stand where i is already declared.
    const OclAnalysisResult result =
        Analyse("items->forAll(i | self.items->exists(j | j.price > i.price)) and items->notEmpty()");
    ASSERT_EQ(result.nStatus, OclAnalysisResult::Translated) << result.strMessages.GetString();
    const std::string code = result.strCode.GetString();
    const std::size_t outer = code.find("Boolean _vAux_0 = TRUE; //Operation: forAll");
    const std::size_t inner = code.find("Boolean _vAux_1 = FALSE; //Operation: exists");
    const std::size_t element = code.find("\tItem *i = (*_itB_0);");
    ASSERT_NE(outer, std::string::npos) << code;
    ASSERT_NE(inner, std::string::npos) << code;
    // The inner loop's statements stand inside the outer loop, after its element line.
    EXPECT_LT(outer, element);
    // With the check above this gives the order outer declaration, outer element, inner
    // declaration. The inner result is thus set up afresh for each outer element; placed before
    // the outer loop, _vAux_1 would keep the TRUE found for an earlier one.
    EXPECT_LT(element, inner);
    // The outer condition reads only the inner loop's result variable, since the inner body has
    // already been turned into statements.
    EXPECT_NE(code.find("if ( !( _vAux_0 = _vAux_0 && (_vAux_1)))"), std::string::npos) << code;
}

TEST_F(OclModelTest, AnOperationOfTheElementsIsCollected)
{
    // Added to the element class, not to the collection. The call items->weight() therefore finds
    // no operation of the set and is applied to each item, which gives a Bag of the method's Real
    // results.
    QLMMethod* weight = OclModel::AddMethod(item, "weight", types.real);
    ASSERT_NE(weight, nullptr);
    const OclAnalysisResult result = Analyse("items->weight()");
    ASSERT_EQ(result.nStatus, OclAnalysisResult::Translated) << result.strMessages.GetString();
    EXPECT_EQ(std::string(result.pType->GetLabel().GetString()), "Bag[Real]");
    EXPECT_EQ(result.strValue, CString("_vAux_0"));
    // No declarator names the element here, so the loop's own name _pCollElement_0 is used. The
    // elements are pointers, hence the -> in the translated call.
    EXPECT_NE(std::string(result.strCode.GetString()).find("\t_vAux_0.add( _pCollElement_0->weight( ));"),
              std::string::npos)
        << result.strCode.GetString();
}

struct RefusalCase
{
    const char* text;
    // Only the start of the report after the header is compared, so a row may stop early, as the
    // one with just OCL 33 does. Further findings that follow from the first are not tested.
    const char* message;
};

// The two iterate rows differ in what is counted: i | 1 has one declarator and a bare 1 has none,
// and both are refused because iterate needs two, the element and the accumulator. The
// accumulator's type must also fit the body, so a Boolean one cannot take the Integer 1.
const RefusalCase kRefusals[] = {
    {"items->iterate(i | 1)",
     "OCL 7 - '1' iterators declarators used for  <Iterate> method. The <Iterate> method must have exactly 2 "
     "declarators ( Quilma specific rule).\r\n"},
    {"items->iterate(1)",
     "OCL 7 - '0' iterators declarators used for  <Iterate> method. The <Iterate> method must have exactly 2 "
     "declarators ( Quilma specific rule).\r\n"},
    {"items->iterate(i; s : Boolean = true | 1)",
     "OCL 43- The type of iterate parameter: 'Integer', must be compatible with the acumulator type: 'Boolean'.\r\n"},
    {"items->sum() > 0", "OCL 44 - The type of sum parameter: 'Item', must be numeric.\r\n"},
    {"items->select(i : Order | true)",
     "OCL 9 - Declarator must have the same type as the collection type: 'Item'. Currently it is 'Order'.\r\n"},
    {"balance->select(i | true)", "OCL 33"},
    {"items.price > 0", "OCL 32 - Incorrect call for 'price'. Please use '->' instead of '.'.\r\n"},
    // A body without declarators reads the element's names, one with them self's.
    {"items->select(balance > 0)",
     "OCL 22 - 'balance' is not a 'public' member of 'Set[Item]'. No object with this name was found in the object "
     "scenarios.\r\n"},
    {"items->select(i | price > 0)",
     "OCL 22 - 'price' is not a member of 'Order'. No object with this name was found in the object scenarios.\r\n"},
};

class OclCollectionRefusals : public OclModelTest, public ::testing::WithParamInterface<RefusalCase>
{
};

TEST_P(OclCollectionRefusals, ReportTheirMessageFirst)
{
    const RefusalCase& row = GetParam();
    const OclAnalysisResult result = Analyse(row.text, kInvariantContext);
    ASSERT_EQ(result.nStatus, OclAnalysisResult::CheckFailed) << row.text;
    const std::string messages = result.strMessages.GetString();
    const std::string expected = std::string("//Header\r\n") + row.message;
    // Cutting the report to the expected length turns the comparison into a test of its beginning.
    // A report shorter than expected still fails, because substr then returns all of it and the
    // strings differ.
    EXPECT_EQ(messages.substr(0, expected.size()), expected) << row.text;
    EXPECT_FALSE(marks.empty()) << row.text;
}

INSTANTIATE_TEST_SUITE_P(Table, OclCollectionRefusals, ::testing::ValuesIn(kRefusals));

TEST_F(OclModelTest, AMemberOfTwoBasesMustBeQualified)
{
    QLMSimpleClass* left = OclModel::AddClass(shop, "Left");
    QLMSimpleClass* right = OclModel::AddClass(shop, "Right");
    QLMSimpleClass* both = OclModel::AddClass(shop, "Both");
    OclModel::AddAttribute(left, "size", types.integer, 0);
    OclModel::AddAttribute(right, "size", types.integer, 0);
    ASSERT_NE(kernel->AddInheritance(both->GetId(), left->GetId()).first, 0u);
    ASSERT_NE(kernel->AddInheritance(both->GetId(), right->GetId()).first, 0u);
    // Neither base has precedence, so size is refused even though both attributes have the same
    // type. The order in which the two inheritances were added must not decide it.
    const OclAnalysisResult refused = Analyse("size > 0", kInvariantContext, both);
    ASSERT_EQ(refused.nStatus, OclAnalysisResult::CheckFailed);
    EXPECT_EQ(refused.strMessages,
              CString("//Header\r\nOCL 21 - The member 'size' is defined in more than 1 base class. Please use the "
                      "'::' operator.\r\n"));
    // The class's own member ends the search.
    OclModel::AddAttribute(both, "size", types.integer, 0);
    EXPECT_EQ(Analyse("size > 0", kInvariantContext, both).nStatus, OclAnalysisResult::Translated);
}

TEST_F(OclModelTest, AnAlternativePathIsCheckedFromTheServerClass)
{
    CString message;
    QLMAssociation* items = model.association;
    // The result is 0 for a refused path and the reason is in message. The association's own role
    // name is refused before any question of whether the path is valid.
    EXPECT_EQ(items->CheckAlternativePath("items", message), 0);
    EXPECT_EQ(message, CString("The association can't be an alternative for itself!"));
    EXPECT_EQ(items->CheckAlternativePath("", message), 0);
    EXPECT_EQ(message, CString("Alternative Path: This is not a path!"));
    EXPECT_EQ(items->CheckAlternativePath("items->", message), 0);
    // rfind with position 0 can only match at the very start, so this tests the prefix and leaves
    // the parser's own wording open.
    EXPECT_EQ(std::string(message.GetString()).rfind("Alternative Path: ", 0), 0u) << message.GetString();
    EXPECT_EQ(items->CheckAlternativePath("nothing", message), 0);
    EXPECT_EQ(message, CString("//Alternative Path analysis results\r\nOCL 22 - 'nothing' is not a member of "
                               "'Order'. No object with this name was found in the object scenarios.\r\nThis is not "
                               "a path!"));
    // None of the refused paths may leave code behind.
    EXPECT_EQ(items->GetPathCode(), CString());

    // A second association from Order to Item may stand for the first.
    auto* cheap = dynamic_cast<QLMAssociation*>(
        kernel->GetEntity(kernel->AddAssociation(order->GetId(), item->GetId()).first));
    ASSERT_NE(cheap, nullptr);
    // The new role gets a name of its own, so that items in the path below can only mean the role
    // of the first association.
    ASSERT_TRUE(cheap->GetServerRole()->Rename("cheap"));
    ASSERT_EQ(cheap->CheckAlternativePath("self.items", message), 1) << message.GetString();
    // The stored code ends with a dot, so it is a prefix to be completed and not an expression
    // that stands by itself.
    EXPECT_EQ(cheap->GetPathCode(), CString("this->items."));
    EXPECT_EQ(cheap->GetServerRole()->GetOrdering(), 1);
    EXPECT_EQ(cheap->GetServerRole()->GetMultiplicityInfo()->GetExpression(), CString("0..n"));
    EXPECT_EQ(cheap->GetClientRole()->GetRoleClass(), item);
}

TEST_F(OclModelTest, AnAccumulatorWithoutInitialValueIsTranslatedWithAWarning)
{
    // A missing initial value does not stop the translation: the status stays Translated and the
    // finding goes to the warnings, not to the refusals.
    const OclAnalysisResult result = Analyse("items->iterate(i; s : Integer | s + i.price) > 0");
    ASSERT_EQ(result.nStatus, OclAnalysisResult::Translated) << result.strMessages.GetString();
    EXPECT_EQ(result.strWarnings,
              CString("OCL 2 - The accumulator 's' should be properly initialised. Quilma will provide a default "
                      "value.\r\n"));
    ASSERT_EQ(marks.size(), 1u);
    // The warning has a mark as an error does, and the mark carries the same text as the report,
    // including the \r\n. The last line shows that = 0 is enough to make the warning disappear.
    EXPECT_EQ(marks[0].strMessage, result.strWarnings);
    EXPECT_EQ(Analyse("items->iterate(i; s : Integer = 0 | s + i.price) > 0").strWarnings, CString());
}

} // namespace
