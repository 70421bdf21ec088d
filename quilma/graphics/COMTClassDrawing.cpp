// How a class box paints itself from the geometry its layout left: fill and
// border, separators, stereotype line and icon, name, and the member lines
// with their access marks and stereotype tags.

#include "quilma/graphics/COMTClass.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/CDib.h"
#include "quilma/kernel/CStereotypeGraphicalInfo.h"
#include "quilma/kernel/Stereotype.h"
#include "quilma/resources/AccessBitmaps.h"

#include <algorithm>
#include <utility>

namespace
{
// A COLORREF keeps blue in its high byte and red in its low one, so the marks are blue and the
// tags red.
constexpr COLORREF kMarkColor = 0xFF0000;
constexpr COLORREF kTagColor = 0x0000FF;

// Text into a rectangle given with y upward: handed over with top and bottom
// exchanged, so it starts at the upper edge.
void DrawUpward(CDC* dc, const CString& text, CRect rect, UINT format)
{
    // Normalizing puts the smaller y in top, which is the lower edge here. A rectangle from 10 to
    // 40 is handed over with top 40 and bottom 10. The rectangle is a copy, so the caller's stays
    // as it was.
    rect.NormalizeRect();
    std::swap(rect.top, rect.bottom);
    dc->DrawText(text, &rect, format);
}
} // namespace

// Fills with whatever brush and raster mode the caller has selected; Draw uses this to get the
// dragged frame, the merged fill and the plain border from the same code.
void COMTClass::DrawOutline(CDC* dc)
{
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 1, COLORREF(GetClassInfo()->GetBorderColor())))
        return;
    CPen* old = dc->SelectObject(&pen);
    dc->Rectangle(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
    if (!IsNameOnly())
    {
        // The bounds' bottom is the upper edge, and the offsets count down from it: with bottom
        // -100 and an offset of 20 the separator lies at -120. One that would reach the lower edge
        // or pass it is left out.
        const int y1 = m_bounds.bottom - m_nameOffset;
        if (y1 > m_bounds.top)
        {
            dc->MoveTo(m_bounds.left, y1);
            dc->LineTo(m_bounds.right, y1);
        }
        const int y2 = m_bounds.bottom - m_attributesOffset;
        if (y2 > m_bounds.top)
        {
            dc->MoveTo(m_bounds.left, y2);
            dc->LineTo(m_bounds.right, y2);
        }
    }
    if (old != nullptr)
        dc->SelectObject(old);
    pen.DeleteObject();
}

