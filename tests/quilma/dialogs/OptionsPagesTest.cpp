// The Options sheet's pages and the folder dialogs, answered through their
// windows: the Directories page's list and toolbar, the General options
// page's settings, and the checks the folder dialogs make on OK.

#include "DialogsTestSupport.h"

#include "framework/core/StringTable.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"
#include "quilma/dialogs/CDirectoryPropertyPage.h"
#include "quilma/dialogs/CDLGNewProject.h"
#include "quilma/dialogs/CChooseDirectoryDialog.h"
#include "quilma/dialogs/CNewDirDialog.h"
#include "quilma/dialogs/CVexalorFoldersDlg.h"
#include "quilma/dialogs/DLGGeneralOptions.h"
#include "quilma/graphics/GraphicsOptions.h"

#include <gtest/gtest.h>

#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Drives the property pages and folder dialogs as modal windows, with a scripted hook answering in
// place of the user. A test builds its pages, passes them to RunSheet and acts on them from the
// script while the sheet is up. Results are read in two places: from the live controls inside the
// script, and from the profile or the static GraphicsOptions after DoModal has returned. A click
// that opens a further dialog needs TypeFolders called first, since the hook's answer must be in
// place when that dialog opens.
constexpr UINT kLibraries = 61213;
constexpr UINT kPredefined = 61239;
constexpr UINT kPatterns = 61244;

class OptionsPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureDialogsApp();
        // Each name serves twice: the combo box shows it, and the tests expect the category's
        // folders stored under it, as in Profile("Library files").
        static const StringResource names[] = {{61212, "Directories"},
                                               {kLibraries, "Library files"},
                                               {kPredefined, "UML predefined types"},
                                               {kPatterns, "Design Patterns"}};
        AfxRegisterStringTable(names, std::size(names));
        // The process id and the test name keep parallel runs and different tests out of one
        // another's folders.
        dir = fs::temp_directory_path() / ("options-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "store");
        // lib and Lib are two folders only where the file system tells letter case apart. The
        // semicolon in a;b is the character that separates folders in a stored list.
        for (const char* folder : {"lib", "Lib", "a;b", "two"})
            fs::create_directories(dir / folder);
        // The variable is set before the application is made and unset only after it is gone, so
        // the application sees one value for its whole life.
        setenv("MORVENT_STORE_DIR", (dir / "store").c_str(), 1);
        app = std::make_unique<CWinApp>("Quilma");
        app->SetRegistryKey("Morvent");
        // These options are static and outlive a test. They are reset before and after, or one
        // test's choices would be the next one's starting point.
        GraphicsOptions::Reset();
    }
    void TearDown() override
    {
        GraphicsOptions::Reset();
        app.reset();
        unsetenv("MORVENT_STORE_DIR");
        fs::remove_all(dir);
    }
    static std::vector<std::string> Items(CDirectoryPropertyPage& page)
    {
        std::vector<std::string> items;
        for (int i = 0; i < page.GetList().GetItemCount(); ++i)
            items.push_back(page.GetList().GetItemText(i, 0).GetString());
        return items;
    }
    // The search starts after index -1, that is at row 0, and gives -1 when no row is selected.
    // The expected value -1 in the tables relies on this.
    static int Selected(CDirectoryPropertyPage& page) { return page.GetList().GetNextItem(-1, LVNI_SELECTED); }
    // A click on the page's toolbar button, as the user makes it.
    static void Click(CDirectoryPropertyPage& page, UINT id)
    {
        CToolBarCtrl& bar = page.GetToolBar();
        CRect r;
        // The button is found through its command id, so tests need not know its position. A
        // failing ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(bar.GetItemRect(int(bar.CommandToIndex(id)), &r));
        QTest::mouseClick(bar.GetWidget(), Qt::LeftButton, {}, QPoint(r.CenterPoint().x, r.CenterPoint().y));
        AfxPumpMessages();
    }
    // Runs the Options sheet with the pages; the script acts inside it and answers.
    INT_PTR RunSheet(std::vector<CPropertyPage*> pages, std::function<INT_PTR(CPropertySheet*)> script)
    {
        // The sheet is given the pages by pointer, so the caller keeps them alive until DoModal
        // returns. Tests also read them afterwards, as with GetCategory.
        CPropertySheet sheet("Options");
        for (CPropertyPage* page : pages)
            sheet.AddPage(page);
        // The script stays in the hook after the sheet has closed, until the next RunSheet
        // replaces it. The value it returns is the user's answer, IDOK or IDCANCEL.
        hook.onSheet = std::move(script);
        return sheet.DoModal();
    }
    // The Choose Directory dialog answers with the folder typed into it.
    void TypeFolders(std::vector<std::string> folders)
    {
        typed = std::move(folders);
        hook.onDialog = [this](CDialog* dialog) -> INT_PTR
        {
            // Each Choose Directory dialog uses up the front entry. Another kind of dialog, or an
            // empty list, is answered with Cancel, so an unexpected dialog does not wait for
            // input.
            if (dynamic_cast<CChooseDirectoryDialog*>(dialog) == nullptr || typed.empty())
                return IDCANCEL;
            dialog->SetDlgItemText(CChooseDirectoryDialog::kEdit, typed.front().c_str());
            typed.erase(typed.begin());
            return IDOK;
        };
    }
    // The default text tells a key that was never written from one stored with an empty list.
    CString Profile(const char* key) { return app->GetProfileString("Directories", key, "<none>"); }

    fs::path dir;
    std::unique_ptr<CWinApp> app;
    CScriptedModalHook hook;
    std::vector<std::string> typed;
};

