// Inheritances and associations between classes: the refusals with their
// texts and codes, the line in the diagram across undo and redo, the roles of
// an association of a class with itself, and the module use between modules.

#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdNewInheritance.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "tests/quilma/commands/ModelCommandTestSupport.h"

#include <functional>

namespace
{

class RelationCreationTest : public ModelCommandTest
{
protected:
    void SetUp() override
    {
        ModelCommandTest::SetUp();
        item = Get<QLMClass>(kernel->AddClass(shopId, 0, "Item"));
        templ = Get<QLMTemplateClass>(kernel->AddClass(shopId, 1, "List"));
        templ->CreateFormalArgument();
        instance = new QLMInstantiatedClass("ListOfItem", CString(), shop);
        shop->AddInstantiatedClass(instance);
        Project()->RegisterEntity(instance);
    }
    COMTClass* BoxOf(QLMClass* cls, int x)
    {
        auto* box = new COMTClass(x, -100);
        box->SetEntityId(cls->GetId());
        diagram->AddObject(box);
        return box;
    }
    static bool HasRelation(QLMDiagramEntity* entity, QLMProjectEntity* relation)
    {
        QLMRelationArray& relations = entity->GetRelations();
        for (int i = 0; i < relations.GetSize(); ++i)
            if (relations[i] == relation)
                return true;
        return false;
    }

    QLMClass* item = nullptr;
    QLMTemplateClass* templ = nullptr;
    QLMInstantiatedClass* instance = nullptr;
};

TEST_F(RelationCreationTest, RefusalsGiveTheirTextAndTheClientsIdentifierAndChangeNothing)
{
    ASSERT_TRUE(manager->Execute(new CmdNewInheritance(nullptr, nullptr, nullptr, order, item, 0)));
    using Make = std::function<CmdCommand*()>;
    struct Row
    {
        const char* name;
        Make make;
        const char* text;
        QLMProjectEntity* concerned;
    };
    const Row rows[] = {
        {"inheritance from itself", [&] { return new CmdNewInheritance(nullptr, nullptr, nullptr, item, item, 0); },
         "Cyclic inheritance is not allowed!", item},
        {"cycle", [&] { return new CmdNewInheritance(nullptr, nullptr, nullptr, item, order, 0); },
         "Cyclic inheritance is not allowed!", item},
        {"repeated", [&] { return new CmdNewInheritance(nullptr, nullptr, nullptr, order, item, 0); },
         "Repeated inheritance is not allowed!", order},
        {"instantiated subclass", [&] { return new CmdNewInheritance(nullptr, nullptr, nullptr, instance, order, 0); },
         "Instantiated class can not be used in inheritance as client!", instance},
        {"inheritance from a template", [&] { return new CmdNewInheritance(nullptr, nullptr, nullptr, item, templ, 0); },
         "Simple class cannot be client for a template or partial instantiated class.", item},
        {"association to a template", [&] { return new CmdNewAssociation(nullptr, nullptr, nullptr, order, templ, 0); },
         "Simple class cannot be client for a template or partial instantiated class.", order},
        {"association from an instantiated class",
         [&] { return new CmdNewAssociation(nullptr, nullptr, nullptr, instance, order, 0); },
         "Instantiated class can not be used as client!", instance},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ports.output.lines.clear();
        const int relations = order->GetRelations().GetSize() + item->GetRelations().GetSize();
        CmdCommand* command = row.make();
        EXPECT_EQ(command->GetEntity(), nullptr);
        EXPECT_EQ(manager->Execute(command), 0);
        EXPECT_EQ(ports.output.lines,
                  (std::vector<OutputLine>{{"error", row.text, 0, row.concerned->GetId()}}));
        EXPECT_EQ(order->GetRelations().GetSize() + item->GetRelations().GetSize(), relations);
        EXPECT_EQ(manager->GetUndoCount(), 1);
        GarbageCollector::GetInstance()->Free(command);
    }
}

TEST_F(RelationCreationTest, AnInheritanceLineLeavesAndReturnsWithItsRelation)
{
    COMTClass* sub = BoxOf(order, 100);
    COMTClass* super = BoxOf(item, 400);
    auto* command = new CmdNewInheritance(diagram, sub, super, nullptr, nullptr, 1);
    auto* line = dynamic_cast<CRelatieGrafica*>(command->GetGraphicObject());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetSource(), sub);
    EXPECT_EQ(line->GetTarget(), super);
    ASSERT_TRUE(manager->Execute(command));
    QLMProjectEntity* inheritance = command->GetEntity();
    const QLMKERNELID id = inheritance->GetId();
    EXPECT_TRUE(IsRegistered(inheritance));
    EXPECT_TRUE(HasRelation(order, inheritance));
    EXPECT_TRUE(HasRelation(item, inheritance));
    EXPECT_EQ(line->GetEntityId(), id);
    EXPECT_EQ(diagram->GetObjectArray().back(), line);
    EXPECT_NE(line->GetControlVertex(), nullptr);

