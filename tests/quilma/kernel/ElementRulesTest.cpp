// Renames, texts, compatibility and the deletion of types, over a small model
// made through the facade.

#include "ModelTestSupport.h"

#include "quilma/kernel/QLMNonTypeActualParameter.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMStateVariable.h"
#include "quilma/kernel/QLMSubdomainType.h"
#include "quilma/kernel/Stereotype.h"

namespace
{

// Checks the rules that model elements keep about names, texts, compatibility, deleted types,
// clients and copies. SetUp builds the shop model through the facade, then adds three classes by
// hand and keeps pointers to the four elements used most. The tests add what else they need
// through the kernel or the two helpers, call one rule, and check both its answer and the state it
// leaves behind. Many tests are tables whose rows run in order on the same model, so a row can
// depend on the renames before it.
class ElementRulesTest : public ModelTest
{
protected:
    // BasicTypes also holds Integer, Real and Boolean.
    void SetUp() override
    {
        ModelTest::SetUp();
        // The ids used from here on belong to the model this call builds, so it has to come before
        // every Get.
        BuildShop();
        auto* basic = Get<QLMBasicModule>(basicTypesId);
        for (const char* name : {"Integer", "Real", "Boolean"})
        {
            // These are simple classes, not standard types; the compatibility test later adds
            // standard types of the same names beside them.
            auto* cls = new QLMSimpleClass(name, "", basic);
            basic->AddClass(cls);
            // Adding to the module and registering with the project are two separate steps, and
            // both are done here by hand because the class does not come from the facade.
            Project()->RegisterEntity(cls);
        }
        order = Get<QLMSimpleClass>(orderId);
        pay = Get<QLMMethod>(payId);
        total = Get<QLMAttribute>(totalId);
        amount = Get<QLMParameter>(amountId);
    }
    QLMType* Type(const char* name) { return Project()->FindType(name); }
    // Adds a method to Order with parameters p1, p2 and so on, their types given by name. An empty
    // list gives a method without parameters.
    QLMMethod* Method(const char* name, std::initializer_list<const char*> parameterTypes)
    {
        const QLMKERNELID id = kernel->AddMethod(name, 0, orderId);
        int n = 0;
        for (const char* type : parameterTypes)
        {
            CString parameter;
            // Counting starts at 1 because n is raised before it is printed; the expected texts
            // below rely on p1 being the first name.
            parameter.Format("p%d", ++n);
            kernel->AddParameterTyped(parameter, type, id);
        }
        return Get<QLMMethod>(id);
    }

    QLMSimpleClass* order = nullptr;
    QLMMethod* pay = nullptr;
    QLMAttribute* total = nullptr;
    QLMParameter* amount = nullptr;
};

TEST_F(ElementRulesTest, TypeRenames)
{
    auto* etype = Get<QLMEnumeratedType>(enumId);
    struct Row
    {
        QLMType* type;
        const char* name;
        BOOL accepted;
        const char* after;
    };
    // The rows build on each other. The enumerated type may become "Order" only because the class
    // has by then moved on to "Purchase". Refused are a module's name (Shop), names that are no
    // identifier (2nd, Big Order), other types' names, and T, the name of the formal argument.
    // Taking one's own name again is accepted.
    const std::vector<Row> rows = {
        {order, "Order", TRUE, "Order"},     {order, "Shop", FALSE, "Order"},      {order, "2nd", FALSE, "Order"},
        {order, "Big Order", FALSE, "Order"}, {order, "Integer", FALSE, "Order"},   {order, "EType1", FALSE, "Order"},
        {order, "Purchase", TRUE, "Purchase"}, {etype, "Undefined", FALSE, "EType1"}, {etype, "Colour", TRUE, "Colour"},
        {etype, "Order", TRUE, "Order"},     {etype, "T", FALSE, "Order"},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.type->Rename(row.name), row.accepted) << row.name;
        // A refused rename must leave the old name in place, so the name is checked for every row
        // and not just for the accepted ones.
        EXPECT_EQ(row.type->GetName(), CString(row.after)) << row.name;
    }
    // The typed lookups follow the new names.
    EXPECT_EQ(Project()->FindRegisteredType("Purchase"), order);
    // The same name now leads to a different entity: "Order" was the class when the test began and
    // is the enumerated type here.
    EXPECT_EQ(Project()->FindRegisteredType("Order"), etype);
    EXPECT_EQ(Project()->FindRegisteredType("EType1"), nullptr);
    // A formal argument is left to its own rule: the type rule changes nothing.
    QLMDummyType* dummy = (*Project()->GetDummyTypes())[0];
    // The qualified call runs the base version even where the class overrides it. It answers TRUE,
    // yet the name stays T.
    EXPECT_TRUE(dummy->QLMType::Rename("U"));
    EXPECT_EQ(dummy->GetName(), CString("T"));
    // "BasicTypes" is a name no module takes by renaming.
    EXPECT_FALSE(Get<QLMModule>(shopId)->Rename("BasicTypes"));
}

