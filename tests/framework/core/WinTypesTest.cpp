/*
 * These tests pin the arithmetic that the drawing code builds on: scaling with rounding, rectangle
 * operations, and how colours and points are packed into integers. Rectangle steps run in sequence
 * on one object, so an early failure carries into the later checks.
 */
#include "framework/core/WinTypes.h"

#include <climits>
#include <gtest/gtest.h>

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero)
{
    struct Case { int n, num, den, want; };
    // 7 * 66 / 100 = 4.62 gives 5, and 10 * 3 / -4 = -7.5 gives -8. INT_MAX * 2 needs a product
    // wider than int. A zero divisor or a result outside int answers -1.
    const Case cases[] = {
        {100, 96, 100, 96},  {1, 1, 2, 1},   {-1, 1, 2, -1},   {3, 1, 2, 2},     {-3, 1, 2, -2},
        {5, 66, 100, 3},     {7, 66, 100, 5}, {1, 1, 3, 0},    {2, 1, 3, 1},     {-2, 1, 3, -1},
        {1, -1, 2, -1},      {10, 3, -4, -8}, {0, 5, 7, 0},    {INT_MAX, 2, 2, INT_MAX},
        {5, 5, 0, -1},       {INT_MAX, INT_MAX, 1, -1},        {INT_MIN, 1, -1, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.n, c.num, c.den), c.want) << c.n << "*" << c.num << "/" << c.den;
}

TEST(CRect, NormaliseInflateOffsetUnionIntersect)
{
    CRect r(10, 20, 0, 5);
    r.NormalizeRect();
    EXPECT_EQ(r, CRect(0, 5, 10, 20));
    r.InflateRect(2, 3);
    EXPECT_EQ(r, CRect(-2, 2, 12, 23));
    r.OffsetRect(2, -2);
    EXPECT_EQ(r, CRect(0, 0, 14, 21));

    CRect i;
    EXPECT_TRUE(i.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)));
    EXPECT_EQ(i, CRect(5, 5, 10, 10));
    // The two rectangles share just the line x = 10, which leaves no area.
    EXPECT_FALSE(i.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)));
    EXPECT_TRUE(i.IsRectNull());

    CRect u;
    // An empty rectangle adds nothing, else the union would begin at (0, 0).
    EXPECT_TRUE(u.UnionRect(CRect(0, 0, 0, 0), CRect(1, 2, 3, 4)));
    EXPECT_EQ(u, CRect(1, 2, 3, 4));
    EXPECT_TRUE(u.UnionRect(CRect(0, 0, 2, 2), CRect(5, 5, 6, 7)));
    EXPECT_EQ(u, CRect(0, 0, 6, 7));
}

TEST(CRect, PointInsideExcludesRightAndBottomEdges)
{
    const CRect r(0, 0, 10, 10);
    EXPECT_TRUE(r.PtInRect(CPoint(0, 0)));
    EXPECT_TRUE(r.PtInRect(CPoint(9, 9)));
    EXPECT_FALSE(r.PtInRect(CPoint(10, 5)));
    EXPECT_FALSE(r.PtInRect(CPoint(5, 10)));
    EXPECT_FALSE(r.PtInRect(CPoint(-1, 5)));
}

TEST(WinTypes, ColourAndRecordLayout)
{
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x00563412u);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
    EXPECT_EQ(sizeof(LOGFONT), 60u);
    // The low word holds 0xFFFB, which must be read as a signed 16-bit value to give -5 and not
    // 65531.
    EXPECT_EQ(CPoint(MAKELPARAM(WORD(-5), 7)), CPoint(-5, 7));
}
