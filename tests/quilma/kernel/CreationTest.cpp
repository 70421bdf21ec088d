// The creation facade: default names, constructor and destructor, typed
// lookups, wrong kinds and identifiers that name nothing.

#include "ModelTestSupport.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/DefaultNames.h"
#include "quilma/kernel/QLMSubdomainType.h"

namespace
{

// Makes entities through the kernel's Add calls and reads them back by the identifier each call
// returns. Identifiers, not pointers, link the steps, because a load replaces the project's
// objects. A project has to be open before entities are added, and the basic types have to be
// added before any member that should be typed "Undefined". Deletion is checked through a
// recording commands object that the kernel only points to. The default numbering is also run by
// itself, without a project.
class CreationTest : public ModelTest
{
protected:
    // Compared before and after a call, this shows whether the call registered or dropped an
    // identifier. It goes through the open project, so it cannot be used once the project is
    // closed.
    std::size_t IdCount() { return std::size_t(Project()->GetIdList().GetSize()); }
};

TEST_F(CreationTest, DefaultNamesOfModulesTypesAndMembers)
{
    NewProject();
    const QLMKERNELID m1 = kernel->AddTopModule(0);
    // The second argument picks the kind: 1 gives a composed module, which can take sub-modules,
    // and 0 a basic one, which can take types.
    const QLMKERNELID m2 = kernel->AddTopModule(1);
    const QLMKERNELID inner = kernel->AddSubModule(m2, 0);
    EXPECT_EQ(kernel->GetName(m1), CString("Module1"));
    EXPECT_EQ(kernel->GetName(m2), CString("Module2"));
    // Modules are numbered among their siblings. The inner module is the first one in Module2, so
    // it is Module1 again although a top module already has that name.
    EXPECT_EQ(kernel->GetName(inner), CString("Module1"));
    EXPECT_TRUE(kernel->GetEntity(m2)->IsA("QLMComposedModule"));

    // Type names are free in the whole project, whatever kind of type holds one.
    struct Row
    {
        // Creation is deferred to the loop, because the default name of a row depends on the types
        // made by the rows before it.
        std::function<QLMKERNELID()> make;
        const char* name;
    };
    // The order of the rows matters. EType2 follows EType1 although it sits in another module. The
    // class explicitly named SType2 uses up that number, so the next subdomain type, after SType1,
    // becomes SType3. The same class does not count for the "Type" prefix, so the last row gets
    // Type2.
    const std::vector<Row> rows = {
        {[&] { return kernel->AddEnumeratedType(m1); }, "EType1"},
        {[&] { return kernel->AddEnumeratedType(inner); }, "EType2"},
        {[&] { return kernel->AddSubdomainType(inner); }, "SType1"},
        {[&] { return kernel->AddClass(m1, 0, ""); }, "Type1"},
        {[&] { return kernel->AddClass(inner, 0, "SType2"); }, "SType2"},
        {[&] { return kernel->AddSubdomainType(m1); }, "SType3"},
        {[&] { return kernel->AddClass(inner, 0, ""); }, "Type2"},
    };
    for (const Row& row : rows)
    {
        const QLMKERNELID id = row.make();
        ASSERT_NE(id, 0u) << row.name;
        EXPECT_EQ(kernel->GetName(id), CString(row.name));
    }
    auto* etype = Get<QLMEnumeratedType>(kernel->AddEnumeratedType(m1));
    ASSERT_NE(etype, nullptr);
    EXPECT_FALSE(etype->IsLibraryEntity());
    EXPECT_FALSE(etype->HasProperties());

    auto* cls = Get<QLMClass>(kernel->AddClass(m1, 0, "C"));
    for (const char* name : {"a1", "a3"})
        kernel->AddAttribute(name, 0, cls->GetId());
    // The attributes a1 and a3 leave a gap, and the gap is filled before a4 is tried.
    EXPECT_EQ(cls->MakeDefaultAttributeName(), CString("a2"));
    // The constructor and destructor that the class already has do not count. The call only
    // proposes a name and reserves nothing: the answer stays m1 until a method really has that
    // name.
    EXPECT_EQ(cls->MakeDefaultMethodName(), CString("m1"));
    const QLMKERNELID m = kernel->AddMethod("m1", 0, cls->GetId());
    EXPECT_EQ(cls->MakeDefaultMethodName(), CString("m2"));
    auto* method = Get<QLMMethod>(m);
    kernel->AddParameter("p1", 0, m);
    kernel->AddParameter("p3", 0, m);
    EXPECT_EQ(method->MakeDefaultParameterName(), CString("p2"));
    auto* other = Get<QLMMethod>(kernel->AddMethod("m2", 0, cls->GetId()));
    // Case counts: "P1" does not use up p1. The parameters p1 and p3 of the other method do not
    // count either, because numbering is separate for each method.
    kernel->AddParameter("P1", 0, other->GetId());
    EXPECT_EQ(other->MakeDefaultParameterName(), CString("p1"));
}

TEST_F(CreationTest, DefaultNumbersAreTheLowestNoNameCarries)
{
    struct Row
    {
        std::vector<const char*> used;
        const char* next;
    };
    // A name takes a number only if it is the prefix followed by a plain decimal number without
    // sign, leading zero or suffix. Type0, Type01, Type1x and Type+1 therefore leave Type1 free.
    // Numbers too large for an int must not wrap round onto a low one: with Type1 and the two huge
    // names used, the answer is Type2. Order and repetition do not matter: 3, 1, 2, 2 gives 4.
    const std::vector<Row> rows = {
        {{}, "Type1"},
        {{"Type1", "Type2", "Type4"}, "Type3"},
        {{"Type0", "Type01", "Type1x", "Type", "type1", "Type-1", "Type+1"}, "Type1"},
        {{"Type1", "Type99999999999999999999", "Type2147483647"}, "Type2"},
        {{"Type3", "Type1", "Type2", "Type2"}, "Type4"},
    };
    for (const Row& row : rows)
    {
        // Used numbers collect in the object, so each row needs its own.
        NumberedNames names("Type");
        for (const char* name : row.used)
            names.Use(name);
        EXPECT_EQ(names.Next(), CString(row.next)) << row.next;
    }
}

TEST_F(CreationTest, ANewClassHasARegisteredConstructorAndDestructor)
{
    NewProject();
    QLMSimpleClass* undefined = AddBasicTypes();
    const QLMKERNELID module = kernel->AddTopModule(0);
    // Cleared after the module is made, so that the calls compared below come from AddClass alone.
    tree.calls.clear();
    const QLMKERNELID id = kernel->AddClass(module, 0, "Order");
    auto* order = Get<QLMSimpleClass>(id);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->GetOwner(), kernel->GetEntity(module));
    // Constructors and the destructor are kept apart from the methods, so a new class has an empty
    // method list.
    EXPECT_EQ(order->GetMethods().GetSize(), 0);
    ASSERT_EQ(order->GetConstructors().GetSize(), 1);
    QLMMethod* constructor = order->GetConstructors()[0];
    QLMMethod* destructor = order->GetDestructor();
    ASSERT_NE(destructor, nullptr);
    // Both have to be full entities: owned by the class, typed "Undefined" and found by
    // identifier, yet hidden in the browser.
    for (QLMMethod* method : {constructor, destructor})
    {
        EXPECT_EQ(method->GetOwner(), order);
        EXPECT_EQ(method->GetType(), undefined);
        EXPECT_NE(method->GetId(), 0u);
        EXPECT_EQ(kernel->GetEntity(method->GetId()), method);
        EXPECT_FALSE(method->ShowInTree());
    }
    // Neither stores the class name: the constructor's name is empty and the destructor's is a
    // bare tilde, so "Order" appears in neither.
    EXPECT_EQ(constructor->GetName(), CString(""));
    EXPECT_EQ(destructor->GetName(), CString("~"));
    // Only the class has a browser item.
    EXPECT_EQ(tree.calls, (std::vector<std::string>{"Append " + std::to_string(id)}));
    // The caller owns the returned array, hence the unique_ptr. The constructor comes before the
    // destructor in it.
    std::unique_ptr<QLMIdArray> contents(order->GetContents());
    EXPECT_EQ(IdVector(*contents), (std::vector<QLMKERNELID>{constructor->GetId(), destructor->GetId()}));
}