TEST_F(ElementRulesTest, AttributeAndParameterRenames)
{
    // Siblings for the clash rows: an attribute beside total and a parameter beside amount.
    kernel->AddAttribute("count", 0, orderId);
    const QLMKERNELID second = kernel->AddParameter("b", 0, payId);
    struct Row
    {
        QLMProjectEntity* entity;
        const char* name;
        BOOL accepted;
    };
    // Attributes and parameters differ on their own name: total may not be renamed to "total",
    // while amount may be renamed to "amount". A module's name is free for an attribute, though
    // refused for a type. The last row passes only because amount has become "value" one row
    // earlier and so released its name.
    const std::vector<Row> rows = {
        {total, "total", FALSE},  // its own name: every attribute of the class counts
        {total, "count", FALSE},  {total, "Integer", FALSE}, {total, "Shop", TRUE}, {total, "1x", FALSE},
        {total, "sum", TRUE},     {amount, "amount", TRUE},  {amount, "b", FALSE},  {amount, "Real", FALSE},
        {amount, "a-b", FALSE},   {amount, "value", TRUE},   {Get<QLMParameter>(second), "amount", TRUE},
    };
    // The message is put together only on failure, after the comparison, so the name before the
    // arrow is the one the entity has after the call.
    for (const Row& row : rows)
        EXPECT_EQ(row.entity->Rename(row.name), row.accepted) << row.entity->GetName() << " -> " << row.name;
    EXPECT_EQ(total->GetName(), CString("sum"));
    // Without an owner any identifier is taken.
    QLMAttribute loose("loose");
    // "Integer" was refused for total above; with no owner there is no project to find the type
    // in. The form of the name is still tested, as the next line shows.
    EXPECT_TRUE(loose.Rename("Integer"));
    EXPECT_FALSE(loose.Rename("no way"));
}

TEST_F(ElementRulesTest, MethodRenamesWithOverloadsAndOperators)
{
    QLMMethod* fInteger = Method("f", {"Integer"});
    QLMMethod* gInteger = Method("g", {"Integer"});
    // This one starts out as "h"; its Real parameter is what lets it join f(Integer) as an
    // overload.
    QLMMethod* gReal = Method("h", {"Real"});
    QLMMethod* none = Method("k", {});
    struct Row
    {
        QLMMethod* method;
        const char* name;
        BOOL accepted;
    };
    // The rows share state again. The method without parameters goes from k to Order and then
    // through the operator names. Extra spaces after the keyword are accepted, and a conversion
    // operator needs a known type after it: Order passes, Missing fails, and so does Undefined
    // although it exists. When pay becomes "f", that name already has an Integer and a Real
    // overload, and its Order parameter differs from both.
    const std::vector<Row> rows = {
        {gInteger, "f", FALSE},              // same parameter types
        {gReal, "f", TRUE},                  // overload by type
        {none, "k", FALSE},                  // its own name, same signature (itself)
        {none, "Order", TRUE},               // its own class's name
        {none, "Integer", FALSE},            // another type of the project
        {none, "operator +", TRUE},          {none, "operator  +=", TRUE},
        {none, "operator Order", TRUE},      {none, "operator Undefined", FALSE},
        {none, "operator Missing", FALSE},   {none, "opera tor", FALSE},
        {pay, "f", TRUE},                    // pay(amount:Order) differs from f(Integer)
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.method->Rename(row.name), row.accepted) << row.method->GetName() << " -> " << row.name;
    // The method that the others were tested against has not been touched by their renames.
    EXPECT_EQ(fInteger->GetName(), CString("f"));
    // A pointer modifier is not compared: f(p1:Integer*) still clashes.
    QLMMethod* pointer = Method("q", {"Integer"});
    pointer->GetParameters()[0]->SetTypeModifiers(TRUE, FALSE, FALSE);
    EXPECT_FALSE(pointer->Rename("g"));
    // A method without an owner takes any accepted name.
    QLMMethod loose("loose");
    // The same name was refused for a method of Order above.
    EXPECT_TRUE(loose.Rename("Integer"));
}

