/*
 * Draws the actor symbol and computes the points of line heads. FitActorBounds sizes the bounds
 * from the text; DrawActorSymbol puts the figure at the upper edge of its bounds and the name in
 * the box that ActorTextBox leaves below. Since y grows upward, the upper edge of a normalised
 * rectangle is its bottom member.
 */
#include "quilma/graphics/UseCaseShapes.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/ClassMeasure.h"

#include <algorithm>

std::array<POINT, 4> UseCaseArrowHead(CPoint a, CPoint b, int along, int across)
{
    std::array<POINT, 4> head{};
    // Only an exactly vertical last segment gives a vertical head; a slanted one gets a horizontal
    // head. With a (100,50), b (40,50) and 5, 5 the points are (95,45), (100,50), (95,55),
    // (95,45).
    if (a.x == b.x)
    {
        const int y = b.y < a.y ? a.y - along : a.y + along;
        head[0] = {a.x - across, y};
        head[2] = {a.x + across, y};
    }
    else
    {
        const int x = b.x < a.x ? a.x - along : a.x + along;
        head[0] = {x, a.y - across};
        head[2] = {x, a.y + across};
    }
    head[1] = {a.x, a.y};
    head[3] = head[0];
    return head;
}

void DrawStickFigure(CDC* dc, int cx, int top)
{
    dc->Ellipse(cx - 5, top - 10, cx + 5, top);
    dc->MoveTo(cx, top - 10);
    dc->LineTo(cx, top - 20);
    dc->MoveTo(cx, top - 20);
    dc->LineTo(cx - 10, top - 40);
    dc->MoveTo(cx, top - 20);
    dc->LineTo(cx + 10, top - 40);
    dc->MoveTo(cx, top - 20);
    dc->LineTo(cx - 10, top - 10);
    dc->MoveTo(cx, top - 20);
    dc->LineTo(cx + 10, top - 10);
}

BOOL DrawCentredName(CDC* dc, const CString& text, const LOGFONT& font, COLORREF color, CRect box)
{
    const LOGFONT log = TerminatedFont(font);
    CFont made;
    if (!made.CreateFontIndirect(&log))
        return FALSE;
    CGdiObject* oldFont = dc->SelectObject(&made);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc->SetTextColor(color);
    dc->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc->SetTextColor(oldColor);
    dc->SetBkMode(oldMode);
    // The font must leave the DC before `made` is destroyed on return.
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    return TRUE;
}

CRect ActorTextBox(CRect bounds, int figureHeight)
{
    CRect box(bounds.left + 1, bounds.top + 1, bounds.right - 1, bounds.bottom - figureHeight - 1);
    box.NormalizeRect();
    // Top and bottom are swapped for the upward y: bounds (0,0,50,60) with height 40 give the box
    // (1,1,49,19), returned as (1,19,49,0).
    return CRect(box.left, box.bottom, box.right, box.top - 1);
}

BOOL FitActorBounds(CRect& bounds, int x, int y, const CString& text, const LOGFONT& font)
{
    ClassMeasure measure;
    if (!measure.SelectFont(font))
        return FALSE;
    const CSize extent = measure.Extent(text);
    const int h = int(extent.cy) + measure.ExternalLeading() + 40;
    const int w = std::max(int(extent.cx), 40);
    // Halving drops an odd unit: an extent of 61 by 16 without leading at (100,100) gives
    // (70,72,130,128) before inflating.
    bounds = CRect(x - w / 2, y - h / 2, x + w / 2, y + h / 2);
    bounds.NormalizeRect();
    bounds.InflateRect(2, 2);
    return TRUE;
}

void DrawActorSymbol(CDC* dc, BOOL normal, COLORREF fill, CRect bounds, CRect dragRect, const CString& text,
                     const LOGFONT& font, COLORREF textColor, int figureHeight)
{
    if (!normal)
    {
        // R2_NOT inverts the pixels, so drawing the same outline again erases it.
        dc->SetROP2(R2_NOT);
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(dragRect.left, dragRect.top, dragRect.right, dragRect.bottom);
        dc->SetROP2(R2_COPYPEN);
        if (oldBrush != nullptr)
            dc->SelectObject(oldBrush);
        return;
    }
    CBrush brush;
    if (!brush.CreateSolidBrush(fill))
        return;
    CGdiObject* oldBrush = dc->SelectObject(&brush);
    DrawStickFigure(dc, (bounds.left + bounds.right) / 2, bounds.bottom);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
    DrawCentredName(dc, text, font, textColor, ActorTextBox(bounds, figureHeight));
}
