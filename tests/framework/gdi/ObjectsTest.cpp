// Drawing objects, handles, stock objects, system colours, regions, clipping
// and saved states.

#include "GdiTestSupport.h"

#include <cstring>

namespace
{
// Made before the program starts and destroyed at exit, as shared pens are.
CPen g_darkGrey(PS_SOLID, 1, RGB(128, 128, 128));

// The pen gets its handle during static initialisation, before main has set anything up, so
// creating one must not rely on the application object.
TEST(Objects, PensInStaticStorageDraw)
{
    RecordingDevice device;
    CDC dc;
    dc.SetDevice(&device);
    CPen* old = dc.SelectObject(&g_darkGrey);
    dc.MoveTo(0, 0);
    dc.LineTo(5, 0);
    dc.SelectObject(old);
    EXPECT_EQ(device.Records().back().penColor, RGB(128, 128, 128));
}

TEST(Regions, PolygonPointTestFollowsTheFillMode)
{
    // A five-pointed star drawn in one stroke: its centre is wound twice.
    const POINT star[5] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    CRgn winding, alternate;
    ASSERT_TRUE(winding.CreatePolygonRgn(star, 5, WINDING));
    ASSERT_TRUE(alternate.CreatePolygonRgn(star, 5, ALTERNATE));
    struct Probe
    {
        CPoint point;
        BOOL inWinding, inAlternate;
    };
    // The winding rule takes a point whose turns do not cancel to zero, the alternate rule one
    // enclosed an odd number of times. The centre is wound twice, so the rules differ there; the
    // star's tips are wound once, so they agree.
    const Probe probes[] = {
        {{50, 50}, TRUE, FALSE}, // the centre
        {{50, 10}, TRUE, TRUE},  // the top point
        {{10, 37}, TRUE, TRUE},  // the left point
        {{50, 95}, FALSE, FALSE},
        {{0, 0}, FALSE, FALSE},
    };
    for (const Probe& p : probes)
    {
        EXPECT_EQ(winding.PtInRegion(p.point), p.inWinding) << p.point.x << "," << p.point.y;
        EXPECT_EQ(alternate.PtInRegion(p.point), p.inAlternate) << p.point.x << "," << p.point.y;
    }
}

// The hit band of a straight relation line: five corners around the segment,
// filled with the winding rule; edges on the left and top count, the others not.
TEST(Regions, HitBandsOfLines)
{
    // The fifth corner repeats the first and closes the outline. The offsets are fixed and do not
    // turn with the line, so the shape of the band depends on the line's direction.
    auto band = [](CPoint a, CPoint b, CRgn& rgn) {
        const POINT corners[5] = {{a.x - 3, a.y + 3}, {a.x + 3, a.y + 3}, {b.x + 3, b.y - 3}, {b.x - 3, b.y - 3},
                                  {a.x - 3, a.y + 3}};
        return rgn.CreatePolygonRgn(corners, 5, WINDING);
    };
    CRgn vertical, horizontal;
    ASSERT_TRUE(band(CPoint(0, 0), CPoint(0, 100), vertical));
    ASSERT_TRUE(band(CPoint(0, 0), CPoint(100, 0), horizontal));
    struct Probe
    {
        CRgn* rgn;
        CPoint point;
        BOOL in;
    };
    // The vertical band is the rectangle from (-3, 3) to (3, 97). The horizontal one is a slanted
    // strip from (-3, 3) and (3, 3) to (97, -3) and (103, -3). At y = 0 its sides are halfway, at
    // 47 and 53, so 47 to 52 hit while 10 and 90 miss.
    const Probe probes[] = {
        {&vertical, {-3, 50}, TRUE},  {&vertical, {2, 50}, TRUE},   {&vertical, {3, 50}, FALSE},
        {&vertical, {0, 3}, TRUE},    {&vertical, {0, 2}, FALSE},   {&vertical, {0, 96}, TRUE},
        {&vertical, {0, 97}, FALSE},  {&horizontal, {50, 0}, TRUE}, {&horizontal, {47, 0}, TRUE},
        {&horizontal, {52, 0}, TRUE}, {&horizontal, {53, 0}, FALSE}, {&horizontal, {46, 0}, FALSE},
        {&horizontal, {10, 0}, FALSE}, {&horizontal, {90, 0}, FALSE},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.rgn->PtInRegion(p.point), p.in)
            << (p.rgn == &vertical ? "vertical " : "horizontal ") << p.point.x << "," << p.point.y;
}

TEST(Regions, RectanglesHoldTheirLeftAndTopEdgesOnly)
{
    CRgn r;
    r.CreateRectRgn(0, -100, 50, 0);
    EXPECT_TRUE(r.PtInRegion(0, -100));
    EXPECT_TRUE(r.PtInRegion(49, -1));
    EXPECT_FALSE(r.PtInRegion(50, -50));
    // y = 0 is the bottom edge, which is outside although x is well within.
    EXPECT_FALSE(r.PtInRegion(10, 0));
    CRect box;
    EXPECT_EQ(r.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, -100, 50, 0));

