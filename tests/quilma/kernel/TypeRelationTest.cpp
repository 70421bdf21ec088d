// Generalisations, associations, association classes and constraints made
// through the facade: names, refusals, roles, ancestry and module uses.

#include "ModelTestSupport.h"

#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMAssociationConstraint.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMModuleUse.h"

namespace
{

// Starts each test with a new project, the basic types and one module named Shop, then builds
// classes and relations through the kernel. The kernel answers with identifiers, and 0 means that
// nothing was made; Get turns an identifier into the object whose state is checked. Calls that
// relate two classes answer with a tuple, whose second member is the module use they needed, or 0
// when both classes share a module.
class TypeRelationTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // Association classes are named by a running number that outlives a project. Without this
        // reset, the expected AC1 and AC2 would depend on which tests ran before.
        ResetAssociationClassNames();
        NewProject();
        AddBasicTypes();
        shop = kernel->AddTopModule(0);
        Get<QLMModule>(shop)->Rename("Shop");
    }
    // A module of 0 means Shop. This is unambiguous because 0 is never the identifier of a created
    // module.
    QLMKERNELID Class(const char* name, QLMKERNELID module = 0)
    {
        return kernel->AddClass(module != 0 ? module : shop, 0, name);
    }
    QLMClass* C(QLMKERNELID id) { return Get<QLMClass>(id); }
    QLMAssociation* Association(QLMKERNELID id) { return Get<QLMAssociation>(id); }

    QLMKERNELID shop = 0;
};

TEST_F(TypeRelationTest, GeneralisationNamesAncestryAndLabels)
{
    const QLMKERNELID car = Class("Car");
    const QLMKERNELID vehicle = Class("Vehicle");
    const QLMKERNELID thing = Class("Thing");
    // The client is the derived class and the supplier its base, which is also the order of the
    // two names in I_Car_Vehicle.
    const QLMIdTuple made = kernel->AddInheritance(car, vehicle);
    ASSERT_NE(made.first, 0u);
    EXPECT_EQ(made.second, 0u); // one module: no module use
    EXPECT_EQ(kernel->GetName(made.first), CString("I_Car_Vehicle"));
    kernel->AddInheritance(vehicle, thing);

    // The array is allocated for the caller, who must free it; the entities in it still belong to
    // the model.
    std::unique_ptr<QLMInheritableTypeArray> ancestors(C(car)->GetSelfAndAncestors());
    std::vector<CString> names;
    for (int i = 0; i < int(ancestors->GetSize()); ++i)
        names.push_back((*ancestors)[i]->GetName());
    // The list starts with the class itself and may repeat ancestors: Vehicle and Thing each
    // appear twice in a plain chain. Code that counts its entries must allow for that.
    EXPECT_EQ(names, (std::vector<CString>{"Car", "Vehicle", "Vehicle", "Thing", "Thing"}));

    EXPECT_TRUE(C(car)->ConformsTo(C(thing)));
    EXPECT_FALSE(C(thing)->ConformsTo(C(car)));
    C(car)->ComputeAncestorLabels();
    CStringArray& labels = C(car)->GetAncestorLabels();
    // Unlike the list above, the labels have one entry per class and run from the topmost ancestor
    // down to the class itself: Thing, Vehicle, Car.
    ASSERT_EQ(labels.GetSize(), 3);
    EXPECT_EQ(labels[0], CString("Thing"));
    EXPECT_EQ(labels[2], CString("Car"));

    // A later generalisation above invalidates the labels below it.
    const QLMKERNELID root = Class("Root");
    // The labels of Car were computed before Root existed, and the test does not compute them
    // again. ConformsTo has to notice the change two levels up by itself.
    kernel->AddInheritance(thing, root);
    EXPECT_TRUE(C(car)->ConformsTo(C(root)));

    // The module lists the relations; the class sees its base's members.
    EXPECT_EQ(Get<QLMBasicModule>(shop)->GetTypeRelations().GetSize(), 3);
    // Added after the generalisations were made, so Car must find it through its base when the
    // members are collected.
    kernel->AddAttribute("wheels", 0, vehicle);
    std::unique_ptr<QLMMemberArray> all(C(car)->GetAllMembers());
    bool inherited = false;
    for (int i = 0; i < int(all->GetSize()); ++i)
        inherited = inherited || (*all)[i]->GetName() == "wheels";
    EXPECT_TRUE(inherited);
}

