// Archive bytes are compared with bytes written out by hand, never with what
// our own writer produced, so a fault shared by writer and reader shows.
#include "tests/framework/core/TrackedObjects.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"
#include "framework/core/StackLimit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <new>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

using Bytes = std::vector<BYTE>;

namespace {

// ---- allocation seam: the sanitizer runtime reports every allocation -------

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));

// Set only while LargestAllocationDuring runs its function, so allocations made by the test
// framework between measurements do not count.
std::atomic<bool> g_recording{false};
std::atomic<std::size_t> g_largestAllocation{0};

// Runs inside the allocator for each allocation, so it must not allocate itself. It touches
// nothing but the two atomics.
void OnMalloc(const volatile void*, std::size_t size)
{
    if (!g_recording.load(std::memory_order_relaxed))
        return;
    std::size_t seen = g_largestAllocation.load(std::memory_order_relaxed);
    // Raises the maximum without a lock. A failed exchange reloads seen, so the loop ends either
    // when size is stored or when another thread has already stored something at least as large.
    while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size))
    {
    }
}
void OnFree(const volatile void*) {}

bool AllocationSeamAvailable()
{
    // The hook function is a weak symbol: its address is null unless a sanitizer runtime is linked
    // in, so it has to be tested before the call. A result of 0 means the hooks were not
    // installed. The static keeps the installation to one attempt.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                  __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
    return installed;
}

// Largest single allocation made while fn runs.
std::size_t LargestAllocationDuring(const std::function<void()>& fn)
{
    // Cleared before recording starts, otherwise an earlier, larger measurement would be returned.
    g_largestAllocation = 0;
    g_recording = true;
    try {
        fn();
    } catch (...) {
        // Recording has to stop on this path too, or allocations after the failed call would still
        // be counted. The measurement is lost, so callers that need it catch exceptions inside fn.
        g_recording = false;
        throw;
    }
    g_recording = false;
    return g_largestAllocation;
}

// ---- classes stored in the tests ------------------------------------------

class CTestNode : public CObject
{
    DECLARE_SERIAL(CTestNode)
public:
    TRACK_HEAP_OBJECTS
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_value;
            // Storing the pointer runs Serialize on the target if it is new to the archive, so a
            // chain of nodes nests one level per node. The nesting tests below depend on this.
            ar << m_pOther;
        } else {
            ar >> m_value;
            // Must mirror the storing order, value first and pointer second, because the stream
            // carries no field names.
            ar >> m_pOther;
        }
    }
    LONG m_value = 0;
    CTestNode* m_pOther = nullptr; // not owned
};
IMPLEMENT_SERIAL(CTestNode, CObject, 1)

class CTestLeaf : public CObject
{
    // No Serialize override, so a leaf adds nothing to the stream after its tag. That lets the
    // index test store 0x7FFF of them at two bytes each after the first.
    DECLARE_SERIAL(CTestLeaf)
public:
    TRACK_HEAP_OBJECTS
};
IMPLEMENT_SERIAL(CTestLeaf, CObject, 1)

class CTestVersioned : public CObject
{
    DECLARE_SERIAL(CTestVersioned)
public:
    TRACK_HEAP_OBJECTS
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_a << m_b;
            return;
        }
        // Asked twice on purpose: the first call yields the stored schema, the second shows that
        // the value has been used up and is now UINT(-1).
        m_schemaFirst = ar.GetObjectSchema();
        m_schemaSecond = ar.GetObjectSchema();
        ar >> m_a;
        // m_b is part of the record only from schema 3 on. Reading it from an older record would
        // swallow the tag of whatever follows, so it keeps its 0 instead.
        if (m_schemaFirst >= 3)
            ar >> m_b;
    }
    LONG m_a = 0;
    LONG m_b = 0;
    UINT m_schemaFirst = 0;
    UINT m_schemaSecond = 0;
};
// The flag makes the archive hand older schemas to Serialize. Without it a differing schema is
// refused, as the badSchema case with CTestNode shows.
IMPLEMENT_SERIAL(CTestVersioned, CObject, VERSIONABLE_SCHEMA | 3)

// Creation always runs out of memory.
class CTestNoMemory : public CObject
{
    DECLARE_SERIAL(CTestNoMemory)
public:
    // Throws before any constructor runs, so a failed creation leaves no object to clean up.
    static void* operator new(std::size_t) { throw std::bad_alloc(); }
    static void operator delete(void* p) { ::operator delete(p); }
};
IMPLEMENT_SERIAL(CTestNoMemory, CObject, 1)

class CNotSerial : public CObject
{
    // Only DECLARE_DYNAMIC: the class has runtime type information but cannot be created from an
    // archive, which gives the badClass cases something to refuse.
    DECLARE_DYNAMIC(CNotSerial)
};
IMPLEMENT_DYNAMIC(CNotSerial, CObject)

// ---- byte helpers ------------------------------------------------------------

Bytes B(std::initializer_list<int> values)
{
    Bytes bytes;
    // The cast keeps the low eight bits, so callers can pass plain int expressions.
    for (int v : values)
        bytes.push_back(BYTE(v));
    return bytes;
}

