// The tree control: building, walking, selecting, expanding and its notifications.
#include "framework/gdi/QtBridge.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/CTreeCtrl.h"
#include "framework/ui/ModalHook.h"
#include "tests/framework/ui/UiTestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <QApplication>
#include <QTest>
#include <QTreeWidget>

namespace {

// Writes each notification down as a short line in the order of arrival, so a test can compare a
// whole sequence at once. Tests clear the notes after their preparations, to leave just what the
// step under test caused.
class CTreeParent : public CWnd
{
public:
    std::vector<std::string> notes;
    BOOL refuseExpand = FALSE;
    // Text reads through this pointer, so it has to be set before a notification about an item
    // arrives. SetUp does so before the first insertion.
    CTreeCtrl* tree = nullptr;

    std::string Text(const TVITEM& item) const
    {
        // A null item is written as "-", so a first selection of leaf reads "sel ->leaf 0".
        return item.hItem ? std::string(tree->GetItemText(item.hItem).GetString()) : "-";
    }
    void OnSelChanged(NMHDR* hdr, LRESULT*)
    {
        // NMTREEVIEW begins with its NMHDR, which is what makes this cast from the header to the
        // whole structure valid.
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        // The number at the end tells the cause: 0 for a change made by code, 1 for the mouse and
        // 2 for the keyboard.
        notes.push_back("sel " + Text(nm->itemOld) + ">" + Text(nm->itemNew) + " " + std::to_string(nm->action));
    }
    // Comes before the change, with action 1 for collapsing and 2 for expanding. A nonzero result
    // refuses it, and then no "expanded" note should follow.
    void OnExpanding(NMHDR* hdr, LRESULT* pResult)
    {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
        notes.push_back("expanding " + Text(nm->itemNew) + " " + std::to_string(nm->action));
        *pResult = refuseExpand;
    }
    void OnExpanded(NMHDR* hdr, LRESULT*)
    {
        notes.push_back("expanded " + Text(reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew));
    }
    void OnDelete(NMHDR* hdr, LRESULT*)
    {
        // A deletion carries its item in itemOld, unlike the expansion notes. The text is read
        // from the tree, so the item must still be there while the parent is told.
        notes.push_back("delete " + Text(reinterpret_cast<NMTREEVIEW*>(hdr)->itemOld));
    }
    void OnDblClk(NMHDR*, LRESULT*) { notes.push_back("dblclk"); }
    DECLARE_MESSAGE_MAP()
};

// The 9 is the control id that SetUp gives the tree. A tree with another id would not reach these
// handlers.
BEGIN_MESSAGE_MAP(CTreeParent, CWnd)
    ON_NOTIFY(TVN_SELCHANGED, 9, OnSelChanged)
    ON_NOTIFY(TVN_ITEMEXPANDING, 9, OnExpanding)
    ON_NOTIFY(TVN_ITEMEXPANDED, 9, OnExpanded)
    ON_NOTIFY(TVN_DELETEITEM, 9, OnDelete)
    ON_NOTIFY(NM_DBLCLK, 9, OnDblClk)
END_MESSAGE_MAP()

class TreeTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApp(); }
    // Builds the tree most tests start from: Project holding gamma, beta and Alpha in that order,
    // and Alpha holding leaf, five items in all. Insertion causes no notes, so the tests begin
    // with an empty list.
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 300),
                                &parent, 9));
        parent.tree = &tree;
        project = tree.InsertItem("Project");
        b = tree.InsertItem("beta", project);
        a = tree.InsertItem("Alpha", project);
        // TVI_FIRST puts gamma before the two already there, so the order differs both from the
        // order of insertion and from the alphabet.
        c = tree.InsertItem("gamma", project, TVI_FIRST);
        leaf = tree.InsertItem("leaf", a);
        tree.SetItemData(leaf, 77);
    }
    void TearDown() override { parent.DestroyWindow(); }
    QTreeWidget* Q() { return static_cast<QTreeWidget*>(tree.GetWidget()); }
    // Walks by first child and next sibling, so a comparison with its result tests those steps as
    // well as the order.
    std::vector<std::string> Children(HTREEITEM h)
    {
        std::vector<std::string> out;
        for (HTREEITEM i = tree.GetChildItem(h); i; i = tree.GetNextSiblingItem(i))
            out.push_back(tree.GetItemText(i).GetString());
        return out;
    }

    // The tree's image list: image 0 red, image 1 blue.
    void GiveRedAndBlueImages(CBitmap& bitmap, CImageList& images)
    {
        // One strip of two images side by side, 16 pixels square each: columns 0 to 15 stay red
        // and 16 to 31 are painted blue.
        QImage strip(32, 16, QImage::Format_RGB32);
        strip.fill(Qt::red);
        for (int y = 0; y < 16; ++y)
            for (int x = 16; x < 32; ++x) strip.setPixel(x, y, qRgb(0, 0, 255));
        ASSERT_TRUE(GdiBitmapFromImage(bitmap, strip));
        ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 2, 0));
        // Add returns the index of the first image it added, so 0 means red is image 0 and blue
        // image 1. White does not occur in the strip, so the mask colour makes no pixel
        // transparent.
        ASSERT_EQ(images.Add(&bitmap, RGB(255, 255, 255)), 0);
        // The list is owned by the calling test, which takes it off the tree again before its
        // local goes.
        tree.SetImageList(&images, TVSIL_NORMAL);
    }

    CTreeParent parent;
    CTreeCtrl tree;
    HTREEITEM project = nullptr, a = nullptr, b = nullptr, c = nullptr, leaf = nullptr;
};

