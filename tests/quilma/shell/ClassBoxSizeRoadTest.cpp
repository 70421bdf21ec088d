// A class box's size follows what it shows through undo and redo: what makes
// the box grow (an attribute added from the box's popup, a stereotype taken in
// the properties window) and is taken back with Ctrl+Z leaves no empty strip
// in the box, and Ctrl+Y makes room for it again.

#include "RoadTestSupport.h"

#include "quilma/graphics/COMTClass.h"
#include "quilma/resources/QuilmaCommands.h"

#include <utility>

namespace
{

// What makes the box grow, done as a user does it.
enum class Growth
{
    AttributeFromThePopup,
    StereotypeFromThePropertiesWindow,
};

struct GrowthCase
{
    const char* name;
    Growth growth;
};

class ClassBoxSizeRoad : public RoadTest
{
protected:
    void Grow(Growth growth, CClassDiagView* view, COMTClass* box)
    {
        const CPoint at = ClientOf(view, box->GetCenter());
        switch (growth)
        {
        case Growth::AttributeFromThePopup:
            ChooseAt(view, at, ID_CLASS_NEW_ATTRIBUTE);
            AfxPumpMessages();
            break;
        case Growth::StereotypeFromThePropertiesWindow:
            ClickAt(view, at);
            RefreshProperties();
            Pick(ComboRow("Stereotype"), "metaclass");
            break;
        }
    }
    // Width and height.
    static std::pair<int, int> SizeOf(COMTClass* box)
    {
        CRect rect = box->GetRect();
        rect.NormalizeRect();
        return {int(rect.Width()), int(rect.Height())};
    }
};

TEST_F(ClassBoxSizeRoad, WhatIsUndoneLeavesNoEmptyStripAndARedoMakesRoomAgain)
{
    const GrowthCase cases[] = {
        {"an attribute from the box's popup", Growth::AttributeFromThePopup},
        {"a stereotype from the properties window", Growth::StereotypeFromThePropertiesWindow},
    };
    for (const GrowthCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        const QLMKERNELID module = Kernel().AddTopModule(0);
        CClassDiagDoc* document = nullptr;
        CClassDiagView* view = OpenClassDiagram(module, &document);
        ASSERT_NE(view, nullptr);
        ASSERT_NE(document, nullptr);
        ClickTool(ID_TOOL_CLASS);
        ClickAt(view, CPoint(200, 150));
        const std::vector<COMTClass*> boxes = Symbols<COMTClass>(document);
        ASSERT_EQ(boxes.size(), 1u);
        COMTClass* box = boxes.front();
        const std::pair<int, int> before = SizeOf(box);
        const CPoint centre = box->GetCenter();

        const int undo = app->GetCommandManager().GetUndoCount();
        Grow(row.growth, view, box);
        ASSERT_EQ(app->GetCommandManager().GetUndoCount(), undo + 1) << "one step to undo";
        const std::pair<int, int> grown = SizeOf(box);
        ASSERT_GT(grown.second, before.second) << "room for what the box shows now";

        Keys(view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(SizeOf(box), before) << "no empty strip after the undo";
        EXPECT_EQ(box->GetCenter(), centre);
        Keys(view, Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(SizeOf(box), grown) << "room again after the redo";
        Keys(view, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(SizeOf(box), before) << "and none after a second undo";
    }
}

} // namespace
