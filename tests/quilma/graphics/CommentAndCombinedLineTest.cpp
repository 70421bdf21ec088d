// The comment link's dotted look and the combined line: the shown line
// decides drawing, hits and selection; the flag's archive; moves refit both
// lines to their nodes; deletion detaches both.

#include "GraphicsFakes.h"

#include <algorithm>
#include <iterator>

#include "quilma/graphics/CComentariu.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelatieDeComentariu.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/graphics/CRelatieGraficaDubla.h"
#include "quilma/graphics/CRelatieGraficaSimpla.h"
#include "quilma/graphics/CVarf.h"

namespace
{

using CommentAndCombinedLineTest = GraphicsTest;

// Draws link lines into a recording device context, stores them to bytes and loads them back. The
// first test covers the comment link. The others share a fixture in which one combined line joins
// two nodes through both its straight line and its polyline, so a test can switch the shown line
// and see drawing, bounds and hits follow it. The archive tests compare whole byte records and
// also edit them, to see what the reader accepts.
TEST_F(CommentAndCombinedLineTest, ACommentLinkIsDottedInTheCommentColourAndLeavesAWhiteBackground)
{
    doc.commentFillColor = RGB(255, 255, 0);
    doc.commentTextColor = RGB(255, 0, 0);
    auto* note = new CComentariu(TRUE);
    doc.AddObject(note);
    note->Place(0, 0);
    auto* node = new CNod;
    doc.AddObject(node);
    node->Place(200, -100);
    auto* link = new CRelatieDeComentariu(note->GetLinkVertex(), node);
    doc.AddObject(link);
    for (BOOL normal : {TRUE, FALSE})
    {
        RecordingDC recording;
        // An unlikely background colour is set first, so the white found after drawing can only
        // have been left by Draw.
        recording.dc.SetBkColor(RGB(1, 2, 3));
        link->Draw(&recording.dc, normal);
        const auto lines = recording.device.Find("polyline");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].penStyle, UINT(PS_DOT));
        // A GDI PS_DOT pen is dotted only at width 1; a wider one would come out solid.
        EXPECT_EQ(lines[0].penWidth, 1);
        EXPECT_EQ(lines[0].penColor, RGB(255, 255, 0));
        // The gaps take the comment's text colour while the dots take its fill colour.
        EXPECT_EQ(lines[0].gapColor, RGB(255, 0, 0));
        EXPECT_EQ(recording.dc.GetBkColor(), RGB(255, 255, 255));
    }
    // The archive is the straight line's under its own class name.
    auto* read = Load<CRelatieDeComentariu>(Store(link));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetStart(), link->GetStart());
    EXPECT_EQ(read->GetEnd(), link->GetEnd());
}

class CombinedLineTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        a = new CNod;
        b = new CNod;
        a->Place(0, 0);
        b->Place(200, -200);
        line = new CRelatieGraficaDubla;
        line->GetStraightLine()->SetSource(a);
        line->GetStraightLine()->SetTarget(b);
        line->GetPolyline()->SetSource(a);
        line->GetPolyline()->SetTarget(b);
        // The lines know their nodes from the calls above; here each node also gets both lines in
        // its own list, which the deletion test expects to find emptied. The casts give the braced
        // list one element type, which the loop needs.
        for (CRelatieGrafica* part : {static_cast<CRelatieGrafica*>(line->GetStraightLine()),
                                      static_cast<CRelatieGrafica*>(line->GetPolyline())})
        {
            a->AddLine(part);
            b->AddLine(part);
        }
        line->MoveBy(0, 0); // fitted to the nodes
    }
    CNod* a = nullptr;
    CNod* b = nullptr;
    CRelatieGraficaDubla* line = nullptr;
};

TEST_F(CombinedLineTest, TheShownLineDrawsAndIsHit)
{
    EXPECT_FALSE(line->IsPolylineShown());
    RecordingDC straight;
    line->Draw(&straight.dc, TRUE);
    ASSERT_EQ(straight.device.Find("polyline").size(), 1u);
    // Two points mean the straight line was drawn and not a route with corners.
    EXPECT_EQ(straight.device.Find("polyline")[0].points.size(), 2u);
    EXPECT_EQ(line->GetRect(), line->GetStraightLine()->GetRect());
    const CPoint mid((line->GetStraightLine()->GetStart().x + line->GetStraightLine()->GetEnd().x) / 2,
                     (line->GetStraightLine()->GetStart().y + line->GetStraightLine()->GetEnd().y) / 2);
    EXPECT_TRUE(line->HitTest(mid.x, mid.y));

    line->SetPolylineShown(TRUE);
    EXPECT_EQ(line->GetRect(), line->GetPolyline()->GetRect());
    // The first point is the route's start, so the second one is taken as the corner; the route
    // must have at least two points for this.
    const CPunct* corner = *std::next(line->GetPolyline()->GetPoints().begin());
    EXPECT_TRUE(line->HitTest(corner->x, corner->y));
    // The same corner was hit a moment ago, so a miss now can only come from the visibility flag.
    line->SetVisible(FALSE);
    EXPECT_FALSE(line->HitTest(corner->x, corner->y));
}