TEST_F(CreationTest, MethodsNamedAsTheClassAreConstructorsAndTildeNamesReplaceTheDestructor)
{
    RecordingCommands commands;
    // The two passes differ only in who takes over the replaced destructor: the commands object,
    // or nobody.
    for (bool withCommands : {true, false})
    {
        NewProject();
        kernel->SetCommands(withCommands ? &commands : nullptr);
        commands.calls.clear();
        const QLMKERNELID module = kernel->AddTopModule(0);
        const QLMKERNELID id = kernel->AddClass(module, 0, "Order");
        auto* order = Get<QLMSimpleClass>(id);
        QLMMethod* old = order->GetDestructor();
        // Read now, because without commands the old destructor is gone after the replacement and
        // its pointer may no longer be followed.
        const QLMKERNELID oldId = old->GetId();

        auto* constructor = Get<QLMMethod>(kernel->AddMethod("Order", 0, id));
        ASSERT_NE(constructor, nullptr);
        EXPECT_EQ(constructor->GetName(), CString(""));
        EXPECT_EQ(order->GetConstructors().GetSize(), 2);
        // The new constructor is appended after the default one, which stays at index 0.
        EXPECT_EQ(order->GetConstructors()[1], constructor);

        auto* destructor = Get<QLMMethod>(kernel->AddMethod("~Order", 0, id));
        ASSERT_NE(destructor, nullptr);
        // The class name is dropped on creation: "~Order" is stored as "~", just as "Order" above
        // became the empty name.
        EXPECT_EQ(destructor->GetName(), CString("~"));
        EXPECT_EQ(order->GetDestructor(), destructor);
        EXPECT_EQ(order->GetMethods().GetSize(), 0);
        if (withCommands)
        {
            // The command takes the old destructor (and frees it with itself).
            EXPECT_EQ(commands.calls, (std::vector<std::string>{"method ~"}));
            // The replaced destructor is still registered, so its identifier finds the same object
            // as before.
            EXPECT_EQ(kernel->GetEntity(oldId), old);
        }
        else
        {
            // Nothing would keep it: it goes at once.
            EXPECT_EQ(kernel->GetEntity(oldId), nullptr);
        }

        const QLMKERNELID pay = kernel->AddMethod("pay", 0, id);
        ASSERT_EQ(order->GetMethods().GetSize(), 1);
        EXPECT_EQ(order->GetMethods()[0]->GetId(), pay);
        // The kernel outlives the local commands object, so the pointer has to be taken back
        // before the test ends.
        kernel->SetCommands(nullptr);
    }
}

