// The OCL editor as its host sees it: created by class id, filled and read
// through IORichEdit, painted, typed into, clicked, scrolled and copied from.
#include "KaldrinTestSupport.h"

#include "framework/com/Dispatch.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/Caret.h"
#include "framework/ui/Clipboard.h"
#include "framework/ui/OleContainer.h"
#include "framework/ui/Resources.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include <dlfcn.h>
#include <functional>
#include <memory>

using namespace kaldrin_test;

namespace {

// Runs the editor control inside a real host window and drives it by dispatch calls, key and mouse
// events and raw window messages. Results are read in three ways: the Text property, the number of
// Modified events the host recorded, and the pixels of a grabbed image. SetUp measures the fixed
// font once, and the tests turn rows and columns into pixels with lh and cw. The caret is mostly
// located by typing a character and seeing where it lands in the text. The event count grows
// through a whole test unless the test clears it, so later expectations include earlier events.
class ORichEditTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { App(); }

    void SetUp() override
    {
        // Has to come before the registration, which would otherwise write to the usual registry
        // instead of the test's own.
        reg = std::make_unique<RegistryDir>("edit");
        ASSERT_EQ(ComRegisterServer(KALDRIN_MODULE), S_OK);
        ASSERT_TRUE(host.CreateEx(0, nullptr, "Quilma", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 420, 300), nullptr, 0));
        // The control's client area is 320 by 220 pixels, small enough for the longer texts below
        // to need scrolling.
        ASSERT_TRUE(edit.CreateControl(kORichEdit, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 330, 230), &host, 1500));
        AfxPumpMessages();
        // Measured on a memory context with the stock fixed font. The pixel checks hold only as
        // long as the control draws with the same font.
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectStockObject(ANSI_FIXED_FONT);
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        lh = tm.tmHeight;
        // One letter's width can stand for every column because the font has a fixed pitch.
        cw = dc.GetTextExtent("x", 1).cx;
        ASSERT_GT(lh, 0);
        ASSERT_GT(cw, 0);
    }
    // The order matters: the control goes before its parent window, pending messages are handled
    // while the registry still exists, and the registry directory is removed last.
    void TearDown() override
    {
        // A test that stopped halfway through the clipboard checks would otherwise leave
        // allocations failing for the tests after it.
        AfxSetGlobalAllocSeamForTests(nullptr);
        edit.DestroyWindow();
        host.DestroyWindow();
        AfxPumpMessages();
        reg.reset();
    }

    // The tests use this pointer as borrowed and do not release it. It is fetched again for each
    // call.
    IDispatch* Disp() { return edit.GetControlSite()->GetDispatch(); }
    QWidget* Widget() { return CWnd::WidgetOf(edit.GetSafeHwnd()); }
    // A failed ASSERT here returns only from the helper; the test that called it goes on.
    void Put(const std::string& text)
    {
        ASSERT_EQ(AfxInvokeByName(Disp(), "Text", DISPATCH_PROPERTYPUT, {VARIANT(text)}), S_OK);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value.
    std::string Text()
    {
        VARIANT r;
        EXPECT_EQ(AfxInvokeByName(Disp(), "Text", DISPATCH_PROPERTYGET, {}, &r), S_OK);
        EXPECT_EQ(r.vt, VT_BSTR);
        return r.bstrVal;
    }
    HRESULT Call(const char* member, std::vector<VARIANT> args = {})
    {
        return AfxInvokeByName(Disp(), member, DISPATCH_METHOD, std::move(args));
    }
    // Counts since the host was made or its event list was last cleared, not since the last key.
    int Modified() const { return host.Count(kModified); }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}, int times = 1)
    {
        for (int i = 0; i < times; ++i) QTest::keyClick(Widget(), key, mods);
    }
    // Each character as one key press carrying its text (characters past
    // ASCII have no key of their own).
    void Type(const char* utf8)
    {
        // Goes through UTF-16 units, so a character outside the basic plane would arrive as two
        // separate presses. The tests type only characters that fit in one unit.
        for (QChar c : QString::fromUtf8(utf8)) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(Widget(), char(c.unicode()));
                continue;
            }
            // Key code 0 with the character as the event's text: the control has to take the
            // character from the text.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Widget(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(Widget(), &release);
        }
    }
    QImage Image() { return Widget()->grab().toImage(); }
    // The pixel rectangle of columns [c1, c2) of a visible row, a pixel in from each side.
    QRect Cells(int row, int c1, int c2) const { return QRect(c1 * cw + 1, row * lh, (c2 - c1) * cw - 2, lh); }
    QScrollBar* Bar(Qt::Orientation o)
    {
        for (QScrollBar* b : Widget()->findChildren<QScrollBar*>())
            if (b->orientation() == o) return b;
        return nullptr;
    }
    // The caret and the highlight depend on the focus, and Qt gives it only within an active
    // window. The messages are pumped so that the focus change has arrived before the test goes
    // on.
    void Focus()
    {
        host.GetWidget()->activateWindow();
        QApplication::setActiveWindow(host.GetWidget());
        edit.SetFocus();
        AfxPumpMessages();
    }

    std::unique_ptr<RegistryDir> reg;
    CHostWnd host;
    CWnd edit;
    // Line height and column width of the fixed font in pixels; character (row, col) starts at
    // (col * cw, row * lh).
    int lh = 0;
    int cw = 0;
};

