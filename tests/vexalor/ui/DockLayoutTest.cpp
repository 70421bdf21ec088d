// The docking library's dock bars: rows laid out as tables of numbers, drops
// placed by thirds, and splitters dragged with the mouse.
#include "UiFixture.h"

#include "framework/ui/CFrameWnd.h"
#include "framework/ui/WindowDC.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CEDockBar.h"
#include "vexalor/ui/CEToolBar.h"
#include "vexalor/ui/CSizeControlBar.h"
#include "vexalor/ui/IEDockSite.h"

#include <QImage>
#include <QTest>

#include <map>

namespace {

// A bar of a fixed size along and across (a toolbar-like bar).
class FixedBar : public CEControlBar
{
public:
    FixedBar(int length, int thickness) : m_size(length, thickness) {}
    BOOL Create(CWnd* parent, DWORD align, UINT id)
    {
        m_dwBarStyle = align;
        return CWnd::Create("FixedBar", nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
    }
    // Stretched layouts are left to the base class. Otherwise the size is given as width and
    // height, so a bar 200 long and 28 thick answers 200 by 28 in a row and 28 by 200 in a column.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override
    {
        if (bStretch) return CEControlBar::CalcFixedLayout(bStretch, bHorz);
        return bHorz ? m_size : CSize(m_size.cy, m_size.cx);
    }
    // cx is the length along the row and cy the thickness across it, whichever way the bar is
    // docked.
    CSize m_size;
};

// A frame whose drops go through its dock bars, as the main frame's do.
class DockFrame : public CFrameWnd, public IEDockSite
{
public:
    // The cast is unchecked: a dock bar passed here must be a CEDockBar, as the one Rig creates
    // is. The site is set before the dock bar takes over.
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, const RECT* pRect) override
    {
        pBar->m_pDockSite = this;
        static_cast<CEDockBar*>(pDockBar)->DockControlBar(pBar, pRect);
    }
};

// One dock bar of a frame, and the bars placed in its rows.
struct Rig
{
    DockFrame* frame = new DockFrame;
    CWnd pane;
    CEDockBar* dock = new CEDockBar;
    // Owns the bars. The names map refers to them by address, and the pointers that Sizing, Fixed
    // and Bar hand out are valid as long as the rig.
    std::vector<std::unique_ptr<CControlBar>> bars;
    std::map<const void*, char> names;
    DWORD side;

    // Masking with CBRS_ALIGN_ANY keeps just the side: 0x2800 leaves 0x2000, the top, and 0x1400
    // leaves 0x1000, the left. The bars are later created with this side, and Horz is derived from
    // it.
    explicit Rig(DWORD dockStyle = 0x2800, UINT id = AFX_IDW_DOCKBAR_TOP) : side(dockStyle & CBRS_ALIGN_ANY)
    {
        frame->Create(nullptr, "dock", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600));
        pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame, AFX_IDW_PANE_FIRST);
        // The frame and the dock bar are plain pointers that the rig never deletes; with this flag
        // the dock bar deletes itself when its window goes.
        dock->m_bAutoDelete = TRUE;
        dock->Create(frame, dockStyle | WS_CHILD | WS_VISIBLE, id);
        frame->ShowWindow(SW_SHOW);
    }
    // The bars' windows are destroyed first, while their objects still exist: the vector that owns
    // them is released only after this body has run.
    ~Rig()
    {
        for (auto& b : bars) b->DestroyWindow();
        frame->DestroyWindow();
    }
    bool Horz() const { return (side & CBRS_ORIENT_HORZ) != 0; }
    // Both components of each size get the same value, so one call serves rows and columns alike;
    // a test then reads cx or cy according to the side. Ids count up from 200 with the bars kept
    // so far.
    CSizeControlBar* Sizing(char name, int length, int thickness)
    {
        auto bar = std::make_unique<CSizeControlBar>();
        bar->m_sizeLength = CSize(length, length);
        bar->m_sizeThickness = CSize(thickness, thickness);
        bar->Create(dock, WS_VISIBLE | side, UINT(200 + bars.size()));
        return Keep(name, std::move(bar));
    }
    FixedBar* Fixed(char name, int length, int thickness)
    {
        auto bar = std::make_unique<FixedBar>(length, thickness);
        bar->Create(dock, side, UINT(200 + bars.size()));
        return Keep(name, std::move(bar));
    }
    // Enters a created bar in the rig without placing it in a row, which is left to Rows or
    // Insert. The raw pointer is taken before the move, since the unique_ptr is empty afterwards.
    template <class Bar> Bar* Keep(char name, std::unique_ptr<Bar> bar)
    {
        Bar* raw = bar.get();
        bar->EnableDocking(CBRS_ALIGN_ANY);
        raw->m_pDockBar = dock;
        frame->AddControlBar(raw);
        names[raw] = name;
        bars.push_back(std::move(bar));
        return raw;
    }
    // Rows of bars by name, "AB|C"; each bar's window starts at the given place along.
    void Rows(const std::string& rows, std::map<char, int> at = {})
    {
        // Builds the dock bar's array directly: a null in front, then a null after each row.
        // "AB|C" becomes null, A, B, null, C, null. Bars that are not named stay out of the array.
        dock->m_arrBars.RemoveAll();
        dock->m_arrBars.Add(nullptr);
        for (char c : rows) {
            if (c == '|') {
                dock->m_arrBars.Add(nullptr);
                continue;
            }
            CControlBar* bar = Bar(c);
            dock->m_arrBars.Add(bar);
            CRect r(0, 0, 1, 1);
            // Only the starting place matters, along x in a row and along y in a column; the
            // layout supplies the size. A bar missing from the map starts at 0, because at[c]
            // inserts a zero.
            r.OffsetRect(Horz() ? at[c] : 0, Horz() ? 0 : at[c]);
            bar->MoveWindow(&r);
        }
        dock->m_arrBars.Add(nullptr);
    }
    // Returns null for a name that was never kept.
    CControlBar* Bar(char name)
    {
        for (auto& [p, n] : names)
            if (n == name) return static_cast<CControlBar*>(const_cast<void*>(p));
        return nullptr;
    }
    // The bar array as names, a '|' for each row end (the leading one left out).
    std::string Array() const
    {
        std::string s;
        // Starts after the leading null, so an index in this string is one less than the index in
        // m_arrBars. A pointer the rig does not know shows as '?'.
        for (int i = 1; i < dock->m_arrBars.GetSize(); ++i) {
            void* p = dock->m_arrBars.GetAt(i);
            auto it = names.find(p);
            s += p ? (it != names.end() ? it->second : '?') : '|';
        }
        return s;
    }
    CSize Layout(int length)
    {
        // The length runs along the dock bar, with a fixed 400 across. The frame takes no part, so
        // a test can choose a row length that differs from the window's.
        dock->SetLayoutRect(Horz() ? CRect(0, 0, length, 400) : CRect(0, 0, 400, length));
        return dock->CalcFixedLayout(TRUE, Horz());
    }
    // Converted to the dock bar's client coordinates, so the real window can be compared with the
    // rectangles kept in the rows.
    CRect In(CControlBar* bar) const
    {
        CRect r;
        bar->GetWindowRect(&r);
        dock->ScreenToClient(&r);
        return r;
    }
};

} // namespace

