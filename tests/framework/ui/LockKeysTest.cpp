// The lock keys followed from key presses, and the status bar's CAP, NUM and
// SCRL panes that show them.
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/LockKeys.h"
#include "framework/ui/Resources.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <string>
#include <vector>

namespace {

void EnsureLockApp()
{
    // Static because QApplication refers to argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// The presses start with all three locks off; the flags are the state expected after the last
// press.
struct LockCase
{
    const char* name;
    std::vector<Qt::Key> presses;
    bool caps, num, scroll;
};

TEST(LockKeys, EachPressTurnsItsKeyRoundAndThePanesFollow)
{
    EnsureLockApp();
    AfxGetAppResources()->AddStrings({{0xE701, "CAP"}, {0xE702, "NUM"}, {0xE703, "SCRL"}});
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Locks", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 300)));
    CStatusBar status;
    ASSERT_TRUE(status.Create(frame));
    // The position here is the pane number: 0 is the message pane, 1 to 3 are CAP, NUM and SCRL.
    const UINT ids[] = {ID_SEPARATOR, 0xE701, 0xE702, 0xE703};
    ASSERT_TRUE(status.SetIndicators(ids, 4));
    // A plain child that leaves keys to its parents: a press passed on is counted once.
    auto* child = new QWidget(frame->GetWidget());

    const LockCase cases[] = {
        {"nothing pressed", {}, false, false, false},
        {"caps", {Qt::Key_CapsLock}, true, false, false},
        {"caps twice", {Qt::Key_CapsLock, Qt::Key_CapsLock}, false, false, false},
        {"num and scroll", {Qt::Key_NumLock, Qt::Key_ScrollLock}, false, true, true},
        {"other keys change nothing", {Qt::Key_A, Qt::Key_Shift, Qt::Key_CapsLock, Qt::Key_Return}, true, false, false},
        {"three times", {Qt::Key_ScrollLock, Qt::Key_ScrollLock, Qt::Key_ScrollLock}, false, false, true},
    };
    for (const LockCase& c : cases) {
        // The lock state is kept outside the frame and would carry over: without this, "caps
        // twice" would start with caps on, left by the case before.
        AfxResetLockKeys();
        for (Qt::Key key : c.presses) QTest::keyClick(child, key);
        EXPECT_EQ(AfxIsLockKeyOn(VK_CAPITAL) != FALSE, c.caps) << c.name;
        EXPECT_EQ(AfxIsLockKeyOn(VK_NUMLOCK) != FALSE, c.num) << c.name;
        EXPECT_EQ(AfxIsLockKeyOn(VK_SCROLL) != FALSE, c.scroll) << c.name;
        // GetKeyState puts the toggle in the low bit and "held down" in 0x8000. The click has
        // released the key, so the high bit must be clear even while the lock is on.
        EXPECT_EQ((GetKeyState(VK_CAPITAL) & 1) != 0, c.caps) << c.name;
        EXPECT_EQ(GetKeyState(VK_CAPITAL) & 0x8000, 0) << c.name << ": a lock key is not held";
        // Sent by hand because no message loop runs here to go idle and refresh the panes.
        frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
        const bool on[] = {c.caps, c.num, c.scroll};
        // Style 0 means the pane is lit. For "num and scroll", pane 1 must have some other style
        // and panes 2 and 3 must have 0.
        for (int pane = 1; pane <= 3; ++pane)
            EXPECT_EQ(status.GetPaneStyle(pane) == 0, on[pane - 1]) << c.name << ", pane " << pane;
        EXPECT_EQ(status.GetPaneStyle(0), 0u) << c.name << ": the message pane stays";
    }
    // Leaves the locks off for later tests in the same process.
    AfxResetLockKeys();
    frame->DestroyWindow();
}

} // namespace
