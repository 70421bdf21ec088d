/*
 * Keeps a state symbol made of three bands: the name on top, the regions side by side in the
 * middle, and the invariant, variable, entry and exit texts at the bottom. Place measures the
 * texts, has LayoutRegions fit the regions together and adds both text bands to the bounds; Draw
 * and the hit tests only read the heights it stored. AddToRegion marks the region that took a
 * child in m_currentRegion, and a completed Place uses and clears the mark. Logical y grows
 * upward, so the name band ends at m_bounds.bottom.
 */
#include "quilma/graphics/COMTState.h"

#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/COrtogonal.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/graphics/Coordinates.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/SymbolWalk.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/CGraphicalInfo.h"

#include <algorithm>
#include <cstring>
#include <utility>

IMPLEMENT_SERIAL(COMTState, CNod, VERSIONABLE_SCHEMA | 37)

namespace
{
enum : UINT
{
    ID_STATE_PROPERTIES = 31095,
    ID_ORTHOGONAL_ADD = 31100,
    ID_ORTHOGONAL_REMOVE = 31099,
};

// The index is shared with the four arrays of GetLists, so both orders must change together.
const char* const kHeadings[4] = {"Invariants:", "Variables:", "Entry:", "Exit:"};

LOGFONT HeadingFont()
{
    LOGFONT font{};
    font.lfHeight = -10;
    font.lfWeight = 700;
    font.lfCharSet = 0;
    font.lfOutPrecision = 1;
    font.lfClipPrecision = 2;
    font.lfQuality = 1;
    font.lfPitchAndFamily = 26;
    // Five bytes copy the name without its terminator; the zeroed LOGFONT supplies it.
    std::memcpy(font.lfFaceName, "Arial", 5);
    return font;
}

// The lines of an invariant: split at CR, the LF after it skipped.
std::vector<CString> InvariantLines(const CString& text)
{
    std::vector<CString> lines;
    CString line;
    for (int i = 0; i < text.GetLength(); ++i)
    {
        const char c = text[i];
        if (c == '\r')
        {
            lines.push_back(line);
            line.Empty();
            if (i + 1 < text.GetLength() && text[i + 1] == '\n')
                ++i;
        }
        else
        {
            line += c;
        }
    }
    // The rest after the last CR is added even when empty, so a text ending in CR LF yields a last
    // empty line, which Place skips. A lone LF stays inside its line.
    lines.push_back(line);
    return lines;
}
} // namespace

// Each region is freed through the GarbageCollector, so it may stand in m_regions only once.
COMTState::~COMTState()
{
    for (COrtogonal* region : m_regions)
        GarbageCollector::GetInstance()->Free(region);
    m_regions.clear();
}

void COMTState::Serialize(CArchive& ar)
{
    CNod::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteCount(m_regions.size());
        for (COrtogonal* region : m_regions)
            ar.WriteObject(region);
        ar.WriteObject(m_currentRegion);
        ar << LONG(m_nameHeight) << LONG(m_listsHeight);
        return;
    }
    m_regions.clear();
    const DWORD_PTR count = ar.ReadCount();
    for (DWORD_PTR i = 0; i < count; ++i)
    {
        auto* region = static_cast<COrtogonal*>(ar.ReadObject(RUNTIME_CLASS(COrtogonal)));
        // Null entries and repeats are dropped, since the destructor frees every entry of the
        // list.
        if (region != nullptr && std::find(m_regions.begin(), m_regions.end(), region) == m_regions.end())
            m_regions.push_back(region);
    }
    m_currentRegion = static_cast<COrtogonal*>(ar.ReadObject(RUNTIME_CLASS(COrtogonal)));
    LONG nameHeight = 0, listsHeight = 0;
    ar >> nameHeight >> listsHeight;
    // Heights from a file are held to the coordinate range, as bounds are.
    m_nameHeight = ClampCoordinate(nameHeight);
    m_listsHeight = ClampCoordinate(listsHeight);
}

