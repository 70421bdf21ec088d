// The class box: layout from the model, compartments, hit tests, members
// under a point, the reference forms, drawing on a recording device and the
// archive record.

#include "GraphicsFakes.h"

#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/Stereotype.h"
#include "tests/framework/gdi/GdiTestSupport.h"

namespace
{

// Gives left, top, right and bottom as one string, so that a failed comparison prints all four
// numbers.
std::string Text(const CRect& r)
{
    return std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom);
}

// Builds a project with the basic types and two modules, Bank and Desk. Having two lets a test
// show a class of Bank in its own module's diagram or in a foreign one, by setting
// doc.diagramEntity before a box is added.
class ClassSymbolTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        kernel = MakeKernelWithNewProject(&application);
        const QLMKERNELID basicId = kernel->AddTopModule(0);
        auto* basic = dynamic_cast<QLMBasicModule*>(kernel->GetEntity(basicId));
        basic->SetName("BasicTypes");
        auto* undefined = new QLMSimpleClass("Undefined", "", basic);
        basic->AddClass(undefined);
        kernel->GetProject()->RegisterEntity(undefined);
        // The typed members made below name their type by the text "float", so a class of that
        // name is registered before any of them.
        auto* real = new QLMSimpleClass("float", "", basic);
        basic->AddClass(real);
        kernel->GetProject()->RegisterEntity(real);
        moduleId = kernel->AddTopModule(0);
        dynamic_cast<QLMModule*>(kernel->GetEntity(moduleId))->Rename("Bank");
        otherModuleId = kernel->AddTopModule(0);
        dynamic_cast<QLMModule*>(kernel->GetEntity(otherModuleId))->Rename("Desk");
        // The option is static and some tests turn it on, so each test starts from off, where a
        // box takes its size from its contents.
        GraphicsOptions::SetRedimensionClasses(FALSE);
    }
    void TearDown() override
    {
        kernel.reset();
        GraphicsTest::TearDown();
    }
    // Gives null when the id is not a class. The callers use the result at once, so they must pass
    // the id of an existing class.
    QLMClass* Class(QLMKERNELID id) { return dynamic_cast<QLMClass*>(kernel->GetEntity(id)); }
    // "InterestBearingAccount" with three attributes and two methods.
    QLMKERNELID MakeAccount()
    {
        const QLMKERNELID id = kernel->AddClass(moduleId, 0, "InterestBearingAccount");
        // With the constructors and the destructor gone, the method compartment holds exactly the
        // two methods added below. The expected heights and line positions in the tests count on
        // that.
        Class(id)->GetConstructors().RemoveAll();
        Class(id)->SetDestructor(nullptr);
        balanceId = kernel->AddAttributeTyped("balance", "float", id);
        kernel->AddAttributeTyped("rate", "float", id);
        kernel->AddAttributeTyped("owner", "float", id);
        depositId = kernel->AddMethodTyped("add", "float", id);
        // This makes the first method's line "add(sum:float) : float", which lets a hit on the
        // parameter be told from a hit on the method's name.
        amountId = kernel->AddParameterTyped("sum", "float", depositId);
        kernel->AddMethodTyped("close", "float", id);
        return id;
    }
    COMTClass* AddBox(QLMKERNELID id, int x, int y, BOOL own = TRUE)
    {
        auto* box = new COMTClass; // the reclaimer's
        box->SetOwn(own);
        box->SetEntityId(id);
        doc.AddObject(box);
        // Placing comes last because it lays the box out around (x, y), and the form of a
        // reference depends on the entity and on the document's diagram.
        box->Place(x, y);
        return box;
    }

    RecordingApplication application;
    std::unique_ptr<QLMKernelInterface> kernel;
    QLMKERNELID moduleId = 0;
    QLMKERNELID otherModuleId = 0;
    QLMKERNELID balanceId = 0;
    QLMKERNELID depositId = 0;
    QLMKERNELID amountId = 0;
};

