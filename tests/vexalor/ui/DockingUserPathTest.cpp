// The analyser's bars as a user meets them: where they start, View commands,
// the splitters, dragging a bar to another edge, the close button.
#include "AppFixture.h"

#include "framework/ui/CDockContext.h"
#include "framework/ui/Caret.h"
#include "framework/ui/CMiniDockFrameWnd.h"
#include "framework/ui/WindowDC.h"
#include "vexalor/ui/CEDockBar.h"

#include <QTest>

namespace {

CRect WindowIn(CWnd* w, CWnd* in)
{
    CRect r;
    w->GetWindowRect(&r);
    in->ScreenToClient(&r);
    return r;
}

// The frame shown at 900 by 700 with its bars laid out; its left dock bar.
CEDockBar* ShowAndLayOut(CMainFrame* frame)
{
    frame->ShowWindow(SW_SHOW);
    frame->MoveWindow(0, 0, 900, 700);
    frame->RecalcLayout();
    return dynamic_cast<CEDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT));
}

} // namespace

using DockingUserPath = VexalorAppTest;

TEST_F(DockingUserPath, ShowDragDockAndHideTheBars)
{
    frame->ShowWindow(SW_SHOW);
    frame->MoveWindow(0, 0, 900, 700);
    frame->RecalcLayout();
    auto* top = dynamic_cast<CEDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_TOP));
    auto* left = dynamic_cast<CEDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_LEFT));
    auto* bottom = dynamic_cast<CEDockBar*>(frame->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM));
    ASSERT_TRUE(top && left && bottom);
    CSizeControlBar& browser = frame->GetBrowser();
    CSizeControlBar& macros = frame->GetMacroBar();
    CSizeControlBar& dirs = frame->GetDirBar();

    // The toolbar along the top (361 by 28), the browser on the left, the folders below, the macros hidden.
    EXPECT_EQ(frame->GetToolBar().m_pDockBar, top);
    EXPECT_EQ(WindowIn(&frame->GetToolBar(), top).Size(), CSize(361, 28));
    EXPECT_EQ(browser.m_pDockBar, left);
    EXPECT_EQ(dirs.m_pDockBar, bottom);
    EXPECT_FALSE(macros.IsWindowVisible());
    ASSERT_EQ(bottom->GetRows().size(), 1u);
    EXPECT_EQ(bottom->GetRows()[0]->m_arrItems.size(), 1u);
    const int browserWidth = WindowIn(&browser, left).Width();
    EXPECT_EQ(browserWidth, browser.m_sizeThickness.cx);

    // View > Predefined Macros (Ctrl+D): beside the folders, one splitter between them, checked.
    QTest::keyClick(frame->GetWidget(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(macros.IsWindowVisible());
    EXPECT_EQ(State(ID_VIEW_MACROS).m_nCheck, 1);
    ASSERT_EQ(bottom->GetRows().size(), 1u);
    const CEDockRow& row = *bottom->GetRows()[0];
    ASSERT_EQ(row.m_arrItems.size(), 2u);
    EXPECT_EQ(row.m_arrItems[0].m_pBar, &macros);
    EXPECT_EQ(row.m_arrItems[0].m_rectSplitAfter.Width(), 3);
    EXPECT_EQ(WindowIn(&macros, bottom).right + 3, WindowIn(&dirs, bottom).left);
    EXPECT_EQ(WindowIn(&dirs, bottom).right, WindowIn(bottom, bottom).right);

    // The browser's splitter dragged 40 to the right.
    const CRect splitter = left->GetRows()[0]->m_rectSplitter;
    const QPoint grab(splitter.left + 1, splitter.top + 50);
    QTest::mousePress(left->GetWidget(), Qt::LeftButton, {}, grab);
    QTest::mouseMove(left->GetWidget(), grab + QPoint(40, 0));
    QTest::mouseRelease(left->GetWidget(), Qt::LeftButton, {}, grab + QPoint(40, 0));
    EXPECT_EQ(WindowIn(&browser, left).Width(), browserWidth + 40);

    // The macro bar dragged by its free area onto the middle third of the left column.
    const QPoint hold(10, 60);
    QTest::mousePress(macros.GetWidget(), Qt::LeftButton, {}, hold);
    ASSERT_TRUE(macros.m_pDockContext->IsDragging());
    // Upright there, the bar is its thickness wide; its middle goes to the column's middle.
    const CRect column = WindowIn(left, frame);
    CPoint target(column.left + column.Width() / 2 - macros.m_sizeThickness.cx / 2 + hold.x(),
                  column.top + column.Height() / 3);
    frame->ClientToScreen(&target);
    macros.ScreenToClient(&target);
    QTest::mouseMove(macros.GetWidget(), QPoint(target.x, target.y));
    QTest::mouseRelease(macros.GetWidget(), Qt::LeftButton, {}, QPoint(target.x, target.y));
    EXPECT_EQ(macros.m_pDockBar, left);
    ASSERT_EQ(left->GetRows().size(), 1u);
    EXPECT_EQ(left->GetRows()[0]->m_arrItems.size(), 2u);
    EXPECT_EQ(bottom->GetRows()[0]->m_arrItems.size(), 1u);

    // Its close button (top right when upright) hides it; View shows it again, checked.
    frame->RecalcLayout();
    const CRect close = macros.GetButtonRect(0);
    ASSERT_FALSE(close.IsRectEmpty());
    EXPECT_EQ(close.top, 3);
    QTest::mouseClick(macros.GetWidget(), Qt::LeftButton, {}, QPoint(close.CenterPoint().x, close.CenterPoint().y));
    EXPECT_FALSE(macros.IsWindowVisible());
    EXPECT_EQ(State(ID_VIEW_MACROS).m_nCheck, 0);
    QTest::keyClick(frame->GetWidget(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(macros.IsWindowVisible());
    EXPECT_EQ(State(ID_VIEW_MACROS).m_nCheck, 1);
    EXPECT_EQ(macros.m_pDockBar, left);
}

// The docked browser's resize edge is as wide as the platform's splitter
// handle, and takes the bar's border beside the splitter too: a press
// anywhere the edge shows resizes the bar; it does not take the bar out of
// its dock.
TEST_F(DockingUserPath, ADragOnTheBrowsersBorderBesideTheSplitterResizesIt)
{
    CEDockBar* left = ShowAndLayOut(frame);
    ASSERT_TRUE(left);
    CSizeControlBar& browser = frame->GetBrowser();
    const int handle = AfxGetSplitterHandleWidth();
    ASSERT_GE(handle, 3);
    const CRect splitter = left->GetRows()[0]->m_rectSplitter;
    // Every column of pixels from the handle's width before the splitter to its end takes a press.
    for (int x = splitter.right - handle; x < splitter.right; ++x)
        EXPECT_TRUE(left->HitSplitter(CPoint(x, splitter.top + 50))) << x;
    // Over the tree, past the bar's border, a press is the tree's.
    EXPECT_FALSE(left->HitSplitter(CPoint(splitter.left - 20, splitter.top + 50)));

    // Pressed on the bar's own border at its innermost pixel, beside the tree
    // (the border and the bar's 1-pixel frame show as the edge), and dragged
    // 30 to the right.
    const int width = WindowIn(&browser, left).Width();
    CRect client;
    browser.GetClientRect(&client);
    const int border = 1 + browser.m_cxRightBorder;
    const QPoint grab(client.right - border, client.top + 80);
    QTest::mousePress(browser.GetWidget(), Qt::LeftButton, {}, grab);
    EXPECT_FALSE(browser.m_pDockContext->IsDragging());
    CPoint atDock(grab.x(), grab.y());
    browser.ClientToScreen(&atDock);
    left->ScreenToClient(&atDock);
    const QPoint to(atDock.x + 30, atDock.y);
    QTest::mouseMove(left->GetWidget(), to);
    QTest::mouseRelease(left->GetWidget(), Qt::LeftButton, {}, to);
    AfxPumpMessages();
    EXPECT_EQ(browser.m_pDockBar, left);
    EXPECT_FALSE(browser.IsFloating());
    EXPECT_EQ(WindowIn(&browser, left).Width(), width + 30);
}

TEST_F(DockingUserPath, AFloatingBrowserResizesPaintedAndDocksAgainByItsCaption)
{
    CEDockBar* left = ShowAndLayOut(frame);
    ASSERT_TRUE(left);
    CSizeControlBar& browser = frame->GetBrowser();
    const CRect docked = WindowIn(&browser, frame);
    // The tree's place in the bar: below the gripper and the close button while docked.
    auto treeIn = [&] {
        CRect t;
        frame->GetBrowser().GetTree().GetWindowRect(&t);
        browser.ScreenToClient(&t);
        return t;
    };
    const CRect dockedTree = treeIn();
    EXPECT_EQ(dockedTree.top, 19);

    // A double click on its gripper floats it in a mini frame with a caption of its own.
    QTest::mouseDClick(browser.GetWidget(), Qt::LeftButton, {}, QPoint(20, 8));
    ASSERT_TRUE(browser.IsFloating());
    auto* mini = dynamic_cast<CMiniDockFrameWnd*>(browser.m_pDockBar->GetParent());
    ASSERT_NE(mini, nullptr);
    EXPECT_TRUE(mini->IsWindowVisible());
    QWidget* w = mini->GetWidget();
    EXPECT_EQ(w->windowTitle().toStdString(), "Project Browser");
    CRect client;
    mini->GetClientRect(&client);
    EXPECT_EQ(WindowIn(&browser, mini), client);

    // Its right border dragged 80 to the right and the bottom one 60 down: the bar
    // fills the larger frame, laid out and painted anew.
    // The frame's border and caption are the widget under the client area there.
    const QSize before = w->size();
    const QPoint right(before.width() - 1, before.height() / 2);
    QWidget* border = w->childAt(right);
    ASSERT_NE(border, nullptr);
    QTest::mousePress(border, Qt::LeftButton, {}, right);
    QTest::mouseMove(border, right + QPoint(40, 0));
    QTest::mouseMove(border, right + QPoint(80, 0));
    QTest::mouseRelease(border, Qt::LeftButton, {}, right + QPoint(80, 0));
    const QPoint bottomEdge(w->width() / 2, w->height() - 1);
    ASSERT_EQ(w->childAt(bottomEdge), border);
    QTest::mousePress(border, Qt::LeftButton, {}, bottomEdge);
    QTest::mouseMove(border, bottomEdge + QPoint(0, 60));
    QTest::mouseRelease(border, Qt::LeftButton, {}, bottomEdge + QPoint(0, 60));
    EXPECT_EQ(w->size(), before + QSize(80, 60));
    mini->GetClientRect(&client);
    EXPECT_EQ(WindowIn(&browser, mini), client);
    EXPECT_EQ(browser.m_sizeFloating, CSize(client.Width(), client.Height()));
    CRect tree;
    frame->GetBrowser().GetTree().GetWindowRect(&tree);
    browser.ScreenToClient(&tree);
    EXPECT_EQ(tree.right, client.Width() - 5);
    EXPECT_EQ(tree.bottom, client.Height() - 5);
    browser.Invalidate();
    browser.UpdateWindow();
    const QImage* picture = AfxGetBackingImage(&browser);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->size(), QSize(client.Width(), client.Height()));
    // The band between the tree and the bar's new right edge shows the face colour.
    const QRgb face = picture->pixel(client.Width() - 3, client.Height() / 2);
    const COLORREF want = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(RGB(qRed(face), qGreen(face), qBlue(face)), want);

    // A double click on the caption docks it where it was.
    const CRect caption = mini->GetCaptionRect();
    const QPoint title(caption.left + 20, caption.CenterPoint().y);
    ASSERT_EQ(w->childAt(title), border);
    QTest::mouseDClick(border, Qt::LeftButton, {}, title);
    EXPECT_FALSE(browser.IsFloating());
    EXPECT_EQ(browser.m_pDockBar, left);
    EXPECT_FALSE(mini->IsWindowVisible());
    EXPECT_EQ(WindowIn(&browser, frame), docked);
    EXPECT_EQ(treeIn(), dockedTree);

    // Floated again and dragged by its caption onto the left edge, it docks there.
    QTest::mouseDClick(browser.GetWidget(), Qt::LeftButton, {}, QPoint(20, 8));
    ASSERT_TRUE(browser.IsFloating());
    mini = dynamic_cast<CMiniDockFrameWnd*>(browser.m_pDockBar->GetParent());
    ASSERT_NE(mini, nullptr);
    w = mini->GetWidget();
    const QPoint grab(mini->GetCaptionRect().left + 20, mini->GetCaptionRect().CenterPoint().y);
    QTest::mousePress(w->childAt(grab), Qt::LeftButton, {}, grab);
    ASSERT_TRUE(browser.m_pDockContext->IsDragging());
    // The bar holds the mouse while it is dragged.
    CRect column;
    left->GetWindowRect(&column);
    const QPoint target = browser.GetWidget()->mapFromGlobal(QPoint(column.left + 4, column.top + column.Height() / 3));
    QTest::mouseMove(browser.GetWidget(), target);
    QTest::mouseRelease(browser.GetWidget(), Qt::LeftButton, {}, target);
    EXPECT_FALSE(browser.IsFloating());
    EXPECT_EQ(browser.m_pDockBar, left);
    EXPECT_FALSE(mini->IsWindowVisible());

    // Floated once more, its close box hides it; View shows it floating again.
    QTest::mouseDClick(browser.GetWidget(), Qt::LeftButton, {}, QPoint(20, 8));
    ASSERT_TRUE(browser.IsFloating());
    mini = dynamic_cast<CMiniDockFrameWnd*>(browser.m_pDockBar->GetParent());
    const CRect close = mini->GetCloseRect();
    const QPoint box(close.CenterPoint().x, close.CenterPoint().y);
    QTest::mouseClick(mini->GetWidget()->childAt(box), Qt::LeftButton, {}, box);
    EXPECT_FALSE(browser.IsWindowVisible());
    EXPECT_FALSE(mini->IsWindowVisible());
    EXPECT_EQ(State(ID_VIEW_BROWSER).m_nCheck, 0);
    frame->SendMessage(WM_COMMAND, ID_VIEW_BROWSER);
    EXPECT_TRUE(browser.IsWindowVisible());
    EXPECT_TRUE(mini->IsWindowVisible());
}
