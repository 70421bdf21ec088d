/*
 * Shows an object in an interaction diagram as a thin vertical lifeline with a name box at its
 * upper end, y growing upward. The line lives in m_bounds and the box in m_nameBox, and Place
 * computes both from the document's half-length and the text size. CNod knows just the bounds, so
 * moving, hit testing, the enclosing rectangles and the end of a drag are extended here to take in
 * the name box.
 */
#include "quilma/graphics/COMTInteractionInstance.h"

#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <algorithm>
#include <utility>

IMPLEMENT_SERIAL(COMTInteractionInstance, CNod, VERSIONABLE_SCHEMA | 37)

namespace
{
// The half-length a lifeline without document takes.
constexpr int kDefaultHalfLength = 50;

// Text centred from the upper edge of a rectangle given with y upward.
void DrawFromTop(CDC* dc, const CString& text, int left, int right, int top)
{
    // The rectangle has no height; DT_NOCLIP lets the text run below its top edge.
    CRect rect(left, top, right, top);
    dc->DrawText(text, &rect, DT_CENTER | DT_NOCLIP | DT_NOPREFIX);
}

bool Contains(CRect rect, int x, int y)
{
    // The rectangle is a copy, so normalising it leaves the caller's alone. All four edges count
    // as inside.
    rect.NormalizeRect();
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}
} // namespace

COMTInteractionInstance::COMTInteractionInstance()
{
    m_name = "Obiect";
}

void COMTInteractionInstance::Serialize(CArchive& ar)
{
    CNod::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_textHeight;
        ar << LONG(m_nameBox.top) << LONG(m_nameBox.left) << LONG(m_nameBox.bottom) << LONG(m_nameBox.right);
        return;
    }
    ar >> m_textHeight;
    // Records below schema 35 hold four WORDs here. They are read to keep the archive in step and
    // then dropped; the empty name box makes the first Draw lay the node out again.
    if (!SchemaAtLeast(GetSchema(), 35))
    {
        WORD dropped[4] = {0, 0, 0, 0};
        for (WORD& value : dropped)
            ar >> value;
        m_nameBox = CRect(0, 0, 0, 0);
        return;
    }
    LONG top = 0, left = 0, bottom = 0, right = 0;
    ar >> top >> left >> bottom >> right;
    m_nameBox.top = top;
    m_nameBox.left = left;
    m_nameBox.bottom = bottom;
    m_nameBox.right = right;
}

void COMTInteractionInstance::LayoutLines(CString& first, CString& second)
{
    QLMProjectEntity* entity = GetEntity();
    auto* instance = dynamic_cast<QLMInstance*>(entity);
    QLMInheritableType* cls = instance != nullptr ? instance->GetInstanceClass() : nullptr;
    // Both an instance and its class are needed; otherwise both lines fall back to placeholders.
    if (cls != nullptr)
    {
        first = GetKernelInterface()->GetName(m_entityId);
        second = ":" + cls->GetName();
        return;
    }
    first = m_name;
    second = ":Undefined";
}

void COMTInteractionInstance::Place(int x, int y)
{
    CNod::Place(x, y);
    CString first, second;
    LayoutLines(first, second);
    // An empty name is measured as "a", so its row keeps a height.
    if (first.IsEmpty())
        first = "a";
    ClassMeasure measure;
    if (!measure.SelectFont(LookOfObjectDiagram(m_document, TRUE).objectFont))
        return;
    const CSize one = measure.Extent(first);
    const CSize two = measure.Extent(second);
    const int w = int(std::max(one.cx, two.cx));
    const int h = int(one.cy + two.cy);
    m_textHeight = WORD(h);
    const int half = m_document != nullptr ? m_document->GetLifelineHalfLength() : -1;
    // A negative half-length, as with no document, selects the default.
    const int length = half >= 0 ? half : kDefaultHalfLength;
    // At (200,300) with length 50 and text 60 by 30, the name box spans 170 to 230 and 350 to 384.
    // The line becomes 198 to 202 and 249 to 351 after inflating.
    m_nameBox = CRect(x - w / 2, y + length, x + w / 2, y + length + h + 4);
    m_nameBox.NormalizeRect();
    m_bounds = CRect(x - 1, y - length, x + 1, y + length);
    m_bounds.NormalizeRect();
    m_bounds.InflateRect(1, 1);
}

