// The word splitter and the text-file editing primitives of the Visual C++
// readers and rewriters.

#include "quilma/codegen/CAnaliser.h"
#include "tests/quilma/codegen/ClwTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Collects the words into a vector, so a wrong count and a wrong word both show up in one
// comparison.
std::vector<std::string> Words(const CAnaliser& analiser)
{
    std::vector<std::string> words;
    for (int i = 0; i < analiser.GetWordCount(); ++i)
        words.push_back(analiser.GetWord(i).str());
    return words;
}

struct SplitCase
{
    const char* line;
    const char* separators; // null: the default set
    std::vector<std::string> words;
};

TEST(CAnaliserTest, TokenizeSplitsAsTheTableSays)
{
    // With the default set, quotes group a word and keep its separators, and "&" is dropped. Runs
    // of separators give no empty words, but an empty pair of quotes does, as in a""b. With
    // separators of the caller's choice quotes are ordinary characters, so "a b" splits at the
    // blank and keeps its marks.
    const SplitCase cases[] = {
        {"OK,\"Cancel, now\",&Help", nullptr, {"OK", "Cancel, now", "Help"}},
        {"a\"\"b", nullptr, {"a", "", "b"}},
        {"key=", "=", {"key"}},
        {"  a,, |b  ", nullptr, {"a", "b"}},
        {"\"&File\"", nullptr, {"File"}},
        {"\"a b\" c", " ", {"\"a", "b\"", "c"}},
        {"a&b", "&", {"a", "b"}},
        {"BaseClass=CDialog", "=", {"BaseClass", "CDialog"}},
        {"[CLS:CMyDlg]", "[:]", {"CLS", "CMyDlg"}},
        {"x==y", "=", {"x", "y"}},
        {"", nullptr, {}},
        {"\"unclosed, text", nullptr, {"unclosed, text"}},
    };
    for (const SplitCase& c : cases)
    {
        CAnaliser analiser("", "");
        if (c.separators == nullptr)
            analiser.Tokenize(c.line);
        else
            analiser.TokenizeWith(c.line, c.separators);
        EXPECT_EQ(Words(analiser), c.words) << c.line;
    }
}

TEST(CAnaliserTest, TokenizeWithRestoresTheDefaultSeparators)
{
    CAnaliser analiser("folder", "name.clw");
    analiser.TokenizeWith("a b=c", "=");
    EXPECT_EQ(Words(analiser), (std::vector<std::string>{"a b", "c"}));
    // The "=" given for the previous call must be forgotten: it now stays inside "b=c", while
    // blank and comma split again.
    analiser.Tokenize("a b=c,d");
    EXPECT_EQ(Words(analiser), (std::vector<std::string>{"a", "b=c", "d"}));
    // An index past the last word answers an empty string.
    EXPECT_EQ(analiser.GetWord(7), CString());
    EXPECT_EQ(analiser.GetFolder(), CString("folder"));
    EXPECT_EQ(analiser.GetFileName(), CString("name.clw"));
}

TEST(CAnaliserTest, IdentifierCharacters)
{
    for (char c : std::string("azAZ09_~"))
        EXPECT_TRUE(CAnaliser::IsIdentifierChar(c)) << c;
    for (char c : std::string(" :(<*-.\t"))
        EXPECT_FALSE(CAnaliser::IsIdentifierChar(c)) << c;
}

// Each edit on a CR LF file and on its LF copy.
struct EditCase
{
    const char* name;
    std::string before; // "\n" stands for the file's line end
    std::string after;
    // A plain function pointer, so the lambdas in the table cannot capture anything; whatever
    // depends on the line end comes in through the second parameter.
    void (*edit)(CString& file, const std::string& lineEnd);
};

int At(const std::string& text, const std::string& lineEnd, std::size_t lfOffset)
{
    // The offset in the file whose line ends are lineEnd of an offset counted with "\n".
    return int(WithEnds(text.substr(0, lfOffset), lineEnd).size());
}

