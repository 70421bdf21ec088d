#pragma once
// The fixture of the tests of project files that go wrong: the application
// started offscreen with its main frame shown, the keys and menu commands a
// user gives, a change that marks the project modified, Save As into the
// test's folder and a folder's files read back.

#include "AppTestSupport.h"

#include "quilma/resources/QuilmaCommands.h"
#include "quilma/shell/ProjectFileSaver.h"

#include <QTest>

#include <map>
#include <string>

class ProjectFailures : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        MainFrame()->ShowWindow(SW_SHOW);
        AfxPumpMessages();
    }
    void TearDown() override
    {
        ProjectFileSaver::FailWriteSeam() = nullptr;
        ProjectFileSaver::StopSeam() = nullptr;
        AppTest::TearDown();
    }
    // A key with Ctrl pressed in the active window, as the user types it.
    void PressCtrl(Qt::Key key)
    {
        CMDIChildWnd* child = MainFrame()->MDIGetActive();
        CView* view = child != nullptr ? child->GetActiveView() : nullptr;
        QWidget* target = view != nullptr ? view->GetWidget() : MainFrame()->GetWidget();
        QTest::keyClick(target, key, Qt::ControlModifier);
        AfxPumpMessages();
    }
    // A menu command of the main window.
    void Menu(UINT id)
    {
        MainFrame()->SendMessage(WM_COMMAND, id, 0);
        AfxPumpMessages();
    }
    // A change the user makes: a new module in the project, its diagram modified.
    QLMKERNELID Change(const char* name)
    {
        const QLMKERNELID id = Kernel().AddTopModule(0);
        EXPECT_TRUE(Kernel().GetEntity(id)->Rename(name));
        for (CGraficDoc* diagram : app->GetOpenDiagrams())
            if (!diagram->IsReadOnly())
            {
                diagram->SetModifiedFlag(TRUE);
                break;
            }
        return id;
    }
    // Saves the open project into dir/name through Save As.
    void SaveAs(const std::string& name)
    {
        chosenPaths = {(dir / name).string()};
        Menu(ID_FILE_SAVE_PROJECT_AS);
        ASSERT_TRUE(fs::exists(dir / name / (name + ".prj")));
    }
    static std::map<std::string, std::string> Contents(const fs::path& folder)
    {
        std::map<std::string, std::string> contents;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file())
                contents[entry.path().filename().string()] = ReadBytes(entry.path());
        return contents;
    }
};
