// The window layer, offscreen: painting through CDC, messages, input,
// command routing with CCmdUI, menus, the list control, image lists, dialogs
// from templates, property sheets, message boxes and the printer device.
#include "framework/gdi/QtBridge.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/CListCtrl.h"
#include "framework/ui/Caret.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CPrinterDC.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/DropFiles.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/WindowDC.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QPointer>
#include <QMimeData>
#include <QScrollBar>
#include <QUrl>
#include <QTest>
#include <QTreeWidget>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Makes the one QApplication of the process on the first call and hands out the same object
// afterwards. It is held by a pointer and not deleted, so it outlives static destruction.
QApplication& App()
{
    // QApplication keeps a reference to argc and the argv pointer for its whole life, so these
    // must be statics and not locals.
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    // Qt picks its platform plugin while QApplication is being constructed, so the variable has to
    // be set before that line. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// The application exists before a test creates its first widget. TearDown runs after the test body
// has returned, when its local windows are already destroyed, and drains what is still queued so
// that it does not run inside the next test.
class UiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { App(); }
    void TearDown() override { AfxPumpMessages(); }
};

// Drops the alpha byte, so expected values are plain 0xRRGGBB. A COLORREF keeps red in the low
// byte, so RGB(255, 0, 0) must be compared with 0xFF0000 here, not with its own numeric value.
QRgb Pixel(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// ---- painting ---------------------------------------------------------------------------------------

class CPaintWnd : public CWnd
{
public:
    void OnPaint() override
    {
        CPaintDC dc(this);
        // The arguments are x, y, width and height, so the square covers 10..29 both ways: (15,
        // 15) is red and (50, 50) keeps the background.
        dc.FillSolidRect(10, 10, 20, 20, RGB(255, 0, 0));
        ++paints;
    }
    int paints = 0;
};

TEST_F(UiTest, WindowPaintsThroughCdcOnItsBackingImage)
{
    CPaintWnd wnd;
    wnd.SetBackgroundColor(RGB(0, 0, 255));
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "paint", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 80), nullptr, 0));
    // Grabbing renders the widget as Qt would show it, so this checks the path from the window's
    // drawing to the visible widget, not just the drawing itself.
    QImage shown = wnd.GetWidget()->grab().toImage();
    EXPECT_EQ(Pixel(shown, 15, 15), 0xFF0000u);
    EXPECT_EQ(Pixel(shown, 50, 50), 0x0000FFu) << "erased in the window's background colour";
    // A lower bound only: creation and grabbing may each cause a paint.
    EXPECT_GE(wnd.paints, 1);

    // Drawing outside painting lands on the backing image and stays (feedback drawing).
    {
        // The inner scope ends the context before the backing image is read.
        CClientDC dc(&wnd);
        dc.FillSolidRect(60, 10, 5, 5, RGB(0, 255, 0));
    }
    const QImage* backing = AfxGetBackingImage(&wnd);
    ASSERT_NE(backing, nullptr);
    EXPECT_EQ(Pixel(*backing, 61, 11), 0x00FF00u);

    int before = wnd.paints;
    // Invalidate only marks the client area; UpdateWindow is what makes the paint happen before
    // the count is compared.
    wnd.Invalidate();
    wnd.UpdateWindow();
    EXPECT_GT(wnd.paints, before);
    CRect client;
    wnd.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 100, 80));
}

// A window that fills its whole client area in the colour of the moment.
class CFillWnd : public CWnd
{
public:
    COLORREF colour = RGB(255, 0, 0);
    // One entry for each OnPaint call, so its size also counts the paints.
    std::vector<CRect> updates;
    void OnPaint() override
    {
        CRect update;
        // Has to be asked before CPaintDC is constructed, because beginning to paint validates the
        // window and the update area would then be empty.
        GetUpdateRect(&update);
        updates.push_back(update);
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        // The fill covers the whole client area whatever was invalidated, so a pixel left in the
        // old colour shows that clipping held, not that the handler drew less.
        dc.FillSolidRect(&client, colour);
    }
};

TEST_F(UiTest, InvalidatedPartsArePaintedAloneAndOnlyWhenUpdated)
{
    CFillWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "fill", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 80), nullptr, 0));
    // The pointer is read again after later paints, so the test relies on the window drawing into
    // the same image while its size is unchanged.
    const QImage* backing = AfxGetBackingImage(&wnd);
    ASSERT_NE(backing, nullptr);
    EXPECT_EQ(Pixel(*backing, 50, 50), 0xFF0000u);

    wnd.colour = RGB(0, 0, 255);
    // Creation has already painted the window red and recorded its update areas; only what follows
    // should be counted.
    wnd.updates.clear();
    // Covers 10..29, so (15, 15) must turn blue while (50, 50) must stay red although OnPaint
    // fills everything.
    CRect part(10, 10, 30, 30);
    wnd.InvalidateRect(&part);
    EXPECT_TRUE(wnd.updates.empty()) << "invalidating paints nothing yet";
    wnd.UpdateWindow();
    ASSERT_EQ(wnd.updates.size(), 1u);
    EXPECT_EQ(wnd.updates[0], part) << "the handler sees the area waiting to be painted";
    EXPECT_EQ(Pixel(*backing, 15, 15), 0x0000FFu);
    EXPECT_EQ(Pixel(*backing, 50, 50), 0xFF0000u) << "painting is clipped to the invalid part";
    CRect none;
    EXPECT_FALSE(wnd.GetUpdateRect(&none)) << "nothing waits once painted";
    wnd.UpdateWindow();
    EXPECT_EQ(wnd.updates.size(), 1u) << "a valid window is not painted again";

    // What is invalid when Qt shows the window is painted first.
    CRect corner(90, 70, 100, 80);
    wnd.InvalidateRect(&corner);
    // There is no UpdateWindow call here, so the grab alone has to flush the waiting corner. (95,
    // 75) lies in it and turns blue; (50, 50) has not been invalidated since the colour changed
    // and stays red.
    QImage shown = wnd.GetWidget()->grab().toImage();
    EXPECT_EQ(Pixel(shown, 95, 75), 0x0000FFu);
    EXPECT_EQ(Pixel(shown, 50, 50), 0xFF0000u);
}

// ---- messages and input ------------------------------------------------------------------------------

class CRecorderWnd : public CWnd
{
public:
    // All handlers write to one list, so a single comparison checks both which handlers ran and in
    // what order.
    std::vector<std::string> log;
    CPoint lastPoint;
    UINT lastFlags = 0;

