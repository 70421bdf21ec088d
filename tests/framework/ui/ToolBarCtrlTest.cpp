// The toolbar control on its own and behind the toolbar: layout, presses,
// check buttons, drop-down buttons (TBN_DROPDOWN) and the flat look.
#include "tests/framework/ui/UiTestApp.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CToolBar.h"
#include "framework/ui/CToolBarCtrl.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/Resources.h"
#include "framework/ui/WindowDC.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// Feeds mouse events to toolbar controls and compares what they send to their parent. CToolHost
// logs commands and drop-down notifications as short strings in order of arrival, so one
// comparison covers kind, id and sequence. The last test puts a CToolBar between control and
// frame, and CDropFrame logs to g_frameSeen in the same way. Positions come from the item
// rectangles, which have to be read again whenever a button is hidden or the arrows are switched
// on.
class CToolHost : public CWnd
{
public:
    std::vector<std::string> seen;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word carries the command id; a non-zero lParam marks a command that came from a
        // control.
        seen.push_back("cmd " + std::to_string(LOWORD(wParam)) + (lParam ? " ctrl" : ""));
        return TRUE;
    }
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override
    {
        auto* nm = reinterpret_cast<NMTOOLBAR*>(lParam);
        if (nm->hdr.code == TBN_DROPDOWN) {
            seen.push_back("drop " + std::to_string(nm->iItem));
            *pResult = TBDDRET_DEFAULT;
            return TRUE;
        }
        return FALSE;
    }
};

QPoint Centre(const CRect& r) { return QPoint(r.CenterPoint().x, r.CenterPoint().y); }

TBBUTTON Button(int image, int id, BYTE style = TBSTYLE_BUTTON)
{
    TBBUTTON b;
    b.iBitmap = image;
    b.idCommand = id;
    b.fsStyle = style;
    return b;
}

} // namespace

TEST(ToolBarCtrl, LayoutStatesAndClicks)
{
    EnsureApp();
    CToolHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 60), nullptr, 0));
    CToolBarCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE,
                           CRect(0, 0, 200, 30), &host, 77));
    TBBUTTON buttons[] = {Button(0, 501), Button(0, 0, TBSTYLE_SEP), Button(1, 502, TBSTYLE_CHECK), Button(2, 503)};
    ASSERT_TRUE(bar.AddButtons(4, buttons));
    EXPECT_EQ(bar.GetButtonCount(), 4);
    CRect r[4];
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(bar.GetItemRect(i, &r[i]));
    EXPECT_EQ(r[0], CRect(0, 0, 23, 22));
    EXPECT_EQ(r[1], CRect(23, 0, 31, 22)); // a separator's default width
    EXPECT_EQ(r[2], CRect(31, 0, 54, 22));
    // Three buttons of 23 and a separator of 8: 23 + 8 + 23 + 23 = 77.
    EXPECT_EQ(bar.GetTotalSize(), CSize(77, 22));
    CPoint onSep(r[1].CenterPoint());
    // A point on no button gives a negative result: -2 on the separator at index 1, and -5 to the
    // right of all four items.
    EXPECT_EQ(bar.HitTest(&onSep), -2);
    CPoint beside(250, 5);
    EXPECT_EQ(bar.HitTest(&beside), -5);
    EXPECT_EQ(bar.CommandToIndex(503), 3u);

    // A hidden button takes no room.
    ASSERT_TRUE(bar.HideButton(501));
    bar.GetItemRect(2, &r[2]);
    // With the first button gone the separator starts at 0, so the check button follows at 8.
    EXPECT_EQ(r[2].left, 8);
    bar.HideButton(501, FALSE);
    // Read again because the button is back at 31; the clicks below rely on this rectangle.
    bar.GetItemRect(2, &r[2]);

    QWidget* w = bar.GetWidget();
    QTest::mouseClick(w, Qt::LeftButton, {}, Centre(r[0]));
    EXPECT_EQ(host.seen, (std::vector<std::string>{"cmd 501 ctrl"}));

    // A check button toggles itself.
    QTest::mouseClick(w, Qt::LeftButton, {}, Centre(r[2]));
    EXPECT_TRUE(bar.IsButtonChecked(502));
    QTest::mouseClick(w, Qt::LeftButton, {}, Centre(r[2]));
    EXPECT_FALSE(bar.IsButtonChecked(502));

    // A disabled button does nothing; a press released off the button sends nothing.
    bar.EnableButton(503, FALSE);
    bar.GetItemRect(3, &r[3]);
    QTest::mouseClick(w, Qt::LeftButton, {}, Centre(r[3]));
    bar.EnableButton(503);
    QTest::mousePress(w, Qt::LeftButton, {}, Centre(r[3]));
    EXPECT_TRUE(bar.IsButtonPressed(503));
    // x = 150 lies past the buttons, which end at 77, but still inside the bar. While the mouse
    // button is held, the pressed state follows the pointer off the button and back.
    QTest::mouseMove(w, QPoint(150, 5));
    EXPECT_FALSE(bar.IsButtonPressed(503));
    QTest::mouseMove(w, Centre(r[3]));
    EXPECT_TRUE(bar.IsButtonPressed(503));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(150, 5));
    EXPECT_FALSE(bar.IsButtonPressed(503));
    // One command from 501 and two from the check button, which sends one with each toggle.
    // Neither the disabled button nor the release outside added any.
    EXPECT_EQ(host.seen.size(), 3u);
}

