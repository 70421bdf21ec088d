/*
 * Exercises the array, list and map classes in memory, along with their typed pointer wrappers.
 * Join and Dump turn a list or an array into comma-separated text, so one comparison checks
 * contents and order together. Lists and maps are walked with a position that the access call
 * itself moves on, and null marks the end. Misuse is checked with CAssertCapture, whose count must
 * match the number of bad calls, and g_failKeyMoves makes a map insertion fail halfway.
 */
#include "framework/core/Assert.h"
#include "framework/core/Collections.h"

#include <gtest/gtest.h>
#include <new>
#include <string>
#include <vector>

namespace
{

class CItem : public CObject
{
public:
    explicit CItem(int v = 0) : value(v) {}
    int value;
};

// GetNext returns the element at pos and moves pos on, so the loop has no step of its own. A comma
// follows each element, the last one too, which makes an empty string at the end visible.
template <class LIST> std::string Join(const LIST& list)
{
    std::string out;
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr)
    {
        out += list.GetNext(pos);
        out += ",";
    }
    return out;
}

std::string Dump(const CArray<int, int>& a)
{
    std::string out;
    for (int i = 0; i < a.GetSize(); ++i)
        out += std::to_string(a[i]) + ",";
    return out;
}

// A key whose move runs out of memory on demand: the map's index takes the
// key by moving it.
bool g_failKeyMoves = false;
struct FragileKey
{
    int v = 0;
    FragileKey() = default;
    FragileKey(int x) : v(x) {}
    FragileKey(const FragileKey&) = default;
    // Not declared noexcept, because it does throw when the flag is set. The copy constructor
    // never throws, so a failure can be placed at the move alone.
    FragileKey(FragileKey&& other) : v(other.v)
    {
        if (g_failKeyMoves)
            throw std::bad_alloc();
    }
    FragileKey& operator=(const FragileKey&) = default;
    bool operator==(const FragileKey&) const = default;
};

} // namespace

// The specialization has to stand before the first map that uses this key type, or the map would
// be instantiated without it.
template <> struct std::hash<FragileKey>
{
    std::size_t operator()(const FragileKey& k) const noexcept { return std::size_t(k.v); }
};

TEST(CArray, SizeAddInsertRemove)
{
    CArray<int, int> a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetUpperBound(), -1);
    EXPECT_EQ(a.Add(5), 0);
    EXPECT_EQ(a.Add(7), 1);
    a.SetSize(4, 16);
    EXPECT_EQ(Dump(a), "5,7,0,0,") << "new elements are zero";
    a.InsertAt(1, 9, 2);
    EXPECT_EQ(Dump(a), "5,9,9,7,0,0,");
    // The array has six elements, so indices 6 and 7 are filled with zeros and the 3 lands at
    // index 8.
    a.InsertAt(8, 3);
    EXPECT_EQ(Dump(a), "5,9,9,7,0,0,0,0,3,") << "inserting past the end grows the array";
    a.RemoveAt(1, 2);
    EXPECT_EQ(Dump(a), "5,7,0,0,0,0,3,");
    // Seven elements remain, so index 7 becomes a zero and the size becomes 9.
    a.SetAtGrow(8, 4);
    EXPECT_EQ(a.GetSize(), 9);
    EXPECT_EQ(a[8], 4);
    a[0] = a[8];
    a.ElementAt(1) += 1;
    EXPECT_EQ(a.GetAt(0), 4);
    EXPECT_EQ(a.GetAt(1), 8);
    EXPECT_EQ(a.GetData()[1], 8);
    a.SetSize(2);
    EXPECT_EQ(Dump(a), "4,8,");

    CArray<int, int> b;
    b.Copy(a);
    // Append returns the index of the first element added, which is the old size: 2 here, then 4
    // for the self-append.
    EXPECT_EQ(b.Append(a), 2);
    EXPECT_EQ(b.Append(b), 4) << "appending an array to itself";
    EXPECT_EQ(Dump(b), "4,8,4,8,4,8,4,8,");
    // Inserts the whole of a, the values 4 and 8, between the first and second element of b.
    b.InsertAt(1, &a);
    EXPECT_EQ(Dump(b), "4,4,8,8,4,8,4,8,4,8,");
    b.RemoveAll();
    EXPECT_EQ(b.GetSize(), 0);
}