TEST_F(TypeRelationTest, RefusalsShowTheirMessagesAndCreateNothing)
{
    const QLMKERNELID a = Class("A");
    const QLMKERNELID b = Class("B");
    kernel->AddInheritance(a, b);
    // Counts the registered identifiers, so that a refused call which still registered something
    // would show up after the loop.
    const int before = int(Project()->GetIdList().GetSize());
    struct Row
    {
        QLMKERNELID client;
        QLMKERNELID supplier;
        const char* message;
    };
    // The relation from A to B already exists. The rows try a class with itself, the same pair
    // again, and the reverse pair, which would close the cycle A, B, A.
    for (const Row& row : {Row{a, a, "Cyclic inheritance is not allowed!"},
                           Row{a, b, "Repeated inheritance is not allowed!"},
                           Row{b, a, "Cyclic inheritance is not allowed!"}})
    {
        application.messages.clear();
        const QLMIdTuple made = kernel->AddInheritance(row.client, row.supplier);
        EXPECT_EQ(made.first, 0u);
        ASSERT_EQ(application.messages.size(), 1u);
        EXPECT_EQ(application.messages[0], row.message);
    }
    EXPECT_EQ(int(Project()->GetIdList().GetSize()), before);

    // Wrong kinds: zeros, a message only for associations.
    application.messages.clear();
    EXPECT_EQ(kernel->AddInheritance(shop, b).first, 0u);
    EXPECT_TRUE(application.messages.empty());
    const QLMIdTuple none = kernel->AddAssociation(shop, b);
    EXPECT_EQ(none.first + none.second + none.third, 0u);
    ASSERT_EQ(application.messages.size(), 1u);
    EXPECT_EQ(application.messages[0], "Associations from intantiated classes are not allowed!");

    // An association class can neither derive nor be derived from.
    const QLMKERNELID link = Class("Link");
    const QLMIdTuple association = kernel->AddAssociation(a, b);
    kernel->CreateAssociationClass(Association(association.first), Get<QLMSimpleClass>(link),
                                   Get<QLMBasicModule>(shop));
    // Link is tried on both sides, since the refusal must hold for the client as well as for the
    // supplier.
    for (auto [client, supplier] : {std::pair{link, b}, std::pair{b, link}})
    {
        application.messages.clear();
        EXPECT_EQ(kernel->AddInheritance(client, supplier).first, 0u);
        ASSERT_EQ(application.messages.size(), 1u);
        EXPECT_EQ(application.messages[0], "Inheritance can not be used with association classes!");
    }
}

TEST_F(TypeRelationTest, AssociationNamesAndRoles)
{
    const QLMKERNELID car = Class("Car");
    const QLMKERNELID wheel = Class("Wheel");
    // Association names carry a number that rises with each association of the same pair, so
    // parallel associations are allowed where a repeated generalisation is refused.
    EXPECT_EQ(kernel->GetName(kernel->AddAssociation(car, wheel).first), CString("A_Car_Wheel_1"));
    EXPECT_EQ(kernel->GetName(kernel->AddAssociation(car, wheel).first), CString("A_Car_Wheel_2"));

    const QLMKERNELID order = Class("Order");
    const QLMKERNELID customer = Class("Customer");
    QLMAssociation* first = Association(kernel->AddAssociation(order, customer).first);
    EXPECT_EQ(first->GetServerRole()->GetName(), CString("customer"));
    EXPECT_EQ(first->GetClientRole()->GetName(), CString("order"));
    // A role belongs to the class at the opposite end from its type: the server role is a member
    // of Order and has the type Customer. Its name must therefore be unique among the members of
    // Order.
    EXPECT_EQ(first->GetServerRole()->GetRoleClass(), C(order));
    EXPECT_EQ(first->GetServerRole()->GetType(), C(customer));
    EXPECT_EQ(first->GetServerRole()->GetMultiplicityInfo()->GetExpression(), CString("1"));
    QLMAssociation* second = Association(kernel->AddAssociation(order, customer).first);
    EXPECT_EQ(second->GetServerRole()->GetName(), CString("customer_2"));
    EXPECT_EQ(second->GetClientRole()->GetName(), CString("order")); // client roles are not navigable
    // Navigable now, this role becomes a member of Customer and takes the name "order" there, so
    // the third association's client role has to become "order_2".
    first->GetClientRole()->SetNavigable(1);
    QLMAssociation* third = Association(kernel->AddAssociation(order, customer).first);
    EXPECT_EQ(third->GetClientRole()->GetName(), CString("order_2"));

    // Only navigable roles are members; a self-association is listed once.
    std::unique_ptr<QLMRoleArray> roles(C(customer)->GetNavigableRoles());
    // Customer takes part in three associations, but only the first one's client role was made
    // navigable.
    EXPECT_EQ(roles->GetSize(), 1);
    const QLMKERNELID node = Class("Node");
    kernel->AddAssociation(node, node);
    EXPECT_EQ(C(node)->GetRelations().GetSize(), 1);

    // Role renames.
    kernel->AddAttribute("total", 0, order);
    kernel->AddMethod("pay", 0, order);
    QLMRole* server = first->GetServerRole();
    // An attribute of Order blocks the name, while a method with the same name does not, as the
    // next line shows.
    EXPECT_FALSE(server->Rename("total"));
    EXPECT_TRUE(server->Rename("pay"));
    EXPECT_FALSE(server->Rename("customer_2")); // another role of Order
    // Refused for its form and not for a clash: an identifier cannot begin with a digit.
    EXPECT_FALSE(server->Rename("2x"));
    QLMRole* client = second->GetClientRole(); // not navigable
    kernel->AddAttribute("name", 0, customer);
    // Customer already has an attribute called "name", but a role that is not navigable is no
    // member and cannot clash with it.
    EXPECT_TRUE(client->Rename("name"));
}