// Three rows with one token of each colour: plain text, reserved words, literals and a comment.
const char* const kSample = "x->size() > 0\r\nlet s = 'ab' // c\r\n3.14";
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kBlue = qRgb(0, 0, 200);
const QRgb kRed = qRgb(200, 0, 0);
const QRgb kGreen = qRgb(0, 125, 0);
const QRgb kWhite = qRgb(255, 255, 255);

TEST_F(ORichEditTest, TextPutIsReadBackAndPaintedInTheColoursOfItsTokens)
{
    Put(kSample);
    EXPECT_EQ(Text(), kSample);
    Image().save("/tmp/kaldrin-sample.png");
    EXPECT_EQ(Modified(), 0) << "put Text fires nothing";
    QImage image = Image();
    struct Probe
    {
        int row, c1, c2;
        QRgb colour;
        const char* what;
    };
    // Columns are counted from 0 with the end left out. In row 0 "x->" fills 0 to 2, "size" 3 to
    // 6, "()" 7 and 8, and the digit stands at 12, hence {0, 12, 13}.
    for (const Probe& p : {Probe{0, 0, 3, kBlack, "x->"}, Probe{0, 3, 7, kBlue, "size"},
                           Probe{0, 7, 9, kBlack, "()"}, Probe{0, 12, 13, kRed, "0"}, Probe{1, 0, 3, kBlue, "let"},
                           Probe{1, 4, 7, kBlack, "s ="}, Probe{1, 8, 12, kRed, "'ab'"},
                           Probe{1, 13, 17, kGreen, "// c"}, Probe{2, 0, 4, kRed, "3.14"}})
        EXPECT_TRUE(InkIs(image, Cells(p.row, p.c1, p.c2), kWhite, p.colour)) << p.what;
    // The counter-check: the same cells fail for another colour, so InkIs does tell blue from
    // black.
    EXPECT_FALSE(InkIs(image, Cells(0, 3, 7), kWhite, kBlack)) << "size is not black";

    // A trailing line break comes back without it; an empty text leaves one empty line.
    Put("a\r\nb\r\n");
    EXPECT_EQ(Text(), "a\r\nb");
    Put("");
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Modified(), 0);
}

