// A move of three boxes as one step through the manager: undo puts each box
// back where it stood, redo where it was moved to, and the diagram's bytes
// follow; a box that left the diagram meanwhile is never touched.

#include "quilma/diagrams/CDocSnapshot.h"
#include "quilma/diagrams/CmdMoveDocument.h"
#include "quilma/graphics/COMTClass.h"
#include "tests/quilma/commands/ModelCommandTestSupport.h"

#include <vector>

namespace
{

class MoveTest : public ModelCommandTest
{
protected:
    std::vector<BYTE> DiagramBytes()
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            diagram->Serialize(ar);
            ar.Close();
        }
        const BYTE* p = file.GetBufferPtr();
        return std::vector<BYTE>(p, p + file.GetLength());
    }
    std::vector<CRect> Bounds(const std::vector<COMTClass*>& boxes)
    {
        std::vector<CRect> bounds;
        for (COMTClass* box : boxes)
            bounds.push_back(box->GetRect());
        return bounds;
    }
};

TEST_F(MoveTest, ThreeBoxesMoveAsOneStepAndComeBackOnUndo)
{
    std::vector<COMTClass*> boxes;
    for (int i = 0; i < 3; ++i)
    {
        auto* box = new COMTClass;
        box->SetEntityId(order->GetId());
        box->SetOwn(i == 0);
        diagram->AddObject(box);
        box->Place(100 + 200 * i, -100);
        boxes.push_back(box);
    }
    const std::vector<CRect> before = Bounds(boxes);
    const std::vector<BYTE> bytesBefore = DiagramBytes();
    CDocSnapshot* start = diagram->TakeSnapshot();
    const int moves[3][2] = {{10, -20}, {30, 0}, {-5, -40}};
    for (int i = 0; i < 3; ++i)
        boxes[i]->MoveBy(moves[i][0], moves[i][1]);
    const std::vector<CRect> after = Bounds(boxes);
    const std::vector<BYTE> bytesAfter = DiagramBytes();
    ASSERT_NE(bytesBefore, bytesAfter);
    ASSERT_TRUE(manager->Execute(new CmdMoveDocument(diagram, nullptr, start, diagram->TakeSnapshot())));
    EXPECT_EQ(manager->GetUndoText(), "Undo move");
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(Bounds(boxes), before);
        EXPECT_TRUE(DiagramBytes() == bytesBefore);
        ASSERT_TRUE(manager->Redo());
        EXPECT_EQ(Bounds(boxes), after);
        EXPECT_TRUE(DiagramBytes() == bytesAfter);
    }

    // The third box leaves the diagram: undo moves the other two only.
    diagram->RemoveObject(boxes[2]);
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(boxes[0]->GetRect(), before[0]);
    EXPECT_EQ(boxes[1]->GetRect(), before[1]);
    EXPECT_EQ(boxes[2]->GetRect(), after[2]);
    delete boxes[2];
}

} // namespace
