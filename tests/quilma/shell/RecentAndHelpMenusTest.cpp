// Quilma's recent projects in the File menu and its Help commands, used
// through the menu bar and the keys.

#include "AppTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace
{

class RecentAndHelpMenus : public AppTest
{
protected:
    QMenu* TopMenu(const char* title)
    {
        QMenuBar* bar = MainFrame()->GetWidget()->findChild<QMenuBar*>();
        for (QAction* action : bar != nullptr ? bar->actions() : QList<QAction*>())
            if (action->text() == title)
                return action->menu();
        ADD_FAILURE() << "no menu " << title;
        return nullptr;
    }
    // The File menu's items between its last two separators, as they show.
    std::vector<std::string> RecentEntries()
    {
        QMenu* file = TopMenu("&File");
        emit file->aboutToShow();
        std::vector<std::string> items;
        for (QAction* action : file->actions())
            if (action->text().startsWith('&') && action->text().size() > 1 && action->text()[1].isDigit())
                items.push_back(action->text().toStdString());
            else if (action->text() == "Recent File")
                items.push_back(action->isEnabled() ? "Recent File" : "Recent File (grayed)");
        return items;
    }
    void Choose(const char* popup, const std::string& text)
    {
        QMenu* menu = TopMenu(popup);
        emit menu->aboutToShow();
        for (QAction* action : menu->actions())
            if (action->text().toStdString() == text)
            {
                action->trigger();
                AfxPumpMessages();
                return;
            }
        ADD_FAILURE() << "no item " << text;
    }
    void SaveNewProject(const char* name)
    {
        app->OnNewProject();
        chosenPaths = {(dir / name).string()};
        ASSERT_TRUE(app->OnSaveProject());
    }
};

TEST_F(RecentAndHelpMenus, SavedProjectsAreListedNewestFirstAndAChoiceOpensOne)
{
    ASSERT_TRUE(Start());
    MainFrame()->ShowWindow(SW_SHOW);
    app->OnNewProject();
    EXPECT_EQ(RecentEntries(), std::vector<std::string>{"Recent File (grayed)"});
    SaveNewProject("P");
    SaveNewProject("Q");
    EXPECT_EQ(RecentEntries(), (std::vector<std::string>{"&1 /.../Q/Q.prj", "&2 /.../P/P.prj"}));

    Choose("&File", "&2 /.../P/P.prj");
    EXPECT_STREQ(Kernel().GetProjectName().GetString(), "P");
    EXPECT_EQ(RecentEntries(), (std::vector<std::string>{"&1 /.../P/P.prj", "&2 /.../Q/Q.prj"}));
}

TEST_F(RecentAndHelpMenus, HelpContentsAndF1SayThatHelpCannotLaunch)
{
    ASSERT_TRUE(Start());
    app->m_strHelpFilePath = (dir / "none" / "Quilma.html").c_str();
    MainFrame()->ShowWindow(SW_SHOW);
    Choose("&Help", "&Contents");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Failed to launch help."});
    QTest::keyClick(MainFrame()->GetWidget(), Qt::Key_F1);
    AfxPumpMessages();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Failed to launch help.", "Failed to launch help."}));
}

} // namespace
