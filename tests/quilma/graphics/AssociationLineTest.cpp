// The association line: its record by hand at schemas 37, 36 and 1, the
// qualifier boxes, the adornments of each end drawn from the model's roles,
// end thirds, the menu and the tooltip.

#include "GraphicsFakes.h"

#include "quilma/graphics/COMTAssociation.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/CAssociationGraphicalInfo.h"

namespace
{

// Builds association line records by hand, with the number of trailing values chosen by the caller
// to suit the schema.
class AssociationLineTest : public GraphicsTest
{
protected:
    // An association line without nodes from (x1, y1) to (x2, y2).
    static std::vector<BYTE> LineBytes(unsigned schema, CPoint a, CPoint b, int values)
    {
        Bytes bytes;
        bytes.newClass(schema, "COMTAssociation");
        // The rectangle goes out as top, left, bottom, right, with the smaller y as top. For (0,
        // -50) to (100, -50) that is -50, 0, -50, 100.
        bytes.u32(std::uint32_t(std::min(a.y, b.y))).u32(std::uint32_t(std::min(a.x, b.x)));
        bytes.u32(std::uint32_t(std::max(a.y, b.y))).u32(std::uint32_t(std::max(a.x, b.x)));
        bytes.u32(1).null().null().u32(0);
        // Schema 1 has neither this reference nor the name after it; 36 and 37 have both.
        if (schema >= 25)
            bytes.null(); // no drawing attributes
        if (schema >= 27)
            bytes.str("");
        bytes.null().null().null().null(); // source, target, label, control vertex
        bytes.u16(2);
        bytes.newClass(37, "CPunct").u32(std::uint32_t(a.x)).u32(std::uint32_t(a.y));
        bytes.u16(0x8003).u32(std::uint32_t(b.x)).u32(std::uint32_t(b.y));
        // Each plain slot holds its own position, so a field read from the wrong place shows up as
        // a wrong number. Slot 29 is the show-names setting, 30 and 31 the vertical flags of the
        // two ends.
        for (int i = 1; i <= values; ++i)
        {
            if (i == 29)
                bytes.u32(7); // show names
            else if (i >= 30)
                bytes.u32(1); // vertical flags
            else
                bytes.u32(std::uint32_t(i));
        }
        return bytes.data;
    }
};

TEST_F(AssociationLineTest, TheRecordByHandAtSchemas37And36And1)
{
    struct Row
    {
        unsigned schema;
        int values;
        int showNames;
        BOOL vertical;
    };
    // The value count has to fit the schema: 31 at 37, 29 at 36 without the vertical flags, and 28
    // at 1 without the show-names setting either.
    for (const Row& row : {Row{37, 31, 7, TRUE}, Row{36, 29, 7, FALSE}, Row{1, 28, 3, FALSE}})
    {
        // The setting is static and shared by all lines, and loading a record overwrites it.
        // Starting from 3 tells the cases apart: schemas 36 and 37 bring in 7, while schema 1
        // stores none and leaves the 3.
        COMTAssociation::SetShowNames(3);
        bool usedUp = false;
        const std::vector<BYTE> bytes = LineBytes(row.schema, {0, -50}, {100, -50}, row.values);
        auto* line = Load<COMTAssociation>(bytes, &usedUp);
        ASSERT_NE(line, nullptr) << row.schema;
        EXPECT_TRUE(usedUp) << row.schema;
        EXPECT_EQ(COMTAssociation::GetShowNames(), row.showNames) << row.schema;
        EXPECT_EQ(line->IsRoleNameVertical(1), row.vertical) << row.schema;
        EXPECT_EQ(line->IsRoleNameVertical(2), row.vertical) << row.schema;
        // Rectangles stored top, left, bottom, right; sizes cx, cy.
        EXPECT_EQ(line->GetServerMultiplicityRect(), CRect(2, 1, 4, 3)) << row.schema;
        EXPECT_EQ(line->GetServerQualifierSize(), CSize(9, 10)) << row.schema;
        // Slots 25 to 28 are top, left, bottom, right, hence left 26, top 25, right 28, bottom 27.
        // It is the last rectangle in the record, so a slip in any earlier field would shift it.
        EXPECT_EQ(line->GetLastQualifierBox(), CRect(26, 25, 28, 27)) << row.schema;
        EXPECT_EQ(line->GetCursorId(), 1305u);
        // Drawn, hit and refitted without nodes or entity.
        RecordingDC recording(true);
        line->Draw(&recording.dc, TRUE);
        EXPECT_TRUE(line->HitTest(50, -50));
        line->CreateDecorations();
    }
    // Written at the newest schema, byte for byte.
    COMTAssociation::SetShowNames(7);
    const std::vector<BYTE> bytes = LineBytes(37, {0, -50}, {100, -50}, 31);
    auto* line = Load<COMTAssociation>(bytes);
    ASSERT_NE(line, nullptr);
    // The expected bytes hold a null reference for the drawing attributes, so the line must have
    // none when it is stored.
    line->SetGraphicalInfo(nullptr);
    EXPECT_EQ(Store(line), bytes);
}

TEST_F(AssociationLineTest, QualifierBoxesSitOnTheLineAtTheirEnd)
{
    struct Row
    {
        CPoint first, second;
        // The box starts 1 unit behind the first point and reaches the full size along the line;
        // across it, it extends half the size plus 1 to each side. Going right from x = 0 gives -1
        // to 20 and y from -8 to 8; going left from x = 100 gives 80 to 101.
        CRect box;
    };
    // Size (20, 14): b = 11, c = 8.
    for (const Row& row : {Row{{0, 0}, {100, 0}, CRect(-1, -8, 20, 8)}, Row{{100, 0}, {0, 0}, CRect(80, -8, 101, 8)},
                           Row{{0, 0}, {0, -100}, CRect(-11, -14, 11, 1)},
                           Row{{0, -100}, {0, 0}, CRect(-11, -101, 11, -86)}})
    {
        COMTAssociation line;
        line.AddPoint(row.first.x, row.first.y);
        line.AddPoint(row.second.x, row.second.y);
        line.SetQualifierSizes(CSize(20, 14), CSize(20, 14));
        // Comes after the points and sizes are set, since the box checked next is worked out from
        // both.
        line.UpdateSourceEnd();
        EXPECT_EQ(line.GetFirstQualifierBox(), row.box) << row.second.x << ", " << row.second.y;
        // Part 2 is the first qualifier box, and its top left corner already counts as a hit.
        EXPECT_EQ(line.HitTestPart(row.box.left, row.box.top), 2);
    }
}

// Adds a kernel and a project with one association, so that the ends are drawn from real roles.
// The client role belongs to the line's first point, the server role to its second.
class AssociationModelTest : public AssociationLineTest
{
protected:
    void SetUp() override
    {
        AssociationLineTest::SetUp();
        kernel = std::make_unique<QLMKernelInterface>();
        kernel->SetApplication(&application);
        project = new QLMProject("P");
        kernel->SetCurrentProject(project);
        project->RegisterEntity(project);
        association = new QLMAssociation("owns");
        association->SetOwner(project);
        // Registered before the line below takes over its id.
        project->RegisterEntity(association);
        association->GetServerRole()->SetName("items");
        association->GetClientRole()->SetName("owner");
        line = new COMTAssociation;
        line->SetEntityId(association->GetId());
        line->AddPoint(0, -50);
        line->AddPoint(200, -50);
        // The line is only told its document; unlike in a test that calls AddObject, it is not
        // added to it.
        line->SetDocument(&doc);
    }
    void TearDown() override
    {
        kernel.reset();
        AssociationLineTest::TearDown();
    }
    std::vector<std::string> Texts(RecordingDC& recording)
    {
        std::vector<std::string> texts;
        for (const GdiRecord& r : recording.device.Find("text"))
            texts.push_back(r.text);
        return texts;
    }

