// Stereotypes: the predefined ones, element kinds, the stereotypes that fit
// an entity, the record inside the project file and the project round trip.

#include "tests/quilma/kernel/KernelTestSupport.h"

#include "framework/core/CException.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CDib.h"
#include "quilma/kernel/CModuleGraphicalInfo.h"
#include "quilma/kernel/CModuleUseGraphicalInfo.h"
#include "quilma/kernel/CAssociationGraphicalInfo.h"
#include "quilma/kernel/CStereotypeGraphicalInfo.h"
#include "quilma/kernel/PropertiesRegistration.h"
#include "quilma/kernel/Stereotype.h"

#include <QDir>
#include <QImage>

#include <unistd.h>

namespace
{

// An entity that answers the kind tests of a model class by its names.
class KindEntity : public QLMProjectEntity
{
public:
    // Keeps the pointers and not copies of the texts, so the names must outlive the entity; string
    // literals do.
    explicit KindEntity(std::vector<const char*> names) : QLMProjectEntity("E"), m_names(std::move(names)) {}
    // Answers yes to each listed name and leaves the rest to the base class, so one entity can
    // pose as a class together with its base classes.
    BOOL IsA(const CString& className) override
    {
        for (const char* name : m_names)
        {
            if (className == name)
                return TRUE;
        }
        return QLMProjectEntity::IsA(className);
    }

private:
    std::vector<const char*> m_names;
};

class StereotypeTest : public KernelTest
{
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        QLMRegisterPropertiesClasses();
    }
    // Goes through the kernel's own command, so the project is the kernel's current one and is
    // fetched from there.
    QLMProject* NewProject()
    {
        CStringArray arguments;
        arguments.Add("new");
        arguments.Add("P");
        kernel->NewProject(arguments);
        return kernel->GetProject();
    }
    // A nonzero composed asks for a module that can hold others, which a test may then cast to
    // QLMComposedModule. The module is registered only after it has its name.
    QLMModule* AddModule(QLMComposedModule* parent, int composed, const char* name)
    {
        QLMModule* module = parent->CreateSubModule(composed);
        module->Rename(name);
        kernel->GetProject()->RegisterEntity(module);
        return module;
    }
    // Kind and local flag are set before the name, because the clash test in SetName looks at the
    // kind and the domain. The stereotype is added last, so it does not clash with itself.
    Stereotype* Make(QLMProjectEntity* owner, int kind, const char* name, BOOL local = FALSE)
    {
        auto* stereotype = new Stereotype(owner);
        stereotype->SetKind(kind);
        stereotype->SetLocal(local);
        EXPECT_TRUE(stereotype->SetName(name)) << name;
        StereotypeManager::GetInstance()->Add(stereotype);
        return stereotype;
    }
    // Deletes the list it is given but not the stereotypes in it. It may be called only with lists
    // made for the caller, never with the manager's own GetStereotypes list.
    static std::vector<std::string> Names(CObList* list)
    {
        std::vector<std::string> names;
        for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
            names.push_back(static_cast<Stereotype*>(list->GetNext(pos))->GetName().GetString());
        delete list;
        return names;
    }
};

