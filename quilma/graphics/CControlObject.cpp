/*
 * Lays out and paints one control inside its parent dialog's rectangle, choosing frame, colours
 * and font height from the keyword. Place turns the stored rectangle, whose y grows downward from
 * the dialog's top, into m_bounds, where the larger y is the upper edge; normal drawing then reads
 * m_bounds only. The parent must therefore be placed first, and a change to its rectangle needs
 * another Place here. The archive gets the dialog-unit rectangle from this class, so the layout
 * can be derived again from it.
 */
#include "quilma/graphics/CControlObject.h"

#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/graphics/MockupFont.h"
#include "quilma/graphics/Coordinates.h"

IMPLEMENT_SERIAL(CControlObject, CVarf, VERSIONABLE_SCHEMA | 37)

namespace
{
constexpr COLORREF kGrey = 0xC0C0C0;
constexpr int kCaptionBar = 14;

// The keyword tests are exact and case-sensitive. A keyword that none of them matches is drawn as
// a white box with a black frame.
bool IsButton(const CString& keyword)
{
    return keyword == "PUSHBUTTON" || keyword == "DEFPUSHBUTTON";
}
bool IsStatic(const CString& keyword)
{
    return keyword == "LTEXT" || keyword == "RTEXT";
}
bool IsMarked(const CString& keyword)
{
    return keyword == "RADIO" || keyword == "CHECK";
}
} // namespace

CControlObject::CControlObject() : m_rect(0, 0, 10, 10) {}

CControlObject::CControlObject(const CString& identifier, const CString& keyword, const CRect& rect)
    : m_identifier(identifier), m_keyword(keyword), m_rect(rect)
{
}

void CControlObject::Serialize(CArchive& ar)
{
    CVarf::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_identifier << m_keyword;
        ar << LONG(m_rect.left) << LONG(m_rect.top) << LONG(m_rect.right) << LONG(m_rect.bottom);
        return;
    }
    LONG left = 0, top = 0, right = 0, bottom = 0;
    ar >> m_identifier >> m_keyword >> left >> top >> right >> bottom;
    // File values pass through ClampCoordinate before they are kept, because Place later adds and
    // subtracts them.
    m_rect = CRect(ClampCoordinate(left), ClampCoordinate(top), ClampCoordinate(right), ClampCoordinate(bottom));
}

void CControlObject::Place(int, int)
{
    CObiectGrafic* parent = GetParent();
    const CRect dialog = parent != nullptr ? parent->GetRect() : CRect(0, 0, 0, 0);
    // A combo box is laid out 13 units high whatever its stored bottom says, since that may
    // include the dropped list. With dialog.bottom 114 and a stored top of 10 it spans y 77 to 90;
    // another control stored from 10 to 24 spans 76 to 90. The 14 units of the caption bar are
    // taken off in both cases.
    if (m_keyword == "COMBOBOX")
        m_bounds = CRect(dialog.left + m_rect.left, dialog.bottom - m_rect.top - 27, dialog.left + m_rect.right,
                         dialog.bottom - m_rect.top - kCaptionBar);
    else
        m_bounds = CRect(dialog.left + m_rect.left, dialog.bottom - m_rect.bottom - kCaptionBar,
                         dialog.left + m_rect.right, dialog.bottom - m_rect.top - kCaptionBar);
    m_bounds.NormalizeRect();
    // The loop walks a copy, so a line that changes this node's list while updating its ends
    // cannot invalidate the iteration.
    const std::vector<CRelatieGrafica*> lines = GetLines();
    for (CRelatieGrafica* line : lines)
        line->UpdateEnds();
}