    RecordingApplication application;
    std::unique_ptr<QLMKernelInterface> kernel;
    QLMProject* project = nullptr;
    QLMAssociation* association = nullptr;
    COMTAssociation* line = nullptr;
};

TEST_F(AssociationModelTest, EndsDrawTheirRoleNamesArrowsAndDiamonds)
{
    // Client navigable only: the client name near the first point, an arrow there.
    association->GetServerRole()->SetNavigable(0);
    association->GetClientRole()->SetNavigable(1);
    RecordingDC recording(true);
    line->Draw(&recording.dc, TRUE);
    std::vector<std::string> texts = Texts(recording);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "owner");
    EXPECT_FALSE(line->GetClientRoleRect().IsRectEmpty());
    // The line runs from x = 0 to x = 200, so a right edge below 100 keeps the name in its own
    // half.
    EXPECT_LT(line->GetClientRoleRect().right, 100);
    EXPECT_TRUE(line->GetServerRoleRect().IsRectEmpty());
    EXPECT_EQ(recording.device.Find("polyline").size(), 3u); // the line and two arrow strokes

    // Both navigable: both names, no arrows; a composition at the first point.
    association->GetServerRole()->SetNavigable(1);
    // Aggregation set on the server role draws its diamond at the first point, the end opposite to
    // the server role's name.
    association->GetServerRole()->SetAggregation(2);
    // Without this the three polylines of the first drawing would still be counted below.
    recording.device.Clear();
    line->Draw(&recording.dc, TRUE);
    texts = Texts(recording);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "items"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "owner"), texts.end());
    EXPECT_EQ(recording.device.Find("polyline").size(), 1u);
    const std::vector<GdiRecord> diamonds = recording.device.Find("polygon");
    ASSERT_EQ(diamonds.size(), 1u);
    // Colour 0 is black: a composition's diamond is filled.
    EXPECT_EQ(diamonds[0].brushColor, 0u);

    // Each role name in its own role's colour.
    auto* info = static_cast<CAssociationGraphicalInfo*>(line->GetGraphicalInfo());
    // Two different colours, so that swapped roles would be noticed.
    info->SetClientRoleColor(0x0000AA);
    info->SetServerRoleColor(0x00AA00);
    recording.device.Clear();
    line->Draw(&recording.dc, TRUE);
    for (const GdiRecord& r : recording.device.Find("text"))
    {
        if (r.text == "owner")
        {
            EXPECT_EQ(r.textColor, 0x0000AAu);
        }
        if (r.text == "items")
        {
            EXPECT_EQ(r.textColor, 0x00AA00u);
        }
    }
}

