// The self-drawn toolbar: its size, its buttons' looks by pixel, presses,
// commands and drags; and the list bars' toolbar control while the main
// window is inactive.
#include "UiFixture.h"

#include "framework/gdi/CBitmap.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/WindowDC.h"
#include "vexalor/ui/CEDockBar.h"
#include "vexalor/ui/CEGlobals.h"
#include "vexalor/ui/CEDockContext.h"
#include "vexalor/ui/CEToolBar.h"
#include "vexalor/ui/CEToolBarCtrl.h"
#include "vexalor/ui/IEDockSite.h"

#include <QImage>
#include <QTest>

#include <vector>

namespace {

constexpr UINT kStrip = 9301; // two glyphs: 0 a black square, 1 empty
// Separators take indexes too, so command 7 sits at index 8 of the rig's button list; tests look
// it up with CommandToIndex.
constexpr UINT kDisabledCommand = 7;

// A frame that handles commands 1 to 14, keeps 7 disabled, and records what it receives.
class ToolFrame : public CFrameWnd, public IEDockSite
{
public:
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, const RECT* pRect) override
    {
        pBar->m_pDockSite = this;
        // The cast is unchecked, so pDockBar has to be a CEDockBar. A null pRect, as ToolRig
        // gives, is handed on unchanged.
        static_cast<CEDockBar*>(pDockBar)->DockControlBar(pBar, pRect);
    }
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override
    {
        if (nID >= 1 && nID <= 14) {
            // TRUE marks the command as handled, so the framework does not grey a button for want
            // of a handler; command 7 is greyed by the explicit Enable call. No check state is set
            // here, so a checkbox keeps what a click made of it.
            if (nCode == CN_UPDATE_COMMAND_UI) {
                if (nID == kDisabledCommand) static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
                return TRUE;
            }
            if (nCode == CN_COMMAND) {
                // With pInfo set, the framework asks who would handle the command and does not run
                // it. Recording such a query would put entries in the vector that no click caused.
                if (!pInfo) commands.push_back(nID);
                return TRUE;
            }
        }
        return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pInfo);
    }
    std::vector<UINT> commands;
};

// The frame and the dock bar live on the heap and delete themselves with their windows, while the
// pane, status bar and toolbar are members. Each rig makes a fresh window tree, so a style, hot
// button or floating state left by one case does not reach the next.
struct ToolRig
{
    ToolFrame* frame = new ToolFrame;
    CWnd pane;
    CStatusBar status;
    CEDockBar* dock = new CEDockBar;
    CEToolBar tools;

    explicit ToolRig(CWinApp& app)
    {
        // The bitmap is registered under a fixed ID for the whole process, so later rigs reuse it.
        static bool strip = false;
        if (!strip) {
            // The strip holds two 16 by 15 glyphs side by side on grey. The square covers pixels 2
            // to 5 both ways, 4 by 4, in the left glyph.
            std::vector<COLORREF> pixels(32 * 15, RGB(192, 192, 192));
            for (int y = 2; y <= 5; ++y)
                for (int x = 2; x <= 5; ++x) pixels[std::size_t(y * 32 + x)] = RGB(0, 0, 0);
            AfxRegisterBitmapResource(kStrip, 32, 15, pixels.data());
            strip = true;
        }
        frame->Create(nullptr, "tools", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 600));
        // AFX_IDW_PANE_FIRST marks the window that gets the space the bars leave over when the
        // frame lays itself out.
        pane.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame, AFX_IDW_PANE_FIRST);
        status.Create(frame);
        const UINT indicators[] = {ID_SEPARATOR};
        status.SetIndicators(indicators, 1);
        dock->m_bAutoDelete = TRUE;
        dock->Create(frame, 0x2800 | WS_CHILD | WS_VISIBLE, AFX_IDW_DOCKBAR_TOP);
        tools.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR);
        tools.LoadBitmap(kStrip);
        const UINT ids[] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0, 13, 14};
        tools.SetButtons(ids, 18);
        // SetButtons numbers the images onwards from 0, but the strip has just two. Every real
        // button is therefore given image 0, the square; entries with ID 0 stay separators.
        for (int i = 0; i < 18; ++i)
            if (ids[i]) tools.SetButtonInfo(i, ids[i], TBBS_BUTTON, 0);
        tools.SetBarStyle(tools.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_FIXED);
        // Docking has to be enabled before the bar is docked; this also sets up the m_pDockContext
        // that the drag test reads.
        tools.EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&tools, dock, nullptr);
        frame->ShowWindow(SW_SHOW);
        // The layout pass comes after docking and showing, so the tests find the bar at its final
        // size and place.
        frame->RecalcLayout();
        app.m_pMainWnd = frame;
    }
    // The body runs before the members are destroyed, so the child windows go down with the frame
    // while their C++ objects still exist.
    ~ToolRig() { frame->DestroyWindow(); }
    QWidget* W() { return tools.GetWidget(); }
    QPoint Centre(int i)
    {
        CRect r;
        tools.GetItemRect(i, &r);
        return QPoint(r.CenterPoint().x, r.CenterPoint().y);
    }
    QImage Picture()
    {
        // Invalidate with UpdateWindow paints at once, without waiting for the event loop. The
        // copy is separate from the backing image, so later painting does not alter it.
        tools.Invalidate();
        tools.UpdateWindow();
        return AfxGetBackingImage(&tools)->copy();
    }
};

} // namespace

