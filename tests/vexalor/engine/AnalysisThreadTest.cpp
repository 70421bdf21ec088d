// The analysis worker over the real front end, with recording ports.
#include "vexalor/engine/AnalysisThread.h"

#include "tests/outside/frontend/TreeDump.h"
#include "tests/vexalor/engine/AnalyserFakes.h"
#include "vexalor/engine/TempFileName.h"
#include "vexalor/engine/VxlVcProject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include "tests/TestPaths.h"
#include "tests/PipeWatchdog.h"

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
        // A busy machine slows a worker below normal priority: only RunsOneStepBelowNormal uses it.
        CAnalysisThread::SetLowerPriority(false);
        m_root = fs::temp_directory_path() / ("worker-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "tmp");
        fs::copy(fs::path(QlmTestDataDir()) / "tree", m_root / "src", fs::copy_options::recursive);
        SetAnalysisTempFolder((m_root / "tmp").string());
        m_project.AppendChild(m_module = new VxlPrivModule);
        m_module->SetString(m_module->m_name, (m_root / "src" / "shapes.cpp").c_str());
    }
    void TearDown() override
    {
        CAnalysisThread::SetLowerPriority(true);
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

    // The closing box of the fixture, whose header includes a file that is not there.
    std::string FixtureEnded() const
    {
        return "box 0: Analysis ended.\n" + (m_root / "src" / "shapes.h").string() + ", line 3: 'afxwin.h' file not found";
    }

    // Its lines for what the hide options (all four on) keep out of sight:
    // each entity once, the members of a hidden one with it, so that those
    // shown and those hidden add up to those found.
    static std::string FixtureHidden()
    {
        return "\nEntities shown: 25 of 35."
               "\n1 entity found is hidden by Project > Hide > Declarations; choose it to show it."
               "\n8 entities found are hidden by Project > Hide > C Entities; choose it to show them."
               "\n1 entity found is hidden by Project > Hide > C++ Operators; choose it to show it.";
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

const char* const kExpectedTree = R"(nsp geo | geo @util.h:2
  nsp detail | geo::detail @util.h:3
    met Clamp | int Clamp(int value, int low, int high) a0 @util.h:4
    cls CRange | class CRange @util.h:6
      met Contains | bool Contains(int v, const CRange &r) a0 @util.h:8 {util.cpp 206-243 line 11}
    cls CUtil<T> | class CUtil<T> @shapes.h:12
      met Get | T Get() a0 @shapes.h:14 {shapes.h 239-257 line 13}
      att m_value | T m_value a0 @shapes.h:15
  cls CBase | class CBase @shapes.h:20 //The root of all shapes.
    met CBase | CBase() a0 @shapes.h:22 {shapes.cpp 58-61 line 5}
    met ~CBase | ~CBase() a0 @shapes.h:23 {shapes.cpp 82-83 line 8}
    met Area | virtual int Area(int scale = 2) const a0 @shapes.h:24
    att s_count | static int s_count a2 @shapes.h:26
  cls CShape | class CShape : public virtual CBase, private geo::detail::CUtil<int> @shapes.h:31
    met CShape | CShape(int a, CWnd *pParent) a0 @shapes.h:33 {shapes.cpp 215-240 line 17}
    met operator = | CShape &operator =(const CShape &other) a0 @shapes.h:34
    met Area | int Area(int scale) a0 @shapes.h:35 {shapes.cpp 123-149 line 11}
    met GetWnd | CWnd *GetWnd() a0 @shapes.h:36 {shapes.h 686-703 line 35}
    met Move | void Move(unsigned long dx, short dy) a0 @shapes.h:37 {shapes.cpp 296-299 line 22}
    att m_pWnd | CWnd *m_pWnd a1 @shapes.h:39
    att m_points | int m_points[10] a1 @shapes.h:40
cls Pair<K,V> | struct Pair<K,V> @shapes.h:45
  att first | K first a0 @shapes.h:46
  att second | V second a0 @shapes.h:47
cls Pair<int,int> | struct Pair<int,int> @shapes.h:51
  att sum | int sum a0 @shapes.h:52
cls Point | struct Point @shapes.h:55
  att x | int x a0 @shapes.h:56
  att y | int *y a0 @shapes.h:56
cls CForward | class CForward (declared) @shapes.h:59
equ DWORD | typedef unsigned long DWORD a0 @shapes.h:61
equ Size | typedef Pair<int, int> Size a0 @shapes.h:62
equ RANGE | typedef struct {...} RANGE a0 @shapes.h:66
  att left | int left a0 @shapes.h:64
  att right | int right a0 @shapes.h:65
)";

// Every body's offsets name its own braces, in CRLF and LF files alike.
void ExpectBracesAtOffsets(VxlNode* module)
{
    int bodies = 0;
    for (VxlNode* n = module->GetNextInTree(module); n != nullptr; n = module->GetNextInTree(n)) {
        auto* m = dynamic_cast<VxlPrivMethod*>(n);
        if (m == nullptr || m->GetBodyEnd() == 0)
            continue;
        std::string text = ReadAll(m->GetBodyFile());
        ASSERT_LT(m->GetBodyEnd(), text.size());
        EXPECT_EQ(text[m->GetBodyStart()], '{') << n->GetFullName();
        EXPECT_EQ(text[m->GetBodyEnd()], '}') << n->GetFullName();
        ++bodies;
    }
    EXPECT_EQ(bodies, 8);
}

TEST_F(Worker, FixtureTreeWithMethodBodies)
{
    FakeApp app;
    FakeHost host(m_module);
    Analyse(app, host, (m_root / "src" / "shapes.cpp").string());
    EXPECT_EQ(DumpTree(m_module), kExpectedTree);
    ExpectBracesAtOffsets(m_module);
    EXPECT_EQ(host.loads, std::vector<int>{ANALYSIS_LOADED});
    std::vector<std::string> calls;
    for (const std::string& c : host.Calls()) {
        if (c.rfind("trace", 0) != 0)
            calls.push_back(c);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"result item=7", "refresh", "refresh", FixtureEnded() + FixtureHidden()}));
    // What the finder read, the attachment, the linking and the end ran on the user-interface thread.
    EXPECT_EQ(host.uiCalls, 6);
    EXPECT_EQ(app.ended, 1);
    // Nothing but the front end's error file may stay behind.
    for (const std::string& left : TempFiles())
        EXPECT_EQ(left, m_errorPath);
}

