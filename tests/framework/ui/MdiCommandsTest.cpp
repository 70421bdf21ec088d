// The multiple-document frame's own commands, sent as the menus and keys
// send them: exit, cascade, tile, arrange icons, next and previous pane.
#include "tests/framework/ui/UiTestApp.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMDIFrameWnd.h"
#include "framework/ui/CWinApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// The frame creates its view from the runtime class in the create context, which is why this class
// needs the DYNCREATE macros.
class CFocusView : public CView
{
    DECLARE_DYNCREATE(CFocusView)
public:
    void OnDraw(CDC*) override {}
};

IMPLEMENT_DYNCREATE(CFocusView, CView)

class CKeptDoc : public CDocument
{
public:
    // The document is a member of the fixture, so it must not delete itself when its last view
    // goes.
    CKeptDoc() { m_bAutoDelete = FALSE; }
};

// An application whose documents may refuse to be closed.
class CAskingApp : public CWinApp
{
public:
    CAskingApp() : CWinApp("MdiCommands") {}
    // Saves nothing: it counts the question and gives the answer the test has set, which is a
    // refusal until allowClose is changed.
    BOOL SaveAllModified() override
    {
        ++asked;
        return allowClose;
    }
    int asked = 0;
    BOOL allowClose = FALSE;
};

// A frame whose panes are the active view and one extra window.
class CPanedFrame : public CMDIFrameWnd
{
public:
    void GetPanes(std::vector<CWnd*>& panes) override
    {
        // The base class's panes come first and the extra one last; this order is the one the next
        // and previous commands step through.
        CMDIFrameWnd::GetPanes(panes);
        if (extra) panes.push_back(extra);
    }
    CWnd* extra = nullptr;
};

// Gives each test a shown main frame with four children, all of them views of one document. The
// children are created on the heap and go with the main frame.
class MdiCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApp();
        main = new CPanedFrame;
        ASSERT_TRUE(main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 480)));
        app.m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        for (int i = 0; i < 4; ++i) {
            CCreateContext context;
            context.m_pNewViewClass = RUNTIME_CLASS(CFocusView);
            context.m_pCurrentDoc = &doc;
            auto* child = new CMDIChildWnd;
            ASSERT_TRUE(child->Create(nullptr, "child", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                      CRect(0, 0, 200, 150), main, &context));
            children.push_back(child);
        }
        // Lets the events from creating and showing the windows run, so the tests start from a
        // settled layout.
        AfxPumpMessages();
    }
    void TearDown() override
    {
        // After an accepted exit the main window is already gone and this pointer is null, so
        // there is nothing left to destroy.
        if (app.m_pMainWnd) {
            app.m_pMainWnd->DestroyWindow();
            AfxPumpMessages();
        }
    }
    static CRect Rect(CMDIChildWnd* child)
    {
        // QRect's right and bottom are the last pixel inside, CRect's are one past it. A window at
        // 0 that is 200 wide has right() 199 and becomes 0 to 200. Positions are relative to the
        // MDI client.
        const QRect r = child->SubWindow()->geometry();
        return CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    }

    CAskingApp app;
    CPanedFrame* main = nullptr;
    std::vector<CMDIChildWnd*> children;
    CKeptDoc doc;
};

// Each arrangement leaves a hidden child hidden and where it was, and gives
// the visible ones places of their own.
TEST_F(MdiCommands, ArrangementsLeaveHiddenChildrenHidden)
{
    struct Row
    {
        UINT command;
        bool overlapping;
    };
    const Row rows[] = {{ID_WINDOW_TILE_HORZ, false}, {ID_WINDOW_CASCADE, true}};
    // Hidden before both arrangements, and compared with this one position after each, so a shift
    // by either command shows.
    children[1]->ShowWindow(SW_HIDE);
    const CRect hiddenAt = Rect(children[1]);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        main->SendMessage(WM_COMMAND, row.command);
        EXPECT_FALSE(children[1]->SubWindow()->isVisible());
        EXPECT_EQ(Rect(children[1]), hiddenAt);
        const CRect a = Rect(children[0]), b = Rect(children[2]), c = Rect(children[3]);
        // Guards against an arrangement that avoids overlap by squeezing the windows to almost
        // nothing.
        for (const CRect& r : {a, b, c}) EXPECT_GE(r.Height(), 60);
        CRect overlap;
        // Tiling passes if none of the three pairs overlaps, cascading if at least one does.
        EXPECT_EQ(overlap.IntersectRect(&a, &b) || overlap.IntersectRect(&b, &c) || overlap.IntersectRect(&a, &c),
                  row.overlapping ? TRUE : FALSE);
    }
}