using DockLayoutTest = VexalorUiTest;

TEST_F(DockLayoutTest, AToolbarRowIsTwentyEightThickAndKeepsTheGapBeforeIt)
{
    struct Case
    {
        int at; // where the toolbar's window starts
        CRect placed;
        int gap;
    };
    // The toolbar is 361 long. Starting at 50 it ends at 411; starting at 600 it would end at 961,
    // so it is moved back to 800 - 361 = 439, and the gap recorded is the one actually left.
    const Case cases[] = {
        {0, CRect(0, 0, 361, 28), 0},
        {50, CRect(50, 0, 411, 28), 50},
        {600, CRect(439, 0, 800, 28), 439}, // past the end: back to the row's end
    };
    for (const Case& c : cases) {
        Rig rig;
        auto tools = std::make_unique<CEToolBar>();
        tools->Create(rig.dock, WS_CHILD | WS_VISIBLE | CBRS_TOP, 300);
        // Fourteen buttons and four separators, the zeros, which makes the 18 passed below.
        const UINT ids[] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0, 13, 14};
        tools->SetButtons(ids, 18);
        rig.Keep('T', std::move(tools));
        rig.Rows("T", {{'T', c.at}});
        const CSize size = rig.Layout(800);
        EXPECT_EQ(size.cy, 28) << c.at;
        ASSERT_EQ(rig.dock->GetRows().size(), 1u);
        const CEDockRow& row = *rig.dock->GetRows()[0];
        // A toolbar cannot be resized, so its row has no splitter and the 28 is the toolbar's
        // thickness alone.
        EXPECT_TRUE(row.m_rectSplitter.IsRectEmpty());
        EXPECT_EQ(row.m_arrItems[0].m_rect, c.placed) << c.at;
        EXPECT_EQ(row.m_arrItems[0].m_nGap, c.gap) << c.at;
        EXPECT_EQ(rig.In(rig.Bar('T')), c.placed) << c.at;
    }
}

