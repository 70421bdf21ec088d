// Inheritances and associations between classes: the refusals with their
// texts and codes, the line in the diagram across undo and redo, the roles of
// an association of a class with itself, and the module use between modules.

#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdNewAssociationClass.h"
#include "quilma/commands/CmdNewAssociationConstraint.h"
#include "quilma/commands/CmdNewInheritance.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/COMTClassAsoc.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/ModuleTreeSupport.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "tests/quilma/commands/ModelCommandTestSupport.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Runs relation commands through the manager and compares the model, the diagram and the output
// lines after Execute, Undo and Redo. The setup puts a class, a template and an instantiation
// beside the base fixture's order class in shop, so a test can pick a legal or a refused pair. A
// command gets its two ends either as classes, with a null diagram, or as boxes on the diagram,
// with null classes. Checks compare pointers, so a redo has to bring back the same objects and not
// equal copies. Executed commands are left to the manager, while refused or unexecuted ones are
// freed by the test that made them.
class RelationCreationTest : public ModelCommandTest
{
protected:
    void SetUp() override
    {
        // Must come first: the kernel, the shop module and its id used below are set up by the
        // base fixture.
        ModelCommandTest::SetUp();
        item = Get<QLMClass>(kernel->AddClass(shopId, 0, "Item"));
        templ = Get<QLMTemplateClass>(kernel->AddClass(shopId, 1, "List"));
        templ->CreateFormalArgument();
        // Built directly and not through the kernel, so the test itself has to add it to the
        // module and register it with the project. It is not bound to the template here; the test
        // that needs the binding sets it.
        instance = new QLMInstantiatedClass("ListOfItem", CString(), shop);
        shop->AddInstantiatedClass(instance);
        Project()->RegisterEntity(instance);
    }
    // Ties the box to its class by identifier alone, which is how a command given boxes and null
    // classes can tell which classes it relates. The class therefore has to be registered before
    // its box is made. The height is fixed, so callers pass different x values to keep boxes
    // apart.
    COMTClass* BoxOf(QLMClass* cls, int x)
    {
        auto* box = new COMTClass(x, -100);
        box->SetEntityId(cls->GetId());
        diagram->AddObject(box);
        return box;
    }
    // Looks for this very object by pointer, so a copy with the same name or identifier does not
    // count. It stops at the first match and cannot show a relation listed twice.
    static bool HasRelation(QLMDiagramEntity* entity, QLMProjectEntity* relation)
    {
        QLMRelationArray& relations = entity->GetRelations();
        for (int i = 0; i < relations.GetSize(); ++i)
            if (relations[i] == relation)
                return true;
        return false;
    }

    // Filled anew for each test, since the framework builds a fresh fixture every time; no test
    // sees relations left on these by another.
    QLMClass* item = nullptr;
    QLMTemplateClass* templ = nullptr;
    QLMInstantiatedClass* instance = nullptr;
};

TEST_F(RelationCreationTest, RefusalsGiveTheirTextAndTheClientsIdentifierAndChangeNothing)
{
    // This first inheritance is what the later rows collide with: with order below item, item from
    // order closes a loop and order from item is a repeat. It is also the one entry the undo count
    // must stay at.
    ASSERT_TRUE(manager->Execute(new CmdNewInheritance(nullptr, nullptr, nullptr, order, item, 0)));
    using Make = std::function<CmdCommand*()>;
    // The command is held as a function and not as an object, so that each one is built inside the
    // loop, after the output is cleared and the relations are counted.
    struct Row
    {
        const char* name;
        Make make;
        const char* text;
        // In each row this is the client, the first class of the pair, whose identifier the error
        // line must carry.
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
        // Cleared before the command is built, so a message from the constructor would be counted
        // as well as one from Execute. The comparison below then demands exactly one line in
        // total.
        ports.output.lines.clear();
        // The sum covers both ends, so a relation left on only one of the two classes would still
        // change it.
        const int relations = order->GetRelations().GetSize() + item->GetRelations().GetSize();
        CmdCommand* command = row.make();
        // Checked before Execute: a command that will be refused has made no entity already at
        // construction.
        EXPECT_EQ(command->GetEntity(), nullptr);
        EXPECT_EQ(manager->Execute(command), 0);
        EXPECT_EQ(ports.output.lines,
                  (std::vector<OutputLine>{{"error", row.text, 0, row.concerned->GetId()}}));
        EXPECT_EQ(order->GetRelations().GetSize() + item->GetRelations().GetSize(), relations);
        EXPECT_EQ(manager->GetUndoCount(), 1);
        // A refused command does not enter the undo list, as the unchanged count shows, so the
        // test still owns it and frees it. The next row starts from the same model.
        GarbageCollector::GetInstance()->Free(command);
    }
}

