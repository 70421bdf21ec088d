// A lookup of the members of one name lists what GetAllMembers lists under
// that name, in the same order and with the same bound types, for classes
// with bases, collection templates and their instantiations.

#include "ModelTestSupport.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/NamedMembers.h"
#include "quilma/kernel/PredefinedTypesBuilder.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// A null type becomes "-", so a member without a type can still be described and compared.
std::string Label(QLMType* type)
{
    return type != nullptr ? std::string(type->GetLabel().GetString()) : std::string("-");
}

// What a caller can tell of a member: kind, name, type, access, visibility,
// parameters and owner.
std::string Describe(QLMMember* member)
{
    // Bound members may be copies made for one call, so their addresses differ between two
    // listings. Comparing this text instead shows whether two copies mean the same.
    std::string text = std::string(member->GetClassName().GetString()) + " " + member->GetName().GetString() +
                       " : " + Label(member->GetType()) + " a" + std::to_string(member->GetAccess()) + " v" +
                       std::to_string(member->GetVisibility()) + " (";
    QLMParameterArray& parameters = member->GetParameters();
    for (int i = 0; i < int(parameters.GetSize()); ++i)
        text += std::string(parameters[i]->GetName().GetString()) + ":" + Label(parameters[i]->GetType()) + " ";
    QLMProjectEntity* owner = member->GetOwner();
    return text + ") in " + (owner != nullptr ? owner->GetName().GetString() : "-");
}

// Both vectors follow the order of the member list. Texts covers every member kept, while roles
// holds the addresses of the roles among them, because those must be the very same objects in both
// listings.
struct Listing
{
    std::vector<std::string> texts;
    std::vector<QLMMember*> roles;
};

// Takes ownership of the array and frees it on return, after the texts have been built. With a
// name it keeps the members of that name; with null it keeps them all.
Listing Of(QLMMemberArray* members, const CString* name)
{
    std::unique_ptr<QLMMemberArray> owned(members);
    Listing listing;
    for (int i = 0; i < int(members->GetSize()); ++i)
    {
        QLMMember* member = (*members)[i];
        if (name != nullptr && member->GetName() != *name)
            continue;
        listing.texts.push_back(Describe(member));
        if (member->IsA("QLMRole"))
            listing.roles.push_back(member);
    }
    return listing;
}
} // namespace

class NamedMembersTest : public ModelTest
{
protected:
    // The predefined types have to be built first, since the collection module found here is where
    // Template looks. A fatal failure in this method makes the test framework skip the test body,
    // so no test runs with a null collectionTypes.
    void SetUp() override
    {
        ModelTest::SetUp();
        PredefinedTypesBuilder builder(*kernel);
        ASSERT_NE(builder.Build(), 0u);
        collectionTypes = Get<QLMBasicModule>(builder.GetCollectionTypesModule());
        Get<QLMModule>(kernel->AddTopModule(0))->SetName("Garbage");
    }

    // Every name the type lists (and one it does not): both ways agree.
    void ExpectSameWays(QLMInheritableType* type)
    {
        SCOPED_TRACE(type->GetLabel().GetString());
        std::unique_ptr<QLMMemberArray> all(type->GetAllMembers());
        // The set holds a name once even when several members share it, so an overloaded or
        // redeclared name is compared as one group. "noSuchMember" checks that both ways agree on
        // a name that is not found.
        std::set<std::string> names{"noSuchMember"};
        for (int i = 0; i < int(all->GetSize()); ++i)
            names.insert((*all)[i]->GetName().GetString());
        for (const std::string& text : names)
        {
            const CString name(text.c_str());
            // The full list is fetched again for each name because Of uses up the array it is
            // given.
            Listing expected = Of(type->GetAllMembers(), &name);
            // No filter is passed here: if the lookup returned a member of another name, it must
            // show up as a difference.
            Listing named = Of(NamedMembers::Of(type, name), nullptr);
            EXPECT_EQ(named.texts, expected.texts) << text;
            // Roles are shared, never copied.
            EXPECT_EQ(named.roles, expected.roles) << text;
        }
    }