TEST_F(StereotypeTest, EveryProjectStartsWithTheTwentyThreePredefinedOnes)
{
    QLMProject* project = NewProject();
    StereotypeManager* manager = StereotypeManager::GetInstance();
    EXPECT_FALSE(manager->HasReadOnlyStereotypes());
    manager->CreatePredefinedStereotypes();
    // In list order, which the loop below relies on. A name may occur twice when the kinds differ:
    // "create" is there for kinds 8 and 7, "implementation" for 2 and 3. The two method
    // stereotypes have no graphical record.
    const struct
    {
        const char* name;
        int kind;
        const CRuntimeClass* record;
    } expected[] = {
        {"implicit", 4, RUNTIME_CLASS(CAssociationGraphicalInfo)},
        {"create", 8, nullptr},
        {"destroy", 8, nullptr},
        {"auxiliary", 2, RUNTIME_CLASS(CClassGraphicalInfo)},
        {"focus", 2, RUNTIME_CLASS(CClassGraphicalInfo)},
        {"implementation", 2, RUNTIME_CLASS(CClassGraphicalInfo)},
        {"metaclass", 2, RUNTIME_CLASS(CClassGraphicalInfo)},
        {"powertype", 2, RUNTIME_CLASS(CClassGraphicalInfo)},
        {"type", 2, RUNTIME_CLASS(CClassGraphicalInfo)},
        {"implementation", 3, RUNTIME_CLASS(CRelationGraphicalInfo)},
        {"appliedProfile", 1, RUNTIME_CLASS(CModuleGraphicalInfo)},
        {"facade", 1, RUNTIME_CLASS(CModuleGraphicalInfo)},
        {"framework", 1, RUNTIME_CLASS(CModuleGraphicalInfo)},
        {"metamodel", 1, RUNTIME_CLASS(CModuleGraphicalInfo)},
        {"modelLibrary", 1, RUNTIME_CLASS(CModuleGraphicalInfo)},
        {"profile", 1, RUNTIME_CLASS(CModuleGraphicalInfo)},
        {"stub", 1, RUNTIME_CLASS(CModuleGraphicalInfo)},
        {"systemModel", 1, RUNTIME_CLASS(CModuleGraphicalInfo)},
        {"topLevel", 1, RUNTIME_CLASS(CModuleGraphicalInfo)},
        {"call", 7, RUNTIME_CLASS(CModuleUseGraphicalInfo)},
        {"create", 7, RUNTIME_CLASS(CModuleUseGraphicalInfo)},
        {"instantiate", 7, RUNTIME_CLASS(CModuleUseGraphicalInfo)},
        {"send", 7, RUNTIME_CLASS(CModuleUseGraphicalInfo)},
    };
    // Must stop the test on a mismatch, since the loop takes one list element for each row and
    // would run past the end of a shorter list.
    ASSERT_EQ(manager->GetStereotypes().GetCount(), 23);
    POSITION pos = manager->GetStereotypes().GetHeadPosition();
    for (const auto& e : expected)
    {
        auto* s = static_cast<Stereotype*>(manager->GetStereotypes().GetNext(pos));
        EXPECT_EQ(s->GetName(), CString(e.name));
        EXPECT_EQ(s->GetKind(), e.kind) << e.name;
        EXPECT_TRUE(s->IsPredefined()) << e.name;
        EXPECT_TRUE(s->IsReadOnly()) << e.name;
        EXPECT_FALSE(s->IsLocal()) << e.name;
        EXPECT_EQ(s->GetOwner(), project) << e.name;
        // Maps a missing record to a null class, so both cases fit one comparison.
        EXPECT_EQ(s->GetGraphicalInfo() != nullptr ? s->GetGraphicalInfo()->GetRuntimeClass() : nullptr, e.record)
            << e.name;
        ASSERT_NE(s->GetLabelInfo(), nullptr);
        // A COLORREF keeps red in the lowest byte, so this is pure red.
        EXPECT_EQ(s->GetLabelInfo()->GetColor(), 0x0000FF);
        // The icon object exists even without a picture; its handle tells whether one is loaded.
        ASSERT_NE(s->GetIcon(), nullptr);
        EXPECT_FALSE(s->GetIcon()->GetHandle());
    }
    EXPECT_TRUE(manager->HasReadOnlyStereotypes());
    // All 23 are read-only, so the list of editable ones is empty and not null.
    EXPECT_TRUE(Names(manager->GetEditableStereotypes()).empty());
}

TEST_F(StereotypeTest, KindsOfEntitiesFollowTheirClasses)
{
    QLMProject* project = NewProject();
    StereotypeManager* manager = StereotypeManager::GetInstance();
    EXPECT_EQ(manager->GetKindOf(nullptr), 0);
    // 13 is the kind of an entity that takes no stereotype, while a null entity gives 0, the
    // number that stands for every kind.
    EXPECT_EQ(manager->GetKindOf(project), 13);
    EXPECT_EQ(manager->GetKindOf(project->GetRootModule()), 1);
    EXPECT_EQ(manager->GetKindOf(AddModule(project->GetRootModule(), 0, "Basic")), 1);
    // The model classes by the names they answer, base classes included.
    const struct
    {
        // The list holds base classes too, so the order of the tests in GetKindOf matters. An
        // association class also answers to QLMAssociation and QLMClass but must give 5, not 4 or
        // 2, so it has to be tested before both.
        std::vector<const char*> names;
        int kind;
    } cases[] = {
        {{"QLMModuleUse", "QLMRelation"}, 7},
        {{"QLMAssociationConstraint", "QLMRelation"}, 6},
        {{"QLMAssociationClass", "QLMAssociation", "QLMClass", "QLMInheritableType"}, 5},
        {{"QLMAssociation", "QLMRelation"}, 4},
        {{"QLMInheritance", "QLMRelation"}, 3},
        {{"QLMAttribute", "QLMMember"}, 9},
        {{"QLMMethod", "QLMMember"}, 8},
        {{"QLMClass", "QLMInheritableType"}, 2},
        {{"QLMInstantiatedClass", "QLMInheritableType"}, 2},
        {{"QLMState"}, 13},
    };
    for (const auto& c : cases)
    {
        auto* entity = new KindEntity(c.names);
        EXPECT_EQ(manager->GetKindOf(entity), c.kind) << c.names[0];
    }
}

