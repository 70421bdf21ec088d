// The front end's two steps (preprocess, then execl_compiler) over the
// GoogleTest and GoogleMock headers, as two modules, against
// `clang++-14 -fsyntax-only` with the same flags. Bound: at most 1.5 times.
// Both sides count processor time (ours in this program, clang's in its
// processes), the least of rounds that run the two in turn.
#include "browsefile/vxlpriv.h"
#include "vexalor/engine/ToolBinding.h"

#include "bench/BenchTiming.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
namespace {

constexpr double BOUND = 1.5;
constexpr int ROUNDS = 3;

void Count(const VxlNode* node, int* classes, int* methods)
{
    for (VxlNode* n = node->GetFirstChild(); n != nullptr; n = n->GetNextSibling()) {
        if (std::strcmp(n->GetTag(), "cls") == 0)
            ++*classes;
        else if (std::strcmp(n->GetTag(), "met") == 0)
            ++*methods;
        Count(n, classes, methods);
    }
}

} // namespace

int main()
{
    const fs::path work = fs::temp_directory_path() / ("bench-frontend-" + std::to_string(getpid()));
    fs::create_directories(work / "include");
    for (const char* lib : {"gtest", "gmock"})
        fs::copy(fs::path("/usr/include") / lib, work / "include" / lib, fs::copy_options::recursive);
    const std::string include = (work / "include").string();
    const fs::path modules[] = {work / "include/gtest/gtest.h", work / "include/gmock/gmock.h"};

    ToolBinding cpp, cc1;
    cpp.size = cc1.size = ToolBinding::FULL_SIZE;
    const std::string tools = std::string(QLM_BINARY_DIR) + "/vexalor/";
    if (!BindToolDll((tools + "cpp.so").c_str(), &cpp) || !BindToolDll((tools + "cc1plus.so").c_str(), &cc1)) {
        std::fprintf(stderr, "cannot load the front end from %s\n", tools.c_str());
        return 1;
    }
    // One warm-up analysis, so that both sides run with the libraries and headers in memory.
    const std::string directories = include + "\x01";
    auto analyse = [&](const fs::path& module, bool count, int* classes, int* methods) {
        const std::string unit = (work / "unit.ast").string(), error = (work / "error.txt").string();
        const std::string dump = (work / "macros.txt").string(), out = (work / "out.txt").string();
        const std::string result = (work / "result.vxl").string();
        cpp.preprocess(module.c_str(), unit.c_str(), error.c_str(), dump.c_str(), "", directories.c_str(), 1, 1, 1,
                       0, 1, 0);
        cc1.set_output_file(out.c_str());
        cc1.set_error_file(error.c_str());
        int rc = cc1.execl("cc1plus", unit.c_str(), "-o", "-", "-vexalor", result.c_str(), "-fsyntax-only",
                           "-fexceptions", "-fdollars-in-identifiers", "-fenum-int-equiv", "-quiet", nullptr);
        if (rc == 0 && count) {
            VxlNode root;
            root.ReadFile(result.c_str());
            Count(&root, classes, methods);
        }
        return rc;
    };
    int classes = 0, methods = 0;
    analyse(modules[0], false, nullptr, nullptr);
    bool failed = false;
    const bench::Best best = bench::Interleaved(
        ROUNDS,
        [&] {
            classes = methods = 0;
            return bench::ProcessTime([&] {
                for (const fs::path& m : modules) {
                    if (!failed && analyse(m, true, &classes, &methods) != 0) {
                        std::fprintf(stderr, "the front end failed on %s\n", m.c_str());
                        failed = true;
                    }
                }
            });
        },
        [&] {
            const double start = bench::ChildrenSeconds();
            for (const fs::path& m : modules) {
                std::string command = "clang++-14 -fsyntax-only -x c++ -std=gnu++17 -fparse-all-comments -I'" +
                                      include + "' '" + m.string() + "' 2>/dev/null";
                if (!failed && std::system(command.c_str()) != 0) {
                    std::fprintf(stderr, "clang++-14 failed on %s\n", m.c_str());
                    failed = true;
                }
            }
            return bench::ChildrenSeconds() - start;
        });
    if (failed)
        return 1;
    const double ours = best.first;
    const double clang = best.second;
    UnbindToolDll(&cpp);
    UnbindToolDll(&cc1);
    fs::remove_all(work);

    const double ratio = ours / clang;
    std::printf("frontend: preprocess + execl_compiler / clang++-14 -fsyntax-only = %.2f (bound %.2f); "
                "%d classes, %d methods\n",
                ratio, BOUND, classes, methods);
    if (ratio > BOUND) {
        std::printf("frontend: bound missed\n");
        return 1;
    }
    return 0;
}
