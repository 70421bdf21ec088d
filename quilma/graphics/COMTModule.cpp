/*
 * Lays out and draws a module symbol from its name, its stereotype and the diagram style. Draw
 * first calls Place around the present centre, so the bounds and the caption height that the
 * painting reads are fresh; Place adds room for the icon and the tab. Logical y grows upward, so
 * the upper edge of the symbol is m_bounds.bottom. The drawing attributes pass through
 * GetModuleInfo, which replaces attributes of another kind before they are cast.
 */
#include "quilma/graphics/COMTModule.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/kernel/QLMProjectEntity.h"
#include "quilma/kernel/CDib.h"
#include "quilma/kernel/CModuleGraphicalInfo.h"
#include "quilma/kernel/CStereotypeGraphicalInfo.h"
#include "quilma/kernel/Stereotype.h"

#include <algorithm>
#include <utility>

IMPLEMENT_SERIAL(COMTModule, CNod, VERSIONABLE_SCHEMA | 37)

namespace
{
constexpr int kIcon = 16;

// Place and Draw both ask this, so the width reserved for the icon and the space taken from the
// text agree.
BOOL HasIcon(Stereotype* stereotype)
{
    return stereotype != nullptr && stereotype->GetIcon() != nullptr && stereotype->GetIcon()->GetHandle();
}

CString CaptionOf(Stereotype* stereotype)
{
    return "<< " + stereotype->GetName() + " >>";
}

// Text into a rectangle given with y upward, from its upper edge.
void DrawModuleTextUpward(CDC* dc, const CString& text, CRect rect)
{
    // After normalizing, top holds the smaller y; the swap gives DrawText the larger one as its
    // top, and the lines run down from the upper edge.
    rect.NormalizeRect();
    std::swap(rect.top, rect.bottom);
    dc->DrawText(text, &rect, DT_CENTER | DT_NOCLIP | DT_NOPREFIX);
}
} // namespace

COMTModule::COMTModule()
{
    if (m_graphicalInfo == nullptr)
        SetGraphicalInfo(new CModuleGraphicalInfo);
}

COMTModule::COMTModule(BOOL composed) : COMTModule()
{
    m_composed = composed ? TRUE : FALSE;
}

// The read order mirrors the written one. GetModuleInfo runs last, so a record loaded with other
// attributes has module attributes before the first drawing.
void COMTModule::Serialize(CArchive& ar)
{
    CNod::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(m_composed ? 1 : 0);
        return;
    }
    LONG composed = 0;
    ar >> composed;
    m_composed = composed != 0;
    GetModuleInfo();
}

CModuleGraphicalInfo* COMTModule::GetModuleInfo()
{
    if (m_graphicalInfo == nullptr || !m_graphicalInfo->IsKindOf(RUNTIME_CLASS(CModuleGraphicalInfo)))
        SetGraphicalInfo(new CModuleGraphicalInfo);
    return static_cast<CModuleGraphicalInfo*>(m_graphicalInfo);
}

CString COMTModule::GetShownName()
{
    QLMProjectEntity* entity = GetEntity();
    return entity != nullptr ? entity->GetName() : m_name;
}

// The width is the padded name or the caption, whichever is wider, plus the icon. With a name 60
// wide and 16 high, no stereotype and the double-border style, w is 70 and half is 8; the bounds
// run from x - 38 to x + 38 and from y - 15 to y + 15. If a font cannot be selected, the method
// ends early and the bounds stay as CNod::Place left them.
void COMTModule::Place(int x, int y)
{
    CNod::Place(x, y);
    CString name = GetShownName();
    // An empty name is measured as one letter so that the box keeps the height of a line.
    if (name.IsEmpty())
        name = "a";
    QLMProjectEntity* entity = GetEntity();
    Stereotype* stereotype = entity != nullptr ? entity->GetStereotype() : nullptr;
    ClassMeasure measure;
    int stereotypeHeight = 0;
    int sw = 0;
    if (stereotype != nullptr)
    {
        LOGFONT labelFont{};
        if (stereotype->GetLabelInfo() == nullptr || stereotype->GetLabelInfo()->GetFont(&labelFont) == nullptr ||
            !measure.SelectFont(labelFont))
            return;
        const CSize extent = measure.Extent(CaptionOf(stereotype));
        stereotypeHeight = int(extent.cy) + measure.ExternalLeading() + 1;
        sw = int(extent.cx);
    }
    m_stereotypeHeight = WORD(stereotypeHeight);

    LOGFONT font{};
    GetModuleInfo()->GetTextFont(&font);
    if (!measure.SelectFont(font))
        return;
    const CSize extent = measure.Extent(name);
    int w = int(extent.cx);
    int h = int(extent.cy) + measure.ExternalLeading();
    w = w > 49 ? w + 10 : 50;
    w = std::max(w, sw);
    if (HasIcon(stereotype))
        w += kIcon;
    if (GraphicsOptions::GetDiagramsStyle() == 1)
        h += kTabHeight;
    const int half = (stereotypeHeight + h) / 2;
    CRect bounds(x - w / 2 - 1, y - half - 5, x + w / 2 + 1, y + half + 5);
    bounds.NormalizeRect();
    bounds.InflateRect(2, 2);
    m_bounds = bounds;
}

