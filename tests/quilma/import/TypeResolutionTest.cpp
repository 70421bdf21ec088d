// The resolution of type texts: the type map, the entity index, placeholder
// classes in "ReferredClasses" and the names of placeholder arguments.

#include "ImportTestSupport.h"

namespace
{
// Opens an import before each test and keeps its context as a member, so that all calls of one
// test share the same type map, entity index and set of touched modules.
class TypeResolutionTest : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // A fatal failure here makes the framework skip the test body, which would otherwise run
        // on a context that never began.
        ASSERT_TRUE(BeginImport(context));
    }
    std::string NameOf(QLMKERNELID id) { return kernel->GetName(id).GetString(); }
    // Gives "-" for an unknown id as well as for an entity without an owner, so both show up as a
    // mismatch.
    std::string OwnerOf(QLMKERNELID id)
    {
        QLMProjectEntity* entity = kernel->GetEntity(id);
        return entity && entity->GetOwner() ? entity->GetOwner()->GetName().GetString() : "-";
    }
    ImportContext context;
};

TEST_F(TypeResolutionTest, FindOrCreateTypeMapsCutsAndMakesPlaceholdersOnce)
{
    struct Row
    {
        const char* text;
        const char* name;
        const char* owner;
    };
    // Case matters: "Long" is not the built-in long and becomes a placeholder class, while the
    // platform names DWORD and CString map to standard types.
    for (const Row& row : {Row{"unsigned int", "Integer", "BasicTypes"}, Row{"DWORD", "Integer", "BasicTypes"},
                           Row{"CString", "String", "BasicTypes"}, Row{"Long", "Long", "ReferredClasses"},
                           Row{"CItem", "CItem", "ReferredClasses"}, Row{"", "Undefined", "BasicTypes"},
                           // Spellings no class stands for: the type behind them, a standard
                           // type, or "Undefined".
                           Row{"char*", "Char", "BasicTypes"}, Row{"CItem[4]", "CItem", "ReferredClasses"},
                           Row{"size_t", "Integer", "BasicTypes"}, Row{"auto", "Undefined", "BasicTypes"},
                           Row{"decltype(m_x)", "Undefined", "BasicTypes"}})
    {
        SCOPED_TRACE(row.text);
        const QLMKERNELID id = FindOrCreateType(context, row.text, 0);
        EXPECT_EQ(NameOf(id), row.name);
        EXPECT_EQ(OwnerOf(id), row.owner);
        EXPECT_EQ(FindOrCreateType(context, row.text, 0), id); // found again through the index
    }
    EXPECT_TRUE(context.touched.empty()); // only the member resolution marks the module
}

TEST_F(TypeResolutionTest, MemberTypesMarkReferredClassesOnlyForPlaceholders)
{
    const QLMKERNELID shop = kernel->AddTopModule(0);
    const QLMKERNELID cls = kernel->AddClass(shop, 0, "COwner");
    // A standard type already exists in the project, so resolving it must leave the set of touched
    // modules empty.
    EXPECT_EQ(ResolveMemberType(context, "int", cls)->GetName(), "Integer");
    EXPECT_TRUE(context.touched.empty());
    QLMProjectEntity* made = ResolveMemberType(context, "CNew", cls);
    ASSERT_NE(made, nullptr);
    // The unknown class is owned by the placeholder module, not by the module of the class whose
    // member uses it.
    EXPECT_EQ(made->GetOwner()->GetId(), context.referred);
    EXPECT_EQ(context.touched, std::set<QLMKERNELID>{context.referred});
}

TEST_F(TypeResolutionTest, UnknownArgumentNamesSkipTheModulesTypes)
{
    EXPECT_EQ(NewUnknownArgumentName(context), "Unknown1");
    FindOrCreateType(context, "Unknown1", 0);
    FindOrCreateType(context, "Unknown3", 0);
    // With 1 and 3 taken the gap at 2 is used, not the number after the highest. Once 2 is taken
    // as well, the search passes 3 and gives 4.
    EXPECT_EQ(NewUnknownArgumentName(context), "Unknown2");
    FindOrCreateType(context, "Unknown2", 0);
    EXPECT_EQ(NewUnknownArgumentName(context), "Unknown4");
}

TEST_F(TypeResolutionTest, QualifiedAndDecoratedTextsResolveByTheirLastPlainName)
{
    const QLMKERNELID shop = kernel->AddTopModule(0);
    const QLMKERNELID cls = kernel->AddClass(shop, 0, "COwner");
    VxlNode root;
    VxlNode* node = build::Class(&root, "COwner", "COwner : public ::testing::Test, NS::CBase");
    build::Attribute(node, "m_p", "NS::CItem * m_p");
    build::Method(node, "Get", "std::string Get(const NS::CItem & item)");
    // Members and bases are imported directly into the existing class, without a run over the
    // whole tree, so the index can be inspected through the fixture's context.
    ImportClassMembers(context, node, cls, shop);
    ImportBaseClasses(context, node, cls, shop);
    // Test and CBase come from the bases, CItem from both the attribute and the parameter, and
    // String from the return type std::string.
    for (const char* name : {"Test", "CBase", "CItem", "String"})
        EXPECT_NE(context.index.FindByName(name), nullptr) << name;
    // Neither the full spellings nor the qualifiers alone may leave an entry, or the same class
    // would exist under several names.
    for (const char* name : {"::testing::Test", "testing", "NS::CBase", "CItem*", "NS", "std::string", "string"})
        EXPECT_EQ(context.index.FindByName(name), nullptr) << name;
}
} // namespace
