// Archive records of the symbols and lines: hand-made bytes, older schemas,
// byte-identical round trips of every class, and hostile records that fail
// or draw safely.

#include "GraphicsFakes.h"

#include "quilma/graphics/CComentariu.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/COMTInteractionObject.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/graphics/CRelatieGraficaSimpla.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/kernel/CGraphicalInfo.h"

namespace
{

class ArchiveTest : public GraphicsTest
{
protected:
    // The graphic object's record after its class record.
    static void AddBase(Bytes& bytes, CRect r, unsigned id, bool withInfo, const char* name)
    {
        bytes.u32(std::uint32_t(r.top)).u32(std::uint32_t(r.left)).u32(std::uint32_t(r.bottom));
        bytes.u32(std::uint32_t(r.right)).u32(1).null().null().u32(id);
        if (withInfo)
            bytes.null();
        if (name != nullptr)
            bytes.str(name);
    }
    static void AddFont(Bytes& bytes, const LOGFONT& font)
    {
        const auto* p = reinterpret_cast<const BYTE*>(&font);
        for (std::size_t i = 0; i < sizeof(LOGFONT); ++i)
            bytes.u8(p[i]);
    }
    // Writes every object, then reads them all back and writes them again.
    static std::vector<BYTE> StoreAll(const std::vector<CObject*>& objects)
    {
        return StoreWith(
            [&](CArchive& ar)
            {
                ar.WriteCount(objects.size());
                for (CObject* object : objects)
                    ar.WriteObject(object);
            });
    }
    static std::vector<CObject*> LoadAll(const std::vector<BYTE>& bytes)
    {
        std::vector<CObject*> objects;
        LoadFrom(bytes,
                 [&](CArchive& ar)
                 {
                     const DWORD_PTR count = ar.ReadCount();
                     for (DWORD_PTR i = 0; i < count; ++i)
                         objects.push_back(ar.ReadObject(RUNTIME_CLASS(CObiectGrafic)));
                 });
        return objects;
    }
};

TEST_F(ArchiveTest, TheBaseRecordStoresTheRectangleTopLeftBottomRight)
{
    CObiectGrafic object;
    object.SetRect(10, -100, 60, -20);
    object.SetEntityId(5);
    object.SetName("name");
    Bytes expected;
    expected.newClass(37, "CObiectGrafic");
    AddBase(expected, CRect(10, -100, 60, -20), 5, true, "name");
    EXPECT_EQ(Store(&object), expected.data);

    bool usedUp = false;
    auto* read = Load<CObiectGrafic>(expected.data, &usedUp);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(usedUp);
    EXPECT_EQ(read->GetRect(), CRect(10, -100, 60, -20));
    EXPECT_EQ(read->GetEntityId(), 5u);
    EXPECT_EQ(read->GetName(), "name");
    EXPECT_EQ(read->GetDocument(), &doc);
    EXPECT_FALSE(read->IsSelected());
    EXPECT_EQ(read->GetColor(), 0xFFFFFFu);
    EXPECT_EQ(Store(read), expected.data);
}

TEST_F(ArchiveTest, OlderSchemasReadOnlyTheirFields)
{
    const struct
    {
        unsigned schema;
        bool info;
        bool name;
    } rows[] = {{1, false, false}, {24, false, false}, {25, true, false}, {26, true, false}, {27, true, true}};
    for (const auto& row : rows)
    {
        Bytes bytes;
        bytes.newClass(row.schema, "CObiectGrafic");
        AddBase(bytes, CRect(0, -10, 10, 0), 3, false, nullptr);
        if (row.info)
        {
            // A drawing-attribute record that refers back to the object (index 2).
            bytes.newClass(1, "CGraphicalInfo").u32(1).u16(2);
        }
        if (row.name)
            bytes.str("named");
        bool usedUp = false;
        auto* read = Load<CObiectGrafic>(bytes.data, &usedUp);
        ASSERT_NE(read, nullptr) << row.schema;
        EXPECT_TRUE(usedUp) << row.schema;
        EXPECT_EQ(read->GetGraphicalInfo() != nullptr, row.info) << row.schema;
        if (row.info)
        {
            EXPECT_EQ(read->GetGraphicalInfo()->GetGraphicObject(), read);
        }
        EXPECT_EQ(read->GetName(), row.name ? "named" : "") << row.schema;
    }
}

TEST_F(ArchiveTest, ANoteOfSchema1HasNoLinkVertex)
{
    Bytes bytes;
    bytes.newClass(1, "CComentariu");
    AddBase(bytes, CRect(20, -30, 80, -16), 0, false, nullptr);
    bytes.u16(0); // no children
    AddFont(bytes, ArialFont(-10));
    bytes.u32(0x0000FF).str("note");
    bytes.u32(10).u32(-40).u32(90).u32(-6);
    bool usedUp = false;
    auto* note = Load<CComentariu>(bytes.data, &usedUp);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(usedUp);
    EXPECT_EQ(note->GetLinkVertex(), nullptr);
    EXPECT_EQ(note->GetText(), "note");
    EXPECT_EQ(note->GetTextColor(), 0x0000FFu);
    EXPECT_EQ(note->GetNoteRect(), CRect(10, -40, 90, -6));
    EXPECT_EQ(note->GetFont().lfHeight, -10);
}

TEST_F(ArchiveTest, APolylineWithoutNodesByHand)
{
    Bytes bytes;
    bytes.newClass(37, "CRelatieGraficaCompusa");
    AddBase(bytes, CRect(0, -100, 50, 0), 0, true, "");
    bytes.null().null().null().null(); // source, target, label, control vertex
    bytes.u16(2);
    bytes.newClass(37, "CPunct").u32(0).u32(0);
    bytes.u16(0x8003).u32(50).u32(std::uint32_t(-100)); // the class read before (index 3)
    bool usedUp = false;
    auto* line = Load<CRelatieGraficaCompusa>(bytes.data, &usedUp);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(usedUp);
    ASSERT_EQ(line->GetPoints().size(), 2u);
    EXPECT_EQ(line->GetPoints().back()->y, -100);
    EXPECT_EQ(Store(line), bytes.data);
    // Without nodes it draws, hits, moves and refits without them.
    RecordingDC recording;
    line->Draw(&recording.dc, TRUE);
    line->RecomputeEnds();
    line->NodeMoved(nullptr, 5, 5);
    line->MoveBy(1, 1);
    line->CreateDecorations();
    EXPECT_TRUE(line->HitTest(1, -50));
}

// A lifeline's name box was four 16-bit values up to schema 34 and is four
// LONGs since; an old box reads as empty and the first drawing lays the
// lifeline out again around the centre of its strip.
TEST_F(ArchiveTest, ALifelineOfAnOldSchemaIsLaidOutAfreshWhenDrawn)
{
    const CRect strip(98, -280, 102, -220); // centre (100, -250)
    const struct
    {
        unsigned schema;
        bool longs;
    } rows[] = {{27, false}, {34, false}, {35, true}, {37, true}};
    for (const auto& row : rows)
    {
        Bytes bytes;
        bytes.newClass(row.schema, "COMTInteractionObject");
        AddBase(bytes, strip, 0, true, "Obj");
        bytes.u16(0).u16(0); // no children, no lines
        bytes.u16(7);        // text height
        if (row.longs)
            bytes.u32(std::uint32_t(-220)).u32(80).u32(std::uint32_t(-186)).u32(120);
        else
            bytes.u16(0xFF24).u16(80).u16(0xFF46).u16(120);
        bool usedUp = false;
        auto* lifeline = Load<COMTInteractionObject>(bytes.data, &usedUp);
        ASSERT_NE(lifeline, nullptr) << row.schema;
        EXPECT_TRUE(usedUp) << row.schema;
        EXPECT_EQ(lifeline->GetTextHeight(), 7) << row.schema;
        EXPECT_EQ(lifeline->GetName(), "Obj");
        if (row.longs)
        {
            EXPECT_EQ(lifeline->GetNameBox(), CRect(80, -220, 120, -186)) << row.schema;
            RecordingDC recording;
            lifeline->Draw(&recording.dc, TRUE);
            EXPECT_EQ(lifeline->GetNameBox(), CRect(80, -220, 120, -186)) << "kept by drawing " << row.schema;
            EXPECT_FALSE(lifeline->HitTest(100, -290)) << row.schema;
            continue;
        }
        EXPECT_EQ(lifeline->GetNameBox(), CRect(0, 0, 0, 0)) << row.schema;
        RecordingDC recording;
        lifeline->Draw(&recording.dc, TRUE);
        // Half-length 50 without an object diagram: the strip from y - 51
        // to y + 51, the name box standing on its upper end.
        const CRect box = lifeline->GetNameBox();
        EXPECT_FALSE(box.IsRectEmpty()) << row.schema;
        EXPECT_EQ(box.top, -200) << row.schema;
        EXPECT_EQ(box.left + box.right, 200) << "centred on x = 100, " << row.schema;
        EXPECT_TRUE(lifeline->HitTest(100, -301)) << row.schema;
        EXPECT_TRUE(lifeline->HitTest(100, -199)) << row.schema;
        EXPECT_FALSE(lifeline->HitTest(100, -302)) << row.schema;
        EXPECT_NE(lifeline->GetTextHeight(), 7) << "measured again, " << row.schema;
        // Written back in the newest form.
        const std::vector<BYTE> stored = Store(lifeline);
        auto* again = Load<COMTInteractionObject>(stored);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetNameBox(), box) << row.schema;
    }
}

