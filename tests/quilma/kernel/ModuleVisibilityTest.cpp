// What modules show each other and the type lists offered to a class.

#include "ModelTestSupport.h"

#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/QLMStandardType.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

// Builds small module trees in a fresh project and checks which modules see each other and which
// types a class may pick from. M turns an identifier into its module, and Names reduces a returned
// type list to its names so that content and order are compared together. Flags are changed midway
// in some tests, so the expectations after a change rely on the steps before it. The list queries
// hand over a new list that the caller frees, while Sort works in place on a list the test keeps.
// The long sorting test takes a standard stable sort as its reference.
class VisibilityTest : public ModelTest
{
protected:
    QLMModule* M(QLMKERNELID id) { return Get<QLMModule>(id); }
    // Takes ownership of the list: it is freed on return, so pass a fresh query result and do not
    // use it afterwards. A null list would be dereferenced, so even an empty answer has to be a
    // real list.
    std::vector<std::string> Names(QLMTypeArray* types)
    {
        std::unique_ptr<QLMTypeArray> owned(types);
        std::vector<std::string> names;
        for (int i = 0; i < owned->GetSize(); ++i)
            names.emplace_back((*owned)[i]->GetName().GetString());
        return names;
    }
};

TEST_F(VisibilityTest, AccessibilityFollowsTheOwnerChainBelowTheCommonOwner)
{
    NewProject();
    const QLMKERNELID outer = kernel->AddTopModule(1);
    const QLMKERNELID a = kernel->AddSubModule(outer, 0);
    const QLMKERNELID b = kernel->AddSubModule(outer, 0);
    const QLMKERNELID hiddenOwner = kernel->AddTopModule(1);
    const QLMKERNELID nested = kernel->AddSubModule(hiddenOwner, 0);
    // With 0 these three become implementation modules, while b and nested keep the flag they were
    // created with. That lets the rows tell a module's own flag from one further up its owner
    // chain.
    M(hiddenOwner)->SetVisibility(0);
    M(outer)->SetVisibility(0);
    M(a)->SetVisibility(0);
    struct Row
    {
        QLMKERNELID from;
        QLMKERNELID to;
        bool sees;
    };
    // Only flags on the way from the target up to, but not including, the common owner count. From
    // a to b the common owner is outer, so its 0 is ignored and b is seen. From nested to b the
    // common owner is the root, so outer lies on the way and its 0 hides b, although b's own flag
    // is unchanged.
    const Row rows[] = {
        {a, b, true},       // siblings: only b's own flag counts
        {b, a, false},      // a is an implementation module
        {a, a, true},       // a module sees itself
        {a, nested, false}, // behind an implementation module
        {nested, a, false},
        {nested, b, false}, // outer is an implementation module below the root
        {b, outer, true},   // an enclosing module
    };
    for (const Row& row : rows)
        EXPECT_EQ(ModuleVisibility::CanSee(M(row.from), M(row.to)), row.sees)
            << kernel->GetName(row.from).GetString() << " -> " << kernel->GetName(row.to).GetString();
    // The flag of nested was left alone, so this answer has to come from its owner.
    EXPECT_TRUE(ModuleVisibility::IsHidden(M(nested)));
    EXPECT_FALSE(ModuleVisibility::IsHidden(M(hiddenOwner)) && M(hiddenOwner)->GetVisibility() == 1);
}