TEST_F(TreeTest, ItemsAreInsertedWhereAskedAndWalked)
{
    EXPECT_EQ(tree.GetRootItem(), project);
    EXPECT_EQ(Children(project), (std::vector<std::string>{"gamma", "beta", "Alpha"}));
    EXPECT_EQ(tree.GetParentItem(leaf), a);
    EXPECT_EQ(tree.GetParentItem(project), nullptr);
    EXPECT_EQ(tree.GetPrevSiblingItem(b), c);
    EXPECT_EQ(tree.GetNextItem(c, TVGN_NEXT), b);
    EXPECT_TRUE(tree.ItemHasChildren(a));
    EXPECT_FALSE(tree.ItemHasChildren(b));
    EXPECT_EQ(tree.GetCount(), 5u);
    EXPECT_EQ(tree.GetItemData(leaf), 77u);
    // The list is still gamma, beta, Alpha, so delta lands before gamma, the first entry that
    // sorts after it. The later entries are not put in order by this.
    HTREEITEM sorted = tree.InsertItem("delta", project, TVI_SORT);
    EXPECT_EQ(tree.GetNextSiblingItem(sorted), c) << "sorted insertion ignores case";
    tree.SortChildren(project);
    EXPECT_EQ(Children(project), (std::vector<std::string>{"Alpha", "beta", "delta", "gamma"}));
    tree.SetItemData(a, 1);
    tree.SetItemData(b, 3);
    tree.SetItemData(c, 2);
    tree.SetItemData(sorted, 4);
    // The callback gets the items' data, not their handles. y - x sorts the largest first: delta
    // 4, beta 3, gamma 2, Alpha 1.
    tree.SortChildrenCB(
        project, [](LPARAM x, LPARAM y, LPARAM) { return int(y) - int(x); }, 0);
    EXPECT_EQ(Children(project), (std::vector<std::string>{"delta", "beta", "gamma", "Alpha"}));
    tree.SetItemState(a, TVIS_BOLD, TVIS_BOLD);
    EXPECT_EQ(tree.GetItemState(a, TVIS_BOLD), TVIS_BOLD);
    // The state must reach the Qt item too, as its font is what gets drawn.
    EXPECT_TRUE(reinterpret_cast<QTreeWidgetItem*>(a)->font(0).bold());
}

