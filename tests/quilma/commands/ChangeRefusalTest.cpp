// The refusals of the change commands (text, error code, what the output
// window shows, the lists untouched) and their descriptions.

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
#include "quilma/kernel/ModuleVisibility.h"

#include <functional>

TEST_F(ChangeTest, RefusedChangesNameTheirEntityAndLeaveTheModelAndTheListsAlone)
{
    struct Row
    {
        const char* what;
        std::function<void()> prepare;
        std::function<CmdCommand*()> make;
        std::string text; // empty: the setter's own text, checked for being there
        std::function<QLMKERNELID()> code;
    };
    QLMRole* server = Association()->GetServerRole();
    QLMRole* client = Association()->GetClientRole();
    const std::vector<Row> rows = {
        {"8 void pointer",
         [&] { Total()->SetType(Project()->GetVoidType()), Total()->SetTypeModifiers(1, 0, 0); },
         [&] { return new CmdChgProperty(Total(), 8, 0); },
         "The void type can be used only for method's return type. Please use Undefined if you are not "
         "certain "
         "about the porperty type.",
         [&] { return totalId; }},
        {"24 other end composition", [&] { client->SetAggregation(2); },
         [&] { return new CmdChgRole(server, 24, 0); }, "Bidirectional compositions are not allowed.",
         [&] { return associationId; }},
        {"24 not navigable",
         [&] { client->SetAggregation(0), server->SetNavigable(0), client->SetNavigable(1); },
         [&] { return new CmdChgRole(server, 24, 1); }, "Bidirectional compositions are not allowed.",
         [&] { return associationId; }},
        {"26 other end not navigable", [&] { server->SetNavigable(1), client->SetNavigable(0); },
         [&] { return new CmdChgRole(server, 26, 0); },
         "A navigation must have at least one navigable role ( end).", [&] { return associationId; }},
        {"26 implementation class", [&] { client->SetNavigable(1), Item()->SetInterface(0); },
         [&] { return new CmdChgRole(server, 26, 1); }, "Class Item is an implmentation class.",
         [&] { return associationId; }},
        {"27 multiplicity text", [&] { Item()->SetInterface(1); },
         [&] { return new CmdChgRole(server, 27, CString("3..1..x")); }, "", [&] { return server->GetId(); }},
        {"15 default value", [] {}, [&] { return new CmdChgAttribute(Total(), 15, CString("1 +")); }, "",
         [&] { return totalId; }},
        {"19 parameter default", [] {},
         [&] { return new CmdChgParameter(Get<QLMParameter>(amountId), 19, CString("(")); }, "",
         [&] { return amountId; }},
        {"29 path", [] {}, [&] { return new CmdChgAssociation(Association(), 29, CString("x")); },
         "The association can't be an alternative for itself!", [&] { return associationId; }},
    };
    AlternativePathCheck::Install(
        [](QLMAssociation*, const CString&, CString& message)
        {
            message = "The association can't be an alternative for itself!";
            return 0;
        });
    ASSERT_TRUE(manager->Execute(new CmdChgInheritableType(Order(), 3, 1)));
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        row.prepare();
        const std::vector<BYTE> before = Store();
        ports.output.lines.clear();
        CmdCommand* command = row.make();
        EXPECT_EQ(manager->Execute(command), 0);
        EXPECT_TRUE(command->HasFailed());
        EXPECT_EQ(command->GetErrorCode(), int(row.code()));
        if (!row.text.empty())
        {
            EXPECT_EQ(command->GetErrorText(), row.text.c_str());
        }
        EXPECT_FALSE(command->GetErrorText().IsEmpty());
        ASSERT_EQ(ports.output.lines.size(), 1u);
        EXPECT_EQ(ports.output.lines[0].text, command->GetErrorText().GetString());
        EXPECT_TRUE(Store() == before) << Difference(Store(), before);
        EXPECT_EQ(manager->GetUndoCount(), 1);
        EXPECT_EQ(command->Execute(), 0);
        GarbageCollector::GetInstance()->Free(command);
    }
    AlternativePathCheck::Install(nullptr);
}

TEST_F(ChangeTest, ANavigationIntoAModuleThatCannotBeSeenIsRefused)
{
    const QLMKERNELID linkId = kernel->AddAssociation(depotId, orderId).first;
    auto* link = Get<QLMAssociation>(linkId);
    ASSERT_NE(link, nullptr);
    link->GetClientRole()->SetNavigable(1);
    Get<QLMModule>(shopId)->SetVisibility(0);
    ASSERT_FALSE(ModuleVisibility::CanSee(Get<QLMModule>(storeId), Get<QLMModule>(shopId)));
    auto* command = new CmdChgRole(link->GetServerRole(), 26, 1);
    EXPECT_EQ(manager->Execute(command), 0);
    EXPECT_EQ(command->GetErrorText(), "Module Shop is not visible from Store.");
    EXPECT_EQ(command->GetErrorCode(), int(linkId));
    GarbageCollector::GetInstance()->Free(command);
}

TEST_F(ChangeTest, ARenameClashWritesItsOwnLinesAndPointsAtTheOtherType)
{
    CmdCommand* command = new CmdChgProjectEntity(Order(), 0, CString("Item"));
    const std::vector<BYTE> before = Store();
    EXPECT_EQ(manager->Execute(command), 0);
    EXPECT_EQ(command->GetErrorCode(), int(orderId));
    EXPECT_EQ(command->GetErrorText(), "");
    const std::vector<OutputLine> expected = {
        {"error", "There is a name clash. Please choose another name.", 0, orderId},
        {"information", "See : P\\MainModule\\Shop\\Item.", 0, itemId},
    };
    EXPECT_EQ(ports.output.lines, expected);
    EXPECT_EQ(Order()->GetName(), "Order");
    EXPECT_TRUE(Store() == before);
    EXPECT_EQ(manager->GetUndoCount(), 0);
    GarbageCollector::GetInstance()->Free(command);
}