TEST_F(RelationCreationTest, AnInheritanceLineLeavesAndReturnsWithItsRelation)
{
    COMTClass* sub = BoxOf(order, 100);
    COMTClass* super = BoxOf(item, 400);
    // The classes are null here, so order and item have to be found through the two boxes. The
    // line is already there before Execute, with its ends set.
    auto* command = new CmdNewInheritance(diagram, sub, super, nullptr, nullptr, 1);
    auto* line = dynamic_cast<CRelatieGrafica*>(command->GetGraphicObject());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetSource(), sub);
    EXPECT_EQ(line->GetTarget(), super);
    ASSERT_TRUE(manager->Execute(command));
    QLMProjectEntity* inheritance = command->GetEntity();
    // Kept because the lookup after undo goes by identifier: it must find nothing then, and the
    // same object again after redo.
    const QLMKERNELID id = inheritance->GetId();
    EXPECT_TRUE(IsRegistered(inheritance));
    EXPECT_TRUE(HasRelation(order, inheritance));
    EXPECT_TRUE(HasRelation(item, inheritance));
    EXPECT_EQ(line->GetEntityId(), id);
    // The line is expected last in the array, after the two boxes, both now and after redo.
    EXPECT_EQ(diagram->GetObjectArray().back(), line);
    EXPECT_NE(line->GetControlVertex(), nullptr);

    ASSERT_TRUE(manager->Undo());
    EXPECT_FALSE(HasRelation(order, inheritance));
    EXPECT_FALSE(HasRelation(item, inheritance));
    EXPECT_EQ(Project()->GetEntity(id), nullptr);
    EXPECT_EQ(diagram->IndexOf(line), -1);
    // With the inheritance gone the reverse one is no cycle.
    auto* reverse = new CmdNewInheritance(nullptr, nullptr, nullptr, item, order, 0);
    // Only built and never executed: the cycle check has its answer at construction. Executing it
    // would put another command on the manager's list, between the undo above and the redo below.
    EXPECT_FALSE(reverse->HasFailed());
    GarbageCollector::GetInstance()->Free(reverse);

    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(inheritance->GetId(), id);
    EXPECT_EQ(Project()->GetEntity(id), inheritance);
    EXPECT_TRUE(HasRelation(order, inheritance));
    EXPECT_EQ(diagram->GetObjectArray().back(), line);
}

// The inherited members as last built (what the model check reads), not
// rebuilt on asking: a new inheritance reaches them at once, down the
// hierarchy, and its undo takes them away again.
TEST_F(RelationCreationTest, AnInheritanceUpdatesTheInheritedMembersOfEveryClassBelowIt)
{
    // The attribute sits on item, two levels above pallet once the hierarchy is complete, so it
    // can reach pallet only by way of order.
    ASSERT_NE(kernel->AddAttribute("weight", 0, item->GetId()), 0u);
    auto* pallet = Get<QLMClass>(kernel->AddClass(shopId, 0, "Pallet"));
    // The lower link is made first. When order later gets its base, pallet is already below it and
    // has to be updated by a command that does not name it.
    ASSERT_TRUE(manager->Execute(new CmdNewInheritance(nullptr, nullptr, nullptr, pallet, order, 0)));
    auto inherits = [](QLMClass* cls, const char* name) {
        QLMMemberArray& inherited = cls->GetInheritedMembers();
        for (int i = 0; i < int(inherited.GetSize()); ++i)
            if (inherited[i] != nullptr && inherited[i]->GetName() == name)
                return true;
        return false;
    };
    // Shows that the member is absent before the upper link exists; without this the checks below
    // could pass for another reason.
    EXPECT_FALSE(inherits(pallet, "weight"));

    ASSERT_TRUE(manager->Execute(new CmdNewInheritance(nullptr, nullptr, nullptr, order, item, 0)));
    EXPECT_TRUE(inherits(order, "weight"));
    EXPECT_TRUE(inherits(pallet, "weight"));
    ASSERT_TRUE(manager->Undo());
    EXPECT_FALSE(inherits(order, "weight"));
    EXPECT_FALSE(inherits(pallet, "weight"));
    ASSERT_TRUE(manager->Redo());
    EXPECT_TRUE(inherits(pallet, "weight"));
}

