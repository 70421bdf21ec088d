// A class box's size follows what it shows through undo and redo: an
// attribute added from the box's popup and taken back with Ctrl+Z leaves no
// empty strip at the bottom of the box, and Ctrl+Y makes room for it again.

#include "RoadTestSupport.h"

#include "quilma/graphics/COMTClass.h"
#include "quilma/resources/QuilmaCommands.h"

namespace
{

class ClassBoxSizeRoad : public RoadTest
{
};

TEST_F(ClassBoxSizeRoad, AnAttributeUndoneLeavesNoEmptyStrip)
{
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
    const int before = box->GetRect().Height();

    ChooseAt(view, ClientOf(view, box->GetCenter()), ID_CLASS_NEW_ATTRIBUTE);
    AfxPumpMessages();
    const int grown = box->GetRect().Height();
    ASSERT_GT(grown, before) << "room for the attribute";

    Keys(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->GetRect().Height(), before) << "no empty strip after the undo";
    Keys(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(box->GetRect().Height(), grown) << "room again after the redo";
}

} // namespace