// Each case gives the bars' wanted lengths and starting places, then checks where the row puts
// them, what length each one remembers and where the splitters lie. Bars and splitters together
// fill the row unless the minimum of 20 prevents it.
TEST_F(DockLayoutTest, RowsOfResizableBarsFillTheirLengthWithSplitters)
{
    struct Case
    {
        const char* what;
        DWORD dockStyle;
        std::vector<std::pair<int, int>> bars; // length, where the window starts
        int rowLength;
        std::vector<CRect> placed; // along and across, dock-bar client coordinates
        // The layout writes the length it gave back into the bar, so these equal the placed
        // lengths and the next layout starts from them.
        std::vector<int> lengths; // remembered afterwards
        CRect rowSplitter;
        std::vector<CRect> barSplitters; // after each bar but the last
        CSize size;
    };
    // The splitters are 3 wide. In 403 the bars get 127 + 3 + 273; in 100 they get 20 + 3 + 20 + 3
    // + 54; in 40 the minimum wins and 20 + 3 + 20 reaches 43. Across, 192 and the row's splitter
    // make 195. The splitter faces the middle of the frame, so in the bottom dock bar it comes
    // first and the bars start at 3.
    const Case cases[] = {
        {"a left column with the browser", 0x1400, {{380, 0}}, 500, {CRect(0, 0, 192, 500)}, {500},
         CRect(192, 0, 195, 500), {}, CSize(195, 32767)},
        {"two bottom bars share the free length less the splitter", 0x8200, {{100, 0}, {300, 100}}, 800,
         {CRect(0, 3, 200, 195), CRect(203, 3, 800, 195)}, {200, 597}, CRect(0, 0, 800, 3),
         {CRect(200, 3, 203, 195)}, CSize(32767, 195)},
        {"140 and 300 in 403, the second at 103", 0x2800, {{140, 0}, {300, 103}}, 403,
         {CRect(0, 0, 127, 192), CRect(130, 0, 403, 192)}, {127, 273}, CRect(0, 192, 403, 195),
         {CRect(127, 0, 130, 192)}, CSize(32767, 195)},
        {"none below 20", 0x2800, {{30, 0}, {30, 30}, {300, 60}}, 100,
         {CRect(0, 0, 20, 192), CRect(23, 0, 43, 192), CRect(46, 0, 100, 192)}, {20, 20, 54},
         CRect(0, 192, 100, 195), {CRect(20, 0, 23, 192), CRect(43, 0, 46, 192)}, CSize(32767, 195)},
        {"no free length: the splitter's room still comes from the bars", 0x2800, {{100, 0}, {300, 100}}, 400,
         {CRect(0, 0, 99, 192), CRect(102, 0, 400, 192)}, {99, 298}, CRect(0, 192, 400, 195),
         {CRect(99, 0, 102, 192)}, CSize(32767, 195)},
        {"all pinned: the row reaches past the end", 0x2800, {{30, 0}, {30, 30}}, 40,
         {CRect(0, 0, 20, 192), CRect(23, 0, 43, 192)}, {20, 20}, CRect(0, 192, 40, 195),
         {CRect(20, 0, 23, 192)}, CSize(32767, 195)},
    };
    for (const Case& c : cases) {
        // Just the left column gets an id of its own. The bottom case runs under the top id, as
        // the side is taken from the style.
        Rig rig(c.dockStyle, c.dockStyle & CBRS_ALIGN_LEFT ? AFX_IDW_DOCKBAR_LEFT : AFX_IDW_DOCKBAR_TOP);
        std::string row;
        std::map<char, int> at;
        for (std::size_t i = 0; i < c.bars.size(); ++i) {
            const char name = char('A' + i);
            rig.Sizing(name, c.bars[i].first, 192);
            row += name;
            at[name] = c.bars[i].second;
        }
        rig.Rows(row, at);
        // The layout has to run first: it fills the rows that the checks below read.
        EXPECT_EQ(rig.Layout(c.rowLength), c.size) << c.what;
        ASSERT_EQ(rig.dock->GetRows().size(), 1u) << c.what;
        const CEDockRow& r = *rig.dock->GetRows()[0];
        EXPECT_EQ(r.m_rectSplitter, c.rowSplitter) << c.what;
        for (std::size_t i = 0; i < c.bars.size(); ++i) {
            auto* bar = static_cast<CSizeControlBar*>(rig.Bar(char('A' + i)));
            EXPECT_EQ(r.m_arrItems[i].m_rect, c.placed[i]) << c.what << " bar " << i;
            EXPECT_EQ(rig.In(bar), c.placed[i]) << c.what << " bar " << i;
            // Along is cx in a row and cy in a column, and across is the other one. The thickness
            // has to stay at 192, since sharing out the length must not touch it.
            EXPECT_EQ(rig.Horz() ? bar->m_sizeLength.cx : bar->m_sizeLength.cy, c.lengths[i]) << c.what;
            EXPECT_EQ(rig.Horz() ? bar->m_sizeThickness.cy : bar->m_sizeThickness.cx, 192) << c.what;
            // No splitter follows the last bar, so an empty rectangle is expected there and
            // barSplitters has one entry fewer than bars.
            const CRect after = i + 1 < c.bars.size() ? c.barSplitters[i] : CRect();
            EXPECT_EQ(r.m_arrItems[i].m_rectSplitAfter, after) << c.what << " bar " << i;
        }
    }
}

TEST_F(DockLayoutTest, RowsAfterASplitterRowMoveAcrossByThree)
{
    Rig rig;
    rig.Sizing('A', 300, 100);
    rig.Fixed('T', 200, 28);
    rig.Rows("A|T");
    // 100 for the first row, 3 for its splitter and 28 for the second row make 131. The fixed
    // bar's row adds no splitter.
    EXPECT_EQ(rig.Layout(800), CSize(32767, 131));
    EXPECT_EQ(rig.dock->GetRows()[0]->m_rectSplitter, CRect(0, 100, 800, 103));
    EXPECT_EQ(rig.dock->GetRows()[1]->m_rect, CRect(0, 103, 800, 131));
    // The row's rectangle runs the full 800, but the fixed bar in it keeps its own 200.
    EXPECT_EQ(rig.In(rig.Bar('T')), CRect(0, 103, 200, 131));
}