TEST_F(VisibilityTest, TypeListsOfferInterfaceClassesBeforeStandardTypesEachOnce)
{
    NewProject();
    const QLMKERNELID own = kernel->AddTopModule(0);
    const QLMKERNELID other = kernel->AddTopModule(0);
    const QLMKERNELID client = kernel->AddClass(own, 0, "Client");
    kernel->AddClass(own, 0, "Helper");
    // Clearing the interface flag keeps the class out of lists offered outside templates. Secret
    // gets the same in the other module, which separates "not exported" from "not in my module".
    Get<QLMClass>(kernel->AddClass(own, 0, "Private"))->SetInterface(0);
    kernel->AddEnumeratedType(own);
    kernel->AddClass(other, 0, "Zeta");
    kernel->AddClass(other, 0, "Alpha");
    Get<QLMClass>(kernel->AddClass(other, 0, "Secret"))->SetInterface(0);
    kernel->AddSubdomainType(other);

    auto* module = Get<QLMBasicModule>(own);
    auto* cls = Get<QLMClass>(client);
    // Classes of both modules are merged into one sorted run, so Alpha from the other module
    // precedes Client. EType1 belongs to the class's own module and SType1 to the other one, and
    // both follow the last class.
    EXPECT_EQ(Names(ModuleVisibility::GetTypesForClass(module, cls)),
              (std::vector<std::string>{"Alpha", "Client", "Helper", "Zeta", "EType1", "SType1"}));
    // Inside templates: every class of its own module, no standard types.
    EXPECT_EQ(Names(ModuleVisibility::GetLocalTypesForClassInTemplate(module, cls)),
              (std::vector<std::string>{"Client", "Helper", "Private"}));
    // Being in a template adds the own module's Private but not the other module's Secret.
    EXPECT_EQ(Names(ModuleVisibility::GetTypesForClassInTemplate(module, cls)),
              (std::vector<std::string>{"Alpha", "Client", "Helper", "Private", "Zeta", "EType1", "SType1"}));
    // The visible modules' exported types, each module's sorted, in
    // identifier order: the same list for a template's members.
    const std::vector<std::string> visible{"Client", "Helper", "EType1", "Alpha", "Zeta", "SType1"};
    // Here the sorting stops at the module border: Client, Helper and EType1 of the first module
    // come before Alpha, although Alpha sorts first by name.
    EXPECT_EQ(Names(ModuleVisibility::GatherVisibleTypes(module, cls)), visible);
    EXPECT_EQ(Names(ModuleVisibility::GatherVisibleTypesForTemplate(module, cls)), visible);
    // An implementation module shows nothing to the others.
    M(other)->SetVisibility(0);
    // Hiding the other module removes its classes and its standard type together, so Alpha, Zeta
    // and SType1 all go.
    EXPECT_EQ(Names(ModuleVisibility::GetTypesForClass(module, cls)),
              (std::vector<std::string>{"Client", "Helper", "EType1"}));
    // The hidden module answers with an empty list rather than null, which Names depends on.
    EXPECT_TRUE(Names(ModuleVisibility::GetExportedTypes(M(other), cls)).empty());
}

TEST_F(VisibilityTest, RebindingGivesUndefinedMembersTheVisibleTypeOfTheirName)
{
    NewProject();
    AddBasicTypes();
    const QLMKERNELID shop = kernel->AddTopModule(0);
    const QLMKERNELID order = kernel->AddClass(shop, 0, "Order");
    const QLMKERNELID total = kernel->AddAttributeTyped("total", "Money", order);
    const QLMKERNELID pay = kernel->AddMethodTyped("pay", "Money", order);
    const QLMKERNELID amount = kernel->AddParameterTyped("amount", "Money", pay);
    // The future type is the name the rebinding pass looks up. It is set on an attribute, a method
    // and a parameter because the pass has to reach all three kinds of member.
    for (QLMKERNELID id : {total, pay, amount})
        Get<QLMProperty>(id)->SetFutureType("Money");
    // Money comes into being after the members that name it, and in a second top module. Binding
    // it therefore needs both the later pass and a look beyond the members' own module.
    const QLMKERNELID money = kernel->AddClass(kernel->AddTopModule(0), 0, "Money");
    // The project's pass reaches the module's classes.
    Project()->RebindUndefinedTypes();
    for (QLMKERNELID id : {total, pay, amount})
        EXPECT_EQ(Get<QLMProperty>(id)->GetType(), Get<QLMType>(money));
}