TEST_F(MdiCommands, TiledChildrenFillTheClientArea)
{
    main->SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ);
    // The sub-window's parent is the area the children are laid out in, so its size can be
    // compared with Rect directly.
    const QSize client = static_cast<QWidget*>(children[0]->SubWindow()->parentWidget())->size();
    int area = 0;
    for (CMDIChildWnd* child : children) area += Rect(child).Width() * Rect(child).Height();
    // Four children: two rows of two, each half by half of the client.
    EXPECT_EQ(Rect(children[3]).left, client.width() / 2);
    EXPECT_EQ(Rect(children[3]).top, client.height() / 2);
    // Allows for pixels lost when halves are rounded down: a 600 by 400 client has an area of
    // 240000, and up to 2000 may be missing.
    EXPECT_GE(area, client.width() * client.height() - 2 * (client.width() + client.height()));
}

TEST_F(MdiCommands, ArrangeIconsPutsMinimisedChildrenAlongTheBottom)
{
    children[0]->SubWindow()->showMinimized();
    children[2]->SubWindow()->showMinimized();
    // Moves one icon out of place, so the command has to bring it back to the bottom row.
    children[0]->SubWindow()->move(100, 10);
    main->SendMessage(WM_COMMAND, ID_WINDOW_ARRANGE);
    const int bottom = children[0]->SubWindow()->parentWidget()->height();
    const CRect first = Rect(children[0]), second = Rect(children[2]);
    EXPECT_EQ(first.left, 0);
    EXPECT_EQ(first.bottom, bottom);
    // Icons stand edge to edge in child order; child 1 is not minimised and leaves no gap.
    EXPECT_EQ(second.left, first.right);
    EXPECT_EQ(second.bottom, bottom);
}

TEST_F(MdiCommands, NextAndPreviousPaneCycleTheFocus)
{
    CWnd extra;
    ASSERT_TRUE(extra.Create(nullptr, "extra", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), main, 900));
    extra.GetWidget()->setFocusPolicy(Qt::StrongFocus);
    main->extra = &extra;
    // Qt reports a focus widget only for the active window, so the frame is made active first.
    QApplication::setActiveWindow(main->GetWidget());
    CView* view = children[3]->GetActiveView();
    ASSERT_NE(view, nullptr);
    auto focused = [] { return QApplication::focusWidget(); };
    // The panes are the view, then the extra window. Starting from the extra one, the first "next"
    // wraps round to the view, and the first "previous" wraps from the view back to the extra
    // window.
    const struct
    {
        UINT command;
        QWidget* expected;
    } steps[] = {{ID_NEXT_PANE, view->GetWidget()},
                 {ID_NEXT_PANE, extra.GetWidget()},
                 {ID_NEXT_PANE, view->GetWidget()},
                 {ID_PREV_PANE, extra.GetWidget()},
                 {ID_PREV_PANE, view->GetWidget()}};
    view->GetWidget()->setFocusPolicy(Qt::StrongFocus);
    extra.GetWidget()->setFocus();
    for (const auto& step : steps) {
        main->SendMessage(WM_COMMAND, step.command);
        EXPECT_EQ(focused(), step.expected) << step.command;
    }
    // The extra window ends with this test while the frame lives on until TearDown, so the frame
    // must not keep the pointer.
    main->extra = nullptr;
}

TEST_F(MdiCommands, ExitAsksTheDocumentsAndARefusalKeepsTheProgram)
{
    main->SendMessage(WM_COMMAND, ID_APP_EXIT);
    AfxPumpMessages();
    EXPECT_EQ(app.asked, 1);
    // Stops the test here on failure, since the second exit is sent to the same frame.
    ASSERT_EQ(app.m_pMainWnd, main) << "refused: the main window stays";
    app.allowClose = TRUE;
    main->SendMessage(WM_COMMAND, ID_APP_EXIT);
    AfxPumpMessages();
    // One more question than before: an accepted exit asks once and does not ask again while the
    // window closes.
    EXPECT_EQ(app.asked, 2);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

} // namespace
