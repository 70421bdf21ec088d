// Quilma started as the program starts, in a process of its own: it waits for
// the analyser's hand-off, notes what the user would see (the progress steps,
// whether its window came to the front), saves the project into the folder
// given as its argument and ends. Run by the end-to-end test.
//
//   quilma_handoff_probe <folder>
// writes <folder>/ready once it listens, <folder>/report.txt at the end and
// the project as <folder>/Shop/Shop.prj. A start that fails writes only the
// report, with the messages shown.

#include "framework/ui/ModalHook.h"
#include "quilma/dialogs/CDLGNewProject.h"
#include "quilma/import/ImportPorts.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CQuilmaApp.h"
#include "quilma/shell/QuilmaMain.h"
#include "quilma/shell/ShellImportWindows.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

class ProgressNotingWindows : public ShellImportWindows
{
public:
    ProgressNotingWindows(CQuilmaApp& app) : ShellImportWindows(app), m_app(app) {}
    void SetProgress(int percent) override
    {
        ShellImportWindows::SetProgress(percent);
        auto* frame = dynamic_cast<CMainFrame*>(m_app.m_pMainWnd);
        steps.push_back(std::to_string(percent) + (frame && frame->GetProgressCtrl() ? "+" : "-"));
    }
    std::vector<std::string> steps; // each percent, "+" while the bar shows

private:
    CQuilmaApp& m_app;
};

class ProbeApp : public CQuilmaApp
{
public:
    explicit ProbeApp(fs::path folder) : m_folder(std::move(folder)) {}

    BOOL InitInstance() override
    {
        // No question may wait for a user: every box and dialog is answered.
        m_hook.onMessageBox = [this](const CScriptedModalHook::MessageBoxRecord& box) {
            m_boxes.push_back(box.text);
            return IDNO;
        };
        m_hook.onDialog = [this](CDialog* dialog) -> INT_PTR {
            if (dynamic_cast<CDLGNewProject*>(dialog) == nullptr) return IDCANCEL;
            dialog->SetDlgItemText(1112, m_folder.string().c_str());
            dialog->SetDlgItemText(1108, "Shop");
            return IDOK;
        };
        if (!CQuilmaApp::InitInstance()) {
            // What the user was told before the program ended.
            std::ofstream report(m_folder / "report.txt");
            for (const std::string& box : m_boxes) report << "box " << box << "\n";
            return FALSE;
        }
        m_noting = std::make_unique<ProgressNotingWindows>(*this);
        m_installed = GetImportWindows();
        SetImportWindows(m_noting.get());
        // Another window is in front when the hand-off comes.
        m_other = std::make_unique<QWidget>();
        m_other->resize(200, 100);
        m_other->show();
        m_other->raise();
        m_other->activateWindow();
        m_timer = std::make_unique<QTimer>();
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] { Check(); });
        m_timer->start(50);
        std::ofstream(m_folder / "ready") << ::getpid() << "\n";
        return TRUE;
    }

    int ExitInstance() override
    {
        m_timer.reset();
        m_other.reset();
        if (GetImportWindows() == m_noting.get()) SetImportWindows(m_installed);
        return CQuilmaApp::ExitInstance();
    }

private:
    void Check()
    {
        const CString handed = GetAnalyserFileName();
        std::error_code ec;
        if (handed.IsEmpty() || fs::exists(fs::symlink_status(handed.GetString(), ec))) return;
        // The window system hears of the raised window on a later turn of the loop.
        if (++m_settling < 5) return;
        m_timer->stop();
        QWidget* main = m_pMainWnd ? m_pMainWnd->GetWidget()->window() : nullptr;
        const bool raised = main != nullptr && QApplication::activeWindow() == main;
        SetImportWindows(m_installed);
        const BOOL saved = OnSaveProject();
        std::ofstream report(m_folder / "report.txt");
        report << "handed " << handed.GetString() << "\n";
        report << "raised " << (raised ? 1 : 0) << "\n";
        if (!raised)
            report << "active " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none")
                   << "\n";
        report << "saved " << (saved ? 1 : 0) << "\n";
        report << "progress";
        for (const std::string& step : m_noting->steps) report << " " << step;
        report << "\n";
        for (const std::string& box : m_boxes) report << "box " << box << "\n";
        report.close();
        // Ends as File > Exit does: the project is saved, so nothing is asked.
        m_pMainWnd->PostMessage(WM_CLOSE);
    }

    fs::path m_folder;
    CScriptedModalHook m_hook;
    std::vector<std::string> m_boxes;
    std::unique_ptr<ProgressNotingWindows> m_noting;
    IImportWindows* m_installed = nullptr;
    std::unique_ptr<QWidget> m_other;
    std::unique_ptr<QTimer> m_timer;
    int m_settling = 0;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    ProbeApp app{fs::path(argv[1])};
    // Quilma itself sees no argument: it starts without a project, as from the desktop.
    return QuilmaMain(1, argv, app);
}
