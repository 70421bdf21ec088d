/*
 * Extends the class box with a second rectangle, m_parameterBox, that holds the formal parameters
 * and overlaps the corner at m_bounds.right and m_bounds.bottom. The y axis is treated as growing
 * upward, so "bottom" is the visually upper edge. Place sizes the rectangle from the measured
 * parameter text, and hit testing, bounds, handles and drawing then read it. During a drag the
 * rectangle is derived from m_dragRect and kept in m_parameterDragBox until the button goes up.
 * Most overrides combine the COMTClass result with the extra rectangle, so the order of the base
 * call and the rectangle's update matters.
 */
#include "quilma/graphics/COMTTemplateClass.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "framework/gdi/CPen.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/graphics/Coordinates.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/CClassGraphicalInfo.h"

#include <algorithm>
#include <utility>

// The runtime class made here is also what CopyGeometry tests with IsKindOf. Serialize does not
// branch on the schema number, so the record has one layout.
IMPLEMENT_SERIAL(COMTTemplateClass, COMTClass, VERSIONABLE_SCHEMA | 37)

namespace
{
// Overlap of the parameter box with the class box: Place starts it 10 inside the corner and
// inflates it by 3, which gives 13. Changing either number there means changing this one too, or
// the handles and resizing drift away from the box.
constexpr int kReach = 13;
// Room kept between a title line and the parameter box.
constexpr int kTitleGap = 2;

// Gives null for a null entity and for one of another kind, so callers need a single check before
// using the template's arguments.
QLMTemplateClass* AsTemplate(QLMProjectEntity* entity)
{
    return entity != nullptr && entity->IsKindOf(RUNTIME_CLASS(QLMTemplateClass))
               ? static_cast<QLMTemplateClass*>(entity)
               : nullptr;
}
} // namespace

COMTTemplateClass::COMTTemplateClass()
{
    m_name = "TemplateClass";
}

// The delegated constructor runs first, so the name it sets is replaced here.
COMTTemplateClass::COMTTemplateClass(BOOL instantiated) : COMTTemplateClass()
{
    m_instantiated = instantiated;
    m_name = instantiated ? "InstantiatedClass" : "TemplateClass";
}

// The name is set before the layout runs. Called from a constructor, Place is this class's version
// even when a derived object is being built.
COMTTemplateClass::COMTTemplateClass(int x, int y) : COMTTemplateClass()
{
    Place(x, y);
}

// The five LONGs come before the class record on both paths; storing and loading must keep the
// same order and count or the rest of the archive is misread.
void COMTTemplateClass::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << LONG(m_parameterBox.left) << LONG(m_parameterBox.top) << LONG(m_parameterBox.right)
           << LONG(m_parameterBox.bottom) << LONG(m_instantiated ? 1 : 0);
    }
    else
    {
        LONG left = 0, top = 0, right = 0, bottom = 0, instantiated = 0;
        ar >> left >> top >> right >> bottom >> instantiated;
        m_parameterBox = CRect(ClampCoordinate(left), ClampCoordinate(top), ClampCoordinate(right), ClampCoordinate(bottom));
        // The drag box is not stored, so it starts equal to the loaded box.
        m_parameterDragBox = m_parameterBox;
        m_instantiated = instantiated != 0;
    }
    COMTClass::Serialize(ar);
}

CString COMTTemplateClass::GetParameterText()
{
    if (QLMTemplateClass* cls = AsTemplate(GetEntity()))
        return cls->GetFormalArgumentsText();
    return m_fallbackParameters;
}

// Measures growing prefixes rather than single labels. If "T," is 12 wide and "T,U," is 24, offset
// 15 gives index 1, and so does offset 30, past the end. An empty list gives -1, which the caller
// has to check.
int COMTTemplateClass::ParameterIndexAt(CDC* dc, const CStringArray& labels, int offset)
{
    CString text;
    for (int i = 0; i < int(labels.GetSize()); ++i)
    {
        text += labels[i] + ",";
        if (dc->GetOutputTextExtent(text).cx >= offset)
            return i;
    }
    return int(labels.GetSize()) - 1;
}

