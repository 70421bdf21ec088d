// The owner-drawn tab control and the sheets built on it, offscreen: tab
// layout and squeezing, shortened captions, selection notifications, the
// keys of its accelerator table, clicks, pages shown by their tab, and
// dialog pages that ignore Enter and Escape.

#include "framework/ui/CWnd.h"
#include "framework/ui/Resources.h"
#include "quilma/properties/ui/CXPropertyPage.h"
#include "quilma/properties/ui/CXPropertySheet.h"
#include "quilma/properties/ui/CXTabCtrl.h"
#include "quilma/properties/ui/QLMPropertySheet.h"
#include "quilma/resources/ui/QuilmaTabResources.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace
{

// Can be called from each test: the static locals are set up on the first call, in the order
// written, and later calls do nothing more. The argument count and array are static because
// QApplication keeps referring to them for as long as it lives.
void EnsureApp()
{
    static int argc = 1;
    static char name[] = "test_quilma_properties_ui";
    static char* argv[] = {name, nullptr};
    // Qt reads the platform when the application is constructed, so the variable must be set
    // before that. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    // Adds the tab resources once, after the application exists; the bool only serves to run the
    // lambda a single time.
    static bool resources = [] {
        QlmAddTabResources(*AfxGetAppResources());
        return true;
    }();
    (void)app;
    (void)resources;
}

// A top-level window that records the notifications its tab control sends.
class Parent : public CWnd
{
public:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        codes.push_back(int(header->code));
        ids.push_back(int(wParam));
        // The header is the first member of NMTCKEYDOWN, so the same pointer can be read as the
        // larger structure, but for this code only.
        if (header->code == TCN_KEYDOWN)
            keys.push_back(reinterpret_cast<const NMTCKEYDOWN*>(lParam)->wVKey);
        *pResult = 0;
        // TRUE reports the notification as handled, and the zero result lets a TCN_SELCHANGING go
        // through instead of stopping the change.
        return TRUE;
    }
    std::vector<int> codes;
    // Filled in step with codes, so equal indexes belong together until a test clears only one of
    // the two.
    std::vector<int> ids;
    std::vector<int> keys;
};

// Tabs whose natural widths the test chooses.
class FixedItem : public CXTabCtrl::CTabItem
{
public:
    FixedItem(CXTabCtrl* owner, const char* caption, int width) : CTabItem(owner, caption), m_fixed(width) {}
    // Ignores the device context, so that the expected positions do not depend on the font of the
    // machine.
    int CalcWidth(CDC*) override { return m_fixed; }

private:
    int m_fixed;
};

// A tab control that takes the natural width of each new tab from a list. The list must be filled
// before the tabs are inserted, with at least one width for each.
class FixedTabs : public CXTabCtrl
{
public:
    std::vector<int> widths;

protected:
    CTabItem* NewItem(const char* caption) override
    {
        // The new tab is not counted yet, so the count is its own index: the first insertion reads
        // widths[0], the second widths[1].
        return new FixedItem(this, caption, widths[size_t(GetItemCount())]);
    }
};

// The application and the resources exist before any control is made.
struct AppReady
{
    AppReady() { EnsureApp(); }
};

// Turns a rectangle into text, so that a failed comparison prints the four coordinates.
std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// A shown parent window with a tab control in it. Base classes are constructed before members, so
// the application is ready when parent and tabs are made.
struct Rig : AppReady
{
    explicit Rig(int width = 300, DWORD style = 0)
    {
        // The parent is 20 wider than the control, which itself is 120 high; the expected display
        // rectangles rest on that height.
        parent.Create(nullptr, "tabs", WS_OVERLAPPEDWINDOW, CRect(0, 0, width + 20, 200), nullptr, 0);
        parent.ShowWindow(SW_SHOW);
        tabs.Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, width, 120), &parent, 113);
    }
    // Runs while both members are still alive, so the windows are gone before the objects behind
    // them are destroyed.
    ~Rig() { parent.DestroyWindow(); }
    // Key events need an active window. The pending events are processed so that the focus has
    // really moved before a key is sent.
    void Focus()
    {
        parent.GetWidget()->activateWindow();
        tabs.SetFocus();
        QApplication::processEvents();
    }
    Parent parent;
    FixedTabs tabs;
};

struct Placed
{
    int left;
    int width;
};