    // The post comes before the send on purpose of order: if posted messages ran at once, "posted"
    // would stand before "sent" in the log.
    LRESULT OnApp1(WPARAM, LPARAM)
    {
        log.push_back("begin");
        PostMessage(WM_APP + 2);
        SendMessage(WM_APP + 3);
        log.push_back("end");
        return 0;
    }
    LRESULT OnApp2(WPARAM, LPARAM)
    {
        log.push_back("posted");
        return 0;
    }
    LRESULT OnApp3(WPARAM, LPARAM)
    {
        // A distinctive result, so that the caller can check that SendMessage hands back the
        // handler's return value.
        log.push_back("sent");
        return 7;
    }
    void OnLButtonDown(UINT nFlags, CPoint point) override
    {
        log.push_back("down");
        lastPoint = point;
        lastFlags = nFlags;
        // From here until OnLButtonUp releases it, mouse input belongs to this window; OnMouseMove
        // logs which of the two states it found.
        SetCapture();
    }
    void OnMouseMove(UINT nFlags, CPoint point) override
    {
        log.push_back(GetCapture() == this ? "move captured" : "move");
        lastPoint = point;
        lastFlags = nFlags;
    }
    void OnLButtonUp(UINT, CPoint) override
    {
        log.push_back("up");
        ReleaseCapture();
    }
    BOOL OnSetCursor(CWnd*, UINT nHitTest, UINT message) override
    {
        // Other hit areas and other triggering messages are left out, so the log holds one entry
        // for each move over the client area.
        if (nHitTest == HTCLIENT && message == WM_MOUSEMOVE) log.push_back("cursor");
        // TRUE says the question is answered, so no default cursor is applied.
        return TRUE;
    }
    void OnKeyDown(UINT nChar, UINT, UINT) override { log.push_back("key " + std::to_string(nChar)); }
    void OnChar(UINT nChar, UINT, UINT) override { log.push_back(std::string("char ") + char(nChar)); }
    void OnTimer(UINT_PTR nIDEvent) override
    {
        log.push_back("timer " + std::to_string(nIDEvent));
        // Killing the timer in its own handler turns a repeating timer into a single shot.
        KillTimer(nIDEvent);
    }
    void OnDestroy() override
    {
        // Logged before the base class does its part, so the entry is there whatever the base
        // handler does to the window.
        log.push_back("destroy");
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

// Only the application-defined messages need entries; the mouse, key, timer and destroy handlers
// are virtual overrides and are reached without the map.
BEGIN_MESSAGE_MAP(CRecorderWnd, CWnd)
    ON_MESSAGE(WM_APP + 1, OnApp1)
    ON_MESSAGE(WM_APP + 2, OnApp2)
    ON_MESSAGE(WM_APP + 3, OnApp3)
END_MESSAGE_MAP()

TEST_F(UiTest, SentMessagesRunAtOncePostedOnesAfterTheCurrentMessageReturns)
{
    CRecorderWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "rec", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    EXPECT_EQ(wnd.SendMessage(WM_APP + 3), 7);
    wnd.log.clear();
    // OnApp1 queues the second message and sends the third, so the log is "begin", "sent", "end"
    // when SendMessage returns, and "posted" joins it only when the queue is pumped.
    wnd.SendMessage(WM_APP + 1);
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"begin", "sent", "end"}));
    AfxPumpMessages();
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"begin", "sent", "end", "posted"}));
}

TEST_F(UiTest, MouseKeysTimersAndCaptureReachTheHandlers)
{
    CRecorderWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "rec", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    QWidget* w = wnd.GetWidget();
    QTest::mousePress(w, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 30));
    EXPECT_EQ(wnd.lastPoint, CPoint(20, 30));
    // The flags combine the pressed button with the modifier, as they do in the message's wParam.
    EXPECT_EQ(wnd.lastFlags, MK_LBUTTON | MK_SHIFT);
    QTest::mouseMove(w, QPoint(40, 50));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(40, 50));
    // The single move gives two entries: the window is first asked for a cursor, even while it
    // holds the capture, and then gets the move itself.
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"down", "cursor", "move captured", "up"}));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    wnd.log.clear();
    QTest::keyClick(w, Qt::Key_A);
    QTest::keyClick(w, Qt::Key_F5);
    QTest::keyClick(w, Qt::Key_Return);
    // A key press carries the key's code and a character message the typed text, so A gives 65 and
    // then a lower-case "a". F5 (116) types nothing and has no character entry, while Return gives
    // both 13 and a carriage return.
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"key 65", "char a", "key 116", "key 13", "char \r"}));

    wnd.log.clear();
    // The timer keeps the id it was asked for, which OnTimer then receives and uses to kill it.
    EXPECT_EQ(wnd.SetTimer(7, 5, nullptr), 7u);
    for (int i = 0; i < 1000 && wnd.log.empty(); ++i) QTest::qWait(5); // bounded, for a loaded machine
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"timer 7"}));
    // Six periods of the 5 ms timer, enough for a timer that was still alive to log again.
    QTest::qWait(30);
    EXPECT_EQ(wnd.log.size(), 1u) << "killed in its handler";
}

class CSplitterWnd : public CWnd
{
public:
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override
    {
        // Over the client area the window chooses the cursor and stops the search with TRUE;
        // elsewhere the base class decides.
        if (nHitTest == HTCLIENT) {
            SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    }
    void OnSetFocus(CWnd*) override { ++focus; }
    void OnKillFocus(CWnd*) override { --focus; }
    // Net count of focus gained minus focus lost: 1 while the window has the focus and 0 after it
    // goes. A handler called twice would show as 2 or -1.
    int focus = 0;
};

TEST_F(UiTest, SetCursorAnswersTheWindowsQuestionAndFocusReachesTheHandlers)
{
    CSplitterWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "split", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    CWnd plain;
    // The child covers the right half of its parent and has no cursor handler of its own, so its
    // point (10, 10) is (60, 10) in the parent.
    ASSERT_TRUE(plain.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(50, 0, 100, 100), &wnd, 1));
    QTest::mouseMove(wnd.GetWidget(), QPoint(10, 10));
    EXPECT_EQ(wnd.GetWidget()->cursor().shape(), Qt::SizeHorCursor);
    // A child that sets none shows its parent's choice.
    QTest::mouseMove(plain.GetWidget(), QPoint(10, 10));
    EXPECT_EQ(plain.GetWidget()->cursor().shape(), Qt::SizeHorCursor);
    // The name argument may carry a small integer id instead of a string pointer. No cursor is
    // known under id 1, so the answer is null and not some default shape.
    EXPECT_EQ(LoadCursor(nullptr, reinterpret_cast<LPCTSTR>(1)), nullptr);

    wnd.GetWidget()->activateWindow();
    // Qt delivers keyboard focus only within the active window, so the window has to be activated
    // before SetFocus can reach the handler.
    QApplication::setActiveWindow(wnd.GetWidget());
    wnd.SetFocus();
    EXPECT_EQ(CWnd::GetFocus(), &wnd);
    EXPECT_EQ(wnd.focus, 1);
    plain.GetWidget()->setFocusPolicy(Qt::StrongFocus);
    plain.SetFocus();
    // Giving the child the focus takes it from the parent, whose OnKillFocus brings the count from
    // 1 back to 0.
    EXPECT_EQ(wnd.focus, 0);
}

TEST_F(UiTest, DeviceContextsFontsAndZOrder)
{
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "dc", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    CDC* dc = wnd.GetDC();
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(0, 0, 5, 5, RGB(0, 255, 0));
    EXPECT_EQ(wnd.ReleaseDC(dc), 1);
    // After the first release dc is only a value to hand back; the window reports 0 and nothing
    // more may be drawn through it.
    EXPECT_EQ(wnd.ReleaseDC(dc), 0) << "released once";
    // What was drawn through the released context stays on the backing image.
    EXPECT_EQ(Pixel(*AfxGetBackingImage(&wnd), 2, 2), 0x00FF00u);

    LOGFONT lf{};
    // A negative height asks for a character height in units, so -20 becomes a pixel size of 20 on
    // the widget.
    lf.lfHeight = -20;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    wnd.SetFont(&font);
    // The window answers with the address of the caller's font object, not with a copy.
    EXPECT_EQ(wnd.GetFont(), &font);
    EXPECT_EQ(wnd.GetWidget()->font().pixelSize(), 20);

    CWnd a, b;
    ASSERT_TRUE(a.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &wnd, 1));
    ASSERT_TRUE(b.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &wnd, 2));
    // Both children cover the same area, so childAt tells which one is on top. The zeros for
    // position and size are ignored because of the two SWP flags; only the order changes.
    a.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(wnd.GetWidget()->childAt(10, 10), b.GetWidget());
    a.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(wnd.GetWidget()->childAt(10, 10), a.GetWidget());
}