TEST_F(ClassSymbolTest, ABoxFitsItsNameAndMembers)
{
    const QLMKERNELID type1 = kernel->AddClass(moduleId, 0, "Type1");
    Class(type1)->GetConstructors().RemoveAll();
    Class(type1)->SetDestructor(nullptr);
    COMTClass* small = AddBox(type1, 100, -100);
    // The name needs less than the minimum width, so the box is 60 wide, from 70 to 130, centred
    // on the given x of 100.
    EXPECT_EQ(Text(small->GetRect()), "70, -115, 130, -85");
    EXPECT_EQ(small->GetNameOffset(), 16);
    EXPECT_EQ(small->GetAttributesOffset(), 21);
    EXPECT_EQ(small->GetMembersExtent(TRUE), CSize(10, 6));

    COMTClass* account = AddBox(MakeAccount(), 200, -150);
    // Here y grows upward, so -109 is the visible upper edge and -191 the lower one. The name's 16
    // units and the lower height of 66 make up the 82 units between them.
    EXPECT_EQ(Text(account->GetRect()), "126, -191, 274, -109");
    EXPECT_EQ(account->GetNameOffset(), 16);
    // Counted from the upper edge, 54 puts the line between attributes and methods at -163. That
    // leaves 38 units for three attribute lines and 28 for two method lines.
    EXPECT_EQ(account->GetAttributesOffset(), 54);
    EXPECT_EQ(account->GetAttributeLineHeight(), 13);
    EXPECT_EQ(account->GetMethodLineHeight(), 13);
    EXPECT_EQ(account->GetLowerHeight(), 66.0f);
    EXPECT_EQ(account->GetSeparatorCopy(), 54.0f);

    // Hidden groups: the compartment keeps its empty height.
    CClassGraphicalInfo* info = account->GetClassInfo();
    // All three access groups have to be off before the compartment counts as hidden. TRUE asks
    // for the attributes' extent and FALSE for the methods'.
    info->SetPublicAttributes(0);
    info->SetProtectedAttributes(0);
    info->SetPrivateAttributes(0);
    EXPECT_EQ(account->GetMembersExtent(TRUE), CSize(0, 13));
    info->SetPublicMethods(0);
    info->SetProtectedMethods(0);
    info->SetPrivateMethods(0);
    EXPECT_EQ(account->GetMembersExtent(FALSE), CSize(0, 10));
}

TEST_F(ClassSymbolTest, AnEmptyNameIsMeasuredAsAndTheBoxIsAtLeast60Wide)
{
    // These boxes have neither a document nor an entity, so their size can come only from the name
    // set on the box itself.
    COMTClass box;
    box.SetName("");
    box.Place(0, -100);
    COMTClass named;
    named.SetName("a");
    named.Place(0, -100);
    EXPECT_EQ(box.GetRect(), named.GetRect());
    EXPECT_GE(box.GetRect().Width(), 60);
}

TEST_F(ClassSymbolTest, WithRedimensionOnALargerBoxIsKeptUntilFittedToItsContents)
{
    GraphicsOptions::SetRedimensionClasses(TRUE);
    COMTClass* box = AddBox(MakeAccount(), 200, -150);
    const CRect fitted = box->GetRect();
    // The centre of this rectangle is (250, -175), exactly where the box is placed next. A kept
    // size therefore gives back the same four numbers, and any refit would show.
    box->SetRect(100, -300, 400, -50);
    box->Place(250, -175);
    EXPECT_EQ(box->GetRect(), CRect(100, -300, 400, -50));
    box->FitToContents();
    EXPECT_EQ(box->GetRect().Width(), fitted.Width());
    EXPECT_EQ(box->GetRect().Height(), fitted.Height());
    // Fitting shrinks the box around its centre, so lines of sight to its neighbours on the
    // diagram do not shift.
    EXPECT_EQ(box->GetCenter(), CPoint(250, -175));
    // FitToContents does nothing while the option is off.
    GraphicsOptions::SetRedimensionClasses(FALSE);
    box->SetRect(100, -300, 400, -50);
    box->FitToContents();
    EXPECT_EQ(box->GetRect(), CRect(100, -300, 400, -50));
}