TEST_F(AssociationModelTest, AVerticalEndWritesItsRoleNameTurned)
{
    association->GetClientRole()->SetNavigable(1);
    association->GetServerRole()->SetNavigable(1);
    auto* vertical = new COMTAssociation;
    vertical->SetEntityId(association->GetId());
    vertical->AddPoint(0, -50);
    vertical->AddPoint(0, -250);
    // End 1 is the one at the first point, where the client role is written.
    vertical->SetRoleNameVertical(1, TRUE);
    RecordingDC recording(true);
    vertical->Draw(&recording.dc, TRUE);
    // Starts false, so the test also fails if the name is not drawn at all. Escapement counts
    // tenths of a degree: 2700 is 270 degrees, text running downwards.
    bool turned = false;
    for (const GdiRecord& r : recording.device.Find("text"))
        if (r.text == "owner")
            turned = r.escapement == 2700;
    EXPECT_TRUE(turned);
    // To the right of the line.
    EXPECT_GE(vertical->GetClientRoleRect().left, 0);
}

TEST_F(AssociationModelTest, TheMiddleThirdGraysVerticalRoleNameAndTooltipsNameHiddenRoles)
{
    association->GetClientRole()->SetNavigable(1);
    RecordingDC recording(true);
    // On a length of 200 the thirds meet near x = 67 and x = 133: 30 is at end 1, 170 at end 2,
    // and 100 at neither, which gives 0.
    EXPECT_EQ(line->EndAt(30, -50), 1);
    EXPECT_EQ(line->EndAt(100, -50), 0);
    EXPECT_EQ(line->EndAt(170, -50), 2);
    line->OnContextMenu(&view, &recording.dc, 0, 100, -50);
    // The second menu opens at the first end, and the line remembers the end of the latest menu.
    line->OnContextMenu(&view, &recording.dc, 0, 30, -50);
    EXPECT_EQ(line->GetMenuEnd(), 1);
    ASSERT_EQ(view.menus.size(), 2u);
    EXPECT_EQ(view.menus[0].first, 4);

    auto* info = static_cast<CAssociationGraphicalInfo*>(line->GetGraphicalInfo());
    // With the client role's name switched off in the drawing, the tooltip at its end supplies it;
    // the middle gives the association's own name.
    info->SetClientRole(0);
    EXPECT_EQ(line->GetToolTipText(CPoint(30, -50)), CString("owner"));
    EXPECT_EQ(line->GetToolTipText(CPoint(100, -50)), CString("owns"));
}

} // namespace
