// Less common drawing calls: opaque text boxes, word breaks, frames, regions
// filled, round rectangles and drawing on monochrome bitmaps.

#include "GdiTestSupport.h"

#include <cstring>

namespace
{
// The font belongs to the caller, since the context goes on using it after the return. A negative
// height asks for the character height without the internal leading, a positive one for the whole
// cell.
void SelectArial(CDC& dc, CFont& font, LONG height)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    std::strcpy(lf.lfFaceName, "Arial");
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
}

TEST(Drawing, ExtTextOutOpaqueAndClipped)
{
    ImageDC image(60, 30);
    CFont font;
    SelectArial(image.dc, font, -18);
    image.dc.SetBkColor(RGB(0, 255, 0));
    CRect box(0, 0, 20, 30);
    image.dc.ExtTextOut(0, 0, ETO_OPAQUE | ETO_CLIPPED, &box, "WWWW", 4, nullptr);
    EXPECT_EQ(image.At(19, 29), RGB(0, 255, 0)); // the box is filled
    // Pure green sums to 255, under the 384 limit of DarkPixels, so this also notices the fill
    // running past the right edge of the box.
    EXPECT_EQ(DarkPixels(image.Image(), 20, 0, 60, 30), 0); // the text is cut at the box
    EXPECT_GT(DarkPixels(image.Image(), 0, 0, 20, 30), 0);
}

TEST(Drawing, WordBreakWrapsAtSpaces)
{
    RecordingDevice device;
    CDC dc;
    dc.SetDevice(&device);
    CFont font;
    SelectArial(dc, font, -11);
    const int width = dc.GetTextExtent("Hello, World", 12).cx; // 58
    // One pixel less than the whole text needs, so it has to break at its single space.
    CRect r(0, 0, width - 1, 100);
    const int height = dc.DrawText("Hello, World", -1, &r, DT_WORDBREAK);
    const auto runs = device.Find("text");
    ASSERT_EQ(runs.size(), 2u);
    // The space at the break belongs to neither line.
    EXPECT_EQ(runs[0].text, "Hello,");
    EXPECT_EQ(runs[1].text, "World");
    EXPECT_EQ(runs[1].points[0], CPoint(0, 13));
    // Two lines of 13 pixels, the same 13 at which the second run starts.
    EXPECT_EQ(height, 26);
}

