// List boxes and combo boxes made by a dialog template.
#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CListBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include <algorithm>

namespace {

// Tests here can run in any order or alone, so each one calls this first; calls after the first
// find the application already there and create nothing.
void EnsureListApp()
{
    // QApplication keeps references to argc and argv for as long as it lives, so these are static
    // and not locals of the call.
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    // Qt reads the platform when the application is constructed, so this must come before the next
    // line. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

// Writes down the notifications that reach the dialog, in order of arrival, so the test can tell a
// program's change from a user's.
class CPickDlg : public CDialog
{
public:
    std::vector<std::string> notes;
    void OnSelChange() { notes.push_back("list sel"); }
    void OnDblClk() { notes.push_back("list dblclk"); }
    void OnComboSel() { notes.push_back("combo sel"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPickDlg, CDialog)
    ON_CONTROL(LBN_SELCHANGE, 1300, OnSelChange)
    ON_CONTROL(LBN_DBLCLK, 1300, OnDblClk)
    ON_CONTROL(CBN_SELCHANGE, 1301, OnComboSel)
END_MESSAGE_MAP()

TEST(ListBoxes, SortedListAndDropDownListFromATemplate)
{
    EnsureListApp();
    DialogResource t;
    t.nID = 304;
    t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    t.cx = 200;
    t.cy = 120;
    // LBS_NOTIFY is what makes the list report selection changes and double-clicks to the dialog.
    t.items = {{"LISTBOX", "", 1300, 5, 5, 90, 80, WS_VISIBLE | WS_BORDER | LBS_NOTIFY | LBS_SORT, 0},
               {"COMBOBOX", "", 1301, 100, 5, 90, 60, WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, 0}};
    CPickDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    auto* list = dynamic_cast<CListBox*>(dlg.GetDlgItem(1300));
    auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(1301));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(combo, nullptr);

    // Added out of order on purpose: sorting gives Apple 0, banana 1, pear 2, and the indices
    // below rely on that.
    for (const char* s : {"pear", "Apple", "banana"}) list->AddString(s);
    CString text;
    list->GetText(0, text);
    EXPECT_EQ(std::string(text.GetString()), "Apple");
    EXPECT_EQ(list->GetCurSel(), LB_ERR);
    // Starting at -1 searches from the first item. The match is by prefix and ignores case, so
    // "BAN" finds banana.
    EXPECT_EQ(list->FindString(-1, "BAN"), 1);
    // "pea" begins "pear" but is not the whole of it, so the exact search fails.
    EXPECT_EQ(list->FindStringExact(-1, "pea"), LB_ERR);
    // The search starts after item 1: pear at 2 does not match, then it goes round to Apple at 0.
    EXPECT_EQ(list->FindString(1, "a"), 0) << "the search wraps";
    list->SetItemData(2, 99);
    EXPECT_EQ(list->GetItemData(2), 99u);
    EXPECT_EQ(list->SetCurSel(2), 2);
    EXPECT_TRUE(dlg.notes.empty()) << "the program's own selection notifies nothing";

    auto* box = static_cast<QListWidget*>(list->GetWidget());
    // The viewport takes the mouse events of an item view, and visualItemRect is in its
    // coordinates. Item 2 was selected, so clicking item 1 is a real change.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(1)).center());
    EXPECT_EQ(list->GetCurSel(), 1);
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(1)).center());
    // The first and last notes are checked, not their number, so further selection notes in
    // between would pass.
    EXPECT_EQ(dlg.notes.front(), "list sel");
    EXPECT_EQ(dlg.notes.back(), "list dblclk");
    // The return value is the count left, 3 - 1 = 2, not the index deleted.
    EXPECT_EQ(list->DeleteString(0), 2);
    EXPECT_EQ(list->DeleteString(7), LB_ERR);

    // Sorting ignores case: alpha is 0 and Zeta 1, where plain character codes would put the
    // capital Z first.
    for (const char* s : {"Zeta", "alpha"}) combo->AddString(s);
    EXPECT_EQ(combo->GetCurSel(), CB_ERR) << "adding selects nothing";
    EXPECT_EQ(combo->SelectString(-1, "ze"), 1);
    CString current;
    combo->GetWindowText(current);
    EXPECT_EQ(std::string(current.GetString()), "Zeta");
    combo->SetItemData(0, 5);
    EXPECT_EQ(combo->GetItemData(0), 5u);
    combo->ResetContent();
    EXPECT_EQ(combo->GetCount(), 0);
    dlg.DestroyWindow();
}

// Has no handler for the list losing the focus or for the edit box, so those moves leave no note.
class CFocusDlg : public CDialog
{
public:
    std::vector<std::string> notes;
    void OnListFocus() { notes.push_back("list set"); }
    void OnComboFocus() { notes.push_back("combo set"); }
    void OnComboLeft() { notes.push_back("combo kill"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFocusDlg, CDialog)
    ON_CONTROL(LBN_SETFOCUS, 1300, OnListFocus)
    ON_CONTROL(CBN_SETFOCUS, 1301, OnComboFocus)
    ON_CONTROL(CBN_KILLFOCUS, 1301, OnComboLeft)
END_MESSAGE_MAP()

TEST(ListBoxes, ListsAndCombosTellTheirParentOfTheFocusComingAndGoing)
{
    EnsureListApp();
    DialogResource t;
    t.nID = 305;
    t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    t.cx = 200;
    t.cy = 120;
    // The list tells of the focus without LBS_NOTIFY too.
    t.items = {{"LISTBOX", "", 1300, 5, 5, 90, 80, WS_VISIBLE | WS_BORDER | WS_TABSTOP, 0},
               {"COMBOBOX", "", 1301, 100, 5, 90, 60, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0},
               {"EDIT", "", 1302, 100, 40, 90, 14, WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0}};
    CFocusDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    dlg.ShowWindow(SW_SHOW);
    QWidget* window = dlg.GetWidget()->window();
    // Focus changes are delivered only in an active window, so the test waits for activation
    // before it moves the focus.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Starts from the edit box, then drops the notes made while showing the window, so the first
    // row begins from a known place.
    dlg.GetDlgItem(1302)->SetFocus();
    QApplication::processEvents();
    dlg.notes.clear();

    // The rows depend on their order, as each starts where the one before left the focus. From
    // 1301 to 1300 gives "combo kill" and "list set"; from 1300 to 1302 gives nothing.
    const struct
    {
        UINT to;
        std::vector<std::string> notes;
    } rows[] = {
        {1301, {"combo set"}},
        {1300, {"combo kill", "list set"}},
        {1302, {}},
        {1300, {"list set"}},
        {1301, {"combo set"}},
        {1302, {"combo kill"}},
    };
    for (const auto& row : rows)
    {
        dlg.notes.clear();
        dlg.GetDlgItem(row.to)->SetFocus();
        QApplication::processEvents();
        // Whether the box left tells before the one entered is not promised.
        std::sort(dlg.notes.begin(), dlg.notes.end());
        EXPECT_EQ(dlg.notes, row.notes) << row.to;
    }
    // A click on the list's items brings the focus as the keyboard does.
    auto* box = static_cast<QListWidget*>(dlg.GetDlgItem(1300)->GetWidget());
    // The click needs an item to land on. The last row left the focus in the edit box, so the
    // click has to move it.
    dynamic_cast<CListBox*>(dlg.GetDlgItem(1300))->AddString("one");
    dlg.notes.clear();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(0)).center());
    EXPECT_EQ(dlg.notes, std::vector<std::string>{"list set"});
    dlg.DestroyWindow();
}

} // namespace