    CRgn other, both;
    other.CreateRectRgn(25, -50, 75, 50);
    // CombineRgn replaces the contents of a region that already exists, so the target is first
    // created empty.
    both.CreateRectRgn(0, 0, 0, 0);
    // The two rectangles overlap at a corner, so their union is no rectangle. Their intersection
    // is one: (25, -50, 50, 0).
    EXPECT_EQ(both.CombineRgn(&r, &other, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(both.PtInRegion(70, 10));
    EXPECT_EQ(both.CombineRgn(&r, &other, RGN_AND), SIMPLEREGION);
    EXPECT_FALSE(both.PtInRegion(10, -10));
    EXPECT_EQ(both.OffsetRgn(100, 0), SIMPLEREGION);
    // Moved by 100, the intersection starts at (125, -50), and its top left corner counts as
    // inside.
    EXPECT_TRUE(both.PtInRegion(125, -50));
    EXPECT_EQ(both.CombineRgn(&r, nullptr, RGN_AND), ERROR);
}

TEST(Objects, SelectionHandsBackThePreviousObject)
{
    RecordingDevice device;
    CDC dc;
    dc.SetDevice(&device);
    CPen red(PS_SOLID, 0, RGB(255, 0, 0));
    CPen* stockPen = dc.SelectObject(&red);
    ASSERT_NE(stockPen, nullptr);
    // The wrapper may be any object, so the handles are compared: a new context starts with the
    // stock black pen.
    EXPECT_EQ(stockPen->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.GetCurrentPen(), &red);
    LOGPEN lp{};
    dc.GetCurrentPen()->GetLogPen(&lp);
    EXPECT_EQ(lp.lopnColor, RGB(255, 0, 0));
    // Selecting hands back the very object that was selected before, not another wrapper of its
    // handle.
    EXPECT_EQ(dc.SelectObject(stockPen), &red);

    CBrush blue(RGB(0, 0, 255));
    CBrush* oldBrush = dc.SelectObject(&blue);
    // A stock brush replaces the blue one, which is handed back through the common base class. The
    // first brush is then put back, so the context no longer uses the local one when it goes out
    // of scope.
    CGdiObject* previous = dc.SelectStockObject(NULL_BRUSH);
    EXPECT_EQ(previous, &blue);
    dc.SelectObject(oldBrush);
    EXPECT_EQ(dc.GetCurrentBrush()->m_hObject, GetStockObject(WHITE_BRUSH));
}

TEST(Objects, DeletingASelectedObjectKeepsTheContextDrawing)
{
    RecordingDevice device;
    CDC dc;
    dc.SetDevice(&device);
    CPen* previous = nullptr;
    {
        CPen pen(PS_DASH, 0, RGB(0, 128, 0));
        previous = dc.SelectObject(&pen);
    } // deleted while selected
    // The pen object is gone by now, but the context still has to draw with its colour and style.
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);
    EXPECT_EQ(device.Records().back().penColor, RGB(0, 128, 0));
    // The pen that is no longer owned comes back as a temporary object.
    CPen* temporary = dc.SelectObject(previous);
    // It cannot be the address of the destroyed local pen, so a wrapper is made for the handle
    // that was still selected.
    ASSERT_NE(temporary, nullptr);
    LOGPEN lp{};
    temporary->GetLogPen(&lp);
    EXPECT_EQ(lp.lopnStyle, PS_DASH);
    // Frees the temporary wrappers, so the pointer above must not be used after this.
    CGdiObject::DeleteTempMap();
}

TEST(Objects, HandlesAttachDetachAndDelete)
{
    CBrush brush(RGB(1, 2, 3));
    // Detaching gives up the handle without deleting it. The brush object is then empty, and its
    // destructor leaves the handle alone.
    HGDIOBJ handle = brush.Detach();
    EXPECT_EQ(brush.m_hObject, nullptr);
    EXPECT_EQ(GetObjectType(handle), OBJ_BRUSH);
    CBrush other;
    ASSERT_TRUE(other.Attach(handle));
    // Attaching enters the object in the handle map, so the lookup finds this object and makes no
    // temporary one.
    EXPECT_EQ(CGdiObject::FromHandle(handle), &other);
    LOGBRUSH lb{};
    EXPECT_EQ(other.GetLogBrush(&lb), int(sizeof lb));
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
    EXPECT_TRUE(other.DeleteObject());
    // Once deleted, the handle has no type, finds no object and cannot be attached again.
    EXPECT_EQ(GetObjectType(handle), 0u);
    EXPECT_EQ(CGdiObject::FromHandle(handle), nullptr);
    EXPECT_FALSE(other.Attach(handle));
    // Stock objects are never deleted.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    // Deleting a stock object reports success but leaves the object as it was.
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_BRUSH)), OBJ_BRUSH);
}

