// The entity base: identifiers, kind tests, owners and children, archives.

#include "KernelTestSupport.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMProjectLib.h"
#include "quilma/kernel/Stereotype.h"

#include <memory>
#include <vector>

namespace
{

using EntityTestF = KernelTest;

// The library number sits in the top byte of an identifier and the serial in the lower three.
// 0x03ABCDEF given number 7 becomes 0x07ABCDEF: the old top byte 03 is dropped rather than merged,
// and ABCDEF stays.
TEST(LibraryNumber, SetReplacesHighByteAndKeepsSerial)
{
    struct Case
    {
        QLMKERNELID before;
        // A WORD can carry 256 and above, which do not fit the one byte available. Those values
        // reach SetLibraryNumber untruncated and must be refused there, not wrapped to 0.
        WORD number;
        QLMKERNELID after;
        std::size_t reports;
    };
    const Case cases[] = {
        {0x00000005u, 7, 0x07000005u, 0},      {0x03ABCDEFu, 7, 0x07ABCDEFu, 0},
        {0xFF000001u, 0, 0x00000001u, 0},      {0x00123456u, 255, 0xFF123456u, 0},
        {0x00123456u, 256, 0x00123456u, 1}, // reported, unchanged
        {0x02123456u, 0xFFFF, 0x02123456u, 1},
    };
    for (const Case& c : cases)
    {
        // Built anew for each row, so the count covers that row's call alone.
        CAssertCapture capture;
        QLMKERNELID id = c.before;
        SetLibraryNumber(id, c.number);
        EXPECT_EQ(id, c.after) << std::hex << c.before << " <- " << c.number;
        EXPECT_EQ(capture.Count(), c.reports) << std::hex << c.before << " <- " << c.number;
        // A refused number leaves the old top byte in place, so reading it back would give the old
        // number. The round trip holds for accepted numbers alone.
        if (c.reports == 0)
        {
            EXPECT_EQ(GetLibraryNumber(id), c.number);
        }
    }
}

TEST_F(EntityTestF, IsAWalksTheClassChainByExactName)
{
    QLMRelation relation("R");
    for (const char* yes : {"QLMRelation", "QLMDiagramEntity", "QLMProjectEntity"})
        EXPECT_TRUE(relation.IsA(yes)) << yes;
    // The match is on the whole name and is case-sensitive: a trailing space fails, and so does
    // QLMProject, though it is a prefix of the base name QLMProjectEntity.
    for (const char* no : {"QLMClass", "qlmrelation", "QLMRelation ", "", "QLMProject"})
        EXPECT_FALSE(relation.IsA(no)) << no;
    EXPECT_EQ(relation.GetClassName(), CString("QLMRelation"));

    QLMInstance instance("I");
    EXPECT_TRUE(instance.IsA("QLMInstance"));
    EXPECT_TRUE(instance.IsA("QLMDiagramEntity"));
    // Relations and instances share the base QLMDiagramEntity, but neither is the other: the walk
    // goes up the chain and does not reach sibling classes.
    EXPECT_FALSE(instance.IsA("QLMRelation"));

    QLMProject project("P");
    EXPECT_TRUE(project.IsA("QLMProject"));
    EXPECT_TRUE(project.IsA("QLMProjectEntity"));
    EXPECT_FALSE(project.IsA("QLMDiagramEntity"));
    // The framework's run-time test agrees.
    EXPECT_TRUE(relation.IsKindOf(RUNTIME_CLASS(QLMDiagramEntity)));
    EXPECT_FALSE(relation.IsKindOf(RUNTIME_CLASS(QLMProject)));
}

// The search starts at the entity itself, so a project answers with itself, and the relation
// reaches it in two steps through its module. A chain whose last owner is null gives null.
TEST_F(EntityTestF, GetProjectFollowsOwnersAndStopsAtTheChainsEnd)
{
    QLMProject project("P");
    QLMDiagramEntity module("M", "", &project);
    QLMRelation relation("R", "", &module);
    EXPECT_EQ(relation.GetProject(), &project);
    EXPECT_EQ(project.GetProject(), &project);

    QLMDiagramEntity loose("L");
    QLMRelation child("C", "", &loose);
    EXPECT_EQ(child.GetProject(), nullptr);
    EXPECT_EQ(loose.GetProject(), nullptr);
}

// Find must give the same answer as GetProject whatever it was asked before. The sequence
// therefore jumps between owners and comes back to earlier entities, so that a remembered result
// used for the wrong entity would show.
TEST_F(EntityTestF, AProjectFinderAnswersAsEachEntitysGetProject)
{
    // Runs of entities sharing an owner, a library that answers its imported
    // project whatever its owner, loose entities and an owner loop, mixed.
    QLMProject project("P");
    QLMDiagramEntity module("M", "", &project);
    QLMRelation r1("R1", "", &module);
    QLMRelation r2("R2", "", &module);
    QLMProject other("Q");
    QLMDiagramEntity otherModule("N", "", &other);
    QLMRelation r3("R3", "", &otherModule);
    QLMProjectLib library("lib.prj", &other);
    // The library now has the same owner as the module, yet its project is the imported one. A
    // finder that answered from the owner alone would say project here instead of other.
    library.SetOwner(&project);
    QLMDiagramEntity loose("L");
    QLMRelation child("C", "", &loose);
    QLMDiagramEntity a("A");
    QLMDiagramEntity b("B", "", &a);
    // This closes the loop a, b, a. The entity X hangs off the loop without being part of it, so
    // its walk enters the loop and does not return to its start.
    a.SetOwner(&b);
    QLMRelation inLoop("X", "", &a);

    // One finder serves the whole sequence. A new one for each entity would have nothing
    // remembered to go wrong.
    ProjectFinder finder;
    QLMProjectEntity* const sequence[] = {&r1, &r2, &module, &library, &r1, &r3, &otherModule, &r2, &child,
                                          &loose, &inLoop, &r1, &project, nullptr, &r3, &library};
    for (QLMProjectEntity* entity : sequence)
    {
        SCOPED_TRACE(entity != nullptr ? entity->GetName().GetString() : "null");
        EXPECT_EQ(finder.Find(entity), entity != nullptr ? entity->GetProject() : nullptr);
    }
    // These name the expected projects outright. The loop only compares Find with GetProject,
    // which would also pass if both were wrong in the same way.
    EXPECT_EQ(finder.Find(&library), &other);
    EXPECT_EQ(finder.Find(&r2), &project);
    library.SetOwner(nullptr);
}

TEST_F(EntityTestF, AProjectFinderKeepsTheWalksDepthBoundPastWhatItKnows)
{
    // A chain of owners longer than the walk's bound: an entity whose walk
    // meets an owner the finder knows still gets no project when the whole
    // walk is too deep, and gets it when the walk ends within the bound.
    QLMProject project("P");
    std::vector<std::unique_ptr<QLMDiagramEntity>> chain;
    QLMProjectEntity* owner = &project;
    // chain[0] is owned by the project, so chain[i] is i + 1 owner steps away from it: 10000 steps
    // for chain[9999] and 10001 for chain[10000].
    for (int i = 0; i < 10010; ++i)
    {
        chain.push_back(std::make_unique<QLMDiagramEntity>("E", "", owner));
        owner = chain.back().get();
    }
    ProjectFinder finder;
    // The order matters. 5 and 4 make owners near the project known before the deep walks start,
    // and 10000 is asked after 9999 has been answered, when its direct owner is already known to
    // lead to the project.
    for (int index : {5, 4, 10002, 9999, 9998, 10000, 10001, 3, 10009, 5})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(finder.Find(chain[std::size_t(index)].get()), chain[std::size_t(index)]->GetProject());
    }
    // 10000 steps are still within the bound and 10001 are not. chain[10000] must get null
    // although its owner has a project, so the finder has to count the full depth and not just the
    // steps to a known owner.
    EXPECT_EQ(finder.Find(chain[9999].get()), &project);
    EXPECT_EQ(finder.Find(chain[10000].get()), nullptr);
}

