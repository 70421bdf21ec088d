// A module's use counts follow the members its classes hold through
// creations, deletions and moves between modules, undone and redone: a count
// that drifts below its users lets the model delete a use that is still needed.

#include "ChangeTestSupport.h"
#include "../kernel/UseCountCheck.h"

#include "quilma/commands/CmdNewAssociation.h"
#include "quilma/commands/CmdNewInheritance.h"
#include "quilma/commands/CmdNewSimpleClass.h"
#include "quilma/commands/CmdNewTemplateClass.h"
#include "quilma/commands/CmdMacro.h"
#include "quilma/commands/CmdSetPrincipal.h"
#include "quilma/commands/ModuleUseState.h"
#include "quilma/diagrams/CClassDiagDoc.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMModuleUse.h"

#include "framework/core/Assert.h"

#include <functional>

// Holds the use counts of two modules, Shop and Store, against the model itself while commands
// create, delete and move classes. SetUp ties a class diagram to each module and enters both with
// the application port, because the commands work on boxes in diagrams. Count and CountOf read
// what a module has stored, Users counts again from the members, Agree compares the two for both
// modules, and UseCountCheck looks at the whole project. The tests run commands through the
// manager and check the counts along the undo and redo steps. TearDown clears the undo list before
// the diagrams' contents go.
class UseCountTest : public ChangeTest
{
protected:
    void SetUp() override
    {
        ChangeTest::SetUp();
        GraphicsOptions::SetRedimensionClasses(FALSE);
        SetDiagramShell(&lines);
        lines.manager = manager.get();
        for (CClassDiagDoc* document : {&shopDiagram, &storeDiagram})
            document->CreateGraphicalInfo();
        shopDiagram.SetElementId(shopId);
        storeDiagram.SetElementId(storeId);
        ports.application.templates = {{}, {&shopDiagram, &storeDiagram}};
        // BasicTypes is found as the owner of Integer, so the fixture needs neither its name nor
        // its place in the project.
        basicTypesId = Project()->FindType("Integer")->GetOwner()->GetId();
    }
    void TearDown() override
    {
        // The commands on the undo list were given pointers to the two diagrams and their boxes,
        // so they go first, while these still exist.
        manager->Clear();
        ports.application.templates.clear();
        shopDiagram.DeleteContents();
        storeDiagram.DeleteContents();
        ChangeTest::TearDown();
        GraphicsOptions::Reset();
    }

    // The module's count of uses of BasicTypes.
    DWORD Count(QLMKERNELID moduleId)
    {
        // Lookup leaves the variable alone when the module has no entry, so the zero it starts
        // with stands for no use at all.
        DWORD count = 0;
        Get<QLMModule>(moduleId)->GetReferenceCounts().Lookup(basicTypesId, count);
        return count;
    }
    // How many members' and parameters' types of the module's classes come from BasicTypes.
    DWORD Users(QLMKERNELID moduleId)
    {
        QLMProjectEntity* basicTypes = kernel->GetEntity(basicTypesId);
        // Works from the model and not from the stored counts, so it cannot repeat an error of
        // theirs. A method returning Integer with two Integer parameters adds 3: one for its own
        // type and one for each parameter. A null type is passed over.
        DWORD users = 0;
        auto count = [&](QLMType* type)
        {
            if (type != nullptr && type->GetOwner() == basicTypes)
                ++users;
        };
        CArray<QLMClass*, QLMClass*>& classes = Get<QLMBasicModule>(moduleId)->GetClasses();
        for (int c = 0; c < classes.GetSize(); ++c)
        {
            std::vector<QLMMember*> members;
            for (int i = 0; i < classes[c]->GetAttributes().GetSize(); ++i)
                members.push_back(classes[c]->GetAttributes()[i]);
            for (int i = 0; i < classes[c]->GetMethods().GetSize(); ++i)
                members.push_back(classes[c]->GetMethods()[i]);
            for (int i = 0; i < classes[c]->GetConstructors().GetSize(); ++i)
                members.push_back(classes[c]->GetConstructors()[i]);
            for (QLMMember* member : members)
            {
                count(member->GetType());
                for (int p = 0; p < member->GetParameters().GetSize(); ++p)
                    count(member->GetParameters()[p]->GetType());
            }
        }
        return users;
    }
    // Both modules count exactly their users; "" when they do.
    std::string Agree()
    {
        std::string faults;
        for (QLMKERNELID id : {shopId, storeId})
            if (Count(id) != Users(id))
                faults += std::string(Get<QLMModule>(id)->GetName().GetString()) + " counts " +
                          std::to_string(Count(id)) + " for " + std::to_string(Users(id)) + " users; ";
        return faults;
    }
    // The composed module that owns Shop keeps the list of module uses; the cast would give null
    // for an owner of another kind.
    QLMComposedModule* Root() { return dynamic_cast<QLMComposedModule*>(Get<QLMModule>(shopId)->GetOwner()); }
    // nullptr stands for Shop's diagram, since a default argument cannot name a non-static member.
    int DeleteSelection(CObiectGrafic* box, CClassDiagDoc* diagram = nullptr)
    {
        if (diagram == nullptr)
            diagram = &shopDiagram;
        // The command works on the diagram's selection, so whatever was selected earlier has to go
        // before the box is picked, or it would be deleted too.
        diagram->DeselectAll(nullptr, nullptr);
        diagram->SelectObject(nullptr, nullptr, box, FALSE);
        return manager->Execute(DeletionCommands::MakeDeleteSelection(diagram, &view, 0, *manager));
    }
    // The module's count of uses of another module.
    DWORD CountOf(QLMKERNELID moduleId, QLMKERNELID serverId)
    {
        DWORD count = 0;
        Get<QLMModule>(moduleId)->GetReferenceCounts().Lookup(serverId, count);
        return count;
    }