TEST_F(TypeRelationTest, RolesOfABaseMayBeNamedAgainBelow)
{
    const QLMKERNELID base = Class("Base");
    const QLMKERNELID derived = Class("Derived");
    const QLMKERNELID item = Class("Item");
    kernel->AddInheritance(derived, base);
    QLMAssociation* inBase = Association(kernel->AddAssociation(base, item).first);
    QLMAssociation* inDerived = Association(kernel->AddAssociation(derived, item).first);
    EXPECT_EQ(inBase->GetServerRole()->GetName(), CString("item"));
    // Automatic naming steers clear of names inherited from the base, whereas an explicit rename
    // is allowed to reuse one.
    EXPECT_EQ(inDerived->GetServerRole()->GetName(), CString("item_2"));
    EXPECT_TRUE(inDerived->GetServerRole()->Rename("item"));
}

TEST_F(TypeRelationTest, AssociationClassesAndConstraints)
{
    const QLMKERNELID a = Class("A");
    const QLMKERNELID b = Class("B");
    const QLMKERNELID c = Class("C");
    QLMAssociation* ab = Association(kernel->AddAssociation(a, b).first);
    QLMAssociation* bc = Association(kernel->AddAssociation(b, c).first);
    auto* module = Get<QLMBasicModule>(shop);

    // A class at either end of an association cannot also be its association class; the answer is
    // 0.
    EXPECT_EQ(ab->AttachAssociationClass(Get<QLMSimpleClass>(a)), 0); // its own end
    const QLMKERNELID link = Class("Link");
    const QLMKERNELID first = kernel->CreateAssociationClass(ab, Get<QLMSimpleClass>(link), module);
    EXPECT_EQ(kernel->GetName(first), CString("AC1"));
    EXPECT_EQ(ab->GetName(), CString("AC1")); // the association follows without its checks
    // Client roles start out not navigable, so attaching the association class has changed this
    // one.
    EXPECT_EQ(ab->GetClientRole()->IsNavigable(), 1);
    EXPECT_EQ(ab->GetImage(), 22);
    // The link can be looked up from either side, by its association or by its class.
    EXPECT_EQ(module->FindAssociationClassLink(ab), Get<QLMAssociationClass>(first));
    EXPECT_EQ(module->FindAssociationClassLink(Get<QLMSimpleClass>(link)), Get<QLMAssociationClass>(first));
    std::unique_ptr<QLMRoleArray> roles(C(link)->GetNavigableRoles());
    // Link gains two navigable roles although no association was ever added with it as an end.
    EXPECT_EQ(roles->GetSize(), 2);

    const QLMKERNELID link2 = Class("Link2");
    EXPECT_EQ(kernel->GetName(kernel->CreateAssociationClass(bc, Get<QLMSimpleClass>(link2), module)),
              CString("AC2"));

    const QLMKERNELID constraint = kernel->AddAssociationConstraint(ab->GetId(), bc->GetId());
    ASSERT_NE(constraint, 0u);
    EXPECT_EQ(kernel->GetName(constraint), CString("Relation1"));
    EXPECT_EQ(module->GetAssociationConstraints().GetSize(), 1);
    // The second argument is a class and not an association, so no constraint is made.
    EXPECT_EQ(kernel->AddAssociationConstraint(ab->GetId(), a), 0u);

    // Associations of two modules have no constraint.
    const QLMKERNELID other = kernel->AddTopModule(0);
    QLMAssociation* elsewhere =
        Association(kernel->AddAssociation(Class("X", other), Class("Y", other)).first);
    EXPECT_EQ(ab->CreateConstraint(elsewhere), nullptr);
}

