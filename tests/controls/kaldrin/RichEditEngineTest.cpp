// The editor engine's text operations and scrolling, without a window.
#include "controls/kaldrin/OclHighlighter.h"
#include "controls/kaldrin/RichEditEngine.h"
#include "controls/kaldrin/Utf8Text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using TextLines = std::vector<std::string>;

// A fixed-pitch font of 7 pixels a byte, 13 pixels a line.
class Engine : public RichEditEngine
{
public:
    // Builds the document through InsertText, so its rules apply to the given lines: tabs are
    // expanded, and an empty last line is lost, as {"a", ""} becomes "a\r\n" and a final break
    // starts no line. InsertText also leaves its text selected with the caret at the end, so both
    // are reset to give each test a known start. The default view holds ten columns and ten lines.
    explicit Engine(const TextLines& lines = {""}, int width = 70, int height = 130)
    {
        // The width callback counts bytes, not characters, so a two-byte character is 14 pixels
        // wide.
        SetMetrics([](const char*, int count) { return count * 7; }, 7, 7, 13);
        SetClientSize(width, height);
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
        InsertText(text);
        SetSelectionActive(false);
        SetCaret(0, 0);
    }
};

TEST(RichEditEngine, InsertTextBreaksLinesAtCrLfExpandsTabsAndSelectsWhatItInserted)
{
    struct Case
    {
        TextLines start;
        // Positions are given column first, as in the caret pair. Inserting "a\r\n\r\nb" at column
        // 1 of "xy" leaves "xa", an empty line and "by", with the caret after the b at column 1 of
        // row 2.
        int col, row;
        std::string text;
        TextLines lines;
        std::pair<int, int> caret;
    };
    const std::vector<Case> cases = {
        {{""}, 0, 0, "a\r\nb", {"a", "b"}, {1, 1}},
        {{"xy"}, 1, 0, "a\r\n", {"xay"}, {2, 0}}, // a final line break starts no line
        {{"xy"}, 1, 0, "a\r\n\r\nb", {"xa", "", "by"}, {1, 2}},
        {{"xy"}, 2, 0, "a\tb", {"xya     b"}, {9, 0}}, // a tab is five spaces
        {{""}, 0, 0, "a\rb\nc", {"a\rb\nc"}, {5, 0}}, // lone CR and LF stay characters
        {{"ab"}, 1, 0, "", {"ab"}, {1, 0}}, // nothing inserted, nothing changes
    };
    for (const Case& c : cases) {
        Engine e(c.start);
        e.SetCaret(c.col, c.row);
        e.InsertText(c.text);
        EXPECT_EQ(e.Lines(), c.lines) << c.text;
        EXPECT_EQ(std::make_pair(e.CaretColumn(), e.CaretRow()), c.caret) << c.text;
        // Empty text must not open a selection, so the anchor and end checks below do not apply to
        // it.
        if (c.text.empty()) {
            EXPECT_FALSE(e.SelectionActive());
            continue;
        }
        EXPECT_TRUE(e.SelectionActive());
        // The selection runs from where the caret stood before the insertion to where it stands
        // afterwards.
        EXPECT_EQ(e.Anchor(), std::make_pair(c.col, c.row));
        EXPECT_EQ(e.SelectionEnd(), c.caret);
    }
}

