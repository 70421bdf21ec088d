#pragma once
// The fixture of the application tests: a temporary folder, profile and
// component registry, the components registered, scripted modal answers, and
// one CQuilmaApp started with the test's command line.

#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"
#include "framework/core/Assert.h"
#include "framework/core/PathUtil.h"
#include "framework/ui/CCommandLineInfo.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMDIFrameWnd.h"
#include "framework/ui/ModalHook.h"
#include "quilma/dialogs/CDLGNewProject.h"
#include "quilma/dialogs/COutputBar.h"
#include "quilma/dialogs/CFlatToolBar.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/system/RecentFileList.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/StereotypeManager.h"
#include "quilma/shell/CMainFrame.h"
#include "quilma/shell/CQuilmaApp.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include "tests/TestPaths.h"

namespace fs = std::filesystem;

// The running test's name as one folder name: a parameterised test's name
// holds a "/", which would make a folder inside one that nothing removes.
inline std::string FolderNameOfThisTest()
{
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/')
            c = '-';
    return name;
}

class AppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("quilma-app-" + std::to_string(::getpid()) + "-" + FolderNameOfThisTest());
        fs::remove_all(dir);
        fs::create_directories(dir);
        CComRegistry::SetPathForTests((dir / "components.ini").string());
        for (const char* library : {OSTREL_MODULE, KALDRIN_MODULE, COBRIX_MODULE, PRAXTEL_MODULE, ZELQUAD_MODULE})
            ASSERT_EQ(ComRegisterServer(library), S_OK) << library;
        AfxSetAssertHandler([this](const AssertReport& report)
                            { reports.push_back(report.file + ":" + std::to_string(report.line)); });
        hook.onMessageBox = [this](const CScriptedModalHook::MessageBoxRecord&)
        {
            if (answers.empty())
                return IDOK;
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
        // The new-project dialog is filled in with the next chosen path's
        // parent folder and name, then confirmed (it checks them itself).
        hook.onDialog = [this](CDialog* dialog) -> INT_PTR
        {
            if (dynamic_cast<CDLGNewProject*>(dialog) == nullptr || chosenPaths.empty())
                return IDCANCEL;
            const fs::path chosen(chosenPaths.front());
            chosenPaths.erase(chosenPaths.begin());
            dialog->SetDlgItemText(1112, chosen.parent_path().string().c_str());
            dialog->SetDlgItemText(1108, chosen.filename().string().c_str());
            return IDOK;
        };
        hook.onCommon = [this](CCommonDialog* dialog) -> INT_PTR
        {
            auto* files = dynamic_cast<CFileDialog*>(dialog);
            if (files == nullptr || chosenPaths.empty())
                return IDCANCEL;
            files->SetResult({chosenPaths.front().c_str()});
            chosenPaths.erase(chosenPaths.begin());
            return IDOK;
        };
        CommandManager::ResetInstanceCount();
        app = std::make_unique<CQuilmaApp>();
        app->SetDataFolder((QlmBinaryDir() + "/data").c_str());
        app->GetProfile().SetRegistryKey("Morvent");
        for (const char* section : {"General", "Directories", "Recent File List", "Users"})
            app->GetProfile().WriteProfileString(section, nullptr, nullptr);
    }
    void TearDown() override
    {
        if (app)
        {
            answers = {IDNO};
            app->CloseProject();
            if (CWnd* main = app->m_pMainWnd)
                main->DestroyWindow();
            app.reset();
        }
        StereotypeManager::ReleaseInstance();
        GarbageCollector::Destroy();
        AfxSetAssertHandler({});
        AfxSetCommandLine(0, nullptr);
        CComRegistry::SetPathForTests("");
        std::error_code ec;
        fs::current_path(fs::temp_directory_path(), ec);
        fs::remove_all(dir, ec);
        EXPECT_TRUE(reports.empty()) << reports.front();
    }

    // InitInstance with the arguments after the program's name.
    BOOL Start(std::vector<std::string> arguments = {})
    {
        arguments.insert(arguments.begin(), "Quilma");
        argvStore = arguments;
        argv.clear();
        for (std::string& argument : argvStore)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        AfxSetCommandLine(int(argvStore.size()), argv.data());
        return app->InitInstance();
    }
    // The program ended as a user ends it (the project closed, its changes
    // not saved) and started again with the arguments: a new application
    // object and the process-wide state afresh, the folder and the profile kept.
    BOOL Restart(std::vector<std::string> arguments = {})
    {
        answers = {IDNO};
        app->CloseProject();
        answers.clear();
        if (CWnd* main = app->m_pMainWnd)
            main->DestroyWindow();
        app.reset();
        StereotypeManager::ReleaseInstance();
        GarbageCollector::Destroy();
        CommandManager::ResetInstanceCount();
        app = std::make_unique<CQuilmaApp>();
        app->SetDataFolder((QlmBinaryDir() + "/data").c_str());
        app->GetProfile().SetRegistryKey("Morvent");
        return Start(std::move(arguments));
    }
    CMDIFrameWnd* MainFrame() { return dynamic_cast<CMDIFrameWnd*>(app->m_pMainWnd); }
    // The lines of the output bar's list.
    std::vector<std::string> OutputLines()
    {
        std::vector<std::string> lines;
        auto* main = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        if (main == nullptr || main->GetOutputBar() == nullptr)
            return lines;
        for (QTreeWidget* list : main->GetOutputBar()->GetWidget()->findChildren<QTreeWidget*>())
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                lines.push_back(list->topLevelItem(i)->text(0).toStdString());
        return lines;
    }
    // Chooses the item of the menu bar's File menu, opened as the user opens
    // it ("&" in the texts ignored).
    void ChooseFileItem(const char* text)
    {
        MainFrame()->ShowWindow(SW_SHOW);
        QMenuBar* bar = MainFrame()->GetWidget()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        QMenu* file = bar->actions().at(0)->menu();
        emit file->aboutToShow();
        for (QAction* action : file->actions())
        {
            if (action->text().remove('&') == QString(text).remove('&'))
            {
                ASSERT_TRUE(action->isEnabled());
                action->trigger();
                AfxPumpMessages();
                return;
            }
        }
        ADD_FAILURE() << "no " << text;
    }
    // A click on the button of the command in the main frame's tools toolbar.
    void ClickTool(UINT id)
    {
        auto* frame = dynamic_cast<CMainFrame*>(app->m_pMainWnd);
        ASSERT_NE(frame, nullptr);
        CFlatToolBar* tools = frame->GetToolsToolBar();
        const int index = tools->CommandToIndex(id);
        ASSERT_GE(index, 0) << id;
        CRect r;
        tools->GetItemRect(index, &r);
        QTest::mouseClick(tools->GetWidget(), Qt::LeftButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y));
        AfxPumpMessages();
    }
    QLMKernelInterface& Kernel() { return app->GetKernel(); }
    CString MainTitle()
    {
        CString text;
        MainFrame()->GetWindowText(text);
        return text;
    }
    static std::string ReadBytes(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteBytes(const fs::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The texts of the message boxes shown so far.
    std::vector<std::string> Messages()
    {
        std::vector<std::string> texts;
        for (const auto& box : hook.messageBoxes)
            texts.push_back(box.text);
        return texts;
    }

    fs::path dir;
    CScriptedModalHook hook;
    std::vector<int> answers;
    std::vector<std::string> chosenPaths;
    std::vector<std::string> reports;
    std::unique_ptr<CQuilmaApp> app;
    std::vector<std::string> argvStore;
    std::vector<char*> argv;
};