TEST_F(UiTest, TheSystemCaretIsCreatedHiddenAndCountsItsShowsAndHides)
{
    // On the heap, so that the window object can be gone before the last caret checks.
    auto* wnd = new CWnd;
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "caret", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    wnd->CreateSolidCaret(2, 13);
    EXPECT_EQ(AfxGetCaretOwner(), wnd->GetSafeHwnd());
    // A new caret belongs to the window but starts one hide deep, which is why a single ShowCaret
    // is enough to reveal it.
    EXPECT_FALSE(AfxIsCaretShown());
    wnd->ShowCaret();
    EXPECT_TRUE(AfxIsCaretShown());
    wnd->HideCaret();
    // Hides add up: after two of them the first ShowCaret leaves one outstanding and the caret
    // stays hidden; the second brings it back.
    wnd->HideCaret();
    wnd->ShowCaret();
    EXPECT_FALSE(AfxIsCaretShown()) << "two hides need two shows";
    wnd->ShowCaret();
    EXPECT_TRUE(AfxIsCaretShown());
    CWnd::SetCaretPos(CPoint(7, 8));
    EXPECT_EQ(CWnd::GetCaretPos(), CPoint(7, 8));
    EXPECT_EQ(AfxGetCaretSize().cx, 2);
    wnd->DestroyWindow(); // the caret goes with its window
    delete wnd;
    EXPECT_FALSE(AfxIsCaretShown());
    // FALSE because no caret is left to destroy: DestroyWindow already took it.
    EXPECT_FALSE(DestroyCaret());
    EXPECT_GT(GetSystemMetrics(SM_CXVSCROLL), 0);
}

class CDropWnd : public CWnd
{
public:
    void OnDropFiles(HDROP hDropInfo) override
    {
        // The index 0xFFFFFFFF asks for the number of files instead of a path; the buffer is
        // unused in that case.
        UINT count = DragQueryFile(hDropInfo, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char path[260];
            DragQueryFile(hDropInfo, i, path, sizeof path);
            dropped.push_back(path);
        }
        // Releases the drop data, so it must come after the last DragQueryFile on this handle.
        DragFinish(hDropInfo);
    }
    std::vector<std::string> dropped;
};

TEST_F(UiTest, DroppedFilesArriveAsWmDropFiles)
{
    CDropWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "drop", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    wnd.DragAcceptFiles();
    // Both events below keep a pointer to this object, so it has to outlive them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/one.vxl"), QUrl::fromLocalFile("/tmp/two.cpp")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(wnd.GetWidget(), &enter);
    EXPECT_TRUE(enter.isAccepted()) << "local files are welcome";
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // QWidget::event is protected but QObject::event is public; calling through the base class
    // still reaches the widget's own override.
    static_cast<QObject*>(wnd.GetWidget())->event(&drop);
    EXPECT_EQ(wnd.dropped, (std::vector<std::string>{"/tmp/one.vxl", "/tmp/two.cpp"}));
}

class CSquareWnd : public CWnd
{
public:
    // Runs before the window exists, and its changes to the structure decide what is created. The
    // test asks for 40 by 10 and gets 40 by 40, with a tab stop style the caller did not pass.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override
    {
        cs.cy = cs.cx; // always square
        cs.style |= WS_TABSTOP;
        return TRUE;
    }
};

TEST_F(UiTest, PreCreateWindowRelationsTabOrderAndPlacement)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    CSquareWnd a;
    CWnd b, c;
    ASSERT_TRUE(a.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 10), &parent, 1));
    ASSERT_TRUE(b.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(50, 0, 60, 10), &parent, 2));
    // A grandchild of parent by way of b. IsChild and GetDescendantWindow must find it by going
    // deeper than the direct children.
    ASSERT_TRUE(c.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), &b, 3));
    CRect r;
    a.GetClientRect(&r);
    EXPECT_EQ(r.Height(), 40) << "PreCreateWindow made it square";
    EXPECT_TRUE(a.GetStyle() & WS_TABSTOP);
    // The sibling chain follows the order of creation here: a, then b, then null at the end.
    EXPECT_EQ(parent.GetWindow(GW_CHILD), &a);
    EXPECT_EQ(a.GetWindow(GW_HWNDNEXT), &b);
    EXPECT_EQ(b.GetWindow(GW_HWNDPREV), &a);
    EXPECT_EQ(b.GetWindow(GW_HWNDNEXT), nullptr);
    EXPECT_TRUE(parent.IsChild(&c));
    EXPECT_FALSE(c.IsChild(&parent));
    EXPECT_EQ(parent.GetDescendantWindow(3), &c);
    // Both a and b are tab stops, a only through its PreCreateWindow. With two stops, going
    // forward from b and going backward from a both have to wrap round.
    EXPECT_EQ(parent.GetNextDlgTabItem(&a), &b);
    EXPECT_EQ(parent.GetNextDlgTabItem(&b), &a) << "the tab order wraps";
    EXPECT_EQ(parent.GetNextDlgTabItem(&a, TRUE), &b);

    WINDOWPLACEMENT wp;
    ASSERT_TRUE(parent.GetWindowPlacement(&wp));
    EXPECT_EQ(CRect(wp.rcNormalPosition).Size(), CSize(200, 200));
    // 310 - 10 by 220 - 20 gives 300 by 200, which the client area is expected to take in full,
    // with no share for a frame.
    wp.rcNormalPosition = CRect(10, 20, 310, 220);
    ASSERT_TRUE(parent.SetWindowPlacement(&wp));
    parent.GetClientRect(&r);
    EXPECT_EQ(r.Size(), CSize(300, 200));
}

// Windows destroyed from inside their own messages (or a child's).
class CSelfClosing : public CWnd
{
public:
    LRESULT OnGoAway(WPARAM, LPARAM)
    {
        DestroyWindow();
        // The handler is still on the call stack, and the C++ object lives on because the test
        // owns it as a local; only the window behind it has gone. A window object that deleted
        // itself on destruction could not touch its members here.
        ++after; // still running when the window is gone
        return 0;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The high word of wParam is the notification code and the low word the control's id.
        if (HIWORD(wParam) == BN_CLICKED) {
            DestroyWindow();
            // Returns without calling the base class, since the window the command was for no
            // longer exists.
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
    int after = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfClosing, CWnd)
    ON_MESSAGE(WM_APP + 5, OnGoAway)
END_MESSAGE_MAP()

TEST_F(UiTest, AWindowDestroyedInsideItsOwnEventsGoesSafely)
{
    CSelfClosing wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "self", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    // Posted, not sent, so the window is destroyed from within the message pump's own delivery.
    wnd.PostMessage(WM_APP + 5);
    AfxPumpMessages();
    EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
    EXPECT_EQ(wnd.after, 1);

    // A button's click destroys its parent: the button is gone too, safely.
    CSelfClosing parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
    CButton button;
    ASSERT_TRUE(button.Create("Close", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &parent, 9));
    // A QPointer becomes null when its widget is deleted, so the end of the test can ask about the
    // widget without touching freed memory.
    QPointer<QWidget> buttonWidget = button.GetWidget();
    QTest::mouseClick(buttonWidget, Qt::LeftButton);
    // Both window objects let go of their handles at once, while the click is still being handled;
    // the Qt widgets may live a little longer.
    EXPECT_EQ(parent.GetSafeHwnd(), nullptr);
    EXPECT_EQ(button.GetSafeHwnd(), nullptr);
    AfxPumpMessages();
    // Deferred deletes normally wait for control to return to an event loop. No loop is running
    // here, so they are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(buttonWidget.isNull()) << "the widgets went once Qt was done with them";
}

TEST_F(UiTest, ChildWindowsSitAtAbsolutePositionsAndGoWithTheirParent)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    CRecorderWnd child;
    ASSERT_TRUE(child.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(30, 40, 80, 60), &parent, 12));
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(parent.GetDlgItem(12), &child);
    CRect r;
    child.GetWindowRect(&r);
    // GetWindowRect answers in screen coordinates; converting back to the parent's client area
    // must give exactly the rectangle passed to Create.
    parent.ScreenToClient(&r);
    EXPECT_EQ(r, CRect(30, 40, 80, 60));
    // A child refused at creation does not exist.
    CWnd orphan;
    // WS_CHILD without a parent window cannot be satisfied, so Create fails.
    EXPECT_FALSE(orphan.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 1, 1), nullptr, 1));
    parent.DestroyWindow();
    // The child's C++ object is still alive in this scope; it has lost its window and was told so
    // once, through OnDestroy.
    EXPECT_EQ(child.GetSafeHwnd(), nullptr);
    EXPECT_EQ(child.log, (std::vector<std::string>{"destroy"}));
}

