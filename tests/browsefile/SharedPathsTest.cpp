// Shared file paths taken and let go on several threads at once: each node
// keeps its own path whole, whoever lets go of a copy last.
#include "BrowseTestSupport.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace bytes;

class SharedPaths : public BrowseTest {};

TEST_F(SharedPaths, ThreadsSettingReadingAndFreeingTheSamePathsKeepEachWhole)
{
    const std::vector<std::string> paths = {"/src/one.h", "/src/two.h", "/src/three.h"};
    Bytes records;
    for (const std::string& path : paths)
        records += Packed("att", 0x01, S("x") + S("") + U32(1) + S(path) + U8(0));
    const std::string file = PathOf("paths.vxl");
    WriteAll(file, Header() + records);
    VxlOptions = VXL_O_ALLCHILDREN;

    constexpr int THREADS = 4;
    constexpr int ROUNDS = 1000;
    std::vector<int> wrong(THREADS, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < ROUNDS; ++round) {
                // Nodes given the paths, some let go before the others, and a
                // read of the same paths between them.
                std::vector<std::unique_ptr<VxlNode>> set;
                for (size_t i = 0; i < paths.size(); ++i) {
                    set.push_back(std::make_unique<VxlMethod>());
                    set.back()->SetFileName(paths[(i + size_t(round + t)) % paths.size()].c_str());
                }
                set[size_t(round % 3)].reset();
                VxlNode read;
                read.ReadFile(file.c_str());
                size_t i = 0;
                for (VxlNode* n = read.GetFirstChild(); n != nullptr; n = n->GetNextSibling(), ++i)
                    wrong[size_t(t)] += paths[i] != n->GetFile();
                for (size_t k = 0; k < set.size(); ++k)
                    if (set[k] != nullptr)
                        wrong[size_t(t)] += paths[(k + size_t(round + t)) % paths.size()] != set[k]->GetFile();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(THREADS, 0));
}

} // namespace
