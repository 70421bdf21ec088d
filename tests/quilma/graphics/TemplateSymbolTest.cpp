// The template and instantiated class boxes: the parameter box and its
// handles, the formal parameter under a point, the instantiated layout and
// the module line, principal boxes across documents, hiding and deleting
// together with the derivations, and the archive records.

#include "GraphicsFakes.h"

#include "quilma/graphics/COMTDerivation.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/graphics/COMTInstantiatedClass.h"
#include "quilma/graphics/COMTTemplateClass.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "tests/framework/gdi/GdiTestSupport.h"

namespace
{

// A shell that also lists open documents and records what goes to the
// properties window.
class TemplateShell : public FakeShell
{
public:
    // Empty until a test fills documents, so a case that reaches across diagrams has to list both
    // documents first.
    std::vector<IGraficDoc*> GetOpenDocuments() override { return documents; }
    void ShowInProperties(CObjectWithProperties* object) override { shown.push_back(object); }

    std::vector<IGraficDoc*> documents;
    std::vector<CObjectWithProperties*> shown;
};

// A document that lists its objects and records the removals asked of it.
class ListingDoc : public FakeDoc
{
public:
    std::vector<CObiectGrafic*> GetObjects() override { return objects; }
    // Just the request is noted and objects stays as it is, so a test can still look at the boxes
    // afterwards.
    void DeleteSymbolsOf(QLMKERNELID id) override { deleted.push_back(id); }
    std::vector<QLMKERNELID> deleted;
};

// Sets up a project with the modules BasicTypes, Shop and Desk and two diagrams, doc showing Shop
// and other showing Desk. Template makes the kernel's class; AddTemplateBox and AddInstanceBox put
// a box for an entity on a diagram and enter it in application.symbols under the entity's id.
// Derivation lines are made in the tests themselves, and two tests enter them in
// application.symbols by hand.
class TemplateSymbolTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        SetDiagramShell(&templateShell);
        templateShell.archiveDocument = &doc;
        kernel = MakeKernelWithNewProject(&application);
        const QLMKERNELID basicId = kernel->AddTopModule(0);
        auto* basic = dynamic_cast<QLMBasicModule*>(kernel->GetEntity(basicId));
        basic->SetName("BasicTypes");
        auto* undefined = new QLMSimpleClass("Undefined", "", basic);
        basic->AddClass(undefined);
        // This class is built by hand and not by kernel->AddClass, so it is added to its module
        // and made known to the project in separate steps. Its name returns in the text
        // Stack[Undefined] that a box shows further down.
        kernel->GetProject()->RegisterEntity(undefined);
        shopId = kernel->AddTopModule(0);
        dynamic_cast<QLMModule*>(kernel->GetEntity(shopId))->Rename("Shop");
        deskId = kernel->AddTopModule(0);
        dynamic_cast<QLMModule*>(kernel->GetEntity(deskId))->Rename("Desk");
        GraphicsOptions::SetRedimensionClasses(FALSE);
        doc.diagramEntity = shopId;
        other.diagramEntity = deskId;
    }
    void TearDown() override
    {
        // Left to the fixture's destructor, the kernel would go only after the base TearDown; here
        // it goes while the base's set-up still stands.
        kernel.reset();
        GraphicsTest::TearDown();
    }
    QLMTemplateClass* Template(const char* name, std::vector<const char*> formals)
    {
        // Kind 1 yields a template class here; plain classes further down are made with 0.
        auto* generic = dynamic_cast<QLMTemplateClass*>(kernel->GetEntity(kernel->AddClass(shopId, 1, name)));
        // Without constructors and destructor the box has no member lines, so its size depends on
        // the title and the parameters.
        generic->GetConstructors().RemoveAll();
        generic->SetDestructor(nullptr);
        for (const char* formal : formals)
            generic->CreateNamedFormalArgument(formal, 0, "", "");
        return generic;
    }
    COMTTemplateClass* AddTemplateBox(QLMTemplateClass* generic, int x, int y)
    {
        auto* box = new COMTTemplateClass;
        box->SetEntityId(generic->GetId());
        doc.AddObject(box);
        // Place measures the box, so the entity and the document, which supply its texts and
        // fonts, have to be set by now.
        box->Place(x, y);
        application.symbols[generic->GetId()] = box;
        return box;
    }
    COMTInstantiatedClass* AddInstanceBox(IGraficDoc& document, QLMKERNELID id, int x, int y, BOOL principal = TRUE)
    {
        auto* box = new COMTInstantiatedClass;
        box->SetPrincipal(principal);
        box->SetEntityId(id);
        document.AddObject(box);
        box->Place(x, y);
        // The first box of an entity stays the registered one; a further box on another diagram
        // does not displace it. A box with id 0 is entered under 0 in the same way.
        if (application.symbols.count(id) == 0)
            application.symbols[id] = box;
        return box;
    }

    ListingDoc doc;
    ListingDoc other;
    TemplateShell templateShell;
    RecordingApplication application;
    std::unique_ptr<QLMKernelInterface> kernel;
    QLMKERNELID shopId = 0;
    QLMKERNELID deskId = 0;
};