// The region starts as a 32 by 32 square around the origin. Place takes a single empty region
// centred there as not yet placed and moves it to its point.
void COMTState::AddOrthogonalRegion()
{
    auto* region = new COrtogonal;
    m_regions.push_back(region);
    region->SetRect(-16, -16, 16, 16);
    region->SetOwner(this);
    AddChild(region);
}

// There is no early exit: where several regions accept the point, the last in the list wins. A
// result of -1 means that none was hit.
int COMTState::RegionAt(int x, int y)
{
    int found = -1;
    for (std::size_t i = 0; i < m_regions.size(); ++i)
        if (m_regions[i]->HitTest(x, y))
            found = int(i);
    return found;
}

void COMTState::AddToRegion(CObiectGrafic* child, int index)
{
    if (m_regions.empty() || child == nullptr)
        return;
    // An index out of range means the last region, so a miss from RegionAt still finds a home for
    // the child.
    if (index < 0 || index >= int(m_regions.size()))
        index = int(m_regions.size()) - 1;
    COrtogonal* region = m_regions[std::size_t(index)];
    region->AddChild(child);
    // Marked before placing: LayoutRegions keeps the current region where it is and shifts its
    // neighbours to meet it.
    m_currentRegion = region;
    const CPoint centre = region->GetCenter();
    region->Place(centre.x, centre.y);
}

void COMTState::AddChildAt(CObiectGrafic* child, int x, int y)
{
    AddToRegion(child, RegionAt(x, y));
}

void COMTState::AddRegion(COrtogonal* region)
{
    if (region != nullptr)
        m_regions.push_back(region);
}

void COMTState::AddOrthogonal()
{
    auto* region = new COrtogonal;
    if (!m_regions.empty())
    {
        const CRect last = m_regions.back()->GetRect();
        // The new region continues the last one to the right at equal height: after one from 0 to
        // 100 it covers 100 to 126.
        region->SetRect(last.right, last.top, last.right + 26, last.bottom);
    }
    m_regions.push_back(region);
    region->SetOwner(this);
    region->SetDocument(m_document);
    AddChild(region);
    m_currentRegion = nullptr;
    const CPoint centre = GetCenter();
    Place(centre.x, centre.y);
}

// Searches from the right and frees the first region without children; if all have some, nothing
// happens.
void COMTState::RemoveOrthogonal()
{
    int empty = -1;
    for (int i = int(m_regions.size()) - 1; i >= 0 && empty < 0; --i)
        if (m_regions[std::size_t(i)]->HasNoChildren())
            empty = i;
    if (empty < 0)
        return;
    GarbageCollector::GetInstance()->Free(TakeOutRegion(empty));
}

// Detaches an empty region and returns it; freeing or keeping it is then the caller's task. A bad
// index or a region with children gives null and changes nothing.
COrtogonal* COMTState::TakeOutRegion(int index)
{
    if (index < 0 || index >= int(m_regions.size()) || !m_regions[std::size_t(index)]->HasNoChildren())
        return nullptr;
    COrtogonal* region = m_regions[std::size_t(index)];
    const CRect r = region->GetRect();
    // The regions to the right close the gap: taking out one from 100 to 126 moves them by -26.
    for (std::size_t i = std::size_t(index) + 1; i < m_regions.size(); ++i)
        m_regions[i]->MoveBy(r.left - r.right, 0);
    m_regions.erase(m_regions.begin() + index);
    RemoveChild(region);
    m_currentRegion = nullptr;
    const CPoint centre = GetCenter();
    Place(centre.x, centre.y);
    return region;
}

CString COMTState::GetShownName()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (m_entityId != 0 && kernel != nullptr && kernel->GetProject() != nullptr && kernel->GetEntity(m_entityId))
        return kernel->GetName(m_entityId);
    return m_name;
}

// Appends to the caller's four arrays, which therefore must come in empty, in the order of
// kHeadings.
void COMTState::GetLists(CStringArray* lists)
{
    // The model keeps no state lists yet: the state's own arrays.
    lists[0].Append(m_invariantTexts);
    lists[1].Append(m_variableTexts);
    lists[2].Append(m_entryTexts);
    lists[3].Append(m_exitTexts);
}

