// The multiple-selection tree under the mouse, the folder tree over a home
// folder of the test's own, and the analysis, folder and file dialogs with
// scripted answers.
#include "UiFixture.h"

#include "framework/ui/CFrameWnd.h"
#include "framework/ui/ModalHook.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CDirWnd.h"
#include "vexalor/ui/CDlgAnalyze.h"
#include "vexalor/ui/CFileDlg.h"
#include "vexalor/ui/CFolderDlg.h"
#include "vexalor/ui/CShellTree.h"
#include "vexalor/ui/CXTreeCtrl.h"

#include <QTest>
#include <QTreeWidget>

#include <fstream>

namespace {

// Turns item handles into their texts, keeping the order, so that a failed comparison prints
// readable names.
std::vector<std::string> Labels(const CTreeCtrl& tree, const std::vector<HTREEITEM>& items)
{
    std::vector<std::string> out;
    for (HTREEITEM i : items) out.emplace_back(tree.GetItemText(i).GetString());
    return out;
}

// Reads the selection in the order in which the control numbers it. The tests compare whole lists,
// so they check that order too.
std::vector<std::string> SelectionOf(const CXTreeCtrl& tree)
{
    std::vector<HTREEITEM> items;
    for (int i = 0; i < tree.GetSelectionCount(); ++i) items.push_back(tree.GetSelectedItemAt(i));
    return Labels(tree, items);
}

// Clicks just inside the left edge of the item's text, away from the expand button. The event goes
// to the viewport, because that is the widget of a Qt scroll area that takes mouse input. The item
// must have a rectangle on screen, so its branch must be open; a failed assertion here leaves only
// this helper, and the calling test goes on.
void Click(CTreeCtrl& tree, HTREEITEM item, Qt::KeyboardModifiers mods = {})
{
    CRect r;
    ASSERT_TRUE(tree.GetItemRect(item, &r, TRUE));
    auto* qt = static_cast<QTreeWidget*>(tree.GetWidget());
    QTest::mouseClick(qt->viewport(), Qt::LeftButton, mods, QPoint(r.left + 3, r.CenterPoint().y));
}

} // namespace

using XTreeTest = VexalorUiTest;

TEST_F(XTreeTest, ClicksBuildTheSelection)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 0));
    CXTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 400), &parent, 5));
    HTREEITEM a = tree.InsertItem("A");
    HTREEITEM a1 = tree.InsertItem("A1", a);
    HTREEITEM a2 = tree.InsertItem("A2", a);
    HTREEITEM b = tree.InsertItem("B");
    HTREEITEM b1 = tree.InsertItem("B1", b); // B stays closed
    HTREEITEM c = tree.InsertItem("C");
    HTREEITEM d = tree.InsertItem("D");
    // A1 and A2 are clicked below, so their branch has to be open. B1 is never clicked and is
    // reached only through a range.
    tree.Expand(a, TVE_EXPAND);
    (void)b1;

    // The walk goes down the tree depth first: after the last child comes the parent's next
    // sibling, a closed branch is entered all the same, and after the last item comes null.
    EXPECT_EQ(tree.GetNextTreeItem(a2), b);
    EXPECT_EQ(tree.GetNextTreeItem(b), b1);
    EXPECT_EQ(tree.GetNextTreeItem(b1), c);
    EXPECT_EQ(tree.GetNextTreeItem(d), nullptr);

    // A plain click starts a new selection, and the Ctrl+clicks that follow extend it.
    Click(tree, a1);
    EXPECT_EQ(SelectionOf(tree), (std::vector<std::string>{"A1"}));
    Click(tree, c, Qt::ControlModifier);
    Click(tree, d, Qt::ControlModifier);
    EXPECT_EQ(SelectionOf(tree), (std::vector<std::string>{"A1", "C", "D"}));
    EXPECT_TRUE(tree.IsSelected(a1));
    EXPECT_TRUE(tree.IsSelected(c));
    // Ctrl+click on a selected item takes it out and keeps the others.
    Click(tree, c, Qt::ControlModifier);
    EXPECT_EQ(SelectionOf(tree), (std::vector<std::string>{"A1", "D"}));
    EXPECT_FALSE(tree.IsSelected(c));
    EXPECT_TRUE(tree.IsSelected(a1));

    // Shift+click: the range from the caret, closed branches included, either way.
    Click(tree, a2);
    // The plain click on A2 has dropped A1 and D and set the start of the range. B1 belongs to the
    // result although B is closed and B1 has no row on screen.
    Click(tree, c, Qt::ShiftModifier);
    EXPECT_EQ(SelectionOf(tree), (std::vector<std::string>{"A2", "B", "B1", "C"}));
    // Now the range starts at C and runs upwards. The expected list is the same, so the order of
    // the selection follows the tree and not the direction of the clicks.
    Click(tree, c);
    Click(tree, a2, Qt::ShiftModifier);
    EXPECT_EQ(SelectionOf(tree), (std::vector<std::string>{"A2", "B", "B1", "C"}));

    // A click beside every item empties it.
    auto* qt = static_cast<QTreeWidget*>(tree.GetWidget());
    // Only six rows are showing (A, A1, A2, B, C and D), so y = 390 in a tree 400 high lies below
    // the last of them.
    QTest::mouseClick(qt->viewport(), Qt::LeftButton, {}, QPoint(150, 390));
    EXPECT_EQ(tree.GetSelectionCount(), 0);
    EXPECT_FALSE(tree.IsSelected(a2));
}