TEST_F(ClassSymbolTest, ResizingKeepsTheNameCompartmentAndAWidthOf15)
{
    COMTClass* box = AddBox(MakeAccount(), 200, -150); // (130, -191, 270, -109)
    box->ResizeByHandle(2, 0, -70); // lower edge up into the name
    // Moving the lower edge 70 units up from -191 would put it at -121, inside the name's 16 units
    // below -109. It stops at -125, where the name compartment ends.
    EXPECT_EQ(box->GetRect().top, -109 - 16);
    EXPECT_EQ(box->GetDragRect(), box->GetRect());
    box->ResizeByHandle(4, 200, 0); // right edge far left: the base refuses, 15 holds
    EXPECT_GE(box->GetRect().Width(), 15);
    box->SetRect(0, -100, 10, 0);
    box->ResizeByHandle(4, 0, 0);
    // The rectangle was set to a width of 10 directly. Even a resize by nothing brings it to the
    // least width, moving the right edge and not the left.
    EXPECT_EQ(box->GetRect().right, 15);

    struct Row
    {
        int handle;
        int cursor;
    };
    // Opposite handles, four apart, share a cursor: 1 and 5 give 3, 2 and 6 give 2, 3 and 7 give
    // 4, 4 and 8 give 1.
    for (const Row& row : {Row{1, 3}, Row{2, 2}, Row{3, 4}, Row{4, 1}, Row{5, 3}, Row{6, 2}, Row{7, 4}, Row{8, 1}})
    {
        const CPoint p = box->GetHandlePoint(row.handle);
        // The squares lie outside the bounds, toward the handle's side.
        int found = 0;
        // Searches the 9 by 9 points around the handle until one belongs to it, then asks for the
        // cursor there. If no point is hit, found stays 0 and the comparison fails.
        for (int dx = -4; dx <= 4 && found == 0; ++dx)
            for (int dy = -4; dy <= 4 && found == 0; ++dy)
                if (box->HitTestHandle(p.x + dx, p.y + dy) == row.handle)
                    found = box->HitTestSizeHandle(p.x + dx, p.y + dy);
        EXPECT_EQ(found, row.cursor) << row.handle;
    }
    EXPECT_EQ(box->HitTestSizeHandle(box->GetCenter().x, box->GetCenter().y), 0);
}

TEST_F(ClassSymbolTest, PartsAndMembersUnderAPoint)
{
    const QLMKERNELID id = MakeAccount();
    COMTClass* box = AddBox(id, 200, -150); // (126, -191, 274, -109), offsets 16 and 54
    struct Row
    {
        int x, y, part;
    };
    // The limits are met from both sides. Past the 5-unit margin x counts up to 269 and not at
    // 270; going down, the name ends at -125 and the attributes at -163, so -126 is part 2 and
    // -164 part 3.
    for (const Row& row : {Row{130, -150, 0}, Row{200, -115, 1}, Row{200, -126, 2}, Row{200, -164, 3},
                           Row{200, -185, 3}, Row{269, -150, 2}, Row{270, -150, 0}, Row{200, -196, 0}})
        EXPECT_EQ(box->HitTestPart(row.x, row.y), row.part) << row.x << ", " << row.y;

    EXPECT_EQ(box->GetEntityAt(200, -115), id);       // name
    EXPECT_EQ(box->GetEntityAt(200, -127), balanceId); // first attribute line
    EXPECT_EQ(box->GetEntityAt(130, -150), id);        // the 5-unit margin
    EXPECT_EQ(box->GetEntityAt(140, -165), depositId); // the method's name
    // The parameter's text: "add(sum:float) : float".
    EXPECT_EQ(box->GetEntityAt(190, -165), amountId);
    // Method lines start at -163 and are 13 high, so the second begins at -176. Both -177 and -185
    // fall on it.
    EXPECT_EQ(box->GetEntityAt(200, -185), box->GetEntityAt(200, -177)); // the second method
    EXPECT_NE(box->GetEntityAt(200, -185), depositId);
    // Below the last method line: the class's answer for an index past the list.
    box->SetRect(130, -250, 270, -109);
    EXPECT_EQ(box->GetEntityAt(200, -200), id);

    EXPECT_TRUE(box->Shows(id));
    EXPECT_TRUE(box->Shows(balanceId));
    EXPECT_TRUE(box->Shows(depositId));
    // A parameter can be found under a point, as above, yet does not count as shown: Shows goes as
    // far as attributes and methods.
    EXPECT_FALSE(box->Shows(amountId));
    EXPECT_FALSE(box->Shows(moduleId));
}