void COMTClass::Draw(CDC* dc, BOOL normal)
{
    QLMProjectEntity* entity = GetEntity();
    RefreshReferenceInfo();
    Stereotype* stereotype = entity != nullptr ? entity->GetStereotype() : nullptr;
    // A height of 0 means that the last layout knew no stereotype, as in a box just loaded,
    // because the height is not stored. Without a new layout at the same centre the stereotype
    // line would have no room.
    if (stereotype != nullptr && m_stereotypeHeight == 0)
    {
        const CPoint centre = GetCenter();
        Place(centre.x, centre.y);
    }
    if (!m_visible)
        return;
    if (!normal)
    {
        // R2_NOT inverts the pixels, so drawing the same frame a second time removes it. The empty
        // brush keeps the interior from being inverted.
        dc->SetROP2(R2_NOT);
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        const CRect saved = m_bounds;
        // DrawOutline reads only m_bounds, so the drag rectangle takes its place for the call and
        // the real bounds must be put back.
        m_bounds = m_dragRect;
        DrawOutline(dc);
        m_bounds = saved;
        dc->SetROP2(R2_COPYPEN);
        if (oldBrush != nullptr)
            dc->SelectObject(oldBrush);
        return;
    }

    CClassGraphicalInfo* info = GetClassInfo();
    COLORREF fill = COLORREF(info->GetFillColor());
    // The merge mode below combines this colour with the background by OR. A fill equal to the
    // document's colour becomes 0 here and leaves the background as it is.
    if (GraphicsOptions::GetShowBack() && m_document != nullptr)
        fill ^= m_document->GetFillColor();
    CBrush brush;
    CPen pen;
    // Returning here needs no restoring, since nothing has been selected yet.
    if (!brush.CreateSolidBrush(fill) || !pen.CreatePen(PS_SOLID, 0, COLORREF(info->GetTextColor())))
        return;
    CGdiObject* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&pen);
    if (GraphicsOptions::GetShowBack())
    {
        CGdiObject* before = dc->SelectStockObject(NULL_PEN);
        // Two passes: the first merges the box with what lies under it, the second, without a
        // brush, puts the border on top in its own colour.
        dc->SetROP2(R2_MERGEPEN);
        DrawOutline(dc);
        dc->SetROP2(R2_COPYPEN);
        if (before != nullptr)
            dc->SelectObject(before);
        dc->SelectStockObject(NULL_BRUSH);
        DrawOutline(dc);
    }
    else
    {
        DrawOutline(dc);
    }

    dc->SetBkMode(TRANSPARENT);
    CFont labelFont;
    CFont nameFont;
    CFont* oldFont = nullptr;
    // Cleared when the stereotype has no label record or its font cannot be made; the name and the
    // members are then left out as well.
    bool fontsMade = true;
    int w = 0;
    if (stereotype != nullptr)
    {
        const CString text = "<< " + stereotype->GetName() + " >>";
        const BOOL icon = stereotype->GetIcon() != nullptr && stereotype->GetIcon()->GetHandle();
        // The icon's room is taken off both the stereotype and the name line, so they are centred
        // in what remains: between 0 and 200 the text runs from 1 to 183, without an icon to 199.
        w = icon ? 16 : 0;
        LOGFONT font{};
        CStereotypeGraphicalInfo* label = stereotype->GetLabelInfo();
        if (label != nullptr)
            label->GetFont(&font);
        font = TerminatedFont(font);
        if (label == nullptr || !labelFont.CreateFontIndirect(&font))
        {
            fontsMade = false;
        }
        else
        {
            CFont* before = dc->SelectObject(&labelFont);
            // Only the first font replaced is the caller's. The name's font may replace the
            // label's font, which must not be the one put back at the end.
            if (oldFont == nullptr)
                oldFont = before;
            dc->SetTextColor(COLORREF(label->GetColor()));
            CRect rect(m_bounds.left + 1, m_bounds.bottom - 1, m_bounds.right - w - 1,
                       m_bounds.bottom - m_stereotypeHeight - 1);
            rect.NormalizeRect();
            rect.top -= 1; // one further down once exchanged
            DrawUpward(dc, text, rect, DT_CENTER | DT_NOPREFIX);
            if (icon)
            {
                CRect iconRect(m_bounds.right - 17, m_bounds.bottom - 1, m_bounds.right - 1, m_bounds.bottom - 17);
                stereotype->GetIcon()->Draw(dc, &iconRect, nullptr);
            }
        }
    }
    if (fontsMade)
    {
        BOOL italic = FALSE;
        CString name = GetShownName(&italic);
        LOGFONT font{};
        info->GetTextFont(&font);
        // The class decides about italics, whatever the record's font says.
        font.lfItalic = italic ? 1 : 0;
        font = TerminatedFont(font);
        if (nameFont.CreateFontIndirect(&font))
        {
            CFont* before = dc->SelectObject(&nameFont);
            if (oldFont == nullptr)
                oldFont = before;
            dc->SetTextColor(COLORREF(info->GetTextColor()));
            QLMKERNELID compared = 0;
            const CString module = GetModuleText(&compared);
            // A reference to Account in module Bank reads "Bank::Account" on another module's
            // diagram. On Bank's own diagram, or without a document, the plain name is drawn and
            // no members follow.
            const bool qualified = !m_own && m_document != nullptr && m_document->GetDiagramEntity() != compared;
            if (qualified)
                name = module + "::" + name;
            // The name fills the strip between the stereotype's height and the first separator,
            // both counted from the upper edge.
            CRect rect(m_bounds.left + 1, m_bounds.bottom - m_stereotypeHeight - 1, m_bounds.right - w - 1,
                       m_bounds.bottom - m_nameOffset - 1);
            rect.NormalizeRect();
            rect.top -= 1;
            DrawUpward(dc, name, rect, DT_CENTER | DT_NOPREFIX);
            if (m_own || qualified)
                DrawMembers(dc);
        }
    }
    dc->SetBkMode(OPAQUE);
    dc->SetTextColor(0);
    // The fonts, brush and pen are local and are destroyed on return, so the caller's objects have
    // to be back in the context by then.
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
}

void COMTClass::DrawMembers(CDC* dc)
{
    DrawMemberList(dc, TRUE);
    DrawMemberList(dc, FALSE);
}

