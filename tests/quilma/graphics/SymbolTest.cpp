// Symbols and nodes: placing, dragging with the diagram's borders, contents
// and lines that follow, showing and hiding, and deletion.

#include "GraphicsFakes.h"

#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelatieGraficaSimpla.h"
#include "quilma/graphics/CVarf.h"

#include <memory>

namespace
{

// Symbols, nodes and lines are built directly in the tests and driven by Place, MoveBy, the button
// handlers, Show and PrepareToDelete. Connect ties a line to its nodes; results are read from
// rectangles, line ends and flags, or from what the fake view, document and shell recorded. In
// diagram coordinates y grows upward, so a CRect's top is the smaller y.
class SymbolTest : public GraphicsTest
{
protected:
    // A straight line attached to both nodes, as its creator does it.
    static CRelatieGraficaSimpla* Connect(CNod* source, CNod* target)
    {
        auto* line = new CRelatieGraficaSimpla(source, target);
        source->AddLine(line);
        // A loop has the same node at both ends; adding it a second time would list the line twice
        // in that node.
        if (target != source)
            target->AddLine(line);
        return line;
    }
};

TEST_F(SymbolTest, PlacingASymbolWithoutChildrenGivesA22Square)
{
    const struct
    {
        CPoint at;
        // Left, top, right, bottom: 11 units go to either side of the point, so (100, -100) gives
        // x from 89 to 111 and y from -111 to -89.
        CRect expected;
    } rows[] = {{{100, -100}, {89, -111, 111, -89}}, {{0, 0}, {-11, -11, 11, 11}}, {{15, -7}, {4, -18, 26, 4}}};
    for (const auto& row : rows)
    {
        CSimbol symbol;
        symbol.Place(row.at.x, row.at.y);
        EXPECT_EQ(symbol.GetRect(), row.expected);
    }
}

TEST_F(SymbolTest, DraggingStopsAtTheDiagramsUpperAndLeftBorders)
{
    const struct
    {
        CPoint to;
        // The press at (100, -100) starts from {89, -111, 111, -89}. Moving to y = 50 asks for
        // +150, which would put bottom at 61; it is cut to +89, so bottom is 0 and top -22. Moving
        // to x = -50 asks for -150, cut to -89 in the same way.
        CRect expected;
    } rows[] = {
        {{110, -90}, {99, -101, 121, -79}}, // a plain move
        {{110, 50}, {99, -22, 121, 0}},    // would pass y = 0: bottom stays at 0
        {{-50, -90}, {0, -101, 22, -79}},  // would pass x = 0: left stays at 0
        {{-50, 50}, {0, -22, 22, 0}},
    };
    for (const auto& row : rows)
    {
        RecordingDC recording;
        CSimbol symbol;
        symbol.Place(100, -100);
        symbol.OnButtonDown(&view, &recording.dc, 0, 100, -100);
        symbol.OnMouseMove(&view, &recording.dc, 0, row.to.x, row.to.y);
        EXPECT_EQ(symbol.GetDragRect(), row.expected);
        symbol.OnButtonUp(&view, &recording.dc, 0, row.to.x, row.to.y);
        EXPECT_EQ(symbol.GetRect(), row.expected);
        // The outline was drawn once and erased once, inverted.
        const std::vector<GdiRecord> outlines = recording.device.Find("rectangle");
        ASSERT_EQ(outlines.size(), 2u);
        EXPECT_EQ(outlines[0].rop, R2_NOT);
        // R2_NOT inverts the pixels, so the second drawing restores the picture just when it
        // covers the same rectangle as the first.
        EXPECT_EQ(outlines[0].rect, outlines[1].rect);
    }
}

TEST_F(SymbolTest, AButtonUpWithoutMoveRepaintsOnlyForNodes)
{
    RecordingDC recording;
    CSimbol symbol;
    symbol.Place(100, -100);
    symbol.OnButtonDown(&view, &recording.dc, 0, 100, -100);
    symbol.OnButtonUp(&view, &recording.dc, 0, 100, -100);
    EXPECT_TRUE(view.invalidated.empty());
    EXPECT_EQ(symbol.GetRect(), CRect(89, -111, 111, -89));

    CNod node;
    node.Place(100, -100);
    node.OnButtonDown(&view, &recording.dc, 0, 100, -100);
    node.OnButtonUp(&view, &recording.dc, 0, 100, -100);
    ASSERT_EQ(view.invalidated.size(), 1u);
    // The node's rectangle grown by one unit on each side: 89 - 1 = 88 and -89 + 1 = -88.
    EXPECT_EQ(view.invalidated[0], CRect(88, -112, 112, -88));
    EXPECT_EQ(node.GetRect(), CRect(89, -111, 111, -89));
}

TEST_F(SymbolTest, ALoopMovesWholeAndOtherLinesRerouteTheirEndAtTheNode)
{
    CNod a, b;
    a.Place(100, -100);
    b.Place(300, -100);
    CRelatieGraficaSimpla* loop = Connect(&a, &a);
    CRelatieGraficaSimpla* line = Connect(&a, &b);
    const CPoint loopStart = loop->GetStart();
    const CPoint farEnd = line->GetEnd();
    a.MoveBy(0, -50);
    EXPECT_EQ(loop->GetStart(), CPoint(loopStart.x, loopStart.y - 50));
    EXPECT_NEAR(line->GetEnd().x, farEnd.x, 1); // the far end is on b's left edge still
    EXPECT_LT(line->GetStart().y, -100);   // the near end follows a
}

TEST_F(SymbolTest, ALineBetweenTwoChildrenMovesWithTheContainer)
{
    CSimbol container;
    CNod left, right, outside;
    left.Place(50, -50);
    right.Place(150, -50);
    outside.Place(400, -50);
    container.AddChild(&left);
    container.AddChild(&right);
    container.Place(0, 0);
    CRelatieGraficaSimpla* inner = Connect(&left, &right);
    CRelatieGraficaSimpla* leaving = Connect(&right, &outside);
    // Read after container.Place, so that the expected shift counts MoveBy alone.
    const CPoint innerStart = inner->GetStart();
    const CPoint leavingEnd = leaving->GetEnd();
    container.MoveBy(10, -20);
    EXPECT_EQ(inner->GetStart(), CPoint(innerStart.x + 10, innerStart.y - 20));
    EXPECT_FALSE(inner->IsSelected());
    EXPECT_NEAR(leaving->GetEnd().x, leavingEnd.x, 1);
    // The centre went from (50, -50) to (60, -70), which also shows that Place(0, 0) had not
    // displaced the child.
    EXPECT_EQ(left.GetRect(), CRect(49, -81, 71, -59));
}

TEST_F(SymbolTest, AnyChildSelectedIsNotUndoneByALaterUnselectedContainer)
{
    CSimbol parent, selected, container;
    parent.AddChild(&container); // comes after: AddChild inserts first
    parent.AddChild(&selected);
    selected.Select();
    // The case needs the selected child in front: the search then meets the unselected container
    // afterwards and must keep its earlier finding.
    ASSERT_EQ(parent.GetChildren().front(), &selected);
    EXPECT_TRUE(parent.AnyChildSelected());
}

TEST_F(SymbolTest, RemoveChildRemovesEveryEqualEntry)
{
    CSimbol parent, child, other;
    parent.AddChild(&child);
    parent.AddChild(&child); // adjacent duplicates: the second moves into the removed place
    parent.AddChild(&other);
    parent.AddChild(&child);
    // Inserting in front gives child, other, child, child. A loop that steps on after erasing an
    // entry would miss the last one.
    parent.RemoveChild(&child);
    EXPECT_EQ(parent.GetChildren(), std::vector<CObiectGrafic*>{&other});
    EXPECT_EQ(child.GetOwner(), nullptr);
}

TEST_F(SymbolTest, HidingANodeHidesItsLinesAndShowingWithoutLinesLeavesThemHidden)
{
    CNod a, b, c, d;
    a.Place(100, -100);
    for (CNod* other : {&b, &c, &d})
    {
        other->Place(300, -100);
        Connect(&a, other);
    }
    a.Show(FALSE, TRUE);
    for (CRelatieGrafica* line : a.GetLines())
        EXPECT_FALSE(line->IsVisible());
    // The second argument says whether the lines take part; with FALSE the node comes back alone.
    a.Show(TRUE, FALSE);
    for (CRelatieGrafica* line : a.GetLines())
        EXPECT_FALSE(line->IsVisible());
    a.Show(TRUE, TRUE);
    for (CRelatieGrafica* line : a.GetLines())
        EXPECT_TRUE(line->IsVisible());
}

TEST_F(SymbolTest, DeletingANodeHandsEachLineToTheCommandPortOnce)
{
    for (bool detach : {false, true})
    {
        // The shell is shared by both passes; without this the second would also see the lines of
        // the first.
        shell.deletedLines.clear();
        shell.detach = detach;
        CSimbol owner;
        auto* node = new CNod;
        owner.AddChild(node);
        node->Place(100, -100);
        CNod others[4];
        std::vector<CRelatieGrafica*> lines;
        for (CNod& other : others)
        {
            other.Place(300, -300);
            lines.push_back(Connect(node, &other));
        }
        lines[1]->SetDeletePending(TRUE); // held by a delete command already
        lines[2]->Select();               // deleted with the selection
        EXPECT_TRUE(node->PrepareToDelete());
        // lines[1] is pending and lines[2] selected, so both are skipped; the other two arrive
        // once each and in the order they were attached, with either value of detach.
        EXPECT_EQ(shell.deletedLines, (std::vector<CRelatieGrafica*>{lines[0], lines[3]})) << detach;
        EXPECT_TRUE(lines[0]->IsSelected());
        EXPECT_EQ(node->GetOwner(), nullptr);
        EXPECT_TRUE(owner.HasNoChildren());
        delete node;
    }
}

TEST_F(SymbolTest, ANodeWithoutLinesStillLeavesItsOwner)
{
    CSimbol owner;
    CNod node;
    owner.AddChild(&node);
    // An early return for an empty line list would leave the owner pointing at a node that is
    // about to go.
    EXPECT_TRUE(node.PrepareToDelete());
    EXPECT_EQ(node.GetOwner(), nullptr);
    EXPECT_TRUE(owner.HasNoChildren());
}

TEST_F(SymbolTest, AVertexIsAPointWhoseLinesFollow)
{
    CVarf vertex;
    CNod node;
    node.Place(100, -100);
    vertex.Place(300, -300);
    EXPECT_EQ(vertex.GetRect(), CRect(300, -300, 300, -300));
    CRelatieGraficaSimpla* line = Connect(&node, &vertex);
    // The line is attached by now, so placing the vertex again has to move the line's end with it.
    vertex.Place(300, -100);
    EXPECT_NEAR(line->GetEnd().x, 300, 1);
    EXPECT_NEAR(line->GetEnd().y, -100, 1);
    RecordingDC recording;
    vertex.Draw(&recording.dc, TRUE);
    vertex.DrawHandles(&recording.dc);
    EXPECT_TRUE(recording.device.Records().empty());
}

TEST_F(SymbolTest, ASymbolDoesNotDragWithASelectionOfOneLine)
{
    CNod a, b;
    a.Place(100, -100);
    b.Place(300, -100);
    CRelatieGraficaSimpla* line = Connect(&a, &b);
    doc.AddObject(&a);
    doc.AddObject(line);
    EXPECT_TRUE(a.CanDragWithSelection());
    doc.selection = {line};
    EXPECT_FALSE(a.CanDragWithSelection());
    // The line joins a selection holding both of its ends, or an empty one.
    EXPECT_FALSE(line->CanDragWithSelection());
    doc.selection = {&a, &b};
    a.Select();
    // The document's list already holds both nodes, yet the line refuses until b's own selected
    // flag is set as well.
    EXPECT_FALSE(line->CanDragWithSelection());
    b.Select();
    EXPECT_TRUE(line->CanDragWithSelection());
    doc.selection.clear();
    a.Deselect();
    // b is still selected, but an empty list is enough for the line.
    EXPECT_TRUE(line->CanDragWithSelection());
}

} // namespace
