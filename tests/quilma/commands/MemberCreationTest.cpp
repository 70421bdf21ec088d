// New attributes and methods of a class, the secondary representation, and
// the redraw of the diagrams that show an entity.

#include "quilma/commands/CmdAdaugaObiect.h"
#include "quilma/commands/CmdNewAttribute.h"
#include "quilma/commands/CmdNewMethod.h"
#include "quilma/commands/UpdateDiagramsShowing.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMMethod.h"
#include "tests/quilma/commands/ModelCommandTestSupport.h"

#include <functional>

namespace
{

class MemberCreationTest : public ModelCommandTest
{
};

// Looks for the very object by its address. A member of the same name does not count.
template <class T> bool Holds(CArray<T*, T*>& list, T* item)
{
    for (int i = 0; i < list.GetSize(); ++i)
        if (list[i] == item)
            return true;
    return false;
}

TEST_F(MemberCreationTest, AMemberGetsTheFirstFreeNameTypeUndefinedAndComesBackTheSameOnRedo)
{
    struct Row
    {
        const char* kind;
        std::function<CmdCommand*(int show)> make;
        std::function<bool(QLMProjectEntity*)> inClass;
        const char* name;
        const char* description;
    };
    // The static casts in inClass hold because each row is only asked about the entity that its
    // own command made.
    const Row rows[] = {
        {"attribute", [&](int show) { return new CmdNewAttribute(order, show); },
         [&](QLMProjectEntity* e) { return Holds(order->GetAttributes(), static_cast<QLMAttribute*>(e)); }, "a1",
         "add attribute"},
        {"method", [&](int show) { return new CmdNewMethod(order, show); },
         [&](QLMProjectEntity* e) { return Holds(order->GetMethods(), static_cast<QLMMethod*>(e)); }, "m1",
         "add method"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.kind);
        CmdCommand* command = row.make(1);
        // The command has made its member by the time it is constructed, so the member can be
        // examined before anything is executed. The same pointer is followed through undo and
        // redo.
        auto* member = dynamic_cast<QLMProperty*>(command->GetEntity());
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->GetName(), CString(row.name));
        EXPECT_EQ(member->GetType(), Project()->GetUndefinedType());
        EXPECT_EQ(member->GetOwner(), order);
        // Before execution the member already knows its owner, but the owner's list does not hold
        // it yet.
        EXPECT_FALSE(row.inClass(member));
        EXPECT_EQ(command->GetDescription(), CString(row.description));

        ASSERT_TRUE(manager->Execute(command));
        // Kept as a value of its own, so that it can be looked up while the member is undone and
        // compared with the member's identifier after redo.
        const QLMKERNELID id = member->GetId();
        EXPECT_TRUE(row.inClass(member));
        EXPECT_TRUE(IsRegistered(member));
        ASSERT_TRUE(manager->Undo());
        EXPECT_FALSE(row.inClass(member));
        EXPECT_EQ(Project()->GetEntity(id), nullptr);
        ASSERT_TRUE(manager->Redo());
        EXPECT_TRUE(row.inClass(member));
        EXPECT_EQ(member->GetId(), id);
        EXPECT_EQ(Project()->GetEntity(id), member);
        // Each run refreshed the diagrams, the selection and the properties window.
        EXPECT_EQ(ports.application.updatedEntities, (std::vector<QLMKERNELID>{id, id, id}));
        EXPECT_EQ(ports.application.selectedEntities.size(), 3u);
        EXPECT_EQ(ports.propertiesWindow.refreshed,
                  (std::vector<CObjectWithProperties*>{member, member, member}));
        // Both rows share the fake ports. Without clearing them the method row would find the
        // attribute's three refreshes before its own.
        ports.application.updatedEntities.clear();
        ports.application.selectedEntities.clear();
        ports.propertiesWindow.refreshed.clear();
    }
}