TEST_F(OptionsPages, TheListShowsTheSortedFirstCategoryAndDropsEmptyParts)
{
    CDirectoryPropertyPage page;
    // The text splits into /x, an empty part and /y, and the last semicolon only ends /y, so two
    // rows are expected.
    page.AddCategory(kLibraries, "/x;;/y;");
    page.AddCategory(kPredefined, "");
    page.AddCategory(kPatterns, "/p;");
    RunSheet({&page}, [&](CPropertySheet*) -> INT_PTR
             {
                 // Library files was added first, but the combo box sorts by name, so Design
                 // Patterns is the category shown at the start.
                 CString shown;
                 page.GetCombo().GetLBText(page.GetCombo().GetCurSel(), shown);
                 EXPECT_STREQ(shown.GetString(), "Design Patterns");
                 EXPECT_EQ(Items(page), (std::vector<std::string>{"/p"}));
                 page.GetCombo().SetCurSel(page.GetCombo().FindStringExact(-1, "Library files"));
                 // As in Win32, SetCurSel sends no notification of its own. The test sends
                 // CBN_SELCHANGE itself, as the control does when the user picks an entry; without
                 // it the list would still show /p.
                 page.SendMessage(WM_COMMAND, MAKEWPARAM(CDirectoryPropertyPage::kCategory, CBN_SELCHANGE),
                                  LPARAM(page.GetCombo().GetSafeHwnd()));
                 EXPECT_EQ(Items(page), (std::vector<std::string>{"/x", "/y"}));
                 // A change stores the list again, without the empty part.
                 page.GetList().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
                 // Row 1 moves above row 0, so /x, /y becomes /y, /x and is stored as "/y;/x;",
                 // with a semicolon after each folder.
                 Click(page, CDirectoryPropertyPage::kUp);
                 return IDOK;
             });
    EXPECT_STREQ(page.GetCategory(kLibraries).GetString(), "/y;/x;");
    EXPECT_STREQ(Profile("Library files").GetString(), "/y;/x;");
}

TEST_F(OptionsPages, NewAddsAnExistingFolderOnceAndRefusesASemicolon)
{
    const std::string lib = (dir / "lib").string();
    struct Row
    {
        std::string typed;
        std::vector<std::string> items;
        int selected;
        size_t messages;
    };
    // The rows share one page and build on one another: the list one row leaves is where the next
    // one starts, so their order matters. The third row adds Lib at index 1, and the last two must
    // leave both folders in place.
    const Row rows[] = {
        {lib, {lib}, 0, 0},
        {lib + "/", {lib}, 0, 0}, // the same folder: selected, not added
        {(dir / "Lib").string(), {lib, (dir / "Lib").string()}, 1, 0}, // letter case counts
        {(dir / "a;b").string(), {lib, (dir / "Lib").string()}, -1, 1}, // cannot live in the list
        {(dir / "missing").string(), {lib, (dir / "Lib").string()}, -1, 0}, // no such folder: nothing
    };
    CDirectoryPropertyPage page;
    page.AddCategory(kPatterns, "");
    RunSheet({&page}, [&](CPropertySheet*) -> INT_PTR
             {
                 for (const Row& row : rows)
                 {
                     SCOPED_TRACE(row.typed);
                     hook.messageBoxes.clear();
                     // Index -1 addresses all rows, so this clears the selection. Otherwise a
                     // refused folder, expected to leave -1, would still show the selection of the
                     // row before.
                     page.GetList().SetItemState(-1, 0, LVIS_SELECTED);
                     TypeFolders({row.typed});
                     Click(page, CDirectoryPropertyPage::kNew);
                     EXPECT_EQ(Items(page), row.items);
                     EXPECT_EQ(Selected(page), row.selected);
                     EXPECT_EQ(hook.messageBoxes.size(), row.messages);
                 }
                 return IDCANCEL;
             });
    EXPECT_STREQ(Profile("Design Patterns").GetString(), "<none>") << "Cancel writes nothing";
}