namespace
{
// Every class's and instantiation's inherited members as last built, by
// kind, name and access, per type label.
std::map<std::string, std::vector<std::string>> InheritedMembersOfEveryType(QLMProject* project)
{
    std::map<std::string, std::vector<std::string>> seen;
    std::vector<QLMBasicModule*> modules;
    moduletree::CollectBasicModules(project->GetRootModule(), modules);
    auto note = [&seen](QLMInheritableType* type)
    {
        // Indexing creates the entry even when the type inherits nothing, so a type with an empty
        // list still takes part in the comparison.
        std::vector<std::string>& members = seen[std::string(type->GetQualifiedLabel())];
        QLMMemberArray& inherited = type->GetInheritedMembers();
        for (int i = 0; i < int(inherited.GetSize()); ++i)
            members.push_back(std::string(inherited[i]->GetClassName()) + " " + std::string(inherited[i]->GetName()) +
                              " " + std::to_string(inherited[i]->GetAccess()));
    };
    for (QLMBasicModule* module : modules)
    {
        for (int i = 0; i < int(module->GetClasses().GetSize()); ++i)
            note(module->GetClasses()[i]);
        for (int i = 0; i < int(module->GetInstantiatedClasses().GetSize()); ++i)
            note(module->GetInstantiatedClasses()[i]);
    }
    return seen;
}
} // namespace

