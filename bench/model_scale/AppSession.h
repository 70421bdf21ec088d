#pragma once
// Quilma as a user runs it, offscreen, for the benchmarks of whole steps: the
// application started in a temporary home with its components registered,
// its main frame shown, modal questions answered by script, menu items chosen
// from the menu bar; and a watch of how long the window went without
// answering while a step ran (its timer's longest gap, and the longest
// without the busy cursor).

#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"
#include "framework/core/Assert.h"
#include "framework/ui/CCommandLineInfo.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/dialogs/CDLGNewProject.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/StereotypeManager.h"
#include "quilma/resources/ui/QuilmaFrameResources.h"
#include "quilma/resources/ui/QuilmaMenus.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CQuilmaApp.h"

#include "bench/BenchTiming.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bench
{

class AppSession
{
public:
    explicit AppSession(const std::filesystem::path& home) : m_home(home)
    {
        static const bool loaded = [] {
            QlmAddMenus(*AfxGetAppResources());
            QlmAddFrameResources(*AfxGetAppResources());
            return true;
        }();
        (void)loaded;
        CComRegistry::SetPathForTests((home / "components.ini").string());
        for (const char* library : {OSTREL_MODULE, KALDRIN_MODULE, COBRIX_MODULE, PRAXTEL_MODULE, ZELQUAD_MODULE})
            if (ComRegisterServer(library) != S_OK)
                std::printf("model_scale: %s not registered\n", library);
        AfxSetAssertHandler([this](const AssertReport& report)
                            { reports.push_back(report.file + ":" + std::to_string(report.line)); });
        hook.onMessageBox = [this](const CScriptedModalHook::MessageBoxRecord& box)
        {
            messages.push_back(box.text);
            if (answers.empty())
                return IDOK;
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
        // The new-project dialog takes the next chosen path's folder and
        // name; every other dialog (the clients of deleted classes) is confirmed.
        hook.onDialog = [this](CDialog* dialog) -> INT_PTR
        {
            if (dynamic_cast<CDLGNewProject*>(dialog) == nullptr)
                return IDOK;
            if (chosen.empty())
                return IDCANCEL;
            const std::filesystem::path path(chosen.front());
            chosen.erase(chosen.begin());
            dialog->SetDlgItemText(1112, path.parent_path().string().c_str());
            dialog->SetDlgItemText(1108, path.filename().string().c_str());
            return IDOK;
        };
        hook.onCommon = [this](CCommonDialog* dialog) -> INT_PTR
        {
            auto* files = dynamic_cast<CFileDialog*>(dialog);
            if (files == nullptr || chosen.empty())
                return IDCANCEL;
            files->SetResult({chosen.front().c_str()});
            chosen.erase(chosen.begin());
            return IDOK;
        };
        CommandManager::ResetInstanceCount();
        app = std::make_unique<CQuilmaApp>();
        app->SetDataFolder(QLM_BINARY_DIR "/data");
        app->GetProfile().SetRegistryKey("Morvent");
        for (const char* section : {"General", "Directories", "Recent File List", "Users"})
            app->GetProfile().WriteProfileString(section, nullptr, nullptr);
        m_arguments = {const_cast<char*>("Quilma"), nullptr};
        AfxSetCommandLine(1, m_arguments.data());
        const BOOL started = app->InitInstance();
        if (!started)
            for (const std::string& text : messages)
                std::printf("model_scale: at the start: %s\n", text.c_str());
        frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        if (frame != nullptr)
            frame->ShowWindow(SW_SHOW);
        AfxPumpMessages();
    }

    ~AppSession()
    {
        answers = {IDNO};
        app->CloseProject();
        if (CWnd* main = app->m_pMainWnd)
            main->DestroyWindow();
        app.reset();
        StereotypeManager::ReleaseInstance();
        GarbageCollector::Destroy();
        AfxSetAssertHandler({});
        AfxSetCommandLine(0, nullptr);
        CComRegistry::SetPathForTests("");
    }

    // Chooses the item of the menu bar's popup as a user does (the popup
    // opened, its items updated); false when it is not there or disabled.
    bool Choose(const char* popup, const char* item)
    {
        if (frame == nullptr)
            return false;
        QMenuBar* bar = frame->GetWidget()->findChild<QMenuBar*>();
        for (QAction* top : bar != nullptr ? bar->actions() : QList<QAction*>())
        {
            if (top->text() != popup || top->menu() == nullptr)
                continue;
            emit top->menu()->aboutToShow();
            for (QAction* action : top->menu()->actions())
                if ((action->text() == item || action->text().section('\t', 0, 0) == item) && action->isEnabled())
                {
                    action->trigger();
                    AfxPumpMessages();
                    return true;
                }
        }
        return false;
    }

    QLMKernelInterface& Kernel() { return app->GetKernel(); }

    CScriptedModalHook hook;
    std::unique_ptr<CQuilmaApp> app;
    CMainFrame* frame = nullptr;
    std::vector<int> answers;
    std::vector<std::string> chosen;
    std::vector<std::string> messages;
    std::vector<std::string> reports;

private:
    std::filesystem::path m_home;
    std::vector<char*> m_arguments;
};

// How long the window went without answering while a step ran: a timer
// of its own asks every 10 ms; the longest gap between two of its turns
// (and from the start and to the end), and the longest with the ordinary
// cursor at both ends.
class SilenceWatch
{
public:
    SilenceWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Turn(); });
        m_clock.start();
        m_last = 0;
        m_lastBusy = Busy();
        m_timer.start(10);
    }
    void Stop()
    {
        Turn();
        m_timer.stop();
    }
    double longest = 0;        // seconds
    double longestNotBusy = 0; // seconds, the ordinary cursor at both ends

private:
    static bool Busy()
    {
        const QCursor* cursor = QApplication::overrideCursor();
        return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
    }
    void Turn()
    {
        const double now = double(m_clock.nsecsElapsed()) * 1e-9;
        const bool busy = Busy();
        longest = std::max(longest, now - m_last);
        if (!busy && !m_lastBusy)
            longestNotBusy = std::max(longestNotBusy, now - m_last);
        m_last = now;
        m_lastBusy = busy;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    bool m_lastBusy = false;
};

} // namespace bench
