// Automatic radio buttons: a group runs from a WS_GROUP button to the next
// one, so two groups of one dialog each keep their own choice, whether the
// user clicks or the program checks.
#include "tests/framework/ui/UiTestApp.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/DDXRadio.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/Resources.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <vector>

namespace {

void EnsureAppWithRadioDialog()
{
    EnsureApp();
    // The initialiser of a static runs once, so further calls do not add the template again.
    static bool added = [] {
        DialogResource d;
        d.nID = 391;
        d.style = WS_POPUP | WS_CAPTION;
        d.cx = 160;
        d.cy = 100;
        const DWORD radio = WS_VISIBLE | BS_AUTORADIOBUTTON;
        // The order of the items makes the groups: A starts one that B and C join, X starts one
        // that Y joins, and the WS_GROUP on OK ends the second.
        d.items = {{"BUTTON", "Shapes", 0xFFFF, 5, 5, 70, 50, WS_VISIBLE | BS_GROUPBOX, 0},
                   {"BUTTON", "A", 2001, 10, 15, 50, 10, radio | WS_GROUP | WS_TABSTOP, 0},
                   {"BUTTON", "B", 2002, 10, 27, 50, 10, radio, 0},
                   {"BUTTON", "C", 2003, 10, 39, 50, 10, radio, 0},
                   {"BUTTON", "X", 2004, 80, 15, 50, 10, radio | WS_GROUP | WS_TABSTOP, 0},
                   {"BUTTON", "Y", 2005, 80, 27, 50, 10, radio, 0},
                   {"BUTTON", "OK", IDOK, 80, 70, 50, 14, WS_VISIBLE | WS_GROUP | BS_DEFPUSHBUTTON, 0}};
        AfxGetAppResources()->AddDialog(d);
        return true;
    }();
    (void)added;
}

class CTwoGroups : public CDialog
{
public:
    CTwoGroups() : CDialog(391) {}
    // Each line names the first button of a group and exchanges a zero-based index within it. A
    // shape of 2 therefore checks 2003, and a side of 0 checks 2004.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Radio(pDX, 2001, shape);
        DDX_Radio(pDX, 2004, side);
    }
    int shape = 2;
    int side = 0;
};

// Goes through the ids in ascending order, so with one choice in each group the first entry
// belongs to A-C and the second to X-Y.
std::vector<UINT> Checked(CDialog* dialog)
{
    std::vector<UINT> ids;
    for (UINT id = 2001; id <= 2005; ++id)
        if (dialog->IsDlgButtonChecked(int(id))) ids.push_back(id);
    return ids;
}

TEST(RadioGroups, EachGroupKeepsItsOwnChoice)
{
    EnsureAppWithRadioDialog();
    CWinApp app("Radio");
    CScriptedModalHook hook;
    std::vector<std::vector<UINT>> seen;
    hook.onDialog = [&](CDialog* dialog) -> INT_PTR {
        seen.push_back(Checked(dialog)); // as the data exchange set them
        // The user clicks A, then Y.
        for (UINT id : {2001u, 2005u}) {
            auto* button = qobject_cast<QAbstractButton*>(dialog->GetDlgItem(int(id))->GetWidget());
            // Clicks near the left edge, where a radio button has its mark, as a short label may
            // not reach the middle of the button.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, button->height() / 2));
            seen.push_back(Checked(dialog));
        }
        // A click on the checked one keeps it checked.
        auto* y = qobject_cast<QAbstractButton*>(dialog->GetDlgItem(2005)->GetWidget());
        QTest::mouseClick(y, Qt::LeftButton, {}, QPoint(3, y->height() / 2));
        seen.push_back(Checked(dialog));
        return IDOK;
    };
    CTwoGroups dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The opening state comes from the members. The click on A replaces only C, the click on Y
    // replaces only X, and the repeated click on Y changes nothing.
    EXPECT_EQ(seen, (std::vector<std::vector<UINT>>{
                        {2003, 2004}, {2001, 2004}, {2001, 2005}, {2001, 2005}}));
    // IDOK runs the exchange the other way, from the buttons to the members. Both differ from
    // their starting values of 2 and 0, so they must have been written back.
    EXPECT_EQ(dialog.shape, 0);
    EXPECT_EQ(dialog.side, 1);
}

} // namespace
