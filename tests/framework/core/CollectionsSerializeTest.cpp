/*
 * Pins down the bytes that collections write to an archive and checks that reading them restores
 * the same contents. A test hands a lambda to StoreCollection, which runs it against an in-memory
 * file and returns the bytes; LoadCollection or CollectionLoadCause runs a similar lambda over
 * given bytes. Serialize does both directions, following the archive's mode. The later tests feed
 * in short, oversized or unknown input and expect a particular exception, and g_failElements makes
 * element construction fail on demand.
 */
#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/Collections.h"

#include <functional>
#include <new>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A small serializable object for the object collections.
class CCollItem : public CObject
{
    DECLARE_SERIAL(CCollItem)
public:
    // Loading creates the object with this constructor before Serialize fills in the value, so the
    // class must keep one without arguments.
    CCollItem() = default;
    explicit CCollItem(WORD v) : value(v) {}
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
    WORD value = 0;
};
// The 1 is the schema number, which appears as the bytes 01 00 in kItemClass; changing it changes
// the expected records.
IMPLEMENT_SERIAL(CCollItem, CObject, 1)

namespace
{

using Bytes = std::vector<BYTE>;

// Runs the writer against an empty memory file and copies out what it wrote. The copy is made
// before the file, which owns the buffer, goes out of scope.
Bytes StoreCollection(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    // Closing flushes the archive's own buffer into the file; before that the file may lack the
    // last bytes.
    ar.Close();
    const BYTE* p = file.GetBufferPtr();
    return Bytes(p, p + file.GetLength());
}

// Takes the bytes by value because the memory file works directly on a writable buffer. The
// caller's bytes stay as they were, and the buffer outlives both the file and the archive.
void LoadCollection(Bytes bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The class record of CCollItem: new-class tag, schema 1, name length 9, name.
const Bytes kItemClass = {0xFF, 0xFF, 0x01, 0x00, 0x09, 0x00, 'C', 'C', 'o', 'l', 'l', 'I', 't', 'e', 'm'};

// Turns an archive exception into its cause code and returns -1 if loading succeeds. Exceptions of
// other types pass through to the test.
int CollectionLoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    try
    {
        LoadCollection(bytes, read);
    }
    catch (CArchiveException& e)
    {
        return e.m_cause;
    }
    return -1;
}

// An element whose making runs out of memory on demand.
bool g_failElements = false;
struct Fragile
{
    Fragile()
    {
        if (g_failElements)
            throw std::bad_alloc();
    }
    BYTE b = 0;
};

} // namespace

TEST(CollectionsSerialize, PlainArraysAndListsByteForByte)
{
    CStringArray strings;
    strings.Add("a");
    strings.Add("");
    strings.Add("xyz");
    // The count comes first as a 16-bit number, low byte first, then the strings with a length
    // byte in front: the empty one is a lone 00.
    EXPECT_EQ(StoreCollection([&](CArchive& ar) { strings.Serialize(ar); }),
              (Bytes{0x03, 0x00, 0x01, 'a', 0x00, 0x03, 'x', 'y', 'z'}));

    CDWordArray dwords;
    dwords.Add(1);
    dwords.Add(0xA0B0C0D0);
    EXPECT_EQ(StoreCollection([&](CArchive& ar) { dwords.Serialize(ar); }),
              (Bytes{0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0xD0, 0xC0, 0xB0, 0xA0}));

    CWordArray words;
    words.Add(0x1234);
    EXPECT_EQ(StoreCollection([&](CArchive& ar) { words.Serialize(ar); }), (Bytes{0x01, 0x00, 0x34, 0x12}));

    CStringList list;
    list.AddTail("b");
    list.AddHead("a");
    EXPECT_EQ(StoreCollection([&](CArchive& ar) { list.Serialize(ar); }), (Bytes{0x02, 0x00, 0x01, 'a', 0x01, 'b'}));

    CMapStringToString map;
    map["k2"] = "v";
    map["k1"] = "";
    EXPECT_EQ(StoreCollection([&](CArchive& ar) { map.Serialize(ar); }),
              (Bytes{0x02, 0x00, 0x02, 'k', '2', 0x01, 'v', 0x02, 'k', '1', 0x00}))
        << "entries in insertion order";
}

TEST(CollectionsSerialize, CountAboveSixteenBitsUsesTheEscape)
{
    // 0xFFFF is the smallest count that needs the escape, because the 16-bit value FFFF is itself
    // the marker. The header is that marker plus the count as 32 bits, FF FF 00 00, so 6 bytes
    // come before the 65535 elements.
    CByteArray bytes;
    bytes.SetSize(0xFFFF);
    bytes[0] = 7;
    bytes[0xFFFE] = 9;
    const Bytes stored = StoreCollection([&](CArchive& ar) { bytes.Serialize(ar); });
    ASSERT_EQ(stored.size(), 6u + 0xFFFF);
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 7), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 7}));
    EXPECT_EQ(stored.back(), 9);

    CByteArray back;
    back.Add(1); // loading replaces the contents
    LoadCollection(stored, [&](CArchive& ar) { back.Serialize(ar); });
    EXPECT_EQ(back.GetSize(), 0xFFFF);
    EXPECT_EQ(back[0], 7);
    EXPECT_EQ(back[0xFFFE], 9);
}