void COMTInteractionInstance::DrawShape(CDC* dc)
{
    dc->Rectangle(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
}

void COMTInteractionInstance::Draw(CDC* dc, BOOL normal)
{
    // An empty name box means no layout yet, so the node is placed around its present centre
    // before it is drawn.
    if (m_nameBox.IsRectEmpty())
    {
        const CPoint centre = GetCenter();
        Place(centre.x, centre.y);
    }
    if (!m_visible)
        return;
    if (!normal)
    {
        dc->SetROP2(R2_NOT);
        dc->SelectStockObject(NULL_BRUSH);
        const CRect bounds = m_bounds;
        // While dragging, just the lifeline is inverted; the name box is not drawn.
        m_bounds = m_dragRect;
        DrawShape(dc);
        m_bounds = bounds;
        dc->SetROP2(R2_COPYPEN);
        dc->SelectStockObject(WHITE_BRUSH);
        return;
    }
    const ObjectDiagramLook look = LookOfObjectDiagram(m_document, TRUE);
    CBrush brush;
    if (!brush.CreateSolidBrush(look.objectColor))
        return;
    CGdiObject* oldBrush = dc->SelectObject(&brush);
    const COLORREF oldText = dc->SetTextColor(look.objectFontColor);
    CPen pen;
    // If the pen cannot be made, oldPen stays null and the context's own pen is used and left in
    // place.
    CPen* oldPen = pen.CreatePen(PS_SOLID, 0, RGB(0, 0, 0)) ? dc->SelectObject(&pen) : nullptr;
    DrawShape(dc);
    LOGFONT logical = TerminatedFont(look.objectFont);
    logical.lfUnderline = 1;
    CFont font;
    if (font.CreateFontIndirect(&logical))
    {
        CFont* oldFont = dc->SelectObject(&font);
        // A copy is adjusted for drawing, so the stored box keeps its size. A box of 170 to 230 by
        // 350 to 384 is drawn as 166 to 234 by 352 to 382.
        CRect box = m_nameBox;
        box.NormalizeRect();
        box.InflateRect(4, 0);
        box.DeflateRect(0, 2);
        dc->Rectangle(box.left, box.top, box.right, box.bottom);
        dc->SetBkMode(TRANSPARENT);
        QLMKernelInterface* kernel = GetKernelInterface();
        const bool hasEntity = GetEntity() != nullptr;
        const CString first = hasEntity ? kernel->GetName(m_entityId) : m_name;
        const CString second = ":" + (hasEntity ? kernel->GetObjectClassName(m_entityId) : m_classText);
        DrawFromTop(dc, first, box.left, box.right, box.bottom);
        // The second line starts half the text height lower: with a height of 30 and an upper edge
        // at 382, at 367.
        DrawFromTop(dc, second, box.left, box.right, box.bottom - m_textHeight / 2);
        dc->SetBkMode(OPAQUE);
        if (oldFont != nullptr)
            dc->SelectObject(oldFont);
    }
    dc->SetTextColor(oldText);
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
}

void COMTInteractionInstance::MoveBy(int dx, int dy)
{
    CNod::MoveBy(dx, dy);
    // The base class does not know the name box, so it is shifted by the same amount here.
    m_nameBox.OffsetRect(dx, dy);
}

CRect COMTInteractionInstance::GetRect()
{
    CRect united;
    CRect bounds = m_bounds;
    united.UnionRect(&bounds, &m_nameBox);
    united.NormalizeRect();
    return united;
}

CRect COMTInteractionInstance::GetBoundingRect()
{
    CRect node = CNod::GetBoundingRect();
    CRect united;
    united.UnionRect(&node, &m_nameBox);
    united.NormalizeRect();
    return united;
}

BOOL COMTInteractionInstance::HitTest(int x, int y)
{
    return Contains(m_bounds, x, y) || Contains(m_nameBox, x, y);
}

int COMTInteractionInstance::HitTestPart(int x, int y)
{
    m_bounds.NormalizeRect();
    // The result is 0 for the lifeline and also for a point outside both parts.
    return Contains(m_nameBox, x, y) ? 1 : 0;
}

void COMTInteractionInstance::OnButtonDown(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    CNod::OnButtonDown(view, dc, flags, x, y);
    // Starting from the bounds makes the offset in OnButtonUp zero when nothing was dragged.
    m_dragRect = m_bounds;
}

void COMTInteractionInstance::OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    // The area before and after, name box included.
    const CRect before = GetBoundingRect();
    const CRect bounds = m_bounds;
    const CRect box = m_nameBox;
    // Both rectangles are moved for a moment so that GetBoundingRect yields the area after the
    // drop. They are restored before the base class handles the release.
    m_bounds = m_dragRect;
    m_nameBox.OffsetRect(m_dragRect.left - bounds.left, m_dragRect.top - bounds.top);
    const CRect after = GetBoundingRect();
    m_bounds = bounds;
    m_nameBox = box;
    CRect united;
    united.UnionRect(&before, &after);
    if (view != nullptr)
    {
        CRect device = ToDevice(dc, united);
        device.InflateRect(1, 1);
        view->InvalidateRect(device);
    }
    // The offsets are taken before the base call, while both rectangles still describe the drag. A
    // line dragged from left 198 to 238 gives dx 40.
    const int dx = m_dragRect.left - bounds.left;
    const int dy = m_dragRect.top - bounds.top;
    CNod::OnButtonUp(view, dc, flags, x, y);
    // The name box follows when the base class has really changed the bounds; otherwise it stays
    // with the line.
    if (!m_bounds.EqualRect(&bounds))
        m_nameBox.OffsetRect(dx, dy);
}

void COMTInteractionInstance::OnContextMenu(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    // The logical point is turned into device units first, since ClientToScreen works on those.
    CPoint point(x, y);
    dc->LPtoDP(&point);
    view->ClientToScreen(point);
    view->TrackPopupMenu(11, point, {}, {});
}