    // Store gets three classes, each deriving from Order (Store uses Shop),
    // the first with an attribute typed by Item; Item is associated with the
    // second (Shop uses Store) and Order's "pay" takes the third. Then every
    // symbol of one module's diagram is selected and deleted, and the
    // deletion is undone and redone round after round: after each step every
    // module counts exactly the uses the model gives it, and no internal
    // check fails.
    void DeleteAWholeDiagramRoundAfterRound(bool emptyStore)
    {
        // Failed internal checks arrive here as file and line, so that the last expectation can
        // give their number and name the first of them.
        std::vector<std::string> reports;
        AfxSetAssertHandler([&reports](const AssertReport& report)
                            { reports.push_back(report.file + ":" + std::to_string(report.line)); });
        // own is TRUE for a box in the diagram of the module that holds the class, FALSE for a
        // reference in another module's diagram.
        auto reference = [](CClassDiagDoc& diagram, QLMKERNELID id, int x, int y, BOOL own)
        {
            auto* box = new COMTClass(x, y);
            box->SetEntityId(id);
            box->SetOwn(own);
            diagram.AddObject(box);
            return box;
        };
        COMTClass* orderInStore = reference(storeDiagram, orderId, 100, -500, FALSE);
        COMTClass* itemInStore = reference(storeDiagram, itemId, 400, -500, FALSE);
        reference(shopDiagram, orderId, 100, -100, TRUE);
        reference(shopDiagram, itemId, 400, -100, TRUE);
        reference(storeDiagram, depotId, 700, -100, TRUE);
        std::vector<QLMClass*> made;
        for (int i = 0; i < 3; ++i)
        {
            auto* creation = new CmdNewSimpleClass(&storeDiagram, 100 + 300 * i, -300, 1);
            ASSERT_TRUE(manager->Execute(creation));
            made.push_back(static_cast<QLMClass*>(creation->GetEntity()));
            auto* box = static_cast<CNod*>(storeDiagram.FindSymbolOf(made.back()->GetId()));
            // Order lies in Shop and the new class in Store, so each inheritance adds a use of
            // Shop by Store; the three of them put several users behind one module's count.
            ASSERT_TRUE(manager->Execute(new CmdNewInheritance(&storeDiagram, box, orderInStore, nullptr, nullptr, 1)));
        }
        auto* field = Get<QLMAttribute>(kernel->AddAttributeTyped("item", "Item", made[0]->GetId()));
        ASSERT_NE(field, nullptr);
        field->AttachTypeUses(made[0]);
        // From here on uses run the other way as well: Shop comes to need Store through Item's
        // association and through the parameter of pay. A deletion on either side thus releases
        // uses in both modules.
        ASSERT_TRUE(manager->Execute(new CmdNewAssociation(
            &storeDiagram, itemInStore, static_cast<CNod*>(storeDiagram.FindSymbolOf(made[1]->GetId())), nullptr,
            nullptr, 1)));
        ASSERT_NE(kernel->AddParameterTyped("box", made[2]->GetName(), payId), 0u);
        made[2]->RegisterUse(Order()); // the new parameter's use, as the page counts it
        ASSERT_GT(CountOf(storeId, shopId), 0u);
        ASSERT_GT(CountOf(shopId, storeId), 0u);
        ASSERT_EQ(UseCountCheck::Faults(Project()), "");
        // With the construction steps gone the deletion is the one step on the list, so the undos
        // below cannot reach past it.
        manager->Clear();

        CClassDiagDoc& emptied = emptyStore ? storeDiagram : shopDiagram;
        emptied.SelectAll(nullptr, nullptr);
        ASSERT_TRUE(manager->Execute(DeletionCommands::MakeDeleteSelection(&emptied, &view, 0, *manager)));
        ASSERT_TRUE(emptied.GetObjectArray().empty());
        EXPECT_EQ(UseCountCheck::Faults(Project()), "") << "after the deletion";
        for (int round = 0; round < 3; ++round)
        {
            ASSERT_TRUE(manager->Undo());
            EXPECT_EQ(UseCountCheck::Faults(Project()), "") << "after undo " << round;
            ASSERT_TRUE(manager->Redo());
            EXPECT_EQ(UseCountCheck::Faults(Project()), "") << "after redo " << round;
        }
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(UseCountCheck::Faults(Project()), "") << "after the last undo";
        // The message, and with it reports.front(), is evaluated just when the expectation fails,
        // that is when the list has an entry.
        EXPECT_TRUE(reports.empty()) << reports.size() << " internal checks failed, the first at " << reports.front();
        AfxResetDiagnostics();
    }