// ---- commands, CCmdUI and menus -------------------------------------------------------------------------

class CCommandWnd : public CWnd
{
public:
    // Each command handler adds its own id, so the list tells which commands ran and in what
    // order.
    std::vector<UINT> ran;
    BOOL enableB = FALSE;
    void OnA() { ran.push_back(100); }
    void OnB() { ran.push_back(101); }
    void OnC() { ran.push_back(102); }
    void OnRange(UINT id) { ran.push_back(id); }
    // The test flips enableB to switch command 101 between refused and delivered without changing
    // the message map.
    void OnUpdateB(CCmdUI* p) { p->Enable(enableB); }
    void OnUpdateC(CCmdUI* p) { p->SetCheck(1); }
    // Keeps the string ids the framework asks to be shown as a prompt, in order, in place of a
    // status bar.
    LRESULT OnMessageString(WPARAM wParam, LPARAM)
    {
        prompts.push_back(UINT(wParam));
        return 0;
    }
    std::vector<UINT> prompts;
    DECLARE_MESSAGE_MAP()
};

// Commands 101 and 102 have an update handler as well as a command handler, while 100 has none.
// Ids such as 103 and 300 have no entry at all, which the tests use as the case of a command
// nobody handles.
BEGIN_MESSAGE_MAP(CCommandWnd, CWnd)
    ON_COMMAND(100, OnA)
    ON_COMMAND(101, OnB)
    ON_COMMAND(102, OnC)
    ON_COMMAND_RANGE(200, 205, OnRange)
    ON_UPDATE_COMMAND_UI(101, OnUpdateB)
    ON_UPDATE_COMMAND_UI(102, OnUpdateC)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnMessageString)
END_MESSAGE_MAP()

TEST_F(UiTest, CommandsRouteThroughTheMessageMapAndDisabledOnesAreNotDelivered)
{
    CCommandWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "cmd", WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr, 0));
    wnd.SendMessage(WM_COMMAND, 100);
    wnd.SendMessage(WM_COMMAND, 101); // its update handler disables it
    wnd.SendMessage(WM_COMMAND, 203);
    wnd.SendMessage(WM_COMMAND, 300); // no handler
    // Of the four commands sent, 101 is dropped because its update handler leaves it disabled and
    // 300 finds no entry; 203 falls in the range 200..205.
    EXPECT_EQ(wnd.ran, (std::vector<UINT>{100, 203}));
    wnd.enableB = TRUE;
    wnd.PostMessage(WM_COMMAND, 101);
    // Still 2, since a posted command waits for the pump.
    EXPECT_EQ(wnd.ran.size(), 2u);
    AfxPumpMessages();
    EXPECT_EQ(wnd.ran, (std::vector<UINT>{100, 203, 101}));

    CCmdUIState state;
    state.m_nID = 300;
    // TRUE asks for commands without a handler to be disabled. The same state object then serves
    // id 100, so the second update must also lift the FALSE left by the first.
    state.DoUpdate(&wnd, TRUE);
    EXPECT_FALSE(state.m_bEnabled) << "no handler: disabled";
    state.m_nID = 100;
    state.DoUpdate(&wnd, TRUE);
    EXPECT_TRUE(state.m_bEnabled);
}

class CRangeWnd : public CWnd
{
public:
    std::vector<std::string> log;
    BOOL OnMaybe(UINT id)
    {
        log.push_back("maybe " + std::to_string(id));
        // FALSE declines the command, and the search goes on to the next matching entry; TRUE ends
        // it. Even ids are taken, odd ones passed on.
        return id % 2 == 0;
    }
    void OnFallback(UINT id) { log.push_back("fallback " + std::to_string(id)); }
    // The value stored through pResult becomes the result of the WM_NOTIFY message, which the test
    // reads back as 5.
    void OnClickRange(UINT id, NMHDR*, LRESULT* pResult)
    {
        log.push_back("click " + std::to_string(id));
        *pResult = 5;
    }
    DECLARE_MESSAGE_MAP()
};

// The order of the first two entries matters: both cover 700..709, and the one that may decline
// has to be tried first. In the reverse order OnFallback would take each id and OnMaybe would not
// be asked.
BEGIN_MESSAGE_MAP(CRangeWnd, CWnd)
    ON_COMMAND_EX_RANGE(700, 709, OnMaybe)
    ON_COMMAND_RANGE(700, 709, OnFallback)
    ON_NOTIFY_RANGE(NM_CLICK, 20, 29, OnClickRange)
END_MESSAGE_MAP()

TEST_F(UiTest, RangeEntriesAndHandlersThatDecline)
{
    CRangeWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "range", WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr, 0));
    wnd.SendMessage(WM_COMMAND, 702);
    wnd.SendMessage(WM_COMMAND, 703);
    NMHDR nm;
    nm.code = NM_CLICK;
    nm.idFrom = 25;
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, 25, reinterpret_cast<LPARAM>(&nm)), 5);
    // One past the end of the range 20..29, so nothing is logged for it.
    nm.idFrom = 30;
    wnd.SendMessage(WM_NOTIFY, 30, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"maybe 702", "maybe 703", "fallback 703", "click 25"}));
}

TEST_F(UiTest, PopupMenusAreUpdatedBeforeTheyOpenAndOnlyEnabledItemsCanBeChosen)
{
    CCommandWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "cmd", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 100, "A");
    menu.AppendMenu(MF_STRING, 101, "B");
    menu.AppendMenu(MF_SEPARATOR);
    CMenu sub;
    sub.CreatePopupMenu();
    sub.AppendMenu(MF_STRING, 102, "C");
    sub.AppendMenu(MF_STRING, 103, "D");
    // For a pop-up the id argument carries the menu handle. Detach gives up ownership, so the
    // destructor of sub does not destroy a menu that now belongs to its parent.
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "More");

    // Takes the place of the nested loops that menus and dialogs would run. Constructing it is
    // enough to put it in force, and its callbacks run at the moment the user would be acting.
    CScriptedModalHook hook;
    std::vector<UINT> states;
    UINT choose = 0;
    // Captures by reference, so each TrackPopupMenu call below sees the current value of choose
    // and fills states afresh.
    hook.onMenu = [&](const CMenuTrackRequest& r) -> UINT {
        states.clear();
        // The states are read while the menu counts as open, after the update handlers ran. B is
        // grayed by OnUpdateB, C checked by OnUpdateC, and D grayed because it has no handler; C
        // and D are found although they sit in the submenu.
        for (UINT id : {100u, 101u, 102u, 103u}) states.push_back(r.pMenu->GetMenuState(id, MF_BYCOMMAND));
        r.highlight(100);
        return choose;
    };
    choose = 101;
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &wnd), 0) << "a grayed item is not chosen";
    EXPECT_EQ(states, (std::vector<UINT>{0, MF_GRAYED, MF_CHECKED, MF_GRAYED}));
    // Highlighting asks for the prompt; closing asks for the idle text.
    EXPECT_EQ(wnd.prompts, (std::vector<UINT>{100, AFX_IDS_IDLEMESSAGE}));

    wnd.enableB = TRUE;
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &wnd), 101);
    EXPECT_EQ(states[1], 0u);
    EXPECT_TRUE(wnd.ran.empty()) << "TPM_RETURNCMD answers the command instead of sending it";
    choose = 102;
    // Without TPM_RETURNCMD the call only reports success, and the chosen command goes to the
    // window, so the queue is pumped before ran is checked.
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, &wnd));
    AfxPumpMessages();
    EXPECT_EQ(wnd.ran, (std::vector<UINT>{102}));
}

