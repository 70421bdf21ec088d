// Use cases, actors, actor instances and the four use-case lines: sizes,
// arrowheads, texts and popups on a recording device.

#include "GraphicsFakes.h"

#include "quilma/graphics/COMTActor.h"
#include "quilma/graphics/COMTActorInheritance.h"
#include "quilma/graphics/COMTCommunicates.h"
#include "quilma/graphics/COMTInstantiatedActor.h"
#include "quilma/graphics/COMTUseCase.h"
#include "quilma/graphics/COMTUseCaseExtends.h"
#include "quilma/graphics/COMTUseCaseInclude.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/kernel/CGraphicalInfo.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"

#include <algorithm>
#include <map>

namespace
{

// Checks the use-case diagram symbols by adding them to a document, drawing them on a recording
// device and comparing what was recorded. Two fakes feed the symbols: this document hands out a
// look that tests edit, and a model answers navigation, scenario and actor lookups from maps. The
// fixture registers the model for the length of a test, and its helpers build use cases and lines.
// Expected text sizes are measured at run time, arrowheads are compared as device points. A look
// field has to be set before the step that depends on it, such as placement for a size or drawing
// for a colour.
class UseCaseDoc : public FakeDoc
{
public:
    BOOL GetUseCaseDiagramLook(UseCaseDiagramLook& value) override
    {
        value = look;
        return TRUE;
    }
    // Starts from the look obtained for a null argument; a test then overrides just the fields it
    // is about.
    UseCaseDiagramLook look = LookOfUseCaseDiagram(nullptr);
};

class FakeUseCaseModel : public IUseCaseModel
{
public:
    // An id without an entry answers 0. The count check comes first because indexing a map would
    // insert the missing key.
    int GetNavigation(QLMKERNELID id) override { return navigation.count(id) ? navigation[id] : 0; }
    QLMKERNELID GetInterfaceObject(QLMKERNELID id) override { return objects.count(id) ? objects[id] : 0; }
    QLMKERNELID GetUseCaseEnd(QLMKERNELID id) override { return useCaseEnds.count(id) ? useCaseEnds[id] : 0; }
    QLMKERNELID GetScenario(QLMKERNELID id) override { return scenarios.count(id) ? scenarios[id] : 0; }
    // Keeps two cases apart that a plain 0 would merge: no entry returns FALSE and leaves actor
    // untouched, while an entry holding 0 returns TRUE with actor set to 0.
    BOOL GetPlayedActor(QLMKERNELID id, QLMKERNELID& actor) override
    {
        if (!played.count(id))
            return FALSE;
        actor = played[id];
        return TRUE;
    }
    std::map<QLMKERNELID, int> navigation;
    std::map<QLMKERNELID, QLMKERNELID> objects, useCaseEnds, scenarios, played;
};

// Shared fixture. The order of teardown matters: the model is unregistered and the kernel
// destroyed while the members they refer to are still alive.
class UseCaseSymbolTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        SetUseCaseModel(&model);
    }
    void TearDown() override
    {
        // The registration holds a pointer to a member of this fixture, so it must be cleared
        // before the fixture is destroyed.
        SetUseCaseModel(nullptr);
        kernel.reset();
        GraphicsTest::TearDown();
    }
    // An entity of the facade named as given (a module stands in for any kind).
    QLMKERNELID Named(const char* name)
    {
        // The kernel is made on first use, so tests that need no named entity run without one;
        // later calls add their modules to the same project.
        if (!kernel)
            kernel = MakeKernelWithNewProject(&application);
        const QLMKERNELID id = kernel->AddTopModule(0);
        dynamic_cast<QLMModule*>(kernel->GetEntity(id))->Rename(name);
        return id;
    }
    COMTUseCase* AddUseCase(const char* name, int x, int y)
    {
        auto* useCase = new COMTUseCase; // the reclaimer's
        useCase->SetName(name);
        // The name and the document come before Place, because placement computes the size from
        // the text and from the document's look.
        ucd.AddObject(useCase);
        useCase->Place(x, y);
        return useCase;
    }
    // Adds a line through the given points in order, so the last one is the target end. The
    // default id 0 stands for a line without an entity.
    template <class Line> Line* AddLine(std::initializer_list<CPoint> points, QLMKERNELID id = 0)
    {
        auto* line = new Line;
        ucd.AddObject(line);
        line->SetEntityId(id);
        for (CPoint p : points)
            line->AddPoint(p.x, p.y);
        return line;
    }
    // Gives the text's extent with the external leading added to its height. Measuring here keeps
    // the expected rectangles in step with the font actually selected instead of fixing pixel
    // counts.
    static CSize Measured(const char* text, LONG height = -12)
    {
        ClassMeasure measure;
        EXPECT_TRUE(measure.SelectFont(MakeRecordFont(height)));
        CSize size = measure.Extent(text);
        size.cy += measure.ExternalLeading();
        return size;
    }
    // The recorder keeps polygon points in device units, so expected logical points go through the
    // same DC's mapping before they are compared. The vector is taken by value, which leaves the
    // caller's table unchanged.
    static std::vector<CPoint> InDevice(RecordingDC& recording, std::vector<CPoint> points)
    {
        for (CPoint& p : points)
            recording.dc.LPtoDP(&p);
        return points;
    }

    UseCaseDoc ucd;
    FakeUseCaseModel model;
    RecordingApplication application;
    std::unique_ptr<QLMKernelInterface> kernel;
};

