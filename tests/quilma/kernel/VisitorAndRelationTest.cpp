// Visitor dispatch of the kernel's classes; diagram entities, relations and instances.

#include "KernelTestSupport.h"

#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMDiagramEntity.h"

namespace
{

// Notes which visit method an Accept call ends in and returns a preset answer, so that a test can
// check both the dispatch and the way the result travels back.
class RecordingVisitor : public KernelVisitor
{
public:
    bool VisitRelation(QLMRelation*) override { return Note("Relation"); }
    bool VisitInstance(QLMInstance*) override { return Note("Instance"); }
    bool VisitProject(QLMProject*) override { return Note("Project"); }
    bool VisitProjectEntity(QLMProjectEntity*) override { return Note("ProjectEntity"); }
    std::vector<std::string> visits;
    // False by default, the opposite of what the base KernelVisitor answers, so a passed-on answer
    // can be told from the default one.
    bool answer = false;

private:
    bool Note(const char* what)
    {
        visits.emplace_back(what);
        return answer;
    }
};

// Derives from Visitor directly and not from KernelVisitor, so the kernel's classes find no visit
// method of theirs in it.
class OtherVisitor : public Visitor
{
};

using VisitorTest = KernelTest;

TEST_F(VisitorTest, EachClassCallsItsOwnVisitAndPassesTheAnswerOn)
{
    QLMProject project("P");
    QLMRelation relation("R");
    QLMInstance instance("I");
    // No visit method for diagram entities is overridden here, and the call arrives at
    // VisitProjectEntity. That is why ProjectEntity is expected twice, once for this object and
    // once for the plain entity.
    QLMDiagramEntity diagramEntity("D");
    QLMProjectEntity entity("E");

    RecordingVisitor visitor;
    for (QLMProjectEntity* e :
         std::initializer_list<QLMProjectEntity*>{&project, &relation, &instance, &diagramEntity, &entity})
        EXPECT_FALSE(e->Accept(&visitor));
    EXPECT_EQ(visitor.visits, (std::vector<std::string>{"Project", "Relation", "Instance", "ProjectEntity",
                                                        "ProjectEntity"}));
    // With the answer switched, the same relation must now return true, which rules out an Accept
    // that returns a constant.
    visitor.answer = true;
    EXPECT_TRUE(relation.Accept(&visitor));

    // The base visitor answers true and visits nothing below.
    KernelVisitor base;
    for (QLMProjectEntity* e :
         std::initializer_list<QLMProjectEntity*>{&project, &relation, &instance, &entity})
        EXPECT_TRUE(e->Accept(&base));
    // A visitor of another family visits nothing.
    OtherVisitor other;
    EXPECT_FALSE(relation.Accept(&other));
    // A null visitor is a permitted argument and gives the same false as a foreign one.
    EXPECT_FALSE(relation.Accept(nullptr));
}

using RelationTest = KernelTest;

// The entities form a chain: ab joins a to b, bc joins b to c, cd joins c to d. So ab and cd each
// share an entity with bc but have none in common with each other, which decides which names
// collide.
TEST_F(RelationTest, RenameIsUniqueAmongTheRelationsOfEitherEnd)
{
    QLMDiagramEntity a("A"), b("B"), c("C"), d("D");
    QLMRelation ab("ab"), bc("bc"), cd("cd");
    // Sets up both directions. The relation needs its two ends, and each end needs the relation in
    // its list, because a name clash is found among the relations that the ends hold.
    auto link = [](QLMRelation& r, QLMDiagramEntity& s, QLMDiagramEntity& t)
    {
        r.SetSource(&s);
        r.SetTarget(&t);
        s.AddRelation(&r);
        t.AddRelation(&r);
    };
    link(ab, a, b);
    link(bc, b, c);
    link(cd, c, d);

    struct Case
    {
        QLMRelation* relation;
        const char* name;
        BOOL accepted;
    };
    // The cases run in order on the same objects. After the fourth one ab is really called cd, and
    // the refused names that follow must leave it at cd.
    const Case cases[] = {
        {&ab, "bc", FALSE},     // a relation of its target
        {&cd, "bc", FALSE},     // a relation of its source
        {&ab, "ab", TRUE},      // its own name
        {&ab, "cd", TRUE},      // a relation between two other entities
        {&ab, "9lives", FALSE}, // not an identifier
        {&ab, "", FALSE},       {&bc, "x y", FALSE},
    };
    for (const Case& c : cases)
    {
        // Read afresh for each case, since an earlier accepted case may have changed the name.
        const CString before = c.relation->GetName();
        EXPECT_EQ(c.relation->Rename(c.name), c.accepted) << c.name;
        EXPECT_EQ(c.relation->GetName(), c.accepted ? CString(c.name) : before) << c.name;
    }
}

// The list becomes r1, r2, r3, r1: two relations share the name r, and one of them is entered
// twice. Adding does not filter duplicates.
TEST_F(RelationTest, RelationListsCopyAndClear)
{
    QLMDiagramEntity e("E");
    QLMRelation r1("r"), r2("s"), r3("r");
    e.AddRelation(&r1);
    e.AddRelation(&r2);
    e.AddRelation(&r3);
    e.AddRelation(&r1);
    EXPECT_EQ(e.FindRelationByName("r"), &r1);
    EXPECT_EQ(e.FindRelationByName("R"), nullptr);
    std::unique_ptr<QLMRelationArray> named(e.FindRelationsByName("r"));
    // Entries are counted, not distinct relations: r1, r3 and r1 again.
    EXPECT_EQ(named->GetSize(), 3);
    std::unique_ptr<QLMRelationArray> none(e.FindRelationsByName("q"));
    // No match gives an empty array, not null, and the caller owns it just as it owns a filled
    // one.
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetSize(), 0);
    e.RemoveRelation(&r1);
    // Removing r1 takes out both of its entries, so r2 and r3 remain.
    EXPECT_EQ(e.GetRelations().GetSize(), 2);

