// Every change code: undo gives back the project's bytes from before the
// change, redo those after it, on one model changed step by step.

#include "ChangeTestSupport.h"

#include "quilma/commands/AlternativePathCheck.h"
#include "quilma/commands/CmdChgAssociation.h"
#include "quilma/commands/CmdChgAttribute.h"
#include "quilma/commands/CmdChgInheritableType.h"
#include "quilma/commands/CmdChgMember.h"
#include "quilma/commands/CmdChgMethod.h"
#include "quilma/commands/CmdChgParameter.h"
#include "quilma/commands/CmdChgProjectEntity.h"
#include "quilma/commands/CmdChgProperty.h"
#include "quilma/commands/CmdChgRole.h"
#include "quilma/kernel/Stereotype.h"

#include <functional>

TEST_F(ChangeTest, EachCodeUndoesToTheBytesBeforeAndRedoesToTheBytesAfter)
{
    const QLMKERNELID countId = kernel->AddAttributeTyped("count", "Integer", orderId);
    const QLMKERNELID keyId = kernel->AddParameterTyped("key", "Integer", countId);
    const QLMKERNELID shipId = kernel->AddMethod("ship", 0, orderId);
    auto type = [&](const char* name) { return Value(Project()->FindType(name)); };
    auto server = [&] { return Association()->GetServerRole(); };
    auto client = [&] { return Association()->GetClientRole(); };
    auto* count = Get<QLMAttribute>(countId);
    auto* ship = Get<QLMMethod>(shipId);
    auto* amount = Get<QLMParameter>(amountId);
    ASSERT_NE(count, nullptr);
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(Get<QLMParameter>(keyId), nullptr);

    auto* stereotype = new Stereotype(Project());
    StereotypeManager::GetInstance()->Add(stereotype);
    stereotype->SetName("entity");
    // A stereotype attaches only to entities of its kind.
    stereotype->SetKind(StereotypeClass);
    const int constructors = Order()->GetConstructors().GetSize();
    struct Row
    {
        const char* what;
        std::function<CmdCommand*()> make;
    };
    const std::vector<Row> rows = {
        {"0 class name", [&] { return new CmdChgProjectEntity(Order(), 0, CString("Purchase")); }},
        {"0 method to constructor", [&] { return new CmdChgProjectEntity(Pay(), 0, CString("Purchase")); }},
        {"0 attribute name", [&] { return new CmdChgProjectEntity(Total(), 0, CString("sum")); }},
        {"1 description", [&] { return new CmdChgProjectEntity(Item(), 1, CString("what is sold")); }},
        {"2 stereotype",
         [&] { return new CmdChgProjectEntity(Item(), 2, reinterpret_cast<INT_PTR>(stereotype)); }},
        {"3 abstract", [&] { return new CmdChgInheritableType(Item(), 3, 1); }},
        {"6 type Void", [&] { return new CmdChgProperty(Total(), 6, type("Void")); }},
        {"6 type own class", [&] { return new CmdChgProperty(Total(), 6, Value(Order())); }},
        {"19 parameter default", [&] { return new CmdChgParameter(amount, 19, CString("3")); }},
        {"6 parameter type", [&] { return new CmdChgProperty(amount, 6, Value(Item())); }},
        {"7 future type", [&] { return new CmdChgProperty(Total(), 7, CString("  Later ")); }},
        {"8 pointer", [&] { return new CmdChgProperty(count, 8, 1); }},
        {"9 reference", [&] { return new CmdChgProperty(count, 9, 1); }},
        {"10 const", [&] { return new CmdChgProperty(count, 10, 1); }},
        {"11 access", [&] { return new CmdChgMember(count, 11, 2); }},
        {"12 shown", [&] { return new CmdChgMember(count, 12, 0); }},
        {"13 static clears const", [&] { return new CmdChgMember(count, 13, 1); }},
        {"14 scope", [&] { return new CmdChgMember(count, 14, 0); }},
        {"15 default value", [&] { return new CmdChgAttribute(count, 15, CString("5")); }},
        {"16 derived", [&] { return new CmdChgAttribute(count, 16, 1); }},
        {"16 no longer derived",
         [&] {
             // A derivation with all of its record: undo gives back all of it.
             QLMSemanticInfo* derivation = count->GetDerivationRecord();
             derivation->SetText("total * 2");
             derivation->SetExpression("total * 2");
             derivation->SetTranslation("total*2");
             derivation->SetValid(0);
             return new CmdChgAttribute(count, 16, 0);
         }},
        {"17 pure", [&] { return new CmdChgMethod(ship, 17, 1); }},
        {"18 not virtual", [&] { return new CmdChgMethod(ship, 18, 0); }},
        {"22 immutable", [&] { return new CmdChgRole(server(), 22, 1); }},
        {"23 scope", [&] { return new CmdChgRole(server(), 23, 1); }},
        {"24 aggregation", [&] { return new CmdChgRole(server(), 24, 2); }},
        {"27 many", [&] { return new CmdChgRole(server(), 27, CString("0..n")); }},
        {"25 ordering", [&] { return new CmdChgRole(server(), 25, 3); }},
        {"27 single", [&] { return new CmdChgRole(server(), 27, CString("1")); }},
        {"26 navigable", [&] { return new CmdChgRole(client(), 26, 1); }},
        {"28 derived", [&] { return new CmdChgAssociation(Association(), 28, 1); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        ExpectUndoRedoBytes(row.make(), row.what);
    }
    // The last state is what the changes made.
    EXPECT_EQ(Order()->GetName(), "Purchase");
    EXPECT_EQ(Order()->GetConstructors().GetSize(), constructors + 1);
    EXPECT_EQ(Total()->GetFutureType(), "Later");
    EXPECT_TRUE(count->IsStatic());
    EXPECT_FALSE(count->IsConst());
    EXPECT_EQ(server()->GetOrdering(), 0);
    EXPECT_EQ(Item()->GetStereotype(), stereotype);
    // Refreshes went to the window, a stereotype's through the suspended lock.
    EXPECT_EQ(ports.propertiesWindow.suspended, 0);
    EXPECT_FALSE(ports.propertiesWindow.refreshed.empty());
}

TEST_F(ChangeTest, UndoGivesBackWhatTheChangeDidBesidesItsOwnProperty)
{
    // A method renamed to its class becomes a constructor; undo puts it back
    // among the methods at its place, with its type.
    const QLMKERNELID shipId = kernel->AddMethodTyped("ship", "Integer", orderId);
    QLMMethod* ship = Get<QLMMethod>(shipId);
    ASSERT_EQ(Order()->GetMethods().GetSize(), 2);
    ASSERT_EQ(Order()->GetMethods()[0], Pay());
    ASSERT_TRUE(manager->Execute(new CmdChgProjectEntity(Pay(), 0, CString("Order"))));
    EXPECT_EQ(Pay()->GetName(), "");
    EXPECT_EQ(Pay()->GetType(), Project()->GetUndefinedType());
    EXPECT_EQ(Order()->GetMethods().GetSize(), 1);
    ASSERT_TRUE(manager->Undo());
    ASSERT_EQ(Order()->GetMethods().GetSize(), 2);
    EXPECT_EQ(Order()->GetMethods()[0], Pay());
    EXPECT_EQ(Order()->GetMethods()[1], ship);
    EXPECT_EQ(Pay()->GetName(), "pay");

    // A static change clears const; undo gives const back.
    Total()->SetTypeModifiers(FALSE, FALSE, TRUE);
    ASSERT_TRUE(manager->Execute(new CmdChgMember(Total(), 13, 1)));
    EXPECT_FALSE(Total()->IsConst());
    ASSERT_TRUE(manager->Undo());
    EXPECT_FALSE(Total()->IsStatic());
    EXPECT_TRUE(Total()->IsConst());

    // A type change to Void makes a pointer; undo gives back the modifiers.
    ASSERT_TRUE(manager->Execute(new CmdChgProperty(Total(), 6, Value(Project()->GetVoidType()))));
    EXPECT_TRUE(Total()->IsPointer());
    ASSERT_TRUE(manager->Undo());
    EXPECT_FALSE(Total()->IsPointer());
    EXPECT_EQ(Total()->GetTypeText(), "Integer");

    // A type change of a null value changes nothing and succeeds.
    EXPECT_TRUE(manager->Execute(new CmdChgProperty(Total(), 6, 0)));
    EXPECT_EQ(Total()->GetTypeText(), "Integer");

    // Pure makes virtual; undo gives back both.
    ASSERT_TRUE(manager->Execute(new CmdChgMethod(Pay(), 17, 1)));
    EXPECT_TRUE(Pay()->IsVirtual());
    ASSERT_TRUE(manager->Undo());
    EXPECT_FALSE(Pay()->IsPure());
    EXPECT_FALSE(Pay()->IsVirtual());

    // A code the class does not know saves and changes nothing.
    const std::vector<BYTE> before = Store();
    EXPECT_TRUE(manager->Execute(new CmdChgMember(Total(), 3, 1)));
    EXPECT_TRUE(Store() == before);
    EXPECT_TRUE(manager->Undo());
    EXPECT_TRUE(Store() == before);
}

TEST_F(ChangeTest, TheAssociationOfAnAssociationClassIsRenamedWithItAndBackOnUndo)
{
    const QLMKERNELID linkId = kernel->AddClass(shopId, 0, "Line");
    auto* line = Get<QLMSimpleClass>(linkId);
    line->SetOwnedAssociation(Association());
    const CString oldName = Association()->GetName();
    ASSERT_TRUE(manager->Execute(new CmdChgProjectEntity(line, 0, CString("Entry"))));
    EXPECT_EQ(Association()->GetName(), "Entry");
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(line->GetName(), "Line");
    EXPECT_EQ(Association()->GetName(), oldName);
    // A refused rename of the class leaves the association's name too.
    EXPECT_FALSE(manager->Execute(new CmdChgProjectEntity(line, 0, CString("Item"))));
    EXPECT_EQ(Association()->GetName(), oldName);
    line->SetOwnedAssociation(nullptr);
}

// The accessor accesses of an end are not stored in the project file.
TEST_F(ChangeTest, UndoOfTheAccessorAccessesOfAnEndGivesBackTheOldAccess)
{
    QLMRole* server = Association()->GetServerRole();
    server->SetSetAccess(1);
    server->SetGetAccess(0);
    ASSERT_TRUE(manager->Execute(new CmdChgRole(server, 20, 2)));
    ASSERT_TRUE(manager->Execute(new CmdChgRole(server, 21, 1)));
    EXPECT_EQ(server->GetSetAccess(), 2);
    EXPECT_EQ(server->GetGetAccess(), 1);
    ASSERT_TRUE(manager->UndoMultiple(2));
    EXPECT_EQ(server->GetSetAccess(), 1);
    EXPECT_EQ(server->GetGetAccess(), 0);
    ASSERT_TRUE(manager->RedoMultiple(2));
    EXPECT_EQ(server->GetSetAccess(), 2);
    EXPECT_EQ(server->GetGetAccess(), 1);
}

TEST_F(ChangeTest, APathChangeEndsTheUndoHistory)
{
    // The path check itself is the OCL engine's (tested there): here it accepts.
    AlternativePathCheck::Install(
        [](QLMAssociation* association, const CString& path, CString&)
        {
            association->GetSemanticInfo()->SetExpression(path);
            return 1;
        });
    ASSERT_TRUE(manager->Execute(new CmdChgAssociation(Association(), 28, 1)));
    ASSERT_EQ(manager->GetUndoCount(), 1);
    ASSERT_TRUE(manager->Execute(new CmdChgAssociation(Association(), 29, CString("self.x"))));
    AlternativePathCheck::Install(nullptr);
    EXPECT_EQ(manager->GetUndoCount(), 0);
    EXPECT_EQ(manager->GetRedoCount(), 0);
    EXPECT_EQ(Association()->GetSemanticInfo()->GetExpression(), "self.x");
}

TEST_F(ChangeTest, APathTheModelRefusesChangesNothingAndKeepsTheUndoHistory)
{
    ASSERT_TRUE(manager->Execute(new CmdChgAssociation(Association(), 28, 1)));
    const std::vector<BYTE> before = Store();
    auto* command = new CmdChgAssociation(Association(), 29, CString(""));
    EXPECT_EQ(manager->Execute(command), 0);
    EXPECT_EQ(command->GetErrorText(), "Alternative Path: This is not a path!");
    EXPECT_EQ(command->GetErrorCode(), int(associationId));
    GarbageCollector::GetInstance()->Free(command);
    EXPECT_TRUE(Store() == before) << Difference(Store(), before);
    EXPECT_EQ(manager->GetUndoCount(), 1);
}