TEST_F(TemplateSymbolTest, TheParameterBoxReaches13UnitsIntoTheUpperRightCorner)
{
    COMTTemplateClass* box = AddTemplateBox(Template("Stack", {"T"}), 100, -100);
    const CRect bounds = box->GetRect();
    const CRect parameters = box->GetParameterBox();
    // 26 is twice the 13 units of overlap, so at least half of the width stands out beyond the
    // class.
    EXPECT_GE(parameters.Width(), 26);
    EXPECT_EQ(box->GetParameterText(), CString("T"));
    // Handle 3 lies on the class's right edge and handle 7 on its upper edge, which is CRect's
    // bottom because y grows upward.
    EXPECT_EQ(parameters.left, box->GetHandlePoint(3).x - 13);
    EXPECT_EQ(parameters.top, box->GetHandlePoint(7).y - 13);
    // The box's rectangle and hit test take the parameter box in.
    EXPECT_EQ(bounds.right, parameters.right);
    EXPECT_EQ(bounds.bottom, parameters.bottom);
    EXPECT_TRUE(box->HitTest(parameters.right, parameters.bottom));
    // The right and bottom edges still count as hits, unlike in CRect::PtInRect; one unit further
    // is outside.
    EXPECT_FALSE(box->HitTest(parameters.right + 1, parameters.bottom));
    EXPECT_EQ(box->GetCursorId(), 1335u);
    EXPECT_EQ(COMTTemplateClass(TRUE).GetCursorId(), 1333u);
    EXPECT_EQ(COMTTemplateClass(TRUE).GetName(), CString("InstantiatedClass"));
    EXPECT_EQ(COMTTemplateClass(FALSE).GetName(), CString("TemplateClass"));

    // Without entity the fallback text is measured; an empty one as "a".
    COMTTemplateClass loose;
    loose.Place(0, -100);
    EXPECT_EQ(loose.GetParameterBox().Width(), 26);
    loose.SetFallbackParameters("KeyType,ValueType,Allocator");
    loose.Place(0, -100);
    EXPECT_GT(loose.GetParameterBox().Width(), 60);
}