TEST_F(StereotypeTest, StereotypesFitByKindAndDomain)
{
    QLMProject* project = NewProject();
    QLMComposedModule* root = project->GetRootModule();
    // A is composed so that Inner can lie inside it: what is local to A then also reaches Inner,
    // but not B.
    auto* a = static_cast<QLMComposedModule*>(AddModule(root, 1, "A"));
    QLMModule* inner = AddModule(a, 0, "Inner");
    QLMModule* b = AddModule(root, 0, "B");
    StereotypeManager* manager = StereotypeManager::GetInstance();
    Make(project, 1, "global");
    Make(a, 1, "localA", TRUE);
    Make(b, 1, "localB", TRUE);
    Make(project, 2, "aClass");
    Make(project, 0, "anyKind");
    Make(project, 13, "undefined");
    // Local stereotypes of unrelated modules may share a name.
    Make(a, 1, "same", TRUE);
    Make(b, 1, "same", TRUE);
    // The owner lies inside A, where a stereotype named "same" of kind 1 already counts. This one
    // is never added to the manager, so the counts below do not include it.
    auto* clash = new Stereotype(inner);
    clash->SetKind(1);
    EXPECT_FALSE(clash->SetName("same")); // inside A's domain

    // Inner gets the project-wide stereotype and those local to the module around it, in the order
    // they were added; "localB" is out of reach.
    EXPECT_EQ(Names(manager->GetStereotypesFor(inner, 0)),
              (std::vector<std::string>{"global", "localA", "same"}));
    // With an entity given, its own kind decides and the 5 has no effect: B is a module, so it
    // gets kind 1.
    EXPECT_EQ(Names(manager->GetStereotypesFor(b, 5)), (std::vector<std::string>{"global", "localB", "same"}));
    // Without an entity the number selects the kind and no domain is applied, so both stereotypes
    // named "same" appear.
    EXPECT_EQ(Names(manager->GetStereotypesFor(nullptr, 1)),
              (std::vector<std::string>{"global", "localA", "localB", "same", "same"}));
    // Kind 0 asks for everything: the six with distinct names and the two named "same".
    EXPECT_EQ(Names(manager->GetStereotypesFor(nullptr, 0)).size(), 8u);
    // The project has kind 13, yet the stereotype made with kind 13 is not offered to it.
    EXPECT_TRUE(Names(manager->GetStereotypesFor(project, 0)).empty());
    // Associations take the association stereotypes (one linked to an
    // association class takes none: StereotypeModelTest).
    auto* association = new KindEntity({"QLMAssociation"});
    // Made only now, so that it does not change the count of eight above.
    Make(project, 4, "assoc");
    EXPECT_EQ(Names(manager->GetStereotypesFor(association, 0)), (std::vector<std::string>{"assoc"}));
}