// Sibling steps remember where they ended under each parent; insertions,
// deletions and sorting in the middle of long lists, between and during
// walks under several parents, never lead them astray.
TEST_F(TreeTest, SiblingStepsFollowEveryChangeOfLongLists)
{
    // With two parents a walk under one can be left half done while the other's list changes,
    // which is where a remembered position could go wrong.
    HTREEITEM lists[2] = {tree.InsertItem("one"), tree.InsertItem("two")};
    std::vector<HTREEITEM> items[2];
    // Numbers from 1000 to 1299 have the same length, so sorting them as text gives the order of
    // the numbers.
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 300; ++i)
            items[k].push_back(tree.InsertItem(std::to_string(1000 + i).c_str(), lists[k]));
    // Reads the order from Qt's own child list without a single sibling step, so it can serve as
    // the reference for the walks.
    auto qtOrder = [&](HTREEITEM h) {
        std::vector<HTREEITEM> out;
        auto* q = reinterpret_cast<QTreeWidgetItem*>(h);
        for (int i = 0; i < q->childCount(); ++i) out.push_back(reinterpret_cast<HTREEITEM>(q->child(i)));
        return out;
    };
    auto forward = [&](HTREEITEM h) {
        std::vector<HTREEITEM> out;
        for (HTREEITEM i = tree.GetChildItem(h); i; i = tree.GetNextSiblingItem(i)) out.push_back(i);
        return out;
    };
    // Starts at the last item the forward walk found and turns its result round, so it can be
    // compared with the same reference. An empty list gives an empty result.
    auto backward = [&](HTREEITEM h) {
        std::vector<HTREEITEM> out = forward(h);
        std::vector<HTREEITEM> back;
        for (HTREEITEM i = out.empty() ? nullptr : out.back(); i; i = tree.GetPrevSiblingItem(i)) back.push_back(i);
        return std::vector<HTREEITEM>(back.rbegin(), back.rend());
    };
    // A fixed seed makes each run take the same steps, so a failing step number can be reproduced.
    unsigned seed = 7;
    auto next = [&](size_t n) {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so they are shifted away
        // first. n must not be 0.
        return size_t((seed >> 8) % n);
    };
    // Even steps walk "one" and insert into "two", odd steps walk "two" and delete from "one".
    // Over 200 steps "one" shrinks from 300 to 200 and "two" grows from 300 to 400, so there is an
    // item to pick at each step.
    for (int step = 0; step < 200; ++step) {
        const int k = step % 2;
        // Half a walk under this parent, then a change in the middle of the other's list.
        HTREEITEM at = tree.GetChildItem(lists[k]);
        // Goes up to 49 steps in, so the walk stops well before the end of a list that keeps at
        // least 200 items.
        for (size_t i = next(50); i > 0 && at; --i) at = tree.GetNextSiblingItem(at);
        // Taken afresh at each step, so the handle picked from it belongs to an item that still
        // exists.
        std::vector<HTREEITEM> order = qtOrder(lists[1 - k]);
        switch (step % 4) {
        case 0: tree.InsertItem("new", lists[1 - k], order[next(order.size())]); break;
        case 1: tree.DeleteItem(order[next(order.size())]); break;
        case 2: tree.InsertItem("first", lists[1 - k], TVI_FIRST); break;
        default: tree.DeleteItem(order[next(order.size())]); break;
        }
        // Happens at steps 49, 99, 149 and 199, straight after that step's change and before the
        // walks are compared.
        if (step % 50 == 49) tree.SortChildren(lists[1 - k]);
        // The walk under this parent goes on where it was.
        if (at) {
            // Goes on from the handle held since before the change. The result must be the tail of
            // Qt's list beginning with that very item.
            std::vector<HTREEITEM> rest;
            for (HTREEITEM i = at; i; i = tree.GetNextSiblingItem(i)) rest.push_back(i);
            std::vector<HTREEITEM> all = qtOrder(lists[k]);
            const auto from = std::find(all.begin(), all.end(), at);
            ASSERT_EQ(rest, std::vector<HTREEITEM>(from, all.end())) << "step " << step;
        }
        ASSERT_EQ(forward(lists[1 - k]), qtOrder(lists[1 - k])) << "step " << step;
        // Going back is checked after going forward, so the steps must also hold when the
        // direction turns at the end of the list.
        ASSERT_EQ(backward(lists[1 - k]), qtOrder(lists[1 - k])) << "step " << step;
    }
}

// Lists built out of the tree, while a shown list is walked, each item
// placed after a named one: every list is in the order asked for, built or
// placed, and the shown walk goes on where it was.
TEST_F(TreeTest, ListsBuiltOutOfTheTreeKeepTheOrderAskedForAndTheWalksGoOn)
{
    HTREEITEM shown = tree.InsertItem("shown");
    for (int i = 0; i < 200; ++i) tree.InsertItem(std::to_string(i).c_str(), shown);
    HTREEITEM walked = tree.GetChildItem(shown);
    // From item "0", a hundred steps lead to item "100".
    for (int i = 0; i < 100; ++i) walked = tree.GetNextSiblingItem(walked);
    std::vector<TVPLACE> made;
    for (int k = 0; k < 20; ++k) {
        // The parent is not in the tree yet, but children can already be inserted under it. It is
        // placed with the others further down.
        const HTREEITEM parent = tree.CreateItem(("made" + std::to_string(k)).c_str(), 0, 0);
        made.push_back({parent, nullptr});
        HTREEITEM third = nullptr;
        for (int i = 0; i < 30; ++i) {
            const std::string text = std::to_string(i);
            // In each group of three the last is put right after the first, which gives 0, 2, 1,
            // then 3, 5, 4 and so on. Building out of order like this shows that the named place
            // is used rather than the end.
            if (i % 3 == 2)
                tree.InsertItem(TVIF_TEXT, text.c_str(), 0, 0, 0, 0, 0, parent, third);   // after i - 2
            else if (i % 3 == 0)
                third = tree.InsertItem(text.c_str(), parent);
            else
                tree.InsertItem(text.c_str(), parent);
        }
        // One step of the shown walk between two built lists: the first round reaches "101" and
        // the twentieth "120".
        walked = tree.GetNextSiblingItem(walked);
        EXPECT_EQ(std::string(tree.GetItemText(walked).GetString()), std::to_string(101 + k));
    }
    // The places name no sibling, so the made items go to the end of the top level.
    ASSERT_TRUE(tree.InsertItems(TVI_ROOT, made));
    std::vector<std::string> expected;
    for (int i = 0; i < 30; i += 3)
        for (int j : {i, i + 2, i + 1}) expected.push_back(std::to_string(j));
    for (const TVPLACE& place : made) EXPECT_EQ(Children(place.hItem), expected);
    std::vector<std::string> rest;
    for (HTREEITEM h = walked; h; h = tree.GetNextSiblingItem(h)) rest.push_back(tree.GetItemText(h).GetString());
    // The walk stands on "120" and counts it, which leaves 80 items up to "199".
    ASSERT_EQ(rest.size(), 200u - 120u);
    EXPECT_EQ(rest.front(), "120");
    EXPECT_EQ(rest.back(), "199");
}

