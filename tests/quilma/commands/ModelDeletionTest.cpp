// The entity deletion commands on a real project: each deletion undone gives
// back the project's bytes from before (so every element is back at its
// place, in every list), redone those after; refusals, descriptions and the
// use counts of modules.

#include "DeletionTestSupport.h"

#include "quilma/commands/CmdQuitUsing.h"
#include "quilma/graphics/COMTClass.h"
#include "quilma/kernel/QLMAction.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMAssociationConstraint.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProperty.h"
#include "quilma/kernel/QLMStateVariable.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/kernel/Stereotype.h"

#include <functional>

namespace
{
std::vector<std::string> AttributeNames(const QLMAttributeArray& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < int(list.GetSize()); ++i)
        names.emplace_back(list[i]->GetName().GetString());
    return names;
}

// Gives the index of this very object, or -1 when the list does not hold it. Callers therefore
// test for a result below 0.
template <class T> int DeletionSupportIndex(CArray<T*, T*>& list, T* element)
{
    for (int i = 0; i < int(list.GetSize()); ++i)
    {
        if (list[i] == element)
            return i;
    }
    return -1;
}
} // namespace

class ModelDeletionTest : public DeletionTest
{
protected:
    // "Order" with its constructor and destructor, attributes a, b, c and
    // methods m1, m2, m3; m2 has the parameters p1, p2, p3.
    void BuildOrder()
    {
        undefinedId = Project()->GetUndefinedType()->GetId();
        orderId = kernel->AddClass(shopId, 0, "Order");
        for (const char* name : {"a", "b", "c"})
            attributes.push_back(kernel->AddAttribute(name, undefinedId, orderId));
        for (const char* name : {"m1", "m2", "m3"})
            methods.push_back(kernel->AddMethod(name, undefinedId, orderId));
        // All three belong to m2, so deleting the middle method takes a method that has parameters
        // of its own.
        for (const char* name : {"p1", "p2", "p3"})
            parameters.push_back(kernel->AddParameterTyped(name, "Undefined", methods[1]));
    }
    QLMSimpleClass* Order() { return Get<QLMSimpleClass>(orderId); }

    // Zero until BuildOrder runs, and the lists below are empty. Tests that index them have to
    // call it first.
    QLMKERNELID undefinedId = 0;
    QLMKERNELID orderId = 0;
    std::vector<QLMKERNELID> attributes;
    std::vector<QLMKERNELID> methods;
    std::vector<QLMKERNELID> parameters;
};