// Stops at the first NUL and leaves the terminator out. Data with embedded zeros has to go through
// B().
Bytes Text(const char* text)
{
    return Bytes(text, text + std::strlen(text));
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The hand-written new-class record: tag, schema, name length, name.
Bytes NewClass(WORD schema, const char* name)
{
    const std::size_t n = std::strlen(name);
    // Both 16-bit fields go low byte first. NewClass(1, "CTestNode") gives FF FF, 01 00, 09 00 and
    // then the nine letters, 15 bytes in all.
    return Cat({B({0xFF, 0xFF, schema & 0xFF, schema >> 8, int(n & 0xFF), int(n >> 8)}), Text(name)});
}

Bytes Store(const std::function<void(CArchive&)>& write, int nBufSize = 4096)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, nBufSize);
    write(ar);
    // Close flushes the archive's buffer. Copying the file's bytes before it would miss whatever
    // had not yet been written out.
    ar.Close();
    return Bytes(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

// Reads from a copy of the bytes and checks that reading used all of them.
void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read, bool expectAllRead = true)
{
    // CMemFile takes a writable pointer and works on this memory directly, so copy is declared
    // first and outlives both the file and the archive.
    Bytes copy = bytes;
    CMemFile file(copy.data(), UINT(copy.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
    if (expectAllRead) {
        EXPECT_TRUE(ar.IsBufferEmpty());
    }
}

// The cause of the CArchiveException that reading raises, or -1 for none.
int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    // -1 is kept when nothing is raised, so a read that wrongly succeeds cannot match an expected
    // cause. Exceptions of other types pass through and fail the test.
    int cause = -1;
    try {
        // Input that breaks off in the middle may leave bytes unread, so the check for complete
        // reading is turned off.
        Load(bytes, read, false);
    } catch (const CArchiveException& e) {
        cause = e.m_cause;
    }
    // Objects made before the exception were never returned to the test. They are released here so
    // that TearDown does not report them.
    FreeLive();
    return cause;
}

class ArchiveTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Checked before freeing, so a leak is charged to the test that caused it, and then freed
        // so the next test starts with none.
        EXPECT_TRUE(Live().empty()) << Live().size() << " test objects left";
        FreeLive();
    }
};

} // namespace

// ---- values ------------------------------------------------------------------

