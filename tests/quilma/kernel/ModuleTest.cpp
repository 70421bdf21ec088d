// Modules: default names, renames, creation, contents and diagram entities.

#include "KernelTestSupport.h"

#include "quilma/kernel/QLMModule.h"

namespace
{

using ModuleTest = KernelTest;

// Numbering fills the lowest gap instead of counting siblings: with Module1 and Module3 present
// the next name is Module2, and with Module2 and Module3 it is Module1. Names compare exactly, so
// "module1" and "Module01" leave Module1 free.
TEST_F(ModuleTest, DefaultSubModuleNamesTakeTheFirstFreeNumber)
{
    struct Case
    {
        std::vector<const char*> existing;
        const char* next;
    };
    const Case cases[] = {
        {{}, "Module1"},
        {{"Module1"}, "Module2"},
        {{"Module1", "Module3"}, "Module2"},
        {{"Module2", "Module3"}, "Module1"},
        {{"module1", "Module01"}, "Module1"},
        {{"Module1", "Module2", "Module3"}, "Module4"},
    };
    for (const Case& c : cases)
    {
        QLMComposedModule parent("P");
        for (const char* name : c.existing)
            parent.AddSubModule(new QLMBasicModule(name, "", &parent));
        EXPECT_EQ(parent.MakeDefaultModuleName(), CString(c.next));
        // Asking for the default name reserves nothing, so the creation right after the query must
        // get that same name.
        QLMModule* made = parent.CreateSubModule(0);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetName(), CString(c.next));
        EXPECT_EQ(made->GetOwner(), &parent);
        EXPECT_TRUE(made->IsA("QLMBasicModule"));
        EXPECT_EQ(made->GetId(), 0u); // the creator registers it
    }
    QLMComposedModule parent("P");
    EXPECT_TRUE(parent.CreateSubModule(1)->IsA("QLMComposedModule"));
}

// The rows run in order on the same three modules, so a name accepted in one row is the state that
// later rows meet. Moving a row can change its expected answer.
TEST_F(ModuleTest, RenamesFollowTheNamingRules)
{
    QLMProject* project = MakeCurrentProject();
    auto* root = new QLMComposedModule("MainModule", "", project);
    project->SetRootModule(root);
    QLMModule* a = root->CreateSubModule(0); // Module1
    QLMModule* b = root->CreateSubModule(1); // Module2
    // The cast relies on b having been created with argument 1, which makes a composed module. As
    // the only child of b, inner has no siblings to clash with.
    QLMModule* inner = static_cast<QLMComposedModule*>(b)->CreateSubModule(0);

    struct Case
    {
        QLMModule* module;
        const char* name;
        BOOL accepted;
    };
    // The two reserved names are refused only in their exact spelling. Otherwise a name needs a
    // letter or underscore first, then no blanks or non-ASCII characters, and must differ from the
    // siblings' names. COLLECTIONTYPES is refused for b only because a took it in an earlier row.
    const Case cases[] = {
        {a, "BasicTypes", FALSE},
        {a, "CollectionTypes", FALSE},
        {a, "basictypes", TRUE},
        {a, "COLLECTIONTYPES", TRUE},
        {a, "Module2", FALSE},        // a sibling's name
        {a, "COLLECTIONTYPES", TRUE}, // its own name
        {inner, "Module2", TRUE},     // its parent's name is no sibling's
        {a, "9lives", FALSE},
        {a, "with blank", FALSE},
        {a, "", FALSE},
        {a, "caf\xc3\xa9", FALSE},
        {root, "BasicTypes", FALSE},
        {root, "Module1", TRUE},       // owned by the project: no sibling test
        {b, "COLLECTIONTYPES", FALSE}, // a's name now
        {b, "_Second", TRUE},
    };
    for (const Case& c : cases)
    {
        // The old name is copied before the call, since a refused rename must leave it unchanged
        // and an accepted one overwrites it.
        const CString before = c.module->GetName();
        EXPECT_EQ(c.module->Rename(c.name), c.accepted) << before.GetString() << " -> " << c.name;
        EXPECT_EQ(c.module->GetName(), c.accepted ? CString(c.name) : before) << c.name;
    }
}