// Moves the other regions against the current one and gives all the same top and bottom. If after
// their own layout the regions cover 0 to 50, 40 to 90 (current) and 80 to 110, d1 is -10 and d2
// is 10, so the left one moves to -10 to 40 and the right one to 90 to 120. Without a current
// region in the list nothing moves.
void COMTState::LayoutRegions()
{
    auto current = std::find(m_regions.begin(), m_regions.end(), m_currentRegion);
    if (m_currentRegion == nullptr || current == m_regions.end())
        return;
    const std::size_t c = std::size_t(current - m_regions.begin());
    for (COrtogonal* region : m_regions)
    {
        const CPoint centre = region->GetCenter();
        region->Layout(centre.x, centre.y);
    }
    const CRect mid = m_currentRegion->GetRect();
    const int d1 = c > 0 ? mid.left - m_regions[c - 1]->GetRect().right : 0;
    const int d2 = c + 1 < m_regions.size() ? mid.right - m_regions[c + 1]->GetRect().left : 0;
    for (std::size_t i = 0; i < m_regions.size(); ++i)
    {
        if (i < c)
            m_regions[i]->MoveBy(d1, 0);
        else if (i > c)
            m_regions[i]->MoveBy(d2, 0);
    }
    int top = m_regions.front()->GetRect().top;
    int bottom = m_regions.front()->GetRect().bottom;
    for (COrtogonal* region : m_regions)
    {
        top = std::min(top, int(region->GetRect().top));
        bottom = std::max(bottom, int(region->GetRect().bottom));
    }
    for (COrtogonal* region : m_regions)
    {
        region->SetTop(top);
        region->SetBottom(bottom);
    }
}

// Measures the texts, arranges the regions, then sets the bounds. The order matters: LayoutRegions
// needs m_currentRegion, CSimbol::Place must come after the regions have moved, and the bands are
// added to the bounds it leaves. A font that cannot be selected ends the method before the regions
// are laid out.
void COMTState::Place(int x, int y)
{
    if (m_regions.size() == 1 && m_regions[0]->HasNoChildren() && m_regions[0]->GetCenter().x == 0 && m_regions[0]->GetCenter().y == 0)
    {
        m_regions[0]->MoveBy(x, y);
        m_regions[0]->SetDocument(m_document);
        m_bounds = m_regions[0]->GetRect();
        m_nameHeight = 10;
        m_listsHeight = 20;
    }
    CString name = GetShownName();
    if (name.IsEmpty())
        name = "a";
    ClassMeasure measure;
    const LOGFONT stateFont = m_document != nullptr ? m_document->GetStateFont() : MakeRecordFont(-12);
    if (!measure.SelectFont(stateFont))
        return;
    const CSize nameExtent = measure.Extent(name);
    int nameHeight = int(nameExtent.cy) + measure.ExternalLeading();
    const int nameWidth = nameExtent.cx >= 50 ? int(nameExtent.cx) + 10 : 50;

    CStringArray lists[4];
    GetLists(lists);
    int listsWidth = 0;
    int listsHeight = 0;
    int width = nameWidth;
    // With no text at all the lower band is just 10 high. Action texts count here though only the
    // four lists are measured, which is why the height can still be 0 further down and then
    // becomes 15.
    if (lists[0].GetSize() == 0 && lists[1].GetSize() == 0 && lists[2].GetSize() == 0 && lists[3].GetSize() == 0 &&
        m_actionTexts.GetSize() == 0)
    {
        listsHeight = 10;
    }
    else
    {
        const LOGFONT infoFont = m_document != nullptr ? m_document->GetStateInfoFont() : MakeRecordFont(-10);
        ClassMeasure heading;
        if (!heading.SelectFont(HeadingFont()) || !measure.SelectFont(infoFont))
            return;
        for (int s = 0; s < 4; ++s)
        {
            if (lists[s].GetSize() == 0)
                continue;
            // A filled list adds its heading and its lines: an entry heading 12 high with two
            // lines of 11 makes 34, stored as 35.
            const CSize h = heading.Extent(kHeadings[s]);
            listsWidth = std::max(listsWidth, int(h.cx));
            listsHeight += int(h.cy) + heading.ExternalLeading();
            for (int i = 0; i < int(lists[s].GetSize()); ++i)
            {
                if (s == 0)
                {
                    for (const CString& line : InvariantLines(lists[s][i]))
                    {
                        if (line.IsEmpty())
                            continue;
                        listsWidth = std::max(listsWidth, int(measure.Extent(line).cx));
                        listsHeight += int(h.cy) + heading.ExternalLeading();
                    }
                }
                else
                {
                    const CSize e = measure.Extent(lists[s][i]);
                    listsWidth = std::max(listsWidth, int(e.cx));
                    listsHeight += int(e.cy) + measure.ExternalLeading();
                }
            }
            if (s == 0)
                listsWidth += 2;
        }
        if (listsHeight == 0)
            listsHeight = 15;
        width = std::max(nameWidth, listsWidth) + 5;
    }
    m_nameHeight = nameHeight + 2;
    m_listsHeight = listsHeight + 1;
    nameHeight = m_nameHeight;

    LayoutRegions();
    m_currentRegion = nullptr;
    CSimbol::Place(x, y);
    // Missing width is added on the right only: bounds from 100 to 150 with width 80 end at 180.
    const int right = m_bounds.Width() < width ? m_bounds.left + width : m_bounds.right;
    m_bounds = CRect(m_bounds.left, m_bounds.top - m_listsHeight, right, m_bounds.bottom + nameHeight);
    m_bounds.NormalizeRect();
    // The last region is stretched to the widened edge so that the middle band has no gap at the
    // right.
    if (!m_regions.empty())
        m_regions.back()->SetRight(m_bounds.right);
    // The bounds are set by now; when the walk is not allowed, the attached lines and the last
    // Place are left out.
    SymbolWalk walk;
    if (!walk.Allowed())
        return;
    const std::vector<CRelatieGrafica*> lines = GetLines();
    for (CRelatieGrafica* line : lines)
        line->UpdateEnds();
    CObiectGrafic::Place(x, y);
}

