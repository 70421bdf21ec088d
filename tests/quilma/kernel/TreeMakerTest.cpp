// The project tree: items in the browser's order, hidden subtrees, library roots.

#include "KernelTestSupport.h"

#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/TreeMakerVisitor.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace
{

// Builds a fresh project named P for each test and fills it through Add, then walks it with a
// visitor and compares what the visitor produced with a literal list. The tree tests read the
// items back as slash-separated paths, so one comparison checks nesting and order together. The
// same fixture serves the code-file walk, which records file names instead of tree items.
class TreeMakerTest : public KernelTest
{
protected:
    // The base fixture goes first because the kernel used here belongs to it. The root module
    // comes with the new project and is not made by the tests.
    void SetUp() override
    {
        KernelTest::SetUp();
        CStringArray arguments;
        arguments.Add("new");
        arguments.Add("P");
        kernel->NewProject(arguments);
        project = kernel->GetProject();
        root = project->GetRootModule();
    }
    // Passing 1 for composed gives a module that can hold others, and 0 a plain one. The result is
    // typed as the common base, so a caller that wants to add below it casts, and that unchecked
    // cast is valid only after passing 1. The name is set before the module is registered with the
    // project.
    QLMModule* Add(QLMComposedModule* parent, int composed, const char* name)
    {
        QLMModule* module = parent->CreateSubModule(composed);
        module->SetName(name);
        project->RegisterEntity(module);
        return module;
    }
    QLMProject* project = nullptr;
    QLMComposedModule* root = nullptr;
};

TEST_F(TreeMakerTest, ItemsFollowTheBrowsersOrder)
{
    Add(root, 0, "Zeta");
    Add(root, 0, "Libraries"); // an earlier module of the name sorts with the others
    Add(root, 0, "alpha");
    auto* beta = static_cast<QLMComposedModule*>(Add(root, 1, "Beta"));
    Add(beta, 0, "Inner");
    Add(root, 1, "Libraries"); // the last of the name comes first
    Add(root, 0, "Alpha");

    TreeMakerVisitor maker(&tree, nullptr);
    EXPECT_TRUE(project->Accept(&maker));
    // Siblings sort by byte value, so Zeta (Z is 0x5A) precedes alpha (a is 0x61). Only the
    // composed Libraries, the last one added under that name, is lifted to the front; the plain
    // one stays between Beta and Zeta. A module's own diagram precedes its sub-modules, and
    // composed modules get a module diagram where plain ones get a class diagram.
    EXPECT_EQ(tree.Paths(), (std::vector<std::string>{
                                "P",
                                "P/MainModule",
                                "P/MainModule/Module diagram",
                                "P/MainModule/Libraries",
                                "P/MainModule/Libraries/Module diagram",
                                "P/MainModule/Alpha",
                                "P/MainModule/Alpha/Class diagram",
                                "P/MainModule/Beta",
                                "P/MainModule/Beta/Module diagram",
                                "P/MainModule/Beta/Inner",
                                "P/MainModule/Beta/Inner/Class diagram",
                                "P/MainModule/Libraries",
                                "P/MainModule/Libraries/Class diagram",
                                "P/MainModule/Zeta",
                                "P/MainModule/Zeta/Class diagram",
                                "P/MainModule/alpha",
                                "P/MainModule/alpha/Class diagram",
                            }));
    // The project goes first among its siblings, everything else last; the
    // data is the identifier and the images are the entity's.
    ASSERT_FALSE(tree.items.empty());
    EXPECT_TRUE(tree.items[0].first);
    EXPECT_EQ(tree.items[0].data, project->GetId());
    EXPECT_EQ(tree.items[0].image, 17);
    EXPECT_FALSE(tree.items[1].first);
    EXPECT_EQ(tree.items[1].data, root->GetId());
    EXPECT_EQ(tree.items[1].image, 18);
    EXPECT_EQ(tree.items[2].data, root->GetModuleDiagram()->GetId());
    EXPECT_EQ(tree.items[2].image, 31);
    // Index 5 is Alpha and index 6 its class diagram, counting from P at 0; adding a module that
    // sorts earlier would shift both.
    EXPECT_EQ(tree.items[5].image, 2);
    EXPECT_EQ(tree.items[6].image, 30);
    EXPECT_EQ(tree.items[6].data, 0u); // a class diagram nobody asked for has no identifier yet
    // After a walk from the top the project's item is the parent.
    EXPECT_EQ(maker.GetCurrentParent(), reinterpret_cast<QLMTreeItem>(1));
}

TEST_F(TreeMakerTest, AHiddenModuleHidesItsSubtree)
{
    auto* hidden = static_cast<QLMComposedModule*>(Add(root, 1, "Hidden"));
    Add(hidden, 0, "Visible");
    Add(root, 0, "Shown");
    // Hiding goes by name. Hidden sorts before Shown, so finding Shown in the result also proves
    // that a refused module does not end the walk over its siblings.
    application.hidden = {"Hidden"};
    TreeMakerVisitor maker(&tree, nullptr);
    project->Accept(&maker);
    EXPECT_EQ(tree.Paths(),
              (std::vector<std::string>{"P", "P/MainModule", "P/MainModule/Module diagram",
                                        "P/MainModule/Shown", "P/MainModule/Shown/Class diagram"}));
    // A walk started at the hidden module itself reports the refusal through its result.
    EXPECT_FALSE(hidden->Accept(&maker));

    // Emptied so that the check at the end sees only what the second walk inserts.
    tree.items.clear();
    application.hidden = {"P"};
    TreeMakerVisitor second(&tree, nullptr);
    // Only P is hidden now, yet MainModule gets no item either: refusing the project stops the
    // walk before its root module.
    EXPECT_FALSE(project->Accept(&second));
    EXPECT_TRUE(tree.items.empty());
}

TEST_F(TreeMakerTest, ALibrarysRootModuleHasNoItemOfItsOwn)
{
    auto* library = new QLMProject("Lib");
    auto* libRoot = new QLMComposedModule("MainModule", "", library);
    library->SetRootModule(libRoot);
    libRoot->SetLibraryFlag(TRUE);
    libRoot->CreateSubModule(0)->SetName("BasicTypes");
    // The walk below starts at the root module and not at the project, so the library's item is
    // inserted by hand and given to the visitor as the parent. BasicTypes then hangs directly
    // under Lib, with no MainModule level between them.
    QLMTreeItem libraryItem = tree.InsertItem(nullptr, "Lib", 0, 0, FALSE);
    TreeMakerVisitor maker(&tree, libraryItem);
    libRoot->Accept(&maker);
    // No module diagram either: the root is a library entity.
    EXPECT_EQ(tree.Paths(),
              (std::vector<std::string>{"Lib", "Lib/BasicTypes", "Lib/BasicTypes/Class diagram"}));
    GarbageCollector::GetInstance()->Free(library);
}

TEST_F(TreeMakerTest, ModuleDiagramsOfOldFilesAreLeftOut)
{
    // A composed module read at schema 16 or less shows no module diagram.
    Bytes b;
    // The stream is written field by field in the order the loader reads it. A value added or left
    // out here would shift everything after it.
    b.newClass(16, "QLMComposedModule");
    b.str("Old").str("").null().u32(0).u32(0).u32(1).u32(1).str("").u32(0); // no stereotype below 22
    b.u32(0);                                                               // relations
    b.u32(1).str("").null().u16(0).u16(0); // visibility, header, use cases, includes
    b.u32(0);                              // scenarios
    b.u32(0).u32(0);                       // sub-modules, uses (no diagram below 17)
    QLMComposedModule* old = nullptr;
    EXPECT_TRUE(LoadFrom(
        b.data, [&](CArchive& ar)
        { old = static_cast<QLMComposedModule*>(ar.ReadObject(RUNTIME_CLASS(QLMComposedModule))); }));
    ASSERT_NE(old, nullptr);
    // The loaded module still has a diagram object with the default name, but its identifier is 0.
    // The missing tree item below therefore does not come from a null diagram.
    EXPECT_EQ(old->GetModuleDiagram()->GetId(), 0u);
    EXPECT_EQ(old->GetModuleDiagram()->GetName(), CString("Module diagram"));
    TreeMakerVisitor maker(&tree, nullptr);
    old->Accept(&maker);
    EXPECT_EQ(tree.Paths(), (std::vector<std::string>{"Old"}));
    // The object read from the archive was never given to a project, so the test deletes it
    // itself.
    delete old;
}

TEST(SortIndicesByName, UpperCaseFirstAndEqualNamesKeepTheirOrder)
{
    CStringArray names;
    for (const char* n : {"b", "A", "a", "A", ""})
        names.Add(n);
    CArray<int, int> order;
    SortIndicesByName(names, order);
    std::vector<int> got;
    for (int i = 0; i < order.GetSize(); ++i)
        got.push_back(order[i]);
    // The result holds positions in the input, not names: the empty string at 4, the two A's at 1
    // and 3 in input order, then a at 2 and b at 0.
    EXPECT_EQ(got, (std::vector<int>{4, 1, 3, 2, 0}));
}

TEST(SortIndicesByName, ShortAndLongListsOrderAsAStableSortByBytes)
{
    // Lists up to and beyond the length where the way of sorting changes,
    // with many equal names: the order is a stable byte-wise sort's.
    std::mt19937 random(12);
    // With eight names, any list longer than eight must contain duplicates. The byte 0xC3 tests
    // unsigned comparison: that name must sort after "ab", whereas signed characters would put it
    // before "aa".
    const char* const pool[] = {"b", "A", "a", "", "ab", "B", "a\xC3", "aa"};
    // Starts at 0 so that the empty list is covered too.
    for (int n = 0; n <= 40; ++n)
    {
        for (int round = 0; round < 5; ++round)
        {
            CStringArray names;
            std::vector<std::string> plain;
            for (int i = 0; i < n; ++i)
            {
                const char* name = pool[random() % std::size(pool)];
                names.Add(name);
                plain.emplace_back(name);
            }
            std::vector<int> expected(std::size_t(n), 0);
            for (int i = 0; i < n; ++i)
                expected[std::size_t(i)] = i;
            // The comparison is strict, so equal names count as equivalent and stable_sort leaves
            // their indices ascending.
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                return std::strcmp(plain[std::size_t(a)].c_str(), plain[std::size_t(b)].c_str()) < 0;
            });
            CArray<int, int> order;
            SortIndicesByName(names, order);
            std::vector<int> got;
            for (int i = 0; i < order.GetSize(); ++i)
                got.push_back(order[i]);
            EXPECT_EQ(got, expected) << n;
        }
    }
}

} // namespace