// Each row works on the model that the row before it gave back. ExpectUndoRedoBytes ends with the
// deletion in force, so the extra Undo at the end of the loop is what returns the model to its
// start.
TEST_F(ModelDeletionTest, DeletedMembersComeBackToTheirPlaces)
{
    BuildOrder();
    struct Row
    {
        const char* what;
        // Deletes one member and returns its identifier, which the loop looks up once the member
        // is gone and once it is back.
        std::function<QLMKERNELID()> deleteIt;
        const char* description;
    };
    const std::vector<Row> rows = {
        {"middle attribute", [&] { Get<QLMAttribute>(attributes[1])->Delete(); return attributes[1]; },
         "delete attribute"},
        {"middle method", [&] { Get<QLMMethod>(methods[1])->Delete(); return methods[1]; }, "delete method"},
        {"middle parameter", [&] { Get<QLMParameter>(parameters[1])->Delete(); return parameters[1]; },
         "delete parameter"},
        {"first parameter", [&] { Get<QLMParameter>(parameters[0])->Delete(); return parameters[0]; },
         "delete parameter"},
        {"constructor",
         [&]
         {
             QLMMethod* constructor = Order()->GetConstructors()[0];
             // Read before Delete(), so that the identifier is at hand whatever the deletion does
             // to the method.
             const QLMKERNELID id = constructor->GetId();
             constructor->Delete();
             return id;
         },
         "delete method"},
        {"destructor",
         [&]
         {
             QLMMethod* destructor = Order()->GetDestructor();
             const QLMKERNELID id = destructor->GetId();
             destructor->Delete();
             EXPECT_EQ(Order()->GetDestructor(), nullptr);
             return id;
         },
         "delete method"},
    };
    for (const Row& row : rows)
    {
        QLMKERNELID deleted = 0;
        ExpectUndoRedoBytes([&] { deleted = row.deleteIt(); }, row.what);
        // The tail of the undo list is the newest command, here the deletion of this row.
        EXPECT_EQ(manager->GetUndoList().GetTail()->GetDescription(), row.description) << row.what;
        EXPECT_FALSE(IsRegistered(deleted)) << row.what;
        ASSERT_TRUE(manager->Undo());
        EXPECT_TRUE(IsRegistered(deleted)) << row.what;
    }
    // After six deletions and six undos the order of the names shows that b returned between a and
    // c, and p2 is again the second parameter of m2.
    EXPECT_EQ(AttributeNames(Order()->GetAttributes()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_NE(Order()->GetDestructor(), nullptr);
    EXPECT_EQ(Order()->GetConstructors().GetSize(), 1);
    EXPECT_EQ(Get<QLMMethod>(methods[1])->GetParameters()[1]->GetId(), parameters[1]);
}

// Item stands between Order and Last and is the type of one of Order's attributes. Its deletion
// thus has to handle its own members, a place in the middle of the module's list, a user in
// another class and a stereotype.
TEST_F(ModelDeletionTest, DeletingAClassGivesBackMembersStereotypesAndTheTypesOfItsUsers)
{
    BuildOrder();
    const QLMKERNELID itemId = kernel->AddClass(shopId, 0, "Item");
    const QLMKERNELID priceId = kernel->AddAttribute("price", undefinedId, itemId);
    const QLMKERNELID usesItem = kernel->AddAttribute("item", itemId, orderId);
    const QLMKERNELID lastId = kernel->AddClass(shopId, 0, "Last");
    // The uses the members' types make, as a loaded project counts them: the
    // attribute left "Undefined" by the deletion counts its new type.
    for (QLMKERNELID id : {orderId, itemId, lastId})
        Get<QLMClass>(id)->RegisterTypeUses();
    // The stereotype is bound to Item and registered with the manager by hand. Undo must leave
    // this same object in the manager's list, which is checked by address at the end.
    auto* local = new Stereotype(Get<QLMSimpleClass>(itemId));
    local->SetName("Local");
    StereotypeManager::GetInstance()->Add(local);

    ExpectUndoRedoBytes([&] { EXPECT_TRUE(Get<QLMSimpleClass>(itemId)->Delete()); }, "class");
    EXPECT_EQ(manager->GetUndoList().GetTail()->GetDescription(), "delete entity");
    EXPECT_FALSE(IsRegistered(itemId));
    EXPECT_FALSE(IsRegistered(priceId));
    // The user of the deleted type falls back to the undefined type but keeps the name "Item" as
    // its future type. Undo turns it back into a reference to the class.
    EXPECT_EQ(Get<QLMAttribute>(usesItem)->GetType(), Project()->GetUndefinedType());
    EXPECT_EQ(Get<QLMAttribute>(usesItem)->GetFutureType(), "Item");

    ASSERT_TRUE(manager->Undo());
    // Looked up again by identifier, which shows that the class is back in the registry and not
    // just in the module's list.
    auto* item = Get<QLMSimpleClass>(itemId);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(IsRegistered(priceId));
    EXPECT_EQ(Get<QLMAttribute>(usesItem)->GetType(), item);
    // Between Order and Last, as before.
    EXPECT_EQ(Shop()->GetClasses()[1], item);
    EXPECT_EQ(Shop()->GetClasses()[2]->GetId(), lastId);
    EXPECT_NE(StereotypeManager::GetInstance()->GetStereotypes().Find(local), nullptr);
}

TEST_F(ModelDeletionTest, TemplateDeletionReleasesEveryFormalArgument)
{
    // The second argument, 1, asks for a template class. The classes made with 0 elsewhere are
    // plain ones.
    const QLMKERNELID vectorId = kernel->AddClass(shopId, 1, "Vector");
    auto* vector = Get<QLMTemplateClass>(vectorId);
    ASSERT_NE(vector, nullptr);
    // Fills up to three arguments, however many a new template starts with. The assertion ends the
    // test if one cannot be made, where the loop would otherwise go on without end.
    while (vector->GetFormalArguments().GetSize() < 3)
        ASSERT_NE(vector->CreateFormalArgument(), nullptr);
    // A copy of the pointers, because the deletion may change the template's own list while the
    // arguments still have to be checked one by one.
    std::vector<QLMDummyType*> arguments(vector->GetFormalArguments().begin(), vector->GetFormalArguments().end());

    ExpectUndoRedoBytes([&] { vector->Delete(); }, "template");
    // Each argument this template alone used leaves both lists.
    for (QLMDummyType* argument : arguments)
    {
        EXPECT_LT(DeletionSupportIndex(*Shop()->GetDummyTypes(), argument), 0) << argument->GetName();
        EXPECT_LT(DeletionSupportIndex(Project()->GetDummyTypeArray(), argument), 0) << argument->GetName();
    }
    ASSERT_TRUE(manager->Undo());
    for (QLMDummyType* argument : arguments)
    {
        EXPECT_GE(DeletionSupportIndex(*Shop()->GetDummyTypes(), argument), 0) << argument->GetName();
        // Back to exactly one use, that of this template. Undo must not count it twice after the
        // deletion and redo before it.
        EXPECT_EQ(argument->GetUseCount(), 1) << argument->GetName();
    }
}

TEST_F(ModelDeletionTest, FormalArgumentsCannotBeDeletedAlone)
{
    const QLMKERNELID vectorId = kernel->AddClass(shopId, 1, "Vector");
    auto* vector = Get<QLMTemplateClass>(vectorId);
    // Takes the first argument the template has, or makes one if it has none, so the test does not
    // depend on how a new template is set up.
    QLMDummyType* argument = vector->GetFormalArguments().GetSize() > 0 ? vector->GetFormalArguments()[0]
                                                                         : vector->CreateFormalArgument();
    ASSERT_NE(argument, nullptr);
    // The expected error line carries the argument's identifier, so an argument that still has 0
    // is registered first. This has to precede Store(), or the registration itself could show up
    // as a change.
    if (argument->GetId() == 0)
        Project()->RegisterEntity(argument);
    const std::vector<BYTE> before = Store();
    // A refusal has to leave no trace but the message: it returns false, the stored bytes stay
    // equal and the history stays empty.
    EXPECT_FALSE(commands->DeleteType(argument));
    EXPECT_EQ(Store(), before);
    EXPECT_EQ(manager->GetUndoCount(), 0);
    // Asserted, not just expected, because the next check reads element 0.
    ASSERT_EQ(output.lines.size(), 1u);
    EXPECT_EQ(output.lines[0],
              (OutputLine{"error", "The dummy types cannot be explicitely deleted.", 0, argument->GetId()}));
}

// The three associations form a triangle and the constraint joins two of them. Deleting ab must
// remove the constraint from the module and from bc, although bc itself stays.
TEST_F(ModelDeletionTest, AnAssociationTakesItsConstraintsAlong)
{
    const QLMKERNELID a = kernel->AddClass(shopId, 0, "A");
    const QLMKERNELID b = kernel->AddClass(shopId, 0, "B");
    const QLMKERNELID c = kernel->AddClass(shopId, 0, "C");
    const QLMKERNELID ab = kernel->AddAssociation(a, b).first;
    const QLMKERNELID bc = kernel->AddAssociation(b, c).first;
    const QLMKERNELID ca = kernel->AddAssociation(c, a).first;
    const QLMKERNELID constraint = kernel->AddAssociationConstraint(ab, bc);
    ASSERT_NE(constraint, 0u);
    ASSERT_NE(ca, 0u);

    ExpectUndoRedoBytes([&] { Get<QLMAssociation>(ab)->Delete(); }, "association");
    EXPECT_EQ(manager->GetUndoList().GetTail()->GetDescription(), "delete relation");
    EXPECT_FALSE(IsRegistered(ab));
    EXPECT_FALSE(IsRegistered(constraint));
    EXPECT_EQ(Shop()->GetAssociationConstraints().GetSize(), 0);
    // The surviving association must not keep a pointer to the deleted constraint in its relation
    // list.
    EXPECT_EQ(Get<QLMAssociation>(bc)->GetRelations().GetSize(), 0);

    ASSERT_TRUE(manager->Undo());
    EXPECT_TRUE(IsRegistered(ab));
    EXPECT_TRUE(IsRegistered(constraint));
    // The association was the first one made, so it has to return to index 0 in the module and in
    // class A, not to the end of the lists.
    EXPECT_EQ(Shop()->GetTypeRelations()[0]->GetId(), ab);
    EXPECT_EQ(Get<QLMClass>(a)->GetRelations()[0]->GetId(), ab);
}

// Runs four deletions on one model: the linked class, the link, a module use and a module. Each of
// the first three is undone before the next begins, because the later steps need what the earlier
// ones took away.
TEST_F(ModelDeletionTest, AssociationClassesModulesAndUses)
{
    const QLMKERNELID a = kernel->AddClass(shopId, 0, "A");
    const QLMKERNELID b = kernel->AddClass(shopId, 0, "B");
    const QLMKERNELID lineId = kernel->AddClass(shopId, 0, "Line");
    auto* association = Get<QLMAssociation>(kernel->AddAssociation(a, b).first);
    auto* lineClass = Get<QLMSimpleClass>(lineId);
    // Ties the existing class to the existing association. The identifier it returns is that of
    // the link, a third entity that can be deleted without the other two.
    const QLMKERNELID linkId = kernel->CreateAssociationClass(association, lineClass, Shop());
    ASSERT_NE(linkId, 0u);

    // The class of an association class: its link goes and comes back.
    ExpectUndoRedoBytes([&] { lineClass->Delete(); }, "association class's class");
    // The association survives and only loses its class, while the link leaves the module's list.
    EXPECT_EQ(association->GetAssociationClass(), nullptr);
    EXPECT_EQ(Shop()->GetAssociationClasses().GetSize(), 0);
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(association->GetAssociationClass(), lineClass);
    ASSERT_EQ(Shop()->GetAssociationClasses().GetSize(), 1);
    EXPECT_EQ(Shop()->GetAssociationClasses()[0]->GetId(), linkId);

    // The link alone.
    ExpectUndoRedoBytes([&] { Get<QLMAssociationClass>(linkId)->Delete(); }, "association class");
    EXPECT_EQ(manager->GetUndoList().GetTail()->GetDescription(), "Delete association class");
    // With the link gone, the class must forget the association as well. Both directions are
    // checked again after undo.
    EXPECT_EQ(lineClass->GetOwnedAssociation(), nullptr);
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(lineClass->GetOwnedAssociation(), association);
    EXPECT_EQ(association->GetAssociationClass(), lineClass);

    // A module between two others, and a use between two modules.
    const QLMKERNELID lastModule = kernel->AddTopModule(0);
    const QLMKERNELID useId = kernel->AddModuleUse(lastModule, shopId);
    ASSERT_NE(useId, 0u);
    ExpectUndoRedoBytes([&] { Get<QLMModuleUse>(useId)->Delete(); }, "use");
    EXPECT_EQ(manager->GetUndoList().GetTail()->GetDescription(), "delete use relation");
    // Brings the use back first, so that the module is deleted while another module still uses it.
    ASSERT_TRUE(manager->Undo());
    ExpectUndoRedoBytes([&] { Shop()->Delete(); }, "module");
    // The leading blank is part of the description and has to match.
    EXPECT_EQ(manager->GetUndoList().GetTail()->GetDescription(), " delete module");
    EXPECT_FALSE(IsRegistered(shopId));
    EXPECT_TRUE(IsRegistered(a)); // the contents stay registered
    ASSERT_TRUE(manager->Undo());
    auto& top = Project()->GetRootModule()->GetSubModules();
    // Shop is deleted from between two other top modules, so index 1 after undo shows that it came
    // back to its place and was not appended.
    ASSERT_EQ(top.GetSize(), 3);
    EXPECT_EQ(top[1]->GetId(), shopId);
}

// This command changes the count when it is made, not when it is executed. Here 3 becomes 2 on
// construction, Execute leaves 2, undo gives 3 and redo 2 again.
TEST_F(ModelDeletionTest, QuitUsingTakesOneUseBackAtOnceAndGivesItBackOnUndo)
{
    auto* client = Get<QLMModule>(kernel->AddTopModule(0));
    for (int i = 0; i < 3; ++i)
        client->AddReference(shopId);
    auto Count = [&]
    {
        // Lookup leaves the variable alone when the key is missing, so the start value makes a
        // module without references count as 0.
        DWORD count = 0;
        client->GetReferenceCounts().Lookup(shopId, count);
        return int(count);
    };
    CmdCommand* command = DeletionCommands::MakeQuitUsing(client, shopId);
    EXPECT_EQ(Count(), 2);
    // The count from before the construction, which undo has to give back.
    EXPECT_EQ(static_cast<CmdQuitUsing*>(command)->GetSavedCount(), 3);
    EXPECT_EQ(command->GetDescription(), "<none>");
    EXPECT_TRUE(manager->Execute(command));
    // Still 2 and not 1: the first execution must not take a second use away.
    EXPECT_EQ(Count(), 2);
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Count(), 3);
    ASSERT_TRUE(manager->Redo());
    EXPECT_EQ(Count(), 2);

    // A count of 1 removes the key; undo puts it back with 1.
    auto* single = Get<QLMModule>(kernel->AddTopModule(0));
    single->AddReference(shopId);
    EXPECT_TRUE(Run(DeletionCommands::MakeQuitUsing(single, shopId)));
    EXPECT_FALSE(single->HasReferencesTo(shopId));
    ASSERT_TRUE(manager->Undo());
    EXPECT_TRUE(single->HasReferencesTo(shopId));
}

// A member that is the last user of another module's type: its deletion
// lets the module use fall to 0 and the model deletes the use. Undo gives back
// that very use, under its identifier and at its places (the project's bytes).
TEST_F(ModelDeletionTest, UndoingTheDeletionOfTheLastUserGivesBackTheModuleUseItDeleted)
{
    BuildOrder();
    const QLMKERNELID storeId = kernel->AddTopModule(0);
    Get<QLMModule>(storeId)->Rename("Store");
    ASSERT_NE(kernel->AddClass(storeId, 0, "Depot"), 0u);
    struct Row
    {
        const char* what;
        std::function<QLMKERNELID()> addUser;
        std::function<void(QLMKERNELID)> remove;
    };
    // Each row gives Order, or its method m1, a member whose type lives in the other module. This
    // is what makes Shop use Store.
    const Row rows[] = {
        {"attribute", [&] { return kernel->AddAttributeTyped("depot", "Depot", orderId); },
         [&](QLMKERNELID id) { Get<QLMAttribute>(id)->Delete(); }},
        {"method", [&] { return kernel->AddMethodTyped("depot", "Depot", orderId); },
         [&](QLMKERNELID id) { Get<QLMMethod>(id)->Delete(); }},
        {"parameter", [&] { return kernel->AddParameterTyped("from", "Depot", methods[0]); },
         [&](QLMKERNELID id) { Get<QLMParameter>(id)->Delete(); }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        const QLMKERNELID user = row.addUser();
        ASSERT_NE(user, 0u);
        // Counted as a loaded or newly made member counts it: the use appears.
        Get<QLMProperty>(user)->AttachTypeUses(Order());
        // Pointer and identifier are kept from before the deletion, so that undo can be held to
        // returning this same use and not a new one between the same modules.
        QLMRelation* use = Shop()->FindUseOf(Get<QLMModule>(storeId));
        ASSERT_NE(use, nullptr);
        const QLMKERNELID useId = use->GetId();
        ExpectUndoRedoBytes([&] { row.remove(user); }, row.what);
        EXPECT_EQ(Shop()->FindUseOf(Get<QLMModule>(storeId)), nullptr);
        EXPECT_FALSE(IsRegistered(useId));
        ASSERT_TRUE(manager->Undo());
        EXPECT_EQ(Shop()->FindUseOf(Get<QLMModule>(storeId)), use);
        EXPECT_EQ(Project()->GetEntity(useId), use);
        EXPECT_TRUE(Shop()->HasReferencesTo(storeId));
        // Leaves the row's member deleted and with it the use. The next row then starts without a
        // use and has to bring about its own.
        ASSERT_TRUE(manager->Redo());
    }
}

// The commands are only constructed and asked for their text. None is executed, so all eight can
// be made from the same model side by side.
TEST_F(ModelDeletionTest, EveryDeletionNamesItselfForTheUndoPrompt)
{
    BuildOrder();
    const QLMKERNELID itemId = kernel->AddClass(shopId, 0, "Item");
    auto* association = Get<QLMAssociation>(kernel->AddAssociation(orderId, itemId).first);
    const QLMKERNELID otherModule = kernel->AddTopModule(0);
    auto* client = Get<QLMModule>(otherModule);
    // Gives the client a use for the quit-using command to take back, which it does as soon as it
    // is constructed.
    client->AddReference(shopId);
    CClassDiagDoc doc;
    struct Row
    {
        CmdCommand* command;
        const char* description;
    };
    const std::vector<Row> rows = {
        {DeletionCommands::MakeDeleteType(Order()), "delete entity"},
        {DeletionCommands::MakeDeleteAttribute(Get<QLMAttribute>(attributes[0])), "delete attribute"},
        {DeletionCommands::MakeDeleteMethod(Get<QLMMethod>(methods[0])), "delete method"},
        {DeletionCommands::MakeDeleteParameter(Get<QLMParameter>(parameters[0])), "delete parameter"},
        {DeletionCommands::MakeDeleteTypeRelation(association, *manager), "delete relation"},
        {DeletionCommands::MakeDeleteModule(Shop()), " delete module"},
        {DeletionCommands::MakeQuitUsing(client, shopId), "<none>"},
        {DeletionCommands::MakeCloseDocument(&doc), "<none>"},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.command->GetDescription(), row.description);
        EXPECT_FALSE(row.command->HasFailed()) << row.description;
        // No manager ever received these commands, so the test frees them itself. This comes last
        // in the loop because the checks above still read the command.
        GarbageCollector::GetInstance()->Free(row.command);
    }
}

TEST_F(ModelDeletionTest, AGeneralisationGoesAndComesBack)
{
    const QLMKERNELID base = kernel->AddClass(shopId, 0, "Base");
    const QLMKERNELID derived = kernel->AddClass(shopId, 0, "Derived");
    // The derived class comes first and the base second. The checks below look at the derived
    // class's relation list.
    const QLMKERNELID inheritance = kernel->AddInheritance(derived, base).first;
    ASSERT_NE(inheritance, 0u);
    ExpectUndoRedoBytes([&] { Get<QLMTypeRelation>(inheritance)->Delete(); }, "generalisation");
    EXPECT_FALSE(IsRegistered(inheritance));
    EXPECT_EQ(Get<QLMClass>(derived)->GetRelations().GetSize(), 0);
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(Get<QLMClass>(derived)->GetRelations().GetSize(), 1);
    EXPECT_EQ(Shop()->GetTypeRelations()[0]->GetId(), inheritance);
}

TEST_F(ModelDeletionTest, MemberDeletionsRedrawAndRefreshWhatShowsThem)
{
    BuildOrder();
    auto* attribute = Get<QLMAttribute>(attributes[0]);
    attribute->Delete();
    ASSERT_TRUE(manager->Undo());
    // The attribute back: the diagrams showing it are redrawn and it is selected.
    EXPECT_EQ(ports.application.updatedEntities, (std::vector<QLMKERNELID>{attributes[0]}));
    EXPECT_EQ(ports.application.selectedEntities, (std::vector<QLMProjectEntity*>{attribute}));

    // An open class diagram that shows the class (and its method's owner).
    CClassDiagDoc diagram;
    auto* box = new COMTClass;
    box->SetEntityId(orderId);
    diagram.AddObject(box);
    diagram.SetModifiedFlag(FALSE);
    ports.application.templates.resize(2);
    // The fake application keeps a plain pointer to this local diagram. The list is therefore
    // cleared at the end of the test, before the diagram goes out of scope.
    ports.application.templates[1].push_back(&diagram);
    Get<QLMMethod>(methods[0])->Delete();
    EXPECT_TRUE(diagram.IsModified());
    // Cleared between the two directions, as otherwise the mark left by the deletion would hide an
    // undo that redraws nothing.
    diagram.SetModifiedFlag(FALSE);
    ASSERT_TRUE(manager->Undo());
    EXPECT_TRUE(diagram.IsModified());
    // The class is shown again in the properties window both ways.
    EXPECT_EQ(ports.propertiesWindow.refreshed,
              (std::vector<CObjectWithProperties*>{Order(), Order()}));

    // Without views to update nothing is redrawn.
    diagram.SetModifiedFlag(FALSE);
    CmdCommand* quiet = DeletionCommands::MakeDeleteMethod(Get<QLMMethod>(methods[2]));
    // Set before the command runs, and it has to hold for the undo as well: the flag is checked
    // only after both.
    quiet->SetUpdateViews(0);
    ASSERT_TRUE(Run(quiet));
    ASSERT_TRUE(manager->Undo());
    EXPECT_FALSE(diagram.IsModified());
    ports.application.templates.clear();
}

// A class's chart leaves the registry with the class and comes back with it,
// each part under its own identifier; a method that triggers transitions
// leaves them without a trigger, and undo gives it back.
TEST_F(ModelDeletionTest, TheChartFollowsItsClassAndTriggersFollowTheirMethod)
{
    BuildOrder();
    QLMClass* order = Order();
    QLMConcreteState* first = order->CreateState(0);
    // The test registers each part it creates. The top state and its region are not registered
    // here, yet the check on the chart's identifiers expects them in the registry as well.
    Project()->RegisterEntity(first);
    QLMConcreteState* second = order->CreateState(0);
    Project()->RegisterEntity(second);
    QLMOrtogonalStateMachine* inner = second->AddNewRegion();
    auto* variable = new QLMStateVariable("v1", "", second);
    variable->SetType(Project()->GetUndefinedType());
    second->AddVariable(variable);
    Project()->RegisterEntity(variable);
    QLMTransition* transition = first->CreateTransitionTo(second);
    ASSERT_NE(transition, nullptr);
    Project()->RegisterEntity(transition);
    // A transition from a state to itself, so that m2 triggers two transitions and both must lose
    // and regain it.
    QLMTransition* loop = second->CreateTransitionTo(second);
    ASSERT_NE(loop, nullptr);
    Project()->RegisterEntity(loop);
    // An effect, as older files hold them.
    auto* effect = new QLMAction("act", "", transition);
    transition->AddChild(effect);
    Project()->RegisterEntity(effect);
    auto* m2 = Get<QLMMethod>(methods[1]);
    transition->SetOperation(m2);
    loop->SetOperation(m2);
    QLMConcreteState* top = order->GetTopState();
    // Nine identifiers, collected while the chart is whole: top state, its region, two states,
    // inner region, variable, two transitions and the effect. They are plain values, so they can
    // be looked up after the class is gone.
    const std::vector<QLMKERNELID> chart{top->GetId(),    top->GetRegions()[0]->GetId(), first->GetId(),
                                         second->GetId(), inner->GetId(),               variable->GetId(),
                                         transition->GetId(), loop->GetId(),            effect->GetId()};
    for (QLMKERNELID id : chart)
        ASSERT_TRUE(IsRegistered(id)) << id;

    ExpectUndoRedoBytes([&] { EXPECT_TRUE(m2->Delete()); }, "method");
    EXPECT_EQ(transition->GetOperation(), nullptr);
    EXPECT_EQ(loop->GetOperation(), nullptr);
    // The method has to be back before the class is deleted, so that the second deletion starts
    // from transitions that have their trigger.
    ASSERT_TRUE(manager->Undo());
    EXPECT_EQ(transition->GetOperation(), m2);
    EXPECT_EQ(loop->GetOperation(), m2);

    ExpectUndoRedoBytes([&] { EXPECT_TRUE(order->Delete()); }, "class");
    for (QLMKERNELID id : chart)
        EXPECT_FALSE(IsRegistered(id)) << id;
    ASSERT_TRUE(manager->Undo());
    for (QLMKERNELID id : chart)
        EXPECT_TRUE(IsRegistered(id)) << id;
    // Being registered is not enough: the identifier must lead to the same object as before. The
    // effect is held to the same rule.
    EXPECT_EQ(Get<QLMState>(first->GetId()), first);
    EXPECT_EQ(Get<QLMTransitionEffect>(effect->GetId()), effect);
    // The state made second carries the name "State2", and the restored chart must find it by that
    // name.
    EXPECT_EQ(order->FindStateByName("State2"), second);
}
