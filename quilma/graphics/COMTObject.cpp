/*
 * Lays out, draws and hit-tests the box of an object with its name above its class. Place measures
 * both lines and stores the bounds and the name-line height; Draw and HitTestPart read these, and
 * Draw does not measure again, so a changed name or font alters the size only at the next Place.
 * Logical y grows upward, so the upper edge is m_bounds.bottom. The texts come from the kernel
 * when the symbol has an entity, else from the symbol itself.
 */
#include "quilma/graphics/COMTObject.h"

#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProjectEntity.h"

#include <algorithm>

IMPLEMENT_SERIAL(COMTObject, CNod, VERSIONABLE_SCHEMA | 37)

namespace
{
void DrawFromTop(CDC* dc, const CString& text, int left, int right, int top)
{
    // The rectangle has no height; DT_NOCLIP lets the text run down from top all the same.
    CRect rect(left, top, right, top);
    dc->DrawText(text, &rect, DT_CENTER | DT_NOCLIP | DT_NOPREFIX);
}
} // namespace

COMTObject::COMTObject()
{
    m_name = "Obiect";
}

// m_classText is not written, so a loaded object without an entity shows the default class text.
void COMTObject::Serialize(CArchive& ar)
{
    CNod::Serialize(ar);
    if (ar.IsStoring())
        ar << m_nameLineHeight;
    else
        ar >> m_nameLineHeight;
}

CString COMTObject::GetShownName()
{
    return GetEntity() != nullptr ? GetKernelInterface()->GetName(m_entityId) : m_name;
}

CString COMTObject::GetShownClass()
{
    return GetEntity() != nullptr ? GetKernelInterface()->GetObjectClassName(m_entityId) : m_classText;
}

// A name 30 wide and 16 high over a class text 60 wide and 14 high gives w = 70 and h = 30: the
// bounds reach 38 to each side of x and 22 above and below y. If a font cannot be selected, the
// bounds stay as CNod::Place left them.
void COMTObject::Place(int x, int y)
{
    CNod::Place(x, y);
    CString name = GetShownName();
    if (name.IsEmpty())
        name = "a";
    const ObjectDiagramLook look = LookOfObjectDiagram(m_document, FALSE);
    ClassMeasure measure;
    if (!measure.SelectFont(look.objectFont))
        return;
    const CSize one = measure.Extent(name);
    const int h1 = int(one.cy) + measure.ExternalLeading();
    if (!measure.SelectFont(look.classFont))
        return;
    const CSize two = measure.Extent("(" + GetShownClass() + ")");
    const int h2 = int(two.cy) + measure.ExternalLeading();
    m_nameLineHeight = WORD(h1);
    const int h = h1 + h2;
    int w = int(std::max(one.cx, two.cx));
    w = w > 49 ? w + 10 : 50;
    m_bounds = CRect(x - w / 2 - 1, y - h / 2 - 5, x + w / 2 + 1, y + h / 2 + 5);
    m_bounds.NormalizeRect();
    m_bounds.InflateRect(2, 2);
}

void COMTObject::DrawShape(CDC* dc)
{
    dc->Rectangle(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
}

void COMTObject::Draw(CDC* dc, BOOL normal)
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
    const ObjectDiagramLook look = LookOfObjectDiagram(m_document, FALSE);
    CBrush brush;
    if (!brush.CreateSolidBrush(look.objectColor))
        return;
    CGdiObject* oldBrush = dc->SelectObject(&brush);
    CPen pen;
    CPen* oldPen = pen.CreatePen(PS_SOLID, 0, look.objectFontColor) ? dc->SelectObject(&pen) : nullptr;
    DrawShape(dc);
    CRect text = m_bounds;
    text.DeflateRect(2, 2);
    text.bottom -= 2;
    dc->SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc->SetTextColor(look.classFontColor);
    LOGFONT nameLog = TerminatedFont(look.objectFont);
    nameLog.lfUnderline = 1;
    CFont nameFont;
    CFont classFont;
    CFont* oldFont = nullptr;
    // The class font is selected only inside this branch, so oldFont holds the DC's former font
    // whenever one was replaced.
    if (nameFont.CreateFontIndirect(&nameLog))
    {
        oldFont = dc->SelectObject(&nameFont);
        DrawFromTop(dc, GetShownName() + " :", text.left, text.right, text.bottom);
        LOGFONT classLog = TerminatedFont(look.classFont);
        classLog.lfUnderline = 1;
        if (classFont.CreateFontIndirect(&classLog))
        {
            dc->SelectObject(&classFont);
            DrawFromTop(dc, GetShownClass(), text.left, text.right, text.bottom - m_nameLineHeight - 3);
        }
    }
    dc->SetBkMode(OPAQUE);
    dc->SetTextColor(oldText);
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
}

void COMTObject::MoveBy(int dx, int dy)
{
    CNod::MoveBy(dx, dy);
    IDiagramShell* shell = GetDiagramShell();
    if (shell == nullptr || !shell->IsLiveDrag())
        return;
    // Labels exist only on the polyline kind, so other lines and polylines without a label are
    // passed over.
    for (CRelatieGrafica* line : GetLines())
    {
        auto* polyline = dynamic_cast<CRelatieGraficaCompusa*>(line);
        if (polyline != nullptr && polyline->GetLabel() != nullptr)
            polyline->PlaceLabelBesideRoute();
    }
}

int COMTObject::HitTestPart(int x, int y)
{
    m_bounds.NormalizeRect();
    CRect inner = m_bounds;
    inner.DeflateRect(5, 5);
    if (x < inner.left || x > inner.right || y < inner.top || y > inner.bottom)
        return 0;
    // Adding 5 undoes the shrinking and gives the upper border again. With bounds from 0 to 44 and
    // a name line of 16, y from 29 to 39 gives 2 and y from 5 to 28 gives 1.
    return y > inner.bottom + 5 - m_nameLineHeight ? 2 : 1;
}

void COMTObject::OnContextMenu(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    CPoint point(x, y);
    dc->LPtoDP(&point);
    view->ClientToScreen(point);
    view->TrackPopupMenu(11, point, {}, {});
}