    CClassDiagDoc shopDiagram;
    CClassDiagDoc storeDiagram;
    RecordingView view;
    DeletionShell lines;
    QLMKERNELID basicTypesId = 0;
};

TEST_F(UseCountTest, ANewClassDeletedWithItsBoxGivesBackTheUsesItCountedAndNoMore)
{
    struct Case
    {
        const char* what;
        std::function<CmdCommand*(CGraficDoc*)> make;
    };
    const Case cases[] = {
        {"simple class", [](CGraficDoc* d) { return new CmdNewSimpleClass(d, 300, -300, 1); }},
        {"template class", [](CGraficDoc* d) { return new CmdNewTemplateClass(d, 300, -300, 1); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Agree(), "");
        const DWORD start = Count(shopId);
        auto* creation = c.make(&shopDiagram);
        ASSERT_TRUE(manager->Execute(creation));
        ASSERT_EQ(Agree(), "");
        const DWORD created = Count(shopId);
        // The new class arrives with members typed from BasicTypes, so the count must rise; if it
        // did not, the return to start below would prove nothing.
        EXPECT_GT(created, start);
        CObiectGrafic* box = shopDiagram.FindSymbolOf(creation->GetEntity()->GetId());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(DeleteSelection(box));
        EXPECT_EQ(Agree(), "");
        EXPECT_EQ(Count(shopId), start);
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(Agree(), "");
        EXPECT_EQ(Count(shopId), created);
        ASSERT_TRUE(manager->Redo());
        EXPECT_EQ(Agree(), "");
        EXPECT_EQ(Count(shopId), start);
        // Takes back the deletion and the creation, so the next case begins with the same model
        // and count.
        manager->UndoMultiple(manager->GetUndoCount());
        manager->Clear();
        EXPECT_EQ(Count(shopId), start);
    }
}

TEST_F(UseCountTest, MembersLeftUndefinedByAClassDeletionCountTheirNewType)
{
    auto* creation = new CmdNewSimpleClass(&shopDiagram, 300, -300, 1);
    ASSERT_TRUE(manager->Execute(creation));
    auto* kind = static_cast<QLMClass*>(creation->GetEntity());
    // Order's attribute and Depot's method parameter, both typed by the new class.
    auto* field = Get<QLMAttribute>(kernel->AddAttributeTyped("field", kind->GetName(), orderId));
    ASSERT_NE(field, nullptr);
    field->AttachTypeUses(Order());
    const QLMKERNELID workId = kernel->AddMethod("work", 0, depotId);
    auto* part = Get<QLMParameter>(kernel->AddParameterTyped("part", kind->GetName(), workId));
    ASSERT_NE(part, nullptr);
    // The parameter's use is entered for Depot, the class that holds the method, because a count
    // belongs to the module of the user and not to that of the type.
    Get<QLMMethod>(workId)->AttachTypeUses(Get<QLMClass>(depotId));
    ASSERT_EQ(Agree(), "");
    const DWORD shopBefore = Count(shopId);
    const DWORD storeBefore = Count(storeId);
    const std::vector<BYTE> before = Store();

    ASSERT_TRUE(DeleteSelection(shopDiagram.FindSymbolOf(kind->GetId())));
    EXPECT_EQ(field->GetType()->GetName(), "Undefined");
    EXPECT_EQ(part->GetType()->GetName(), "Undefined");
    // The deletion touches the counts in two ways: the deleted class's own members go, and the two
    // outside members now have the type Undefined, whose owner Users looks up like that of any
    // other type. Agree has to hold for both modules, although the class was deleted in Shop's
    // diagram and the parameter lives in Store.
    EXPECT_EQ(Agree(), "");
    const std::vector<BYTE> after = Store();
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(field->GetType(), kind);
        EXPECT_EQ(Agree(), "");
        EXPECT_EQ(Count(shopId), shopBefore);
        EXPECT_EQ(Count(storeId), storeBefore);
        EXPECT_TRUE(Store() == before) << Difference(Store(), before);
        ASSERT_TRUE(manager->Redo());
        EXPECT_EQ(Agree(), "");
        EXPECT_TRUE(Store() == after) << Difference(Store(), after);
    }
    // The undefined attribute goes: Shop's use of BasicTypes still serves "total".
    ASSERT_TRUE(manager->Execute(DeletionCommands::MakeDeleteAttribute(field)));
    EXPECT_EQ(Agree(), "");
    EXPECT_GT(Count(shopId), 0u);
}

