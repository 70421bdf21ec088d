// The filter dialog of the stereotype exchange: the candidates grouped by
// kind, the chosen list built with ">", ">>", "<" and "<<", and its result.

#include "StereoSheetTestSupport.h"

#include "quilma/properties/ui/CDlgStereoFilter.h"

#include <QTreeWidget>

#include <algorithm>
#include <memory>

namespace
{

using Filter = CDlgStereoFilter;

// Runs the filter dialog modally over a list of candidates and checks what it hands back. A test
// adds candidates first, then calls Run with a body that the dialog hook invokes while the dialog
// is open. The body clicks buttons and reads the tree and the list, and its return value, IDOK or
// IDCANCEL, is the dialog's answer. The chosen stereotypes, the null flag and the recorded message
// boxes are looked at after Run returns.
class StereoFilterTest : public StereoWindowsTest
{
protected:
    // Runs the dialog over the candidates; the body acts while it is open.
    std::vector<Stereotype*> Run(const std::function<INT_PTR(Filter&)>& body)
    {
        // Has to be in place before DoModal, which does not return until the dialog has been
        // answered. A dialog of another type is cancelled, so it cannot block the test.
        hook.onDialog = [&](CDialog* dialog) -> INT_PTR
        {
            auto* filter = dynamic_cast<Filter*>(dialog);
            return filter != nullptr ? body(*filter) : IDCANCEL;
        };
        Filter filter;
        filter.SetCandidates(&candidates);
        filter.DoModal();
        // The caller owns the returned list. The pointers are copied out before the list is
        // deleted at the end of this method.
        std::unique_ptr<CObList> result(filter.GetResult());
        // An empty vector could mean no list or a list without entries; this flag tells the two
        // apart.
        resultWasNull = result == nullptr;
        std::vector<Stereotype*> chosen;
        if (result != nullptr)
            for (POSITION pos = result->GetHeadPosition(); pos != nullptr;)
                chosen.push_back(static_cast<Stereotype*>(result->GetNext(pos)));
        return chosen;
    }
    // Appends at the tail, so the order of the calls is the candidate order that the tests compare
    // with.
    Stereotype* Candidate(int kind, const char* name)
    {
        auto* stereotype = new Stereotype(Project());
        stereotype->SetKind(kind);
        stereotype->SetName(name);
        candidates.AddTail(stereotype);
        return stereotype;
    }
    // Column 0 holds the stereotype's name and column 1 the text of its kind.
    std::vector<std::string> Rows(Filter& filter, int column)
    {
        std::vector<std::string> rows;
        for (int i = 0; i < filter.GetList().GetItemCount(); ++i)
            rows.emplace_back(filter.GetList().GetItemText(i, column).GetString());
        return rows;
    }
    std::vector<std::string> Children(Filter& filter, HTREEITEM parent)
    {
        std::vector<std::string> names;
        CTreeCtrl& tree = filter.GetTree();
        // TVI_ROOT is a marker and not a real item, so the top level starts at GetRootItem; below
        // any other parent the walk starts at its first child.
        HTREEITEM first = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent);
        for (HTREEITEM item = first; item != nullptr; item = tree.GetNextSiblingItem(item))
            names.emplace_back(tree.GetItemText(item).GetString());
        return names;
    }

    // The 10 is the list's allocation block size, not a count; the list starts empty.
    CObList candidates{10};
    bool resultWasNull = false;
};

using Names = std::vector<std::string>;

TEST_F(StereoFilterTest, TheTreeGroupsByKindSortedAndPutsKindlessOnesAtTheTop)
{
    Candidate(StereotypeClass, "entity");
    Candidate(StereotypeClass, "boundary");
    Candidate(StereotypeGeneralization, "extends");
    Candidate(0, "loose");
    Candidate(13, "undefined");
    Candidate(77, "foreign");
    Run([&](Filter& filter) -> INT_PTR {
        // The groups in kind order; the kindless ones among them at the top level.
        Names top = Children(filter, TVI_ROOT);
        // Nine groups, present even when empty, plus three stereotypes without a group: kinds 0,
        // 13 and 77 all land at the top level.
        EXPECT_EQ(top.size(), 12u);
        Names groups;
        for (int kind = 1; kind <= 9; ++kind)
            groups.emplace_back(filter.GetTree().GetItemText(filter.GetGroup(kind)).GetString());
        EXPECT_EQ(groups, (Names{"Module", "Class", "Generalization", "Association", "Association class",
                                 "Constraint", "Module Use", "Method", "Attribute"}));
        for (const char* name : {"foreign", "loose", "undefined"})
            EXPECT_NE(std::find(top.begin(), top.end(), name), top.end()) << name;
        // Added as entity then boundary, so this order shows the sorting.
        EXPECT_EQ(Children(filter, filter.GetGroup(2)), (Names{"boundary", "entity"}));
        EXPECT_EQ(Children(filter, filter.GetGroup(3)), (Names{"extends"}));
        return IDCANCEL;
    });
    EXPECT_TRUE(resultWasNull);
}

