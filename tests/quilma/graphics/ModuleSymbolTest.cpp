// Module and module-use symbols: the module box's geometry in both diagram
// styles, its shapes and border, the use line's colours and arrow heads on
// a recording device, and both archive records by hand-made bytes.

#include "GraphicsFakes.h"

#include "framework/core/Assert.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTModule.h"
#include "quilma/graphics/COMTUse.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/kernel/CModuleGraphicalInfo.h"
#include "quilma/kernel/CModuleUseGraphicalInfo.h"

namespace
{

// Two builders make symbols that belong to the fixture's document, and a third helper writes the
// part that module and use records have in common. Drawing tests compare shapes captured by a
// recording device, while record tests compare stored bytes with bytes put together by hand.
// Logical y grows upwards here, so CRect::bottom is the edge nearer the top of the screen.
class ModuleSymbolTest : public GraphicsTest
{
protected:
    // The name and the document are set before Place, because callers read the fitted rectangle
    // straight afterwards. x and y give the centre of the box, not a corner.
    COMTModule* AddModule(const char* name, BOOL composed, int x, int y)
    {
        auto* module = new COMTModule(composed); // the reclaimer's
        module->SetName(name);
        doc.AddObject(module);
        module->Place(x, y);
        return module;
    }
    // A use whose route is the given points (no nodes, so nothing refits it).
    COMTUse* AddUse(std::initializer_list<CPoint> points)
    {
        // The order of the points matters to callers: the arrow head is expected at the last one.
        auto* use = new COMTUse;
        doc.AddObject(use);
        for (CPoint p : points)
            use->AddPoint(p.x, p.y);
        return use;
    }
    static void AddBase(Bytes& bytes, CRect r, unsigned id, const char* name)
    {
        // The rectangle is stored as top, left, bottom, right, which is not the argument order of
        // CRect. Negative coordinates go out as their 32-bit two's complement, so -40 becomes
        // 0xFFFFFFD8.
        bytes.u32(std::uint32_t(r.top)).u32(std::uint32_t(r.left)).u32(std::uint32_t(r.bottom));
        bytes.u32(std::uint32_t(r.right)).u32(1).null().null().u32(id).null().str(name);
    }
};

TEST_F(ModuleSymbolTest, TheBoxFitsTheNameInBothStyles)
{
    // Each box is centred on (100, -100). Its width of 56 gives 72 to 128; the UML height of 34
    // gives -117 to -83 and the other style's 28 gives -114 to -86. The empty name must still get
    // the same box as "M", not a collapsed one.
    const struct
    {
        int style;
        const char* name;
        CRect bounds;
    } rows[] = {
        {1, "M", CRect(72, -117, 128, -83)},
        {0, "M", CRect(72, -114, 128, -86)},
        {1, "", CRect(72, -117, 128, -83)},
    };
    for (const auto& row : rows)
    {
        // The style has to be chosen before the module is added, since the box is fitted while it
        // is being placed.
        GraphicsOptions::SetDiagramsStyle(row.style);
        COMTModule* module = AddModule(row.name, FALSE, 100, -100);
        EXPECT_EQ(module->GetRect(), row.bounds) << row.style << " " << row.name;
        EXPECT_EQ(module->GetStereotypeHeight(), 0);
    }
    // A long name widens the box by 10 over its text; the tab adds 7 in height.
    GraphicsOptions::SetDiagramsStyle(1);
    COMTModule* uml = AddModule("InterestBearingAccounts", FALSE, 0, 0);
    GraphicsOptions::SetDiagramsStyle(0);
    // The style is 0 by now, yet the first module must keep its taller box: a rectangle already
    // fitted does not follow a later change of style.
    COMTModule* own = AddModule("InterestBearingAccounts", FALSE, 0, 0);
    EXPECT_GT(uml->GetRect().Width(), 56);
    EXPECT_EQ(uml->GetRect().Width(), own->GetRect().Width());
    EXPECT_EQ(uml->GetRect().Height() - own->GetRect().Height(), 6); // 7, halved on each side
}

TEST_F(ModuleSymbolTest, UmlStyleDrawsAFolderWithItsTab)
{
    // No style is set here, so the test relies on starting in the UML style, whose bounds for this
    // module are (72, -117, 128, -83).
    COMTModule* module = AddModule("M", FALSE, 100, -100);
    RecordingDC recording;
    module->Draw(&recording.dc, TRUE);
    const auto polygons = recording.device.Find("polygon");
    ASSERT_EQ(polygons.size(), 1u);
    // The outline runs from the tab's upper left corner down the left side, along the lower edge
    // and up the right side to -90, then back to x = 90 and up the tab. The tab is therefore 18
    // wide and 7 high, from -90 to -83.
    const std::vector<CPoint> folder{{72, -83}, {72, -117}, {128, -117}, {128, -90}, {90, -90}, {90, -83}};
    CPoint shown[6]; // the recording is in device units
    for (int i = 0; i < 6; ++i)
    {
        shown[i] = folder[std::size_t(i)];
        recording.dc.LPtoDP(&shown[i]);
    }
    ASSERT_EQ(polygons[0].points.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(polygons[0].points[std::size_t(i)], shown[i]) << i;
    EXPECT_EQ(polygons[0].brushColor, 0xFFFFFFu);
    EXPECT_EQ(polygons[0].penStyle, UINT(PS_SOLID));
    const auto lines = recording.device.Find("polyline");
    ASSERT_FALSE(lines.empty());
    // The polygon leaves the tab open towards the body, so the first line drawn must close it
    // along y = -90, from the left border to where the body's upper edge begins.
    CPoint a(72, -90), b(90, -90);
    recording.dc.LPtoDP(&a);
    recording.dc.LPtoDP(&b);
    EXPECT_EQ(lines[0].points.front(), a);
    EXPECT_EQ(lines[0].points.back(), b);
    ASSERT_EQ(recording.device.Find("text").size(), 1u);
    EXPECT_EQ(recording.device.Find("text")[0].text, "M");
}

TEST_F(ModuleSymbolTest, ComposedModulesHaveADottedBorderAndOwnStyleTwoRectangles)
{
    // Style 0 must be in force before the modules are made, so that both the fitted box and the
    // drawing use it.
    GraphicsOptions::SetDiagramsStyle(0);
    for (BOOL composed : {FALSE, TRUE})
    {
        COMTModule* module = AddModule("M", composed, 100, -100);
        RecordingDC recording;
        module->Draw(&recording.dc, TRUE);
        const auto rectangles = recording.device.Find("rectangle");
        ASSERT_EQ(rectangles.size(), 2u);
        for (const GdiRecord& r : rectangles)
            EXPECT_EQ(r.penStyle, UINT(composed ? PS_DOT : PS_SOLID));
        // The inner rectangle is drawn second and is 6 narrower than the outer one.
        EXPECT_EQ(rectangles[0].rect.Width() - rectangles[1].rect.Width(), 6);
        EXPECT_EQ(module->GetCursorId(), composed ? 1337u : 1331u);
    }
}

TEST_F(ModuleSymbolTest, AnUnknownStyleIsReportedAndDrawsNoShape)
{
    // The module is made while the style is still a known one, so that only the drawing meets the
    // unknown value 2.
    COMTModule* module = AddModule("M", FALSE, 0, 0);
    GraphicsOptions::SetDiagramsStyle(2);
    // The capture has to exist before Draw, or the report would not be collected for the check
    // below.
    CAssertCapture capture;
    RecordingDC recording;
    module->Draw(&recording.dc, TRUE);
    EXPECT_TRUE(capture.HasReportFrom("COMTModule.cpp"));
    EXPECT_TRUE(recording.device.Find("polygon").empty());
    EXPECT_TRUE(recording.device.Find("rectangle").empty());
}

TEST_F(ModuleSymbolTest, PartsAreHitInsideTheBoundsShrunkByFive)
{
    COMTModule* module = AddModule("M", FALSE, 100, -100); // (72, -117, 128, -83)
    const struct
    {
        // Shrinking by five leaves x from 77 to 123 and y from -112 to -88. The first two rows are
        // opposite corners and count as hits, so both ends of each range are included, unlike with
        // PtInRect. The other four lie one unit beyond each side.
        int x, y, part;
    } rows[] = {{77, -88, 1}, {123, -112, 1}, {76, -100, 0}, {124, -100, 0}, {100, -87, 0}, {100, -113, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(module->HitTestPart(row.x, row.y), row.part) << row.x << "," << row.y;
}

TEST_F(ModuleSymbolTest, UsesAreDottedGreenOrRedWithAHeadAtTheLastPoint)
{
    const struct
    {
        CPoint before, last;
        // The base corners of the head, 5 back from the tip and 5 to either side. For the upward
        // segment ending at (0, 50) they are (-5, 45) and (5, 45).
        CPoint a, b;
    } rows[] = {
        {{0, 0}, {0, 50}, {-5, 45}, {5, 45}},    // last segment up
        {{0, 50}, {0, 0}, {-5, 5}, {5, 5}},      // down
        {{0, 0}, {50, 0}, {45, -5}, {45, 5}},    // right
        {{50, 0}, {0, 0}, {5, -5}, {5, 5}},      // left
    };
    for (const auto& row : rows)
    {
        for (BOOL implied : {FALSE, TRUE})
        {
            COMTUse* use = AddUse({row.before, row.last});
            use->SetImplied(implied);
            RecordingDC recording;
            // An unusual background colour makes it visible whether Draw puts the old one back:
            // the gaps of the dotted line must come out as 0, yet the device context must hold
            // this colour again afterwards.
            recording.dc.SetBkColor(RGB(1, 2, 3));
            use->Draw(&recording.dc, TRUE);
            const COLORREF color = implied ? RGB(255, 0, 0) : RGB(0, 255, 0);
            const auto lines = recording.device.Find("polyline");
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0].penStyle, UINT(PS_DOT));
            EXPECT_EQ(lines[0].penColor, color);
            EXPECT_EQ(lines[0].gapColor, 0u);
            EXPECT_EQ(recording.dc.GetBkColor(), RGB(1, 2, 3));
            const auto heads = recording.device.Find("polygon");
            ASSERT_EQ(heads.size(), 1u);
            EXPECT_EQ(heads[0].brushColor, color);
            // The head is a closed polygon, so its first corner is repeated at the end, giving
            // four points for a triangle.
            std::vector<CPoint> expected{row.a, row.last, row.b, row.a};
            for (CPoint& p : expected)
                recording.dc.LPtoDP(&p);
            EXPECT_EQ(heads[0].points, expected);
        }
    }
    COMTUse* use = AddUse({{0, 0}, {0, 50}});
    EXPECT_EQ(use->GetCursorId(), 1329u);
    // Without a document the line colour falls back to 0, even though this use would otherwise be
    // green.
    use->SetDocument(nullptr);
    EXPECT_EQ(use->GetLineColor(), 0u);
}

TEST_F(ModuleSymbolTest, AComposedModuleRecordByHand)
{
    COMTModule module(TRUE);
    module.SetRect(10, -40, 60, -10);
    module.SetEntityId(9);
    module.SetName("Bank");
    // The hand-made record holds null references, so the module must not have a graphical info to
    // write.
    module.SetGraphicalInfo(nullptr);
    Bytes bytes;
    bytes.newClass(37, "COMTModule");
    AddBase(bytes, CRect(10, -40, 60, -10), 9, "Bank");
    bytes.u16(0).u16(0).u32(1); // no children, no lines, composed
    EXPECT_EQ(Store(&module), bytes.data);

    // Any nonzero value is composed and is written back as 1.
    Bytes seven = bytes;
    // The composed flag is the last 32-bit value of the record, so its low byte is four from the
    // end. Changing that byte turns 1 into 7.
    seven.data[seven.data.size() - 4] = 7;
    bool usedUp = false;
    auto* read = Load<COMTModule>(seven.data, &usedUp);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(usedUp);
    EXPECT_TRUE(read->IsComposed());
    EXPECT_EQ(read->GetRect(), CRect(10, -40, 60, -10));
    ASSERT_NE(read->GetModuleInfo(), nullptr);
    // Loading has supplied a graphical info although the record had none. It is removed again so
    // that the stored bytes can match the original ones, including the flag written back as 1.
    read->SetGraphicalInfo(nullptr);
    EXPECT_EQ(Store(read), bytes.data);
}

TEST_F(ModuleSymbolTest, AUseRecordAtSchema37And33)
{
    // Builds the same two-point use for either schema. The rectangle in the base part is flat
    // because both points have x = 0, and the two closing flags are written only on request.
    auto useBytes = [&](unsigned schema, bool flags) {
        Bytes bytes;
        bytes.newClass(schema, "COMTUse");
        AddBase(bytes, CRect(0, -50, 0, 0), 0, "");
        bytes.null().null().null().null(); // source, target, label, control vertex
        bytes.u16(2).newClass(37, "CPunct").u32(0).u32(0);
        // The second point refers back to the class instead of naming it again. The archive
        // numbers classes and objects together: COMTUse is 1, the use itself 2 and CPunct 3, which
        // with the class bit 0x8000 gives 0x8003.
        bytes.u16(0x8003).u32(0).u32(std::uint32_t(-50));
        if (flags)
            bytes.u32(1).u32(0); // implied, not user-created
        return bytes;
    };
    const Bytes newest = useBytes(37, true);
    bool usedUp = false;
    auto* read = Load<COMTUse>(newest.data, &usedUp);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(usedUp);
    EXPECT_TRUE(read->IsImplied());
    EXPECT_FALSE(read->IsUserCreated());
    ASSERT_NE(read->GetUseInfo(), nullptr);
    // As with the module, the info created on loading must go before the bytes can be compared.
    read->SetGraphicalInfo(nullptr);
    EXPECT_EQ(Store(read), newest.data);

    // A schema 33 record ends after the points. The reader must not look for the flags there, and
    // must settle on not implied and user-created, the opposite of both values in the newer
    // record.
    const Bytes old = useBytes(33, false);
    usedUp = false;
    read = Load<COMTUse>(old.data, &usedUp);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(usedUp);
    EXPECT_FALSE(read->IsImplied());
    EXPECT_TRUE(read->IsUserCreated());
    RecordingDC recording;
    read->Draw(&recording.dc, TRUE);
    ASSERT_FALSE(recording.device.Find("polyline").empty());
    EXPECT_EQ(recording.device.Find("polyline")[0].penColor, RGB(0, 255, 0));
}

TEST_F(ModuleSymbolTest, ModulesAndUsesRoundTripWithTheirDrawingAttributes)
{
    auto* a = new COMTModule(TRUE);
    auto* b = new COMTModule(FALSE);
    a->SetName("A");
    b->SetName("B");
    a->Place(0, 0);
    b->Place(200, -200);
    a->GetModuleInfo()->SetFillColor(RGB(1, 2, 3));
    // The use joins both modules, and each module also lists it among its lines. The object graph
    // is thus circular, and the archive has to write repeated objects as references.
    auto* use = new COMTUse(a, b, FALSE);
    use->SetImplied(TRUE);
    a->AddLine(use);
    b->AddLine(use);
    const std::vector<BYTE> first = StoreWith([&](CArchive& ar) {
        ar.WriteObject(a);
        ar.WriteObject(b);
        ar.WriteObject(use);
    });
    std::vector<CObject*> read;
    LoadFrom(first, [&](CArchive& ar) {
        // Objects come back in the order they were written, so index 0 is the first module and
        // index 2 the use. Asking for the common base class lets one loop read both kinds.
        for (int i = 0; i < 3; ++i)
            read.push_back(ar.ReadObject(RUNTIME_CLASS(CObiectGrafic)));
    });
    ASSERT_EQ(read.size(), 3u);
    auto* readA = dynamic_cast<COMTModule*>(read[0]);
    auto* readUse = dynamic_cast<COMTUse*>(read[2]);
    ASSERT_NE(readA, nullptr);
    ASSERT_NE(readUse, nullptr);
    EXPECT_EQ(readA->GetModuleInfo()->GetFillColor(), int(RGB(1, 2, 3)));
    // Comparing pointers shows that the use refers to the very module read at index 0, not to a
    // second copy of it.
    EXPECT_EQ(readUse->GetSource(), readA);
    EXPECT_TRUE(readUse->IsImplied());
    EXPECT_FALSE(readUse->IsUserCreated());
    const std::vector<BYTE> second = StoreWith([&](CArchive& ar) {
        for (CObject* object : read)
            ar.WriteObject(object);
    });
    // Equal bytes also cover what is not checked one by one above, such as names, routes and the
    // order of the references.
    EXPECT_EQ(second, first);
}

} // namespace