TEST_F(Worker, WithoutMethodBodiesOnlyLinkingRunsBetweenTheRefreshes)
{
    FakeApp app;
    app.bodies = false;
    FakeHost host(m_module);
    CAnalysisThread* running = nullptr;
    std::function<std::string()> status = [&] { return running->GetStatusText().value_or("(none)"); };
    host.statusOf = &status;
    std::string source = (m_root / "src" / "shapes.cpp").string();
    CAnalysisThread thread(app, host, source, "", "", 3, m_module);
    running = &thread;
    ASSERT_TRUE(thread.Start());
    thread.Join();
    EXPECT_EQ(host.Calls(), (std::vector<std::string>{"result item=3", "refresh", "status Linking...",
                                                      "status Linking...", "refresh", FixtureEnded() + FixtureHidden(),
                                                      "status Ready", "status Ready"}));
    EXPECT_EQ(thread.GetStatusText(), "Ready");
    for (VxlNode* n = m_module->GetNextInTree(m_module); n != nullptr; n = m_module->GetNextInTree(n)) {
        auto* m = dynamic_cast<VxlPrivMethod*>(n);
        EXPECT_TRUE(m == nullptr || m->GetBodyEnd() == 0);
    }
}

TEST_F(Worker, AttachingShowsTheFindersProgress)
{
    FakeApp app;
    FakeHost host(m_module);
    CAnalysisThread* running = nullptr;
    std::function<std::string()> status = [&] { return running->GetStatusText().value_or("(none)"); };
    host.statusOf = &status;
    CAnalysisThread thread(app, host, (m_root / "src" / "shapes.cpp").string(), "", "", 3, m_module);
    running = &thread;
    ASSERT_TRUE(thread.Start());
    thread.Join();
    std::vector<std::string> calls;
    for (const std::string& c : host.Calls()) {
        if (c.rfind("trace", 0) != 0)
            calls.push_back(c);
    }
    // Before the attachment the finder shows the last file it scanned (the macro
    // file); the attachment ends with an empty status, which shows nothing.
    auto scanned = std::find_if(calls.begin(), calls.end(), [&](const std::string& c) {
        return c.rfind("status Parsing file: " + (m_root / "tmp" / "cpp").string(), 0) == 0;
    });
    ASSERT_NE(scanned, calls.end());
    EXPECT_EQ(*(scanned + 1), "status (none)");
}