TEST_F(ElementRulesTest, SignaturesDeclarationsAndMemberTexts)
{
    QLMMethod* m = Method("m", {"Integer", "Integer"});
    m->SetType(Type("Real"));
    // The flags stand for pointer, reference and const, in that order: TRUE, FALSE, TRUE on Real
    // reads "Real* const", and FALSE, TRUE, TRUE on Integer further down reads "Integer& const".
    m->SetTypeModifiers(TRUE, FALSE, TRUE);
    QLMMethod* empty = Method("n", {});
    empty->SetType(Type("Real"));
    auto* flag = Get<QLMAttribute>(kernel->AddAttributeTyped("flag", "Boolean", orderId));
    auto* later = Get<QLMAttribute>(kernel->AddAttributeTyped("money", "Money", orderId));
    // No type is called Money, so the attribute is Undefined, and the name set here is printed
    // after it: "Undefined Money".
    later->SetFutureType("Money");
    // A missing type without a future name: the text is plain "Undefined", so the unknown name
    // passed here is not remembered by itself.
    auto* plain = Get<QLMAttribute>(kernel->AddAttributeTyped("plain", "Nothing", orderId));
    QLMParameter* byRef = m->GetParameters()[1];
    byRef->SetTypeModifiers(FALSE, TRUE, TRUE);

    struct Row
    {
        CString text;
        const char* expected;
    };
    // The texts are taken while the table is built, before stereotypes and access change below.
    // The signature has ", " between parameters and ends with the type; the declaration opens with
    // "( ", has no space after its commas and no result type; the call keeps just the names. The
    // kernel's signature gives parameters and type for a method, but the bare name for a class or
    // an attribute.
    const std::vector<Row> rows = {
        {m->GetSignatureText(), "m(p1:Integer, p2:Integer& const) : Real* const"},
        {empty->GetSignatureText(), "n() : Real"},
        {flag->GetSignatureText(), "flag : Boolean"},
        {later->GetSignatureText(), "money : Undefined Money"},
        {plain->GetSignatureText(), "plain : Undefined"},
        {m->GetDeclarationText(), "m( p1:Integer,p2:Integer& const)"},
        {empty->GetDeclarationText(), "n( )"},
        {m->GetCallText(), "m(p1,p2)"},
        {m->GetParameterListText(), "p1:Integer,p2:Integer& const"},
        {byRef->GetDeclarationText(), "p2:Integer& const"},
        {kernel->GetSignature(payId), "pay(amount:Order) : Undefined"},
        {kernel->GetSignature(orderId), "Order"},
        {kernel->GetSignature(totalId), "total"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.text, CString(row.expected));

    // The display lines of the class: shown members by access, stereotyped ones marked.
    auto* stereotype = new Stereotype(Project());
    stereotype->SetName("key");
    flag->SetStereotype(stereotype);
    // Access 1 is protected and 2 is private, as the lists below show; total is left public.
    flag->SetAccess(1);
    later->SetAccess(2);
    // Hides the attribute from the display lines. It would otherwise be a second public entry and
    // shift the row numbers tested below.
    plain->SetShownInDiagram(FALSE);
    CStringArray publicTexts, protectedTexts, privateTexts;
    // A null list is skipped, so a caller can ask for some of the access groups; the protected one
    // is fetched by itself afterwards.
    order->GetAttributeTexts(&publicTexts, nullptr, &privateTexts);
    ASSERT_EQ(publicTexts.GetSize(), 1);
    EXPECT_EQ(publicTexts[0], CString("total : EType1"));
    ASSERT_EQ(privateTexts.GetSize(), 1);
    EXPECT_EQ(privateTexts[0], CString("money : Undefined Money"));
    order->GetAttributeTexts(nullptr, &protectedTexts, nullptr);
    ASSERT_EQ(protectedTexts.GetSize(), 1);
    EXPECT_EQ(protectedTexts[0], CString("<<key>> flag : Boolean"));
    CStringArray methods;
    order->GetMethodTexts(&methods, nullptr, nullptr);
    EXPECT_EQ(methods.GetSize(), 3); // pay, m, n; no constructor or destructor

    // Rows of a class symbol: shown members public first, then protected,
    // then private; outside them the class itself.
    struct IdRow
    {
        int index;
        QLMKERNELID expected;
    };
    // Total is row 0, flag row 1 and money row 2. Both -1 and 3 lie outside the rows and give the
    // class's own id, so a caller gets an entity for these too.
    for (const IdRow& row : {IdRow{-1, orderId}, IdRow{0, totalId}, IdRow{1, flag->GetId()},
                             IdRow{2, later->GetId()}, IdRow{3, orderId}})
        EXPECT_EQ(order->GetShownAttributeId(row.index, TRUE, TRUE, TRUE), row.expected) << row.index;
    // With the protected group switched off the rows close up: money moves from row 2 to row 1.
    EXPECT_EQ(order->GetShownAttributeId(1, TRUE, FALSE, TRUE), later->GetId());
    EXPECT_EQ(order->GetShownMethodId(0, TRUE, TRUE, TRUE), payId);
    // Three methods are shown, in rows 0 to 2, so row 3 is the first one past the end.
    EXPECT_EQ(order->GetShownMethodId(3, TRUE, TRUE, TRUE), orderId);
}

TEST_F(ElementRulesTest, ModuleDescriptionsAndForwardDeclarations)
{
    auto* shop = Get<QLMBasicModule>(shopId);
    kernel->AddClass(shopId, 0, "Customer");
    kernel->AddSubdomainType(shopId);
    // The text is compared whole, line ends and tabs included. A list with no entries keeps its
    // heading and prints "none". The enumerated and the subdomain type both stand under the
    // standard types, and classes keep the order in which they were added, Order before Customer.
    EXPECT_EQ(shop->GetDescriptionText(),
              CString("Module type: basic\r\nOwner module: MainModule\r\nUses: \r\n\tnone\r\nUsed by: \r\n\tnone\r\n"
                      "Defined standard types: \r\n\tEType1\r\n\tSType1\r\nDefined classes: \r\n\tOrder\r\n"
                      "\tCustomer\r\nDefined instantieted classes: \r\n\tnone\r\n"));
    QLMComposedModule* root = Project()->GetRootModule();
    // A composed module lists its modules in place of types and classes, and the root names the
    // project P as its owner.
    EXPECT_EQ(root->GetDescriptionText(),
              CString("Module type: composed\r\nOwner module: P\r\nUses: \r\n\tnone\r\nUsed by: \r\n\tnone\r\n"
                      "Contained modules\r\n\tBasicTypes\r\n\tShop\r\n"));
    // Only classes are declared; EType1 and SType1 of the same module do not appear. Unlike the
    // description, the lines end in a bare newline.
    EXPECT_EQ(shop->GetForwardDeclarationsText(), CString("class Order;\nclass Customer;\n"));
    // The predefined types are left out.
    EXPECT_EQ(root->GetForwardDeclarationsText(), CString("class Order;\nclass Customer;\n"));
    // The caller owns the returned array and has to free it.
    std::unique_ptr<QLMInheritableTypeArray> concrete(root->GetConcreteClasses());
    EXPECT_EQ(concrete->GetSize(), 6); // Undefined, Integer, Real, Boolean, Order, Customer
    std::unique_ptr<QLMIdArray> contents(shop->GetContents());
    // The module holds two classes and two standard types, so the ids here are fewer than the
    // entries that its description prints.
    EXPECT_EQ(contents->GetSize(), 2);
    EXPECT_FALSE(shop->IsEmpty());
}

TEST_F(ElementRulesTest, CompatibilityAndConformance)
{
    auto* basic = Get<QLMBasicModule>(basicTypesId);
    // Puts a standard type straight into the module, so Integer, Real and Boolean now exist twice:
    // as the classes from SetUp and as these types.
    auto standard = [&](const char* name)
    {
        auto* type = new QLMStandardType(name, "", basic);
        basic->AddStandardType(type);
        return type;
    };
    QLMStandardType* integer = standard("Integer");
    QLMStandardType* real = standard("Real");
    QLMStandardType* string = standard("String");
    QLMStandardType* character = standard("Char");
    QLMStandardType* boolean = standard("Boolean");
    auto* colours = Get<QLMEnumeratedType>(enumId);
    auto* sizes = Get<QLMEnumeratedType>(kernel->AddEnumeratedType(shopId));
    auto* range = Get<QLMSubdomainType>(kernel->AddSubdomainType(shopId));
    // Searching among the classes gives the object from SetUp and not the standard type made a few
    // lines above.
    QLMType* integerClass = basic->FindClassByName("Integer");
    struct Row
    {
        QLMType* a;
        QLMType* b;
        BOOL compatible;
    };
    // The relation has a direction: the standard Integer accepts the class of that name, but the
    // class does not accept the standard type. Integer goes with Real, String with Char, and a
    // subdomain type with Integer both ways. An enumerated type accepts itself but not another
    // enumerated type, and null is refused without a crash.
    const std::vector<Row> rows = {
        {integer, real, TRUE},         {string, character, TRUE},    {integer, boolean, FALSE},
        {colours, colours, TRUE},      {colours, sizes, FALSE},      {range, integer, TRUE},
        {integer, range, TRUE},        {integer, integerClass, TRUE}, {integerClass, integer, FALSE},
        {boolean, boolean, TRUE},      {integer, nullptr, FALSE},    {colours, integer, FALSE},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.a->IsCompatibleWith(row.b), row.compatible)
            << row.a->GetName() << " / " << (row.b != nullptr ? row.b->GetName().GetString() : "null");

    EXPECT_TRUE(order->ConformsTo(order));
    EXPECT_FALSE(order->ConformsTo(Type("Integer")));
    EXPECT_FALSE(order->ConformsTo(nullptr));
    // A separate object with no module: conformance goes by the label, so it need not be the same
    // class.
    QLMSimpleClass twin("Order");
    EXPECT_TRUE(order->ConformsTo(&twin)); // equal labels
    EXPECT_TRUE(integer->ConformsTo(integer));
    // Conformance is stricter than compatibility: the same pair is compatible in the table above.
    EXPECT_FALSE(integer->ConformsTo(real));
    EXPECT_TRUE(order->Involves(order));
    EXPECT_FALSE(order->Involves(integer));
    EXPECT_TRUE(Type("Integer")->IsNumeric());
    EXPECT_TRUE(range->IsNumeric());
    EXPECT_FALSE(colours->IsNumeric());
    EXPECT_TRUE(colours->IsEnumerated());
}

TEST_F(ElementRulesTest, DeletedTypesTurnTheirUsersBackToUndefined)
{
    QLMType* undefined = Project()->GetUndefinedType();
    QLMType* integer = Type("Integer");
    // The Real parameter in the middle is the control: it must keep its type while its neighbours
    // lose theirs.
    QLMMethod* f = Method("f", {"Integer", "Real", "Integer"});
    f->SetType(integer);
    total->SetType(integer);
    order->GetConstructors()[0]->SetType(integer);

    // One member told directly: itself and its parameters.
    f->TypeDeleted(integer);
    EXPECT_EQ(f->GetType(), undefined);
    // The name of the lost type is kept as the future type, so the texts can still say what was
    // meant: "Undefined Integer".
    EXPECT_EQ(f->GetFutureType(), CString("Integer"));
    EXPECT_EQ(f->GetParameters()[0]->GetType(), undefined);
    EXPECT_EQ(f->GetParameters()[0]->GetFutureType(), CString("Integer"));
    EXPECT_EQ(f->GetParameters()[1]->GetType(), Type("Real"));
    EXPECT_EQ(f->GetParameters()[2]->GetFutureType(), CString("Integer"));
    EXPECT_EQ(f->GetSignatureText(), CString("f(p1:Undefined Integer, p2:Real, p3:Undefined Integer) : Undefined Integer"));

    // The class tells attributes, methods and constructors; the module tree
    // tells every class.
    Project()->ForgetReferences(integer);
    EXPECT_EQ(total->GetType(), undefined);
    EXPECT_EQ(total->GetFutureType(), CString("Integer"));
    EXPECT_EQ(order->GetConstructors()[0]->GetFutureType(), CString("Integer"));
    // A member typed with another class is left as it was.
    EXPECT_EQ(amount->GetType(), order);

    // A class can be told to forget itself: its own method's parameter was of type Order and falls
    // back to Undefined.
    order->ForgetType(order);
    EXPECT_EQ(amount->GetType(), undefined);
    EXPECT_EQ(amount->GetFutureType(), CString("Order"));
    EXPECT_EQ(pay->GetSignatureText(), CString("pay(amount:Undefined Order) : Undefined"));

    // Replacing: simple classes where they are the old type.
    pay->ReplaceType(undefined, integer);
    EXPECT_EQ(pay->GetType(), integer);
    EXPECT_EQ(amount->GetType(), integer);
}

TEST_F(ElementRulesTest, ClientsOfATypeAreItsTypedProperties)
{
    QLMType* integer = Type("Integer");
    total->SetType(integer);
    QLMMethod* f = Method("f", {"Integer"});
    // The second argument is the attribute's type and the third its owner, so Order gets an
    // attribute of type Order.
    auto* inner = Get<QLMAttribute>(kernel->AddAttribute("self", orderId, orderId));
    QLMEntityArray clients;
    CDWordArray kinds;
    // The two arrays run in parallel: kinds[i] says in what way clients[i] uses the type.
    EXPECT_TRUE(integer->GetClients(clients, kinds));
    ASSERT_EQ(clients.GetSize(), 2);
    EXPECT_EQ(clients[0], total);
    // The client is the parameter itself, not the method that holds it.
    EXPECT_EQ(clients[1], f->GetParameters()[0]);
    EXPECT_EQ(kinds[0], DWORD(IDS_CLIENT_PROPERTY));
    // An attribute of the type itself, a parameter of its own methods, the
    // constructor and the destructor are no clients.
    clients.RemoveAll();
    kinds.RemoveAll();
    order->GetDestructor()->SetType(order);
    order->GetConstructors()[0]->SetType(order);
    // Four uses of Order exist now, the attribute "self", pay's parameter, the destructor and the
    // constructor, and all of them lie inside the class.
    EXPECT_TRUE(order->GetClients(clients, kinds));
    EXPECT_EQ(clients.GetSize(), 0);
    (void)inner;
}

// "Clients" and the delete question of a class name the objects of it.
TEST_F(ElementRulesTest, ObjectsOfAClassAreItsClients)
{
    const QLMKERNELID scenario = kernel->AddObjectScenario(shopId);
    auto* ofOrder = Get<QLMObject>(kernel->AddObject(scenario));
    // Three objects, one of which should be found: this one never gets a class, and the third gets
    // a different one.
    auto* ofNothing = Get<QLMObject>(kernel->AddObject(scenario));
    auto* ofOther = Get<QLMObject>(kernel->AddObject(scenario));
    ASSERT_NE(ofOrder, nullptr);
    ofOrder->SetClass(order);
    ofOther->SetClass(Get<QLMSimpleClass>(kernel->AddClass(shopId, 0, "Customer")));
    QLMEntityArray clients;
    CDWordArray kinds;
    EXPECT_TRUE(order->GetClients(clients, kinds));
    ASSERT_EQ(clients.GetSize(), 1);
    EXPECT_EQ(clients[0], ofOrder);
    EXPECT_EQ(kinds[0], DWORD(IDS_CLIENT_OBJECT));
    (void)ofNothing;
}

// The clients come in the order of the registry's list: one that leaves it
// and comes back (as an undo puts it back) comes last; a deleted one kept
// for undo is none.
TEST_F(ElementRulesTest, ClientsComeInTheRegistrysOrder)
{
    auto* customer = Get<QLMSimpleClass>(kernel->AddClass(shopId, 0, "Customer"));
    ASSERT_NE(customer, nullptr);
    // total gets its type last in its own life but was registered before the parameter and the
    // object, and it is still listed first: the time of registration counts, not that of the
    // typing.
    total->SetType(customer);
    QLMMethod* f = Method("f", {"Customer"});
    QLMParameter* parameter = f->GetParameters()[0];
    const QLMKERNELID scenario = kernel->AddObjectScenario(shopId);
    auto* object = Get<QLMObject>(kernel->AddObject(scenario));
    ASSERT_NE(object, nullptr);
    object->SetClass(customer);
    // Collects the clients afresh on each call, so the three comparisons do not affect each other.
    // The check inside is an EXPECT because an ASSERT returns without a value, which a lambda with
    // a result cannot do.
    auto clientsOf = [&] {
        QLMEntityArray clients;
        CDWordArray kinds;
        EXPECT_TRUE(customer->GetClients(clients, kinds));
        std::vector<QLMProjectEntity*> listed;
        for (int i = 0; i < int(clients.GetSize()); ++i)
            listed.push_back(clients[i]);
        return listed;
    };
    EXPECT_EQ(clientsOf(), (std::vector<QLMProjectEntity*>{total, parameter, object}));
    QLMProject* project = kernel->GetProject();
    // Leaving the registry does not destroy the attribute; the same pointer is registered again
    // below.
    project->UnregisterEntity(total->GetId());
    EXPECT_EQ(clientsOf(), (std::vector<QLMProjectEntity*>{parameter, object}));
    // Registering appends, so total moves from the first place to the last.
    project->RegisterEntity(total);
    EXPECT_EQ(clientsOf(), (std::vector<QLMProjectEntity*>{parameter, object, total}));
}

// The roles among a class's members, its own and inherited, without the
// attributes and methods beside them.
TEST_F(ElementRulesTest, AllRolesAreTheRoleMembers)
{
    const QLMKERNELID customer = kernel->AddClass(shopId, 0, "Customer");
    const QLMKERNELID vip = kernel->AddClass(shopId, 0, "Vip");
    // Customer, the first end, receives a role from this association. Order does not, as the end
    // of the test shows.
    kernel->AddAssociation(customer, orderId);
    kernel->AddInheritance(vip, customer);
    kernel->AddAttribute("name", 0, customer);
    // Customer has the role itself, while Vip has it by inheritance alone.
    for (QLMKERNELID id : {customer, vip})
    {
        auto* cls = Get<QLMSimpleClass>(id);
        std::unique_ptr<QLMRoleArray> roles(cls->GetAllRoles());
        std::unique_ptr<QLMMemberArray> members(cls->GetAllMembers());
        int roleCount = 0;
        for (int i = 0; i < int(members->GetSize()); ++i)
            roleCount += (*members)[i]->GetClassName() == "QLMRole" ? 1 : 0;
        // Without this lower bound the comparison would also pass with no roles on either side.
        ASSERT_GE(roleCount, 1) << cls->GetName().GetString();
        ASSERT_EQ(int(roles->GetSize()), roleCount);
        // The members must be more than the roles, which proves that the attribute "name" is among
        // them and has been left out of the roles.
        EXPECT_LT(roleCount, int(members->GetSize()));
        for (int i = 0; i < int(roles->GetSize()); ++i)
            EXPECT_EQ((*roles)[i]->GetClassName(), CString("QLMRole"));
    }
    std::unique_ptr<QLMRoleArray> none(order->GetAllRoles());
    std::unique_ptr<QLMMemberArray> orderMembers(order->GetAllMembers());
    EXPECT_EQ(none->GetSize(), 0);
    EXPECT_GT(orderMembers->GetSize(), 0);
}

// Takes the place of the definition sheets: it notes which sheet was asked for and for which type,
// and returns the answer the test has set.
class RecordingDialogs : public IKernelDialogs
{
public:
    int EditLiterals(QLMEnumeratedType* type) override
    {
        calls.push_back("literals " + std::string(type->GetName().GetString()));
        return answer;
    }
    int EditRange(QLMSubdomainType* type) override
    {
        calls.push_back("range " + std::string(type->GetName().GetString()));
        return answer;
    }
    int answer = 1;
    std::vector<std::string> calls;
};

TEST_F(ElementRulesTest, DefinitionSheetsAnswerZeroWhenCancelledOrMissing)
{
    auto* etype = Get<QLMEnumeratedType>(enumId);
    auto* range = Get<QLMSubdomainType>(kernel->AddSubdomainType(shopId));
    // No dialogs are set at this point, and both calls answer 0 as if cancelled.
    EXPECT_EQ(etype->EditLiterals(), 0);
    EXPECT_EQ(range->EditRange(), 0);
    RecordingDialogs dialogs;
    kernel->SetDialogs(&dialogs);
    // The 7 shows that any answer other than zero is turned into 1 and not passed through.
    for (int answer : {1, 0, 7})
    {
        dialogs.answer = answer;
        EXPECT_EQ(etype->EditLiterals(), answer != 0 ? 1 : 0);
        EXPECT_EQ(range->EditRange(), answer != 0 ? 1 : 0);
    }
    // Three answers times two sheets make six calls. The two made before the dialogs were set left
    // no trace.
    EXPECT_EQ(dialogs.calls.size(), 6u);
    EXPECT_EQ(dialogs.calls[1], std::string("range SType1"));
    // The dialogs are a local object, so the kernel must let go of them before the test ends.
    kernel->SetDialogs(nullptr);
}

TEST_F(ElementRulesTest, StateVariablesAndConstantArguments)
{
    QLMStateVariable variable("count");
    variable.SetType(Type("Integer"));
    // All three modifiers are set on purpose: the declaration below prints none of them.
    variable.SetTypeModifiers(TRUE, TRUE, TRUE);
    EXPECT_EQ(variable.GetDeclarationText(), CString("count:Integer"));
    EXPECT_TRUE(variable.Rename("Integer")); // no test against types or siblings
    EXPECT_FALSE(variable.Rename("9lives"));
    std::unique_ptr<QLMProjectEntity> copy(variable.Clone());
    // The copy refers to the same type object as the original.
    EXPECT_EQ(static_cast<QLMStateVariable*>(copy.get())->GetType(), Type("Integer"));

    QLMNonTypeActualParameter constant;
    // The first argument has no effect; the value "10" serves as both labels.
    EXPECT_EQ(constant.SetValue("ignored", "10"), 1);
    EXPECT_EQ(constant.GetLabel(), CString("10"));
    EXPECT_EQ(constant.GetQualifiedLabel(), CString("10"));
    // A constant is no type to compare with, so the answer is no even against itself.
    EXPECT_FALSE(constant.ConformsTo(&constant));
    EXPECT_FALSE(constant.IsCompatibleWith(&constant));
    // Sends the constant through an archive and back. Reading names the base class, and the
    // archive creates the object of the class that was stored.
    const std::vector<BYTE> bytes = StoreWith([&](CArchive& ar) { ar.WriteObject(&constant); });
    CObject* read = nullptr;
    EXPECT_TRUE(LoadFrom(bytes, [&](CArchive& ar) { read = ar.ReadObject(RUNTIME_CLASS(QLMType)); }));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<QLMNonTypeActualParameter*>(read)->GetValue(), CString("10"));
    // The object was created while reading, so the test has to release it.
    GarbageCollector::GetInstance()->Free(read);
}