TEST_F(OptionsPages, UpAndDownStopAtTheEndsAndDeleteSelectsTheNext)
{
    CDirectoryPropertyPage page;
    page.AddCategory(kPatterns, "/a;/b;/c;");
    struct Step
    {
        UINT button;
        int select;
        std::vector<std::string> items;
        int selected;
    };
    // Each step works on the list the step before it left. From /b, /a, /c, Up on row 2 swaps /c
    // with /a and the selection follows to row 1. Delete on row 1 then removes /c, and /a, which
    // takes over index 1, is selected.
    const Step steps[] = {
        {CDirectoryPropertyPage::kUp, 0, {"/a", "/b", "/c"}, 0},
        {CDirectoryPropertyPage::kDown, 2, {"/a", "/b", "/c"}, 2},
        {CDirectoryPropertyPage::kDown, 0, {"/b", "/a", "/c"}, 1},
        {CDirectoryPropertyPage::kUp, 2, {"/b", "/c", "/a"}, 1},
        {CDirectoryPropertyPage::kDelete, 1, {"/b", "/a"}, 1},
    };
    RunSheet({&page}, [&](CPropertySheet*) -> INT_PTR
             {
                 for (const Step& step : steps)
                 {
                     SCOPED_TRACE(step.button);
                     page.GetList().SetItemState(-1, 0, LVIS_SELECTED);
                     page.GetList().SetItemState(step.select, LVIS_SELECTED | LVIS_FOCUSED,
                                                 LVIS_SELECTED | LVIS_FOCUSED);
                     Click(page, step.button);
                     EXPECT_EQ(Items(page), step.items);
                     EXPECT_EQ(Selected(page), step.selected);
                 }
                 return IDOK;
             });
    EXPECT_STREQ(Profile("Design Patterns").GetString(), "/b;/a;");
}

