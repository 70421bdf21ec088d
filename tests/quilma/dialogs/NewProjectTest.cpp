// "Save As": the user name, the remembered folder, the folder tree and the
// checks made on OK.

#include "DialogsTestSupport.h"

#include "framework/ui/CWinApp.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/ShellFolders.h"
#include "quilma/dialogs/CDLGNewProject.h"
#include "quilma/dialogs/CNewDirDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Gives each test its own folder with a store, a parent folder and one subfolder in it, and an
// application whose profile starts without a remembered folder.
class NewProject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureDialogsApp();
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("newproject-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that broke off may have left a folder of the same name behind.
        fs::remove_all(dir);
        fs::create_directories(dir / "store");
        // "taken" has two uses: a project name that is already in use, and the single child the
        // folder tree is expected to list.
        fs::create_directories(dir / "parent" / "taken");
        // Set before the application object is made and removed after it is gone, so that the
        // profile entries go to the test's own store.
        setenv("MORVENT_STORE_DIR", (dir / "store").c_str(), 1);
        app = std::make_unique<CWinApp>("Quilma");
        app->SetRegistryKey("Morvent");
    }
    void TearDown() override
    {
        app.reset();
        unsetenv("MORVENT_STORE_DIR");
        fs::remove_all(dir);
    }
    CString Remembered() { return app->GetProfileString("Users", CDLGNewProject::GetFolderKey(), "<none>"); }

    fs::path dir;
    std::unique_ptr<CWinApp> app;
};

TEST_F(NewProject, TheUserNameIsCapitalised)
{
    // The first letter becomes upper case and the others lower case, so "MiXeD" gives "Mixed"; an
    // empty name is replaced by "Unknown".
    const std::pair<const char*, const char*> names[] = {
        {"jSMITH", "Jsmith"}, {"root", "Root"}, {"", "Unknown"}, {"a", "A"}, {"MiXeD", "Mixed"},
    };
    for (const auto& [raw, shown] : names) {
        EXPECT_EQ(CDLGNewProject::CapitaliseUserName(raw), CString(shown)) << raw;
    }
    // The key contains the user name, so the folder is remembered for each user separately: the
    // name "Root" gives "DirectoryOfRoot".
    EXPECT_EQ(CDLGNewProject::GetFolderKey(), CString("DirectoryOf") + CDLGNewProject::GetUserName());
}

TEST_F(NewProject, OkChecksTheFolderAndTheName)
{
    const std::string parent = (dir / "parent").string();
    CScriptedModalHook hook;
    // Each round types a folder and a name, then presses OK.
    const struct
    {
        std::string folder;
        const char* name;
        std::string message; // empty: the dialog ends
    } rounds[] = {
        {(dir / "missing").string(), "P",
         "Invalid path name!\n" + (dir / "missing").string() +
             " does not exist.\nA right click on a folder of the tree makes a new folder in it."},
        {parent, "taken",
         "This directory has already been created! Please delete the folder if you want to use it for the "
         "current project."},
        {parent, "../escape", "Invalid path name!"},
        {parent, "", "Invalid path name!"},
        {parent + "/", "Fresh", ""},
    };
    std::size_t round = 0;
    std::vector<std::string> initial;
    // A refused OK leaves the dialog open and the callback is asked again, so a single DoModal
    // goes through all the rounds.
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        // The fields are read in the first round, before anything is typed over them. The order of
        // the ids fixes initial: project name, folder, user name.
        if (round == 0) {
            CString text;
            for (int id : {1108, 1112, 1111}) {
                dialog->GetDlgItemText(id, text);
                initial.push_back(text.GetString());
            }
        }
        // If the last round were refused, the callback would be called once more; this ends the
        // dialog instead of reading past the array.
        if (round >= std::size(rounds)) return IDCANCEL;
        dialog->SetDlgItemText(1112, rounds[round].folder.c_str());
        dialog->SetDlgItemText(1108, rounds[round].name);
        ++round;
        return IDOK;
    };
    CDLGNewProject dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(round, std::size(rounds));
    ASSERT_EQ(initial.size(), 3u);
    EXPECT_EQ(initial[0], "NewProject");
    EXPECT_EQ(initial[1], AfxGetHomeFolder()) << "no remembered folder yet: the home folder";
    EXPECT_EQ(initial[2], CDLGNewProject::GetUserName().GetString());
    std::vector<std::string> messages;
    for (const auto& m : hook.messageBoxes) messages.push_back(m.text);
    std::vector<std::string> expected;
    // The accepted round has no message and is left out, so four messages are expected from five
    // rounds, in the same order.
    for (const auto& r : rounds)
        if (!r.message.empty()) expected.push_back(r.message);
    EXPECT_EQ(messages, expected);
    EXPECT_EQ(dlg.m_strProjectName, CString("Fresh"));
    EXPECT_EQ(dlg.m_strParentFolder, CString(parent.c_str())) << "without its trailing slash";
    EXPECT_FALSE(fs::exists(dir / "parent" / "Fresh")) << "the dialog creates nothing";
    // This is where "../escape" under the parent folder would have led.
    EXPECT_FALSE(fs::exists(dir / "escape"));
    EXPECT_EQ(Remembered(), CString(parent.c_str()));

    // The next time starts from the remembered folder.
    round = std::size(rounds);
    initial.clear();
    // The new callback types nothing and just reads the folder edit, so the text can only come
    // from what the first dialog stored.
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        CString text;
        dialog->GetDlgItemText(1112, text);
        initial.push_back(text.GetString());
        return IDCANCEL;
    };
    CDLGNewProject again;
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_EQ(initial, std::vector<std::string>{parent});
}

