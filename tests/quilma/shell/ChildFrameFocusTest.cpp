// A press on a document window's frame (title bar, border) takes the
// keyboard focus to that frame from whichever window held it.

#include "AppTestSupport.h"

#include "framework/ui/CFrameWnd.h"
#include "quilma/shell/CChildFrame.h"

#include <QApplication>

namespace
{

// The hit-test code of a window's title bar.
constexpr WPARAM kCaption = 2;

class ChildFrameFocus : public AppTest
{
};

TEST_F(ChildFrameFocus, APressOnTheFrameTakesTheFocus)
{
    ASSERT_TRUE(Start());
    CGraficDoc* classes = app->OpenClassDiagramOf(Kernel().AddTopModule(0));
    ASSERT_NE(classes, nullptr);
    POSITION pos = classes->GetFirstViewPosition();
    CView* view = classes->GetNextView(pos);
    auto* frame = dynamic_cast<CChildFrame*>(view->GetParentFrame());
    ASSERT_NE(frame, nullptr);
    MainFrame()->ShowWindow(SW_SHOW);
    MainFrame()->GetWidget()->activateWindow();
    QApplication::setActiveWindow(MainFrame()->GetWidget());
    frame->MDIActivate();
    AfxPumpMessages();
    // The view inside it, or the frame itself, held the focus before the press.
    for (CWnd* holder : {static_cast<CWnd*>(view), static_cast<CWnd*>(frame)})
    {
        holder->SetFocus();
        ASSERT_EQ(CWnd::GetFocus(), holder);
        frame->SendMessage(WM_NCLBUTTONDOWN, kCaption, MAKELPARAM(20, 5));
        AfxPumpMessages();
        EXPECT_EQ(CWnd::GetFocus(), frame);
    }
}

} // namespace
