// Projects whose objects nest deeper than an archive's default bound: a
// legal one (a long generalisation chain) stores and loads; a hostile file
// nesting past the project reader's bound is refused and leaves nothing.
#include "ModelTestSupport.h"

#include "quilma/kernel/DeepArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMProject.h"

#include <gtest/gtest.h>

namespace
{

class DeepProjectTest : public ModelTest
{
};

// An object reference by index, in its short or long form.
void Ref(Bytes& b, std::uint32_t index)
{
    if (index < 0x7FFF)
        b.u16(index);
    else
        b.u16(0x7FFF).u32(index);
}

// A project whose root module holds a composed module, which holds another,
// levels deep; the file ends inside the deepest one.
std::vector<BYTE> NestedModulesFile(std::uint32_t levels)
{
    Bytes b;
    b.str("0.9.2.8");
    b.newClass(37, "QLMProject"); // class 1, object 2
    b.str("Deep").str("").null().u32(2).u32(0).u32(1).u32(1).str("").null().u32(0);
    b.u32(0).u32(0); // dummy types, project libraries
    for (std::uint32_t k = 0; k <= levels; ++k)
    {
        const std::uint32_t self = 4 + k; // the root is object 4, each module the next
        if (k == 0)
            b.newClass(37, "QLMComposedModule"); // class 3
        else
            b.u16(0x8003);
        b.str("M").str("");
        Ref(b, self - (k == 0 ? 2 : 1));
        b.u32(3 + 2 * k).u32(0).u32(1).u32(1).str("").null().u32(0);
        b.u32(0);                              // relations
        b.u32(1).str("").null().u16(0).u16(0); // visibility, header, use cases, includes
        b.u32(0);                              // object scenarios
        b.str("Module diagram").str("");
        Ref(b, self);
        b.u32(4 + 2 * k).u32(0).u32(1).u32(1).str("").null().u32(0);
        b.u32(1); // one sub-module
    }
    return b.data;
}

} // namespace

TEST_F(DeepProjectTest, AChainNestingBeyondTheDefaultBoundStoresAndLoads)
{
    // Each class derives from the next, and each is written inside its
    // subclass's generalisation: the chain nests over 1000 objects deep.
    NewProject();
    AddBasicTypes();
    const QLMKERNELID module = kernel->AddTopModule(0);
    constexpr int n = 600;
    std::vector<QLMKERNELID> classes;
    for (int i = 0; i < n; ++i)
        classes.push_back(kernel->AddClass(module, 0, CString(("C" + std::to_string(i)).c_str())));
    for (int i = n - 2; i >= 0; --i)
        ASSERT_NE(kernel->AddInheritance(classes[i], classes[i + 1]).first, 0u) << i;

    int cause = CArchiveException::none;
    try
    {
        StoreWith([&](CArchive& ar) { ar.WriteObject(Project()); });
    }
    catch (const CArchiveException& e)
    {
        cause = e.m_cause;
    }
    EXPECT_EQ(cause, CArchiveException::genericException) << "the chain should nest beyond the default bound";

    const std::vector<BYTE> first = Store();
    ASSERT_TRUE(Load(first));
    ASSERT_NE(Project(), nullptr);
    auto* last = Get<QLMClass>(classes.back());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetName(), CString(("C" + std::to_string(n - 1)).c_str()));
    EXPECT_EQ(Store(), first);
}

TEST_F(DeepProjectTest, AFileNestingPastTheBoundIsRefusedAndLeavesNothing)
{
    struct Case
    {
        std::uint32_t levels;
        int cause;
    };
    const Case cases[] = {
        {2000, CArchiveException::endOfFile},                            // past the default bound: read to the end
        {DeepArchive::kMaxObjectDepth, CArchiveException::genericException}, // past the project bound
    };
    for (const Case& c : cases)
    {
        const std::size_t owned = GarbageCollector::GetInstance()->GetOwnedCount();
        int cause = CArchiveException::none;
        try
        {
            Load(NestedModulesFile(c.levels));
        }
        catch (const CArchiveException& e)
        {
            cause = e.m_cause;
        }
        EXPECT_EQ(cause, c.cause) << c.levels;
        EXPECT_EQ(kernel->GetProject(), nullptr);
        EXPECT_EQ(GarbageCollector::GetInstance()->GetOwnedCount(), owned);
        EXPECT_EQ(kernel->GetLoadedEntities().GetCount(), 0);
        EXPECT_EQ(QLMProject::GetReadNesting(), 0);
    }
    // The next load works.
    BuildShop();
    const std::vector<BYTE> shop = Store();
    EXPECT_TRUE(Load(shop));
    EXPECT_EQ(Store(), shop);
}