    QLMDiagramEntity copy("C");
    copy.AddRelation(&r1);
    copy.Copy(e);
    // Copy appends to what the target already holds: its own r1, then r2 and r3 from the source,
    // three in all. The name, by contrast, is replaced.
    ASSERT_EQ(copy.GetRelations().GetSize(), 3);
    EXPECT_EQ(copy.GetRelations()[0], &r1);
    EXPECT_EQ(copy.GetRelations()[1], &r2);
    EXPECT_EQ(copy.GetName(), CString("E"));
    copy.Clear();
    EXPECT_EQ(copy.GetRelations().GetSize(), 0);
    EXPECT_EQ(r2.GetName(), CString("s")); // the relations live on
}

// A link that takes itself off both ends when deleted, as instance links do.
class Link : public QLMRelation
{
public:
    using QLMRelation::QLMRelation;
    // The link leaves both lists before it is handed to the collector; otherwise an end would keep
    // a pointer to a freed relation. Either end may be null.
    BOOL Delete() override
    {
        if (GetSource() != nullptr)
            GetSource()->RemoveRelation(this);
        if (GetTarget() != nullptr)
            GetTarget()->RemoveRelation(this);
        GarbageCollector::GetInstance()->Free(this);
        return TRUE;
    }
};

TEST_F(RelationTest, DeletingAnInstanceUnregistersItAndItsLinks)
{
    QLMProject* project = MakeCurrentProject();
    auto* object = new QLMInstance("o", "", project);
    auto* other = new QLMInstance("p", "", project);
    project->RegisterEntity(object);
    project->RegisterEntity(other);
    // Each link removes itself from the list that the instance's Delete is working through. With
    // three of them, a loop that steps on by index over the shrinking list would miss one.
    for (int i = 0; i < 3; ++i)
    {
        auto* link = new Link("l", "", project);
        link->SetSource(object);
        link->SetTarget(other);
        object->AddRelation(link);
        other->AddRelation(link);
        project->RegisterEntity(link);
    }
    // Six entries: the project, two instances and three links.
    ASSERT_EQ(project->GetIdList().GetSize(), 6);
    EXPECT_TRUE(object->Delete());
    EXPECT_EQ(project->GetIdList().GetSize(), 2); // the project and the other instance
    EXPECT_EQ(other->GetRelations().GetSize(), 0);

    // A relation whose Delete leaves it in place does not stall the loop.
    auto* stubborn = new QLMInstance("s", "", project);
    project->RegisterEntity(stubborn);
    // This relation lives on the stack and keeps the inherited Delete, so it stays in the
    // instance's list. The test passes by returning at all.
    QLMRelation plain("plain");
    stubborn->AddRelation(&plain);
    EXPECT_TRUE(stubborn->Delete());
}

} // namespace