TEST_F(ClassSymbolTest, ReferencesAreNameOnlyInTheirOwnModuleAndQualifiedElsewhere)
{
    const QLMKERNELID id = MakeAccount();
    doc.diagramEntity = moduleId;
    COMTClass* own = AddBox(id, 200, -150);
    COMTClass* nameOnly = AddBox(id, 200, -150, FALSE);
    EXPECT_LT(nameOnly->GetRect().Height(), own->GetRect().Height());
    // The name-only form has its own name offset, 14 where a box with compartments has 16.
    EXPECT_EQ(nameOnly->GetNameOffset(), 14);

    RecordingDC recording(true);
    nameOnly->Draw(&recording.dc, TRUE);
    std::vector<GdiRecord> texts = recording.device.Find("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "InterestBearingAccount");
    EXPECT_TRUE(recording.device.Find("polyline").empty()); // no separators

    // Changed before the next box is added, because the layout made on placing depends on whether
    // the diagram's module is the class's own.
    doc.diagramEntity = otherModuleId;
    COMTClass* qualified = AddBox(id, 200, -150, FALSE);
    EXPECT_EQ(qualified->GetRect().Height(), own->GetRect().Height());
    // The members are the same, so the height does not change. Only the name grows, by the
    // "Bank::" in front of it.
    EXPECT_GT(qualified->GetRect().Width(), own->GetRect().Width());
    // The device goes on collecting records, so it is cleared to keep the first drawing out of the
    // counts for the second.
    recording.device.Clear();
    qualified->Draw(&recording.dc, TRUE);
    texts = recording.device.Find("text");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0].text, "Bank::InterestBearingAccount");
    EXPECT_EQ(recording.device.Find("polyline").size(), 2u);
    // The tooltip of a reference names the class with its owners.
    const CString tip = qualified->GetToolTipText(CPoint(200, -115));
    EXPECT_EQ(tip, CString("P::MainModule::Bank::InterestBearingAccount\nDescription: <none>"));
}

// The reference is placed in a foreign module, where it has all compartments and must match the
// own box. Counting the stereotype twice would make it taller and push its name offset down.
TEST_F(ClassSymbolTest, AStereotypedReferenceCountsItsStereotypeOnce)
{
    const QLMKERNELID id = MakeAccount();
    auto* stereotype = new Stereotype;
    ASSERT_TRUE(stereotype->SetName("entity"));
    Class(id)->SetStereotype(stereotype);
    doc.diagramEntity = otherModuleId;
    COMTClass* own = AddBox(id, 200, -150);
    COMTClass* reference = AddBox(id, 200, -150, FALSE);
    EXPECT_GT(own->GetStereotypeHeight(), 0);
    EXPECT_EQ(reference->GetStereotypeHeight(), own->GetStereotypeHeight());
    EXPECT_EQ(reference->GetRect().Height(), own->GetRect().Height());
    EXPECT_EQ(reference->GetNameOffset(), own->GetNameOffset());
    Class(id)->SetStereotype(nullptr);
}

