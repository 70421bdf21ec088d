// Objects with properties: the schema they were read with, registration with
// the reclaimer, the default page; the stereotype manager's ownership.

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelRegistration.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/CObjectWithProperties.h"
#include "quilma/kernel/PropertiesRegistration.h"
#include "quilma/kernel/QLMProperties.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/kernel/StereotypeManager.h"

#include <gtest/gtest.h>

#include <vector>

// A stored object whose second field came with schema 4.
class VersionedRecord : public CObjectWithProperties
{
    DECLARE_SERIAL(VersionedRecord)
public:
    void Serialize(CArchive& ar) override
    {
        // The base goes first because the schema tested below has to be known before the fields
        // are read. It adds no bytes of its own: a stored record holds just the two numbers.
        CObjectWithProperties::Serialize(ar);
        if (ar.IsStoring())
        {
            ar << first << second;
            return;
        }
        ar >> first;
        // For an older record nothing is read here and the field keeps its initial value. Reading
        // it anyway would take bytes that belong to whatever follows in the archive.
        if (SchemaAtLeast(GetSchema(), 4))
            ar >> second;
    }
    LONG first = 0;
    // A start value that no record in these tests contains, so a field that was skipped can be
    // told from one that was read.
    LONG second = -7;
};
// VERSIONABLE_SCHEMA lets the archive hand records of another schema to Serialize instead of
// throwing; 37 is the number written for new records.
IMPLEMENT_SERIAL(VersionedRecord, CObjectWithProperties, VERSIONABLE_SCHEMA | 37)