using ShellTreeTest = VexalorUiTest;

TEST_F(ShellTreeTest, HomeAndRootWithVisibleFoldersInNameOrder)
{
    namespace fs = std::filesystem;
    fs::path home = m_dir / "home";
    // The names are created out of order. ".hidden" and the plain file made next must not show up
    // among the children, and "beta/inner" gives one folder something to open.
    for (const char* sub : {"zeta", "Alpha", "beta", ".hidden", "beta/inner"}) fs::create_directories(home / sub);
    std::ofstream(home / "file.txt") << "x";
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 400), nullptr, 0));
    CShellTree tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 400), &parent, 5));
    // The home folder comes from HOME, which the fixture has pointed at this test's own directory,
    // so the real home is not listed.
    tree.PopulateTree();
    tree.EnableImages();
    HTREEITEM first = tree.GetRootItem();
    ASSERT_NE(first, nullptr);
    // The two top items carry full paths as their text, home first and then "/", while the folders
    // below them show just their names.
    EXPECT_STREQ(tree.GetItemText(first).GetString(), home.c_str());
    EXPECT_STREQ(tree.GetItemText(tree.GetNextSiblingItem(first)).GetString(), "/");
    EXPECT_TRUE(tree.GetItemState(first, TVIS_EXPANDED) & TVIS_EXPANDED);
    std::vector<std::string> children;
    // Home is already open after filling, so its children can be read without sending an expanding
    // notification first.
    for (HTREEITEM i = tree.GetChildItem(first); i; i = tree.GetNextSiblingItem(i))
        children.emplace_back(tree.GetItemText(i).GetString());
    EXPECT_EQ(children, (std::vector<std::string>{"Alpha", "beta", "zeta"}));

    // A folder's children come once, on its first opening.
    HTREEITEM beta = tree.GetNextSiblingItem(tree.GetChildItem(first));
    NMTREEVIEW nm;
    nm.action = TVE_EXPAND;
    nm.itemNew.hItem = beta;
    // Starts at 1 so that the 0 expected below must have been written by the handler. In this
    // notification 0 lets the expansion go ahead.
    LRESULT result = 1;
    tree.OnFolderExpanding(&nm.hdr, &result);
    EXPECT_EQ(result, 0);
    // The second opening must not read the folder again: "inner" would then appear twice, and the
    // check for a next sibling would fail.
    tree.OnFolderExpanding(&nm.hdr, &result);
    ASSERT_NE(tree.GetChildItem(beta), nullptr);
    EXPECT_STREQ(tree.GetItemText(tree.GetChildItem(beta)).GetString(), "inner");
    EXPECT_EQ(tree.GetNextSiblingItem(tree.GetChildItem(beta)), nullptr);

    // The marker text shows that a failed call leaves the caller's string as it was.
    CString path = "unchanged";
    tree.SelectItem(nullptr);
    EXPECT_FALSE(tree.GetSelectedFolderPath(path));
    EXPECT_STREQ(path.GetString(), "unchanged");
    tree.SelectItem(beta);
    ASSERT_TRUE(tree.GetSelectedFolderPath(path));
    EXPECT_EQ(std::string(path.GetString()), (home / "beta").string());
    // A folder gone since it was shown gives no path.
    fs::remove_all(home / "beta");
    path = "unchanged";
    // The item is still in the tree and still selected, so the answer has to come from looking at
    // the disk at the time of the call.
    EXPECT_FALSE(tree.GetSelectedFolderPath(path));
}

using DialogsTest = VexalorUiTest;