// Copies the positions out of the items, so they can be compared after the layout is done.
std::vector<Placed> Layout(CXTabCtrl& tabs)
{
    std::vector<Placed> out;
    for (int i = 0; i < tabs.GetItemCount(); ++i)
        out.push_back({tabs.GetItem(i)->m_left, tabs.GetItem(i)->m_width});
    return out;
}

} // namespace

TEST(TabLayout, TabsFollowEachOtherAndAreSqueezedIntoANarrowControl)
{
    Rig wide(400);
    wide.tabs.widths = {60, 80, 70};
    for (const char* caption : {"a", "b", "c"})
        wide.tabs.InsertItem(caption, 0, nullptr);
    const std::vector<Placed> natural = Layout(wide.tabs);
    // The first tab starts at 1, so the tabs begin at 1, 61 and 141, and the last ends at 141 + 70
    // = 211.
    EXPECT_EQ(natural[2].left + natural[2].width, 211);
    EXPECT_EQ(natural[1].left, 61);
    // For -1 the extent is the sum of the widths, 60 + 80 + 70 = 210, without the pixel at the
    // left; for an index it is that tab's own width.
    EXPECT_EQ(wide.tabs.GetTabsExtent(-1), CSize(210, 22));
    EXPECT_EQ(wide.tabs.GetTabsExtent(1), CSize(80, 22));

    Rig narrow(150);
    narrow.tabs.widths = {60, 80, 70};
    for (const char* caption : {"a", "b", "c"})
        narrow.tabs.InsertItem(caption, 0, nullptr);
    const std::vector<Placed> squeezed = Layout(narrow.tabs);
    // In 150 pixels the natural widths no longer count: the tabs share the 149 left of the first
    // pixel as 50, 50 and 49, and the last ends exactly at 150.
    const Placed expected[] = {{1, 50}, {51, 50}, {101, 49}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(squeezed[size_t(i)].left, expected[i].left) << i;
        EXPECT_EQ(squeezed[size_t(i)].width, expected[i].width) << i;
    }
}

TEST(TabLayout, MeasuredTabsHaveMarginsIconRoomAndAMinimum)
{
    EnsureApp();
    Parent parent;
    parent.Create(nullptr, "tabs", WS_OVERLAPPEDWINDOW, CRect(0, 0, 600, 200), nullptr, 0);
    CXTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 580, 100), &parent, 7));
    tabs.InsertItem("", 0, nullptr);
    tabs.InsertItem("Properties", 0, nullptr);
    tabs.InsertItem("Properties", 0, XTabIcon(278));
    // An empty caption still gets 11 pixels. The width of the real caption depends on the font, so
    // it is only compared with others, and the icon adds 19 to it.
    EXPECT_EQ(tabs.GetItem(0)->m_width, 11);
    EXPECT_GT(tabs.GetItem(1)->m_width, 11);
    EXPECT_EQ(tabs.GetItem(2)->m_width, tabs.GetItem(1)->m_width + 19);
    parent.DestroyWindow();
}

// The control is 300 by 120 with a border of 2. Tabs on top take 22, so the display area runs from
// 24 to 118; with style 2 they take 24 at the bottom, and it runs from 2 to 120 - 24 - 2 = 94.
TEST(TabLayout, TabsOnTopOrAtTheBottomShapeTheDisplayArea)
{
    struct Case
    {
        DWORD style;
        int height;
        CRect display;
    };
    // A style without bit 0 or 1 gets tabs on top.
    const Case cases[] = {{0, 22, CRect(2, 24, 298, 118)}, {1, 22, CRect(2, 24, 298, 118)},
                          {2, 24, CRect(2, 2, 298, 94)}};
    for (const Case& c : cases)
    {
        Rig rig(300, c.style);
        EXPECT_EQ(rig.tabs.GetTabHeight(), c.height) << c.style;
        CRect display;
        rig.tabs.GetDisplayRect(&display);
        EXPECT_EQ(Text(display), Text(c.display)) << c.style;
    }
}