// Items that show the same images share one icon; another image, another icon.
TEST_F(TreeTest, ItemsOfTheSameImagesShareTheirIcon)
{
    CBitmap bitmap;
    CImageList images;
    GiveRedAndBlueImages(bitmap, images);
    HTREEITEM x = tree.InsertItem("x", 0, 0), y = tree.InsertItem("y", 0, 0), z = tree.InsertItem("z", 1, 1);
    auto icon = [](HTREEITEM h) { return reinterpret_cast<QTreeWidgetItem*>(h)->icon(0); };
    // Equal cache keys mean that two icons share the same data, which is more than looking alike.
    EXPECT_EQ(icon(x).cacheKey(), icon(y).cacheKey());
    EXPECT_NE(icon(x).cacheKey(), icon(z).cacheKey());
    // Pixel 3, 3 lies inside image 1, so blue shows that the icon was cut from the right half of
    // the strip.
    EXPECT_EQ(icon(z).pixmap(16, 16).toImage().pixel(3, 3), QColor(Qt::blue).rgb());
    int image = -1, selected = -1;
    ASSERT_TRUE(tree.SetItemImage(y, 1, 1));
    ASSERT_TRUE(tree.GetItemImage(y, image, selected));
    EXPECT_EQ(image, 1);
    // Changing an item's image moves it to the icon already made for that image instead of making
    // another.
    EXPECT_EQ(icon(y).cacheKey(), icon(z).cacheKey());
    // Takes the list off the tree while it still exists, since both it and the bitmap are locals
    // of this test.
    tree.SetImageList(nullptr, TVSIL_NORMAL);
}