using EToolBarTest = VexalorUiTest;

TEST_F(EToolBarTest, EighteenEntriesWithFourSeparatorsMakeA361By28Toolbar)
{
    ToolRig rig(*m_app);
    // Fourteen buttons of 23 and four separators of 6 make 346; 12 before the first button and 3
    // after the last bring it to 361. Upright, the buttons count by their height of 22: 308 + 24 +
    // 15 = 347, and the width is 23 + 2 * 3 = 29.
    EXPECT_EQ(rig.tools.CalcFixedLayout(FALSE, TRUE), CSize(14 * 23 + 4 * 6 + 15, 28));
    EXPECT_EQ(rig.tools.CalcFixedLayout(FALSE, FALSE), CSize(29, 14 * 22 + 4 * 6 + 15));
    CRect r;
    rig.tools.GetWindowRect(&r);
    EXPECT_EQ(r.Size(), CSize(361, 28));
    struct Item
    {
        int index;
        CRect rect;
    };
    // The last button starts at 12 + 13 * 23 + 4 * 6 = 335.
    const Item items[] = {{0, CRect(12, 3, 35, 25)}, {3, CRect(81, 3, 87, 25)}, {4, CRect(87, 3, 110, 25)},
                          {17, CRect(335, 3, 358, 25)}};
    for (const Item& i : items) {
        rig.tools.GetItemRect(i.index, &r);
        EXPECT_EQ(r, i.rect) << i.index;
    }
    struct Hit
    {
        CPoint point;
        int index;
    };
    // Right and bottom edges are exclusive: x 34 is still button 0, 35 is already button 1.
    // Separators and borders give -1.
    const Hit hits[] = {{CPoint(12, 3), 0}, {CPoint(34, 24), 0}, {CPoint(35, 10), 1}, {CPoint(83, 10), -1},
                        {CPoint(11, 10), -1}, {CPoint(20, 2), -1}, {CPoint(20, 25), -1}, {CPoint(357, 10), 17},
                        {CPoint(358, 10), -1}};
    for (const Hit& h : hits) EXPECT_EQ(rig.tools.HitTest(h.point), h.index) << h.point.x << "," << h.point.y;
}