// A typed folder goes where a shell would take it: "~" is the home folder,
// "." and ".." go by name; the folder found is the one kept and remembered,
// and the message for a missing one names where the path led. The folder
// dialogs built on the same edit ("New User Directory") take it alike.
TEST_F(NewProject, ATypedFolderWithTildeAndDotDotLeadsWhereAShellTakesIt)
{
    const fs::path home = dir / "home";
    fs::create_directories(home / "work" / "dmg");
    const char* savedHome = std::getenv("HOME");
    // Copied at once, because setenv may invalidate what getenv returned. Later the pointer is
    // merely tested for null, to know whether HOME was set at all.
    const std::string restore = savedHome ? savedHome : "";
    setenv("HOME", home.c_str(), 1);
    const std::string missingText = " does not exist.\nA right click on a folder of the tree makes a new folder in it.";
    const struct
    {
        // Two examples: "~/work/dmg/.." becomes home/work/dmg/.. and then home/work; a path ending
        // in "dmg/../.." goes up twice and reaches home.
        std::string typed;
        std::string folder;  // where it leads; empty when refused
        std::string message; // the refusal
    } rows[] = {
        {"~/work/dmg/..", (home / "work").string(), ""},
        {"~", home.string(), ""},
        {"~/", home.string(), ""},
        {"~/work/./dmg/", (home / "work" / "dmg").string(), ""},
        {(home / "work" / "dmg" / ".." / "..").string(), home.string(), ""},
        {"~/none/..", home.string(), ""}, // by name, as the dialog's own tree goes
        {"~/none", "", "Invalid path name!\n" + (home / "none").string() + missingText},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        // A new hook for each row, so that its list of message boxes starts empty.
        CScriptedModalHook hook;
        int rounds = 0;
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
            // A second call means that OK was refused. Cancelling then ends the dialog, which is
            // why a refused row expects IDCANCEL.
            if (rounds++ > 0) return IDCANCEL;
            dialog->SetDlgItemText(1112, row.typed.c_str());
            // No folder of this name exists in any of the places reached, and the dialog makes
            // none, so the outcome depends on the typed folder alone.
            dialog->SetDlgItemText(1108, "Typed");
            return IDOK;
        };
        CDLGNewProject dlg;
        EXPECT_EQ(dlg.DoModal(), row.folder.empty() ? IDCANCEL : IDOK);
        std::vector<std::string> messages;
        for (const auto& m : hook.messageBoxes) messages.push_back(m.text);
        EXPECT_EQ(messages, row.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.message});
        // A refused row ends here: the profile still holds the folder of the row before it.
        if (row.folder.empty()) continue;
        EXPECT_EQ(dlg.m_strParentFolder, CString(row.folder.c_str()));
        EXPECT_EQ(Remembered(), CString(row.folder.c_str()));
    }
    // "New User Directory" remembers the folder the path led to.
    CScriptedModalHook hook;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        dialog->SetDlgItemText(CNewDirDialog::kEdit, "~/work/dmg/..");
        return IDOK;
    };
    CNewDirDialog newDir;
    EXPECT_EQ(newDir.DoModal(), IDOK);
    EXPECT_TRUE(hook.messageBoxes.empty());
    // The last accepted row left home in the profile, so finding home/work shows that this dialog
    // stored its own folder.
    EXPECT_EQ(Remembered(), CString((home / "work").c_str()));
    // The checks above are EXPECTs, which go on after a failure, so the variable is put back even
    // then. One that was not set before is removed, not left empty.
    if (savedHome) setenv("HOME", restore.c_str(), 1);
    else unsetenv("HOME");
}

