// Template classes, their formal arguments and instantiations: labels,
// argument changes, conformance, label matching, bindings and archives.

#include "ModelTestSupport.h"

#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMGenericDerivation.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMNonTypeActualParameter.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <memory>
#include <utility>
#include <vector>

namespace
{

// Every test starts from a project with the basic types, a module Shop and a simple class Person
// in it. Entities are made through the kernel, which hands out identifiers, and are then looked up
// by identifier to get the typed object.
class TemplateTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        NewProject();
        AddBasicTypes();
        shop = kernel->AddTopModule(0);
        Get<QLMModule>(shop)->Rename("Shop");
        person = kernel->AddClass(shop, 0, "Person");
    }
    // Module 0 stands for Shop. The 1 passed to AddClass asks for a template, where the other
    // calls in these tests pass 0 for a simple class.
    QLMTemplateClass* Template(const char* name, QLMKERNELID module = 0)
    {
        return Get<QLMTemplateClass>(kernel->AddClass(module != 0 ? module : shop, 1, name));
    }
    QLMInstantiatedClass* Instantiate(QLMTemplateClass* generic, QLMKERNELID module = 0)
    {
        // The kernel answers with a tuple of identifiers, and the first one is the new
        // instantiation. Its arguments still have to be filled in by the caller.
        const QLMIdTuple ids = kernel->InstantiateTemplate(module != 0 ? module : shop, generic->GetId());
        return Get<QLMInstantiatedClass>(ids.first);
    }
    // The order of the two arguments matters, because the tests reach them by position: index 0 is
    // the type argument T, index 1 the value argument N of type Integer with default 10. The flag
    // 0 or 1 makes this difference.
    QLMTemplateClass* Stack()
    {
        QLMTemplateClass* stack = Template("Stack");
        stack->CreateNamedFormalArgument("T", 0, "", "");
        stack->CreateNamedFormalArgument("N", 1, "Integer", "10");
        return stack;
    }

    QLMKERNELID shop = 0;
    QLMKERNELID person = 0;
};

TEST_F(TemplateTest, LabelsOfTemplatesAndInstantiations)
{
    QLMTemplateClass* stack = Stack();
    EXPECT_EQ(stack->GetLabel(), CString("Stack[T,Integer N=10]"));
    EXPECT_EQ(stack->GetCppLabel(), CString("Stack<T,Integer N=10>"));
    // The qualified label puts a star for each formal argument and leaves out names, types and
    // defaults. This is the same form of pattern that MatchesLabel takes further down.
    EXPECT_EQ(stack->GetQualifiedLabel(), CString("Shop::Stack[*,*]"));
    EXPECT_EQ(Template("Empty")->GetLabel(), CString("Empty[]"));

    QLMInstantiatedClass* made = Instantiate(stack);
    ASSERT_NE(made, nullptr);
    // A new instantiation does not take over the template's default: T starts as the undefined
    // type and N as a constant with no value, hence the nothing after the comma.
    EXPECT_EQ(made->GetLabel(), CString("Stack[Undefined,]"));
    EXPECT_EQ(made->GetName(), made->GetLabel());
    // The name is worked out from the template and the arguments, so a rename is refused. Changing
    // an argument is what changes the name.
    EXPECT_FALSE(made->Rename("Other"));
    // Writing straight into the argument array is enough: the labels below follow without any
    // refresh call.
    made->GetActualArguments()[0] = Get<QLMType>(person);
    // The cast relies on index 1 being the value argument of Stack. A type argument in that place
    // would make it invalid.
    static_cast<QLMNonTypeActualParameter*>(made->GetActualArguments()[1])->SetValue("", "10");
    EXPECT_EQ(made->GetLabel(), CString("Stack[Person,10]"));
    EXPECT_EQ(made->GetCppLabel(), CString("Stack< Person, 10 >"));
    EXPECT_EQ(made->GetQualifiedLabel(), CString("Shop::Stack[Shop::Person,10]"));

    // Collections of the predefined modules hold pointers to model classes.
    const QLMKERNELID collections = kernel->AddTopModule(0);
    Get<QLMModule>(collections)->SetName("CollectionTypes");
    QLMTemplateClass* set = Template("Set", collections);
    set->CreateNamedFormalArgument("E", 0, "", "");
    QLMInstantiatedClass* persons = Instantiate(set);
    persons->GetActualArguments()[0] = Get<QLMType>(person);
    // The star depends on where the template lives: Person was printed plain for Stack in Shop,
    // and becomes Person* for Set in the module called CollectionTypes.
    EXPECT_EQ(persons->GetCppLabel(), CString("Set< Person* >"));
}