TEST_F(Worker, XyzSourceKeepsItsIntermediateFiles)
{
    fs::copy_file(m_root / "src" / "shapes.cpp", m_root / "src" / "shapes.XyZ");
    FakeApp app;
    app.bodies = false;
    FakeHost host(m_module);
    Analyse(app, host, (m_root / "src" / "shapes.XyZ").string());
    EXPECT_EQ(host.loads, std::vector<int>{ANALYSIS_LOADED});
    // The parsed unit, the front end's output and the error file; not the macro dump or the result.
    EXPECT_EQ(TempFiles().size(), 3u);
}

TEST_F(Worker, WithoutThePreprocessorTheModuleStaysAndLinkingRuns)
{
    m_module->AppendChild(new VxlClass);
    FakeApp app;
    app.folder = (m_root / "tmp").string();
    FakeHost host(m_module);
    Analyse(app, host, (m_root / "src" / "shapes.cpp").string());
    std::vector<std::string> calls;
    for (const std::string& c : host.Calls()) {
        if (c.rfind("trace", 0) != 0)
            calls.push_back(c);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "box 16: This program requires the file cpp.so, which was not found on this system.",
                         "refresh", "refresh", "box 0: Analysis ended."}));
    ASSERT_NE(m_module->GetFirstChild(), nullptr);
    EXPECT_EQ(m_module->GetFirstChild()->GetNextSibling(), nullptr);
    EXPECT_TRUE(TempFiles().empty());
}

// An analysis the user waits for is not starved by background work: the
// worker runs at normal scheduling, one step below the windows' thread.
TEST_F(Worker, RunsOneStepBelowNormal)
{
    FakeApp app;
    app.bodies = false;
    FakeHost host(m_module);
    int policy = -1, nice = -100;
    std::function<std::string()> probe = [&] {
        policy = sched_getscheduler(0);
        nice = getpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)));
        return std::string();
    };
    host.statusOf = &probe;
    std::ofstream(m_root / "src" / "tiny.cpp") << "class T {};\n";
    CAnalysisThread::SetLowerPriority(true);
    const int own = getpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)));
    Analyse(app, host, (m_root / "src" / "tiny.cpp").string());
    EXPECT_EQ(policy, SCHED_OTHER);
    EXPECT_EQ(nice, std::min(own + 1, 19));
}

TEST_F(Worker, MissingEntriesNameTheEntryAndTheLibrary)
{
    const std::string stub = std::string(QLM_STUB_DIR) + "/compiler_only.so";
    const std::string real = QlmBinaryDir() + "/vexalor/cpp.so";
    struct Row {
        const char* cpp;
        const char* message;
        bool preprocessed;   // the preprocessor ran and met the fixture's missing include
    };
    const Row rows[] = {
        {"stub", "box 16: Could not find \"preprocess\" in cpp.so\n(Incorrect version of cpp.so ?)", false},
        {"real", "box 16: Could not find \"set_output_file\" in cc1plus.so\n(Incorrect version of cc1plus.so ?)", true},
    };
    for (const Row& r : rows) {
        fs::path folder = m_root / r.cpp;
        fs::create_directories(folder);
        fs::create_symlink(std::string(r.cpp) == "stub" ? stub : real, folder / "cpp.so");
        fs::create_symlink(stub, folder / "cc1plus.so");
        FakeApp app;
        app.folder = folder.string();
        FakeHost host(m_module);
        Analyse(app, host, (m_root / "src" / "shapes.cpp").string());
        std::vector<std::string> calls;
        for (const std::string& c : host.Calls()) {
            if (c.rfind("trace", 0) != 0)
                calls.push_back(c);
        }
        EXPECT_EQ(calls, (std::vector<std::string>{r.message, "refresh", "refresh",
                                                   r.preprocessed ? FixtureEnded() : "box 0: Analysis ended."}));
        EXPECT_TRUE(host.loads.empty());
    }
}