TEST_F(UseCountTest, AClassMovedToStoreAndLinkedBackToShopMakesAUseThatUndoTakesOutAndRedoGivesBack)
{
    auto* creation = new CmdNewSimpleClass(&shopDiagram, 300, -300, 1);
    ASSERT_TRUE(manager->Execute(creation));
    const QLMKERNELID kindId = creation->GetEntity()->GetId();
    auto* own = static_cast<COMTClass*>(shopDiagram.FindSymbolOf(kindId));
    // A class may have a box in more than one diagram. CmdSetPrincipal is given one box and its
    // diagram, and the class moves to that diagram's module, so own and reference are the two
    // handles for moving it back and forth.
    auto* reference = new COMTClass(300, -300);
    reference->SetEntityId(kindId);
    reference->SetOwn(FALSE);
    storeDiagram.AddObject(reference);
    // Moved to Store and back, then to Store again: the counts follow each move.
    for (int move = 0; move < 3; ++move)
    {
        // Moves 0 and 2 go to Store and move 1 to Shop, so the class ends in Store, which the
        // assertion after the loop makes sure of.
        ASSERT_TRUE(manager->Execute(move % 2 == 0 ? new CmdSetPrincipal(reference, &storeDiagram)
                                                   : new CmdSetPrincipal(own, &shopDiagram)));
        EXPECT_EQ(Agree(), "") << "move " << move;
    }
    ASSERT_EQ(kernel->GetEntity(kindId)->GetOwner()->GetId(), storeId);
    ASSERT_TRUE(manager->Undo());
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(Agree(), "");

    // Store had no use of Shop: the association from the moved class to Order makes one.
    auto* orderBox = new COMTClass(100, -100);
    orderBox->SetEntityId(orderId);
    shopDiagram.AddObject(orderBox);
    auto uses = [&] { return Root()->GetModuleUses().GetSize(); };
    const auto usesBefore = uses();
    // Undoing a creation does not take the identifier counter back, so the undone project is
    // stored as at this value before it is compared. The redone project needs no such pin: its
    // counter has stayed where the first run left it.
    const int counter = Project()->GetSerialCounter();
    const std::vector<BYTE> before = Store();
    ASSERT_TRUE(manager->Execute(new CmdNewAssociation(&shopDiagram, own, orderBox, nullptr, nullptr, 1)));
    ASSERT_EQ(uses(), usesBefore + 1);
    // A new use is appended: with 2 uses before, it is at index 2. After a redo the same object
    // must stand at that index again.
    QLMModuleUse* made = Root()->GetModuleUses()[usesBefore];
    const std::vector<BYTE> after = Store();
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(uses(), usesBefore);
        EXPECT_TRUE(StoreAtCounter(counter) == before) << Difference(StoreAtCounter(counter), before);
        ASSERT_TRUE(manager->Redo());
        ASSERT_EQ(uses(), usesBefore + 1);
        EXPECT_EQ(Root()->GetModuleUses()[usesBefore], made);
        EXPECT_TRUE(Store() == after) << Difference(Store(), after);
    }
    EXPECT_EQ(Agree(), "");
}

