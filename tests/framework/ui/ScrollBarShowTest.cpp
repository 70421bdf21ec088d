// A window's own scroll bars shown for the first time from its first size
// message sit along its edges, and the client area shrinks by them.
#include "framework/ui/CWnd.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

namespace {

void EnsureShowApp()
{
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// Shows its bars at its first size, as a control that measures itself then does.
class CSizedWnd : public CWnd
{
public:
    void OnSize(UINT nType, int cx, int cy) override
    {
        CWnd::OnSize(nType, cx, cy);
        if (!shown) {
            shown = true;
            ShowScrollBar(SB_BOTH, TRUE);
        }
    }
    bool shown = false;
};

TEST(ScrollBarShow, BarsShownAtTheFirstSizeAreLaidOutAlongTheEdges)
{
    EnsureShowApp();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    CSizedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "bars", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 130), &parent, 1));
    QApplication::processEvents();
    ASSERT_TRUE(wnd.shown);
    QScrollBar* v = nullptr;
    QScrollBar* h = nullptr;
    for (QScrollBar* b : wnd.GetWidget()->findChildren<QScrollBar*>())
        (b->orientation() == Qt::Vertical ? v : h) = b;
    ASSERT_NE(v, nullptr);
    ASSERT_NE(h, nullptr);
    const int w = wnd.GetWidget()->width();
    const int ht = wnd.GetWidget()->height();
    EXPECT_EQ(v->geometry(), QRect(w - v->width(), 0, v->width(), ht - h->height()));
    EXPECT_EQ(h->geometry(), QRect(0, ht - h->height(), w - v->width(), h->height()));
    CRect client;
    wnd.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, w - v->width(), ht - h->height()));
    wnd.DestroyWindow();
    parent.DestroyWindow();
}

} // namespace