void COMTTemplateClass::Place(int x, int y)
{
    COMTClass::Place(x, y);
    // The parameter box reaches into the box's upper right corner: the box
    // grows about its centre until its title lines end before that corner.
    const int needed = m_titleWidth + m_titleIcon + 2 * (kReach + kTitleGap);
    if (m_bounds.Width() < needed)
    {
        const int grow = needed - m_bounds.Width();
        // An odd growth puts the extra unit on the right: 115 wide with 130 needed grows by 15, 7
        // to the left and 8 to the right.
        m_bounds.left -= grow / 2;
        m_bounds.right += grow - grow / 2;
    }
    CString text = GetParameterText();
    // A placeholder gives the empty list a text height to measure; it is not drawn, since Draw
    // asks for the text again.
    if (text.IsEmpty())
        text = "a";
    LOGFONT font{};
    GetClassInfo()->GetFormalParametersFont(&font);
    ClassMeasure measure;
    // Without the font the parameter box keeps its former place, although the class box has
    // already been laid out.
    if (!measure.SelectFont(font))
        return;
    const CSize extent = measure.Extent(text);
    const int w = std::max<int>(extent.cx, 20);
    const int h = int(extent.cy) + measure.ExternalLeading();
    // With a right edge of 100, an upper edge of 80 and a text 40 by 14, this is 90..130 by
    // 70..84, and after inflating 87..133 by 67..87.
    CRect box(m_bounds.right - 10, m_bounds.bottom - 10, m_bounds.right - 10 + w, m_bounds.bottom - 10 + h);
    box.NormalizeRect();
    box.InflateRect(3, 3);
    m_parameterBox = box;
}

void COMTTemplateClass::DrawOutline(CDC* dc)
{
    COMTClass::DrawOutline(dc);
    const CRect& box = m_parameterBox;
    // In the inverting mode used for dragging, the border is drawn with the pen already selected,
    // for instantiated boxes too, so that the outline shows the whole extent.
    if (dc->GetROP2() == R2_NOT)
    {
        dc->Rectangle(box.left, box.top, box.right, box.bottom);
        return;
    }
    if (m_instantiated)
        return;
    // Zeroed first, so the dotted border falls back to colour 0 when no pen can be read.
    LOGPEN current{};
    CPen* selected = dc->GetCurrentPen();
    if (selected != nullptr)
        selected->GetLogPen(&current);
    CPen dotted;
    if (!dotted.CreatePen(PS_DOT, 0, current.lopnColor))
        return;
    // The previous pen goes back before the local one is destroyed, because a GDI pen must not be
    // deleted while selected.
    CPen* old = dc->SelectObject(&dotted);
    dc->Rectangle(box.left, box.top, box.right, box.bottom);
    if (old != nullptr)
        dc->SelectObject(old);
}

// Applies the shift between m_bounds and m_dragRect: a drag that moves the rectangle by 12 and -5
// moves the box by 12 and -5. It changes no member.
CRect COMTTemplateClass::ParameterBoxAtDrag()
{
    CRect box = m_parameterBox;
    box.OffsetRect(m_dragRect.left - m_bounds.left, m_dragRect.bottom - m_bounds.bottom);
    return box;
}

