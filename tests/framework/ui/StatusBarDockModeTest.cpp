// The status bar's pane rectangles, and the layout modes dock bars give
// their bars: committing only when the bars are placed for real.
#include "framework/ui/CDockBar.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/Resources.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

namespace {

// Checks how a frame's status bar divides and draws its panes, and which mode flags a docked bar
// receives. The pane tests lay the frame out first and then read rectangles or count the dark
// pixels of a grabbed image. The docking test uses CModeBar, which logs the mode of each layout
// request, and compares a real layout with a mere query of the view rectangle.
void EnsureStatusApp()
{
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

TEST(StatusBarPanes, PaneZeroTakesWhatTheIndicatorsLeave)
{
    EnsureStatusApp();
    // SetIndicators looks up pane texts by id, so the strings are registered before it is called.
    AfxGetAppResources()->AddStrings({{0xE701, "CAP"}, {0xE702, "NUM"}});
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Status", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300)));
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT ids[] = {ID_SEPARATOR, 0xE701, 0xE702};
    ASSERT_TRUE(status.SetIndicators(ids, 3));
    // The bar needs its final width before the rectangles mean anything.
    frame->RecalcLayout();
    CRect client;
    status.GetClientRect(&client);
    CRect panes[3];
    for (int i = 0; i < 3; ++i) status.GetItemRect(i, &panes[i]);
    EXPECT_EQ(panes[0].left, 2);
    // The panes are checked from the right edge inwards: the last ends 2 short of the client area,
    // each earlier one ends 2 before its neighbour, and pane 0 takes the rest.
    EXPECT_EQ(panes[2].right, client.right - 2);
    EXPECT_EQ(panes[1].right, panes[2].left - 2);
    EXPECT_EQ(panes[0].right, panes[1].left - 2);
    EXPECT_GT(panes[1].Width(), 8);
    for (const CRect& r : panes) {
        EXPECT_EQ(r.top, 2);
        EXPECT_EQ(r.bottom, client.bottom - 1);
    }
    // Starts out as a non-null rectangle, so a null one afterwards proves that the call cleared
    // it. Index 3 is one past the last pane.
    CRect none(1, 1, 2, 2);
    status.GetItemRect(3, &none);
    EXPECT_TRUE(none.IsRectNull());
    frame->DestroyWindow();
}

// A pane shows its text as it stands: "&" is a character, not the mark of a
// mnemonic (a declaration "const Vector3& translate" keeps its "&").
TEST(StatusBarPanes, AnAmpersandShowsAsItself)
{
    EnsureStatusApp();
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Status", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300)));
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    const UINT ids[] = {ID_SEPARATOR};
    ASSERT_TRUE(status.SetIndicators(ids, 1));
    frame->RecalcLayout();
    // Counts the pixels darker than a grey of 100 in the drawn bar. The counts are only compared
    // with each other, so the test doesn't depend on a font's exact shapes.
    auto ink = [&](const char* text)
    {
        status.SetPaneText(0, text);
        const QImage image = CWnd::WidgetOf(status.GetSafeHwnd())->grab().toImage();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        return dark;
    };
    const int plain = ink("const Vector3");
    EXPECT_GT(ink("const Vector3&"), plain) << "the \"&\" is drawn";
    // Mnemonic handling would fold "&&" into a single "&", and both counts would then be equal.
    EXPECT_GT(ink("const Vector3&&"), ink("const Vector3&")) << "each \"&\" is drawn";
    frame->DestroyWindow();
}

// Records the modes of the layout requests it gets.
class CModeBar : public CControlBar
{
public:
    BOOL Create(CWnd* parent)
    {
        // Aligned to the top, the bar docks horizontally, which is where the LM_HORZDOCK flag
        // checked below comes from.
        m_dwBarStyle = CBRS_ALIGN_TOP;
        return CWnd::Create("Modes", nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, 0xE810);
    }
    CSize CalcDynamicLayout(int, DWORD dwMode) override
    {
        modes.push_back(dwMode);
        // A fixed, non-empty size, whatever is asked; the window itself is created with an empty
        // rectangle.
        return CSize(100, 20);
    }
    std::vector<DWORD> modes;
};

TEST(DockModes, OnlyPlacingTheBarsCommitsTheirLayout)
{
    EnsureStatusApp();
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Docking", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300)));
    frame->EnableDocking(CBRS_ALIGN_ANY);
    CModeBar bar;
    ASSERT_TRUE(bar.Create(frame));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar);

    // Drops the requests made while docking, so that what follows comes from RecalcLayout alone.
    bar.modes.clear();
    frame->RecalcLayout();
    ASSERT_FALSE(bar.modes.empty());
    // Looks at the last request only, which leaves room for measuring passes before the one that
    // commits.
    EXPECT_TRUE(bar.modes.back() & LM_COMMIT);
    EXPECT_TRUE(bar.modes.back() & LM_HORZDOCK);

    bar.modes.clear();
    CRect view;
    frame->GetViewRect(&view); // only asks
    ASSERT_FALSE(bar.modes.empty());
    // Here every request counts: a single commit would mean that asking for the rectangle had
    // changed the layout.
    for (DWORD mode : bar.modes) EXPECT_FALSE(mode & LM_COMMIT);
    frame->DestroyWindow();
}

} // namespace
