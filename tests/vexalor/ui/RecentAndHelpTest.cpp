// The File menu's recent projects and the Help commands, used through the
// menu bar, the keys and the toolbar as the user does.
#include "AppFixture.h"

#include "framework/system/RecentFileList.h"
#include "framework/ui/CommonDialogs.h"
#include "framework/ui/ContextHelp.h"
#include "framework/ui/HelpWindow.h"
#include "tests/TestPaths.h"
#include "tests/UserGuideNames.h"
#include "vexalor/resources/resource.h"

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
    static std::string Shown(const std::string& project)
    {
        return AfxRecentDisplayName(project.c_str(), AFX_ABBREV_FILENAME_LEN).GetString();
    }
    static std::string Numbered(int number, const std::string& project)
    {
        return "&" + std::to_string(number) + " " + Shown(project);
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
    const std::string c = SaveAs("c.vxl");
    const std::string shownA = "&3 " + Shown(a), shownB = "&2 " + Shown(b), shownC = "&1 " + Shown(c);
    EXPECT_EQ(RecentProjects(), (std::vector<std::string>{shownC, shownB, shownA}));

    ChooseRecentProject(shownB);
    EXPECT_EQ(m_app->GetProjectPath(), CString(b.c_str()));
    EXPECT_EQ(RecentProjects(), (std::vector<std::string>{Numbered(1, b), Numbered(2, c), shownA}));

    // A project gone from the disk leaves the list after its message.
    std::filesystem::remove(a);
    ChooseRecentProject(shownA);
    EXPECT_EQ(Messages().back(), a + " not found.");
    EXPECT_EQ(RecentProjects(), (std::vector<std::string>{Numbered(1, b), Numbered(2, c)}));
}

// Projects of one name in different folders read apart: each entry ends with
// its own folder, however far the start of the path is shortened.
TEST_F(RecentAndHelp, ProjectsOfOneNameInDifferentFoldersReadApart)
{
    for (const char* folder : {"north", "south"})
        std::filesystem::create_directories(m_dir / "work" / folder);
    SaveAs("north/Harbour.vxl");
    SaveAs("south/Harbour.vxl");
    const std::vector<std::string> entries = RecentProjects();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].rfind("&1 Harbour.vxl \u2014 ", 0), 0u) << entries[0];
    EXPECT_EQ(entries[1].rfind("&2 Harbour.vxl \u2014 ", 0), 0u) << entries[1];
    EXPECT_TRUE(entries[0].size() > 6 && entries[0].substr(entries[0].size() - 6) == "/south") << entries[0];
    EXPECT_TRUE(entries[1].size() > 6 && entries[1].substr(entries[1].size() - 6) == "/north") << entries[1];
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

// The guide names only menus and items that the program's menus hold: the
// menu bars without and with a text window, and the browser's menus.
TEST_F(RecentAndHelp, TheGuideNamesOnlyTheMenusAndItemsThereAre)
{
    const std::string guide = ReadGuide(std::string(QlmBinaryDir()) + "/data/Vexalor.html");
    ASSERT_FALSE(guide.empty());
    std::set<std::string> items;
    for (UINT id : {UINT(IDR_MAINFRAME), UINT(IDR_TEXTTYPE), UINT(IDR_BROWSER_MENU)})
    {
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(id)) << id;
        CollectMenuTexts(&menu, items);
    }
    for (const char* part : {"menus", "browser", "getting-started"})
    {
        const std::vector<std::string> names = BoldNamesOfPart(guide, part);
        EXPECT_FALSE(names.empty()) << part;
        for (const std::string& name : names)
            EXPECT_EQ(items.count(name), 1u) << "\"" << name << "\" in the part " << part;
    }
}

} // namespace
