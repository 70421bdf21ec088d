// The graphic object base: defaults, handles, resizing, selection through
// owners, change notification, geometry copies and deletion.

#include "GraphicsFakes.h"

#include "framework/core/Assert.h"
#include "quilma/graphics/CSimbol.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/PropertiesPorts.h"
#include "tests/framework/gdi/GdiTestSupport.h"

namespace
{

// Exercises the base of the graphic objects on plain instances, mostly without a kernel or a
// project. Geometry tests set a rectangle and compare handle points, hit squares and resized
// bounds with worked tables. Owner tests link symbols into trees, and once into loops, to see that
// selection, movement and deletion travel up and down the links. The others watch a fake
// application, the document, the view and recorded or real drawings for what an object tells them.
class GraphicObjectTest : public GraphicsTest
{
};

TEST_F(GraphicObjectTest, ANewObjectIsAVisibleWhiteNothing)
{
    CObiectGrafic object;
    EXPECT_TRUE(object.IsVisible());
    EXPECT_FALSE(object.IsSelected());
    EXPECT_FALSE(object.IsEditing());
    EXPECT_EQ(object.GetColor(), 0xFFFFFFu);
    EXPECT_EQ(object.GetEntityId(), 0u);
    EXPECT_EQ(object.GetOwner(), nullptr);
    EXPECT_EQ(object.GetLink(), nullptr);
    EXPECT_EQ(object.GetName(), "");
    EXPECT_EQ(object.GetGraphicalInfo(), nullptr);
    EXPECT_EQ(object.GetRect(), CRect(0, 0, 0, 0));
    EXPECT_EQ(object.GetCursorId(), 900u);
    EXPECT_FALSE(object.HasProperties());
    EXPECT_EQ(object.FillProperties(nullptr), nullptr);
}

TEST_F(GraphicObjectTest, HandlePointsAndSquares)
{
    CObiectGrafic object;
    object.SetRect(0, -100, 50, 0);
    // The numbers run round the rectangle from (left, top), along the top edge to the right, then
    // back along the bottom edge, with even numbers at the middles of the sides.
    const struct
    {
        int handle;
        CPoint point;
    } points[] = {{1, {0, -100}}, {2, {25, -100}}, {3, {50, -100}}, {4, {50, -50}},
                  {5, {50, 0}},   {6, {25, 0}},    {7, {0, 0}},     {8, {0, -50}}};
    for (const auto& row : points)
        EXPECT_EQ(object.GetHandlePoint(row.handle), row.point) << "handle " << row.handle;

    // A wrong number is reported and answers handle 1.
    std::vector<AssertReport> reports;
    AfxSetAssertHandler([&](const AssertReport& report) { reports.push_back(report); });
    EXPECT_EQ(object.GetHandlePoint(9), CPoint(0, -100));
    // The handler holds a reference to the local list, so it is removed before an assertion can
    // end the test.
    AfxResetDiagnostics();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].file, "Obiecte");

    // Each square is 4 units wide and lies outside the rectangle, its far edges not included.
    // Handle 5 covers x from 50 to 53 and y from 0 to 3, so (53, 3) hits while (54, 0) and (49, 0)
    // miss. Squares at the middles of the sides are centred along them: handle 2 covers x from 23
    // to 26.
    const struct
    {
        CPoint point;
        int handle;
    } hits[] = {{{50, 0}, 5},    {{53, 3}, 5},    {{54, 0}, 0},  {{49, 0}, 0},
                {{-4, -104}, 1}, {{-1, -101}, 1}, {{0, -100}, 0}, {{23, -104}, 2},
                {{50, -52}, 4},  {{-4, -2}, 0},   {{-1, -50}, 8}, {{25, 0}, 6}};
    for (const auto& row : hits)
        EXPECT_EQ(object.HitTestHandle(row.point.x, row.point.y), row.handle)
            << row.point.x << "," << row.point.y;
}

TEST_F(GraphicObjectTest, ResizingMovesOnlyTheHandlesEdgesAndKeepsThemApart)
{
    // The offset is subtracted from the handle's edges: handle 3 by (10, 10) turns right 50 into
    // 40 and top -100 into -110. A move that would make edges meet or cross is dropped: handle 4
    // by 50 would put right on left at 0, while 49 leaves a width of 1. Number 9 is no handle and
    // changes nothing.
    const struct
    {
        int handle, dx, dy;
        CRect expected;
    } rows[] = {
        {1, 10, 0, {-10, -100, 50, 0}},  {1, 0, 10, {0, -110, 50, 0}},   {2, 5, 10, {0, -110, 50, 0}},
        {3, 10, 10, {0, -110, 40, 0}},   {4, 60, 0, {0, -100, 50, 0}},   {4, 50, 0, {0, -100, 50, 0}},
        {4, 49, 0, {0, -100, 1, 0}},     {5, -5, -5, {0, -100, 55, 5}},  {6, 0, 100, {0, -100, 50, 0}},
        {7, 60, 10, {-60, -100, 50, -10}}, {8, -60, 0, {0, -100, 50, 0}}, {9, 10, 10, {0, -100, 50, 0}},
    };
    for (const auto& row : rows)
    {
        CObiectGrafic object;
        object.SetRect(0, -100, 50, 0);
        object.ResizeByHandle(row.handle, row.dx, row.dy);
        EXPECT_EQ(object.GetRect(), row.expected) << "handle " << row.handle << " by " << row.dx << "," << row.dy;
    }
}