TEST_F(StereotypeTest, RemovingTakesOutWithoutFreeingAndUndoGivesBack)
{
    QLMProject* project = NewProject();
    QLMModule* a = AddModule(project->GetRootModule(), 0, "A");
    StereotypeManager* manager = StereotypeManager::GetInstance();
    Stereotype* first = Make(project, 1, "first");
    Stereotype* local = Make(a, 1, "local", TRUE);
    Stereotype* global = Make(a, 1, "global");
    Stereotype* last = Make(project, 1, "last");
    // Gives the module a user link, so that removing the stereotype later has something to clear.
    a->SetStereotype(first);

    // The local stereotype leaves the list with its module. The one that is not local stays and
    // passes to the project, since other modules may use it. The returned removal holds what the
    // undo needs.
    const StereotypeRemoval removal = manager->RemoveStereotypesOf(a);
    EXPECT_EQ(Names(manager->GetStereotypesFor(nullptr, 0)), (std::vector<std::string>{"first", "global", "last"}));
    EXPECT_EQ(global->GetOwner(), project);
    EXPECT_EQ(GarbageCollector::GetInstance()->GetKind(local), 1); // alive, the reclaimer's
    // Puts the local stereotype back at its old place, second and not at the end, and gives the
    // other one its former owner again.
    manager->RestoreStereotypes(removal);
    EXPECT_EQ(Names(manager->GetStereotypesFor(nullptr, 0)),
              (std::vector<std::string>{"first", "local", "global", "last"}));
    EXPECT_EQ(global->GetOwner(), a);

    // Also clears the link from the module that used it, which would otherwise point to a
    // stereotype outside the list.
    EXPECT_TRUE(manager->Remove(first));
    EXPECT_EQ(a->GetStereotype(), nullptr);
    EXPECT_EQ(manager->GetStereotypes().Find(first), nullptr);
    EXPECT_EQ(GarbageCollector::GetInstance()->GetKind(first), 1);
    auto* library = new QLMProject("Lib");
    Stereotype* fromLibrary = Make(library, 1, "lib");
    // Remove answers FALSE for a library's stereotype, although it is in the manager's list.
    EXPECT_FALSE(manager->Remove(fromLibrary));
    (void)last;
}

TEST_F(StereotypeTest, ReplacingMovesUsersInsideTheDomainAndRedraws)
{
    QLMProject* project = NewProject();
    QLMComposedModule* root = project->GetRootModule();
    QLMModule* a = AddModule(root, 0, "A");
    QLMModule* b = AddModule(root, 0, "B");
    StereotypeManager* manager = StereotypeManager::GetInstance();
    Stereotype* global = Make(project, 1, "global");
    Stereotype* onlyA = Make(a, 1, "onlyA", TRUE);
    a->SetStereotype(global);
    b->SetStereotype(global);
    // Drops updates from the set-up, so the check below sees only those that Replace causes.
    application.updatedDocuments.clear();
    // Both modules use the old stereotype, but the new one is local to A. A is moved to it, and B
    // ends with none, as it could not choose the new one itself.
    manager->Replace(global, onlyA);
    EXPECT_EQ(a->GetStereotype(), onlyA);
    EXPECT_EQ(b->GetStereotype(), nullptr); // outside the new one's domain
    // Two modules changed, yet one update of the project is expected.
    EXPECT_EQ(application.updatedDocuments, (std::vector<QLMKERNELID>{project->GetId()}));

    // Users outside a stereotype's domain, as a file may leave them.
    b->SetStereotype(onlyA);
    // Both modules carry onlyA at this point, but the expected list holds B alone, the user
    // outside the stereotype's domain. The list belongs to the caller.
    std::unique_ptr<CObList> users(manager->GetUsers(onlyA));
    ASSERT_EQ(users->GetCount(), 1);
    EXPECT_EQ(users->GetHead(), b);
}

// The bytes of a stereotype without owner, of the given schema.
Bytes StereotypeBytes(unsigned schema)
{
    // Each schema appends to the one before: 2 adds the description, 3 the icon, 4 the graphical
    // record and 5 the predefined flag. The archive numbers classes and objects together in order
    // of appearance, so the label's class is 3 and the label 4.
    Bytes b;
    b.newClass(schema, "Stereotype"); // class 1, object 2
    // The kind is stored in 16 bits with a sign, so 0xFFFE reads as -2.
    b.u32(1).u16(0xFFFE).null();        // local, kind -2, no owner
    b.newClass(1, "CStereotypeGraphicalInfo").u32(1).null().u32(1).u32(0x00FF00);
    // The font takes 60 bytes: five 32-bit numbers, eight single bytes and 32 bytes of face name.
    // The height is -14 and the weight 700.
    b.u32(std::uint32_t(-14)).u32(0).u32(0).u32(0).u32(700);
    b.u8(1).u8(0).u8(0).u8(0).u8(1).u8(2).u8(1).u8(0x1A);
    // The array pads the name with zeros to 32 bytes, and the loop writes all of them, because the
    // face has a fixed length in the record.
    const char face[32] = "Courier";
    for (char c : face)
        b.u8(BYTE(c));
    b.str("name");
    if (schema > 1)
        b.str("described");
    if (schema > 2)
        b.newClass(1, "CDib").str("");
    if (schema > 3)
        b.newClass(1, "CRelationGraphicalInfo").u32(1).null().u32(1).u32(0).u32(0x123);
    if (schema > 4)
        b.u32(1);
    return b;
}