TEST_F(StereoFilterTest, AddingAGroupTwiceListsEachOnceAndAllGivesTheCandidatesInOrder)
{
    Stereotype* entity = Candidate(StereotypeClass, "entity");
    Stereotype* extends = Candidate(StereotypeGeneralization, "extends");
    Stereotype* boundary = Candidate(StereotypeClass, "boundary");
    const std::vector<Stereotype*> chosen = Run([&](Filter& filter) -> INT_PTR {
        // Selecting a group makes Add take all its stereotypes; selecting a child, as done further
        // down, takes just that one.
        filter.GetTree().SelectItem(filter.GetGroup(2));
        Click(&filter, Filter::kAdd);
        Click(&filter, Filter::kAdd);
        EXPECT_EQ(Rows(filter, 0), (Names{"boundary", "entity"}));
        EXPECT_EQ(Rows(filter, 1), (Names{"Class", "Class"}));
        filter.GetTree().SelectItem(filter.GetTree().GetChildItem(filter.GetGroup(3)));
        Click(&filter, Filter::kAdd);
        // The list column says "Inheritance" where the tree names the group of the same kind
        // "Generalization".
        EXPECT_EQ(Rows(filter, 1).back(), "Inheritance");
        Click(&filter, Filter::kAddAll);
        // Add all brings the rows into candidate order; before it they read boundary, entity,
        // extends.
        EXPECT_EQ(Rows(filter, 0), (Names{"entity", "extends", "boundary"}));
        return IDOK;
    });
    EXPECT_EQ(chosen, (std::vector<Stereotype*>{entity, extends, boundary}));
}

TEST_F(StereoFilterTest, RemovingSelectedRowsAndTheMessagesWithoutASelection)
{
    for (const char* name : {"a", "b", "c", "d"})
        Candidate(StereotypeClass, name);
    const std::vector<Stereotype*> chosen = Run([&](Filter& filter) -> INT_PTR {
        // With no tree item selected and the list still empty, Add and Remove each show one
        // message and change nothing, which accounts for the two boxes checked at the end.
        filter.GetTree().SelectItem(nullptr);
        Click(&filter, Filter::kAdd);
        Click(&filter, Filter::kRemove);
        Click(&filter, Filter::kAddAll);
        // Rows 0, 2 and 3 are a, c and d. Removal has to allow for shifting rows: once a is gone,
        // row 2 is d and no longer c.
        for (int row : {0, 2, 3})
            filter.GetList().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        Click(&filter, Filter::kRemove);
        EXPECT_EQ(Rows(filter, 0), (Names{"b"}));
        Click(&filter, Filter::kRemoveAll);
        EXPECT_TRUE(Rows(filter, 0).empty());
        return IDOK;
    });
    EXPECT_TRUE(chosen.empty());
    // OK with an empty list yields null as well, so null does not by itself mean the dialog was
    // cancelled.
    EXPECT_TRUE(resultWasNull);
    ASSERT_EQ(hook.messageBoxes.size(), 2u);
    EXPECT_EQ(hook.messageBoxes[0].text, "Select first an item in stereotypes tree");
    EXPECT_EQ(hook.messageBoxes[1].text, "Select first an item in filtered stereotypes list");
}

TEST_F(StereoFilterTest, ExpandTreeTogglesTheGroupsAndItsText)
{
    Candidate(StereotypeClass, "entity");
    Run([&](Filter& filter) -> INT_PTR {
        auto* tree = static_cast<QTreeWidget*>(filter.GetTree().GetWidget());
        for (const char* expected : {"Collapse tree", "Expand tree"})
        {
            // Read before the click, so each pass checks that the state flips. The button text
            // names the next action: after the first click it offers to collapse.
            const bool wasExpanded = tree->topLevelItem(1)->isExpanded();
            Click(&filter, Filter::kExpand);
            EXPECT_EQ(Text(&filter, Filter::kExpand), expected);
            EXPECT_NE(tree->topLevelItem(1)->isExpanded(), wasExpanded);
        }
        return IDCANCEL;
    });
}

} // namespace
