// The File menu's recent projects and the Help commands, used through the
// menu bar, the keys and the toolbar as the user does.
#include "AppFixture.h"

#include "framework/system/RecentFileList.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/ContextHelp.h"
#include "framework/ui/HelpWindow.h"
#include "tests/TestPaths.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

class RecentAndHelp : public VexalorAppTest
{
protected:
    void SetUp() override
    {
        VexalorAppTest::SetUp();
        m_app->m_strHelpFilePath = (m_dir / "no-help" / "Vexalor.html").c_str();
    }
    void TearDown() override
    {
        AfxLeaveContextHelpMode();
        VexalorAppTest::TearDown();
    }

    QMenu* TopMenu(const char* title)
    {
        QMenuBar* bar = frame->GetWidget()->findChild<QMenuBar*>();
        for (QAction* a : bar->actions())
            if (a->text() == title) return a->menu();
        ADD_FAILURE() << "no menu " << title;
        return nullptr;
    }
    // The popup of the File menu as it shows when File opens.
    std::vector<std::string> RecentProjects()
    {
        QMenu* file = TopMenu("&File");
        emit file->aboutToShow();
        std::vector<std::string> texts;
        for (QAction* a : file->actions())
            if (a->text() == "Recent P&rojects")
                for (QAction* entry : a->menu()->actions())
                    texts.push_back(entry->text().toStdString() + (entry->isEnabled() ? "" : " (grayed)"));
        return texts;
    }
    void ChooseRecentProject(const std::string& text)
    {
        for (QAction* a : TopMenu("&File")->actions())
            if (a->text() == "Recent P&rojects")
                for (QAction* entry : a->menu()->actions())
                    if (entry->text().toStdString() == text) {
                        entry->trigger();
                        AfxPumpMessages();
                        return;
                    }
        ADD_FAILURE() << "no entry " << text;
    }
    std::string SaveAs(const char* name)
    {
        const std::string path = (m_dir / "work" / name).string();
        hook.onCommon = [path](CCommonDialog* dlg) {
            static_cast<CFileDialog*>(dlg)->SetResult({path.c_str()});
            return IDOK;
        };
        frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT_AS);
        hook.onCommon = nullptr;
        return path;
    }
};

TEST_F(RecentAndHelp, RecentProjectsListNewestFirstAndAChosenOneOpens)
{
    EXPECT_EQ(RecentProjects(), std::vector<std::string>{"Recent Project List (grayed)"});
    const std::string a = SaveAs("a.vxl");
    const std::string b = SaveAs("b.vxl");
    SaveAs("c.vxl");
    EXPECT_EQ(RecentProjects(),
              (std::vector<std::string>{"&1 /.../work/c.vxl", "&2 /.../work/b.vxl", "&3 /.../work/a.vxl"}));

    ChooseRecentProject("&2 /.../work/b.vxl");
    EXPECT_EQ(m_app->GetProjectPath(), CString(b.c_str()));
    EXPECT_EQ(RecentProjects(),
              (std::vector<std::string>{"&1 /.../work/b.vxl", "&2 /.../work/c.vxl", "&3 /.../work/a.vxl"}));

    // A project gone from the disk leaves the list after its message.
    std::filesystem::remove(a);
    ChooseRecentProject("&3 /.../work/a.vxl");
    EXPECT_EQ(Messages().back(), a + " not found.");
    EXPECT_EQ(RecentProjects(), (std::vector<std::string>{"&1 /.../work/b.vxl", "&2 /.../work/c.vxl"}));
}

TEST_F(RecentAndHelp, HelpIndexSaysWhyAndShiftF1EntersContextHelpUntilEscape)
{
    QMenu* help = TopMenu("&Help");
    emit help->aboutToShow();
    ASSERT_EQ(help->actions().at(0)->text(), "Help Index");
    ASSERT_TRUE(help->actions().at(0)->isEnabled());
    help->actions().at(0)->trigger();
    AfxPumpMessages();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Failed to launch help."});

    // F1 asks the guide too (here missing, so it says so again).
    QWidget* target = frame->GetWidget();
    QApplication::setActiveWindow(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_F1);
    AfxPumpMessages();
    EXPECT_FALSE(AfxIsInContextHelpMode());
    EXPECT_EQ(Messages().size(), 2u);

    QTest::keyClick(target, Qt::Key_F1, Qt::ShiftModifier);
    AfxPumpMessages();
    EXPECT_TRUE(AfxIsInContextHelpMode());
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_FALSE(AfxIsInContextHelpMode());
    EXPECT_EQ(Messages().size(), 2u) << "Escape asks no help";

    // The toolbar's help button enters the mode too; the next click asks help.
    frame->SendMessage(WM_COMMAND, ID_CONTEXT_HELP);
    ASSERT_TRUE(AfxIsInContextHelpMode());
    QTest::mouseClick(Tree().GetWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(AfxIsInContextHelpMode());
    EXPECT_EQ(Messages().back(), "Failed to launch help.");
}

// With the guide installed, Help Index shows it from its start and F1 in the
// browser its section, in the program's own help window.
TEST_F(RecentAndHelp, TheGuideShowsInTheHelpWindowAndF1InTheBrowserAtItsSection)
{
    m_app->m_strHelpFilePath = (std::string(QlmBinaryDir()) + "/data/Vexalor.html").c_str();
    QMenu* help = TopMenu("&Help");
    emit help->aboutToShow();
    help->actions().at(0)->trigger();
    AfxPumpMessages();
    EXPECT_TRUE(Messages().empty());
    ASSERT_TRUE(AfxIsHelpWindowShown());
    EXPECT_EQ(AfxHelpWindowSection(), CString());
    AfxCloseHelpWindow();
    QWidget* tree = Tree().GetWidget();
    QApplication::setActiveWindow(frame->GetWidget());
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_F1);
    AfxPumpMessages();
    ASSERT_TRUE(AfxIsHelpWindowShown());
    EXPECT_EQ(AfxHelpWindowSection(), CString("browser"));
    AfxCloseHelpWindow();
}

} // namespace