TEST_F(ModuleTest, ContentsEmptinessImagesAndIncludes)
{
    QLMProject* project = MakeCurrentProject();
    auto* root = new QLMComposedModule("MainModule", "", project);
    project->SetRootModule(root);
    EXPECT_TRUE(root->IsEmpty());
    QLMModule* a = root->CreateSubModule(0);
    QLMModule* b = root->CreateSubModule(1);
    project->RegisterEntity(a);
    // The caller owns the array that GetContents returns, hence the unique_ptr. It holds
    // identifiers, not pointers, so an unregistered child still takes a slot.
    std::unique_ptr<QLMIdArray> contents(project->GetContents());
    ASSERT_NE(contents, nullptr);
    ASSERT_EQ(contents->GetSize(), 2);
    EXPECT_EQ((*contents)[0], a->GetId());
    EXPECT_EQ((*contents)[1], 0u); // b is not registered
    // A module without contents still answers with an array, of size zero, and not with null.
    std::unique_ptr<QLMIdArray> basic(a->GetContents());
    EXPECT_EQ(basic->GetSize(), 0);
    EXPECT_FALSE(root->IsEmpty());
    EXPECT_TRUE(a->IsEmpty());

    EXPECT_EQ(root->GetImage(), 18);
    EXPECT_EQ(a->GetImage(), 2);
    EXPECT_EQ(a->GetPropertiesTitle(), CString("Module properties"));
    EXPECT_EQ(a->GetVisibility(), 1);
    // IsA also accepts the names of base classes, while GetClassName gives only the object's own
    // class.
    EXPECT_TRUE(b->IsA("QLMModule"));
    EXPECT_TRUE(b->IsA("QLMDiagramEntity"));
    EXPECT_EQ(b->GetClassName(), CString("QLMComposedModule"));

    // The "//none" line stands in for two empty lists and goes once there is an entry. System
    // includes come first in angle brackets, then user includes in quotes.
    EXPECT_EQ(a->GetUserIncludesText(), CString("\n//User requested files\n//none\n"));
    a->GetSystemIncludes().Add("vector");
    a->GetUserIncludes().Add("Point.h");
    EXPECT_EQ(a->GetUserIncludesText(),
              CString("\n//User requested files\n#include <vector>\n#include \"Point.h\"\n"));

    // Removing a module from the root only detaches it; freeing is a separate step, done
    // afterwards so that the root never lists a freed module.
    root->RemoveSubModule(a);
    root->RemoveSubModule(b);
    GarbageCollector::GetInstance()->Free(a);
    GarbageCollector::GetInstance()->Free(b);
    EXPECT_TRUE(root->IsEmpty());
}

TEST_F(ModuleTest, DiagramEntitiesRegisterOnceOnFirstRequest)
{
    QLMProject* project = MakeCurrentProject();
    auto* root = new QLMComposedModule("MainModule", "", project);
    project->SetRootModule(root);
    auto* basic = static_cast<QLMBasicModule*>(root->CreateSubModule(0));

    EXPECT_EQ(root->GetModuleDiagram()->GetOwner(), root);
    EXPECT_EQ(root->GetModuleDiagram()->GetName(), CString("Module diagram"));
    // The class diagram has no owner until it is registered, unlike the module diagram, which has
    // one from the start.
    EXPECT_EQ(basic->GetClassDiagram()->GetOwner(), nullptr);
    EXPECT_EQ(basic->GetClassDiagram()->GetName(), CString("Class diagram"));
    EXPECT_EQ(basic->GetClassDiagram()->GetImage(), 30);
    EXPECT_EQ(root->GetModuleDiagram()->GetImage(), 31);

    const QLMKERNELID moduleDiagram = root->RegisterDiagramEntity();
    EXPECT_NE(moduleDiagram, 0u);
    EXPECT_EQ(root->RegisterDiagramEntity(), moduleDiagram);
    const QLMKERNELID classDiagram = basic->RegisterDiagramEntity();
    EXPECT_EQ(basic->GetClassDiagram()->GetOwner(), basic);
    EXPECT_EQ(basic->RegisterDiagramEntity(), classDiagram);
    EXPECT_EQ(project->GetEntity(classDiagram), basic->GetClassDiagram());
    // The four requests above may add only two entries; a repeated request that registered its
    // diagram again would raise this count.
    EXPECT_EQ(project->GetIdList().GetSize(), 3);

    // Unregistering has to clear both sides: the diagram's own identifier and the project's entry
    // for it.
    basic->GetClassDiagram()->UnregisterDiagramEntity();
    EXPECT_EQ(basic->GetClassDiagram()->GetId(), 0u);
    EXPECT_EQ(project->GetEntity(classDiagram), nullptr);

    // A diagram that a file gave another entity's identifier leaves that
    // entity registered when it goes.
    project->RegisterEntity(basic);
    basic->GetClassDiagram()->SetId(basic->GetId());
    basic->GetClassDiagram()->UnregisterDiagramEntity();
    EXPECT_EQ(basic->GetClassDiagram()->GetId(), 0u);
    // Removal must check which object is registered, not just the number: dropping whatever stands
    // under the shared identifier would lose basic here.
    EXPECT_EQ(project->GetEntity(basic->GetId()), basic);
}

} // namespace