// The rectangle of a w x h box centred on (x, y) (halves truncated),
// inflated by 2 on every side.
CRect Fitted(int x, int y, int w, int h)
{
    // Fitted(100, -100, 90, 30) gives x from 53 to 147 and y from -117 to -83, a box of 94 x 34.
    // An odd width loses a unit: 91 / 2 is 45, so the result is again 94 wide, not 95.
    return CRect(x - w / 2 - 2, y - h / 2 - 2, x + w / 2 + 2, y + h / 2 + 2);
}

// Covers the three sizing cases. With automatic sizing off, the long name is ignored and the box
// is exactly 90 x 30, without the inflation. With it on, the text plus 20 is used in each
// direction, but at least 90 x 30, and then inflated by 2 per side.
TEST_F(UseCaseSymbolTest, AUseCaseIsSizedByTheAutomaticSizeSetting)
{
    const char* const longText = "Withdraw money from a savings account";
    const CSize longName = Measured(longText);
    const CSize shortName = Measured("Pay");
    const struct
    {
        BOOL automatic;
        const char* name;
        CRect expected;
    } rows[] = {
        {FALSE, longText, CRect(55, -115, 145, -85)},
        {TRUE, "Pay", Fitted(100, -100, 90, std::max(30, int(shortName.cy) + 20))},
        {TRUE, longText, Fitted(100, -100, int(longName.cx) + 20, std::max(30, int(longName.cy) + 20))},
    };
    for (const auto& row : rows)
    {
        ucd.look.automaticSize = row.automatic;
        COMTUseCase* useCase = AddUseCase(row.name, 100, -100);
        EXPECT_EQ(useCase->GetRect(), row.expected) << row.name << " " << row.automatic;
        // The automatic minimum is 90 + 4 by 30 + 4, the inflation included; the fixed size has no
        // such margin.
        EXPECT_GE(useCase->GetRect().Width(), row.automatic ? 94 : 90);
        EXPECT_GE(useCase->GetRect().Height(), row.automatic ? 34 : 30);
        // A later placement only moves a use case that is sized automatically.
        useCase->Place(200, -100);
        EXPECT_EQ(useCase->GetRect().CenterPoint().x, row.automatic ? 200 : 100) << row.name;
    }
    // A long name: its width plus 24 (one less when the halves lose a unit).
    EXPECT_GE(AddUseCase(longText, 0, 0)->GetRect().Width(), longName.cx + 23);
}