TEST_F(TemplateSymbolTest, HandlesFollowTheParameterBoxAndResizingDragsItAlong)
{
    COMTTemplateClass* box = AddTemplateBox(Template("Stack", {"T"}), 100, -100);
    const CRect parameters = box->GetParameterBox();
    // The qualified call gives the class rectangle alone, without the parameter box that GetRect
    // takes in.
    const CRect cls = box->COMTClass::GetRect();
    // Handles 5, 9 and 10 sit on the parameter box. Its left is cls.right - 13 and its top
    // cls.bottom - 13, so 9 is its left bottom corner and 10 its right top one; the class corner
    // under the box has no handle in this table.
    const struct
    {
        int n;
        CPoint at;
    } handles[] = {
        {1, CPoint(cls.left, cls.top)},
        {3, CPoint(cls.right, cls.top)},
        {5, CPoint(parameters.right, parameters.bottom)},
        {7, CPoint(cls.left, cls.bottom)},
        {9, CPoint(cls.right - 13, cls.bottom + parameters.Height() - 13)},
        {10, CPoint(cls.right + parameters.Width() - 13, cls.bottom - 13)},
    };
    for (const auto& h : handles)
        EXPECT_EQ(box->GetHandlePoint(h.n), h.at) << h.n;

    // The class's upper right corner moves out by (20, 10): the parameter
    // box goes with it and keeps its size.
    RecordingDC recording;
    box->OnButtonDown(&view, &recording.dc, 0, cls.right, cls.bottom);
    // The deltas are old position minus new one: -20 and -10 move the corner 20 to the right and
    // 10 up.
    box->ResizeByHandle(5, -20, -10);
    const CRect moved = box->GetParameterBox();
    EXPECT_EQ(moved.Size(), parameters.Size());
    EXPECT_EQ(moved.left, cls.right + 20 - 13);
    EXPECT_EQ(moved.top, cls.bottom + 10 - 13);

    // Moving and copying the geometry take the parameter box along.
    box->MoveBy(5, -5);
    EXPECT_EQ(box->GetParameterBox(), CRect(moved.left + 5, moved.top - 5, moved.right + 5, moved.bottom - 5));
    COMTTemplateClass copy;
    // The copy has no entity and no document, so its parameter box can come just from the source,
    // not from measuring.
    copy.CopyGeometry(box);
    EXPECT_EQ(copy.GetParameterBox(), box->GetParameterBox());
}

TEST_F(TemplateSymbolTest, TheTenHandlesDrawnTwiceLeaveTheImageAsItWas)
{
    ImageDC image(300, 300);
    // In this mode y grows upward, so the box's negative coordinates fall inside the image.
    image.dc.SetMapMode(MM_LOENGLISH);
    COMTTemplateClass* box = AddTemplateBox(Template("Stack", {"T", "N"}), 120, -150);
    box->Draw(&image.dc, TRUE);
    // A deep copy; without it later drawing into the same pixels could change the picture kept for
    // comparison.
    const QImage before = image.Image().copy();
    box->DrawHandles(&image.dc);
    // Guards the comparison below, which handles that draw nothing would also pass.
    EXPECT_NE(image.Image(), before);
    box->DrawHandles(&image.dc);
    EXPECT_EQ(image.Image(), before);

    COMTInstantiatedClass* instance = AddInstanceBox(doc, 0, 60, -60);
    instance->Draw(&image.dc, TRUE);
    const QImage withInstance = image.Image().copy();
    instance->DrawHandles(&image.dc);
    instance->DrawHandles(&image.dc);
    EXPECT_EQ(image.Image(), withInstance);
}

TEST_F(TemplateSymbolTest, ClickingTheParameterBoxShowsTheParameterAndSelectsNothing)
{
    QLMTemplateClass* generic = Template("Map", {"Key", "Value"});
    COMTTemplateClass* box = AddTemplateBox(generic, 100, -100);
    const CRect parameters = box->GetParameterBox();
    const int y = parameters.CenterPoint().y;
    // Two units inside the left edge is over Key, two inside the right edge over Value; the answer
    // 0 means there is nothing to select.
    EXPECT_EQ(box->GetEntityAt(parameters.left + 2, y), 0u);
    EXPECT_EQ(box->GetEntityAt(parameters.right - 2, y), 0u);
    // GetEntityAt has this effect besides its answer: the two queries above each sent one
    // parameter to the properties window.
    ASSERT_EQ(templateShell.shown.size(), 2u);
    EXPECT_EQ(templateShell.shown[0], generic->GetFormalArguments()[0]);
    EXPECT_EQ(templateShell.shown[1], generic->GetFormalArguments()[1]);
    // Outside it the class rule holds.
    EXPECT_EQ(box->GetEntityAt(box->GetCenter().x, box->GetCenter().y - 20), generic->GetId());
}

