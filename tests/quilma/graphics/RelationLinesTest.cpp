// The class-diagram link lines: generalisation and derivation triangles,
// constraint arrowheads, the straight links' rectangles, menus and records.

#include "GraphicsFakes.h"

#include "quilma/graphics/COMTClassAsoc.h"
#include "quilma/graphics/COMTConstraint.h"
#include "quilma/graphics/COMTDerivation.h"
#include "quilma/graphics/COMTGeneralization.h"
#include "quilma/graphics/RelationLineStyle.h"
#include "quilma/kernel/CRelationGraphicalInfo.h"

namespace
{

// Adds nothing to the base fixture but gives these tests a suite of their own. The head shapes are
// checked twice, first as plain functions of two points and then as drawn on a recording device.
class RelationLinesTest : public GraphicsTest
{
};

// Brings recorded polygons back from device to logical units, so that tests can state the
// coordinates they gave to the line. The points of several polygons would be run together in
// drawing order, so callers expect a single one.
std::vector<CPoint> PolygonPoints(RecordingDC& recording)
{
    std::vector<CPoint> points;
    for (const GdiRecord& r : recording.device.Find("polygon"))
    {
        for (CPoint p : r.points)
        {
            recording.dc.DPtoLP(&p, 1);
            points.push_back(p);
        }
    }
    return points;
}

TEST_F(RelationLinesTest, TrianglesFollowTheEndSegment)
{
    struct Row
    {
        CPoint p1, p2;
        // A closed triangle: one base corner, the tip at p1, the other base corner and the first
        // again. The generalisation head is 10 long and the derivation head 5, both reaching 5 to
        // each side. A slanted segment is treated as lying along its longer direction: from (0, 0)
        // to (50, -20) the head is horizontal, with its base at x = 5.
        std::array<CPoint, 4> expected;
    };
    // Generalisation: p1 the last point, p2 the one before it.
    for (const Row& row : {Row{{100, -50}, {100, -150}, {{{95, -60}, {100, -50}, {105, -60}, {95, -60}}}},
                           Row{{100, -50}, {0, -50}, {{{90, -55}, {100, -50}, {90, -45}, {90, -55}}}},
                           Row{{100, -50}, {200, -50}, {{{110, -55}, {100, -50}, {110, -45}, {110, -55}}}},
                           Row{{100, -50}, {100, 0}, {{{95, -40}, {100, -50}, {105, -40}, {95, -40}}}}})
        EXPECT_EQ(GeneralizationHead(row.p1, row.p2), row.expected) << row.p2.x << ", " << row.p2.y;
    // Derivation: p1 the first point, p2 the second.
    for (const Row& row : {Row{{0, 0}, {50, -20}, {{{5, -5}, {0, 0}, {5, 5}, {5, -5}}}},
                           Row{{0, 0}, {0, -80}, {{{-5, -5}, {0, 0}, {5, -5}, {-5, -5}}}},
                           Row{{0, 0}, {-50, 20}, {{{-5, -5}, {0, 0}, {-5, 5}, {-5, -5}}}},
                           Row{{0, 0}, {0, 80}, {{{-5, 5}, {0, 0}, {5, 5}, {-5, 5}}}}})
        EXPECT_EQ(DerivationHead(row.p1, row.p2), row.expected) << row.p2.x << ", " << row.p2.y;

    COMTGeneralization generalization;
    // The last point added is the tip, so this route must give the triangle of the first
    // generalisation row above.
    generalization.AddPoint(100, -150);
    generalization.AddPoint(100, -50);
    // A line colour other than black or white shows that the strokes take it while the inside of
    // the triangle stays white.
    static_cast<CRelationGraphicalInfo*>(generalization.GetGraphicalInfo())->SetLineColor(0x123456);
    RecordingDC recording(true);
    generalization.DrawOutline(&recording.dc);
    EXPECT_EQ(PolygonPoints(recording), (std::vector<CPoint>{{95, -60}, {100, -50}, {105, -60}, {95, -60}}));
    EXPECT_EQ(recording.device.Find("polygon")[0].brushColor, 0xFFFFFFu);
    for (const GdiRecord& r : recording.device.Find("polyline"))
        EXPECT_EQ(r.penColor, 0x123456u);
    EXPECT_EQ(generalization.GetCursorId(), 1304u);

    COMTDerivation derivation;
    derivation.AddPoint(0, 0);
    derivation.AddPoint(50, 0);
    // The recording is used again, so earlier records must be dropped or the generalisation's
    // polygon would be counted too.
    recording.device.Clear();
    derivation.DrawOutline(&recording.dc);
    ASSERT_EQ(recording.device.Find("polygon").size(), 1u);
    EXPECT_EQ(recording.device.Find("polygon")[0].brushColor, 0u); // filled in the line colour
    // The mask leaves only the dash style, as the pen value may also carry type, end cap and join
    // bits.
    EXPECT_EQ(recording.device.Find("polyline")[0].penStyle & PS_STYLE_MASK, UINT(PS_DOT));
    EXPECT_EQ(derivation.GetCursorId(), 1329u);

    // An end segment needs two points: a lone point draws no head.
    COMTGeneralization lone;
    lone.AddPoint(0, 0);
    recording.device.Clear();
    lone.DrawOutline(&recording.dc);
    EXPECT_TRUE(recording.device.Find("polygon").empty());
}

TEST_F(RelationLinesTest, ConstraintWingsAndStraightLinkRectangles)
{
    struct Row
    {
        // Wings lie 9 back from the tip p2 and 3 to each side on straight lines, so a line to
        // (100, 0) gives (91, -3) and (91, 3). The slanted row gives offsets (-9, 3) and (-3, 9),
        // mirrored across the line. With both ends equal there is no direction, and the head comes
        // out as if the line ran to the right.
        CPoint p1, p2, plus, minus;
    };
    for (const Row& row : {Row{{0, 0}, {100, 0}, {91, -3}, {91, 3}}, Row{{100, 0}, {0, 0}, {9, 3}, {9, -3}},
                           Row{{0, 0}, {0, 100}, {3, 91}, {-3, 91}}, Row{{0, 0}, {100, -100}, {91, -97}, {97, -91}},
                           Row{{0, 0}, {0, 0}, {-9, -3}, {-9, 3}}})
    {
        const auto wings = ConstraintWings(row.p1, row.p2);
        EXPECT_EQ(wings[0], row.plus) << row.p2.x << ", " << row.p2.y;
        EXPECT_EQ(wings[1], row.minus) << row.p2.x << ", " << row.p2.y;
    }

    COMTClassAsoc link;
    // The ends are given in no particular order. The rectangle must sort them and grow by 5 on
    // each side: x from -30 to 10 becomes -35 to 15, and y from -20 to 40 becomes -25 to 45.
    link.SetEndPoints(10, -20, -30, 40);
    EXPECT_EQ(link.GetRect(), CRect(-35, -25, 15, 45));
    EXPECT_EQ(link.GetBoundingRect(), CRect(-35, -25, 15, 45));
    COMTConstraint constraint;
    constraint.SetEndPoints(0, 0, 100, 0);
    // The margin also gives a level line a height of 10, where its bare rectangle would be empty.
    EXPECT_EQ(constraint.GetRect(), CRect(-5, -5, 105, 5));

    RecordingDC recording(true);
    constraint.Draw(&recording.dc, TRUE);
    // The line and the two wings, dotted.
    EXPECT_EQ(recording.device.Find("polyline").size(), 3u);
    for (const GdiRecord& r : recording.device.Find("polyline"))
        EXPECT_EQ(r.penStyle & PS_STYLE_MASK, UINT(PS_DOT));

    // Neither straight link has a menu; the polylines open "Use relation".
    constraint.OnContextMenu(&view, &recording.dc, 0, 50, 0);
    link.OnContextMenu(&view, &recording.dc, 0, 0, 0);
    // The list of menus belongs to the view and keeps growing, so it is checked here, before the
    // generalisation adds its own entry.
    EXPECT_TRUE(view.menus.empty());
    COMTGeneralization generalization;
    generalization.OnContextMenu(&view, &recording.dc, 0, 0, 0);
    ASSERT_EQ(view.menus.size(), 1u);
    EXPECT_EQ(view.menus[0].first, 15);
}

TEST_F(RelationLinesTest, EachLineStoresOnlyItsBaseRecord)
{
    auto* generalization = new COMTGeneralization;
    generalization->AddPoint(0, 0);
    generalization->AddPoint(0, -50);
    auto* constraint = new COMTConstraint;
    constraint->SetEndPoints(0, 0, 100, 0);
    // The last two lines are stored without any points or ends set, so a freshly made line must
    // survive the trip as well.
    for (CObiectGrafic* line : std::vector<CObiectGrafic*>{generalization, constraint, new COMTDerivation,
                                                           new COMTClassAsoc})
    {
        const std::vector<BYTE> bytes = Store(line);
        // Loading through the base class lets one loop handle the four kinds; the runtime class
        // comparison below then shows that the right one was created.
        CObiectGrafic* read = Load<CObiectGrafic>(bytes);
        ASSERT_NE(read, nullptr) << line->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(read->GetRuntimeClass(), line->GetRuntimeClass());
        EXPECT_EQ(Store(read), bytes);
    }
}

} // namespace