TEST_F(EToolBarTest, AClickSendsTheCommandOnlyWhenReleasedOverTheButton)
{
    ToolRig rig(*m_app);
    // Pressed: the prompt of the command shows; moved off it pops up; back on, pressed again.
    QTest::mousePress(rig.W(), Qt::LeftButton, {}, rig.Centre(1));
    EXPECT_TRUE(rig.tools.GetButtonStyle(1) & TBBS_PRESSED);
    // The buttons end at y 25, so y 27 is on the bar's lower border: inside the widget but over no
    // button.
    QTest::mouseMove(rig.W(), QPoint(300, 27));
    EXPECT_FALSE(rig.tools.GetButtonStyle(1) & TBBS_PRESSED);
    QTest::mouseMove(rig.W(), rig.Centre(1));
    EXPECT_TRUE(rig.tools.GetButtonStyle(1) & TBBS_PRESSED);
    QTest::mouseRelease(rig.W(), Qt::LeftButton, {}, rig.Centre(1));
    // Index 1 carries command 2. The same one-entry list is expected after the next two presses,
    // which shows that neither sent anything.
    EXPECT_EQ(rig.frame->commands, std::vector<UINT>{2});
    EXPECT_STREQ(rig.frame->GetMessageText().GetString(), "Ready");
    EXPECT_FALSE(rig.tools.GetButtonStyle(1) & TBBS_PRESSED);
    // Released away from it: nothing.
    QTest::mousePress(rig.W(), Qt::LeftButton, {}, rig.Centre(1));
    QTest::mouseMove(rig.W(), QPoint(300, 27));
    QTest::mouseRelease(rig.W(), Qt::LeftButton, {}, QPoint(300, 27));
    EXPECT_EQ(rig.frame->commands, std::vector<UINT>{2});
    EXPECT_STREQ(rig.frame->GetMessageText().GetString(), "Ready");
    // A disabled button takes no press at all.
    const int disabled = rig.tools.CommandToIndex(kDisabledCommand);
    QTest::mousePress(rig.W(), Qt::LeftButton, {}, rig.Centre(disabled));
    EXPECT_EQ(rig.tools.m_iButtonCapture, -1);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    // The rig creates this button with a plain style; the disabled bit comes from ToolFrame's
    // answer to the update request.
    EXPECT_TRUE(rig.tools.GetButtonStyle(disabled) & TBBS_DISABLED);
    QTest::mouseRelease(rig.W(), Qt::LeftButton, {}, rig.Centre(disabled));
    EXPECT_EQ(rig.frame->commands, std::vector<UINT>{2});
}

TEST_F(EToolBarTest, AnIndeterminateCheckboxBecomesChecked)
{
    ToolRig rig(*m_app);
    rig.tools.SetButtonStyle(0, TBBS_CHECKBOX | TBBS_INDETERMINATE);
    QTest::mouseClick(rig.W(), Qt::LeftButton, {}, rig.Centre(0));
    EXPECT_EQ(rig.tools.GetButtonStyle(0) & (TBBS_CHECKED | TBBS_INDETERMINATE), TBBS_CHECKED);
    QTest::mouseClick(rig.W(), Qt::LeftButton, {}, rig.Centre(0));
    EXPECT_EQ(rig.tools.GetButtonStyle(0) & (TBBS_CHECKED | TBBS_INDETERMINATE), 0u);
}

