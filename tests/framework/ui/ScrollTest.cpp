// Window scroll bars and the scrolling view.
#include "framework/gdi/CDC.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CScrollView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

namespace {

// Checks a scrolling view from its scroll range through to the pixels it draws. The test builds a
// frame whose create context names CBigView, which sets its sizes in OnInitialUpdate, and then
// sends it scroll messages. Each step starts from the position the previous one left, so their
// order matters.
void EnsureScrollApp()
{
    // Static, because QApplication keeps references to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    // The platform is chosen when the application object is built, so this has to come first; a
    // value set from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

class CBigView : public CScrollView
{
    DECLARE_DYNCREATE(CBigView)
public:
    void OnInitialUpdate() override
    {
        SetScrollSizes(MM_TEXT, CSize(1000, 800), CSize(100, 100), CSize(10, 10));
        CScrollView::OnInitialUpdate();
    }
    // A red mark at logical (0, 250).
    void OnDraw(CDC* pDC) override { pDC->FillSolidRect(0, 250, 50, 10, RGB(255, 0, 0)); }
};

IMPLEMENT_DYNCREATE(CBigView, CScrollView)

class CPlainDoc : public CDocument
{
public:
    // The document lives on the test's stack and must not be deleted when its last view closes.
    CPlainDoc() { m_bAutoDelete = FALSE; }
};

TEST(Scrolling, ViewScrollsItsContentThroughTheScrollBars)
{
    EnsureScrollApp();
    CPlainDoc doc;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CBigView);
    context.m_pCurrentDoc = &doc;
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "scroll", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 300), nullptr, nullptr, 0,
                              &context));
    frame->ShowWindow(SW_SHOW);
    auto* view = static_cast<CBigView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->OnInitialUpdate();

    CRect client;
    view->GetClientRect(&client);
    SCROLLINFO si;
    ASSERT_TRUE(view->GetScrollInfo(SB_VERT, &si));
    // The range is inclusive and starts at 0, so a height of 800 ends at 799.
    EXPECT_EQ(si.nMax, 799);
    EXPECT_EQ(int(si.nPage), client.Height());
    EXPECT_LT(client.Width(), 300) << "the vertical bar takes its width from the client area";

    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    // A page is 100 and a line is 10, as CBigView set them: 0 to 100, then 110 and 120.
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 100));
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(view->GetScrollPos(SB_VERT), 120);
    view->UpdateWindow();
    QImage shown = view->GetWidget()->grab().toImage();
    // The mark covers logical rows 250 to 259, now 130 to 139, so row 135 is red. Row 255 would be
    // red had the content not moved.
    EXPECT_EQ(shown.pixel(10, 135) & 0xFFFFFF, 0xFF0000u) << "logical 250 shows at 250 - 120";
    EXPECT_NE(shown.pixel(10, 255) & 0xFFFFFF, 0xFF0000u);

    view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    // The last position still fills the client area, so it is the total height less the visible
    // height.
    EXPECT_EQ(view->GetScrollPos(SB_VERT), 800 - client.Height());
    view->ScrollToPosition(CPoint(-5, 9999));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 800 - client.Height())) << "held within the limits";

    // A total that fits needs no bars.
    view->SetScrollSizes(MM_TEXT, CSize(50, 50));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    QScrollBar* bar = nullptr;
    for (QScrollBar* b : view->GetWidget()->findChildren<QScrollBar*>())
        if (b->orientation() == Qt::Vertical) bar = b;
    ASSERT_NE(bar, nullptr);
    // The bar's widget still exists; it is merely hidden.
    EXPECT_TRUE(bar->isHidden());
    frame->DestroyWindow();
}

} // namespace