// A new inheritance, its undo and its redo rebuild only what lies below the
// subclass: every type ends as a rebuild of the whole project leaves it.
TEST_F(RelationCreationTest, InheritancesLeaveTheInheritedMembersAFullRebuildGives)
{
    // A second module makes the hierarchy cross a module border: account and one instantiation
    // live in bank, the other types in shop.
    const QLMKERNELID bankId = kernel->AddTopModule(0);
    auto* bank = Get<QLMBasicModule>(bankId);
    auto* account = Get<QLMClass>(kernel->AddClass(bankId, 0, "Account"));
    auto* pallet = Get<QLMClass>(kernel->AddClass(shopId, 0, "Pallet"));
    auto* crate = Get<QLMClass>(kernel->AddClass(shopId, 0, "Crate"));
    // Each of the six types gets one attribute with a name of its own, so an inherited name tells
    // which type it came from.
    for (auto [name, cls] : {std::pair{"weight", item}, {"total", order}, {"owner", account}, {"first", templ},
                             {"stacked", pallet}, {"lid", crate}})
        ASSERT_NE(kernel->AddAttribute(name, 0, cls->GetId()), 0u) << name;
    // One instantiation by its generic derivation, one bound only.
    QLMInstantiatedClass* derived = bank->InstantiateTemplateRegistered(templ);
    ASSERT_NE(derived, nullptr);
    instance->SetTemplateClass(templ);
    // From a model as a full rebuild leaves it (the members were added after
    // the instantiations).
    Project()->UpdateModules();

    // Each pair is client, then supplier, and the steps build on each other. After the third, the
    // template reaches pallet, order and item; the fourth passes that on to account through an
    // instantiation. The last two give crate two ways to item: through the instantiation and
    // directly.
    const std::vector<std::pair<QLMInheritableType*, QLMInheritableType*>> steps = {
        {order, item}, {pallet, order}, {templ, pallet}, {account, derived}, {crate, instance}, {crate, item}};
    int made = 0;
    // The snapshot has to be taken before UpdateModules, which replaces what the step left by a
    // full rebuild. As a side effect the next step starts from a fully rebuilt model, so a
    // difference is reported at the step that caused it and is not carried on.
    auto sameAsFullRebuild = [&](const std::string& step)
    {
        const auto afterStep = InheritedMembersOfEveryType(Project());
        Project()->UpdateModules();
        EXPECT_EQ(afterStep, InheritedMembersOfEveryType(Project())) << step;
    };
    for (auto [client, supplier] : steps)
    {
        const std::string step = std::string(client->GetName()) + " from " + std::string(supplier->GetName());
        ASSERT_TRUE(manager->Execute(new CmdNewInheritance(nullptr, nullptr, nullptr, client, supplier, 0))) << step;
        ++made;
        sameAsFullRebuild(step);
    }
    // The rebuilds reached down: the account inherits the template's member
    // through the instantiation, the crate the order's through the pallet.
    auto inherits = [](QLMInheritableType* type, const char* name)
    {
        QLMMemberArray& inherited = type->GetInheritedMembers();
        for (int i = 0; i < int(inherited.GetSize()); ++i)
            if (inherited[i]->GetName() == name)
                return true;
        return false;
    };
    EXPECT_TRUE(inherits(account, "stacked"));
    EXPECT_TRUE(inherits(crate, "total"));
    // Takes back steps six to three: both bases of crate, then account from the instantiation,
    // then the template from pallet. Only order from item and pallet from order remain, so account
    // has lost "stacked".
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(manager->Undo());
        sameAsFullRebuild("undo " + std::to_string(i + 1));
    }
    EXPECT_FALSE(inherits(account, "stacked"));
    // Brings back steps three, four and five, which restores the path from account to pallet. Step
    // six stays undone.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(manager->Redo());
        sameAsFullRebuild("redo " + std::to_string(i + 1));
    }
    EXPECT_TRUE(inherits(account, "stacked"));
    // Two more undos take back steps five and four, so the comparison also covers undoing commands
    // that were redone before.
    ASSERT_TRUE(manager->Undo());
    ASSERT_TRUE(manager->Undo());
    sameAsFullRebuild("undo again");
    EXPECT_EQ(made, int(steps.size()));
}

// Classes away from the new generalisation are not rebuilt: the work follows
// the hierarchy below the subclass and its bases, not the project's size.
TEST_F(RelationCreationTest, AnInheritanceRebuildsNoClassOutsideItsHierarchy)
{
    // These classes share the module with the hierarchy, so a rebuild of the whole module would
    // already go far over the limit below.
    for (int i = 0; i < 40; ++i)
        ASSERT_NE(kernel->AddClass(shopId, 0, CString("Unrelated") + CString(std::to_string(i).c_str())), 0u);
    auto* pallet = Get<QLMClass>(kernel->AddClass(shopId, 0, "Pallet"));
    ASSERT_TRUE(manager->Execute(new CmdNewInheritance(nullptr, nullptr, nullptr, pallet, order, 0)));
    // The subclass, its base and the pallet below it, each at most twice.
    const unsigned long long before = QLMClass::GetRebuildCount();
    ASSERT_TRUE(manager->Execute(new CmdNewInheritance(nullptr, nullptr, nullptr, order, item, 0)));
    // Three classes at no more than two rebuilds each give six; the forty unrelated ones leave no
    // room for a wider rebuild.
    EXPECT_LE(QLMClass::GetRebuildCount() - before, 6u);
    // Read again so that the undo is measured alone, with the same limit as the command.
    const unsigned long long undoing = QLMClass::GetRebuildCount();
    ASSERT_TRUE(manager->Undo());
    EXPECT_LE(QLMClass::GetRebuildCount() - undoing, 6u);
}