TEST(Drawing, FramesRegionsAndRoundRectangles)
{
    ImageDC image(40, 40);
    CDC& dc = image.dc;
    CBrush blue(RGB(0, 0, 255));
    CRect frame(0, 0, 10, 10);
    dc.FrameRect(&frame, &blue);
    EXPECT_EQ(image.At(0, 0), RGB(0, 0, 255));
    // The right and bottom edges are exclusive, so a 10 by 10 frame ends at pixel 9 and (10, 10)
    // stays untouched.
    EXPECT_EQ(image.At(9, 9), RGB(0, 0, 255));
    EXPECT_EQ(image.At(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(image.At(10, 10), RGB(255, 255, 255));

    CRgn region;
    const POINT triangle[3] = {{20, 0}, {30, 10}, {20, 10}};
    region.CreatePolygonRgn(triangle, 3, WINDING);
    EXPECT_TRUE(dc.FillRgn(&region, &blue));
    // The slanted side runs along y = x - 20. At x = 21 the inside begins at y = 1, so (21, 8) is
    // filled; at x = 28 it begins at y = 8, so (28, 2) is not.
    EXPECT_EQ(image.At(21, 8), RGB(0, 0, 255));
    EXPECT_EQ(image.At(28, 2), RGB(255, 255, 255));

    // Round rectangle 10 by 10 corners: the corner pixel stays, the middle fills.
    CBrush red(RGB(255, 0, 0));
    dc.SelectObject(&red);
    // No pen has been selected, so the outline comes from the context's default black pen.
    dc.RoundRect(0, 20, 20, 40, 10, 10);
    EXPECT_EQ(image.At(0, 20), RGB(255, 255, 255));
    EXPECT_EQ(image.At(10, 30), RGB(255, 0, 0));
    EXPECT_EQ(image.At(0, 30), RGB(0, 0, 0)); // the border on the left side
}

TEST(Drawing, MonochromeBitmapsKeepOnlyBlackAndWhite)
{
    CBitmap mono;
    mono.CreateBitmap(8, 8, 1, 1, nullptr);
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    memory.SelectObject(&mono);
    memory.FillSolidRect(0, 0, 8, 8, RGB(200, 200, 200)); // light: white
    EXPECT_EQ(memory.GetPixel(3, 3), RGB(255, 255, 255));
    CPen dark(PS_SOLID, 0, RGB(0, 0, 200));
    memory.SelectObject(&dark);
    memory.MoveTo(0, 0);
    // The end point is not drawn: pixels 0 to 7 are set, which is the full width of the bitmap.
    memory.LineTo(8, 0);
    EXPECT_EQ(memory.GetPixel(3, 0), RGB(0, 0, 0));
    // The nearest colour has to agree with what the pen has just drawn.
    EXPECT_EQ(memory.GetNearestColor(RGB(0, 0, 200)), RGB(0, 0, 0));
}

TEST(Drawing, ShapesIgnoreAnEmptyBoxAndAContextWithoutDevice)
{
    ImageDC image(10, 10);
    // A deep copy, so that drawing on the device's image cannot change the picture it is compared
    // with.
    const QImage before = image.Image().copy();
    // Zero width but a height of 4: one empty dimension is enough for nothing to be drawn.
    image.dc.Rectangle(5, 5, 5, 9);
    image.dc.Ellipse(3, 3, 3, 3);
    EXPECT_EQ(image.Image(), before);
    CDC none;
    EXPECT_FALSE(none.LineTo(1, 1));
    EXPECT_FALSE(none.BitBlt(0, 0, 1, 1, &image.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(none.GetPixel(0, 0), CLR_INVALID);
    // Measuring needs no device.
    EXPECT_GT(none.GetTextExtent("x", 1).cx, 0);
}
} // namespace

namespace
{
TEST(Drawing, DamagedCoordinatesAndSizesStayHarmless)
{
    // Geometry and fonts come from diagram files: absurd values draw (or not)
    // without overflowing, hanging or allocating without bound.
    ImageDC image(50, 50);
    CDC& dc = image.dc;
    dc.SetMapMode(MM_LOENGLISH);
    dc.MoveTo(-2000000000, -2000000000);
    dc.LineTo(2000000000, 2000000000);
    CPen dotted(PS_DOT, 0, RGB(0, 0, 0));
    dc.SelectObject(&dotted);
    dc.MoveTo(-2147483647, -10);
    dc.LineTo(2147483647, -10);
    // The line lies at 10 * 96 / 100 = 9.6, so in row 10. Where the dots fall depends on the
    // far-off start, but a gap is three pixels long, so one of four neighbours must be dark.
    EXPECT_TRUE(IsDark(image.At(0, 10)) || IsDark(image.At(1, 10)) || IsDark(image.At(2, 10)) ||
                IsDark(image.At(3, 10)));
    dc.Rectangle(-2147483647, 2147483647, 2147483647, -2147483647);
    const POINT polygon[3] = {{-2000000000, 0}, {2000000000, 0}, {0, -2000000000}};
    dc.Polygon(polygon, 3);
    CRect focus(-2000000000, 2000000000, 2000000000, -2000000000);
    dc.DrawFocusRect(&focus);
    CPen wide(PS_SOLID, 2000000000, RGB(0, 0, 255));
    dc.SelectObject(&wide);
    dc.MoveTo(0, 0);
    dc.LineTo(10, -10);

    LOGFONT lf{};
    // The smallest int, written as a difference because 2147483648 is no int literal. Its positive
    // counterpart does not fit an int either, so simply negating it would overflow.
    lf.lfHeight = -2147483647 - 1;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont huge;
    huge.CreateFontIndirect(&lf);
    dc.SelectObject(&huge);
    const CSize extent = dc.GetTextExtent("Ab", 2);
    EXPECT_GT(extent.cx, 0);
    // 8192 pixels are 8533 units at 96 pixels per 100 units. The check holds only if the enormous
    // height is cut down before it is measured.
    EXPECT_LE(extent.cy, MulDiv(2 * 4096, 100, 96));
    dc.SetMapMode(MM_TEXT);
    dc.TextOut(0, 0, "A", 1);

    // Sizes and offsets at the ends of the integers.
    const int big = 2147483647, small = -2147483647 - 1;
    // Position plus size exceeds the int range here, as do the widths of the rectangles from small
    // to big below.
    dc.FillSolidRect(big, big, big, big, RGB(1, 2, 3));
    dc.Draw3dRect(small, small, big, big, RGB(1, 2, 3), RGB(4, 5, 6));
    CRect everything(small, small, big, big);
    dc.Draw3dRect(&everything, RGB(1, 2, 3), RGB(4, 5, 6));
    dc.PatBlt(big, 0, big, 1, DSTINVERT);
    dc.BitBlt(small, small, big, big, &dc, big, big, SRCCOPY);
    dc.StretchBlt(big, big, big, big, &dc, small, small, big, big, SRCCOPY);
    dc.RoundRect(0, 0, 10, 10, small, small);
    CPen widest(PS_SOLID, small, RGB(0, 0, 0));
    dc.SelectObject(&widest);
    dc.LineTo(5, 5);
    dc.IntersectClipRect(0, 0, 40, 40);
    dc.OffsetClipRgn(big, small);
    // Drops the displaced clip before the text calls that follow.
    dc.SelectClipRgn(nullptr);
    // With this alignment TextOut starts at the current position, ignores the coordinates passed
    // to it and moves the position past the text.
    dc.SetTextAlign(TA_UPDATECP);
    dc.MoveTo(big - 1, 10);
    dc.TextOut(0, 0, "AAAA", 4);
    // The text begins one unit below the largest int and is wider than that, so the position must
    // stop at the limit instead of wrapping to a negative value.
    EXPECT_EQ(dc.GetCurrentPosition().x, big);
    CFont point;
    EXPECT_TRUE(point.CreatePointFont(big, "Arial", &dc));
}
} // namespace