TEST_F(TemplateTest, FormalArgumentNamesAndRemovals)
{
    QLMTemplateClass* generic = Template("G");
    // Unnamed arguments take G first and then add the lowest number that is free: G, G1, G2.
    EXPECT_EQ(generic->CreateFormalArgument()->GetName(), CString("G"));
    EXPECT_EQ(generic->CreateFormalArgument()->GetName(), CString("G1"));
    EXPECT_EQ(generic->CreateFormalArgument()->GetName(), CString("G2"));
    // Creation by name returns null for a name already in the list and for one that is no
    // identifier. Rename on an existing argument is less strict and accepts 1x, as a later test
    // shows.
    EXPECT_EQ(generic->CreateNamedFormalArgument("G1", 0, "", ""), nullptr);
    EXPECT_EQ(generic->CreateNamedFormalArgument("1x", 0, "", ""), nullptr);

    struct Row
    {
        std::vector<const char*> names;
        const char* expected;
    };
    // The default is the first capital letter that no argument name begins with. Key and Value
    // leave A free; A, B and Counter take A, B and C, which gives D; a lower-case a or a leading
    // underscore takes no letter.
    for (const Row& row : {Row{{"Key", "Value"}, "A"}, Row{{"A", "B", "Counter"}, "D"}, Row{{"a", "_B"}, "A"}})
    {
        QLMTemplateClass* t = Template("");
        for (const char* name : row.names)
            t->CreateNamedFormalArgument(name, 0, "", "");
        EXPECT_EQ(t->MakeDefaultFormalName(), CString(row.expected));
    }
    QLMTemplateClass* full = Template("Full");
    // The names Ax to Zx use up all 26 first letters.
    for (char c = 'A'; c <= 'Z'; ++c)
        full->CreateNamedFormalArgument(CString(c) + "x", 0, "", "");
    {
        CAssertCapture capture;
        // With no letter left the method raises one assertion and still returns a usable string,
        // G.
        EXPECT_EQ(full->MakeDefaultFormalName(), CString("G"));
        EXPECT_EQ(capture.Count(), 1u);
    }

    // The last argument stays; indexes outside the list change nothing.
    QLMTemplateClass* one = Template("One");
    one->CreateNamedFormalArgument("T", 0, "", "");
    application.messages.clear();
    // The check answers 0 and also tells the user why, so the messages are cleared just before it
    // to count this one alone.
    EXPECT_EQ(one->CanRemoveFormalArgument(0), 0);
    ASSERT_EQ(application.messages.size(), 1u);
    EXPECT_EQ(application.messages[0], "At least one generic argument is required \nby a template class.");
    {
        CAssertCapture capture;
        // Both calls get an index outside the one-element list, 3 and -1. Each raises its own
        // assertion and returns, which gives the count of 2.
        one->RemoveFormalArgumentAt(3);
        one->ForgetFormalArgument(-1);
        EXPECT_EQ(capture.Count(), 2u);
    }
    EXPECT_EQ(one->GetFormalArguments().GetSize(), 1);
    // A refused removal leaves no pending index behind, so a later propagation would not drop an
    // argument from the instantiations.
    EXPECT_EQ(one->GetPendingArgumentIndex(), -1);
}

// A change to the formal arguments reaches the instantiations in two steps: the template notes the
// index concerned as pending, then PropagateFormalArguments updates each instantiation at that
// position. Until the second step the two argument lists can differ.
TEST_F(TemplateTest, InstantiationsFollowTheirTemplate)
{
    QLMTemplateClass* stack = Stack();
    QLMInstantiatedClass* made = Instantiate(stack);
    QLMType* undefined = Project()->GetUndefinedType();
    ASSERT_EQ(made->GetActualArguments().GetSize(), 2);
    auto* constant = dynamic_cast<QLMNonTypeActualParameter*>(made->GetActualArguments()[1]);
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->GetValue(), CString(""));

    // N becomes a type argument, then a value argument again.
    stack->GetFormalArguments()[1]->SetIsPredefinedType(0);
    // The index must be set by hand here, as the test changes the kind of an argument in place
    // instead of adding or removing one.
    stack->SetPendingArgumentIndex(1);
    stack->PropagateFormalArguments();
    // The old constant no longer fits a type argument, so the slot now holds the project's
    // undefined type.
    EXPECT_EQ(made->GetActualArguments()[1], undefined);
    stack->GetFormalArguments()[1]->SetIsPredefinedType(1);
    stack->SetPendingArgumentIndex(1);
    stack->PropagateFormalArguments();
    // The slot gets a constant again, so the pointer is fetched anew. Its value is now NULL, while
    // a constant made by InstantiateTemplate starts out empty.
    constant = dynamic_cast<QLMNonTypeActualParameter*>(made->GetActualArguments()[1]);
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->GetValue(), CString("NULL"));

    // A new argument, then removals.
    stack->CreateNamedFormalArgument("U", 0, "", "");
    stack->PropagateFormalArguments();
    // The new argument goes to the end, so the instantiation now holds the undefined type, the
    // NULL constant and the undefined type for U.
    EXPECT_EQ(made->GetActualArguments().GetSize(), 3);
    made->GetActualArguments()[0] = Get<QLMType>(person);
    // Removing at 0 notes 0 as pending and leaves the instantiation alone. The propagation then
    // drops that slot, so Person, constant, undefined becomes constant, undefined, and resets the
    // index to -1.
    stack->RemoveFormalArgumentAt(0);
    EXPECT_EQ(stack->GetPendingArgumentIndex(), 0);
    stack->PropagateFormalArguments();
    EXPECT_EQ(stack->GetPendingArgumentIndex(), -1);
    ASSERT_EQ(made->GetActualArguments().GetSize(), 2);
    EXPECT_NE(Get<QLMType>(person), nullptr); // the class given as argument lives on
    // The remaining arguments move down one place and stay the same objects; they are not made
    // again.
    EXPECT_EQ(made->GetActualArguments()[0], constant);
    stack->RemoveFormalArgumentAt(0);
    stack->PropagateFormalArguments();
    ASSERT_EQ(made->GetActualArguments().GetSize(), 1);
    // After the second removal only the slot for U is left, and it still holds the undefined type
    // it was given when U was added.
    EXPECT_EQ(made->GetActualArguments()[0], undefined);

    // The module finds its instantiation by template and arguments.
    auto* module = Get<QLMBasicModule>(shop);
    // The lookup compares the argument list element by element with what each instantiation holds.
    // It only searches: for Person it returns null and does not make List-like classes on demand.
    QLMTypeArray arguments;
    arguments.Add(undefined);
    EXPECT_EQ(module->FindInstantiation(stack, arguments), made);
    arguments[0] = Get<QLMType>(person);
    EXPECT_EQ(module->FindInstantiation(stack, arguments), nullptr);
}

