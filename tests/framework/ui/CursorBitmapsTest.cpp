// Cursors drawn by the program: the AND and XOR planes decoded pixel by pixel,
// the hot spot, and the cursor shown on the window asking for it.
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CursorBitmaps.h"
#include "framework/ui/Cursors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace {

// This test builds a cursor from two one-bit planes, shows it on a frame window and reads the
// resulting Qt cursor back pixel by pixel. The frame has to be named as the cursor target before
// SetCursor is called, since that is how the cursor reaches its widget.
void EnsureCursorApp()
{
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

TEST(CursorBitmaps, PlanesGiveTransparentBlackWhiteAndInvertedPixels)
{
    EnsureCursorApp();
    // 18 pixels wide: rows of two 16-bit words; the second row is all transparent.
    const unsigned char andPlane[] = {0b10010011, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // The high bit is the leftmost pixel. The planes start 1001 and 0011, so the first four pixels
    // pair up as 1/0 transparent, 0/0 black, 0/1 white and 1/1 inverted, which is expected as
    // black.
    const unsigned char xorPlane[] = {0b00110101, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    HCURSOR cursor = CreateCursor(nullptr, 3, 1, 18, 2, andPlane, xorPlane);
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(IsCreatedCursor(cursor));
    EXPECT_FALSE(IsCreatedCursor(LoadCursor(nullptr, IDC_ARROW)));

    // The frame deletes itself when destroyed.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "cursor", WS_OVERLAPPEDWINDOW, CRect(0, 0, 120, 80), nullptr, nullptr, 0,
                              nullptr));
    AfxSetCursorTarget(frame);
    SetCursor(cursor);
    // The target is shared state, so it is cleared at once; the frame keeps the cursor it was
    // given.
    AfxSetCursorTarget(nullptr);
    EXPECT_EQ(GetCursor(), cursor);
    const QCursor shown = frame->GetWidget()->cursor();
    EXPECT_EQ(shown.shape(), Qt::BitmapCursor);
    EXPECT_EQ(shown.hotSpot(), QPoint(3, 1));
    const QImage image = shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(18, 2));
    const QRgb clear = qRgba(0, 0, 0, 0), black = qRgba(0, 0, 0, 255), white = qRgba(255, 255, 255, 255);
    struct Pixel {
        int x, y;
        QRgb colour;
        const char* what;
    };
    const Pixel pixels[] = {
        {0, 0, clear, "AND 1 XOR 0"},  {1, 0, black, "AND 0 XOR 0"}, {2, 0, white, "AND 0 XOR 1"},
        {3, 0, black, "AND 1 XOR 1"},  {5, 0, white, "AND 0 XOR 1"}, {6, 0, clear, "AND 1 XOR 0"},
        {8, 0, clear, "second byte"},  {16, 0, black, "past the first word"}, {17, 0, clear, "last column"},
        {0, 1, clear, "second row"},
    };
    for (const Pixel& p : pixels) {
        const QRgb got = image.pixel(p.x, p.y);
        // A fully transparent pixel may carry any colour value, so only its alpha counts.
        EXPECT_EQ(qAlpha(got) == 0 ? clear : got, p.colour) << p.what << " at " << p.x;
    }

    // The stock arrow becomes current first, so the created cursor is no longer in use when it is
    // destroyed.
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    EXPECT_TRUE(DestroyCursor(cursor));
    EXPECT_FALSE(DestroyCursor(LoadCursor(nullptr, IDC_ARROW)));
    // A width of zero gives no cursor, even with valid planes.
    EXPECT_EQ(CreateCursor(nullptr, 0, 0, 0, 16, andPlane, xorPlane), nullptr);
    frame->DestroyWindow();
}

} // namespace