TEST_F(StereotypeTest, OneStereotypeArchivesAsLaidOutAndOlderSchemasKeepDefaults)
{
    // Schema 5 is also the one that gets written, which is why storing the object must give back
    // exactly these bytes.
    const Bytes full = StereotypeBytes(5);
    CObject* read = nullptr;
    ASSERT_TRUE(LoadFrom(full.data, [&](CArchive& ar) { read = ar.ReadObject(RUNTIME_CLASS(Stereotype)); }));
    auto* s = static_cast<Stereotype*>(read);
    EXPECT_TRUE(s->IsLocal());
    EXPECT_EQ(s->GetKind(), -2);
    EXPECT_EQ(s->GetOwner(), nullptr);
    EXPECT_EQ(s->GetName(), CString("name"));
    EXPECT_EQ(s->GetDescription(), CString("described"));
    EXPECT_EQ(s->GetLabelInfo()->GetColor(), 0x00FF00);
    EXPECT_TRUE(s->IsPredefined());
    ASSERT_NE(s->GetGraphicalInfo(), nullptr);
    EXPECT_EQ(static_cast<CRelationGraphicalInfo*>(s->GetGraphicalInfo())->GetLineColor(), 0x123);
    EXPECT_EQ(StoreWith([&](CArchive& ar) { ar.WriteObject(s); }), full.data);

    // An older record ends early, so each missing field must come from a default instead of from
    // the bytes that follow.
    for (unsigned schema = 1; schema <= 4; ++schema)
    {
        // Reset so that the object from the previous round cannot pass for a new one.
        read = nullptr;
        ASSERT_TRUE(LoadFrom(StereotypeBytes(schema).data,
                             [&](CArchive& ar) { read = ar.ReadObject(RUNTIME_CLASS(Stereotype)); }))
            << schema;
        s = static_cast<Stereotype*>(read);
        EXPECT_EQ(s->GetName(), CString("name")) << schema;
        EXPECT_EQ(s->GetDescription(), CString(schema > 1 ? "described" : "<none>")) << schema;
        // The icon object is there even for schemas 1 and 2, which do not store one, so code may
        // ask it for its handle without a null test.
        ASSERT_NE(s->GetIcon(), nullptr) << schema;
        EXPECT_FALSE(s->GetIcon()->GetHandle()) << schema;
        // Unlike the icon, the graphical record stays null when the schema lacks it.
        EXPECT_EQ(s->GetGraphicalInfo() != nullptr, schema > 3) << schema;
        EXPECT_FALSE(s->IsPredefined()) << schema;
    }
    // A newer schema, or a label that is not a label record, is refused.
    for (const Bytes& bad : {StereotypeBytes(6), [] {
             // A stereotype with a module record where its label belongs. The bytes stop after
             // that class because reading should not get any further.
             Bytes b;
             b.newClass(5, "Stereotype").u32(0).u16(1).null();
             b.newClass(1, "CModuleGraphicalInfo");
             return b;
         }()})
    {
        EXPECT_THROW(LoadFrom(bad.data, [&](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(Stereotype)); }),
                     CArchiveException);
    }
}