TEST_F(DockLayoutTest, ADropGoesBeforeAfterOrIntoARowByThirds)
{
    // Rows "AB|C", 30 thick: A 0-100 and B 100-200 in the first, C below.
    struct Drop
    {
        CPoint centre;
        const char* array;
        // The index counts the leading null that Array leaves out. In "AB|X|C|" the entries are
        // null 0, A 1, B 2, null 3, so X is at 4.
        int index;
    };
    // The first row covers y 0 to 30, so its thirds meet at 10 and 20; the second covers 30 to 60,
    // with its middle third from 40 to 50. In a middle third x decides, against the bars' centres
    // at 50 and 150.
    const Drop drops[] = {
        {CPoint(50, 5), "X|AB|C|", 1},    // the first third: a new first row
        {CPoint(50, 10), "X|AB|C|", 1},   // the third's edge belongs to it
        {CPoint(120, 25), "AB|X|C|", 4},  // the last third: a new row after
        {CPoint(120, 15), "AXB|C|", 2},   // the middle: after A, whose centre is at or before it
        {CPoint(10, 15), "XAB|C|", 1},    // before every centre: first in the row
        {CPoint(150, 15), "ABX|C|", 3},   // B's centre itself counts as passed
        {CPoint(700, 45), "AB|CX|", 5},   // the middle of the second row
        {CPoint(700, 58), "AB|C|X|", 6},  // past the last row
    };
    for (const Drop& d : drops) {
        Rig rig;
        rig.Fixed('A', 100, 30);
        rig.Fixed('B', 100, 30);
        rig.Fixed('C', 100, 30);
        // X is kept but not named in Rows, so it is absent from the array until Insert puts it in.
        CControlBar* x = rig.Fixed('X', 100, 30);
        rig.Rows("AB|C", {{'B', 100}});
        rig.Layout(800);
        // A rectangle of the bar's own 100 by 30 around the drop point.
        const CRect drop(d.centre.x - 50, d.centre.y - 15, d.centre.x + 50, d.centre.y + 15);
        EXPECT_EQ(rig.dock->Insert(x, drop, d.centre), d.index) << d.centre.x << "," << d.centre.y;
        EXPECT_EQ(rig.Array(), d.array) << d.centre.x << "," << d.centre.y;
    }
}

TEST_F(DockLayoutTest, AnEmptyDockBarGetsAFirstRowAndAMoveWithinTheRowOnlyMovesTheBar)
{
    Rig rig;
    CControlBar* a = rig.Fixed('A', 100, 30);
    rig.Fixed('B', 100, 30);
    // An empty string still leaves two nulls, the leading one and one row end. Inserting A adds a
    // bar and a row end of its own, which reads "A||" below.
    rig.Rows("");
    rig.Layout(800);
    EXPECT_EQ(rig.dock->Insert(a, CRect(0, 0, 100, 30), CPoint(50, 15)), 1);
    EXPECT_EQ(rig.Array(), "A||");

    // A dropped a little to the right of where it is: same place in the array, a gap before it.
    rig.Rows("AB", {{'B', 100}});
    rig.Layout(800);
    CRect screen(30, 0, 130, 30);
    // DockControlBar takes the rectangle in screen coordinates, as a drag supplies it.
    rig.dock->ClientToScreen(&screen);
    rig.dock->DockControlBar(a, &screen);
    EXPECT_EQ(rig.Array(), "AB|");
    EXPECT_EQ(a->GetParent(), rig.dock);
    // Docking settles the order and the starting place; the next layout turns them into positions.
    // A starts at 30 and ends at 130, which pushes B from 100 to 130.
    rig.Layout(800);
    EXPECT_EQ(rig.In(a), CRect(30, 0, 130, 30));
    EXPECT_EQ(rig.In(rig.Bar('B')), CRect(130, 0, 230, 30));
}

namespace {

// A frame with a left column holding one resizable bar 192 thick, or a top
// row of bars 100 and 300 long in a client area 403 wide.
struct DragRig : Rig
{
    explicit DragRig(bool leftColumn)
        : Rig(leftColumn ? 0x1400 : 0x2800, leftColumn ? AFX_IDW_DOCKBAR_LEFT : AFX_IDW_DOCKBAR_TOP)
    {
        if (leftColumn) {
            Sizing('A', 380, 192);
            Rows("A");
        } else {
            // 100 + 3 + 300 is exactly 403, so the first layout leaves both bars at the lengths
            // they asked for.
            frame->MoveWindow(0, 0, 403, 600);
            Sizing('A', 100, 80);
            Sizing('B', 300, 80);
            Rows("AB", {{'B', 100}});
        }
        // Lays out through the frame instead of Layout, so the dock bar gets its real place and
        // size and mouse positions hit what they would on screen.
        frame->RecalcLayout();
    }
    CSizeControlBar* A() { return static_cast<CSizeControlBar*>(Bar('A')); }
    // Null in the left column rig, which has no bar B.
    CSizeControlBar* B() { return static_cast<CSizeControlBar*>(Bar('B')); }
    QWidget* W() { return dock->GetWidget(); }
};

} // namespace

