// Hit-testing of windows that draw their own splitters, capture loss and
// cancel-mode messages, held window updates with drag feedback over them,
// batched moves of child windows, and cursors a program draws.
#include "tests/framework/ui/UiTestApp.h"
#include "framework/gdi/CBrush.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/CursorBitmaps.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/DeferWindowPos.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <vector>

namespace {

// A window with a splitter along x 50-53 of its client area, recording what reaches it.
class SplitWnd : public CWnd
{
public:
    LRESULT OnNcHitTest(CPoint point) override
    {
        ScreenToClient(&point);
        // The strip is half open: 50, 51 and 52 answer HTSIZE, while 53 already goes to the base
        // class. The point arrives in screen coordinates, so it has to be converted before it is
        // compared.
        return point.x >= 50 && point.x < 53 ? HTSIZE : CWnd::OnNcHitTest(point);
    }
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override
    {
        cursorHits.push_back(nHitTest);
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    }
    // Does not call the base class, so a press on the strip ends here as an "nc" event. The hit
    // code is logged beside the client x, which gives "nc 4 51" for a press at 51.
    void OnNcLButtonDown(UINT nHitTest, CPoint point) override
    {
        ScreenToClient(&point);
        events.push_back("nc " + std::to_string(nHitTest) + " " + std::to_string(point.x));
    }
    void OnLButtonDown(UINT, CPoint point) override { events.push_back("client " + std::to_string(point.x)); }
    void OnCaptureChanged(CWnd* pWnd) override { events.push_back(pWnd ? "lost to a window" : "lost"); }
    void OnCancelMode() override { events.push_back("cancel"); }
    void OnSysColorChange() override { events.push_back("colours"); }
    std::vector<std::string> events;
    std::vector<UINT> cursorHits;
};

struct Windows
{
    CWnd top;
    SplitWnd split;
    CWnd other;
    Windows()
    {
        top.CreateEx(0, nullptr, "top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
        split.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &top, 1);
        other.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(150, 0, 250, 100), &top, 2);
    }
    // The destructor body runs before the members are destructed, so the top window and its
    // children go while the split and other objects still exist.
    ~Windows() { top.DestroyWindow(); }
};

} // namespace

TEST(NonClient, APressOnAPartTheWindowCallsNonClientArrivesAsSuch)
{
    EnsureApp();
    CWinApp app("NonClient");
    Windows w;
    struct Case
    {
        int x;
        const char* event;
        UINT cursorHit;
    };
    // One x inside the strip, one well outside it and the first pixel past its right edge. The hit
    // code must steer both the kind of press and the cursor query.
    const Case cases[] = {{51, "nc 4 51", HTSIZE}, {20, "client 20", HTCLIENT}, {53, "client 53", HTCLIENT}};
    for (const Case& c : cases) {
        w.split.events.clear();
        w.split.cursorHits.clear();
        // The move comes first because it makes the window ask for a cursor. Only the last
        // recorded hit is compared, so extra queries on the way do no harm.
        QTest::mouseMove(w.split.GetWidget(), QPoint(c.x, 30));
        ASSERT_FALSE(w.split.cursorHits.empty()) << c.x;
        EXPECT_EQ(w.split.cursorHits.back(), c.cursorHit) << c.x;
        QTest::mousePress(w.split.GetWidget(), Qt::LeftButton, {}, QPoint(c.x, 30));
        QTest::mouseRelease(w.split.GetWidget(), Qt::LeftButton, {}, QPoint(c.x, 30));
        // Stops the test before front() is called on an empty vector, which would be undefined.
        ASSERT_FALSE(w.split.events.empty()) << c.x;
        EXPECT_EQ(w.split.events.front(), c.event) << c.x;
    }
}

TEST(NonClient, TheHolderOfTheCaptureHearsWhenItGoes)
{
    EnsureApp();
    CWinApp app("NonClient");
    Windows w;
    w.split.SetCapture();
    ASSERT_EQ(CWnd::GetCapture(), &w.split);
    // Taking the capture for another window tells the old holder who gets it, so pWnd is set.
    // ReleaseCapture below has no successor and passes null, which logs plain "lost".
    w.other.SetCapture();
    EXPECT_EQ(w.split.events, std::vector<std::string>{"lost to a window"});
    w.split.SetCapture();
    w.split.events.clear();
    ReleaseCapture();
    EXPECT_EQ(w.split.events, std::vector<std::string>{"lost"});
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    w.split.SendMessage(WM_CANCELMODE);
    w.split.SendMessage(WM_SYSCOLORCHANGE);
    // The list was not cleared after the release, so "lost" still stands before the two new
    // entries.
    EXPECT_EQ(w.split.events, (std::vector<std::string>{"lost", "cancel", "colours"}));
}