TEST_F(StereotypeTest, StereotypesThatShareALabelInAFileAreRefused)
{
    // The first stereotype is complete. The second is written by hand below: 0x8001 is the
    // archive's class mark plus index 1, the Stereotype class already read, followed by not local,
    // kind 1, no owner and object 4 as its label.
    Bytes bytes = StereotypeBytes(5);
    // A second stereotype whose label is a reference to the first one's
    // (object 4: after the stereotype's class, the stereotype and the label's class).
    bytes.u16(0x8001).u32(0).u16(1).null().u16(4);
    bool refused = false;
    try
    {
        // Both reads use one archive, since the object numbers are kept per archive and 4 would
        // mean nothing in a new one.
        LoadFrom(bytes.data, [&](CArchive& ar) {
            ar.ReadObject(RUNTIME_CLASS(Stereotype));
            ar.ReadObject(RUNTIME_CLASS(Stereotype));
        });
    }
    catch (const CArchiveException& e)
    {
        // The cause matters because the second record ends right after its label, so a reader that
        // accepted the shared label would fail too, but for running out of bytes.
        refused = e.m_cause == CArchiveException::badClass;
    }
    EXPECT_TRUE(refused);
    // The reclaimer frees everything once (ASan would report a second free).
}

TEST_F(StereotypeTest, AProjectStoresItsStereotypesAndReadsThemBackByteForByte)
{
    QLMProject* project = NewProject();
    StereotypeManager* manager = StereotypeManager::GetInstance();
    manager->CreatePredefinedStereotypes();
    QLMComposedModule* root = project->GetRootModule();
    QLMModule* a = AddModule(root, 0, "A");
    QLMModule* b = AddModule(root, 0, "B");
    // The process id in the name keeps test programs that run at the same time from writing the
    // same file.
    const std::string icon = (QDir::tempPath() + "/stereotype-icon-" + QString::number(getpid()) + ".bmp").toStdString();
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(QString::fromStdString(icon), "BMP"));

    Stereotype* user = Make(project, 2, "entity");
    // Kind 2 makes a class record, which the cast in the next line depends on.
    user->CreateGraphicalInfo(2);
    static_cast<CClassGraphicalInfo*>(user->GetGraphicalInfo())->SetFillColor(0x00FFFF);
    user->SetDescription("an entity class");
    ASSERT_TRUE(user->GetIcon()->LoadFromFile(icon.c_str()));
    // Two stereotypes of the same kind and name are allowed here because each is local to its own
    // module.
    Stereotype* inA = Make(a, 1, "layer", TRUE);
    Make(b, 1, "layer", TRUE);
    a->SetStereotype(inA);
    // Taken before the library exists, as the yardstick for the second store.
    const std::vector<BYTE> withoutLibrary = StoreWith([&](CArchive& ar) { kernel->StoreProject(ar); });
    // A library's stereotypes are not stored.
    auto* library = new QLMProject("Lib");
    Make(library, 1, "fromLibrary");
    const std::vector<BYTE> first = StoreWith([&](CArchive& ar) { kernel->StoreProject(ar); });
    EXPECT_EQ(first, withoutLibrary);

    BOOL loaded = FALSE;
    // Loading rebuilds the model, so the pointers from before are not used again: the manager, the
    // project and the module are all looked up anew.
    ASSERT_TRUE(LoadFrom(first, [&](CArchive& ar) { loaded = kernel->LoadProject(ar); }));
    ASSERT_TRUE(loaded);
    manager = StereotypeManager::GetInstance();
    // 23 predefined ones plus "entity" and the two named "layer"; the library's stereotype was not
    // stored and does not return.
    EXPECT_EQ(manager->GetStereotypes().GetCount(), 26);
    EXPECT_TRUE(manager->HasReadOnlyStereotypes());
    EXPECT_EQ(Names(manager->GetEditableStereotypes()), (std::vector<std::string>{"entity", "layer", "layer"}));
    QLMModule* loadedA = kernel->GetProject()->GetRootModule()->FindSubModuleByName("A");
    ASSERT_NE(loadedA, nullptr);
    ASSERT_NE(loadedA->GetStereotype(), nullptr);
    // The module, its stereotype and the stereotype's owner must be linked as one set of objects:
    // the owner is this very module, and the manager lists the same stereotype, not a second copy.
    EXPECT_EQ(loadedA->GetStereotype()->GetOwner(), loadedA);
    EXPECT_NE(manager->GetStereotypes().Find(loadedA->GetStereotype()), nullptr);
    const std::vector<BYTE> second = StoreWith([&](CArchive& ar) { kernel->StoreProject(ar); });
    // Storing the loaded project again gives the same bytes, so a field lost or reordered while
    // reading would show here.
    EXPECT_EQ(second, first);
    ::unlink(icon.c_str());
}

} // namespace
