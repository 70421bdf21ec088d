// The folder tree of the folder dialogs, used through "Choose Directory" and
// "Save As": the top level, reading a folder once, the desktop's action on a
// right click, and the path of the selection.

#include "DialogsTestSupport.h"

#include "framework/ui/CMenu.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/ShellExecute.h"
#include "quilma/dialogs/CChooseDirectoryDialog.h"
#include "quilma/dialogs/CDLGNewProject.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Checks the folder tree inside live dialogs, against a small home folder made for each test. HOME
// is pointed at that folder before a dialog exists, so the tree's first top item is the test's
// own. Each test installs a script, starts a dialog with DoModal and drives the tree from inside
// the script. Values needed later are copied into locals there, since the tree's items go with its
// window. HOME and the shell seam belong to the whole process, so TearDown puts them back.
class ShellTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureDialogsApp();
        dir = fs::temp_directory_path() / ("shelltree-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        // The folders differ on purpose: .hidden must not be listed, empty has nothing beneath it,
        // and beta has a subfolder to be read.
        for (const char* sub : {"home/zeta", "home/Alpha", "home/beta/inner", "home/.hidden", "home/empty"})
            fs::create_directories(dir / sub);
        std::ofstream(dir / "home" / "notes.txt") << "a file is no folder";
        const char* home = std::getenv("HOME");
        // Copied into a string, because the setenv below may invalidate the pointer that getenv
        // returned.
        savedHome = home ? home : "";
        setenv("HOME", (dir / "home").c_str(), 1);
    }
    void TearDown() override
    {
        // The installed function captures locals of a test by reference, so it must not stay in
        // place once that test has ended.
        AfxSetShellExecuteSeamForTests(nullptr);
        setenv("HOME", savedHome.c_str(), 1);
        fs::remove_all(dir);
    }
    static std::vector<std::string> Children(CShellTree& tree, HTREEITEM item)
    {
        std::vector<std::string> out;
        for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
            out.emplace_back(tree.GetItemText(c).GetString());
        return out;
    }
    static HTREEITEM Child(CShellTree& tree, HTREEITEM item, const char* text)
    {
        // Only items already in the tree are found, so the parent has to be read first. The home
        // item is, because it opens at once.
        for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
            if (tree.GetItemText(c) == CString(text)) return c;
        return nullptr;
    }
    // A right click on the item's label, the pointer there as the user's.
    static void RightClick(CShellTree& tree, HTREEITEM item)
    {
        CRect r;
        // TRUE asks for the rectangle of the label alone, so the point taken from it lies on the
        // text and not on the empty part of the row.
        ASSERT_TRUE(tree.GetItemRect(item, &r, TRUE));
        auto* widget = qobject_cast<QTreeWidget*>(tree.GetWidget());
        ASSERT_NE(widget, nullptr);
        QWidget* surface = widget->viewport();
        const QPointF local(r.left + 3, (r.top + r.bottom) / 2);
        const QPointF global = surface->mapToGlobal(local);
        // A handler that asks for the pointer's position gets the cursor's, not the event's, so
        // both are put on the same point.
        QCursor::setPos(global.toPoint());
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &press);
        // Qt's buttons argument is the state after the event: the press carries the right button,
        // the release carries none.
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &release);
    }

    fs::path dir;
    std::string savedHome;
};

TEST_F(ShellTree, TheTopLevelIsTheHomeFolderThenTheRootWithFoldersOnly)
{
    CScriptedModalHook hook;
    std::vector<std::string> top;
    std::vector<std::string> homeChildren;
    // The flags and the count start with values that fail the checks below, so a script that never
    // ran could not pass.
    bool homeOpen = false;
    bool emptyHasButton = true;
    int images = 0;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        CShellTree& tree = static_cast<CChooseDirectoryDialog*>(dialog)->GetTree();
        for (HTREEITEM i = tree.GetRootItem(); i; i = tree.GetNextSiblingItem(i))
            top.emplace_back(tree.GetItemText(i).GetString());
        HTREEITEM home = tree.GetRootItem();
        homeOpen = (tree.GetItemState(home, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        homeChildren = Children(tree, home);
        emptyHasButton = tree.ItemHasChildren(Child(tree, home, "empty"));
        if (CImageList* list = tree.GetImageList(TVSIL_NORMAL)) images = list->GetImageCount();
        return IDCANCEL;
    };
    CChooseDirectoryDialog dlg;
    dlg.DoModal();
    EXPECT_EQ(top, (std::vector<std::string>{(dir / "home").string(), "/"}));
    EXPECT_TRUE(homeOpen) << "the first top item opens at once";
    EXPECT_EQ(homeChildren, (std::vector<std::string>{"Alpha", "beta", "empty", "zeta"}))
        << "sorted, no hidden folder, no file";
    EXPECT_FALSE(emptyHasButton) << "a folder without subfolders shows no button";
    EXPECT_EQ(images, 3) << "folder, open folder and home icons";
}

TEST_F(ShellTree, AFolderIsReadOnItsFirstOpeningOnly)
{
    CScriptedModalHook hook;
    std::vector<std::string> first;
    std::vector<std::string> again;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        CShellTree& tree = static_cast<CChooseDirectoryDialog*>(dialog)->GetTree();
        HTREEITEM beta = Child(tree, tree.GetRootItem(), "beta");
        EXPECT_TRUE(tree.ItemHasChildren(beta));
        // Opened with the keyboard, as the user does: the dialog passes the
        // notification on to the tree.
        tree.SelectItem(beta);
        QWidget* widget = tree.GetWidget();
        QTest::keyClick(widget, Qt::Key_Right);
        first = Children(tree, beta);
        // Made after the first reading and before the second opening. A tree that read the folder
        // again would list "later" beside "inner".
        fs::create_directories(dir / "home" / "beta" / "later");
        // Left closes the item and keeps it selected, so the next Right opens the same folder
        // again.
        QTest::keyClick(widget, Qt::Key_Left);
        QTest::keyClick(widget, Qt::Key_Right);
        // Without this check, a second opening that failed would look the same as one that read
        // nothing.
        EXPECT_TRUE(tree.GetItemState(beta, TVIS_EXPANDED) & TVIS_EXPANDED);
        again = Children(tree, beta);
        return IDCANCEL;
    };
    CChooseDirectoryDialog dlg;
    dlg.DoModal();
    EXPECT_EQ(first, std::vector<std::string>{"inner"});
    EXPECT_EQ(again, first) << "a second opening reads nothing";
}