TEST_F(TemplateTest, ConformanceThroughAncestorLabels)
{
    const QLMKERNELID object = kernel->AddClass(shop, 0, "Object");
    // The deriving class comes first and its base second: Person derives from Object.
    kernel->AddInheritance(person, object);
    QLMTemplateClass* collection = Template("Collection");
    collection->CreateNamedFormalArgument("C", 0, "", "");
    QLMTemplateClass* list = Template("List");
    list->CreateNamedFormalArgument("T", 0, "", "");
    const QLMIdTuple derived = kernel->AddInheritance(list->GetId(), collection->GetId());
    ASSERT_NE(derived.first, 0u);
    QLMBindingMap& bindings = Get<QLMInheritance>(derived.first)->GetBindings();
    // Deriving one template from another binds the arguments at once. The base's argument is the
    // key and the derived template's argument the value, here C to T.
    ASSERT_EQ(bindings.GetCount(), 1);
    QLMDummyType* bound = nullptr;
    EXPECT_TRUE(bindings.Lookup(collection->GetFormalArguments()[0], bound));
    EXPECT_EQ(bound, list->GetFormalArguments()[0]);

    QLMInstantiatedClass* persons = Instantiate(list);
    persons->GetActualArguments()[0] = Get<QLMType>(person);
    QLMInstantiatedClass* objects = Instantiate(list);
    objects->GetActualArguments()[0] = Get<QLMType>(object);
    // The labels are kept once computed. They are invalidated first so that the computation sees
    // the argument assigned after the instantiation was made.
    persons->InvalidateAncestorLabels();
    persons->ComputeAncestorLabels();
    std::vector<CString> labels;
    for (int i = 0; i < int(persons->GetAncestorLabels().GetSize()); ++i)
        labels.push_back(persons->GetAncestorLabels()[i]);
    // The base's label names its own argument C: each combination still adds it.
    EXPECT_EQ(labels, (std::vector<CString>{"Collection[C]", "Collection[C]", "List[Object]", "List[Person]"}));
    EXPECT_TRUE(persons->ConformsTo(objects));
    EXPECT_TRUE(objects->ConformsTo(persons)); // arguments conform either way
    QLMTemplateClass* other = Template("Other");
    other->CreateNamedFormalArgument("T", 0, "", "");
    QLMInstantiatedClass* unrelated = Instantiate(other);
    unrelated->GetActualArguments()[0] = Get<QLMType>(person);
    // The argument is Person on both sides, so the differing template alone decides: Other is
    // neither List nor a base of it.
    EXPECT_FALSE(persons->ConformsTo(unrelated));

    // A later generalisation of an argument's class reaches the labels.
    const QLMKERNELID root = kernel->AddClass(shop, 0, "Root");
    kernel->AddInheritance(object, root);
    // The new base sits two levels above the argument, and the stored labels of the instantiation
    // are still marked invalid. They have to be computed again before they are read.
    EXPECT_TRUE(persons->AreAncestorLabelsValid() == 0);
    persons->ComputeAncestorLabels();
    // Person, Object and Root now make three combinations, so three Collection labels fill indexes
    // 0 to 2 and the List labels begin at 3 with the farthest ancestor.
    EXPECT_EQ(persons->GetAncestorLabels()[3], CString("List[Root]")); // after Collection[C] three times

    // Explicit derivation between instantiations whose labels match.
    const QLMIdTuple derivation = kernel->AddInstantiatedInheritance(persons->GetId(), persons->GetId());
    EXPECT_NE(derivation.first, 0u);
    // A refused relation shows as identifier 0 in the tuple. This pair fails because the labels do
    // not match, the next because Person is a simple class and no instantiation.
    EXPECT_EQ(kernel->AddInstantiatedInheritance(persons->GetId(), unrelated->GetId()).first, 0u);
    EXPECT_EQ(kernel->AddInstantiatedInheritance(person, persons->GetId()).first, 0u);

    // A simple class cannot derive from a template.
    application.messages.clear();
    EXPECT_EQ(kernel->AddInheritance(person, list->GetId()).first, 0u);
    ASSERT_EQ(application.messages.size(), 1u);
    EXPECT_EQ(application.messages[0], "Simple class cannot be client for a template or partial instantiated class.");
}