TEST_F(GraphicObjectTest, SelectionReachesThroughOwners)
{
    CSimbol state, region, inner;
    region.AddChild(&inner);
    state.AddChild(&region);
    state.Select();
    EXPECT_FALSE(inner.IsSelected());
    // The object's own flag is off, but the selected symbol two owners up counts.
    EXPECT_TRUE(inner.IsInSelection());
    EXPECT_TRUE(inner.IsInside(&state));
    EXPECT_TRUE(inner.IsInside(&region));
    EXPECT_FALSE(state.IsInside(&inner));
    state.Deselect();
    EXPECT_FALSE(inner.IsInSelection());
    inner.Select();
    EXPECT_TRUE(state.IsInSelection()); // a descendant is selected
    inner.Show(TRUE, TRUE);
    EXPECT_FALSE(inner.IsSelected());
}

TEST_F(GraphicObjectTest, OwnerCyclesFromAFileEndWalks)
{
    CSimbol a, b;
    a.SetOwner(&b);
    b.SetOwner(&a);
    // No owner matches null, so only the check for a loop can end this walk.
    EXPECT_FALSE(a.IsInside(nullptr));
    EXPECT_FALSE(a.IsOwnerSelected());
    a.SetRect(0, -10, 10, 0);
    EXPECT_EQ(a.GetBoundingRect(), CRect(0, -10, 10, 0));
    // The loop now also runs downward through the children, and one symbol is even its own child.
    a.AddChild(&b);
    b.AddChild(&a);
    a.AddChild(&a);
    EXPECT_FALSE(a.AnyChildSelected());
    // The result is not compared: a walk that followed the loop without a stop would never get
    // past these calls.
    a.MoveBy(5, 5);
    a.GetExtent();
}

// Stands in for the application with two open documents that count their notices. A document
// claims to show one identifier at most, so a test chooses which of the two should be told.
class RecordingDocuments : public IPropertiesApplication
{
public:
    class Document : public IPropertiesDiagramDocument
    {
    public:
        BOOL FindSymbolOf(QLMKERNELID id) override { return id == shown; }
        void SetModifiedFlag(BOOL) override { ++marked; }
        void UpdateAllViews(LPARAM) override { ++updated; }
        QLMKERNELID shown = 0;
        int marked = 0;
        int updated = 0;
    };
    std::vector<IPropertiesDiagramDocument*> GetDiagramDocuments() override { return {&first, &second}; }
    void SetSelectedEntityInActiveView(QLMKERNELID) override {}
    Document first, second;
};

TEST_F(GraphicObjectTest, EntityChangedMarksTheDocumentsThatShowTheEntity)
{
    RecordingDocuments documents;
    documents.second.shown = 7;
    // The application is kept statically and this one is a local object, so it must be taken out
    // again at the end of the test. The checks between do not leave the test early, so that line
    // is reached.
    CPropertiesObject::SetApplication(&documents);
    CObiectGrafic object;
    doc.AddObject(&object);

    object.EntityChanged(); // no entity: nothing at all
    EXPECT_TRUE(doc.calls.empty());
    EXPECT_EQ(documents.second.marked, 0);

    object.SetEntityId(7);
    object.EntityChanged();
    // The object's own document is marked as modified first and its views are updated after that,
    // once each.
    EXPECT_EQ(doc.calls, (std::vector<std::string>{"SetModifiedFlag 1", "UpdateAllViews 0"}));
    // Both counters are added up, so a single notice of either kind to the wrong document would
    // show.
    EXPECT_EQ(documents.first.marked + documents.first.updated, 0);
    EXPECT_EQ(documents.second.marked, 1);
    EXPECT_EQ(documents.second.updated, 1);
    CPropertiesObject::SetApplication(nullptr);
}

TEST_F(GraphicObjectTest, PropertiesGoToTheProjectBarOnlyWithAnEntity)
{
    CObiectGrafic object;
    object.ShowProperties();
    EXPECT_TRUE(shell.pages.empty());
    object.SetEntityId(12);
    object.ShowProperties();
    // The empty call above added nothing, so the single page comes from the call with an
    // identifier; the identifier need not resolve for that.
    EXPECT_EQ(shell.pages, std::vector<int>{3});
    // An identifier that no longer resolves has no pages (no project open).
    EXPECT_FALSE(object.HasProperties());
}