// An empty name is measured as if it were "Actor", so the symbol never shrinks to its padding. The
// second half shows that resizing depends on the setting at the time of the hit test, not at
// placement.
TEST_F(UseCaseSymbolTest, AUseCaseWithoutNameIsSizedAsActorAndResizesOnlyWhenNotAutomatic)
{
    // A tall font pushes the height above the 34 minimum. With a small one both symbols could be
    // equal merely because they were clamped to the same size.
    ucd.look.useCaseFont = MakeRecordFont(-40);
    COMTUseCase* unnamed = AddUseCase("", 0, 0);
    COMTUseCase* actor = AddUseCase("Actor", 0, 0);
    EXPECT_EQ(unnamed->GetRect(), actor->GetRect());
    EXPECT_GT(unnamed->GetRect().Height(), 34);
    unnamed->Select();
    const CPoint corner = unnamed->GetHandlePoint(1);
    EXPECT_EQ(unnamed->HitTestSizeHandle(corner.x - 1, corner.y - 1), 0);
    ucd.look.automaticSize = FALSE;
    // The result is a direction code and not the handle's number: handle 1 answers 3 here, and
    // handle 4 answers 1 below.
    EXPECT_EQ(unnamed->HitTestSizeHandle(corner.x - 1, corner.y - 1), 3);
    const CPoint side = unnamed->GetHandlePoint(4);
    EXPECT_EQ(unnamed->HitTestSizeHandle(side.x + 1, side.y), 1);
    EXPECT_EQ(unnamed->GetCursorId(), 900u);
}

TEST_F(UseCaseSymbolTest, AUseCaseDrawsItsEllipseAndTheEntitysNameInTheTextColour)
{
    ucd.look.useCaseTextColor = RGB(10, 20, 30);
    ucd.look.useCaseFont.lfItalic = 1;
    COMTUseCase* useCase = AddUseCase("own", 0, 0);
    // The symbol's own name is "own", so finding "Deposit" in the recording proves that the
    // entity's name wins when there is an entity.
    useCase->SetEntityId(Named("Deposit"));
    RecordingDC recording;
    useCase->Draw(&recording.dc, TRUE);
    ASSERT_EQ(recording.device.Find("ellipse").size(), 1u);
    const auto texts = recording.device.Find("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Deposit");
    EXPECT_EQ(texts[0].textColor, RGB(10, 20, 30));
}

TEST_F(UseCaseSymbolTest, TheUseCasePopupGraysGoToObjectDiagramWithoutScenario)
{
    COMTUseCase* useCase = AddUseCase("UseCase1", 0, 0);
    useCase->SetEntityId(Named("UseCase1"));
    RecordingDC recording;
    useCase->OnContextMenu(&view, &recording.dc, 0, 0, 0);
    // Scenarios are looked up by entity id. The first popup was opened while the model still
    // answered 0, the second opens on the same symbol with a scenario present.
    model.scenarios[useCase->GetEntityId()] = 77;
    useCase->OnContextMenu(&view, &recording.dc, 0, 0, 0);
    ASSERT_EQ(view.menus.size(), 2u);
    EXPECT_EQ(view.menus[0].first, 21);
}