void COMTTemplateClass::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    if (!normal)
    {
        // The drag outline: the class outline at the drag rectangle with the
        // parameter box where the drag would leave it.
        m_parameterDragBox = ParameterBoxAtDrag();
        // Inverting lets a second drawing at the same place erase the first, and the null brush
        // keeps the rectangles from inverting their interiors.
        dc->SetROP2(R2_NOT);
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        const CRect bounds = m_bounds;
        const CRect box = m_parameterBox;
        // DrawOutline reads the members, so the drag rectangles stand in for them during the call
        // and the real geometry is put back right after it.
        m_bounds = m_dragRect;
        m_parameterBox = m_parameterDragBox;
        DrawOutline(dc);
        m_bounds = bounds;
        m_parameterBox = box;
        dc->SetROP2(R2_COPYPEN);
        if (oldBrush != nullptr)
            dc->SelectObject(oldBrush);
        return;
    }
    COMTClass::Draw(dc, TRUE);

    CClassGraphicalInfo* info = GetClassInfo();
    COLORREF fill = COLORREF(info->GetFillColor());
    if (GraphicsOptions::GetShowBack() && m_document != nullptr)
        fill ^= m_document->GetFillColor();
    CBrush brush;
    CFont font;
    LOGFONT logFont{};
    info->GetFormalParametersFont(&logFont);
    logFont = TerminatedFont(logFont);
    if (!brush.CreateSolidBrush(fill) || !font.CreateFontIndirect(&logFont))
        return;
    CGdiObject* oldBrush = dc->SelectObject(&brush);
    CFont* oldFont = dc->SelectObject(&font);
    dc->SetTextColor(COLORREF(info->GetFormalParametersColor()));
    dc->SetBkMode(TRANSPARENT);
    // DrawText needs the visually upper edge as rect.top. With a box bottom of 200 and
    // m_nameOffset 14, the edges are 199 and 185; normalizing orders them, the lower one drops to
    // 181, and the swap leaves top 199 and bottom 181.
    CRect rect(m_parameterBox.left + 1, m_parameterBox.bottom - 1, m_parameterBox.right - 1,
               m_parameterBox.bottom - m_nameOffset - 1);
    rect.NormalizeRect();
    rect.top -= 4;
    std::swap(rect.top, rect.bottom);
    // DT_NOPREFIX keeps an ampersand in a parameter as a character instead of an underline mark.
    dc->DrawText(GetParameterText(), &rect, DT_CENTER | DT_NOCLIP | DT_NOPREFIX);
    dc->SetBkMode(OPAQUE);
    dc->SetTextColor(0);
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
}

CPoint COMTTemplateClass::GetHandlePoint(int n)
{
    switch (n)
    {
    case 5: return CPoint(m_parameterBox.right, m_parameterBox.bottom);
    // For a class corner at 100, 80 and a parameter box 46 by 20, handle 9 is at 87, 87 and handle
    // 10 at 133, 67: two opposite corners of the parameter box, with handle 5 at 133, 87 between
    // them.
    case 9: return CPoint(m_bounds.right - kReach, m_bounds.bottom + m_parameterBox.Height() - kReach);
    case 10: return CPoint(m_bounds.right + m_parameterBox.Width() - kReach, m_bounds.bottom - kReach);
    case 1: case 2: case 3: case 4: case 6: case 7: case 8: return COMTClass::GetHandlePoint(n);
    default:
        AfxAssertFailedLine("Omtob", __LINE__, "handle number 1 to 10");
        return COMTClass::GetHandlePoint(1);
    }
}

void COMTTemplateClass::DrawHandles(CDC* dc)
{
    COMTClass::DrawHandles(dc);
    const CPoint p9 = GetHandlePoint(9);
    dc->PatBlt(p9.x - 4, p9.y, 4, 4, DSTINVERT);
    const CPoint p10 = GetHandlePoint(10);
    dc->PatBlt(p10.x, p10.y - 4, 4, 4, DSTINVERT);
}

// The base call comes first because the box is then hung on the m_dragRect it leaves, keeping its
// size and the kReach overlap.
void COMTTemplateClass::ResizeByHandle(int n, int dx, int dy)
{
    COMTClass::ResizeByHandle(n, dx, dy);
    const int w = m_parameterBox.Width();
    const int h = m_parameterBox.Height();
    CRect box(m_dragRect.right - kReach, m_dragRect.bottom - kReach, m_dragRect.right - kReach + w,
              m_dragRect.bottom - kReach + h);
    box.NormalizeRect();
    m_parameterBox = box;
}

BOOL COMTTemplateClass::HitTest(int x, int y)
{
    if (COMTClass::HitTest(x, y))
        return TRUE;
    CRect box = m_parameterBox;
    box.NormalizeRect();
    // The right and bottom edges count as inside, unlike in PtInRect. GetEntityAt uses the same
    // test, so the two agree on border points.
    return box.left <= x && x <= box.right && box.top <= y && y <= box.bottom;
}

