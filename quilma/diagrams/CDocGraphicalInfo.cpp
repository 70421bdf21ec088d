/*
 * Holds the display settings common to diagram documents: fonts, colours, page size, margins and
 * orientation. The constructors set little beyond the tooltip flag, so ResetToDefaults or a load
 * has to supply the rest. Serialize writes and reads a versioned record whose fields have no tags,
 * so both branches must keep the same order.
 */
#include "quilma/diagrams/CDocGraphicalInfo.h"

#include "framework/core/CArchive.h"
#include "quilma/diagrams/DiagramArchive.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/kernel/CGraphicalInfo.h"

IMPLEMENT_SERIAL(CDocGraphicalInfo, CObjectWithProperties, VERSIONABLE_SCHEMA | 37)

namespace
{
// Written at the head of each record and used as the limit when reading; a field added to the
// record needs a higher number and a version test in the reading branch.
constexpr LONG kSettingsVersion = 3;
}

CDocGraphicalInfo::CDocGraphicalInfo()
{
    m_showTooltips = 1;
}

CDocGraphicalInfo::CDocGraphicalInfo(CGraficDoc* document) : m_document(document)
{
    m_showTooltips = 1;
}

void CDocGraphicalInfo::ResetToDefaults()
{
    m_headerFont = MakeRecordFont(-8);
    m_commentFont = MakeRecordFont(-10);
    m_commentTextColor = RGB(255, 0, 0);
    m_commentColor = RGB(255, 255, 0);
    m_raisedLook = 0;
    m_background = RGB(192, 192, 192);
    m_textBoxColor = RGB(0, 0, 0);
    m_textBoxFont = MakeRecordFont(-10);
    m_orientation = 1;
    m_reserved = RECT{420, 420, 390, 440};
    m_margins = RECT{0, 0, 0, 0};
    m_paperSize = 10;
    m_pageWidth = 8260;
    m_pageHeight = 11690;
    m_showTooltips = 1;
}

// A landscape page is the portrait page turned: the sheet's long side runs
// across, so the pages on screen, in the preview and on paper agree.
int CDocGraphicalInfo::GetPageWidth() const
{
    // Width and height change places in landscape, but the margins do not: left and right always
    // reduce the width. With the default page and no margins, portrait gives 8260 / 10 = 826 and
    // landscape 11690 / 10 = 1169.
    if (m_orientation == 2)
        return int((LONGLONG(m_pageHeight) - m_margins.left - m_margins.right) / 10);
    return int((LONGLONG(m_pageWidth) - m_margins.left - m_margins.right) / 10);
}

int CDocGraphicalInfo::GetPageHeight() const
{
    if (m_orientation == 2)
        return int((LONGLONG(m_pageWidth) - m_margins.top - m_margins.bottom) / 10);
    return int((LONGLONG(m_pageHeight) - m_margins.top - m_margins.bottom) / 10);
}

void CDocGraphicalInfo::Serialize(CArchive& ar)
{
    // One list serves both writing and reading, which fixes the order of the eight values.
    LONG* rects[] = {&m_reserved.left, &m_reserved.top, &m_reserved.right, &m_reserved.bottom,
                     &m_margins.left,  &m_margins.top,  &m_margins.right,  &m_margins.bottom};
    if (ar.IsStoring())
    {
        ar << kSettingsVersion;
        WriteDiagramFont(ar, m_commentFont);
        ar << DWORD(m_commentTextColor) << DWORD(m_commentColor);
        ar << GetRValue(m_background) << GetGValue(m_background) << GetBValue(m_background);
        for (LONG* value : rects)
            ar << *value;
        ar << m_pageWidth << m_pageHeight << m_orientation << m_raisedLook;
        ar << LONG(GraphicsOptions::GetGraphicAccessSpecificators());
        return;
    }
    LONG version = 0;
    ar >> version;
    CheckDiagramVersion(version, kSettingsVersion, "its display settings are of a newer version.");
    ReadDiagramFont(ar, m_commentFont);
    SerializeColor(ar, m_commentTextColor);
    SerializeColor(ar, m_commentColor);
    BYTE r = 0;
    BYTE g = 0;
    BYTE b = 0;
    // The background is stored as three single bytes, unlike the comment colours, which are stored
    // as whole values.
    ar >> r >> g >> b;
    m_background = RGB(r, g, b);
    for (LONG* value : rects)
        ar >> *value;
    ar >> m_pageWidth >> m_pageHeight >> m_orientation >> m_raisedLook;
    LONG flag = 1;
    // Records before version 3 end without this value. Reading it anyway would consume data that
    // follows the record, so the flag keeps 1.
    if (DWORD(version) >= DWORD(kSettingsVersion))
        ar >> flag;
    m_readAccessFlag = int(flag);
}
