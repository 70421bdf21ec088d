#include "quilma/graphics/ClassMeasure.h"

ClassMeasure::ClassMeasure()
{
    m_dc.CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    m_oldMode = m_dc.SetMapMode(MM_ANISOTROPIC);
}

ClassMeasure::~ClassMeasure()
{
    if (m_selected && m_oldFont != nullptr)
        m_dc.SelectObject(m_oldFont);
    m_dc.SetMapMode(m_oldMode);
}

BOOL ClassMeasure::SelectFont(LOGFONT font)
{
    font = TerminatedFont(font);
    CFont made;
    if (!made.CreateFontIndirect(&font))
        return FALSE;
    if (m_selected && m_oldFont != nullptr)
        m_dc.SelectObject(m_oldFont);
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&font);
    CFont* old = m_dc.SelectObject(&m_font);
    if (!m_selected)
        m_oldFont = old;
    m_selected = true;
    return TRUE;
}

CSize ClassMeasure::Extent(const CString& text)
{
    return m_dc.GetTextExtent(text);
}

int ClassMeasure::ExternalLeading()
{
    TEXTMETRIC metrics{};
    m_dc.GetTextMetrics(&metrics);
    return metrics.tmExternalLeading;
}

int ClassMeasure::LineHeight(const CString& text)
{
    return int(Extent(text).cy) + ExternalLeading();
}

LOGFONT TerminatedFont(LOGFONT font)
{
    font.lfFaceName[sizeof(font.lfFaceName) - 1] = '\0';
    return font;
}
