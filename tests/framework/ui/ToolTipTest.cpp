// Tool tips: the tool tip control fed with relayed mouse messages, and the
// tips of toolbar buttons shown by the platform's tip.
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/CToolBar.h"
#include "framework/ui/CToolTipCtrl.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/Resources.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <string>

namespace {

// Makes the application object once for the process and leaves it in place, since windows need one
// before they can be created.
void EnsureTipApp()
{
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    // Has to come before the constructor below, which reads the variable to choose its platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// Builds a message as a message loop would hand it over, with x in the low word of lParam and y in
// the high word: 10, 50 becomes 0x0032000A. The position is meant in the window's own coordinates.
MSG Mouse(CWnd& wnd, UINT message, int x, int y)
{
    MSG m;
    m.hwnd = wnd.GetSafeHwnd();
    m.message = message;
    m.lParam = MAKELPARAM(WORD(x), WORD(y));
    return m;
}

// The platform's tip, once it has shown (or faded): "(none)" when none shows.
std::string Shown(const std::string& expected)
{
    // Visibility is asked first, so a text left over from a hidden tip does not count as shown.
    auto now = [] { return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string("(none)"); };
    // Waits while events run, for up to 1500 ms, because the tip shows and goes with a lag. The
    // outcome is dropped on purpose: the caller compares the text returned below, so a failure
    // prints what was really there.
    const bool reached = QTest::qWaitFor([&] { return now() == expected; }, 1500);
    (void)reached;
    return now();
}

class ToolTips : public ::testing::Test
{
protected:
    // A fatal failure here skips the test body, but TearDown still runs, so the frame pointer is
    // set before the first assertion.
    void SetUp() override
    {
        EnsureTipApp();
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Tips", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
        frame->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        // The platform's tip is shared by the whole process. Left showing, it would be seen by the
        // next test.
        QToolTip::hideText();
        frame->DestroyWindow();
    }
    CFrameWnd* frame = nullptr;
};

TEST_F(ToolTips, TheToolUnderThePointerShowsItsTextAndFollowsIt)
{
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(frame, TTS_ALWAYSTIP));
    // The rectangles meet at x = 100 and cover 200 by 100 of the frame, so 300, 200 lies outside
    // both.
    const CRect left(0, 0, 100, 100), right(100, 0, 200, 100);
    ASSERT_TRUE(tip.AddTool(frame, "Class A", &left, 1));
    // A tool with an empty text still counts as a tool, but has nothing to show.
    ASSERT_TRUE(tip.AddTool(frame, "", &right, 2));
    EXPECT_EQ(tip.GetToolCount(), 2);
    // Without a delay IsShowing can be checked right after a relayed move.
    tip.SetDelayTime(0);

    struct Step
    {
        const char* what;
        UINT message;
        int x, y;
        std::string shown;
    };
    // The order matters, as each step starts from what the one before left: the press, for
    // instance, needs the tip that "back" brought up.
    const Step steps[] = {
        {"over the first tool", WM_MOUSEMOVE, 10, 10, "Class A"},
        {"moving inside it", WM_MOUSEMOVE, 50, 50, "Class A"},
        {"over the tool without text", WM_MOUSEMOVE, 150, 10, "(none)"},
        {"back", WM_MOUSEMOVE, 20, 20, "Class A"},
        {"a press hides it", WM_LBUTTONDOWN, 20, 20, "(none)"},
        {"beside every tool", WM_MOUSEMOVE, 300, 200, "(none)"},
    };
    for (const Step& s : steps) {
        MSG m = Mouse(*frame, s.message, s.x, s.y);
        tip.RelayEvent(&m);
        EXPECT_EQ(Shown(s.shown), s.shown) << s.what;
        // The control's own state must agree with what the platform shows, so both are compared at
        // each step.
        EXPECT_EQ(tip.IsShowing() != FALSE, s.shown != "(none)") << s.what;
    }

    // A text changed while it shows replaces it; emptied, it goes.
    MSG over = Mouse(*frame, WM_MOUSEMOVE, 10, 10);
    // The last step ended beside the tools, so the pointer goes back over the first one to have a
    // tip showing before its text changes.
    tip.RelayEvent(&over);
    tip.UpdateTipText("Class A\nabstract", frame, 1);
    EXPECT_EQ(Shown("Class A\nabstract"), "Class A\nabstract");
    CString text;
    tip.GetText(text, frame, 1);
    EXPECT_STREQ(text.GetString(), "Class A\nabstract");
    tip.UpdateTipText("", frame, 1);
    // The control drops the tip at once, while the platform's may take a moment to fade, hence the
    // waiting check after it.
    EXPECT_FALSE(tip.IsShowing());
    EXPECT_EQ(Shown("(none)"), "(none)");

    // Brackets are text, not markup: shown as they are.
    tip.UpdateTipText("<<MD>> Main", frame, 1);
    tip.RelayEvent(&over);
    EXPECT_EQ(Shown("<<MD>> Main"), "<<MD>> Main");
    tip.UpdateTipText("<b>Main</b>", frame, 1);
    ASSERT_TRUE(tip.IsShowing());
    // Text that Qt would take for rich text reaches the platform's tip escaped, so the entities
    // are looked for here. The doubled brackets above came through unchanged.
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::text().contains("&lt;b&gt;Main"); }, 1500))
        << QToolTip::text().toStdString();

    // Deactivated: nothing shows.
    tip.Activate(FALSE);
    EXPECT_FALSE(tip.IsShowing());
    tip.RelayEvent(&over);
    EXPECT_FALSE(tip.IsShowing());
    EXPECT_EQ(Shown("(none)"), "(none)");
}