TEST_F(ArchiveTest, ValuesAreLittleEndian)
{
    struct Case
    {
        const char* what;
        std::function<void(CArchive&)> write;
        Bytes expected;
    };
    // Expected bytes are the values' low-to-high order: 1.0f is 0x3F800000, giving 00 00 80 3F,
    // and -2.0 has C0 as its highest byte and zeros below. The C string is a length byte and its
    // characters, without a NUL.
    const Case cases[] = {
        {"BYTE", [](CArchive& ar) { ar << BYTE(0xAB); }, B({0xAB})},
        {"WORD", [](CArchive& ar) { ar << WORD(0x1234); }, B({0x34, 0x12})},
        {"DWORD", [](CArchive& ar) { ar << DWORD(0x12345678); }, B({0x78, 0x56, 0x34, 0x12})},
        {"LONG", [](CArchive& ar) { ar << LONG(-2); }, B({0xFE, 0xFF, 0xFF, 0xFF})},
        {"int", [](CArchive& ar) { ar << int(0x01020304); }, B({4, 3, 2, 1})},
        {"short", [](CArchive& ar) { ar << short(-3); }, B({0xFD, 0xFF})},
        {"char", [](CArchive& ar) { ar << char('A'); }, B({0x41})},
        {"bool", [](CArchive& ar) { ar << true << false; }, B({1, 0})},
        {"float", [](CArchive& ar) { ar << 1.0f; }, B({0, 0, 0x80, 0x3F})},
        {"double", [](CArchive& ar) { ar << -2.0; }, B({0, 0, 0, 0, 0, 0, 0, 0xC0})},
        {"LONGLONG", [](CArchive& ar) { ar << LONGLONG(-2); }, B({0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"ULONGLONG", [](CArchive& ar) { ar << ULONGLONG(0x0102030405060708ULL); }, B({8, 7, 6, 5, 4, 3, 2, 1})},
        {"POINT", [](CArchive& ar) { ar << CPoint(1, -1); }, B({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"RECT", [](CArchive& ar) { ar << CRect(1, 2, 3, 4); }, B({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0})},
        {"C string", [](CArchive& ar) { ar << "ab"; }, B({2, 'a', 'b'})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Store(c.write), c.expected) << c.what;
}

TEST_F(ArchiveTest, ValuesReadBack)
{
    // 35 bytes without padding, so most values start at odd offsets: the WORD at 1, the DWORD at
    // 3, the LONG at 7, the ULONGLONG at 27. A reader that assumed alignment would go wrong here.
    const Bytes bytes = B({0xAB, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0x41, 1,
                           0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0xC0, 8, 7, 6, 5, 4, 3, 2, 1});
    Load(bytes, [](CArchive& ar) {
        BYTE by;
        WORD w;
        DWORD dw;
        LONG l;
        short s;
        char ch;
        bool b;
        float f;
        double d;
        ULONGLONG q;
        ar >> by >> w >> dw >> l >> s >> ch >> b >> f >> d >> q;
        EXPECT_EQ(by, 0xAB);
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(dw, 0x12345678u);
        EXPECT_EQ(l, -2);
        EXPECT_EQ(s, -3);
        EXPECT_EQ(ch, 'A');
        EXPECT_TRUE(b);
        EXPECT_EQ(f, 1.0f);
        EXPECT_EQ(d, -2.0);
        EXPECT_EQ(q, 0x0102030405060708ULL);
    });
}

// ---- strings and counts ------------------------------------------------------

TEST_F(ArchiveTest, StringLengthBoundaries)
{
    struct Case
    {
        int length;
        Bytes prefix;
    };
    // Lengths up to 254 take one byte. FF then announces a 16-bit length, up to 0xFFFD. 0xFFFE is
    // not available there because FF FE FF marks a wide-character string, so from 0xFFFE on the
    // form is FF FF FF and a 32-bit length.
    const Case cases[] = {
        {0, B({0x00})},
        {1, B({0x01})},
        {254, B({0xFE})},
        {255, B({0xFF, 0xFF, 0x00})},
        {0xFFFD, B({0xFF, 0xFD, 0xFF})},
        {0xFFFE, B({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
        {0xFFFF, B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
        {0x10000, B({0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        std::string body;
        for (int i = 0; i < c.length; ++i)
            body += char(i % 251); // every byte value but a few, NUL included
        // The length is passed explicitly because body starts with a NUL (i = 0), where a plain C
        // string would end.
        const CString text(body.data(), int(body.size()));
        const Bytes expected = Cat({c.prefix, Bytes(body.begin(), body.end())});
        EXPECT_EQ(Store([&](CArchive& ar) { ar << text; }), expected) << c.length;

        Load(expected, [&](CArchive& ar) {
            // Starts non-empty so that the length 0 case proves the old text is replaced.
            CString back("not empty");
            ar >> back;
            EXPECT_EQ(back.GetLength(), c.length);
            EXPECT_TRUE(back == text) << c.length;
        });
    }
}

TEST_F(ArchiveTest, StringsKeepTheirBytes)
{
    // Length 3, the bytes C3 A9 00, then length 0 for an empty string. Neither the non-ASCII bytes
    // nor the NUL may be converted or end the string early.
    const Bytes bytes = B({3, 0xC3, 0xA9, 0x00, 0});
    Load(bytes, [](CArchive& ar) {
        CString s, empty;
        ar >> s >> empty;
        EXPECT_EQ(s.str(), std::string("\xC3\xA9\0", 3));
        EXPECT_TRUE(empty.IsEmpty());
    });
}

TEST_F(ArchiveTest, ValuesAndStringsStraddlingTheBufferReadBack)
{
    // Values and strings of every length class, at every offset against the
    // read buffer's end: each lies wholly in the buffer for some sizes and
    // across its end for others.
    const int lengths[] = {0, 1, 2, 15, 16, 100, 126, 127, 128, 200, 254, 255, 256, 300};
    // A record takes 15 bytes plus length prefix and text, 116 for length 100. The varying sizes
    // move each field's offset from record to record and from round to round.
    auto write = [&](CArchive& ar) {
        for (int round = 0; round < 3; ++round) {
            for (const int length : lengths) {
                // BYTE(length) wraps, 256 to 0 and 300 to 44. The reading side compares with the
                // same cast.
                ar << BYTE(length) << WORD(0x1234 + length) << DWORD(0x89ABCDEFu - DWORD(length));
                ar << CString(std::string(std::size_t(length), char('a' + length % 26)));
                ar << ULONGLONG(0x0102030405060708ULL + ULONGLONG(length));
            }
        }
    };
    const Bytes bytes = Store(write);
    // The bytes are written once, and only the reading buffer changes. One byte more or less moves
    // the place where a refill cuts through the records.
    for (const int bufferSize : {128, 129, 130, 131, 133, 4096}) {
        Bytes copy = bytes;
        CMemFile file(copy.data(), UINT(copy.size()));
        CArchive ar(&file, CArchive::load, bufferSize);
        for (int round = 0; round < 3; ++round) {
            for (const int length : lengths) {
                BYTE by = 0;
                WORD w = 0;
                DWORD dw = 0;
                CString text("left over");
                ULONGLONG q = 0;
                ar >> by >> w >> dw >> text >> q;
                EXPECT_EQ(by, BYTE(length)) << bufferSize << " " << length;
                EXPECT_EQ(w, WORD(0x1234 + length)) << bufferSize << " " << length;
                EXPECT_EQ(dw, 0x89ABCDEFu - DWORD(length)) << bufferSize << " " << length;
                EXPECT_EQ(text.str(), std::string(std::size_t(length), char('a' + length % 26)))
                    << bufferSize << " " << length;
                EXPECT_EQ(q, 0x0102030405060708ULL + ULONGLONG(length)) << bufferSize << " " << length;
            }
        }
        EXPECT_TRUE(ar.IsBufferEmpty()) << bufferSize;
    }
}

TEST_F(ArchiveTest, CountBoundaries)
{
    struct Case
    {
        DWORD count;
        Bytes expected;
    };
    // A count is one 16-bit word up to 0xFFFE. The word FFFF is the escape to a 32-bit count, so
    // 0xFFFF itself already needs it: FF FF, then FF FF 00 00.
    const Case cases[] = {
        {0, B({0x00, 0x00})},
        {1, B({0x01, 0x00})},
        {0xFFFE, B({0xFE, 0xFF})},
        {0xFFFF, B({0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
        {0x10000, B({0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.count); }), c.expected) << c.count;
        // A count is believed only when that many bytes could follow.
        const Bytes withElements = Cat({c.expected, Bytes(c.count, 0x55)});
        Load(withElements, [&](CArchive& ar) {
            EXPECT_EQ(ar.ReadCount(), c.count);
            // Reading the elements as well moves the archive to its end, which Load then checks.
            Bytes elements(c.count);
            EXPECT_EQ(ar.Read(elements.data(), c.count), c.count);
        });
    }
}

// ---- objects -----------------------------------------------------------------

TEST_F(ArchiveTest, ObjectStreamTags)
{
    // The two nodes form a cycle. Storing ends only because a has its index before its Serialize
    // runs, so b can refer back to it while a is still being written.
    CTestNode a, b;
    a.m_value = 0x11;
    b.m_value = 0x22;
    a.m_pOther = &b;
    b.m_pOther = &a;

    // Classes and objects share one numbering that starts at 1, with 0 for null. The top bit of a
    // tag marks a class: 0x8001 means a new object of class 1, while 0x0001 would mean object 1.
    const Bytes expected = Cat({
        NewClass(1, "CTestNode"),   // class index 1, then a is object 2
        B({0x11, 0, 0, 0}),         // a.m_value
        B({0x01, 0x80}),            // a.m_pOther = b: known class 1, b is object 3
        B({0x22, 0, 0, 0}),         // b.m_value
        B({0x02, 0x00}),            // b.m_pOther: back to object 2
        B({0x03, 0x00}),            // b again
        B({0x00, 0x00}),            // null
    });
    EXPECT_EQ(Store([&](CArchive& ar) { ar << &a << &b << static_cast<CObject*>(nullptr); }), expected);

    Load(expected, [](CArchive& ar) {
        CTestNode* pA = nullptr;
        CTestNode* pB = nullptr;
        // pNull starts out pointing at a real object, so the test can tell a null that was read
        // from a variable that was left alone.
        CTestLeaf sentinel;
        CObject* pNull = &sentinel;
        ar >> pA >> pB >> pNull;
        ASSERT_NE(pA, nullptr);
        ASSERT_NE(pB, nullptr);
        EXPECT_EQ(pA->m_value, 0x11);
        EXPECT_EQ(pB->m_value, 0x22);
        // Holds only if reading registers an object before running its Serialize. Otherwise b's
        // reference to object 2 could not be resolved while a is still loading.
        EXPECT_EQ(pA->m_pOther, pB);
        EXPECT_EQ(pB->m_pOther, pA);
        EXPECT_EQ(pNull, nullptr);
        delete pA;
        delete pB;
    });
}

TEST_F(ArchiveTest, LargeIndicesUseTheEscape)
{
    // 0x7FFF leaves take the indices 2 .. 0x8000 (the class is 1).
    constexpr int nLeaves = 0x7FFF;
    // leaves[i] gets index i + 2, so leaves[0x7FFC] is 0x7FFE, leaves[0x7FFD] is 0x7FFF and the
    // last leaf is 0x8000.
    std::vector<CTestLeaf*> leaves;
    for (int i = 0; i < nLeaves; ++i)
        leaves.push_back(new CTestLeaf);
    CTestNode node1, node2;

    Bytes expected = NewClass(1, "CTestLeaf");
    // Starts at 1 because the first leaf is covered by the new-class record. The others are plain
    // references to class 1.
    for (int i = 1; i < nLeaves; ++i)
        expected.insert(expected.end(), {0x01, 0x80});
    // An index of 0x7FFF or more is written as the word 0x7FFF and a 32-bit index. For a class the
    // top bit of those 32 bits is set, so class 0x8001 becomes 0x80008001, bytes 01 80 00 80.
    expected = Cat({
        expected,
        NewClass(1, "CTestNode"),           // class index 0x8001; node1 is 0x8002
        B({0, 0, 0, 0, 0, 0}),              // node1: value 0, null
        B({0xFF, 0x7F, 0x01, 0x80, 0x00, 0x80}), // class 0x8001 through the escape; node2 is 0x8003
        B({0, 0, 0, 0, 0, 0}),              // node2: value 0, null
        B({0xFE, 0x7F}),                    // object 0x7FFE: the last plain index
        B({0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00}), // object 0x7FFF already needs the escape
        B({0xFF, 0x7F, 0x03, 0x80, 0x00, 0x00}), // node2
    });

    const Bytes written = Store([&](CArchive& ar) {
        for (CTestLeaf* p : leaves)
            ar << p;
        ar << &node1 << &node2;
        ar << leaves[0x7FFC] << leaves[0x7FFD] << &node2;
    });
    EXPECT_TRUE(written == expected);

    Load(expected, [](CArchive& ar) {
        std::vector<CObject*> read;
        // The leaves come first and the two nodes after them, so node2 lands in read[nLeaves + 1].
        // The nullptr argument accepts an object of whatever class.
        for (int i = 0; i < nLeaves + 2; ++i)
            read.push_back(ar.ReadObject(nullptr));
        // These reads must return the earlier pointers, not new objects: the tags are references
        // by index.
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CTestLeaf)), read[0x7FFC]);
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CTestLeaf)), read[0x7FFD]);
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(CTestNode)), read[nLeaves + 1]);
        EXPECT_TRUE(read[nLeaves + 1]->IsKindOf(RUNTIME_CLASS(CTestNode)));
    });
    // Frees both the leaves made for storing and the objects made by loading.
    FreeLive();
}

TEST_F(ArchiveTest, SchemaIsHandedOutOncePerObject)
{
    // Two objects stored with schema 2 (the class now writes 3), the second
    // through a class reference: both see schema 2, once.
    const Bytes bytes = Cat({NewClass(2, "CTestVersioned"), B({5, 0, 0, 0}), B({0x01, 0x80}), B({6, 0, 0, 0})});
    Load(bytes, [](CArchive& ar) {
        for (LONG expected : {5, 6}) {
            CTestVersioned* p = nullptr;
            ar >> p;
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->m_schemaFirst, 2u);
            EXPECT_EQ(p->m_schemaSecond, UINT(-1));
            EXPECT_EQ(p->m_a, expected);
            delete p;
        }
        // After the last object is done, no schema is left over for code outside a Serialize.
        EXPECT_EQ(ar.GetObjectSchema(), UINT(-1));
    });
    // The current schema is stored without the versionable flag.
    CTestVersioned v;
    v.m_a = 7;
    v.m_b = 8;
    EXPECT_EQ(Store([&](CArchive& ar) { ar << &v; }),
              Cat({NewClass(3, "CTestVersioned"), B({7, 0, 0, 0, 8, 0, 0, 0})}));
}

TEST_F(ArchiveTest, ClassRecords)
{
    // Records of classes without objects. The second mention of CTestNode shrinks to a reference
    // to class 1, and CTestLeaf becomes class 2.
    const Bytes expected = Cat({NewClass(1, "CTestNode"), B({0x01, 0x80}), NewClass(1, "CTestLeaf")});
    EXPECT_EQ(Store([](CArchive& ar) {
                  ar.WriteClass(RUNTIME_CLASS(CTestNode));
                  // On a storing archive this writes the same record as WriteClass.
                  ar.SerializeClass(RUNTIME_CLASS(CTestNode));
                  ar.WriteClass(RUNTIME_CLASS(CTestLeaf));
              }),
              expected);
    Load(expected, [](CArchive& ar) {
        UINT schema = 0;
        // The requested class may be a base: CObject is asked for and CTestNode is returned. With
        // pSchema given, the schema goes to the caller.
        EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(CObject), &schema), RUNTIME_CLASS(CTestNode));
        EXPECT_EQ(schema, 1u);
        EXPECT_EQ(ar.ReadClass(), RUNTIME_CLASS(CTestNode));
        EXPECT_EQ(ar.GetObjectSchema(), 1u); // without pSchema it becomes the object schema
        EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(CTestLeaf)), RUNTIME_CLASS(CTestLeaf));
    });
}

TEST_F(ArchiveTest, GraphWrittenReadAndWrittenAgainGivesTheSameBytes)
{
    std::vector<CTestNode*> nodes;
    for (int i = 0; i < 6; ++i) {
        nodes.push_back(new CTestNode);
        nodes.back()->m_value = i * 1000 - 2500;
    }
    for (int i = 0; i < 6; ++i)
        nodes[i]->m_pOther = i % 3 == 2 ? nullptr : nodes[(i * 4 + 1) % 6];
    CTestVersioned versioned;
    versioned.m_a = 1;
    versioned.m_b = 2;

    auto write = [](CArchive& ar, const std::vector<CObject*>& objects) {
        ar << CString("graph") << WORD(objects.size());
        for (CObject* p : objects)
            ar << p;
    };
    std::vector<CObject*> original(nodes.begin(), nodes.end());
    original.push_back(&versioned);
    // The first node is listed again, so the stream ends in a reference instead of a second copy.
    original.push_back(nodes[0]);
    // Written through a 128-byte buffer, while the second pass uses the default 4096, so the
    // comparison also covers flushing at different places.
    const Bytes first = Store([&](CArchive& ar) { write(ar, original); }, 128);

    std::vector<CObject*> read;
    Load(first, [&](CArchive& ar) {
        CString title;
        WORD n = 0;
        ar >> title >> n;
        EXPECT_EQ(title, "graph");
        for (WORD i = 0; i < n; ++i)
            read.push_back(ar.ReadObject(RUNTIME_CLASS(CObject)));
    });
    // Must stop the test here if it fails, because front() and back() on an empty vector are
    // undefined.
    ASSERT_EQ(read.size(), original.size());
    EXPECT_EQ(read.back(), read.front()); // the shared object is one object again
    // Indices are given in the order objects are first met. Equal bytes therefore mean that
    // values, sharing and order all survived the reading.
    const Bytes second = Store([&](CArchive& ar) { write(ar, read); });
    EXPECT_EQ(first, second);
    FreeLive();
}

// ---- damaged and hostile input -------------------------------------------------

TEST_F(ArchiveTest, DamagedInputRaisesTheRightCause)
{
    auto readNode = [](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(CTestNode)); };
    // Two reads: the first takes the intact node at the front, the second meets the damaged tag.
    auto readAny = [](CArchive& ar) {
        ar.ReadObject(nullptr);
        ar.ReadObject(nullptr);
    };
    auto readLeafThenNode = [](CArchive& ar) {
        ar.ReadObject(nullptr);
        ar.ReadObject(RUNTIME_CLASS(CTestNode));
    };
    auto readString = [](CArchive& ar) {
        CString s;
        ar >> s;
    };
    auto readCount = [](CArchive& ar) { ar.ReadCount(); };
    // A complete node, value 1 and null pointer. It makes the class index 1 and the object index
    // 2, which the reference cases below build on.
    const Bytes node = Cat({NewClass(1, "CTestNode"), B({1, 0, 0, 0, 0, 0})});
    const Bytes leaf = NewClass(1, "CTestLeaf");

    struct Case
    {
        const char* what;
        Bytes bytes;
        std::function<void(CArchive&)> read;
        int cause;
    };
    // With class 1 and object 2 known, 0x0005 and 0x8005 lie past the end, 0x0001 names a class
    // where an object is due, and 0x8002 names an object where a class is due. The escaped case
    // asks for object 0x00010000. Counts and lengths claim more than the few bytes behind them.
    const Case cases[] = {
        {"unknown class", Cat({NewClass(1, "CNoSuchClass"), B({0, 0, 0, 0, 0, 0})}), readNode,
         CArchiveException::badClass},
        {"class not derived from the expected one", leaf, readNode, CArchiveException::badClass},
        {"reference to an object of another class", Cat({leaf, B({0x02, 0x00})}), readLeafThenNode,
         CArchiveException::badClass},
        {"class that is not serializable", Cat({NewClass(0xFFFF, "CNotSerial")}), readNode,
         CArchiveException::badClass},
        {"class name longer than any class", Cat({B({0xFF, 0xFF, 1, 0, 0x00, 0x10}), Bytes(0x1000, 'A')}),
         readNode, CArchiveException::badClass},
        {"schema of a class that is not versionable", Cat({NewClass(2, "CTestNode"), B({1, 0, 0, 0, 0, 0})}),
         readNode, CArchiveException::badSchema},
        {"reference past the objects read", Cat({node, B({0x05, 0x00})}), readAny, CArchiveException::badIndex},
        {"object reference to a class", Cat({node, B({0x01, 0x00})}), readAny, CArchiveException::badIndex},
        {"class reference past the classes", Cat({node, B({0x05, 0x80})}), readAny, CArchiveException::badIndex},
        {"class reference to an object", Cat({node, B({0x02, 0x80})}), readAny, CArchiveException::badIndex},
        {"class reference to index 0", Cat({node, B({0x00, 0x80})}), readAny, CArchiveException::badIndex},
        {"escaped reference past the objects", Cat({node, B({0xFF, 0x7F, 0, 0, 1, 0})}), readAny,
         CArchiveException::badIndex},
        {"empty input", Bytes(), readNode, CArchiveException::endOfFile},
        {"16-bit count beyond the input", B({0xFE, 0xFF, 1, 2, 3}), readCount, CArchiveException::endOfFile},
        {"32-bit count beyond the input", B({0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 1, 2, 3}), readCount,
         CArchiveException::endOfFile},
        {"string beyond the input", B({0xFE, 'a', 'b'}), readString, CArchiveException::endOfFile},
        {"wide-character string", B({0xFF, 0xFE, 0xFF, 1, 'a', 0}), readString,
         CArchiveException::genericException},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadCause(c.bytes, c.read), c.cause) << c.what;
}