TEST_F(GraphicObjectTest, CopyGeometryTakesBoundsGrabAndAnchor)
{
    CObiectGrafic from, to;
    from.SetRect(10, -40, 30, -20);
    from.SetAnchor(CPoint(5, -5));
    EXPECT_TRUE(to.CopyGeometry(&from));
    EXPECT_EQ(to.GetRect(), CRect(10, -40, 30, -20));
    EXPECT_EQ(to.GetAnchor(), CPoint(5, -5));
    EXPECT_TRUE(to.IsRestored());
}

TEST_F(GraphicObjectTest, DeletionDetachesFromTheOwnerWhichFitsWhatIsLeft)
{
    CSimbol owner, keep, gone;
    keep.SetRect(0, -20, 10, -10);
    gone.SetRect(100, -200, 120, -100);
    owner.AddChild(&keep);
    owner.AddChild(&gone);
    owner.Place(0, 0);
    // The owner is fitted round both children: left and top are the smaller values 0 and -200,
    // right and bottom the larger ones 120 and -10.
    EXPECT_EQ(owner.GetRect(), CRect(0, -200, 120, -10));
    EXPECT_TRUE(gone.PrepareToDelete());
    // The object is only detached here, not destroyed, so it can still be asked for its owner.
    EXPECT_EQ(gone.GetOwner(), nullptr);
    EXPECT_EQ(owner.GetChildren(), std::vector<CObiectGrafic*>{&keep});
    // With one child left the owner shrinks to exactly that child's bounds.
    EXPECT_EQ(owner.GetRect(), CRect(0, -20, 10, -10));
}

TEST_F(GraphicObjectTest, DrawingHandlesTwiceLeavesTheImageAsItWas)
{
    ImageDC image(200, 200);
    image.dc.SetMapMode(MM_LOENGLISH);
    // The origin is moved inward so that the handles, which lie outside the object, also fall
    // within the image.
    image.dc.SetViewportOrg(20, 20);
    CObiectGrafic object;
    object.SetRect(10, -100, 60, -10);
    object.Draw(&image.dc, TRUE);
    // A deep copy, so the drawing that follows cannot alter the picture kept for comparison.
    const QImage before = image.Image().copy();
    object.DrawHandles(&image.dc);
    EXPECT_NE(image.Image(), before);
    EXPECT_GT(DarkPixels(image.Image(), 0, 0, 200, 200), DarkPixels(before, 0, 0, 200, 200));
    // The handles invert what is under them, so a second pass at the same place takes them away;
    // anything else drawn between the two passes would break this.
    object.DrawHandles(&image.dc);
    EXPECT_EQ(image.Image(), before);
}

TEST_F(GraphicObjectTest, InvalidatingHandlesPaintsOnceAfterTheEightSquares)
{
    RecordingDC recording;
    CObiectGrafic object;
    object.SetRect(0, -100, 50, 0);
    object.InvalidateHandles(&view, &recording.dc);
    ASSERT_EQ(view.invalidated.size(), 8u);
    // Index 4 is handle 5, whose square starts at the corner (50, 0) and reaches 4 units outward.
    EXPECT_EQ(view.invalidated[4], CRect(50, 0, 54, 4));
    EXPECT_EQ(view.updates, 1);
}

TEST_F(GraphicObjectTest, DrawingUsesTheFillOrTheInvertedOutline)
{
    RecordingDC recording;
    CObiectGrafic object;
    object.SetRect(0, -10, 20, 0);
    object.Draw(&recording.dc, TRUE);
    object.Draw(&recording.dc, FALSE);
    object.DrawSelection(&recording.dc);
    // The fourth drawing is of a hidden object and must leave no record, which is why three shapes
    // are expected below.
    object.SetVisible(FALSE);
    object.Draw(&recording.dc, TRUE);
    const std::vector<GdiRecord> shapes = recording.device.Find("rectangle");
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].rop, R2_COPYPEN);
    EXPECT_EQ(shapes[0].brushColor, 0xFFFFFFu);
    // R2_NOT inverts the pixels under the outline, and the null brush leaves the inside alone.
    EXPECT_EQ(shapes[1].rop, R2_NOT);
    EXPECT_EQ(shapes[1].brushStyle, BS_NULL);
    EXPECT_EQ(shapes[2].penColor, RGB(0, 0, 255));
    EXPECT_EQ(shapes[2].brushStyle, BS_NULL);
    // The inverting mode must not stay set, or the next shape drawn on this context would be
    // inverted too.
    EXPECT_EQ(recording.dc.GetROP2(), R2_COPYPEN);
}

} // namespace
