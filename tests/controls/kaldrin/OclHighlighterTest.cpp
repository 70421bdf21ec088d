// The keyword colouring: one line in, coloured spans out.
#include "controls/kaldrin/OclHighlighter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Spans written as (start, kind letter): P plain, R reserved, N number or
// string (one colour), C comment.
using Expected = std::vector<std::pair<int, char>>;

// Maps the kind letters to COLORREF values, whose low byte is red: 200 is a red, 32000 (0x7D00) a
// green and 0xC80000 a blue. 'P' has no case of its own, so it and a mistyped letter alike come
// out as 0.
COLORREF ColourOf(char kind)
{
    switch (kind) {
    case 'R': return 0xC80000;
    case 'N': return 200;
    case 'C': return 32000;
    default: return 0;
    }
}

std::vector<OclSpan> Spans(const Expected& expected)
{
    std::vector<OclSpan> spans;
    for (auto [start, kind] : expected) spans.push_back({start, ColourOf(kind)});
    return spans;
}

// Both sides of a check go through this text form, so a mismatch prints whole span lists. Spans at
// 0 and 3 in colours 0 and 200 read "(0,0)(3,200)".
std::string Show(const std::vector<OclSpan>& spans)
{
    std::string s;
    for (const OclSpan& span : spans) s += "(" + std::to_string(span.start) + "," + std::to_string(span.color) + ")";
    return s;
}

// Only the start and colour of a span are compared. Neighbouring separators can share one span:
// "f(x) > 0" has a single plain span at 3 for ") > " before the number at 7. In "a//b\rc d" the
// carriage return at 4 still belongs to the comment, and plain text resumes at 5.
struct Row
{
    const char* line;
    Expected spans;
};

TEST(OclHighlighter, TokenizesLinesIntoColouredSpans)
{
    const std::vector<Row> rows = {
        {"", {}},
        {"x->size()", {{0, 'P'}, {1, 'P'}, {3, 'R'}, {7, 'P'}}}, // only size is reserved
        {"a // b", {{0, 'P'}, {1, 'P'}, {2, 'C'}}}, // the comment runs from the first slash
        {"//", {{0, 'C'}}},
        {"a //", {{0, 'P'}, {1, 'P'}, {2, 'C'}}},
        {"a//b\rc d", {{0, 'P'}, {1, 'C'}, {5, 'P'}, {6, 'P'}, {7, 'P'}}}, // a carriage return ends a comment
        {"'abc", {{0, 'N'}}}, // an open string colours the rest, quote included
        {"x = 'ab' + 1", {{0, 'P'}, {1, 'P'}, {4, 'N'}, {8, 'P'}, {11, 'N'}}},
        {"let s = 'ab' // c", {{0, 'R'}, {3, 'P'}, {4, 'P'}, {5, 'P'}, {8, 'N'}, {12, 'P'}, {13, 'C'}}},
        {"3.14", {{0, 'N'}}},
        {"3.", {{0, 'N'}}},
        {"3.x", {{0, 'P'}}},
        {"x.3", {{0, 'P'}, {1, 'P'}, {2, 'N'}}},
        {"1.2.3", {{0, 'P'}}},
        {".5", {{0, 'P'}, {1, 'N'}}},
        {"And and", {{0, 'P'}, {3, 'P'}, {4, 'R'}}}, // matching is case-sensitive
        {"a # b", {{0, 'P'}, {1, 'P'}, {2, 'R'}, {3, 'P'}, {4, 'P'}}},
        {"a /", {{0, 'P'}, {1, 'P'}, {2, 'P'}}}, // a trailing lone slash
        {"x/", {{0, 'P'}, {1, 'P'}}},
        {"a/b", {{0, 'P'}, {1, 'P'}, {2, 'P'}}},
        {"x<=y", {{0, 'P'}, {1, 'P'}, {3, 'P'}}},
        {"\"and\"", {{0, 'P'}, {1, 'R'}, {4, 'P'}}}, // the double quote is a separator
        {"and\tor", {{0, 'P'}}}, // a tab is not: one word
        {"self.size", {{0, 'R'}, {4, 'P'}, {5, 'R'}}},
        {"size", {{0, 'R'}}},
        {"a//x;", {{0, 'P'}, {1, 'C'}}}, // nothing starts after the end of the line
        {"a//x/", {{0, 'P'}, {1, 'C'}}},
        {"f(x) > 0", {{0, 'P'}, {1, 'P'}, {2, 'P'}, {3, 'P'}, {7, 'N'}}},
    };
    OclHighlighter h;
    std::vector<OclSpan> spans{{9, 9}}; // cleared first
    for (const Row& row : rows) {
        // One highlighter and one vector serve all rows, so state left over from a line would show
        // in the next. The first row is the empty line, which has to remove the stale {9, 9}.
        h.Tokenize(row.line, spans);
        EXPECT_EQ(Show(spans), Show(Spans(row.spans))) << "line \"" << row.line << "\"";
    }
}