TEST_F(CombinedLineTest, SelectionGoesThroughTheShownLineAndDeletionDetachesBoth)
{
    EXPECT_FALSE(line->IsInSelection());
    a->Select();
    b->Select();
    // The nodes' own flags and the document's selection list are both filled, so the two agree as
    // they would after a real selection.
    doc.selection = {a, b};
    EXPECT_TRUE(line->IsInSelection());
    EXPECT_TRUE(line->CanDragWithSelection());
    EXPECT_TRUE(line->PrepareToDelete());
    EXPECT_TRUE(a->GetLines().empty());
    EXPECT_TRUE(b->GetLines().empty());
    EXPECT_EQ(line->GetStraightLine()->GetSource(), nullptr);
}

TEST_F(CombinedLineTest, MovingRefitsBothLinesToTheirNodes)
{
    const CPoint start = line->GetStraightLine()->GetStart();
    const auto route = line->GetPolyline()->GetPoints().size();
    // The nodes have not moved, so a refit gives the same start and the same number of route
    // points; an offset simply added to the lines would have shifted the start by (70, -30).
    line->MoveBy(70, -30);
    EXPECT_EQ(line->GetStraightLine()->GetStart(), start);
    EXPECT_EQ(line->GetPolyline()->GetPoints().size(), route);
    line->SetEndPoints(1, -1, 50, -80);
    EXPECT_EQ(line->GetStraightLine()->GetStart(), CPoint(1, -1));
    EXPECT_EQ(line->GetPolyline()->GetFirstPoint(), CPoint(1, -1));
}

TEST_F(CombinedLineTest, TheFlagReadsNonzeroAsShownAndIsWrittenBackAsOne)
{
    line->SetPolylineShown(TRUE);
    const std::vector<BYTE> stored = Store(line);
    auto* read = Load<CRelatieGraficaDubla>(stored);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsPolylineShown());
    EXPECT_EQ(Store(read), stored);

    // The flag follows the base record: find the 1 written there and make it 7.
    CRelatieGraficaDubla plain;
    // A line without nodes is stored with the flag on and then off. Nothing else changes between
    // the two, so the first byte that differs belongs to the flag.
    plain.SetPolylineShown(TRUE);
    std::vector<BYTE> bytes = Store(&plain);
    plain.SetPolylineShown(FALSE);
    const std::vector<BYTE> hidden = Store(&plain);
    std::size_t at = 0;
    while (at < bytes.size() && bytes[at] == hidden[at])
        ++at;
    // Stops the test before the indexing below if the two records were equal.
    ASSERT_LT(at, bytes.size());
    EXPECT_EQ(bytes[at], 1);
    bytes[at] = 7;
    read = Load<CRelatieGraficaDubla>(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->IsPolylineShown());
    // The flag was left off by the second store, so it is set again; equal bytes then show that
    // the 7 was written back as 1.
    plain.SetPolylineShown(TRUE);
    EXPECT_EQ(Store(read), Store(&plain));
}

TEST_F(CombinedLineTest, ARecordWithoutItsLinesIsRefused)
{
    CRelatieGraficaDubla plain;
    const std::vector<BYTE> bytes = Store(&plain);
    // The straight line's record starts with its new-class tag, schema and name.
    const std::string name = "CRelatieGraficaSimpla";
    auto it = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(it, bytes.end());
    // Two bytes each of tag, schema and name length precede the name, so a name found at offset 30
    // would mean a record starting at 24.
    const std::size_t start = std::size_t(it - bytes.begin()) - 6;
    std::vector<BYTE> missing(bytes.begin(), bytes.begin() + long(start));
    // A null object is a two-byte zero tag, so four zero bytes stand in place of the straight line
    // and the polyline.
    missing.insert(missing.end(), {0, 0, 0, 0}); // two null references
    EXPECT_EQ(Load<CRelatieGraficaDubla>(missing), nullptr);
}

} // namespace