TEST_F(DialogsTest, AnalyzeOffersLibraryOnlyWithMethodBodies)
{
    // The dialog takes both flags and is expected to write them back on IDOK alone, which is why
    // they are checked after each of the two runs.
    BOOL bodies = TRUE;
    BOOL library = TRUE;
    CScriptedModalHook hook;
    // The script captures this by reference, so the same script cancels the first run and accepts
    // the second once the value is changed.
    INT_PTR answer = IDCANCEL;
    std::vector<std::string> seen;
    hook.onDialog = [&](CDialog* d) {
        auto* dlg = static_cast<CDlgAnalyze*>(d);
        CString path;
        dlg->GetDlgItemText(IDC_FILE_PATH, path);
        seen.push_back(path.GetString());
        CWnd* boxBodies = dlg->GetDlgItem(IDC_METHOD_BODIES);
        CWnd* boxLibrary = dlg->GetDlgItem(IDC_LIBRARY);
        EXPECT_TRUE(boxLibrary->IsWindowEnabled());
        EXPECT_EQ(dlg->IsDlgButtonChecked(IDC_LIBRARY), 1u);
        // Bodies go off, on and off again. The first click clears and disables the library box;
        // the second enables it but leaves it unchecked; the third disables it once more. Both
        // boxes thus end unchecked, the state that OK hands back and Cancel throws away.
        QTest::mouseClick(boxBodies->GetWidget(), Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_EQ(dlg->IsDlgButtonChecked(IDC_LIBRARY), 0u);
        EXPECT_FALSE(boxLibrary->IsWindowEnabled());
        QTest::mouseClick(boxBodies->GetWidget(), Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_TRUE(boxLibrary->IsWindowEnabled());
        EXPECT_EQ(dlg->IsDlgButtonChecked(IDC_LIBRARY), 0u);
        QTest::mouseClick(boxBodies->GetWidget(), Qt::LeftButton, {}, QPoint(4, 4));
        return answer;
    };
    CDlgAnalyze cancelled("/src/a.cpp", bodies, library);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_TRUE(bodies);
    EXPECT_TRUE(library);
    answer = IDOK;
    CDlgAnalyze proceed("/src/a.cpp", bodies, library);
    EXPECT_EQ(proceed.DoModal(), IDOK);
    EXPECT_FALSE(bodies);
    EXPECT_FALSE(library);
    EXPECT_EQ(seen, (std::vector<std::string>{"/src/a.cpp", "/src/a.cpp"}));
}

TEST_F(DialogsTest, FolderChooserAddsTheTreesFolderOnce)
{
    namespace fs = std::filesystem;
    // The folder has to exist before the dialog opens, because the script looks for it as a child
    // of home without opening anything.
    fs::create_directories(m_dir / "home" / "include");
    // As with MFC frames, the object is made with new and given up through DestroyWindow at the
    // end, with no delete here.
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "f", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400)));
    CDirWnd bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, IDW_DIR_BAR));
    CScriptedModalHook hook;
    hook.onDialog = [&](CDialog* d) {
        auto* dlg = static_cast<CFolderDlg*>(d);
        // Nothing is selected yet, so there is no folder to add. Selecting one in the tree fills
        // the box and enables the button.
        EXPECT_FALSE(dlg->m_wndAdd.IsWindowEnabled());
        HTREEITEM home = dlg->m_wndTree.GetRootItem();
        HTREEITEM include = dlg->m_wndTree.GetChildItem(home);
        EXPECT_STREQ(dlg->m_wndTree.GetItemText(include).GetString(), "include");
        dlg->m_wndTree.SelectItem(include);
        CString shown;
        dlg->m_wndFolderName.GetWindowText(shown);
        EXPECT_EQ(std::string(shown.GetString()), (m_dir / "home" / "include").string());
        EXPECT_TRUE(dlg->m_wndAdd.IsWindowEnabled());
        // Typed text is never used; Add twice adds once.
        dlg->m_wndFolderName.SetWindowText("/typed");
        QTest::mouseClick(dlg->m_wndAdd.GetWidget(), Qt::LeftButton);
        QTest::mouseClick(dlg->m_wndAdd.GetWidget(), Qt::LeftButton);
        return IDOK;
    };
    // The list starts with the compiler's folders; the chosen one comes after them.
    CDirList* list = bar.GetDirList();
    // How many folders the list starts with depends on the machine, so the expectations are
    // counted from this number: with 5 at the start, the new folder is at index 5 and the count
    // becomes 6.
    const int seeded = list->GetCount();
    // SendMessage returns after the command has been handled, dialog and script included, so the
    // list can be checked straight away.
    bar.SendMessage(WM_COMMAND, ID_DIR_NEW);
    ASSERT_EQ(list->GetCount(), seeded + 1);
    EXPECT_EQ(std::string(list->GetDirectory(seeded).GetString()), (m_dir / "home" / "include").string());
    // The visible list has to keep step with the list of directories behind it.
    EXPECT_EQ(bar.GetList().GetItemCount(), seeded + 1);
    frame->DestroyWindow();
}