TEST_F(EntityTestF, OwnerLoopsFromFilesEndTheWalk)
{
    QLMDiagramEntity a("A");
    QLMDiagramEntity b("B", "", &a);
    // The loop can only be closed after construction, since b needs a to exist first. Without a
    // bound on the walk, GetProject and the search for elsewhere would not return.
    a.SetOwner(&b);
    QLMProject elsewhere("P");
    EXPECT_EQ(a.GetProject(), nullptr);
    EXPECT_FALSE(a.IsOwnedBy(&elsewhere));
    // b is the direct owner, so it is found before the loop matters.
    EXPECT_TRUE(a.IsOwnedBy(&b));
}

TEST_F(EntityTestF, IsOwnedByLooksUpTheWholeChain)
{
    QLMProject project("P");
    QLMDiagramEntity module("M", "", &project);
    QLMRelation relation("R", "", &module);
    EXPECT_TRUE(relation.IsOwnedBy(&module));
    EXPECT_TRUE(relation.IsOwnedBy(&project));
    // The search begins at the owner, so an entity does not count as owned by itself. This differs
    // from GetProject, which does consider its starting point.
    EXPECT_FALSE(relation.IsOwnedBy(&relation));
    EXPECT_FALSE(project.IsOwnedBy(&module));
}

// AddChild returns the index of the new entry and accepts a pointer that is already there. The
// list becomes a, b, a, a2, where a2 is a different object with the same name as a.
TEST_F(EntityTestF, ChildrenKeepOrderAndDuplicates)
{
    QLMDiagramEntity parent("Parent");
    QLMRelation a("a"), b("b"), a2("a");
    EXPECT_EQ(parent.AddChild(&a), 0);
    EXPECT_EQ(parent.AddChild(&b), 1);
    EXPECT_EQ(parent.AddChild(&a), 2);
    parent.AddChild(&a2);

    EXPECT_EQ(parent.FindChildByName("a"), &a);
    EXPECT_EQ(parent.FindChildByName("A"), nullptr);
    // The array is newly allocated and belongs to the caller, hence the unique_ptr. It has an
    // entry for each match in list order, so a appears twice.
    std::unique_ptr<QLMEntityArray> named(parent.FindChildrenByName("a"));
    ASSERT_NE(named, nullptr);
    ASSERT_EQ(named->GetSize(), 3);
    EXPECT_EQ((*named)[0], &a);
    EXPECT_EQ((*named)[1], &a);
    EXPECT_EQ((*named)[2], &a2);

    // No match gives an empty array and not null, so callers can read its size without a null
    // test, but still have to delete it.
    std::unique_ptr<QLMEntityArray> none(parent.FindChildrenByName("zzz"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->GetSize(), 0);

    // Removal goes by pointer and takes out both entries of a. a2 stays although its name is
    // equal, which leaves b, a2 in their old order.
    parent.RemoveChild(&a);
    ASSERT_EQ(parent.GetChildren().GetSize(), 2);
    EXPECT_EQ(parent.GetChildren()[0], &b);
    EXPECT_EQ(parent.GetChildren()[1], &a2);
}

TEST_F(EntityTestF, ConstructionTakesLibraryFlagFromOwner)
{
    QLMDiagramEntity library("Lib");
    library.SetLibraryFlag(TRUE);
    // The flag is taken from the owner while the entity is being constructed, so it has to be set
    // on the owner first.
    QLMRelation inLibrary("R", "d", &library);
    EXPECT_TRUE(inLibrary.IsLibraryEntity());
    QLMRelation plain("R");
    EXPECT_FALSE(plain.IsLibraryEntity());
    EXPECT_TRUE(plain.HasProperties());
    EXPECT_TRUE(plain.HasDiagramRepresentation());
    EXPECT_EQ(plain.GetId(), 0u);
    // -1 marks an entity that did not come from an archive. Reading one stores the object schema
    // of the file here.
    EXPECT_EQ(plain.GetSchema(), -1);
    EXPECT_EQ(plain.GetStereotype(), nullptr);
    EXPECT_EQ(plain.GetContents(), nullptr);
}

TEST_F(EntityTestF, CopyToCopiesOwnerNameDescriptionOnly)
{
    QLMDiagramEntity owner("O");
    QLMRelation from("from", "desc", &owner);
    // The text is set so that the last check can show it was left behind: CopyTo takes less than
    // the whole entity.
    from.SetText("t");
    QLMRelation to("to");
    from.CopyTo(&to);
    EXPECT_EQ(to.GetOwner(), &owner);
    EXPECT_EQ(to.GetName(), CString("from"));
    EXPECT_EQ(to.GetDescription(), CString("desc"));
    EXPECT_EQ(to.GetText(), CString(""));
}

TEST_F(EntityTestF, AssignFromCopiesAndAppendsChildrenButNotOntoItself)
{
    QLMDiagramEntity owner("O");
    QLMDiagramEntity source("S", "D", &owner);
    QLMRelation c1("c1"), c2("c2");
    source.SetId(9);
    source.SetHasProperties(FALSE);
    source.SetText("text");
    source.AddChild(&c1);
    source.SetGridPage(3);
    QLMDiagramEntity target("T");
    target.AddChild(&c2);

    // Identifier, owner, name, property flag and grid page replace those of the target, and the
    // text is left out. Children are appended instead: the target had c2 and ends with c2, c1.
    target.AssignFrom(source);
    EXPECT_EQ(target.GetId(), 9u);
    EXPECT_EQ(target.GetOwner(), &owner);
    EXPECT_EQ(target.GetName(), CString("S"));
    EXPECT_FALSE(target.HasProperties());
    EXPECT_EQ(target.GetText(), CString(""));
    EXPECT_EQ(target.GetGridPage(), 3);
    ASSERT_EQ(target.GetChildren().GetSize(), 2);
    EXPECT_EQ(target.GetChildren()[0], &c2);
    EXPECT_EQ(target.GetChildren()[1], &c1);

    CAssertCapture capture;
    // Assigning to itself would append the list to itself and turn two children into four. It is
    // reported once and changes nothing.
    target.AssignFrom(target);
    EXPECT_EQ(capture.Count(), 1u);
    EXPECT_EQ(target.GetChildren().GetSize(), 2);

    target.ClearOwnerAndChildren();
    EXPECT_EQ(target.GetOwner(), nullptr);
    EXPECT_EQ(target.GetChildren().GetSize(), 0);
}

TEST_F(EntityTestF, SetStereotypeCopiesSettingsOnlyForDrawnKinds)
{
    QLMProject* project = MakeCurrentProject();
    auto* relation = new QLMRelation("R", "", project);
    project->RegisterEntity(relation);
    auto* other = new QLMDiagramEntity("E", "", project);
    project->RegisterEntity(other);
    auto* stereotype = new Stereotype(project);
    StereotypeManager::GetInstance()->Add(stereotype);
    // An address that is not a real object. The test compares it and does not read through it.
    auto* symbol = reinterpret_cast<CObiectGrafic*>(0x1000);

    // No symbol shows the relation: only the pointer is stored.
    relation->SetStereotype(stereotype);
    EXPECT_EQ(relation->GetStereotype(), stereotype);
    EXPECT_TRUE(application.copies.empty());

    // Both entities now have a symbol, so their kind is the one thing left to decide whether
    // settings are copied.
    application.symbols[relation->GetId()] = symbol;
    application.symbols[other->GetId()] = symbol;
    relation->SetStereotype(stereotype);
    ASSERT_EQ(application.copies.size(), 1u);
    EXPECT_EQ(application.copies[0].first, symbol);
    EXPECT_EQ(application.copies[0].second, stereotype);

    // A diagram entity that is none of the drawn kinds copies nothing, and
    // a null stereotype copies nothing either.
    other->SetStereotype(stereotype);
    relation->SetStereotype(nullptr);
    EXPECT_EQ(application.copies.size(), 1u);
    EXPECT_EQ(relation->GetStereotype(), nullptr);
}

// ---- archives -----------------------------------------------------------------

// A relation object as an archive holds it, at a given object schema.
Bytes RelationBytes(unsigned schema)
{
    // The fields follow in the order in which the entity reads them. An archive has no field tags,
    // so one field too many or too few shifts the meaning of what comes after it. Flags take four
    // bytes each.
    Bytes b;
    b.newClass(schema, "QLMRelation");
    b.str("Rel").str("about").null();       // name, description, no owner
    b.u32(0x00000042).u32(1).u32(0).u32(1); // id, libraryFlag, hasProperties, hasDiagramRepresentation
    if (schema > 15)
        b.str("stereo-text");
    if (schema > 21)
        b.null();    // no stereotype
    b.u32(0);        // children
    b.u32(0);        // relations
    b.null().null(); // source, target
    return b;
}

TEST_F(EntityTestF, ArchiveReadsFieldsByObjectSchema)
{
    struct Case
    {
        unsigned schema;
        const char* text;
    };
    // 15 and 16 lie on either side of the point where the text appears, 21 and 22 on either side
    // of the stereotype reference. 37 is the schema written today.
    for (const Case& c : {Case{15, ""}, Case{16, "stereo-text"}, Case{21, "stereo-text"},
                          Case{22, "stereo-text"}, Case{37, "stereo-text"}})
    {
        QLMRelation* read = nullptr;
        // True when the load used the last byte. The field checks alone could miss a wrong schema
        // limit that leaves bytes over at the end.
        const bool usedUp =
            LoadFrom(RelationBytes(c.schema).data, [&](CArchive& ar)
                     { read = static_cast<QLMRelation*>(ar.ReadObject(RUNTIME_CLASS(QLMRelation))); });
        ASSERT_NE(read, nullptr) << c.schema;
        EXPECT_TRUE(usedUp) << "schema " << c.schema << " left bytes unread";
        EXPECT_EQ(read->GetSchema(), int(c.schema));
        EXPECT_EQ(read->GetName(), CString("Rel"));
        EXPECT_EQ(read->GetDescription(), CString("about"));
        EXPECT_EQ(read->GetOwner(), nullptr);
        EXPECT_EQ(read->GetId(), 0x42u);
        EXPECT_TRUE(read->IsLibraryEntity());
        EXPECT_FALSE(read->HasProperties());
        EXPECT_TRUE(read->HasDiagramRepresentation());
        EXPECT_EQ(read->GetText(), CString(c.text)) << c.schema;
        EXPECT_EQ(read->GetStereotype(), nullptr);
        EXPECT_EQ(read->GetChildren().GetSize(), 0);
        // Reading registers nothing.
        EXPECT_EQ(kernel->GetProject(), nullptr);
        // ReadObject returns a heap object, and since no project took it, the caller has to delete
        // it.
        delete read;
    }
}

TEST_F(EntityTestF, ArchiveReadsOwnerAndChildrenAsReferences)
{
    // Item 1 the class, 2 the owner relation, 3 the child (class by reference
    // 0x8001), then the child's owner and the parent's child as back-references.
    Bytes b;
    b.newClass(37, "QLMRelation");
    b.str("Parent").str("").null().u32(2).u32(0).u32(1).u32(1).str("").null();
    b.u32(1);      // one child
    b.u16(0x8001); // new object of class item 1
    // The child's full record lies inside the parent's. Its owner, u16(2), names a parent that is
    // still being read, so the parent must already be entered as item 2 before its own fields are
    // complete.
    b.str("Child").str("").u16(2).u32(3).u32(0).u32(1).u32(1).str("").null();
    b.u32(0).u32(0).null().null();
    b.u32(0).null().null(); // parent: relations, source, target

    QLMRelation* parent = nullptr;
    EXPECT_TRUE(LoadFrom(b.data, [&](CArchive& ar)
                         { parent = static_cast<QLMRelation*>(ar.ReadObject(RUNTIME_CLASS(QLMRelation))); }));
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(parent->GetChildren().GetSize(), 1);
    QLMProjectEntity* child = parent->GetChildren()[0];
    EXPECT_EQ(child->GetName(), CString("Child"));
    EXPECT_EQ(child->GetOwner(), parent);
    EXPECT_EQ(child->GetId(), 3u);
    // Each is deleted on its own, because a parent does not delete its children.
    delete child;
    delete parent;
}

TEST_F(EntityTestF, ArchiveStoresEveryFieldAtTheCurrentSchema)
{
    QLMRelation relation("Rel", "about");
    relation.SetId(0x42);
    relation.SetLibraryFlag(TRUE);
    relation.SetHasProperties(FALSE);
    relation.SetText("stereo-text");
    const std::vector<BYTE> stored = StoreWith([&](CArchive& ar) { ar.WriteObject(&relation); });
    // The same bytes that the reading test consumes, so writer and reader are held to one layout.
    // hasDiagramRepresentation is not set above; its 1 comes from the constructor's default.
    EXPECT_EQ(stored, RelationBytes(37).data);
}

TEST_F(EntityTestF, ArchiveRefusesAnOwnerOfTheWrongClass)
{
    // The owner reference names a semantic-information record.
    Bytes b;
    b.newClass(37, "QLMRelation");
    b.str("R").str("");
    // Class name and schema are both valid, so the load can fail only because a
    // semantic-information record is not a project entity.
    b.newClass(37, "QLMSemanticInfo").str("x").u16(0).str("");
    QLMRelation* read = nullptr;
    int cause = -1;
    try
    {
        LoadFrom(b.data, [&](CArchive& ar)
                 { read = static_cast<QLMRelation*>(ar.ReadObject(RUNTIME_CLASS(QLMRelation))); });
    }
    catch (CArchiveException& e)
    {
        cause = e.m_cause;
    }
    EXPECT_EQ(cause, CArchiveException::badClass);
    // The exception leaves ReadObject before the assignment, so the pointer keeps its null.
    EXPECT_EQ(read, nullptr);
}

TEST_F(EntityTestF, ArchiveWithAnOversizedChildCountFailsAtTheEnd)
{
    Bytes b;
    b.newClass(37, "QLMRelation");
    b.str("R").str("").null().u32(0).u32(0).u32(1).u32(1).str("").null();
    // The data ends right after this count. The expected end-of-file error means the count is not
    // trusted for a huge allocation up front: reading stops at the first child that is not there.
    b.u32(0xFFFFFFF0u); // children the file cannot hold
    int cause = -1;
    try
    {
        LoadFrom(b.data, [&](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(QLMRelation)); });
    }
    catch (CArchiveException& e)
    {
        cause = e.m_cause;
    }
    EXPECT_EQ(cause, CArchiveException::endOfFile);
}

} // namespace

namespace
{

TEST_F(EntityTestF, ArchiveRefusesASchemaAboveTheOneWeWrite)
{
    for (const char* className : {"QLMRelation", "QLMSemanticInfo"})
    {
        Bytes b;
        // One above 37, the schema that the storing test finds in written archives.
        b.newClass(38, className);
        // Zero bytes to read on into. Without them, a reader that ignored the schema could fail
        // with endOfFile and hide the missing schema check.
        b.data.resize(b.data.size() + 64, 0);
        int cause = -1;
        try
        {
            // A null class places no demand on the kind of object, so the same call serves both
            // classes of the loop.
            LoadFrom(b.data, [&](CArchive& ar) { ar.ReadObject(nullptr); });
        }
        catch (CArchiveException& e)
        {
            cause = e.m_cause;
            EXPECT_FALSE(e.GetErrorMessage().IsEmpty());
        }
        EXPECT_EQ(cause, CArchiveException::badSchema) << className;
    }
}

} // namespace