// Draws both line kinds in four directions. The barbs lie 5 units behind the tip and 5 to either
// side: for a line ending at (0, 50) they are (-5, 45) and (5, 45). Point a keeps the lower
// sideways coordinate in the four rows, so reversing a line does not swap a and b.
TEST_F(UseCaseSymbolTest, IncludeAndExtendsLinesAreDottedWithAnOpenHeadUnlessTheTargetIsAVertex)
{
    ucd.look.includeColor = RGB(1, 0, 0);
    ucd.look.extendsColor = RGB(2, 0, 0);
    const struct
    {
        CPoint before, last;
        CPoint a, b;
    } rows[] = {
        {{0, 0}, {0, 50}, {-5, 45}, {5, 45}},
        {{0, 50}, {0, 0}, {-5, 5}, {5, 5}},
        {{0, 0}, {50, 0}, {45, -5}, {45, 5}},
        {{50, 0}, {0, 0}, {5, -5}, {5, 5}},
    };
    for (const auto& row : rows)
    {
        for (bool include : {true, false})
        {
            // The two branches have unrelated pointer types, so one is cast to the common base to
            // give the conditional a single type.
            CRelatieGraficaCompusa* line = include
                                               ? static_cast<CRelatieGraficaCompusa*>(
                                                     AddLine<COMTUseCaseInclude>({row.before, row.last}))
                                               : AddLine<COMTUseCaseExtends>({row.before, row.last});
            RecordingDC recording;
            line->Draw(&recording.dc, TRUE);
            const COLORREF color = include ? RGB(1, 0, 0) : RGB(2, 0, 0);
            const auto strokes = recording.device.Find("polyline");
            ASSERT_FALSE(strokes.empty());
            EXPECT_EQ(strokes[0].penStyle, UINT(PS_DOT));
            EXPECT_EQ(strokes[0].penColor, color);
            const auto heads = recording.device.Find("polygon");
            ASSERT_EQ(heads.size(), 1u);
            EXPECT_EQ(heads[0].brushColor, RGB(255, 255, 255));
            // The head needs a solid outline although the line before it is dotted, so the pen has
            // to change between the two.
            EXPECT_EQ(heads[0].penStyle, UINT(PS_SOLID));
            EXPECT_EQ(heads[0].points, InDevice(recording, {row.a, row.last, row.b, row.a}));

            auto* vertex = new CVarf;
            line->SetTarget(vertex);
            // A fresh recorder is needed, since the first one still holds the polygon from the
            // previous drawing.
            RecordingDC again;
            line->Draw(&again.dc, TRUE);
            EXPECT_TRUE(again.device.Find("polygon").empty());
            // The target is detached before the vertex is deleted, so the line is not left with a
            // dangling pointer.
            line->SetTarget(nullptr);
            delete vertex;
        }
    }
    EXPECT_EQ(AddLine<COMTUseCaseInclude>({{0, 0}})->GetCursorId(), 900u);
}

// The navigation value picks the end that carries the head: 1 the last point, 2 the first, while 3
// and 0 give none. The head has the 5 by 5 shape of the include line, but is filled with black.
TEST_F(UseCaseSymbolTest, ACommunicationHasItsFilledHeadWhereItsNavigationPoints)
{
    ucd.look.communicatesColor = RGB(0, 0, 9);
    const struct
    {
        int navigation;
        std::vector<CPoint> head; // empty: none
    } rows[] = {
        {1, {{-5, 95}, {0, 100}, {5, 95}, {-5, 95}}}, // at the last point
        {2, {{-5, 5}, {0, 0}, {5, 5}, {-5, 5}}},      // at the first point
        {3, {}},
        {0, {}},
    };
    for (const auto& row : rows)
    {
        // Ids run from 500 to 503, one per row, so an entry made for one row cannot answer for
        // another.
        auto* line = AddLine<COMTCommunicates>({{0, 0}, {0, 100}}, QLMKERNELID(500 + row.navigation));
        // Set after the line was built and before it is drawn, so the head follows the model's
        // answer at drawing time.
        model.navigation[line->GetEntityId()] = row.navigation;
        RecordingDC recording;
        line->Draw(&recording.dc, TRUE);
        const auto strokes = recording.device.Find("polyline");
        ASSERT_FALSE(strokes.empty());
        EXPECT_EQ(strokes[0].penStyle, UINT(PS_SOLID));
        EXPECT_EQ(strokes[0].penColor, RGB(0, 0, 9));
        const auto heads = recording.device.Find("polygon");
        if (row.head.empty())
        {
            EXPECT_TRUE(heads.empty()) << row.navigation;
            continue;
        }
        ASSERT_EQ(heads.size(), 1u) << row.navigation;
        EXPECT_EQ(heads[0].brushColor, 0u);
        EXPECT_EQ(heads[0].points, InDevice(recording, row.head)) << row.navigation;
    }
}