TEST_F(ORichEditTest, ReadOnlyPaintsGreyAndOnlyTheValueOneCounts)
{
    Put("and");
    auto readOnly = [&] {
        VARIANT r;
        EXPECT_EQ(AfxInvokeByName(Disp(), "ReadOnly", DISPATCH_PROPERTYGET, {}, &r), S_OK);
        return r.lVal;
    };
    // -1 is the usual VARIANT_TRUE. The property compares with 1, so this value has to read back
    // as 0.
    ASSERT_EQ(AfxInvokeByName(Disp(), "ReadOnly", DISPATCH_PROPERTYPUT, {VARIANT(LONG(-1))}), S_OK);
    EXPECT_EQ(readOnly(), 0) << "VARIANT_TRUE leaves the control editable";
    ASSERT_EQ(AfxInvokeByName(Disp(), "ReadOnly", DISPATCH_PROPERTYPUT, {VARIANT(LONG(1))}), S_OK);
    EXPECT_EQ(readOnly(), 1);
    QImage image = Image();
    // The point lies away from the three letters and shows the bare background. The mask drops the
    // alpha byte.
    EXPECT_EQ(image.pixel(100, 100) & 0xFFFFFF, qRgb(200, 200, 200) & 0xFFFFFF);
    // InkIs judges ink as a blend into the background, so the grey has to be passed here instead
    // of white.
    EXPECT_TRUE(InkIs(image, Cells(0, 0, 3), qRgb(200, 200, 200), kBlue)) << "colours stay on grey";
    Type("q");
    EXPECT_EQ(Text(), "and") << "typing changes nothing";
    EXPECT_EQ(Modified(), 0);
    ASSERT_EQ(AfxInvokeByName(Disp(), "ReadOnly", DISPATCH_PROPERTYPUT, {VARIANT(LONG(0))}), S_OK);
    EXPECT_EQ(Image().pixel(100, 100) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(ORichEditTest, ReservedWordsFollowClearAndAddKeepingNineteenBytes)
{
    // Row 0 holds "and" in columns 0 to 2 and the 25-letter word in columns 4 to 28; row 1 holds
    // only the word's first 19 letters.
    Put("and abcdefghijklmnopqrstuvwxy\r\nabcdefghijklmnopqrs");
    Key(Qt::Key_Home, Qt::ControlModifier);
    // Shows that "and" is reserved to begin with; without this the black after clearing would
    // prove nothing.
    ASSERT_TRUE(InkIs(Image(), Cells(0, 0, 3), kWhite, kBlue));
    ASSERT_EQ(Call("ClearReservedWords"), S_OK);
    EXPECT_TRUE(InkIs(Image(), Cells(0, 0, 3), kWhite, kBlack)) << "and paints plain";
    ASSERT_EQ(Call("AddReservedWord", {VARIANT("abcdefghijklmnopqrstuvwxy")}), S_OK); // 25 characters
    QImage image = Image();
    EXPECT_TRUE(InkIs(image, Cells(0, 4, 29), kWhite, kBlack)) << "the whole word is not reserved";
    EXPECT_TRUE(InkIs(image, Cells(1, 0, 19), kWhite, kBlue)) << "its first 19 characters are";
    // A cut never splits a character: 18 bytes and a two-byte character make 20.
    const std::string word = std::string(18, 'k') + "\xC3\xA4";
    // Cutting at 19 bytes would leave half of the last character, so the whole character goes and
    // 18 letters are reserved. The next text is exactly those 18.
    ASSERT_EQ(Call("AddReservedWord", {VARIANT(word)}), S_OK);
    Put(std::string(18, 'k'));
    EXPECT_TRUE(InkIs(Image(), Cells(0, 0, 18), kWhite, kBlue));
    EXPECT_EQ(Modified(), 0);
}

TEST_F(ORichEditTest, MarksSitOnTheirCharacterAlsoWhenScrolledRight)
{
    Put(std::string(80, 'w'));
    Key(Qt::Key_Home);
    ASSERT_EQ(Call("addMark", {VARIANT(LONG(0)), VARIANT(LONG(1))}), S_OK);
    QImage image = Image();
    // Column 1 is drawn over the first character, at the left edge of the window.
    EXPECT_TRUE(HasPixel(image, QRect(0, 0, 9, 5), qRgb(255, 0, 0))) << "over the first character";
    EXPECT_EQ(image.pixel(4, 1) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(image.pixel(4, 0) & 0xFFFFFF, 0u) << "the black outline on the line's top edge";
    // Scrolled right by three columns, the mark on column 4 sits where the first mark sat.
    edit.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    edit.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    edit.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    // Each line step moves by one column. The mark added next sits at column 4, and 4 - 3 = 1 is
    // where the first mark was before scrolling.
    ASSERT_EQ(Bar(Qt::Horizontal)->value(), 3 * cw);
    ASSERT_EQ(Call("addMark", {VARIANT(LONG(0)), VARIANT(LONG(4))}), S_OK);
    image = Image();
    EXPECT_EQ(image.pixel(4, 1) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    // Negative columns count as 0; rows outside the text draw nothing.
    ASSERT_EQ(Call("clearMarks"), S_OK);
    EXPECT_FALSE(HasPixel(Image(), QRect(0, 0, 40, 5), qRgb(255, 0, 0)));
    // Back to the left edge, so that a missing mark is due to its column and not to the scroll
    // offset.
    edit.SendMessage(WM_HSCROLL, SB_PAGELEFT);
    ASSERT_EQ(Call("addMark", {VARIANT(LONG(0)), VARIANT(LONG(-7))}), S_OK);
    ASSERT_EQ(Call("addMark", {VARIANT(LONG(5)), VARIANT(LONG(1))}), S_OK);
    ASSERT_EQ(Call("addMark", {VARIANT(LONG(-1)), VARIANT(LONG(1))}), S_OK);
    image = Image();
    EXPECT_FALSE(HasPixel(image, QRect(0, 0, 40, 5), qRgb(255, 0, 0))) << "column 0 lies left of the window";
    // Searches the whole picture, since a mark for row 5 or row -1 could turn up anywhere.
    EXPECT_FALSE(HasPixel(image, image.rect(), qRgb(255, 0, 0)));
}

// ---- keys ---------------------------------------------------------------------------------------------

struct Step
{
    // Ignored when text is set.
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers mods = {};
    int times = 1;
    const char* text = nullptr; // typed instead of a key
};

// K builds a step of one key pressed a number of times, T a step that types a text; they keep the
// table below readable.
Step K(Qt::Key key, Qt::KeyboardModifiers mods = {}, int times = 1) { return {key, mods, times, nullptr}; }
Step T(const char* text) { return {Qt::Key_unknown, {}, 1, text}; }

// One case of the key table. The text is put, the caret goes to the start, the steps run, and then
// the text and the event count are compared before a "z" shows the caret.
struct KeyRow
{
    const char* name;
    const char* start;
    std::vector<Step> steps;
    const char* after; // get Text after the keys
    int modified; // Modified fired by the keys
    const char* marked; // get Text once "z" is typed: where the caret is, whether a selection is replaced
};

TEST_F(ORichEditTest, KeysEditMoveAndSelectAsTheKeyTableSays)
{
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // Modified counts edits and some keys that change nothing: Backspace at the very start and
    // Escape count 1 each, while moving and selecting count 0. Moving on from a selection starts
    // at its moving end: three times Shift+Right and then Right leaves the caret at column 4,
    // hence "abcdzef". A move to a shorter line stops at its end: Page Up from column 8 lands
    // behind "ab".
    const std::vector<KeyRow> rows = {
        {"a Enter b", "", {T("a"), K(Qt::Key_Return), T("b")}, "a\r\nb", 3, "a\r\nbz"},
        {"typed tab", "xy", {K(Qt::Key_Right), K(Qt::Key_Tab)}, "x   y", 1, "x   zy"},
        {"backspace at row 1 column 0", "ab\r\ncd", {K(Qt::Key_Down), K(Qt::Key_Backspace)}, "abcd", 1, "abzcd"},
        {"backspace at the very start", "ab", {K(Qt::Key_Backspace)}, "ab", 1, "zab"},
        {"shift right three times", "abcdef", {K(Qt::Key_Right, shift, 3)}, "abcdef", 0, "zdef"},
        {"then right", "abcdef", {K(Qt::Key_Right, shift, 3), K(Qt::Key_Right)}, "abcdef", 0, "abcdzef"},
        {"escape", "abcdef", {K(Qt::Key_Right, shift, 2), K(Qt::Key_Escape)}, "abcdef", 1, "abzcdef"},
        {"page up", "ab\r\nlonger line\r\nxyz long",
         {K(Qt::Key_Down, {}, 2), K(Qt::Key_End), K(Qt::Key_PageUp)}, "ab\r\nlonger line\r\nxyz long", 0,
         "abz\r\nlonger line\r\nxyz long"},
        {"page down", "ab\r\ncd", {K(Qt::Key_Right), K(Qt::Key_PageDown)}, "ab\r\ncd", 0, "ab\r\nczd"},
        {"delete at a line end", "ab\r\ncd", {K(Qt::Key_End), K(Qt::Key_Delete)}, "abcd", 1, "abzcd"},
        {"delete a selection", "abc", {K(Qt::Key_Right, shift), K(Qt::Key_Delete)}, "bc", 1, "zbc"},
        {"edges do nothing", "ab", {K(Qt::Key_Left), K(Qt::Key_Up), K(Qt::Key_End), K(Qt::Key_Right), K(Qt::Key_Down)},
         "ab", 0, "abz"},
        {"ctrl end", "ab\r\ncde", {K(Qt::Key_End, ctrl)}, "ab\r\ncde", 0, "ab\r\ncdez"},
        {"ctrl home", "ab\r\ncde", {K(Qt::Key_End, ctrl), K(Qt::Key_Home, ctrl)}, "ab\r\ncde", 0, "zab\r\ncde"},
        {"shift down", "abc\r\ndef", {K(Qt::Key_Right), K(Qt::Key_Down, shift)}, "abc\r\ndef", 0, "azef"},
        {"shift end", "abc def", {K(Qt::Key_Right), K(Qt::Key_End, shift)}, "abc def", 0, "az"},
        {"ctrl a", "ab\r\ncd", {K(Qt::Key_A, ctrl)}, "ab\r\ncd", 0, "z"},
        {"enter over a selection", "abc", {K(Qt::Key_Right, shift), K(Qt::Key_Return)}, "\r\nbc", 1, "\r\nzbc"},
        {"ctrl z is any other key", "ab", {K(Qt::Key_Z, ctrl)}, "ab", 0, "zab"},
        {"a character past ASCII", "ab", {K(Qt::Key_Right), T("\xC3\xA4")}, "a\xC3\xA4" "b", 1, "a\xC3\xA4zb"},
        {"left steps over it", "ab", {K(Qt::Key_Right), T("\xE2\x82\xAC"), K(Qt::Key_Left)}, "a\xE2\x82\xAC" "b", 1,
         "az\xE2\x82\xAC" "b"},
        {"backspace removes it whole", "a\xC3\xA4" "b", {K(Qt::Key_End), K(Qt::Key_Left), K(Qt::Key_Backspace)},
         "ab", 1, "azb"},
    };
    for (const KeyRow& row : rows) {
        // Makes the count that of this row alone.
        host.events.clear();
        Put(row.start);
        // Drops the caret position and any selection that the row before left behind.
        Key(Qt::Key_Home, Qt::ControlModifier);
        for (const Step& s : row.steps) {
            if (s.text) Type(s.text);
            else Key(s.key, s.mods, s.times);
        }
        EXPECT_EQ(Text(), row.after) << row.name;
        // Has to be read before the "z" is typed, as typing fires the event as well.
        EXPECT_EQ(Modified(), row.modified) << row.name;
        Type("z");
        EXPECT_EQ(Text(), row.marked) << row.name;
    }
}

TEST_F(ORichEditTest, TheCaretFollowsItsPositionAndFocus)
{
    Put("abc\r\ndef");
    Focus();
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_Down);
    Key(Qt::Key_End);
    QWidget* caret = nullptr;
    // The caret is found by its size among the control's direct children, since it has no name to
    // look up.
    for (QWidget* w : Widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->size() == QSize(2, lh)) caret = w;
    ASSERT_NE(caret, nullptr) << "a solid caret two pixels wide and one line high";
    // Down and End put the caret on row 1 behind "def", which is column 3 and one line height
    // down.
    EXPECT_EQ(caret->pos(), QPoint(3 * cw, lh));
}

TEST_F(ORichEditTest, TheSelectionIsInvertedOverTheCharactersAsDrawn)
{
    std::string text;
    // 30 lines of 60 characters, more than the window shows in either direction, so both scroll
    // bars can move.
    for (int i = 0; i < 30; ++i) text += (i ? "\r\n" : "") + std::string(60, 'o');
    Put(text);
    Focus();
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_Right, {}, 5);
    Key(Qt::Key_Right, Qt::ShiftModifier, 4); // columns 5 to 9 of line 0
    // The lowest pixel row of a line is free of ink for a text of "o", so there a black pixel can
    // only come from the inverted background.
    auto inverted = [&](const QImage& image, int x, int row) {
        return (image.pixel(x, row * lh + lh - 1) & 0xFFFFFF) == 0; // below the letters: white turned black
    };
    QImage image = Image();
    // Checks both edges to the pixel: columns 5 to 8 are inverted, from 5 * cw up to 9 * cw - 1.
    // The outer probe stands three pixels further on because the caret, two pixels wide, sits at
    // column 9.
    EXPECT_FALSE(inverted(image, 5 * cw - 1, 0));
    EXPECT_TRUE(inverted(image, 5 * cw, 0));
    EXPECT_TRUE(inverted(image, 9 * cw - 1, 0));
    EXPECT_FALSE(inverted(image, 9 * cw + 3, 0));
    // Scrolled right by three columns, the highlight moves with the characters.
    for (int i = 0; i < 3; ++i) edit.SendMessage(WM_HSCROLL, SB_LINERIGHT);
    image = Image();
    // With three columns scrolled away, columns 5 and 9 now lie at 2 and 6.
    EXPECT_FALSE(inverted(image, 2 * cw - 1, 0));
    EXPECT_TRUE(inverted(image, 2 * cw, 0));
    EXPECT_TRUE(inverted(image, 6 * cw - 1, 0));
    EXPECT_FALSE(inverted(image, 6 * cw + 3, 0));

    // A selection from line 2 to line 6, scrolled down four lines: the top
    // line is highlighted from column 0.
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_Down, {}, 2);
    Key(Qt::Key_Right, {}, 3);
    Key(Qt::Key_Down, Qt::ShiftModifier, 4);
    for (int i = 0; i < 4; ++i) edit.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    ASSERT_EQ(Bar(Qt::Vertical)->value(), 4 * lh);
    image = Image();
    EXPECT_TRUE(inverted(image, 1, 0)) << "line 4 from column 0";
    // A full line is highlighted to its last character. Where 60 columns would reach into the last
    // 20 pixels of the picture or past it, x = 200 is probed instead.
    EXPECT_TRUE(inverted(image, 60 * cw - 1 < image.width() - 20 ? 60 * cw - 1 : 200, 1));
    EXPECT_TRUE(inverted(image, cw, 2)) << "line 6 up to column 3";
    EXPECT_FALSE(inverted(image, 4 * cw, 2));
    EXPECT_FALSE(inverted(image, cw, 3));
    // Without the focus nothing is highlighted (at the next painting).
    host.SetFocus();
    edit.RedrawWindow();
    AfxPumpMessages();
    EXPECT_FALSE(inverted(Image(), 1, 0));
}

TEST_F(ORichEditTest, ClicksPlaceTheCaretAndDragsSelectAndScroll)
{
    Put("abc\r\ndefgh");
    // Over the client area the pointer is an I-beam.
    QTest::mouseMove(Widget(), QPoint(20, 20));
    EXPECT_EQ(Widget()->cursor().shape(), Qt::IBeamCursor);
    // A click below the text puts the caret on the last line.
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, QPoint(2 * cw + 1, 6 * lh));
    Type("z");
    EXPECT_EQ(Text(), "abc\r\ndezfgh");
    EXPECT_EQ(Modified(), 1) << "the click fires nothing";
    // A press and a release elsewhere select what lies between.
    QTest::mousePress(Widget(), Qt::LeftButton, {}, QPoint(1 * cw + 1, 2));
    // From row 0 column 1 to row 1 column 2. Typing replaces "bc", the line break and "de", which
    // joins the rows to "aYzfgh".
    QTest::mouseRelease(Widget(), Qt::LeftButton, {}, QPoint(2 * cw + 1, lh + 2));
    Type("Y");
    EXPECT_EQ(Text(), "aYzfgh");
    // Released left of the window: column 0; far above it: row 0.
    Put("abc\r\ndef");
    edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2 * cw, lh + 2));
    // WORD folds -30 into 16 bits, as a real mouse message carries it; the control has to read it
    // back as a signed number.
    edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(WORD(-30), lh + 2));
    Type("1");
    EXPECT_EQ(Text(), "abc\r\n1f");
    edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cw, lh + 2));
    // The press was on row 1 column 1 and the release counts as row 0 column 1, so "bc", the line
    // break and "1" are replaced.
    edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cw, WORD(-3000)));
    Type("2");
    EXPECT_EQ(Text(), "a2f");
    // Double clicks are ignored.
    edit.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(0, 0));
    // Had the double click at the origin moved the caret, the "3" would come first in the text.
    Type("3");
    EXPECT_EQ(Text(), "a23f");
}