TEST_F(TreeTest, SelectionAndUserExpansionNotifyTheParentButProgrammaticExpansionDoesNot)
{
    // Opened by code, so nothing is noted. It also brings beta on screen for the click below.
    tree.Expand(project, TVE_EXPAND);
    EXPECT_TRUE(tree.GetItemState(project, TVIS_EXPANDED));
    EXPECT_TRUE(parent.notes.empty());

    // Alpha is closed at this point and has to open for leaf to be seen, yet the selection is the
    // one thing noted.
    tree.SelectItem(leaf); // opens its parent quietly
    EXPECT_EQ(tree.GetSelectedItem(), leaf);
    EXPECT_EQ(parent.notes, (std::vector<std::string>{"sel ->leaf 0"}));

    parent.notes.clear();
    QPoint at = Q()->visualItemRect(reinterpret_cast<QTreeWidgetItem*>(b)).center();
    // The rectangle is in the coordinates of the viewport, so the click is sent there and not to
    // the tree widget.
    QTest::mouseClick(Q()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(tree.GetSelectedItem(), b);
    ASSERT_FALSE(parent.notes.empty());
    EXPECT_EQ(parent.notes[0], "sel leaf>beta 1") << "by mouse";

    parent.notes.clear();
    // gamma was inserted first and stands right above beta, so one step up selects it.
    QTest::keyClick(Q(), Qt::Key_Up);
    EXPECT_EQ(tree.GetSelectedItem(), c);
    EXPECT_EQ(parent.notes, (std::vector<std::string>{"sel beta>gamma 2"})) << "by keyboard";

    // The user collapses and expands "Alpha"; a refusal keeps it as it was.
    parent.notes.clear();
    // Calls on the Qt widget go past Expand, so the control treats them as the user's and
    // notifies. Alpha is open since leaf was selected, so collapsing it is a real change.
    Q()->collapseItem(reinterpret_cast<QTreeWidgetItem*>(a));
    Q()->expandItem(reinterpret_cast<QTreeWidgetItem*>(a));
    EXPECT_EQ(parent.notes, (std::vector<std::string>{"expanding Alpha 1", "expanded Alpha", "expanding Alpha 2",
                                                      "expanded Alpha"}));
    parent.refuseExpand = TRUE;
    Q()->collapseItem(reinterpret_cast<QTreeWidgetItem*>(a));
    // The parent answered with a nonzero result, so Alpha must still be open after the attempt.
    EXPECT_TRUE(tree.GetItemState(a, TVIS_EXPANDED));
}

TEST_F(TreeTest, DeletingTellsTheParentChildrenFirst)
{
    tree.DeleteItem(a);
    EXPECT_EQ(parent.notes, (std::vector<std::string>{"delete leaf", "delete Alpha"}));
    EXPECT_EQ(Children(project), (std::vector<std::string>{"gamma", "beta"}));
    parent.notes.clear();
    tree.DeleteAllItems();
    // Three are left after Alpha and leaf went: gamma, beta and Project.
    EXPECT_EQ(parent.notes.size(), 3u);
    EXPECT_EQ(tree.GetRootItem(), nullptr);
    EXPECT_EQ(tree.GetCount(), 0u);
}

// All items taken out at once: told as DeleteAllItems tells them, the tree
// empty at once and usable, and the items freed later on another thread,
// after the control is gone, touching nothing of it.
TEST_F(TreeTest, ItemsTakenOutAreToldAsDeletedAndGoLaterOnAnyThread)
{
    CBitmap bitmap;
    CImageList images;
    GiveRedAndBlueImages(bitmap, images);
    // Adds 50 top items with one child each. With the five of SetUp that makes 105 items, 51 of
    // them at the top level.
    for (int i = 0; i < 50; ++i)
        tree.InsertItem("item", 0, 1, tree.InsertItem("top", 1, 0));
    tree.SelectItem(leaf);
    parent.notes.clear();

    std::unique_ptr<CTreeCtrl::DetachedItems> taken = tree.TakeAllItems();
    // Count gives the items at the top level, while the deletions told below include the children:
    // 51 against 105.
    EXPECT_EQ(taken->Count(), 51u);
    // Counted by prefix, so a note about the selection, which was on leaf, would not change the
    // number.
    EXPECT_EQ(std::count_if(parent.notes.begin(), parent.notes.end(),
                            [](const std::string& note) { return note.rfind("delete ", 0) == 0; }),
              105) << "each item told, as DeleteAllItems tells it";
    EXPECT_EQ(tree.GetRootItem(), nullptr);
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(Q()->topLevelItemCount(), 0);

    // The tree goes on: a new item shows its icon.
    HTREEITEM fresh = tree.InsertItem("fresh", 0, 0);
    EXPECT_EQ(tree.GetItemText(fresh), CString("fresh"));
    EXPECT_FALSE(reinterpret_cast<QTreeWidgetItem*>(fresh)->icon(0).isNull());
    // The image list is a local, so the tree lets go of it before the control is destroyed.
    tree.SetImageList(nullptr, TVSIL_NORMAL);
    parent.DestroyWindow();

    // The lambda takes over ownership and is mutable so that it can reset the pointer it holds.
    // Joining makes sure the items are freed before the test ends.
    std::thread([items = std::move(taken)]() mutable { items.reset(); }).join();
}

// Several children of one parent go at once: the kept ones keep their
// handles, order, expanded state (and their expanded children's), the caret
// and the selection; each removed item notifies as DeleteItem does, and a
// caret among them moves as DeleteItem moves it.
TEST_F(TreeTest, DeletingScatteredChildrenAtOnceKeepsTheRest)
{
    struct Row {
        int caret;          // the child (by number) the caret is on before
        std::string after;  // the caret after
        std::vector<std::string> sel;
    };
    // The children removed are 2, 4, 6, 8 and 10. From c4 the caret goes to c5, the next one kept;
    // after c10 none is kept, so it goes back to c9. A caret inside c4 moves as if it were on c4.
    const std::vector<Row> rows = {
        {3, "c3", {}},                          // kept: stays, nothing said
        {4, "c5", {"sel c4>c5 0"}},             // removed: the next kept sibling
        {10, "c9", {"sel c10>c9 0"}},           // the last kept one is before it
        {-2, "c5", {"sel c4.x>c5 0"}},          // on a child of a removed item
    };
    for (const Row& row : rows) {
        // Starts each row from an empty tree, so no selection or expansion carries over from the
        // row before.
        tree.DeleteAllItems();
        HTREEITEM top = tree.InsertItem("top");
        std::vector<HTREEITEM> kids, grand;
        for (int i = 0; i < 11; ++i) {
            kids.push_back(tree.InsertItem(("c" + std::to_string(i)).c_str(), top));
            grand.push_back(tree.InsertItem(("c" + std::to_string(i) + ".x").c_str(), kids.back()));
            tree.InsertItem("leaf", grand.back());
        }
        tree.Expand(top, TVE_EXPAND);
        // c4 is opened as well although it will be removed, so that the state of a removed child
        // could be mistaken for that of a kept one.
        for (int i : {1, 3, 4, 7}) tree.Expand(kids[size_t(i)], TVE_EXPAND);
        for (int i : {3, 4}) tree.Expand(grand[size_t(i)], TVE_EXPAND);
        // A negative number stands for c4.x, the caret inside a removed child.
        tree.SelectItem(row.caret >= 0 ? kids[size_t(row.caret)] : grand[4]);
        parent.notes.clear();

        // Every even child but the first goes, in the order given.
        std::vector<HTREEITEM> gone = {kids[10], kids[2], kids[4], kids[6], kids[8]};
        // c10 comes first here, so the notes show whether the given order is followed rather than
        // the order in the tree.
        ASSERT_TRUE(tree.DeleteItems(top, gone));
        // For each removed child the deepest item is told first: leaf, c10.x, c10, then the same
        // for c2 and the rest. The move of the caret comes after the last deletion.
        std::vector<std::string> notes;
        for (int i : {10, 2, 4, 6, 8})
            for (const std::string& name : {std::string("leaf"), "c" + std::to_string(i) + ".x", "c" + std::to_string(i)})
                notes.push_back("delete " + name);
        notes.insert(notes.end(), row.sel.begin(), row.sel.end());
        EXPECT_EQ(parent.notes, notes) << row.caret;

        std::vector<HTREEITEM> left;
        for (HTREEITEM h = tree.GetChildItem(top); h; h = tree.GetNextSiblingItem(h)) left.push_back(h);
        // Compares handles and not texts, so a kept child that was taken out and made anew would
        // fail.
        EXPECT_EQ(left, (std::vector<HTREEITEM>{kids[0], kids[1], kids[3], kids[5], kids[7], kids[9]}));
        for (size_t i : {0u, 1u, 3u, 5u, 7u, 9u}) {
            const bool open = i == 1 || i == 3 || i == 7;
            EXPECT_EQ((tree.GetItemState(kids[i], TVIS_EXPANDED) & TVIS_EXPANDED) != 0, open) << row.caret << " c" << i;
            // Of the kept grandchildren just c3.x was opened. Its state must survive although its
            // own parent was not the one changed.
            EXPECT_EQ((tree.GetItemState(grand[i], TVIS_EXPANDED) & TVIS_EXPANDED) != 0, i == 3) << row.caret << " c" << i;
            EXPECT_EQ(tree.GetChildItem(kids[i]), grand[i]);
        }
        EXPECT_TRUE(tree.GetItemState(top, TVIS_EXPANDED) & TVIS_EXPANDED);
        ASSERT_TRUE(tree.GetSelectedItem());
        EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()).GetString(), row.after) << row.caret;
        EXPECT_TRUE(tree.GetItemState(tree.GetSelectedItem(), TVIS_SELECTED) & TVIS_SELECTED);
        // The control's caret and Qt's selection are held apart, so both are checked: one selected
        // row, and the same item.
        ASSERT_EQ(Q()->selectedItems().size(), 1);
        EXPECT_EQ(Q()->selectedItems().front(), reinterpret_cast<QTreeWidgetItem*>(tree.GetSelectedItem()));
        // The rows the view shows: the kept ones, opened as they were.
        std::vector<std::string> shown;
        // c1 and c7 are open but their grandchildren closed, so no leaf shows under them. Under c3
        // both levels are open and its leaf shows.
        for (HTREEITEM h = tree.GetFirstVisibleItem(); h; h = tree.GetNextVisibleItem(h))
            shown.push_back(tree.GetItemText(h).GetString());
        EXPECT_EQ(shown, (std::vector<std::string>{"top", "c0", "c1", "c1.x", "c3", "c3.x", "leaf", "c5", "c7",
                                                   "c7.x", "c9"}))
            << row.caret;
    }
}

