// An entity's relations by name and a type's bases are those a walk of its
// relation list finds, first in list order, whoever renamed a relation or
// moved its end (a rename, a plain set, a copied or loaded name, many other
// changes since the last question) and whoever changed the list (the
// entity's calls or edits in place). The base below has a list long enough
// to be keyed; its own base's list is walked.

#include "ModelTestSupport.h"

#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/RelationChanges.h"
#include "quilma/kernel/RelationIndex.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Compares the kernel's lookups of relations and ancestors with plain walks of the same lists,
// which serve as the expected answers. The walkers gather matches in list order and skip empty
// entries. The fixture builds a hub class with forty classes derived from it, a base of its own
// and an association. The one test then works down a table of changes to that single model, each
// row starting from what the rows before it left, and after each row it repeats the whole
// comparison on five classes.
std::vector<QLMRelation*> WalkNamed(QLMDiagramEntity* entity, const CString& name)
{
    std::vector<QLMRelation*> named;
    QLMRelationArray& relations = entity->GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
        if (relations[i] != nullptr && relations[i]->GetName() == name)
            named.push_back(relations[i]);
    return named;
}

// The source is checked because an entity's list also holds the relations that end at it. In the
// hub's list each derivation has the hub as its target and is passed over, so as built only the
// relation to Root is gathered.
std::vector<QLMRelation*> WalkGeneralisationsFrom(QLMDiagramEntity* entity)
{
    std::vector<QLMRelation*> from;
    QLMRelationArray& relations = entity->GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
        if (relations[i] != nullptr && relations[i]->IsKindOf(RUNTIME_CLASS(QLMInheritance)) &&
            relations[i]->GetSource() == entity)
            from.push_back(relations[i]);
    return from;
}

// The type and its ancestors as the walk of each list gathers them.
void WalkAncestors(QLMInheritableType* type, std::vector<QLMInheritableType*>& out)
{
    // Depth first: the type itself, then each base followed at once by that base's own ancestors.
    // No visited set is kept, so a base reached by two paths is listed twice, and the recursion
    // ends only if the lists hold no cycle.
    out.push_back(type);
    for (QLMRelation* relation : WalkGeneralisationsFrom(type))
    {
        auto* base = dynamic_cast<QLMInheritableType*>(relation->GetTarget());
        // The class name must match exactly, so a relation of a class derived from QLMInheritance
        // is gathered by the walk above but gives no ancestor here. A relation without a target is
        // dropped too, as the cast of a null pointer is null.
        if (relation->GetClassName() != "QLMInheritance" || base == nullptr)
            continue;
        out.push_back(base);
        WalkAncestors(base, out);
    }
}

std::vector<QLMRelation*> AsVector(const QLMRelationArray& array)
{
    // Copied entry by entry, nulls included, so that one comparison of vectors checks count, order
    // and identity together.
    std::vector<QLMRelation*> result;
    for (int i = 0; i < int(array.GetSize()); ++i)
        result.push_back(array[i]);
    return result;
}
} // namespace

class RelationLookupTest : public ModelTest
{
protected:
    // Must keep the hub's list at RelationIndex::kKeyedFrom entries or more, and leave room for
    // the fixed positions the rows use, the highest being entry 35.
    static constexpr int kDerived = 40;

    void SetUp() override
    {
        ModelTest::SetUp();
        NewProject();
        AddBasicTypes();
        shopId = kernel->AddTopModule(0);
        Get<QLMModule>(shopId)->Rename("Shop");
        rootId = kernel->AddClass(shopId, 0, "Root");
        hubId = kernel->AddClass(shopId, 0, "Hub");
        otherId = kernel->AddClass(shopId, 0, "Other");
        for (int i = 0; i < kDerived; ++i)
        {
            derivedIds.push_back(kernel->AddClass(shopId, 0, ("D" + std::to_string(i)).c_str()));
            // The derived class comes first and its base second. The first half of the answer is
            // the relation's identifier, with 0 meaning that none was made.
            derivationIds.push_back(kernel->AddInheritance(derivedIds.back(), hubId).first);
            ASSERT_NE(derivationIds.back(), 0u);
            // The hub's own base and an association stand among the others.
            if (i == kDerived / 2)
            {
                // Made when i is 20, so after 21 derivations and before the other 19. A lookup
                // that only looked at either end of the list would miss them.
                hubBaseId = kernel->AddInheritance(hubId, rootId).first;
                associationId = kernel->AddAssociation(hubId, otherId).first;
                ASSERT_NE(hubBaseId, 0u);
                ASSERT_NE(associationId, 0u);
            }
        }
        // With a shorter list the hub would be answered by a walk, and the test would compare one
        // walk with another.
        ASSERT_GE(int(Hub()->GetRelations().GetSize()), RelationIndex::kKeyedFrom);
    }

