// The clipboard in CF_TEXT form and the progress control's repaint-then-draw order.
#include "framework/gdi/CDC.h"
#include "framework/ui/CProgressCtrl.h"
#include "framework/ui/Clipboard.h"
#include "framework/ui/WindowDC.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <cstring>

namespace {

// These tests check that text handed over as global memory survives a trip through the clipboard,
// and that a progress control repaints before a derived class draws on it. Both tests first make
// sure a QApplication exists. CPercentCtrl adds the derived drawing, which the second test reads
// back from the control's backing image.
void EnsureClipApp()
{
    // QApplication keeps referring to argc and argv, so they must outlive this call.
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    // Qt picks its platform while QApplication is constructed, so the variable is set first; a
    // value already present wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

TEST(Clipboard, TextGoesOutAndComesBackInGlobalMemory)
{
    EnsureClipApp();
    const char* text = "line one\r\nline two";
    // The extra byte holds the terminating null that CF_TEXT requires: 18 characters take 19
    // bytes.
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, std::strlen(text) + 1);
    ASSERT_NE(mem, nullptr);
    std::strcpy(static_cast<char*>(GlobalLock(mem)), text);
    GlobalUnlock(mem);
    EXPECT_EQ(SetClipboardData(CF_TEXT, mem), nullptr) << "the clipboard is not open";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)) << "one opening at a time";
    EXPECT_TRUE(EmptyClipboard());
    // The refused call above left the memory with the test, so it can be offered again; success
    // passes ownership to the clipboard.
    EXPECT_NE(SetClipboardData(CF_TEXT, mem), nullptr);
    EXPECT_TRUE(CloseClipboard());

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE h = GetClipboardData(CF_TEXT);
    ASSERT_NE(h, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(h)), text);
    GlobalUnlock(h);
    EXPECT_EQ(GetClipboardData(7), nullptr);
    EXPECT_TRUE(CloseClipboard());

    AfxSetGlobalAllocSeamForTests([](std::size_t) { return true; });
    EXPECT_EQ(GlobalAlloc(GHND, 16), nullptr);
    // The hook is global, so it is removed before later allocations need to succeed.
    AfxSetGlobalAllocSeamForTests(nullptr);
}

// A progress control that writes its percentage after the default handling.
class CPercentCtrl : public CProgressCtrl
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The default handling repaints the bar, so drawing before this call would be covered.
        LRESULT r = CProgressCtrl::WindowProc(message, wParam, lParam);
        if (message == PBM_SETPOS) {
            CClientDC dc(this);
            dc.FillSolidRect(0, 0, 4, 4, RGB(255, 0, 255));
        }
        return r;
    }
};

TEST(Progress, PositionRepaintsBeforeADerivedControlDrawsOnTop)
{
    EnsureClipApp();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "h", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 50), nullptr, 0));
    CPercentCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 102, 20), &host, 3));
    progress.SetRange(0, 100);
    EXPECT_EQ(progress.SetPos(50), 0);
    EXPECT_EQ(progress.SetPos(150), 50);
    EXPECT_EQ(progress.GetPos(), 100) << "held inside the range";
    progress.SetPos(50);
    const QImage* image = AfxGetBackingImage(&progress);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixel(2, 2) & 0xFFFFFF, 0xFF00FFu) << "the derived drawing stays on top";
    // At 50 of 100 the bar ends near x = 51 of 102, so x = 30 is filled and x = 80 is not.
    EXPECT_EQ(image->pixel(30, 10) & 0xFFFFFF, 0x000080u) << "the bar in the highlight colour (navy)";
    EXPECT_NE(image->pixel(80, 10) & 0xFFFFFF, 0x000080u);
    progress.SetStep(30);
    progress.StepIt();
    EXPECT_EQ(progress.GetPos(), 80);
    progress.StepIt();
    // 80 + 30 = 110 passes 100 by 10, and the position becomes 10 instead of stopping at 100.
    EXPECT_EQ(progress.GetPos(), 10) << "stepping past the end wraps around";
    host.DestroyWindow();
}

} // namespace
