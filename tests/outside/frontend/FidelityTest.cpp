// The front end's result held against clang's own view of the same files:
// every class, struct and union clang sees defined, and every method
// declared inside them, is in the browse tree in its namespace and class.
#include "tests/outside/frontend/ClangView.h"
#include "tests/outside/frontend/TreeDump.h"
#include "vexalor/engine/ToolBinding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>
#include "tests/outside/frontend/ToolPath.h"

namespace fs = std::filesystem;

namespace {

// The child of `parent` with this tag whose name is `name`, blanks aside
// (with `prefix`, whose name is `name` followed by template arguments).
VxlNode* Child(VxlNode* parent, const char* tag, const std::string& name, bool prefix)
{
    for (VxlNode* n = parent->GetFirstChild(); n != nullptr; n = n->GetNextSibling()) {
        if (std::strcmp(n->GetTag(), tag) != 0)
            continue;
        const std::string have = clangview::Tight(n->GetName() ? n->GetName() : "");
        if (have == clangview::Tight(name) || (prefix && have.rfind(clangview::Tight(name) + "<", 0) == 0))
            return n;
    }
    return nullptr;
}

// Finds the entity along its scope; several nodes may share a namespace's name.
bool Holds(VxlNode* parent, const ClangEntity& e, size_t level = 0)
{
    if (level == e.scope.size())
        return Child(parent, e.method ? "met" : "cls", e.name, e.prefix) != nullptr;
    for (VxlNode* n = parent->GetFirstChild(); n != nullptr; n = n->GetNextSibling()) {
        const bool scope = std::strcmp(n->GetTag(), "nsp") == 0 || std::strcmp(n->GetTag(), "cls") == 0;
        if (scope && clangview::Tight(n->GetName() ? n->GetName() : "") == clangview::Tight(e.scope[level]) &&
            Holds(n, e, level + 1))
            return true;
    }
    return false;
}

std::string Path(const ClangEntity& e)
{
    std::string out;
    for (const std::string& s : e.scope)
        out += s + "::";
    return out + e.name + (e.method ? "()" : "");
}

// Both front-end steps on `source`; the result's tree.
void Analyse(const std::string& source, const std::string& macros, const std::string& dirs, VxlNode* root)
{
    const fs::path work = fs::temp_directory_path() / ("fidelity-" + std::to_string(getpid()));
    fs::create_directories(work);
    ToolBinding cpp, cc1;
    cpp.size = cc1.size = ToolBinding::FULL_SIZE;
    ASSERT_EQ(BindToolDll(ToolPath("cpp.so").c_str(), &cpp), 1);
    ASSERT_EQ(BindToolDll(ToolPath("cc1plus.so").c_str(), &cc1), 1);
    const std::string unit = (work / "unit.ast").string();
    const std::string error = (work / "error.txt").string(), result = (work / "result.vxl").string();
    cpp.preprocess(source.c_str(), unit.c_str(), error.c_str(), (work / "macros.txt").c_str(), macros.c_str(),
                   dirs.c_str(), 1, 1, 1, 0, 1, 0);
    cc1.set_output_file((work / "out.txt").c_str());
    cc1.set_error_file(error.c_str());
    EXPECT_EQ(cc1.execl("cc1plus", unit.c_str(), "-o", "-", "-vexalor", result.c_str(), "-fsyntax-only",
                        "-fexceptions", "-fdollars-in-identifiers", "-fenum-int-equiv", "-quiet", nullptr),
              0);
    UnbindToolDll(&cpp);
    UnbindToolDll(&cc1);
    if (fs::exists(result))
        root->ReadFile(result.c_str());
    fs::remove_all(work);
}

size_t CountClasses(const std::vector<ClangEntity>& entities)
{
    size_t classes = 0;
    for (const ClangEntity& e : entities)
        classes += e.method ? 0 : 1;
    return classes;
}

} // namespace