TEST_F(DockLayoutTest, DraggingTheRowSplitterChangesTheThicknessWithinItsLimits)
{
    struct Case
    {
        int toX; // where the pointer is released, dock-bar client coordinates
        // 192 plus the distance moved, after limiting. From 193 to 233 gives 232. To the right the
        // move stops at 800 - 3 - 193 = 604, giving 796; to the left it stops at 190, leaving 2. A
        // release where the press was changes nothing.
        int thickness;
    };
    // Pressed at x = 193 on the splitter (192-195); the client area ends at 800.
    const Case cases[] = {{233, 232}, {5000, 192 + (800 - 3 - 193)}, {-500, 192 - 190}, {193, 192}};
    for (const Case& c : cases) {
        DragRig rig(true);
        // The press at x = 193 hits the splitter only if the bar really ends at 192.
        ASSERT_EQ(rig.In(rig.A()).Width(), 192);
        QTest::mousePress(rig.W(), Qt::LeftButton, {}, QPoint(193, 100));
        ASSERT_TRUE(rig.dock->IsTracking());
        QTest::mouseMove(rig.W(), QPoint(c.toX, 100));
        QTest::mouseRelease(rig.W(), Qt::LeftButton, {}, QPoint(c.toX, 100));
        EXPECT_FALSE(rig.dock->IsTracking());
        EXPECT_EQ(rig.A()->m_sizeThickness.cx, c.thickness) << c.toX;
        EXPECT_EQ(rig.In(rig.A()).Width(), c.thickness) << c.toX;
        // The dock bar follows its contents: the new thickness and the 3 of the splitter.
        EXPECT_EQ(rig.In(rig.dock).Width(), c.thickness + 3) << c.toX;
    }
}

TEST_F(DockLayoutTest, DraggingABarSplitterLengthensTheBarAndTheLayoutSharesTheRest)
{
    DragRig rig(false);
    ASSERT_EQ(rig.In(rig.A()), CRect(0, 0, 100, 80));
    ASSERT_EQ(rig.In(rig.B()), CRect(103, 0, 403, 80));
    EXPECT_EQ(rig.A()->m_sizeLength.cx, 100);
    // The splitter lies at 100 to 103, between the two bars.
    QTest::mousePress(rig.W(), Qt::LeftButton, {}, QPoint(101, 40));
    ASSERT_TRUE(rig.dock->IsTracking());
    // Not limited while dragging: the tracker follows the pointer.
    QTest::mouseMove(rig.W(), QPoint(141, 40));
    // The splitter's rectangle moved by the same 40 as the pointer, although B could not keep its
    // 300 with A that long.
    EXPECT_EQ(rig.dock->GetTrackerRect(), CRect(140, 0, 143, 80));
    QTest::mouseRelease(rig.W(), Qt::LeftButton, {}, QPoint(141, 40));
    // The drag asks for 140, which with B's 300 and the splitter is more than 403. The layout then
    // shares the room as in the "140 and 300 in 403" case above: 127 and 273.
    EXPECT_EQ(rig.In(rig.A()), CRect(0, 0, 127, 80));
    EXPECT_EQ(rig.In(rig.B()), CRect(130, 0, 403, 80));
    EXPECT_EQ(rig.A()->m_sizeLength.cx, 127);
    EXPECT_EQ(rig.B()->m_sizeLength.cx, 273);
}

// Each way of breaking off must end the tracking and drop the locked picture at once, and the
// button's later release must not apply the move.
TEST_F(DockLayoutTest, EscapeTheRightButtonOrLosingTheMouseChangeNothing)
{
    enum Cancel { kEscape, kRightButton, kCaptureTaken };
    for (Cancel how : {kEscape, kRightButton, kCaptureTaken}) {
        DragRig rig(true);
        QTest::mousePress(rig.W(), Qt::LeftButton, {}, QPoint(193, 100));
        QTest::mouseMove(rig.W(), QPoint(233, 100));
        // While a drag is on, the frame has a locked picture that carries the tracker; its absence
        // afterwards shows that the tracker was taken down.
        ASSERT_NE(AfxGetLockedPicture(rig.frame), nullptr);
        if (how == kEscape) QTest::keyClick(rig.W(), Qt::Key_Escape);
        if (how == kRightButton) QTest::mousePress(rig.W(), Qt::RightButton, {}, QPoint(233, 100));
        // Another window taking the capture is how the dock bar loses the mouse in the middle of a
        // drag.
        if (how == kCaptureTaken) rig.pane.SetCapture();
        EXPECT_FALSE(rig.dock->IsTracking()) << how;
        EXPECT_EQ(AfxGetLockedPicture(rig.frame), nullptr) << how;
        ReleaseCapture();
        // The button comes up 40 away from the press. Had the drag survived, the thickness would
        // now be 232.
        QTest::mouseRelease(rig.W(), Qt::LeftButton, {}, QPoint(233, 100));
        EXPECT_EQ(rig.A()->m_sizeThickness.cx, 192) << how;
        EXPECT_EQ(rig.In(rig.A()).Width(), 192) << how;
    }
}

