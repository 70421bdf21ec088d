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

namespace fs = std::filesystem;

namespace {

std::string ToolPath(const char* name)
{
    return std::string(QLM_BINARY_DIR) + "/vexalor/" + name;
}

// The child of `parent` with this tag whose name is `name`, blanks aside.
VxlNode* Child(VxlNode* parent, const char* tag, const std::string& name)
{
    for (VxlNode* n = parent->GetFirstChild(); n != nullptr; n = n->GetNextSibling()) {
        if (std::strcmp(n->GetTag(), tag) == 0 && clangview::Tight(n->GetName() ? n->GetName() : "") == clangview::Tight(name))
            return n;
    }
    return nullptr;
}

// Finds the entity along its scope; several nodes may share a namespace's name.
bool Holds(VxlNode* parent, const ClangEntity& e, size_t level = 0)
{
    if (level == e.scope.size())
        return Child(parent, e.method ? "met" : "cls", e.name) != nullptr;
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

} // namespace

TEST(Fidelity, EveryClassAndMethodClangSeesIsInTheTree)
{
    const fs::path fixture = fs::path(QLM_TEST_DATA_DIR) / "fidelity";
    const fs::path work = fs::temp_directory_path() / ("fidelity-" + std::to_string(getpid()));
    fs::create_directories(work);
    const std::string macros = "FIXTURE_LEVEL=2\x01";
    const std::string dirs = fixture.string() + "\x01";

    ToolBinding cpp, cc1;
    cpp.size = cc1.size = ToolBinding::FULL_SIZE;
    ASSERT_EQ(BindToolDll(ToolPath("cpp.so").c_str(), &cpp), 1);
    ASSERT_EQ(BindToolDll(ToolPath("cc1plus.so").c_str(), &cc1), 1);
    const std::string source = (fixture / "main.cpp").string(), unit = (work / "unit.ast").string();
    const std::string error = (work / "error.txt").string(), result = (work / "result.vxl").string();
    cpp.preprocess(source.c_str(), unit.c_str(), error.c_str(), (work / "macros.txt").c_str(), macros.c_str(),
                   dirs.c_str(), 1, 1, 1, 0, 1, 0);
    cc1.set_output_file((work / "out.txt").c_str());
    cc1.set_error_file(error.c_str());
    ASSERT_EQ(cc1.execl("cc1plus", unit.c_str(), "-o", "-", "-vexalor", result.c_str(), "-fsyntax-only",
                        "-fexceptions", "-fdollars-in-identifiers", "-fenum-int-equiv", "-quiet", nullptr),
              0);
    UnbindToolDll(&cpp);
    UnbindToolDll(&cc1);
    VxlNode root;
    root.ReadFile(result.c_str());
    fs::remove_all(work);

    const std::vector<ClangEntity> clang =
        ClangEntities(source, {"-x", "c++", "-std=gnu++17", "-DFIXTURE_LEVEL=2", "-I" + fixture.string()});
    // The fixture's own count, so a fixture clang cannot read fails here rather than passing empty.
    size_t classes = 0;
    for (const ClangEntity& e : clang)
        classes += e.method ? 0 : 1;
    EXPECT_EQ(classes, 14u);
    EXPECT_EQ(clang.size(), 41u);
    for (const ClangEntity& e : clang)
        EXPECT_TRUE(Holds(&root, e)) << Path(e) << "\n" << DumpTree(&root);

    // Members a macro declares read as their expansion declares them.
    const std::string dump = DumpTree(&root);
    for (const char* line : {"      met GetCount | int GetCount() const a0 @lib.h:",
                             "      att m_size | int m_size a0 @lib.h:",
                             "      met Forward | Forward() a0 @lib.h:",
                             "      met ResetForward | void ResetForward() a0 @lib.h:",
                             "      met operator Action<F> | operator Action<F>() const a0 @lib.h:"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    EXPECT_EQ(dump.find("DECLARE_"), std::string::npos);
}