TEST(CArray, AddingItsOwnElementWhileGrowing)
{
    CArray<CString, const CString&> a;
    a.Add("first");
    // The argument refers to an element inside the array. When Add has to move the storage, the
    // value must be taken before the old block goes away, or the new element would be read from
    // freed memory.
    for (int i = 0; i < 100; ++i)
        a.Add(a[0]);
    a.SetAtGrow(200, a[0]);
    // The 101 elements grew to 201 through SetAtGrow, leaving 101 to 199 empty. Three inserted in
    // front make 204, so old index 200 is now 203, and 150 shows old index 147, an empty one.
    a.InsertAt(0, a[200], 3);
    EXPECT_EQ(a.GetSize(), 204);
    EXPECT_EQ(a[0], "first");
    EXPECT_EQ(a[203], "first");
    EXPECT_EQ(a[150], "");
}

TEST(CArray, BadIndicesAreReportedAndHarmless)
{
    CAssertCapture capture;
    CArray<int, int> a;
    a.Add(1);
    EXPECT_EQ(a.GetAt(1), 0);
    a[-1] = 99; // writes to a scratch element
    EXPECT_EQ(a[5], 0) << "the scratch element is reset each time";
    a.SetAt(3, 4);
    // Asks for five elements where one exists: the call is reported, yet the existing element is
    // removed.
    a.RemoveAt(0, 5);
    EXPECT_EQ(a.GetSize(), 0);
    a.RemoveAt(3);
    a.SetSize(-1);
    a.InsertAt(-1, 3);
    EXPECT_EQ(a.GetSize(), 0);
    // One report for each bad call: GetAt, two uses of operator[], SetAt, two of RemoveAt, SetSize
    // and InsertAt.
    EXPECT_EQ(capture.Count(), 8u);
}

TEST(CArray, NamedAndTypedArrays)
{
    CItem one(1), two(2);
    CTypedPtrArray<CObArray, CItem*> items;
    items.Add(&one);
    items.Add(&two);
    CItem* first = items[0];
    EXPECT_EQ(first->value, 1);
    // ElementAt gives a reference of the typed pointer, so assigning through it changes the slot
    // in the underlying CObArray.
    items.ElementAt(1) = &one;
    EXPECT_EQ(items.GetAt(1), &one);
    CObArray& plain = items;
    EXPECT_EQ(plain.GetAt(0), &one);
    EXPECT_TRUE(plain.IsKindOf(RUNTIME_CLASS(CObArray)));

    CStringArray names;
    names.Add("a");
    names.Add(CString("b"));
    // Index 2 was never set, so growing to index 3 leaves an empty string there.
    names.SetAtGrow(3, "d");
    EXPECT_EQ(names.GetSize(), 4);
    EXPECT_EQ(names[2], "");
    CDWordArray row;
    row.SetSize(3);
    row[2] = 0xFFFFFFFFu;
    EXPECT_EQ(row.GetAt(2), 0xFFFFFFFFu);
    CPtrArray ptrs;
    ptrs.Add(&one);
    EXPECT_EQ(ptrs[0], &one);
    CTypedPtrArray<CPtrArray, int*> ints;
    int x = 3;
    ints.Add(&x);
    EXPECT_EQ(*ints[0], 3);
}

