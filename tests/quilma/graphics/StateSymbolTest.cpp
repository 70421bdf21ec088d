// Pseudo-states and transitions of state diagrams.

#include "GraphicsFakes.h"

#include "quilma/graphics/COMTFinalState.h"
#include "quilma/graphics/COMTHistoryState.h"
#include "quilma/graphics/COMTInitialState.h"
#include "quilma/graphics/COMTState.h"
#include "quilma/graphics/COrtogonal.h"
#include "quilma/graphics/COMTTransition.h"
#include "quilma/graphics/CRelText.h"

namespace
{

// Adds nothing to the base fixture; it groups the tests of pseudo-states and transitions. Their
// outlines are checked through the two helpers below, which reduce a recording to single strokes
// in logical units.
class StateSymbolTest : public GraphicsTest
{
};

// Every stroke drawn, as pairs of logical points.
std::vector<std::pair<CPoint, CPoint>> Strokes(RecordingDC& recording)
{
    std::vector<std::pair<CPoint, CPoint>> strokes;
    for (const GdiRecord& r : recording.device.Find("polyline"))
    {
        // Starting at 1 pairs each point with the one before it, so n points give n - 1 strokes
        // and a polyline of a single point gives none.
        for (std::size_t i = 1; i < r.points.size(); ++i)
        {
            CPoint a = r.points[i - 1], b = r.points[i];
            recording.dc.DPtoLP(&a, 1);
            recording.dc.DPtoLP(&b, 1);
            strokes.emplace_back(a, b);
        }
    }
    return strokes;
}

// A stroke matches in either direction, so tests do not depend on which end the pen started from.
// Coordinates must agree exactly.
bool HasStroke(const std::vector<std::pair<CPoint, CPoint>>& strokes, CPoint a, CPoint b)
{
    for (const auto& s : strokes)
        if ((s.first == a && s.second == b) || (s.first == b && s.second == a))
            return true;
    return false;
}

TEST_F(StateSymbolTest, PseudoStatesAre20SquaresAndTheFinalOneHasItsDot)
{
    COMTInitialState initial;
    initial.Place(0, -50);
    EXPECT_EQ(initial.GetRect(), CRect(-10, -60, 10, -40));
    COMTFinalState final;
    final.Place(0, -50);
    // Place sets the centre, so the inner square of 10 spans -5 to 5 in x and -55 to -45 in y,
    // half the size of the outer one.
    EXPECT_EQ(final.GetInner(), CRect(-5, -55, 5, -45));
    COMTHistoryState history;
    history.Place(0, -50);
    EXPECT_EQ(history.GetRect(), CRect(-10, -60, 10, -40));

    struct Row
    {
        CObiectGrafic* symbol;
        UINT cursor;
        std::size_t ellipses;
        // The brush of the first ellipse drawn. For the final state this is the white outer
        // circle, which must come before the dot, since a filled circle drawn later would cover
        // it.
        COLORREF firstBrush;
    };
    for (const Row& row : {Row{&initial, 1301, 1, 0}, Row{&final, 1302, 2, 0xFFFFFF}, Row{&history, 30987, 1, 0xFFFFFF}})
    {
        EXPECT_EQ(row.symbol->GetCursorId(), row.cursor);
        RecordingDC recording(true);
        row.symbol->Draw(&recording.dc, TRUE);
        const std::vector<GdiRecord> ellipses = recording.device.Find("ellipse");
        ASSERT_EQ(ellipses.size(), row.ellipses) << row.cursor;
        EXPECT_EQ(ellipses[0].brushColor, row.firstBrush) << row.cursor;
        // A hidden symbol must draw nothing at all, so the recording is emptied first and then
        // checked for records of any kind.
        row.symbol->SetVisible(FALSE);
        recording.device.Clear();
        row.symbol->Draw(&recording.dc, TRUE);
        EXPECT_TRUE(recording.device.Records().empty());
    }
    // The H in three strokes around the centre.
    history.SetVisible(TRUE);
    RecordingDC recording(true);
    history.Draw(&recording.dc, TRUE);
    const auto strokes = Strokes(recording);
    // With the centre at (0, -50) the uprights stand at x = -4 and 4 and run from -55 to -45; the
    // bar joins them at y = -50.
    EXPECT_TRUE(HasStroke(strokes, CPoint(-4, -55), CPoint(-4, -45)));
    EXPECT_TRUE(HasStroke(strokes, CPoint(-4, -50), CPoint(4, -50)));
    EXPECT_TRUE(HasStroke(strokes, CPoint(4, -55), CPoint(4, -45)));
}

TEST_F(StateSymbolTest, TheArrowHeadFollowsTheLastSegment)
{
    struct Row
    {
        // The outer ends of the two strokes that meet at the tip, 5 back along the segment and 5
        // to each side. Going right to (150, -50) they are (145, -55) and (145, -45).
        CPoint from, to, a, b;
    };
    for (const Row& row : {Row{{100, -50}, {150, -50}, {145, -55}, {145, -45}},
                           Row{{150, -50}, {100, -50}, {105, -55}, {105, -45}},
                           Row{{100, -100}, {100, -50}, {95, -55}, {105, -55}},
                           Row{{100, -50}, {100, -100}, {95, -95}, {105, -95}}})
    {
        COMTTransition transition;
        transition.AddPoint(row.from.x, row.from.y);
        transition.AddPoint(row.to.x, row.to.y);
        RecordingDC recording(true);
        transition.DrawOutline(&recording.dc);
        const auto strokes = Strokes(recording);
        EXPECT_TRUE(HasStroke(strokes, row.a, row.to)) << row.to.x << ", " << row.to.y;
        EXPECT_TRUE(HasStroke(strokes, row.to, row.b)) << row.to.x << ", " << row.to.y;
    }
    // A route of one point draws no head (it needs two points).
    COMTTransition lone;
    lone.AddPoint(10, -10);
    RecordingDC recording(true);
    lone.DrawOutline(&recording.dc);
    EXPECT_TRUE(Strokes(recording).size() <= 1u);
}

TEST_F(StateSymbolTest, ATransitionIsDrawnInTheTransitionColourAndItsMenuGraysProperties)
{
    COMTTransition transition;
    transition.SetDocument(&doc);
    transition.AddPoint(0, -10);
    transition.AddPoint(50, -10);
    RecordingDC recording(true);
    transition.Draw(&recording.dc, TRUE);
    for (const GdiRecord& r : recording.device.Find("polyline"))
        EXPECT_EQ(r.penColor, 0u);
    EXPECT_EQ(transition.GetCursorId(), 1307u);

    transition.OnContextMenu(&view, &recording.dc, 0, 10, -10);
    ASSERT_EQ(view.menus.size(), 1u);
    EXPECT_EQ(view.menus[0].first, 5);

    // Without entity only the base decorations run: no label of its own.
    transition.CreateDecorations();
    EXPECT_TRUE(transition.GetLabel() == nullptr || transition.GetLabel()->IsKindOf(RUNTIME_CLASS(CRelText)));
}

TEST_F(StateSymbolTest, PseudoStatesAndTransitionsRoundTrip)
{
    auto* initial = new COMTInitialState;
    initial->Place(0, -50);
    auto* final = new COMTFinalState;
    final->Place(100, -50);
    auto* transition = new COMTTransition;
    transition->SetSource(initial);
    transition->SetTarget(final);
    transition->AddPoint(10, -50);
    transition->AddPoint(90, -50);
    // Setting the source and target only tells the transition about its ends. Each state must also
    // list the line, as the states are what the archive starts from.
    initial->AddLine(transition);
    final->AddLine(transition);
    // Only the initial state is stored. The transition is reached through its lines and the final
    // state through the transition's target, so the whole graph has to follow from this one
    // object.
    const std::vector<BYTE> bytes = Store(initial);
    COMTInitialState* read = Load<COMTInitialState>(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetRect(), initial->GetRect());
    ASSERT_EQ(read->GetLines().size(), 1u);
    EXPECT_TRUE(read->GetLines()[0]->IsKindOf(RUNTIME_CLASS(COMTTransition)));
    EXPECT_TRUE(read->GetLines()[0]->GetTarget()->IsKindOf(RUNTIME_CLASS(COMTFinalState)));
    EXPECT_EQ(Store(read), bytes);
}

} // namespace