// Both ends are the same class, so two things could clash: the role names, which both start from
// the class's name, and the listing, which could be made once per end.
TEST_F(RelationCreationTest, AnAssociationOfAClassWithItselfHasTwoRoleNamesAndIsListedOnce)
{
    auto* command = new CmdNewAssociation(nullptr, nullptr, nullptr, order, order, 0);
    ASSERT_TRUE(manager->Execute(command));
    auto* association = static_cast<QLMAssociation*>(command->GetEntity());
    EXPECT_EQ(association->GetServerRole()->GetName(), CString("order"));
    // The second role cannot also be "order", so it takes the suffix "_1".
    EXPECT_EQ(association->GetClientRole()->GetName(), CString("order_1"));
    // Counts the matches instead of asking HasRelation, which would say yes for one entry as well
    // as for two.
    int listed = 0;
    for (int i = 0; i < order->GetRelations().GetSize(); ++i)
        listed += order->GetRelations()[i] == association ? 1 : 0;
    EXPECT_EQ(listed, 1);
    ASSERT_TRUE(manager->Undo());
    EXPECT_FALSE(HasRelation(order, association));
}

// The association joins a class in shop to one in bank, so shop must gain a registered use of bank
// along with it. The command does this itself; no step of the test creates the use.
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
    // The redo must bring back the use object found before the undo, not a new one, so pointers
    // taken earlier stay valid.
    EXPECT_EQ(shop->FindUseOf(Get<QLMModule>(bankId)), use);
}

// Constraints are listed in the module and also on each of the two associations, so the accepted
// case checks all three places. The refused case then pairs one of these associations with one
// made in another module.
TEST_F(RelationCreationTest, AnAssociationConstraintJoinsTwoAssociationsOfOneModuleOnly)
{
    auto* first = new CmdNewAssociation(nullptr, nullptr, nullptr, order, item, 0);
    // The reverse direction between the same two classes is accepted for associations, unlike for
    // inheritances.
    auto* second = new CmdNewAssociation(nullptr, nullptr, nullptr, item, order, 0);
    ASSERT_TRUE(manager->Execute(first));
    ASSERT_TRUE(manager->Execute(second));
    auto* a = static_cast<QLMAssociation*>(first->GetEntity());
    auto* b = static_cast<QLMAssociation*>(second->GetEntity());
    auto* command = new CmdNewAssociationConstraint(nullptr, nullptr, nullptr, a, b, 0);
    ASSERT_TRUE(manager->Execute(command));
    QLMProjectEntity* constraint = command->GetEntity();
    EXPECT_TRUE(HasRelation(a, constraint));
    EXPECT_TRUE(HasRelation(b, constraint));
    EXPECT_EQ(shop->GetAssociationConstraints().GetSize(), 1);
    EXPECT_TRUE(IsRegistered(constraint));
    ASSERT_TRUE(manager->Undo());
    EXPECT_FALSE(HasRelation(a, constraint));
    EXPECT_EQ(shop->GetAssociationConstraints().GetSize(), 0);

    const QLMKERNELID bankId = kernel->AddTopModule(0);
    auto* account = Get<QLMClass>(kernel->AddClass(bankId, 0, "Account"));
    auto* owner = Get<QLMClass>(kernel->AddClass(bankId, 0, "Owner"));
    auto* third = new CmdNewAssociation(nullptr, nullptr, nullptr, account, owner, 0);
    ASSERT_TRUE(manager->Execute(third));
    auto* refused = new CmdNewAssociationConstraint(nullptr, nullptr, nullptr, a,
                                                    static_cast<QLMAssociation*>(third->GetEntity()), 0);
    // Cleared after the command is built, so the one line expected below is written by Execute.
    ports.output.lines.clear();
    EXPECT_EQ(manager->Execute(refused), 0);
    // The error concerns the first association passed, not the one in the other module.
    EXPECT_EQ(ports.output.lines,
              (std::vector<OutputLine>{{"error", "Associations must be in the same module.", 0, a->GetId()}}));
    GarbageCollector::GetInstance()->Free(refused);
}