TEST(OclHighlighter, ClearWordsAndAddWordChangeWhatIsReserved)
{
    OclHighlighter h;
    std::vector<OclSpan> spans;
    EXPECT_TRUE(h.IsReservedWord("forAll"));
    EXPECT_TRUE(h.IsReservedWord("#"));
    EXPECT_FALSE(h.IsReservedWord("ForAll"));
    EXPECT_FALSE(h.AddWord("size")) << "already present";
    h.ClearWords();
    for (const char* w : {"true", "size", "result", "#", "self"}) EXPECT_FALSE(h.IsReservedWord(w)) << w;
    h.Tokenize("self.size", spans);
    // The span starts are the same with and without the word list; only the colours of "self" and
    // "size" fall back to plain.
    EXPECT_EQ(Show(spans), Show(Spans({{0, 'P'}, {4, 'P'}, {5, 'P'}})));
    EXPECT_TRUE(h.AddWord("size"));
    EXPECT_FALSE(h.AddWord("size"));
    // Just "size" was put back, so "self" stays plain here.
    h.Tokenize("self.size", spans);
    EXPECT_EQ(Show(spans), Show(Spans({{0, 'P'}, {4, 'P'}, {5, 'R'}})));
    // Numbers, strings and comments keep their colours without any reserved word.
    h.Tokenize("1 'a' //c", spans);
    EXPECT_EQ(Show(spans), Show(Spans({{0, 'N'}, {1, 'P'}, {2, 'N'}, {5, 'P'}, {6, 'C'}})));
}

TEST(OclHighlighter, NumbersSeparatorsAndColours)
{
    struct Case
    {
        const char* word;
        bool number;
    };
    // A number is made of digits with at most one dot, which lets a lone "." pass, while a sign,
    // an exponent or a second dot fails. This judges a whole word; on a line, ".5" is first split
    // at the dot, so only the 5 gets the number colour.
    for (const Case& c : {Case{"", false}, Case{"0", true}, Case{"1.", true}, Case{".5", true}, Case{".", true},
                          Case{"1.2.3", false}, Case{"1e5", false}, Case{"-1", false}, Case{"12a", false}})
        EXPECT_EQ(OclHighlighter::IsNumber(c.word), c.number) << c.word;
    OclHighlighter h;
    const std::string separators = " .;,+-=<>/*(){}\"'";
    // The counter is an int because a char could not reach 256. Bytes from 128 up and the zero
    // byte are covered too, and none of them may separate words.
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(h.IsSeparator(char(c)), separators.find(char(c)) != std::string::npos) << c;
    EXPECT_EQ(h.ColorOf(0), 0u);
    EXPECT_EQ(h.ColorOf(1), 0xC80000u);
    EXPECT_EQ(h.ColorOf(2), 200u);
    EXPECT_EQ(h.ColorOf(3), 200u);
    EXPECT_EQ(h.ColorOf(4), 32000u);
}

TEST(OclHighlighter, SpansOfRandomLinesStartAtZeroNeverDecreaseAndStayInside)
{
    // Bytes drawn mostly from the characters that steer the tokenizer.
    const std::string alphabet = " ./'\"\r\t;3a1xX#_-(";
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        OclHighlighter h;
        // Every third seed runs without reserved words, so the span rules are tested with an empty
        // word list as well.
        if (seed % 3 == 0) h.ClearWords();
        std::vector<OclSpan> spans;
        for (int n = 0; n < 300; ++n) {
            std::string line;
            // Lengths run from 0 to 39, so empty lines turn up and exercise the rule that they
            // alone give no spans.
            int length = int(rng() % 40);
            for (int i = 0; i < length; ++i)
                line += rng() % 4 ? alphabet[rng() % alphabet.size()] : char(rng() % 256);
            h.Tokenize(line, spans);
            // This has to stop the test on failure, since front() below needs at least one span.
            ASSERT_EQ(spans.empty(), line.empty()) << "seed " << seed;
            if (line.empty()) continue;
            EXPECT_EQ(spans.front().start, 0) << "seed " << seed;
            for (std::size_t i = 0; i < spans.size(); ++i) {
                // The limit is strict: a span may not start at the end of the line, where it would
                // colour nothing.
                ASSERT_LT(spans[i].start, int(line.size())) << "seed " << seed << " line " << n;
                if (i) {
                    ASSERT_GE(spans[i].start, spans[i - 1].start) << "seed " << seed << " line " << n;
                }
            }
        }
    }
}

} // namespace