TEST_F(Worker, FrontEndPositionShowsWhileParsing)
{
    std::string text;
    for (int i = 0; i < 1500; ++i)
        text += "class C" + std::to_string(i) + " { int m; void f(int a); };\n";
    fs::path source = m_root / "src" / "many.cpp";
    std::ofstream(source) << text;
    FakeApp app;
    app.bodies = false;
    FakeHost host(m_module);
    CAnalysisThread thread(app, host, source.string(), "", "", 1, m_module);
    ASSERT_TRUE(thread.Start());
    std::string seen;
    while (thread.IsRunning() && seen.empty()) {
        std::optional<std::string> status = thread.GetStatusText();
        if (thread.GetState() == CAnalysisThread::PARSING && status && status->rfind("File: ", 0) == 0)
            seen = *status;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    thread.Join();
    EXPECT_EQ(seen.substr(0, seen.find("  Line: ")), "File: " + source.string());
    EXPECT_NE(seen.find("  Line: "), std::string::npos);
    // How many entities the front end has found so far follows the position.
    const size_t found = seen.find("  Entities found: ");
    ASSERT_NE(found, std::string::npos) << seen;
    EXPECT_LE(std::stoul(seen.substr(found + 18)), 1500u * 3u) << seen;
}

TEST_F(Worker, PreprocessingCountsTheFilesRead)
{
    std::string text;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "inc" + std::to_string(i) + ".h";
        std::ofstream(m_root / "src" / name) << "#pragma once\nstruct I" << i << " { int v; };\n";
        text += "#include \"" + name + "\"\n#include \"" + name + "\"\n";
    }
    fs::path source = m_root / "src" / "includes.cpp";
    std::ofstream(source) << text;
    FakeApp app;
    app.bodies = false;
    FakeHost host(m_module);
    CAnalysisThread thread(app, host, source.string(), "", "", 1, m_module);
    ASSERT_TRUE(thread.Start());
    unsigned most = 0;
    std::vector<std::string> odd;
    while (thread.IsRunning()) {
        std::optional<std::string> status = thread.GetStatusText();
        // The state is read again: the thread may have moved on between the
        // two reads, and its next status belongs to the next state.
        if (thread.GetState() == CAnalysisThread::PREPROCESSING && status &&
            thread.GetState() == CAnalysisThread::PREPROCESSING) {
            // "Preprocessing..." until the parse has a place, then its place.
            const std::string count = "  Files read: ";
            const size_t at = status->find(count);
            if (at != std::string::npos &&
                (status->rfind("Preprocessing...", 0) == 0 || status->rfind("File: ", 0) == 0))
                most = std::max<unsigned>(most, unsigned(std::stoul(status->substr(at + count.size()))));
            else if (*status != "Preprocessing...")
                odd.push_back(*status);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    thread.Join();
    EXPECT_TRUE(odd.empty()) << (odd.empty() ? std::string() : odd.front());
    // The source and each header once, however often it is included.
    EXPECT_GE(most, 1u);
    EXPECT_LE(most, 301u);
}

// The files read rise while the parse runs: here it waits for a header that
// does not come (a pipe) after three hundred that it has read.
TEST_F(Worker, TheFilesReadRiseWhileTheParseRuns)
{
    std::string text;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "header_read_before_the_pipe_" + std::to_string(i) + ".h";
        std::ofstream(m_root / "src" / name) << "#pragma once\nstruct I" << i << " { int v; };\n";
        text += "#include \"" + name + "\"\n";
    }
    const fs::path pipe = m_root / "src" / "pipe.h";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fs::path source = m_root / "src" / "many.cpp";
    std::ofstream(source) << text << "#include \"pipe.h\"\n";
    FakeApp app;
    app.bodies = false;
    FakeHost host(m_module);
    CAnalysisThread thread(app, host, source.string(), "", "", 1, m_module);
    ASSERT_TRUE(thread.Start());
    const int writer = OpenPipeWriterOnceRead(pipe);
    ASSERT_GE(writer, 0) << "the parse never read the pipe";
    // While the parse waits, the status counts what it read before.
    const std::string count = "  Files read: ";
    unsigned most = 0;
    std::string last;
    for (int i = 0; i < 60000 && most < 100; ++i) {
        if (std::optional<std::string> status = thread.GetStatusText()) {
            last = *status;
            if (const size_t at = status->find(count); at != std::string::npos)
                most = std::max<unsigned>(most, unsigned(std::stoul(status->substr(at + count.size()))));
        }
        if (most < 100)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const int state = thread.GetState();
    ASSERT_EQ(write(writer, "struct Piped {};\n", 17), 17);
    close(writer);
    thread.Join();
    EXPECT_EQ(state, CAnalysisThread::PREPROCESSING);
    EXPECT_GE(most, 100u) << last;
    EXPECT_LE(most, 302u) << last;
    EXPECT_NE(DumpTree(m_module).find("cls Piped"), std::string::npos);
}

// The status follows the worker's states in order: "Preprocessing...", the
// position of the parse while clang reads the source, the method-body
// finder's progress, "Linking...", "Ready". Two headers that are pipes hold
// the parse where the test looks: before its first line, and after three
// hundred classes.
TEST_F(Worker, StatusFollowsTheStatesInOrder)
{
    const fs::path gate = m_root / "src" / "gate.h";
    const fs::path pipe = m_root / "src" / "pipe.h";
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::string text = "#include \"gate.h\"\n";
    for (int i = 0; i < 300; ++i)
        text += "// the class S" + std::to_string(i) + "\nclass S" + std::to_string(i) + " { int m; };\n";
    text += "#include \"pipe.h\"\nclass After { void f(); };\nvoid After::f() {}\n";
    const fs::path source = m_root / "src" / "staged.cpp";
    std::ofstream(source) << text;
    FakeApp app;
    FakeHost host(m_module);
    CAnalysisThread* running = nullptr;
    std::function<std::string()> status = [&] { return running->GetStatusText().value_or("(none)"); };
    host.statusOf = &status;
    CAnalysisThread thread(app, host, source.string(), "", "", 1, m_module);
    running = &thread;
    ASSERT_TRUE(thread.Start());
    std::vector<std::string> seen;
    const int atGate = OpenPipeWriterOnceRead(gate);
    ASSERT_GE(atGate, 0) << "the parse never read the gate";
    // Held before its first line, the parse has no place to show yet.
    seen.push_back(status());
    ASSERT_EQ(close(atGate), 0);
    const int atPipe = OpenPipeWriterOnceRead(pipe);
    ASSERT_GE(atPipe, 0) << "the parse never read the pipe";
    // Held after the classes, it shows where it was: asked for before it went
    // on, the place is the first it came to after the question, the gate
    // entered at its first line.
    seen.push_back(status());
    ASSERT_EQ(write(atPipe, "struct Piped {};\n", 17), 17);
    close(atPipe);
    thread.Join();
    for (const std::string& c : host.Calls()) {
        if (c.rfind("status ", 0) == 0)
            seen.push_back(c.substr(7));
    }
    EXPECT_EQ(seen[0].substr(0, 16), "Preprocessing...") << seen[0];
    EXPECT_EQ(seen[1].rfind("File: " + gate.string() + "  Line: 1", 0), 0u) << seen[1];
    // The states' texts, each a rank that never goes back.
    auto rank = [&](const std::string& s) {
        if (s.rfind("Preprocessing...", 0) == 0)
            return 1;
        if (s.rfind("File: ", 0) == 0)
            return 2;
        if (s.rfind("Entities shown: ", 0) == 0 || s.rfind("Reading the result", 0) == 0)
            return 3;
        if (s.rfind("Parsing file: ", 0) == 0 || s.rfind("Preparing to attach", 0) == 0 ||
            s.rfind("Attaching method bodies", 0) == 0 || s == "(none)")
            return 4;
        if (s == "Linking...")
            return 5;
        if (s == "Ready")
            return 6;
        return 0;
    };
    std::vector<int> ranks;
    for (const std::string& s : seen) {
        EXPECT_NE(rank(s), 0) << s;
        ranks.push_back(rank(s));
    }
    EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end())) << ::testing::PrintToString(seen);
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Linking..."), seen.end()) << ::testing::PrintToString(seen);
    EXPECT_NE(std::find_if(seen.begin(), seen.end(), [&](const std::string& s) { return rank(s) == 4; }),
              seen.end())
        << ::testing::PrintToString(seen);
    EXPECT_NE(DumpTree(m_module).find("cls Piped"), std::string::npos);
}