TEST(RichEditEngine, SelectedTextDeletionSplitAndJoin)
{
    Engine e({"alpha", "beta", "gamma"});
    e.SetAnchor(3, 2);
    e.SetSelectionEnd(2, 0); // ends given in reverse order
    e.SetSelectionActive(true);
    EXPECT_EQ(e.GetSelectedText(), "pha\r\nbeta\r\ngam");
    // What is left is "al" from the first line and "ma" from the last, joined into one. The caret
    // goes to the earlier end, (2, 0), although the anchor was the later one.
    e.DeleteSelection();
    EXPECT_EQ(e.Lines(), (TextLines{"alma"}));
    EXPECT_EQ(std::make_pair(e.CaretColumn(), e.CaretRow()), std::make_pair(2, 0));
    EXPECT_FALSE(e.SelectionActive());
    e.SplitLine();
    EXPECT_EQ(e.Lines(), (TextLines{"al", "ma"}));
    EXPECT_EQ(std::make_pair(e.CaretColumn(), e.CaretRow()), std::make_pair(0, 1));
    // False joins with the line above and true with the line below. The caret lands on the seam,
    // at the old length of the upper line, which makes this the exact reverse of SplitLine.
    e.JoinLines(false);
    EXPECT_EQ(e.Lines(), (TextLines{"alma"}));
    EXPECT_EQ(std::make_pair(e.CaretColumn(), e.CaretRow()), std::make_pair(2, 0));
    e.JoinLines(false); // on line 0: nothing
    e.JoinLines(true); // on the last line: nothing
    EXPECT_EQ(e.Lines(), (TextLines{"alma"}));
    EXPECT_EQ(e.GetText(), "alma");
    e.SelectAll();
    EXPECT_EQ(e.GetSelectedText(), "alma");
    EXPECT_EQ(std::make_pair(e.CaretColumn(), e.CaretRow()), std::make_pair(4, 0));
}

TEST(RichEditEngine, JoiningAwayTheWidestLineLeavesNoDanglingWidestLine)
{
    struct Case
    {
        TextLines start;
        int col, row;
        bool forward;
        TextLines lines;
        int widest;
    };
    const std::vector<Case> cases = {
        // Backspace at column 0 of the widest line.
        {{"ab", "abcdefgh", "abc"}, 0, 1, false, {"ababcdefgh", "abc"}, 0},
        // Delete at the end of the line before the widest, last line.
        {{"ab", "abc", "abcdefgh"}, 3, 1, true, {"ab", "abcabcdefgh"}, 1},
        // The widest line stays, below the joined ones.
        {{"a", "b", "abcdefgh"}, 1, 0, true, {"ab", "abcdefgh"}, 1},
    };
    for (const Case& c : cases) {
        Engine e(c.start);
        for (int row = 0; row < e.LineCount(); ++row) {
            // Column 1000 is beyond all the lines used here and stands for the end of the line,
            // where the caret's x is the full line width.
            e.SetCaret(1000, row);
            e.EnsureCaretVisible(false); // tracks the widest line as the caret visits each
        }
        e.SetCaret(c.col, c.row);
        e.JoinLines(c.forward);
        EXPECT_EQ(e.Lines(), c.lines);
        EXPECT_EQ(e.WidestLine(), c.widest);
        EXPECT_EQ(e.WidestWidth(), int(c.lines[std::size_t(c.widest)].size()) * 7);
        EXPECT_EQ(e.CheckInvariants(), "");
    }
}