// New children placed at once among the present ones, one with a child of
// its own made while it was out of the tree: each lands where asked, the
// present ones keep their handles, order, expanded state (and an expanded
// grandchild's), the caret and the selection, and nothing is notified, as
// for InsertItem.
TEST_F(TreeTest, PlacingScatteredNewChildrenAtOnceKeepsTheRest)
{
    for (int caret : {3, 0, -1}) {   // a present child, the first one, a grandchild
        tree.DeleteAllItems();
        HTREEITEM top = tree.InsertItem("top");
        std::vector<HTREEITEM> kids, grand;
        for (int i = 0; i < 6; ++i) {
            kids.push_back(tree.InsertItem(("c" + std::to_string(i)).c_str(), top));
            grand.push_back(tree.InsertItem(("c" + std::to_string(i) + ".x").c_str(), kids.back()));
            tree.InsertItem("leaf", grand.back());
        }
        tree.Expand(top, TVE_EXPAND);
        // c4 is opened so that c4.x, the caret of the last round, is already in view and selecting
        // it opens nothing more.
        for (int i : {1, 3, 4}) tree.Expand(kids[size_t(i)], TVE_EXPAND);
        tree.Expand(grand[3], TVE_EXPAND);
        const HTREEITEM selected = caret >= 0 ? kids[size_t(caret)] : grand[4];
        tree.SelectItem(selected);
        parent.notes.clear();

        std::vector<TVPLACE> places;
        // Gives the items data from 100 upwards in the order they are made, so the loop further
        // down can tell by its index which item it has. The size is read before the new entry is
        // added.
        auto make = [&](const char* text, HTREEITEM before) {
            places.push_back({tree.CreateItem(text, 1, 2, LPARAM(places.size() + 100)), before});
            return places.back().hItem;
        };
        const HTREEITEM n0 = make("n0", kids[0]);
        make("n2a", kids[2]);
        // Two new items name the same place. They keep the order in which they are given, so n2a
        // comes before n2b, and both before c2.
        const HTREEITEM n2b = make("n2b", kids[2]);
        const HTREEITEM own = tree.InsertItem("n2b.x", n2b);
        make("n5", kids[5]);
        make("e1", nullptr);
        make("e2", n0);                   // a new item is no place: the end
        tree.CreateItem("never placed", 0, 0);  // the control deletes it when it goes
        ASSERT_TRUE(tree.InsertItems(top, places));
        // The streamed message is evaluated just when the check fails, and then there is a first
        // note to read.
        EXPECT_TRUE(parent.notes.empty()) << parent.notes.front();
        // Placed ones are left alone when given again.
        ASSERT_TRUE(tree.InsertItems(top, {{n0, kids[5]}}));

        EXPECT_EQ(Children(top), (std::vector<std::string>{"n0", "c0", "c1", "n2a", "n2b", "c2", "c3", "c4", "n5",
                                                            "c5", "e1", "e2"}))
            << caret;
        std::vector<HTREEITEM> present;
        // Leaves the new items out and keeps the handles of the old ones, which must be the same
        // and in the same order.
        for (HTREEITEM h = tree.GetChildItem(top); h; h = tree.GetNextSiblingItem(h))
            if (std::find(kids.begin(), kids.end(), h) != kids.end()) present.push_back(h);
        EXPECT_EQ(present, kids);
        for (size_t i = 0; i < places.size(); ++i) {
            const HTREEITEM h = places[i].hItem;
            EXPECT_EQ(tree.GetParentItem(h), top);
            EXPECT_EQ(tree.GetItemData(h), DWORD_PTR(100 + i));
            int image = 0, selImage = 0;
            EXPECT_TRUE(tree.GetItemImage(h, image, selImage));
            EXPECT_EQ(std::make_pair(image, selImage), std::make_pair(1, 2));
            // Asked for with a full mask, so a new item may not come in expanded, selected or
            // bold.
            EXPECT_EQ(tree.GetItemState(h, 0xFFFF), 0u);
        }
        EXPECT_EQ(tree.GetChildItem(n2b), own);
        EXPECT_EQ(tree.GetParentItem(own), n2b);
        for (size_t i = 0; i < kids.size(); ++i) {
            const bool open = i == 1 || i == 3 || i == 4;
            EXPECT_EQ((tree.GetItemState(kids[i], TVIS_EXPANDED) & TVIS_EXPANDED) != 0, open) << caret << " c" << i;
            EXPECT_EQ((tree.GetItemState(grand[i], TVIS_EXPANDED) & TVIS_EXPANDED) != 0, i == 3) << caret << " c" << i;
            EXPECT_EQ(tree.GetChildItem(kids[i]), grand[i]);
        }
        EXPECT_EQ(tree.GetSelectedItem(), selected) << caret;
        EXPECT_TRUE(tree.GetItemState(selected, TVIS_SELECTED) & TVIS_SELECTED);
        // Placing rows before the caret shifts its position, so a selection kept by row number
        // would end up on another item.
        ASSERT_EQ(Q()->selectedItems().size(), 1);
        EXPECT_EQ(Q()->selectedItems().front(), reinterpret_cast<QTreeWidgetItem*>(selected));
        // The rows the view shows: the new ones in their places, the present
        // ones opened as they were.
        std::vector<std::string> shown;
        for (HTREEITEM h = tree.GetFirstVisibleItem(); h; h = tree.GetNextVisibleItem(h))
            shown.push_back(tree.GetItemText(h).GetString());
        EXPECT_EQ(shown, (std::vector<std::string>{"top", "n0", "c0", "c1", "c1.x", "n2a", "n2b", "c2", "c3", "c3.x",
                                                   "leaf", "c4", "c4.x", "n5", "c5", "e1", "e2"}))
            << caret;
        // A new item opens as any other, and a single one goes in as InsertItem puts it.
        tree.Expand(n2b, TVE_EXPAND);
        // n2b.x was added before its parent was placed. It must behave like a child inserted in
        // the tree and be the next row once n2b opens.
        EXPECT_EQ(tree.GetNextVisibleItem(n2b), own);
        const HTREEITEM one = tree.CreateItem("one", 0, 0);
        ASSERT_TRUE(tree.InsertItems(top, {{one, kids[4]}}));
        EXPECT_EQ(tree.GetPrevSiblingItem(kids[4]), one);
        EXPECT_EQ(tree.GetNextSiblingItem(one), kids[4]);
        EXPECT_TRUE(parent.notes.empty());
    }
}

} // namespace

