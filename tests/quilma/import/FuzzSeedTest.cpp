// The fuzz target's seeds are browse files written by the library from the
// trees below; this test keeps them equal (QLM_WRITE_SEEDS=1 rewrites them).

#include "ImportTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include "tests/TestPaths.h"

namespace
{
std::string Written(VxlNode& node, const std::string& path)
{
    // Raw bytes are compared later, so the file is read back in binary through an unformatted
    // iterator that keeps whitespace. Removing it afterwards leaves the scratch path free for the
    // next tree.
    node.WriteFile(path.c_str());
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(path);
    return bytes;
}

TEST(FuzzSeedTest, SeedsAreTheLibrarysFilesOfTheseTrees)
{
    ResetNodeRegistry();
    RegisterPrivNodes();
    const std::string corpus = QlmSourceDir() + "/tests/quilma/import/fuzz-corpus/";
    const std::string scratch = std::filesystem::temp_directory_path() / "import-seed.vxl";
    // Keyed by the file name inside the corpus folder, which also labels a failed comparison.
    std::map<std::string, std::string> seeds;
    {
        VxlNameSpace tree;
        tree.SetString(tree.m_name, "shop");
        VxlNode* foo = build::Class(&tree, "CFoo", "class CFoo : public CBase, private CUtil<int>", "Net",
                                    "/src/foo.h", "A foo.");
        build::Attribute(foo, "m_count", "int m_count", 1);
        build::Attribute(foo, "m_pItem", "CItem *m_pItem");
        build::Attribute(foo, "m_items", "CArray<CItem, CItem &> m_items");
        build::Attribute(foo, "m_list", "CList<CItem *, CItem *> m_list[4]");
        // The comma inside CMap<int, char> belongs to a template list: this constructor has two
        // parameters, not three. The numbers after the declaration are the access, then the first
        // and last position of the body.
        build::Method(foo, "CFoo", "CFoo(int n, CMap<int, char> m)", 0, "/src/foo.cpp", 2, 9);
        build::Method(foo, "~CFoo", "~CFoo()", 0, "/src/foo.cpp", 1, 5);
        build::Method(foo, "Bar", "virtual void Bar(int, char *) const", 2, "/src/foo.cpp", 0, 12);
        build::Attribute(build::Class(&tree, "Pair<K,V>", "struct Pair<K,V>", "Net"), "first", "K first");
        seeds["classes.vxl"] = Written(tree, scratch);
    }
    {
        VxlNameSpace tree;
        tree.SetString(tree.m_name, "odd");
        // "X<Y<Z> m" opens two template lists and closes one, so this seed holds an unbalanced
        // type text.
        build::Attribute(build::Class(&tree, "CDeep", "CDeep : public A<B<C<D<E>>>>", ""), "m", "X<Y<Z> m");
        build::Method(build::Class(&tree, "String", "String", "my-mod"), "F", "int F");
        seeds["odd.vxl"] = Written(tree, scratch);
    }
    // Only the variable's presence counts, so even an empty value turns writing on.
    const bool write = std::getenv("QLM_WRITE_SEEDS") != nullptr;
    for (const auto& [name, bytes] : seeds)
    {
        if (write)
        {
            // The stream closes at the end of this block, which flushes the bytes before the same
            // file is opened for reading below.
            std::ofstream out(corpus + name, std::ios::binary);
            out << bytes;
        }
        std::ifstream in(corpus + name, std::ios::binary);
        const std::string stored((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(stored, bytes) << name;
    }
    ResetNodeRegistry();
}
} // namespace