TEST_F(TemplateSymbolTest, TheParameterIndexUnderAnOffset)
{
    ClassMeasure measure;
    ASSERT_TRUE(measure.SelectFont(ArialFont(-10)));
    CStringArray labels;
    labels.Add("K");
    labels.Add("Value");
    // The offsets are the drawing context's own, at one to one.
    const int first = int(measure.GetDC()->GetTextExtent("K,").cx);
    EXPECT_EQ(COMTTemplateClass::ParameterIndexAt(measure.GetDC(), labels, 0), 0);
    // The comma is measured with its parameter: an offset equal to the width of "K," still means
    // index 0, one unit more means 1.
    EXPECT_EQ(COMTTemplateClass::ParameterIndexAt(measure.GetDC(), labels, first), 0);
    EXPECT_EQ(COMTTemplateClass::ParameterIndexAt(measure.GetDC(), labels, first + 1), 1);
    // Beyond the end the last parameter answers; -1 is kept for an empty list.
    EXPECT_EQ(COMTTemplateClass::ParameterIndexAt(measure.GetDC(), labels, 10000), 1);
    EXPECT_EQ(COMTTemplateClass::ParameterIndexAt(measure.GetDC(), CStringArray(), 5), -1);
}

TEST_F(TemplateSymbolTest, AnInstantiatedTemplateDrawsItsParametersWithoutTheDottedBox)
{
    for (BOOL instantiated : {FALSE, TRUE})
    {
        COMTTemplateClass box(instantiated);
        box.SetFallbackParameters("T");
        box.Place(100, -100);
        RecordingDC recording(true);
        box.Draw(&recording.dc, TRUE);
        int dotted = 0;
        for (const GdiRecord& r : recording.device.Find("rectangle"))
            dotted += r.penStyle == PS_DOT ? 1 : 0;
        // The dotted frame belongs to the template itself; an instantiated one keeps just the
        // text.
        EXPECT_EQ(dotted, instantiated ? 0 : 1);
        bool parameterText = false;
        for (const GdiRecord& r : recording.device.Find("text"))
            parameterText = parameterText || r.text == "T";
        EXPECT_TRUE(parameterText);
    }
}