void COMTModule::DrawShape(CDC* dc)
{
    const CRect& b = m_bounds;
    switch (GraphicsOptions::GetDiagramsStyle())
    {
    case 0:
        dc->Rectangle(b.left, b.top, b.right, b.bottom);
        dc->Rectangle(b.left + 3, b.top + 3, b.right - 3, b.bottom - 3);
        break;
    case 1:
    {
        // y grows upward: the upper edge is the bounds' bottom.
        const int top = b.bottom;
        // The tab takes the left third: bounds from 0 to 60 put its right end at 20.
        const int tab = b.left + b.Width() / 3;
        const POINT folder[6] = {{b.left, top},
                                 {b.left, b.top},
                                 {b.right, b.top},
                                 {b.right, top - kTabHeight},
                                 {tab, top - kTabHeight},
                                 {tab, top}};
        dc->Polygon(folder, 6);
        dc->MoveTo(b.left, top - kTabHeight);
        dc->LineTo(tab, top - kTabHeight);
        break;
    }
    default:
        ASSERT(FALSE); // no such diagram style
        break;
    }
}

int COMTModule::HitTestPart(int x, int y)
{
    // All four edges count as inside, unlike with CRect::PtInRect; bounds from 0 to 76 accept x
    // from 5 to 71.
    CRect inner = m_bounds;
    inner.NormalizeRect();
    inner.DeflateRect(5, 5);
    return x >= inner.left && x <= inner.right && y >= inner.top && y <= inner.bottom ? 1 : 0;
}

void COMTModule::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    if (!normal)
    {
        // R2_NOT inverts the pixels, so drawing the same outline twice erases it. The DC is left
        // with R2_COPYPEN and the white brush, not with what was set before.
        dc->SetROP2(R2_NOT);
        dc->SelectStockObject(NULL_BRUSH);
        DrawOutlineAt(dc, m_dragRect);
        dc->SetROP2(R2_COPYPEN);
        dc->SelectStockObject(WHITE_BRUSH);
        return;
    }
    CModuleGraphicalInfo* info = GetModuleInfo();
    CBrush brush;
    if (!brush.CreateSolidBrush(COLORREF(info->GetFillColor())))
        return;
    CGdiObject* oldBrush = dc->SelectObject(&brush);
    const CPoint centre = GetCenter();
    Place(centre.x, centre.y);

    CPen pen;
    CPen* oldPen = nullptr;
    if (pen.CreatePen(m_composed ? PS_DOT : PS_SOLID, 0, COLORREF(info->GetBorderColor())))
        oldPen = dc->SelectObject(&pen);
    DrawShape(dc);

    QLMProjectEntity* entity = GetEntity();
    Stereotype* stereotype = entity != nullptr ? entity->GetStereotype() : nullptr;
    const int iconWidth = HasIcon(stereotype) ? kIcon : 0;
    CRect area = m_bounds;
    area.DeflateRect(2, 2);
    // Text starts 6 units below the upper edge, or 13 in the folder style, where the tab lies
    // above it.
    area.bottom -= 4;
    if (GraphicsOptions::GetDiagramsStyle() == 1)
        area.bottom -= kTabHeight;
    area.right -= iconWidth;

    dc->SetBkMode(TRANSPARENT);
    CFont* oldFont = nullptr;
    CFont captionFont;
    bool fontsMade = true;
    if (stereotype != nullptr)
    {
        CStereotypeGraphicalInfo* label = stereotype->GetLabelInfo();
        LOGFONT font{};
        if (label != nullptr)
            label->GetFont(&font);
        font = TerminatedFont(font);
        if (label == nullptr || !captionFont.CreateFontIndirect(&font))
        {
            fontsMade = false;
        }
        else
        {
            oldFont = dc->SelectObject(&captionFont);
            dc->SetTextColor(COLORREF(label->GetColor()));
            DrawModuleTextUpward(dc, CaptionOf(stereotype),
                       CRect(area.left, area.bottom - m_stereotypeHeight, area.right, area.bottom));
            if (iconWidth != 0)
            {
                const int top = m_bounds.bottom;
                // The larger y comes first: with an upper edge of 100 the icon runs from 92 down
                // to 76, in the strip kept free of text.
                CRect iconRect(m_bounds.right - kIcon - 1, top - kTabHeight - 1, m_bounds.right - 1,
                               top - kTabHeight - kIcon - 1);
                stereotype->GetIcon()->Draw(dc, &iconRect, nullptr);
            }
        }
    }
    CFont nameFont;
    LOGFONT font{};
    info->GetTextFont(&font);
    font = TerminatedFont(font);
    if (fontsMade && nameFont.CreateFontIndirect(&font))
    {
        CFont* before = dc->SelectObject(&nameFont);
        // Only the first font replaced is remembered, so the one restored below is the caller's
        // and not the caption font.
        if (oldFont == nullptr)
            oldFont = before;
        dc->SetTextColor(COLORREF(info->GetTextColor()));
        DrawModuleTextUpward(dc, GetShownName(), CRect(area.left, area.top, area.right, area.bottom - m_stereotypeHeight));
    }
    dc->SetBkMode(OPAQUE);
    dc->SetTextColor(0);
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
}
