// The raster operations a self-drawn toolbar combines its masks with, the
// two-colour 8 by 8 pattern brush, and inverted drag frames.
#include "GdiTestSupport.h"

#include "framework/gdi/CBitmap.h"
#include "framework/gdi/CBrush.h"

namespace {

const COLORREF kDest = RGB(10, 20, 30);
const COLORREF kBrush = RGB(200, 100, 50);

// A 2 by 1 monochrome mask: pixel 0 black (0), pixel 1 white (1), combined
// onto a destination of kDest with a solid brush of kBrush.
COLORREF Combine(DWORD rop, int x)
{
    ImageDC image(2, 1);
    image.dc.FillSolidRect(0, 0, 2, 1, kDest);
    CBitmap mask;
    const BYTE bits[2] = {0x40, 0}; // the first pixel black, the second white
    mask.CreateBitmap(2, 1, 1, 1, bits);
    CDC maskDC;
    maskDC.CreateCompatibleDC(&image.dc);
    CBitmap* old = maskDC.SelectObject(&mask);
    image.dc.SetTextColor(RGB(0, 0, 0));
    image.dc.SetBkColor(RGB(255, 255, 255));
    CBrush brush(kBrush);
    CBrush* oldBrush = image.dc.SelectObject(&brush);
    image.dc.BitBlt(0, 0, 2, 1, &maskDC, 0, 0, rop);
    image.dc.SelectObject(oldBrush);
    maskDC.SelectObject(old);
    return image.At(x, 0);
}

} // namespace

TEST(ToolbarRops, EachOperationPaintsTheBrushOnOneSideOfTheMask)
{
    struct Case
    {
        DWORD rop;
        COLORREF whereBlack;
        COLORREF whereWhite;
    };
    const Case cases[] = {
        {ROP_PSDPxax, kBrush, kDest}, // embossing: the brush where the mask is 0
        {ROP_DSPDxax, kDest, kBrush}, // dithering: the brush where the mask is 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Combine(c.rop, 0), c.whereBlack) << std::hex << c.rop;
        EXPECT_EQ(Combine(c.rop, 1), c.whereWhite) << std::hex << c.rop;
    }
}

TEST(ToolbarRops, ATwoColourPatternKeepsItsColoursWhateverTheContextSays)
{
    ImageDC image(16, 8);
    image.dc.SetTextColor(RGB(255, 0, 0));
    image.dc.SetBkColor(RGB(0, 255, 0));
    const BYTE rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    const COLORREF face = RGB(192, 192, 192), light = RGB(255, 255, 255);
    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(rows, face, light));
    CBrush* old = image.dc.SelectObject(&brush);
    image.dc.PatBlt(0, 0, 16, 8, PATCOPY);
    image.dc.SelectObject(old);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_EQ(image.At(x, y), (x + y) % 2 == 0 ? light : face) << x << "," << y;
}

TEST(ToolbarRops, DragFramesInvertOnceAndVanishWhenDrawnAgain)
{
    struct Case
    {
        CRect rect;
        CPoint inverted; // a pixel of the frame
        CPoint untouched; // one inside or outside it
    };
    const Case cases[] = {
        {CRect(2, 2, 12, 10), CPoint(3, 5), CPoint(4, 5)},   // 2 thick: the inside stays
        {CRect(2, 2, 5, 10), CPoint(3, 5), CPoint(5, 5)},    // 3 wide: every column once, none twice
        {CRect(2, 2, 12, 5), CPoint(6, 3), CPoint(6, 5)},    // 3 high
    };
    const COLORREF white = RGB(255, 255, 255);
    for (const Case& c : cases) {
        ImageDC image(16, 12);
        image.dc.FillSolidRect(0, 0, 16, 12, RGB(0, 0, 0));
        CBrush brush(white);
        image.dc.DrawDragRect(&c.rect, CSize(2, 2), nullptr, CSize(0, 0), &brush, &brush);
        EXPECT_EQ(image.At(c.inverted.x, c.inverted.y), white) << c.rect.Width();
        EXPECT_EQ(image.At(c.untouched.x, c.untouched.y), RGB(0, 0, 0)) << c.rect.Width();
        // Moved: the old frame goes as the new one comes.
        CRect moved = c.rect;
        moved.OffsetRect(1, 0);
        image.dc.DrawDragRect(&moved, CSize(2, 2), &c.rect, CSize(2, 2), &brush, &brush);
        image.dc.DrawDragRect(&moved, CSize(2, 2), &moved, CSize(0, 0), &brush, &brush);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) EXPECT_EQ(image.At(x, y), RGB(0, 0, 0)) << x << "," << y;
    }
}
