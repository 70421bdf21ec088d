// The threaded AVL tree: rotations with their threads, duplicates, lookups,
// a large shuffled insertion walked in order through the threads; the entity
// index by name and the C++-to-UML type map.

#include "quilma/import/AVLTree.h"
#include "quilma/import/CMapCppToUml.h"
#include "quilma/import/QLMAVLTree.h"

#include "tests/quilma/kernel/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{
// Tests three lookup structures of the import: the threaded AVL tree, the index of project
// entities by name, and the map from C++ types to UML ones. The tree tests use a tree of C strings
// that keeps the pointers it is given, so the texts must outlive it. Two helpers check its shape:
// one recurses over the real children and recomputes the heights, the other walks in order along
// the threads. Both must ask whether a link is a child before they descend, since a link without a
// child holds a thread.
int CompareTexts(const char* a, const char* b)
{
    return std::strcmp(a, b);
}

class TextTree : public CAVLTree<const char*, const char*>
{
public:
    TextTree() : CAVLTree(&CompareTexts) {}
    // Returns the pointer stored in the tree, not the argument. The comparison given to FindNode
    // must order texts as CompareTexts does, or the search would turn to the wrong side.
    const char* Find(const char* text) const
    {
        CAVLNode* node = FindNode(text, [](const char* a, const char* b) { return std::strcmp(a, b); });
        return node ? node->element : nullptr;
    }
};
using Node = TextTree::CAVLNode;

// The height of a subtree; checks every node's balance against its subtrees.
int CheckedHeight(const Node* node, std::string& fault)
{
    // Where there is no child the link may be a thread back up the tree, so recursing without this
    // check would not end. A leaf gets 0 on both sides and returns 1.
    const int left = node->HasLeft() ? CheckedHeight(node->left, fault) : 0;
    const int right = node->HasRight() ? CheckedHeight(node->right, fault) : 0;
    // 0 stands for even, 1 for left higher, 2 for right higher. With left 2 and right 1 the node
    // must say 1, and the height returned is 3.
    const unsigned expected = left == right ? 0u : (left > right ? 1u : 2u);
    if (std::abs(left - right) > 1 || node->Balance() != expected)
        fault = std::string("balance at ") + node->element;
    return 1 + std::max(left, right);
}

// The elements in order, walked through the threads without a stack.
std::vector<std::string> InOrder(const Node* root)
{
    std::vector<std::string> out;
    const Node* node = root;
    while (node && node->HasLeft())
        node = node->left;
    while (node)
    {
        out.emplace_back(node->element);
        // Without a right child the link is the thread to the next element, null after the last,
        // which ends the loop. With B over A and C the walk takes A, follows the thread to B, goes
        // down to C and stops.
        if (!node->HasRight())
            node = node->right;
        else
        {
            node = node->right;
            while (node->HasLeft())
                node = node->left;
        }
    }
    return out;
}

TEST(AVLTreeTest, RotationsGiveTheMiddleRootWithThreadsToIt)
{
    struct Case
    {
        const char* order;
        const char* rotation;
    };
    for (const Case& c : {Case{"ABC", "single left"}, Case{"CBA", "single right"}, Case{"CAB", "double"},
                          Case{"ACB", "double mirrored"}})
    {
        SCOPED_TRACE(c.rotation);
        static const char* const names[] = {"A", "B", "C"};
        TextTree tree;
        // The letters index the names: CAB inserts C, then A to its left, then B to the right of
        // A, which takes a double rotation to make B the root.
        for (const char* p = c.order; *p; ++p)
            tree.Insert(names[*p - 'A']);
        const Node* b = tree.GetRoot();
        ASSERT_STREQ(b->element, "B");
        EXPECT_EQ(b->flags, 0u); // even, two real children
        const Node* a = b->left;
        const Node* cc = b->right;
        ASSERT_STREQ(a->element, "A");
        ASSERT_STREQ(cc->element, "C");
        EXPECT_EQ(a->flags, 0xCu);
        EXPECT_EQ(cc->flags, 0xCu);
        EXPECT_EQ(a->left, nullptr);
        EXPECT_EQ(a->right, b);
        EXPECT_EQ(cc->left, b);
        EXPECT_EQ(cc->right, nullptr);
        EXPECT_EQ(tree.GetCount(), 3);
    }
}

