// The progress bar with its percentage, popup menus updated by their owner,
// the flat toolbar's separators and the zoom box's Enter key.

#include "DialogsTestSupport.h"

#include "framework/ui/CCmdUI.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/ModalHook.h"
#include "framework/ui/WindowDC.h"
#include "quilma/dialogs/CContextMenu.h"
#include "quilma/dialogs/CFlatToolBar.h"
#include "quilma/dialogs/CProgressCtrlEx.h"
#include "quilma/dialogs/CZoomBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QTest>

namespace
{

// The host window is the parent for the controls under test. It is made anew for each test, so no
// control or message is carried over from the one before.
class SmallControls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureDialogsApp();
        // A failed ASSERT in SetUp keeps the test body from running, so the bodies may use the
        // host without checking it.
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 500, 200), nullptr, 0));
    }
    void TearDown() override
    {
        host.DestroyWindow();
        // Handles what the destruction left in the queue before the next test makes its own host.
        AfxPumpMessages();
    }
    CWnd host;
};

TEST_F(SmallControls, TheProgressBarShowsItsPercentageCentred)
{
    CProgressCtrlEx progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 310, 30), &host, 132));
    // The two ends are tried as well as a middle value, since "0%" and "100%" differ in length and
    // the box has to stay centred for both.
    for (int position : {42, 0, 100}) {
        progress.SetPos(position);
        const CString expected = CString(std::to_string(position).c_str()) + "%";
        EXPECT_EQ(progress.GetText(), expected);
        const CRect box = progress.GetTextBox();
        // The box reaches 2 pixels left of the text and 6 right of it.
        const int textLeft = box.left + 2, textRight = box.right - 6;
        // The bar runs from 10 to 310, so it is 300 wide and its centre is 150. A box from 134 to
        // 170 holds text from 136 to 164, which gives 150, while the box's own centre would be
        // 152. Dividing by 2.0 keeps the half pixel, and the tolerance of 1 takes up rounding.
        EXPECT_NEAR((textLeft + textRight) / 2.0, 150.0, 1.0) << position;
        EXPECT_GE(box.top, 0);
        // The bar is 20 high, from 10 to 30, and the box must not leave it.
        EXPECT_LE(box.bottom, 20);
    }
    // The box is in the menu colour on what the control shows.
    AfxPumpMessages();
    const QImage* image = AfxGetBackingImage(&progress);
    ASSERT_NE(image, nullptr);
    const CRect box = progress.GetTextBox();
    // The text starts 2 pixels in from the left of the box, so a pixel only 1 in shows the
    // background and not a letter.
    const QColor inside = image->pixelColor(box.left + 1, box.top + 1);
    const COLORREF menu = GetSysColor(COLOR_MENU);
    EXPECT_EQ(inside.red(), GetRValue(menu));
    EXPECT_EQ(inside.green(), GetGValue(menu));
    EXPECT_EQ(inside.blue(), GetBValue(menu));
}

// An owner with update handlers for two of the popup's items.
class CPopupOwner : public CWnd
{
public:
    void OnUpdateStandard(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    void OnUpdateFormat(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnStandard() { ran.push_back(32833); }
    // The commands that reached the owner, in order, so that a command run twice would show as two
    // entries.
    std::vector<UINT> ran;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPopupOwner, CWnd)
    ON_UPDATE_COMMAND_UI(32833, OnUpdateStandard)
    ON_UPDATE_COMMAND_UI(32873, OnUpdateFormat)
    ON_COMMAND(32833, OnStandard)
END_MESSAGE_MAP()

TEST_F(SmallControls, APopupMenuTakesItsOwnersUpdatesFirst)
{
    CPopupOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, CRect(40, 30, 240, 130), nullptr, 0));
    CScriptedModalHook hook;
    std::vector<std::pair<UINT, UINT>> states;
    CPoint at;
    // Takes the place of the user at the open popup: it notes each item's state as the menu is
    // about to be shown, then answers with 32833 as the item chosen.
    hook.onMenu = [&](const CMenuTrackRequest& r) -> UINT {
        // The hook serves two Track calls in this test, so the states of the earlier one are
        // dropped.
        states.clear();
        for (UINT i = 0; i < r.pMenu->GetMenuItemCount(); ++i) {
            const UINT id = r.pMenu->GetMenuItemID(int(i));
            // Only the check and grey bits are compared. An item that is neither checked nor
            // greyed gives 0.
            states.emplace_back(id, r.pMenu->GetMenuState(id, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED));
        }
        at = r.point;
        return 32833;
    };
    CContextMenu menu(188, 0);
    EXPECT_TRUE(menu.Track(5, 6, &owner));
    // The command is looked for only after the queue is emptied, so it counts whether it was sent
    // or posted.
    AfxPumpMessages();
    // 59392 has no rule: it stays as the resource has it.
    EXPECT_EQ(states, (std::vector<std::pair<UINT, UINT>>{{32833, MF_CHECKED}, {59392, 0}, {32873, MF_GRAYED}}));
    EXPECT_EQ(at, CPoint(5, 6));
    EXPECT_EQ(owner.ran, std::vector<UINT>{32833});