TEST_F(ShellTree, SelectingPutsThePathIntoTheEditAndAGoneFolderGivesNone)
{
    CScriptedModalHook hook;
    CString edit;
    CString path = "unchanged";
    BOOL gotGone = TRUE;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        auto* choose = static_cast<CChooseDirectoryDialog*>(dialog);
        CShellTree& tree = choose->GetTree();
        HTREEITEM zeta = Child(tree, tree.GetRootItem(), "zeta");
        tree.SelectItem(zeta);
        dialog->GetDlgItemText(CChooseDirectoryDialog::kEdit, edit);
        EXPECT_TRUE(tree.GetSelectedPath(path));
        // The item is still selected while its folder disappears from the disk, so the next call
        // shows that the path is tested when asked for.
        fs::remove_all(dir / "home" / "zeta");
        CString gone = "unchanged";
        gotGone = tree.GetSelectedPath(gone);
        // On failure the caller's string keeps its old value, so only the return value tells that
        // there is no path.
        EXPECT_EQ(gone, CString("unchanged"));
        return IDCANCEL;
    };
    CChooseDirectoryDialog dlg;
    dlg.DoModal();
    EXPECT_EQ(edit, CString((dir / "home" / "zeta").c_str()));
    EXPECT_EQ(path, CString((dir / "home" / "zeta").c_str()));
    EXPECT_FALSE(gotGone);
}

TEST_F(ShellTree, ARightClickOffersTheDesktopsOpenOnThatFolder)
{
    // Each row: whether the desktop takes the folder; what the user picks.
    const struct
    {
        bool desktopOpens;
        // The answer given to the menu: 1 picks Open, 0 closes it without a choice.
        UINT chosen;
        std::vector<std::string> messages;
        // Counts the requests that reach the desktop, whether or not it takes the folder: the
        // refused row still expects 1, the dismissed menu 0.
        std::size_t opened;
    } rows[] = {
        {true, 1, {}, 1},
        {false, 1, {"InvokeCommand failed. hr=80004005"}, 1},
        {true, 0, {}, 0}, // the menu dismissed
    };
    for (const auto& row : rows) {
        std::vector<std::string> urls;
        // Stands in for the desktop: it keeps the URL and returns whether the folder was taken. A
        // false return should lead to the InvokeCommand message.
        AfxSetShellExecuteSeamForTests([&](const std::string& url) {
            urls.push_back(url);
            return row.desktopOpens;
        });
        // Made anew for each row, so its list of message boxes starts empty.
        CScriptedModalHook hook;
        std::vector<std::string> offered;
        CString selected;
        hook.onMenu = [&](const CMenuTrackRequest& request) -> UINT {
            for (int i = 0; i < int(request.pMenu->GetMenuItemCount()); ++i) {
                CString text;
                request.pMenu->GetMenuString(UINT(i), text, MF_BYPOSITION);
                // A disabled entry gets a suffix, so the comparison of the texts also checks that
                // both entries are enabled.
                const bool grayed = (request.pMenu->GetMenuState(UINT(i), MF_BYPOSITION) & MF_GRAYED) != 0;
                offered.emplace_back(std::string(text.GetString()) + (grayed ? " (grayed)" : ""));
            }
            return row.chosen;
        };
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
            CShellTree& tree = static_cast<CDLGNewProject*>(dialog)->GetTree();
            RightClick(tree, Child(tree, tree.GetRootItem(), "Alpha"));
            dialog->GetDlgItemText(1112, selected);
            return IDCANCEL;
        };
        CDLGNewProject dlg;
        dlg.DoModal();
        EXPECT_EQ(offered, (std::vector<std::string>{"&Open", "New &Folder"})) << row.chosen;
        EXPECT_EQ(selected, CString((dir / "home" / "Alpha").c_str())) << "the click selects the folder";
        // An ASSERT, because urls[0] is read next and would not exist if nothing had been opened.
        ASSERT_EQ(urls.size(), row.opened);
        if (row.opened)
        {
            EXPECT_EQ(urls[0], "file://" + (dir / "home" / "Alpha").string());
        }
        std::vector<std::string> messages;
        for (const auto& m : hook.messageBoxes) messages.push_back(m.text);
        EXPECT_EQ(messages, row.messages);
    }
}

} // namespace