TEST_F(TemplateTest, BindingsOfTemplateRelations)
{
    QLMTemplateClass* pair = Template("Pair");
    pair->CreateNamedFormalArgument("A", 0, "", "");
    pair->CreateNamedFormalArgument("B", 0, "", "");
    QLMTemplateClass* base = Template("Base");
    base->CreateNamedFormalArgument("X", 0, "", "");
    auto* toBase = Get<QLMInheritance>(kernel->AddInheritance(pair->GetId(), base->GetId()).first);
    // The count follows the base's arguments, not the deriving template's: Pair has two, Base has
    // one, so there is one binding.
    EXPECT_EQ(toBase->GetBindings().GetCount(), 1);

    QLMTemplateClass* single = Template("Single");
    single->CreateNamedFormalArgument("T", 0, "", "");
    QLMTemplateClass* triple = Template("Triple");
    for (const char* name : {"U", "V", "W"})
        triple->CreateNamedFormalArgument(name, 0, "", "");
    auto* association = Get<QLMAssociation>(kernel->AddAssociation(single->GetId(), triple->GetId()).first);
    QLMBindingMap& bindings = association->GetBindings();
    // With one argument on the source side and three on the target side, U, V and W each get an
    // entry and all of them share T.
    EXPECT_EQ(bindings.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        QLMDummyType* bound = nullptr;
        EXPECT_TRUE(bindings.Lookup(triple->GetFormalArguments()[i], bound));
        EXPECT_EQ(bound, single->GetFormalArguments()[0]);
    }

    // Rebinding by name after the target was exchanged.
    QLMTemplateClass* library = Template("Library");
    for (const char* name : {"U", "V", "W"})
        library->CreateNamedFormalArgument(name, 0, "", "");
    // Library repeats the argument names of Triple, but its arguments are different objects, so
    // the keys already in the map belong to the former target until the rebind.
    association->SetTarget(library);
    RebindArgumentsByName(association);
    // The name bindings refers to the association's own map, so the result shows here without
    // fetching it again.
    EXPECT_EQ(bindings.GetCount(), 1); // all three pointed to T, which the library lacks
    QLMTypeRelation empty;
    // A relation without ends has nothing to rebind, and the call must cope with that.
    RebindArgumentsByName(&empty);
    EXPECT_EQ(empty.GetBindings().GetCount(), 0);
}

TEST(TemplateNames, ReplaceArgumentName)
{
    struct Row
    {
        const char* text;
        const char* expected;
    };
    // The name is replaced only where it stands as a whole word. In Map[T,TT] the first T becomes
    // Integer and TT stays, and both arguments of Vector<T,T> change in one call.
    for (const Row& row : {Row{"T", "Integer"}, Row{"<T>", "<Integer>"}, Row{"Vector<T,T>", "Vector<Integer,Integer>"},
                           Row{"Vector<TT>", "Vector<TT>"}, Row{"Map[T,TT]", "Map[Integer,TT]"}, Row{"ATT", "ATT"}})
    {
        CString text = row.text;
        // The text is changed in place, so each row works on its own CString copy.
        ReplaceArgumentName(text, "T", "Integer");
        EXPECT_EQ(text, CString(row.expected)) << row.text;
    }
}

TEST(TemplateNames, MatchesLabel)
{
    // An object with no template or arguments set is enough, as the answer depends on the two
    // strings alone.
    QLMInstantiatedClass cls;
    // A star stands for one whole argument, nested brackets included: it takes List[int], and X is
    // then compared as it is. The second label fails because it has one argument where the pattern
    // asks for two, the last because text follows the closing bracket.
    EXPECT_TRUE(cls.MatchesLabel("M::Map[List[int],X]", "M::Map[*,X]"));
    EXPECT_FALSE(cls.MatchesLabel("M::Map[int]", "M::Map[*,X]"));
    EXPECT_TRUE(cls.MatchesLabel("M::Map[int,X]", "M::Map[*,*]"));
    EXPECT_FALSE(cls.MatchesLabel("M::Map[int,X]extra", "M::Map[*,*]"));
}

