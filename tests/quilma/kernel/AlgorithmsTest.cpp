// Sortable arrays, the integer matrix, name lists, id triples and the
// comparison of entity names.

#include "KernelTestSupport.h"

#include "quilma/kernel/ArrayEx.h"
#include "quilma/kernel/IdTriples.h"
#include "quilma/kernel/IntMatrix.h"
#include "quilma/kernel/NameList.h"
#include "quilma/kernel/QLMDiagramEntity.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

namespace
{

// Builds small containers, runs one operation on them and compares the result with values worked
// out independently, such as those of std::sort. SortedWithArrayEx, Row and Dup turn plain test
// data into the form each container needs, or back into vectors that can be compared whole. Most
// cases own their data, but the id triples sit in static state that has to be reset around use.
// The name comparison takes bare identifiers, so it needs a current project in which the entities
// were registered first.
std::vector<QLMKERNELID> SortedWithArrayEx(const std::vector<QLMKERNELID>& values)
{
    QLMIdArray array;
    for (QLMKERNELID v : values)
        array.Add(v);
    array.Sort();
    std::vector<QLMKERNELID> out;
    for (int i = 0; i < array.GetSize(); ++i)
        out.push_back(array[i]);
    return out;
}

// Values with the top bit set, such as 0x80000000 and 0xFF000001, would come out first under a
// signed comparison, so they show that the order is unsigned. The table also covers empty, single,
// all-equal, reversed and already sorted input.
TEST(ArrayEx, SortsIdentifiersUnsigned)
{
    const std::vector<std::vector<QLMKERNELID>> cases = {
        {},
        {7},
        {3, 3, 3},
        {2, 1},
        {0x03000002u, 5, 0xFF000001u, 2, 0x03000001u, 4},
        {9, 8, 7, 6, 5, 4, 3, 2, 1},
        {1, 2, 3, 4, 5},
        {5, 1, 5, 1, 5, 1, 0x80000000u},
    };
    for (const auto& values : cases)
    {
        std::vector<QLMKERNELID> expected = values;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(SortedWithArrayEx(values), expected);
    }
    // The open project's identifiers come first, libraries after them.
    EXPECT_EQ(SortedWithArrayEx({0x01000003u, 4, 0x01000002u, 3}),
              (std::vector<QLMKERNELID>{3, 4, 0x01000002u, 0x01000003u}));
}

TEST(ArrayEx, SortsRandomInputsLikeTheStandardSort)
{
    // The fixed seed gives the same fifty arrays on each run, so a failure can be repeated.
    // Lengths run from 0 to 199.
    std::mt19937 random(42);
    for (int round = 0; round < 50; ++round)
    {
        std::vector<QLMKERNELID> values(random() % 200);
        for (auto& v : values)
            v = random() % 20; // many equal elements
        std::vector<QLMKERNELID> expected = values;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(SortedWithArrayEx(values), expected);
    }
}

TEST(ArrayEx, SortsARangeOnlyAndIgnoresAnEmptyRange)
{
    CArrayEx<int, int> array;
    for (int v : {9, 5, 3, 1, 0})
        array.Add(v);
    // Both bounds are inclusive: positions 1 to 3 hold 5, 3, 1 and become 1, 3, 5. The 9 and the 0
    // outside them would change places in a full sort, so they show that the range is respected.
    array.Sort(1, 3);
    EXPECT_EQ(array[0], 9);
    EXPECT_EQ(array[1], 1);
    EXPECT_EQ(array[2], 3);
    EXPECT_EQ(array[3], 5);
    EXPECT_EQ(array[4], 0);
    array.Sort(3, 1);
    array.Sort(2, 2);
    EXPECT_EQ(array[1], 1);
    EXPECT_EQ(array[4], 0);
}

// Ascending input is the worst case for a quicksort that takes an end element as its pivot: it
// would recurse once per element, here 100000 levels.
TEST(ArrayEx, SortedInputDoesNotRecurseDeeply)
{
    QLMIdArray array;
    for (QLMKERNELID v = 1; v <= 100000; ++v)
        array.Add(v);
    array.Sort();
    EXPECT_EQ(array[0], 1u);
    EXPECT_EQ(array[99999], 100000u);
}

std::vector<DWORD> Row(IntMatrix& m, int i)
{
    std::vector<DWORD> out;
    CDWordArray* row = m.GetRow(i);
    // A null row gives an empty vector, so a comparison with an expected row fails instead of
    // dereferencing null.
    for (int c = 0; row != nullptr && c < row->GetSize(); ++c)
        out.push_back((*row)[c]);
    return out;
}

TEST(IntMatrix, DimensionsResizeAndIndependentCopies)
{
    IntMatrix empty(0);
    EXPECT_EQ(empty.GetRows(), 0);
    EXPECT_EQ(empty.GetCols(), 0);

    IntMatrix m(2, 5);
    EXPECT_EQ(m.GetRows(), 2);
    EXPECT_EQ(m.GetCols(), 5);
    EXPECT_EQ(Row(m, 1), std::vector<DWORD>(5, 0));
    (*m.GetRow(1))[4] = 7;

    // Both copies are taken while the cell holds 7. The source is then set to 8, so a copy that
    // shared its rows would show 8.
    IntMatrix copy(m);
    IntMatrix assigned(1);
    assigned = m;
    (*m.GetRow(1))[4] = 8;
    EXPECT_EQ(Row(copy, 1)[4], 7u);
    EXPECT_EQ(Row(assigned, 1)[4], 7u);
    EXPECT_EQ(assigned.GetRows(), 2);

    IntMatrix& same = assigned;
    assigned = same; // self-assignment keeps the values
    EXPECT_EQ(Row(assigned, 1)[4], 7u);

    // One argument makes the matrix square, so 2 by 5 becomes 3 by 3, with zeros throughout.
    m.Resize(3);
    EXPECT_EQ(m.GetRows(), 3);
    EXPECT_EQ(m.GetCols(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Row(m, i), std::vector<DWORD>(3, 0));

    // Each index out of range returns null and also raises one assertion. The capture counts them,
    // so two bad calls must give exactly two.
    CAssertCapture capture;
    EXPECT_EQ(m.GetRow(3), nullptr);
    EXPECT_EQ(m.GetRow(-1), nullptr);
    EXPECT_EQ(capture.Count(), 2u);
}

char* Dup(const char* text)
{
    // Allocated with malloc because the text is released with std::free when a list leaves it to
    // the caller.
    char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

TEST(NameList, PushFrontInsertsAfterTheHandleAndFindMatchesExactly)
{
    NameList* list = NameList::New(Dup("first"));
    // The handle stays the head and each new node goes directly behind it, so the later "third"
    // stands before "second".
    NameList::PushFront(list, Dup("second"));
    NameList::PushFront(list, Dup("third"));
    NameList::PushFront(nullptr, nullptr); // nothing to insert into
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->value, "first");
    EXPECT_STREQ(list->next->value, "third");
    EXPECT_STREQ(list->next->next->value, "second");
    EXPECT_EQ(list->next->next->next, nullptr);
    EXPECT_STREQ(NameList::Find(list, "second"), "second");
    EXPECT_EQ(NameList::Find(list, "Second"), nullptr);
    EXPECT_EQ(NameList::Find(nullptr, "x"), nullptr);
    NameList::Free(list, 0);
}

TEST(NameList, FreeCanKeepTheValues)
{
    char* kept = Dup("CAR_CONTROL_STR");
    NameList* list = NameList::New(kept);
    // With 1 only the list goes; the text still belongs to the caller, who frees it below.
    NameList::Free(list, 1);
    EXPECT_STREQ(kept, "CAR_CONTROL_STR"); // still allocated
    std::free(kept);
}

TEST(IdTriples, SetOverwritesAndGetAnswersMinusOneForUnknownKeys)
{
    // The triples are static and outlive a test, so they are cleared here and again at the end.
    IdTriples::Reset();
    int a = 0, b = 0, c = 0;
    IdTriples::Get(5, a, b, c);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -1);
    EXPECT_EQ(c, -1);
    // True means the key was new, false that an existing triple was overwritten.
    EXPECT_TRUE(IdTriples::Set(5, 1, 2, 3));
    EXPECT_FALSE(IdTriples::Set(5, 4, 5, 6));
    IdTriples::Get(5, a, b, c);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(c, 6);
    IdTriples::Reset();
    IdTriples::Get(5, a, b, c);
    EXPECT_EQ(a, -1);
}

using CompareNames = KernelTest;

TEST_F(CompareNames, ComparesNamesByIdentifierCaseSensitively)
{
    QLMProject* project = MakeCurrentProject();
    auto id = [&](const char* name) { return project->RegisterEntity(new QLMRelation(name, "", project)); };
    const QLMKERNELID a = id("Alpha"), a2 = id("Alpha"), b = id("beta"), upper = id("Beta");
    EXPECT_LT(CompareEntityNames(a, b), 0);
    EXPECT_GT(CompareEntityNames(b, upper), 0); // lower case sorts after upper case
    // Two separate entities share this name, so equality depends on the names and not on the
    // identifiers.
    EXPECT_EQ(CompareEntityNames(a, a2), 0);
    EXPECT_LT(CompareEntityNames(0, a), 0); // an unknown identifier has the empty name
}

} // namespace
