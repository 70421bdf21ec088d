/*
 * Holds the colour and font of a stereotype label and moves them through copying, the CFile
 * exchange and the CArchive. Both formats put the base part first, then the colour, then the font,
 * and reading has to keep that order.
 */
#include "quilma/kernel/CStereotypeGraphicalInfo.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/ExchangeIO.h"

IMPLEMENT_SERIAL(CStereotypeGraphicalInfo, CGraphicalInfo, VERSIONABLE_SCHEMA | 1)

CStereotypeGraphicalInfo::CStereotypeGraphicalInfo() = default;

// Fills the caller's structure and returns the same pointer, so a null argument comes back as
// null.
LOGFONT* CStereotypeGraphicalInfo::GetFont(LOGFONT* font)
{
    ASSERT(font != nullptr);
    if (font != nullptr)
        *font = m_font;
    return font;
}

void CStereotypeGraphicalInfo::CopyFrom(CStereotypeGraphicalInfo* source)
{
    ASSERT(source != nullptr);
    if (source == nullptr)
        return;
    m_color = source->m_color;
    m_font = source->m_font;
}

void CStereotypeGraphicalInfo::Transfer(CFile* file, BOOL storing, DWORD version)
{
    CGraphicalInfo::Transfer(file, storing, version);
    if (storing)
    {
        ExchangeIO::WriteDword(file, m_color);
        ExchangeIO::WriteFont(file, m_font);
        return;
    }
    m_color = ExchangeIO::ReadDword(file);
    m_font = ExchangeIO::ReadFont(file);
}

void CStereotypeGraphicalInfo::Serialize(CArchive& ar)
{
    CGraphicalInfo::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(1) << DWORD(m_color);
        WriteFont(ar, m_font);
        return;
    }
    // The version stands between the base part and the colour, so it is read before either field.
    ReadVersion(ar, 1);
    DWORD color = 0;
    ar >> color;
    m_color = color;
    ReadFont(ar, m_font);
}
