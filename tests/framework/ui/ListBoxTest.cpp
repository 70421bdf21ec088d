// List boxes and combo boxes made by a dialog template.
#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CListBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

namespace {

void EnsureListApp()
{
    static int argc = 1;
    static char name[] = "test_framework_ui";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QApplication::instance()) new QApplication(argc, argv);
}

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
    t.items = {{"LISTBOX", "", 1300, 5, 5, 90, 80, WS_VISIBLE | WS_BORDER | LBS_NOTIFY | LBS_SORT, 0},
               {"COMBOBOX", "", 1301, 100, 5, 90, 60, WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, 0}};
    CPickDlg dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    auto* list = dynamic_cast<CListBox*>(dlg.GetDlgItem(1300));
    auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(1301));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(combo, nullptr);

    for (const char* s : {"pear", "Apple", "banana"}) list->AddString(s);
    CString text;
    list->GetText(0, text);
    EXPECT_EQ(std::string(text.GetString()), "Apple");
    EXPECT_EQ(list->GetCurSel(), LB_ERR);
    EXPECT_EQ(list->FindString(-1, "BAN"), 1);
    EXPECT_EQ(list->FindStringExact(-1, "pea"), LB_ERR);
    EXPECT_EQ(list->FindString(1, "a"), 0) << "the search wraps";
    list->SetItemData(2, 99);
    EXPECT_EQ(list->GetItemData(2), 99u);
    EXPECT_EQ(list->SetCurSel(2), 2);
    EXPECT_TRUE(dlg.notes.empty()) << "the program's own selection notifies nothing";

    auto* box = static_cast<QListWidget*>(list->GetWidget());
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(1)).center());
    EXPECT_EQ(list->GetCurSel(), 1);
    QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(1)).center());
    EXPECT_EQ(dlg.notes.front(), "list sel");
    EXPECT_EQ(dlg.notes.back(), "list dblclk");
    EXPECT_EQ(list->DeleteString(0), 2);
    EXPECT_EQ(list->DeleteString(7), LB_ERR);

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

} // namespace