TEST(AVLTreeTest, DuplicatesKeepTheFirstElementAndTheCount)
{
    TextTree tree;
    // Two strings with equal text have different addresses, so the pointer comparison below shows
    // which one was kept.
    const std::string first = "Same";
    const std::string second = "Same";
    tree.Insert("Other");
    const char* const* place = tree.Insert(first.c_str());
    const char* const* again = tree.Insert(second.c_str());
    EXPECT_EQ(place, again);
    EXPECT_EQ(*again, first.c_str());
    EXPECT_EQ(tree.GetCount(), 2);
}

TEST(AVLTreeTest, LookupsOutsideTheNamesAnswerNull)
{
    TextTree empty;
    EXPECT_EQ(empty.Find("A"), nullptr);
    TextTree tree;
    for (const char* name : {"B", "D", "F"})
        tree.Insert(name);
    // Below, between and above the stored names; "b" differs from "B" only in case.
    for (const char* missing : {"A", "C", "E", "G", "b"})
        EXPECT_EQ(tree.Find(missing), nullptr) << missing;
    EXPECT_STREQ(tree.Find("F"), "F");
}

TEST(AVLTreeTest, ThousandShuffledNamesComeBackInOrderWithinTheHeightBound)
{
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i)
        names.push_back("N" + std::to_string(i));
    // The tree points into these strings, so the sorting below is done on the other copy.
    std::vector<std::string> shuffled = names;
    std::mt19937 random(23);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    TextTree tree;
    for (const std::string& name : shuffled)
        tree.Insert(name.c_str());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(InOrder(tree.GetRoot()), names);
    EXPECT_EQ(tree.GetCount(), 1000);
    std::string fault;
    const int height = CheckedHeight(tree.GetRoot(), fault);
    EXPECT_EQ(fault, "");
    // For 1000 nodes the AVL bound gives about 14.03, so at most 14 levels.
    EXPECT_LE(height, int(1.4405 * std::log2(1000 + 2) - 0.3277));
    for (const std::string& name : names)
        ASSERT_NE(tree.Find(name.c_str()), nullptr) << name;
}

class EntityIndexTest : public ModelTest
{
};

TEST_F(EntityIndexTest, FindByNameIsExactAndKeepsTheFirstOfAName)
{
    NewProject();
    QLMKERNELID module = kernel->AddTopModule(0);
    QLMAVLTree index;
    EXPECT_EQ(index.FindByName("A"), nullptr);
    std::vector<QLMProjectEntity*> made;
    for (const char* name : {"A", "B", "C", "B"})
    {
        made.push_back(kernel->GetEntity(kernel->AddClass(module, 0, name)));
        index.Insert(made.back());
    }
    // Four insertions but three names: the second "B" adds nothing, and a lookup still gives
    // made[1].
    EXPECT_EQ(index.GetCount(), 3);
    EXPECT_EQ(index.FindByName("C"), made[2]);
    EXPECT_EQ(index.FindByName("B"), made[1]);
    EXPECT_EQ(index.FindByName("D"), nullptr);
    EXPECT_EQ(index.FindByName("b"), nullptr);
}

TEST(TypeMapTest, TwentyRecordsFoundByTheirExactCppNames)
{
    const auto& map = NSVexalor::CMapCppToUml::Instance();
    ASSERT_EQ(NSVexalor::CMapCppToUml::TableSize(), 20);
    EXPECT_EQ(map.GetCount(), 20);
    for (int i = 0; i < 20; ++i)
    {
        const NSVexalor::CCpp2Uml& record = NSVexalor::CMapCppToUml::Table()[i];
        // Lookup must give the address of the table's own record, not of a copy.
        EXPECT_EQ(map.Lookup(record.cppName), &record) << record.cppName;
    }
    struct Row
    {
        const char* in;
        bool mapped;
        const char* out;
    };
    for (const Row& row : {Row{"int", true, "Integer"}, Row{"Int", false, "Int"}, Row{"DWORD", true, "Integer"},
                           Row{"CString", true, "String"}, Row{"Long", false, "Long"},
                           Row{"__wchar_t", true, "Char"}, Row{"", false, ""}})
    {
        CString text = row.in;
        // The text is replaced in place when a mapping exists and must stay as it was otherwise,
        // as with "Int", whose case does not match.
        EXPECT_EQ(MapCppToUml(text), row.mapped) << row.in;
        EXPECT_STREQ(text.GetString(), row.out);
    }
}
} // namespace