TEST_F(Worker, StopEndsTheAnalysisAndTheModuleKeepsWhatItHad)
{
    std::string text;
    for (int i = 0; i < 6000; ++i)
        text += "class S" + std::to_string(i) + " { int m; void f(int a); };\n";
    fs::path source = m_root / "src" / "long.cpp";
    std::ofstream(source) << text;
    VxlNode* old = m_module->AppendChild(new VxlPrivClass);
    old->SetString(old->m_name, "Old");
    const std::string before = DumpTree(m_module);
    FakeApp app;
    app.bodies = false;
    FakeHost host(m_module);
    CAnalysisThread thread(app, host, source.string(), "", "", 1, m_module);
    ASSERT_TRUE(thread.Start());
    // Stopped once the front end has found entities.
    bool stopped = false;
    while (thread.IsRunning() && !stopped) {
        std::optional<std::string> status = thread.GetStatusText();
        if (thread.GetState() == CAnalysisThread::PARSING && status &&
            status->find("  Entities found: ") != std::string::npos &&
            status->find("  Entities found: 0") == std::string::npos) {
            thread.Stop();
            stopped = true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    thread.Join();
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(thread.IsStopping());
    EXPECT_TRUE(host.loads.empty());
    EXPECT_EQ(DumpTree(m_module), before);
    std::vector<std::string> calls;
    for (const std::string& c : host.Calls()) {
        if (c.rfind("trace", 0) != 0)
            calls.push_back(c);
    }
    // The stop is said in the closing box, and the application hears that the analysis ended.
    EXPECT_EQ(calls, (std::vector<std::string>{"refresh", "refresh",
                                               "box 0: Analysis ended.\n" + source.string() + ": analysis stopped"}));
    EXPECT_EQ(app.ended, 1);
    // Nothing to stop once it has ended.
    thread.Stop();
}

// Stop pressed once the result is loaded whole: what it still can end are
// the method bodies. Without them, or with them attached, the module keeps
// the result and the box says the Stop came too late to end anything;
// bodies not yet attached are said to be left.
TEST_F(Worker, StopAfterTheResultIsLoadedKeepsItAndSaysWhatItLeft)
{
    fs::path source = m_root / "src" / "late.cpp";
    std::ofstream(source) << "class Late { int m; void f(int a); };\nvoid Late::f(int a) { m = a; }\n";
    // Presses Stop when the load is over (before the bodies), or at the first refresh (after them).
    class StoppingHost : public FakeHost {
    public:
        using FakeHost::FakeHost;
        void NotifyResult(const char* resultPath, uintptr_t moduleItem) override
        {
            FakeHost::NotifyResult(resultPath, moduleItem);
            if (afterLoad)
                thread->Stop();
        }
        void RefreshTree() override
        {
            FakeHost::RefreshTree();
            if (!afterLoad && !thread->IsStopping())
                thread->Stop();
        }
        CAnalysisThread* thread = nullptr;
        bool afterLoad = false;
    };
    const std::string left = "\n" + source.string() + ": analysis stopped before every method body was attached";
    const std::string late = std::string("\n") + CAnalysisThread::kStopTooLate;
    struct Row {
        bool bodies;
        bool afterLoad;
        std::string box;
    };
    for (const Row& row : {Row{false, true, late}, Row{false, false, late}, Row{true, true, left}, Row{true, false, late}}) {
        while (VxlNode* c = m_module->GetFirstChild())
            delete m_module->RemoveChild(c);
        FakeApp app;
        app.bodies = row.bodies;
        StoppingHost host(m_module);
        host.afterLoad = row.afterLoad;
        CAnalysisThread thread(app, host, source.string(), "", "", 1, m_module);
        host.thread = &thread;
        ASSERT_TRUE(thread.Start());
        thread.Join();
        EXPECT_TRUE(thread.IsStopping());
        EXPECT_EQ(host.loads, std::vector<int>{ANALYSIS_LOADED});
        EXPECT_NE(DumpTree(m_module).find("cls Late"), std::string::npos) << row.bodies << row.afterLoad;
        const std::vector<std::string> calls = host.Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), "box 0: Analysis ended." + row.box) << row.bodies << row.afterLoad;
        EXPECT_EQ(app.ended, 1);
    }
}