namespace
{

TEST_F(ModuleTest, QualifiedNamesStartWithTheProject)
{
    QLMProject* project = MakeCurrentProject("Shop");
    auto* root = new QLMComposedModule("MainModule", "", project);
    project->SetRootModule(root);
    // A sub-module created through the project lands under the root module, which is why
    // MainModule appears in the qualified name.
    QLMModule* sales = project->CreateSubModule(0);
    sales->SetName("Sales");
    EXPECT_EQ(GetQualifiedName(sales), CString("Shop::MainModule::Sales"));
    EXPECT_EQ(GetQualifiedName(project), CString("Shop"));
    EXPECT_EQ(GetQualifiedName(nullptr), CString(""));
}

} // namespace

namespace
{

// An entity part as a file of the given object schema holds it.
void EntityPart(Bytes& b, unsigned schema, const char* name, QLMKERNELID id, bool ownerIsFirstObject)
{
    b.str(name).str("");
    // The archive numbers classes and objects in one sequence and enters an object before reading
    // its fields, so the diagram can refer back to the module still being read.
    if (ownerIsFirstObject)
        b.u16(2); // the module itself (class item 1, object item 2)
    else
        b.null();
    b.u32(id).u32(0).u32(1).u32(1);
    // The text field exists from schema 16 and the stereotype from schema 22. Writing either for
    // an older schema would shift every field after it.
    if (schema > 15)
        b.str("");
    if (schema > 21)
        b.null();
    b.u32(0);
}

// Each condition names the first schema that holds the field, so the order and thresholds here
// must match the reader's. Schema 1 ends after six list counts, schema 37 after eight.
Bytes BasicModuleBytes(unsigned schema)
{
    Bytes b;
    b.newClass(schema, "QLMBasicModule");
    EntityPart(b, schema, "Shapes", 7, false);
    b.u32(0);                    // relations
    // Visibility 0 differs from the 1 of a newly created module, so the check after loading shows
    // that the value came from the bytes.
    b.u32(0).str("CodeGen/S.h"); // visibility, header path
    if (schema >= 4)
        b.null(); // use-case model
    if (schema >= 14)
        b.u16(1).str("vector").u16(1).str("Point.h");
    b.u32(0); // object scenarios
    if (schema >= 17)
        EntityPart(b, schema, "Class diagram", 8, true);
    // These are the empty counts of dummy types, standard types, classes, instantiated classes,
    // type relations and constraints.
    for (int list = 0; list < 6; ++list)
        b.u32(0);
    if (schema >= 2)
        b.u32(0); // association classes
    if (schema >= 3)
        b.u32(0); // application-framework classes
    return b;
}

TEST_F(ModuleTest, ModuleArchivesReadTheFieldsOfTheirSchema)
{
    // The values stand on both sides of each format change: 13 to 14 adds the includes, 14 to 16
    // the text, 16 to 17 the class diagram and 17 to 22 the stereotype.
    for (unsigned schema : {1u, 2u, 3u, 4u, 13u, 14u, 16u, 17u, 22u, 37u})
    {
        QLMBasicModule* module = nullptr;
        const bool usedUp = LoadFrom(
            BasicModuleBytes(schema).data, [&](CArchive& ar)
            { module = static_cast<QLMBasicModule*>(ar.ReadObject(RUNTIME_CLASS(QLMBasicModule))); });
        ASSERT_NE(module, nullptr) << schema;
        // Leftover bytes would reveal a trailing field that the reader skipped, which the value
        // checks below could miss.
        EXPECT_TRUE(usedUp) << "schema " << schema;
        EXPECT_EQ(module->GetName(), CString("Shapes"));
        EXPECT_EQ(module->GetVisibility(), 0);
        EXPECT_EQ(module->GetHeaderPath(), CString("CodeGen/S.h"));
        EXPECT_EQ(module->GetUseCaseModule(), nullptr);
        EXPECT_EQ(module->GetSystemIncludes().GetSize(), schema >= 14 ? 1 : 0) << schema;
        EXPECT_EQ(module->GetUserIncludes().GetSize(), schema >= 14 ? 1 : 0) << schema;
        // Before schema 17 the file holds no class diagram, yet the module still has one, with its
        // usual name, identifier 0 and no owner.
        EXPECT_EQ(module->GetClassDiagram()->GetId(), schema >= 17 ? 8u : 0u) << schema;
        EXPECT_EQ(module->GetClassDiagram()->GetName(), CString("Class diagram"));
        EXPECT_EQ(module->GetClassDiagram()->GetOwner(), schema >= 17 ? module : nullptr) << schema;
        delete module;
    }
    // The header path went to the files tree each time.
    EXPECT_EQ(application.headerFiles.size(), 10u);
    kernel->ClearLoadedEntities(); // the class diagrams read with an identifier
}

// The cause of the archive exception that reading a basic module from the bytes raises; -1 for none.
int ReadBasicModuleFailure(const std::vector<BYTE>& bytes)
{
    try
    {
        LoadFrom(bytes, [&](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(QLMBasicModule)); });
    }
    catch (CArchiveException& e)
    {
        // Only archive exceptions turn into a return value; an exception of another type escapes
        // and fails the calling test.
        return e.m_cause;
    }
    return -1;
}