TEST_F(ClassSymbolTest, MembersAreDrawnWithMarksTagsAndCutAtTheLowerEdge)
{
    const QLMKERNELID id = MakeAccount();
    auto* count = dynamic_cast<QLMAttribute*>(kernel->GetEntity(kernel->AddAttributeTyped("count", "float", id)));
    // Access 1 gives the "#" mark. The other members keep the access they were made with and show
    // "+".
    count->SetAccess(1);
    auto* query = new Stereotype;
    ASSERT_TRUE(query->SetName("query"));
    dynamic_cast<QLMMethod*>(kernel->GetEntity(depositId))->SetStereotype(query);
    COMTClass* box = AddBox(id, 200, -150);
    // With the option off the marks are drawn as text, so they appear among the recorded texts.
    // With it on they are bitmaps.
    GraphicsOptions::SetGraphicAccessSpecificators(FALSE);

    RecordingDC recording(true);
    box->Draw(&recording.dc, TRUE);
    std::vector<std::string> texts;
    std::vector<COLORREF> colors;
    for (const GdiRecord& r : recording.device.Find("text"))
    {
        texts.push_back(r.text);
        colors.push_back(r.textColor);
    }
    // Each member gives a mark and then its line, attributes before methods. A stereotyped method
    // gives three texts, as its tag is drawn apart in its own colour; the rest of the line then
    // begins with a space.
    const std::vector<std::string> expected = {"InterestBearingAccount",
                                               "+", "balance : float", "+", "rate : float",
                                               "+", "owner : float", "#", "count : float",
                                               "+", "<<query>>", " add(sum:float) : float",
                                               "+", "close() : float"};
    EXPECT_EQ(texts, expected);
    ASSERT_EQ(colors.size(), expected.size());
    // A COLORREF holds blue in the high byte and red in the low one, so 0xFF0000 is blue and
    // 0x0000FF red.
    EXPECT_EQ(colors[7], 0xFF0000u);  // "#" blue
    EXPECT_EQ(colors[10], 0x0000FFu); // the tag red
    EXPECT_EQ(colors[11], 0u);        // the methods colour
    EXPECT_EQ(recording.device.Find("polyline").size(), 2u);

    // A pure red box draws the tag in the member colour.
    box->GetClassInfo()->SetFillColor(0x0000FF);
    // A fill of 0x0000FF is the tag's own red, on which the tag would vanish. The methods colour
    // is set to a third value so that the fallback can be recognised.
    box->GetClassInfo()->SetMethodsColor(0x00AA00);
    recording.device.Clear();
    box->Draw(&recording.dc, TRUE);
    for (const GdiRecord& r : recording.device.Find("text"))
    {
        if (r.text == "<<query>>")
        {
            EXPECT_EQ(r.textColor, 0x00AA00u);
        }
    }

    // A box made smaller than its contents draws no line below its lower edge.
    box->SetRect(box->GetRect().left, box->GetRect().bottom - 40, box->GetRect().right, box->GetRect().bottom);
    recording.device.Clear();
    box->Draw(&recording.dc, TRUE);
    // In 40 units the name takes 16, and the attribute lines start at 16, 29 and 42. The third
    // would start below the edge, so two are drawn, each as a mark and a text.
    EXPECT_EQ(recording.device.Find("text").size(), 1u + 2u * 2u); // the name and two attributes
    dynamic_cast<QLMMethod*>(kernel->GetEntity(depositId))->SetStereotype(nullptr);
}

