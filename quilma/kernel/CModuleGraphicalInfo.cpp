/*
 * Copies, exchanges and archives the attributes of a module record. CopyFrom lets the source's
 * change code choose what is passed on, while Transfer and Serialize walk the same two tables of
 * field addresses, colours first and then fonts. Both run the base part first, which also settles
 * the graphic object on reading.
 */
#include "quilma/kernel/CModuleGraphicalInfo.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/ExchangeIO.h"

IMPLEMENT_SERIAL(CModuleGraphicalInfo, CGraphicalInfo, VERSIONABLE_SCHEMA | 1)

CModuleGraphicalInfo::CModuleGraphicalInfo() = default;

// Fills the caller's structure and hands the same pointer back; null comes back as null.
LOGFONT* CModuleGraphicalInfo::GetTextFont(LOGFONT* font)
{
    ASSERT(font != nullptr);
    if (font != nullptr)
        *font = m_textFont;
    return font;
}

LOGFONT* CModuleGraphicalInfo::GetStereotypeFont(LOGFONT* font)
{
    ASSERT(font != nullptr);
    if (font != nullptr)
        *font = m_stereotypeFont;
    return font;
}

// The code tested is the source's, not this record's. With source code 12 only the text colour is
// copied; with 0 all seven attributes are. The graphic object and this record's own code stay as
// they were.
void CModuleGraphicalInfo::CopyFrom(CModuleGraphicalInfo* source)
{
    ASSERT(source != nullptr);
    if (source == nullptr)
        return;
    if (Passes(source, 12))
        m_textColor = source->m_textColor;
    if (Passes(source, 13))
        m_textFont = source->m_textFont;
    if (Passes(source, 11))
        m_fillColor = source->m_fillColor;
    if (Passes(source, 10))
        m_borderColor = source->m_borderColor;
    if (Passes(source, 3))
        m_useColor = source->m_useColor;
    if (Passes(source, 2))
        m_stereotypeColor = source->m_stereotypeColor;
    if (Passes(source, 1))
        m_stereotypeFont = source->m_stereotypeFont;
}

void CModuleGraphicalInfo::Transfer(CFile* file, BOOL storing, DWORD version)
{
    CGraphicalInfo::Transfer(file, storing, version);
    // The table order is the file order for both directions and differs from the member order;
    // changing it would put old files' colours into the wrong fields.
    COLORREF* colors[] = {&m_borderColor, &m_fillColor, &m_useColor, &m_textColor, &m_stereotypeColor};
    LOGFONT* fonts[] = {&m_textFont, &m_stereotypeFont};
    for (COLORREF* color : colors)
    {
        if (storing)
            ExchangeIO::WriteDword(file, *color);
        else
            *color = ExchangeIO::ReadDword(file);
    }
    for (LOGFONT* font : fonts)
    {
        if (storing)
            ExchangeIO::WriteFont(file, *font);
        else
            *font = ExchangeIO::ReadFont(file);
    }
}

void CModuleGraphicalInfo::Serialize(CArchive& ar)
{
    CGraphicalInfo::Serialize(ar);
    COLORREF* colors[] = {&m_borderColor, &m_fillColor, &m_useColor, &m_textColor, &m_stereotypeColor};
    LOGFONT* fonts[] = {&m_textFont, &m_stereotypeFont};
    if (ar.IsStoring())
    {
        // This part has its own version after the base's, so either can be checked alone.
        ar << LONG(1);
        for (COLORREF* color : colors)
            ar << DWORD(*color);
        for (LOGFONT* font : fonts)
            WriteFont(ar, *font);
        return;
    }
    ReadVersion(ar, 1);
    for (COLORREF* color : colors)
    {
        // Read through a DWORD, the type each colour was written as.
        DWORD value = 0;
        ar >> value;
        *color = value;
    }
    for (LOGFONT* font : fonts)
        ReadFont(ar, *font);
}