TEST_F(DialogsTest, AFolderTypedInTheBoxIsAddedByAddOrByEnter)
{
    namespace fs = std::filesystem;
    fs::create_directories(m_dir / "home" / "typed");
    fs::create_directories(m_dir / "home" / "entered");
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "f", WS_OVERLAPPEDWINDOW, CRect(0, 0, 500, 400)));
    CDirWnd bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, IDW_DIR_BAR));
    CScriptedModalHook hook;
    hook.onDialog = [&](CDialog* d) {
        auto* dlg = static_cast<CFolderDlg*>(d);
        QWidget* box = dlg->m_wndFolderName.GetWidget();
        // Sends real key presses after emptying the box, so the dialog sees the text as the user's
        // typing. Text put there by SetWindowText alone counts differently, as the test above
        // shows.
        auto type = [&](const std::string& text) {
            dlg->m_wndFolderName.SetWindowText("");
            QTest::keyClicks(box, QString::fromStdString(text));
        };
        EXPECT_FALSE(dlg->m_wndAdd.IsWindowEnabled());
        // A folder typed with a trailing separator: Add takes it, tidied.
        type((m_dir / "home" / "typed").string() + "/");
        EXPECT_TRUE(dlg->m_wndAdd.IsWindowEnabled());
        QTest::mouseClick(dlg->m_wndAdd.GetWidget(), Qt::LeftButton);
        // Enter in the box adds and leaves the dialog open.
        type((m_dir / "home" / "entered").string());
        QTest::keyClick(box, Qt::Key_Return);
        // Enter would normally press a dialog's default button, so this makes sure that it was
        // used up by adding the folder.
        EXPECT_FALSE(dlg->IsModalEnded());
        // A name that is no folder: Add stays off, Enter says so and adds nothing.
        type("/nowhere/at/all");
        EXPECT_FALSE(dlg->m_wndAdd.IsWindowEnabled());
        // The refusal comes as a message box, which the hook records; its text is checked after
        // the dialog has closed.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_FALSE(dlg->IsModalEnded());
        // An empty box: Enter is "&Close".
        type("");
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(dlg->IsModalEnded());
        return IDOK;
    };
    CDirList* list = bar.GetDirList();
    const int seeded = list->GetCount();
    bar.SendMessage(WM_COMMAND, ID_DIR_NEW);
    // Two of the four entries count: the folder added by the button and the one added by Enter, in
    // that order. The unknown name and the empty box add nothing.
    ASSERT_EQ(list->GetCount(), seeded + 2);
    EXPECT_EQ(std::string(list->GetDirectory(seeded).GetString()), (m_dir / "home" / "typed").string());
    EXPECT_EQ(std::string(list->GetDirectory(seeded + 1).GetString()), (m_dir / "home" / "entered").string());
    ASSERT_EQ(hook.messageBoxes.size(), 1u);
    EXPECT_EQ(hook.messageBoxes[0].text, "/nowhere/at/all is not a folder.");
    frame->DestroyWindow();
}