TEST_F(ArchiveTest, EveryClassRoundTripsByteForByte)
{
    auto* a = new CNod;
    auto* b = new CNod;
    a->Place(100, -100);
    b->Place(300, -300);
    auto* container = new CSimbol;
    auto* inner = new CSimbol;
    inner->Place(50, -50);
    container->AddChild(inner);
    container->Place(0, 0);
    auto* poly = new CRelatieGraficaCompusa(a, b);
    poly->SetName("flow");
    poly->CreateDecorations();
    a->AddLine(poly);
    b->AddLine(poly);
    auto* straight = new CRelatieGraficaSimpla(a, b);
    straight->CreateDecorations();
    a->AddLine(straight);
    b->AddLine(straight);
    auto* note = new CComentariu(TRUE);
    note->SetText("a note\r\non two lines");
    note->Place(500, -100);
    auto* link = new CRelatieGraficaSimpla(note->GetLinkVertex(), a);
    note->GetLinkVertex()->AddLine(link);
    a->AddLine(link);
    auto* box = new CBoxaText;
    box->Place(600, -200);
    auto* plain = new CObiectGrafic;
    plain->SetLink(box);
    plain->SetGraphicalInfo(new CGraphicalInfo);
    const std::vector<CObject*> objects{a, b, container, inner, poly, poly->GetLabel(), straight, note,
                                        link, box, plain};

    const std::vector<BYTE> first = StoreAll(objects);
    const std::vector<CObject*> read = LoadAll(first);
    ASSERT_EQ(read.size(), objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(read[i]->GetRuntimeClass(), objects[i]->GetRuntimeClass()) << i;
    EXPECT_EQ(StoreAll(read), first);

    auto* readPoly = static_cast<CRelatieGraficaCompusa*>(read[4]);
    EXPECT_EQ(readPoly->GetSource(), read[0]);
    EXPECT_EQ(readPoly->GetLabel(), read[5]);
    EXPECT_EQ(readPoly->GetLabel()->GetLine(), readPoly);
    EXPECT_EQ(readPoly->GetControlVertex()->GetParent(), readPoly);
    EXPECT_EQ(static_cast<CSimbol*>(read[3])->GetOwner(), read[2]);
    EXPECT_EQ(static_cast<CComentariu*>(read[7])->GetText(), "a note\r\non two lines");
}

// Bytes of a record whose one reference is replaced by another class's object.
TEST_F(ArchiveTest, ReferencesOfTheWrongClassAreRefused)
{
    {
        Bytes owner; // the owner is a point
        owner.newClass(37, "CObiectGrafic").u32(0).u32(0).u32(0).u32(0).u32(1);
        owner.newClass(37, "CPunct").u32(1).u32(2);
        EXPECT_EQ(Load<CObiectGrafic>(owner.data), nullptr);
    }
    {
        Bytes label; // a line's label that is a text box but not a label
        label.newClass(37, "CRelatieGraficaSimpla");
        AddBase(label, CRect(), 0, true, "");
        label.null().null();
        label.newClass(37, "CBoxaText");
        AddBase(label, CRect(), 0, true, "");
        label.u16(0);
        AddFont(label, ArialFont(-10));
        label.u32(0).str("x");
        label.null().u32(0).u32(0).u32(0).u32(0);
        EXPECT_EQ(Load<CRelatieGraficaSimpla>(label.data), nullptr);
    }
}

TEST_F(ArchiveTest, AGraphicalRecordNamedByTwoSymbolsIsRefused)
{
    // The second symbol points back at the first one's record: the two would
    // free it twice, or a box replacing it would free it under the line.
    Bytes bytes;
    bytes.u16(2);
    bytes.newClass(37, "CObiectGrafic"); // class 1, object 2
    bytes.u32(0).u32(0).u32(0).u32(0).u32(1).null().null().u32(0);
    bytes.newClass(1, "CGraphicalInfo").u32(1).null(); // class 3, record 4
    bytes.str("");
    bytes.u16(0x8001); // object 5, of class 1
    bytes.u32(0).u32(0).u32(0).u32(0).u32(1).null().null().u32(0);
    bytes.u16(4).str("");
    EXPECT_THROW(LoadAll(bytes.data), CArchiveException);

    // Each with a record of its own reads.
    Bytes own;
    own.u16(2);
    own.newClass(37, "CObiectGrafic");
    own.u32(0).u32(0).u32(0).u32(0).u32(1).null().null().u32(0);
    own.newClass(1, "CGraphicalInfo").u32(1).null().str("");
    own.u16(0x8001);
    own.u32(0).u32(0).u32(0).u32(0).u32(1).null().null().u32(0);
    own.u16(0x8003).u32(1).null().str("");
    const std::vector<CObject*> objects = LoadAll(own.data);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_NE(static_cast<CObiectGrafic*>(objects[0])->GetGraphicalInfo(),
              static_cast<CObiectGrafic*>(objects[1])->GetGraphicalInfo());
}

TEST_F(ArchiveTest, ABendPointNamedByTwoLinesIsRefused)
{
    // The second polyline points back at the first one's bend point: when
    // either line straightens or is deleted it frees the point under the other.
    const auto twoLines = [](bool shared)
    {
        Bytes bytes;
        bytes.u16(2);
        bytes.newClass(37, "CRelatieGraficaCompusa"); // class 1, line 2
        AddBase(bytes, CRect(0, -100, 50, 0), 0, true, "");
        bytes.null().null().null().null();
        bytes.u16(2);
        bytes.newClass(37, "CPunct").u32(0).u32(0); // class 3, point 4
        bytes.u16(0x8003).u32(50).u32(std::uint32_t(-100)); // point 5
        bytes.u16(0x8001); // line 6
        AddBase(bytes, CRect(0, -100, 50, 0), 0, true, "");
        bytes.null().null().null().null();
        bytes.u16(2);
        bytes.u16(0x8003).u32(10).u32(std::uint32_t(-10)); // point 7
        if (shared)
            bytes.u16(4);
        else
            bytes.u16(0x8003).u32(0).u32(0);
        return bytes.data;
    };
    EXPECT_THROW(LoadAll(twoLines(true)), CArchiveException);

    const std::vector<CObject*> objects = LoadAll(twoLines(false));
    ASSERT_EQ(objects.size(), 2u);
    auto* first = static_cast<CRelatieGraficaCompusa*>(objects[0]);
    auto* second = static_cast<CRelatieGraficaCompusa*>(objects[1]);
    EXPECT_NE(first->GetPoints().front(), second->GetPoints().back());
    // Each line frees its own points: the other keeps its geometry.
    GarbageCollector::GetInstance()->Free(first);
    EXPECT_EQ(second->GetRect(), CRect(-6, -16, 15, 5));
    // A line read again from its own record frees its old points once.
    EXPECT_NE(Load<CRelatieGraficaCompusa>(Store(second)), nullptr);
}

TEST_F(ArchiveTest, ShortLyingAndNewerRecordsFail)
{
    Bytes newer;
    newer.newClass(38, "CObiectGrafic");
    AddBase(newer, CRect(), 0, true, "");
    EXPECT_EQ(Load<CObiectGrafic>(newer.data), nullptr);

    Bytes children; // a count far beyond the file
    children.newClass(37, "CSimbol");
    AddBase(children, CRect(), 0, true, "");
    children.u16(0xFFFF).u32(0x7FFFFFFF);
    EXPECT_EQ(Load<CSimbol>(children.data), nullptr);

    Bytes font; // the font cut short
    font.newClass(37, "CBoxaText");
    AddBase(font, CRect(), 0, true, "");
    font.u16(0).u32(-10).u32(0);
    EXPECT_EQ(Load<CBoxaText>(font.data), nullptr);

    Bytes points; // more points announced than there are
    points.newClass(37, "CRelatieGraficaCompusa");
    AddBase(points, CRect(), 0, true, "");
    points.null().null().null().null().u16(3).newClass(37, "CPunct").u32(0).u32(0);
    EXPECT_EQ(Load<CRelatieGraficaCompusa>(points.data), nullptr);
}

TEST_F(ArchiveTest, CoordinatesBeyondAnyDiagramAreHeldToTheRange)
{
    Bytes bytes;
    bytes.newClass(37, "CRelatieGraficaSimpla");
    AddBase(bytes, CRect(0, -10, 10, 0), 0, true, "");
    bytes.null().null().null().null();
    bytes.u32(0x7FFFFFFF).u32(0x80000000).u32(std::uint32_t(-5)).u32(7);
    auto* line = Load<CRelatieGraficaSimpla>(bytes.data);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetStart(), CPoint(1 << 24, -(1 << 24)));
    EXPECT_EQ(line->GetEnd(), CPoint(-5, 7));
    line->MoveBy(1000, -1000);
    EXPECT_FALSE(line->HitTest(0, 0));
}

TEST_F(ArchiveTest, CyclesOfOwnersAndChildrenFromAFileStayBounded)
{
    // A symbol that owns itself and holds itself twice as a child.
    Bytes bytes;
    bytes.newClass(37, "CNod");
    bytes.u32(std::uint32_t(-50)).u32(0).u32(0).u32(50).u32(1);
    bytes.u16(2).null().u32(0).null().str(""); // owner: itself (index 2)
    bytes.u16(2).u16(2).u16(2);                // two children: itself
    bytes.u16(0);                              // no lines
    auto* node = Load<CNod>(bytes.data);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetOwner(), node);
    RecordingDC recording;
    node->GetExtent();
    node->GetBoundingRect();
    EXPECT_FALSE(node->IsInSelection());
    node->Place(10, -10);
    node->MoveBy(5, 5);
    node->Show(FALSE, TRUE);
    node->Draw(&recording.dc, TRUE);
    EXPECT_TRUE(node->PrepareToDelete());
}

} // namespace