TEST_F(NewProject, TheFolderTreePutsTheChosenFolderIntoTheEdit)
{
    fs::create_directories(dir / "parent" / ".hidden");
    CScriptedModalHook hook;
    std::vector<std::string> children;
    CString edit;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        auto& tree = static_cast<CDLGNewProject*>(dialog)->GetTree();
        // The path is selected in the tree and nothing is typed, so the text read from the edit
        // below must have been put there by the selection.
        HTREEITEM item = tree.SelectPath((dir / "parent").string().c_str());
        EXPECT_EQ(tree.GetItemPath(item), CString((dir / "parent").string().c_str()));
        tree.Expand(item, TVE_EXPAND);
        AfxPumpMessages();
        // Goes through the direct children of the expanded folder; ".hidden" was made beside
        // "taken" to show that it is passed over.
        for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c))
            children.push_back(tree.GetItemText(c).GetString());
        dialog->GetDlgItemText(1112, edit);
        return IDCANCEL;
    };
    CDLGNewProject dlg;
    dlg.DoModal();
    EXPECT_EQ(children, std::vector<std::string>{"taken"}) << "hidden folders are left out";
    EXPECT_EQ(edit, CString((dir / "parent").string().c_str()));
}

} // namespace

namespace
{

// The control must exist, as the result of GetDlgItem is used unchecked. Client coordinates keep
// the window's place on the screen out of the comparison.
CRect ControlRect(CDialog* dialog, int id)
{
    CRect r;
    dialog->GetDlgItem(id)->GetWindowRect(&r);
    dialog->ScreenToClient(&r);
    return r;
}

TEST_F(NewProject, ResizingMovesTheControlsAndKeepsTheFirstSize)
{
    CScriptedModalHook hook;
    std::map<int, CRect> before;
    std::map<int, CRect> after;
    CRect shrunk;
    CSize least;
    const int ids[] = {1114, 1108, 1112, 1111, 1451, 1093, IDOK, IDCANCEL};
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        // The rectangles are copied while the dialog is open, because its windows are gone once
        // DoModal has returned and the comparisons run.
        for (int id : ids) before[id] = ControlRect(dialog, id);
        CRect window;
        dialog->GetWindowRect(&window);
        dialog->SetWindowPos(nullptr, 0, 0, window.Width() + 40, window.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
        AfxPumpMessages();
        for (int id : ids) after[id] = ControlRect(dialog, id);
        // Compared with the window's outer rectangle below, so it counts as a size that includes
        // the frame.
        least = static_cast<CDLGNewProject*>(dialog)->GetMinimumSize();
        dialog->SetWindowPos(nullptr, 0, 0, 50, 40, SWP_NOMOVE | SWP_NOZORDER);
        AfxPumpMessages();
        dialog->GetWindowRect(&shrunk);
        return IDCANCEL;
    };
    CDLGNewProject dlg;
    dlg.DoModal();
    // Each row: the control and how its rectangle changed (x, y, width, height).
    const struct
    {
        int id;
        // Pixels, for a window grown by (40, 30). The name edit's 0, 30, 40, 0 means that it moves
        // down by 30 and becomes 40 wider.
        int moveX, moveY, growX, growY;
    } rows[] = {
        {1114, 0, 0, 40, 30},   // the tree takes the room
        {1108, 0, 30, 40, 0},   // name edit
        {1112, 0, 30, 40, 0},   // folder edit
        {1111, 0, 0, 40, 0},    // user name
        {1451, 0, 30, 0, 0},    // labels
        {1093, 0, 30, 0, 0},
        {IDOK, 40, 0, 0, 0},    // buttons, top right
        {IDCANCEL, 40, 0, 0, 0},
    };
    for (const auto& row : rows) {
        const CRect& b = before[row.id];
        const CRect& a = after[row.id];
        EXPECT_EQ(a.left - b.left, row.moveX) << row.id;
        EXPECT_EQ(a.top - b.top, row.moveY) << row.id;
        EXPECT_EQ(a.Width() - b.Width(), row.growX) << row.id;
        EXPECT_EQ(a.Height() - b.Height(), row.growY) << row.id;
    }
    // The window was asked to become 50 by 40; the least size has to hold against that in both
    // directions.
    EXPECT_GE(shrunk.Width(), least.cx) << "never smaller than the first size";
    EXPECT_GE(shrunk.Height(), least.cy);
}

} // namespace
