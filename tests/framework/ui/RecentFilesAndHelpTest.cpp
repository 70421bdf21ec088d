// The framework's recent-file menu and its help commands, used through a
// frame's menu bar as the user would: entries in place of the placeholder, a
// chosen entry opening, one that fails leaving the list; the help contents
// and the context-help mode.
#include "tests/framework/ui/UiTestApp.h"
#include "framework/system/RecentFileList.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/ContextHelp.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <set>
#include <string>
#include <vector>

namespace {

// Drives a frame's real menu bar and widget through Qt and checks how the framework answers. Each
// test gets its own app, frame and modal hook from the fixture. OpenFileMenu refreshes the File
// menu and returns it as text, and Choose triggers an item left by that refresh, so a test lists
// the menu before it chooses. A chosen entry ends in CRecentApp::OpenDocumentFile, which logs the
// path and then succeeds or fails according to `missing`. Message boxes end up in the hook's list,
// where the help tests read them.
constexpr UINT kMenu = 721;
constexpr UINT kPlaceholder = 0xE110;
constexpr UINT kHelpContents = 0xE143;
constexpr UINT kContextHelp = 0xE145;

// Opens by recording; the paths in `missing` fail as a vanished file does.
class CRecentApp : public CWinApp
{
public:
    CRecentApp() : CWinApp("Recent") {}
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName) override
    {
        // Logged before the check for a missing file, so failed attempts count as well; the test
        // of failing entries compares both of them.
        opened.push_back(lpszFileName);
        if (missing.count(lpszFileName)) return nullptr;
        // Recording the path again on success is what puts a reopened file first in the list.
        AddToRecentFileList(lpszFileName);
        return &document;
    }
    std::vector<std::string> opened;
    std::set<std::string> missing;
    CDocument document;
    DECLARE_MESSAGE_MAP()
};

// The menu's other items have handlers, as in the programs.
BEGIN_MESSAGE_MAP(CRecentApp, CWinApp)
    ON_COMMAND(0xE101, OnFileOpen)
    ON_COMMAND(0xE141, OnAppExit)
END_MESSAGE_MAP()

class RecentFilesAndHelp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApp();
        // The order here fixes the indexes Popup takes: 0 is File, 1 is Help. The menu and the
        // title string share one id and must be registered before LoadFrame asks for them.
        AfxGetAppResources()->AddMenu(
            {kMenu,
             {{MF_POPUP, 0, "&File", {{MF_STRING, 0xE101, "&Open...", {}}, {MF_SEPARATOR, 0, "", {}},
                                      {MF_STRING | MF_GRAYED, kPlaceholder, "Recent File", {}},
                                      {MF_SEPARATOR, 0, "", {}}, {MF_STRING, 0xE141, "E&xit", {}}}},
              {MF_POPUP, 0, "&Help", {{MF_STRING, kHelpContents, "&Contents", {}}}}}});
        AfxGetAppResources()->AddStrings({{kMenu, "Recent"}});
        // The list alone, without the profile behind it.
        app.m_pRecentFileList = std::make_unique<CRecentFileList>(0, "Recent File List", "File%d", 4);
        // The folder must not exist: the help tests expect the launch to fail with a message
        // instead of starting a viewer.
        app.m_strHelpFilePath = "/nonexistent-help-folder/Recent.html";
        frame = new CFrameWnd; // deletes itself with its window
        ASSERT_TRUE(frame->LoadFrame(kMenu, WS_OVERLAPPEDWINDOW));
        frame->MoveWindow(0, 0, 400, 300);
        frame->ShowWindow(SW_SHOW);
        app.m_pMainWnd = frame;
    }
    void TearDown() override
    {
        // The override cursor belongs to the whole application, so a test that stops while in help
        // mode would otherwise hand it on to the next one.
        AfxLeaveContextHelpMode();
        // The frame object goes with its window, so the pointer must not be used after this call.
        if (frame) frame->DestroyWindow();
        AfxPumpMessages();
    }

    QMenu* Popup(int index)
    {
        QMenuBar* bar = frame->GetWidget()->findChild<QMenuBar*>();
        return bar != nullptr ? bar->actions().at(index)->menu() : nullptr;
    }
    // The File menu as it shows when opened: each item's text, "(grayed)" after
    // a disabled one, "-" for a separator.
    std::vector<std::string> OpenFileMenu()
    {
        QMenu* file = Popup(0);
        // Emitting the signal stands in for opening the menu without a popup on the screen. The
        // actions are read afterwards, since the handlers of the signal may replace them.
        emit file->aboutToShow();
        std::vector<std::string> items;
        for (QAction* a : file->actions())
            items.push_back(a->isSeparator() ? "-"
                                             : a->text().toStdString() + (a->isEnabled() ? "" : " (grayed)"));
        return items;
    }
    // The text must match the action's raw text, with its number, mnemonic mark and doubled
    // ampersands, as OpenFileMenu returned it but without "(grayed)".
    void Choose(const std::string& text)
    {
        for (QAction* a : Popup(0)->actions())
            if (a->text().toStdString() == text) {
                a->trigger();
                // Messages posted by the choice are worked off before the test looks at the
                // results. The return that follows keeps the loop from touching actions that the
                // command may have replaced.
                AfxPumpMessages();
                return;
            }
        ADD_FAILURE() << "no item " << text;
    }

    CRecentApp app;
    CFrameWnd* frame = nullptr;
    // A new fixture is built for each test, so the counts of message boxes start at zero.
    CScriptedModalHook hook;
};