TEST_F(ORichEditTest, ADragToTheLeftEdgeScrolls16PixelsAMove)
{
    Put(std::string(200, 'm'));
    Key(Qt::Key_End);
    QScrollBar* bar = Bar(Qt::Horizontal);
    ASSERT_NE(bar, nullptr);
    const int start = bar->value();
    // Leaves room for three steps of 16 pixels, 48 in all, without the bar reaching 0 and stopping
    // early.
    ASSERT_GT(start, 64);
    edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 3));
    for (int i = 1; i <= 3; ++i) {
        // An x of -5 is left of the window. The position stays the same, so each message has to
        // scroll by itself.
        edit.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(WORD(-5), 3));
        EXPECT_EQ(bar->value(), start - 16 * i) << "move " << i;
    }
    edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(0, 3));
    // Moves without the button held do nothing.
    edit.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(0, 3));
    // Still only the 48 pixels of the drag: after the release, a move at the left edge no longer
    // scrolls.
    EXPECT_EQ(bar->value(), start - 48);
}

TEST_F(ORichEditTest, HomeOnALineScrolledPagesRightBringsTheTextBack)
{
    Put(std::string(200, 'm'));
    QScrollBar* bar = Bar(Qt::Horizontal);
    ASSERT_NE(bar, nullptr);
    Key(Qt::Key_End);
    ASSERT_GT(bar->value(), 3 * Widget()->width()) << "more than three pages right";
    Key(Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    // The typed letter goes to column 0 and is plain text, so black ink in the first cell shows
    // that the start of the line is really drawn.
    Type("z");
    EXPECT_TRUE(InkIs(Image(), Cells(0, 0, 1), kWhite, kBlack)) << "the first character is in view";
}

TEST_F(ORichEditTest, BothScrollBarsShowAndThumbPositionsPast16BitsScrollTheText)
{
    QScrollBar* v = Bar(Qt::Vertical);
    QScrollBar* h = Bar(Qt::Horizontal);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(v->isVisible() && h->isVisible()) << "both bars from the first update";
    EXPECT_FALSE(v->isEnabled()) << "nothing to scroll";
    std::string text;
    // Each line holds its own number, so a line found at the top of the window tells how far the
    // text has scrolled.
    for (int i = 0; i < 4000; ++i) text += (i ? "\r\n" : "") + std::to_string(i);
    Put(text);
    EXPECT_TRUE(v->isEnabled());
    const int page = v->pageStep();
    // Past 32767 pixels: the bar's own 32-bit position counts.
    const int target = 3000 * lh;
    // The test means something only beyond the 16-bit range, which takes a line height of at least
    // 11 pixels.
    ASSERT_GT(target, 32767);
    v->setSliderPosition(target);
    // Setting the slider position and then triggering the move acts as a drag of the thumb does.
    v->triggerAction(QAbstractSlider::SliderMove);
    EXPECT_EQ(v->value(), target);
    QTest::mouseClick(Widget(), Qt::LeftButton, {}, QPoint(1, 2));
    Type("z");
    EXPECT_NE(Text().find("\r\nz3000\r\n"), std::string::npos) << "the click hit the line at the top";
    // Far past the end: the offset stops at range - page.
    v->setSliderPosition(v->maximum());
    v->triggerAction(QAbstractSlider::SliderMove);
    // The last offset is the text height less one page; the check below allows for stopping up to
    // one line short of it.
    EXPECT_LE(v->value(), 4000 * lh - page);
    EXPECT_GE(v->value(), 4000 * lh - page - lh);
    // Further steps at the end have to leave the offset within the same limit.
    edit.SendMessage(WM_VSCROLL, SB_LINEDOWN);
    edit.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_LE(v->value(), 4000 * lh - page);
}

TEST_F(ORichEditTest, ClipboardCopiesPastesAndConvertsLineEnds)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("a\nb\tc");
    Put("");
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(), "a\r\nb     c") << "a pasted tab is five spaces";
    // The whole paste counts as one change, however many lines it brings.
    EXPECT_EQ(Modified(), 1);
    Type("z");
    EXPECT_EQ(Text(), "z") << "the pasted text stays selected";

    Put("a\r\nb");
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text().toStdString(), "a\nb");
    // One for the paste, one for the "z" and one for Ctrl+C: copying fires the event although the
    // text stays as it is, and putting the text adds nothing.
    EXPECT_EQ(Modified(), 3);

    // Without a selection Ctrl+C does nothing; nor does Ctrl+V with no text there.
    clipboard->clear();
    // Ctrl+End drops the selection that Ctrl+A left, so that Ctrl+C has nothing to copy.
    Key(Qt::Key_End, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Modified(), 3);
    EXPECT_EQ(Text(), "a\r\nb");

    // No memory for the copy: nothing is placed.
    clipboard->setText("before");
    // The predicate answers true for every size, so each global allocation fails while it is set.
    AfxSetGlobalAllocSeamForTests([](std::size_t) { return true; });
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    // Taken out before the cut below, which needs memory for its copy too.
    AfxSetGlobalAllocSeamForTests(nullptr);
    EXPECT_EQ(clipboard->text().toStdString(), "before");
    // Ctrl+X cuts.
    Key(Qt::Key_X, Qt::ControlModifier);
    // The selection from Ctrl+A outlives the failed copy, so the cut takes the whole text.
    EXPECT_EQ(clipboard->text().toStdString(), "a\nb");
    EXPECT_EQ(Text(), "");
}

