/*
 * Copies, reads and writes the attributes of a class symbol after the base class has handled its
 * own part in Transfer and Serialize. CopyFrom takes over a value only if Passes agrees to its
 * change code. The two stored forms differ: Transfer groups the colours before the fonts,
 * Serialize alternates them and puts a version number in front, so neither can read the other's
 * data.
 */
#include "quilma/kernel/CClassGraphicalInfo.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/ExchangeIO.h"

IMPLEMENT_SERIAL(CClassGraphicalInfo, CGraphicalInfo, VERSIONABLE_SCHEMA | 2)

CClassGraphicalInfo::CClassGraphicalInfo() = default;

LOGFONT* CClassGraphicalInfo::CopyFont(int index, LOGFONT* font)
{
    ASSERT(font != nullptr);
    if (font != nullptr)
        *font = m_fonts[index];
    return font;
}

void CClassGraphicalInfo::CopyFrom(CClassGraphicalInfo* source)
{
    ASSERT(source != nullptr);
    if (source == nullptr)
        return;
    for (int i = 0; i < 6; ++i)
    {
        if (Passes(source, 4 + i))
            m_flags[i] = source->m_flags[i];
    }
    if (Passes(source, 10))
        m_borderColor = source->m_borderColor;
    if (Passes(source, 11))
        m_fillColor = source->m_fillColor;
    // Each pair takes two codes, colour then font: the attributes at i = 2 use 16 and 17.
    for (int i = 0; i < 4; ++i)
    {
        if (Passes(source, 12 + 2 * i))
            m_colors[i] = source->m_colors[i];
        if (Passes(source, 13 + 2 * i))
            m_fonts[i] = source->m_fonts[i];
    }
    if (Passes(source, 33))
        m_methodParameters = source->m_methodParameters;
}

void CClassGraphicalInfo::Transfer(CFile* file, BOOL storing, DWORD version)
{
    CGraphicalInfo::Transfer(file, storing, version);
    // Twelve values in file order: six flags, border, fill, four colours. Reading and writing
    // share this list, so the two directions cannot drift apart. The casts need int and DWORD to
    // have the same size.
    DWORD* words[] = {reinterpret_cast<DWORD*>(&m_flags[0]), reinterpret_cast<DWORD*>(&m_flags[1]),
                      reinterpret_cast<DWORD*>(&m_flags[2]), reinterpret_cast<DWORD*>(&m_flags[3]),
                      reinterpret_cast<DWORD*>(&m_flags[4]), reinterpret_cast<DWORD*>(&m_flags[5]),
                      &m_borderColor,
                      &m_fillColor,
                      &m_colors[0],
                      &m_colors[1],
                      &m_colors[2],
                      &m_colors[3]};
    for (DWORD* word : words)
    {
        if (storing)
            ExchangeIO::WriteDword(file, *word);
        else
            *word = ExchangeIO::ReadDword(file);
    }
    for (LOGFONT& font : m_fonts)
    {
        if (storing)
            ExchangeIO::WriteFont(file, font);
        else
            font = ExchangeIO::ReadFont(file);
    }
    if (storing)
        ExchangeIO::WriteDword(file, DWORD(m_methodParameters));
    else
        m_methodParameters = int(ExchangeIO::ReadDword(file));
}

void CClassGraphicalInfo::Serialize(CArchive& ar)
{
    CGraphicalInfo::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(2);
        for (int flag : m_flags)
            ar << LONG(flag);
        ar << DWORD(m_borderColor) << DWORD(m_fillColor);
        for (int i = 0; i < 4; ++i)
        {
            ar << DWORD(m_colors[i]);
            WriteFont(ar, m_fonts[i]);
        }
        ar << LONG(m_methodParameters);
        return;
    }
    // This is the class's own number, written as 2 above, not the schema in IMPLEMENT_SERIAL; the
    // two have to be raised separately.
    const LONG version = ReadVersion(ar, 2);
    for (int& flag : m_flags)
    {
        LONG value = 0;
        ar >> value;
        flag = value;
    }
    DWORD color = 0;
    ar >> color;
    m_borderColor = color;
    ar >> color;
    m_fillColor = color;
    for (int i = 0; i < 4; ++i)
    {
        ar >> color;
        m_colors[i] = color;
        ReadFont(ar, m_fonts[i]);
    }
    // Set before the test because the object may already hold another value: a version 1 record
    // ends after the fonts and must still come out as shown.
    m_methodParameters = 1;
    if (version >= 2)
    {
        LONG value = 0;
        ar >> value;
        m_methodParameters = value;
    }
}
