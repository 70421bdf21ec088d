// The framework class box (CLWClass): its handler compartment below the
// methods, the separator, the red handler lines, the handler under a point
// and its archive record.

#include "GraphicsFakes.h"

#include "quilma/codegen/CLWClass.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"

namespace
{

// Checks the class box that lists message handlers under its methods. The fixture builds a project
// with one framework class, reached by identifier, and places boxes on it; handlers are added to
// the class before the box that should show them is created. Expected heights come from a line
// height measured apart from the box, so layout, hit testing, drawing and the stored record can
// all be held against the same figure. As y runs upward, a rectangle's bottom is its upper edge on
// screen.
class FrameworkClassSymbolTest : public GraphicsTest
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
        moduleId = kernel->AddTopModule(0);
        classId = kernel->AddAppFrameworkClass(moduleId);
        // Class() is dereferenced right below and would be null for an identifier that does not
        // resolve.
        ASSERT_NE(classId, 0u);
        // Constructors and destructor are taken away, so none of them takes up a line among the
        // methods.
        Class()->GetConstructors().RemoveAll();
        Class()->SetDestructor(nullptr);
        GraphicsOptions::SetRedimensionClasses(FALSE);
    }
    void TearDown() override
    {
        kernel.reset();
        GraphicsTest::TearDown();
    }
    QLMAppFrameworkClass* Class() { return dynamic_cast<QLMAppFrameworkClass*>(kernel->GetEntity(classId)); }
    // Ownership and entity are set before the box is added and placed, so its layout already knows
    // what to list.
    CLWClass* AddBox(int x, int y, BOOL own = TRUE)
    {
        auto* box = new CLWClass; // the reclaimer's
        box->SetOwn(own);
        box->SetEntityId(classId);
        doc.AddObject(box);
        box->Place(x, y);
        return box;
    }
    // Measures in the text font of a default graphical info; "gT" has both a descender and a
    // capital, so it spans a line's full height.
    int LineHeight()
    {
        LOGFONT font{};
        CClassGraphicalInfo info;
        info.GetTextFont(&font);
        ClassMeasure measure;
        measure.SelectFont(font);
        return measure.LineHeight("gT");
    }

    RecordingApplication application;
    std::unique_ptr<QLMKernelInterface> kernel;
    QLMKERNELID moduleId = 0;
    QLMKERNELID classId = 0;
};

TEST_F(FrameworkClassSymbolTest, TheHandlerCompartmentFollowsTheMethods)
{
    CLWClass* empty = AddBox(100, -100);
    EXPECT_EQ(empty->GetName(), "CLWClass");
    EXPECT_EQ(empty->GetHandlersExtent(), CSize(0, 6));
    const int emptyHeight = empty->GetRect().Height();
    // The added 1 is the separator between the methods and the handlers.
    EXPECT_EQ(empty->GetHandlerOffset(), empty->GetAttributesOffset() + empty->GetMembersExtent(FALSE).cy + 1);

    const QLMKERNELID paint = kernel->AddMessageHandler("WM_PAINT", classId);
    const QLMKERNELID size = kernel->AddMessageHandler("WM_SIZE", classId);
    CLWClass* box = AddBox(300, -100);
    const int line = LineHeight();
    EXPECT_EQ(box->GetHandlerLineHeight(), line);
    EXPECT_EQ(box->GetHandlersExtent().cy, 2 * line);
    // The 6 units of an empty compartment are replaced by the lines, not added to them.
    EXPECT_EQ(box->GetRect().Height(), emptyHeight - 6 + 2 * line);

    // Under a point: the handler of that line; below the last line, the class.
    const CRect r = box->GetRect();
    // The offset counts down from the upper edge, which is the larger y.
    const int separator = r.bottom - box->GetHandlerOffset();
    // With a line height of 12 the first three points lie 1, 13 and 25 units under the separator:
    // in the first line, in the second, and just past the last.
    const struct
    {
        int y;
        QLMKERNELID expected;
    } rows[] = {
        {separator - 1, paint},
        {separator - line - 1, size},
        {separator - 2 * line - 1, classId}, // inside the frame of 5 units: the class
        {r.bottom - 8, classId},             // the name
    };
    for (const auto& row : rows)
        EXPECT_EQ(box->GetEntityAt(r.CenterPoint().x, row.y), row.expected) << row.y;

    // A secondary box has no handler compartment offset.
    CLWClass* secondary = AddBox(500, -100, FALSE);
    EXPECT_EQ(secondary->GetHandlerOffset(), 0);
}

TEST_F(FrameworkClassSymbolTest, HandlersAreDrawnInRedBelowTheSeparator)
{
    kernel->AddMessageHandler("WM_PAINT", classId);
    CLWClass* box = AddBox(200, -150);
    RecordingDC recording(true);
    box->Draw(&recording.dc, TRUE);
    // Shows that the handler's text was really met; without it, the loop would pass on a drawing
    // that lacks the text.
    bool red = false;
    for (const GdiRecord& text : recording.device.Find("text"))
    {
        if (text.text == "WM_PAINT")
        {
            red = true;
            EXPECT_EQ(text.textColor, RGB(255, 0, 0));
        }
    }
    EXPECT_TRUE(red);
    // Three separators: name, attributes, handlers.
    EXPECT_EQ(recording.device.Find("polyline").size(), 3u);

    // A box too low for its lines draws none of them.
    recording.device.Clear();
    CRect low = box->GetRect();
    // Puts the lower edge 2 units under the separator, too little for a line of text.
    low.top = low.bottom - box->GetHandlerOffset() - 2;
    box->SetTop(low.top);
    box->Draw(&recording.dc, TRUE);
    for (const GdiRecord& text : recording.device.Find("text"))
        EXPECT_NE(text.text, "WM_PAINT");
}

TEST_F(FrameworkClassSymbolTest, TheRecordAddsLineHeightAndOffsetAndIsLaidOutAgainWhenRead)
{
    kernel->AddMessageHandler("WM_PAINT", classId);
    CLWClass* box = AddBox(200, -150);
    const std::vector<BYTE> bytes = Store(box);
    // The class box's record, then the line height and the offset.
    ASSERT_GE(bytes.size(), 6u);
    const std::size_t n = bytes.size();
    // The last six bytes are a four-byte line height and a two-byte offset, low byte first.
    const LONG height = LONG(bytes[n - 6] | bytes[n - 5] << 8 | bytes[n - 4] << 16 | bytes[n - 3] << 24);
    const int offset = bytes[n - 2] | bytes[n - 1] << 8;
    EXPECT_EQ(height, box->GetHandlerLineHeight());
    EXPECT_EQ(offset, box->GetHandlerOffset());

    bool usedUp = false;
    CLWClass* read = Load<CLWClass>(bytes, &usedUp);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(usedUp);
    EXPECT_EQ(read->GetRect(), box->GetRect());

    // Neither value can be a line height. Only those four bytes are replaced, low byte first, so
    // -7 becomes F9 FF FF FF and the rest of the record stays as it was.
    for (const LONG stored : {0, -7})
    {
        std::vector<BYTE> hostile = bytes;
        for (int i = 0; i < 4; ++i)
            hostile[n - 6 + std::size_t(i)] = BYTE((DWORD(stored) >> (8 * i)) & 0xFF);
        // Laid out again after reading, the box measures its lines afresh.
        read = Load<CLWClass>(hostile);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetHandlerLineHeight(), LineHeight()) << stored;
    }
    // Cut before the offset: refused.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 1);
    EXPECT_EQ(Load<CLWClass>(cut), nullptr);
}

} // namespace
