// The whole analysis as the user starts it: Analyze Module on a module of the
// project, "Proceed", the worker, the result loaded into the project and shown
// in the browser, the refreshes and the linking, until "Analysis ended." -
// against `clang++-14 -std=c++17 -fsyntax-only` of the same file with the same
// include folders. Four modules: every QScintilla header, every Qt Widgets
// header, a generated header dense in members (DenseHeader.h), where the
// browser shows the most items for each byte clang parses, and one of many
// overloads with long parameter lists and long chains of derived classes
// (its second shape, about 5 MB). Processor time of each side: all of the program's threads for the
// analysis, clang's process (a child) for the check. The rounds run the two
// sides back to back, each module's pair in alternating order, after a first
// round that is not counted (it loads the libraries and reads the headers
// from the disk); each round gives a ratio, and the median of the seven
// rounds' ratios counts, their spread printed beside it: a round the shared
// machine slowed counts for both its sides. A side shorter than a second is
// repeated within its timing. Bound: at most 1.2 times (the goal, printed,
// 1.0), for each module, as the program runs (its heap asking for huge pages
// where the system gives them on request) and again in a second pass, the
// benchmark started afresh with huge pages refused
// (GLIBC_TUNABLES=glibc.malloc.hugetlb=0, the system's setting as it is).
// Each pass prints the share of the program's anonymous memory on huge pages
// as each module's analyses ended.
#include "browsefile/vxlpriv.h"
#include "framework/ui/CCommandLineInfo.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/CrossThreadSend.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"
#include "vexalor/engine/AnalyserHeap.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/resources/VexalorResources.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CBrowserTree.h"
#include "vexalor/ui/CDirList.h"
#include "vexalor/ui/CDirWnd.h"
#include "vexalor/ui/CDlgAnalyze.h"
#include "vexalor/ui/CMainFrame.h"
#include "vexalor/ui/CVexalorApp.h"

#include "bench/AnalysisEnded.h"
#include "bench/frontend/DenseHeader.h"
#include "bench/BenchTiming.h"
#include "bench/HugePageShare.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double BOUND = 1.2;
constexpr double GOAL = 1.0;
constexpr int ROUNDS = 7;
// Set in the pass started afresh with huge pages refused.
const char* const REFUSED_PASS = "VXL_BENCH_HUGE_PAGES_REFUSED";
constexpr double LEAST_SIDE = 1.0;   // seconds
const char* const kQt = "/usr/include/x86_64-linux-gnu/qt6";

// Runs the events and the worker's calls until the analysis has ended,
// waiting for them as the program's message loop does.
bool PumpUntilEnded(CVexalorApp& app)
{
    QElapsedTimer t;
    t.start();
    while (app.GetRunningAnalysis() != nullptr) {
        if (t.elapsed() > 600000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        AfxProcessSentMessages();
    }
    return true;
}

// This benchmark started afresh with huge pages refused; its exit code.
int RunWithHugePagesRefused(char** argv)
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        const char* tunables = std::getenv("GLIBC_TUNABLES");
        const std::string refusal = "glibc.malloc.hugetlb=0";
        ::setenv("GLIBC_TUNABLES",
                 tunables != nullptr && tunables[0] != '\0' ? (std::string(tunables) + ":" + refusal).c_str()
                                                            : refusal.c_str(), 1);
        ::setenv(REFUSED_PASS, "1", 1);
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return 1;
    return WEXITSTATUS(status);
}

} // namespace