TEST_F(TemplateSymbolTest, TheParametersKeepClearOfTheTitleWhateverTheNames)
{
    // Boxes without members, as the import shows them: the title sets the width.
    struct Row
    {
        const char* name;
        std::vector<const char*> formals;
    };
    const Row rows[] = {
        {"QAtomicInteger", {"Unknown2", "Unknown3"}},
        {"QStringBuilder", {"Unknown1"}},
        {"Pair", {"K", "V"}},
        {"A", {"T"}},
        {"AVeryLongTemplateClassNameIndeed", {"T"}},
        {"Map", {"KeyType", "ValueType", "Compare", "Allocator"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        COMTTemplateClass* box = AddTemplateBox(Template(row.name, row.formals), 300, -200);
        RecordingDC recording(true);
        box->Draw(&recording.dc, TRUE);
        const std::vector<GdiRecord> texts = recording.device.Find("text");
        ASSERT_EQ(texts.size(), 2u);
        CRect common;
        EXPECT_FALSE(common.IntersectRect(&texts[0].rect, &texts[1].rect))
            << texts[0].text << " and " << texts[1].text << " overlap";
        // The box stays centred on its point.
        EXPECT_LE(std::abs(box->GetCenter().x - 300), 1);
    }
}

TEST_F(TemplateSymbolTest, AnInstantiatedBoxIs66By24AndNamesAForeignModule)
{
    COMTInstantiatedClass loose;
    EXPECT_EQ(loose.GetName(), CString("InstClass<Type>"));
    EXPECT_EQ(loose.GetCursorId(), 1333u);
    loose.SetName("A");
    loose.Place(100, -100);
    // 33 units to either side of x = 100 and 12 to either side of y = -100.
    EXPECT_EQ(loose.GetRect(), CRect(67, -112, 133, -88));

    QLMTemplateClass* generic = Template("Stack", {"T"});
    // first is the id of the new class, second that of its derivation from the template.
    const QLMIdTuple made = kernel->InstantiateTemplate(shopId, generic->GetId());
    ASSERT_NE(made.first, 0u);
    COMTInstantiatedClass* principal = AddInstanceBox(doc, made.first, 100, -100);
    const int height = principal->GetRect().Height();
    EXPECT_EQ(height, 24);

    // A second box on another module's diagram names the class's module.
    COMTInstantiatedClass* foreign = AddInstanceBox(other, made.first, 100, -100, FALSE);
    // Not principal and on Desk's diagram while the class belongs to Shop: the extra height is the
    // module line.
    EXPECT_GT(foreign->GetRect().Height(), height);
    RecordingDC recording(true);
    foreign->Draw(&recording.dc, TRUE);
    std::vector<std::string> texts;
    for (const GdiRecord& r : recording.device.Find("text"))
        texts.push_back(r.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Stack[Undefined]", "(from Shop)"}));
    // On its own module's diagram it has no module line.
    COMTInstantiatedClass* home = AddInstanceBox(doc, made.first, 300, -100, FALSE);
    EXPECT_EQ(home->GetRect().Height(), height);
}

TEST_F(TemplateSymbolTest, MakingABoxPrincipalTakesTheFlagFromTheOthersAndMovesTheClass)
{
    QLMTemplateClass* generic = Template("Stack", {"T"});
    const QLMIdTuple made = kernel->InstantiateTemplate(shopId, generic->GetId());
    COMTInstantiatedClass* first = AddInstanceBox(doc, made.first, 100, -100);
    COMTInstantiatedClass* second = AddInstanceBox(other, made.first, 100, -100, FALSE);
    // MakePrincipal has to reach the class's box in another document, so the shell must list both
    // as open before the call.
    templateShell.documents = {&doc, &other};
    second->MakePrincipal();
    EXPECT_FALSE(first->IsPrincipal());
    EXPECT_TRUE(second->IsPrincipal());
    // Losing the flag changes doc's contents, so doc is marked and its views are refreshed; the
    // call leaves other's mark alone.
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.calls.back(), "UpdateAllViews 0");
    EXPECT_FALSE(other.modified);
}

TEST_F(TemplateSymbolTest, DeletingAPrincipalBoxTakesItsDerivationsAndOtherSymbols)
{
    QLMTemplateClass* generic = Template("Stack", {"T"});
    COMTTemplateClass* templateBox = AddTemplateBox(generic, 100, -100);
    const QLMIdTuple made = kernel->InstantiateTemplate(shopId, generic->GetId());
    COMTInstantiatedClass* principal = AddInstanceBox(doc, made.first, 300, -100);
    auto* line = new COMTDerivation;
    line->SetEntityId(made.second);
    doc.AddObject(line);
    COMTInstantiatedClass* unrelated = AddInstanceBox(doc, 0, 500, -100);
    // The instantiated box also answers for its derivation's id, the template at the other end
    // does not.
    EXPECT_TRUE(principal->Shows(made.second));
    EXPECT_FALSE(templateBox->Shows(made.second));
    templateShell.documents = {&doc, &other};

    principal->Select();
    EXPECT_TRUE(principal->PrepareToDelete());
    // On its own diagram the derivation is taken along by selecting it; the other open document is
    // asked by id to drop its symbols of the class.
    EXPECT_TRUE(line->IsSelected());
    EXPECT_FALSE(unrelated->IsSelected());
    EXPECT_FALSE(templateBox->IsSelected());
    EXPECT_EQ(other.deleted, std::vector<QLMKERNELID>{made.first});
    EXPECT_TRUE(other.modified);
    // The box's own document gets no such request, since its objects go with the selection.
    EXPECT_TRUE(doc.deleted.empty());
}

TEST_F(TemplateSymbolTest, HidingATemplateHidesItsInstantiationsAndShowingOneShowsTheTemplate)
{
    QLMTemplateClass* generic = Template("Stack", {"T"});
    COMTTemplateClass* templateBox = AddTemplateBox(generic, 100, -100);
    const QLMIdTuple here = kernel->InstantiateTemplate(shopId, generic->GetId());
    // Same template, but instantiated in Desk, so hiding the template in Shop must not reach it.
    const QLMIdTuple there = kernel->InstantiateTemplate(deskId, generic->GetId());
    COMTInstantiatedClass* near = AddInstanceBox(doc, here.first, 300, -100);
    COMTInstantiatedClass* far = AddInstanceBox(other, there.first, 300, -100);
    auto* line = new COMTDerivation;
    line->SetEntityId(here.second);
    doc.AddObject(line);
    // AddInstanceBox registers its box alone, so the line is entered by hand.
    application.symbols[here.second] = line;

    templateBox->Show(FALSE, TRUE);
    EXPECT_FALSE(templateBox->IsVisible());
    EXPECT_FALSE(near->IsVisible());
    EXPECT_TRUE(far->IsVisible()); // another module's
    EXPECT_FALSE(line->IsVisible());

    near->Show(TRUE, TRUE);
    EXPECT_TRUE(near->IsVisible());
    EXPECT_TRUE(line->IsVisible());
    EXPECT_TRUE(templateBox->IsVisible());
}

TEST_F(TemplateSymbolTest, ADerivationLineShowsAndHidesTheInstantiatedBoxWithIt)
{
    QLMTemplateClass* generic = Template("Queue", {"T"});
    COMTTemplateClass* templateBox = AddTemplateBox(generic, 100, -100);
    const QLMIdTuple made = kernel->InstantiateTemplate(shopId, generic->GetId());
    COMTInstantiatedClass* box = AddInstanceBox(doc, made.first, 300, -100);
    auto* line = new COMTDerivation;
    line->SetEntityId(made.second);
    doc.AddObject(line);
    application.symbols[made.second] = line;
    struct Case
    {
        const char* what;
        BOOL boxBefore;
        BOOL shown;
        BOOL boxAfter;
    };
    const Case cases[] = {
        {"hiding with the box shown", TRUE, FALSE, FALSE},
        {"hiding with the box hidden", FALSE, FALSE, FALSE},
        {"showing with the box hidden", FALSE, TRUE, TRUE},
        {"showing with the box shown", TRUE, TRUE, TRUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        box->SetVisible(c.boxBefore);
        // The line starts in the opposite state, so Show has a change to make in each case.
        // SetVisible prepares the state and Show is the call being tried.
        line->SetVisible(!c.shown);
        // Selected beforehand, so that the check below proves that Show drops the selection both
        // ways.
        line->Select();
        line->Show(c.shown, TRUE);
        EXPECT_EQ(line->IsVisible(), c.shown);
        EXPECT_FALSE(line->IsSelected());
        EXPECT_EQ(box->IsVisible(), c.boxAfter);
        // Hiding acts toward the instantiated class alone. templateBox is not reset between the
        // cases, so a lost box would show up in later ones too.
        EXPECT_TRUE(templateBox->IsVisible()) << "the template keeps its box";
    }
}

TEST_F(TemplateSymbolTest, BaseTypesAndCompositeStatesThroughTheFacade)
{
    const QLMKERNELID base = kernel->AddClass(shopId, 0, "Base");
    const QLMKERNELID mixin = kernel->AddClass(shopId, 0, "Mixin");
    const QLMKERNELID derived = kernel->AddClass(shopId, 0, "Derived");
    kernel->AddInheritance(derived, base);
    kernel->AddInheritance(derived, mixin);
    QLMTemplateClass* generic = Template("Stack", {"T"});
    const QLMIdTuple made = kernel->InstantiateTemplate(shopId, generic->GetId());
    const struct
    {
        QLMKERNELID id;
        // Two inheritances count as two. An instantiated class counts 0, so its derivation from
        // the template is no base type; ids of a derivation, a module or nothing give 0 as well.
        int count;
    } rows[] = {{derived, 2}, {base, 0}, {made.first, 0}, {made.second, 0}, {shopId, 0}, {0, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(kernel->GetBaseTypeCount(row.id), row.count) << row.id;
    EXPECT_FALSE(AddInstanceBox(doc, made.first, 0, -100)->HasBaseTypes());
    EXPECT_EQ(kernel->IsCompositeState(derived), 0);
}

TEST_F(TemplateSymbolTest, RecordsByHandAndRoundTrips)
{
    // A template box at schema 1: its parameter box and flag, the class
    // fields of schema 1, the base record, no children, no lines.
    Bytes b;
    b.newClass(1, "COMTTemplateClass");
    // The parameter box is stored left, top, right, bottom, followed by the instantiated flag as a
    // 32-bit value.
    b.u32(117).u32(LONG(-98)).u32(150).u32(LONG(-76)).u32(1);
    b.u16(16).u16(21).u16(1);
    // Here the order is top, left, bottom, right: -115, 70, -85, 130 is read as CRect(70, -115,
    // 130, -85).
    b.u32(LONG(-115)).u32(70).u32(LONG(-85)).u32(130).u32(1).null().null().u32(0);
    b.u16(0).u16(0);
    bool usedUp = false;
    COMTTemplateClass* read = Load<COMTTemplateClass>(b.data, &usedUp);
    ASSERT_NE(read, nullptr);
    // Equal fields are not enough: bytes left over would shift whatever follows in the archive.
    EXPECT_TRUE(usedUp);
    EXPECT_EQ(read->GetParameterBox(), CRect(117, -98, 150, -76));
    EXPECT_TRUE(read->IsInstantiated());
    EXPECT_EQ(read->COMTClass::GetRect(), CRect(70, -115, 130, -85));
    EXPECT_EQ(read->GetNameOffset(), 16);

    // An instantiated box: the principal flag as a WORD, then the node.
    Bytes i;
    i.newClass(1, "COMTInstantiatedClass").u16(0);
    i.u32(LONG(-112)).u32(67).u32(LONG(-88)).u32(133).u32(1).null().null().u32(0);
    i.u16(0).u16(0);
    COMTInstantiatedClass* instance = Load<COMTInstantiatedClass>(i.data, &usedUp);
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(usedUp);
    EXPECT_FALSE(instance->IsPrincipal());
    EXPECT_EQ(instance->GetRect(), CRect(67, -112, 133, -88));

    // Every field survives a round trip byte for byte.
    COMTTemplateClass* box = AddTemplateBox(Template("Stack", {"T"}), 100, -100);
    const std::vector<BYTE> bytes = Store(box);
    COMTTemplateClass* again = Load<COMTTemplateClass>(bytes);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetParameterBox(), box->GetParameterBox());
    // Comparing the stored bytes also covers fields that are not read back one by one here.
    EXPECT_EQ(Store(again), bytes);
    COMTInstantiatedClass* principal = AddInstanceBox(doc, 0, 100, -100);
    const std::vector<BYTE> instanceBytes = Store(principal);
    COMTInstantiatedClass* instanceAgain = Load<COMTInstantiatedClass>(instanceBytes);
    ASSERT_NE(instanceAgain, nullptr);
    // TRUE this time, against the 0 in the record made by hand.
    EXPECT_TRUE(instanceAgain->IsPrincipal());
    EXPECT_EQ(Store(instanceAgain), instanceBytes);

    // A newer schema is refused.
    Bytes newer;
    newer.newClass(38, "COMTTemplateClass").u32(0).u32(0).u32(0).u32(0).u32(0).u16(16).u16(21).u16(1);
    EXPECT_EQ(Load<COMTTemplateClass>(newer.data), nullptr);
}

} // namespace