TEST(Objects, FontRecordsKeepTheirBytes)
{
    // Zeroed first because the records are compared byte by byte, including the part of the face
    // name behind its terminator.
    LOGFONT lf{};
    lf.lfHeight = -18;
    lf.lfEscapement = 2700;
    lf.lfOutPrecision = 4;
    lf.lfQuality = 2;
    lf.lfPitchAndFamily = 0x22;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    LOGFONT back{};
    font.GetLogFont(&back);
    EXPECT_EQ(std::memcmp(&lf, &back, sizeof lf), 0);

    // A face name that fills all 32 bytes is cut for use.
    LOGFONT full{};
    // Fills the field without leaving room for a terminator. Cutting it to 31 characters makes it
    // a proper string that strlen can measure.
    std::memset(full.lfFaceName, 'x', LF_FACESIZE);
    CFont cut;
    ASSERT_TRUE(cut.CreateFontIndirect(&full));
    cut.GetLogFont(&back);
    EXPECT_EQ(std::strlen(back.lfFaceName), std::size_t(LF_FACESIZE - 1));

    // Point sizes go through the screen's 96 dots per inch.
    CFont points;
    ASSERT_TRUE(points.CreatePointFont(80, "MS Sans Serif"));
    points.GetLogFont(&back);
    // The size is in tenths of a point: 8 points * 96 / 72 = 10.67, rounded to 11 and negative as
    // a character height.
    EXPECT_EQ(back.lfHeight, -11);
}

TEST(Objects, SystemColoursAndTheirReset)
{
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_APPWORKSPACE), RGB(128, 128, 128));
    // COLOR_3DFACE and COLOR_BTNFACE are the same index. The brush is fetched before the change,
    // to show that a handle already held follows the colour.
    HBRUSH face = GetSysColorBrush(COLOR_3DFACE);
    GdiSetSysColor(COLOR_BTNFACE, RGB(1, 2, 3));
    LOGBRUSH lb{};
    GetObject(face, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(1, 2, 3));
    // The colours are shared by the whole process, so without this reset the changed one would
    // reach later tests.
    AfxResetGdiState();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    GetObject(face, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
    // An index outside the table answers 0, which is also black, so the result alone does not tell
    // the two apart.
    EXPECT_EQ(GetSysColor(-1), 0u);
}

TEST(Clipping, ClipBoxIsLogicalAndRestoresWithTheState)
{
    ImageDC image(100, 100);
    CDC& dc = image.dc;
    dc.SetMapMode(MM_LOENGLISH);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    // 100 pixels are 100 * 100 / 96 = 104.2 units, rounded to 104.
    EXPECT_EQ(box, CRect(0, 0, 104, -104)); // the whole image, corners mapped
    const int saved = dc.SaveDC();
    EXPECT_EQ(dc.IntersectClipRect(10, -10, 50, -50), SIMPLEREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(10, -10, 50, -50));
    EXPECT_TRUE(dc.PtVisible(20, -20));
    EXPECT_FALSE(dc.PtVisible(60, -20));
    // Drawing stays inside the clip.
    dc.FillSolidRect(0, 0, 100, -100, RGB(255, 0, 0));
    EXPECT_EQ(image.At(20, 20), RGB(255, 0, 0));
    // The fill would reach pixel 96, but the clip ends at 50 units, which is pixel 48.
    EXPECT_EQ(image.At(60, 20), RGB(255, 255, 255));
    dc.SetTextColor(RGB(9, 9, 9));
    dc.SetROP2(R2_NOT);
    ASSERT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    // FillSolidRect had set the background colour to red after the save, so this too must come
    // back. The map mode below was set before the save and therefore stays.
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetMapMode(), MM_LOENGLISH);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 104, -104));
    // Restoring has used up that saved state, so the same number is no longer valid.
    EXPECT_FALSE(dc.RestoreDC(saved));

    // Regions select in device units; nested saves restore by count.
    CRgn region;
    region.CreateRectRgn(0, 0, 10, 10);
    EXPECT_EQ(dc.SelectClipRgn(&region), SIMPLEREGION);
    dc.SaveDC();
    dc.SelectClipRgn(nullptr);
    dc.SaveDC();
    // Going back two saves brings the 10 by 10 region back, which excludes (50, -50) at pixel (48,
    // 48). Going back just one would leave no clip, and the point would be visible.
    EXPECT_TRUE(dc.RestoreDC(-2));
    EXPECT_FALSE(dc.PtVisible(50, -50));
}