TEST_F(UiTest, MenusFromResourcesAndTheirEditing)
{
    // Each entry gives flags, id, text and nested entries. Only the pop-up has children, and a
    // separator has id 0.
    AfxGetAppResources()->AddMenu({900, {{MF_POPUP, 0, "File", {{MF_STRING, 1, "Open", {}},
                                                                   {MF_SEPARATOR, 0, "", {}},
                                                                   {MF_STRING | MF_GRAYED, 2, "Close", {}}}}}});
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(900));
    // Nothing was registered under 901, so loading fails.
    EXPECT_FALSE(CMenu().LoadMenu(901));
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMenuItemCount(), 3u);
    EXPECT_EQ(file->GetMenuItemID(1), 0u);
    // A pop-up has no command id of its own and answers -1, unlike the separator above, which
    // answers 0.
    EXPECT_EQ(menu.GetMenuItemID(0), UINT(-1));
    EXPECT_EQ(menu.GetMenuState(2, MF_BYCOMMAND), MF_GRAYED) << "found inside the pop-up";
    // CheckMenuItem and EnableMenuItem return the state the item had before the call, so the first
    // call reports unchecked and the second reports the check mark just set. An unknown id gives
    // -1.
    EXPECT_EQ(file->CheckMenuItem(1, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(file->CheckMenuItem(1, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(file->EnableMenuItem(2, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(file->CheckMenuItem(77, MF_CHECKED), UINT(-1));
    // Makes the order New, Open, separator, Close, four items in all; deleting Open further down
    // leaves three.
    file->InsertMenu(0, MF_BYPOSITION | MF_STRING, 3, "New");
    // Found by command id, so the insertion above does not matter; position 2 would now be the
    // separator.
    file->ModifyMenu(2, MF_BYCOMMAND | MF_STRING, 2, "Close All");
    CString text;
    file->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(std::string(text.GetString()), "New");
    file->GetMenuString(2, text, MF_BYCOMMAND);
    EXPECT_EQ(std::string(text.GetString()), "Close All");
    EXPECT_TRUE(file->DeleteMenu(1, MF_BYCOMMAND));
    EXPECT_EQ(file->GetMenuItemCount(), 3u);
}

TEST_F(UiTest, StatusPromptIsTheResourceTextUpToItsLineBreak)
{
    // In a prompt resource the text before the line break is the status prompt and the text after
    // it the tool tip.
    AfxGetAppResources()->AddStrings({{4100, "Open a file\nOpen"}, {4101, "Plain"}});
    CWnd wnd;
    CString prompt;
    wnd.GetMessageString(4100, prompt);
    EXPECT_EQ(std::string(prompt.GetString()), "Open a file");
    wnd.GetMessageString(4101, prompt);
    EXPECT_EQ(std::string(prompt.GetString()), "Plain");
    // No such string exists. The prompt still holds "Plain" from the call before, so the function
    // has to clear it.
    wnd.GetMessageString(4102, prompt);
    EXPECT_TRUE(prompt.IsEmpty());
}

// ---- the list control ----------------------------------------------------------------------------------

class CListParent : public CWnd
{
public:
    std::vector<std::string> notes;
    void OnDblClk(NMHDR* hdr, LRESULT*)
    {
        // The common header is the first member of the larger notification structure, so the cast
        // gives access to the row. It is valid only for the codes the message map routes here.
        notes.push_back("dblclk " + std::to_string(reinterpret_cast<NMITEMACTIVATE*>(hdr)->iItem));
    }
    void OnChanged(NMHDR* hdr, LRESULT*)
    {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
        // The notification reports different kinds of state change; only those whose new state
        // includes the focus are noted.
        if (nm->uNewState & LVIS_FOCUSED) notes.push_back("focus " + std::to_string(nm->iItem));
    }
    DECLARE_MESSAGE_MAP()
};

// The id 5 must match the one the tests pass to the list's Create, or no notification reaches
// these handlers.
BEGIN_MESSAGE_MAP(CListParent, CWnd)
    ON_NOTIFY(NM_DBLCLK, 5, OnDblClk)
    ON_NOTIFY(LVN_ITEMCHANGED, 5, OnChanged)
END_MESSAGE_MAP()

// A subclassed list whose handler looks at the focus before and after the list's own handling.
class CWatchList : public CListCtrl
{
public:
    // Two entries for each key press: the focused row before and after the base class handled it.
    std::vector<int> seen;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        seen.push_back(GetNextItem(-1, LVNI_FOCUSED));
        CListCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
        seen.push_back(GetNextItem(-1, LVNI_FOCUSED));
    }
};

TEST_F(UiTest, ListControlInReportView)
{
    CListParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CWatchList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 300, 200), &parent, 5));
    EXPECT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 120), 0);
    EXPECT_EQ(list.InsertColumn(1, "Value", LVCFMT_RIGHT, 80), 1);
    EXPECT_EQ(list.GetColumnWidth(0), 120);
    EXPECT_EQ(list.InsertItem(0, "b"), 0);
    EXPECT_EQ(list.InsertItem(0, "a"), 0);
    // Inserting "a" at 0 moved "b" to row 1, so index 9 is beyond the two rows and is brought down
    // to 2. The rows are now a, b, c.
    EXPECT_EQ(list.InsertItem(9, "c"), 2) << "past the end appends";
    list.SetItemText(2, 1, "3");
    list.SetItemData(1, 0xBEEF);
    EXPECT_EQ(std::string(list.GetItemText(1, 0).GetString()), "b");
    EXPECT_EQ(std::string(list.GetItemText(2, 1).GetString()), "3");
    EXPECT_EQ(list.GetItemData(1), 0xBEEFu);
    // Adding rows does not give any of them the focus; -1 means none found.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), -1);

    // The first value is the new state and the second the mask of bits to change; bits outside the
    // mask stay as they were.
    list.SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 0);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_EQ(list.GetSelectedCount(), 1);

    // The cast is unchecked and relies on the list control being built on a QTreeWidget.
    QTreeWidget* tree = static_cast<QTreeWidget*>(list.GetWidget());
    QTest::keyClick(tree, Qt::Key_Down);
    // The Down key moves the focus from row 0 to row 1 inside the base class call, so the subclass
    // sees 0 before it and 1 after it.
    EXPECT_EQ(list.seen, (std::vector<int>{0, 1})) << "the handler runs around the list's own handling";
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);

    parent.notes.clear();
    // The rectangle is in viewport coordinates, so the click goes to the viewport and not to the
    // tree, whose origin would also include the header.
    QPoint row2 = tree->visualItemRect(tree->topLevelItem(2)).center();
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, row2);
    EXPECT_EQ(list.HitTest(CPoint(row2.x(), row2.y())), 2);
    ASSERT_FALSE(parent.notes.empty());
    EXPECT_EQ(parent.notes.back(), "dblclk 2");
    // The focus note comes from the press that is part of the double click. It may stand anywhere
    // in the list, while the double click itself has to be last.
    EXPECT_NE(std::find(parent.notes.begin(), parent.notes.end(), "focus 2"), parent.notes.end());

    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_FALSE(list.DeleteItem(5));
    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), -1);
}