TEST(TabCaption, ALongCaptionKeepsItsLongestFittingPrefix)
{
    // Five pixels a character.
    auto measure = [](const CString& text) { return text.GetLength() * 5; };
    struct Case
    {
        int width;
        const char* shown;
    };
    // The full caption needs 50. At 49 six letters and three dots take 45, while a seventh letter
    // would need 50 again. Once a single letter is left, the dots go one by one, at 19 and 12, and
    // below 5 nothing fits.
    const Case cases[] = {{50, "Properties"}, {49, "Proper..."}, {40, "Prope..."}, {20, "P..."},
                          {19, "P.."},        {12, "P."},        {7, "P"},         {4, ""}};
    for (const Case& c : cases)
        EXPECT_STREQ(CXTabCtrl::ShortenCaption("Properties", c.width, measure).GetString(), c.shown) << c.width;
}

TEST(TabSelection, ChangingTheSelectionNotifiesBeforeAndAfterButNotForTheSelectedTab)
{
    Rig rig;
    rig.tabs.widths = {40, 40};
    rig.tabs.InsertItem("a", 0, nullptr);
    rig.tabs.InsertItem("b", 0, nullptr);
    rig.tabs.SetCurSel(1);
    // Exactly two codes: inserting the tabs has sent no notification.
    EXPECT_EQ(rig.parent.codes, (std::vector<int>{int(TCN_SELCHANGING), int(TCN_SELCHANGE)}));
    EXPECT_EQ(rig.parent.ids, (std::vector<int>{113, 113}));
    rig.parent.codes.clear();
    // Index 1 is already selected, and 5 and -1 name no tab; all three leave the selection alone
    // and send nothing.
    for (int index : {1, 5, -1})
        rig.tabs.SetCurSel(index);
    EXPECT_TRUE(rig.parent.codes.empty());
    EXPECT_EQ(rig.tabs.GetCurSel(), 1);
    // With two tabs, index 2 is the first one out of range.
    EXPECT_FALSE(rig.tabs.DeleteItem(2));
    EXPECT_EQ(rig.tabs.GetItem(2), nullptr);
}

TEST(TabSelection, AClickSelectsTheTabUnderTheMouse)
{
    Rig rig;
    rig.tabs.widths = {40, 50, 60};
    for (const char* caption : {"a", "b", "c"})
        rig.tabs.InsertItem(caption, 0, nullptr);
    // The second tab covers 41 to 91, after the starting pixel and the first tab's 40, so x = 60
    // lies in it; y = 10 is within the row of tabs.
    QTest::mouseClick(rig.tabs.GetWidget(), Qt::LeftButton, {}, QPoint(60, 10));
    EXPECT_EQ(rig.tabs.GetCurSel(), 1);
    // The click itself is reported last, when the selection has already changed.
    EXPECT_EQ(rig.parent.codes,
              (std::vector<int>{int(TCN_SELCHANGING), int(TCN_SELCHANGE), int(NM_CLICK)}));
    // Below the tabs nothing is hit.
    rig.parent.codes.clear();
    QTest::mouseClick(rig.tabs.GetWidget(), Qt::LeftButton, {}, QPoint(60, 80));
    EXPECT_EQ(rig.tabs.GetCurSel(), 1);
    EXPECT_TRUE(rig.parent.codes.empty());
}