// Stop while the parse waits for a header that does not come (a pipe no one
// writes): the analysis ends at once as a stopped one, and the parse left
// behind ends on its own once the header ends.
TEST_F(Worker, StopDuringTheParseEndsTheAnalysisWithoutWaitingForIt)
{
    const fs::path pipe = m_root / "src" / "pipe.h";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path source = m_root / "src" / "waits.cpp";
    std::ofstream(source) << "#include \"pipe.h\"\nclass After {};\n";
    const std::string before = DumpTree(m_module);
    FakeApp app;
    app.bodies = false;
    FakeHost host(m_module);
    CAnalysisThread thread(app, host, source.string(), "", "", 1, m_module);
    ASSERT_TRUE(thread.Start());
    // The parse has opened the pipe once a writer can open it without waiting.
    const int writer = OpenPipeWriterOnceRead(pipe);
    ASSERT_GE(writer, 0) << "the parse never read the pipe";
    EXPECT_EQ(thread.GetState(), CAnalysisThread::PREPROCESSING);
    thread.Stop();
    for (int i = 0; i < 60000 && thread.IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool ended = !thread.IsRunning();
    // Still blocked on the pipe, the parse left behind is counted as running.
    const unsigned leftWhileBlocked = CAnalysisThread::ParsesLeftRunning(app.folder);
    // The header ends: the parse left behind ends too.
    ASSERT_EQ(write(writer, "class InPipe {};\n", 17), 17);
    close(writer);
    thread.Join();
    EXPECT_TRUE(ended) << "the analysis waited for the parse";
    EXPECT_TRUE(host.loads.empty());
    EXPECT_EQ(DumpTree(m_module), before);
    std::vector<std::string> calls;
    for (const std::string& c : host.Calls()) {
        if (c.rfind("trace", 0) != 0)
            calls.push_back(c);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"refresh", "refresh",
                                               "box 0: Analysis ended.\n" + source.string() + ": analysis stopped"}));
    EXPECT_EQ(leftWhileBlocked, 1u);
    for (int i = 0; i < 60000 && CAnalysisThread::ParsesLeftRunning(app.folder) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(CAnalysisThread::ParsesLeftRunning(app.folder), 0u);
}