TEST_F(ORichEditTest, ReadOnlyCtrlCCopiesFiresAndSwallowsTheNextCharacter)
{
    Put("abc");
    ASSERT_EQ(AfxInvokeByName(Disp(), "ReadOnly", DISPATCH_PROPERTYPUT, {VARIANT(LONG(1))}), S_OK);
    Key(Qt::Key_Home);
    Key(Qt::Key_Right, Qt::ShiftModifier, 2);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "ab");
    EXPECT_EQ(Modified(), 1);
    Key(Qt::Key_V, Qt::ControlModifier); // does nothing here
    EXPECT_EQ(Text(), "abc");
    // Emptied so that the "ab" found afterwards can only come from Ctrl+X and not from the earlier
    // copy.
    QGuiApplication::clipboard()->clear();
    Key(Qt::Key_X, Qt::ControlModifier); // only copies here
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "ab");
    // Made editable again so that a character could be inserted; otherwise the first "q" would be
    // lost for being read-only and not for being swallowed.
    ASSERT_EQ(AfxInvokeByName(Disp(), "ReadOnly", DISPATCH_PROPERTYPUT, {VARIANT(LONG(0))}), S_OK);
    // The character the key would have produced is swallowed; the next one is not.
    edit.SendMessage(WM_CHAR, 'q');
    EXPECT_EQ(Text(), "abc");
    edit.SendMessage(WM_CHAR, 'q');
    // "ab" has stayed selected through all the keys, and the second "q" takes its place.
    EXPECT_EQ(Text(), "qc") << "the selection is replaced";
}

