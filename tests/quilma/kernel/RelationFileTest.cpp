// Relations in archives: an association with a qualified role written by
// hand, read and written again byte for byte; older schemas; wrong classes;
// and a project of related classes in two modules that stores, loads and
// stores again unchanged.

#include "ModelTestSupport.h"

#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMAssociationConstraint.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMRole.h"

namespace
{

// The parts of an entity of the given schema (fields added later are left out).
Bytes& Entity(Bytes& b, unsigned /*schema*/, const char* name, unsigned ownerTag, bool ownerFollows = false)
{
    b.str(name).str("");
    if (!ownerFollows)
        b.u16(ownerTag);
    return b;
}

Bytes& EntityTail(Bytes& b, unsigned schema)
{
    b.u32(0).u32(0).u32(1).u32(1); // id, library, properties, diagram
    if (schema >= 16)
        b.str("");
    if (schema >= 22)
        b.null();
    return b.u32(0); // children
}

Bytes& Info(Bytes& b, unsigned schema, const char* expression = "")
{
    b.str(expression);
    if (schema >= 30)
        b.u16(0);
    if (schema >= 33)
        b.str("");
    return b;
}

Bytes& UntypedProperty(Bytes& b, unsigned schema)
{
    b.null().u16(0).u16(0).u16(0);
    if (schema >= 8)
        b.str("");
    return b;
}

// The role's fields after its parameters.
Bytes& RoleTail(Bytes& b, unsigned schema, unsigned navigable, unsigned qualified)
{
    b.u32(0).u32(0); // access, visibility
    if (schema >= 19)
        Info(b, 37); // body (the member reads it whole)
    Info(b, schema, "1");
    b.u32(0);                                        // visibility again
    b.u32(0).u32(0).u32(qualified).u32(navigable);   // ordering, aggregation, qualified, navigable
    return b.null();                                 // role class
}

// An association "A" without ends whose server role has the qualifier "key":
// the qualifier's owner reference writes a standalone copy of the role.
Bytes AssociationBytes(unsigned schema = 37)
{
    Bytes b;
    b.newClass(schema, "QLMAssociation"); // class 1, object 2
    EntityTail(Entity(b, schema, "A", 0), schema);
    b.u32(0).null().null(); // relations, source, target
    if (schema >= 3)
        b.u32(0); // bindings
    Info(b, schema);

    EntityTail(Entity(b, schema, "server", 2), schema);
    UntypedProperty(b, schema);
    b.u32(1).newClass(37, "QLMParameter"); // class 3, object 4
    Entity(b, 37, "key", 0, true);
    b.newClass(37, "QLMRole"); // class 5, object 6: the copy
    EntityTail(Entity(b, 37, "server", 2), 37);
    UntypedProperty(b, 37);
    b.u32(1).u16(4); // its parameter: the qualifier
    RoleTail(b, 37, 1, 1);
    EntityTail(b, 37);
    UntypedProperty(b, 37);
    Info(b, 37); // default value
    RoleTail(b, schema, 1, 1);

    EntityTail(Entity(b, schema, "client", 2), schema);
    UntypedProperty(b, schema);
    b.u32(0);
    RoleTail(b, schema, 0, 0);

    b.u32(0).null(); // derived, association class
    if (schema >= 2)
        b.str("::path.");
    if (schema >= 26)
        b.null().str(""); // translated attribute, declaration
    return b;
}

QLMAssociation* MadeAssociation()
{
    auto* association = new QLMAssociation("A", "", nullptr);
    QLMRole* server = association->GetServerRole();
    server->SetQualified(1);
    server->AddParameter(new QLMParameter("key", "", server));
    association->SetPathCode("::path.");
    return association;
}

class RelationFileTest : public ModelTest
{
protected:
    QLMAssociation* Read(const std::vector<BYTE>& bytes, bool* usedUp = nullptr)
    {
        QLMAssociation* read = nullptr;
        const bool empty = LoadFrom(
            bytes, [&](CArchive& ar)
            { read = static_cast<QLMAssociation*>(ar.ReadObject(RUNTIME_CLASS(QLMAssociation))); });
        if (usedUp != nullptr)
            *usedUp = empty;
        QLMRole::FreeReadCopies();
        return read;
    }
    std::vector<BYTE> Write(CObject* object)
    {
        return StoreWith([&](CArchive& ar) { ar.WriteObject(object); });
    }
};

TEST_F(RelationFileTest, AQualifiedAssociationWritesTheHandMadeBytes)
{
    QLMAssociation* association = MadeAssociation();
    EXPECT_EQ(Write(association), AssociationBytes().data);
    GarbageCollector::GetInstance()->Free(association);
}

TEST_F(RelationFileTest, TheHandMadeBytesReadBackAndWriteAgain)
{
    const std::vector<BYTE> bytes = AssociationBytes().data;
    bool usedUp = false;
    QLMAssociation* read = Read(bytes, &usedUp);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(usedUp);
    QLMRole* server = read->GetServerRole();
    ASSERT_EQ(server->GetParameters().GetSize(), 1);
    // The qualifier belongs to the embedded role; the copy is gone.
    EXPECT_EQ(server->GetParameters()[0]->GetOwner(), server);
    EXPECT_EQ(server->IsQualified(), 1);
    EXPECT_EQ(read->GetClientRole()->IsNavigable(), 0);
    EXPECT_EQ(read->GetPathCode(), CString("::path."));
    EXPECT_EQ(Write(read), bytes);
}

TEST_F(RelationFileTest, OlderSchemasReadOnlyTheirFields)
{
    struct Row
    {
        unsigned schema;
        const char* pathCode;
    };
    for (const Row& row : {Row{1, ""}, Row{2, "::path."}, Row{3, "::path."}, Row{25, "::path."}, Row{26, "::path."}})
    {
        bool usedUp = false;
        QLMAssociation* read = nullptr;
        try
        {
            read = Read(AssociationBytes(row.schema).data, &usedUp);
        }
        catch (CException&)
        {
            ADD_FAILURE() << "schema " << row.schema;
            continue;
        }
        ASSERT_NE(read, nullptr) << row.schema;
        EXPECT_TRUE(usedUp) << row.schema;
        EXPECT_EQ(read->GetPathCode(), CString(row.pathCode)) << row.schema;
        EXPECT_EQ(read->GetBindings().GetCount(), 0) << row.schema;
        EXPECT_EQ(read->GetTranslatedAttribute(), nullptr) << row.schema;
    }
}

TEST_F(RelationFileTest, ReferencesOfTheWrongClassFail)
{
    // A binding that names an association where a formal argument stands.
    Bytes b;
    b.newClass(37, "QLMInheritance");
    EntityTail(Entity(b, 37, "I", 0), 37);
    b.u32(0).null().null();
    b.u32(1).u16(2).null(); // key: the inheritance itself
    b.u32(0);
    EXPECT_THROW(LoadFrom(b.data, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(QLMInheritance)); }),
                 CArchiveException);

    // An association class whose association is a class record of another kind.
    Bytes c;
    c.newClass(37, "QLMAssociationClass");
    EntityTail(Entity(c, 37, "AC1", 0), 37);
    c.u32(0).u16(2).null();
    EXPECT_THROW(LoadFrom(c.data, [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(QLMAssociationClass)); }),
                 CArchiveException);
}

