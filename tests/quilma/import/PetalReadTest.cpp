// The Petal reader: tokens, nodes and reads that must end, from texts written
// by hand after the grammar.

#include "framework/core/CException.h"
#include "framework/core/CFile.h"
#include "quilma/import/ImportExport.h"
#include "quilma/import/ImportExportPtl.h"
#include "quilma/import/ImportExportStream.h"
#include "tests/quilma/PetalItemText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using IE = ImportExport;

// DumpItems and Dump call each other, so Dump has to be declared ahead. A list or sequence hands
// its items to DumpItems, which sends each one back through Dump.
std::string Dump(const IE::PtlData* node);

// The caller passes the head with its opening parenthesis, and the closing one is added here. Each
// item brings its own leading space, so an empty list gives "(list <>)" with nothing between head
// and end.
std::string DumpItems(const char* open, const std::vector<const IE::PtlData*>& items)
{
    std::string out = open;
    for (const IE::PtlData* item : items)
        out += " " + Dump(item);
    return out + ")";
}

// One line per tree, in a form close to the file's.
std::string Dump(const IE::PtlData* node)
{
    // Null must be answered first: a dynamic_cast of null gives null, so without this line an
    // attribute without a value would fall through to "?" at the end.
    if (node == nullptr)
        return "null";
    if (auto* n = dynamic_cast<const IE::PtlInt*>(node))
        return "int:" + std::to_string(n->GetValue());
    // std::to_string writes six decimals, so the text 3.14 is expected as "real:3.140000".
    if (auto* n = dynamic_cast<const IE::PtlReal*>(node))
        return "real:" + std::to_string(n->GetValue());
    if (auto* n = dynamic_cast<const IE::PtlString*>(node))
        return "str:[" + n->GetText().str() + "]";
    if (auto* n = dynamic_cast<const IE::PtlReference*>(node))
        return "ref:" + n->GetText().str();
    if (auto* n = dynamic_cast<const IE::PtlBool*>(node))
        return "bool:" + std::to_string(n->GetValue());
    // The type of an unfinished value form is empty and its data null, which leaves two spaces in
    // the dump: "(value  null)".
    if (auto* n = dynamic_cast<const IE::PtlValue*>(node))
        return "(value " + n->GetType().str() + " " + Dump(n->GetData()) + ")";
    if (auto* n = dynamic_cast<const IE::PtlList*>(node))
    {
        std::vector<const IE::PtlData*> items;
        for (int i = 0; i < n->GetCount(); ++i)
            items.push_back(n->GetAt(i));
        // The pointer from c_str() belongs to a temporary string. That string lives until the call
        // has returned, and DumpItems copies it at once.
        return DumpItems(("(list <" + n->GetType().str() + ">").c_str(), items);
    }
    if (auto* n = dynamic_cast<const IE::PtlSequence*>(node))
    {
        std::vector<const IE::PtlData*> items;
        for (int i = 0; i < n->GetCount(); ++i)
            items.push_back(n->GetAt(i));
        return DumpItems("(seq", items);
    }
    // Values come first, without names, then the attributes as name=value, both in index order.
    // That keeps "(object Class str:[A] ref:@12 stereotype=str:[x])" readable as one line.
    if (auto* n = dynamic_cast<const IE::PtlObject*>(node))
    {
        std::string out = "(object " + n->GetKind().str();
        for (int i = 0; i < n->GetValueCount(); ++i)
            out += " " + Dump(n->GetValue(i));
        for (int i = 0; i < n->GetAttributeCount(); ++i)
            out += " " + n->GetAttributeAt(i)->GetName().str() + "=" + Dump(n->GetAttributeAt(i)->GetValue());
        return out + ")";
    }
    // A node of a kind not handled above shows up as "?", so a comparison fails instead of the
    // node vanishing from the dump.
    return "?";
}

// What one read leaves behind, copied into plain strings and numbers so that the tests can look at
// it after the stream and the tree are gone.
struct Read
{
    std::string dump;
    std::vector<int> progress;
    std::vector<std::string> failures;
    std::string failure; // where the read ended early, and why
    // The rows below expect true where a ")" is missing. An unfinished quoted text, a stray
    // character or too deep a nesting gives false, even though forms are still open there.
    bool unbalanced = false;
};

