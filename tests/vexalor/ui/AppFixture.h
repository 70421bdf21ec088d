#pragma once
// The whole analyser in the test process: the application object with its
// main frame, a profile, a home and a runtime folder of the test's own, and
// scripted answers to every modal question.

#include "UiFixture.h"

#include "browsefile/vxlpriv.h"
#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"
#include "framework/ui/CCommandLineInfo.h"
#include "framework/ui/CrossThreadSend.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/CCmdUI.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMenu.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CMainFrame.h"
#include "vexalor/ui/CVexalorApp.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTest>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include "tests/TestPaths.h"

class VexalorAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureVexalorApp();
        m_dir = std::filesystem::temp_directory_path() /
                ("vxl-app-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        for (const char* sub : {"store", "home", "run", "work"}) std::filesystem::create_directories(m_dir / sub);
        if (const char* home = std::getenv("HOME")) m_savedHome = home;
        if (const char* run = std::getenv("XDG_RUNTIME_DIR")) m_savedRuntime = run;
        ::setenv("MORVENT_STORE_DIR", (m_dir / "store").c_str(), 1);
        ::setenv("HOME", (m_dir / "home").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (m_dir / "run").c_str(), 1);
        std::filesystem::permissions(m_dir / "run", std::filesystem::perms::owner_all);
        // Qt keeps the settings folder it found first for the whole process:
        // a file dialog's settings would otherwise land in the home of the
        // first test that showed one, after that test removed it.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, (m_dir / "home" / ".config").c_str());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, (m_dir / "home" / ".config").c_str());
        static char name[] = "Vexalor";
        static char* argv[] = {name, nullptr};
        AfxSetCommandLine(1, argv);
        hook.onMessageBox = [this](const CScriptedModalHook::MessageBoxRecord&) {
            return answers.empty() ? IDOK : Next();
        };
        m_app = std::make_unique<CVexalorApp>();
        m_app->m_strProgramFolder = (QlmBinaryDir() + "/vexalor").c_str();
        ASSERT_TRUE(m_app->InitInstance());
        frame = m_app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
    }
    void TearDown() override
    {
        if (m_app) {
            if (CAnalysisThread* t = m_app->GetRunningAnalysis()) t->Join();
            CAnalysisThread::SetLowerPriority(true);
            m_app->SetModified(FALSE);
            answers.clear();
            if (m_app->m_pMainWnd && m_app->m_pMainWnd->GetSafeHwnd()) m_app->m_pMainWnd->DestroyWindow();
            m_app->m_pMainWnd = nullptr;
            m_app->ExitInstance();
            m_app.reset();
        }
        CComRegistry::SetPathForTests("");
        ::unsetenv("MORVENT_STORE_DIR");
        if (!m_savedHome.empty()) ::setenv("HOME", m_savedHome.c_str(), 1);
        if (!m_savedRuntime.empty())
            ::setenv("XDG_RUNTIME_DIR", m_savedRuntime.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(m_dir);
    }

    // Closes the program and starts it again on the same profile; with a
    // path, the new start's command line names that file, as a double click does.
    void Restart(const char* path = nullptr)
    {
        m_app->SetModified(FALSE);
        if (m_app->m_pMainWnd && m_app->m_pMainWnd->GetSafeHwnd()) m_app->m_pMainWnd->DestroyWindow();
        m_app->m_pMainWnd = nullptr;
        m_app->ExitInstance();
        static char name[] = "Vexalor";
        static std::string file;
        file = path ? path : "";
        char* argv[] = {name, file.data(), nullptr};
        AfxSetCommandLine(path ? 2 : 1, argv);
        m_app = std::make_unique<CVexalorApp>();
        m_app->m_strProgramFolder = (QlmBinaryDir() + "/vexalor").c_str();
        const BOOL started = m_app->InitInstance();
        static char* plain[] = {name, nullptr};
        AfxSetCommandLine(1, plain);
        ASSERT_TRUE(started);
        frame = m_app->GetMainFrame();
        ASSERT_NE(frame, nullptr);
    }

    int Next()
    {
        const int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }

    // Runs the event loop and the calls waiting from other threads until the condition holds.
    template <class Pred>
    bool PumpUntil(Pred pred, int ms = 120000)
    {
        QElapsedTimer t;
        t.start();
        while (!pred()) {
            if (t.elapsed() > ms) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            AfxProcessSentMessages();
        }
        return true;
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path p = m_dir / "work" / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> out;
        for (const auto& r : hook.messageBoxes) out.push_back(r.text);
        return out;
    }
    CString Title() const { return frame->GetTitle(); }
    // Registers the source editor component for this test only.
    void UseEditorComponent()
    {
        CComRegistry::SetPathForTests((m_dir / "components.ini").string());
        ASSERT_EQ(ComRegisterServer(COBRIX_MODULE), S_OK);
    }
    // The active window's view and its editor's text widget (null without one).
    CView* ActiveView() const
    {
        CMDIChildWnd* child = frame->MDIGetActive();
        return child ? child->GetActiveView() : nullptr;
    }
    QsciScintilla* ActiveEditor() const
    {
        CView* view = ActiveView();
        return view ? view->GetWidget()->findChild<QsciScintilla*>() : nullptr;
    }
    CBrowserTree& Tree() { return frame->GetBrowser().GetTree(); }
    // The first item whose text equals the text, anywhere in the browser.
    HTREEITEM FindItem(const char* text, HTREEITEM from = nullptr)
    {
        for (HTREEITEM h = from ? Tree().GetChildItem(from) : Tree().GetRootItem(); h; h = Tree().GetNextSiblingItem(h)) {
            if (Tree().GetItemText(h) == text) return h;
            if (HTREEITEM found = FindItem(text, h)) return found;
        }
        return nullptr;
    }
    // What an update handler says of a command.
    CCmdUIState State(UINT id)
    {
        CCmdUIState s;
        s.m_nID = id;
        s.DoUpdate(frame, TRUE);
        return s;
    }

    // Project > Hide > the item, chosen with the mouse from the menu bar.
    void ChooseHideOption(const char* text)
    {
        QMenuBar* bar = frame->GetWidget()->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        QAction* project = nullptr;
        for (QAction* a : bar->actions())
            if (a->text() == "&Project") project = a;
        ASSERT_NE(project, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(project).center());
        QAction* item = nullptr;
        for (QAction* a : project->menu()->actions())
            if (a->text() == "&Hide" && a->menu())
                for (QAction* h : a->menu()->actions())
                    if (h->text() == text) item = h;
        ASSERT_NE(item, nullptr) << text;
        item->trigger();
        project->menu()->hide();
        AfxPumpMessages();
    }

    // The tree's surface, which takes the mouse.
    QWidget* TreeSurface()
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(Tree().GetWidget());
        return area ? area->viewport() : Tree().GetWidget();
    }
    // A right click on the item's label; the popup's answer comes from onMenu.
    void RightClick(HTREEITEM item)
    {
        Tree().EnsureVisible(item);
        CRect r;
        ASSERT_TRUE(Tree().GetItemRect(item, &r, TRUE));
        QTest::mouseClick(TreeSurface(), Qt::RightButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y));
        AfxPumpMessages();
    }
    // Chooses an item of the popup (by command) after noting the states of the items asked for.
    void ChooseFromPopup(HTREEITEM item, UINT choice, std::map<UINT, bool>* enabled)
    {
        hook.onMenu = [&](const CMenuTrackRequest& r) {
            for (auto& [id, on] : *enabled) {
                const UINT state = r.pMenu->GetMenuState(id, MF_BYCOMMAND);
                on = state != UINT(-1) && !(state & (MF_GRAYED | MF_DISABLED));
            }
            return choice;
        };
        RightClick(item);
        hook.onMenu = nullptr;
    }
    // Find Entity from the item's popup: the name, whole names, Search, then F4
    // shows the first result in the browser. The result rows' full names.
    std::vector<std::string> FindFromPopup(HTREEITEM item, const char* name, bool classesOnly = false,
                                           std::string* resultText = nullptr)
    {
        std::vector<std::string> rows;
        const std::function<INT_PTR(CDialog*)> previous = hook.onDialog;
        hook.onDialog = [&](CDialog* d) {
            auto* dlg = dynamic_cast<CFindEntityDlg*>(d);
            if (!dlg) return INT_PTR(IDCANCEL);
            dlg->SetDlgItemText(IDC_FIND_NAME, name);
            dlg->CheckDlgButton(IDC_FIND_WHOLE_NAME, TRUE);
            if (classesOnly)
                for (int box : {IDC_FIND_MODULE, IDC_FIND_ATTRIBUTE, IDC_FIND_METHOD}) dlg->CheckDlgButton(box, FALSE);
            QTest::mouseClick(dlg->m_wndSearch.GetWidget(), Qt::LeftButton);
            for (int i = 0; i < dlg->m_wndResults.GetItemCount(); ++i)
                rows.emplace_back(dlg->m_wndResults.GetItemText(i, 0).GetString());
            if (resultText) {
                CString text;
                dlg->GetDlgItemText(IDC_FIND_RESULT_TEXT, text);
                *resultText = text.GetString();
            }
            QTest::keyClick(dlg->GetWidget(), Qt::Key_F4);
            return INT_PTR(IDCANCEL);
        };
        std::map<UINT, bool> states{{ID_PROJECT_FIND_ENTITY, false}};
        ChooseFromPopup(item, ID_PROJECT_FIND_ENTITY, &states);
        EXPECT_TRUE(states[ID_PROJECT_FIND_ENTITY]);
        hook.onDialog = previous;
        return rows;
    }

    CScriptedModalHook hook;
    std::vector<int> answers;
    std::filesystem::path m_dir;
    std::string m_savedHome;
    std::string m_savedRuntime;
    std::unique_ptr<CVexalorApp> m_app;
    CMainFrame* frame = nullptr;
};
