// A class's index of generalisations and associations stays the list's own,
// in the list's order, whoever changes the list: the entity's calls, edits
// in place as the deletion commands and their undo make them, a copy, a
// clear, a load. Member lookups through it see the bases and roles the list
// holds at that moment.

#include "ModelTestSupport.h"

#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/NamedMembers.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/RelationIndex.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The expected content of an index, found by walking the list. The pointers are borrowed from the
// entity's list, in list order.
struct Split
{
    std::vector<QLMRelation*> generalisations;
    std::vector<QLMRelation*> associations;
};

// The list walked from end to end.
Split Walk(QLMDiagramEntity* entity)
{
    Split split;
    QLMRelationArray& relations = entity->GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        // An entry may be null and is passed over. A relation that is neither a generalisation nor
        // an association, such as a template's derivation, lands in neither part.
        QLMRelation* relation = relations[i];
        if (relation == nullptr)
            continue;
        if (relation->IsKindOf(RUNTIME_CLASS(QLMInheritance)))
            split.generalisations.push_back(relation);
        else if (relation->IsKindOf(RUNTIME_CLASS(QLMAssociation)))
            split.associations.push_back(relation);
    }
    return split;
}

// Counts the members of that name that the type sees, its own as well as those reached through
// bases and roles. The array from NamedMembers::Of belongs to the caller and is deleted here.
int CountNamed(QLMInheritableType* type, const char* name)
{
    std::unique_ptr<QLMMemberArray> members(NamedMembers::Of(type, name));
    return int(members->GetSize());
}

int IndexOf(QLMRelationArray& relations, QLMRelation* relation)
{
    for (int i = 0; i < int(relations.GetSize()); ++i)
        if (relations[i] == relation)
            return i;
    return -1;
}
} // namespace

// Sets up class A with base B and an association to C, and a template G with base B and three
// instantiations. Tests change these lists and compare each index with a fresh walk. Identifiers
// are kept instead of pointers, because a load replaces the objects.
class RelationIndexTest : public ModelTest
{
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        NewProject();
        AddBasicTypes();
        shopId = kernel->AddTopModule(0);
        Get<QLMModule>(shopId)->Rename("Shop");
        aId = kernel->AddClass(shopId, 0, "A");
        bId = kernel->AddClass(shopId, 0, "B");
        cId = kernel->AddClass(shopId, 0, "C");
        gId = kernel->AddClass(shopId, 1, "G");
        // B and C each get an attribute, so a lookup of "b" in A or G shows whether the
        // generalisation to B is seen.
        kernel->AddAttribute("b", undefinedId, bId);
        kernel->AddAttribute("c", undefinedId, cId);
        inheritanceId = kernel->AddInheritance(aId, bId).first;
        templateBaseId = kernel->AddInheritance(gId, bId).first;
        associationId = kernel->AddAssociation(aId, cId).first;
        ASSERT_NE(inheritanceId, 0u);
        ASSERT_NE(templateBaseId, 0u);
        ASSERT_NE(associationId, 0u);
        // The role gets a name of its own, so that finding "peer" in A depends on the association
        // alone.
        Get<QLMAssociation>(associationId)->GetServerRole()->Rename("peer");
        // Each instantiation adds a derivation to the relations of G, which gives the index
        // entries that it has to leave out.
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(kernel->InstantiateTemplate(shopId, gId).first, 0u);
    }

    QLMClass* A() { return Get<QLMClass>(aId); }
    QLMClass* G() { return Get<QLMClass>(gId); }
    QLMRelation* Inheritance() { return Get<QLMRelation>(inheritanceId); }
    QLMRelation* Association() { return Get<QLMRelation>(associationId); }

    static void ExpectIndexIsTheWalk(QLMDiagramEntity* entity, const std::string& step)
    {
        ASSERT_NE(entity, nullptr) << step;
        const Split walked = Walk(entity);
        const RelationIndex& index = entity->GetRelationIndex();
        // Comparing the vectors checks the order and the very objects, so an index with the right
        // relations in the wrong order fails too.
        EXPECT_EQ(index.Generalisations(), walked.generalisations)
            << step << " " << entity->GetName().GetString();
        EXPECT_EQ(index.Associations(), walked.associations) << step << " " << entity->GetName().GetString();
    }
    void ExpectIndexesAreTheWalks(const std::string& step)
    {
        for (QLMKERNELID id : {aId, bId, cId, gId})
            ExpectIndexIsTheWalk(Get<QLMDiagramEntity>(id), step);
    }

    QLMKERNELID aId = 0, bId = 0, cId = 0, gId = 0;
    QLMKERNELID inheritanceId = 0, templateBaseId = 0, associationId = 0;
};