TEST(CList, PositionsAndEditing)
{
    CStringList list;
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    POSITION b = list.AddTail("b");
    list.AddHead("a");
    POSITION d = list.AddTail("d");
    list.InsertBefore(d, "c");
    list.InsertAfter(d, "e");
    EXPECT_EQ(Join(list), "a,b,c,d,e,");
    EXPECT_EQ(list.GetCount(), 5);
    EXPECT_EQ(list.GetAt(b), "b");
    list.SetAt(b, "B");
    EXPECT_EQ(list.Find("c"), list.FindIndex(2));
    EXPECT_EQ(list.Find("zz"), nullptr);
    EXPECT_EQ(list.FindIndex(5), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    // Removing by position needs no search, and b still names its node after the insertions around
    // it and the SetAt.
    list.RemoveAt(b);
    EXPECT_EQ(Join(list), "a,c,d,e,");
    EXPECT_EQ(list.RemoveHead(), "a");
    EXPECT_EQ(list.RemoveTail(), "e");
    EXPECT_EQ(list.GetHead(), "c");
    EXPECT_EQ(list.GetTail(), "d");
    // With a null position InsertBefore adds at the head and InsertAfter at the tail, without
    // needing a neighbour.
    list.InsertBefore(nullptr, "head");
    list.InsertAfter(nullptr, "tail");
    EXPECT_EQ(Join(list), "head,c,d,tail,");

    // Backwards walk.
    std::string back;
    POSITION pos = list.GetTailPosition();
    while (pos != nullptr)
        back += std::string(list.GetPrev(pos)) + ",";
    EXPECT_EQ(back, "tail,d,c,head,");

    // Find after a position, with duplicates.
    list.AddTail("c");
    POSITION firstC = list.Find("c");
    // The search starts after the given position, not at it; otherwise it would return firstC
    // again.
    POSITION secondC = list.Find("c", firstC);
    EXPECT_NE(secondC, nullptr);
    EXPECT_NE(secondC, firstC);
    EXPECT_EQ(list.Find("c", secondC), nullptr);
}

TEST(CList, AddingListsIncludingItself)
{
    CStringList a, b;
    a.AddTail("1");
    a.AddTail("2");
    b.AddTail("x");
    b.AddTail(&a);
    b.AddHead(&a);
    EXPECT_EQ(Join(b), "1,2,x,1,2,");
    // Adding a list to itself must stop at the elements it had at the start. A walk that ran until
    // the end would keep meeting the nodes it had just added.
    a.AddTail(&a);
    EXPECT_EQ(Join(a), "1,2,1,2,");
    a.AddHead(&a);
    EXPECT_EQ(a.GetCount(), 8);
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
}

TEST(CList, EmptyAndNullPositionsAreReported)
{
    CAssertCapture capture;
    CObList list;
    EXPECT_EQ(list.RemoveHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    POSITION none = nullptr;
    EXPECT_EQ(list.GetNext(none), nullptr);
    list.RemoveAt(nullptr);
    // RemoveHead and GetTail on the empty list, GetNext with a null position and RemoveAt with
    // null give one report each.
    EXPECT_EQ(capture.Count(), 4u);
}

TEST(CList, TypedPointerLists)
{
    CItem one(1), two(2), three(3);
    CTypedPtrList<CObList, CItem*> items;
    items.AddTail(&one);
    items.AddTail(&two);
    items.AddHead(&three);
    int sum = 0;
    // Builds a number whose digits show the order: 3, then 31, then 312.
    for (POSITION pos = items.GetHeadPosition(); pos != nullptr;)
        sum = sum * 10 + items.GetNext(pos)->value;
    EXPECT_EQ(sum, 312);
    EXPECT_EQ(items.Find(&two), items.GetTailPosition());
    EXPECT_EQ(items.RemoveHead(), &three);
    // GetHead returns a reference that can be assigned to, so this replaces the pointer stored in
    // the first node.
    items.GetHead() = &three;
    EXPECT_EQ(items.GetHead()->value, 3);
    CPtrList ptrs;
    ptrs.AddTail(&one);
    EXPECT_EQ(ptrs.GetHead(), &one);
}

TEST(CMap, IteratesInInsertionOrder)
{
    CMap<DWORD, DWORD, int, int> map;
    map.InitHashTable(257);
    const DWORD keys[] = {900, 3, 77, 1 << 20, 5, 64};
    for (int i = 0; i < 6; ++i)
        map[keys[i]] = i;
    map.SetAt(3, 42); // an existing key keeps its place
    EXPECT_EQ(map.GetCount(), 6);
    // The entry with value 2 goes away, and the second call finds nothing and returns false.
    // Adding 77 again gives it a new place at the end instead of its old one.
    EXPECT_TRUE(map.RemoveKey(77));
    EXPECT_FALSE(map.RemoveKey(77));
    map[77] = 7; // added again: now the last

    std::vector<std::pair<DWORD, int>> seen;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr)
    {
        DWORD k = 0;
        int v = 0;
        map.GetNextAssoc(pos, k, v);
        seen.emplace_back(k, v);
    }
    const std::vector<std::pair<DWORD, int>> want = {{900, 0}, {3, 42}, {1u << 20, 3},
                                                     {5, 4},   {64, 5}, {77, 7}};
    EXPECT_EQ(seen, want);

    int v = -1;
    EXPECT_TRUE(map.Lookup(5, v));
    EXPECT_EQ(v, 4);
    EXPECT_FALSE(map.Lookup(6, v));
    EXPECT_EQ(v, 4) << "a failed lookup leaves the value alone";
    EXPECT_EQ(map[12345], 0) << "operator[] adds a zero value";
    // The six entries plus 12345, which operator[] added; the failed Lookup of 6 added nothing.
    EXPECT_EQ(map.GetCount(), 7);
}

TEST(CMap, RemovingTheCurrentEntryWhileIterating)
{
    CMapStringToString map;
    for (const char* k : {"one", "two", "three", "four"})
        map[k] = CString(k) + "!";
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr)
    {
        CString k, v;
        // Moves pos to the following entry before the key is removed, so the removal below does
        // not touch the entry pos refers to. "one" and "two" go, "three" and "four" stay.
        map.GetNextAssoc(pos, k, v);
        if (k.GetLength() == 3)
            map.RemoveKey(k);
    }
    EXPECT_EQ(map.GetCount(), 2);
    CString value;
    EXPECT_TRUE(map.Lookup("three", value));
    EXPECT_EQ(value, "three!");
    map.RemoveAll();
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CMap, StringKeysCompareByContents)
{
    CMapStringToPtr map;
    // An array of its own, so its address differs from that of the literal used in the lookup;
    // only a comparison of the text can match them.
    char key[] = "Name";
    int x = 1;
    map.SetAt(key, &x);
    void* found = nullptr;
    EXPECT_TRUE(map.Lookup("Name", found)) << "a different pointer with the same text";
    EXPECT_EQ(found, &x);
    EXPECT_FALSE(map.Lookup("name", found)) << "keys are case-sensitive";

    CMap<CString, const CString&, int, int> counts;
    // The first use creates the entry with 0 and raises it to 1; the second finds it through a
    // different CString object with equal text.
    counts[CString("a")]++;
    counts[CString("a")]++;
    EXPECT_EQ(counts[CString("a")], 2);

    CItem one(1);
    CTypedPtrMap<CMapStringToOb, CString, CItem*> typed;
    typed["x"] = &one;
    CItem* item = nullptr;
    EXPECT_TRUE(typed.Lookup("x", item));
    EXPECT_EQ(item, &one);
    POSITION pos = typed.GetStartPosition();
    CString k;
    typed.GetNextAssoc(pos, k, item);
    EXPECT_EQ(k, "x");
    EXPECT_EQ(item->value, 1);

    CTypedPtrMap<CMapPtrToPtr, CItem*, CItem*> links;
    links.SetAt(&one, &one);
    pos = links.GetStartPosition();
    CItem* from = nullptr;
    CItem* to = nullptr;
    links.GetNextAssoc(pos, from, to);
    EXPECT_EQ(from, &one);
    EXPECT_EQ(to, &one);

    CMapWordToPtr words;
    words[7] = &x;
    CMapPtrToWord back;
    back[&x] = 7;
    EXPECT_EQ(back[&x], 7);
}

// Running out of memory while a key is added leaves the map as it was: no entry
// that iteration shows but lookups miss, and no duplicate when the key is set again.
TEST(CMap, AFailedInsertLeavesNoHalfEntry)
{
    CMap<FragileKey, const FragileKey&, int, int> map;
    map.SetAt(1, 10);
    g_failKeyMoves = true;
    // The 2 becomes a temporary FragileKey, and the exception comes when the map moves its own
    // copy of the key.
    EXPECT_THROW(map.SetAt(2, 20), std::bad_alloc);
    g_failKeyMoves = false;
    EXPECT_EQ(map.GetCount(), 1);
    // Uses 21 instead of 20, so a value left over from the failed attempt would show up in the
    // comparison below.
    map.SetAt(2, 21);

    std::vector<std::pair<int, int>> seen;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr)
    {
        FragileKey k;
        int v = 0;
        map.GetNextAssoc(pos, k, v);
        seen.emplace_back(k.v, v);
    }
    const std::vector<std::pair<int, int>> want = {{1, 10}, {2, 21}};
    EXPECT_EQ(seen, want);
}
