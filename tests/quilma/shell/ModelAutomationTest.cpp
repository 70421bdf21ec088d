// The model entities as automation objects: a walk from the main module down
// to parameters, live lists, field properties and read-only members, the Add
// members of a class diagram, gone entities, and the type library table.

#include "AutomationTestSupport.h"

#include "quilma/commands/CommandManager.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/shell/automation/QuilmaTypeLib.h"

#include <map>
#include <thread>

namespace
{

// Shop, shown on the active class diagram: Customer (attributes "name" and
// "state" of an enumerated type, method "Pay" with parameter "amount"),
// Order, and the template List.
class ModelAutomation : public Automation
{
protected:
    // Builds the scene in a fixed order: the base fixture first, then the class diagram document,
    // then its module, and only then the automation objects that are looked up by name. A failed
    // ASSERT here ends the setup, and the test body does not run.
    void SetUp() override
    {
        Automation::SetUp();
        classes = OpenActiveClassDiagram();
        ASSERT_NE(classes, nullptr);
        module = classes->GetElementId();
        // Named through the kernel before any lookup, because the walk further down finds the
        // module as "Shop".
        ASSERT_TRUE(Kernel().GetEntity(module)->Rename("Shop"));
        project = Object(application, "CurrentProject");
        diagram = Object(project, "CurrentClassDiagram");
        ASSERT_NE(diagram.p(), nullptr);
        ASSERT_NE(Add("AddSimpleClass", {VARIANT("Customer"), VARIANT(LONG(40)), VARIANT(LONG(40))}), 0);
        ASSERT_NE(Add("AddSimpleClass", {VARIANT("Order"), VARIANT(LONG(300)), VARIANT(LONG(40))}), 0);
        // Must stay the last Add of the setup: the test of gone entities calls undo once and
        // expects the template, not Order, to go. The kernel calls below leave no step of their
        // own on top of it.
        ASSERT_NE(Add("AddTemplateClass", {VARIANT("List"), VARIANT(LONG(40)), VARIANT(LONG(300))}), 0);
        customer = ClassId("Customer");
        ASSERT_NE(customer, 0u);
        // The order of the attributes matters: "name" becomes item 0 and "state" item 1, and the
        // tests fetch them by these indices.
        ASSERT_NE(Kernel().AddAttributeTyped("name", "Integer", customer), QLMKernelInterface::kNoEntity);
        const QLMKERNELID state = Kernel().AddEnumeratedType(module);
        ASSERT_NE(state, 0u);
        ASSERT_NE(Kernel().AddAttribute("state", state, customer), QLMKernelInterface::kNoEntity);
        // The method's id is kept because the parameter is added to the method, not to the class.
        const QLMKERNELID pay = Kernel().AddMethodTyped("Pay", "Integer", customer);
        ASSERT_NE(pay, QLMKernelInterface::kNoEntity);
        ASSERT_NE(Kernel().AddParameterTyped("amount", "Integer", pay), 0u);
        // Found by the same walk a client would take, from the main module down. The tests compare
        // later results with these two pointers to show that an entity keeps one object.
        shop = Named(Object(Object(project, "MainModule"), "Modules"), "Shop");
        ASSERT_NE(shop.p(), nullptr);
        customerObject = Named(Object(shop, "Classes"), "Customer");
        ASSERT_NE(customerObject.p(), nullptr);
    }
    // Calls an Add member of the diagram object by name and returns its numeric result; the tests
    // take 0 as a refusal and other values as success. The arguments are taken by value, so a row
    // of a const table can be passed and stays unchanged.
    LONG Add(const char* member, std::vector<VARIANT> args)
    {
        return Number(diagram, member, DISPATCH_METHOD, std::move(args));
    }
    // The class of that name on the diagram (0: none).
    QLMKERNELID ClassId(const char* name)
    {
        // Searches the symbols on the diagram, not the module's classes, so a class without a
        // symbol is not found. The first symbol whose entity has the name wins.
        for (CObiectGrafic* symbol : classes->GetObjectArray())
            if (Kernel().GetName(symbol->GetEntityId()) == name)
                return symbol->GetEntityId();
        return 0;
    }
    CommandManager& Commands() { return app->GetCommandManager(); }
    // True as soon as one open diagram is modified, without telling which. A caller that wants to
    // tie the flag to one action has to clear it on all open diagrams first.
    bool AnyDiagramModified()
    {
        for (CGraficDoc* document : app->GetOpenDiagrams())
            if (document->IsModified())
                return true;
        return false;
    }