TEST(TabKeys, KeysMoveTheSelectionAndWrap)
{
    struct Case
    {
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    // With three tabs, Right on tab 2 wraps to 0 and Left on tab 0 wraps to 2; Ctrl+Tab and
    // Ctrl+Shift+Tab do the same.
    const Case cases[] = {
        {2, Qt::Key_Right, {}, 0},
        {0, Qt::Key_Left, {}, 2},
        {1, Qt::Key_Right, {}, 2},
        {2, Qt::Key_Tab, Qt::ControlModifier, 0},
        {0, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, 2},
        {0, Qt::Key_End, {}, 2},
        {2, Qt::Key_Home, {}, 0},
    };
    for (const Case& c : cases)
    {
        Rig rig;
        rig.tabs.widths = {40, 40, 40};
        for (const char* caption : {"a", "b", "c"})
            rig.tabs.InsertItem(caption, 0, nullptr);
        rig.tabs.SetCurSel(c.from);
        rig.Focus();
        // Forgets the notifications of the selection made for the setup, so that those left come
        // from the key.
        rig.parent.codes.clear();
        QTest::keyClick(rig.tabs.GetWidget(), c.key, c.modifiers);
        EXPECT_EQ(rig.tabs.GetCurSel(), c.to) << c.from << " key " << c.key;
        // Calling back() on an empty vector is undefined, hence the ASSERT. The key notification
        // comes after those of the selection change.
        ASSERT_FALSE(rig.parent.codes.empty());
        EXPECT_EQ(rig.parent.codes.back(), int(TCN_KEYDOWN)) << c.key;
    }
}

TEST(TabSheet, EachTabShowsItsPageOnTheDisplayRectangle)
{
    EnsureApp();
    // The pages are created with these ids, and AddPage takes each tab's caption from the string
    // with its page's id.
    AfxGetAppResources()->AddStrings({{601, "First"}, {602, "Second"}});
    Parent parent;
    parent.Create(nullptr, "sheet", WS_OVERLAPPEDWINDOW, CRect(0, 0, 320, 240), nullptr, 0);
    parent.ShowWindow(SW_SHOW);
    QLMPropertySheet sheet;
    ASSERT_TRUE(sheet.Create(WS_CHILD | WS_VISIBLE | 2, CRect(0, 0, 300, 200), &parent, 113));
    CWnd first;
    CWnd second;
    // Created without size or WS_VISIBLE: placing the pages and showing the right one is left to
    // the sheet.
    first.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), &sheet, 601);
    second.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), &sheet, 602);
    EXPECT_STREQ(sheet.AddPage(&first, nullptr, 0)->GetString(), "First");
    EXPECT_STREQ(sheet.AddPage(&second, XTabIcon(278), 0)->GetString(), "Second");
    // The last page added is selected.
    EXPECT_EQ(sheet.GetCurSel(), 1);
    EXPECT_FALSE(first.IsWindowVisible());
    EXPECT_TRUE(second.IsWindowVisible());
    CRect display;
    sheet.GetDisplayRect(&display);
    for (CWnd* page : {&first, &second})
    {
        CRect placed;
        page->GetWindowRect(&placed);
        // Window rectangles are in screen coordinates, while the display rectangle is in the
        // sheet's own. The hidden page is checked too, as both must be in place.
        sheet.ScreenToClient(&placed);
        EXPECT_EQ(Text(placed), Text(display));
    }
    sheet.SetCurSel(0);
    EXPECT_TRUE(first.IsWindowVisible());
    EXPECT_FALSE(second.IsWindowVisible());
    EXPECT_EQ(sheet.GetPage(1), &second);
    EXPECT_EQ(sheet.GetPage(2), nullptr);
    // Destroys the windows while the sheet and pages, locals of this test, still exist.
    parent.DestroyWindow();
}

TEST(TabSheet, ADialogPageIgnoresEnterAndEscape)
{
    EnsureApp();
    DialogResource page;
    page.nID = 4242;
    // The extra style bits are put in so that the test can see them removed once the page is in
    // the sheet.
    page.style = WS_CHILD | 0x440000;
    page.cx = 100;
    page.cy = 60;
    // The edit control receives the keys below, so they reach the page through a child, as they do
    // when a user types.
    page.items.push_back({"EDIT", "", 1000, 4, 4, 80, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0});
    AfxGetAppResources()->AddDialog(page);
    AfxGetAppResources()->AddStrings({{4242, "Page"}});
    Parent parent;
    parent.Create(nullptr, "sheet", WS_OVERLAPPEDWINDOW, CRect(0, 0, 320, 240), nullptr, 0);
    parent.ShowWindow(SW_SHOW);
    CXPropertySheet sheet;
    ASSERT_TRUE(sheet.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &parent, 113));
    // Allocated with new because of how it ends: it must not be deleted here as well. The id
    // selects both the template and the caption.
    auto* dialog = new CXPropertyPage(4242);
    EXPECT_STREQ(sheet.AddPage(dialog, nullptr, 0)->GetString(), "Page");
    ASSERT_TRUE(dialog->IsCreated());
    EXPECT_EQ(dialog->GetStyle() & 0x440000, 0u);
    EXPECT_TRUE(dialog->IsWindowVisible());
    CWnd* edit = dialog->GetDlgItem(1000);
    ASSERT_NE(edit, nullptr);
    parent.GetWidget()->activateWindow();
    edit->SetFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape})
    {
        QTest::keyClick(edit->GetWidget(), key);
        EXPECT_TRUE(dialog->IsWindowVisible()) << key;
        // Enter and Escape would normally end a dialog, so besides staying visible the page must
        // not have been marked as ended.
        EXPECT_FALSE(dialog->IsModalEnded()) << key;
    }
    // The page deletes itself with its window.
    parent.DestroyWindow();
}