// An archive over a file names that file in every message; one over memory
// has no name to give.
TEST_F(ArchiveTest, MessagesNameTheArchivesFile)
{
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char folder[] = "/tmp/qlm-archive-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/cut.der";
    {
        CFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        // Two bytes, while the LONG read below needs four.
        out.Write("\x01\x02", 2);
    }
    CFile in(path.c_str(), CFile::modeRead);
    CString message;
    try {
        // Declared inside the try block, so the archive is gone before in is closed.
        CArchive ar(&in, CArchive::load);
        // The archive took the name from the file when it was constructed; the test has not set
        // it.
        EXPECT_EQ(ar.m_strFileName, CString(path.c_str()));
        LONG value = 0;
        ar >> value;
    } catch (const CArchiveException& e) {
        message = e.GetErrorMessage();
    }
    // If nothing was raised, message is still empty and this fails.
    EXPECT_EQ(message, CString(("Unexpected end of file while reading " + path + ".").c_str()));
    in.Close();
    ::unlink(path.c_str());
    ::rmdir(folder);
}

TEST_F(ArchiveTest, EveryTruncationIsEndOfFile)
{
    CTestNode a, b;
    a.m_pOther = &b;
    const Bytes whole = Store([&](CArchive& ar) { ar << &a << CString("tail text") << &b; });
    // The whole stream is 39 bytes, so the cuts run from 0 to 38. It ends in the two-byte
    // reference to b, which means even the last cut leaves half a tag.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const Bytes cut(whole.begin(), whole.begin() + std::ptrdiff_t(n));
        EXPECT_EQ(LoadCause(cut,
                            [](CArchive& ar) {
                                CString s;
                                // The reads follow the order of writing, so a cut at a later
                                // position gets through more of them before it fails.
                                ar.ReadObject(RUNTIME_CLASS(CTestNode));
                                ar >> s;
                                ar.ReadObject(RUNTIME_CLASS(CTestNode));
                            }),
                  CArchiveException::endOfFile)
            << n;
    }
}