TEST_F(UiTest, EnsureVisibleRightAfterRowsAreAddedLeavesTheRowInViewOnceTheScrollBarsHaveSettled)
{
    CListParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, CRect(0, 0, 300, 100), &parent, 5));
    // The column fills the list until the vertical scroll bar takes its room and
    // calls for the horizontal one, which takes a row's room in turn.
    CRect client;
    list.GetClientRect(&client);
    list.InsertColumn(0, "Text", LVCFMT_LEFT, client.Width());
    // Lets the layout settle with the column in place and no rows, so that the scroll bars appear
    // only because of the rows.
    AfxPumpMessages();
    for (int i = 0; i < 40; ++i) list.InsertItem(i, ("row " + std::to_string(i)).c_str());
    // FALSE does not accept a partly visible row. The call comes before the layout has reacted to
    // the new rows, so the position it picks must survive the scroll bars that appear in the pump
    // below.
    ASSERT_TRUE(list.EnsureVisible(39, FALSE));
    AfxPumpMessages();

    QTreeWidget* tree = static_cast<QTreeWidget*>(list.GetWidget());
    ASSERT_TRUE(tree->horizontalScrollBar()->isVisible()) << "both scroll bars came";
    QScrollBar* bar = tree->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    const QRect last = tree->visualItemRect(tree->topLevelItem(39));
    // QRect::bottom is the last row of pixels inside the rectangle, so it must be strictly less
    // than the viewport height for the whole row to fit.
    EXPECT_TRUE(last.top() >= 0 && last.bottom() < tree->viewport()->height())
        << "the whole row shows: " << last.top() << ".." << last.bottom() << " in " << tree->viewport()->height();
}

TEST_F(UiTest, ImageListCutsStripsAndMasksTheMaskColour)
{
    // Two 16 by 16 images side by side on white: a red square at 4..11 in the first, and a blue
    // one at 20..27, which is again 4..11 within the second.
    QImage strip(32, 16, QImage::Format_RGB32);
    strip.fill(Qt::white);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x) {
            strip.setPixel(x, y, qRgb(255, 0, 0));
            strip.setPixel(16 + x, y, qRgb(0, 0, 255));
        }
    CBitmap bitmap;
    ASSERT_TRUE(GdiBitmapFromImage(bitmap, strip));
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_MASK | ILC_COLOR4, 4, 1));
    EXPECT_EQ(images.Add(&bitmap, RGB(255, 255, 255)), 0);
    EXPECT_EQ(images.GetImageCount(), 2);
    // Add returns the index of the first image it added. The strip gives two images each time, so
    // the second call starts at 2.
    EXPECT_EQ(images.Add(&bitmap, RGB(255, 255, 255)), 2);
    EXPECT_EQ(qAlpha(images.GetImage(0)->pixel(0, 0)), 0) << "white is transparent";
    // Pixel (5, 5) of image 1 is (21, 5) in the strip, inside the blue square.
    EXPECT_EQ(images.GetImage(1)->pixel(5, 5) & 0xFFFFFF, 0x0000FFu);

    QImage target(40, 40, QImage::Format_RGB32);
    target.fill(Qt::green);
    CDC dc;
    // The context draws straight into target, which is declared first and so outlives it.
    dc.SetDevice(GdiCreateImageDevice(&target));
    EXPECT_TRUE(images.Draw(&dc, 0, CPoint(10, 10), ILD_TRANSPARENT));
    EXPECT_EQ(Pixel(target, 15, 15), 0xFF0000u);
    EXPECT_EQ(Pixel(target, 10, 10), 0x00FF00u) << "masked pixels leave the target";
    // The list holds four images, 0..3, so index 9 is refused.
    EXPECT_FALSE(images.Draw(&dc, 9, CPoint(0, 0), ILD_NORMAL));

    // The context's clipping holds for the images too: a simple rectangle and a complex region.
    target.fill(Qt::green);
    dc.IntersectClipRect(0, 0, 18, 40); // the red square lands on 14..21
    EXPECT_TRUE(images.Draw(&dc, 0, CPoint(10, 10), ILD_TRANSPARENT));
    EXPECT_EQ(Pixel(target, 17, 15), 0xFF0000u);
    // The right edge of a clip rectangle is exclusive: column 17 is the last one drawn.
    EXPECT_EQ(Pixel(target, 18, 15), 0x00FF00u) << "outside the clip";
    // A null region lifts the clipping altogether.
    dc.SelectClipRgn(nullptr);
    CRgn left, right;
    left.CreateRectRgn(0, 0, 16, 40);
    right.CreateRectRgn(20, 0, 40, 16);
    // The union is x 0..15 at full height plus x 20..39 for y 0..15. Its bounding box is the whole
    // image, so clipping to the box alone would draw too much. All four points checked below lie
    // in the red square at 14..21, so only the region can decide which of them turn red.
    left.CombineRgn(&left, &right, RGN_OR);
    dc.SelectClipRgn(&left);
    target.fill(Qt::green);
    EXPECT_TRUE(images.Draw(&dc, 0, CPoint(10, 10), ILD_TRANSPARENT));
    EXPECT_EQ(Pixel(target, 15, 15), 0xFF0000u);
    EXPECT_EQ(Pixel(target, 17, 17), 0x00FF00u) << "in the region's bounding box, outside the region";
    EXPECT_EQ(Pixel(target, 21, 15), 0xFF0000u);
    EXPECT_EQ(Pixel(target, 21, 17), 0x00FF00u);
    dc.SelectClipRgn(nullptr);

    CImageList wide;
    // Each image needs 64 pixels of width and the strip has 32, so not even one can be cut.
    wide.Create(64, 16, ILC_MASK, 1, 1);
    EXPECT_EQ(wide.Add(&bitmap, RGB(255, 255, 255)), -1) << "a strip narrower than one image";
}

// ---- dialogs, sheets and message boxes -------------------------------------------------------------------

void AddDialogTemplates()
{
    // The resources are registered for the whole process and several tests call this, so each
    // template is added only once.
    static bool done = false;
    if (done) return;
    done = true;
    DialogResource d;
    d.nID = 300;
    d.style = WS_POPUP | WS_CAPTION;
    d.cx = 200;
    d.cy = 100;
    d.caption = "Name";
    // Positions and sizes are in dialog units, not pixels. The ids 1000 and 1001 are the ones the
    // dialogs below bind in DoDataExchange.
    d.items = {{"STATIC", "Name:", 0xFFFF, 10, 12, 40, 8, WS_VISIBLE, 0},
               {"EDIT", "", 1000, 60, 10, 100, 12, WS_VISIBLE | WS_TABSTOP, 0},
               {"EDIT", "", 1001, 60, 30, 100, 12, WS_VISIBLE | WS_TABSTOP, 0},
               {"BUTTON", "OK", IDOK, 40, 70, 50, 14, WS_VISIBLE | BS_DEFPUSHBUTTON, 0},
               {"BUTTON", "Cancel", IDCANCEL, 100, 70, 50, 14, WS_VISIBLE, 0}};
    AfxGetAppResources()->AddDialog(d);
    DialogResource withList;
    withList.nID = 303;
    withList.style = WS_POPUP | WS_CAPTION;
    withList.cx = 200;
    withList.cy = 120;
    withList.items = {{"SysListView32", "", 1200, 5, 5, 150, 80, WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, 0},
                      {"BUTTON", "Add", 1201, 160, 5, 35, 14, WS_VISIBLE, 0}};
    AfxGetAppResources()->AddDialog(withList);
    DialogResource p1;
    p1.nID = 301;
    p1.style = WS_CHILD;
    p1.cx = 150;
    p1.cy = 80;
    p1.caption = "First";
    p1.items = {{"BUTTON", "Check", 1100, 10, 10, 80, 10, WS_VISIBLE | BS_AUTOCHECKBOX, 0}};
    AfxGetAppResources()->AddDialog(p1);
    DialogResource p2 = p1;
    p2.nID = 302;
    p2.caption = "Second";
    // Everything else is copied from the first page. The extra height makes this the largest page,
    // the one the sheet has to fit.
    p2.cy = 120;
    AfxGetAppResources()->AddDialog(p2);
}

