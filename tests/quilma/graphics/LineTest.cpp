// Relation lines: the straight line's clipping, hit band and drag; the
// polyline's route, self-loop, refitting, simplification, midpoint, label
// anchor, hit test, handles and segment drag.

#include "GraphicsFakes.h"

#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/graphics/CRelatieGraficaSimpla.h"
#include "quilma/graphics/CVarf.h"

namespace
{

// Copies the coordinates into plain values, so a result can be compared with a literal list and
// stays unchanged when the line's route is altered later.
std::vector<CPoint> Points(const CRelatieGraficaCompusa& line)
{
    std::vector<CPoint> out;
    for (const CPunct* p : line.GetPoints())
        out.emplace_back(p->x, p->y);
    return out;
}

class LineTest : public GraphicsTest
{
protected:
    static void SetNode(CNod& node, int l, int t, int r, int b) { node.SetRect(l, t, r, b); }
    // The old points go first because a line built between two nodes already has a route; without
    // that the new corners would be appended to it.
    static void Route(CRelatieGraficaCompusa& line, std::initializer_list<CPoint> points)
    {
        line.DeleteAllPoints();
        for (const CPoint& p : points)
            line.AddPoint(p.x, p.y);
    }
};

TEST_F(LineTest, TheStraightLineIsHitInABandAroundItself)
{
    CRelatieGraficaSimpla vertical;
    // The line runs along x = 100 from y = -200 to -100. Points 2 units to either side hit and
    // points 4 units away miss. Lengthwise, y = -196 still hits, while the end at y = -100 itself
    // does not.
    vertical.SetEndPoints(100, -200, 100, -100);
    const struct
    {
        CPoint p;
        bool hit;
    } rows[] = {{{100, -150}, true}, {{104, -150}, false}, {{102, -150}, true}, {{98, -150}, true},
                {{96, -150}, false}, {{100, -196}, true},  {{100, -250}, false}, {{100, -100}, false}};
    for (const auto& row : rows)
        EXPECT_EQ(vertical.HitTest(row.p.x, row.p.y) != FALSE, row.hit) << row.p.x << "," << row.p.y;

    // A horizontal line's band is sheared: only its middle is hit at its own height.
    CRelatieGraficaSimpla horizontal;
    horizontal.SetEndPoints(0, -100, 100, -100);
    EXPECT_TRUE(horizontal.HitTest(50, -100));
    EXPECT_FALSE(horizontal.HitTest(10, -100));
    EXPECT_FALSE(horizontal.HitTest(90, -100));
}

TEST_F(LineTest, TheStraightLineIsClippedAtBothBorders)
{
    // Both centres lie at y = -50, so the line is level. The last x inside the first node is 99,
    // as its right edge 100 is excluded; the last x before the second node is 299, as its left
    // edge 300 is included.
    CNod a, b;
    SetNode(a, 0, -100, 100, 0);
    SetNode(b, 300, -100, 400, 0);
    CRelatieGraficaSimpla line(&a, &b);
    // The regions hold their left and top edges, not their right and bottom ones.
    EXPECT_EQ(line.GetStart(), CPoint(99, -50));
    EXPECT_EQ(line.GetEnd(), CPoint(299, -50));
    EXPECT_EQ(line.GetRect(), CRect(99, -50, 299, -50));

    // Overlapping nodes: the line shrinks toward the target's centre.
    CNod c, d;
    // The centres are (50, -50) and (90, -10), 40 apart in each direction. The exact clipped
    // points are not fixed here, just an upper bound on the width.
    SetNode(c, 0, -100, 100, 0);
    SetNode(d, 40, -60, 140, 40);
    CRelatieGraficaSimpla overlap(&c, &d);
    EXPECT_LE(std::abs(overlap.GetEnd().x - overlap.GetStart().x), 60);

    // A line read from a file keeps its points until a node moves. The
    // refit resets the start, clips both ends, resets the end and clips both
    // again, so the start first lands on the border toward the old end.
    line.SetEndPoints(1, -2, 3, -4);
    EXPECT_EQ(line.GetStart(), CPoint(1, -2));
    // A move by zero is enough to start the refit, so the node's rectangle and the expected
    // borders stay the same.
    line.NodeMoved(&a, 0, 0);
    EXPECT_EQ(line.GetStart().x, 99);
    EXPECT_NE(line.GetStart().y, -50);
    // The end's own y stands on both sides, so this checks x alone; y is checked after the second
    // refit.
    EXPECT_EQ(line.GetEnd(), CPoint(299, line.GetEnd().y));
    line.NodeMoved(&a, 0, 0); // each refit comes nearer the centre line
    EXPECT_EQ(line.GetStart().x, 99);
    EXPECT_NEAR(line.GetStart().y, -50, 2);
    EXPECT_EQ(line.GetEnd().x, 299);
    EXPECT_NEAR(line.GetEnd().y, -50, 2);
}

TEST_F(LineTest, TheStraightLineDragsOnlyWithBothEndsSelected)
{
    RecordingDC recording;
    CNod a, b;
    SetNode(a, 0, -100, 100, 0);
    SetNode(b, 300, -100, 400, 0);
    CRelatieGraficaSimpla line(&a, &b);
    // With one end selected the whole gesture is ignored: the start stays put and nothing is
    // invalidated.
    a.Select();
    line.OnButtonDown(&view, &recording.dc, 0, 200, -50);
    line.OnMouseMove(&view, &recording.dc, 0, 210, -60);
    line.OnButtonUp(&view, &recording.dc, 0, 210, -60);
    EXPECT_EQ(line.GetStart(), CPoint(99, -50));
    EXPECT_TRUE(view.invalidated.empty());
    // Now both ends are selected and the same gesture moves the line by the mouse offset (10,
    // -10), taking the start from (99, -50) to (109, -60).
    b.Select();
    line.OnButtonDown(&view, &recording.dc, 0, 200, -50);
    line.OnMouseMove(&view, &recording.dc, 0, 210, -60);
    line.OnButtonUp(&view, &recording.dc, 0, 210, -60);
    EXPECT_EQ(line.GetStart(), CPoint(109, -60));
    EXPECT_EQ(view.invalidated.size(), 1u);
    // The recording is not cleared between the two gestures, so a count of two also shows that the
    // ignored one drew nothing.
    EXPECT_EQ(recording.device.Find("polyline").size(), 2u); // drawn, then erased
}

TEST_F(LineTest, ANewPolylineRunsFromCentreToCentreAndTheFirstDrawingFitsTheEnds)
{
    CNod a, b;
    SetNode(a, 0, -100, 100, 0);
    SetNode(b, 300, -100, 400, 0);
    CRelatieGraficaCompusa line(&a, &b);
    // The source's centre appears twice before the target's. Drawing drops the duplicate and moves
    // the ends to the borders at x = 100 and 300, exactly on the edges, unlike the straight line's
    // 99 and 299.
    EXPECT_EQ(Points(line), (std::vector<CPoint>{{50, -50}, {50, -50}, {350, -50}}));
    RecordingDC recording;
    line.Draw(&recording.dc, TRUE);
    EXPECT_EQ(Points(line), (std::vector<CPoint>{{100, -50}, {300, -50}}));
    // The rectangle is wider than the route, by 6 units at left and top and 5 at right and bottom:
    // 100 - 6 = 94, -50 - 6 = -56, 300 + 5 = 305 and -50 + 5 = -45.
    EXPECT_EQ(line.GetRect(), CRect(94, -56, 305, -45));
}

TEST_F(LineTest, ASelfLoopGoesRoundTheUpperRightCorner)
{
    CNod node;
    SetNode(node, 0, -40, 100, 0);
    CRelatieGraficaCompusa loop(&node, &node);
    // The loop leaves the middle of the right edge, (100, -20), and runs 20 units out to x = 120.
    // It then passes 20 units beyond the edge y = -40, to -60, and comes back to that edge at the
    // node's centre x, 50.
    EXPECT_EQ(Points(loop), (std::vector<CPoint>{{100, -20}, {120, -20}, {120, -60}, {50, -60}, {50, -40}}));
    // Simplified down to two points, it is rebuilt.
    Route(loop, {{100, -20}, {100, -20}});
    loop.SimplifyRoute();
    EXPECT_EQ(Points(loop).size(), 5u);
}

TEST_F(LineTest, SimplificationJoinsAroundTinyInnerSegmentsOnly)
{
    CRelatieGraficaCompusa line; // no nodes: the ends stay where they are
    // The inner step from (50, -100) to (50, -102) is 2 units long. Removing it joins both level
    // runs at y = -100, so the corner (200, -102) moves to (200, -100) and six points become four,
    // with both ends unchanged.
    Route(line, {{0, 0}, {0, -100}, {50, -100}, {50, -102}, {200, -102}, {200, -300}});
    line.SimplifyRoute();
    EXPECT_EQ(Points(line), (std::vector<CPoint>{{0, 0}, {0, -100}, {200, -100}, {200, -300}}));
    // A tiny first or last segment stays.
    Route(line, {{0, 0}, {0, -2}, {100, -2}, {100, -200}});
    line.SimplifyRoute();
    EXPECT_EQ(Points(line).size(), 4u);
}

TEST_F(LineTest, TheMidpointLiesAtHalfTheLength)
{
    // The distance is measured along the route, not between its ends: 30 + 10 gives 40, and half
    // of that, 20, falls on the first leg at (20, 0). A route of no length gives its own point,
    // and one without points gives the origin.
    const struct
    {
        std::vector<CPoint> route;
        CPoint mid;
    } rows[] = {
        {{{0, 0}, {30, 0}, {30, -10}}, {20, 0}},
        {{{0, 0}, {0, -40}}, {0, -20}},
        {{{100, 0}, {0, 0}}, {50, 0}},
        {{{5, -5}, {5, -5}}, {5, -5}},
        {{}, {0, 0}},
    };
    for (const auto& row : rows)
    {
        CRelatieGraficaCompusa line;
        line.DeleteAllPoints();
        for (const CPoint& p : row.route)
            line.AddPoint(p.x, p.y);
        EXPECT_EQ(line.GetMidPoint(), row.mid);
    }
}

TEST_F(LineTest, TheLabelAnchorSitsOnTheMiddleSegment)
{
    // The flag tells whether the chosen segment is vertical. In both rows with five points the
    // longest segment carries the label: 80 of 10, 80, 10, 10 puts it at (40, -10), and 90 of 90,
    // 80, 70, 10 at (0, -45). A single point is its own anchor and counts as not vertical.
    const struct
    {
        std::vector<CPoint> route;
        CPoint anchor;
        bool vertical;
    } rows[] = {
        {{{0, 0}, {100, 0}}, {50, 0}, false},
        {{{0, 0}, {0, -10}, {100, -10}}, {50, -10}, false},           // three: the longer
        {{{0, 0}, {0, -100}, {10, -100}}, {0, -50}, true},
        {{{0, 0}, {0, -10}, {80, -10}, {80, -20}}, {40, -10}, false}, // four: the middle
        {{{0, 0}, {0, -10}, {80, -10}, {80, -20}, {90, -20}}, {40, -10}, false},
        {{{0, 0}, {0, -90}, {80, -90}, {80, -20}, {90, -20}}, {0, -45}, true},
        {{{0, 0}}, {0, 0}, false},
    };
    for (const auto& row : rows)
    {
        CRelatieGraficaCompusa line;
        for (const CPoint& p : row.route)
            line.AddPoint(p.x, p.y);
        CPoint anchor;
        EXPECT_EQ(line.GetLabelAnchor(anchor) != FALSE, row.vertical);
        EXPECT_EQ(anchor, row.anchor);
    }
}

TEST_F(LineTest, APolylineIsHitWithin4UnitsOfASegment)
{
    CRelatieGraficaCompusa line;
    for (const CPoint& p : {CPoint(0, 0), CPoint(0, -100), CPoint(100, -100)})
        line.AddPoint(p.x, p.y);
    // The band includes the side 4 units below the segment's coordinate and excludes the side 4
    // above it: x = -4 hits the leg at x = 0 but x = 4 misses, and y = -104 hits the leg at y =
    // -100 but y = -96 misses. The corner (0, -100) belongs to both legs and is reported as the
    // lower index.
    const struct
    {
        CPoint p;
        int segment;
    } rows[] = {{{0, -50}, 0}, {{-4, -50}, 0}, {{4, -50}, -1}, {{3, -50}, 0}, {{50, -104}, 1},
                {{50, -97}, 1}, {{50, -96}, -1}, {{200, 0}, -1}, {{0, -100}, 0}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(line.SegmentIndexAt(row.p.x, row.p.y), row.segment) << row.p.x << "," << row.p.y;
        // The hit test must agree with the index, where -1 means no segment.
        EXPECT_EQ(line.HitTest(row.p.x, row.p.y) != FALSE, row.segment >= 0);
    }
    CRelatieGraficaCompusa empty;
    EXPECT_FALSE(empty.HitTest(0, 0));
    EXPECT_EQ(empty.GetRect(), CRect());
}

TEST_F(LineTest, MovingANodeShiftsAVerticalEndSegmentSideways)
{
    CNod a, b;
    SetNode(a, 0, -100, 100, 0);
    SetNode(b, 300, -400, 400, -300);
    CRelatieGraficaCompusa line(&a, &b);
    // The nodes have to hold the line, or moving one of them would not reach it.
    a.AddLine(&line);
    b.AddLine(&line);
    RecordingDC recording;
    line.Draw(&recording.dc, TRUE);
    const std::vector<CPoint> before = Points(line);
    // The checks below make sense just for a vertical first leg, so the test stops here if the
    // fitted route starts elsewhere. 50 is the centre x of the upper node.
    ASSERT_EQ(before.front().x, 50); // a vertical first leg out of a's lower edge
    a.MoveBy(10, 0);
    const std::vector<CPoint> after = Points(line);
    // The leg follows the node's 10 units sideways and still starts on the edge y = -100.
    EXPECT_EQ(after.front().x, 60);
    EXPECT_EQ(after.front().y, -100);
}

TEST_F(LineTest, ALineFromACompositeToANestedStateRunsInward)
{
    CNod composite, inner;
    SetNode(composite, 0, -400, 400, 0);
    SetNode(inner, 100, -300, 200, -200);
    composite.AddChild(&inner);
    CRelatieGraficaCompusa line(&composite, &inner);
    // Fits the ends without a drawing, which is the other way to get a fitted route.
    line.RecomputeEnds();
    const std::vector<CPoint> points = Points(line);
    ASSERT_GE(points.size(), 2u);
    const CPoint start = points.front();
    // The start has to be on one of the composite's four border coordinates; which of them is left
    // open. Had it been fitted like a line between separate nodes, it could not lead to a target
    // lying inside its source.
    EXPECT_TRUE(start.y == 0 || start.y == -400 || start.x == 0 || start.x == 400)
        << start.x << "," << start.y;
}

TEST_F(LineTest, DraggingTheMiddleSegmentKeepsTheRouteOrthogonal)
{
    RecordingDC recording;
    CNod a, b;
    SetNode(a, 0, -100, 100, 0);
    SetNode(b, 300, -400, 400, -300);
    CRelatieGraficaCompusa line(&a, &b);
    Route(line, {{100, -50}, {200, -50}, {200, -350}, {300, -350}});
    // The press lands on the middle leg, x = 200. Moving the mouse by 30 takes that leg to x = 230
    // and stretches its neighbours, so the corner (200, -50) becomes (230, -50).
    line.OnButtonDown(&view, &recording.dc, 0, 200, -200);
    EXPECT_TRUE(line.IsSegmentDragging());
    EXPECT_EQ(view.updates, 1);
    line.OnMouseMove(&view, &recording.dc, 0, 230, -200);
    line.OnButtonUp(&view, &recording.dc, 0, 230, -200);
    EXPECT_FALSE(line.IsSegmentDragging());
    const std::vector<CPoint> points = Points(line);
    // Each point must share x or y with the one before it, which rules out a slanted leg.
    for (std::size_t i = 1; i < points.size(); ++i)
        EXPECT_TRUE(points[i].x == points[i - 1].x || points[i].y == points[i - 1].y) << i;
    EXPECT_NE(std::find(points.begin(), points.end(), CPoint(230, -50)), points.end());
}

TEST_F(LineTest, ASegmentDraggedIntoTheSourceLosesThePointsInsideIt)
{
    RecordingDC recording;
    CNod a, b;
    SetNode(a, 0, -100, 100, 0);
    SetNode(b, 300, -400, 400, -300);
    CRelatieGraficaCompusa line(&a, &b);
    Route(line, {{100, -50}, {200, -50}, {200, -350}, {300, -350}});
    line.OnButtonDown(&view, &recording.dc, 0, 200, -200);
    line.OnMouseMove(&view, &recording.dc, 0, 50, -200);
    // At x = 50 the dragged leg lies within the source's width of 0 to 100. The corners at y = -50
    // are inside the node and disappear, and the route now starts where the leg crosses the
    // border, at (50, -100).
    EXPECT_EQ(Points(line), (std::vector<CPoint>{{50, -100}, {50, -350}, {300, -350}}));
    // The dragged segment is now the first one and goes on following the mouse.
    line.OnMouseMove(&view, &recording.dc, 0, 80, -200);
    EXPECT_EQ(Points(line), (std::vector<CPoint>{{80, -100}, {80, -350}, {300, -350}}));
    line.OnButtonUp(&view, &recording.dc, 0, 80, -200);
}

TEST_F(LineTest, LiveDraggingRedrawsTheAreaAndPutsTheLabelBesideTheMiddleSegment)
{
    shell.liveDrag = TRUE;
    RecordingDC recording;
    CRelatieGraficaCompusa line;
    Route(line, {{0, -50}, {0, -200}, {300, -200}, {300, -350}});
    line.SetName("n");
    // The label has to exist before the drag, because its new place is checked at the end.
    line.CreateDecorations();
    line.OnButtonDown(&view, &recording.dc, 0, 150, -200);
    EXPECT_FALSE(line.IsSegmentDragging());
    line.OnMouseMove(&view, &recording.dc, 0, 150, -220);
    EXPECT_FALSE(view.invalidated.empty());
    line.OnButtonUp(&view, &recording.dc, 0, 150, -220);
    // R2_NOT inverts the screen, which is how an outline is drawn and erased by the same stroke.
    // Live dragging repaints the area instead, so no record may use it.
    for (const GdiRecord& record : recording.device.Records())
        EXPECT_NE(record.rop, R2_NOT) << record.ToString();
    EXPECT_EQ(Points(line)[1], CPoint(0, -220));
    const CRect label = line.GetLabel()->GetRect();
    EXPECT_NEAR(line.GetLabel()->GetCenter().x, 150, 1);
    // The middle leg ends at y = -220 and spans x from 0 to 300, so the label is centred on 150
    // with its nearer edge 3 units from the line. The tolerance of 1 absorbs the halving of odd
    // sizes.
    EXPECT_NEAR(line.GetLabel()->GetCenter().y, -220 + label.Height() / 2 + 3, 1);
}

TEST_F(LineTest, WhileASegmentIsDraggedPaintingLeavesTheLineToTheDrag)
{
    RecordingDC recording;
    CRelatieGraficaCompusa line;
    Route(line, {{0, 0}, {0, -100}, {100, -100}});
    line.OnButtonDown(&view, &recording.dc, 0, 0, -50);
    // Discards what the press itself drew, so anything found below would come from the two paint
    // calls.
    recording.device.Clear();
    line.Draw(&recording.dc, TRUE);
    line.DrawHandles(&recording.dc);
    EXPECT_TRUE(recording.device.Records().empty());
}

TEST_F(LineTest, APolylineWithoutEntityShowsItsNameAsLabel)
{
    CRelatieGraficaCompusa line;
    Route(line, {{0, 0}, {0, -100}, {100, -100}});
    line.GetRect();
    line.SetName("flow");
    line.CreateDecorations();
    ASSERT_NE(line.GetLabel(), nullptr);
    ASSERT_NE(line.GetControlVertex(), nullptr);
    EXPECT_EQ(line.GetControlVertex()->GetParent(), &line);
    EXPECT_EQ(line.GetLabel()->GetText(), "flow");
    // The centre is compared rather than the rectangle, since the longer name may change the
    // label's width. Creating the decorations again must update the text without moving the label
    // back to a default place.
    const CPoint centre = line.GetLabel()->GetCenter();
    line.SetName("renamed");
    line.CreateDecorations();
    EXPECT_EQ(line.GetLabel()->GetText(), "renamed");
    EXPECT_NEAR(line.GetLabel()->GetCenter().x, centre.x, 1);
    EXPECT_NEAR(line.GetLabel()->GetCenter().y, centre.y, 1);
}

TEST_F(LineTest, MovingALineWithASelectedLabelLeavesTheLabelToTheSelection)
{
    CRelatieGraficaCompusa line;
    Route(line, {{0, 0}, {0, -100}, {100, -100}});
    line.CreateDecorations();
    CRelText* label = line.GetLabel();
    const CRect labelBefore = label->GetRect();
    const CRect vertexBefore = line.GetControlVertex()->GetRect();
    // A selected label is moved as part of the selection. If the line moved it too, it would
    // travel twice as far; the control vertex is not selected and follows the line by (10, -10).
    label->Select();
    line.MoveBy(10, -10);
    EXPECT_EQ(label->GetRect(), labelBefore);
    CRect vertexAfter = vertexBefore;
    vertexAfter.OffsetRect(10, -10);
    EXPECT_EQ(line.GetControlVertex()->GetRect(), vertexAfter);
}

TEST_F(LineTest, CopyGeometryFromALineWithoutPointsChangesNothing)
{
    CRelatieGraficaCompusa line, empty, other;
    Route(line, {{0, 0}, {0, -100}});
    Route(other, {{5, 5}, {5, -50}, {60, -50}});
    other.CreateDecorations();
    // A source without points is refused before anything is overwritten, so the old route
    // survives.
    EXPECT_FALSE(line.CopyGeometry(&empty));
    EXPECT_EQ(Points(line), (std::vector<CPoint>{{0, 0}, {0, -100}}));
    EXPECT_TRUE(line.CopyGeometry(&other));
    EXPECT_EQ(Points(line), Points(other));
    // This line never had its decorations created, so the vertex comes from the copy.
    ASSERT_NE(line.GetControlVertex(), nullptr);
    EXPECT_EQ(line.GetControlVertex()->GetRect(), other.GetControlVertex()->GetRect());
}

TEST_F(LineTest, DeletingALineHandsItOnSelectsItsLabelAndPreparesTheVertex)
{
    CNod a, b, c;
    SetNode(a, 0, -100, 100, 0);
    SetNode(b, 300, -100, 400, 0);
    auto* line = new CRelatieGraficaCompusa(&a, &b);
    line->SetName("x");
    line->CreateDecorations();
    SetNode(c, 200, -400, 300, -300);
    auto* link = new CRelatieGraficaSimpla(line->GetControlVertex(), &c);
    // The second line hangs on the first one's control vertex, not on a or b. Deleting the first
    // must therefore pass the second on as well, after the first.
    line->GetControlVertex()->AddLine(link);
    // The shell's detach flag is off, so the lines are recorded but stay attached and can still be
    // examined.
    EXPECT_TRUE(line->PrepareToDelete());
    EXPECT_EQ(shell.deletedLines, (std::vector<CRelatieGrafica*>{line, link}));
    EXPECT_TRUE(line->GetLabel()->IsSelected());
}

TEST_F(LineTest, ALinesLabelStyleStartsAsArial18InBlack)
{
    CRelatieGraficaSimpla line;
    LOGFONT font;
    // Fills the struct with a pattern that matches none of the expected values, so a field left
    // unwritten shows up, even one expected to be zero.
    std::memset(&font, 0x55, sizeof(font));
    line.GetLabelFont(font);
    EXPECT_EQ(font.lfHeight, -18);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfWeight, 0);
    EXPECT_EQ(font.lfCharSet, 0);
    EXPECT_EQ(font.lfOutPrecision, 4);
    EXPECT_EQ(font.lfClipPrecision, 0);
    EXPECT_EQ(font.lfQuality, 2);
    EXPECT_EQ(font.lfPitchAndFamily, 0x22);
    EXPECT_STREQ(font.lfFaceName, "Arial");
    EXPECT_EQ(line.GetLabelColor(), 0u);
    EXPECT_EQ(line.GetCursorId(), 900u);
}

TEST_F(LineTest, TheRaisedLookDrawsEdgesUnderAGreyLine)
{
    RecordingDC recording;
    CRelatieGraficaCompusa line;
    Route(line, {{10, -10}, {10, -100}, {100, -100}});
    line.DrawAlternate(&recording.dc, TRUE);
    const std::vector<GdiRecord> lines = recording.device.Find("polyline");
    ASSERT_FALSE(lines.empty());
    // Records keep the drawing order: the black edge comes first and the grey line last, so grey
    // ends up on top where they overlap.
    EXPECT_EQ(lines.back().penColor, RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(lines.front().penColor, 0u);
}

} // namespace
