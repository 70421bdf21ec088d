// The standard toolbar in a frame: layout, clicks, idle updates, prompts and
// showing or hiding it from the View menu's command.
#include "framework/ui/CDocument.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/CToolBar.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/Resources.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// Qt allows one application object per process, so an existing one is reused. The one made here is
// not deleted and stays for the tests that run after this one.
void EnsureBarApp()
{
    // QApplication refers to argc and argv for as long as it lives, so they are static and not
    // locals of a call that returns.
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    // The platform plugin is picked when QApplication is constructed, so the variable has to be
    // set before that. A value given from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

std::vector<UINT> g_commands;

class CBarFrame : public CFrameWnd
{
public:
    void OnOne() { g_commands.push_back(1001); }
    void OnTwo() { g_commands.push_back(1002); }
    // Sets both states in one pass, so a single idle update shows whether the bar takes over
    // enabling and checking together.
    void OnUpdateTwo(CCmdUI* p)
    {
        p->Enable(twoEnabled);
        p->SetCheck(1);
    }
    BOOL twoEnabled = FALSE;
    CToolBar bar;
    CStatusBar status;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarFrame, CFrameWnd)
    ON_COMMAND(1001, OnOne)
    ON_COMMAND(1002, OnTwo)
    ON_UPDATE_COMMAND_UI(1002, OnUpdateTwo)
END_MESSAGE_MAP()

TEST(ToolBar, ButtonsSendCommandsFollowUpdatesAndShowPrompts)
{
    EnsureBarApp();
    g_commands.clear();
    BitmapResource strip;
    strip.nID = 1000;
    strip.width = 48;
    strip.height = 15;
    strip.palette = {RGB(192, 192, 192), RGB(255, 0, 0), RGB(0, 0, 0)};
    // The rows hold pointers into this string, not copies, so it is static and outlives the test
    // body. Its 16 + 16 + 16 characters match the width of 48.
    static const std::string row = std::string(16, '1') + std::string(16, '2') + std::string(16, '0');
    strip.rows = std::vector<const char*>(15, row.c_str());
    AfxGetAppResources()->AddBitmap(strip);
    AfxRegisterBitmapTables(*AfxGetAppResources());
    // The 0 is a separator and takes an index of its own: four entries in all, with 1002 at index
    // 2.
    AfxGetAppResources()->AddToolBar({1000, 16, 15, {1001, 0, 1002, 1003}});
    AfxGetAppResources()->AddStrings({{1001, "Do the first thing\nFirst"}});

    CWinApp app("Bars");
    auto* frame = new CBarFrame;
    ASSERT_TRUE(frame->Create(nullptr, "bars", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
    app.m_pMainWnd = frame;
    ASSERT_TRUE(frame->bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY));
    ASSERT_TRUE(frame->bar.LoadToolBar(1000));
    ASSERT_TRUE(frame->status.Create(frame));
    const UINT indicators[] = {ID_SEPARATOR};
    frame->status.SetIndicators(indicators, 1);
    frame->ShowWindow(SW_SHOW);

    EXPECT_EQ(frame->bar.GetCount(), 4);
    EXPECT_EQ(frame->bar.CommandToIndex(1002), 2);
    CRect r;
    frame->bar.GetItemRect(2, &r);
    // Left is a margin of 2, one button of 23 and the separator's 8, so 33, and right is 56. The
    // bottom of 24 plus 2 below gives the bar's height of 26.
    EXPECT_EQ(r, CRect(2 + 23 + 8, 2, 2 + 23 + 8 + 23, 24));
    CRect barRect;
    frame->bar.GetWindowRect(&barRect);
    EXPECT_EQ(barRect.Height(), 26);

    AfxIdleUpdate();
    EXPECT_TRUE(frame->bar.GetButtonStyle(2) & TBBS_DISABLED);
    EXPECT_TRUE(frame->bar.GetButtonStyle(2) & TBBS_CHECKED);
    EXPECT_TRUE(frame->bar.GetButtonStyle(3) & TBBS_DISABLED) << "no handler";
    // 1001 has a command handler but no update handler, and that is enough to keep its button
    // enabled, while 1003 has neither.
    EXPECT_FALSE(frame->bar.GetButtonStyle(0) & TBBS_DISABLED);

    QWidget* w = frame->bar.GetWidget();
    CRect first;
    frame->bar.GetItemRect(0, &first);
    QPoint one(first.CenterPoint().x, first.CenterPoint().y);
    QTest::mouseMove(w, one);
    // The string is split at its newline: the first part is the frame's prompt, the second the
    // button's tip.
    EXPECT_EQ(std::string(frame->GetMessageText().GetString()), "Do the first thing");
    EXPECT_EQ(w->toolTip().toStdString(), "First");
    QTest::mouseClick(w, Qt::LeftButton, {}, one);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y)); // disabled
    AfxPumpMessages();
    EXPECT_EQ(g_commands, (std::vector<UINT>{1001}));
    frame->twoEnabled = TRUE;
    // Setting the flag does not touch the button by itself. The idle pass carries it over, so it
    // must come before the click.
    AfxIdleUpdate();
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y));
    AfxPumpMessages();
    EXPECT_EQ(g_commands, (std::vector<UINT>{1001, 1002}));

    // The View menu's toolbar command hides it and the rest moves up.
    CCmdUIState state;
    state.m_nID = AFX_IDW_TOOLBAR;
    state.DoUpdate(frame, TRUE);
    EXPECT_EQ(state.m_nCheck, 1);
    // The command toggles: the bar is visible here, so this hides it and the check goes from 1 to
    // 0.
    frame->SendMessage(WM_COMMAND, AFX_IDW_TOOLBAR);
    EXPECT_FALSE(frame->bar.GetStyle() & WS_VISIBLE);
    state.DoUpdate(frame, TRUE);
    EXPECT_EQ(state.m_nCheck, 0);
    frame->DestroyWindow();
}

} // namespace