TEST_F(DialogsTest, FileDialogTargetsFollowTheProjectAndTheChosenNames)
{
    CScriptedModalHook hook;
    std::vector<CString> answer;
    // Each block below puts its own steps here, and the one hook runs whichever script is current.
    std::function<void(CFileDlg*)> script;
    hook.onCommon = [&](CCommonDialog* d) -> INT_PTR {
        auto* dlg = dynamic_cast<CFileDlg*>(d);
        // Any other common dialog, or a file dialog without its template window, is cancelled. The
        // block's assertion on DoModal then fails instead of the script working on missing
        // controls.
        if (!dlg || !dlg->GetSafeHwnd()) return IDCANCEL;
        script(dlg);
        dlg->SetResult(answer);
        return IDOK;
    };
    auto enabled = [](CFileDlg* dlg, int id) { return dlg->GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    // Descriptions and patterns alternate between bars, several patterns are joined by semicolons,
    // and a double bar ends the list.
    const char* filter = "C++ files (*.cpp;*.h)|*.cpp;*.h|Projects (*.vxl)|*.vxl||";

    // No project open: the editor, and the project choice disabled.
    {
        CFileDlg dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_ENABLETEMPLATE, filter);
        // The two target choices live in this template, so it has to be named before DoModal
        // creates the window.
        dlg.m_ofn.lpTemplateName = IDD_FILEDLG;
        script = [&](CFileDlg* d) {
            EXPECT_EQ(d->IsDlgButtonChecked(IDC_OPEN_EDITOR), 1u);
            EXPECT_TRUE(enabled(d, IDC_OPEN_EDITOR));
            EXPECT_FALSE(enabled(d, IDC_ADD_PROJECT));
            // Choosing a source file must not enable the project choice as long as no project is
            // open.
            d->SetCurrentSelection({"/src/a.cpp"});
            EXPECT_FALSE(enabled(d, IDC_ADD_PROJECT));
        };
        answer = {"/src/a.cpp"};
        ASSERT_EQ(dlg.DoModal(), IDOK);
        // Targets are 0 for the editor, 1 for adding to the project and -1 when a project file is
        // among the names.
        EXPECT_EQ(dlg.GetTarget(), 0);
    }
    // A project open: the last choice (initially "Add to project"); a click changes it for later.
    {
        CFileDlg dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_ENABLETEMPLATE, filter);
        dlg.m_ofn.lpTemplateName = IDD_FILEDLG;
        dlg.SetProjectOpen(TRUE);
        script = [&](CFileDlg* d) {
            EXPECT_EQ(d->IsDlgButtonChecked(IDC_ADD_PROJECT), 1u);
            EXPECT_TRUE(enabled(d, IDC_ADD_PROJECT));
            // The click also changes the static default, so the next block starts with the editor
            // checked even though a project is open.
            QTest::mouseClick(d->GetDlgItem(IDC_OPEN_EDITOR)->GetWidget(), Qt::LeftButton, {}, QPoint(4, 4));
        };
        // The answer is still the single source file set in the block above.
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetTarget(), 0);
        EXPECT_EQ(CFileDlg::m_nDefaultTarget, 0);
    }
    // A project file among the names (any case, in a multiple selection too) disables both.
    {
        CFileDlg dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_ENABLETEMPLATE, filter);
        dlg.m_ofn.lpTemplateName = IDD_FILEDLG;
        dlg.SetProjectOpen(TRUE);
        script = [&](CFileDlg* d) {
            EXPECT_EQ(d->IsDlgButtonChecked(IDC_OPEN_EDITOR), 1u);
            d->SetCurrentSelection({"/p/demo.VXL"});
            // One name is shown as a plain path. Several are shown as the common folder once,
            // followed by each name in quotes, as the next selection does.
            EXPECT_STREQ(d->GetCurrentSelectionText().GetString(), "/p/demo.VXL");
            EXPECT_FALSE(enabled(d, IDC_OPEN_EDITOR));
            EXPECT_FALSE(enabled(d, IDC_ADD_PROJECT));
            // Without a project file among the names both choices must come back, so the disabling
            // is worked out anew for each selection.
            d->SetCurrentSelection({"/p/a.cpp", "/p/b.h"});
            EXPECT_STREQ(d->GetCurrentSelectionText().GetString(), "/p/\"a.cpp\" \"b.h\"");
            EXPECT_TRUE(enabled(d, IDC_OPEN_EDITOR));
            EXPECT_TRUE(enabled(d, IDC_ADD_PROJECT));
            // One project file is enough, even when it is not the first name.
            d->SetCurrentSelection({"/p/a.cpp", "/p/x.vxl"});
            EXPECT_FALSE(enabled(d, IDC_OPEN_EDITOR));
        };
        answer = {"/p/a.cpp", "/p/x.vxl"};
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetTarget(), -1);
        // The position moves on with each call and becomes null after the last name, so two names
        // take exactly two calls.
        POSITION pos = dlg.GetStartPosition();
        EXPECT_STREQ(dlg.GetNextPathName(pos).GetString(), "/p/a.cpp");
        EXPECT_STREQ(dlg.GetNextPathName(pos).GetString(), "/p/x.vxl");
        EXPECT_EQ(pos, nullptr);
        EXPECT_FALSE(dlg.GetSafeHwnd()) << "the template's window goes with the dialog";
    }
    // The default is static and outlives this test, so it is put back to "Add to project" for
    // whatever runs next in the process.
    CFileDlg::m_nDefaultTarget = 1;
}