TEST_F(ArchiveTest, ClaimedSizesBeyondTheInputAllocateNothing)
{
    if (!AllocationSeamAvailable())
        GTEST_SKIP() << "needs the sanitizer's allocation hooks";
    // The seam sees allocations at all.
    EXPECT_GE(LargestAllocationDuring([] { std::string s(100000, 'x'); }), 100000u);
    struct Case
    {
        const char* what;
        Bytes bytes;
        bool isCount;
    };
    // The strings claim 0x7FFFFFF0 and 0x4000000000000000 bytes with one byte present, and the
    // count claims 0x7FFFFFF0 elements with one byte left. Each must be refused before memory is
    // reserved for it.
    const Case cases[] = {
        {"string, 32-bit length", B({0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 'a'}), false},
        {"string, 64-bit length", B({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0x40, 'a'}),
         false},
        {"count, 32-bit", B({0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 0}), true},
    };
    for (const Case& c : cases) {
        Bytes copy = c.bytes;
        CMemFile file(copy.data(), UINT(copy.size()));
        // Made before recording starts, so the archive's own buffer is not measured against the
        // 4096 limit below.
        CArchive ar(&file, CArchive::load);
        int cause = -1;
        const std::size_t largest = LargestAllocationDuring([&] {
            // Caught inside the measured function, because an exception leaving it would discard
            // the measurement.
            try {
                if (c.isCount) {
                    ar.ReadCount();
                } else {
                    CString s;
                    ar >> s;
                }
            } catch (const CArchiveException& e) {
                cause = e.m_cause;
            }
        });
        EXPECT_EQ(cause, CArchiveException::endOfFile) << c.what;
        EXPECT_LT(largest, 4096u) << c.what;
    }
}