TEST(CollectionsSerialize, ObjectCollectionsShareReferences)
{
    CCollItem a(0x2A), b(5);
    CObArray array;
    array.Add(&a);
    array.Add(nullptr);
    array.Add(&a);
    const Bytes arrayBytes = StoreCollection([&](CArchive& ar) { array.Serialize(ar); });
    // Class index 1, object index 2: the third element refers back to the first.
    EXPECT_EQ(arrayBytes, Concat({{0x03, 0x00}, kItemClass, {0x2A, 0x00}, {0x00, 0x00}, {0x02, 0x00}}));

    CObList list;
    list.AddTail(&a);
    list.AddTail(&b);
    // The class takes index 1, a takes 2 and b takes 3. The second object therefore needs no class
    // record, just the tag 0x8001, stored as 01 80, and its value 05 00.
    EXPECT_EQ(StoreCollection([&](CArchive& ar) { list.Serialize(ar); }),
              Concat({{0x02, 0x00}, kItemClass, {0x2A, 0x00}, {0x01, 0x80, 0x05, 0x00}}))
        << "the second object refers to the class by 0x8000|1";

    CMapWordToOb byWord;
    byWord[9] = &b;
    byWord[3] = &b;
    // Key 9 is followed by the full record of b. Key 3 is followed only by 02 00, the index b
    // received the first time.
    EXPECT_EQ(StoreCollection([&](CArchive& ar) { byWord.Serialize(ar); }),
              Concat({{0x02, 0x00, 0x09, 0x00}, kItemClass, {0x05, 0x00}, {0x03, 0x00, 0x02, 0x00}}));

    CMapStringToOb byName;
    byName["n"] = &a;
    EXPECT_EQ(StoreCollection([&](CArchive& ar) { byName.Serialize(ar); }),
              Concat({{0x01, 0x00, 0x01, 'n'}, kItemClass, {0x2A, 0x00}}));

    // Read back: one object, referred to twice; write again gives the same bytes.
    CObArray loaded;
    LoadCollection(arrayBytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    ASSERT_EQ(loaded.GetSize(), 3);
    ASSERT_NE(loaded[0], nullptr);
    EXPECT_TRUE(loaded[0]->IsKindOf(RUNTIME_CLASS(CCollItem)));
    EXPECT_EQ(static_cast<CCollItem*>(loaded[0])->value, 0x2A);
    EXPECT_EQ(loaded[1], nullptr);
    EXPECT_EQ(loaded[2], loaded[0]);
    EXPECT_EQ(StoreCollection([&](CArchive& ar) { loaded.Serialize(ar); }), arrayBytes);
    // Elements 0 and 2 are the same object, so it is deleted once; a second delete through
    // loaded[2] would free it twice.
    delete loaded[0];

    CMapWordToOb wordsBack;
    LoadCollection(StoreCollection([&](CArchive& ar) { byWord.Serialize(ar); }), [&](CArchive& ar) { wordsBack.Serialize(ar); });
    CObject* nine = nullptr;
    CObject* three = nullptr;
    ASSERT_TRUE(wordsBack.Lookup(9, nine));
    ASSERT_TRUE(wordsBack.Lookup(3, three));
    EXPECT_EQ(nine, three);
    // Both keys lead to one object, so this single delete covers three as well.
    delete nine;
}

TEST(CollectionsSerialize, TemplatesRoundTrip)
{
    CArray<CString, const CString&> names;
    names.Add("one");
    // A length of 300 does not fit in one byte, so this string exercises the longer length form
    // next to the short one of "one".
    names.Add(CString('x', 300));
    CList<int, int> numbers;
    numbers.AddTail(-1);
    numbers.AddTail(70000);
    CMap<CString, const CString&, DWORD, DWORD> ids;
    ids[CString("z")] = 26;
    ids[CString("a")] = 1;
    const Bytes stored = StoreCollection(
        [&](CArchive& ar)
        {
            names.Serialize(ar);
            numbers.Serialize(ar);
            ids.Serialize(ar);
        });
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 6), (Bytes{0x02, 0x00, 0x03, 'o', 'n', 'e'}));

    CArray<CString, const CString&> names2;
    CList<int, int> numbers2;
    CMap<CString, const CString&, DWORD, DWORD> ids2;
    // The archive carries no names for the collections, so they must be read in the order they
    // were written.
    LoadCollection(stored,
         [&](CArchive& ar)
         {
             names2.Serialize(ar);
             numbers2.Serialize(ar);
             ids2.Serialize(ar);
         });
    ASSERT_EQ(names2.GetSize(), 2);
    EXPECT_EQ(names2[1], CString('x', 300));
    EXPECT_EQ(numbers2.GetTail(), 70000);
    EXPECT_EQ(numbers2.GetHead(), -1);
    POSITION pos = ids2.GetStartPosition();
    CString key;
    DWORD value = 0;
    // The first entry is "z" although "a" sorts before it: the insertion order survives the round
    // trip.
    ids2.GetNextAssoc(pos, key, value);
    EXPECT_EQ(key, "z");
    EXPECT_EQ(value, 26u);
}