TEST(ToolBarCtrl, DropDownButtonsNotifyWithTheirArrowOrWhole)
{
    EnsureApp();
    CToolHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 60), nullptr, 0));
    CToolBarCtrl bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, CRect(0, 0, 200, 30), &host, 78));
    TBBUTTON buttons[] = {Button(0, 601, TBSTYLE_DROPDOWN), Button(1, 602)};
    bar.AddButtons(2, buttons);
    QWidget* w = bar.GetWidget();
    CRect r;
    // Without the arrows, the whole button drops down.
    bar.GetItemRect(0, &r);
    EXPECT_EQ(r.Width(), 23);
    QTest::mouseClick(w, Qt::LeftButton, {}, Centre(r));
    EXPECT_EQ(host.seen, (std::vector<std::string>{"drop 601"}));
    EXPECT_FALSE(bar.IsButtonPressed(601));

    // With them, the arrow drops down and the rest is a plain button.
    EXPECT_EQ(bar.SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS), 0u);
    bar.GetItemRect(0, &r);
    // The arrow adds 14 to the button's width, and so the second button moves from 23 to 37.
    EXPECT_EQ(r.Width(), 23 + 14);
    CRect second;
    bar.GetItemRect(1, &second);
    EXPECT_EQ(second.left, 37);
    // x = 34 falls in the arrow part, 23 to 36; the next click at x = 5 falls in the button
    // proper.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(r.right - 3, r.CenterPoint().y));
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(r.left + 5, r.CenterPoint().y));
    EXPECT_EQ(host.seen, (std::vector<std::string>{"drop 601", "drop 601", "cmd 601 ctrl"}));
}

TEST(ToolBarCtrl, FlatButtonsRaiseOnlyUnderThePointer)
{
    EnsureApp();
    CToolHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 60), nullptr, 0));
    CToolBarCtrl flat;
    ASSERT_TRUE(flat.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, CRect(0, 0, 100, 30), &host, 79));
    TBBUTTON one[] = {Button(0, 701)};
    flat.AddButtons(1, one);
    CToolBarCtrl raised;
    ASSERT_TRUE(raised.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 60), &host, 80));
    raised.AddButtons(1, one);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // Paints the area in a colour of its own first, so that finding the highlight colour in the
    // corner proves DrawButtons drew the raised edge there.
    auto topLeftPixel = [](CToolBarCtrl& bar) {
        CClientDC dc(&bar);
        dc.FillSolidRect(0, 0, 30, 30, RGB(1, 2, 3));
        bar.DrawButtons(&dc);
        return dc.GetPixel(0, 0);
    };
    EXPECT_EQ(topLeftPixel(raised), light);
    EXPECT_NE(topLeftPixel(flat), light);
    // A move without a pressed button is enough to make the item under the pointer hot.
    QTest::mouseMove(flat.GetWidget(), QPoint(10, 10));
    EXPECT_EQ(flat.GetHotItem(), 0);
    EXPECT_EQ(topLeftPixel(flat), light);
    // The leave event is sent by hand, since a further move inside the widget would not tell it
    // that the pointer has gone.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(flat.GetWidget(), &leave);
    EXPECT_EQ(flat.GetHotItem(), -1);
}

namespace {

// Kept outside the frame, which deletes itself with its window; the test clears it before use.
std::vector<std::string> g_frameSeen;

class CDropFrame : public CFrameWnd
{
public:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        if (nm->code == TBN_DROPDOWN) {
            g_frameSeen.push_back("drop " + std::to_string(reinterpret_cast<NMTOOLBAR*>(lParam)->iItem));
            *pResult = 0;
            return TRUE;
        }
        // Other notifications keep the frame's normal handling.
        return CFrameWnd::OnNotify(wParam, lParam, pResult);
    }
    void OnUndo() { g_frameSeen.push_back("undo"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDropFrame, CFrameWnd)
    ON_COMMAND(57643, OnUndo)
END_MESSAGE_MAP()

} // namespace

TEST(ToolBarCtrl, TheToolBarsDropDownsReachItsFrame)
{
    EnsureApp();
    g_frameSeen.clear();
    CWinApp app("DropDowns");
    auto* frame = new CDropFrame;
    ASSERT_TRUE(frame->Create(nullptr, "drops", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    // The 0 stands for a separator and takes an index of its own, so 57644 is button 2.
    const UINT ids[] = {57643, 0, 57644};
    bar.SetButtons(ids, 3);
    bar.GetToolBarCtrl().SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    // The flag is added to the style already there, so that the button's other bits survive.
    bar.SetButtonStyle(0, bar.GetButtonStyle(0) | TBBS_DROPDOWN);
    EXPECT_TRUE(bar.GetToolBarCtrl().GetStyle() & TBSTYLE_FLAT);
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    CRect r;
    bar.GetItemRect(0, &r);
    EXPECT_EQ(r.Width(), 23 + 14);
    QWidget* w = bar.GetWidget();
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(r.right - 3, r.CenterPoint().y));
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(r.left + 4, r.CenterPoint().y));
    // Works off posted messages, so that both clicks have reached the frame before the log is
    // compared.
    AfxPumpMessages();
    EXPECT_EQ(g_frameSeen, (std::vector<std::string>{"drop 57643", "undo"}));
    // The button styles of the bar are the control's: state high, style low.
    bar.GetToolBarCtrl().CheckButton(57644);
    EXPECT_EQ(bar.GetButtonStyle(2), TBBS_CHECKED);
    bar.GetToolBarCtrl().EnableButton(57644, FALSE);
    // Disabling leaves the check in place, so both bits show at once.
    EXPECT_EQ(bar.GetButtonStyle(2), TBBS_CHECKED | TBBS_DISABLED);
    frame->DestroyWindow();
}
