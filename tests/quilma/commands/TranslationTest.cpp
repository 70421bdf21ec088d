// Translating an attribute into an association and back, in a class diagram
// that shows both classes.

#include "ChangeTestSupport.h"

#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdTranslateToAssociation.h"
#include "quilma/commands/CmdTranslateToAttribute.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/graphics/COMTClass.h"

// Runs the translation commands through the manager on a diagram that holds one box for orderId
// and one for itemId. SetUp makes the diagram known to the application port before any command
// runs. The tests look for the outcome in three places: the members and relations of Order(), the
// object array of the diagram, and the bytes of the stored project. Bytes taken before a command
// are the measure for its undo, so each test finishes its own preparations before it calls
// Store().
class TranslationTest : public ChangeTest
{
protected:
    void SetUp() override
    {
        ChangeTest::SetUp();
        diagram.CreateGraphicalInfo();
        diagram.SetElementId(shopId);
        ports.application.templates = {{}, {&diagram}};
        ports.application.firstViews[&diagram] = &view;
        orderBox = Box(orderId, 10, -10);
        itemBox = Box(itemId, 300, -10);
    }
    void TearDown() override
    {
        // The list holds the address of a fixture member, so it is emptied before the base
        // tear-down runs.
        ports.application.templates.clear();
        ChangeTest::TearDown();
    }
    // The diagram gets the box, and the returned pointer is only for use by the tests. Own is set
    // to tell these boxes from the reference box a translation may add.
    COMTClass* Box(QLMKERNELID id, int x, int y)
    {
        auto* box = new COMTClass(x, y);
        box->SetEntityId(id);
        box->SetOwn(TRUE);
        diagram.AddObject(box);
        return box;
    }
    // Takes the first relation of Order() that is an association, ends at the target and carries
    // the name at its server end. Null means there is none, which the tests also use to prove that
    // a translation was undone.
    QLMAssociation* AssociationTo(QLMKERNELID target, const char* serverName)
    {
        for (QLMRelation* relation : Order()->GetRelations())
        {
            auto* association = dynamic_cast<QLMAssociation*>(relation);
            if (association != nullptr && association->GetTarget() == Get<QLMProjectEntity>(target) &&
                association->GetServerRole()->GetName() == serverName)
                return association;
        }
        return nullptr;
    }

    CClassDiagDoc diagram;
    RecordingView view;
    COMTClass* orderBox = nullptr;
    COMTClass* itemBox = nullptr;
};

TEST_F(TranslationTest, AnAttributeBecomesAnAssociationAndBackWithItsNameTypeAndFlags)
{
    // The modifiers, static flag, access and description set below are read back from the
    // attribute that the second translation gives, so a value lost on the way through the
    // association shows up there.
    const QLMKERNELID lineId = kernel->AddAttributeTyped("line", "Item", orderId);
    auto* line = Get<QLMAttribute>(lineId);
    ASSERT_NE(line, nullptr);
    line->SetTypeModifiers(FALSE, FALSE, TRUE);
    line->SetStatic(TRUE);
    line->SetAccess(2);
    line->SetDescription("the order's line");
    CountTypeUses();
    const std::size_t objects = diagram.GetObjectArray().size();

    const std::vector<BYTE> before = Store();
    // The counter is kept with the bytes because the comparison after the undo stores at this
    // value. Serial numbers used up by the command then do not count as a difference.
    const int counter = Project()->GetSerialCounter();
    auto* there = new CmdTranslateToAssociation(line, &diagram, *manager);
    EXPECT_EQ(there->GetDescription(), "attribute as association");
    ASSERT_TRUE(manager->Execute(there));
    EXPECT_EQ(Order()->FindAttributeByName("line"), nullptr);
    QLMAssociation* association = AssociationTo(itemId, "line");
    ASSERT_NE(association, nullptr);
    EXPECT_EQ(association->GetServerRole()->GetAggregation(), 1); // not a pointer
    EXPECT_EQ(association->GetDescription(), "the order's line");
    EXPECT_EQ(diagram.GetObjectArray().size(), objects + 2); // the line and its name label
    ASSERT_TRUE(manager->Undo());
    // The same object has to come back, not an equal copy.
    EXPECT_EQ(Order()->FindAttributeByName("line"), line);
    EXPECT_EQ(AssociationTo(itemId, "line"), nullptr);
    EXPECT_EQ(diagram.GetObjectArray().size(), objects);
    EXPECT_TRUE(StoreAtCounter(counter) == before) << Difference(StoreAtCounter(counter), before);
    ASSERT_TRUE(manager->Redo());
    // Folds two checks into one: if the attribute were still in the class after the redo, the
    // association would be null here and the next line would stop the test.
    association = Order()->FindAttributeByName("line") == nullptr ? AssociationTo(itemId, "line") : nullptr;
    ASSERT_NE(association, nullptr);
    // The redone state is the new measure, since the undo of the way back has to end here and not
    // at the first attribute.
    const std::vector<BYTE> redone = Store();
    const int redoneCounter = Project()->GetSerialCounter();

    // And back: a copy of the first attribute, not a new one.
    diagram.SetSelection({});
    auto* back = new CmdTranslateToAttribute(association, &diagram, *manager);
    EXPECT_EQ(back->GetDescription(), "association as attribute");
    ASSERT_TRUE(manager->Execute(back));
    QLMAttribute* restored = Order()->FindAttributeByName("line");
    ASSERT_NE(restored, nullptr);
    EXPECT_NE(restored, line);
    EXPECT_EQ(restored->GetType(), Item());
    EXPECT_TRUE(restored->IsConst());
    EXPECT_TRUE(restored->IsStatic());
    EXPECT_EQ(restored->GetAccess(), 2);
    EXPECT_EQ(restored->GetDescription(), "the order's line");
    EXPECT_NE(Project()->FindRegistered(restored), 0u);
    EXPECT_EQ(AssociationTo(itemId, "line"), nullptr);
    EXPECT_EQ(diagram.GetObjectArray().size(), objects);
    // Undo takes the restored attribute out of the class and the registry.
    const QLMKERNELID restoredId = restored->GetId();
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Order()->FindAttributeByName("line"), nullptr);
    EXPECT_EQ(Project()->GetEntity(restoredId), nullptr);
    EXPECT_TRUE(StoreAtCounter(redoneCounter) == redone) << Difference(Store(), redone);
    ASSERT_TRUE(manager->Redo());
    // Redo has to register the same object under the same identifier again, not build another
    // copy.
    EXPECT_EQ(Project()->GetEntity(restoredId), restored);
}