TEST_F(ORichEditTest, ACharacterPastAsciiArrivesByteByByteAndCountsOnce)
{
    Put("");
    // The three UTF-8 bytes of the euro sign, each in a message of its own, as the control
    // receives typed text.
    edit.SendMessage(WM_CHAR, 0xE2);
    edit.SendMessage(WM_CHAR, 0x82);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Modified(), 0) << "nothing until the character is complete";
    edit.SendMessage(WM_CHAR, 0xAC);
    EXPECT_EQ(Text(), "\xE2\x82\xAC");
    EXPECT_EQ(Modified(), 1);
    // A lone continuation byte or an interrupted sequence inserts nothing.
    edit.SendMessage(WM_CHAR, 0xAC);
    edit.SendMessage(WM_CHAR, 0xC3);
    // Ends the two-byte sequence that 0xC3 began. The unfinished byte is dropped, while the "x"
    // itself is inserted.
    edit.SendMessage(WM_CHAR, 'x');
    EXPECT_EQ(Text(), "\xE2\x82\xACx");
    // A put text longer than 31999 bytes is cut, never inside a character.
    Put(std::string(31998, 'a') + "\xC3\xA4" "b");
    // 31998 bytes and the two-byte character make 32000, one over the limit, so the character is
    // dropped whole and the "b" behind it does not move up.
    EXPECT_EQ(Text().size(), 31998u);
}