void COMTState::DrawOutline(CDC* dc)
{
    dc->RoundRect(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom, 10, 10);
    dc->MoveTo(m_bounds.left, m_bounds.bottom - m_nameHeight);
    dc->LineTo(m_bounds.right, m_bounds.bottom - m_nameHeight);
    dc->MoveTo(m_bounds.left, m_bounds.top + m_listsHeight);
    dc->LineTo(m_bounds.right, m_bounds.top + m_listsHeight);
}

void COMTState::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    if (!normal)
    {
        dc->SetROP2(R2_NOT);
        dc->SelectStockObject(NULL_BRUSH);
        DrawOutlineAt(dc, m_dragRect);
        dc->SetROP2(R2_COPYPEN);
        dc->SelectStockObject(WHITE_BRUSH);
        return;
    }
    const COLORREF lineColor = m_document != nullptr ? m_document->GetStateFontColor() : 0;
    CBrush brush;
    CPen solid;
    CPen dotted;
    if (!brush.CreateSolidBrush(m_document != nullptr ? m_document->GetStateColor() : 0xFFFFFF) ||
        !solid.CreatePen(PS_SOLID, 0, lineColor) || !dotted.CreatePen(PS_DOT, 0, lineColor))
        return;
    CGdiObject* oldBrush = dc->SelectObject(&brush);
    CPen* oldPen = dc->SelectObject(&solid);
    DrawOutline(dc);
    dc->SelectObject(&dotted);
    // The test on i + 1 draws a line between neighbours only and keeps the unsigned count from
    // wrapping when there are no regions.
    for (std::size_t i = 0; i + 1 < m_regions.size(); ++i)
    {
        const int x = m_regions[i]->GetRect().right;
        dc->MoveTo(x, m_bounds.top + m_listsHeight);
        dc->LineTo(x, m_bounds.bottom - m_nameHeight);
    }
    CFont nameFont;
    LOGFONT stateFont = TerminatedFont(m_document != nullptr ? m_document->GetStateFont() : MakeRecordFont(-12));
    if (nameFont.CreateFontIndirect(&stateFont))
    {
        CFont* oldFont = dc->SelectObject(&nameFont);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(lineColor);
        CRect rect = m_bounds;
        rect.DeflateRect(2, 2);
        std::swap(rect.top, rect.bottom);
        dc->DrawText(GetShownName(), &rect, DT_CENTER | DT_NOCLIP | DT_NOPREFIX);

        CStringArray lists[4];
        GetLists(lists);
        CFont headingFont;
        CFont infoFont;
        LOGFONT heading = HeadingFont();
        LOGFONT info = TerminatedFont(m_document != nullptr ? m_document->GetStateInfoFont() : MakeRecordFont(-10));
        if (headingFont.CreateFontIndirect(&heading) && infoFont.CreateFontIndirect(&info))
        {
            int y = m_bounds.top + m_listsHeight;
            // Draws one text at y and moves y down by its height plus leading less 1: a text 12
            // high with no leading moves it by 11. It measures with the selected font, so the font
            // must be selected before the call.
            auto line = [&](const CString& text) {
                const CSize e = dc->GetTextExtent(text);
                TEXTMETRIC metrics{};
                dc->GetTextMetrics(&metrics);
                CRect r(m_bounds.left + 2, y - int(e.cy), m_bounds.right, y);
                std::swap(r.top, r.bottom);
                dc->DrawText(text, &r, DT_LEFT | DT_NOCLIP | DT_NOPREFIX);
                y -= int(e.cy) + metrics.tmExternalLeading - 1;
            };
            for (int s = 0; s < 4; ++s)
            {
                if (lists[s].GetSize() == 0)
                    continue;
                dc->SelectObject(&headingFont);
                dc->SetTextColor(0);
                line(kHeadings[s]);
                dc->SelectObject(&infoFont);
                dc->SetTextColor(m_document != nullptr ? m_document->GetStateInfoColor() : 0);
                for (int i = 0; i < int(lists[s].GetSize()); ++i)
                    line(lists[s][i]);
            }
        }
        dc->SetBkMode(OPAQUE);
        dc->SetTextColor(0);
        if (oldFont != nullptr)
            dc->SelectObject(oldFont);
    }
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
}