TEST_F(RecentFilesAndHelp, EntriesReplaceThePlaceholderNewestFirstAndAChoiceOpensIt)
{
    EXPECT_EQ(OpenFileMenu(), (std::vector<std::string>{"&Open...", "-", "Recent File (grayed)", "-", "E&xit"}));

    for (const char* path : {"/models/a.prj", "/models/R&D/b.prj", "/home/anna/models/warehouse/Warehouse.prj"})
        app.AddToRecentFileList(path);
    // The path added last gets number 1. In "&1" the ampersand marks the mnemonic, while the one
    // in the folder R&D is doubled so that it shows as a character.
    const std::vector<std::string> listed{"&Open...",
                                          "-",
                                          "&1 Warehouse.prj \u2014 /home/anna/models/warehouse",
                                          "&2 b.prj \u2014 /models/R&&D",
                                          "&3 a.prj \u2014 /models",
                                          "-",
                                          "E&xit"};
    EXPECT_EQ(OpenFileMenu(), listed);
    EXPECT_EQ(OpenFileMenu(), listed) << "opening the menu again lists each entry once";

    Choose("&2 b.prj \u2014 /models/R&&D");
    EXPECT_EQ(app.opened, (std::vector<std::string>{"/models/R&D/b.prj"}));
    // Index 2 is the first entry, after "&Open..." and the separator; b.prj was number 2 before it
    // was opened.
    EXPECT_EQ(OpenFileMenu()[2], "&1 b.prj \u2014 /models/R&&D") << "the opened file moves to the top";
}

TEST_F(RecentFilesAndHelp, AnEntryThatFailsToOpenLeavesTheListAndTheLastBringsThePlaceholderBack)
{
    app.AddToRecentFileList("/gone/first.prj");
    app.AddToRecentFileList("/gone/second.prj");
    app.missing = {"/gone/first.prj", "/gone/second.prj"};
    // Six items: Open, a separator, two entries, a separator and Exit. The call also fills the
    // menu from which Choose picks.
    ASSERT_EQ(OpenFileMenu().size(), 6u);

    Choose("&2 first.prj \u2014 /gone");
    EXPECT_EQ(OpenFileMenu(), (std::vector<std::string>{"&Open...", "-", "&1 second.prj \u2014 /gone", "-", "E&xit"}));
    Choose("&1 second.prj \u2014 /gone");
    EXPECT_EQ(OpenFileMenu(), (std::vector<std::string>{"&Open...", "-", "Recent File (grayed)", "-", "E&xit"}));
    EXPECT_EQ(app.opened, (std::vector<std::string>{"/gone/first.prj", "/gone/second.prj"}));
}

TEST_F(RecentFilesAndHelp, HelpContentsSaysWhyItCannotLaunch)
{
    QMenu* help = Popup(1);
    emit help->aboutToShow();
    ASSERT_EQ(help->actions().size(), 1);
    EXPECT_TRUE(help->actions()[0]->isEnabled());
    help->actions()[0]->trigger();
    AfxPumpMessages();
    // Fatal on a mismatch, because the next line indexes the list.
    ASSERT_EQ(hook.messageBoxes.size(), 1u);
    EXPECT_EQ(hook.messageBoxes[0].text, "Failed to launch help.");
}

TEST_F(RecentFilesAndHelp, ContextHelpWaitsForAClickAndEscapeLeavesIt)
{
    QWidget* target = frame->GetWidget();
    // The command goes straight to the frame, as the test menu has no item for it.
    frame->SendMessage(WM_COMMAND, kContextHelp);
    EXPECT_TRUE(AfxIsInContextHelpMode());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_FALSE(AfxIsInContextHelpMode());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(hook.messageBoxes.empty()) << "Escape asks no help";

    // The next click asks help for what it hits.
    frame->SendMessage(WM_COMMAND, kContextHelp);
    // The point is the middle of the 400 by 300 frame. One box in total afterwards shows that the
    // click asked once and the earlier Escape added nothing.
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_FALSE(AfxIsInContextHelpMode());
    ASSERT_EQ(hook.messageBoxes.size(), 1u);
    EXPECT_EQ(hook.messageBoxes[0].text, "Failed to launch help.");
}

} // namespace