TEST_F(ElementRulesTest, MemberNamesOperationsAndDelegateOnlyCalls)
{
    kernel->AddAttribute("customer", 0, orderId);
    kernel->AddMethod("customer_2", 0, orderId);
    struct Row
    {
        const char* name;
        const char* expected;
    };
    // The first letter becomes lower case, "[" turns into "_" and "]" is dropped. If the name is
    // taken, a number from 2 upwards is added. "Customer" becomes customer, which is an attribute,
    // then customer_2, which is a method, and so ends as customer_3. Attributes and methods thus
    // share one set of names, and an empty name stays empty.
    for (const Row& row : {Row{"Customer", "customer_3"}, Row{"Total", "total_2"}, Row{"Item", "item"},
                           Row{"List[Item]", "list_Item"}, Row{"", ""}, Row{"pay", "pay_2"}})
        EXPECT_EQ(order->MakeMemberName(row.name), CString(row.expected)) << row.name;

    std::unique_ptr<QLMMethodArray> operations(order->GetOperations());
    ASSERT_EQ(operations->GetSize(), 2); // pay, customer_2: no constructor or destructor
    EXPECT_EQ((*operations)[0], pay);

    // From here on failed asserts are counted. The three calls belong to delegates alone: on a
    // plain class they give a neutral result, and together they raise three asserts.
    CAssertCapture capture;
    EXPECT_EQ(order->GetDelegatedType(), nullptr);
    EXPECT_EQ(order->GetDelegateLink(), CString(""));
    EXPECT_EQ(order->Bind(order), 0);
    EXPECT_EQ(capture.Count(), 3u);
}

