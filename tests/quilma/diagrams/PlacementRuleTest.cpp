// The rule every automatic placement ends with: what breaks it is found and
// named, and mended by moving as little as the rule needs.

#include "DiagramTestSupport.h"

#include "quilma/diagrams/CUseCaseDiagDoc.h"
#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/graphics/CBoxaText.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"

#include <algorithm>
#include <climits>
#include <string>

namespace
{

class PlacementRuleTest : public DiagramTest
{
protected:
    void SetUp() override
    {
        DiagramTest::SetUp();
        doc.CreateGraphicalInfo();
    }
    // A node with the rectangle (left, top, right, bottom; y upward).
    CNod* Node(const char* name, CRect rect)
    {
        auto* node = new CNod;
        node->SetName(name);
        into->AddObject(node);
        node->SetRect(rect.left, rect.top, rect.right, rect.bottom);
        return node;
    }
    CRelatieGraficaCompusa* Join(CNod* source, CNod* target, std::vector<CPoint> points)
    {
        auto* line = new CRelatieGraficaCompusa(source, target);
        source->AddLine(line);
        target->AddLine(line);
        into->AddObject(line);
        line->DeleteAllPoints();
        for (const CPoint& p : points)
            line->AddPoint(p.x, p.y);
        return line;
    }
    std::vector<std::string> Faults() { return FindPlacementFaults(into->GetObjectArray()); }
    // A name label the program places at the point, as a line makes it.
    CRelText* Label(CRelatieGraficaCompusa* line, const char* text, CPoint at)
    {
        auto* label = new CRelText(line, text, at.x, at.y);
        line->SetLabel(label);
        into->AddObject(label);
        return label;
    }
    // The gap between the label and the nearest segment of its line.
    static int GapToLine(CRelText* label, CRelatieGraficaCompusa* line)
    {
        CRect r = label->GetRect();
        r.NormalizeRect();
        return GapToLine(r, line);
    }
    static int GapToLine(const CRect& r, CRelatieGraficaCompusa* line)
    {
        int best = INT_MAX;
        const std::vector<CPunct*> points(line->GetPoints().begin(), line->GetPoints().end());
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
        {
            CRect span(points[i]->x, points[i]->y, points[i + 1]->x, points[i + 1]->y);
            span.NormalizeRect();
            const int dx = std::max({0, span.left - r.right, r.left - span.right});
            const int dy = std::max({0, span.top - r.bottom, r.top - span.bottom});
            best = std::min(best, std::max(dx, dy));
        }
        return best;
    }

