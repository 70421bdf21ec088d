// The analyser's whole worker (both front-end steps, the result loaded into
// the module, method bodies off, linking) on the GoogleTest and GoogleMock
// headers as installed, one module each, against `clang++-14 -fsyntax-only`
// on the same files with the same macros and include folders. Bound: at
// most 1.3 times. Both sides count processor time (ours in this program,
// where the worker runs on a thread of its own, clang's in its processes),
// back to back in each of seven rounds: the ratio is taken per round and
// their median counts, the spread printed beside it, so that a round a busy
// machine slowed counts for both sides.
#include "browsefile/vxliterator.h"
#include "tests/outside/frontend/ClangView.h"
#include "vexalor/engine/AnalysisResult.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/engine/CompilerFolders.h"
#include "vexalor/engine/VxlVcProject.h"

#include "bench/AnalysisEnded.h"
#include "bench/BenchTiming.h"
#include "bench/frontend/WorkerHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using namespace frontendbench;

namespace {

constexpr double BOUND = 1.3;
constexpr int ROUNDS = 7;

void Count(const VxlNode* node, int* classes, int* methods)
{
    for (VxlNode* n = node->GetFirstChild(); n != nullptr; n = n->GetNextSibling()) {
        if (std::strcmp(n->GetTag(), "cls") == 0 && n->IsScope())
            ++*classes;
        else if (std::strcmp(n->GetTag(), "met") == 0 && n->GetParent()->GetKind() == VXL_K_CLASS)
            ++*methods;
        Count(n, classes, methods);
    }
}

std::string Quote(const std::string& s)
{
    return "'" + s + "'";
}

} // namespace

int main(int, char** argv)
{
    StartAsTheAnalyser(argv);
    const std::vector<std::string> modules = {"/usr/include/gtest/gtest.h", "/usr/include/gmock/gmock.h"};
    size_t files = 0, lines = 0;
    for (const char* folder : {"/usr/include/gtest", "/usr/include/gmock"}) {
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            if (e.is_regular_file() && e.path().extension() == ".h") {
                ++files;
                std::ifstream in(e.path());
                lines += size_t(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
            }
        }
    }
    std::string macros, directories, flags;
    for (const char* m : kMacros) {
        macros += std::string(m) + "\x01";
        if (std::strncmp(m, "__cplusplus", 11) != 0)
            flags += " " + Quote(std::string("-D") + m);
    }
    for (const std::string& d : GetCompilerFolders()) {
        directories += d + "\x01";
        flags += " " + Quote("-I" + d);
    }

    // One analysis of every module, each in a project of its own (linking would hand a module's
    // namespaces to the other's); the classes and methods found.
    auto analyse = [&](int* classes, int* methods) {
        *classes = *methods = 0;
        for (const std::string& source : modules) {
            VxlProject project;
            if (!AnalyseAlone(project, source, macros, directories))
                return false;
            Count(&project, classes, methods);
        }
        return true;
    };
    auto syntax = [&] {
        for (const std::string& source : modules) {
            const std::string command = "clang++-14 -fsyntax-only -x c++ -std=gnu++17" + flags + " " + Quote(source);
            if (std::system(command.c_str()) != 0)
                return false;
        }
        return true;
    };

    int classes = 0, methods = 0;
    bool failed = false;
    bench::PairedRatios ratios;
    std::vector<double> oursRounds, clangRounds;
    for (int round = 0; round < ROUNDS && !failed; ++round) {
        const double ours = bench::ProcessTime([&] {
            if (!analyse(&classes, &methods))
                failed = true;
        });
        const double start = bench::ChildrenSeconds();
        if (!failed && !syntax()) {
            std::fprintf(stderr, "clang++-14 failed on the modules\n");
            failed = true;
        }
        const double clang = bench::ChildrenSeconds() - start;
        ratios.Add(ours, clang);
        oursRounds.push_back(ours);
        clangRounds.push_back(clang);
    }
    if (failed)
        return 1;
    // The sides' times in the round whose ratio is the median (the rounds are odd in number).
    const size_t median =
        size_t(std::find(ratios.ratios.begin(), ratios.ratios.end(), ratios.Median()) - ratios.ratios.begin()) %
        oursRounds.size();
    const double ours = oursRounds[median];
    const double clang = clangRounds[median];

    // clang's own count over the library's own files (the front end takes the standard library's too,
    // as library entities).
    size_t clangClasses = 0, clangMethods = 0;
    std::vector<std::string> args = {"-x", "c++", "-std=gnu++17"};
    for (const char* m : kMacros)
        if (std::strncmp(m, "__cplusplus", 11) != 0)
            args.push_back(std::string("-D") + m);
    for (const std::string& d : GetCompilerFolders())
        args.push_back("-I" + d);
    for (const std::string& source : modules)
        for (const ClangEntity& e : ClangEntities(source, args))
            ++(e.method ? clangMethods : clangClasses);

    const double ratio = ratios.Median();
    std::printf("frontend: the worker on %zu headers (%zu lines) %.3f s / clang++-14 -fsyntax-only %.3f s = %.2f "
                "(bound %.2f; processor time, median of %d paired rounds, spread %.2f to %.2f); %d classes and %d "
                "methods found, clang sees %zu and %zu\n",
                files, lines, ours, clang, ratio, BOUND, ROUNDS, ratios.Least(), ratios.Most(), classes, methods,
                clangClasses, clangMethods);
    if (ratio > BOUND) {
        std::printf("frontend: bound missed\n");
        return 1;
    }
    return 0;
}