// Copies of members (inherited entries, attributes given back by a
// translation) keep the member's scope with its access and visibility.
TEST_F(ElementRulesTest, MemberCopiesKeepTheirScope)
{
    // Both values are tried, since a copy that fell back to a fixed scope would still pass with
    // one of them.
    for (const BOOL isStatic : {FALSE, TRUE})
    {
        QLMAttribute attribute("count");
        QLMMethod method("reset");
        // The casts give the list one element type, so that an attribute and a method can go
        // through the same checks.
        for (QLMMember* member : {static_cast<QLMMember*>(&attribute), static_cast<QLMMember*>(&method)})
        {
            member->SetStatic(isStatic);
            member->SetAccess(1);
            std::unique_ptr<QLMProjectEntity> copy(member->Clone());
            auto* copied = dynamic_cast<QLMMember*>(copy.get());
            ASSERT_NE(copied, nullptr);
            EXPECT_EQ(copied->IsStatic(), isStatic) << member->GetName().GetString();
            EXPECT_EQ(copied->GetAccess(), 1);
        }
    }
}

TEST_F(ElementRulesTest, ABoundCopyHoldsTheClassesObjectsAndFreesNoneOfThem)
{
    // What a library delegate does with the class it stands for.
    auto* copy = new QLMSimpleClass("Copy");
    order->GetInvariant()->SetExpression("total > 0");
    order->SetHeaderFileName("Order.h");
    order->SetHeaderOffset(12);
    copy->CopyFrom(*order);
    EXPECT_EQ(copy->GetName(), CString("Order"));
    EXPECT_EQ(copy->GetAttributes().GetSize(), 1);
    // The very same object, not a duplicate: copy and original now share their members.
    EXPECT_EQ(copy->GetAttributes()[0], total);
    EXPECT_EQ(copy->GetDestructor(), order->GetDestructor());
    EXPECT_EQ(copy->GetInvariant()->GetExpression(), CString("total > 0"));
    EXPECT_EQ(copy->GetHeaderFileName(), CString("Order.h"));
    // The file name is taken over but the offset of 12 is not; it starts again at 0.
    EXPECT_EQ(copy->GetHeaderOffset(), 0);
    // The copy lets go of the shared members before it is freed; that is what keeps the members of
    // Order alive.
    copy->ClearContents();
    EXPECT_EQ(copy->GetAttributes().GetSize(), 0);
    EXPECT_EQ(copy->GetDestructor(), nullptr);
    EXPECT_EQ(copy->GetOwner(), nullptr);
    GarbageCollector::GetInstance()->Free(copy);
    // The class's own objects live on.
    EXPECT_EQ(kernel->GetEntity(totalId), total);
    EXPECT_EQ(total->GetOwner(), order);

    // Members of a class without generalisations: its own attributes and
    // methods; none is redefined.
    std::unique_ptr<QLMMemberArray> all(order->GetAllMembers());
    std::unique_ptr<QLMMemberArray> visible(order->GetVisibleMembers());
    EXPECT_EQ(all->GetSize(), 2);
    EXPECT_EQ(visible->GetSize(), 2);
    // True for pay itself, since the class has a method of that name with the same parameters.
    EXPECT_TRUE(order->IsRedefined(pay));
    QLMMethod other("pay");
    EXPECT_FALSE(order->IsRedefined(&other)); // no parameters: another signature
    // Without generalisations the list is just the class itself.
    std::unique_ptr<QLMInheritableTypeArray> ancestors(order->GetSelfAndAncestors());
    ASSERT_EQ(ancestors->GetSize(), 1);
    EXPECT_EQ((*ancestors)[0], order);
}

} // namespace