TEST_F(ModuleTest, ModuleArchivesRefuseElementsOfClassesNotInTheProgram)
{
    Bytes b = BasicModuleBytes(37);
    // The application-framework classes count (the last list) says one.
    b.data[b.data.size() - 4] = 1;
    // The count is little-endian, so setting its lowest byte makes it 1, and the bytes end right
    // there. The cause badClass instead of endOfFile shows that the refusal comes before an
    // element is read.
    EXPECT_EQ(ReadBasicModuleFailure(b.data), CArchiveException::badClass);
}

} // namespace

namespace
{

TEST_F(ModuleTest, ReleaseContentsNeedsAnEmptyModuleAndDeletesItsRelations)
{
    QLMComposedModule parent("P");
    QLMModule* busy = parent.CreateSubModule(1);
    static_cast<QLMComposedModule*>(busy)->CreateSubModule(0);
    // The nested sub-module makes busy non-empty, so the release is refused with 0.
    EXPECT_EQ(busy->ReleaseContents(), 0);

    struct Use : QLMRelation
    {
        using QLMRelation::QLMRelation;
        BOOL Delete() override
        {
            ++deletes;
            // The relation unhooks itself while ReleaseContents is at work, so the list shrinks
            // under it. Stepping through the live list by index would skip the entry that moves up
            // into the freed slot.
            GetSource()->RemoveRelation(this);
            return TRUE;
        }
        int deletes = 0;
    };
    QLMModule* empty = parent.CreateSubModule(0);
    // The relations live on the stack, so Delete may only detach them and must not free them.
    Use a("a"), b("b");
    QLMRelation stays("stays");
    for (QLMRelation* r : std::initializer_list<QLMRelation*>{&a, &stays, &b})
    {
        r->SetSource(empty);
        empty->AddRelation(r);
    }
    EXPECT_EQ(empty->ReleaseContents(), 1);
    EXPECT_EQ(a.deletes, 1);
    EXPECT_EQ(b.deletes, 1);
    EXPECT_EQ(empty->GetRelations().GetSize(), 0);
}

} // namespace

// An object of any class a file may name; counts the live ones.
class ProbeObject : public CObject
{
    DECLARE_SERIAL(ProbeObject)
public:
    ProbeObject() { ++live; }
    ~ProbeObject() override { --live; }
    // It reads nothing, so the class record needs no field bytes after it.
    void Serialize(CArchive&) override {}
    static int live;
};
int ProbeObject::live = 0;
IMPLEMENT_SERIAL(ProbeObject, CObject, 1)

namespace
{

TEST_F(ModuleTest, SlotsForClassesNotInTheProgramMakeNoObjectOfTheStoredClass)
{
    // Registration lets the archive find the class by name. Without it the read could fail just
    // because the name is unknown, and the test would not show that a known but wrong class is
    // refused.
    AfxRegisterClasses({RUNTIME_CLASS(ProbeObject)});
    // The use-case model of a basic module names another class.
    Bytes b;
    b.newClass(37, "QLMBasicModule");
    EntityPart(b, 37, "Shapes", 7, false);
    b.u32(0);                     // relations
    b.u32(1).str("");             // visibility, header path
    // The schema equals the one in IMPLEMENT_SERIAL, so a version mismatch cannot be what stops
    // the read.
    b.newClass(1, "ProbeObject"); // use-case model
    // The zero bytes keep a reader that gets past the slot from running straight into the end of
    // the file.
    b.data.resize(b.data.size() + 64, 0);
    EXPECT_EQ(ReadBasicModuleFailure(b.data), CArchiveException::badClass);
    EXPECT_EQ(ProbeObject::live, 0); // nothing made that nobody frees
}

} // namespace
