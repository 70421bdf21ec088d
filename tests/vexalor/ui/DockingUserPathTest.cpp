// The analyser's bars as a user meets them: where they start, View commands,
// the splitters, dragging a bar to another edge, the close button.
#include "AppFixture.h"

#include "framework/ui/CDockContext.h"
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