TEST_F(ArchiveTest, InputOfUnknownLengthIsReadInBoundedPieces)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const Bytes claim = B({0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'});
    // Ten bytes fit in an empty pipe, so writing before anyone reads does not block. The write end
    // is closed afterwards, otherwise the reader would wait for more instead of reaching the end.
    ASSERT_EQ(::write(fds[1], claim.data(), claim.size()), ssize_t(claim.size()));
    ::close(fds[1]);

    CFile pipe(fds[0]);
    CArchive ar(&pipe, CArchive::load);
    // A pipe has no length, and -1 stands for that. The claimed size cannot be checked beforehand
    // here, so the string has to grow as data arrives.
    EXPECT_EQ(ar.GetBytesLeft(), -1);
    int cause = -1;
    const std::size_t largest = LargestAllocationDuring([&] {
        try {
            CString s;
            ar >> s;
        } catch (const CArchiveException& e) {
            cause = e.m_cause;
        }
    });
    EXPECT_EQ(cause, CArchiveException::endOfFile);
    if (AllocationSeamAvailable()) {
        // The claim is 0x7FFFFFF0 bytes, close to 2 GiB. Staying under 1 MiB shows it was not
        // reserved in one go. Without the hooks only the cause is checked.
        EXPECT_LT(largest, 1u << 20);
    }
    // Close puts the file back where reading stopped, which a pipe cannot do. Abort lets go of the
    // file instead.
    ar.Abort();
    ::close(fds[0]);
}

TEST_F(ArchiveTest, NestingOfObjectsIsBounded)
{
    // A chain of n nodes, each written inside the one before: the first with
    // its class, the others with a class reference, the last pointing nowhere.
    auto chain = [](int n) {
        // chain(2) is the class record with value 1, then 01 80 and value 1 for the inner node,
        // then the null 00 00. The loop adds n - 1 inner nodes.
        Bytes bytes = Cat({NewClass(1, "CTestNode"), B({1, 0, 0, 0})});
        for (int i = 1; i < n; ++i)
            bytes = Cat({bytes, B({0x01, 0x80, 1, 0, 0, 0})});
        return Cat({bytes, B({0, 0})});
    };
    Load(chain(1000), [](CArchive& ar) {
        EXPECT_NE(ar.ReadObject(RUNTIME_CLASS(CTestNode)), nullptr);
    });
    // The read returned only the outermost node, and nodes do not own what they point to, so the
    // rest of the chain is released here.
    FreeLive();
    // One level past the accepted 1000, which pins the bound from both sides.
    EXPECT_EQ(LoadCause(chain(1001), [](CArchive& ar) { ar.ReadObject(nullptr); }),
              CArchiveException::genericException);
}

TEST_F(ArchiveTest, WritingNestsNoDeeperThanReadingMay)
{
    // What the bound would refuse to read is not written: 1000 nested nodes
    // store, 1001 raise the archive's generic error.
    std::vector<CTestNode> nodes(1001);
    // Links each node to the next and leaves the last pointer null. Starting at nodes[1] therefore
    // nests 1000 deep, starting at nodes[0] 1001.
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i)
        nodes[i].m_pOther = &nodes[i + 1];
    auto storeChain = [&](std::size_t from) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        try {
            ar << &nodes[from];
            ar.Close();
            // The cast is needed because both returns must give the lambda the same type, and
            // m_cause is an int.
            return int(CArchiveException::none);
        } catch (const CArchiveException& e) {
            // Drops the half-written stream, so the archive's destructor has nothing left to
            // write.
            ar.Abort();
            return e.m_cause;
        }
    };
    EXPECT_EQ(storeChain(1), int(CArchiveException::none));
    EXPECT_EQ(storeChain(0), int(CArchiveException::genericException));
}