    QLMTemplateClass* Template(const char* name)
    {
        // The result is null when the class is missing or is no template, and the callers use it
        // unchecked.
        return dynamic_cast<QLMTemplateClass*>(collectionTypes->FindClassByName(name));
    }
    // Borrowed from the project; the fixture does not delete it.
    QLMBasicModule* collectionTypes = nullptr;
};

TEST_F(NamedMembersTest, CollectionTemplatesAndTheirInstantiationsAgree)
{
    // Collects the internal check failures raised meanwhile, so the count at the end proves that
    // the lookups ran without one.
    CAssertCapture reports;
    QLMType* integer = Project()->GetIntegerType();
    ASSERT_NE(integer, nullptr);
    QLMInstantiatedClass* set = Project()->GetSetOf(integer);
    QLMInstantiatedClass* sequence = Project()->GetSequenceOf(integer);
    ASSERT_NE(set, nullptr);
    ASSERT_NE(sequence, nullptr);
    // The casts give the list one element type, since templates and instantiations are different
    // classes with a common base.
    for (QLMInheritableType* type : {static_cast<QLMInheritableType*>(Template("Collection")),
                                     static_cast<QLMInheritableType*>(Template("Set")),
                                     static_cast<QLMInheritableType*>(Template("Sequence")),
                                     static_cast<QLMInheritableType*>(set),
                                     static_cast<QLMInheritableType*>(sequence)})
        ExpectSameWays(type);

    // Bound: Collection's "sum" (of T) reaches Set[Integer] through Set as Integer.
    std::unique_ptr<QLMMemberArray> sum(NamedMembers::Of(set, "sum"));
    ASSERT_EQ(sum->GetSize(), 1);
    EXPECT_EQ(Label((*sum)[0]->GetType()), "Integer");
    // Asked of the template instead of the instantiation, the type stays a formal argument and is
    // not replaced by Integer.
    std::unique_ptr<QLMMemberArray> templateSum(NamedMembers::Of(Template("Set"), "sum"));
    ASSERT_EQ(templateSum->GetSize(), 1);
    EXPECT_EQ(Label((*templateSum)[0]->GetType()), "T");
    // Both formal arguments are labelled "T", so the label cannot tell them apart. The pointer
    // shows that the member was bound on its way from Collection to Set and does not still refer
    // to Collection's own argument.
    EXPECT_NE((*templateSum)[0]->GetType(), Template("Collection")->GetFormalArguments()[0]);
    EXPECT_EQ(reports.Count(), 0u);
}

TEST_F(NamedMembersTest, AnInstantiationFreesOnlyTheCopiesItHandedOut)
{
    CAssertCapture reports;
    QLMInstantiatedClass* set = Project()->GetSetOf(Project()->GetIntegerType());
    ASSERT_NE(set, nullptr);
    GarbageCollector* collector = GarbageCollector::GetInstance();
    // "including" is Set's own, "sum" Collection's through Set: both bound once.
    std::unique_ptr<QLMMemberArray> including(NamedMembers::Of(set, "including"));
    std::unique_ptr<QLMMemberArray> sum(NamedMembers::Of(set, "sum"));
    ASSERT_EQ(including->GetSize(), 1);
    ASSERT_EQ(sum->GetSize(), 1);
    // This is the member as the template holds it, kept to compare with the copy the instantiation
    // hands out.
    QLMMember* own = Template("Set")->FindMethodByName("including");
    ASSERT_NE(own, nullptr);
    // The instantiation returns a bound copy, not the template's member itself.
    EXPECT_NE((*including)[0], own);
    EXPECT_EQ(Label((*sum)[0]->GetType()), "Integer");
    EXPECT_EQ(collector->GetKind((*including)[0]), GarbageCollector::kindObject);
    EXPECT_EQ(collector->GetKind((*sum)[0]), GarbageCollector::kindObject);

    // The template's member and another class's copy are not its to free.
    EXPECT_FALSE(set->FreeNamedMember(own));
    EXPECT_EQ(collector->GetKind(own), GarbageCollector::kindObject);
    QLMInstantiatedClass* sequence = Project()->GetSequenceOf(Project()->GetIntegerType());
    std::unique_ptr<QLMMemberArray> other(NamedMembers::Of(sequence, "sum"));
    ASSERT_EQ(other->GetSize(), 1);
    // Set[Integer] refuses the copy that Sequence[Integer] made, and the sequence then accepts it:
    // a copy goes back to the class that handed it out.
    EXPECT_FALSE(set->FreeNamedMember((*other)[0]));
    EXPECT_TRUE(sequence->FreeNamedMember((*other)[0]));

    // Each copy goes once, and is deleted (the sanitizers see a second free).
    EXPECT_TRUE(set->FreeNamedMember((*including)[0]));
    // The array still holds the address of the deleted copy. From here it serves as a value to
    // look up and must not be read through, which is why the refusal and the collector's answer
    // are all that is checked.
    EXPECT_FALSE(set->FreeNamedMember((*including)[0]));
    EXPECT_NE(collector->GetKind((*including)[0]), GarbageCollector::kindObject);
    EXPECT_TRUE(set->FreeNamedMember((*sum)[0]));
    EXPECT_NE(collector->GetKind((*sum)[0]), GarbageCollector::kindObject);
    // The class still binds afresh afterwards.
    std::unique_ptr<QLMMemberArray> again(NamedMembers::Of(set, "sum"));
    // Freeing the earlier copy of "sum" must not leave the class answering with nothing or with
    // the stale address.
    ASSERT_EQ(again->GetSize(), 1);
    EXPECT_EQ(Label((*again)[0]->GetType()), "Integer");
    EXPECT_EQ(reports.Count(), 0u);
}