TEST(NonClient, HeldUpdatesShowAPictureThatDragFeedbackIsDrawnOver)
{
    EnsureApp();
    CWinApp app("NonClient");
    Windows w;
    // Taken before the lock: it is the reference both for the inverted pixels and for the restored
    // window at the end. RGB32 gives all the grabs one pixel format to compare.
    const QImage before = w.top.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(w.top.LockWindowUpdate());
    EXPECT_FALSE(w.split.LockWindowUpdate()); // one window at a time
    CDC* dc = w.top.GetDCEx(nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    CBrush white(RGB(255, 255, 255));
    CRect r(40, 10, 43, 90); // across both child windows' area
    // The rectangle is 3 wide and its borders are 2, so no interior is left: the left border
    // covers columns 40 and 41, the right one 41 and 42. Each pixel must be inverted once, since a
    // second inversion of column 41 would restore it. The null last rectangle means there is no
    // earlier feedback to erase.
    dc->DrawDragRect(&r, CSize(2, 2), nullptr, CSize(0, 0), &white, &white);
    w.top.ReleaseDC(dc);
    const QImage* shown = AfxGetLockedPicture(&w.top);
    ASSERT_NE(shown, nullptr);
    // The complement also flips the top byte, which is not colour, so both sides are masked to the
    // low 24 bits.
    for (int x : {40, 41, 42})
        EXPECT_EQ(shown->pixel(x, 50) & 0xFFFFFF, ~before.pixel(x, 50) & 0xFFFFFF) << x;
    EXPECT_EQ(shown->pixel(44, 50), before.pixel(44, 50));
    // What shows on screen is the picture, over the child window.
    const QImage onScreen = w.top.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onScreen.pixel(41, 50), shown->pixel(41, 50));
    // The picture belongs to the lock, so shown is read only before this call; afterwards
    // AfxGetLockedPicture answers null.
    w.top.UnlockWindowUpdate();
    EXPECT_EQ(AfxGetLockedPicture(&w.top), nullptr);
    const QImage after = w.top.GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(after.pixel(41, 50), before.pixel(41, 50));
}

TEST(NonClient, ABatchMovesEveryWindowAtItsEnd)
{
    EnsureApp();
    CWinApp app("NonClient");
    Windows w;
    HDWP batch = BeginDeferWindowPos(2);
    ASSERT_NE(batch, nullptr);
    // Each call returns the handle to go on with, so the result replaces batch before the next
    // call and before the end.
    batch = DeferWindowPos(batch, w.split.GetSafeHwnd(), nullptr, 5, 6, 70, 80, SWP_NOZORDER);
    batch = DeferWindowPos(batch, w.other.GetSafeHwnd(), nullptr, 100, 110, 20, 30, SWP_NOZORDER);
    ASSERT_NE(batch, nullptr);
    CRect r;
    w.split.GetWindowRect(&r);
    w.top.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(0, 0, 100, 100)); // nothing moved yet
    EXPECT_TRUE(EndDeferWindowPos(batch));
    w.split.GetWindowRect(&r);
    w.top.ScreenToClient(&r);
    // The batch takes a position and a size, the rectangle holds edges: 5 + 70 gives right 75 and
    // 6 + 80 gives bottom 86.
    EXPECT_EQ(r, CRect(5, 6, 75, 86));
    w.other.GetWindowRect(&r);
    w.top.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(100, 110, 120, 140));
    // A null window makes the call fail with a null batch, and ending a null batch reports failure
    // too.
    EXPECT_EQ(DeferWindowPos(BeginDeferWindowPos(1), nullptr, nullptr, 0, 0, 1, 1, 0), nullptr);
    EXPECT_FALSE(EndDeferWindowPos(nullptr));
}

TEST(NonClient, ACursorTheProgramDrawsLoadsByItsId)
{
    EnsureApp();
    CWinApp app("NonClient");
    // One bit per pixel: 32 pixels take 4 bytes a row, and 32 rows make 128 bytes a plane.
    BYTE andPlane[32 * 4], xorPlane[32 * 4];
    for (BYTE& b : andPlane) b = 0xFF;
    for (BYTE& b : xorPlane) b = 0;
    // A set AND bit with a clear XOR bit leaves the screen as it is, so the cursor starts fully
    // transparent. Byte 64 begins row 16; clearing it turns the first 8 pixels of that row black.
    andPlane[16 * 4] = 0; // a black stroke
    // The id must be unknown at first, so that the cursor found later can only come from the
    // registration.
    EXPECT_EQ(app.LoadCursor(UINT(30999)), nullptr);
    AfxRegisterCursorResource(30999, 16, 16, 32, 32, andPlane, xorPlane);
    HCURSOR cursor = app.LoadCursor(UINT(30999));
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(IsCreatedCursor(cursor));
    EXPECT_EQ(app.LoadCursor(UINT(30999)), cursor); // made once
}