TEST(AnalysisStatus, FinderProgressInTheStatusBarsWords)
{
    struct Row {
        const char* status;
        int line;
        const char* text;   // null: no text
    };
    const Row rows[] = {
        {"Attaching...", 0, "Preparing to attach method bodies..."},
        {"Attach", 3, "Preparing to attach method bodies..."},
        {"class: CShape", 0, "Attaching method bodies to class: CShape"},
        {"/src//a.cpp", 12, "Parsing file: /src/a.cpp  Line: 12"},
        {"/src/a.cpp", 0, "Parsing file: /src/a.cpp"},
        {"", 5, nullptr},
    };
    for (const Row& r : rows) {
        std::optional<std::string> text = CAnalysisThread::FinderStatusText(r.status, r.line);
        if (r.text == nullptr)
            EXPECT_FALSE(text.has_value()) << r.status;
        else
            EXPECT_EQ(text.value_or("(none)"), r.text) << r.status;
    }
    EXPECT_EQ(CAnalysisThread::FinderStatusText(std::string(300, 'p'), 0)->size(), 14u + 230u);
}

TEST(AnalysisStatus, PathsAreTidiedForTheStatusBar)
{
    EXPECT_EQ(CAnalysisThread::TidyPath("C:/src//a.cpp"), "C:/src/a.cpp");
    EXPECT_EQ(CAnalysisThread::TidyPath("/home//me/src/a.cpp"), "/home/me/src/a.cpp");
    // A backslash belongs to a folder's name here: it stays, and is no separator.
    EXPECT_EQ(CAnalysisThread::TidyPath("/home/bk\\dir//a\\\\b.cpp"), "/home/bk\\dir/a\\\\b.cpp");
    EXPECT_EQ(CAnalysisThread::TidyPath(""), "");
}

} // namespace