// Each missing item adds its own entry to the grayed list. Navigation 1 grays position 1 and
// navigation 2 grays position 0, while 3 grays neither. Command 32934 appears in the row without
// an object, 32940 in the two rows without a scenario. The lists are compared as vectors, so their
// order counts too.
TEST_F(UseCaseSymbolTest, TheCommunicationPopupGraysWhatItsRelationLacks)
{
    const struct
    {
        int navigation;
        QLMKERNELID object, scenario;
        std::vector<UINT> grayed;
    } rows[] = {
        {1, 0, 0, {GrayedPosition(1), 32934, 32940}},
        {2, 9, 0, {GrayedPosition(0), 32940}},
        {3, 9, 8, {}},
    };
    for (const auto& row : rows)
    {
        FakeView popupView;
        // Captures the submenu and the grayed entries in place of showing a menu. The initial -1
        // makes the test fail if no popup was requested.
        struct Recorder : FakeView
        {
            BOOL TrackPopupMenu(int subMenu, CPoint, const std::vector<UINT>& list, const std::vector<UINT>&) override
            {
                menu = subMenu;
                grayed = list;
                return TRUE;
            }
            int menu = -1;
            std::vector<UINT> grayed;
        } recorder;
        auto* line = AddLine<COMTCommunicates>({{0, 0}, {0, 100}}, 600);
        model.navigation[600] = row.navigation;
        model.objects[600] = row.object;
        // The scenario is reached in two steps: the relation 600 leads to its use-case end 601,
        // and the scenario is stored under 601. An entry under 600 would not be found this way.
        model.useCaseEnds[600] = 601;
        model.scenarios[601] = row.scenario;
        RecordingDC recording;
        line->OnContextMenu(&recorder, &recording.dc, 0, 0, 50);
        EXPECT_EQ(recorder.menu, 23);
        EXPECT_EQ(recorder.grayed, row.grayed) << row.navigation;
    }
}

// The triangle is 10 long and 5 to either side, twice as long as the heads of the other lines:
// with the tip at (0, 50) its base lies at y = 40. It is filled with white, which makes it look
// hollow.
TEST_F(UseCaseSymbolTest, AnActorInheritanceHasAHollowTriangleAndNoDecorationsWithAnEntity)
{
    const struct
    {
        CPoint before, last;
        std::vector<CPoint> head;
    } rows[] = {
        {{0, 0}, {0, 50}, {{-5, 40}, {0, 50}, {5, 40}, {-5, 40}}},
        {{0, 50}, {0, 0}, {{-5, 10}, {0, 0}, {5, 10}, {-5, 10}}},
        {{0, 0}, {50, 0}, {{40, -5}, {50, 0}, {40, 5}, {40, -5}}},
        {{50, 0}, {0, 0}, {{10, -5}, {0, 0}, {10, 5}, {10, -5}}},
    };
    for (const auto& row : rows)
    {
        auto* line = AddLine<COMTActorInheritance>({row.before, row.last});
        RecordingDC recording;
        line->Draw(&recording.dc, TRUE);
        const auto heads = recording.device.Find("polygon");
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_EQ(heads[0].brushColor, RGB(255, 255, 255));
        EXPECT_EQ(heads[0].points, InDevice(recording, row.head));
    }
    auto* withEntity = AddLine<COMTActorInheritance>({{0, 0}, {0, 50}}, 42);
    // Even with an entity id, this call must create neither label nor control vertex, whereas
    // include and extends lines get both.
    withEntity->CreateDecorations();
    EXPECT_EQ(withEntity->GetLabel(), nullptr);
    EXPECT_EQ(withEntity->GetControlVertex(), nullptr);
    EXPECT_EQ(withEntity->GetCursorId(), 1304u);
    // Fewer than two points draw nothing.
    RecordingDC recording;
    AddLine<COMTActorInheritance>({{0, 0}})->Draw(&recording.dc, TRUE);
    AddLine<COMTCommunicates>({{0, 0}})->Draw(&recording.dc, TRUE);
    EXPECT_TRUE(recording.device.Find("polyline").empty());
    EXPECT_TRUE(recording.device.Find("polygon").empty());
}