void COMTClass::DrawMemberList(CDC* dc, BOOL attributes)
{
    RefreshReferenceInfo();
    BOOL shown[3] = {FALSE, FALSE, FALSE};
    GetShownGroups(attributes, &shown[0], &shown[1], &shown[2]);
    CStringArray lists[3];
    // Fallback lines belong to no access group; they all go into the public list and are drawn
    // with its mark.
    if (GetEntity() != nullptr)
        GetGroupTexts(attributes, lists);
    else
        lists[0].Append(attributes ? m_fallbackAttributes : m_fallbackMethods);
    CClassGraphicalInfo* info = GetClassInfo();
    LOGFONT logFont{};
    COLORREF color = 0;
    if (attributes)
    {
        info->GetAttributesFont(&logFont);
        color = COLORREF(info->GetAttributesColor());
    }
    else
    {
        info->GetMethodsFont(&logFont);
        color = COLORREF(info->GetMethodsColor());
    }
    const bool empty = lists[0].GetSize() == 0 && lists[1].GetSize() == 0 && lists[2].GetSize() == 0;
    if (empty || (!shown[0] && !shown[1] && !shown[2]))
        return;
    logFont = TerminatedFont(logFont);
    CFont font;
    if (!font.CreateFontIndirect(&logFont))
        return;
    CFont* oldFont = dc->SelectObject(&font);
    // Each compartment starts at its own separator, so the two lists do not depend on the order in
    // which they are drawn.
    const int offset = attributes ? m_nameOffset : m_attributesOffset;
    // top is the upper start, bottom the box's lower edge.
    CRect r(m_bounds.left + 5, m_bounds.bottom - offset, m_bounds.right - 1, m_bounds.top);
    // These heights come from the last measurement in GetMembersExtent, so the lines fall where
    // the layout made room for them.
    const int lineHeight = attributes ? m_attributeLineHeight : m_methodLineHeight;
    static const UINT attributeBitmaps[3] = {IDB_ATTRIBUTE_PUBLIC, IDB_ATTRIBUTE_PROTECTED, IDB_ATTRIBUTE_PRIVATE};
    static const UINT methodBitmaps[3] = {IDB_METHOD_PUBLIC, IDB_METHOD_PROTECTED, IDB_METHOD_PRIVATE};
    static const char* const marks[3] = {"+", "#", "-"};
    const UINT* bitmaps = attributes ? attributeBitmaps : methodBitmaps;
    // The public group is always handed over (empty, it draws nothing).
    DrawMemberGroup(dc, color, bitmaps[0], marks[0], &r, lineHeight, &lists[0]);
    // The rectangle is shared by the groups: each call lowers its top by the lines drawn. From
    // -120, three public lines of height 14 leave it at -162, where the next group begins.
    for (int g = 1; g < 3; ++g)
        if (shown[g] && lists[g].GetSize() > 0)
            DrawMemberGroup(dc, color, bitmaps[g], marks[g], &r, lineHeight, &lists[g]);
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    font.DeleteObject();
}

// Draws one access group downward from rect's top and hands the lowered top back through the same
// rectangle. It relies on the member font and the transparent background already selected, and
// leaves its last text colour set.
void COMTClass::DrawMemberGroup(CDC* dc, COLORREF color, UINT bitmapId, CString mark, CRect* rect, int lineHeight,
                                CStringArray* lines)
{
    if (lines == nullptr || lines->GetSize() == 0 || rect == nullptr)
        return;
    const BOOL graphic = GraphicsOptions::GetGraphicAccessSpecificators();
    CBitmap bitmap;
    const BOOL loaded = graphic && bitmap.LoadBitmap(bitmapId);
    // Centres the mark, 10 high, in the line: a line of height 14 puts it 2 below the line's top.
    const int d = std::abs(10 - lineHeight) / 2;
    // The text keeps the same indent when the bitmap fails to load; only the mark is missing then.
    const int m = graphic ? 10 : int(dc->GetTextExtent("# ").cx);
    COLORREF fill = COLORREF(GetClassInfo()->GetFillColor());
    if (GraphicsOptions::GetShowBack() && m_document != nullptr)
        fill ^= m_document->GetFillColor();
    // A tag in the fill's colour would be invisible, so it takes the member colour instead.
    const COLORREF tagColor = fill == kTagColor ? color : kTagColor;
    const BOOL parameters = ShowsParameters();
    CRect& r = *rect;
    // With y upward the lines run out once top has come down to the box's lower edge: at -190 over
    // an edge of -200 one more line of height 14 is drawn, and -204 ends the loop.
    for (int i = 0; i < int(lines->GetSize()) && r.top > r.bottom; ++i)
    {
        CString line = parameters ? (*lines)[i] : AbbreviateParameters((*lines)[i]);
        if (graphic)
        {
            CRect iconRect(r.left, r.top - d, r.left + 10, r.top - d - 10);
            if (loaded)
                DrawTransparentBitmap(&bitmap, dc, &iconRect, 0xFFFFFF);
        }
        else
        {
            dc->SetTextColor(kMarkColor);
            CRect markRect(r.left + 3, r.bottom, r.right + 3, r.top);
            DrawUpward(dc, mark, markRect, DT_NOPREFIX);
        }
        CRect t(r.left + m + 3, r.bottom, r.right, r.top);
        // The tag and the rest are drawn separately for their two colours. In "<<get>> size()" the
        // tag is found at 0, its ">>" at 5, and the rest starts at character 7; a tag that is not
        // closed runs to the end of the line.
        const int open = line.Find("<<");
        if (open >= 0)
        {
            const int close = line.Find(">>", open);
            const int end = close >= 0 ? close + 2 : line.GetLength();
            const CString tag = line.Mid(open, end - open);
            dc->SetTextColor(tagColor);
            DrawUpward(dc, tag, t, DT_NOPREFIX);
            // The rest starts where the tag ends; t is made anew for each line, so the shift does
            // not carry over.
            t.left += int(dc->GetTextExtent(tag).cx);
            line = line.Mid(end);
        }
        dc->SetTextColor(color);
        DrawUpward(dc, line, t, DT_NOPREFIX);
        r.top -= lineHeight;
    }
    bitmap.DeleteObject();
}