TEST_F(RelationCreationTest, AnAssociationClassMakesItsLinkLineOnceAndUndoUnlinksClassAndAssociation)
{
    COMTClass* orderBox = BoxOf(order, 100);
    COMTClass* itemBox = BoxOf(item, 400);
    auto* linkClass = Get<QLMSimpleClass>(kernel->AddClass(shopId, 0, "Line"));
    COMTClass* linkBox = BoxOf(linkClass, 250);
    auto* association = new CmdNewAssociation(diagram, orderBox, itemBox, nullptr, nullptr, 1);
    ASSERT_TRUE(manager->Execute(association));
    auto* associationEntity = static_cast<QLMAssociation*>(association->GetEntity());
    // Kept from before the association class exists, so that the undo can be shown to leave the
    // association under its old name.
    const CString associationName = associationEntity->GetName();
    auto* associationLine = static_cast<CRelatieGrafica*>(association->GetGraphicObject());

    // Starts the numbering again, so the name is "AC1" whatever ran before. It must come before
    // the constructor, which already gives the entity its name.
    ResetAssociationClassNames();
    auto* command = new CmdNewAssociationClass(diagram, linkBox, associationLine, 3, 4, nullptr, nullptr, 1);
    EXPECT_EQ(command->GetEntity()->GetName(), CString("AC1"));
    ASSERT_TRUE(manager->Execute(command));
    auto* link = static_cast<QLMAssociationClass*>(command->GetEntity());
    CObiectGrafic* line = command->GetGraphicObject();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetEntityId(), link->GetId());
    EXPECT_EQ(diagram->GetObjectArray().back(), line);
    // The link is held from both sides, class to association and association to class, and the
    // undo has to clear both.
    EXPECT_EQ(associationEntity->GetAssociationClass(), linkClass);
    EXPECT_EQ(linkClass->GetOwnedAssociation(), associationEntity);
    EXPECT_EQ(shop->GetAssociationClasses().GetSize(), 1);

    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(diagram->IndexOf(line), -1);
    EXPECT_EQ(associationEntity->GetAssociationClass(), nullptr);
    EXPECT_EQ(linkClass->GetOwnedAssociation(), nullptr);
    EXPECT_EQ(associationEntity->GetName(), associationName);
    EXPECT_EQ(shop->GetAssociationClasses().GetSize(), 0);
    EXPECT_FALSE(IsRegistered(link));

    ASSERT_TRUE(manager->Redo());
    // The redo puts back the line made the first time; a new one each time would break pointers
    // held elsewhere.
    EXPECT_EQ(command->GetGraphicObject(), line);
    // The association page edits the ends through the facade, outside the
    // undo list: undo of the association class gives back the ends it found.
    const RoleInfo server = kernel->GetServerRole(associationEntity->GetId());
    const RoleInfo client = kernel->GetClientRole(associationEntity->GetId());
    RoleInfo edited = server;
    edited.name = "lines";
    edited.multiplicity = "0..*";
    edited.aggregation = 2;
    edited.ordering = 3;
    kernel->SetServerRole(associationEntity->GetId(), edited);
    // Starts over from the client's own values, so the server's edits do not carry over. Between
    // them the two edits change each of the five fields compared below.
    edited = client;
    edited.multiplicity = "1";
    edited.navigable = !client.navigable;
    kernel->SetClientRole(associationEntity->GetId(), edited);
    // Proves that the edit went through; if it had not, the comparison after the undo would pass
    // without testing anything.
    ASSERT_EQ(kernel->GetServerRole(associationEntity->GetId()).name, CString("lines"));
    ASSERT_TRUE(manager->Undo());
    for (const auto& [now, before] : {std::pair{kernel->GetServerRole(associationEntity->GetId()), server},
                                      std::pair{kernel->GetClientRole(associationEntity->GetId()), client}})
    {
        EXPECT_EQ(now.name, before.name);
        EXPECT_EQ(now.multiplicity, before.multiplicity);
        EXPECT_EQ(now.aggregation, before.aggregation);
        EXPECT_EQ(now.navigable, before.navigable);
        EXPECT_EQ(now.ordering, before.ordering);
    }
    ASSERT_TRUE(manager->Redo());
    // After one execute and two redos the diagram must still hold a single line of this kind,
    // which shows that a redo does not add another.
    int lines = 0;
    for (CObiectGrafic* object : diagram->GetObjectArray())
        lines += dynamic_cast<COMTClassAsoc*>(object) != nullptr ? 1 : 0;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(associationEntity->GetAssociationClass(), linkClass);
}

} // namespace