TEST_F(ToolTips, TheTipWaitsForItsDelay)
{
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(frame));
    // Added without a rectangle or an id, the tool covers the whole window and is removed by the
    // window alone.
    ASSERT_TRUE(tip.AddTool(frame, "Whole window"));
    // The delay of 250 ms is well inside the 1500 ms that Shown waits, so the tip has time to
    // appear.
    tip.SetDelayTime(TTDT_INITIAL, 250);
    MSG m = Mouse(*frame, WM_MOUSEMOVE, 30, 30);
    tip.RelayEvent(&m);
    EXPECT_FALSE(tip.IsShowing()) << "not before the delay";
    EXPECT_EQ(Shown("Whole window"), "Whole window");
    EXPECT_TRUE(tip.IsShowing());
    tip.DelTool(frame);
    // Removing the tool takes its showing tip away too.
    EXPECT_FALSE(tip.IsShowing());
    EXPECT_EQ(Shown("(none)"), "(none)");
    EXPECT_EQ(tip.GetToolCount(), 0);
}

TEST_F(ToolTips, AToolbarButtonShowsItsTipAndTheNextButtonReplacesIt)
{
    BitmapResource strip;
    strip.nID = 1100;
    strip.width = 32;
    strip.height = 15;
    strip.palette = {RGB(192, 192, 192), RGB(0, 0, 0)};
    // Static because the strip's rows point into it. Two runs of 16 characters make the width of
    // 32, one image for each button.
    static const std::string row = std::string(16, '1') + std::string(16, '0');
    strip.rows = std::vector<const char*>(15, row.c_str());
    AfxGetAppResources()->AddBitmap(strip);
    AfxGetAppResources()->AddToolBar({1100, 16, 15, {1101, 1102}});
    AfxGetAppResources()->AddStrings({{1101, "Make a class\nClass"}, {1102, "Make a module\nModule"}});
    CToolBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
    ASSERT_TRUE(bar.LoadToolBar(1100));
    // Places the bar in the frame before the button rectangles are read and used as pointer
    // positions.
    frame->RecalcLayout();
    CRect first, second;
    bar.GetItemRect(0, &first);
    bar.GetItemRect(1, &second);

    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(first.CenterPoint().x, first.CenterPoint().y));
    // The platform asks for the tip after its delay.
    QWidget* widget = bar.GetWidget();
    const QPoint at(first.CenterPoint().x, first.CenterPoint().y);
    // The help event is sent by hand, so the test does not depend on the platform's own hover
    // timing. It needs the point in both widget and screen coordinates.
    QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &help);
    EXPECT_EQ(Shown("Class"), "Class");
    // No second help event is sent: while a tip shows, moving to the next button is enough to
    // replace it.
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(second.CenterPoint().x, second.CenterPoint().y));
    EXPECT_EQ(Shown("Module"), "Module");
    // A point 30 pixels right of the last button is over no button, so the tip goes.
    bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(second.right + 30, second.CenterPoint().y));
    EXPECT_EQ(Shown("(none)"), "(none)");
    // The bar is a local, so its window is destroyed here, before the object goes and before
    // TearDown destroys the frame.
    bar.DestroyWindow();
}

} // namespace