TEST(Shapes, EdgesAndThreeDRectangles)
{
    ImageDC image(20, 20);
    CDC& dc = image.dc;
    CRect r(2, 2, 12, 12);
    // The edge is two rings of one pixel, with their own colours at the top left and the bottom
    // right. BF_ADJUST then moves each side of the rectangle in by 2, to what is left inside.
    dc.DrawEdge(&r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    EXPECT_EQ(image.At(2, 2), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(image.At(3, 3), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(image.At(11, 11), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(image.At(10, 10), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(r, CRect(4, 4, 10, 10));

    // The last two numbers are a width and a height, so the frame covers pixels 14 to 18 and its
    // middle stays white.
    dc.Draw3dRect(14, 14, 5, 5, RGB(255, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(image.At(14, 14), RGB(255, 0, 0));
    EXPECT_EQ(image.At(18, 18), RGB(0, 0, 255));
    EXPECT_EQ(image.At(16, 16), RGB(255, 255, 255));
    // FillSolidRect leaves its colour as the background colour.
    EXPECT_EQ(dc.GetBkColor(), RGB(0, 0, 255));
}

TEST(Shapes, PensAndBrushes)
{
    ImageDC image(64, 32);
    CDC& dc = image.dc;
    // A dotted pen: three pixels on, three off.
    CPen dot(PS_DOT, 0, RGB(0, 0, 0));
    dc.SelectObject(&dot);
    dc.MoveTo(0, 1);
    // The end point is left out, so pixels 0 to 11 hold two full periods of the pattern.
    dc.LineTo(12, 1);
    std::string dots;
    for (int x = 0; x < 12; ++x)
        dots += IsDark(image.At(x, 1)) ? '#' : '.';
    EXPECT_EQ(dots, "###...###...");
    // A null pen draws nothing and makes a rectangle's fill one pixel smaller.
    CPen none(PS_NULL, 0, RGB(0, 0, 0));
    dc.SelectObject(&none);
    CBrush green(RGB(0, 255, 0));
    dc.SelectObject(&green);
    dc.Rectangle(0, 4, 4, 8);
    // With a pen the rectangle would cover columns 0 to 3; without one the fill stops at column 2.
    EXPECT_EQ(image.At(2, 6), RGB(0, 255, 0));
    EXPECT_EQ(image.At(3, 6), RGB(255, 255, 255));
    // A hatch brush follows the brush origin.
    CBrush hatch(HS_VERTICAL, RGB(255, 0, 0));
    // Keeps the pixels between the hatch lines as they were instead of filling them with the
    // background colour.
    dc.SetBkMode(TRANSPARENT);
    CRect area(16, 0, 32, 8);
    dc.FillRect(&area, &hatch);
    // The line is the last column of an 8-pixel tile counted from the brush origin, and 23 = 2 * 8
    // + 7. With the origin at 3 the lines move to 10, 18 and 26, though the rectangle still starts
    // at 16.
    EXPECT_EQ(image.At(23, 2), RGB(255, 0, 0));
    EXPECT_EQ(image.At(22, 2), RGB(255, 255, 255));
    dc.SetBrushOrg(3, 0);
    CRect moved(16, 8, 32, 16);
    dc.FillRect(&moved, &hatch);
    EXPECT_EQ(image.At(18, 10), RGB(255, 0, 0));
    EXPECT_EQ(image.At(23, 10), RGB(255, 255, 255));
    // A monochrome pattern brush takes the text and background colours.
    const BYTE checker[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    CBitmap pattern;
    // Bitmap rows are padded to 16 bits, so each 8-pixel row takes two bytes of the array.
    pattern.CreateBitmap(8, 8, 1, 1, checker);
    CBrush dither(&pattern);
    // The origin of 3 set above would otherwise shift this pattern too. With 0, the tile starts
    // exactly at x = 40.
    dc.SetBrushOrg(0, 0);
    dc.SetTextColor(RGB(0, 0, 255));
    dc.SetBkColor(RGB(255, 255, 0));
    CRect d(40, 0, 48, 8);
    dc.FillRect(&d, &dither);
    // Set bits take the background colour and clear bits the text colour, as they are in the
    // context when the fill is drawn.
    EXPECT_EQ(image.At(40, 0), RGB(255, 255, 0));
    EXPECT_EQ(image.At(41, 0), RGB(0, 0, 255));
}
} // namespace