TEST_F(RelationFileTest, AProjectOfRelatedClassesStoresLoadsAndStoresAgain)
{
    ResetAssociationClassNames();
    NewProject();
    AddBasicTypes();
    const QLMKERNELID m1 = kernel->AddTopModule(0);
    const QLMKERNELID m2 = kernel->AddTopModule(0);
    const QLMKERNELID car = kernel->AddClass(m1, 0, "Car");
    const QLMKERNELID wheel = kernel->AddClass(m1, 0, "Wheel");
    const QLMKERNELID vehicle = kernel->AddClass(m2, 0, "Vehicle");
    const QLMKERNELID link = kernel->AddClass(m1, 0, "Link");
    const QLMIdTuple inheritance = kernel->AddInheritance(car, vehicle);
    const QLMIdTuple wheels = kernel->AddAssociation(car, wheel);
    const QLMIdTuple owners = kernel->AddAssociation(wheel, car);
    auto* association = Get<QLMAssociation>(wheels.first);
    association->GetServerRole()->AddParameter(new QLMParameter("index", "", association->GetServerRole()));
    association->GetServerRole()->SetQualified(1);
    kernel->CreateAssociationClass(association, Get<QLMSimpleClass>(link), Get<QLMBasicModule>(m1));
    const QLMKERNELID constraint = kernel->AddAssociationConstraint(wheels.first, owners.first);
    ASSERT_NE(inheritance.second, 0u);
    ASSERT_NE(constraint, 0u);

    const std::vector<BYTE> first = Store();
    CheckSeed("relations.prj", first);
    ASSERT_TRUE(Load(first));
    EXPECT_EQ(Store(), first);

    auto* read = Get<QLMAssociation>(wheels.first);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetSource(), Get<QLMClass>(car));
    EXPECT_EQ(read->GetAssociationClass(), Get<QLMSimpleClass>(link));
    EXPECT_EQ(Get<QLMSimpleClass>(link)->GetOwnedAssociation(), read);
    ASSERT_EQ(read->GetServerRole()->GetParameters().GetSize(), 1);
    EXPECT_EQ(read->GetServerRole()->GetParameters()[0]->GetOwner(), read->GetServerRole());
    EXPECT_EQ(read->GetServerRole()->GetRoleClass(), Get<QLMClass>(car));
    EXPECT_NE(Get<QLMInheritance>(inheritance.first), nullptr);
    EXPECT_NE(Get<QLMModuleUse>(inheritance.second), nullptr);
    EXPECT_NE(Get<QLMAssociationConstraint>(constraint), nullptr);
    EXPECT_EQ(Get<QLMModule>(m1)->FindUseOf(Get<QLMModule>(m2)), Get<QLMRelation>(inheritance.second));
    std::unique_ptr<QLMInheritableTypeArray> ancestors(Get<QLMClass>(car)->GetSelfAndAncestors());
    EXPECT_EQ(ancestors->GetSize(), 3);
}

} // namespace