CRect COMTTemplateClass::GetRect()
{
    CRect united;
    const CRect own = COMTClass::GetRect();
    // UnionRect ignores an empty rectangle, so a parameter box not yet laid out does not stretch
    // the result to the origin.
    united.UnionRect(&own, &m_parameterBox);
    return united;
}

CRect COMTTemplateClass::GetBoundingRect()
{
    CRect united;
    const CRect own = COMTClass::GetBoundingRect();
    united.UnionRect(&own, &m_parameterBox);
    return united;
}

void COMTTemplateClass::MoveBy(int dx, int dy)
{
    COMTClass::MoveBy(dx, dy);
    m_parameterBox.OffsetRect(dx, dy);
}

// A source of another class leaves the parameter boxes alone, and the instantiated flag is not
// copied in either case.
BOOL COMTTemplateClass::CopyGeometry(const CObiectGrafic* from)
{
    if (from != nullptr && from->IsKindOf(RUNTIME_CLASS(COMTTemplateClass)))
    {
        const auto* source = static_cast<const COMTTemplateClass*>(from);
        m_parameterBox = source->m_parameterBox;
        m_parameterDragBox = source->m_parameterDragBox;
    }
    return COMTClass::CopyGeometry(from);
}

void COMTTemplateClass::OnButtonDown(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    COMTClass::OnButtonDown(view, dc, flags, x, y);
    m_parameterDragBox = m_parameterBox;
}

void COMTTemplateClass::OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    // The shift must be read while m_bounds and m_dragRect still describe the drag, hence before
    // the base call. The assignment after it replaces any parameter box set during that call.
    m_parameterDragBox = ParameterBoxAtDrag();
    COMTClass::OnButtonUp(view, dc, flags, x, y);
    m_parameterBox = m_parameterDragBox;
}

QLMKERNELID COMTTemplateClass::GetEntityAt(int x, int y)
{
    CRect box = m_parameterBox;
    box.NormalizeRect();
    if (!(box.left <= x && x <= box.right && box.top <= y && y <= box.bottom))
        return COMTClass::GetEntityAt(x, y);
    RefreshReferenceInfo();
    QLMTemplateClass* cls = AsTemplate(GetEntity());
    if (cls == nullptr)
        return 0;
    LOGFONT font{};
    GetClassInfo()->GetFormalParametersFont(&font);
    // Measured in the font Place uses, so that offsets match the box's width.
    ClassMeasure measure;
    if (!measure.SelectFont(font))
        return 0;
    QLMDummyTypeArray& formals = cls->GetFormalArguments();
    CStringArray labels;
    // A null entry adds an empty label, which keeps label indices equal to formal parameter
    // indices.
    for (int i = 0; i < int(formals.GetSize()); ++i)
        labels.Add(formals[i] != nullptr ? formals[i]->GetLabel() : CString());
    const int index = ParameterIndexAt(measure.GetDC(), labels, x - m_parameterBox.left);
    if (index < 0 || index >= int(formals.GetSize()) || formals[index] == nullptr)
    {
        AfxAssertFailedLine("Omtob", __LINE__, "a formal parameter at the index");
        return 0;
    }
    if (IDiagramShell* shell = GetDiagramShell())
        shell->ShowInProperties(formals[index]);
    return 0;
}

// Only hiding is passed on; showing the template again leaves its instantiations as they are.
void COMTTemplateClass::Show(BOOL visible, BOOL withLines)
{
    COMTClass::Show(visible, withLines);
    if (visible)
        return;
    auto* cls = dynamic_cast<QLMDiagramEntity*>(GetEntity());
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    if (cls == nullptr || application == nullptr)
        return;
    QLMRelationArray& relations = cls->GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        QLMRelation* relation = relations[i];
        if (relation == nullptr || relation->GetClassName() != "QLMGenericDerivation")
            continue;
        // The source end of the relation is the derived class. One with a different owner than the
        // template keeps its symbol visible.
        QLMProjectEntity* derived = relation->GetSource();
        if (derived == nullptr || derived == cls || derived->GetOwner() != cls->GetOwner())
            continue;
        CObiectGrafic* symbol = application->FindSymbol(derived->GetId());
        if (symbol != nullptr && symbol != this)
            symbol->Show(visible, withLines);
    }
}