TEST(Fidelity, EveryClassAndMethodClangSeesIsInTheTree)
{
    const fs::path fixture = fs::path(QlmTestDataDir()) / "fidelity";
    struct Case {
        std::string source, macros, dirs;
        std::vector<std::string> args;
        size_t classes, entities;   // at least, so that a source clang cannot read fails here
    };
    const Case cases[] = {
        // A fixture of the hard cases, written for this test: the counts are exact.
        {(fixture / "main.cpp").string(), "FIXTURE_LEVEL=2\x01", fixture.string() + "\x01",
         {"-x", "c++", "-std=gnu++17", "-DFIXTURE_LEVEL=2", "-I" + fixture.string()}, 14, 42},
        // An installed library in a system folder: its own headers count, the standard ones too.
        {"/usr/include/gtest/gtest.h", "", "", {"-x", "c++", "-std=gnu++17"}, 100, 600},
        // Conversions to types whose arguments hold function types: operator Action<R(Args...)>.
        {"/usr/include/gmock/gmock.h", "", "", {"-x", "c++", "-std=gnu++17"}, 100, 600},
    };
    for (const Case& c : cases) {
        VxlNode root;
        Analyse(c.source, c.macros, c.dirs, &root);
        const std::vector<ClangEntity> clang = ClangEntities(c.source, c.args);
        if (c.source.rfind("/usr/", 0) == 0) {
            EXPECT_GE(CountClasses(clang), c.classes) << c.source;
            EXPECT_GE(clang.size(), c.entities) << c.source;
        } else {
            EXPECT_EQ(CountClasses(clang), c.classes) << c.source;
            EXPECT_EQ(clang.size(), c.entities) << c.source;
        }
        size_t missing = 0;
        for (const ClangEntity& e : clang) {
            const bool held = Holds(&root, e);
            EXPECT_TRUE(held) << c.source << ": " << Path(e);
            missing += held ? 0 : 1;
        }
        if (missing > 0)
            ADD_FAILURE() << DumpTree(&root);
        // The standard library's entities come in marked as library entities,
        // whatever folders a project lists; the library's own are not marked.
        if (c.source.rfind("/usr/", 0) == 0) {
            size_t standard = 0, marked = 0, own = 0, ownMarked = 0;
            for (VxlNode* n = root.GetNextInTree(&root); n != nullptr; n = root.GetNextInTree(n)) {
                if (!(n->GetKind() & VXL_KIND_POSITION) || n->GetFile() == nullptr) continue;
                const bool isMarked = (n->m_flags & VXL_F_INPROJECT) && n->m_inProject == 1;
                if (std::string(n->GetFile()).find("/include/c++/") != std::string::npos) {
                    ++standard;
                    marked += isMarked ? 1 : 0;
                } else if (std::string(n->GetFile()).rfind(c.source.substr(0, c.source.find_last_of('/')), 0) == 0) {
                    ++own;
                    ownMarked += isMarked ? 1 : 0;
                }
            }
            EXPECT_GT(standard, 100u) << c.source;
            EXPECT_EQ(marked, standard) << c.source;
            EXPECT_GT(own, 100u) << c.source;
            EXPECT_EQ(ownMarked, 0u) << c.source;
        }
    }

    // Members a macro declares read as their expansion declares them.
    VxlNode root;
    Analyse((fixture / "main.cpp").string(), "FIXTURE_LEVEL=2\x01", fixture.string() + "\x01", &root);
    const std::string dump = DumpTree(&root);
    for (const char* line : {"      met GetCount | int GetCount() const a0 @lib.h:",
                             "      att m_size | int m_size a0 @lib.h:",
                             "      met Forward | Forward() a0 @lib.h:",
                             "      met ResetForward | void ResetForward() a0 @lib.h:",
                             "      met operator Action<F> | operator Action<F>() const a0 @lib.h:",
                             "      met operator Action<int (char, Forward *)> | operator Action<int (char, Forward *)>() const a0 @lib.h:"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    EXPECT_EQ(dump.find("DECLARE_"), std::string::npos);
}
