// The analysis worker over the real front end, with recording ports.
#include "vexalor/engine/AnalysisThread.h"

#include "tests/outside/frontend/TreeDump.h"
#include "tests/vexalor/engine/AnalyserFakes.h"
#include "vexalor/engine/TempFileName.h"
#include "vexalor/engine/VxlVcProject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Worker : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetNodeRegistry();
        RegisterAnalyserNodes();
        m_root = fs::temp_directory_path() / ("worker-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "tmp");
        fs::copy(fs::path(QLM_TEST_DATA_DIR) / "tree", m_root / "src", fs::copy_options::recursive);
        SetAnalysisTempFolder((m_root / "tmp").string());
        m_project.AppendChild(m_module = new VxlPrivModule);
        m_module->SetString(m_module->m_name, (m_root / "src" / "shapes.cpp").c_str());
    }
    void TearDown() override
    {
        SetAnalysisTempFolder("");
        fs::remove_all(m_root);
        ResetNodeRegistry();
    }

    // Runs one analysis of `source` to its end.
    void Analyse(FakeApp& app, FakeHost& host, const std::string& source)
    {
        m_module->SetString(m_module->m_name, source.c_str());
        CAnalysisThread thread(app, host, source, "", "", 7, m_module);
        ASSERT_TRUE(thread.Start());
        thread.Join();
        m_errorPath = thread.GetErrorPath();
    }

    std::vector<std::string> TempFiles()
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_root / "tmp"))
            names.push_back(e.path().string());
        return names;
    }

    fs::path m_root;
    VxlProject m_project;
    VxlNode* m_module = nullptr;
    std::string m_errorPath;
};

TEST_F(Worker, FixtureTreeWithMethodBodies)
{
    FakeApp app;
    FakeHost host(m_module);
    Analyse(app, host, (m_root / "src" / "shapes.cpp").string());
    std::cout << DumpTree(m_module);
    for (auto& c : host.Calls())
        std::cout << c << "\n";
}

} // namespace
