// Raster modes, blits, colour conversions and the transparent bitmap.

#include "GdiTestSupport.h"

#include "framework/gdi/GdiPrivate.h"

#include <QDir>
#include <QFile>

namespace
{
// Some content to draw over: a colour ramp.
void Paint(QImage& image)
{
    // On an image of up to 64 by 64 no channel wraps: red is 4x and green is 4y, at most 252, so
    // no two pixels share a colour. A blit that is off by one row or column therefore shows up in
    // a comparison.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4 % 256, y * 4 % 256, (x + y) % 256));
}

TEST(RasterModes, NotRectangleTwiceLeavesTheImageUnchanged)
{
    ImageDC image(64, 64);
    Paint(image.Image());
    const QImage before = image.Image().copy();
    CDC& dc = image.dc;
    dc.SetMapMode(MM_LOENGLISH);
    dc.SelectStockObject(NULL_BRUSH);
    CPen dotted(PS_DOT, 0, RGB(0, 0, 0));
    // The null entry stands for the context's default pen, so the round trip runs with a solid
    // outline and then with a dotted one. The cast gives both list entries the type CPen*, which
    // the deduction of the list needs.
    for (CPen* pen : {static_cast<CPen*>(nullptr), &dotted})
    {
        CPen* old = pen ? dc.SelectObject(pen) : nullptr;
        dc.SetROP2(R2_NOT);
        dc.Rectangle(5, -5, 50, -40);
        // Without this check a Rectangle that draws nothing would also pass the comparison with
        // the unchanged image below. The corner test that follows masks with 0xFFFFFF because ~
        // flips the alpha byte as well.
        EXPECT_NE(image.Image(), before);
        // The outline's first corner is inverted: device (5, 5).
        EXPECT_EQ(image.Image().pixel(5, 5) & 0xFFFFFF, ~before.pixel(5, 5) & 0xFFFFFF);
        // Inversion undoes itself, so the same call must bring back the old pixels. A corner
        // inverted twice within one outline would be restored here too; the check of (5, 5) above
        // is the one that notices it.
        dc.Rectangle(5, -5, 50, -40);
        EXPECT_EQ(image.Image(), before);
        dc.SetROP2(R2_COPYPEN);
        // On the first pass nothing was selected, so there is nothing to put back. On the second
        // the dotted pen must leave the context, because it is destroyed before the image's
        // context is.
        if (old)
            dc.SelectObject(old);
    }
}

TEST(RasterModes, BinaryModesCombinePenAndDestination)
{
    struct Case
    {
        int rop2;
        COLORREF dest, pen, expected;
    };
    // Each channel is worked out on its own. R2_NOT ignores the pen: 255 - 10 = 245. R2_XORPEN
    // gives 0xF0 ^ 0xFF = 0x0F, R2_MERGEPEN gives 0x80 | 0x01 = 0x81, and R2_MASKPEN gives 0x80 &
    // 0x01 = 0.
    const Case cases[] = {
        {R2_COPYPEN, RGB(10, 20, 30), RGB(200, 0, 0), RGB(200, 0, 0)},
        {R2_NOT, RGB(10, 20, 30), RGB(200, 0, 0), RGB(245, 235, 225)},
        {R2_XORPEN, RGB(0xF0, 0x0F, 0xFF), RGB(0xFF, 0xFF, 0), RGB(0x0F, 0xF0, 0xFF)},
        {R2_MERGEPEN, RGB(0x0F, 0, 0x80), RGB(0xF0, 0x01, 0x01), RGB(0xFF, 0x01, 0x81)},
        {R2_MASKPEN, RGB(0x0F, 0xFF, 0x80), RGB(0xFF, 0x01, 0x01), RGB(0x0F, 0x01, 0x00)},
        {R2_NOP, RGB(1, 2, 3), RGB(200, 0, 0), RGB(1, 2, 3)},
        {R2_BLACK, RGB(1, 2, 3), RGB(200, 0, 0), RGB(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        ImageDC image(8, 8);
        // A COLORREF keeps red in its lowest byte, a QRgb keeps blue there. Filling without the
        // conversion would swap red and blue in the destination.
        image.Image().fill(GdiToRgb(c.dest));
        CPen pen(PS_SOLID, 0, c.pen);
        image.dc.SelectObject(&pen);
        image.dc.SetROP2(c.rop2);
        image.dc.MoveTo(0, 3);
        // The end point is not drawn, so the line goes to 8, one past the last column, to cover
        // the whole row. Width 0 means one device pixel, which is why row 4 must keep the
        // destination colour.
        image.dc.LineTo(8, 3);
        EXPECT_EQ(image.At(2, 3), c.expected) << "mode " << c.rop2;
        EXPECT_EQ(image.At(2, 4), c.dest);
    }
}

TEST(RasterModes, PatBltDestinationInvertTwiceRestores)
{
    ImageDC image(32, 32);
    Paint(image.Image());
    const QImage before = image.Image().copy();
    CDC& dc = image.dc;
    dc.SetMapMode(MM_LOENGLISH);
    // A handle square: 4 by 4 units from its first corner.
    dc.PatBlt(10, -10, 4, 4, DSTINVERT);
    EXPECT_NE(image.Image(), before);
    dc.PatBlt(10, -10, 4, 4, DSTINVERT);
    EXPECT_EQ(image.Image(), before);
    // With y upward the top of the rectangle, -2, is the larger number. The focus frame is
    // combined with the pixels by XOR, so drawing it again removes it; the image equals "before"
    // at this point, which lets the same copy serve as reference.
    CRect focus(2, -2, 20, -20);
    dc.DrawFocusRect(&focus);
    EXPECT_NE(image.Image(), before);
    dc.DrawFocusRect(&focus);
    EXPECT_EQ(image.Image(), before);
}

// A memory context holding a colour bitmap of the screen's format.
struct ColourMemoryDC
{
    // The order of the members matters: they are destroyed in reverse, so the memory context goes
    // before the bitmap selected into it.
    CDC screen;
    CBitmap bitmap;
    CDC dc;
    ColourMemoryDC(int width, int height)
    {
        screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        // The bitmap is made compatible with the screen, not with the memory context. A new memory
        // context holds a monochrome bitmap, and one made compatible with it would be monochrome
        // too.
        bitmap.CreateCompatibleBitmap(&screen, width, height);
        dc.CreateCompatibleDC(&screen);
        dc.SelectObject(&bitmap);
    }
};

// A 4 by 4 colour bitmap: white background, a red 2 by 2 square in the middle.
void MakeIcon(CDC& screen, CBitmap& bitmap)
{
    // A failed ASSERT returns from this helper but not from the test that called it, which goes on
    // with an empty bitmap.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 4, 4));
    CDC memory;
    memory.CreateCompatibleDC(&screen);
    CBitmap* old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 4, 4, RGB(255, 255, 255));
    memory.FillSolidRect(1, 1, 2, 2, RGB(255, 0, 0));
    // The bitmap must be free again when the helper returns, because the callers pass it on to be
    // selected into another context, and a bitmap can be in one context at a time.
    memory.SelectObject(old);
}

// The transparent drawing of the icon bitmaps, step by step.
void DrawTransparent(CBitmap* bitmap, CDC* dc, CRect* rect, COLORREF transparent)
{
    BITMAP bm{};
    bitmap->GetBitmap(&bm);
    const int w = bm.bmWidth, h = bm.bmHeight;
    CBitmap copy, mask;
    // CreateBitmapIndirect would take bmBits as the initial pixels. With null it takes over just
    // the size and the format.
    bm.bmBits = nullptr;
    copy.CreateBitmapIndirect(&bm);
    mask.CreateBitmap(w, h, 1, 1, nullptr);
    CDC source, maskDC, copyDC;
    source.CreateCompatibleDC(dc);
    maskDC.CreateCompatibleDC(dc);
    copyDC.CreateCompatibleDC(dc);
    CBitmap* oldSource = source.SelectObject(bitmap);
    CBitmap* oldMask = maskDC.SelectObject(&mask);
    CBitmap* oldCopy = copyDC.SelectObject(&copy);
    // When colour is copied to monochrome, pixels equal to the source's background colour become 1
    // and the others 0. This call therefore decides which colour counts as transparent, and must
    // come before the mask is built.
    const COLORREF oldBk = source.SetBkColor(transparent);
    // From a mask of zeros, XOR with the converted source leaves 1 where the icon is transparent
    // and 0 on the red square. The pattern inversion then swaps them, since the default brush is
    // white.
    maskDC.BitBlt(0, 0, w, h, &source, 0, 0, SRCINVERT);
    maskDC.PatBlt(0, 0, w, h, PATINVERT);
    // Or-ing the inverted mask turns the destination white under the red square and leaves it
    // alone elsewhere. The white is needed for the final AND, which can clear bits but not set
    // them.
    dc->StretchBlt(rect->left, rect->top, rect->Width(), rect->Height(), &maskDC, 0, 0, w, h, SRCPAINT);
    // Inverting again brings back 1 on the transparent pixels. Or-ed into the copy of the icon,
    // they make it white there, whatever the transparent colour was, while the red square or-ed
    // with black stays red.
    maskDC.PatBlt(0, 0, w, h, PATINVERT);
    copyDC.BitBlt(0, 0, w, h, &source, 0, 0, SRCCOPY);
    copyDC.BitBlt(0, 0, w, h, &maskDC, 0, 0, SRCPAINT);
    // White in the copy keeps the destination, and red and-ed with the white prepared above gives
    // red. The rectangles match those of the first StretchBlt, so that the two steps scale alike
    // and meet at the same edges.
    dc->StretchBlt(rect->left, rect->top, rect->Width(), rect->Height(), &copyDC, 0, 0, w, h, SRCAND);
    source.SetBkColor(oldBk);
    source.SelectObject(oldSource);
    maskDC.SelectObject(oldMask);
    copyDC.SelectObject(oldCopy);
}

TEST(Blits, TransparentBitmapKeepsTheDestinationWhereTheMaskColourWas)
{
    ImageDC image(20, 20);
    image.dc.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 255));
    // The monochrome mask is expanded with the colours of this context: ones take the background
    // colour, zeros the text colour. With a background other than white, the OR step would not
    // prepare a white area for the red square.
    image.dc.SetBkColor(RGB(255, 255, 255));
    CBitmap icon;
    MakeIcon(image.dc, icon);
    // The target is 8 by 8 pixels, so each icon pixel covers 2 by 2. The red square holds icon
    // columns 1 and 2, which land on 2 + 1 * 2 = 4 up to 2 + 3 * 2 = 8, exclusive: 7 is its last
    // pixel and 8 is blue again.
    CRect target(2, 2, 10, 10); // stretched twice
    DrawTransparent(&icon, &image.dc, &target, RGB(255, 255, 255));
    EXPECT_EQ(image.At(2, 2), RGB(0, 0, 255));   // white in the icon: blue stays
    EXPECT_EQ(image.At(9, 9), RGB(0, 0, 255));
    EXPECT_EQ(image.At(4, 4), RGB(255, 0, 0));   // the red square, stretched
    EXPECT_EQ(image.At(7, 7), RGB(255, 0, 0));
    EXPECT_EQ(image.At(8, 8), RGB(0, 0, 255));
    EXPECT_EQ(image.At(12, 12), RGB(0, 0, 255)); // outside untouched
}

