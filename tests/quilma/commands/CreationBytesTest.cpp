// A run of creations undone gives the project bytes from before (with the
// serial counter of before: identifiers are never issued twice), and redone
// gives the bytes from after.

#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdNewAttribute.h"
#include "quilma/commands/CmdNewInheritance.h"
#include "quilma/commands/CmdNewMethod.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/commands/CmdNewUseRelation.h"
#include "tests/quilma/commands/ModelCommandTestSupport.h"

namespace
{

class CreationBytesTest : public ModelCommandTest
{
};

TEST_F(CreationBytesTest, UndoingEveryCreationGivesTheStartBytesAndRedoingTheEndBytes)
{
    // Made straight through the kernel before the start bytes are taken: the module belongs to
    // both states and adds nothing to the undo count checked below.
    const QLMKERNELID bankId = kernel->AddTopModule(0);
    const std::vector<BYTE> start = Store();
    const int startCounter = Project()->GetSerialCounter();

    auto* first = new CmdNewSimpleClass(diagram, 100, -100, 1);
    ASSERT_TRUE(manager->Execute(first));
    // Read only after Execute, because the attribute, method, association and inheritance commands
    // below act on the class that this one made.
    auto* cls = static_cast<QLMClass*>(first->GetEntity());
    ASSERT_TRUE(manager->Execute(new CmdNewSimpleClass(diagram, 300, -100, 0)));
    ASSERT_TRUE(manager->Execute(new CmdNewAttribute(cls, 1)));
    ASSERT_TRUE(manager->Execute(new CmdNewMethod(cls, 0)));
    ASSERT_TRUE(manager->Execute(new CmdNewAssociation(nullptr, nullptr, nullptr, cls, order, 0)));
    ASSERT_TRUE(manager->Execute(new CmdNewInheritance(nullptr, nullptr, nullptr, cls, order, 0)));
    ASSERT_TRUE(manager->Execute(new CmdNewUseRelation(nullptr, nullptr, nullptr, shop, Get<QLMModule>(bankId), 0)));
    const std::vector<BYTE> end = Store();
    const int count = manager->GetUndoCount();
    // Seven commands were run and each must have left one undo entry. UndoMultiple then takes back
    // exactly this run.
    ASSERT_EQ(count, 7);

    ASSERT_TRUE(manager->UndoMultiple(count));
    // Undo leaves the counter where it is, and the counter is part of the stored bytes. It is put
    // back to the start value only for the comparison, then set again before the redo, so that the
    // end bytes carry the counter they were taken with.
    const int endCounter = Project()->GetSerialCounter();
    Project()->SetSerialCounter(startCounter);
    EXPECT_EQ(Store(), start);
    Project()->SetSerialCounter(endCounter);
    ASSERT_TRUE(manager->RedoMultiple(count));
    EXPECT_EQ(Store(), end);
}

} // namespace