TEST_F(ArchiveTest, NoObjectIsReadOrWrittenBelowTheStackLimit)
{
    // A limit above the current frame leaves no room: no object is read or
    // written, and nothing is made; without the limit the same bytes load.
    CTestNode inner;
    CTestNode outer;
    outer.m_pOther = &inner;
    // outer with value 1, then a class reference for inner with value 2 and a null pointer.
    const Bytes chain = Cat({NewClass(1, "CTestNode"), B({1, 0, 0, 0, 0x01, 0x80, 2, 0, 0, 0, 0, 0})});
    // Anything called from here runs below this frame.
    const void* limit = static_cast<char*>(__builtin_frame_address(0)) + 1;
    // Returns the previous limit, and nullptr means none was set. The stack grows downward, so an
    // address just above this frame's lies above all frames called from it.
    EXPECT_EQ(AfxSetStackLimit(limit), nullptr);
    int cause = LoadCause(chain, [&](CArchive& ar) { ar.ReadObject(nullptr); });
    EXPECT_EQ(cause, CArchiveException::genericException);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    cause = CArchiveException::none;
    try {
        ar << &outer;
    } catch (const CArchiveException& e) {
        cause = e.m_cause;
    }
    ar.Abort();
    EXPECT_EQ(cause, CArchiveException::genericException);
    // Removes the limit again, or later tests could load and store no objects. The returned value
    // shows that the limit was still in force.
    EXPECT_EQ(AfxSetStackLimit(nullptr), limit);
    Load(chain, [](CArchive& ar) { EXPECT_NE(ar.ReadObject(nullptr), nullptr); });
    FreeLive();
}

TEST_F(ArchiveTest, OutOfMemoryWhileCreatingIsAMemoryException)
{
    Bytes bytes = NewClass(1, "CTestNoMemory");
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    // The class record itself is fine and creation fails with std::bad_alloc, which must reach the
    // caller as CMemoryException and not as an archive error.
    EXPECT_THROW(ar.ReadObject(nullptr), CMemoryException);
}

// ---- modes, text and buffering -------------------------------------------------

TEST_F(ArchiveTest, WrongDirectionRaises)
{
    // Shared by both archives. The inner block ends the storing one before the loading one is
    // opened on the same file.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        BYTE by = 0;
        try {
            ar >> by;
            // Reached only if nothing was raised. FAIL() records the failure and returns from the
            // test, so the catch below does not hide it.
            FAIL();
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
        }
        CNotSerial notSerial;
        try {
            // The direction is right here, but the class has no serial support, so the cause is
            // badClass.
            ar << &notSerial;
            FAIL();
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        }
    }
    CArchive ar(&file, CArchive::load);
    try {
        ar << BYTE(1);
        FAIL();
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
}