TEST_F(CreationTest, TypedLookupsTakeTheFirstTypeOfTheNameElseUndefined)
{
    NewProject();
    QLMSimpleClass* undefined = AddBasicTypes();
    const QLMKERNELID m1 = kernel->AddTopModule(0);
    const QLMKERNELID m2 = kernel->AddTopModule(0);
    // Made first but in the second module. The lookup follows the project's identifier list and
    // not the order of modules, so this "Dup" has to win over the one in m1.
    const QLMKERNELID first = kernel->AddClass(m2, 0, "Dup");
    const QLMKERNELID second = kernel->AddClass(m1, 0, "Dup");
    const QLMKERNELID owner = kernel->AddClass(m1, 0, "Owner");
    const QLMKERNELID renamed = kernel->AddEnumeratedType(m1);

    struct Row
    {
        const char* typeName;
        QLMKERNELID expected;
    };
    // The type was created as EType1. Lookups have to use the current name, so "Colour" finds it
    // and "EType1" falls back to "Undefined".
    ASSERT_TRUE(Get<QLMType>(renamed)->Rename("Colour"));
    for (const Row& row : {Row{"Dup", first}, Row{"Nothing", undefinedId}, Row{"Colour", renamed},
                           Row{"EType1", undefinedId}, Row{"Owner", owner}, Row{"", undefinedId}})
    {
        // Attributes, methods and parameters must resolve a type name alike, so each row goes
        // through all three. The names x and f repeat on every pass, which a class accepts.
        auto* attribute = Get<QLMAttribute>(kernel->AddAttributeTyped("x", row.typeName, owner));
        ASSERT_NE(attribute, nullptr) << row.typeName;
        EXPECT_EQ(attribute->GetType()->GetId(), row.expected) << row.typeName;
        auto* method = Get<QLMMethod>(kernel->AddMethodTyped("f", row.typeName, owner));
        ASSERT_NE(method, nullptr) << row.typeName;
        EXPECT_EQ(method->GetType()->GetId(), row.expected) << row.typeName;
        auto* parameter = Get<QLMParameter>(kernel->AddParameterTyped("p", row.typeName, method->GetId()));
        ASSERT_NE(parameter, nullptr) << row.typeName;
        EXPECT_EQ(parameter->GetType()->GetId(), row.expected) << row.typeName;
    }
    // After a store and a load the identifier list is in identifier order:
    // the same namesake answers, found through the index. (Members typed
    // with a class of a later module store that class where they name it.)
    const std::vector<BYTE> bytes = Store();
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(Project()->FindRegisteredType("Dup")->GetId(), first);
    EXPECT_EQ(Project()->FindRegisteredType("Colour")->GetId(), renamed);
    // Storing the loaded project gives the same bytes, so no type reference was lost or redirected
    // on the way.
    EXPECT_EQ(Store(), bytes);
    // The load made new objects, so the pointer from before it must be fetched again.
    undefined = static_cast<QLMSimpleClass*>(Project()->GetUndefinedType());

    // The first namesake in the identifier list goes: the other one answers now.
    GarbageCollector::GetInstance()->Free(kernel->GetEntity(first));
    // The module's class list still holds a pointer to the freed class and has to be emptied.
    // "Dup" was the only class in m2, so nothing else is lost.
    static_cast<QLMBasicModule*>(kernel->GetEntity(m2))->GetClasses().RemoveAll();
    EXPECT_EQ(Get<QLMAttribute>(kernel->AddAttributeTyped("y", "Dup", owner))->GetType()->GetId(), second);
    // An identifier that names no type also gives "Undefined".
    EXPECT_EQ(Get<QLMAttribute>(kernel->AddAttribute("z", 0xABCDEF, owner))->GetType(), undefined);
    // The identifier exists but belongs to a module. Being registered is not enough, it has to
    // name a type.
    EXPECT_EQ(Get<QLMAttribute>(kernel->AddAttribute("w", m1, owner))->GetType(), undefined);
}