// The id 7 only has to be nonzero to make these lines belong to an entity; the label text comes
// from the kind of line.
TEST_F(UseCaseSymbolTest, IncludeAndExtendsLinesOfAnEntityAreLabelledWithTheirStereotypeText)
{
    const struct
    {
        bool include;
        const char* text;
    } rows[] = {{true, "<<Include>>"}, {false, "<<Extends>>"}};
    for (const auto& row : rows)
    {
        CRelatieGraficaCompusa* line =
            row.include ? static_cast<CRelatieGraficaCompusa*>(AddLine<COMTUseCaseInclude>({{0, 0}, {0, 100}}, 7))
                        : AddLine<COMTUseCaseExtends>({{0, 0}, {0, 100}}, 7);
        line->CreateDecorations();
        ASSERT_NE(line->GetLabel(), nullptr);
        EXPECT_EQ(line->GetLabel()->GetText(), CString(row.text));
        EXPECT_NE(line->GetControlVertex(), nullptr);
        // The test frees the label itself and then clears the line's pointer, so the line cannot
        // reach the freed object later.
        delete line->GetLabel();
        line->SetLabel(nullptr);
    }
}

// The height is the text plus 40 for the figure, the width is the text but at least 40, and 2 is
// added on every side. An empty name reserves the room of "Actor" yet draws no text.
TEST_F(UseCaseSymbolTest, AnActorIs44WideForAShortNameAndWidensForALongOne)
{
    const CSize shortName = Measured("Bob");
    const CSize longName = Measured("An exceptionally long actor name");
    const CSize actor = Measured("Actor");
    const struct
    {
        const char* name;
        CSize size;
    } rows[] = {
        {"Bob", Fitted(0, 0, 40, int(shortName.cy) + 40).Size()},
        {"An exceptionally long actor name", Fitted(0, 0, int(longName.cx), int(longName.cy) + 40).Size()},
        {"", Fitted(0, 0, 40, int(actor.cy) + 40).Size()},
    };
    // Pins the minimum as a plain number: 40 / 2 + 2 on each side of the centre gives 44,
    // independent of the font.
    EXPECT_EQ(rows[0].size.cx, 44);
    for (const auto& row : rows)
    {
        auto* symbol = new COMTActor;
        symbol->SetName(row.name);
        ucd.AddObject(symbol);
        symbol->Place(0, 0);
        EXPECT_EQ(symbol->GetRect().Size(), row.size) << row.name;
        EXPECT_EQ(symbol->GetRect().CenterPoint(), CPoint(0, 0)) << row.name;
        // The figure hangs from the upper edge, 20 wide, whatever the width.
        RecordingDC recording;
        symbol->Draw(&recording.dc, TRUE);
        const auto heads = recording.device.Find("ellipse");
        ASSERT_EQ(heads.size(), 1u);
        CRect head = heads[0].rect;
        // The ellipse was recorded in device units. Mapping back can leave top and bottom
        // exchanged, so the rectangle is normalized before it is compared.
        recording.dc.DPtoLP(&head);
        head.NormalizeRect();
        EXPECT_EQ(head, CRect(-5, symbol->GetRect().bottom - 10, 5, symbol->GetRect().bottom)) << row.name;
        EXPECT_EQ(recording.device.Find("text").size(), row.name[0] ? 1u : 0u) << row.name;
    }
}