TEST_F(MemberCreationTest, WithoutTheShowFlagNothingIsRefreshedAndAnUndoneMemberIsFreedWithItsCommand)
{
    auto* command = new CmdNewAttribute(order, 0);
    QLMProjectEntity* attribute = command->GetEntity();
    ASSERT_TRUE(manager->Execute(command));
    ASSERT_TRUE(manager->Undo());
    EXPECT_TRUE(ports.application.updatedEntities.empty());
    EXPECT_TRUE(ports.propertiesWindow.refreshed.empty());
    // After undo the attribute is in no class but still alive, because the command keeps it for a
    // redo.
    EXPECT_EQ(Kind(attribute), GarbageCollector::kindObject);
    manager->Clear();
    // Clearing the history frees the undone command and the attribute with it. From here on the
    // pointer may only be asked for its kind, not followed.
    EXPECT_EQ(Kind(attribute), GarbageCollector::kindReleased);
}

// The symbol is made by the caller and handed to the command, unlike the members above, which
// their commands make themselves. That is why clearing the history must leave it alive.
TEST_F(MemberCreationTest, ASecondaryRepresentationIsPlacedAndRemovedButNeverFreedByItsCommand)
{
    auto* symbol = new COMTClass();
    symbol->SetEntityId(orderId);
    auto* command = new CmdAdaugaObiect(diagram, symbol, 150, -80);
    EXPECT_EQ(command->GetGraphicObject(), nullptr);
    ASSERT_TRUE(manager->Execute(command));
    // The symbol goes to the end of the object list, and the position given to the command becomes
    // its centre.
    EXPECT_EQ(diagram->GetObjectArray().back(), symbol);
    EXPECT_EQ(symbol->GetRect().CenterPoint().x, 150);
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(diagram->IndexOf(symbol), -1);
    manager->Clear();
    EXPECT_EQ(Kind(symbol), GarbageCollector::kindObject);
}

TEST_F(MemberCreationTest, UpdateDiagramsShowingMarksOnlyTheDiagramsWithASymbolOfTheEntity)
{
    CClassDiagDoc* other = NewClassDiagram(shopId);
    auto* box = new COMTClass();
    box->SetEntityId(orderId);
    other->AddObject(box);
    // Adding the box is an edit of its own, so the flag is cleared here. A set flag afterwards can
    // then come only from UpdateDiagramsShowing. The same holds for the resets between the calls
    // below.
    other->SetModifiedFlag(FALSE);
    UpdateDiagramsShowing(orderId);
    EXPECT_FALSE(diagram->IsModified());
    EXPECT_TRUE(other->IsModified());
    // A member of the class counts as shown by the class's box.
    other->SetModifiedFlag(FALSE);
    UpdateDiagramsShowing(totalId);
    EXPECT_TRUE(other->IsModified());
    other->SetModifiedFlag(FALSE);
    UpdateDiagramsShowing(enumId);
    EXPECT_FALSE(other->IsModified());
}

} // namespace

namespace
{

// Uses the path of the user interface: the box makes the command itself and passes it to the
// manager that the fixture set in ports.shell. The test never calls the manager's Execute.
TEST_F(MemberCreationTest, TheClassBoxHandsNewMembersToTheManagerThroughTheShell)
{
    auto* box = new COMTClass(100, -100);
    box->SetEntityId(orderId);
    diagram->AddObject(box);
    EXPECT_TRUE(box->NewAttribute());
    EXPECT_TRUE(box->NewMethod());
    ASSERT_EQ(manager->GetUndoCount(), 2);
    EXPECT_EQ(manager->GetUndoText(), CString("Undo add method"));
    // A new member is appended, so it is looked for at the last index, whatever members the class
    // had before.
    EXPECT_EQ(order->GetAttributes()[order->GetAttributes().GetSize() - 1]->GetName(), CString("a1"));
    EXPECT_EQ(order->GetMethods()[order->GetMethods().GetSize() - 1]->GetName(), CString("m1"));
    // Shown: the refresh reached the diagrams, the selection and the window.
    EXPECT_EQ(ports.propertiesWindow.refreshed.size(), 2u);
    // A box without an entity hands nothing on.
    auto* empty = new COMTClass(300, -100);
    diagram->AddObject(empty);
    EXPECT_FALSE(empty->NewAttribute());
    // Still the two commands from before: the refused call left no entry in the history.
    EXPECT_EQ(manager->GetUndoCount(), 2);
}

} // namespace
