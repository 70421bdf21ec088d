// Logical to device mapping in each mode, both directions, with MulDiv
// rounding (to the nearest, halves away from zero).

#include "GdiTestSupport.h"

namespace
{
// One row of the table. The way back has its own expected point because pixels can be coarser than
// units: 254 himetric units are 9.6 pixels, rounded to 10, and 10 pixels are 264.6 units, rounded
// to 265.
struct MappingCase
{
    const char* name;
    int mode;
    CPoint windowOrg;
    CSize windowExt;
    CPoint viewportOrg;
    CSize viewportExt;
    CPoint logical;
    CPoint device;
    CPoint back; // DPtoLP of device
};

// The mode goes first because choosing a fixed mode loads extents of its own. The window extent
// goes before the viewport extent, since in the isotropic mode the viewport is fitted to the
// window's proportions. Rows in other modes leave their extents empty, and these are not applied.
void Prepare(CDC& dc, const MappingCase& c)
{
    dc.SetMapMode(c.mode);
    dc.SetWindowOrg(c.windowOrg);
    dc.SetViewportOrg(c.viewportOrg);
    if (c.mode == MM_ANISOTROPIC || c.mode == MM_ISOTROPIC)
    {
        dc.SetWindowExt(c.windowExt);
        dc.SetViewportExt(c.viewportExt);
    }
}

// Each device value is (logical - window origin) * viewport extent / window extent + viewport
// origin. For the scrolled zoom row, 10 * 96 / 66 = 14.5 rounds to 15, and 15 - 30 = -15. On the
// way back, (-15 + 30) * 66 / 96 = 10.3 gives 10.
const MappingCase kCases[] = {
    {"text identity", MM_TEXT, {0, 0}, {}, {0, 0}, {}, {17, -3}, {17, -3}, {17, -3}},
    {"text origins", MM_TEXT, {10, 20}, {}, {5, 5}, {}, {15, 25}, {10, 10}, {15, 25}},
    // 100 units of 0.01 inch are 96 pixels, y flipped.
    {"loenglish inch", MM_LOENGLISH, {0, 0}, {}, {0, 0}, {}, {100, -100}, {96, 96}, {100, -100}},
    {"loenglish one unit", MM_LOENGLISH, {0, 0}, {}, {0, 0}, {}, {1, -1}, {1, 1}, {1, -1}},
    {"loenglish rounding", MM_LOENGLISH, {0, 0}, {}, {0, 0}, {}, {110, -190}, {106, 182}, {110, -190}},
    {"loenglish half", MM_LOENGLISH, {0, 0}, {}, {0, 0}, {}, {25, 25}, {24, -24}, {25, 25}},
    {"loenglish scrolled", MM_LOENGLISH, {0, 0}, {}, {-30, -40}, {}, {50, -50}, {18, 8}, {50, -50}},
    // The view's zoom 1.5: window extent 66, -66 over the 96-pixel inch.
    {"anisotropic zoom", MM_ANISOTROPIC, {0, 0}, {66, -66}, {0, 0}, {96, 96}, {66, -66}, {96, 96}, {66, -66}},
    {"anisotropic zoom rounding", MM_ANISOTROPIC, {0, 0}, {66, -66}, {0, 0}, {96, 96}, {10, -10}, {15, 15},
     {10, -10}},
    {"anisotropic zoom scrolled", MM_ANISOTROPIC, {0, 0}, {66, -66}, {-30, -40}, {96, 96}, {10, -10}, {-15, -25},
     {10, -10}},
    {"anisotropic scrolled corner", MM_ANISOTROPIC, {0, 0}, {66, -66}, {-30, -40}, {96, 96}, {21, -28}, {1, 1},
     {21, -28}},
    {"anisotropic printer page", MM_ANISOTROPIC, {100, -50}, {102, -112}, {0, 0}, {600, 600}, {202, -162},
     {600, 600}, {202, -162}},
    {"measuring one to one", MM_ANISOTROPIC, {0, 0}, {1, 1}, {0, 0}, {1, 1}, {-7, 9}, {-7, 9}, {-7, 9}},
    {"himetric", MM_HIMETRIC, {0, 0}, {}, {0, 0}, {}, {2540, -254}, {96, 10}, {2540, -265}},
};

class Mapping : public ::testing::TestWithParam<MappingCase>
{
};

TEST_P(Mapping, MapsBothDirections)
{
    const MappingCase& c = GetParam();
    CDC dc;
    ASSERT_TRUE(dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr));
    Prepare(dc, c);
    CPoint p = c.logical;
    dc.LPtoDP(&p);
    EXPECT_EQ(p, c.device) << c.name << ": " << p.x << "," << p.y;
    // Starts from the expected device point and not from p, so a fault in one direction does not
    // show up as a failure of the other.
    CPoint q = c.device;
    dc.DPtoLP(&q);
    EXPECT_EQ(q, c.back) << c.name << ": " << q.x << "," << q.y;
}

// A row added to the table becomes a test of its own without further changes.
INSTANTIATE_TEST_SUITE_P(AllModes, Mapping, ::testing::ValuesIn(kCases));

