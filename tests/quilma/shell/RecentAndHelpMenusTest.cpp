// Quilma's recent projects in the File menu and its Help commands, used
// through the menu bar and the keys.

#include "AppTestSupport.h"

#include "framework/system/RecentFileList.h"
#include "framework/ui/HelpWindow.h"

#include "quilma/resources/QuilmaCommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace
{

// Drives the started application through its menu bar and keys, then reads back the menu texts,
// the message boxes and the open project. The helpers find a menu by its title, emit aboutToShow
// on it, and then read or trigger its actions, so each call sees the menu's present state. Files
// go under the fixture's dir, and chosenPaths supplies the path that a save would otherwise ask
// the user for.
class RecentAndHelpMenus : public AppTest
{
protected:
    // Titles are compared with their mnemonic ampersand, so the File menu is found as "&File" and
    // not as "File".
    QMenu* TopMenu(const char* title)
    {
        QMenuBar* bar = MainFrame()->GetWidget()->findChild<QMenuBar*>();
        // Without a menu bar the loop runs over an empty list and ends in the failure below.
        for (QAction* action : bar != nullptr ? bar->actions() : QList<QAction*>())
            if (action->text() == title)
                return action->menu();
        ADD_FAILURE() << "no menu " << title;
        return nullptr;
    }
    // The File menu's items between its last two separators, as they show.
    static std::string Shown(const fs::path& project)
    {
        return AfxRecentDisplayName(project.c_str(), AFX_ABBREV_FILENAME_LEN).GetString();
    }
    std::vector<std::string> RecentEntries()
    {
        QMenu* file = TopMenu("&File");
        // The menu is never popped up here, so the signal is emitted by hand to let its handlers
        // bring the items up to date first.
        emit file->aboutToShow();
        std::vector<std::string> items;
        // A recent entry starts with an ampersand and a digit, as in "&1 name"; "&Open" fails the
        // digit test. The size check keeps index 1 in range.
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
                // Runs the messages the command may have posted, so that the caller checks the
                // finished result.
                AfxPumpMessages();
                return;
            }
        ADD_FAILURE() << "no item " << text;
    }
    // A change the user makes: a new module, the project's diagram modified.
    void ChangeProject()
    {
        const QLMKERNELID id = Kernel().AddTopModule(0);
        EXPECT_TRUE(Kernel().GetEntity(id)->Rename("Changed"));
        app->SetProjectModified();
    }
    // One modified document among the open ones is enough.
    bool ProjectChanged()
    {
        for (CDocument* document : app->GetOpenDocuments())
            if (document->IsModified())
                return true;
        return false;
    }
    void SaveNewProject(const char* name)
    {
        app->OnNewProject();
        // The chosen path names the project's folder: "P" is saved as P/P.prj under dir.
        chosenPaths = {(dir / name).string()};
        ASSERT_TRUE(app->OnSaveProject());
    }
};

TEST_F(RecentAndHelpMenus, SavedProjectsAreListedNewestFirstAndAChoiceOpensOne)
{
    ASSERT_TRUE(Start());
    MainFrame()->ShowWindow(SW_SHOW);
    app->OnNewProject();
    // A new project that was never saved is not listed; the grayed placeholder stands alone.
    EXPECT_EQ(RecentEntries(), std::vector<std::string>{"Recent File (grayed)"});
    SaveNewProject("P");
    SaveNewProject("Q");
    // Each entry names its project and the project's folder beside it.
    const std::string p = "&2 " + Shown(dir / "P" / "P.prj"), q = "&1 " + Shown(dir / "Q" / "Q.prj");
    EXPECT_EQ(RecentEntries(), (std::vector<std::string>{q, p}));

    Choose("&File", p);
    EXPECT_STREQ(Kernel().GetProjectName().GetString(), "P");
    // Opening P moves it to the front. substr(2) drops the old "&2" or "&1", so the same names are
    // expected with their numbers swapped.
    EXPECT_EQ(RecentEntries(), (std::vector<std::string>{"&1" + p.substr(2), "&2" + q.substr(2)}));
}

