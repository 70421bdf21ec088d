/*
 * Gives drawing-attribute records their tracked memory and the building blocks of their archive
 * format. A block from new is claimed and registered by the constructor, and the destructor takes
 * the record off the reclaimer again. Serialize writes a version and the graphic object; a derived
 * record calls it first, then adds its own version and fields through ReadVersion, WriteFont and
 * ReadFont.
 */
#include "quilma/kernel/CGraphicalInfo.h"

#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/RuntimeClassTest.h"
#include "quilma/kernel/CObjectWithProperties.h"

#include <cstring>

IMPLEMENT_SERIAL(CGraphicalInfo, CObject, VERSIONABLE_SCHEMA | 1)

LOGFONT MakeRecordFont(LONG height)
{
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = 400;
    font.lfOutPrecision = 1;
    font.lfClipPrecision = 2;
    font.lfQuality = 1;
    font.lfPitchAndFamily = 0x1A;
    // Copies the five letters without a terminator; the zeroed structure supplies it.
    std::memcpy(font.lfFaceName, "Arial", 5);
    return font;
}

void* CGraphicalInfo::operator new(std::size_t size)
{
    return GarbageCollector::AllocateTracked(size);
}

void CGraphicalInfo::operator delete(void* p) noexcept
{
    GarbageCollector::FreeTracked(p);
}

CGraphicalInfo::CGraphicalInfo()
{
    const bool onHeap = GarbageCollector::ClaimTracked(this);
    GarbageCollector::GetInstance()->Register(this, onHeap ? GarbageCollector::kindObject
                                                           : GarbageCollector::kindReleased);
}

CGraphicalInfo::~CGraphicalInfo()
{
    m_graphicObject = nullptr;
    GarbageCollector::GetInstance()->Release(this);
}

void CGraphicalInfo::Transfer(CFile*, BOOL storing, DWORD)
{
    if (!storing)
        m_graphicObject = nullptr;
}

// The unsigned comparison refuses negative versions too: with 1 written, 0 and 1 pass, while 2 and
// -1 (0xFFFFFFFF) throw.
LONG CGraphicalInfo::ReadVersion(CArchive& ar, LONG written)
{
    LONG version = 0;
    ar >> version;
    if (static_cast<ULONG>(version) > static_cast<ULONG>(written))
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    return version;
}

void CGraphicalInfo::WriteFont(CArchive& ar, const LOGFONT& font)
{
    // The raw structure is the stored form, so the file depends on LOGFONT's size and layout.
    ar.Write(&font, sizeof(LOGFONT));
}

void CGraphicalInfo::ReadFont(CArchive& ar, LOGFONT& font)
{
    // Reads into a local first, so a short read throws with the record's font unchanged.
    LOGFONT read{};
    if (ar.Read(&read, sizeof(LOGFONT)) != sizeof(LOGFONT))
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    font = read;
}

void CGraphicalInfo::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    // The symbol classes come later: a graphic object is a CObject through its
    // first (and only) base chain, so the address is the same either way.
    if (ar.IsStoring())
    {
        ar << LONG(1);
        ar.WriteObject(reinterpret_cast<CObject*>(m_graphicObject));
        return;
    }
    RefuseNewerSchema(ar, this, ar.GetObjectSchema());
    ReadVersion(ar, 1);
    CObject* object = ar.ReadObject(nullptr);
    // A null reference is accepted. The class is tested before the cast, which checks nothing
    // itself.
    if (object != nullptr && !IsKindOfClassName(object, "CObiectGrafic"))
        throw CArchiveException(CArchiveException::badClass, ar.m_strFileName);
    m_graphicObject = reinterpret_cast<CObiectGrafic*>(object);
}