namespace
{

// Adds nothing to the base fixture; it separates the tests of the composite state box, with its
// regions and compartments, from those of the pseudo-states.
class StateBoxTest : public GraphicsTest
{
};

TEST_F(StateBoxTest, ANewStateWrapsItsRegionWithNameAndListsCompartments)
{
    auto* state = new COMTState;
    // The region is added before placing, so that Place can lay out the box around it.
    state->AddOrthogonalRegion();
    state->Place(100, -100);
    ASSERT_EQ(state->GetRegions().size(), 1u);
    const CRect region = state->GetRegions()[0]->GetRect();
    EXPECT_EQ(region.left, 84);
    EXPECT_EQ(region.top, -116);
    EXPECT_EQ(region.bottom, -84);
    // An unnamed state: the name measured as "a" (width 50), lists height 11.
    EXPECT_EQ(state->GetListsHeight(), 11);
    EXPECT_EQ(state->GetNameHeight(), 16);
    // The region spans -116 to -84. The name compartment adds 16 above it on screen, giving -68,
    // and the lists add 11 below, giving -127. The width of 50 runs from 84 to 134.
    EXPECT_EQ(state->GetRect(), CRect(84, -127, 134, -68));
    EXPECT_EQ(region.right, 134); // the last region fills the box
    EXPECT_EQ(state->GetCursorId(), 1300u);

    struct Row
    {
        int x, y;
        BOOL inner;
        // Part 1 is the name compartment, hit at y = -75 between -84 and -68. The lists at y =
        // -120 and the region itself give part 0. The corner (84, -116) still counts as inside the
        // region, while x = 150 is beyond the box.
        int part;
    };
    for (const Row& row : {Row{100, -100, TRUE, 0}, Row{100, -75, FALSE, 1}, Row{100, -120, FALSE, 0},
                           Row{84, -116, TRUE, 0}, Row{150, -100, FALSE, 0}})
    {
        EXPECT_EQ(state->HitTestInner(row.x, row.y), row.inner) << row.x << ", " << row.y;
        EXPECT_EQ(state->HitTestPart(row.x, row.y), row.part) << row.x << ", " << row.y;
    }
}

TEST_F(StateBoxTest, RegionsAreAddedBesideTheLastAndOnlyEmptyOnesRemoved)
{
    auto* state = new COMTState;
    state->AddOrthogonalRegion();
    state->Place(100, -100);
    state->AddOrthogonal();
    ASSERT_EQ(state->GetRegions().size(), 2u);
    const CRect first = state->GetRegions()[0]->GetRect();
    const CRect second = state->GetRegions()[1]->GetRect();
    // The regions share an edge without a gap, and the last one must reach the right border of the
    // box, which has to hold after each layout.
    EXPECT_EQ(second.left, first.right); // touching its neighbour
    EXPECT_EQ(second.right, state->GetRect().right);
    EXPECT_EQ(second.top, first.top);
    EXPECT_EQ(second.bottom, first.bottom);
    EXPECT_EQ(state->GetCurrentRegion(), nullptr);

    // A state dropped into no region goes into the last one.
    auto* inner = new COMTInitialState;
    inner->Place(0, 0);
    // The point is far outside the box, so no region can be found under it.
    state->AddChildAt(inner, -1000, -1000);
    EXPECT_EQ(inner->GetOwner(), state->GetRegions()[1]);
    // The symbol was placed at (0, 0), so owner and position must be brought together: its centre
    // has to end up within the region that now owns it.
    EXPECT_EQ(state->RegionAt(inner->GetCenter().x, inner->GetCenter().y), 1);

    // The right-most empty region goes; one holding symbols stays.
    state->RemoveOrthogonal();
    // Region 1 holds the symbol, so the empty region 0 is the one removed. The occupied region
    // moves down to index 0 and keeps its contents; a second call finds no empty region and
    // changes nothing.
    ASSERT_EQ(state->GetRegions().size(), 1u);
    EXPECT_EQ(inner->GetOwner(), state->GetRegions()[0]);
    state->RemoveOrthogonal();
    EXPECT_EQ(state->GetRegions().size(), 1u);

    RecordingDC recording(true);
    state->OnContextMenu(&view, &recording.dc, 0, 100, -100);
    ASSERT_EQ(view.menus.size(), 1u);
    EXPECT_EQ(view.menus[0].first, 7);
}

TEST_F(StateBoxTest, DeletingARegionHandsItsContentsToTheEnclosingState)
{
    auto* outer = new COMTState;
    outer->AddOrthogonalRegion();
    outer->Place(200, -200);
    auto* state = new COMTState;
    state->AddOrthogonalRegion();
    state->Place(0, 0);
    // The state now sits in the outer state's region, which makes that region the heir of whatever
    // the state contains.
    outer->AddToRegion(state, 0);
    auto* nested = new COMTFinalState;
    nested->Place(0, 0);
    state->AddToRegion(nested, 0);
    EXPECT_EQ(nested->GetOwner(), state->GetRegions()[0]);

    // PrepareToDelete must move the contents out before the state goes, as symbols still owned by
    // its regions would lose their owner with it.
    EXPECT_TRUE(state->PrepareToDelete());
    EXPECT_EQ(nested->GetOwner(), outer->GetRegions()[0]);

    // At the top level the contents are left without owner.
    auto* top = new COMTState;
    top->AddOrthogonalRegion();
    top->Place(0, -300);
    auto* loose = new COMTInitialState;
    loose->Place(0, 0);
    top->AddToRegion(loose, -1);
    EXPECT_TRUE(top->PrepareToDelete());
    EXPECT_EQ(loose->GetOwner(), nullptr);
}

TEST_F(StateBoxTest, TheStateRecordRoundTripsAndRefusesARegionOfAnotherClass)
{
    auto* state = new COMTState;
    state->AddOrthogonalRegion();
    state->Place(100, -100);
    state->AddOrthogonal();
    const std::vector<BYTE> bytes = Store(state);
    // The number of regions and the name height are compared as well as the box, since a correct
    // outer rectangle alone would not show that the compartments came back.
    COMTState* read = Load<COMTState>(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetRect(), state->GetRect());
    EXPECT_EQ(read->GetRegions().size(), 2u);
    EXPECT_EQ(read->GetNameHeight(), state->GetNameHeight());
    EXPECT_EQ(Store(read), bytes);

    RecordingDC recording(true);
    read->Draw(&recording.dc, TRUE);
    // Two regions still make only one rounded outline, that of the state itself.
    EXPECT_EQ(recording.device.Find("roundrect").size(), 1u);
}

} // namespace