TEST_F(UseCountTest, ARelationFromAStoreClassToAShopClassGivesBackItsUseWhenTheSelectionDeletesIt)
{
    struct Case
    {
        const char* what;
        bool inheritance;
        bool classBox; // the moved class's own box goes, and its relation with it
    };
    const Case cases[] = {
        {"association line", false, false},
        {"inheritance line", true, false},
        {"class with its inheritance", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* creation = new CmdNewSimpleClass(&shopDiagram, 300, -300, 1);
        ASSERT_TRUE(manager->Execute(creation));
        const QLMKERNELID kindId = creation->GetEntity()->GetId();
        auto* shopBox = static_cast<COMTClass*>(shopDiagram.FindSymbolOf(kindId));
        auto* storeBox = new COMTClass(300, -300);
        storeBox->SetEntityId(kindId);
        storeBox->SetOwn(FALSE);
        storeDiagram.AddObject(storeBox);
        // The class is moved first, because a relation inside Shop would need no module use. Its
        // box in Shop's diagram stays and serves as the start of the line.
        ASSERT_TRUE(manager->Execute(new CmdSetPrincipal(storeBox, &storeDiagram)));
        auto* orderBox = new COMTClass(100, -100);
        orderBox->SetEntityId(orderId);
        orderBox->SetOwn(FALSE);
        shopDiagram.AddObject(orderBox);
        ASSERT_EQ(CountOf(storeId, shopId), 0u);
        const auto usesBefore = Root()->GetModuleUses().GetSize();

        CmdCommand* relation =
            c.inheritance ? static_cast<CmdCommand*>(
                                new CmdNewInheritance(&shopDiagram, shopBox, orderBox, nullptr, nullptr, 1))
                          : new CmdNewAssociation(&shopDiagram, shopBox, orderBox, nullptr, nullptr, 1);
        ASSERT_TRUE(manager->Execute(relation));
        ASSERT_EQ(CountOf(storeId, shopId), 1u);
        ASSERT_EQ(Root()->GetModuleUses().GetSize(), usesBefore + 1);
        QLMModuleUse* made = Root()->GetModuleUses()[usesBefore];
        const std::vector<BYTE> before = Store();

        // The line is drawn in Shop's diagram, but the class now belongs to Store, so in the last
        // case the box to delete is the one in Store's diagram.
        CObiectGrafic* doomed = c.classBox ? static_cast<CObiectGrafic*>(storeBox)
                                           : shopDiagram.FindSymbolOf(relation->GetEntity()->GetId());
        ASSERT_NE(doomed, nullptr);
        ASSERT_TRUE(DeleteSelection(doomed, c.classBox ? &storeDiagram : &shopDiagram));
        EXPECT_EQ(CountOf(storeId, shopId), 0u);
        EXPECT_EQ(Root()->GetModuleUses().GetSize(), usesBefore);
        EXPECT_EQ(Agree(), "");
        const std::vector<BYTE> after = Store();
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE(manager->Undo());
            EXPECT_EQ(CountOf(storeId, shopId), 1u);
            ASSERT_EQ(Root()->GetModuleUses().GetSize(), usesBefore + 1);
            EXPECT_EQ(Root()->GetModuleUses()[usesBefore], made);
            EXPECT_TRUE(Store() == before) << Difference(Store(), before);
            ASSERT_TRUE(manager->Redo());
            EXPECT_EQ(CountOf(storeId, shopId), 0u);
            EXPECT_EQ(Root()->GetModuleUses().GetSize(), usesBefore);
            EXPECT_TRUE(Store() == after) << Difference(Store(), after);
        }
        // The steps run back before the hand-made boxes are removed, as the commands refer to
        // them. No command added these two boxes to their diagrams, so no undo takes them out;
        // shopBox goes with the creation's undo.
        manager->UndoMultiple(manager->GetUndoCount());
        manager->Clear();
        storeDiagram.RemoveObject(storeBox);
        shopDiagram.RemoveObject(orderBox);
        EXPECT_EQ(CountOf(storeId, shopId), 0u);
    }
}