TEST_F(CreationTest, WrongKindsAndUnknownIdentifiersCreateNothing)
{
    NewProject();
    AddBasicTypes();
    const QLMKERNELID composed = kernel->AddTopModule(1);
    const QLMKERNELID basic = kernel->AddTopModule(0);
    const QLMKERNELID cls = kernel->AddClass(basic, 0, "C");
    const QLMKERNELID attribute = kernel->AddAttribute("a", 0, cls);
    const QLMKERNELID unknown = 0x00ABCDEF;
    // Failure has two values. Methods and attributes answer kNoEntity, while modules, types,
    // parameters and plain methods answer 0, so a caller has to test for the one that belongs to
    // the call.
    const QLMKERNELID none = QLMKernelInterface::kNoEntity;

    struct Row
    {
        const char* what;
        std::function<QLMKERNELID()> call;
        QLMKERNELID result;
        // Whether the refusal also trips an internal check. Refused members with a name stay
        // silent; modules, types and plain methods report.
        bool reported;
    };
    const std::vector<Row> rows = {
        {"sub-module of a basic module", [&] { return kernel->AddSubModule(basic, 0); }, 0, true},
        {"sub-module of nothing", [&] { return kernel->AddSubModule(unknown, 1); }, 0, true},
        {"enumerated type in a composed module", [&] { return kernel->AddEnumeratedType(composed); }, 0, true},
        {"subdomain type in a class", [&] { return kernel->AddSubdomainType(cls); }, 0, true},
        {"class in nothing", [&] { return kernel->AddClass(unknown, 0, "X"); }, 0, true},
        {"method of a module", [&] { return kernel->AddMethod("f", 0, basic); }, none, false},
        {"method of nothing", [&] { return kernel->AddMethodTyped("f", "C", unknown); }, none, false},
        {"attribute of an attribute", [&] { return kernel->AddAttribute("b", 0, attribute); }, none, false},
        {"attribute of nothing", [&] { return kernel->AddAttributeTyped("b", "C", 0); }, none, false},
        {"parameter of a class", [&] { return kernel->AddParameter("p", 0, cls); }, 0, false},
        {"parameter of nothing", [&] { return kernel->AddParameterTyped("p", "C", unknown); }, 0, false},
        {"plain method of nothing", [&] { return kernel->AddPlainMethod(unknown); }, 0, true},
    };
    for (const Row& row : rows)
    {
        const std::size_t before = IdCount();
        // Counts the objects held by the collector as well as the identifiers, so that an object
        // made and then abandoned unregistered would also show.
        const std::size_t owned = GarbageCollector::GetInstance()->GetOwnedCount();
        // A new capture for each row, so that its count covers that row's call alone.
        CAssertCapture capture;
        EXPECT_EQ(row.call(), row.result) << row.what;
        EXPECT_EQ(capture.Count() > 0, row.reported) << row.what;
        EXPECT_EQ(IdCount(), before) << row.what;
        EXPECT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), owned) << row.what;
    }

    // A plain method belongs to its owner but stands in none of its lists.
    auto* plain = Get<QLMMethod>(kernel->AddPlainMethod(cls));
    ASSERT_NE(plain, nullptr);
    // The name is the fixed word "Method", without a number.
    EXPECT_EQ(plain->GetName(), CString("Method"));
    EXPECT_EQ(plain->GetOwner(), kernel->GetEntity(cls));
    EXPECT_EQ(plain->GetType(), Project()->GetUndefinedType());
    EXPECT_EQ(Get<QLMClass>(cls)->GetMethods().GetSize(), 0);
    // A parameter of an attribute is a member's parameter.
    EXPECT_NE(kernel->AddParameter("q", 0, attribute), 0u);

    // Without a project nothing is made.
    kernel->CloseProject();
    // The count is not examined here, so only the returned values are pinned down, not whether
    // these calls report. The identifiers are old ones from the closed project and must find
    // nothing.
    CAssertCapture capture;
    EXPECT_EQ(kernel->AddTopModule(0), 0u);
    EXPECT_EQ(kernel->AddClass(basic, 0, "C"), 0u);
    EXPECT_EQ(kernel->AddAttribute("a", 0, cls), none);
    EXPECT_EQ(kernel->GetSignature(cls), CString(""));
}