class CNameDlg : public CDialog
{
public:
    CNameDlg() : CDialog(300) {}
    // The same two lines serve both directions: members to controls when the dialog opens,
    // controls back to members when it is confirmed. A number that cannot be read stops the way
    // back.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1000, name);
        DDX_Text(pDX, 1001, count);
    }
    CString name = "initial";
    int count = 3;
};

TEST_F(UiTest, ModalDialogFromATemplateInDialogUnitsExchangesData)
{
    AddDialogTemplates();
    CScriptedModalHook hook;
    CRect editRect, expected;
    std::string shownName;
    // Runs while the dialog is open; the value returned acts like the button that ends it.
    hook.onDialog = [&](CDialog* dlg) -> INT_PTR {
        CWnd* edit = dlg->GetDlgItem(1000);
        EXPECT_NE(edit, nullptr);
        // A fatal gtest assertion works only in functions returning void, so the lambda checks for
        // null itself before it uses the pointer.
        if (!edit) return IDCANCEL;
        edit->GetWindowRect(&editRect);
        dlg->ScreenToClient(&editRect);
        // The template's 60, 10, 100, 12 written as edges. With base units of 6 by 13 a horizontal
        // unit is 6/4 pixel and a vertical one 13/8, so the left edge 60 maps to 90 and the right
        // edge 160 to 240.
        expected = CRect(60, 10, 160, 22);
        dlg->MapDialogRect(&expected);
        CString s;
        dlg->GetDlgItemText(1000, s);
        shownName = s.GetString();
        dlg->SetDlgItemText(1000, "typed");
        dlg->SetDlgItemText(1001, "42");
        return IDOK;
    };
    CNameDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(editRect, expected);
    EXPECT_EQ(dlg.GetDialogBaseUnits(), CSize(6, 13)) << dlg.GetDialogBaseUnits().cx;
    EXPECT_EQ(shownName, "initial");
    // The typed text reaches the member only because the dialog ended with IDOK.
    EXPECT_EQ(std::string(dlg.name.GetString()), "typed");
    EXPECT_EQ(dlg.count, 42);
    EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

class CListDlg : public CDialog
{
public:
    CListDlg() : CDialog(303) {}
    // The first exchange attaches the member to the control the template created; from then on the
    // control's events go through CWatchList.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 1200, list); }
    BOOL OnInitDialog() override
    {
        // Must come first: the base class runs the exchange that gives list its window, and the
        // calls below need that window.
        CDialog::OnInitDialog();
        list.InsertColumn(0, "Item", LVCFMT_LEFT, 100);
        list.InsertItem(0, "one");
        list.InsertItem(1, "two");
        list.SetItemState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        return TRUE;
    }
    void OnAdd() { list.InsertItem(list.GetItemCount(), "added"); }
    CWatchList list;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CListDlg, CDialog)
    ON_BN_CLICKED(1201, OnAdd)
END_MESSAGE_MAP()

TEST_F(UiTest, DialogMembersTakeOverTemplateControlsAndButtonsNotifyTheDialog)
{
    AddDialogTemplates();
    CScriptedModalHook hook;
    hook.onDialog = [](CDialog* dlg) -> INT_PTR {
        // The hook passes the base type. Only a CListDlg is run while this callback is set, so the
        // downcast holds.
        auto* d = static_cast<CListDlg*>(dlg);
        EXPECT_EQ(d->GetDlgItem(1200), &d->list) << "the member handles the template's list";
        QTest::keyClick(d->list.GetWidget(), Qt::Key_Down);
        QTest::mouseClick(d->GetDlgItem(1201)->GetWidget(), Qt::LeftButton);
        return IDOK;
    };
    CListDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Filled by CWatchList::OnKeyDown, which proves that keys pressed in the template's own
    // control reach the member.
    EXPECT_EQ(dlg.list.seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(dlg.list.GetSafeHwnd(), nullptr) << "gone with the dialog";
}

// An edit that chooses its own colours through the reflected colour message.
class CColorEdit : public CEdit
{
public:
    // The brush is a member because the handle returned by CtlColor is used after that call
    // returns; a local brush would be gone by then.
    CColorEdit() { m_brush.CreateSolidBrush(RGB(255, 255, 0)); }
    // The parent's request for control colours is reflected back to the edit itself. The brush
    // fills the background, and the background colour set on the context matches it, so text is
    // not drawn on patches of another colour.
    HBRUSH CtlColor(CDC* pDC, UINT)
    {
        pDC->SetTextColor(RGB(255, 0, 0));
        pDC->SetBkColor(RGB(255, 255, 0));
        return static_cast<HBRUSH>(m_brush.GetSafeHandle());
    }
    CBrush m_brush;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CEnablingDlg : public CDialog
{
public:
    CEnablingDlg() : CDialog(300) {}
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 1001, colored); }
    void OnUpdateName(CCmdUI* p) { p->Enable(FALSE); }
    CColorEdit colored;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEnablingDlg, CDialog)
    ON_UPDATE_COMMAND_UI(1000, OnUpdateName)
END_MESSAGE_MAP()

TEST_F(UiTest, ControlsTakeReflectedColoursAndDialogControlsFollowUpdateHandlers)
{
    AddDialogTemplates();
    CScriptedModalHook hook;
    hook.onDialog = [](CDialog* dlg) -> INT_PTR {
        auto* d = static_cast<CEnablingDlg*>(dlg);
        QImage shown = d->colored.GetWidget()->grab().toImage();
        // The edit is empty, so its centre shows background and not text.
        EXPECT_EQ(shown.pixel(shown.width() / 2, shown.height() / 2) & 0xFFFFFF, 0xFFFF00u) << "the edit's own brush";
        // FALSE leaves controls without an update handler alone. Control 1000 has one that
        // disables it; OK has none and stays enabled.
        d->UpdateDialogControls(d, FALSE);
        EXPECT_FALSE(d->GetDlgItem(1000)->IsWindowEnabled());
        EXPECT_TRUE(d->GetDlgItem(IDOK)->IsWindowEnabled()) << "no handler, not disabled when not asked to";
        return IDCANCEL;
    };
    CEnablingDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(UiTest, RefusedDataKeepsTheDialogOpenUntilTheUserCancels)
{
    AddDialogTemplates();
    CScriptedModalHook hook;
    int rounds = 0;
    // Called again as long as the dialog stays open. In round one IDOK starts the exchange, which
    // fails on the text for the integer field; in round two IDCANCEL ends the dialog without an
    // exchange.
    hook.onDialog = [&](CDialog* dlg) -> INT_PTR {
        ++rounds;
        dlg->SetDlgItemText(1001, "not a number");
        return rounds == 1 ? IDOK : IDCANCEL;
    };
    CNameDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(dlg.count, 3) << "the refused value is not taken";
    // One box for the refused OK and none for the cancel, since cancelling reads no controls.
    ASSERT_EQ(hook.messageBoxes.size(), 1u);
    EXPECT_EQ(hook.messageBoxes[0].text, "Please enter an integer.");
}

TEST_F(UiTest, EscapeCancelsAndEnterConfirmsAModalDialog)
{
    AddDialogTemplates();
    CScriptedModalHook hook;
    // Captured by reference, so the same callback presses Escape in the first dialog and Return in
    // the second.
    Qt::Key key = Qt::Key_Escape;
    hook.onDialog = [&](CDialog* dlg) -> INT_PTR {
        dlg->SetDlgItemText(1001, "5");
        // The key goes to an edit inside the dialog, not to the dialog, so it has to find its way
        // up from the control.
        QTest::keyClick(dlg->GetDlgItem(1000)->GetWidget(), key);
        EXPECT_TRUE(dlg->IsModalEnded());
        // The key has already ended the dialog, so DoModal reports IDCANCEL or IDOK from the key
        // and not this value.
        return 0;
    };
    CNameDlg cancelled;
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.count, 3);
    key = Qt::Key_Return;
    CNameDlg confirmed;
    EXPECT_EQ(confirmed.DoModal(), IDOK);
    EXPECT_EQ(confirmed.count, 5);
}

TEST_F(UiTest, MessageBoxesGoThroughTheHookWithTheApplicationTitle)
{
    AfxSetAppTitle("Quilma");
    CScriptedModalHook hook;
    hook.onMessageBox = [](const CScriptedModalHook::MessageBoxRecord& r) {
        // The mask removes the icon bits, so the comparison sees only which set of buttons was
        // asked for.
        return (r.nType & MB_TYPEMASK) == MB_YESNOCANCEL ? IDNO : IDOK;
    };
    EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    CWnd wnd;
    EXPECT_EQ(wnd.MessageBox("Done.", "Export", MB_OK), IDOK);
    ASSERT_EQ(hook.messageBoxes.size(), 2u);
    EXPECT_EQ(hook.messageBoxes[0].caption, "Quilma");
    EXPECT_EQ(hook.messageBoxes[0].nType, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(hook.messageBoxes[1].caption, "Export");
    // The title is shared by the whole process, so it is emptied again for the tests that follow.
    AfxSetAppTitle("");
}

class CTestPage : public CPropertyPage
{
public:
    // The log belongs to the test and is shared by both pages, so their calls appear in one
    // sequence. It must outlive the pages.
    CTestPage(UINT id, std::vector<std::string>* log) : CPropertyPage(id), m_log(log) {}
    BOOL OnSetActive() override
    {
        m_log->push_back("set " + std::string(GetCaption().GetString()));
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        m_log->push_back("kill " + std::string(GetCaption().GetString()));
        // Refuses as many times as refuse says. With 1, the first call sees 1 and refuses, the
        // next sees 0 and agrees; the counter then goes on below zero, which still means agree.
        return refuse-- > 0 ? FALSE : TRUE;
    }
    void OnOK() override { m_log->push_back("ok " + std::string(GetCaption().GetString())); }
    int refuse = 0;

private:
    std::vector<std::string>* m_log;
};

TEST_F(UiTest, PropertySheetFromPageTemplates)
{
    AddDialogTemplates();
    std::vector<std::string> log;
    // Declared before the sheet, which is given their addresses, so the pages outlive it.
    CTestPage first(301, &log), second(302, &log);
    first.refuse = 1;
    CPropertySheet sheet("Options");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    CScriptedModalHook hook;
    hook.onSheet = [&](CPropertySheet* s) -> INT_PTR {
        EXPECT_EQ(s->GetActivePage(), &first);
        EXPECT_FALSE(s->SetActivePage(1)) << "the page refused to let go";
        EXPECT_TRUE(s->SetActivePage(1));
        EXPECT_EQ(s->GetActivePage(), &second);
        // The sheet is as large as its largest page.
        CRect page;
        second.GetWindowRect(&page);
        // The second page is 120 units high against 80 for the first, so it gets exactly the size
        // its template asks for.
        EXPECT_EQ(page.Size(), second.GetPageSize());
        second.SetModified();
        return IDOK;
    };
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // The first "kill First" is the refused switch and the second the one that went through. IDOK
    // then asks only the active page to let go, but calls OnOK on both pages in the order they
    // were added.
    EXPECT_EQ(log, (std::vector<std::string>{"set First", "kill First", "kill First", "set Second", "kill Second",
                                             "ok First", "ok Second"}));
    EXPECT_EQ(first.GetSafeHwnd(), nullptr);
    EXPECT_EQ(sheet.GetSafeHwnd(), nullptr);
}

// ---- the printer device ------------------------------------------------------------------------------------

TEST_F(UiTest, PrinterDeviceWritesPagesToPdf)
{
    std::filesystem::path pdf =
        std::filesystem::temp_directory_path() / ("uitest-" + std::to_string(::getpid()) + ".pdf");
    CPrinterDC dc;
    ASSERT_TRUE(dc.CreatePrinter(nullptr, pdf.c_str(), 300));
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_TRUE(dc.IsPrinting());
    dc.Rectangle(0, 0, 10, 10); // before the document: draws nowhere, harmlessly
    ASSERT_GT(dc.StartDoc("test"), 0);
    // A document is already open, so the second start is refused, and the first one carries on
    // undisturbed.
    EXPECT_EQ(dc.StartDoc("again"), SP_ERROR);
    ASSERT_GT(dc.StartPage(), 0);
    dc.Rectangle(100, 100, 600, 400);
    dc.TextOut(120, 120, "Page one");
    EXPECT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.StartPage(), 0);
    dc.TextOut(120, 120, "Page two");
    EXPECT_GT(dc.EndPage(), 0);
    EXPECT_GT(dc.EndDoc(), 0);
    EXPECT_EQ(dc.GetPageCount(), 2);
    // Read only after EndDoc, when the document has been finished and written out.
    std::ifstream in(pdf, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    std::string bytes = content.str();
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the file's opening signature.
    EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
    std::size_t pages = 0;
    // The line break in the pattern keeps the page tree node, whose type is /Pages, out of the
    // count.
    for (std::size_t at = bytes.find("/Type /Page\n"); at != std::string::npos; at = bytes.find("/Type /Page\n", at + 1)) ++pages;
    EXPECT_EQ(pages, 2u);
    std::filesystem::remove(pdf);
}

TEST_F(UiTest, APrintThatCannotBeWrittenIsAnError)
{
    // The first path can be opened but each write to it fails for lack of space; the second cannot
    // even be created because its folder does not exist.
    for (const char* output : {"/dev/full", "/nonexistent-folder/out.pdf"}) {
        SCOPED_TRACE(output);
        CPrinterDC dc;
        if (!dc.CreatePrinter(nullptr, output, 300)) continue; // refused at once: fine too
        int started = dc.StartDoc("test");
        // The error may show when the printer is created, when the document starts or when it
        // ends. The first two end this round early; if both passed, EndDoc is the last chance to
        // report it and must do so.
        if (started == SP_ERROR) continue;
        ASSERT_GT(dc.StartPage(), 0);
        dc.TextOut(120, 120, "Lost");
        // Its result is left unchecked because the page may still be buffered at this point, so
        // only EndDoc has to know.
        dc.EndPage();
        EXPECT_EQ(dc.EndDoc(), SP_ERROR) << "the file was never written";
    }
}

} // namespace