// Runs one text through a memory file, a stream and a tree. With recovering set, the stream may
// close forms by their indentation.
Read ReadText(const std::string& text, bool recovering = false)
{
    // The memory file works on this buffer, so the buffer is declared before it and is destroyed
    // after it.
    std::vector<BYTE> bytes(text.begin(), text.end());
    CMemFile file(bytes.data(), UINT(bytes.size()));
    Read result;
    IE::PtlFile tree;
    {
        // Both callbacks write into result by reference, so the stream is confined to this block
        // and is gone before result is returned. The failure and the balance are fetched while it
        // still exists.
        IE::Stream stream(
            file, [&](int percent) { result.progress.push_back(percent); },
            [&](const CString& message) { result.failures.push_back(message.str()); });
        // The mode has to be chosen before Read, which consumes the whole text in one call.
        stream.SetRecovering(recovering);
        tree.Read(stream);
        result.failure = stream.GetFailure().str();
        result.unbalanced = stream.Unbalanced();
    }
    // Nodes at the top level stand on lines of their own, with no line break after the last, so an
    // empty tree gives an empty string.
    for (int i = 0; i < tree.GetCount(); ++i)
        result.dump += (i > 0 ? "\n" : "") + Dump(tree.GetAt(i));
    return result;
}

TEST(PetalRead, NodesOfEachForm)
{
    struct Row
    {
        const char* text;
        const char* dump;
    };
    // Some rows fix rules that are easy to miss. Commas in a sequence are optional, only
    // upper-case TRUE and FALSE are booleans, and another bare word such as Public reads as int 0.
    // A backslash does not escape a quote, each "|" line ends in "\r\n" whatever the file used,
    // and integers beyond 32 bits stop at the nearest limit: 99999999999 becomes 2147483647.
    const Row rows[] = {
        {"(object Class_Category \"Logical View\"\n    quid \"35A2\")",
         "(object Class_Category str:[Logical View] quid=str:[35A2])"},
        {"(object Class\n    name \"A\")", "(object Class name=str:[A])"},
        {"(object Class \"A\" @12\n  stereotype\n    \"x\")", "(object Class str:[A] ref:@12 stereotype=str:[x])"},
        {"(object X\n a (list Attribute_Set))", "(object X a=(list <Attribute_Set>))"},
        {"(object X\n a (list\n))", "(object X a=(list <>))"},
        {"(object X\n a (list Attribute_Set\n (object Attribute \"n\")))",
         "(object X a=(list <Attribute_Set> (object Attribute str:[n])))"},
        {"(object X\n c (value cardinality \"0..n\"))", "(object X c=(value cardinality str:[0..n]))"},
        {"(object X\n s (1234, 567) t (1234 567))", "(object X s=(seq int:1234 int:567) t=(seq int:1234 int:567))"},
        {"(object X\n d\n|first\n| second\n e 1)", "(object X d=str:[first\r\n second\r\n] e=int:1)"},
        {"(object X\n q \"a\\\" b \"c\")", "(object X q=str:[a\\] b=str:[c])"},
        {"(object X\n t TRUE f FALSE w true)", "(object X t=bool:1 f=bool:0 w=int:0)"},
        {"(object X\n r 3.14 n -1 p Public)", "(object X r=real:3.140000 n=int:-1 p=int:0)"},
        {"(object X\n e \"\")", "(object X e=str:[])"},
        {"(object X\n big 99999999999 small -99999999999)", "(object X big=int:2147483647 small=int:-2147483648)"},
        {"(object Petal\n version 42)\n(object Design \"Logical View\"\n x 1)\n  \n",
         "(object Petal version=int:42)\n(object Design str:[Logical View] x=int:1)"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ReadText(r.text).dump, r.dump) << r.text;
}

// IsA goes by name along the base classes and minds upper and lower case. An integer is thus a
// PtlNumeric but not a PtlReal, and "ptlstring" matches nothing.
TEST(PetalRead, KindsAnswerTheirBases)
{
    IE::PtlString text(nullptr);
    IE::PtlInt number(nullptr);
    for (const char* name : {"PtlString", "PtlData", "Ptl"})
        EXPECT_TRUE(text.IsA(name)) << name;
    EXPECT_FALSE(text.IsA("PtlObject"));
    EXPECT_FALSE(text.IsA("ptlstring"));
    EXPECT_TRUE(number.IsA("PtlNumeric"));
    EXPECT_FALSE(number.IsA("PtlReal"));
}

// Reads that must end: open forms, stray characters, no input, deep nesting.
TEST(PetalRead, DamagedInputEndsTheRead)
{
    struct Row
    {
        std::string text;
        const char* dump;
    };
    // What was read before the damage stays in the tree, and open forms are kept as they are. In
    // "a 1 # b 2" the attribute a survives and b is dropped; an attribute whose quoted text never
    // closes keeps its name with a null value.
    const Row rows[] = {
        {"", ""},
        {"   \n ", ""},
        {"(object X\n a 1", "(object X a=int:1)"},
        {"(object X\n a (list L (object Y", "(object X a=(list <L> (object Y)))"},
        {"(object X\n a \"open string", "(object X a=null)"},
        {"(object X\n a 1 # b 2)", "(object X a=int:1)"},
        {"(object X\n a (value", "(object X a=(value  null))"},
        {"(object X\n s (1, 2", "(object X s=(seq int:1 int:2))"},
        {"(object X\n d\n| unfinished", "(object X d=str:[ unfinished\r\n])"},
        {"#", ""},
        {std::string(100000, '('), "(object ( )"},
        {"(object X\n a " + std::string(5000, '(') + "1", ""},
    };
    for (const Row& r : rows)
    {
        const Read read = ReadText(r.text);
        // The dump is compared for short texts only. For the two rows of thousands of parentheses,
        // what counts is that the read returns and reports its end.
        if (r.text.size() < 200)
        {
            EXPECT_EQ(read.dump, r.dump) << r.text;
        }
        // Progress ends at 100 however the read went, even for empty input, so at least one report
        // is expected from each read.
        EXPECT_EQ(read.progress.back(), 100);
    }
}

// Where a read ends early is kept: the line, and what was expected there.
TEST(PetalRead, AnEarlyEndKeepsItsLineAndWhatWasExpected)
{
    struct Row
    {
        std::string text;
        const char* failure;
        bool unbalanced;
    };
    // The line named depends on the fault. An open list is reported at the last line with text, 3,
    // along with the line that opened it, 2; an open quoted text is reported where it begins,
    // although the input runs on to the next line. A byte outside ASCII is written as hexadecimal,
    // and 300 nested parentheses pass the limit of 256.
    const Row rows[] = {
        {"(object X\n a 1)\n(object Y\n b 2)\n", "", false},
        {"(object X\n a (list L\n  (object Y)\n", "line 3: the file ends inside the list opened on line 2; \")\" was expected",
         true},
        {"(object X\n a \"open\n string", "line 2: the quoted text that begins here does not end; a closing '\"' was "
                                          "expected",
         false},
        {"(object X\n a 1\n b 2 # c)", "line 3: \"#\" cannot stand here; a word, a number, a quoted text, \"(\" or "
                                       "\")\" was expected",
         false},
        {"(object X\n a \x80)", "line 2: the byte 0x80 cannot stand here; a word, a number, a quoted text, \"(\" or "
                                "\")\" was expected",
         false},
        {"(object X\n a " + std::string(300, '(') + "1", "line 2: the forms nest deeper than 256", false},
    };
    for (const Row& r : rows)
    {
        const Read read = ReadText(r.text);
        // Forty characters are enough to tell the rows apart and keep the 300 parentheses out of
        // the message.
        EXPECT_EQ(read.failure, r.failure) << r.text.substr(0, 40);
        EXPECT_EQ(read.unbalanced, r.unbalanced) << r.text.substr(0, 40);
    }
}

// Recovering, a line that begins no further right than the line of the
// innermost open form closes it: what follows a form without its ")" is not
// taken into it. A file that balances reads the same either way.
TEST(PetalRead, RecoveringClosesAFormWhoseParenthesisIsMissing)
{
    const std::string missing = "(object A\n"
                                "    l (list L\n"
                                "        (object B \"b\")\n"
                                "    m 1)\n"
                                "(object C \"c\")\n";
    // Read plainly, the next form stands where an attribute's name belongs.
    const Read plain = ReadText(missing);
    EXPECT_TRUE(plain.unbalanced);
    EXPECT_EQ(plain.failure,
              "line 5: a form begins where the name of an attribute was expected; a \")\" is missing before it");
    const Read recovered = ReadText(missing, true);
    EXPECT_EQ(recovered.dump, "(object A l=(list <L> (object B str:[b])) m=int:1)\n(object C str:[c])");
    // A repaired read still carries a message, so a complete tree does not mean an empty failure.
    // Only the balance flag is clear.
    EXPECT_EQ(recovered.failure, "line 4: \")\" expected before this line, to close the list opened on line 2");
    EXPECT_FALSE(recovered.unbalanced);

    const std::string whole = "(object A\n    l (list L\n        (object B \"b\"))\n    m 1)\n(object C \"c\")\n";
    EXPECT_EQ(ReadText(whole, true).dump, ReadText(whole).dump);
    EXPECT_EQ(ReadText(whole, true).failure, "");
}

TEST(PetalRead, ProgressIsReportedOncePerPercent)
{
    // The 500 attributes make a text of 4790 bytes, about 48 for each percent, so a report for
    // each byte or each token would far exceed the limit checked below.
    std::string text = "(object X";
    for (int i = 0; i < 500; ++i)
        text += "\n a" + std::to_string(i) + " " + std::to_string(i);
    text += ")";
    const Read read = ReadText(text);
    // An assertion that stops the test, because front() and back() need a vector that is not
    // empty.
    ASSERT_GE(read.progress.size(), 3u);
    EXPECT_EQ(read.progress.front(), 0);
    EXPECT_EQ(read.progress.back(), 100);
    // Each change once while reading; the end reports 100 again.
    for (std::size_t i = 1; i + 1 < read.progress.size(); ++i)
        EXPECT_NE(read.progress[i], read.progress[i - 1]);
    // The values 0 to 100 are 101 reports, and the repeated 100 at the end makes 102.
    EXPECT_LE(read.progress.size(), 102u);
}

// A file whose reading fails says "Error" and ends the read.
class FailingFile : public CMemFile
{
public:
    // The exception has to be caught inside the tree's Read: the test calls that without a handler
    // and expects only a message.
    UINT Read(void*, UINT) override { AfxThrowFileException(CFileException::genericException); }
    // Ten bytes are claimed although none can be read, so the length alone does not make this an
    // empty file.
    ULONGLONG GetLength() const override { return 10; }
};

TEST(PetalRead, AFailedReadSaysErrorAndEnds)
{
    FailingFile file;
    std::vector<std::string> failures;
    IE::PtlFile tree;
    {
        // The empty braces stand for the progress callback, so the read also has to manage without
        // one.
        IE::Stream stream(file, {}, [&](const CString& message) { failures.push_back(message.str()); });
        tree.Read(stream);
    }
    EXPECT_EQ(tree.GetCount(), 0);
    EXPECT_EQ(failures, std::vector<std::string>{"Error"});
}

} // namespace
namespace
{
// The operations of every class of the tree, as "Name(parameter:Type, ...)".
void CollectOperations(const IE::PtlData* node, std::vector<std::string>& out)
{
    if (auto* list = dynamic_cast<const IE::PtlList*>(node))
        for (int i = 0; i < list->GetCount(); ++i)
            CollectOperations(list->GetAt(i), out);
    auto* object = dynamic_cast<const IE::PtlObject*>(node);
    // Ends the walk for null, which is what an attribute without a value passes in, and for nodes
    // that are not objects.
    if (object == nullptr)
        return;
    // The parameters are written into the operation's own text, so a parameter that lands in the
    // wrong operation changes two entries and cannot go unnoticed.
    if (object->GetKind() == "Operation")
    {
        auto* name = dynamic_cast<const IE::PtlString*>(object->GetValue(0));
        std::string text = (name != nullptr ? name->GetText().str() : "?") + "(";
        if (auto* parameters = dynamic_cast<const IE::PtlList*>(object->GetAttribute("parameters")))
            for (int i = 0; i < parameters->GetCount(); ++i)
                if (auto* parameter = dynamic_cast<const IE::PtlObject*>(parameters->GetAt(i)))
                {
                    // A name or type that is absent or not a quoted text is written as "?", so a
                    // damaged parameter still counts in the list.
                    auto* parameterName = dynamic_cast<const IE::PtlString*>(parameter->GetValue(0));
                    auto* type = dynamic_cast<const IE::PtlString*>(parameter->GetAttribute("type"));
                    text += (i > 0 ? ", " : "") + (parameterName != nullptr ? parameterName->GetText().str() : "?") +
                            ":" + (type != nullptr ? type->GetText().str() : "?");
                }
        out.push_back(text + ")");
    }
    // Operations are also looked for below an operation. One swallowed by another through a
    // missing ")" still gets an entry, after the one that holds it.
    for (int i = 0; i < object->GetAttributeCount(); ++i)
        CollectOperations(object->GetAttributeAt(i)->GetValue(), out);
}

using petal_text::kItem;
using petal_text::Replaced;
} // namespace