TEST_F(DockLayoutTest, TheTrackerIsAnInvertedFrameOverTheWindow)
{
    DragRig rig(true);
    // Taken before the press, as the reference for both inverted and untouched pixels.
    const QImage before = rig.frame->GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTest::mousePress(rig.W(), Qt::LeftButton, {}, QPoint(193, 100));
    QTest::mouseMove(rig.W(), QPoint(233, 100));
    const QImage* shown = AfxGetLockedPicture(rig.frame);
    ASSERT_NE(shown, nullptr);
    const CRect t = rig.dock->GetTrackerRect(); // frame coordinates: the splitter moved 40
    EXPECT_EQ(t, CRect(232, 0, 235, rig.In(rig.A()).Height()));
    // The mask leaves the top byte out of the comparison, because ~ flips it as well and it is not
    // part of the colour.
    auto inverted = [&](int x, int y) { return (shown->pixel(x, y) & 0xFFFFFF) == (~before.pixel(x, y) & 0xFFFFFF); };
    auto same = [&](int x, int y) { return (shown->pixel(x, y) & 0xFFFFFF) == (before.pixel(x, y) & 0xFFFFFF); };
    // The three columns 232, 233 and 234 are inverted, and their neighbours 231 and 235 are not:
    // right is the first column outside.
    EXPECT_TRUE(inverted(t.left, 50));
    EXPECT_TRUE(inverted(t.left + 1, 50));
    EXPECT_TRUE(inverted(t.right - 1, 50));
    EXPECT_TRUE(same(t.left - 1, 50));
    EXPECT_TRUE(same(t.right, 50));
    EXPECT_TRUE(same(193, 50)); // where the splitter was: nothing left behind
    QTest::mouseRelease(rig.W(), Qt::LeftButton, {}, QPoint(233, 100));
    EXPECT_EQ(AfxGetLockedPicture(rig.frame), nullptr);
}

TEST_F(DockLayoutTest, ALayoutDuringASplitterDragStillAppliesTheDrag)
{
    for (bool rowSplitter : {true, false}) {
        DragRig rig(rowSplitter);
        // Either press lands on a splitter: the row's at 192 to 195, or the one between A and B at
        // 100 to 103.
        const QPoint press = rowSplitter ? QPoint(193, 100) : QPoint(101, 40);
        QTest::mousePress(rig.W(), Qt::LeftButton, {}, press);
        QTest::mouseMove(rig.W(), press + QPoint(20, 0));
        // Something else lays the frame out meanwhile (a resize, the worker's refresh).
        rig.frame->RecalcLayout();
        // The layout in between has rebuilt the rows, so the drag has to carry on without the row
        // objects it started with. The full distance of 40 still counts from the press: 192 + 40 =
        // 232, or 140 for A, which the layout cuts to 127.
        QTest::mouseMove(rig.W(), press + QPoint(40, 0));
        QTest::mouseRelease(rig.W(), Qt::LeftButton, {}, press + QPoint(40, 0));
        if (rowSplitter) EXPECT_EQ(rig.A()->m_sizeThickness.cx, 232);
        else EXPECT_EQ(rig.In(rig.A()), CRect(0, 0, 127, 80));
    }
}

TEST_F(DockLayoutTest, APressSentAfterALayoutFindsTheSplitterUnderItAnew)
{
    // The pointer rests on the splitter; a layout then rebuilds the rows
    // before a press arrives as a message (no hit test in between).
    DragRig rig(true);
    QTest::mouseMove(rig.W(), QPoint(193, 100));
    // Makes sure the hover has remembered a row, so that the layout below really does replace
    // something the press could otherwise have used.
    ASSERT_NE(rig.dock->m_pTrackRow, nullptr);
    rig.frame->RecalcLayout();
    // A non-client mouse message carries screen coordinates, so the point is converted before it
    // is packed.
    CPoint screen(193, 100);
    rig.dock->ClientToScreen(&screen);
    rig.dock->SendMessage(WM_NCLBUTTONDOWN, HTSIZE, MAKELPARAM(screen.x, screen.y));
    ASSERT_TRUE(rig.dock->IsTracking());
    QTest::mouseMove(rig.W(), QPoint(233, 100));
    QTest::mouseRelease(rig.W(), Qt::LeftButton, {}, QPoint(233, 100));
    EXPECT_EQ(rig.A()->m_sizeThickness.cx, 232);
}

// ---- the resizable bar: gripper, close button, sizes ----------------------------------------------------