namespace
{

class PropertiesTest : public ::testing::Test
{
protected:
    void SetUp() override { QLMRegisterPropertiesClasses(); }
    void TearDown() override
    {
        // The manager goes first, since releasing it frees its stereotypes, and those are
        // registered with the collector destroyed next.
        StereotypeManager::ReleaseInstance();
        GarbageCollector::Destroy();
    }
};

std::vector<BYTE> Record(unsigned schema, bool withSecond)
{
    // A class header as the archive writes it: the new-class tag 0xFFFF, the schema and the name
    // length as 16-bit words with the low byte first. "VersionedRecord" has 15 characters, so the
    // header takes 6 + 15 = 21 bytes.
    std::vector<BYTE> b = {0xFF, 0xFF, BYTE(schema), 0, 15, 0};
    for (char c : std::string("VersionedRecord"))
        b.push_back(BYTE(c));
    for (BYTE x : {1, 0, 0, 0})
        b.push_back(x);
    // With the second field the record has 21 + 4 + 4 = 29 bytes, without it 25. The caller must
    // choose this to match the schema.
    if (withSecond)
        for (BYTE x : {2, 0, 0, 0})
            b.push_back(x);
    return b;
}

TEST_F(PropertiesTest, NewObjectsHaveNoSchemaAndRegisterOwned)
{
    auto* object = new VersionedRecord;
    // -1 marks an object that was not read from an archive.
    EXPECT_EQ(object->GetSchema(), -1);
    EXPECT_EQ(GarbageCollector::GetInstance()->GetKind(object), 1);
    EXPECT_EQ(object->GetGridPage(), 0);
    EXPECT_EQ(object->GetGridItem(), 0);
    delete object;
    // Released on destruction; a later Free of the address deletes nothing.
    EXPECT_EQ(GarbageCollector::GetInstance()->GetKind(object), 0);
    EXPECT_EQ(GarbageCollector::GetInstance()->Free(object), 0);
}

// Holds an object handed to its constructor, as entities take their owner.
class Holder : public CObjectWithProperties
{
public:
    explicit Holder(CObjectWithProperties* part0) : part(part0) {}
    CObjectWithProperties* part;
    // Lives inside the holder's memory block and has no allocation of its own. The collector must
    // not own it, because freeing its address separately would corrupt the heap.
    VersionedRecord embedded;
};

// Three blocks are allocated from the outside in, but their constructors finish from the inside
// out. Bookkeeping that remembered just the latest block would credit the innermost object and
// miss the other two, which the checks on all three would reveal.
TEST_F(PropertiesTest, ObjectsMadeWhileAnotherIsAllocatedAreBothOwned)
{
    // The outer block is allocated before the argument's object is made.
    auto* outer = new Holder(new Holder(new VersionedRecord));
    auto* inner = static_cast<Holder*>(outer->part);
    GarbageCollector* collector = GarbageCollector::GetInstance();
    EXPECT_EQ(collector->GetKind(outer), 1);
    EXPECT_EQ(collector->GetKind(inner), 1);
    EXPECT_EQ(collector->GetKind(inner->part), 1);
    EXPECT_EQ(collector->GetKind(&outer->embedded), -1); // never owned, so not held
    EXPECT_EQ(collector->GetKind(&inner->embedded), -1); // never owned, so not held
    // What a throwing argument leaves allocated is given back, and owns nothing.
    EXPECT_THROW(new Holder([]() -> CObjectWithProperties* { throw 1; }()), int);
    VersionedRecord onStack;
    EXPECT_EQ(collector->GetKind(&onStack), -1); // never owned, so not held
    // Stereotypes follow the same rule: one on the stack is never the reclaimer's.
    Stereotype stereotypeOnStack(nullptr);
    auto* stereotypeOnHeap = new Stereotype(nullptr);
    EXPECT_EQ(collector->GetKind(&stereotypeOnStack), -1); // never owned, so not held
    EXPECT_EQ(collector->GetKind(stereotypeOnHeap), 1);
    collector->FreeAll(); // frees the four on the heap; the leak check sees any left behind
    EXPECT_EQ(collector->GetOwnedCount(), 0u);
}

TEST_F(PropertiesTest, LoadingKeepsTheStoredSchemaOnce)
{
    for (unsigned schema : {3u, 4u, 5u, 37u})
    {
        // Schema 3 comes without the second field and the later ones with it, which is the rule
        // Serialize applies.
        std::vector<BYTE> bytes = Record(schema, schema >= 4);
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        auto* read = static_cast<VersionedRecord*>(ar.ReadObject(RUNTIME_CLASS(VersionedRecord)));
        ASSERT_NE(read, nullptr);
        // An empty buffer proves that the read took the right number of bytes; a wrong branch
        // would leave four over or run past the end.
        EXPECT_TRUE(ar.IsBufferEmpty()) << schema;
        EXPECT_EQ(read->GetSchema(), int(schema));
        EXPECT_EQ(read->first, 1);
        EXPECT_EQ(read->second, schema >= 4 ? 2 : -7);
        ar.Close();
        delete read;
    }
}

TEST_F(PropertiesTest, SerializingAgainKeepsTheFirstSchema)
{
    std::vector<BYTE> bytes = Record(5, true);
    // Two more field values without a class header, since the second pass calls Serialize directly
    // on an object that already exists.
    bytes.insert(bytes.end(), {3, 0, 0, 0, 4, 0, 0, 0}); // a second pass over the fields
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    auto* read = static_cast<VersionedRecord*>(ar.ReadObject(RUNTIME_CLASS(VersionedRecord)));
    // Offers the object a different schema for the second pass. The first one, 5, must win; it
    // also allows the second field, so this pass reads 3 and 4.
    ar.SetObjectSchema(9);
    read->Serialize(ar);
    EXPECT_EQ(read->GetSchema(), 5);
    EXPECT_EQ(read->first, 3);
    ar.Close();
    delete read;
}

TEST_F(PropertiesTest, SerializeWithSchemaReadsThatVersion)
{
    // Four bytes for one field and no class header: an embedded object is filled in place, not
    // created by the archive.
    std::vector<BYTE> bytes = {9, 0, 0, 0};
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    VersionedRecord embedded;
    // The schema comes from the caller because these bytes carry none. With 4 instead of 3 the
    // object would look for a second field beyond the end of the data.
    embedded.SerializeWithSchema(ar, 3);
    EXPECT_EQ(embedded.GetSchema(), 3);
    EXPECT_EQ(embedded.first, 9);
    EXPECT_EQ(embedded.second, -7);
    EXPECT_TRUE(ar.IsBufferEmpty());
    ar.Close();
}

TEST_F(PropertiesTest, TheBaseFillsOnePageTitledGeneralProperties)
{
    VersionedRecord object;
    _QLMProperties properties;
    _QLMPropertiesPage* page = object.FillProperties(&properties);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(properties.GetPageCount(), 1);
    EXPECT_EQ(properties.GetPage(0), page);
    EXPECT_EQ(page->GetName(), CString("General properties"));
    // Must exist before the null call, so that the failed assertion is counted instead of ending
    // the test.
    CAssertCapture capture;
    EXPECT_EQ(object.FillProperties(nullptr), nullptr);
    EXPECT_EQ(capture.Count(), 1u);
}

TEST_F(PropertiesTest, StereotypesDefaultToTheCurrentProjectAndDieWithTheManager)
{
    QLMKernelInterface kernel;
    auto* project = new QLMProject("P");
    // Has to come before the stereotype is made, because its default constructor takes the current
    // project as owner.
    kernel.SetCurrentProject(project);
    auto* stereotype = new Stereotype;
    EXPECT_EQ(stereotype->GetOwner(), project);
    EXPECT_EQ(stereotype->GetDescription(), CString("<none>"));
    EXPECT_EQ(stereotype->GetGraphicalInfo(), nullptr);
    EXPECT_EQ(GarbageCollector::GetInstance()->GetKind(stereotype), 1);
    StereotypeManager* manager = StereotypeManager::GetInstance();
    EXPECT_EQ(manager->Add(stereotype), 1);
    // A stereotype already in the list is not added twice: the answer is 0 instead of 1.
    EXPECT_EQ(manager->Add(stereotype), 0);
    StereotypeManager::ReleaseInstance();
    EXPECT_FALSE(StereotypeManager::HasInstance());
    // The pointer is used here just as an address to look up; the object behind it no longer
    // exists.
    EXPECT_EQ(GarbageCollector::GetInstance()->GetKind(stereotype), 0); // freed with the manager
}

} // namespace