namespace {

// A tree that handles its own label editing through reflected notifications.
class CRenameTree : public CTreeCtrl
{
public:
    std::vector<std::string> log;
    // A nonzero result refuses the edit. Items without data are refused, so "fixed" gets no edit
    // box.
    void OnBeginLabelEdit(NMHDR* hdr, LRESULT* pResult)
    {
        auto* nm = reinterpret_cast<NMTVDISPINFO*>(hdr);
        log.push_back(std::string("begin ") + nm->item.pszText);
        *pResult = nm->item.lParam == 0; // only items with data may be renamed
    }
    // Here the meaning of the result is turned round: nonzero accepts the new text. A null text
    // means the edit was cancelled, an empty one that the user cleared it, so the pointer is
    // tested before it is read.
    void OnEndLabelEdit(NMHDR* hdr, LRESULT* pResult)
    {
        auto* nm = reinterpret_cast<NMTVDISPINFO*>(hdr);
        log.push_back(nm->item.pszText ? std::string("end ") + nm->item.pszText : std::string("end cancelled"));
        *pResult = nm->item.pszText && *nm->item.pszText; // an empty name is refused
    }
    DECLARE_MESSAGE_MAP()
};

// The reflecting entries let the tree handle notifications it sends to its parent, so the parent
// needs no entries for them.
BEGIN_MESSAGE_MAP(CRenameTree, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_BEGINLABELEDIT, OnBeginLabelEdit)
    ON_NOTIFY_REFLECT(TVN_ENDLABELEDIT, OnEndLabelEdit)
END_MESSAGE_MAP()

class CNoteParent : public CWnd
{
public:
    std::vector<UINT> codes;
    // The base class goes first and gives the sending control its chance to handle the message.
    // What gets written down is just what was left unhandled.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (CWnd::OnNotify(wParam, lParam, pResult)) return TRUE;
        codes.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
        return TRUE;
    }
};