TEST_F(ORichEditTest, ModifiedReachesEverySinkInOrderEvenPastAFailingOne)
{
    IConnectionPointContainer* container = nullptr;
    ASSERT_EQ(Disp()->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(container->FindConnectionPoint(kEvents, &point), S_OK);
    std::vector<std::string> order;
    // Records the event id and the number of arguments before failing, so "failing 101 0" also
    // shows that Modified carries none.
    CEventSink* failing = CEventSink::Create([&](DISPID id, const std::vector<VARIANT>& args) -> HRESULT {
        order.push_back("failing " + std::to_string(id) + " " + std::to_string(args.size()));
        return E_FAIL;
    });
    CEventSink* good = CEventSink::Create([&](DISPID id, const std::vector<VARIANT>&) -> HRESULT {
        order.push_back("good " + std::to_string(id));
        return S_OK;
    });
    DWORD c1 = 0, c2 = 0;
    // The order of these two calls is the order in which the sinks are expected to hear the event.
    ASSERT_EQ(point->Advise(failing, &c1), S_OK);
    ASSERT_EQ(point->Advise(good, &c2), S_OK);
    Type("k");
    EXPECT_EQ(order, (std::vector<std::string>{"failing 101 0", "good 101"}));
    EXPECT_EQ(Modified(), 1) << "the host's sink, connected first, heard it too";
    // Both sinks write to a vector local to this test, so they have to be disconnected before it
    // goes out of scope.
    point->Unadvise(c1);
    point->Unadvise(c2);
    failing->Release();
    good->Release();
    point->Release();
    container->Release();
}

// ---- in a dialog ----------------------------------------------------------------------------------------

class CConstraintPage : public CDialog
{
public:
    CConstraintPage() : CDialog(309) {}
    // Ties the control with id 1501 to the editor member; this runs when the test calls
    // UpdateData.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 1501, editor); }
    // OnOK and OnCancel only count and do not call the base class, so a key that slipped through
    // to the dialog shows up as a number and does not close it.
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }
    int oks = 0;
    int cancels = 0;
    CWnd editor;
};

