/*
 * Carries the handler compartment through measuring, placing, drawing and hit testing, each on top
 * of what the base class box does. Measuring sets m_handlerLineHeight from the class's text font
 * and placing sets m_handlerOffset; drawing and hit testing then find the separator at
 * m_bounds.bottom minus that offset and step down from it by that height. Because y grows upward,
 * m_bounds.bottom is the upper edge of the box. The handler lines are fetched anew from the entity
 * before measuring and before their text is painted.
 */
#include "quilma/codegen/CLWClass.h"

#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/codegen/QLMAppFrameworkClass.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/kernel/CClassGraphicalInfo.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <algorithm>
#include <utility>

IMPLEMENT_SERIAL(CLWClass, COMTClass, VERSIONABLE_SCHEMA | 37)

namespace
{
constexpr COLORREF kHandlerColor = RGB(255, 0, 0);
constexpr int kNoLinesHeight = 6;
constexpr int kNoFontHeight = 13;
} // namespace

CLWClass::CLWClass()
{
    m_name = "CLWClass";
}

void CLWClass::Serialize(CArchive& ar)
{
    COMTClass::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(m_handlerLineHeight) << WORD(m_handlerOffset);
        return;
    }
    LONG height = 0;
    WORD offset = 0;
    ar >> height >> offset;
    // Hit tests divide by it: a file's height below 1 reads as 1.
    m_handlerLineHeight = int(std::max<LONG>(height, 1));
    m_handlerOffset = short(offset);
    const CPoint centre = GetCenter();
    // Place computes m_handlerOffset again, so the value just read is replaced; it still has to be
    // read to keep the archive in step with the storing branch.
    Place(centre.x, centre.y);
}

void CLWClass::RefillHandlerLines()
{
    m_handlerLines.RemoveAll();
    // An entity of another kind leaves the list empty, which gives the compartment its fixed
    // height for no lines.
    if (auto* cls = dynamic_cast<QLMAppFrameworkClass*>(GetEntity()))
        cls->FillHandlerNames(&m_handlerLines);
}

CSize CLWClass::GetHandlersExtent()
{
    RefillHandlerLines();
    LOGFONT font{};
    GetClassInfo()->GetTextFont(&font);
    ClassMeasure measure;
    if (!measure.SelectFont(font))
        return CSize(0, kNoFontHeight);
    int width = 0;
    for (POSITION p = m_handlerLines.GetHeadPosition(); p != nullptr;)
        width = std::max(width, int(measure.Extent(m_handlerLines.GetNext(p)).cx));
    // Three lines at a height of 16 give 48. The lower limit of 1 keeps the height usable as a
    // divisor in GetEntityAt.
    m_handlerLineHeight = std::max(measure.LineHeight("gT"), 1);
    const int count = int(m_handlerLines.GetCount());
    return CSize(width, count > 0 ? m_handlerLineHeight * count : kNoLinesHeight);
}

CSize CLWClass::GetCompartmentsExtent()
{
    const CSize members = COMTClass::GetCompartmentsExtent();
    const CSize handlers = GetHandlersExtent();
    return CSize(std::max(members.cx, handlers.cx), members.cy + handlers.cy);
}

void CLWClass::Place(int x, int y)
{
    COMTClass::Place(x, y);
    // With an attributes offset of 40 and a members extent of 60, the separator lies 101 below the
    // upper edge.
    m_handlerOffset = m_own ? short(m_attributesOffset + int(GetMembersExtent(FALSE).cy) + 1) : short(0);
}

void CLWClass::DrawOutline(CDC* dc)
{
    COMTClass::DrawOutline(dc);
    const int y = m_bounds.bottom - m_handlerOffset;
    // An offset of 0 puts y on m_bounds.bottom, so a box without the compartment gets no
    // separator.
    if (y <= m_bounds.top || y >= m_bounds.bottom)
        return;
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 1, COLORREF(GetClassInfo()->GetBorderColor())))
        return;
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(m_bounds.left, y);
    dc->LineTo(m_bounds.right, y);
    if (old != nullptr)
        dc->SelectObject(old);
}

void CLWClass::Draw(CDC* dc, BOOL normal)
{
    COMTClass::Draw(dc, normal);
    if (!normal || !m_visible || m_handlerOffset <= 0)
        return;
    RefillHandlerLines();
    LOGFONT logFont{};
    GetClassInfo()->GetTextFont(&logFont);
    logFont = TerminatedFont(logFont);
    CFont font;
    if (!font.CreateFontIndirect(&logFont))
        return;
    CFont* oldFont = dc->SelectObject(&font);
    const COLORREF oldColor = dc->SetTextColor(kHandlerColor);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    int top = m_bounds.bottom - m_handlerOffset;
    for (POSITION p = m_handlerLines.GetHeadPosition(); p != nullptr;)
    {
        const CString& line = m_handlerLines.GetNext(p);
        // Only whole lines inside the box (y grows upward).
        if (top - m_handlerLineHeight < m_bounds.top)
            break;
        CRect r(m_bounds.left + 5, top - m_handlerLineHeight, m_bounds.right - 1, top);
        // The rectangle is built with the smaller y as top; swapping makes top the upper edge on
        // this upward axis.
        std::swap(r.top, r.bottom);
        dc->DrawText(line, &r, DT_NOPREFIX);
        top -= m_handlerLineHeight;
    }
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColor);
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
}

QLMKERNELID CLWClass::GetEntityAt(int x, int y)
{
    CRect inner = m_bounds;
    inner.DeflateRect(5, 5);
    if (x < inner.left || x > inner.right || y < inner.top || y > inner.bottom)
        return m_entityId;
    const int separator = m_bounds.bottom - m_handlerOffset;
    if (m_handlerOffset > 0 && y < separator)
    {
        QLMKernelInterface* kernel = GetKernelInterface();
        const int index = (separator - y) / std::max(m_handlerLineHeight, 1);
        return kernel != nullptr ? kernel->GetFrameworkItemId(m_entityId, index) : m_entityId;
    }
    return COMTClass::GetEntityAt(x, y);
}