TEST_F(ChangeTest, ANewlyNavigableEndWhoseNameClashesIsRenamedAndUndoGivesBothBack)
{
    QLMRole* client = Association()->GetClientRole();
    // The client end's name clashes with an attribute of its class once navigable.
    kernel->AddAttributeTyped("client", "Integer", itemId);
    client->SetName("client");
    const std::vector<BYTE> before = Store();
    ASSERT_TRUE(manager->Execute(new CmdChgRole(client, 26, 1)));
    EXPECT_EQ(manager->GetUndoCount(), 1);
    EXPECT_TRUE(client->IsNavigable());
    EXPECT_NE(client->GetName(), "client");
    ASSERT_EQ(ports.output.lines.size(), 1u);
    EXPECT_EQ(ports.output.lines[0].text,
              "The current name of the role generates a name clash. The role has been given a new name.");
    EXPECT_EQ(ports.output.lines[0].id, client->GetId());
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(client->GetName(), "client");
    EXPECT_FALSE(client->IsNavigable());
    EXPECT_TRUE(Store() == before) << Difference(Store(), before);
}

TEST_F(ChangeTest, DescriptionsNameTheChangedProperty)
{
    QLMRole* role = Association()->GetServerRole();
    struct Row
    {
        std::function<CmdCommand*()> make;
        const char* description;
    };
    const std::vector<Row> rows = {
        {[&] { return new CmdChgProjectEntity(Order(), 0, CString("A")); }, "changing name"},
        {[&] { return new CmdChgProjectEntity(Order(), 1, CString("A")); }, "changing description"},
        {[&] { return new CmdChgProjectEntity(Order(), 2, 0); }, "changing stereotype"},
        {[&] { return new CmdChgInheritableType(Order(), 3, 1); }, "changing abstract property"},
        {[&] { return new CmdChgProperty(Total(), 6, 0); }, "changing type"},
        {[&] { return new CmdChgProperty(Total(), 7, CString("A")); }, "changing future type"},
        {[&] { return new CmdChgProperty(Total(), 8, 1); }, "changing pointer property"},
        {[&] { return new CmdChgProperty(Total(), 9, 1); }, "changing reference property"},
        {[&] { return new CmdChgProperty(Total(), 10, 1); }, "changing const property"},
        {[&] { return new CmdChgMember(Total(), 11, 1); }, "Member property change"},
        {[&] { return new CmdChgMember(Total(), 14, 1); }, "Member property change"},
        {[&] { return new CmdChgAttribute(Total(), 15, CString("1")); },
         "changing attribute's default value"},
        {[&] { return new CmdChgAttribute(Total(), 16, 1); }, "changing attribute's derived property"},
        {[&] { return new CmdChgMethod(Pay(), 17, 1); }, "changing pure property"},
        {[&] { return new CmdChgMethod(Pay(), 18, 1); }, "changing virtual property"},
        {[&] { return new CmdChgParameter(Get<QLMParameter>(amountId), 19, CString("1")); },
         "changing parameter's default value"},
        {[&] { return new CmdChgRole(role, 20, 1); }, "changing role's set visibility"},
        {[&] { return new CmdChgRole(role, 21, 1); }, "changing role's get visibility"},
        {[&] { return new CmdChgRole(role, 22, 1); }, "changing role's qualified property"},
        {[&] { return new CmdChgRole(role, 23, 1); }, "changing role's visibility"},
        {[&] { return new CmdChgRole(role, 24, 1); }, "changing role's aggregation"},
        {[&] { return new CmdChgRole(role, 25, 1); }, "changing role's ordering"},
        {[&] { return new CmdChgRole(role, 26, 1); }, "changing role's navigable property"},
        {[&] { return new CmdChgRole(role, 27, CString("1")); }, "changing role's multiplicity property"},
        {[&] { return new CmdChgAssociation(Association(), 28, 1); },
         "changing association's derived property"},
        {[&] { return new CmdChgAssociation(Association(), 29, CString("")); },
         "changing association's alternative path"},
    };
    for (const Row& row : rows)
    {
        CmdCommand* command = row.make();
        EXPECT_EQ(command->GetDescription(), row.description);
        GarbageCollector::GetInstance()->Free(command);
    }
    auto* command = new CmdChgMember(Total(), 12, 1);
    ASSERT_TRUE(manager->Execute(command));
    EXPECT_EQ(manager->GetUndoText(), "Undo Member property change");
}

TEST_F(ChangeTest, APathThatIsTheAssociationsOwnRoleIsRefusedByTheModelsCheck)
{
    AlternativePathCheck::Install(nullptr);
    QLMRole* server = Association()->GetServerRole();
    ASSERT_FALSE(server->GetName().IsEmpty());
    const CString before = Association()->GetSemanticInfo()->GetExpression();
    ports.output.lines.clear();
    CmdCommand* command = new CmdChgAssociation(Association(), 29, server->GetName());
    EXPECT_EQ(manager->Execute(command), 0);
    EXPECT_TRUE(command->HasFailed());
    EXPECT_EQ(command->GetErrorCode(), int(associationId));
    EXPECT_EQ(command->GetErrorText(), "The association can't be an alternative for itself!");
    ASSERT_EQ(ports.output.lines.size(), 1u);
    EXPECT_EQ(ports.output.lines[0].text, "The association can't be an alternative for itself!");
    EXPECT_EQ(Association()->GetSemanticInfo()->GetExpression(), before);
    GarbageCollector::GetInstance()->Free(command);
}
