// Docking: the frame's dock bars, bars docked in rows along the edges, the
// view getting the rest, floating mini frames, toggling and dragging.
#include "tests/framework/ui/UiTestApp.h"
#include "framework/ui/CDockBar.h"
#include "framework/ui/CDockContext.h"
#include "framework/ui/CMiniDockFrameWnd.h"
#include "framework/ui/CToolBar.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/Resources.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// A resizable panel: its thickness across the edge it docks on.
class CPanelBar : public CControlBar
{
public:
    BOOL Create(CWnd* parent, DWORD style, UINT id)
    {
        m_dwBarStyle = style & CBRS_ALL;
        return CWnd::Create("Panel", nullptr, WS_CHILD | (style & WS_VISIBLE), CRect(0, 0, 0, 0), parent, id);
    }
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override
    {
        if (bStretch) return bHorz ? CSize(32767, 50) : CSize(80, 32767);
        return bHorz ? CSize(length, 50) : CSize(80, length);
    }
    CSize CalcDynamicLayout(int, DWORD dwMode) override
    {
        if (dwMode & LM_MRUWIDTH) return CSize(120, 60);
        return CalcFixedLayout(FALSE, (dwMode & LM_HORZ) != 0);
    }
    int length = 150;
};

CRect WindowRectIn(CWnd* w, CWnd* in)
{
    CRect r;
    w->GetWindowRect(&r);
    in->ScreenToClient(&r);
    return r;
}

struct DockedFrame
{
    CFrameWnd* frame = new CFrameWnd;
    CToolBar tools;
    CPanelBar left;
    CPanelBar bottom;
    CStatusBar status;
    CWnd view;

    DockedFrame()
    {
        frame->Create(nullptr, "docking", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 400));
        view.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), frame, AFX_IDW_PANE_FIRST);
        status.Create(frame);
        frame->EnableDocking(CBRS_ALIGN_ANY);
        tools.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP);
        const UINT ids[] = {1, 2, 0, 3};
        tools.SetButtons(ids, 4);
        tools.EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&tools);
        left.Create(frame, WS_VISIBLE | CBRS_LEFT, 105);
        left.EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&left, AFX_IDW_DOCKBAR_LEFT);
        bottom.Create(frame, WS_VISIBLE | CBRS_BOTTOM, 104);
        bottom.EnableDocking(CBRS_ALIGN_ANY);
        frame->DockControlBar(&bottom);
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
    }
    ~DockedFrame() { frame->DestroyWindow(); }
    CDockBar* Dock(UINT id) { return dynamic_cast<CDockBar*>(frame->GetControlBar(id)); }
};

} // namespace