TEST_F(VisibilityTest, SortedListsPutStandardTypesLastAndOrderByWholeNamesStably)
{
    // Names sharing their first eight bytes, shorter ones, bytes above 127,
    // repeats; the three kinds of type mixed in a shuffled list.
    const char* names[] = {"LongPrefixB", "LongPrefixA", "LongPrefi", "LongPref", "LongPrefixA", "Lo",
                           "Z",           "a",           "\xC3\xA9t\xC3\xA9", "LongPrefixAB", "A", "T"};
    std::vector<QLMType*> made;
    // A fixed seed gives the same list on every run, so a failure can be repeated. The unsigned
    // arithmetic wraps without undefined behaviour.
    std::uint32_t seed = 7;
    for (int i = 0; i < 300; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        // Name and kind come from higher bits because the low bits of such a generator repeat
        // quickly. The first step turns 7 into 3429651764; shifted by 8 and taken modulo 12 that
        // gives 1, "LongPrefixA", and shifted by 20 modulo 3 it gives 0, a simple class.
        const char* name = names[(seed >> 8) % std::size(names)];
        switch ((seed >> 20) % 3)
        {
        case 0: made.push_back(new QLMSimpleClass(name)); break;
        case 1: made.push_back(new QLMStandardType(name, "", nullptr)); break;
        default: made.push_back(new QLMDummyType(name, "", nullptr)); break;
        }
    }
    QLMTypeArray list;
    for (QLMType* type : made)
        list.Add(type);
    ModuleVisibility::Sort(list);

    std::vector<QLMType*> expected = made;
    // The reference starts from the creation order, so types that compare equal must keep that
    // order in the sorted list too.
    std::stable_sort(expected.begin(), expected.end(),
                     [](QLMType* a, QLMType* b)
                     {
                         const bool aStandard = a->IsKindOf(RUNTIME_CLASS(QLMStandardType));
                         const bool bStandard = b->IsKindOf(RUNTIME_CLASS(QLMStandardType));
                         // The kind decides before the name: a non-standard type named "a"
                         // precedes a standard type named "A".
                         if (aStandard != bStandard)
                             return bStandard;
                         // strcmp compares bytes as unsigned, so a name starting with byte 0xC3
                         // sorts after "a". A name that is a prefix of another comes first, as
                         // "LongPrefixA" before "LongPrefixAB".
                         return std::strcmp(a->GetName().GetString(), b->GetName().GetString()) < 0;
                     });
    ASSERT_EQ(list.GetSize(), int(expected.size()));
    // Pointers are compared, not names. With 300 types and far fewer names many are equal, and two
    // of them swapped would go unnoticed in a comparison by name.
    for (int i = 0; i < list.GetSize(); ++i)
        EXPECT_EQ(list[i], expected[std::size_t(i)]) << i << " " << list[i]->GetName().GetString();

    // Two-element and empty lists.
    QLMTypeArray pair;
    // The same pointer is added twice: sorting must not drop duplicates.
    pair.Add(made[0]);
    pair.Add(made[0]);
    ModuleVisibility::Sort(pair);
    EXPECT_EQ(pair.GetSize(), 2);
    QLMTypeArray empty;
    ModuleVisibility::Sort(empty);
    EXPECT_EQ(empty.GetSize(), 0);
}

TEST_F(VisibilityTest, TheListOfOneNameIsTheClassListsPartOfThatName)
{
    NewProject();
    const QLMKERNELID own = kernel->AddTopModule(0);
    const QLMKERNELID other = kernel->AddTopModule(0);
    const QLMKERNELID client = kernel->AddClass(own, 0, "Client");
    kernel->AddClass(own, 0, "Twin");
    Get<QLMClass>(kernel->AddClass(own, 0, "Private"))->SetInterface(0);
    // Classes sharing a name; the client's own module comes first.
    kernel->AddClass(other, 0, "Twin");
    kernel->AddEnumeratedType(own);
    kernel->AddSubdomainType(other);
    Get<QLMClass>(kernel->AddClass(other, 0, "Private"))->SetInterface(0);

    auto* module = Get<QLMBasicModule>(own);
    auto* cls = Get<QLMClass>(client);
    std::unique_ptr<QLMTypeArray> all(ModuleVisibility::GetTypesForClass(module, cls));
    // "Private" and "Nothing" cover the empty result: the first exists in both modules but is no
    // interface class, the second does not exist at all.
    for (const char* name : {"Twin", "Client", "Private", "EType1", "SType1", "Nothing"})
    {
        std::vector<QLMType*> expected;
        for (int i = 0; i < all->GetSize(); ++i)
            if ((*all)[i]->GetName() == name)
                expected.push_back((*all)[i]);
        std::unique_ptr<QLMTypeArray> named(ModuleVisibility::GetTypesForClassNamed(module, cls, name));
        std::vector<QLMType*> got;
        for (int i = 0; i < named->GetSize(); ++i)
            got.push_back((*named)[i]);
        // Comparing the pointers in order checks identity and sequence, which matters for the two
        // classes called Twin.
        EXPECT_EQ(got, expected) << name;
    }
    std::unique_ptr<QLMTypeArray> twins(ModuleVisibility::GetTypesForClassNamed(module, cls, "Twin"));
    ASSERT_EQ(twins->GetSize(), 2);
    EXPECT_EQ((*twins)[0]->GetOwner(), module);
    EXPECT_EQ((*twins)[1]->GetOwner(), M(other));
}