TEST_F(TemplateTest, TemplatesAndInstantiationsStoreLoadAndStoreAgain)
{
    QLMTemplateClass* stack = Stack();
    QLMInstantiatedClass* made = Instantiate(stack);
    made->GetActualArguments()[0] = Get<QLMType>(person);
    static_cast<QLMNonTypeActualParameter*>(made->GetActualArguments()[1])->SetValue("", "10");
    // The type is given as text here, so the instantiation must already carry this label, which is
    // why its arguments are filled in first.
    kernel->AddAttributeTyped("stack", "Stack[Person,10]", person);
    kernel->AddAttribute("items", made->GetId(), person);
    QLMTemplateClass* pair = Template("Pair");
    pair->CreateNamedFormalArgument("A", 0, "", "");
    kernel->AddInheritance(pair->GetId(), stack->GetId());
    // Loading builds the entities anew, so the identifier is kept to find the instantiation again;
    // pointers taken before the load are not used after it.
    const QLMKERNELID madeId = made->GetId();

    const std::vector<BYTE> first = Store();
    CheckSeed("templates.prj", first);
    ASSERT_TRUE(Load(first));
    // Storing the loaded project must give the same bytes, which would catch a field lost, added
    // or reordered on the way through the archive.
    EXPECT_EQ(Store(), first);
    auto* read = Get<QLMInstantiatedClass>(madeId);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetLabel(), CString("Stack[Person,10]"));
    EXPECT_EQ(read->GetTemplateClass()->GetFormalArguments().GetSize(), 2);
    // One instantiation in the module means that the attribute typed by text and the one typed by
    // identifier share the same class.
    EXPECT_EQ(Get<QLMBasicModule>(shop)->GetInstantiatedClasses().GetSize(), 1);
}

} // namespace

namespace
{

TEST_F(TemplateTest, ReplacingAFormalArgumentOfATemplateTypeFindsOrMakesItsInstantiation)
{
    QLMTemplateClass* list = Template("List");
    list->CreateNamedFormalArgument("T", 0, "", "");
    QLMDummyType* formal = list->GetFormalArguments()[0];
    auto* shopModule = Get<QLMBasicModule>(shop);
    // Attributes typed by the template itself, as inside the template's own members.
    auto* next = Get<QLMAttribute>(kernel->AddAttribute("next", list->GetId(), list->GetId()));
    auto* again = Get<QLMAttribute>(kernel->AddAttribute("again", list->GetId(), person));
    auto* other = Get<QLMAttribute>(kernel->AddAttribute("other", list->GetId(), person));
    ASSERT_NE(next, nullptr);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(other, nullptr);
    // The counts below are compared with this start value, so a class made by a replacement shows
    // up as a difference.
    const int instantiations = int(shopModule->GetInstantiatedClasses().GetSize());

    // None exists yet: the template's module makes it, the project registers it.
    next->ReplaceType(formal, Get<QLMType>(person));
    auto* made = dynamic_cast<QLMInstantiatedClass*>(next->GetType());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTemplateClass(), list);
    EXPECT_EQ(made->GetLabel(), CString("List[Person]"));
    EXPECT_NE(made->GetId(), 0u);
    // The new class has to be registered with the kernel, not just hung on the attribute; without
    // an identifier it could not be looked up.
    EXPECT_EQ(kernel->GetEntity(made->GetId()), made);
    EXPECT_EQ(int(shopModule->GetInstantiatedClasses().GetSize()), instantiations + 1);

    // The same replacement elsewhere finds that instantiation.
    again->ReplaceType(formal, Get<QLMType>(person));
    EXPECT_EQ(again->GetType(), made);
    EXPECT_EQ(int(shopModule->GetInstantiatedClasses().GetSize()), instantiations + 1);

    // A type the template does not involve changes nothing.
    other->ReplaceType(Get<QLMType>(person), made);
    EXPECT_EQ(other->GetType(), list);
    EXPECT_EQ(int(shopModule->GetInstantiatedClasses().GetSize()), instantiations + 1);
}

