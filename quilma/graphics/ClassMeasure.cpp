#include "quilma/graphics/ClassMeasure.h"

#include <algorithm>
#include <cstdint>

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
    const CSize base = m_dc.GetTextExtent(text);
    if (text.IsEmpty())
        return base;
    const int dpi = m_dc.GetDeviceCaps(LOGPIXELSY);
    const int inch = dpi > 0 ? dpi : 96;
    int width = int(base.cx);
    for (const DiagramZoomLevel& level : kDiagramZoomLevels)
    {
        const float percentage = level.percentage;
        // At 10% the text is a smear of one or two pixels: not worth the width.
        if (percentage < 25.0f)
            continue;
        // The font takes its size from the vertical scale alone: with x at one
        // to one the extent comes back in device pixels, unrounded.
        const int window = DiagramWindowExtent(percentage);
        m_dc.SetWindowExt(1, window);
        m_dc.SetViewportExt(1, inch);
        const int pixels = int(m_dc.GetTextExtent(text).cx);
        // Each end of the drawing rectangle rounds to the nearest pixel.
        const int needed = int((std::int64_t(pixels + 1) * window + inch - 1) / inch);
        width = std::max(width, needed);
    }
    m_dc.SetWindowExt(1, 1);
    m_dc.SetViewportExt(1, 1);
    return CSize(width, base.cy);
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