BOOL COMTState::HitTestInner(int x, int y)
{
    // The region area between the two bands, borders included: bounds from 0 to 100 with lists of
    // 35 and a name of 18 accept y from 35 to 82.
    return x >= m_bounds.left && x <= m_bounds.right && y >= m_bounds.top + m_listsHeight &&
           y <= m_bounds.bottom - m_nameHeight;
}

int COMTState::HitTestPart(int x, int y)
{
    CRect inner = m_bounds;
    inner.NormalizeRect();
    inner.DeflateRect(5, 5);
    if (x < inner.left || x > inner.right || y < inner.top || y > inner.bottom)
        return 0;
    // The name band gives 1, the regions and the lists give 0. With bounds from 0 to 100 and a
    // name height of 18, y from 83 to 95 gives 1.
    return y > m_bounds.bottom - m_nameHeight ? 1 : 0;
}

void COMTState::OnContextMenu(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    if (view == nullptr || dc == nullptr)
        return;
    std::vector<UINT> grayed;
    // With a single region the remove command is grayed, so the menu cannot take the last one.
    if (m_regions.size() <= 1)
        grayed.push_back(ID_ORTHOGONAL_REMOVE);
    CPoint point(x, y);
    dc->LPtoDP(&point);
    view->ClientToScreen(point);
    view->TrackPopupMenu(7, point, grayed, {});
}

BOOL COMTState::PrepareToDelete()
{
    // A copy keeps the loop valid if a region's preparation changes m_regions. The regions'
    // answers are not used; the result is that of CNod.
    const std::vector<COrtogonal*> regions = m_regions;
    for (COrtogonal* region : regions)
        region->PrepareToDelete();
    return CNod::PrepareToDelete();
}

BOOL COMTState::IsComposite()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr || kernel->GetProject() == nullptr || m_entityId == 0)
        return FALSE;
    return kernel->IsCompositeState(m_entityId) != 0;
}