TEST_F(TranslationTest, AnAssociationThatWasNeverAnAttributeGivesAPointerNamedAfterItsServerEnd)
{
    // The fixture's association, drawn in the diagram.
    auto* draw = new CmdNewAssociation(&diagram, orderBox, itemBox, Order(), Item(), 1);
    ASSERT_TRUE(manager->Execute(draw));
    auto* association = dynamic_cast<QLMAssociation*>(draw->GetEntity());
    ASSERT_NE(association, nullptr);
    // Set directly and not by a command, so no undo step belongs to it. It comes before Store(),
    // so the single undo below must return to the drawn association with this description.
    association->SetDescription("lines");
    const CString serverName = association->GetServerRole()->GetName();
    const std::vector<BYTE> before = Store();
    const int counter = Project()->GetSerialCounter();
    diagram.SetSelection({});
    auto* command = new CmdTranslateToAttribute(association, &diagram, *manager);
    ASSERT_TRUE(manager->Execute(command));
    QLMAttribute* attribute = command->GetAttribute();
    ASSERT_NE(attribute, nullptr);
    EXPECT_EQ(attribute->GetName(), serverName);
    EXPECT_EQ(attribute->GetType(), Item());
    // No earlier attribute exists to copy the modifiers from, so the result is a pointer. In the
    // round trip above, the attribute that was not a pointer gave aggregation 1 instead.
    EXPECT_TRUE(attribute->IsPointer());
    EXPECT_EQ(attribute->GetDescription(), "lines");
    EXPECT_EQ(attribute->GetOwner(), Order());
    EXPECT_EQ(diagram.FindSymbolOf(association->GetId()), nullptr);
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Order()->FindAttributeByName(serverName), nullptr);
    EXPECT_NE(diagram.FindSymbolOf(association->GetId()), nullptr);
    EXPECT_TRUE(StoreAtCounter(counter) == before) << Difference(StoreAtCounter(counter), before);
}

TEST_F(TranslationTest, APredefinedTypeCannotBecomeAnAssociation)
{
    auto* command = new CmdTranslateToAssociation(Total(), &diagram, *manager);
    const std::vector<BYTE> before = Store();
    // The refusal shows in the zero result. The command then holds the reason as text and the
    // identifier of the refused attribute as code.
    EXPECT_EQ(manager->Execute(command), 0);
    EXPECT_EQ(command->GetErrorText(), "Can not translate to association to a basic type!");
    EXPECT_EQ(command->GetErrorCode(), int(totalId));
    // Compared without putting a counter back, unlike after an undo: a refused command may not
    // change anything that is stored.
    EXPECT_TRUE(Store() == before);
    // The test releases the refused command itself, while commands that were executed stay with
    // the manager.
    GarbageCollector::GetInstance()->Free(command);
}

TEST_F(TranslationTest, ATypeWithoutABoxInTheDiagramGetsAReferenceBoxBesideTheClass)
{
    // Removing the box only takes it out of the diagram, so it is deleted separately. From here on
    // itemBox points to freed memory and must not be used.
    diagram.RemoveObject(itemBox);
    delete itemBox;
    const QLMKERNELID lineId = kernel->AddAttributeTyped("line", "Item", orderId);
    ASSERT_TRUE(
        manager->Execute(new CmdTranslateToAssociation(Get<QLMAttribute>(lineId), &diagram, *manager)));
    auto* box = dynamic_cast<COMTClass*>(diagram.FindSymbolOf(itemId));
    ASSERT_NE(box, nullptr);
    // A reference box, not the class's own one. It has to stand before the line that ends at it:
    // in an array of four objects it is at index 4 - 3 = 1, with the line and label at 2 and 3.
    EXPECT_FALSE(box->IsOwn());
    // The line and its name label last.
    EXPECT_EQ(diagram.IndexOf(box), int(diagram.GetObjectArray().size()) - 3);
    // One undo has to take the added box away together with the association.
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(diagram.FindSymbolOf(itemId), nullptr);
}