TEST_F(TemplateTest, ClientsAreTypedPropertiesInstantiationsAndRelatedClasses)
{
    auto clientsOf = [](QLMType* type)
    {
        QLMEntityArray clients;
        CDWordArray kinds;
        // GetClients fills two arrays in step: entry i of kinds tells what entry i of clients is.
        // EXPECT is used because ASSERT needs a function that returns void, and this one returns
        // the pairs.
        EXPECT_TRUE(type->GetClients(clients, kinds));
        std::vector<std::pair<CString, DWORD>> found;
        for (int i = 0; i < int(clients.GetSize()); ++i)
            found.emplace_back(clients[i]->GetName(), kinds[i]);
        return found;
    };
    using Found = std::vector<std::pair<CString, DWORD>>;
    const QLMKERNELID car = kernel->AddClass(shop, 0, "Car");
    const QLMKERNELID wheel = kernel->AddClass(shop, 0, "Wheel");
    const QLMKERNELID vehicle = kernel->AddClass(shop, 0, "Vehicle");
    kernel->AddInheritance(car, vehicle);
    const QLMIdTuple association = kernel->AddAssociation(car, wheel);
    kernel->AddAttribute("driver", person, car);
    QLMTemplateClass* list = Template("List");
    list->CreateNamedFormalArgument("T", 0, "", "");
    QLMInstantiatedClass* persons = Instantiate(list);
    persons->GetActualArguments()[0] = Get<QLMType>(person);
    // A second instantiation of the same template checks that the arguments are looked at, not
    // just the template.
    Instantiate(list); // List[Undefined]: no client of Person

    // Properties and instantiations in identifier order.
    EXPECT_EQ(clientsOf(Get<QLMType>(person)),
              (Found{{"driver", IDS_CLIENT_PROPERTY}, {persons->GetName(), IDS_CLIENT_CLASS}}));
    // The other end of a relation towards the class.
    EXPECT_EQ(clientsOf(Get<QLMType>(vehicle)), (Found{{"Car", IDS_CLIENT_CLASS}}));
    EXPECT_EQ(clientsOf(Get<QLMType>(wheel)), (Found{{"Car", IDS_CLIENT_CLASS}}));
    // From the source: only an association whose client role is navigable.
    EXPECT_EQ(clientsOf(Get<QLMType>(car)), Found{});
    // With the client role navigable the association can be followed back to Car, so Wheel becomes
    // a client of it.
    Get<QLMAssociation>(association.first)->GetClientRole()->SetNavigable(1);
    EXPECT_EQ(clientsOf(Get<QLMType>(car)), (Found{{"Wheel", IDS_CLIENT_CLASS}}));
}

} // namespace

namespace
{

TEST_F(TemplateTest, ConcreteClassesAndForwardDeclarationsOfTemplates)
{
    const QLMKERNELID depot = kernel->AddTopModule(0);
    Get<QLMModule>(depot)->Rename("Depot");
    QLMTemplateClass* stack = Stack();
    QLMTemplateClass* single = Template("Box");
    single->CreateNamedFormalArgument("T", 0, "", "");
    const QLMKERNELID order = kernel->AddClass(shop, 0, "Order");
    QLMInstantiatedClass* persons = Instantiate(stack);
    const QLMKERNELID crate = kernel->AddClass(depot, 0, "Crate");
    // The template belongs to Shop but the instantiation is made in Depot. It is listed with
    // Depot's classes, after Crate.
    QLMInstantiatedClass* boxes = Instantiate(single, depot);

    // Module by module: the simple classes, then the instantiated ones; templates never.
    std::unique_ptr<QLMInheritableTypeArray> concrete(Project()->GetRootModule()->GetConcreteClasses());
    std::vector<CString> names;
    for (int i = 0; i < int(concrete->GetSize()); ++i)
        names.push_back(concrete->GetAt(i)->GetLabel());
    std::vector<CString> expected;
    // The basic types are asked from their own module, so the test does not depend on which ones
    // exist. They come first because that module was added before Shop.
    std::unique_ptr<QLMInheritableTypeArray> basic(Get<QLMModule>(basicTypesId)->GetConcreteClasses());
    for (int i = 0; i < int(basic->GetSize()); ++i)
        expected.push_back(basic->GetAt(i)->GetLabel());
    // Shop gives Person, Order and then Stack[Undefined,]; Depot gives Crate and then its Box
    // instantiation. The templates Stack and Box appear nowhere in the list.
    for (const CString& name : {Get<QLMType>(person)->GetLabel(), Get<QLMType>(order)->GetLabel(),
                                persons->GetLabel(), Get<QLMType>(crate)->GetLabel(), boxes->GetLabel()})
        expected.push_back(name);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(persons->GetLabel(), CString("Stack[Undefined,]"));

    // Simple classes and templates appear together in the order they were added, so Order comes
    // after both templates. Instantiations get no declaration: Stack[Undefined,] is missing here,
    // and so is the Box instantiation in Depot's text.
    EXPECT_EQ(Get<QLMModule>(shop)->GetForwardDeclarationsText(),
              CString("class Person;\ntemplate <class T, class N> class Stack;\n"
                      "template <class T> class Box;\nclass Order;\n"));
    EXPECT_EQ(Get<QLMModule>(depot)->GetForwardDeclarationsText(), CString("class Crate;\n"));
}

} // namespace