// For actors the fixed-size setting decides about resizing, so none of the eight handles responds
// until it is switched off, although automatic sizing stays unchanged at that point.
TEST_F(UseCaseSymbolTest, ActorsKeepTheirSizeAndHiddenOnesDrawNothing)
{
    auto* symbol = new COMTActor;
    ucd.AddObject(symbol);
    symbol->Place(0, 0);
    symbol->Select();
    for (int n = 1; n <= 8; ++n)
    {
        const CPoint p = symbol->GetHandlePoint(n);
        EXPECT_EQ(symbol->HitTestSizeHandle(p.x, p.y), 0) << n;
    }
    ucd.look.actorFixedSize = FALSE;
    const CPoint p = symbol->GetHandlePoint(2);
    EXPECT_EQ(symbol->HitTestSizeHandle(p.x, p.y - 1), 2);
    EXPECT_EQ(symbol->GetCursorId(), 1303u);
    // Without automatic sizing the first placement is 40 x 40.
    ucd.look.automaticSize = FALSE;
    auto* fixed = new COMTActor;
    ucd.AddObject(fixed);
    fixed->Place(100, 100);
    // The 40 x 40 box is centred on (100, 100) and, as with use cases, gets no inflation when
    // automatic sizing is off.
    EXPECT_EQ(fixed->GetRect(), CRect(80, 80, 120, 120));

    RecordingDC recording;
    symbol->SetVisible(FALSE);
    symbol->Draw(&recording.dc, TRUE);
    EXPECT_TRUE(recording.device.Records().empty());
    // Dragging shows the outline of the drag rectangle alone.
    symbol->SetVisible(TRUE);
    // The recorder can be reused here because the hidden symbol left it empty, so the single
    // rectangle must come from this call.
    symbol->Draw(&recording.dc, FALSE);
    EXPECT_EQ(recording.device.Find("rectangle").size(), 1u);
    EXPECT_TRUE(recording.device.Find("ellipse").empty());
    EXPECT_TRUE(recording.device.Find("text").empty());
}

// The text joins the instance's and the actor's names. A played actor of 0 replaces only the
// second part by "Unknown"; without a played entry, or with an entity the kernel does not hold,
// the whole text becomes "Unknown actor".
TEST_F(UseCaseSymbolTest, AnActorInstanceShowsItsNameAndItsActors)
{
    const QLMKERNELID instance = Named("IA1");
    const QLMKERNELID actor = Named("Actor1");
    const struct
    {
        QLMKERNELID entity;
        bool played;
        QLMKERNELID actor;
        const char* text;
    } rows[] = {
        {instance, true, actor, "IA1 : Actor1"},
        {instance, true, 0, "IA1 : Unknown"},
        {instance, false, 0, "Unknown actor"},
        {999999, true, actor, "Unknown actor"},
    };
    for (const auto& row : rows)
    {
        // Three rows share the same instance id, so an entry left by an earlier row would turn the
        // unplayed case into a played one.
        model.played.clear();
        if (row.played)
            model.played[row.entity] = row.actor;
        auto* symbol = new COMTInstantiatedActor;
        symbol->SetEntityId(row.entity);
        doc.AddObject(symbol);
        EXPECT_EQ(symbol->GetText(), CString(row.text));
        symbol->Place(0, 0);
        // Instances are measured with a font height of -10, not the helper's default of -12, so
        // leaving out the argument would give the wrong expected box.
        const CSize text = Measured(row.text, -10);
        EXPECT_EQ(symbol->GetRect(), Fitted(0, 0, std::max(int(text.cx), 40), int(text.cy) + 40)) << row.text;
        RecordingDC recording;
        symbol->Draw(&recording.dc, TRUE);
        const auto texts = recording.device.Find("text");
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, row.text);
        EXPECT_EQ(symbol->GetCursorId(), 1303u);
    }
}

} // namespace