    // Fetched by identifier at each use, since a later row loads the project anew and a pointer
    // taken before that would not lead to the loaded object.
    QLMClass* Hub() { return Get<QLMClass>(hubId); }
    QLMRelation* Relation(QLMKERNELID id) { return Get<QLMRelation>(id); }
    QLMRelation* Derivation(int i) { return Relation(derivationIds[i]); }

    // Every name in the entity's list, the given ones and some no relation carries.
    std::set<std::string> NamesToAsk(QLMDiagramEntity* entity)
    {
        // Renamed and Twin are asked for from the first step on, before a relation carries them,
        // so an earlier answer of "none" has to give way once one does. The set asks a shared name
        // only once.
        std::set<std::string> names = {"", "Nobody", "Renamed", "Twin"};
        QLMRelationArray& relations = entity->GetRelations();
        for (int i = 0; i < int(relations.GetSize()); ++i)
            if (relations[i] != nullptr)
                names.insert(relations[i]->GetName().GetString());
        return names;
    }

    void ExpectLookupsAreTheWalks(QLMDiagramEntity* entity, const std::string& step)
    {
        // Leaves only this function when it fails; the loop over the rows looks for the fatal
        // failure and stops there.
        ASSERT_NE(entity, nullptr) << step;
        const std::string where = step + " / " + entity->GetName().GetString();
        for (const std::string& name : NamesToAsk(entity))
        {
            const std::vector<QLMRelation*> walked = WalkNamed(entity, name.c_str());
            // With several relations of one name the earliest in the list must be answered, and
            // null when the walk finds none.
            EXPECT_EQ(entity->FindRelationByName(name.c_str()), walked.empty() ? nullptr : walked.front())
                << where << " first named \"" << name << "\"";
            // The caller owns the array. It is read without a null check, so a name nobody carries
            // must give an empty array.
            std::unique_ptr<QLMRelationArray> all(entity->FindRelationsByName(name.c_str()));
            EXPECT_EQ(AsVector(*all), walked) << where << " all named \"" << name << "\"";
        }
        EXPECT_EQ(entity->GetGeneralisationsFromSelf(), WalkGeneralisationsFrom(entity)) << where;
        if (auto* type = dynamic_cast<QLMInheritableType*>(entity))
        {
            std::vector<QLMInheritableType*> walked;
            WalkAncestors(type, walked);
            // This array is the caller's to free as well. Its order counts: the type first, then
            // its ancestors as the recursion meets them.
            std::unique_ptr<QLMInheritableTypeArray> ancestors(type->GetSelfAndAncestors());
            std::vector<QLMInheritableType*> found;
            for (int i = 0; i < int(ancestors->GetSize()); ++i)
                found.push_back((*ancestors)[i]);
            EXPECT_EQ(found, walked) << where << " ancestors";
        }
    }
    void ExpectAllLookupsAreTheWalks(const std::string& step)
    {
        // The hub has the long list; the others stand at the far ends of its relations.
        for (QLMKERNELID id : {hubId, rootId, otherId, derivedIds.front(), derivedIds.back()})
            ExpectLookupsAreTheWalks(Get<QLMDiagramEntity>(id), step);
    }

    QLMKERNELID rootId = 0, hubId = 0, otherId = 0, hubBaseId = 0, associationId = 0;
    // Filled in step: derivationIds[i] is the relation from derivedIds[i] to the hub.
    std::vector<QLMKERNELID> derivedIds, derivationIds;
};