void CControlObject::DrawOutline(CDC* dc)
{
    dc->Rectangle(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
}

void CControlObject::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    // Drag feedback inverts the pixels, so drawing the same outline a second time erases it.
    // DrawOutline reads m_bounds, which is why the drag rectangle is swapped in for the call and
    // the real bounds are put back after it.
    if (!normal)
    {
        dc->SetROP2(R2_NOT);
        dc->SelectStockObject(NULL_BRUSH);
        const CRect bounds = m_bounds;
        m_bounds = m_dragRect;
        DrawOutline(dc);
        m_bounds = bounds;
        dc->SetROP2(R2_COPYPEN);
        dc->SelectStockObject(WHITE_BRUSH);
        return;
    }
    const COLORREF textColor = m_keyword == "CONTROL" ? RGB(255, 0, 0) : RGB(0, 0, 0);
    CBrush fill;
    if (!fill.CreateSolidBrush(IsButton(m_keyword) ? kGrey : RGB(255, 255, 255)))
        return;
    CGdiObject* oldBrush = dc->SelectObject(&fill);
    COLORREF penColor = RGB(0, 0, 0);
    // A static text with a caption gets a white pen, so its frame vanishes into the white fill; an
    // empty one keeps a grey frame to stay visible.
    if (IsStatic(m_keyword))
        penColor = m_name.IsEmpty() ? kGrey : RGB(255, 255, 255);
    CPen pen;
    CGdiObject* oldPen = pen.CreatePen(PS_SOLID, 0, penColor) ? dc->SelectObject(&pen) : nullptr;
    if (!IsMarked(m_keyword))
        DrawOutline(dc);
    LONG height = -8;
    if (IsStatic(m_keyword))
        height = -6;
    else if (IsMarked(m_keyword))
        height = -7;
    const LOGFONT logical = MockupFont(height, 200);
    CFont font;
    if (font.CreateFontIndirect(&logical))
    {
        CGdiObject* oldFont = dc->SelectObject(&font);
        CRect text = m_bounds;
        if (!IsStatic(m_keyword) && m_keyword != "CONTROL")
            text.DeflateRect(0, 2);
        if (IsMarked(m_keyword))
        {
            // The mark takes 7 units at the left edge, so the text starts 8 units in. Its upper
            // edge is set 4 above the centre line to sit level with the mark, which reaches 3
            // above and below.
            text.DeflateRect(8, 0);
            const int cy = m_bounds.CenterPoint().y;
            if (m_keyword == "RADIO")
                dc->Ellipse(m_bounds.left, cy - 3, m_bounds.left + 7, cy + 3);
            else
                dc->Rectangle(m_bounds.left, cy - 3, m_bounds.left + 7, cy + 3);
            text.bottom = cy + 4;
        }
        dc->SetBkMode(TRANSPARENT);
        const COLORREF oldText = dc->SetTextColor(textColor);
        // DrawText starts at the rectangle's top member, but here the upper edge is the larger y,
        // held in bottom. The two are exchanged for the call.
        CRect flipped(text.left, text.bottom, text.right, text.top);
        // A text longer than its control (a spin's window class) ends at the control's box.
        const int saved = dc->SaveDC();
        dc->IntersectClipRect(&m_bounds);
        // DT_NOCLIP only turns off DrawText's own clipping; the clip region set above still holds
        // the text inside the control. RestoreDC then removes that region, so the combo button and
        // later drawing are not cut by it.
        dc->DrawText(m_name, &flipped, (IsButton(m_keyword) ? DT_CENTER : DT_NOCLIP) | DT_NOPREFIX);
        dc->RestoreDC(saved);
        dc->SetTextColor(oldText);
        if (m_keyword == "COMBOBOX")
        {
            CBrush grey;
            CPen black;
            if (grey.CreateSolidBrush(kGrey) && black.CreatePen(PS_SOLID, 0, RGB(0, 0, 0)))
            {
                dc->SelectObject(&grey);
                dc->SelectObject(&black);
                // The drop-down button covers the rightmost 13 units. The arrow points down
                // because its third vertex, at bottom - 8, has the smallest y.
                dc->Rectangle(m_bounds.right - 13, m_bounds.bottom, m_bounds.right, m_bounds.top);
                dc->SelectStockObject(BLACK_BRUSH);
                const POINT arrow[3] = {{m_bounds.right - 10, m_bounds.bottom - 5},
                                        {m_bounds.right - 4, m_bounds.bottom - 5},
                                        {m_bounds.right - 7, m_bounds.bottom - 8}};
                dc->Polygon(arrow, 3);
            }
        }
        dc->SetBkMode(OPAQUE);
        if (oldFont != nullptr)
            dc->SelectObject(oldFont);
    }
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
}