TEST_F(ClassSymbolTest, AccessBitmapsAndShowBack)
{
    COMTClass* box = AddBox(MakeAccount(), 200, -150);
    RecordingDC recording(true);
    box->Draw(&recording.dc, TRUE);
    // Five members: each mark a transparent blit of its bitmap.
    EXPECT_GE(recording.device.Find("blit").size(), 5u);
    // While the back is not shown, no rectangle may be merged with what lies under it.
    for (const GdiRecord& r : recording.device.Find("rectangle"))
        EXPECT_NE(r.rop, R2_MERGEPEN);

    GraphicsOptions::SetShowBack(TRUE);
    doc.fillColor = RGB(0, 0, 255);
    recording.device.Clear();
    box->Draw(&recording.dc, TRUE);
    const std::vector<GdiRecord> rectangles = recording.device.Find("rectangle");
    // The first rectangle is merged and the second copied over it. The other way round, the merged
    // back would change the box already drawn.
    ASSERT_EQ(rectangles.size(), 2u);
    EXPECT_EQ(rectangles[0].rop, R2_MERGEPEN);
    // White XOR blue is RGB(255, 255, 0): the brush of the back is the inverse of the document's
    // fill colour.
    EXPECT_EQ(rectangles[0].brushColor, RGB(255, 255, 255) ^ RGB(0, 0, 255));
    EXPECT_EQ(rectangles[1].rop, R2_COPYPEN);
}

TEST_F(ClassSymbolTest, MethodLinesLoseTheirParametersWhenAsked)
{
    struct Row
    {
        const char* line;
        const char* shown;
    };
    // Whatever stands between the brackets becomes " ...", and the text after them stays. A line
    // is left as it is when the brackets are empty, missing or in the wrong order, as in "odd) :
    // (x".
    for (const Row& row : {Row{"op(int a, int b) : int", "op( ...) : int"}, Row{"move(int dx, int dy)", "move( ...)"},
                           Row{"close() : int", "close() : int"}, Row{"count : int", "count : int"},
                           Row{"odd) : (x", "odd) : (x"}})
        EXPECT_EQ(COMTClass::AbbreviateParameters(row.line), CString(row.shown)) << row.line;
}

TEST_F(ClassSymbolTest, TheRecordRoundTripsAndOlderSchemasReadWithoutLaterFields)
{
    COMTClass* box = AddBox(MakeAccount(), 200, -150);
    const std::vector<BYTE> bytes = Store(box);
    // After the class record's header: name offset, attributes offset, own,
    // the two line heights and the two floats.
    Bytes header;
    // The mask takes off the high bit that marks a versionable schema and leaves 0x25, which is
    // 37. That is why 38 at the end of this test is a newer one.
    header.newClass(0x80000025 & 0xFFFF, "COMTClass");
    const std::size_t at = header.data.size();
    // The class's own fields take 22 bytes, three words and four double words. More must follow,
    // since the base record comes after them.
    ASSERT_GT(bytes.size(), at + 22);
    Bytes fields;
    fields.u16(16).u16(54).u16(1).u32(13).u32(13).u32(0x42840000u).u32(0x42580000u); // 66.0f, 54.0f
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + long(at)), header.data);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + long(at), bytes.begin() + long(at + 22)), fields.data);

    COMTClass* read = Load<COMTClass>(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetRect(), box->GetRect());
    EXPECT_EQ(read->GetAttributesOffset(), 54);
    EXPECT_NE(read->GetClassInfo(), nullptr);
    // Storing the box just read must give the same bytes, so a field lost or changed in reading
    // shows up here.
    EXPECT_EQ(Store(read), bytes);

    // Schemas 1 and 2 by hand: class fields, then the base record of that
    // schema (no drawing attributes, no name), no children, no lines.
    struct Row
    {
        unsigned schema;
        int lineHeight;
        float lower;
    };
    // Each row gives what is expected where the schema lacks a field: the line height falls back
    // to 1 before schema 2, and the lower height to 0 before schema 3.
    for (const Row& row : {Row{1, 1, 0.0f}, Row{2, 7, 0.0f}, Row{3, 7, 66.0f}})
    {
        Bytes b;
        b.newClass(row.schema, "COMTClass").u16(16).u16(54).u16(0);
        if (row.schema >= 2)
            b.u32(7).u32(0); // a method line height of 0 reads as 1
        if (row.schema >= 3)
            b.u32(0x42840000u).u32(0x42580000u);
        // The rectangle is stored as top, left, bottom, right, not in the order of CRect's
        // constructor: -191, 130, -109, 270 is read as (130, -191, 270, -109).
        b.u32(LONG(-191)).u32(130).u32(LONG(-109)).u32(270).u32(1).null().null().u32(0);
        b.u16(0).u16(0);
        bool usedUp = false;
        COMTClass* old = Load<COMTClass>(b.data, &usedUp);
        ASSERT_NE(old, nullptr) << row.schema;
        // Bytes left over would mean that fewer fields were read than this schema holds, even if
        // the values checked below came out right.
        EXPECT_TRUE(usedUp) << row.schema;
        EXPECT_FALSE(old->IsOwn());
        EXPECT_EQ(old->GetRect(), CRect(130, -191, 270, -109));
        EXPECT_EQ(old->GetAttributeLineHeight(), row.lineHeight) << row.schema;
        EXPECT_EQ(old->GetMethodLineHeight(), 1) << row.schema;
        EXPECT_EQ(old->GetLowerHeight(), row.lower) << row.schema;
        EXPECT_NE(old->GetClassInfo(), nullptr);
    }
    // A newer schema is refused.
    Bytes newer;
    newer.newClass(38, "COMTClass").u16(16).u16(54).u16(1);
    EXPECT_EQ(Load<COMTClass>(newer.data), nullptr);
}