TEST_F(RelationIndexTest, FollowsEveryChangeOfTheRelationList)
{
    // Shared by the rows: the removal stores the position, and the rows that put back, overwrite
    // and give back use it.
    int takenAt = -1;
    struct Row
    {
        const char* step;
        std::function<void()> change;
        // Members named "b" (B's attribute) and "peer" (the role) that A
        // sees, and "b" that the template sees.
        int aB, aPeer, gB;
    };
    // The rows build on each other and must stay in this order. G loses its generalisation in one
    // row, for instance, and its count of "b" stays 0 until a later row adds it back.
    const std::vector<Row> rows = {
        {"as built", [] {}, 1, 1, 1},
        {"another instantiation of the template",
         [&] { ASSERT_NE(kernel->InstantiateTemplate(shopId, gId).first, 0u); }, 1, 1, 1},
        {"the generalisation taken out in place, as a deletion does",
         [&]
         {
             takenAt = IndexOf(A()->GetRelations(), Inheritance());
             ASSERT_GE(takenAt, 0);
             A()->GetRelations().RemoveAt(takenAt);
         },
         0, 1, 1},
        {"and put back at its place, as its undo does",
         [&] { A()->GetRelations().InsertAt(takenAt, Inheritance()); }, 1, 1, 1},
        {"the generalisation's entry overwritten in place by a derivation",
         [&]
         {
             // The last relation of G is a derivation, since the instantiations came after the
             // generalisation. Writing it over A's entry leaves the list size as it was, so an
             // index that watched the size alone would go stale here.
             QLMRelationArray& relations = G()->GetRelations();
             A()->GetRelations().SetAt(takenAt, relations[int(relations.GetSize()) - 1]);
         },
         0, 1, 1},
        {"and given back", [&] { A()->GetRelations().SetAt(takenAt, Inheritance()); }, 1, 1, 1},
        {"the template's first and last relations swapped in place",
         [&]
         {
             QLMRelationArray& relations = G()->GetRelations();
             const int last = int(relations.GetSize()) - 1;
             // Kept aside because the first SetAt overwrites it. The swap changes neither the size
             // nor the set of relations, just their order.
             QLMRelation* first = relations[0];
             relations.SetAt(0, relations[last]);
             relations.SetAt(last, first);
         },
         1, 1, 1},
        {"the template's generalisation removed",
         [&] { G()->RemoveRelation(Get<QLMRelation>(templateBaseId)); }, 1, 1, 0},
        {"the association removed", [&] { A()->RemoveRelation(Association()); }, 1, 0, 0},
        {"the association added again", [&] { A()->AddRelation(Association()); }, 1, 1, 0},
        {"an empty entry appended in place", [&] { A()->GetRelations().Add(nullptr); }, 1, 1, 0},
        {"and taken out", [&] { A()->GetRelations().RemoveAt(int(A()->GetRelations().GetSize()) - 1); }, 1, 1,
         0},
        {"the template's generalisation added back",
         [&] { G()->AddRelation(Get<QLMRelation>(templateBaseId)); }, 1, 1, 1},
        {"stored and loaded", [&] { ASSERT_TRUE(Load(Store())); }, 1, 1, 1},
    };
    for (const Row& row : rows)
    {
        // An ASSERT that fails inside a change leaves the lambda only, so the checks below still
        // run for that row.
        row.change();
        ExpectIndexesAreTheWalks(row.step);
        EXPECT_EQ(CountNamed(A(), "b"), row.aB) << row.step;
        EXPECT_EQ(CountNamed(A(), "peer"), row.aPeer) << row.step;
        EXPECT_EQ(CountNamed(G(), "b"), row.gB) << row.step;
    }
    // The derivations are in the template's list but in neither index part.
    EXPECT_GT(G()->GetRelations().GetSize(), 4);
    // The three instantiations from SetUp and the one from the rows make four derivations. With
    // the generalisation the list has at least five entries, and one of them is indexed.
    EXPECT_EQ(G()->GetRelationIndex().Generalisations().size(), 1u);
    EXPECT_TRUE(G()->GetRelationIndex().Associations().empty());
}

TEST_F(RelationIndexTest, FollowsACopyAndAClear)
{
    // This class stands outside the project and is never registered, so the test frees it itself
    // at the end.
    auto* copy = new QLMSimpleClass("Copy");
    ExpectIndexIsTheWalk(copy, "new");
    EXPECT_TRUE(copy->GetRelationIndex().Generalisations().empty());
    copy->Copy(*A());
    ExpectIndexIsTheWalk(copy, "copied");
    // The pointers are equal: the copy lists the same relation objects as A and not duplicates of
    // them.
    EXPECT_EQ(copy->GetRelationIndex().Generalisations(), A()->GetRelationIndex().Generalisations());
    EXPECT_EQ(copy->GetRelationIndex().Associations(), A()->GetRelationIndex().Associations());
    // Clear has to empty the index together with the list, or lookups would go on finding the
    // relations of A through the copy.
    copy->Clear();
    ExpectIndexIsTheWalk(copy, "cleared");
    EXPECT_TRUE(copy->GetRelationIndex().Generalisations().empty());
    EXPECT_TRUE(copy->GetRelationIndex().Associations().empty());
    GarbageCollector::GetInstance()->Free(copy);
}