TEST_F(TypeRelationTest, ModuleUsesFollowRelationsAcrossModules)
{
    const QLMKERNELID m1 = kernel->AddTopModule(0);
    const QLMKERNELID m2 = kernel->AddTopModule(0);
    auto* a = Get<QLMModule>(m1);
    auto* b = Get<QLMModule>(m2);
    a->Rename("A");
    b->Rename("B");
    const QLMKERNELID derived = Class("Derived", m1);
    const QLMKERNELID base = Class("Base", m2);
    const QLMIdTuple made = kernel->AddInheritance(derived, base);
    ASSERT_NE(made.second, 0u);
    EXPECT_EQ(kernel->GetName(made.second), CString("Use_A_B"));
    EXPECT_EQ(a->FindUseOf(b), Get<QLMRelation>(made.second));
    const QLMIdTuple again = kernel->AddAssociation(derived, base);
    EXPECT_EQ(again.second, made.second); // the same use, counted again
    // The counts are kept by the client module under the supplier module's identifier. The
    // generalisation and the association each added one, which gives 2 for a single module use.
    EXPECT_EQ(a->GetReferenceCounts()[m2], 2u);

    // A second use of the same pair, a module that is no sibling, an implementation module.
    EXPECT_EQ(kernel->AddModuleUse(m1, m2), 0u);
    EXPECT_EQ(kernel->AddModuleUse(m1, Project()->GetRootModule()->GetId()), 0u);
    b->SetVisibility(0); // the client's visibility does not matter
    // B is the client here, so making it an implementation module does not stop it from using A.
    // Once A's visibility is 0 as well, A is refused as a supplier.
    EXPECT_NE(kernel->AddModuleUse(m2, m1), 0u);
    a->SetVisibility(0);
    application.messages.clear();
    EXPECT_EQ(kernel->AddModuleUse(kernel->AddTopModule(0), m1), 0u);
    ASSERT_EQ(application.messages.size(), 1u);
    EXPECT_EQ(application.messages[0], "Module A is an implementation module.");

    // Releases: the last one answers TRUE and drops the entry.
    RecordingCommands commands;
    kernel->SetCommands(&commands);
    // Takes the count from 2 to 1. The next release reaches 0 and answers TRUE, and a third finds
    // no entry and answers FALSE again.
    EXPECT_FALSE(a->ReleaseReference(m2));
    EXPECT_TRUE(a->HasReferencesTo(m2));
    EXPECT_TRUE(a->ReleaseReference(m2));
    EXPECT_FALSE(a->HasReferencesTo(m2));
    EXPECT_FALSE(a->ReleaseReference(m2));
    EXPECT_EQ(commands.calls, (std::vector<std::string>{"quit A", "quit A"}));
    // The recorder is a local object, so the kernel must let go of it before the test ends and it
    // is destroyed.
    kernel->SetCommands(nullptr);

    // Dropping the last reference left the module use itself in place; it is taken out only here,
    // and its identifier is returned.
    EXPECT_EQ(a->RemoveModuleUseTo(b), made.second);
    EXPECT_EQ(a->FindUseOf(b), nullptr);
    EXPECT_EQ(b->GetRelations().GetSize(), 1); // B's own use of A
    {
        // A second removal finds no use, which raises an assertion besides answering 0. The
        // capture counts it, and the inner block limits it to this one call.
        CAssertCapture capture;
        EXPECT_EQ(a->RemoveModuleUseTo(b), 0u);
        EXPECT_EQ(capture.Count(), 1u);
    }
}

TEST_F(TypeRelationTest, CommonOwnersAndUsesOfClasses)
{
    const QLMKERNELID m1 = kernel->AddTopModule(0);
    const QLMKERNELID m2 = kernel->AddTopModule(0);
    QLMProjectEntity* x = C(Class("X", m1));
    QLMProjectEntity* y = C(Class("Y", m2));
    // GetCommonOwner changes its arguments: each ends as the ancestor directly below the common
    // owner, here the two top modules. Copies are passed so that x and y still point to the
    // classes for the calls below.
    QLMProjectEntity* a = x;
    QLMProjectEntity* b = y;
    EXPECT_EQ(GetCommonOwner(a, b), Project()->GetRootModule());
    EXPECT_EQ(a, Get<QLMModule>(m1));
    EXPECT_EQ(b, Get<QLMModule>(m2));
    EXPECT_EQ(GetOrCreateModuleUse(x, C(Class("Z", m1))), nullptr);
    QLMModuleUse* use = GetOrCreateModuleUse(x, y);
    ASSERT_NE(use, nullptr);
    // The second call makes no new use but still counts a reference, so the count below is 2. Each
    // successful call therefore needs its own release.
    EXPECT_EQ(GetOrCreateModuleUse(x, y), use);
    EXPECT_EQ(Get<QLMModule>(m1)->GetReferenceCounts()[m2], 2u);
}

} // namespace