namespace {

// A resizable bar docked alone at the top of a frame that is the main window.
struct SizeBarRig : Rig
{
    CStatusBar status;
    CSizeControlBar* bar;
    explicit SizeBarRig(CWinApp& app, int thickness = 100)
    {
        status.Create(frame);
        const UINT indicators[] = {ID_SEPARATOR};
        status.SetIndicators(indicators, 1);
        bar = Sizing('S', 300, thickness);
        // The tip and the prompt of the close button depend on these two styles, which Sizing does
        // not set.
        bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY);
        Rows("S");
        frame->RecalcLayout();
        app.m_pMainWnd = frame;
    }
    QImage Picture()
    {
        // Invalidate and UpdateWindow make the bar paint at once, so the picture shows its present
        // state. The copy keeps it unchanged by later painting.
        bar->Invalidate();
        bar->UpdateWindow();
        return AfxGetBackingImage(bar)->copy();
    }
    QWidget* W() { return bar->GetWidget(); }
};

} // namespace

TEST_F(DockLayoutTest, TheGripperRunsBelowTheCloseButtonAndNotWhenFloating)
{
    struct Case
    {
        const char* what;
        int thickness;
        bool floating;
        // Docked, the left margin is 19 to make room for the gripper and the close button;
        // floating it shrinks to 3. The right and bottom margins are 3 in either state, so a
        // thickness of 100 ends at 97 and one of 20 at 17.
        CRect inside; // CalcInsideRect of a 300 by thickness client area
        bool lines; // the two raised lines at x = 7 and 11, from y = 3 + 17
    };
    const Case cases[] = {
        {"docked", 100, false, CRect(19, 3, 297, 97), true},
        {"too short for the lines", 20, false, CRect(19, 3, 297, 17), false},
        {"floating", 100, true, CRect(3, 4, 297, 97), false},
    };
    // Asked from the system rather than written as fixed values, so the comparison holds whatever
    // the colours are.
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (const Case& c : cases) {
        SizeBarRig rig(*m_app, c.thickness);
        if (c.floating) rig.frame->FloatControlBar(rig.bar, CPoint(100, 100));
        ASSERT_EQ(rig.bar->IsFloating() != FALSE, c.floating) << c.what;
        // A rectangle of the nominal size, not the window's, so the expected values do not depend
        // on how wide the row made the bar.
        CRect inside(0, 0, 300, c.thickness);
        rig.bar->CalcInsideRect(inside, TRUE);
        EXPECT_EQ(inside, c.inside) << c.what;
        const QImage p = rig.Picture();
        if (c.lines) {
            // A raised line is three pixels wide, light on the left and shadow on the right: 7 to
            // 9 for the first, 11 to 13 for the second, with x = 10 left between them.
            EXPECT_EQ(At(p, 7, 60), light) << c.what;
            EXPECT_EQ(At(p, 9, 60), shadow) << c.what;
            EXPECT_EQ(At(p, 11, 60), light) << c.what;
            EXPECT_EQ(At(p, 13, 60), shadow) << c.what;
            EXPECT_EQ(At(p, 8, 20), light) << c.what; // the lines' top edge, 17 below the inside top
            EXPECT_EQ(At(p, 8, 19), face) << c.what;
            EXPECT_EQ(At(p, 10, 60), face) << c.what; // the gap between them
        } else if (c.thickness > 10) {
            // Looks down the columns the lines would take and expects no shadow colour there. The
            // end is cut to the bar's thickness, y = 18 for the bar of 20; on the floating bar the
            // rows up to y = 2 are left out.
            for (int y = 1; y < std::min(c.thickness, 60) - 1; ++y)
                for (int x : {7, 9, 11, 13})
                    if (!c.floating || y > 2) {
                        EXPECT_NE(At(p, x, y), shadow) << c.what << " " << x << "," << y;
                    }
        }
        // The close button's cross (black) sits at (3, 3) + (4, 4) docked; floating there is none.
        EXPECT_EQ(At(p, 7, 7) == RGB(0, 0, 0), !c.floating) << c.what;
    }
}