int main(int argc, char** argv)
{
    // As the program starts (with huge pages refused, the user's setting, it
    // is not started again).
    const bool refusedPass = std::getenv(REFUSED_PASS) != nullptr;
    std::vector<char*> arguments(argv, argv + argc + 1);
    StartWithHugeHeapPages(argv);
    ShareOneHeap();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const fs::path dir = fs::temp_directory_path() / ("qlm-analysis-command-" + std::to_string(getpid()));
    fs::remove_all(dir);
    for (const char* sub : {"store", "home", "run"})
        fs::create_directories(dir / sub);
    fs::permissions(dir / "run", fs::perms::owner_all);
    ::setenv("MORVENT_STORE_DIR", (dir / "store").c_str(), 1);
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);

    // The modules: every QScintilla header, every Qt Widgets header.
    struct Module
    {
        Module(const char* n, const char* f) : name(n), folder(f) {}
        std::string name, folder;
        fs::path source;
        bench::PairedRatios ratios;
        std::vector<double> ours, clang;   // each side's time in each round
        bench::HugePageShare huge;   // as the module's last analysis ended
        double leastHuge = 1, mostHuge = 0;
    };
    std::vector<Module> modules = {{"qsci.cpp", "Qsci"}, {"widgets.cpp", "QtWidgets"},
                                   {"dense.h", ""}, {"overloads.h", ""}};
    for (Module& m : modules) {
        if (m.folder.empty()) {
            m.source = dir / m.name;
            std::ofstream out(m.source);
            if (m.name == "dense.h")
                densebench::WriteDenseHeader(out, 600);
            else
                densebench::WriteLongListHeader(out, 270);
            continue;
        }
        std::vector<std::string> headers;
        for (const auto& e : fs::directory_iterator(fs::path(kQt) / m.folder)) {
            const std::string file = e.path().filename().string();
            if (e.path().extension() == ".h" && file[0] == 'q') headers.push_back(file);
        }
        std::sort(headers.begin(), headers.end());
        if (headers.empty()) {
            std::fprintf(stderr, "analysis_command: no headers under %s/%s\n", kQt, m.folder.c_str());
            return 1;
        }
        m.source = dir / m.name;
        std::ofstream out(m.source);
        for (const std::string& h : headers) out << "#include <" << m.folder << "/" << h << ">\n";
    }
    std::vector<std::string> folders = {kQt};
    for (const char* m : {"QtCore", "QtGui", "QtWidgets", "QtPrintSupport"})
        folders.push_back(std::string(kQt) + "/" + m);

    QApplication qt(argc, argv);
    VxlAddResources(*AfxGetAppResources());
    AfxRegisterBitmapTables(*AfxGetAppResources());
    static char name[] = "Vexalor";
    static char* args[] = {name, nullptr};
    AfxSetCommandLine(1, args);
    CScriptedModalHook hook;
    hook.onDialog = [](CDialog* dlg) { return dynamic_cast<CDlgAnalyze*>(dlg) ? IDOK : IDCANCEL; };
    // The worker at the priority the program gives it.
    auto app = std::make_unique<CVexalorApp>();
    app->m_strProgramFolder = (std::string(QLM_BINARY_DIR) + "/vexalor").c_str();
    if (!app->InitInstance() || app->GetMainFrame() == nullptr) {
        std::fprintf(stderr, "analysis_command: the program did not start\n");
        return 1;
    }
    CMainFrame* frame = app->GetMainFrame();
    // The include folders as the user adds them in the Include Directories bar.
    CDirList* list = frame->GetDirBar().GetDirList();
    std::string flags;
    for (const std::string& f : folders) {
        list->AddDirectory(f.c_str());
        flags += " -I" + f;
    }
    for (const Module& m : modules) app->AddModuleToProject(m.source.c_str());
    CBrowserTree& tree = frame->GetBrowser().GetTree();

    // Analyze Module on the module's item as the user selects it; its processor time.
    auto analyse = [&](size_t index) {
        HTREEITEM module = tree.GetChildItem(tree.GetRootItem());
        for (size_t i = 0; i < index && module; ++i) module = tree.GetNextSiblingItem(module);
        tree.SelectItem(module);
        const size_t boxes = hook.messageBoxes.size();
        const double start = bench::ProcessSeconds();
        frame->SendMessage(WM_COMMAND, ID_PROJECT_ANALYZE, 0);
        if (!PumpUntilEnded(*app)) return -1.0;
        const double seconds = bench::ProcessSeconds() - start;
        for (size_t i = boxes; i < hook.messageBoxes.size(); ++i)
            if (!bench::EndedCleanly(hook.messageBoxes[i].text)) {
                std::fprintf(stderr, "analysis_command: %s\n", hook.messageBoxes[i].text.c_str());
                return -1.0;
            }
        return seconds;
    };
    auto syntax = [&](const fs::path& source) {
        const double start = bench::ChildrenSeconds();
        const std::string command = "clang++-14 -std=c++17 -fsyntax-only -fPIC" + flags + " '" + source.string() + "'";
        if (std::system(command.c_str()) != 0) return -1.0;
        return bench::ChildrenSeconds() - start;
    };
    // A side's processor time over `repeats` analyses or checks of a module;
    // negative when one failed.
    auto timed = [&](bool ours, size_t module, int repeats) {
        double total = 0;
        for (int i = 0; i < repeats; ++i) {
            const double t = ours ? analyse(module) : syntax(modules[module].source);
            if (t < 0) return -1.0;
            if (ours) {
                Module& m = modules[module];
                m.huge = bench::ReadHugePageShare();
                m.leastHuge = std::min(m.leastHuge, m.huge.Share());
                m.mostHuge = std::max(m.mostHuge, m.huge.Share());
            }
            total += t;
        }
        return total;
    };
    std::vector<int> repeats(modules.size(), 1);
    for (int round = -1; round < ROUNDS; ++round) {
        for (size_t i = 0; i < modules.size(); ++i) {
            double side[2] = {0, 0};
            const bool clangFirst = round % 2 != 0;
            for (int k = 0; k < 2; ++k) {
                const bool ours = (k == 0) != clangFirst;
                side[ours ? 0 : 1] = timed(ours, i, repeats[i]);
            }
            if (side[0] < 0 || side[1] < 0) {
                std::fprintf(stderr, "analysis_command: a side failed on %s\n", modules[i].name.c_str());
                return 1;
            }
            if (round < 0) {
                // The first round only tells how often a module's sides repeat.
                const double shorter = std::min(side[0], side[1]);
                while (shorter * repeats[i] < LEAST_SIDE && repeats[i] < 64) repeats[i] *= 2;
                continue;
            }
            modules[i].ratios.Add(side[0], side[1]);
            modules[i].ours.push_back(side[0] / repeats[i]);
            modules[i].clang.push_back(side[1] / repeats[i]);
        }
    }
    bool met = true;
    const char* how = refusedPass ? "with huge pages refused" : "as the program runs";
    std::printf("analysis_command: %s; %s\n", how, bench::DescribeHugePageSetting().c_str());
    for (const Module& m : modules) {
        const double ratio = m.ratios.Median();
        // The round whose ratio is the median (the rounds are odd in number).
        const size_t median = size_t(std::find(m.ratios.ratios.begin(), m.ratios.ratios.end(), ratio) -
                                     m.ratios.ratios.begin()) % m.ours.size();
        std::printf("analysis_command: Analyze Module on %s %s: %.2fx clang++-14 -fsyntax-only (median of %d "
                    "paired rounds, spread %.2fx to %.2fx; bound %.1fx, goal %.1fx%s; in the median's round "
                    "%.2f s against %.2f s, processor time); huge pages %.0f to %.0f %% (last %s)%s\n",
                    m.name.c_str(), how, ratio, ROUNDS, m.ratios.Least(), m.ratios.Most(), BOUND, GOAL,
                    ratio <= GOAL ? ", met" : ", not met", m.ours[median], m.clang[median], m.leastHuge * 100, m.mostHuge * 100,
                    bench::DescribeHugePageShare(m.huge).c_str(), ratio <= BOUND ? "" : "  MISSED");
        met = met && ratio <= BOUND;
    }
    app->SetModified(FALSE);
    if (app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd()) app->m_pMainWnd->DestroyWindow();
    app->m_pMainWnd = nullptr;
    app->ExitInstance();
    app.reset();
    fs::remove_all(dir);
    // The second pass, the worker's pace with no huge pages.
    const bool refusedMet = refusedPass || RunWithHugePagesRefused(arguments.data()) == 0;
    return met && refusedMet ? 0 : 1;
}