namespace
{

TEST_F(TemplateTest, ReplacingATypeInsideAnInstantiatedTypeUsesACopy)
{
    QLMTemplateClass* stack = Stack();
    QLMTemplateClass* list = Template("List");
    list->CreateNamedFormalArgument("T", 0, "", "");
    const QLMKERNELID order = kernel->AddClass(shop, 0, "Order");
    QLMInstantiatedClass* persons = Instantiate(stack);
    persons->GetActualArguments()[0] = Get<QLMType>(person);
    auto* ten = static_cast<QLMNonTypeActualParameter*>(persons->GetActualArguments()[1]);
    ten->SetValue("", "10");
    QLMInstantiatedClass* nested = Instantiate(list);
    // The argument is the instantiation persons itself, so a replacement in nested has to go one
    // level down to meet Person.
    nested->GetActualArguments()[0] = persons;
    auto* flat = Get<QLMAttribute>(kernel->AddAttribute("flat", persons->GetId(), person));
    auto* deep = Get<QLMAttribute>(kernel->AddAttribute("deep", nested->GetId(), person));
    auto* other = Get<QLMAttribute>(kernel->AddAttribute("other", persons->GetId(), person));
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(deep, nullptr);
    ASSERT_NE(other, nullptr);
    auto* shopModule = Get<QLMBasicModule>(shop);
    const int before = int(shopModule->GetInstantiatedClasses().GetSize());

    // Other attributes share the type of this one, so changing the instantiation in place would
    // retype them as well. The attribute is moved to a copy instead.
    flat->ReplaceType(Get<QLMType>(person), Get<QLMType>(order));
    auto* copy = dynamic_cast<QLMInstantiatedClass*>(flat->GetType());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, persons);
    EXPECT_EQ(copy->GetLabel(), CString("Stack[Order,10]"));
    EXPECT_EQ(copy->GetTemplateClass(), stack);
    EXPECT_EQ(kernel->GetEntity(copy->GetId()), copy);
    // The constant is the copy's own; the original keeps its arguments.
    EXPECT_NE(copy->GetActualArguments()[1], ten);
    EXPECT_EQ(persons->GetLabel(), CString("Stack[Person,10]"));
    EXPECT_EQ(int(shopModule->GetInstantiatedClasses().GetSize()), before + 1);

    // Nested instantiations are copied too, the originals stay as they were.
    deep->ReplaceType(Get<QLMType>(person), Get<QLMType>(order));
    auto* deepCopy = dynamic_cast<QLMInstantiatedClass*>(deep->GetType());
    ASSERT_NE(deepCopy, nullptr);
    EXPECT_EQ(deepCopy->GetLabel(), CString("List[Stack[Order,10]]"));
    EXPECT_NE(deepCopy->GetActualArguments()[0], persons);
    EXPECT_EQ(nested->GetLabel(), CString("List[Stack[Person,10]]"));
    // Of the three new classes one came from flat. The other two come from deep: the outer List
    // and an inner Stack[Order,10] of its own, although flat's copy has the same label.
    EXPECT_EQ(int(shopModule->GetInstantiatedClasses().GetSize()), before + 3);

    // A type the instantiation does not involve changes nothing.
    other->ReplaceType(Get<QLMType>(order), Get<QLMType>(person));
    // Stack[Person,10] does not contain Order, so no copy is made and the attribute keeps the very
    // same object.
    EXPECT_EQ(other->GetType(), persons);

    // The copies store and load like any instantiation.
    const std::vector<BYTE> first = Store();
    // The copies refer to each other and are used by attributes, so an unregistered one would show
    // up when the project is stored and read back.
    ASSERT_TRUE(Load(first));
    EXPECT_EQ(Store(), first);
}

} // namespace

namespace
{

TEST_F(TemplateTest, ReplacingATypeInsideAnInstantiatedTypeReusesTheProjectsInstantiation)
{
    // Binding members asks for the same replacement again and again: the
    // first copy serves them all instead of a new class per request.
    QLMTemplateClass* list = Template("List");
    list->CreateNamedFormalArgument("T", 0, "", "");
    const QLMKERNELID order = kernel->AddClass(shop, 0, "Order");
    QLMInstantiatedClass* persons = Instantiate(list);
    persons->GetActualArguments()[0] = Get<QLMType>(person);
    QLMInstantiatedClass* nested = Instantiate(list);
    nested->GetActualArguments()[0] = persons;
    auto* shopModule = Get<QLMBasicModule>(shop);
    const int before = int(shopModule->GetInstantiatedClasses().GetSize());
    std::vector<QLMType*> types;
    // Each round adds a flat and a nested attribute with new names and asks for the same two
    // replacements. The results are collected in pairs, flat first.
    for (const char* name : {"a", "b", "c"})
    {
        auto* flat = Get<QLMAttribute>(kernel->AddAttribute(name, persons->GetId(), person));
        auto* deep = Get<QLMAttribute>(kernel->AddAttribute(CString(name) + "s", nested->GetId(), person));
        ASSERT_NE(flat, nullptr);
        ASSERT_NE(deep, nullptr);
        flat->ReplaceType(Get<QLMType>(person), Get<QLMType>(order));
        deep->ReplaceType(Get<QLMType>(person), Get<QLMType>(order));
        types.push_back(flat->GetType());
        types.push_back(deep->GetType());
    }
    // This shows that the first request did replace the type; without it the comparison below
    // would also hold if nothing had ever changed.
    ASSERT_NE(types[0], persons);
    EXPECT_EQ(types[0]->GetLabel(), CString("List[Order]"));
    EXPECT_EQ(types[1]->GetLabel(), CString("List[List[Order]]"));
    // Pointers are compared, not labels: rounds two and three must return the very objects of
    // round one.
    EXPECT_EQ(types, (std::vector<QLMType*>{types[0], types[1], types[0], types[1], types[0], types[1]}));
    // The first nested replacement made its own inner copy; none after it.
    EXPECT_EQ(int(shopModule->GetInstantiatedClasses().GetSize()), before + 3);
}

TEST_F(TemplateTest, FormalArgumentsKnowTheirTemplateAndRenameAmongTheirSiblings)
{
    QLMTemplateClass* map = Template("Map");
    QLMDummyType* t = map->CreateNamedFormalArgument("T", 0, "", "");
    map->CreateNamedFormalArgument("U", 0, "", "");
    QLMTemplateClass* other = Template("Other");
    QLMDummyType* v = other->CreateNamedFormalArgument("V", 0, "", "");
    EXPECT_EQ(t->GetOwnerTemplate(), map);
    EXPECT_EQ(v->GetOwnerTemplate(), other);

    struct Row
    {
        const char* name;
        BOOL accepted;
        const char* after;
    };
    // Only the template's other arguments count: no identifier test, no other types.
    for (const Row& row : {Row{"U", FALSE, "T"}, Row{"V", TRUE, "V"}, Row{"1x", TRUE, "1x"},
                           Row{"Person", TRUE, "Person"}, Row{"Person", TRUE, "Person"}})
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(t->Rename(row.name), row.accepted);
        EXPECT_EQ(t->GetName(), CString(row.after));
    }

