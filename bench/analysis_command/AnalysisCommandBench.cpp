// The whole analysis as the user starts it: Analyze Module on a module of the
// project, "Proceed", the worker, the result loaded into the project and shown
// in the browser, the refreshes and the linking, until "Analysis ended." -
// against `clang++-14 -std=c++17 -fsyntax-only` of the same file with the same
// include folders. The module includes every QScintilla header. Processor
// time of each side (all of the program's threads; clang as a child), the
// least of three rounds that run the two in turn. Bound: at most 1.2 times.
#include "browsefile/vxlpriv.h"
#include "framework/ui/CCommandLineInfo.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/CrossThreadSend.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/resources/VexalorResources.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CBrowserTree.h"
#include "vexalor/ui/CDirList.h"
#include "vexalor/ui/CDirWnd.h"
#include "vexalor/ui/CDlgAnalyze.h"
#include "vexalor/ui/CMainFrame.h"
#include "vexalor/ui/CVexalorApp.h"

#include "bench/BenchTiming.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double BOUND = 1.2;
constexpr int ROUNDS = 3;
const char* const kQt = "/usr/include/x86_64-linux-gnu/qt6";

// Runs the events and the worker's calls until the analysis has ended.
bool PumpUntilEnded(CVexalorApp& app)
{
    QElapsedTimer t;
    t.start();
    while (app.GetRunningAnalysis() != nullptr) {
        if (t.elapsed() > 600000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        AfxProcessSentMessages();
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const fs::path dir = fs::temp_directory_path() / ("qlm-analysis-command-" + std::to_string(getpid()));
    fs::remove_all(dir);
    for (const char* sub : {"store", "home", "run"})
        fs::create_directories(dir / sub);
    fs::permissions(dir / "run", fs::perms::owner_all);
    ::setenv("MORVENT_STORE_DIR", (dir / "store").c_str(), 1);
    ::setenv("HOME", (dir / "home").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);

    // The module: every QScintilla header.
    const fs::path source = dir / "qsci.cpp";
    {
        std::vector<std::string> headers;
        for (const auto& e : fs::directory_iterator(fs::path(kQt) / "Qsci"))
            if (e.path().extension() == ".h") headers.push_back(e.path().filename().string());
        std::sort(headers.begin(), headers.end());
        std::ofstream out(source);
        for (const std::string& h : headers) out << "#include <Qsci/" << h << ">\n";
        if (headers.empty()) {
            std::fprintf(stderr, "analysis_command: no QScintilla headers under %s\n", kQt);
            return 1;
        }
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
    // The time the user waits; the windows' thread is first in line, as in the program.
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
    app->AddModuleToProject(source.c_str());
    CBrowserTree& tree = frame->GetBrowser().GetTree();

    auto analyse = [&] {
        // The module item, selected as the user clicks it.
        HTREEITEM module = tree.GetChildItem(tree.GetRootItem());
        tree.SelectItem(module);
        const size_t boxes = hook.messageBoxes.size();
        const double start = bench::ProcessSeconds();
        frame->SendMessage(WM_COMMAND, ID_PROJECT_ANALYZE, 0);
        if (!PumpUntilEnded(*app)) return -1.0;
        const double seconds = bench::ProcessSeconds() - start;
        for (size_t i = boxes; i < hook.messageBoxes.size(); ++i)
            if (hook.messageBoxes[i].text != "Analysis ended.") {
                std::fprintf(stderr, "analysis_command: %s\n", hook.messageBoxes[i].text.c_str());
                return -1.0;
            }
        return seconds;
    };
    auto syntax = [&] {
        const double start = bench::ChildrenSeconds();
        const std::string command = "clang++-14 -std=c++17 -fsyntax-only -fPIC" + flags + " '" + source.string() + "'";
        if (std::system(command.c_str()) != 0) return -1.0;
        return bench::ChildrenSeconds() - start;
    };
    bench::Best best;
    for (int round = 0; round < ROUNDS; ++round) {
        const double ours = analyse();
        const double clang = syntax();
        if (ours < 0 || clang < 0) {
            std::fprintf(stderr, "analysis_command: a side failed\n");
            return 1;
        }
        best.first = std::min(best.first, ours);
        best.second = std::min(best.second, clang);
    }
    size_t entities = 0;
    if (VxlNode* root = app->GetRoot())
        for (VxlNode* n = root; n != nullptr; n = root->GetNextInTree(n)) ++entities;
    std::printf("analysis_command: Analyze Module on %s (%zu entities in the project) %.2f s, clang++-14 "
                "-fsyntax-only %.2f s: %.2fx (bound %.1fx), processor time\n",
                source.filename().c_str(), entities, best.first, best.second, best.Ratio(), BOUND);
    app->SetModified(FALSE);
    if (app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd()) app->m_pMainWnd->DestroyWindow();
    app->m_pMainWnd = nullptr;
    app->ExitInstance();
    app.reset();
    fs::remove_all(dir);
    return best.Ratio() <= BOUND ? 0 : 1;
}