// A file whose parentheses do not balance is read again closing by
// indentation the forms whose ")" is missing. That reading is kept only when
// it gives every form its own place; otherwise the reading stops at the fault
// and what follows is left out, so no operation takes another's parameter.
TEST(PetalRead, ASecondReadingIsKeptOnlyWhenEveryFormHasItsPlace)
{
    struct Row
    {
        const char* name;
        std::string text;
        std::vector<std::string> operations;
        const char* failure;
    };
    // Rows two and three each take one ")" out of the item and expect the same operations as the
    // whole text, with a message naming the form that was closed early. Two tabs and four spaces
    // count as column 20; the last row moves SetPrice to column 16.
    const Row rows[] = {
        {"whole", kItem, {"GetPrice()", "SetPrice(price:Real)"}, ""},
        {"GetPrice's \")\" missing, tabs of eight columns", Replaced(kItem, "0)\n\t\t    (object", "0\n\t\t    (object"),
         {"GetPrice()", "SetPrice(price:Real)"},
         "line 9: \")\" expected before this line, to close the object opened on line 6"},
        {"the parameters' \")\" missing", Replaced(kItem, "\"Real\"))", "\"Real\")"),
         {"GetPrice()", "SetPrice(price:Real)"},
         "line 13: \")\" expected before this line, to close the list opened on line 10"},
        // SetPrice's line stands left of the operations: recovering would
        // close the list too, one form more than miss their ")".
        {"GetPrice's \")\" missing, SetPrice out of line",
         Replaced(kItem, "0)\n\t\t    (object Operation \"SetPrice\"", "0\n\t\t(object Operation \"SetPrice\""),
         {"GetPrice()"},
         "line 9: a form begins where the name of an attribute was expected; a \")\" is missing before it"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<BYTE> bytes(row.text.begin(), row.text.end());
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CString failure;
        // The file is handed over once and no mode is given: whether to read a second time, and
        // which reading to keep, is decided inside ReadTree. The failure comes back through the
        // last argument.
        std::unique_ptr<IE::PtlFile> tree = IE::ReadTree(file, {}, failure);
        ASSERT_NE(tree, nullptr);
        std::vector<std::string> operations;
        for (int i = 0; i < tree->GetCount(); ++i)
            CollectOperations(tree->GetAt(i), operations);
        EXPECT_EQ(operations, row.operations);
        EXPECT_EQ(failure.str(), row.failure);
    }
}