    // An argument that no template holds: reported, no template, and the name is taken.
    auto* loose = new QLMDummyType("L", "", Get<QLMProjectEntity>(shop));
    {
        CAssertCapture capture;
        EXPECT_EQ(loose->GetOwnerTemplate(), nullptr);
        // The count is read before Rename, so it covers the GetOwnerTemplate call alone.
        EXPECT_EQ(capture.Count(), 1u);
        EXPECT_TRUE(loose->Rename("M"));
        EXPECT_EQ(loose->GetName(), CString("M"));
    }
}

TEST_F(TemplateTest, AFormalArgumentKeepsItsTemplateThroughLoadsAndRemovals)
{
    QLMTemplateClass* stack = Stack();
    QLMTemplateClass* pair = Template("Pair");
    QLMDummyType* a = pair->CreateNamedFormalArgument("A", 0, "", "");
    const QLMKERNELID stackId = stack->GetId();
    const QLMKERNELID pairId = pair->GetId();

    // A template listing every argument for a moment (as the type choices do)
    // takes none of them from its owner.
    auto* module = Get<QLMBasicModule>(shop);
    // The array is built and destroyed in one statement. Neither filling it nor deleting it may
    // touch the owner that the arguments remember.
    std::unique_ptr<QLMTypeArray>(ModuleVisibility::GetTemplateArgumentTypes(module, stack)).reset();
    EXPECT_EQ(a->GetOwnerTemplate(), pair);

    // Loaded, each argument answers the template that lists it.
    ASSERT_TRUE(Load(Store()));
    // The load replaces the entities, so the module and both templates are fetched again by
    // identifier before use.
    module = Get<QLMBasicModule>(shop);
    stack = Get<QLMTemplateClass>(stackId);
    pair = Get<QLMTemplateClass>(pairId);
    ASSERT_NE(stack, nullptr);
    ASSERT_NE(pair, nullptr);
    for (QLMTemplateClass* holder : {stack, pair})
        for (int i = 0; i < int(holder->GetFormalArguments().GetSize()); ++i)
            EXPECT_EQ(holder->GetFormalArguments()[i]->GetOwnerTemplate(), holder) << i;

    QLMDummyType* t = stack->GetFormalArguments()[0];

    // Taken out of its template, the argument has none; another template
    // that takes it becomes its owner.
    stack->RemoveFormalArgumentAt(0);
    // The list is built once more while t belongs to no template, to show that a passing list does
    // not become its owner either.
    std::unique_ptr<QLMTypeArray>(ModuleVisibility::GetTemplateArgumentTypes(module, pair)).reset();
    {
        CAssertCapture capture;
        EXPECT_EQ(t->GetOwnerTemplate(), nullptr);
        EXPECT_EQ(capture.Count(), 1u);
    }
    // Adding an argument to a template is what sets its owner, also for one that came from
    // elsewhere.
    pair->AddFormalArgument(t);
    EXPECT_EQ(t->GetOwnerTemplate(), pair);
    pair->RemoveFormalArgument(t);
    // Asking a free argument for its template raises an assertion, so a capture has to be in place
    // before this last call too.
    CAssertCapture capture;
    EXPECT_EQ(t->GetOwnerTemplate(), nullptr);
}

} // namespace