TEST_F(CreationTest, TheUndefinedTypeComesFromThePredefinedTypesModule)
{
    NewProject();
    QLMSimpleClass* basicUndefined = AddBasicTypes();
    QLMProject* project = Project();
    // Spans the whole test: the count at the end has to be zero, so even the lookups that answer
    // null must do so without a failed check.
    CAssertCapture capture;
    EXPECT_EQ(project->GetUndefinedType(), basicUndefined);
    // A libraries-module name without such a module: still "BasicTypes".
    project->SetLibrariesModuleName("Libraries");
    EXPECT_EQ(project->GetUndefinedType(), basicUndefined);
    // A libraries module without the predefined-types collector: none.
    const QLMKERNELID libraries = kernel->AddTopModule(1);
    // From this rename on the named module exists and is the only place searched. The lookup no
    // longer falls back to "BasicTypes", although that module is still there.
    Get<QLMModule>(libraries)->Rename("Libraries");
    EXPECT_EQ(project->GetPredefinedTypesModule(), nullptr);
    EXPECT_EQ(project->GetUndefinedType(), nullptr);
    // The collector's "Undefined" then.
    const QLMKERNELID collector = kernel->AddSubModule(libraries, 0);
    Get<QLMModule>(collector)->Rename("UMLPredefinedTypes");
    // The name is what makes this class the fallback type: it is found inside the collector as
    // "Undefined".
    const QLMKERNELID undefined = kernel->AddClass(collector, 0, "Undefined");
    EXPECT_EQ(project->GetUndefinedType()->GetId(), undefined);
    // The class C is made inside the argument list and serves only as owner. No type is called
    // "Nothing", so the attribute has to get the collector's "Undefined".
    EXPECT_EQ(Get<QLMAttribute>(kernel->AddAttributeTyped("x", "Nothing", kernel->AddClass(collector, 0, "C")))
                  ->GetType()
                  ->GetId(),
              undefined);
    // Another project (a library's) answers with the open project's module.
    // (Freed by the reclaimer at the end: a project takes the process-wide
    // managers with it when it goes.)
    auto* other = new QLMProject("Library");
    EXPECT_EQ(other->GetPredefinedTypesModule(), project->GetPredefinedTypesModule());
    EXPECT_EQ(capture.Count(), 0u);
}