TEST(Blits, ColourToMonochromeMakesTheBackgroundColourWhite)
{
    ColourMemoryDC colour(4, 1);
    CDC& screen = colour.screen;
    CDC& source = colour.dc;
    const COLORREF pixels[4] = {RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 0, 0)};
    for (int x = 0; x < 4; ++x)
        source.SetPixel(x, 0, pixels[x]);
    // Red is chosen rather than white to show that the conversion compares with the background
    // colour instead of judging brightness: the white pixel at 0 must turn black and the red one
    // at 1 white.
    source.SetBkColor(RGB(255, 0, 0));

    CBitmap mono;
    ASSERT_TRUE(mono.CreateBitmap(4, 1, 1, 1, nullptr));
    CDC target;
    target.CreateCompatibleDC(&screen);
    target.SelectObject(&mono);
    ASSERT_EQ(target.GetDeviceCaps(BITSPIXEL), 1);
    target.BitBlt(0, 0, 4, 1, &source, 0, 0, SRCCOPY);
    EXPECT_EQ(target.GetPixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(target.GetPixel(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(target.GetPixel(2, 0), RGB(0, 0, 0));
    EXPECT_EQ(target.GetPixel(3, 0), RGB(0, 0, 0));

    // Back to colour: white becomes the background colour, black the text colour.
    ImageDC image(4, 1);
    // Going to colour, the destination's colours count, whereas going to monochrome it was the
    // source's background colour. Pixel 0 is black in the bitmap and takes the text colour, pixel
    // 1 is white and takes green.
    image.dc.SetBkColor(RGB(0, 255, 0));
    image.dc.SetTextColor(RGB(0, 0, 128));
    image.dc.BitBlt(0, 0, 4, 1, &target, 0, 0, SRCCOPY);
    EXPECT_EQ(image.At(0, 0), RGB(0, 0, 128));
    EXPECT_EQ(image.At(1, 0), RGB(0, 255, 0));
}

TEST(Blits, MemoryContextsAndCompatibleBitmaps)
{
    CDC screen;
    screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    // Holding its first bitmap, a memory context is monochrome, and so is a
    // bitmap made compatible with it.
    EXPECT_EQ(memory.GetDeviceCaps(BITSPIXEL), 1);
    CBitmap fromMemory, fromScreen;
    fromMemory.CreateCompatibleBitmap(&memory, 8, 8);
    fromScreen.CreateCompatibleBitmap(&screen, 8, 8);
    BITMAP bm{};
    fromMemory.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    fromScreen.GetBitmap(&bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidth, 8);

    // The bitmap handed back is kept because it has to be selected again at the end, which
    // releases fromScreen before its destructor runs; fromScreen was declared after the context
    // and is destroyed first.
    CBitmap* first = memory.SelectObject(&fromScreen);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(memory.GetDeviceCaps(BITSPIXEL), 32);
    memory.FillSolidRect(0, 0, 8, 8, RGB(1, 2, 3));
    EXPECT_EQ(memory.GetPixel(7, 7), RGB(1, 2, 3));
    // Valid coordinates in an 8 by 8 bitmap run from 0 to 7, so (8, 8) is the first point outside
    // on the diagonal.
    EXPECT_EQ(memory.GetPixel(8, 8), CLR_INVALID);
    // Selecting the first bitmap back hands ours out again.
    EXPECT_EQ(memory.SelectObject(first), &fromScreen);
    // Bitmaps cannot be selected into a context that is not a memory one.
    EXPECT_EQ(screen.SelectObject(&fromScreen), nullptr);
}

TEST(Blits, StretchMirrorsWhenTheSignsDiffer)
{
    ColourMemoryDC bitmap(2, 1);
    CDC& memory = bitmap.dc;
    memory.SetPixel(0, 0, RGB(255, 0, 0));
    memory.SetPixel(1, 0, RGB(0, 255, 0));
    ImageDC image(8, 2);
    image.dc.StretchBlt(0, 0, 4, 1, &memory, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(image.At(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(image.At(2, 0), RGB(0, 255, 0));
    // The negative width runs leftward from x = 7, so the red source pixel ends up on the right,
    // at 6, and the green one on the left, at 4. Row 1 is used to keep clear of the unmirrored
    // copy in row 0.
    image.dc.StretchBlt(7, 1, -4, 1, &memory, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(image.At(4, 1), RGB(0, 255, 0));
    EXPECT_EQ(image.At(6, 1), RGB(255, 0, 0));
}

TEST(Blits, LoadImageFromFileAndResources)
{
    QImage source(3, 2, QImage::Format_RGB32);
    source.fill(qRgb(10, 20, 30));
    // The odd pixel sits in the lower right corner. BMP files usually store their rows bottom up,
    // so a loader that forgot to turn them over would put it at (2, 0).
    source.setPixel(2, 1, qRgb(200, 100, 50));
    const QString path = QDir::tempPath() + "/gdi-test-icon.bmp";
    ASSERT_TRUE(source.save(path, "BMP"));
    HANDLE handle = LoadImage(nullptr, path.toUtf8().constData(), IMAGE_BITMAP, 0, 0,
                              LR_LOADFROMFILE | LR_CREATEDIBSECTION | LR_DEFAULTSIZE);
    ASSERT_NE(handle, nullptr);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.Attach(handle));
    BITMAP bm{};
    bitmap.GetBitmap(&bm);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    memory.SelectObject(&bitmap);
    EXPECT_EQ(memory.GetPixel(2, 1), RGB(200, 100, 50));

    EXPECT_EQ(LoadImage(nullptr, "/nonexistent/icon.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    const QString garbage = QDir::tempPath() + "/gdi-test-garbage.bmp";
    {
        // The inner scope closes the file, so its bytes are written out before LoadImage reads
        // them. The signature "BM" is right, but the 30 bytes are fewer than the 54 that the two
        // headers take.
        QFile f(garbage);
        f.open(QIODevice::WriteOnly);
        f.write("BM this is not a bitmap at all");
    }
    EXPECT_EQ(LoadImage(nullptr, garbage.toUtf8().constData(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    // Headers whose rows run past the end of the file: refused before any image is made.
    const QString claims = QDir::tempPath() + "/gdi-test-claims.bmp";
    // At 24 bits, 8000 by 8000 claims 192,000,000 bytes. For 3 by 3, a row of 9 bytes is padded to
    // 12, making 36 against the 16 present. The last pair claims about 1.38e19 bytes, more than a
    // signed 64-bit number holds, and its negative height means rows stored top down.
    for (const auto& [width, height] : {std::pair(8000, 8000), std::pair(3, 3), std::pair(0x7FFFFFFF, -0x7FFFFFFF)})
    {
        QByteArray bytes("BM");
        // The bytes are put out lowest first, as the format wants them, whatever the byte order of
        // the machine.
        auto put32 = [&](quint32 v) {
            for (int i = 0; i < 4; ++i)
                bytes.append(char((v >> (8 * i)) & 0xFF));
        };
        auto put16 = [&](quint16 v) { bytes.append(char(v & 0xFF)).append(char(v >> 8)); };
        // The stated file size is true, 54 bytes of headers and 16 of pixels, so that width and
        // height are what must get the file refused.
        put32(54 + 16);
        put32(0);
        put32(54);
        put32(40);
        put32(quint32(width));
        put32(quint32(height));
        put16(1);
        put16(24);
        put32(0);
        for (int i = 0; i < 5; ++i)
            put32(0);
        bytes.append(QByteArray(16, '\x7f')); // 3 by 3 needs 36 bytes
        QFile f(claims);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        EXPECT_EQ(LoadImage(nullptr, claims.toUtf8().constData(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr)
            << width;
    }
    QFile::remove(claims);
    QFile::remove(path);
    QFile::remove(garbage);

    // A free handle is deleted with DeleteObject.
    HANDLE loose = LoadImage(nullptr, MAKEINTRESOURCE(4711), IMAGE_BITMAP, 0, 0, 0);
    EXPECT_EQ(loose, nullptr);
    const COLORREF pixels[4] = {RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3), RGB(4, 4, 4)};
    // The four colours are taken row by row from the top: the last one, RGB(4, 4, 4), is read back
    // at (1, 1) further down.
    AfxRegisterBitmapResource(4711, 2, 2, pixels);
    loose = LoadImage(nullptr, MAKEINTRESOURCE(4711), IMAGE_BITMAP, 0, 0, 0);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(GetObjectType(loose), OBJ_BITMAP);
    EXPECT_TRUE(DeleteObject(loose));
    EXPECT_EQ(GetObjectType(loose), 0u);

    CBitmap resource;
    // The registration outlives the bitmap deleted above, so the same number can be loaded again.
    ASSERT_TRUE(resource.LoadBitmap(4711));
    memory.SelectObject(&resource);
    EXPECT_EQ(memory.GetPixel(1, 1), RGB(4, 4, 4));
    EXPECT_FALSE(CBitmap().LoadBitmap(4712));
    // The registered resources are shared by the process. Without the reset, number 4711 would
    // still be there for later tests.
    AfxResetBitmapResources();
    EXPECT_FALSE(AfxHasBitmapResource(4711));
}

TEST(Blits, BitmapBitsRoundTrip)
{
    // Monochrome rows are padded to 16 bits; bit 1 is white.
    const BYTE bits[4] = {0xA0, 0x00, 0x40, 0x00};
    // The highest bit is the leftmost pixel. 0xA0 is 1010 0000, so row 0 reads white, black,
    // white; 0x40 is 0100 0000, so row 1 reads black, white, black. Three pixels fill two bytes a
    // row, hence 4 bytes in all.
    CBitmap mono;
    ASSERT_TRUE(mono.CreateBitmap(3, 2, 1, 1, bits));
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    memory.SelectObject(&mono);
    EXPECT_EQ(memory.GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(memory.GetPixel(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(memory.GetPixel(1, 1), RGB(255, 255, 255));
    BYTE back[4] = {};
    EXPECT_EQ(mono.GetBitmapBits(sizeof back, back), 4u);
    EXPECT_EQ(std::vector<BYTE>(back, back + 4), std::vector<BYTE>(bits, bits + 4));
    EXPECT_FALSE(CBitmap().CreateBitmap(0, 5, 1, 1, nullptr));
    // This size needs 2^42 bytes. The pixel count alone, 2^40, would wrap to 0 in 32 bits and
    // could pass for a small bitmap.
    EXPECT_FALSE(CBitmap().CreateBitmap(1 << 20, 1 << 20, 1, 32, nullptr));
}
// A blit within one image (scrolling) reads the pixels as they were before.
TEST(Blits, OverlappingCopyWithinOneImage)
{
    ImageDC image(16, 8);
    Paint(image.Image());
    const QImage before = image.Image().copy();
    // The two copies move the pixels left by 2 and then down by 1. In the second, a plain loop
    // from the top row down would read rows it had just overwritten and repeat row 0 all the way.
    // Together they put the old pixel (x + 2, y - 1) at (x, y).
    image.dc.BitBlt(0, 0, 14, 8, &image.dc, 2, 0, SRCCOPY);
    image.dc.BitBlt(0, 1, 14, 7, &image.dc, 0, 0, SRCCOPY);
    for (int y = 1; y < 8; ++y)
        for (int x = 0; x < 14; ++x)
            ASSERT_EQ(image.Image().pixel(x, y), before.pixel(x + 2, y - 1)) << x << "," << y;
    EXPECT_EQ(image.Image().pixel(15, 0), before.pixel(15, 0));
}

// Dotted and dashed lines fill their gaps with the background colour while the
// background mode is opaque (a comment link: yellow dots on its red text colour).
TEST(Pens, StyledLineGapsTakeTheBackgroundColourWhenOpaque)
{
    ImageDC image(40, 12);
    // The recording device passes the drawing on to the image's device, so one line can be checked
    // both as a record and as pixels.
    RecordingDevice recording(CSize(40, 12), 96, image.device);
    CDC& dc = image.dc;
    dc.SetDevice(&recording);
    CPen dotted(PS_DOT, 1, RGB(255, 255, 0));
    CPen* old = dc.SelectObject(&dotted);
    dc.SetBkColor(RGB(255, 0, 0));
    dc.MoveTo(0, 2);
    dc.LineTo(30, 2);
    ASSERT_EQ(recording.Records().size(), 1u);
    EXPECT_TRUE(recording.Records()[0].opaque);
    EXPECT_EQ(recording.Records()[0].gapColor, RGB(255, 0, 0));
    // The pattern is 3 pixels on and 3 off: 0 to 2 are yellow, 3 to 5 are the gap, and the next
    // dot starts at 6.
    EXPECT_EQ(image.At(0, 2), RGB(255, 255, 0));
    EXPECT_EQ(image.At(2, 2), RGB(255, 255, 0));
    EXPECT_EQ(image.At(3, 2), RGB(255, 0, 0)); // the gap
    EXPECT_EQ(image.At(6, 2), RGB(255, 255, 0));
    EXPECT_EQ(image.At(30, 2), RGB(255, 255, 255)); // the end point is not drawn

    dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(0, 5);
    dc.LineTo(30, 5);
    EXPECT_EQ(image.At(0, 5), RGB(255, 255, 0));
    EXPECT_EQ(image.At(3, 5), RGB(255, 255, 255)); // the gap keeps what was there

    // A dotted outline with its gaps, inverted twice, leaves the image as it was.
    dc.SetBkMode(OPAQUE);
    const QImage before = image.Image();
    // The gaps have to go through R2_NOT like the dots. Filled with the plain background colour,
    // they would lose the old pixels and the second rectangle could not bring them back.
    dc.SetROP2(R2_NOT);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(2, 7, 20, 12);
    EXPECT_NE(image.Image(), before);
    dc.Rectangle(2, 7, 20, 12);
    EXPECT_EQ(image.Image(), before);
    dc.SetROP2(R2_COPYPEN);

    // Solid pens have no gaps; the same on a plain painter.
    PainterDC print(40, 4);
    print.dc.SelectObject(&dotted);
    print.dc.SetBkColor(RGB(255, 0, 0));
    print.dc.MoveTo(0, 1);
    print.dc.LineTo(30, 1);
    const QImage& page = print.Page();
    int yellow = 0, red = 0;
    for (int x = 0; x < 30; ++x)
    {
        yellow += page.pixel(x, 1) == qRgb(255, 255, 0);
        red += page.pixel(x, 1) == qRgb(255, 0, 0);
    }
    // Dots and gaps of 3 would give 15 pixels of each colour out of 30. The limit is lower because
    // the painter may place or scale its pattern differently; what counts is that both colours
    // appear.
    EXPECT_GT(yellow, 8);
    EXPECT_GT(red, 8);
    dc.SelectObject(old);
}

// The transparent drawing on a device without raster operations (printer,
// picture): and-ing white and or-ing black keep the destination.
TEST(Blits, TransparentBitmapOnAPlainPainter)
{
    PainterDC print(20, 20, qRgb(0, 0, 255));
    CDC screen;
    screen.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    CBitmap icon;
    MakeIcon(screen, icon);
    CRect target(2, 2, 10, 10);
    // The same icon, target and points are used as on the image device, so both kinds of device
    // must give the same picture.
    DrawTransparent(&icon, &print.dc, &target, RGB(255, 255, 255));
    const QImage& page = print.Page();
    EXPECT_EQ(page.pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(page.pixel(9, 9), qRgb(0, 0, 255));
    EXPECT_EQ(page.pixel(4, 4), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(7, 7), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(12, 12), qRgb(0, 0, 255));
}

// Source rectangles that reach past the source read only what is there: the
// rest of the destination stays, on both kinds of device, and a damaged size
// allocates nothing large.
TEST(Blits, SourceRectanglesBeyondTheSourceReadOnlyItsPixels)
{
    ColourMemoryDC red(4, 4);
    CDC& memory = red.dc;
    memory.FillSolidRect(0, 0, 4, 4, RGB(255, 0, 0));

    ImageDC image(8, 4);
    PainterDC print(8, 4);
    for (CDC* dc : {&image.dc, &print.dc})
    {
        // Half of the source lies left of the bitmap.
        dc->StretchBlt(0, 0, 8, 4, &memory, -4, 0, 8, 4, SRCCOPY);
        // The 4 real source pixels shrink to 4 * 8 / 2^30 of a destination pixel, so at most the
        // corner (0, 0) could be touched, and the checks below leave it out. The next call's
        // source ends at -(2^30) + 2^30 = 0, just where the bitmap begins, and has nothing to
        // copy.
        dc->StretchBlt(0, 0, 8, 4, &memory, 0, 0, 1 << 30, 1 << 30, SRCCOPY);
        dc->StretchBlt(0, 0, 8, 4, &memory, -(1 << 30), -(1 << 30), 1 << 30, 1 << 30, SRCCOPY);
    }
    for (const QImage* result : {static_cast<const QImage*>(&image.Image()), &print.Page()})
    {
        // The first copy maps source column -4 to destination 0, so bitmap column 0 lands on 4.
        // Columns 0 to 3 must stay white and 4 to 7 be red; 3 and 4 are the two sides of that
        // edge.
        EXPECT_EQ(result->pixel(1, 1), qRgb(255, 255, 255));
        EXPECT_EQ(result->pixel(3, 3), qRgb(255, 255, 255));
        EXPECT_EQ(result->pixel(4, 0), qRgb(255, 0, 0));
        EXPECT_EQ(result->pixel(7, 3), qRgb(255, 0, 0));
    }
}
} // namespace