TEST_F(EToolBarTest, APressOnASeparatorOrTheGripperDragsTheToolbar)
{
    // x 83 lies in the first separator (81 to 87), x 6 left of the first button at 12. The double
    // click leaves the bar floating, so each point gets its own rig.
    for (QPoint at : {QPoint(83, 10), QPoint(6, 10)}) {
        ToolRig rig(*m_app);
        QTest::mousePress(rig.W(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(rig.tools.m_pDockContext->IsDragging()) << at.x();
        // Escape ends the drag while the button is still down; the release that follows must not
        // move the bar out of its dock.
        QTest::keyClick(rig.W(), Qt::Key_Escape);
        EXPECT_FALSE(rig.tools.m_pDockContext->IsDragging()) << at.x();
        QTest::mouseRelease(rig.W(), Qt::LeftButton, {}, at);
        EXPECT_EQ(rig.tools.m_pDockBar, rig.dock);
        // A double click there floats it.
        QTest::mouseDClick(rig.W(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(rig.tools.IsFloating()) << at.x();
    }
}

TEST_F(EToolBarTest, ButtonsLookFlatRaisedSunkenEmbossedAndDithered)
{
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF face = GetSysColor(COLOR_BTNFACE), black = RGB(0, 0, 0);
    struct Case
    {
        const char* what;
        UINT style;
        bool hot;
        COLORREF topLeft; // the button's corner: its frame
        // The glyph starts 3 pixels inside the button and its square 2 further, hence 5; a sunken
        // button shifts it by one to 6.
        CPoint glyph; // where the square's first pixel lands
        COLORREF atGlyph;
        // The embossed look has a highlight copy one pixel down and right of the shadow, so this
        // pixel shows the highlight. CLR_INVALID skips the check where the dither allows either
        // colour.
        COLORREF belowRight; // one past the square, diagonally
        bool dither; // face and highlight alternate over the free inside
    };
    const Case cases[] = {
        {"flat", 0, false, face, CPoint(5, 5), black, face, false},
        {"hot: raised", 0, true, light, CPoint(5, 5), black, face, false},
        {"pressed: sunken, moved", TBBS_PRESSED, false, shadow, CPoint(6, 6), black, face, false},
        {"checked: sunken, dithered", TBBS_CHECKED, false, shadow, CPoint(6, 6), black, CLR_INVALID, true},
        {"hot and checked: no dither", TBBS_CHECKED, true, shadow, CPoint(6, 6), black, face, false},
        {"disabled: embossed", TBBS_DISABLED, false, face, CPoint(5, 5), shadow, light, false},
        {"disabled and hot: no raised frame", TBBS_DISABLED, true, face, CPoint(5, 5), shadow, light, false},
    };
    for (const Case& c : cases) {
        ToolRig rig(*m_app);
        rig.tools.SetButtonStyle(0, c.style);
        rig.tools.m_iButtonHot = c.hot ? 0 : -1;
        const QImage p = rig.Picture();
        const int x = 12, y = 3; // the first button's corner
        EXPECT_EQ(At(p, x, y), c.topLeft) << c.what;
        EXPECT_EQ(At(p, x + c.glyph.x, y + c.glyph.y), c.atGlyph) << c.what;
        if (c.belowRight != CLR_INVALID) {
            EXPECT_EQ(At(p, x + c.glyph.x + 4, y + c.glyph.y + 4), c.belowRight) << c.what;
        }
        // Both points lie within the glyph's area but off its square, so they also show that the
        // strip's grey does not cover the background. Being neighbours, they must differ in a
        // dither, whichever colour comes first.
        const COLORREF a = At(p, x + 15, y + 16), b = At(p, x + 16, y + 16);
        if (c.dither) {
            EXPECT_NE(a, b) << c.what;
            EXPECT_TRUE((a == face && b == light) || (a == light && b == face)) << c.what;
        } else {
            EXPECT_EQ(a, face) << c.what;
            EXPECT_EQ(b, face) << c.what;
        }
    }
}

TEST_F(EToolBarTest, AfterAColourChangeTheGlyphsAndTheDitherFollowButTheFacesDoNot)
{
    ToolRig rig(*m_app);
    const COLORREF face = EGlobals().clrBtnFace, light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF newFace = RGB(200, 180, 160);
    GdiSetSysColor(COLOR_BTNFACE, newFace);
    // The message goes out after the colour is set, so the toolbar reads the new face when it
    // handles it.
    rig.tools.SendMessage(WM_SYSCOLORCHANGE);
    rig.tools.SetButtonStyle(0, TBBS_CHECKED);
    rig.tools.m_iButtonHot = -1;
    const QImage p = rig.Picture();
    // System colours are shared by the whole process, so the old face is put back as soon as the
    // picture is taken.
    GdiSetSysColor(COLOR_BTNFACE, face);
    EXPECT_EQ(EGlobals().clrBtnFace, face);
    // The checked button's dither beside its glyph: the new face and the highlight.
    const COLORREF a = At(p, 12 + 20, 3 + 10), b = At(p, 12 + 21, 3 + 10);
    EXPECT_TRUE((a == newFace && b == light) || (a == light && b == newFace)) << std::hex << a << " " << b;
    // A flat button: its face as read at start-up, its glyph's grey in the new face.
    const int x = 35, y = 3;
    EXPECT_EQ(At(p, x + 1, y + 20), face);
    // Offset 13, 13 is pixel 10, 10 of the glyph, grey in the strip; the check above, at row 20,
    // is below the glyph, which ends at row 17.
    EXPECT_EQ(At(p, x + 3 + 10, y + 3 + 10), newFace);
}

TEST_F(EToolBarTest, TheListBarsToolbarShowsNoHoverWhileTheMainWindowIsInactive)
{
    ToolRig rig(*m_app);
    // Declared after the rig, the control is destroyed before its parent frame.
    CEToolBarCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, CRect(0, 400, 200, 430), rig.frame, 500));
    TBBUTTON b{};
    b.idCommand = 1;
    b.fsState = TBSTATE_ENABLED;
    ctrl.AddButtons(1, &b);
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    if (QApplication::activeWindow() != &other) GTEST_SKIP() << "the platform does not switch the active window";
    QTest::mouseMove(ctrl.GetWidget(), QPoint(5, 5));
    EXPECT_EQ(ctrl.GetHotItem(), -1);
    rig.frame->GetWidget()->activateWindow();
    QApplication::processEvents();
    // The last check depends on the frame really being active, so the test stops here if it is
    // not.
    ASSERT_EQ(CWnd::GetActiveWindow(), rig.frame);
    QTest::mouseMove(ctrl.GetWidget(), QPoint(6, 6));
    EXPECT_EQ(ctrl.GetHotItem(), 0);
}
