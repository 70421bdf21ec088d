// The tree control's item text: what every reader gets, and what a view
// showing the item is told when it changes, however the text was set.
#include "framework/ui/CTreeCtrl.h"
#include "framework/ui/ModalHook.h"
#include "tests/framework/ui/UiTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace {

QTreeWidgetItem* Item(HTREEITEM h) { return reinterpret_cast<QTreeWidgetItem*>(h); }

class TreeItemTextTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, CRect(0, 0, 300, 300), &parent, 9));
        top = tree.InsertItem("Top");
        tree.Expand(top, TVE_EXPAND);
    }
    void TearDown() override { parent.DestroyWindow(); }
    QTreeWidget* Q() { return static_cast<QTreeWidget*>(tree.GetWidget()); }
    std::string Text(HTREEITEM h) { return tree.GetItemText(h).GetString(); }

    CWnd parent;
    CTreeCtrl tree;
    HTREEITEM top = nullptr;
};

// However an item was made, every way of reading its text agrees.
TEST_F(TreeItemTextTest, EveryReaderGetsTheTextTheItemWasMadeWith)
{
    const HTREEITEM made = tree.CreateItem("made apart", 0, 0);
    ASSERT_TRUE(tree.InsertItems(top, {{made, nullptr}}));
    struct Case
    {
        HTREEITEM item;
        const char* text;
    };
    const Case cases[] = {
        {top, "Top"},
        {tree.InsertItem("inserted", top), "inserted"},
        {tree.InsertItem(TVIF_PARAM, "no text asked for", 0, 0, 0, 0, 5, top, TVI_LAST), ""},
        {tree.InsertItem(nullptr, top), ""},
        {made, "made apart"},
        {tree.InsertItem("\xc3\xa9t\xc3\xa9", top), "\xc3\xa9t\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text(c.item), c.text);
        EXPECT_EQ(Item(c.item)->text(0), QString::fromUtf8(c.text));
        EXPECT_EQ(Item(c.item)->data(0, Qt::DisplayRole).toString(), QString::fromUtf8(c.text));
        EXPECT_EQ(Item(c.item)->data(0, Qt::EditRole).toString(), QString::fromUtf8(c.text));
        EXPECT_EQ(Q()->model()->data(Q()->model()->index(0, 0), Qt::DisplayRole).toString(), "Top");
        char buffer[32] = {};
        TVITEM tv;
        tv.mask = TVIF_TEXT;
        tv.hItem = c.item;
        tv.pszText = buffer;
        tv.cchTextMax = int(sizeof buffer);
        ASSERT_TRUE(tree.GetItem(&tv));
        EXPECT_STREQ(buffer, c.text);
    }
}

// A text set on an item a view shows reaches the view as Qt's own items
// tell it (both text roles of the item's cell); the same text again, or a
// text set on an item out of the tree, tells nothing.
TEST_F(TreeItemTextTest, ANewTextTellsTheViewOnceAndOnlyWhenItChanges)
{
    const HTREEITEM shown = tree.InsertItem("old", top);
    const HTREEITEM apart = tree.CreateItem("apart", 0, 0);
    QSignalSpy changes(Q()->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy itemChanges(Q(), &QTreeWidget::itemChanged);

    ASSERT_TRUE(tree.SetItemText(shown, "new"));
    ASSERT_EQ(changes.count(), 1);
    const QModelIndex index = Q()->model()->index(0, 0, Q()->model()->index(0, 0));
    EXPECT_EQ(changes[0][0].value<QModelIndex>(), index);
    EXPECT_EQ(changes[0][1].value<QModelIndex>(), index);
    EXPECT_EQ(changes[0][2].value<QList<int>>(), (QList<int>{Qt::DisplayRole, Qt::EditRole}));
    ASSERT_EQ(itemChanges.count(), 1);
    EXPECT_EQ(itemChanges[0][0].value<QTreeWidgetItem*>(), Item(shown));
    EXPECT_EQ(Text(shown), "new");

    ASSERT_TRUE(tree.SetItemText(shown, "new"));
    Item(shown)->setData(0, Qt::EditRole, QString("new"));
    EXPECT_EQ(changes.count(), 1) << "unchanged";

    Item(shown)->setData(0, Qt::EditRole, QString("edited"));
    EXPECT_EQ(changes.count(), 2) << "either text role sets the text";
    EXPECT_EQ(Text(shown), "edited");

    ASSERT_TRUE(tree.SetItemText(apart, "still apart"));
    EXPECT_EQ(changes.count(), 2) << "no view shows it";
    EXPECT_EQ(Text(apart), "still apart");
    tree.DiscardItems({{apart, nullptr}});
}

// An item whose images change is drawn anew, whatever else it was given.
TEST_F(TreeItemTextTest, NewImagesTellTheViewOfTheItem)
{
    const HTREEITEM plain = tree.InsertItem("plain", top);
    const HTREEITEM nameless = tree.InsertItem(nullptr, top);
    for (HTREEITEM h : {plain, nameless}) {
        QSignalSpy changes(Q()->model(), &QAbstractItemModel::dataChanged);
        ASSERT_TRUE(tree.SetItemImage(h, 1, 2));
        ASSERT_EQ(changes.count(), 1);
        EXPECT_EQ(Q()->itemFromIndex(changes[0][0].value<QModelIndex>()), Item(h));
    }
}

// The view's own ways to the text: editing through the model, finding and
// sorting by it, and the check box beside it.
TEST_F(TreeItemTextTest, TheViewEditsFindsAndSortsByTheText)
{
    const HTREEITEM b = tree.InsertItem("beta", top);
    const HTREEITEM a = tree.InsertItem("Alpha", top);
    const HTREEITEM c = tree.InsertItem("gamma", top);

    QAbstractItemModel* model = Q()->model();
    const QModelIndex index = model->index(1, 0, model->index(0, 0));
    ASSERT_EQ(Q()->itemFromIndex(index), Item(a));
    EXPECT_EQ(model->data(index, Qt::EditRole).toString(), "Alpha");
    EXPECT_TRUE(model->setData(index, QString("alpha"), Qt::EditRole));
    EXPECT_EQ(Text(a), "alpha");

    const QList<QTreeWidgetItem*> found = Q()->findItems("alpha", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0], Item(a));
    EXPECT_TRUE(Q()->findItems("Beta", Qt::MatchFixedString | Qt::MatchRecursive).contains(Item(b)));

    Q()->sortItems(0, Qt::DescendingOrder);
    EXPECT_EQ(Item(top)->child(0), Item(c));
    EXPECT_EQ(Item(top)->child(2), Item(a));
    ASSERT_TRUE(tree.SortChildren(top));
    EXPECT_EQ(Item(top)->child(0), Item(a));
    EXPECT_EQ(Item(top)->child(1), Item(b));
    EXPECT_TRUE(*Item(a) < *Item(b));
}

// An item with a check box keeps its text and its check apart.
TEST_F(TreeItemTextTest, ACheckBoxLeavesTheTextAlone)
{
    CTreeCtrl checks;
    ASSERT_TRUE(checks.Create(WS_CHILD | WS_VISIBLE | TVS_CHECKBOXES, CRect(0, 0, 100, 100), &parent, 10));
    const HTREEITEM h = checks.InsertItem("boxed");
    EXPECT_FALSE(checks.GetCheck(h));
    ASSERT_TRUE(checks.SetCheck(h, TRUE));
    EXPECT_TRUE(checks.GetCheck(h));
    EXPECT_EQ(std::string(checks.GetItemText(h).GetString()), "boxed");
    ASSERT_TRUE(checks.SetItemText(h, "renamed"));
    EXPECT_TRUE(checks.GetCheck(h));
    EXPECT_EQ(Item(h)->checkState(0), Qt::Checked);
    EXPECT_EQ(Item(h)->text(0), "renamed");
    checks.DestroyWindow();
}

// Columns past the first keep their own text.
TEST_F(TreeItemTextTest, OtherColumnsKeepTheirOwnText)
{
    const HTREEITEM h = tree.InsertItem("first", top);
    Item(h)->setText(1, "second");
    EXPECT_EQ(Item(h)->text(1), "second");
    EXPECT_EQ(Item(h)->text(0), "first");
    EXPECT_EQ(Item(h)->columnCount(), 2);
    ASSERT_TRUE(tree.SetItemText(h, "one"));
    EXPECT_EQ(Item(h)->text(1), "second");
    EXPECT_EQ(Text(h), "one");
}

} // namespace