#include "quilma/kernel/CodeFilesVisitor.h"

namespace
{

// Stands in for the project's file list. Headers are kept with the entity's name, so the test can
// tell which module reported an empty path; sources keep only the path.
class RecordingFiles : public IProjectFiles
{
public:
    void AddHeaderFile(const CString& fileName, QLMProjectEntity* entity) override
    {
        headers.push_back(std::string(fileName.GetString()) + "@" + entity->GetName().GetString());
    }
    void AddSourceFile(const CString& fileName, QLMProjectEntity*) override
    {
        sources.emplace_back(fileName.GetString());
    }
    std::vector<std::string> headers;
    std::vector<std::string> sources;
};

TEST_F(TreeMakerTest, CodeFilesSkipGarbageAndLibrariesWithEverythingBelow)
{
    root->SetHeaderPath("CodeGen/MainModule.h");
    auto* model = static_cast<QLMComposedModule*>(Add(root, 1, "Model"));
    model->SetHeaderPath("CodeGen/Model.h");
    Add(model, 0, "Shapes")->SetHeaderPath("CodeGen/Shapes.h");
    // No path is set, yet the module is still reported, with an empty file name: the expected
    // entry is "@NoHeaderYet".
    Add(model, 0, "NoHeaderYet");
    auto* librariesModule = static_cast<QLMComposedModule*>(Add(root, 1, "Libraries"));
    Add(librariesModule, 0, "Collector")->SetHeaderPath("CodeGen/Collector.h");
    Add(root, 0, "Garbage")->SetHeaderPath("CodeGen/Garbage.h");
    Add(root, 0, "Util")->SetHeaderPath("CodeGen/Util.h");

    RecordingFiles files;
    CodeFilesVisitor visitor(&files);
    EXPECT_TRUE(project->Accept(&visitor));
    // Shapes comes before NoHeaderYet, so this walk follows the order of creation and not the
    // sorted order of the tree. Collector is missing although it has a header path, because its
    // parent Libraries is skipped.
    EXPECT_EQ(files.headers,
              (std::vector<std::string>{"CodeGen/MainModule.h@MainModule", "CodeGen/Model.h@Model",
                                        "CodeGen/Shapes.h@Shapes", "@NoHeaderYet", "CodeGen/Util.h@Util"}));
    EXPECT_TRUE(files.sources.empty());
    EXPECT_EQ(KernelTest::libraries.acceptCalls, 1); // the open libraries come next
}

} // namespace