    CRect window;
    owner.GetWindowRect(&window);
    // With TRUE the point counts from the owner's window corner. For a window at 40, 30 the popup
    // would open at 45, 35; the corner is read back above and not assumed.
    EXPECT_TRUE(menu.Track(5, 6, &owner, TRUE));
    EXPECT_EQ(at, CPoint(window.left + 5, window.top + 6));

    // Track answers FALSE both for a menu id it can't load and for a submenu index that menu 188
    // does not have.
    CContextMenu missing(9999, 0);
    EXPECT_FALSE(missing.Track(0, 0, &owner));
    CContextMenu noSubMenu(188, 7);
    EXPECT_FALSE(noSubMenu.Track(0, 0, &owner));
    owner.DestroyWindow();
}

TEST_F(SmallControls, OnlyNarrowSeparatorsAreEtched)
{
    CFlatToolBar bar;
    ASSERT_TRUE(bar.Create(&host, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_BOTTOM));
    ASSERT_TRUE(bar.LoadToolBar(181)); // three separators
    bar.SetFlatStyle();
    EXPECT_TRUE(bar.GetToolBarCtrl().GetToolBarStyle() & TBSTYLE_FLAT);
    // The layout is worked out again after each change to the buttons, before the separator
    // rectangles are read.
    bar.CalcFixedLayout(FALSE, TRUE);
    EXPECT_EQ(bar.EtchedSeparatorRects().size(), 3u);
    for (const CRect& line : bar.EtchedSeparatorRects()) EXPECT_EQ(line.Width(), 2);
    bar.SetButtonInfo(2, 0, TBBS_SEPARATOR, 40); // a wide separator, as the zoom box's place
    bar.CalcFixedLayout(FALSE, TRUE);
    EXPECT_EQ(bar.EtchedSeparatorRects().size(), 2u);
    // The first gripper is 3 wide and the second starts 4 further right, which leaves one pixel
    // between them: 0 to 3, then 4 to 7.
    const std::vector<CRect> grippers = bar.GripperRects();
    ASSERT_EQ(grippers.size(), 2u);
    EXPECT_EQ(grippers[0].Width(), 3);
    EXPECT_EQ(grippers[1].left - grippers[0].left, 4);
    bar.DestroyWindow();
}

TEST_F(SmallControls, EnterCopiesTheShownTextToTheTopOfTheZoomList)
{
    CZoomBox box;
    ASSERT_TRUE(box.Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, CRect(0, 0, 150, 150), &host, 1346));
    for (int i = 0; i < CZoomBox::kEntries; ++i) box.AddString(CZoomBox::GetEntryText(i));
    // Entry 3 is "75%", the text expected at the top once Enter is handled.
    box.SetCurSel(3);
    auto* combo = qobject_cast<QComboBox*>(box.GetWidget());
    ASSERT_NE(combo, nullptr);
    QTest::keyClick(combo, Qt::Key_Return);
    AfxPumpMessages();
    // The copy goes in at the top and the last entry is dropped, so the count is still seven.
    ASSERT_EQ(box.GetCount(), 7);
    CString first, last;
    box.GetLBText(0, first);
    box.GetLBText(6, last);
    EXPECT_EQ(first, CString("75%"));
    EXPECT_EQ(last, CString("25%")) << "the eighth entry goes";
    EXPECT_EQ(box.GetCurSel(), 0);
    // These values have exact binary forms, so comparing with == is sound. The loop runs to
    // kEntries, so the array needs a value for every entry.
    const float zooms[] = {300.0f, 225.0f, 150.0f, 112.5f, 75.5f, 37.5f, 15.0f};
    for (int i = 0; i < CZoomBox::kEntries; ++i) EXPECT_EQ(CZoomBox::GetZoomValue(i), zooms[i]);
    box.DestroyWindow();
}

} // namespace
