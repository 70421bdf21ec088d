// The collections of generated code and translated constraints: what each
// kind keeps, how they compare, the operations that make new collections,
// positions counted from 1, and the literal and loop forms that translated
// constraints write.

#include <ocl>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{
// Items go in one at a time through add(), in the order listed, so each kind applies its own rule
// for repeats while it is being filled.
template <class C> C Of(std::initializer_list<int> items)
{
    C result;
    for (int item : items)
        result.add(item);
    return result;
}
// Copies in iteration order, so a comparison with the result checks order and repeats as well as
// membership, and does not depend on the collections' own ==.
template <class C> std::vector<int> Items(const C& collection)
{
    return std::vector<int>(collection.begin(), collection.end());
}
} // namespace

TEST(Collections, EachKindKeepsWhatItShould)
{
    // Adding 3, 1, 3, 2: a Set keeps the first of equal elements.
    EXPECT_EQ(Items(Of<ocl::Set<int>>({3, 1, 3, 2})), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(Items(Of<ocl::Bag<int>>({3, 1, 3, 2})), (std::vector<int>{3, 1, 3, 2}));
    EXPECT_EQ(Items(Of<ocl::Sequence<int>>({3, 1, 3, 2})), (std::vector<int>{3, 1, 3, 2}));
    EXPECT_EQ(Items(Of<ocl::Collection<int>>({3, 1, 3, 2})), (std::vector<int>{3, 1, 3, 2}));

    const auto bag = Of<ocl::Bag<int>>({3, 1, 3, 2});
    EXPECT_EQ(bag.size(), 4);
    // Repeats are counted one by one: size() is 4 although only three values differ.
    EXPECT_EQ(bag.count(3), 2);
    EXPECT_TRUE(bag.includes(2));
    EXPECT_TRUE(bag.excludes(7));
    // The argument may be of another kind than the receiver. One missing element, the 7 in the
    // next check, is enough to make includesAll false.
    EXPECT_TRUE(bag.includesAll(Of<ocl::Set<int>>({1, 2})));
    EXPECT_FALSE(bag.includesAll(Of<ocl::Set<int>>({1, 7})));
    EXPECT_TRUE(bag.excludesAll(Of<ocl::Set<int>>({7, 8})));
    // Each occurrence is added: 3 + 1 + 3 + 2 = 9, where a Set of the same items would give 6.
    EXPECT_EQ(bag.sum(), 9);
    EXPECT_TRUE(ocl::Set<int>().isEmpty());
    EXPECT_TRUE(bag.notEmpty());
}

TEST(Collections, SetsCompareAsSetsBagsAsBagsSequencesInOrder)
{
    // The comparisons run while the table is built, and the loop below only checks the stored
    // results. The two bags that differ both hold three items with the values 1 and 2, so only the
    // count of each value tells them apart.
    struct Row
    {
        const char* what;
        bool equal;
        bool expected;
    } const rows[] = {
        {"sets in another order", Of<ocl::Set<int>>({1, 2}) == Of<ocl::Set<int>>({2, 1}), true},
        {"bags in another order", Of<ocl::Bag<int>>({1, 2, 2}) == Of<ocl::Bag<int>>({2, 1, 2}), true},
        {"bags with other counts", Of<ocl::Bag<int>>({1, 1, 2}) == Of<ocl::Bag<int>>({1, 2, 2}), false},
        {"sequences in another order", Of<ocl::Sequence<int>>({1, 2}) == Of<ocl::Sequence<int>>({2, 1}), false},
        {"sequences in the same order", Of<ocl::Sequence<int>>({1, 2}) == Of<ocl::Sequence<int>>({1, 2}), true},
        {"different sizes", Of<ocl::Set<int>>({1}) == Of<ocl::Set<int>>({1, 2}), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.equal, row.expected) << row.what;
}

TEST(Collections, OperationsMakeCollectionsOfTheirOwnKind)
{
    const auto set = Of<ocl::Set<int>>({1, 2, 3});
    // 2 is already there, so the result has the same elements.
    EXPECT_EQ(Items(set.including(2)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Items(set.including(4)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Items(set.excluding(2)), (std::vector<int>{1, 3}));
    // The result follows the receiver's order, not the argument's: 3, 1, 9 against 1, 2, 3 gives
    // 1, 3.
    EXPECT_EQ(Items(set.intersection(Of<ocl::Set<int>>({3, 1, 9}))), (std::vector<int>{1, 3}));
    // The receiver's kind decides about repeats: the Set takes 4 once and ignores the 3 it already
    // has, though the argument is a Bag.
    EXPECT_EQ(Items(set.reunion(Of<ocl::Bag<int>>({3, 4, 4}))), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Items(Of<ocl::Bag<int>>({1, 2}).reunion(Of<ocl::Bag<int>>({2}))), (std::vector<int>{1, 2, 2}));
    // Every equal element goes, not just the first one found.
    EXPECT_EQ(Items(Of<ocl::Bag<int>>({2, 1, 2}).excluding(2)), (std::vector<int>{1}));
    EXPECT_EQ(Items(Of<ocl::Sequence<int>>({2, 3}).prepend(1)), (std::vector<int>{1, 2, 3}));
    // The first occurrence fixes the place, so 2 stays ahead of 1.
    EXPECT_EQ(Items(Of<ocl::Bag<int>>({2, 1, 2}).asSet()), (std::vector<int>{2, 1}));
    EXPECT_EQ(Items(set.asSequence()), (std::vector<int>{1, 2, 3}));
    // The receiver stays as it was.
    EXPECT_EQ(Items(set), (std::vector<int>{1, 2, 3}));
}

TEST(Collections, PositionsCountFromOneAndOutsideThemIsAnError)
{
    const auto sequence = Of<ocl::Sequence<int>>({10, 20, 30});
    EXPECT_EQ(sequence.at(1), 10);
    EXPECT_EQ(sequence.first(), 10);
    EXPECT_EQ(sequence.last(), 30);
    // Both bounds are included: positions 2 and 3 of 10, 20, 30.
    EXPECT_EQ(Items(sequence.subSequence(2, 3)), (std::vector<int>{20, 30}));
    // An upper bound one below the lower one asks for nothing and gives an empty sequence, not an
    // error.
    EXPECT_EQ(Items(sequence.subSequence(2, 1)), std::vector<int>{});
    struct Row
    {
        const char* what;
        // Each call is stored and runs only inside the try block below; written directly in the
        // table, it would throw while the table is being built.
        std::function<void()> call;
        // first() on an empty sequence reports itself as "at" with position 1, and the empty range
        // reads 1..0.
        const char* message;
    } const rows[] = {
        {"at 0", [&] { sequence.at(0); }, "at: position 0 is outside 1..3"},
        {"at 4", [&] { sequence.at(4); }, "at: position 4 is outside 1..3"},
        {"first of none", [] { ocl::Sequence<int>().first(); }, "at: position 1 is outside 1..0"},
        {"past the end", [&] { sequence.subSequence(2, 4); }, "subSequence: 2..4 is outside 1..3"},
        {"before the start", [&] { sequence.subSequence(0, 1); }, "subSequence: 0..1 is outside 1..3"},
    };
    for (const Row& row : rows)
    {
        try
        {
            row.call();
            // Reached only when the call returns normally. The failure is recorded without leaving
            // the loop, so the remaining rows still run.
            ADD_FAILURE() << row.what << ": no exception";
        }
        catch (const ocl::Exception& e)
        {
            EXPECT_STREQ(e.what(), row.message) << row.what;
        }
    }
}

TEST(Collections, TheFormsThatTranslatedConstraintsWrite)
{
    // A literal collection, then a loop as the iterating operations write it.
    ocl::Sequence<ocl::Integer> _vAux_0;
    _vAux_0.append(1);
    _vAux_0.append(2);
    // Starting from TRUE makes forAll hold over an empty collection, where the loop body never
    // runs.
    ocl::Boolean _vAux_1 = TRUE; //Operation: forAll
    for (ocl::Sequence<ocl::Integer>::iterator _itB_1 = _vAux_0.begin(), _itE_1 = _vAux_0.end(); _itB_1 != _itE_1;
         ++_itB_1)
    {
        ocl::Integer i = (*_itB_1);
        // The assignment inside the condition keeps the running result and ends the loop at the
        // first element that fails. Here 1 and 2 both pass, so the loop runs to the end.
        if (!(_vAux_1 = _vAux_1 && (i > 0)))
            break;
    }
    EXPECT_TRUE(_vAux_1);
    // NOT(1 > 2) is true and TRUE XOR FALSE is true, so the bracketed part already decides the
    // result.
    EXPECT_TRUE((NOT(1 > 2) AND(TRUE XOR FALSE)) OR FALSE);
    // An object leaves its class's instances.
    int a = 0;
    // Both variables hold 0, yet the set keeps an entry for each: elements are compared as
    // pointers, not by what they point to.
    int b = 0;
    ocl::Set<int*> instances;
    instances.add(&a);
    instances.add(&b);
    ocl::remove_value(instances, &a);
    EXPECT_EQ(instances.size(), 1);
    EXPECT_TRUE(instances.includes(&b));
    // Texts compare with literals and join.
    const ocl::String name = "Person";
    EXPECT_TRUE(name == "Person");
    // Wrapping the sum makes the comparison one between a String and a literal, whatever type +
    // yields.
    EXPECT_EQ(ocl::String(name + "::age"), "Person::age");
    // A null character pointer becomes an empty text.
    EXPECT_EQ(ocl::String(static_cast<const char*>(nullptr)), "");
}