    CUseCaseDiagDoc doc;
    // The document the helpers add to.
    CGraficDoc* into = &doc;
};

TEST_F(PlacementRuleTest, FaultsAreNamedAndARightLayoutHasNone)
{
    CNod* a = Node("A", CRect(10, -110, 110, -10));
    Node("B", CRect(200, -110, 300, -10));
    Node("C", CRect(90, -150, 150, -90));   // over A
    Node("D", CRect(-20, -300, 80, -250));  // left of the diagram
    Node("E", CRect(400, -40, 460, 20));    // above it
    CNod* f = Node("F", CRect(10, -400, 110, -300));
    Join(a, f, {CPoint(60, -110), CPoint(60, -300)}); // under D
    EXPECT_EQ(Faults(), (std::vector<std::string>{"C over A", "D outside the diagram", "E outside the diagram",
                                                  "A -> F under D"}));

    CUseCaseDiagDoc right;
    right.CreateGraphicalInfo();
    auto* g = new CNod;
    right.AddObject(g);
    g->SetRect(10, -110, 110, -10);
    auto* h = new CNod;
    right.AddObject(h);
    h->SetRect(120, -110, 220, -10); // touching within the gap is no fault
    EXPECT_EQ(FindPlacementFaults(right.GetObjectArray()), std::vector<std::string>{});
    EXPECT_FALSE(RepairPlacement(right.GetObjectArray())) << "nothing to mend, nothing moves";
    EXPECT_EQ(g->GetRect(), CRect(10, -110, 110, -10));
}

TEST_F(PlacementRuleTest, TheSymbolLowerOnScreenMakesRoomTheShorterWay)
{
    struct Row
    {
        const char* what;
        CRect fixed;
        CRect moving;
        CRect expected;
    } rows[] = {
        // Overlapping by 20 at the bottom of a tall box: 30 down beats 110 right.
        {"a box that grew over the one below pushes it down", CRect(10, -210, 110, -10), CRect(10, -300, 110, -190),
         CRect(10, -330, 110, -220)},
        // Side by side and overlapping by 20: 30 right beats 110 down.
        {"a box beside moves right", CRect(10, -110, 110, -10), CRect(90, -120, 190, -20),
         CRect(120, -120, 220, -20)},
        {"two boxes at the same place: the later one moves", CRect(10, -60, 110, -10), CRect(10, -60, 110, -10),
         CRect(10, -120, 110, -70)},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        CUseCaseDiagDoc one;
        one.CreateGraphicalInfo();
        auto* fixed = new CNod;
        one.AddObject(fixed);
        fixed->SetRect(row.fixed.left, row.fixed.top, row.fixed.right, row.fixed.bottom);
        auto* moving = new CNod;
        one.AddObject(moving);
        moving->SetRect(row.moving.left, row.moving.top, row.moving.right, row.moving.bottom);
        EXPECT_TRUE(RepairPlacement(one.GetObjectArray()));
        EXPECT_EQ(fixed->GetRect(), row.fixed);
        EXPECT_EQ(moving->GetRect(), row.expected);
        EXPECT_EQ(FindPlacementFaults(one.GetObjectArray()), std::vector<std::string>{});
    }
}

TEST_F(PlacementRuleTest, ALineUnderASymbolTakesTheShortestClearRouteAndEverythingMovesInside)
{
    CNod* app = Node("App", CRect(10, -60, 110, -10));
    CNod* base = Node("Base", CRect(10, -360, 110, -310));
    Node("Dialog", CRect(30, -200, 90, -150));
    CRelatieGraficaCompusa* line = Join(app, base, {CPoint(60, -60), CPoint(60, -310)});
    CNod* outside = Node("Outside", CRect(300, -40, 360, 30));
    ASSERT_EQ(Faults(), (std::vector<std::string>{"Outside outside the diagram", "App -> Base under Dialog"}));

    EXPECT_TRUE(RepairPlacement(doc.GetObjectArray()));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    // The drawing moved down as a whole, so the highest symbol is 10 below the top.
    EXPECT_EQ(outside->GetRect(), CRect(300, -80, 360, -10));
    EXPECT_EQ(app->GetRect(), CRect(10, -100, 110, -50));
    EXPECT_EQ(base->GetRect(), CRect(10, -400, 110, -350));
    // The line still joins its ends: it starts on App's edge and ends on Base's.
    auto onEdge = [](const CPunct* p, const CRect& r)
    {
        const bool inX = p->x >= r.left && p->x <= r.right, inY = p->y >= r.top && p->y <= r.bottom;
        return (inX && (p->y == r.top || p->y == r.bottom)) || (inY && (p->x == r.left || p->x == r.right));
    };
    ASSERT_GE(line->GetPoints().size(), 3u) << "a route round the dialog";
    EXPECT_TRUE(onEdge(line->GetPoints().front(), app->GetRect()));
    EXPECT_TRUE(onEdge(line->GetPoints().back(), base->GetRect()));
}

TEST_F(PlacementRuleTest, ALineAlongASymbolsBorderIsAFaultAndItsRouteKeepsClearOfIt)
{
    // A line on a symbol's border reads as part of the symbol: within half
    // a gap of one it does not join, it breaks the rule as a line through it
    // does; the repair and the route of a line just drawn keep that far off.
    struct Row
    {
        const char* what;
        CRect target;               // the line's source is A at (10, -60, 110, -10)
        std::vector<CPoint> points; // the line from A to it
        CRect other;
        std::vector<std::string> faults;
    } rows[] = {
        {"down along its left border", CRect(10, -360, 110, -310), {CPoint(60, -60), CPoint(60, -310)},
         CRect(60, -220, 160, -150), {"A -> B along C"}},
        {"down along its right border", CRect(10, -360, 110, -310), {CPoint(60, -60), CPoint(60, -310)},
         CRect(0, -220, 60, -150), {"A -> B along C"}},
        {"a few units beside it", CRect(10, -360, 110, -310), {CPoint(60, -60), CPoint(60, -310)},
         CRect(63, -220, 160, -150), {"A -> B along C"}},
        {"through it", CRect(10, -360, 110, -310), {CPoint(60, -60), CPoint(60, -310)}, CRect(30, -220, 90, -150),
         {"A -> B under C"}},
        {"across along its upper edge", CRect(310, -60, 410, -10), {CPoint(110, -35), CPoint(310, -35)},
         CRect(160, -120, 260, -35), {"A -> B along C"}},
        {"half a gap beside it", CRect(10, -360, 110, -310), {CPoint(60, -60), CPoint(60, -310)},
         CRect(65, -220, 160, -150), {}},
    };
    for (const Row& row : rows)
        for (const bool repair : {true, false})
        {
            SCOPED_TRACE(std::string(row.what) + (repair ? ", repaired" : ", routed apart"));
            CUseCaseDiagDoc one;
            one.CreateGraphicalInfo();
            into = &one;
            CNod* a = Node("A", CRect(10, -60, 110, -10));
            CNod* b = Node("B", row.target);
            CNod* c = Node("C", row.other);
            CRelatieGraficaCompusa* line = Join(a, b, row.points);
            EXPECT_EQ(Faults(), row.faults);
            const bool moved =
                repair ? RepairPlacement(one.GetObjectArray()) : RouteApart(one.GetObjectArray(), line);
            EXPECT_EQ(moved, !row.faults.empty());
            EXPECT_EQ(Faults(), std::vector<std::string>{});
            EXPECT_GE(GapToLine(c->GetRect(), line), 5);
            into = &doc;
        }
}

TEST_F(PlacementRuleTest, NothingIsDrawnWithinTheMarginOfTheSheetsEdges)
{
    // A line at the left edge or along the upper edge hides behind the
    // window's frame: the rule counts it as outside, and the repair moves
    // the drawing in.
    CNod* a = Node("A", CRect(10, -60, 110, -10));
    CNod* b = Node("B", CRect(10, -360, 110, -310));
    CRelatieGraficaCompusa* line =
        Join(a, b, {CPoint(10, -35), CPoint(0, -35), CPoint(0, -335), CPoint(10, -335)});
    EXPECT_EQ(Faults(), std::vector<std::string>{"A -> B outside the diagram"});
    line->DeleteAllPoints();
    for (const CPoint& p : {CPoint(60, -10), CPoint(60, -5), CPoint(200, -5), CPoint(200, -40)})
        line->AddPoint(p.x, p.y);
    EXPECT_EQ(Faults(), std::vector<std::string>{"A -> B outside the diagram"});
    // A box may touch the edges (a symbol added at the origin has its corner there).
    CNod* c = Node("C", CRect(0, -260, 100, -200));
    EXPECT_EQ(Faults(), std::vector<std::string>{"A -> B outside the diagram"});
    EXPECT_TRUE(RepairPlacement(doc.GetObjectArray()));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    // The drawing moved down as one, its highest line a gap below the edge;
    // the box at the left edge stays there.
    EXPECT_EQ(c->GetRect(), CRect(0, -265, 100, -205));
    EXPECT_EQ(a->GetRect(), CRect(10, -65, 110, -15));
    int highest = INT_MIN;
    for (const CPunct* p : line->GetPoints())
        highest = std::max(highest, p->y);
    EXPECT_EQ(highest, -10);
}

TEST_F(PlacementRuleTest, ALineRoutedRoundTheLeftOfItsColumnEndsInsideTheMargin)
{
    // A column of three boxes, the line from the top one to the bottom one
    // under the middle one and a wide box to their right: the shortest clear
    // route runs down the column's left side, a gap left of the boxes at the
    // sheet's edge (as an export of a few classes derived in one column had
    // it, its line at x = 0).
    CNod* top = Node("Top", CRect(10, -60, 110, -10));
    CNod* bottom = Node("Bottom", CRect(10, -360, 110, -310));
    CNod* middle = Node("Middle", CRect(10, -200, 110, -150));
    CNod* right = Node("Right", CRect(115, -250, 300, -100));
    CRelatieGraficaCompusa* line = Join(top, bottom, {CPoint(60, -60), CPoint(60, -310)});
    ASSERT_EQ(Faults(), std::vector<std::string>{"Top -> Bottom under Middle"});

    EXPECT_TRUE(RepairPlacement(doc.GetObjectArray()));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    ASSERT_GE(line->GetPoints().size(), 3u) << "a route round the middle box";
    for (const CPunct* p : line->GetPoints())
        EXPECT_GE(p->x, 10) << p->y;
    int leftmost = INT_MAX;
    for (const CPunct* p : line->GetPoints())
        leftmost = std::min(leftmost, p->x);
    EXPECT_LT(leftmost, top->GetRect().left) << "still round the left of the column";
    for (CNod* node : {top, bottom, middle, right})
        EXPECT_EQ(node->GetRect().left - top->GetRect().left, node == right ? 105 : 0) << "moved as one";
}

TEST_F(PlacementRuleTest, ALineBlockedForEveryRouteWithTwoCornersTakesOneWithMore)
{
    // A sits in a pocket open only upward, B in one open only to the right,
    // lower and further right: no route with one or two corners leaves A by
    // its top and enters B from its right, and every other side is walled
    // (the walls touch the boxes, so not even a line passes between). A
    // route up, across, down and back into B is free. With B's right side
    // walled too, no route exists: the line keeps its own.
    struct Row
    {
        const char* what;
        bool closed; // B walled on all four sides
    } rows[] = {{"a route with more corners exists", false}, {"no route exists", true}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        CUseCaseDiagDoc one;
        one.CreateGraphicalInfo();
        into = &one;
        CNod* a = Node("A", CRect(100, -300, 200, -250));
        Node("A left", CRect(60, -340, 100, -240));
        Node("A right", CRect(200, -340, 240, -240));
        Node("A below", CRect(100, -340, 200, -300));
        CNod* b = Node("B", CRect(400, -600, 500, -550));
        Node("B left", CRect(360, -640, 400, -510));
        Node("B above", CRect(400, -550, 500, -510));
        Node("B below", CRect(400, -640, 500, -600));
        if (row.closed)
            Node("B right", CRect(500, -640, 540, -510));
        CRelatieGraficaCompusa* line = Join(a, b, {CPoint(150, -300), CPoint(150, -575), CPoint(400, -575)});
        CRelText* label = Label(line, "owns", CPoint(150, -450));
        const std::vector<std::string> before = Faults();
        ASSERT_EQ(before, (std::vector<std::string>{"A -> B under A below", "A -> B under B left"}));
        std::vector<CPoint> old;
        for (const CPunct* p : line->GetPoints())
            old.emplace_back(p->x, p->y);

        RepairPlacement(one.GetObjectArray());
        std::vector<CPoint> now;
        for (const CPunct* p : line->GetPoints())
            now.emplace_back(p->x, p->y);
        if (row.closed)
        {
            EXPECT_EQ(now, old) << "the line keeps the route it had";
            into = &doc;
            continue;
        }
        EXPECT_EQ(Faults(), std::vector<std::string>{});
        ASSERT_GE(now.size(), 5u) << "three corners at least";
        // Orthogonal, from A's top to B's right side.
        for (std::size_t i = 0; i + 1 < now.size(); ++i)
            EXPECT_TRUE(now[i].x == now[i + 1].x || now[i].y == now[i + 1].y) << i;
        EXPECT_EQ(now.front().y, -250);
        EXPECT_TRUE(now.front().x > 100 && now.front().x < 200) << now.front().x;
        EXPECT_EQ(now.back().x, 500);
        EXPECT_TRUE(now.back().y > -600 && now.back().y < -550) << now.back().y;
        EXPECT_EQ(a->GetRect(), CRect(100, -300, 200, -250)) << "the boxes stay";
        EXPECT_EQ(b->GetRect(), CRect(400, -600, 500, -550));
        EXPECT_LE(GapToLine(label, line), 20) << "the label at its new route";
        into = &doc;
    }
}

TEST_F(PlacementRuleTest, AGroupFindsRoomWithoutMovingWhatIsThere)
{
    Node("A", CRect(10, -110, 110, -10));
    const CPoint offset = FindRoom(doc.GetObjectArray(), CRect(-50, -80, 50, 20));
    const CRect placed = CRect(-50, -80, 50, 20) + offset;
    EXPECT_GE(placed.left, 10);
    EXPECT_LE(placed.bottom, -10);
    CRect wide = placed;
    wide.InflateRect(10, 10);
    EXPECT_FALSE(wide.left < 110 && 10 < wide.right && wide.top < -10 && -110 < wide.bottom) << "clear of A";

    CNod* p = Node("P", CRect(0, -50, 200, 0));
    CNod* q = Node("Q", CRect(0, -30, 80, 0));
    PlaceInRow(doc.GetObjectArray(), {p, q});
    EXPECT_EQ(p->GetRect(), CRect(10, -180, 210, -130)) << "20 below A, from the left";
    EXPECT_EQ(q->GetRect(), CRect(230, -160, 310, -130));
}

TEST_F(PlacementRuleTest, ALabelTheProgramPlacedStandsAtItsLineClearOfSymbolsAndOtherLabels)
{
    struct Row
    {
        const char* what;
        CPoint owns;      // where the label of the line at x = 60 is placed
        bool besideBox;   // a box C stands right of the line, over (70, -185), clear of it
        bool secondLabel; // a second line at x = 90 has its label "holds" at (75, -185)
        std::vector<std::string> faults;
    } rows[] = {
        {"on its line", CPoint(60, -185), false, false, {}},
        {"far from it", CPoint(400, -185), false, false, {"the label owns of A -> B far from its line"}},
        {"over a symbol beside its line", CPoint(75, -185), true, false, {"the label owns of A -> B over C"}},
        {"two labels one over the other", CPoint(75, -185), false, true,
         {"the label owns of A -> B over the label holds of A -> B"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        CUseCaseDiagDoc one;
        one.CreateGraphicalInfo();
        into = &one;
        CNod* a = Node("A", CRect(10, -60, 110, -10));
        CNod* b = Node("B", CRect(10, -360, 110, -310));
        CRelatieGraficaCompusa* line = Join(a, b, {CPoint(60, -60), CPoint(60, -310)});
        CRelText* owns = Label(line, "owns", row.owns);
        if (row.besideBox)
            Node("C", CRect(66, -200, 150, -170));
        CRelText* holds = nullptr;
        CRelatieGraficaCompusa* second = nullptr;
        if (row.secondLabel)
        {
            second = Join(a, b, {CPoint(90, -60), CPoint(90, -310)});
            holds = Label(second, "holds", CPoint(75, -185));
        }
        EXPECT_EQ(Faults(), row.faults);
        const CRect before = owns->GetRect();
        EXPECT_EQ(RepairPlacement(one.GetObjectArray()), !row.faults.empty());
        EXPECT_EQ(Faults(), std::vector<std::string>{});
        if (row.faults.empty())
            EXPECT_EQ(owns->GetRect(), before) << "a label where it should be stays";
        EXPECT_LE(GapToLine(owns, line), 20);
        if (holds != nullptr)
            EXPECT_LE(GapToLine(holds, second), 20);
        EXPECT_TRUE(owns->IsProgramPlaced());
        into = &doc;
    }
}

TEST_F(PlacementRuleTest, ALineTooShortForItsLabelHasItNextToIt)
{
    CNod* a = Node("A", CRect(10, -60, 110, -10));
    CNod* b = Node("B", CRect(10, -110, 110, -70));
    CRelatieGraficaCompusa* line = Join(a, b, {CPoint(60, -60), CPoint(60, -70)});
    CRelText* label = Label(line, "is followed by", CPoint(60, -65));
    EXPECT_EQ(Faults(), (std::vector<std::string>{"the label is followed by of A -> B over A",
                                                  "the label is followed by of A -> B over B"}));
    EXPECT_TRUE(RepairPlacement(doc.GetObjectArray()));
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    CRect r = label->GetRect();
    r.NormalizeRect();
    // Beside the two boxes, at the height of the line between them.
    EXPECT_TRUE(r.left >= 110 || r.right <= 10) << r.left << " " << r.right;
    EXPECT_LE(std::max(r.left - 110, 10 - r.right), 20);
    EXPECT_TRUE(r.bottom >= -110 && r.top <= -10) << r.top << " " << r.bottom;
}

TEST_F(PlacementRuleTest, ALabelTheUserPlacedStaysWhereTheUserPutIt)
{
    CNod* a = Node("A", CRect(10, -60, 110, -10));
    CNod* b = Node("B", CRect(10, -360, 110, -310));
    CRelatieGraficaCompusa* line = Join(a, b, {CPoint(60, -60), CPoint(60, -310)});
    CRelText* label = Label(line, "owns", CPoint(60, -185));
    Node("C", CRect(200, -200, 300, -100));
    // Moved by the user (the view moves the selected objects) over C.
    label->Select();
    label->MoveBy(190, 0);
    label->Deselect();
    EXPECT_FALSE(label->IsProgramPlaced());
    const CRect placed = label->GetRect();
    EXPECT_EQ(Faults(), std::vector<std::string>{});
    EXPECT_FALSE(RepairPlacement(doc.GetObjectArray()));
    EXPECT_EQ(label->GetRect(), placed);
    // Its line placing it again makes it the program's once more.
    line->PlaceLabelOnRoute();
    EXPECT_TRUE(label->IsProgramPlaced());
}

TEST_F(PlacementRuleTest, ABatchOfSymbolsAtTheOriginLandsAsOneByOneWouldWithoutOverlap)
{
    // The same diagram twice: one placing each symbol against the whole
    // diagram, the other as a batch against one index.
    CUseCaseDiagDoc single, batch;
    single.CreateGraphicalInfo();
    batch.CreateGraphicalInfo();
    auto text = [](int i)
    {
        auto* box = new CBoxaText;
        box->SetText(CString("Class ") + CString(std::string(std::size_t(i % 7), 'x').c_str()) +
                     CString(std::to_string(i).c_str()));
        return box;
    };
    for (CUseCaseDiagDoc* d : {&single, &batch})
    {
        auto* there = new CNod;
        d->AddObject(there);
        there->SetRect(10, -80, 160, -10);
    }
    std::vector<CObiectGrafic*> singles, batched;
    batch.BeginPlacementBatch();
    for (int i = 0; i < 120; ++i)
    {
        CObiectGrafic* one = text(i);
        single.AddObject(one);
        one->Place(0, 0);
        const CRect r = one->GetRect();
        one->MoveBy(r.Width() / 2, -r.Height() / 2);
        PlaceWhereItHasRoom(single.GetObjectArray(), one);
        singles.push_back(one);

        CObiectGrafic* other = text(i);
        batch.AddSymbolAtOrigin(other);
        batched.push_back(other);
    }
    batch.EndPlacementBatch();
    for (std::size_t i = 0; i < singles.size(); ++i)
        ASSERT_EQ(batched[i]->GetRect(), singles[i]->GetRect()) << i;
    EXPECT_EQ(FindPlacementFaults(batch.GetObjectArray()), std::vector<std::string>{});
    // After the batch, a symbol finds its room against the diagram as it is.
    CObiectGrafic* after = text(200);
    batch.AddSymbolAtOrigin(after);
    EXPECT_EQ(FindPlacementFaults(batch.GetObjectArray()), std::vector<std::string>{});
}

} // namespace