TEST(CollectionsSerialize, BadInputRaisesTheRightError)
{
    // Two DWORDs announced, five bytes present.
    CDWordArray dwords;
    // The first DWORD is complete; the second has one of its four bytes, so reading it runs into
    // the end of the file.
    EXPECT_EQ(CollectionLoadCause({0x02, 0x00, 1, 0, 0, 0, 2}, [&](CArchive& ar) { dwords.Serialize(ar); }),
              CArchiveException::endOfFile);

    // Large elements: a count the file cannot hold is refused while reading,
    // never allocated in one piece.
    struct Big
    {
        BYTE bytes[4096];
    };
    CArray<Big, const Big&> bigs;
    Bytes big = {0x00, 0x10}; // 4096 elements of 4096 bytes announced
    // 5000 bytes hold one whole element of 4096 and 904 bytes of a second. The announced 4096
    // elements would take 16 MiB, and the size limit of 16 checked below shows that the array did
    // not grow to the announced count.
    big.resize(big.size() + 5000, 0xAB);
    EXPECT_EQ(CollectionLoadCause(big, [&](CArchive& ar) { bigs.Serialize(ar); }), CArchiveException::endOfFile);
    EXPECT_LE(bigs.GetSize(), 16);

    // A count larger than what is left.
    CStringList list;
    // After the escape the count reads 00 00 01 00, which is 65536, while a single string follows.
    // The exact cause is left open; what matters is that loading fails and the list ends up empty.
    const int cause =
        CollectionLoadCause({0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x01, 'a'}, [&](CArchive& ar) { list.Serialize(ar); });
    EXPECT_NE(cause, -1);
    EXPECT_TRUE(list.IsEmpty());

    // An unknown class in an object collection.
    CObArray objects;
    // One element: the new-class tag, schema 1, name length 3 and the name "Zzz", for which no
    // class is registered here.
    const Bytes unknown = {0x01, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'Z', 'z', 'z'};
    EXPECT_EQ(CollectionLoadCause(unknown, [&](CArchive& ar) { objects.Serialize(ar); }), CArchiveException::badClass);
}

TEST(CollectionsSerialize, PointerElementsAreNotStoredAsAddresses)
{
    // Collects the reported assertion so that it can be counted: the refusal must give exactly one
    // report as well as the exception.
    CAssertCapture capture;
    CCollItem a;
    CArray<CCollItem*, CCollItem*> pointers;
    pointers.Add(&a);
    int cause = -1;
    try
    {
        StoreCollection([&](CArchive& ar) { pointers.Serialize(ar); });
    }
    catch (CArchiveException& e)
    {
        cause = e.m_cause;
    }
    EXPECT_EQ(cause, CArchiveException::genericException);
    EXPECT_EQ(capture.Count(), 1u);
}

// Running out of memory while a collection loads is the platform's memory
// exception, which the callers' archive error handling catches, not a bare
// std::bad_alloc that passes them by.
TEST(CollectionsSerialize, RunningOutOfMemoryWhileLoadingIsAMemoryException)
{
    // A count of two and six more bytes. The map needs the most, two entries of a WORD key and a
    // one-byte value, which is exactly six, so none of the loads can fail for lack of data
    // instead.
    const Bytes twoElements = {0x02, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00};
    CArray<Fragile, const Fragile&> array;
    CList<Fragile, const Fragile&> list;
    CMap<WORD, WORD, Fragile, const Fragile&> map;
    const std::function<void(CArchive&)> loads[] = {
        [&](CArchive& ar) { array.Serialize(ar); },
        [&](CArchive& ar) { list.Serialize(ar); },
        [&](CArchive& ar) { map.Serialize(ar); },
    };
    for (const auto& load : loads)
    {
        // The flag is global, so it is raised just around the load and lowered again before the
        // next collection takes its turn.
        g_failElements = true;
        EXPECT_THROW(LoadCollection(twoElements, load), CMemoryException);
        g_failElements = false;
    }
}