TEST_F(CreationTest, WithoutPredefinedTypesMembersStayUntyped)
{
    NewProject();
    // AddBasicTypes is left out on purpose: with no fallback type, a failed lookup leaves the type
    // null.
    EXPECT_EQ(Project()->GetUndefinedType(), nullptr);
    const QLMKERNELID module = kernel->AddTopModule(0);
    const QLMKERNELID cls = kernel->AddClass(module, 0, "C");
    auto* order = Get<QLMClass>(cls);
    EXPECT_EQ(order->GetDestructor()->GetType(), nullptr);
    auto* x = Get<QLMAttribute>(kernel->AddAttributeTyped("x", "Missing", cls));
    auto* f = Get<QLMMethod>(kernel->AddMethod("f", 0, cls));
    auto* a = Get<QLMParameter>(kernel->AddParameterTyped("a", "Missing", f->GetId()));
    auto* b = Get<QLMParameter>(kernel->AddParameter("b", 0, f->GetId()));
    b->SetTypeModifiers(TRUE, FALSE, TRUE);
    // A future type is only a note: GetType stays null and "Money" does not show in the signature
    // below.
    x->SetFutureType("Money");
    for (QLMProperty* p : std::initializer_list<QLMProperty*>{x, f, a, b})
        EXPECT_EQ(p->GetType(), nullptr);
    EXPECT_EQ(x->GetSignatureText(), CString("x : "));
    EXPECT_EQ(a->GetDeclarationText(), CString("a:"));
    // Modifiers are printed even when there is no type to apply them to. With the first and third
    // flags set, the text after the colon is "* const".
    EXPECT_EQ(b->GetDeclarationText(), CString("b:* const"));
    EXPECT_EQ(f->GetSignatureText(), CString("f(a:, b:* const) : "));
    // No step asks a missing type anything.
    f->AttachTypeUses(order);
    f->DetachTypeUses(order);
    order->RegisterTypeUses();
    order->ReleaseTypeUses();
    // A null argument equals the method's own missing type, so this is the case where a comparison
    // of the two would match.
    f->TypeDeleted(nullptr);
    EXPECT_EQ(f->GetType(), nullptr);
    // Untyped parameters conform only to untyped ones.
    auto* g = Get<QLMMethod>(kernel->AddMethod("f", 0, cls));
    auto* c = Get<QLMParameter>(kernel->AddParameter("c", 0, g->GetId()));
    kernel->AddParameter("d", 0, g->GetId());
    // The parameters are named a, b in one method and c, d in the other, and b has modifiers while
    // d has none. Neither difference keeps these untyped parameters from matching.
    EXPECT_TRUE(f->HasSameSignature(g));
    c->SetType(Get<QLMType>(cls));
    // Asked from both sides, because the missing type is on the left in one call and on the right
    // in the other.
    EXPECT_FALSE(f->HasSameSignature(g));
    EXPECT_FALSE(g->HasSameSignature(f));
}

TEST_F(CreationTest, DeletionsGoToTheCommandsAndDoNothingWithoutThem)
{
    BuildShop();
    RecordingCommands commands;
    auto* shop = Get<QLMBasicModule>(shopId);
    auto* total = Get<QLMAttribute>(totalId);
    auto* pay = Get<QLMMethod>(payId);
    auto* amount = Get<QLMParameter>(amountId);
    auto* order = Get<QLMSimpleClass>(orderId);
    const std::size_t ids = IdCount();
    // The second pass uses the same pointers again. That works because the recorder only notes the
    // deletions and leaves the objects in place.
    for (int result : {1, 0})
    {
        kernel->SetCommands(nullptr);
        // Without commands a deletion answers 0 and removes nothing, as the unchanged identifier
        // count below confirms.
        EXPECT_EQ(total->Delete(), 0);
        EXPECT_EQ(pay->Delete(), 0);
        EXPECT_EQ(amount->Delete(), FALSE);
        EXPECT_EQ(order->Delete(), FALSE);
        EXPECT_EQ(shop->Delete(), FALSE);
        EXPECT_EQ(IdCount(), ids);

        kernel->SetCommands(&commands);
        commands.result = result;
        commands.calls.clear();
        // Attributes and methods hand on the answer of the command, so this is 1 in the first pass
        // and 0 in the second.
        EXPECT_EQ(total->Delete(), result);
        EXPECT_EQ(pay->Delete(), result);
        // Parameters, types and modules answer 1 whatever the command answered.
        EXPECT_EQ(amount->Delete(), TRUE);
        EXPECT_EQ(order->Delete(), TRUE);
        EXPECT_EQ(shop->Delete(), TRUE);
        EXPECT_EQ(commands.calls, (std::vector<std::string>{"attribute total", "method pay", "parameter amount",
                                                             "type Order", "module Shop"}));
    }
    // The recorder is a local object, so the kernel must let go of it before it is destroyed.
    kernel->SetCommands(nullptr);
}

} // namespace
