// Any bytes as an archive of objects: reading either raises one of the
// platform's exceptions or gives objects that write to bytes which read and
// write again to the same bytes.
#include "tests/framework/core/TrackedObjects.h"
#include "framework/core/CArchive.h"
#include "framework/core/CFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

// Every object the fuzzer reads derives from this, and the reads ask for it:
// the framework's own serializable classes (its collections) are refused
// before they are made, as a program's reads refuse classes it does not ask
// for. They are not tracked, so one made from the bytes could not be freed
// after a failed read.
class CFuzzObject : public CObject
{
    DECLARE_DYNAMIC(CFuzzObject)
public:
    TRACK_HEAP_OBJECTS
};
IMPLEMENT_DYNAMIC(CFuzzObject, CObject)

class CFuzzNode : public CFuzzObject
{
    DECLARE_SERIAL(CFuzzNode)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_value << m_text << m_pOther;
            ar.WriteCount(m_words.size());
            for (WORD w : m_words)
                ar << w;
            return;
        }
        ar >> m_value >> m_text;
        m_pOther = ar.ReadObject(RUNTIME_CLASS(CFuzzObject));
        m_words.resize(ar.ReadCount());
        for (WORD& w : m_words)
            ar >> w;
    }
    LONG m_value = 0;
    CString m_text;
    CObject* m_pOther = nullptr; // not owned
    std::vector<WORD> m_words;
};
IMPLEMENT_SERIAL(CFuzzNode, CFuzzObject, 1)

class CFuzzVersioned : public CFuzzObject
{
    DECLARE_SERIAL(CFuzzVersioned)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_a << m_b;
            return;
        }
        const UINT schema = ar.GetObjectSchema();
        ar >> m_a;
        // Older versions lack the second field: written back, they gain it.
        if (schema >= 2)
            ar >> m_b;
    }
    double m_a = 0;
    float m_b = 0;
};
IMPLEMENT_SERIAL(CFuzzVersioned, CFuzzObject, VERSIONABLE_SCHEMA | 2)

std::vector<CObject*> ReadAll(std::vector<BYTE>& bytes)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load, 256);
    std::vector<CObject*> roots;
    while (roots.size() < 64 && !ar.IsBufferEmpty())
        roots.push_back(ar.ReadObject(RUNTIME_CLASS(CFuzzObject)));
    return roots;
}

std::vector<BYTE> WriteAll(const std::vector<CObject*>& roots)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, 256);
    for (CObject* p : roots)
        ar << p;
    ar.Close();
    return std::vector<BYTE>(file.GetBufferPtr(), file.GetBufferPtr() + file.GetLength());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<BYTE> input(data, data + size);
    std::vector<CObject*> roots;
    try {
        roots = ReadAll(input);
    } catch (const CException&) {
        FreeLive();
        return 0;
    }
    std::vector<BYTE> first = WriteAll(roots);
    FreeLive();
    std::vector<BYTE> second = WriteAll(ReadAll(first));
    FreeLive();
    if (first != second)
        std::abort();
    return 0;
}