// Text pixels of one pure colour drawn on white: the colour's full channels
// stay full, the others fade together.
enum class Ink
{
    None,
    Name,      // red
    Attribute, // green
    Method,    // magenta
};

// Antialiased edges count as well: (255, 128, 128) is still Name. White fits no case, because each
// asks for a channel below 255, and black or gray fits none either.
Ink InkOf(QRgb p)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    if (r == 255 && g == b && g < 255)
        return Ink::Name;
    if (g == 255 && r == b && r < 255)
        return Ink::Attribute;
    if (r == 255 && b == 255 && g < 255)
        return Ink::Method;
    return Ink::None;
}

// Columns [first, last] holding ink of the kind; first > last when none.
std::pair<int, int> InkColumns(const QImage& image, Ink ink)
{
    int first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (InkOf(image.pixel(x, y)) == ink)
            {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// The diagram view's mapping at a zoom percentage on a 96-dpi image.
void ViewMapping(CDC& dc, float percentage)
{
    dc.SetMapMode(MM_LOENGLISH);
    CSize inch(100, 100);
    // In MM_LOENGLISH 100 units are one inch, so this turns the size into the device's pixels per
    // inch. It has to happen before the mode changes, because the viewport below is set from it.
    dc.LPtoDP(&inch);
    dc.SetMapMode(MM_ANISOTROPIC);
    const int window = DiagramWindowExtent(percentage);
    // The negative height keeps y growing upward, as the boxes' coordinates expect. A larger
    // window extent over the same viewport shows the drawing smaller.
    dc.SetWindowExt(window, -window);
    dc.SetViewportExt(std::abs(inch.cx), std::abs(inch.cy));
}

// The width in pixels of a text drawn without clipping in the view's mapping.
int FreeInkWidth(const LOGFONT& font, const CString& text, float percentage)
{
    ImageDC image(1600, 200);
    // Filled before the mapping is set, while the numbers still mean pixels.
    image.dc.FillSolidRect(0, 0, 1600, 200, RGB(255, 255, 255));
    ViewMapping(image.dc, percentage);
    CFont made;
    made.CreateFontIndirect(&font);
    CFont* old = image.dc.SelectObject(&made);
    image.dc.SetBkMode(TRANSPARENT);
    image.dc.SetTextColor(RGB(255, 0, 0));
    // The rectangle only gives the starting point. With DT_NOCLIP the text runs on past its 10
    // units.
    CRect rect(10, -10, 20, -20);
    image.dc.DrawText(text, &rect, DT_NOCLIP | DT_NOPREFIX | DT_SINGLELINE);
    // The old font goes back in before made is destroyed at the end of the function, so the device
    // context never holds a deleted font.
    image.dc.SelectObject(old);
    const auto [first, last] = InkColumns(image.Image(), Ink::Name);
    return last - first + 1;
}

TEST_F(ClassSymbolTest, TheLongestLinesShowWholeInsideTheBoxAtEveryZoom)
{
    struct Row
    {
        const char* name;
        const char* attribute;
        const char* method;
    };
    // The rows vary which line is the longest: the name in the first two, the attribute in the
    // third, the method in the fourth. Runs of very wide and very narrow letters make errors in
    // the measured width add up.
    const Row rows[] = {
        {"InterestBearingAccount", "balance", "close"},
        {"Wmwmwmwmwmwmwmwmwm", "rate", "add"},
        {"Tree", "lllllllllllllllllllllllllllllll", "iiii"},
        {"Leaf", "ffff", "WWWWWWWWWWWWWWWWWW"},
        {"Pair", "alphabetical_order_of_keys", "ComputeTheSumOfAllTheRates"},
    };
    const float zooms[] = {37.5f, 150.0f, 300.0f}; // 25%, 100%, 200%
    GraphicsOptions::SetGraphicAccessSpecificators(FALSE);
    int y = -100;
    for (const Row& row : rows)
    {
        const QLMKERNELID id = kernel->AddClass(moduleId, 0, row.name);
        Class(id)->GetConstructors().RemoveAll();
        Class(id)->SetDestructor(nullptr);
        kernel->AddAttributeTyped(row.attribute, "float", id);
        kernel->AddMethodTyped(row.method, "float", id);
        COMTClass* box = AddBox(id, 200, y -= 10);
        CClassGraphicalInfo* info = box->GetClassInfo();
        // InkOf recognises text by its fading toward white, so the fill must be white. The black
        // border counts as no ink.
        info->SetFillColor(RGB(255, 255, 255));
        info->SetBorderColor(RGB(0, 0, 0));
        info->SetTextColor(RGB(255, 0, 0));
        info->SetAttributesColor(RGB(0, 255, 0));
        info->SetMethodsColor(RGB(255, 0, 255));
        LOGFONT nameFont{}, attributeFont{}, methodFont{};
        info->GetTextFont(&nameFont);
        info->GetAttributesFont(&attributeFont);
        info->GetMethodsFont(&methodFont);
        // The texts must be spelled exactly as the box draws them, since they are measured again
        // on their own. The fonts are references to this row's locals, which outlive the array.
        const struct
        {
            Ink ink;
            const LOGFONT& font;
            CString text;
        } lines[] = {
            {Ink::Name, nameFont, row.name},
            {Ink::Attribute, attributeFont, CString(row.attribute) + " : float"},
            {Ink::Method, methodFont, CString(row.method) + "() : float"},
        };
        for (float zoom : zooms)
        {
            ImageDC image(1200, 900);
            image.dc.FillSolidRect(0, 0, 1200, 900, RGB(255, 255, 255));
            ViewMapping(image.dc, zoom);
            box->Draw(&image.dc, TRUE);
            CRect frame = box->GetRect();
            image.dc.LPtoDP(&frame);
            // In device units y grows downward, so the converted rectangle may have top and bottom
            // exchanged.
            frame.NormalizeRect();
            for (const auto& line : lines)
            {
                const auto [first, last] = InkColumns(image.Image(), line.ink);
                const std::string where = std::string(line.text) + " at " + std::to_string(zoom);
                // With no ink found the columns mean nothing, so the test stops here rather than
                // compare them.
                ASSERT_LE(first, last) << where;
                EXPECT_GT(first, frame.left) << where;
                // The right side of a rectangle is exclusive, so frame.right - 1 is the last
                // column of the box and the text has to end before it.
                EXPECT_LT(last, frame.right - 1) << where;
                // A line cut off at the box would still lie inside the frame, but it would be
                // narrower than the same text drawn freely. Equal widths show that it is whole.
                EXPECT_EQ(last - first + 1, FreeInkWidth(line.font, line.text, zoom)) << where;
            }
        }
    }
}

} // namespace