namespace
{

// Asking for a name uses it up even though no stereotype is created with it. The counter belongs
// to the manager instance, so a new instance starts at 0 again.
TEST_F(PropertiesTest, NewStereotypeNamesCountFromZero)
{
    StereotypeManager* manager = StereotypeManager::GetInstance();
    EXPECT_EQ(manager->GetNewName(), CString("Stereotype0"));
    EXPECT_EQ(manager->GetNewName(), CString("Stereotype1"));
    StereotypeManager::ReleaseInstance();
    EXPECT_EQ(StereotypeManager::GetInstance()->GetNewName(), CString("Stereotype0"));
}

TEST_F(PropertiesTest, NamesClashOnlyWithinOneKindAndRelatedDomains)
{
    QLMKernelInterface kernel;
    auto* project = new QLMProject("P");
    kernel.SetCurrentProject(project);
    QLMProjectEntity moduleA("A", "", project);
    QLMProjectEntity moduleB("B", "", project);
    StereotypeManager* manager = StereotypeManager::GetInstance();
    auto make = [&](QLMProjectEntity* owner, int kind, const char* name)
    {
        auto* s = new Stereotype(owner);
        // The kind comes before the name, since SetName checks for clashes within the stereotype's
        // kind. Add comes last, so the stereotype is named by the time others are compared with
        // it.
        s->SetKind(kind);
        EXPECT_TRUE(s->SetName(name)) << name;
        manager->Add(s);
        return s;
    };
    make(project, 2, "focus");
    make(&moduleA, 2, "local");

    struct Case
    {
        QLMProjectEntity* owner;
        int kind;
        const char* name;
        BOOL available;
    };
    const Case cases[] = {
        {project, 2, "focus", FALSE},  // same kind, same domain
        {project, 8, "focus", TRUE},   // another kind
        {&moduleA, 2, "focus", FALSE}, // a domain inside the other's
        {project, 2, "local", FALSE},  // the other's domain is inside this one
        {&moduleB, 2, "local", TRUE},  // unrelated domains
        {project, 2, "Focus", TRUE},   // names compare with case
    };
    for (const Case& c : cases)
    {
        // A candidate lives on the stack for one round and is not added to the manager, so the
        // cases are judged against "focus" and "local" alone.
        Stereotype candidate(c.owner);
        candidate.SetKind(c.kind);
        EXPECT_EQ(manager->IsNameAvailable(c.name, &candidate), c.available) << c.name;
        EXPECT_EQ(candidate.SetName(c.name), c.available) << c.name;
        // A refused name changes nothing: the candidate still has the empty name it started with.
        EXPECT_EQ(candidate.GetName(), CString(c.available ? c.name : "")) << c.name;
    }
    CAssertCapture capture;
    // Without a candidate there is no kind or domain to compare, so the call asserts and answers
    // FALSE.
    EXPECT_FALSE(manager->IsNameAvailable("x", nullptr));
    EXPECT_EQ(capture.Count(), 1u);
}

} // namespace
