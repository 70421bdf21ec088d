// Hostile sources through the worker: each analysis ends, in bounded time, and
// a fatal one leaves the module as it was. Cancelling ends a long parse quickly.
#include "vexalor/engine/AnalysisThread.h"

#include "tests/outside/frontend/TreeDump.h"
#include "tests/vexalor/engine/AnalyserFakes.h"
#include "vexalor/engine/TempFileName.h"
#include "vexalor/engine/VxlVcProject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Gives each test a project with one module and a private folder on disk, and runs the real worker
// thread against a fake application and host.
class Hostile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset here and again in TearDown, so that no test depends on the node types another one
        // registered.
        ResetNodeRegistry();
        RegisterAnalyserNodes();
        CAnalysisThread::SetLowerPriority(false);
        // The process id and the test's name keep runs that go on side by side out of each other's
        // folder.
        m_root = fs::temp_directory_path() / ("hostile-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "tmp");
        SetAnalysisTempFolder((m_root / "tmp").string());
        m_project.AppendChild(m_module = new VxlPrivModule);
        // "Old" is the marker: a result that loads replaces it and one that does not leaves it, so
        // a dump of the module tells which happened.
        auto* old = new VxlPrivClass;
        old->SetString(old->m_name, "Old");
        m_module->AppendChild(old);
    }
    void TearDown() override
    {
        CAnalysisThread::SetLowerPriority(true);
        SetAnalysisTempFolder("");
        fs::remove_all(m_root);
        ResetNodeRegistry();
    }

    fs::path Source(const char* name, const std::string& text)
    {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before its path is returned. Binary mode keeps the noise bytes as they are.
        std::ofstream(m_root / name, std::ios::binary) << text;
        return m_root / name;
    }

    // Runs the analysis; the seconds it took.
    double Analyse(const fs::path& source, FakeHost& host)
    {
        FakeApp app;
        m_module->SetString(m_module->m_name, source.c_str());
        auto start = Clock::now();
        CAnalysisThread thread(app, host, source.string(), "", "", 1, m_module);
        // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(thread.Start());
        thread.Join();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    bool Ended(FakeHost& host)
    {
        // The box must be the last call the host saw. back() needs a non-empty list, and rfind at
        // position 0 matches the start of the text only.
        std::vector<std::string> calls = host.Calls();
        // The box's first line; the lines after it name the files' errors.
        return !calls.empty() && calls.back().rfind("box 0: Analysis ended.", 0) == 0;
    }

    fs::path m_root;
    VxlProject m_project;
    VxlNode* m_module = nullptr;
};

// Three hundred namespaces are opened around one class. The tree is cut at 200 levels, so neither
// the inner 100 namespaces nor the class arrive, yet the result still counts as loaded.
TEST_F(Hostile, DeepNamespacesAreCutAndLoad)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "namespace n" + std::to_string(i) + " {\n";
    text += "class Deep {};\n";
    for (int i = 0; i < 300; ++i)
        text += "}\n";
    FakeHost host(m_module);
    EXPECT_LT(Analyse(Source("deep.cpp", text), host), 30.0);
    EXPECT_TRUE(Ended(host));
    EXPECT_EQ(host.loads, std::vector<int>{ANALYSIS_LOADED});
    // Each level holds one chain of first children, so the steps from the module down are the
    // depth; the outermost namespace counts as 1.
    int depth = 0;
    for (VxlNode* n = m_module->GetFirstChild(); n != nullptr; n = n->GetFirstChild())
        ++depth;
    EXPECT_EQ(depth, 200);
}

TEST_F(Hostile, FatalSourcesLeaveTheModuleUnchanged)
{
    fs::path huge = m_root / "huge.cpp";
    std::ofstream(huge).put('x');
    fs::resize_file(huge, 100ull << 20);   // sparse: no disk is spent

    // A fixed seed gives the same megabyte of noise in every run, so a failure can be repeated.
    std::mt19937 random(22);
    std::string bytes(1 << 20, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    fs::path noise = Source("noise.cpp", bytes);

    for (const fs::path& source : {huge, noise}) {
        // A new host for each source keeps the calls and loads of one run apart. The module is
        // shared, so the second source also relies on the first having left "Old" in place.
        FakeHost host(m_module);
        EXPECT_LT(Analyse(source, host), 30.0) << source;
        EXPECT_TRUE(Ended(host)) << source;
        // The front end wrote no result: its empty file does not load.
        EXPECT_EQ(host.loads, std::vector<int>{ANALYSIS_DAMAGED}) << source;
        EXPECT_EQ(DumpTree(m_module), "cls Old |  @:0\n") << source;
    }
}

TEST_F(Hostile, MissingIncludeKeepsWhatParsed)
{
    FakeHost host(m_module);
    Analyse(Source("missing.cpp", "#include \"nothere.h\"\nclass CKept : public CUnknown {};\n"), host);
    EXPECT_TRUE(Ended(host));
    EXPECT_EQ(host.loads, std::vector<int>{ANALYSIS_LOADED});
    EXPECT_EQ(DumpTree(m_module), "cls CKept | class CKept : public CUnknown @missing.cpp:2\n");
}

TEST_F(Hostile, CancellingALongParseEndsQuicklyWithoutResult)
{
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "class C" + std::to_string(i) + " { public: int m; void f(int a, char *b); };\n";
    fs::path source = Source("many.cpp", text);
    FakeApp app;
    FakeHost host(m_module);
    m_module->SetString(m_module->m_name, source.c_str());
    // Created on the heap so that the destructor can be run, and timed, at a chosen moment.
    auto* thread = new CAnalysisThread(app, host, source.string(), "", "", 1, m_module);
    ASSERT_TRUE(thread->Start());
    // Waits for the worker to leave its first state. The second condition ends the loop if the
    // thread finishes without that being seen.
    while (thread->GetState() == CAnalysisThread::READY && thread->IsRunning())
        std::this_thread::yield();
    // Gives the worker time to get into the parse; the 20000 classes are there to keep it busy
    // well beyond this.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    auto start = Clock::now();
    delete thread;   // the destructor cancels and joins
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 2.0);
    // A cancelled run must not reach the load at all, not even with a damaged status, and so "Old"
    // stays.
    EXPECT_TRUE(host.loads.empty());
    EXPECT_EQ(DumpTree(m_module), "cls Old |  @:0\n");
    EXPECT_EQ(app.ended, 0);
    // Nothing left behind but, at most, the error file.
    EXPECT_LE(std::distance(fs::directory_iterator(m_root / "tmp"), fs::directory_iterator()), 1);
}

} // namespace