TEST_F(ArchiveTest, ClosedOrAbortedArchiveTakesNoMoreValues)
{
    // Whatever the buffer still has room for, a value or string after Close
    // or Abort raises instead of vanishing; the file keeps what was written
    // before.
    struct Case
    {
        const char* what;
        std::function<void(CArchive&)> write;
    };
    const CString shortText("short");
    const CString longText(std::string(300, 'y').c_str());
    // The empty string belongs here too: it would still store one length byte, so it must raise
    // like the others.
    const Case cases[] = {
        {"byte", [](CArchive& ar) { ar << BYTE(7); }},
        {"dword", [](CArchive& ar) { ar << DWORD(7); }},
        {"double", [](CArchive& ar) { ar << 1.5; }},
        {"empty string", [](CArchive& ar) { ar << CString(); }},
        {"short string", [&](CArchive& ar) { ar << shortText; }},
        {"long string", [&](CArchive& ar) { ar << longText; }},
    };
    for (const Case& c : cases) {
        for (const bool abort : {false, true}) {
            CMemFile file;
            CArchive ar(&file, CArchive::store);
            // Two bytes that are still in the buffer when the archive ends. Close writes them to
            // the file and Abort throws them away.
            ar << WORD(0x1234);
            if (abort)
                ar.Abort();
            else
                ar.Close();
            // Starts as none, so a value that is silently accepted shows up as a mismatch.
            int cause = CArchiveException::none;
            try {
                c.write(ar);
            } catch (const CArchiveException& e) {
                cause = e.m_cause;
            }
            EXPECT_EQ(cause, CArchiveException::genericException) << c.what << " " << abort;
            // 2 after Close and 0 after Abort, which also shows that the refused write added
            // nothing.
            EXPECT_EQ(file.GetLength(), abort ? 0u : 2u) << c.what << " " << abort;
        }
    }
}

TEST_F(ArchiveTest, ShortStringsAcrossTheBufferEndKeepTheirBytes)
{
    // With the smallest buffer (128 bytes), strings start just before, at and
    // after its end and are longer than what is left, exactly as long, or
    // longer than the whole buffer.
    const int pads[] = {0, 1, 100, 126, 127, 128};
    // 254 is the longest length with a one-byte prefix, so the single BYTE(length) in expected is
    // right for each entry.
    const int lengths[] = {0, 1, 27, 28, 126, 127, 128, 254};
    for (const int pad : pads) {
        for (const int length : lengths) {
            std::string body;
            for (int i = 0; i < length; ++i)
                body += char('a' + i % 26);
            Bytes expected(std::size_t(pad), 0xAA);
            expected.push_back(BYTE(length));
            expected.insert(expected.end(), body.begin(), body.end());
            // A value behind the string, so a wrong write position after it shows up as well.
            expected.insert(expected.end(), {0x34, 0x12});
            const Bytes written = Store(
                [&](CArchive& ar) {
                    for (int i = 0; i < pad; ++i)
                        ar << BYTE(0xAA);
                    ar << CString(body.c_str()) << WORD(0x1234);
                },
                128);
            EXPECT_EQ(written, expected) << pad << " " << length;
        }
    }
}

TEST_F(ArchiveTest, TextLinesAndRawBlocks)
{
    // Both \r\n and \n end a line, the blank line is kept as an empty string, and the last line
    // counts without a terminator. Only after it does ReadString return false.
    const Bytes bytes = Text("first\r\nsecond\n\nlast");
    Load(bytes, [](CArchive& ar) {
        CString line;
        std::vector<std::string> lines;
        while (ar.ReadString(line))
            lines.push_back(line.str());
        EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "", "last"}));
    });
    // WriteString adds neither a length nor a line end and converts none: text goes out as it is.
    EXPECT_EQ(Store([](CArchive& ar) { ar.WriteString("a\nb\r\n"); }), Text("a\nb\r\n"));

    Load(B({1, 2, 3}), [](CArchive& ar) {
        BYTE buffer[8] = {};
        EXPECT_EQ(ar.Read(buffer, 8), 3u); // fewer at the end, no error
        EXPECT_EQ(buffer[2], 3);
        EXPECT_EQ(ar.Read(buffer, 8), 0u);
    });
}

TEST_F(ArchiveTest, BufferSizeDoesNotChangeTheBytesAndCloseLeavesTheFileWhereReadingStopped)
{
    std::string big(10000, 'x');
    auto write = [&](CArchive& ar) {
        // Lengths run from 0 to 4753 (49 * 97). They pass the one-byte prefix at i = 3 with 291,
        // and they outgrow the 128-byte buffer but not the 65536-byte one.
        for (int i = 0; i < 50; ++i)
            ar << DWORD(i) << CString(big.substr(0, std::size_t(i * 97)).c_str());
    };
    EXPECT_EQ(Store(write, 128), Store(write, 65536));

    Bytes bytes = B({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    CMemFile file(bytes.data(), UINT(bytes.size()));
    {
        CArchive ar(&file, CArchive::load);
        WORD w = 0;
        ar >> w;
        ar.Close();
    }
    // The archive buffers ahead of what it hands out, so Close has to move the file back over the
    // unread bytes. Only the WORD was used, hence 2 and not 10.
    EXPECT_EQ(file.GetPosition(), 2u);
}

TEST_F(ArchiveTest, ArchiveOnADiskFile)
{
    char path[] = "/tmp/qlm-archive-XXXXXX";
    // Creates the file and fills in the name. The descriptor is closed at once because CFile opens
    // the file by its path.
    const int fd = ::mkstemp(path);
    ASSERT_GE(fd, 0);
    ::close(fd);
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        // A 256-byte buffer is smaller than the 1000-character string, so the data reaches the
        // disk in more than one step, and the reading side has to refill.
        CArchive ar(&file, CArchive::store, 256);
        CTestNode node;
        node.m_value = 42;
        ar << &node << CString(std::string(1000, 'q').c_str());
        // The archive goes first: its flush still needs the open file.
        ar.Close();
        file.Close();
    }
    {
        CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
        CArchive ar(&file, CArchive::load, 256);
        ar.m_strFileName = path;
        CTestNode* p = nullptr;
        CString s;
        ar >> p >> s;
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_value, 42);
        EXPECT_EQ(s.GetLength(), 1000);
        delete p;
        try {
            // All data has been used, so not even a length byte is left. The exception must carry
            // the archive's file name.
            ar >> s;
            FAIL();
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
            EXPECT_EQ(e.m_strFileName, path);
        }
    }
    ::unlink(path);
}