TEST(Docking, BarsDockAlongTheEdgesAndTheViewGetsTheRest)
{
    EnsureApp();
    CWinApp app("Docking");
    DockedFrame f;
    for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT, AFX_IDW_DOCKBAR_BOTTOM})
        ASSERT_NE(f.Dock(id), nullptr) << id;
    EXPECT_EQ(f.tools.m_pDockBar, f.Dock(AFX_IDW_DOCKBAR_TOP));
    EXPECT_EQ(f.left.m_pDockBar, f.Dock(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(f.bottom.m_pDockBar, f.Dock(AFX_IDW_DOCKBAR_BOTTOM));
    EXPECT_EQ(f.tools.GetParent(), f.Dock(AFX_IDW_DOCKBAR_TOP));
    EXPECT_EQ(f.left.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_LEFT);

    CRect client;
    f.frame->GetClientRect(&client);
    const int toolHeight = 26;
    // The status bar was made first: it keeps the outermost place at the bottom.
    CRect status = WindowRectIn(&f.status, f.frame);
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(WindowRectIn(f.Dock(AFX_IDW_DOCKBAR_TOP), f.frame), CRect(0, 0, client.right, toolHeight));
    EXPECT_EQ(WindowRectIn(&f.tools, f.frame).TopLeft(), CPoint(0, 0));
    CRect bottomDock = WindowRectIn(f.Dock(AFX_IDW_DOCKBAR_BOTTOM), f.frame);
    EXPECT_EQ(bottomDock, CRect(0, status.top - 50, client.right, status.top));
    EXPECT_EQ(WindowRectIn(f.Dock(AFX_IDW_DOCKBAR_LEFT), f.frame), CRect(0, toolHeight, 80, bottomDock.top));
    EXPECT_EQ(WindowRectIn(f.Dock(AFX_IDW_DOCKBAR_RIGHT), f.frame).Width(), 0);
    EXPECT_EQ(WindowRectIn(&f.view, f.frame), CRect(80, toolHeight, client.right, bottomDock.top));

    // Hiding a docked bar from the View menu gives its room back.
    f.frame->OnBarCheck(105);
    EXPECT_FALSE(f.left.IsVisible());
    EXPECT_EQ(WindowRectIn(&f.view, f.frame).left, 0);
    CCmdUIState state;
    state.m_nID = 105;
    state.DoUpdate(f.frame, TRUE);
    EXPECT_EQ(state.m_nCheck, 0);
    f.frame->OnBarCheck(105);
    EXPECT_EQ(WindowRectIn(&f.view, f.frame).left, 80);
}

TEST(Docking, RowsKeepGapsAndWrapWhatDoesNotFit)
{
    EnsureApp();
    CWinApp app("Docking");
    DockedFrame f;
    CDockBar* top = f.Dock(AFX_IDW_DOCKBAR_TOP);
    // A second bar dropped beside the toolbar shares its row, keeping the gap before it.
    CPanelBar second;
    second.Create(f.frame, WS_VISIBLE | CBRS_TOP, 300);
    second.EnableDocking(CBRS_ALIGN_ANY);
    CRect topRect;
    top->GetWindowRect(&topRect);
    CRect drop(topRect.left + 200, topRect.top, topRect.left + 350, topRect.top + 50);
    f.frame->DockControlBar(&second, AFX_IDW_DOCKBAR_TOP, &drop);
    EXPECT_EQ(second.m_pDockBar, top);
    EXPECT_EQ(top->GetDockedCount(), 2);
    EXPECT_EQ(WindowRectIn(&second, top), CRect(200, 0, 350, 50));
    EXPECT_EQ(WindowRectIn(top, f.frame).Height(), 50);

    // Too long for the row: moved back to fit, never before the bar ahead of it.
    second.length = 560;
    f.frame->RecalcLayout();
    CRect client;
    f.frame->GetClientRect(&client);
    CRect toolsRect = WindowRectIn(&f.tools, top);
    EXPECT_EQ(WindowRectIn(&second, top).left, std::max<int>(client.Width() - 560, toolsRect.right));
    // A bar that would start past the end wraps into a row of its own.
    CPanelBar third;
    third.Create(f.frame, WS_VISIBLE | CBRS_TOP, 301);
    third.EnableDocking(CBRS_ALIGN_ANY);
    third.length = 100;
    CRect beyond(topRect.left + 590, topRect.top, topRect.left + 690, topRect.top + 50);
    f.frame->DockControlBar(&third, AFX_IDW_DOCKBAR_TOP, &beyond);
    EXPECT_EQ(top->GetDockedCount(), 3);
    EXPECT_EQ(WindowRectIn(&third, top), CRect(0, 50, 100, 100));
    EXPECT_EQ(WindowRectIn(top, f.frame).Height(), 100);
}

TEST(Docking, FloatingToggleAndDrag)
{
    EnsureApp();
    CWinApp app("Docking");
    DockedFrame f;
    CRect before = WindowRectIn(&f.left, f.frame);
    // A double click floats the bar in a mini frame of its own, lying along its top.
    QTest::mouseDClick(f.left.GetWidget(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(f.left.IsFloating());
    auto* mini = dynamic_cast<CMiniDockFrameWnd*>(f.left.m_pDockBar->GetParent());
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->IsWindowVisible());
    EXPECT_TRUE(f.left.GetBarStyle() & CBRS_FLOATING);
    CRect inside;
    mini->GetClientRect(&inside);
    EXPECT_EQ(inside.Size(), CSize(150, 50));
    EXPECT_EQ(WindowRectIn(&f.view, f.frame).left, 0);
    EXPECT_EQ(f.frame->GetControlBar(105), &f.left);

    // Closing the mini frame hides the bar; showing it shows the frame again.
    mini->SendMessage(WM_CLOSE);
    EXPECT_FALSE(f.left.IsVisible());
    EXPECT_FALSE(mini->IsWindowVisible());
    f.frame->ShowControlBar(&f.left, TRUE, FALSE);
    EXPECT_TRUE(mini->IsWindowVisible());

    // A second double click docks it where it was.
    QTest::mouseDClick(f.left.GetWidget(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(f.left.IsFloating());
    EXPECT_EQ(f.left.m_pDockBar, f.Dock(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(WindowRectIn(&f.left, f.frame), before);

    // Dragged onto the right edge it docks there; dropped in the middle it floats.
    CRect frameRect;
    f.frame->GetWindowRect(&frameRect);
    CDockContext* context = f.left.m_pDockContext;
    ASSERT_NE(context, nullptr);
    CRect leftScreen;
    f.left.GetWindowRect(&leftScreen);
    CPoint grab = leftScreen.TopLeft() + CPoint(5, 5);
    context->StartDrag(grab);
    CRect rightDock;
    f.Dock(AFX_IDW_DOCKBAR_RIGHT)->GetWindowRect(&rightDock);
    CPoint there(rightDock.left - 2 + 5, grab.y);
    context->Move(there);
    context->EndDrag(there, FALSE);
    EXPECT_EQ(f.left.m_pDockBar, f.Dock(AFX_IDW_DOCKBAR_RIGHT));
    EXPECT_EQ(WindowRectIn(&f.view, f.frame).right, WindowRectIn(f.Dock(AFX_IDW_DOCKBAR_RIGHT), f.frame).left);
    f.left.GetWindowRect(&leftScreen);
    context->StartDrag(leftScreen.TopLeft());
    // (the middle of the frame: the bar would lie along an edge 150 by 50, meeting no dock bar)
    context->EndDrag(frameRect.CenterPoint(), FALSE);
    EXPECT_TRUE(f.left.IsFloating());
    // Ctrl keeps a bar from docking even over a dock bar.
    f.left.GetWindowRect(&leftScreen);
    context->StartDrag(leftScreen.TopLeft());
    CRect topDock;
    f.Dock(AFX_IDW_DOCKBAR_TOP)->GetWindowRect(&topDock);
    context->EndDrag(topDock.TopLeft(), TRUE);
    EXPECT_TRUE(f.left.IsFloating());
    // Without Ctrl, over the top edge it docks there, lying along it.
    f.left.GetWindowRect(&leftScreen);
    context->StartDrag(leftScreen.TopLeft());
    context->EndDrag(topDock.TopLeft() + CPoint(200, 0), FALSE);
    EXPECT_EQ(f.left.m_pDockBar, f.Dock(AFX_IDW_DOCKBAR_TOP));
    EXPECT_EQ(WindowRectIn(&f.left, f.Dock(AFX_IDW_DOCKBAR_TOP)), CRect(200, 0, 350, 50));
}

TEST(Docking, AToolBarDockedAtASideStandsUpright)
{
    EnsureApp();
    CWinApp app("Docking");
    DockedFrame f;
    f.frame->DockControlBar(&f.tools, AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(f.tools.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_RIGHT);
    EXPECT_TRUE(f.tools.GetToolBarCtrl().IsVertical());
    CRect r = WindowRectIn(&f.tools, f.Dock(AFX_IDW_DOCKBAR_RIGHT));
    // Three buttons and a separator down a column, between the borders.
    EXPECT_EQ(r.Size(), CSize(23 + 4, 2 + 3 * 22 + 8 + 2));
    CRect third;
    f.tools.GetItemRect(3, &third);
    EXPECT_EQ(third, CRect(2, 2 + 2 * 22 + 8, 25, 2 + 3 * 22 + 8));
    EXPECT_EQ(WindowRectIn(f.Dock(AFX_IDW_DOCKBAR_TOP), f.frame).Height(), 0);
    // With a gripper the buttons move along to make room for it.
    f.frame->DockControlBar(&f.tools, AFX_IDW_DOCKBAR_TOP);
    f.tools.SetBarStyle(f.tools.GetBarStyle() | CBRS_GRIPPER);
    f.frame->RecalcLayout();
    CRect first;
    f.tools.GetItemRect(0, &first);
    EXPECT_EQ(first.left, 2 + 7); // the left border, then the gripper
}

namespace {

class CToolBarWithCloseBox : public CPanelBar
{
public:
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override
    {
        if (point.x >= 20 || point.y >= 20) return -1;
        if (pTI) {
            pTI->hwnd = m_hWnd;
            pTI->uId = 0x7001;
            pTI->rect = CRect(0, 0, 20, 20);
            pTI->lpszText = LPSTR_TEXTCALLBACK;
        }
        return 0x7001;
    }
};

} // namespace

TEST(Docking, ToolsOfABarShowTheirPromptAndTip)
{
    EnsureApp();
    AfxGetAppResources()->AddStrings({{0x7001, "Hides the docked window\nHide docked window"}});
    CWinApp app("Docking");
    DockedFrame f;
    const UINT indicators[] = {ID_SEPARATOR};
    f.status.SetIndicators(indicators, 1);
    CToolBarWithCloseBox bar;
    bar.Create(f.frame, WS_VISIBLE | CBRS_LEFT | CBRS_TOOLTIPS | CBRS_FLYBY, 400);
    bar.EnableDocking(CBRS_ALIGN_ANY);
    f.frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    QWidget* w = bar.GetWidget();
    QTest::mouseMove(w, QPoint(5, 5));
    EXPECT_STREQ(f.frame->GetMessageText().GetString(), "Hides the docked window");
    EXPECT_EQ(w->toolTip().toStdString(), "Hide docked window");
    QTest::mouseMove(w, QPoint(40, 60));
    EXPECT_STREQ(f.frame->GetMessageText().GetString(), "Ready");
    EXPECT_EQ(w->toolTip().toStdString(), "");
}