TEST_F(NamedMembersTest, ClassesWithBasesAgreeOnCopiesRolesAndPrivateMembers)
{
    CAssertCapture reports;
    QLMKERNELID module = kernel->AddTopModule(0);
    QLMKERNELID base = kernel->AddClass(module, 0, "Base");
    QLMKERNELID middle = kernel->AddClass(module, 0, "Middle");
    QLMKERNELID leaf = kernel->AddClass(module, 0, "Leaf");
    QLMKERNELID other = kernel->AddClass(module, 0, "Other");
    // Base is given one member for each case: "x" is declared again in Middle, "hidden" becomes
    // private, "y" has another access, and "m" has a parameter and is declared again in Leaf.
    kernel->AddAttributeTyped("x", "Integer", base);
    QLMKERNELID hiddenId = kernel->AddAttributeTyped("hidden", "Integer", base);
    Get<QLMAttribute>(kernel->AddAttributeTyped("y", "Integer", base))->SetAccess(1);
    QLMKERNELID m = kernel->AddMethodTyped("m", "Integer", base);
    kernel->AddParameterTyped("p", "Base", m);
    kernel->AddAttributeTyped("x", "Real", middle);
    kernel->AddMethodTyped("m", "Real", leaf);
    // Access 2 is what keeps "hidden" out of the derived classes' lists, as the check on the leaf
    // below shows.
    Get<QLMAttribute>(hiddenId)->SetAccess(2);
    // The derived class comes first, so the chain runs from Leaf through Middle to Base.
    kernel->AddInheritance(middle, base);
    kernel->AddInheritance(leaf, middle);
    // One association starts at Middle and one ends at Leaf, so roles are looked up both on a base
    // and on the class itself.
    kernel->AddAssociation(middle, other);
    kernel->AddAssociation(other, leaf);

    for (QLMKERNELID id : {base, middle, leaf, other})
        ExpectSameWays(Get<QLMInheritableType>(id));

    // The private member stays with its class.
    std::unique_ptr<QLMMemberArray> hidden(NamedMembers::Of(Get<QLMClass>(leaf), "hidden"));
    EXPECT_EQ(hidden->GetSize(), 0);
    // Both "x" reach the leaf, the base's first.
    std::unique_ptr<QLMMemberArray> x(NamedMembers::Of(Get<QLMClass>(leaf), "x"));
    // Middle's declaration does not replace Base's: the leaf lists both, with Integer from Base
    // ahead of Real from Middle.
    ASSERT_EQ(x->GetSize(), 2);
    EXPECT_EQ(Label((*x)[0]->GetType()), "Integer");
    EXPECT_EQ(Label((*x)[1]->GetType()), "Real");
    EXPECT_EQ(reports.Count(), 0u);
}