// A Save As that fails (a project file name of 256 characters) lists
// nothing: the recent projects are those saved.
TEST_F(RecentAndHelpMenus, AFailedSaveAsListsNothing)
{
    ASSERT_TRUE(Start());
    MainFrame()->ShowWindow(SW_SHOW);
    SaveNewProject("P");
    ChangeProject();
    // Leaves only the boxes of the Save As to be counted below.
    hook.messageBoxes.clear();
    // 252 characters and ".prj" make 256, one more than the 255 bytes that common Linux file
    // systems allow for a name.
    chosenPaths = {(dir / std::string(252, 'n')).string()};
    MainFrame()->SendMessage(WM_COMMAND, ID_FILE_SAVE_PROJECT_AS, 0);
    AfxPumpMessages();
    ASSERT_EQ(Messages().size(), 1u) << "the save failed";
    EXPECT_EQ(RecentEntries(), std::vector<std::string>{"&1 " + Shown(dir / "P" / "P.prj")});
}

// A recent project whose file is gone: the box says so with the system's
// reason, naming the file shortened in the middle; the project open stays
// open with its changes, asked nothing, and the entry leaves the list.
TEST_F(RecentAndHelpMenus, ARecentProjectThatCannotBeReadSaysWhyAndLeavesTheOpenOne)
{
    ASSERT_TRUE(Start());
    MainFrame()->ShowWindow(SW_SHOW);
    // The long folder name makes the path long enough to be shortened in the message.
    const fs::path parent = dir / std::string(120, 'd');
    fs::create_directories(parent);
    app->OnNewProject();
    chosenPaths = {(parent / "Gone").string()};
    ASSERT_TRUE(app->OnSaveProject());
    const fs::path gone = parent / "Gone" / "Gone.prj";
    // Saved second, P becomes entry 1 and the open project, which pushes Gone to entry 2.
    SaveNewProject("P");
    ChangeProject();
    fs::remove(gone);
    const std::vector<std::string> entries = RecentEntries();
    // The entry of the removed file is still listed; it goes only once it has been chosen.
    ASSERT_EQ(entries.size(), 2u);

    hook.messageBoxes.clear();
    Choose("&File", entries[1]);
    const CString shown = AfxShortenPathForMessage(gone.c_str());
    ASSERT_NE(shown, CString(gone.c_str())) << "a path long enough to be shortened";
    // Comparing the whole list also proves that no box asked about saving the changes.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Could not open project file for reading.\nPlease make sure the file "
                                                   "exists and\nyou have the required rights.\n\n" +
                                                   std::string(shown.GetString()) +
                                                   " was not found. (No such file or directory)"});
    EXPECT_STREQ(Kernel().GetProjectName().GetString(), "P");
    EXPECT_TRUE(ProjectChanged());
    // P was already number 1, so its text stays the same.
    EXPECT_EQ(RecentEntries(), std::vector<std::string>{entries[0]});
}

TEST_F(RecentAndHelpMenus, HelpContentsAndF1ShowTheGuideInTheHelpWindow)
{
    ASSERT_TRUE(Start());
    MainFrame()->ShowWindow(SW_SHOW);
    Choose("&Help", "&Contents");
    EXPECT_TRUE(Messages().empty());
    ASSERT_TRUE(AfxIsHelpWindowShown());
    EXPECT_EQ(fs::path(AfxHelpWindowFile().GetString()).filename(), "Quilma.html");
    EXPECT_EQ(AfxHelpWindowSection(), CString()) << "the guide's start";
    // Closed first, or the F1 check below would pass on the window that the menu command opened.
    AfxCloseHelpWindow();
    // Qt matches shortcuts against the active window, so the frame is made active before the key
    // is sent.
    QApplication::setActiveWindow(MainFrame()->GetWidget());
    QTest::keyClick(MainFrame()->GetWidget(), Qt::Key_F1);
    AfxPumpMessages();
    EXPECT_TRUE(AfxIsHelpWindowShown());
    AfxCloseHelpWindow();
}

TEST_F(RecentAndHelpMenus, HelpContentsAndF1SayThatHelpCannotLaunchWithoutTheGuide)
{
    ASSERT_TRUE(Start());
    // The folder "none" is never created, so there is no guide at this path.
    app->m_strHelpFilePath = (dir / "none" / "Quilma.html").c_str();
    MainFrame()->ShowWindow(SW_SHOW);
    Choose("&Help", "&Contents");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Failed to launch help."});
    QTest::keyClick(MainFrame()->GetWidget(), Qt::Key_F1);
    AfxPumpMessages();
    // The boxes are not cleared in between: the first is from the menu, the second from F1.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Failed to launch help.", "Failed to launch help."}));
}

} // namespace