TEST_F(ORichEditTest, InADialogTabEnterEscAndArrowsReachTheEditor)
{
    DialogResource page;
    page.nID = 309;
    page.style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
    page.cx = 200;
    page.cy = 100;
    // The item's window class is the control's class id, which makes the dialog create the editor
    // itself.
    page.items = {{"{A74618B0-78FA-11D4-A14D-00400565623E}", "", 1501, 2, 2, 190, 60, WS_VISIBLE | WS_TABSTOP, 0},
                  {"BUTTON", "OK", IDOK, 130, 70, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0}};
    // The template has to be among the application's resources before Create looks it up by
    // number.
    AfxGetAppResources()->AddDialog(page);
    CConstraintPage dlg;
    ASSERT_TRUE(dlg.Create(309, &host));
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    CWnd* item = dlg.GetDlgItem(1501);
    ASSERT_NE(item, nullptr);
    // 7 is 1 + 2 + 4: the control asks for arrows, Tab and all other keys, which keeps the dialog
    // from using them for moving about or closing.
    EXPECT_EQ(item->SendMessage(WM_GETDLGCODE), LRESULT(7));
    QWidget* w = CWnd::WidgetOf(item->GetSafeHwnd());
    QTest::keyClicks(w, "ab");
    QTest::keyClick(w, Qt::Key_Left);
    QTest::keyClick(w, Qt::Key_Tab);
    QTest::keyClick(w, Qt::Key_Return);
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::keyClick(w, Qt::Key_Up);
    // The trace: "ab", Left to column 1, Tab fills three spaces up to column 4, Return breaks the
    // line there, Escape leaves the text alone, and Up leads to row 0 column 0, where "c" is
    // typed. That gives "ca   ", a line break and "b".
    QTest::keyClicks(w, "c");
    AfxPumpMessages();
    EXPECT_EQ(dlg.oks, 0);
    EXPECT_EQ(dlg.cancels, 0);
    EXPECT_TRUE(dlg.GetSafeHwnd());
    VARIANT r;
    ASSERT_NE(dlg.editor.GetControlSite(), nullptr);
    ASSERT_EQ(AfxInvokeByName(dlg.editor.GetControlSite()->GetDispatch(), "Text", DISPATCH_PROPERTYGET, {}, &r), S_OK);
    EXPECT_EQ(r.bstrVal, "ca   \r\nb");
    dlg.DestroyWindow();
}

TEST_F(ORichEditTest, AWindowMadeAgainKeepsTheTextAndShowsItsBars)
{
    IDispatch* disp = nullptr;
    ASSERT_EQ(CoCreateInstance(kORichEdit, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&disp)),
              S_OK);
    // Put before any window exists, so the text has to live in the control and not in its window.
    ASSERT_EQ(AfxInvokeByName(disp, "Text", DISPATCH_PROPERTYPUT, {VARIANT("before\r\nthe window")}), S_OK);
    IQlmControl* control = nullptr;
    ASSERT_EQ(disp->QueryInterface(IID_IQlmControl, reinterpret_cast<void**>(&control)), S_OK);
    auto bars = [](HWND h) {
        int shown = 0;
        // Asks isHidden and not isVisible, so that only the bar's own state counts and not whether
        // its parents are on screen.
        for (QScrollBar* b : CWnd::WidgetOf(h)->findChildren<QScrollBar*>()) shown += !b->isHidden();
        return shown;
    };
    // The second round makes a new window after Close, which is where a lost text or missing bars
    // would show.
    for (int round = 0; round < 2; ++round) {
        HWND h = nullptr;
        ASSERT_EQ(control->CreateControlWindow(host.GetSafeHwnd(), CRect(0, 0, 200, 100), 7, WS_CHILD | WS_VISIBLE, &h),
                  S_OK);
        AfxPumpMessages();
        EXPECT_EQ(bars(h), 2) << "round " << round;
        ASSERT_EQ(control->Close(), S_OK);
    }
    VARIANT r;
    ASSERT_EQ(AfxInvokeByName(disp, "Text", DISPATCH_PROPERTYGET, {}, &r), S_OK);
    EXPECT_EQ(r.bstrVal, "before\r\nthe window");
    // Both interfaces hold a reference of their own, so each needs its Release.
    control->Release();
    disp->Release();
}

TEST_F(ORichEditTest, TheLibraryStaysLoadedWhileAControlLives)
{
    HRESULT (*canUnload)() = nullptr;
    void* lib = ::dlopen(KALDRIN_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr);
    for (const char* entry : {"DllRegisterServer", "DllUnregisterServer", "DllGetClassObject", "DllCanUnloadNow"})
        EXPECT_NE(::dlsym(lib, entry), nullptr) << entry;
    canUnload = reinterpret_cast<HRESULT (*)()>(::dlsym(lib, "DllCanUnloadNow"));
    ASSERT_NE(canUnload, nullptr);
    // The control made in SetUp is alive already, so the first answer has to be S_FALSE.
    EXPECT_EQ(canUnload(), S_FALSE);
    // Destroying the window is expected to let go of the control as well. The messages are pumped
    // before the library is asked again.
    edit.DestroyWindow();
    AfxPumpMessages();
    EXPECT_EQ(canUnload(), S_OK);
    ::dlclose(lib);
}

} // namespace