static std::string Repeat(const std::string& text, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

// Each failing source gives its file's first error in the closing box (or the
// line that nothing was found), and the next module is analysed as usual.
TEST_F(Worker, ClosingBoxNamesEachFilesFirstErrorOrThatNothingWasFound)
{
    const fs::path dir = m_root / "src";
    std::ofstream(dir / "bad.h", std::ios::binary) << "class Broken {\n  int x\n};\nclass Second { int ; };\n";
    std::ofstream(dir / "ff.cpp", std::ios::binary) << std::string(64, '\xFF');
    std::ofstream(dir / "empty.cpp", std::ios::binary);
    std::ofstream(dir / "good.cpp", std::ios::binary) << "class Good { public: void Run(); };\n";
    struct Case {
        std::string source, text;
        std::vector<std::string> lines;   // the box's lines after "Analysis ended."
    };
    const std::string src = dir.string();
    const Case cases[] = {
        {"missing.cpp", "#include \"nowhere.h\"\nclass After {};\n",
         {src + "/missing.cpp, line 1: 'nowhere.h' file not found"}},
        {"syntax.cpp", "#include \"bad.h\"\nclass Fine {};\nint y = ;\n",
         {src + "/bad.h, line 2: expected ';' at end of declaration list",
          src + "/syntax.cpp, line 3: expected expression"}},
        // Past clang's error limit: still one line, the file's first error.
        {"many.cpp", Repeat("int = ;\n", 40), {src + "/many.cpp, line 1: expected unqualified-id"}},
        {"unreadable.cpp", "", {src + "/unreadable.cpp: cannot read " + src + "/unreadable.cpp"}},
        {"empty.cpp", "", {"No entity was found in " + src + "/empty.cpp."}},
        {"ff.cpp", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const std::string source = (dir / c.source).string();
        if (!c.text.empty())
            std::ofstream(source, std::ios::binary) << c.text;
        FakeApp app;
        app.bodies = false;
        FakeHost host(m_module);
        Analyse(app, host, source);
        std::string box;
        for (const std::string& call : host.Calls())
            if (call.rfind("box ", 0) == 0)
                box = call.substr(call.find(": ") + 2);
        std::vector<std::string> lines;
        for (size_t pos = 0; pos <= box.size();) {
            size_t end = std::min(box.find('\n', pos), box.size());
            lines.push_back(box.substr(pos, end - pos));
            pos = end + 1;
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "Analysis ended.");
        lines.erase(lines.begin());
        if (c.source == "ff.cpp") {
            // Bytes that are no text: one line for the file, whatever clang calls it.
            ASSERT_EQ(lines.size(), 1u) << box;
            EXPECT_EQ(lines[0].rfind(source + ", line 1: ", 0), 0u) << box;
        } else {
            EXPECT_EQ(lines, c.lines) << box;
        }

        FakeHost next(m_module);
        Analyse(app, next, (dir / "good.cpp").string());
        EXPECT_EQ(DumpTree(m_module).substr(0, 9), "cls Good ") << DumpTree(m_module);
        EXPECT_NE(std::find(next.Calls().begin(), next.Calls().end(), "box 0: Analysis ended."), next.Calls().end());
    }
}