    // A plain pointer to the open document, which the fixture does not delete. It must not be used
    // after a test has closed the project.
    CGraficDoc* classes = nullptr;
    QLMKERNELID module = 0;
    // Kernel id of Customer, used to reach the class without automation. Zero doubles as "not
    // found", as in ClassId.
    QLMKERNELID customer = 0;
    // These pointers hold references for the whole test, even past the closing of the project.
    // That lets a test ask an object whose entity is gone.
    CComPtr<IDispatch> project;
    CComPtr<IDispatch> diagram;
    CComPtr<IDispatch> shop;
    CComPtr<IDispatch> customerObject;
};

// Collects one object of each kind by following properties, then checks kind, name, identity and
// interface. Where possible the expected values come from the kernel, so the two views are
// compared with each other.
TEST_F(ModelAutomation, AWalkFromTheMainModuleReachesEveryKindOfEntity)
{
    CComPtr<IDispatch> root = Object(project, "MainModule");
    CComPtr<IDispatch> attribute = Item(Object(customerObject, "Attributes"), 0);
    CComPtr<IDispatch> method = Named(Object(customerObject, "Methods"), "Pay");
    CComPtr<IDispatch> parameter = Item(Object(method, "Arguments"), 0);
    CComPtr<IDispatch> list = Named(Object(shop, "Classes"), "List");
    CComPtr<IDispatch> type = Object(attribute, "Type");
    // Item 1 is "state", the attribute whose type is the enumerated one made in the setup.
    CComPtr<IDispatch> enumerated = Object(Item(Object(customerObject, "Attributes"), 1), "Type");
    struct Row
    {
        const char* what;
        // Borrowed from the smart pointers above, which outlive the table.
        IDispatch* object;
        LONG kind; // IdentifyKind; -1: the member table has none
        // Null skips the name check for that row.
        const char* name;
    };
    const Row rows[] = {
        {"main module", root, 12, nullptr},
        {"module", shop, 11, "Shop"},
        {"simple class", customerObject, 1, "Customer"},
        {"template class", list, 2, "List"},
        {"attribute", attribute, -1, "name"},
        {"method", method, -1, "Pay"},
        {"parameter", parameter, -1, "amount"},
        {"attribute's class", type, 1, "Integer"},
        {"attribute's standard type", enumerated, 4, nullptr},
    };
    for (const Row& row : rows)
    {
        // Fatal on purpose: the checks below call into the object, so a step of the walk that came
        // back null has to stop here, with the row's label in the message.
        ASSERT_NE(row.object, nullptr) << row.what;
        if (row.kind >= 0)
        {
            EXPECT_EQ(Number(row.object, "IdentifyKind", DISPATCH_METHOD), row.kind) << row.what;
        }
        if (row.name != nullptr)
        {
            EXPECT_EQ(Text(row.object, "Name"), row.name) << row.what;
        }
    }
    // The property is read as a signed LONG, so the kernel id is cast before comparing.
    EXPECT_EQ(Number(shop, "UniqueID"), LONG(module));
    EXPECT_EQ(Number(customerObject, "UniqueID"), LONG(customer));
    // One object per entity: every road to it gives the same one.
    EXPECT_EQ(Object(customerObject, "Parent").p(), shop.p());
    EXPECT_EQ(Object(diagram, "Parent").p(), shop.p());
    EXPECT_EQ(Named(Object(shop, "Classes"), "Customer").p(), customerObject.p());
    // The main module is the top of the tree, so its parent reads as null and not as an error.
    EXPECT_EQ(Object(root, "Parent").p(), nullptr);
    // The module's diagram is the open one, whatever name is asked for.
    EXPECT_EQ(Object(shop, "GetClassDiagram", DISPATCH_METHOD, {VARIANT("no such name")}).p(), diagram.p());
    EXPECT_EQ(Number(attribute, "Export"), 0);
    // The setup adds neither a destructor nor a constructor, so both checks concern what a class
    // made by AddSimpleClass already has.
    EXPECT_NE(Object(customerObject, "Destructor").p(), nullptr);
    EXPECT_EQ(Number(Object(customerObject, "Constructors"), "Count"), 1);
    // The expected text is taken from the kernel: the object's UniqueID leads back to the entity,
    // and the cast also needs that entity to be a template class.
    EXPECT_EQ(Text(list, "FormalArguments"), std::string(dynamic_cast<QLMTemplateClass*>(
                                                             Kernel().GetEntity(LONG(Number(list, "UniqueID"))))
                                                             ->GetFormalArgumentsText()));
    // Each object answers its own interface.
    void* asked = nullptr;
    // A successful QueryInterface hands out a reference of its own, so it is released at once. The
    // same interface id is then asked of the class object, which must refuse it.
    ASSERT_EQ(parameter->QueryInterface(MakeGUID("{6980C6B4-5278-11D4-A0FB-00400565623E}"), &asked), S_OK);
    static_cast<IDispatch*>(asked)->Release();
    EXPECT_EQ(customerObject->QueryInterface(MakeGUID("{6980C6B4-5278-11D4-A0FB-00400565623E}"), &asked),
              E_NOINTERFACE);
    CComPtr<IDispatch> diagrams = Object(project, "Diagrams");
    int moduleDiagrams = 0;
    // The diagram list mixes kinds, so only views of kind 1 are asked for the interface. Diagrams
    // number their kinds apart from classes: 1 was a simple class in the table above.
    for (LONG i = 0; i < Number(diagrams, "Count"); ++i)
        if (CComPtr<IDispatch> view = Item(diagrams, i); Number(view, "IdentifyKind", DISPATCH_METHOD) == 1)
        {
            ASSERT_EQ(view->QueryInterface(MakeGUID("{19DF2138-7908-11D4-A13A-00E07D77A6D4}"), &asked), S_OK);
            static_cast<IDispatch*>(asked)->Release();
            ++moduleDiagrams;
        }
    // Without this check the loop would also pass if no diagram of that kind were listed.
    EXPECT_GT(moduleDiagrams, 0);
}

// The list object is fetched once and kept while the class changes underneath it.
TEST_F(ModelAutomation, AListReadsTheLiveArrayAndBadIndicesReadNull)
{
    CComPtr<IDispatch> attributes = Object(customerObject, "Attributes");
    ASSERT_EQ(Number(attributes, "Count"), 2);
    // Added through the kernel, behind the back of the list object. The same object must then
    // count 3 and give the newcomer as item 2, without being fetched again.
    ASSERT_NE(Kernel().AddAttributeTyped("email", "Integer", customer), QLMKernelInterface::kNoEntity);
    EXPECT_EQ(Number(attributes, "Count"), 3);
    EXPECT_EQ(Text(Item(attributes, 2), "Name"), "email");
    // With three attributes the valid indices are 0 to 2, so 3 lies just past the end and -1 just
    // before the start. Both calls succeed and give a null object.
    for (LONG bad : {LONG(3), LONG(-1)})
    {
        EXPECT_EQ(Item(attributes, bad).p(), nullptr);
        EXPECT_EQ(hr, S_OK);
    }
    // Item(Count) reports its internal check, Item(-1) does not.
    EXPECT_EQ(reports.size(), 1u);
    reports.clear();
}

// Writes each property through automation, reads it back, and then looks at the kernel object to
// see that the value arrived there. No write may add an undo step.
TEST_F(ModelAutomation, FieldPropertiesStoreTheValueWithoutAnUndoStep)
{
    CComPtr<IDispatch> attribute = Item(Object(customerObject, "Attributes"), 0);
    CComPtr<IDispatch> method = Named(Object(customerObject, "Methods"), "Pay");
    CComPtr<IDispatch> parameter = Item(Object(method, "Arguments"), 0);
    struct Row
    {
        IDispatch* object;
        const char* member;
        // Both the value written and the value expected back.
        VARIANT value;
    };
    const Row rows[] = {
        // A name the naming rules refuse is stored as it is.
        {attribute, "Name", VARIANT("1 bad name")},
        {attribute, "Description", VARIANT("what it holds")},
        {attribute, "Stereotype", VARIANT("persistent")},
        {attribute, "Static", VARIANT::Bool(true)},
        {attribute, "Derived", VARIANT::Bool(true)},
        {attribute, "Pointer", VARIANT::Bool(true)},
        {customerObject, "Abstract", VARIANT::Bool(true)},
        {customerObject, "Interface", VARIANT::Bool(true)},
        {customerObject, "HeaderFileName", VARIANT("customer.hpp")},
        {shop, "Interface", VARIANT::Bool(true)},
        {method, "Body", VARIANT("return 0;")},
        {method, "Pure", VARIANT::Bool(true)},
        {parameter, "Const", VARIANT::Bool(true)},
        {project, "Name", VARIANT("Renamed")},
    };
    // Taken before the first write and compared after the last, so one check covers the whole
    // table.
    const int steps = Commands().GetUndoCount();
    for (const Row& row : rows)
    {
        // Cleared for each row, so that a modified diagram found below is due to this write and
        // not to an earlier one.
        for (CGraficDoc* document : app->GetOpenDiagrams())
            document->SetModifiedFlag(FALSE);
        EXPECT_EQ(AfxInvokeByName(row.object, row.member, DISPATCH_PROPERTYPUT, {row.value}), S_OK) << row.member;
        VARIANT read;
        ASSERT_EQ(AfxInvokeByName(row.object, row.member, DISPATCH_PROPERTYGET, {}, &read), S_OK) << row.member;
        // A true boolean need not read back as 1, since automation's VARIANT_TRUE is -1, so only
        // "not zero" is asked for. The other rows are compared as strings; a row with a numeric
        // value would need a branch of its own.
        if (row.value.vt == VT_BOOL)
        {
            EXPECT_NE(read.boolVal, 0) << row.member;
        }
        else
        {
            EXPECT_EQ(read.bstrVal, row.value.bstrVal) << row.member;
        }
        // Closing the project would ask to save.
        EXPECT_TRUE(AnyDiagramModified()) << row.member;
    }
    EXPECT_EQ(Commands().GetUndoCount(), steps);
    // Element 0 is the same attribute as item 0 of the automation list, here read without
    // automation.
    QLMAttribute* stored = dynamic_cast<QLMClass*>(Kernel().GetEntity(customer))->GetAttributes()[0];
    EXPECT_EQ(std::string(stored->GetName()), "1 bad name");
    // The modifiers are written one at a time.
    EXPECT_TRUE(stored->IsPointer());
    // Only Pointer was set on this attribute; the Const row went to the parameter. A write that
    // replaced the modifiers as a group could show up here.
    EXPECT_FALSE(stored->IsConst());
    EXPECT_FALSE(stored->IsReference());
    EXPECT_EQ(Number(attribute, "Reference"), 0);
    EXPECT_EQ(std::string(Kernel().GetProject()->GetName()), "Renamed");
    reports.clear();
}

TEST_F(ModelAutomation, ReadOnlyMembersAndTheAlwaysEmptyOnes)
{
    // Gives the test a relation to ask and an undo step for the Undo and Redo calls below.
    ASSERT_NE(Add("AddAssociation", {VARIANT("Customer"), VARIANT("Order"), VARIANT("orders")}), 0);
    CComPtr<IDispatch> association = Named(Object(customerObject, "Relations"), "orders");
    ASSERT_NE(association.p(), nullptr);
    EXPECT_EQ(Number(association, "IdentifyKind", DISPATCH_METHOD), 0);
    CComPtr<IDispatch> root = Object(project, "MainModule");
    struct Empty
    {
        IDispatch* object;
        const char* member;
    };
    for (const Empty& row : {Empty{association, "FirstEnd"}, Empty{association, "SecondEnd"},
                             Empty{association, "FirstRole"}, Empty{association, "SecondRole"},
                             Empty{shop, "AssociationConstraits"}, Empty{shop, "AssociationClasses"},
                             Empty{root, "DefinedRelations"}})
    {
        VARIANT read;
        EXPECT_EQ(AfxInvokeByName(row.object, row.member, DISPATCH_PROPERTYGET, {}, &read), S_OK) << row.member;
        // An empty member still answers with the object type and a null pointer, which a client
        // can tell from an empty variant or a failed call.
        EXPECT_EQ(read.vt, VT_DISPATCH) << row.member;
        EXPECT_EQ(read.pdispVal, nullptr) << row.member;
    }
    EXPECT_EQ(Text(association, "AlternativePath"), "");
    // The counts are compared after both calls, so they show the net effect of Undo followed by
    // Redo.
    const int steps = Commands().GetUndoCount();
    EXPECT_EQ(AfxInvokeByName(project, "Undo", DISPATCH_METHOD, {}), S_OK);
    EXPECT_EQ(AfxInvokeByName(project, "Redo", DISPATCH_METHOD, {}), S_OK);
    EXPECT_EQ(Commands().GetUndoCount(), steps);
    EXPECT_EQ(Commands().GetRedoCount(), 0);

    // Writes: a plain read-only property ignores them, the others report an internal check.
    struct Write
    {
        IDispatch* object;
        const char* member;
        VARIANT value;
        // Whether the write must leave one internal report; the call itself returns S_OK either
        // way.
        bool reported;
    };
    // A null object, the value written to the properties that hold objects.
    const VARIANT none(static_cast<IDispatch*>(nullptr), false);
    const Write writes[] = {{customerObject, "UniqueID", VARIANT(LONG(7)), false},
                            {customerObject, "Attributes", none, false},
                            {project, "MainModule", none, false},
                            {application, "CurrentProject", none, false},
                            {diagram, "Name", VARIANT("Other"), true},
                            {diagram, "WindowCaption", VARIANT("Other"), true},
                            {diagram, "Parent", none, true},
                            {project, "CurrentClassDiagram", none, true},
                            {project, "Diagrams", none, true}};
    for (const Write& row : writes)
    {
        // Emptied before each write, so the size counts the reports of this row alone.
        reports.clear();
        EXPECT_EQ(AfxInvokeByName(row.object, row.member, DISPATCH_PROPERTYPUT, {row.value}), S_OK) << row.member;
        EXPECT_EQ(reports.size(), row.reported ? 1u : 0u) << row.member;
    }
    reports.clear();
    // The 7 written by the first row has not replaced the kernel id.
    EXPECT_EQ(Number(customerObject, "UniqueID"), LONG(customer));
}

// Runs accepted and refused Adds over one diagram. An accepted one must leave exactly one undo
// step; a refused one must leave steps and symbols as they were.
TEST_F(ModelAutomation, EachAddIsOneUndoStepAndUnknownNamesAddNothing)
{
    // The number of symbols before the table runs, to which the undos at the end must return.
    const std::size_t shown = classes->GetObjectArray().size();
    struct Row
    {
        const char* member;
        std::vector<VARIANT> args;
        const char* undo; // the undo entry's text; null: refused
    };
    // The three accepted rows come first, so the refused ones run on a diagram that already holds
    // their symbols. An accepted row added here also needs one more undo at the end of the test.
    const Row rows[] = {
        {"AddAssociation", {VARIANT("Customer"), VARIANT("Order"), VARIANT("orders")}, "Undo Add association orders"},
        {"AddInheritance", {VARIANT("Order"), VARIANT("Customer"), VARIANT("base")}, "Undo Add inheritancebase"},
        {"AddInstantiatedClass",
         {VARIANT("List"), VARIANT("Orders"), VARIANT(LONG(300)), VARIANT(LONG(300))},
         "Undo"},
        // A name the naming rules refuse: the new class goes again with its naming.
        {"AddSimpleClass", {VARIANT("1 bad"), VARIANT(LONG(500)), VARIANT(LONG(500))}, nullptr},
        // The template must be a template class; the first end a simple or template class.
        {"AddInstantiatedClass", {VARIANT("Customer"), VARIANT("X"), VARIANT(LONG(1)), VARIANT(LONG(1))}, nullptr},
        {"AddAssociation", {VARIANT("Nobody"), VARIANT("Order"), VARIANT("x")}, nullptr},
        {"AddAssociation", {VARIANT("Customer"), VARIANT("Nobody"), VARIANT("x")}, nullptr},
        {"AddInheritance", {VARIANT("Customer"), VARIANT("Nobody"), VARIANT("x")}, nullptr},
    };
    for (const Row& row : rows)
    {
        const int steps = Commands().GetUndoCount();
        const std::size_t before = classes->GetObjectArray().size();
        const LONG added = Add(row.member, row.args);
        if (row.undo == nullptr)
        {
            // A refusal shows in three places: the result is 0, no undo step is added, and no
            // half-made symbol stays behind.
            EXPECT_EQ(added, 0) << row.member;
            EXPECT_EQ(Commands().GetUndoCount(), steps) << row.member;
            EXPECT_EQ(classes->GetObjectArray().size(), before) << row.member;
            continue;
        }
        EXPECT_NE(added, 0) << row.member;
        EXPECT_EQ(Commands().GetUndoCount(), steps + 1) << row.member;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. "Undo Add inheritancebase" has to match without a space before the name, while
        // plain "Undo" accepts whatever follows it.
        EXPECT_EQ(std::string(Commands().GetUndoText()).rfind(row.undo, 0), 0u)
            << row.member << ": " << std::string(Commands().GetUndoText());
        // Only growth is asked for, not a number, so an Add may place more than one symbol.
        ASSERT_GT(classes->GetObjectArray().size(), before) << row.member;
    }
    // The instantiation is named by its template; as a first end it is refused.
    QLMKERNELID instantiated = 0;
    for (CObiectGrafic* symbol : classes->GetObjectArray())
        if (Kernel().IsA(symbol->GetEntityId(), "QLMInstantiatedClass"))
            instantiated = symbol->GetEntityId();
    ASSERT_NE(instantiated, 0u);
    // "Orders" was passed as the name, yet the class is called after its template, with the name
    // starting "List[".
    EXPECT_EQ(std::string(Kernel().GetName(instantiated)).rfind("List[", 0), 0u);
    const int steps = Commands().GetUndoCount();
    // The name is read from the kernel, so it does exist and the refusal comes from the kind of
    // class, not from an unknown name.
    EXPECT_EQ(Add("AddAssociation", {VARIANT(std::string(Kernel().GetName(instantiated))), VARIANT("Order"),
                                     VARIANT("y")}),
              0);
    EXPECT_EQ(Commands().GetUndoCount(), steps);
    // Each step goes back whole: lines, boxes and entities.
    for (int i = 0; i < 3; ++i)
        app->OnEditUndo();
    EXPECT_EQ(classes->GetObjectArray().size(), shown);
    EXPECT_EQ(Number(Object(customerObject, "Relations"), "Count"), 0);
    EXPECT_EQ(Number(Object(shop, "InstantiatedClasses"), "Count"), 0);
}

TEST_F(ModelAutomation, AGoneEntityAnswersDisconnectedAndAnUndoneDeletionComesBack)
{
    // Undoing the last Add takes the template away (the entity is unregistered, kept for redo).
    CComPtr<IDispatch> list = Named(Object(shop, "Classes"), "List");
    ASSERT_NE(list.p(), nullptr);
    // Fetched while the class still exists; afterwards the class object would refuse to give out
    // its list.
    CComPtr<IDispatch> methods = Object(list, "Methods");
    app->OnEditUndo();
    // The held reference keeps the object callable, but its entity is gone, so members answer with
    // an error code. The list of the gone class answers in the same way.
    EXPECT_EQ(AfxInvokeByName(list, "Name", DISPATCH_PROPERTYGET, {}), RPC_E_DISCONNECTED);
    EXPECT_EQ(AfxInvokeByName(list, "IdentifyKind", DISPATCH_METHOD, {}), RPC_E_DISCONNECTED);
    EXPECT_EQ(AfxInvokeByName(methods, "Count", DISPATCH_PROPERTYGET, {}), RPC_E_DISCONNECTED);
    EXPECT_EQ(AfxInvokeByName(methods, "Item", DISPATCH_METHOD, {VARIANT(LONG(0))}), RPC_E_DISCONNECTED);
    app->OnEditRedo();
    EXPECT_EQ(Text(list, "Name"), "List");
    // Redo reconnects the object the client already holds, and a fresh lookup leads to that same
    // pointer instead of a second object.
    EXPECT_EQ(Named(Object(shop, "Classes"), "List").p(), list.p());

    // A closed project takes every object with it; a new one does not revive them.
    answers = {IDNO};
    ASSERT_TRUE(app->CloseProject());
    for (IDispatch* gone : {customerObject.p(), shop.p(), list.p()})
        EXPECT_EQ(AfxInvokeByName(gone, "Name", DISPATCH_PROPERTYGET, {}), RPC_E_DISCONNECTED);
    app->OnNewProject();
    ASSERT_NE(Kernel().GetProject(), nullptr);
    // Even the id is refused, so the old object neither repeats a remembered number nor attaches
    // itself to an entity of the new project.
    EXPECT_EQ(AfxInvokeByName(shop, "UniqueID", DISPATCH_PROPERTYGET, {}), RPC_E_DISCONNECTED);
    EXPECT_EQ(AfxInvokeByName(methods, "Count", DISPATCH_PROPERTYGET, {}), RPC_E_DISCONNECTED);
}

// The objects are obtained on the test's own thread and then called from a second one, once for a
// write and once for a read.
TEST_F(ModelAutomation, AnotherThreadsCallsOnEntitiesAndListsAreRefused)
{
    CComPtr<IDispatch> attributes = Object(customerObject, "Attributes");
    // Both start as S_OK, so a call that never stored its result would fail the checks below.
    HRESULT renamed = S_OK;
    HRESULT counted = S_OK;
    std::thread other(
        [&]
        {
            renamed = AfxInvokeByName(customerObject, "Name", DISPATCH_PROPERTYPUT, {VARIANT("Other")});
            counted = AfxInvokeByName(attributes, "Count", DISPATCH_PROPERTYGET, {});
        });
    // The lambda writes to locals by reference, so the thread has to finish before they are read
    // or go out of scope.
    other.join();
    EXPECT_EQ(renamed, RPC_E_WRONG_THREAD);
    EXPECT_EQ(counted, RPC_E_WRONG_THREAD);
    // Read again on the right thread: the refused write changed nothing.
    EXPECT_EQ(Text(customerObject, "Name"), "Customer");
}

// Checks the static table first, then asks live objects whether they answer by it.
TEST_F(ModelAutomation, TheTypeLibraryDeclaresWhatTheObjectsServe)
{
    const TypeLibInfo& lib = QuilmaTypeLib();
    EXPECT_EQ(lib.libid, MakeGUID("{785F3CF1-3ABE-11D4-A0CE-00400565623E}"));
    EXPECT_EQ(lib.name, "Quilma");
    EXPECT_EQ(lib.major, 1);
    EXPECT_EQ(lib.minor, 0);
    EXPECT_EQ(lib.lcid, 0x409u);
    ASSERT_EQ(lib.enums.size(), 5u);
    // One sample constant for each of the five enumerations; a wrong order or offset in the table
    // would show in its value.
    const std::map<std::string, std::pair<const char*, LONG>> constants = {
        {"QuilmaModuleIdentifier", {"ComposedModule", 12}}, {"QuilmaTypeIdentifier", {"FormalGeneric", 5}},
        {"QuilmaExportIdentifier", {"Private", 2}},         {"QuilmaRelationIdentifier", {"Inheritance", 1}},
        {"QuilmaDiagramIdentifier", {"ObjectDiagram", 4}}};
    for (const auto& [enumeration, constant] : constants)
    {
        const EnumInfo* info = lib.FindEnum(enumeration.c_str());
        ASSERT_NE(info, nullptr) << enumeration;
        ASSERT_NE(info->FindConstant(constant.first), nullptr) << enumeration;
        EXPECT_EQ(info->FindConstant(constant.first)->value, constant.second) << enumeration;
    }
    EXPECT_EQ(lib.enums[4].guid, MakeGUID("{ACBC7F35-53F0-11D4-A0FE-00400565623E}"));
    // Each interface by its number of members, "Parent" left out of three.
    const std::vector<std::pair<const char*, std::size_t>> interfaces = {
        {"IApplication", 2},      {"IKernelObjectList", 2}, {"IProject", 7},       {"IBasicModule", 13},
        {"IComposedModule", 11},  {"IModuleUse", 1},        {"ISimpleClass", 14},  {"ITemplateClass", 14},
        {"IInstantiatedClass", 8}, {"IAssociation", 11},    {"IAttribute", 11},    {"IMethod", 14},
        {"IParameter", 8},        {"IStandardType", 4},     {"IFormalGeneric", 7}, {"IClassDiagram", 13},
        {"IModuleDiagram", 5},    {"IStateDiagram", 5},     {"IUseCaseDiagram", 5}, {"IObjectDiagram", 5}};
    ASSERT_EQ(lib.interfaces.size(), interfaces.size());
    ASSERT_EQ(lib.coclasses.size(), interfaces.size());
    for (std::size_t i = 0; i < interfaces.size(); ++i)
    {
        const DispInterfaceInfo& itf = lib.interfaces[i];
        EXPECT_EQ(itf.name, interfaces[i].first);
        EXPECT_EQ(itf.members.size(), interfaces[i].second) << itf.name;
        // Checked both ways: the two named interfaces must declare the member, and the others must
        // not.
        EXPECT_EQ(itf.FindMember("Parent") != nullptr,
                  itf.name == "IComposedModule" || itf.name == "IClassDiagram")
            << itf.name;
        // Dispatch ids are the members' positions.
        DISPID previous = 0;
        for (const DispMemberInfo& member : itf.members)
        {
            EXPECT_GT(member.dispid, previous) << itf.name << "." << member.name;
            previous = member.dispid;
        }
        EXPECT_EQ(lib.coclasses[i].defaultInterface, itf.iid) << itf.name;
    }
    EXPECT_EQ(lib.coclasses[0].clsid, MakeGUID("{ACA5581A-3AB8-11D4-A0CE-00400565623E}"));
    EXPECT_EQ(lib.FindInterface(MakeGUID("{19DF2134-7908-11D4-A13A-00E07D77A6D4}"))->name, "IClassDiagram");
    // The objects give no type information of their own.
    for (IDispatch* object : {application.p(), project.p(), shop.p(), customerObject.p(), diagram.p()})
    {
        // Starts at a value other than 0, so the check below proves that the call wrote its
        // result.
        UINT count = 7;
        EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
        EXPECT_EQ(count, 0u);
        const DispInterfaceInfo* info = nullptr;
        EXPECT_TRUE(FAILED(object->GetTypeInfo(0, 0x409, &info)));
        EXPECT_EQ(info, nullptr);
    }
    // A name the table declares calls the member of that number.
    DISPID id = 0;
    ASSERT_EQ(customerObject->GetIDsOfNames("Constructors", 0x409, &id), S_OK);
    EXPECT_EQ(id, 12);
    // The table has no "Parent" for ISimpleClass and its 14 members, yet the class object knows
    // the name and gives it number 15.
    ASSERT_EQ(customerObject->GetIDsOfNames("Parent", 0x409, &id), S_OK);
    EXPECT_EQ(id, 15);
}

} // namespace