    ASSERT_TRUE(manager->Undo());
    EXPECT_FALSE(HasRelation(order, inheritance));
    EXPECT_FALSE(HasRelation(item, inheritance));
    EXPECT_EQ(Project()->GetEntity(id), nullptr);
    EXPECT_EQ(diagram->IndexOf(line), -1);
    // With the inheritance gone the reverse one is no cycle.
    auto* reverse = new CmdNewInheritance(nullptr, nullptr, nullptr, item, order, 0);
    EXPECT_FALSE(reverse->HasFailed());
    GarbageCollector::GetInstance()->Free(reverse);

    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(inheritance->GetId(), id);
    EXPECT_EQ(Project()->GetEntity(id), inheritance);
    EXPECT_TRUE(HasRelation(order, inheritance));
    EXPECT_EQ(diagram->GetObjectArray().back(), line);
}

TEST_F(RelationCreationTest, AnAssociationOfAClassWithItselfHasTwoRoleNamesAndIsListedOnce)
{
    auto* command = new CmdNewAssociation(nullptr, nullptr, nullptr, order, order, 0);
    ASSERT_TRUE(manager->Execute(command));
    auto* association = static_cast<QLMAssociation*>(command->GetEntity());
    EXPECT_EQ(association->GetServerRole()->GetName(), CString("order"));
    EXPECT_EQ(association->GetClientRole()->GetName(), CString("order_1"));
    int listed = 0;
    for (int i = 0; i < order->GetRelations().GetSize(); ++i)
        listed += order->GetRelations()[i] == association ? 1 : 0;
    EXPECT_EQ(listed, 1);
    ASSERT_TRUE(manager->Undo());
    EXPECT_FALSE(HasRelation(order, association));
}

TEST_F(RelationCreationTest, RelatingClassesOfTwoModulesCountsAUseAndUndoGivesItBack)
{
    const QLMKERNELID bankId = kernel->AddTopModule(0);
    auto* account = Get<QLMClass>(kernel->AddClass(bankId, 0, "Account"));
    ASSERT_TRUE(manager->Execute(new CmdNewAssociation(nullptr, nullptr, nullptr, order, account, 0)));
    EXPECT_TRUE(shop->HasReferencesTo(bankId));
    QLMRelation* use = shop->FindUseOf(Get<QLMModule>(bankId));
    ASSERT_NE(use, nullptr);
    EXPECT_TRUE(IsRegistered(use));
    ASSERT_TRUE(manager->Undo());
    EXPECT_FALSE(shop->HasReferencesTo(bankId));
    ASSERT_TRUE(manager->Redo());
    EXPECT_TRUE(shop->HasReferencesTo(bankId));
    EXPECT_EQ(shop->FindUseOf(Get<QLMModule>(bankId)), use);
}

} // namespace