TEST(MappingModes, InverseRoundsHalvesAwayFromZero)
{
    CDC dc;
    dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(66, -66);
    dc.SetViewportExt(96, 96);
    dc.SetViewportOrg(-30, -40);
    // 30 * 66 / 96 = 20.625; 40 * -66 / 96 = -27.5.
    CPoint p(0, 0);
    dc.DPtoLP(&p);
    // Truncation would give (20, -27), and rounding halves upwards would give -27 for y.
    EXPECT_EQ(p, CPoint(21, -28));
}

TEST(MappingModes, EnglishModeIgnoresWindowExtent)
{
    CDC dc;
    dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    dc.SetMapMode(MM_LOENGLISH);
    // The metafile case of the view sets (102, -112) under MM_LOENGLISH.
    EXPECT_EQ(dc.SetWindowExt(102, -112), CSize(100, 100));
    // Both setters answer the extents the mode has fixed and leave them alone. Had 102 been taken
    // over, 100 units would map to 94 pixels below instead of 96.
    EXPECT_EQ(dc.SetViewportExt(500, 500), CSize(96, -96));
    CPoint p(100, -100);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(96, 96));
    EXPECT_EQ(dc.GetWindowExt(), CSize(100, 100));
}

TEST(MappingModes, AnisotropicKeepsTheExtentsOfTheModeBefore)
{
    CDC dc;
    dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    dc.SetMapMode(MM_ANISOTROPIC);
    // These are the extents of the initial text mode, one unit to one pixel.
    EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));
    EXPECT_EQ(dc.GetViewportExt(), CSize(1, 1));
    // Passing through the English mode loads its extents, and the switch back to the anisotropic
    // mode does not reset them.
    dc.SetMapMode(MM_LOENGLISH);
    dc.SetMapMode(MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetWindowExt(), CSize(100, 100));
    EXPECT_EQ(dc.GetViewportExt(), CSize(96, -96));
    // A zero extent is refused and changes nothing.
    EXPECT_EQ(dc.SetWindowExt(0, 5), CSize(0, 0));
    // The window extent is the divisor when mapping to pixels, so a zero must not get in.
    EXPECT_EQ(dc.GetWindowExt(), CSize(100, 100));
}

TEST(MappingModes, SizesUseAbsoluteExtentsAndFollowTheDeviceResolution)
{
    CDC dc;
    // Here the context is given ownership of the device, unlike the tests that pass the address of
    // a local one.
    dc.SetDevice(std::make_unique<RecordingDevice>(CSize(5000, 6000), 600));
    dc.SetMapMode(MM_LOENGLISH);
    // The view converts (100, 100) to learn the pixels per inch.
    CSize inch(100, 100);
    dc.LPtoDP(&inch);
    // The y extents have opposite signs in this mode, so a size mapped like a point would come out
    // as (600, -600).
    EXPECT_EQ(inch, CSize(600, 600));
    CSize back(600, 600);
    dc.DPtoLP(&back);
    EXPECT_EQ(back, CSize(100, 100));
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
}

TEST(MappingModes, RectanglesMapCornerByCornerWithoutNormalising)
{
    CDC dc;
    dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    dc.SetMapMode(MM_LOENGLISH);
    CRect r(0, -100, 50, 0);
    dc.LPtoDP(&r);
    // The y axis is flipped, so top ends up below bottom. Sorting the edges here would make the
    // way back give (0, 0, 50, -100) instead of the original.
    EXPECT_EQ(r, CRect(0, 96, 48, 0));
    dc.DPtoLP(&r);
    EXPECT_EQ(r, CRect(0, -100, 50, 0));
}

TEST(MappingModes, IsotropicKeepsUnitsSquare)
{
    CDC dc;
    dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(200, -50);
    // The requested scales are 2 across and 0.5 down. The smaller one fits both directions, so the
    // width shrinks to 50 while the height keeps its sign.
    EXPECT_EQ(dc.GetViewportExt(), CSize(50, -50));
}

TEST(MappingModes, PenWidthsAndFontHeightsAreLogical)
{
    // Declared before the context, so it is destroyed after it: the context holds just a pointer
    // to it.
    RecordingDevice device;
    CDC dc;
    dc.SetDevice(&device);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(66, -66);
    dc.SetViewportExt(96, 96);
    CPen pen(PS_SOLID, 10, RGB(1, 2, 3));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(0, 0);
    dc.LineTo(66, 0);
    // Moving the position records nothing; the line is the single entry.
    ASSERT_EQ(device.Records().size(), 1u);
    EXPECT_EQ(device.Records()[0].penWidth, 15); // 10 * 96 / 66 = 14.5
    EXPECT_EQ(device.Records()[0].points[1], CPoint(96, 0));
    dc.SelectObject(old);

    LOGFONT lf{};
    lf.lfHeight = -11;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.TextOut(0, 0, "x", 1);
    EXPECT_EQ(device.Records().back().em, 16); // 11 * 96 / 66 = 16
    // Measured back in logical units.
    TEXTMETRIC tm{};
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    // The font is chosen in whole pixels and its cell converted afterwards: 19 * 66 / 96 = 13.06,
    // so 13 units.
    EXPECT_EQ(tm.tmHeight, MulDiv(19, 66, 96)); // 16-pixel Arial: cell 15 + 4
}
} // namespace