TEST_F(OptionsPages, GeneralOptionsStoreWhatChangedAndArrangeOnlyForTheLayout)
{
    struct Row
    {
        const char* name;
        bool open;
        UINT check; // a check box to turn over, 0 for none
        int style; // the style to choose, -1 to leave it
        bool showBack, redimension;
        int diagramsStyle;
        int arranged;
        bool applyThenCancel = false; // the user clicks the box, then Apply, then Cancel
    };
    // The first row shows the values after Reset: show back off, redimension on, style 1. Each
    // later row differs from them in one option, and only the style and redimension rows expect
    // the arrange function to be called, once each.
    const Row rows[] = {
        {"not opened", false, DLGGeneralOptions::kShowBack, -1, false, true, 1, 0},
        {"show back", true, DLGGeneralOptions::kShowBack, -1, true, true, 1, 0},
        {"style", true, 0, 0, false, true, 0, 1},
        {"redimension", true, DLGGeneralOptions::kRedimension, -1, false, false, 1, 1},
        {"apply", true, DLGGeneralOptions::kShowBack, -1, true, true, 1, 0, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        GraphicsOptions::Reset();
        int arranged = 0;
        CDirectoryPropertyPage directories;
        // The page gets the arrange function from outside, so counting its calls shows whether OK
        // or Apply asked for a new layout.
        DLGGeneralOptions general([&] { ++arranged; });
        RunSheet({&directories, &general}, [&](CPropertySheet* sheet) -> INT_PTR
                 {
                     // The sheet opens on the first page, so on this path the General page is not
                     // activated. OK must then leave the options as they were, although the row
                     // names a check box.
                     if (!row.open)
                         return IDOK;
                     // A property page gets its window when it is first activated, so this comes
                     // before any access to the controls of the General page.
                     sheet->SetActivePage(1);
                     EXPECT_FALSE(general.IsDlgButtonChecked(DLGGeneralOptions::kFullDrag));
                     if (row.applyThenCancel)
                     {
                         QWidget* box = general.GetDlgItem(int(row.check))->GetWidget();
                         // CheckDlgButton would change the box without a BN_CLICKED notification.
                         // A real click gives the page that notification before Apply is pressed.
                         QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
                         AfxPumpMessages();
                         sheet->PressButton(CPropertySheet::PSBTN_APPLYNOW);
                         // Cancel after Apply must not take back what Apply stored, so this row
                         // still expects show back to be on.
                         return IDCANCEL;
                     }
                     if (row.check != 0)
                         general.CheckDlgButton(int(row.check), general.IsDlgButtonChecked(int(row.check)) ? 0 : 1);
                     if (row.style >= 0)
                         static_cast<CComboBox*>(general.GetDlgItem(DLGGeneralOptions::kStyle))->SetCurSel(row.style);
                     return IDOK;
                 });
        EXPECT_EQ(GraphicsOptions::GetShowBack() != 0, row.showBack);
        EXPECT_EQ(GraphicsOptions::GetRedimensionClasses() != 0, row.redimension);
        EXPECT_EQ(GraphicsOptions::GetDiagramsStyle(), row.diagramsStyle);
        EXPECT_EQ(arranged, row.arranged);
    }
}

TEST_F(OptionsPages, FolderDialogsTestTheFileSystemOnOk)
{
    struct Row
    {
        std::string typed;
        std::string path;
    };
    // An empty path means that no folder was accepted: a missing folder and an empty text both end
    // with IDOK but give "". One trailing slash is dropped, except for "/", which would have
    // nothing left.
    const Row rows[] = {
        {(dir / "two").string(), (dir / "two").string()},
        {(dir / "two").string() + "/", (dir / "two").string()},
        {"/", "/"}, // the root is kept whole
        {(dir / "none").string(), ""},
        {"", ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.typed);
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR
        {
            dialog->SetDlgItemText(CChooseDirectoryDialog::kEdit, row.typed.c_str());
            return IDOK;
        };
        CChooseDirectoryDialog choose;
        EXPECT_EQ(choose.DoModal(), IDOK);
        EXPECT_EQ(std::string(choose.GetPath().GetString()), row.path);
        CVexalorFoldersDlg moved;
        // m_strMovedPath is the input and has to be set before DoModal; m_strNewPath is the
        // result, read after it. The old path is copied out by the script, while the control still
        // exists.
        moved.m_strMovedPath = "/old/place";
        CString shownOld;
        // The callback is replaced between the two dialogs because each has its own control ids.
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR
        {
            dialog->GetDlgItemText(CVexalorFoldersDlg::kOldPath, shownOld);
            dialog->SetDlgItemText(CVexalorFoldersDlg::kEdit, row.typed.c_str());
            return IDOK;
        };
        EXPECT_EQ(moved.DoModal(), IDOK);
        EXPECT_STREQ(shownOld.GetString(), "/old/place");
        EXPECT_EQ(std::string(moved.m_strNewPath.GetString()), row.path);
    }
}

TEST_F(OptionsPages, NewUserDirectoryWritesOnlyAnExistingFolder)
{
    // The key is made per user: the fixed word followed by the user name.
    const CString key = CString("DirectoryOf") + CDLGNewProject::GetUserName();
    // Two answers serve a single DoModal. The missing folder is refused with a message and the
    // dialog stays up, so the callback runs again and the second folder closes it.
    std::vector<std::string> answers = {(dir / "none").string(), (dir / "two").string()};
    CString user;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR
    {
        dialog->GetDlgItemText(CNewDirDialog::kUser, user);
        // If the second folder were refused as well, Cancel would end the dialog and fail the IDOK
        // check, instead of asking without end.
        if (answers.empty())
            return IDCANCEL;
        dialog->SetDlgItemText(CNewDirDialog::kEdit, answers.front().c_str());
        answers.erase(answers.begin());
        return IDOK;
    };
    CNewDirDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // An ASSERT, because the next check reads element 0.
    ASSERT_EQ(hook.messageBoxes.size(), 1u);
    EXPECT_EQ(hook.messageBoxes[0].text, "Invalid path name!\n" + (dir / "none").string() +
                                             " does not exist.\nA right click on a folder of the tree makes a new "
                                             "folder in it.");
    EXPECT_EQ(user, CDLGNewProject::GetUserName());
    EXPECT_EQ(std::string(app->GetProfileString("Users", key, "").GetString()), (dir / "two").string());
}

} // namespace