// A point goes to the nearer edge of the character it hits. With 7-pixel bytes, x = 3 stays at
// column 0 and x = 4 goes to 1. A two-byte character is 14 pixels wide, so 6 gives column 0, while
// 7, exactly the middle, goes right to column 2. Rows are y / 13, held between the first and the
// last line.
TEST(RichEditEngine, HitTestFindsTheNearerCharacterBoundaryAndClampsRows)
{
    Engine e({"abcdef", "xy", "\xC3\xA4\xC3\xB6z"}); // "äöz": two-byte characters
    struct Case
    {
        int x, y;
        std::pair<int, int> expected;
    };
    for (const Case& c : {Case{0, 0, {0, 0}}, Case{3, 0, {0, 0}}, Case{4, 0, {1, 0}}, Case{10, 0, {1, 0}},
                          Case{11, 5, {2, 0}}, Case{41, 12, {6, 0}}, Case{500, 0, {6, 0}}, Case{-5, 0, {0, 0}},
                          Case{3, 13, {0, 1}}, Case{200, 13, {2, 1}}, Case{5, 1000, {0, 2}}, Case{3, -40, {0, 0}},
                          // In bytes 0, 2, 4 of the third line (7 px each byte).
                          Case{6, 26, {0, 2}}, Case{7, 26, {2, 2}}, Case{20, 26, {2, 2}}, Case{21, 26, {4, 2}}})
        EXPECT_EQ(e.HitTest(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(RichEditEngine, HorizontalScrollingKeepsTheCaretInViewEvenFarLeft)
{
    Engine e({std::string(100, 'x')}, 70, 130);
    e.SetCaret(100, 0);
    EXPECT_TRUE(e.EnsureCaretVisible(false));
    // The line is 700 pixels wide and the view 70, so the caret at the end sits on the right edge
    // of the view.
    EXPECT_EQ(e.HorizontalOffset(), 700 - 70);
    EXPECT_EQ(e.WidestWidth(), 700);
    // Home from three pages right: the offset may not stay right of the caret.
    e.SetCaret(0, 0);
    e.EnsureCaretVisible(false);
    // One page back from 630 would be 560, still right of the caret at 0, so a single page step is
    // not enough here.
    EXPECT_EQ(e.HorizontalOffset(), 0);
    // A few columns left of the offset: a page back, never past the caret.
    e.SetCaret(100, 0);
    e.EnsureCaretVisible(false);
    e.SetCaret(85, 0);
    e.EnsureCaretVisible(false);
    // Column 85 is at x = 595, left of the offset 630. One page back gives 560, and 595 lies
    // inside 560 to 630.
    EXPECT_EQ(e.HorizontalOffset(), 560);
    e.SetCaret(79, 0);
    e.EnsureCaretVisible(false);
    // Column 79 is at x = 553, just left of 560. Only the rule is checked, not the exact offset:
    // it may not exceed the caret's x.
    EXPECT_LE(e.HorizontalOffset(), 79 * 7);
}

TEST(RichEditEngine, VerticalScrollingLeavesOneLineBelowTheCaretAndClampsToTheRange)
{
    TextLines lines(30, "l");
    Engine e(lines, 70, 130); // ten lines in view
    e.SetCaret(0, 12);
    EXPECT_TRUE(e.EnsureCaretVisible(true));
    EXPECT_EQ(e.VerticalOffset(), 13 * 13 + 13 - 130);
    EXPECT_EQ(e.FirstVisibleLine(), (13 * 13 + 13 - 130) / 13);
    e.SetCaret(0, 29);
    e.EnsureCaretVisible(true);
    RichEditEngine::ScrollBarState s = e.ClampScroll(true);
    EXPECT_EQ(s.range, 30 * 13);
    EXPECT_EQ(s.page, 130);
    // The spare line below row 29 would ask for 403 - 130 = 273, but the text ends at 390, so the
    // position is held at 260.
    EXPECT_EQ(s.position, 30 * 13 - 130) << "no further than range - page";
    e.SetCaret(0, 2);
    e.EnsureCaretVisible(true);
    // Scrolling up leaves no spare line: row 2 starts at 2 * 13 = 26 and becomes the top line. The
    // repeated call then has nothing to move and returns false.
    EXPECT_EQ(e.VerticalOffset(), 26);
    EXPECT_FALSE(e.EnsureCaretVisible(true));
}

TEST(RichEditEngine, CutsAndStepsNeverSplitACharacter)
{
    // The literal is split before the b because b is a hex digit and would be read as part of the
    // \xAC escape. The characters start at bytes 0, 1, 3 and 6.
    const std::string s = "a\xC3\xA4\xE2\x82\xAC" "b"; // a ä € b
    // Cut takes a byte limit and backs up to the start of a character it would split: a limit of 2
    // falls inside ä, so only the a is kept, and 5 falls inside €, so the cut is at 3.
    EXPECT_EQ(Utf8Text::Cut(s, 2), "a");
    EXPECT_EQ(Utf8Text::Cut(s, 3), "a\xC3\xA4");
    EXPECT_EQ(Utf8Text::Cut(s, 5), "a\xC3\xA4");
    EXPECT_EQ(Utf8Text::Cut(s, 6), "a\xC3\xA4\xE2\x82\xAC");
    EXPECT_EQ(Utf8Text::Next(s, 1), 3);
    EXPECT_EQ(Utf8Text::Previous(s, 6), 3);
    Engine e({s});
    e.SetCaret(2, 0); // inside ä: onto its start
    EXPECT_EQ(e.CaretColumn(), 1);
    e.MoveRight();
    EXPECT_EQ(e.CaretColumn(), 3);
    // Removes all three bytes of € and leaves the caret at 3. The backward deletion then takes
    // both bytes of ä and moves the caret from 3 to 1.
    e.DeleteForward();
    EXPECT_EQ(e.Lines(), (TextLines{"a\xC3\xA4" "b"}));
    e.DeleteBackward();
    EXPECT_EQ(e.Lines(), (TextLines{"ab"}));
    EXPECT_EQ(e.CaretColumn(), 1);
}

// ---- seeded random edits --------------------------------------------------------------------------------

// The flat text position of (column, row) in the "\r\n"-joined text.
std::size_t Flat(const RichEditEngine& e, int column, int row)
{
    std::size_t at = 0;
    // The 2 stands for the "\r\n" after each earlier line: with lines "ab" and "cd", column 1 of
    // row 1 is at 4 + 1 = 5. The row must exist, as Lines() is indexed without a check.
    for (int r = 0; r < row; ++r) at += e.Lines()[std::size_t(r)].size() + 2;
    return at + std::size_t(column);
}

// Joins up to seven pieces. Raw bytes bring in malformed UTF-8, and a "\r" piece followed by a
// "\n" piece forms a real line break.
std::string RandomText(std::mt19937& rng)
{
    static const std::vector<std::string> pieces = {"a", "b", " ", "\r\n", "\t", "\r", "\n", "x.y", "'s'",
                                                    "//", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "size"};
    std::string text;
    int count = int(rng() % 8);
    for (int i = 0; i < count; ++i) {
        if (rng() % 5 == 0) text += char(rng() % 256); // any byte at all
        else text += pieces[rng() % pieces.size()];
    }
    return text;
}

// Each step applies one random operation to the engine and, where a model exists, the same edit to
// a plain string holding the whole text, then compares the two. The generator is seeded, so the
// seed, step and operation in a failure message are enough to replay it.
TEST(RichEditEngine, RandomEditScriptsKeepTheInvariantsAndMatchAFlatModel)
{
    for (unsigned seed = 1; seed <= 100; ++seed) {
        std::mt19937 rng(seed);
        Engine e({""}, 20 + int(rng() % 200), 20 + int(rng() % 200));
        OclHighlighter highlighter;
        std::vector<OclSpan> spans;
        for (int step = 0; step < 400; ++step) {
            std::string before = e.GetText();
            const int op = int(rng() % 11);
            std::string expected;
            bool checkModel = true;
            // Operations 0 to 5 are the edits. An active selection is deleted and checked first,
            // so that the edit itself starts from a plain caret. The ends are read beforehand, and
            // may come in either order.
            if (e.SelectionActive() && op < 6) {
                int c1 = e.Anchor().first, r1 = e.Anchor().second, c2 = e.SelectionEnd().first,
                    r2 = e.SelectionEnd().second;
                std::size_t a = Flat(e, c1, r1), b = Flat(e, c2, r2);
                if (a > b) std::swap(a, b);
                ASSERT_EQ(e.GetSelectedText(), before.substr(a, b - a)) << "seed " << seed << " step " << step;
                e.DeleteSelection();
                // The model drops the same bytes, so that "before" is again the text the coming
                // edit starts from.
                before.erase(a, b - a);
                ASSERT_EQ(e.GetText(), before) << "seed " << seed << " step " << step;
                ASSERT_EQ(Flat(e, e.CaretColumn(), e.CaretRow()), a);
            }
            // Taken before the switch, because the operation moves the caret.
            const std::size_t at = Flat(e, e.CaretColumn(), e.CaretRow());
            switch (op) {
            case 0: {
                std::string text = RandomText(rng);
                e.InsertText(text);
                std::string expanded;
                for (char c : text) expanded += c == '\t' ? std::string(5, ' ') : std::string(1, c);
                // Only one final break is dropped: "a\r\n\r\n" still adds one, and "\r\n" alone
                // adds nothing.
                if (expanded.size() >= 2 && expanded.compare(expanded.size() - 2, 2, "\r\n") == 0)
                    expanded.resize(expanded.size() - 2); // a final line break starts no line
                expected = before;
                expected.insert(at, expanded);
                break;
            }
            case 1:
                e.SplitLine();
                expected = before;
                expected.insert(at, "\r\n");
                break;
            case 2: {
                const bool forward = rng() % 2;
                // There is nothing to join forward on the last line or backward on the first, and
                // the text must then stay as it was.
                const bool edge = forward ? e.CaretRow() == e.LineCount() - 1 : e.CaretRow() == 0;
                // Finds the "\r\n" that the join removes, and must run before the lines change.
                // Forward, it follows the current line; backward, it lies two before the start of
                // the row. On row 0 the factor is zero, which keeps the unsigned position from
                // wrapping.
                const std::size_t join = forward ? Flat(e, int(e.CurrentLine().size()), e.CaretRow())
                                                 : Flat(e, 0, e.CaretRow()) - 2 * (e.CaretRow() > 0);
                e.JoinLines(forward);
                expected = before;
                if (!edge) expected.erase(join, 2);
                break;
            }
            // The two deletions and InsertAtCaret have no string model here; they are covered by
            // the invariants and the span checks below.
            case 3: e.DeleteForward(); checkModel = false; break;
            case 4: e.DeleteBackward(); checkModel = false; break;
            case 5: e.InsertAtCaret(rng() % 2 ? "q" : "\xC3\xB6"); checkModel = false; break;
            case 6:
                // These columns and rows often lie outside the text. A later step passes the
                // stored ends straight to Flat, so the test relies on the engine keeping them on
                // real positions.
                e.SetAnchor(int(rng() % 12), int(rng() % 6));
                e.SetSelectionEnd(int(rng() % 12), int(rng() % 6));
                e.SetSelectionActive(true);
                expected = before;
                break;
            case 7: {
                // The points run from -50 to 349 on both axes, so they also fall outside the view
                // and the text on either side.
                auto [column, row] = e.HitTest(int(rng() % 400) - 50, int(rng() % 400) - 50);
                ASSERT_GE(row, 0);
                ASSERT_LT(row, e.LineCount());
                ASSERT_TRUE(Utf8Text::IsBoundary(e.Lines()[std::size_t(row)], column)) << "seed " << seed;
                e.SetCaret(column, row);
                expected = before;
                break;
            }
            case 8:
                e.SetCaret(int(rng() % 12), int(rng() % 8));
                e.SetSelectionActive(false);
                expected = before;
                break;
            case 9:
                if (rng() % 2) e.MoveLeft();
                else e.MoveRight();
                expected = before;
                break;
            default:
                // Sizes go down to zero, so scrolling also has to cope with a view that shows
                // nothing.
                e.SetClientSize(int(rng() % 300), int(rng() % 300));
                expected = before;
                break;
            }
            if (checkModel) {
                ASSERT_EQ(e.GetText(), expected) << "seed " << seed << " step " << step << " op " << op;
            }
            // Each step ends with both scroll directions brought to the caret and then held to
            // their range, and only after that are the invariants checked. An empty string from
            // CheckInvariants means that they hold.
            e.EnsureCaretVisible(true);
            e.EnsureCaretVisible(false);
            e.ClampScroll(true);
            e.ClampScroll(false);
            ASSERT_EQ(e.CheckInvariants(), "") << "seed " << seed << " step " << step << " op " << op;
            // Every line the edits make colours into spans inside it.
            for (const std::string& line : e.Lines()) {
                highlighter.Tokenize(line, spans);
                ASSERT_EQ(spans.empty(), line.empty());
                for (std::size_t i = 0; i < spans.size(); ++i) {
                    // The first span must start at 0 and each later one no earlier than the one
                    // before; equal starts are allowed.
                    ASSERT_EQ(spans[i].start < int(line.size()) && (i ? spans[i].start >= spans[i - 1].start
                                                                       : spans[i].start == 0),
                              true)
                        << "seed " << seed << " step " << step;
                }
            }
        }
    }
}

} // namespace