TEST_F(DockLayoutTest, TheCloseButtonHidesTheBarOnlyWhenReleasedOverIt)
{
    SizeBarRig rig(*m_app);
    // Fifteen pixels square from (3, 3), so (10, 10) and (12, 12) are on the button and (100, 50)
    // is off it.
    EXPECT_EQ(rig.bar->GetButtonRect(0), CRect(3, 3, 18, 18));
    // Pressed, off, released off: still shown.
    QTest::mousePress(rig.W(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(rig.bar->GetButtonState(0), CSizeControlBar::kPressed);
    QTest::mouseMove(rig.W(), QPoint(100, 50));
    // The button looks released while the pointer is away, yet it keeps the capture, which is why
    // coming back presses it again in the second half.
    EXPECT_EQ(rig.bar->GetButtonState(0), CSizeControlBar::kNormal);
    QTest::mouseRelease(rig.W(), Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_TRUE(rig.bar->IsWindowVisible());
    // -1 stands for no captured button; the release ends the capture even when it does nothing
    // else.
    EXPECT_EQ(rig.bar->m_nCapturedButton, -1);
    // Pressed, off, back on (pressed again), released: hidden.
    QTest::mousePress(rig.W(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(rig.W(), QPoint(100, 50));
    QTest::mouseMove(rig.W(), QPoint(12, 12));
    EXPECT_EQ(rig.bar->GetButtonState(0), CSizeControlBar::kPressed);
    QTest::mouseRelease(rig.W(), Qt::LeftButton, {}, QPoint(12, 12));
    EXPECT_FALSE(rig.bar->IsWindowVisible());
    // The button returns to normal although the bar is now hidden, so it is not drawn pressed when
    // the bar is shown again.
    EXPECT_EQ(rig.bar->GetButtonState(0), CSizeControlBar::kNormal);
}

// The mouse can be lost by WM_CANCELMODE or by another window taking the capture. Both must clear
// the pressed look and the captured button without hiding the bar.
TEST_F(DockLayoutTest, TheCloseButtonLetsGoWhenTheBarLosesTheMouse)
{
    for (bool cancelMode : {false, true}) {
        SizeBarRig rig(*m_app);
        QTest::mousePress(rig.W(), Qt::LeftButton, {}, QPoint(10, 10));
        ASSERT_EQ(rig.bar->GetButtonState(0), CSizeControlBar::kPressed);
        if (cancelMode) rig.bar->SendMessage(WM_CANCELMODE);
        else rig.pane.SetCapture();
        EXPECT_EQ(rig.bar->GetButtonState(0), CSizeControlBar::kNormal) << cancelMode;
        EXPECT_EQ(rig.bar->m_nCapturedButton, -1) << cancelMode;
        ReleaseCapture();
        // The next click on the button works as the first.
        QTest::mouseClick(rig.W(), Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_FALSE(rig.bar->IsWindowVisible()) << cancelMode;
    }
}

TEST_F(DockLayoutTest, TheCloseButtonShowsItsPromptAndTip)
{
    // One string holds both texts: the part before the line break is the prompt in the frame, the
    // part after it the tip.
    AfxGetAppResources()->AddStrings({{ID_HIDE_DOCKED, "Hides the docked window\nHide docked window"}});
    SizeBarRig rig(*m_app);
    QTest::mouseMove(rig.W(), QPoint(10, 10));
    EXPECT_STREQ(rig.frame->GetMessageText().GetString(), "Hides the docked window");
    EXPECT_EQ(rig.W()->toolTip().toStdString(), "Hide docked window");
    QTest::mouseMove(rig.W(), QPoint(100, 50));
    // Leaving the button puts the frame's idle text back, so the prompt does not linger over the
    // rest of the bar.
    EXPECT_STREQ(rig.frame->GetMessageText().GetString(), "Ready");
}

TEST_F(DockLayoutTest, ADoubleClickOnTheFreeAreaFloatsTheBarAndAnotherDocksItAgain)
{
    SizeBarRig rig(*m_app);
    // Well away from the close button, which ends at 18, so the double click reaches the bar
    // itself.
    QTest::mouseDClick(rig.W(), Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_TRUE(rig.bar->IsFloating());
    QTest::mouseDClick(rig.W(), Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_FALSE(rig.bar->IsFloating());
    // It returns to the dock bar it came from, not merely to a docked state.
    EXPECT_EQ(rig.bar->m_pDockBar, rig.dock);
}

TEST_F(DockLayoutTest, FloatingSizesLandInTheFloatingSizeAndTheLength)
{
    struct Case
    {
        int length;
        DWORD mode;
        CSize answer;
        CSize floating;
        CSize rowLength;
    };
    // A call that stores nothing can still answer with a new size, as for 180. Docked answers
    // combine two sizes: horizontally the length's cx 250 with the thickness's cy 60, vertically
    // the thickness's cx 40 with the length's cy 200.
    const Case cases[] = {
        {300, LM_LENGTHY, CSize(120, 300), CSize(120, 300), CSize(250, 300)}, // a height is kept at once
        {260, LM_COMMIT, CSize(260, 90), CSize(260, 90), CSize(260, 200)},    // a width when committed
        {180, 0, CSize(180, 90), CSize(120, 90), CSize(250, 200)},            // otherwise nothing
        {0, LM_MRUWIDTH, CSize(120, 90), CSize(120, 90), CSize(250, 200)},
        {0, LM_HORZ | LM_HORZDOCK, CSize(250, 60), CSize(120, 90), CSize(250, 200)},
        {0, LM_VERTDOCK, CSize(40, 200), CSize(120, 90), CSize(250, 200)},
    };
    for (const Case& c : cases) {
        // No window is created: the answer comes from the three sizes alone. A fresh bar for each
        // case keeps stored values from reaching the next one.
        CSizeControlBar bar;
        bar.m_sizeFloating = CSize(120, 90);
        bar.m_sizeLength = CSize(250, 200);
        bar.m_sizeThickness = CSize(40, 60);
        EXPECT_EQ(bar.CalcDynamicLayout(c.length, c.mode), c.answer) << c.mode;
        EXPECT_EQ(bar.m_sizeFloating, c.floating) << c.mode;
        EXPECT_EQ(bar.m_sizeLength, c.rowLength) << c.mode;
    }
}