TEST(CAnaliserTest, EditingPrimitivesKeepEveryOtherByte)
{
    // Static so that the lambdas can use it without a capture.
    static const std::string abc = "a\nb\nc\n";
    // Positions are byte offsets, and the end of a cut is exclusive: on CR LF, "cut inside lines"
    // removes bytes 1 to 5, "bc", the line end and "d", and joins "a" to "ef". An edit also
    // completes an unfinished last line behind it, even when it inserts or cuts nothing. Text
    // inserted at the very end stays as given.
    const EditCase cases[] = {
        {"insert at a line start keeps the line", abc, "a\nx\nb\nc\n",
         [](CString& f, const std::string& e) { CAnaliser::InsertText(f, At(abc, e, 2), "x\n"); }},
        {"insert of nothing ends the last line", "a\nb", "a\nb\n",
         [](CString& f, const std::string&) { CAnaliser::InsertText(f, 0, ""); }},
        {"insert at the end adds no line end", "a\n", "a\nx",
         [](CString& f, const std::string& e) { CAnaliser::InsertText(f, int(e.size()) + 1, "x"); }},
        {"insert past the end appends", "a\n", "a\nx\n",
         [](CString& f, const std::string&) { CAnaliser::InsertText(f, 99, "x\n"); }},
        {"remove a middle line", abc, "a\nc\n",
         [](CString& f, const std::string& e) { CAnaliser::RemoveLine(f, At(abc, e, 2)); }},
        {"remove the last line without its end", "a\nb", "a\n",
         [](CString& f, const std::string& e) { CAnaliser::RemoveLine(f, int(e.size()) + 1); }},
        {"cut inside lines", "abc\ndef\n", "aef\n",
         [](CString& f, const std::string& e) { CAnaliser::CutRange(f, 1, int(3 + e.size() + 1)); }},
        {"cut given backwards cuts nothing", abc, abc,
         [](CString& f, const std::string&) { CAnaliser::CutRange(f, 4, 1); }},
        {"cut of an empty range ends the tail", "a\nb", "a\nb\n",
         [](CString& f, const std::string&) { CAnaliser::CutRange(f, 0, 0); }},
    };
    for (const std::string lineEnd : {"\r\n", "\n"})
        for (const EditCase& c : cases)
        {
            CString file(WithEnds(c.before, lineEnd));
            c.edit(file, lineEnd);
            EXPECT_EQ(file.str(), WithEnds(c.after, lineEnd)) << c.name << (lineEnd.size() == 2 ? " (CR LF)" : " (LF)");
        }
}

// The first line end in the file decides, not the nearest: "x" and "y" get CR LF although the line
// after them ends in LF. That line keeps its LF, and the unfinished "c" is closed with CR LF. A
// file without any line end gets LF.
TEST(CAnaliserTest, InsertedTextTakesTheFilesFirstLineEnd)
{
    CString mixed("a\r\nb\nc");
    CAnaliser::InsertText(mixed, 3, "x\ny\n");
    EXPECT_EQ(mixed.str(), "a\r\nx\r\ny\r\nb\nc\r\n");
    CString none("abc");
    CAnaliser::InsertText(none, 1, "x\n");
    EXPECT_EQ(none.str(), "ax\nbc\n");
}

struct FindCase
{
    const char* text;
    int from;
    // TRUE asks for a position near the start of the found line, FALSE for the start of the line
    // after it.
    BOOL lineStart;
    int crlf; // the result on the CR LF file
    int lf;   // on its LF copy
};

TEST(CAnaliserTest, FindLineAnswersThePositionsOfTheTable)
{
    // "x", "\t//}}AFX_DATA", "z"
    const std::string file = "x\n\t//}}AFX_DATA\nz\n";
    // Zero means not found, also for a start outside the file. The text must be the whole line
    // apart from its indentation, so "AFX_DATA" alone does not match. On CR LF the marker line
    // begins at byte 3 and takes 13 bytes and a two-byte end, giving 3 + 13 + 2 = 18. In the line
    // start form the LF copy gives the first byte plus two, 2 + 2 = 4.
    const FindCase cases[] = {
        // After the marker line; on CR LF the line start form is the line's first byte plus three.
        {"//}}AFX_DATA", 0, FALSE, 18, 16},
        {"//}}AFX_DATA", 0, TRUE, 6, 4},
        {"z", 0, FALSE, 21, 18},
        {"//}}AFX_DATA", 18, FALSE, 0, 0},
        {"AFX_DATA", 0, FALSE, 0, 0},
        {"x", 200, FALSE, 0, 0},
        {"x", -1, FALSE, 0, 0},
    };
    for (const FindCase& c : cases)
    {
        EXPECT_EQ(CAnaliser::FindLine(CString(WithEnds(file, "\r\n")), c.text, c.from, c.lineStart), c.crlf)
            << c.text << " from " << c.from;
        EXPECT_EQ(CAnaliser::FindLine(CString(file), c.text, c.from, c.lineStart), c.lf)
            << c.text << " from " << c.from;
    }
}

TEST(CAnaliserTest, LinesKeepTheirBytesButNotTheirEnds)
{
    // The length is passed because the text holds a zero byte, which would otherwise end it after
    // three bytes.
    const CString file(std::string("a\r\n\0b\r\nc\rd\n\re", 13));
    std::vector<std::string> lines;
    // ReadLine reports through its last argument where the following line starts, and the loop
    // goes on from there until the file's length is reached.
    for (int position = 0, next = 0; position < file.GetLength(); position = next)
        lines.push_back(CAnaliser::ReadLine(file, position, next).str());
    // A carriage return counts as part of a line end only directly before a line feed; elsewhere
    // it stays in the line.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", std::string("\0b", 2), "c\rd", "\re"}));
}
} // namespace