TEST_F(RelationLookupTest, FollowsEveryRenameAndEveryChangeOfTheList)
{
    // Both are shared between rows: one row makes loose and later ones change and remove it, and
    // takenAt carries a list position from the row that takes an entry out to the row that puts it
    // back.
    QLMRelation* loose = nullptr;
    int takenAt = -1;
    struct Row
    {
        const char* step;
        std::function<void()> change;
    };
    // The order of the rows matters. Derivation 30 becomes Twin first and is the answer; when
    // derivation 5 takes the name too, the answer moves to 5, and once 5 is renamed to Single it
    // must move back to 30. SetName gives a name unchecked, while Rename can refuse one.
    const std::vector<Row> rows = {
        {"as built", [] {}},
        {"a relation renamed through the facade",
         [&] { ASSERT_TRUE(kernel->Rename(derivationIds[3], "Renamed")); }},
        {"a later relation set to the name of an earlier one", [&] { Derivation(30)->SetName("Twin"); }},
        {"and the earlier one set to it too", [&] { Derivation(5)->SetName("Twin"); }},
        {"the earlier one renamed away", [&] { ASSERT_TRUE(Derivation(5)->Rename("Single")); }},
        {"a rename refused for a name an end's relation carries",
         [&] { EXPECT_FALSE(Derivation(7)->Rename(Derivation(30)->GetName())); }},
        {"the association renamed to an inheritance's name",
         [&] { Relation(associationId)->SetName(Derivation(0)->GetName()); }},
        {"a relation renamed, then more changes elsewhere than are kept, none asked about",
         [&]
         {
             // This rename must still be seen although the loop below makes kKept + 1 further name
             // changes before the next question. Those fall on a relation that is never added to
             // an entity's list.
             Derivation(8)->SetName("Swamped");
             auto* elsewhere = new QLMInheritance("Churn");
             for (std::size_t i = 0; i <= RelationChanges::kKept; ++i)
                 elsewhere->SetName(i % 2 == 0 ? "Churn" : "Twin");
             GarbageCollector::GetInstance()->Free(elsewhere);
         }},
        {"a relation appended and given a name",
         [&]
         {
             // Made directly and never registered with the project. It is named Twin only after it
             // joins the hub's list, so the name change happens to a relation already listed.
             loose = new QLMInheritance("Loose");
             loose->SetSource(Hub());
             loose->SetTarget(Get<QLMDiagramEntity>(otherId));
             Hub()->AddRelation(loose);
             loose->SetName("Twin");
         }},
        {"its name copied from another relation", [&] { loose->AssignFrom(*Derivation(12)); }},
        {"its source moved away, ending a base of the hub",
         [&] { loose->SetSource(Get<QLMDiagramEntity>(otherId)); }},
        {"and removed", [&] { Hub()->RemoveRelation(loose); }},
        {"the hub's base moved to another source",
         [&] { Relation(hubBaseId)->SetSource(Get<QLMDiagramEntity>(otherId)); }},
        {"and back", [&] { Relation(hubBaseId)->SetSource(Hub()); }},
        {"a derivation turned into a base of the hub, in the list's middle",
         [&]
         {
             // The target moves first, so the relation runs from D25 to Root and then from Hub to
             // Root. The other order would make it run from the hub to itself for a moment; giving
             // it back reverses the steps for the same reason.
             Derivation(25)->SetTarget(Get<QLMDiagramEntity>(rootId));
             Derivation(25)->SetSource(Hub());
         }},
        {"and given back",
         [&]
         {
             Derivation(25)->SetSource(Get<QLMDiagramEntity>(derivedIds[25]));
             Derivation(25)->SetTarget(Hub());
         }},
        {"two entries swapped in place",
         [&]
         {
             // The list keeps its size and the entity is not called for the swap, so neither a
             // count nor a call to the hub can tell of the new order.
             QLMRelationArray& relations = Hub()->GetRelations();
             QLMRelation* first = relations[2];
             relations.SetAt(2, relations[35]);
             relations.SetAt(35, first);
         }},
        {"an entry taken out in place, as a deletion does",
         [&]
         {
             QLMRelationArray& relations = Hub()->GetRelations();
             for (int i = 0; i < int(relations.GetSize()); ++i)
                 if (relations[i] == Relation(hubBaseId))
                     takenAt = i;
             // Still -1 if the hub's base was not in the list, and then nothing may be removed.
             ASSERT_GE(takenAt, 0);
             // Only the list changes: the relation still names the hub as its source, yet Root
             // must no longer be among the hub's ancestors.
             relations.RemoveAt(takenAt);
         }},
        {"and put back, as its undo does",
         [&] { Hub()->GetRelations().InsertAt(takenAt, Relation(hubBaseId)); }},
        {"an entry overwritten in place by a relation of another name",
         [&] { Hub()->GetRelations().SetAt(1, Relation(associationId)); }},
        {"an empty entry appended in place", [&] { Hub()->GetRelations().Add(nullptr); }},
        {"and taken out", [&] { Hub()->GetRelations().RemoveAt(int(Hub()->GetRelations().GetSize()) - 1); }},
        {"a base added to the hub's base",
         [&] { ASSERT_NE(kernel->AddInheritance(rootId, otherId).first, 0u); }},
        {"stored and loaded", [&] { ASSERT_TRUE(Load(Store())); }},
        {"renamed after the load", [&] { Derivation(9)->SetName("Twin"); }},
    };
    for (const Row& row : rows)
    {
        row.change();
        ExpectAllLookupsAreTheWalks(row.step);
        // An ASSERT inside a row's function leaves only that function, so the failure is looked
        // for here, before later rows build on a half-made change.
        if (HasFatalFailure())
            return;
    }
    // It left the hub's list in an earlier row and was never registered, so the test frees it
    // itself.
    GarbageCollector::GetInstance()->Free(loose);
}