TEST_F(UseCountTest, AMemberTypedByAClassMovedToStoreCountsStoreInsteadOfShop)
{
    struct Case
    {
        const char* what;
        bool inStore; // the user is Depot's method parameter (Store), else Order's attribute (Shop)
    };
    const Case cases[] = {
        {"Shop attribute", false},
        {"Store parameter", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* creation = new CmdNewSimpleClass(&shopDiagram, 300, -300, 1);
        ASSERT_TRUE(manager->Execute(creation));
        auto* kind = static_cast<QLMClass*>(creation->GetEntity());
        // Later counts are taken against these, because the cases share one project and the class
        // and member of the first case are still there in the second.
        const DWORD shopStart = CountOf(shopId, storeId);
        const DWORD storeStart = CountOf(storeId, shopId);
        if (c.inStore)
        {
            const QLMKERNELID workId = kernel->AddMethod("work", 0, depotId);
            ASSERT_NE(kernel->AddParameterTyped("part", kind->GetName(), workId), 0u);
            Get<QLMMethod>(workId)->AttachTypeUses(Get<QLMClass>(depotId));
        }
        else
        {
            auto* field = Get<QLMAttribute>(kernel->AddAttributeTyped("field", kind->GetName(), orderId));
            ASSERT_NE(field, nullptr);
            field->AttachTypeUses(Order());
        }
        // Before the move the user's module counts Shop only when it is Store.
        ASSERT_EQ(CountOf(storeId, shopId), storeStart + (c.inStore ? 1 : 0));
        ASSERT_EQ(CountOf(shopId, storeId), shopStart);
        auto* shopBox = static_cast<COMTClass*>(shopDiagram.FindSymbolOf(kind->GetId()));
        auto* storeBox = new COMTClass(300, -300);
        storeBox->SetEntityId(kind->GetId());
        storeBox->SetOwn(FALSE);
        storeDiagram.AddObject(storeBox);
        // The move may draw identifiers, which an undo does not give back, so the undone project
        // is compared as at the counter from before.
        const int counter = Project()->GetSerialCounter();
        const std::vector<BYTE> before = Store();

        ASSERT_TRUE(manager->Execute(new CmdSetPrincipal(storeBox, &storeDiagram)));
        ASSERT_EQ(kind->GetOwner()->GetId(), storeId);
        // Relative to the start, Order's attribute sees its type leave Shop, so Shop's uses of
        // Store go from 0 to 1. Depot's parameter sees its type arrive in Store, so Store's uses
        // of Shop fall from 1 to 0.
        EXPECT_EQ(CountOf(storeId, shopId), storeStart);
        EXPECT_EQ(CountOf(shopId, storeId), shopStart + (c.inStore ? 0 : 1));
        const std::vector<BYTE> after = Store();
        for (int round = 0; round < 2; ++round)
        {
            ASSERT_TRUE(manager->Undo());
            EXPECT_EQ(CountOf(storeId, shopId), storeStart + (c.inStore ? 1 : 0));
            EXPECT_EQ(CountOf(shopId, storeId), shopStart);
            EXPECT_TRUE(StoreAtCounter(counter) == before) << Difference(StoreAtCounter(counter), before);
            ASSERT_TRUE(manager->Redo());
            EXPECT_EQ(CountOf(storeId, shopId), storeStart);
            EXPECT_EQ(CountOf(shopId, storeId), shopStart + (c.inStore ? 0 : 1));
            EXPECT_TRUE(Store() == after) << Difference(Store(), after);
        }
        // Back to Shop through its old box: the counts of before the move.
        ASSERT_TRUE(manager->Execute(new CmdSetPrincipal(shopBox, &shopDiagram)));
        EXPECT_EQ(CountOf(storeId, shopId), storeStart + (c.inStore ? 1 : 0));
        EXPECT_EQ(CountOf(shopId, storeId), shopStart);
    }
}

// Deletes from the side of the classes that derive from Order: with true, the boxes of Depot and
// the three new classes and the references to Order and Item are selected.
TEST_F(UseCountTest, EmptyingTheUsingModulesDiagramKeepsEveryCountThroughUndoAndRedo)
{
    DeleteAWholeDiagramRoundAfterRound(true);
}

// Deletes the other side: Order and Item go while Store's classes still derive from Order and use
// Item, so those relations and types have to give up their uses.
TEST_F(UseCountTest, EmptyingTheUsedModulesDiagramKeepsEveryCountThroughUndoAndRedo)
{
    DeleteAWholeDiagramRoundAfterRound(false);
}

namespace
{
// What the deletion of a released use's line does inside a deletion: its
// first run takes the project's module-use state as it finds it, and every
// redo puts that state back whole.
class PutBackState : public CmdCommand
{
public:
    int Execute() override
    {
        // At the first run the releases have already been counted down, so the state taken holds
        // their final count, and a redo sets that count in the middle of the macro.
        if (!m_taken)
            m_state = ModuleUseState::Capture();
        else
            m_state.Restore();
        m_taken = true;
        return SetExecuted();
    }
    // Changes no counts: the releases around it in the macro put back their own when they are
    // undone.
    int Unexecute() override { return ClearExecuted(); }

private:
    ModuleUseState m_state;
    bool m_taken = false;
};
} // namespace

// A deletion gives back three of Store's five uses of Shop one by one, and in the
// middle a part of it puts back the whole state it found on its first run
// (when every release had already lowered its count): each redo of a release
// leaves the count where its first run left it, never lower, and no release
// finds a count that is no longer there.
TEST_F(UseCountTest, ARedoneReleaseLeavesTheCountItsFirstRunLeftWhateverRanBetween)
{
    std::vector<std::string> reports;
    AfxSetAssertHandler([&reports](const AssertReport& report)
                        { reports.push_back(report.file + ":" + std::to_string(report.line)); });
    auto* store = Get<QLMModule>(storeId);
    for (int i = 0; i < 5; ++i)
        store->AddReference(shopId);
    const DWORD start = CountOf(storeId, shopId);
    ASSERT_GE(start, 5u);
    manager->BeginMacro();
    // Between BeginMacro and EndMacro a release lowers the count at once and is also recorded as a
    // step, whereas PutBackState is recorded here and first run with the whole macro.
    store->ReleaseReference(shopId);
    manager->Execute(new PutBackState);
    store->ReleaseReference(shopId);
    store->ReleaseReference(shopId);
    CmdMacro* deletion = manager->EndMacro();
    ASSERT_NE(deletion, nullptr);
    ASSERT_EQ(CountOf(storeId, shopId), start - 3) << "the releases count down as they are made";
    // The steps already counted down must not count again. If start is 5, the count is 2 here and
    // stays 2. On a redo, plain subtraction would give 4, then 2 from the state put back, then 1
    // and 0; the last release has to leave 2, as on its first run.
    ASSERT_TRUE(manager->Execute(deletion));
    EXPECT_EQ(CountOf(storeId, shopId), start - 3);
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(CountOf(storeId, shopId), start) << "undo " << round;
        ASSERT_TRUE(manager->Redo());
        EXPECT_EQ(CountOf(storeId, shopId), start - 3) << "redo " << round;
    }
    EXPECT_TRUE(reports.empty()) << reports.size() << " internal checks failed, the first at " << reports.front();
    AfxResetDiagnostics();
}