TEST(TreeLabels, ReflectedNotificationsDecideWhatARenameDoes)
{
    EnsureApp();
    CNoteParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
    CRenameTree tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_EDITLABELS, CRect(0, 0, 200, 200), &parent, 4));
    HTREEITEM fixed = tree.InsertItem("fixed");
    HTREEITEM named = tree.InsertItem("named");
    // The data decides who may be renamed: "named" gets 1, while "fixed" keeps 0.
    tree.SetItemData(named, 1);

    EXPECT_EQ(tree.EditLabel(fixed), nullptr) << "refused by the begin notification";
    CEdit* edit = tree.EditLabel(named);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("renamed");
    QTest::keyClick(edit->GetWidget(), Qt::Key_Return);
    AfxPumpMessages(); // the view commits from its queue
    EXPECT_EQ(std::string(tree.GetItemText(named).GetString()), "renamed");

    // The edit box is fetched anew for each rename, as the earlier one belonged to an edit that
    // has ended.
    edit = tree.EditLabel(named);
    ASSERT_NE(edit, nullptr);
    // Clearing the text and pressing Return is a finished edit with an empty text. It is logged as
    // "end " and refused by the handler, so the name stays.
    edit->SetWindowText("");
    QTest::keyClick(edit->GetWidget(), Qt::Key_Return);
    AfxPumpMessages(); // the view commits from its queue
    EXPECT_EQ(std::string(tree.GetItemText(named).GetString()), "renamed") << "an empty name is refused";

    edit = tree.EditLabel(named);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("typed");
    // Escape ends the edit with a null text, so "typed" is dropped without the handler having to
    // refuse it.
    QTest::keyClick(edit->GetWidget(), Qt::Key_Escape);
    AfxPumpMessages();
    EXPECT_EQ(std::string(tree.GetItemText(named).GetString()), "renamed");
    // Three edits begin and end. The refused one on "fixed" has a beginning but no end.
    EXPECT_EQ(tree.log, (std::vector<std::string>{"begin fixed", "begin named", "end renamed", "begin renamed", "end ",
                                                  "begin renamed", "end cancelled"}));
    for (UINT code : parent.codes)
        EXPECT_TRUE(code != TVN_BEGINLABELEDIT && code != TVN_ENDLABELEDIT) << "the tree took them itself";
    // Lets work still queued by the last edit run while the windows exist, before the parent and
    // its tree are destroyed.
    AfxPumpMessages();
    parent.DestroyWindow();
}

} // namespace
