/*
 * Places and paints a small filled box: Place sets the bounds, from the first point of a composite
 * message line when there is one, and Draw later paints them through DrawOutline.
 */
#include "quilma/graphics/COMTActivation.h"

#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"

IMPLEMENT_SERIAL(COMTActivation, CNod, VERSIONABLE_SCHEMA | 37)

COMTActivation::COMTActivation(CObiectGrafic* owner, CRelatieGrafica* message) : m_message(message)
{
    if (auto* symbol = dynamic_cast<CSimbol*>(owner))
        SetOwner(symbol);
}

void COMTActivation::Serialize(CArchive&) {}

void COMTActivation::DrawOutline(CDC* dc)
{
    dc->Rectangle(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
}

void COMTActivation::Draw(CDC* dc, BOOL)
{
    CPen pen;
    CBrush brush;
    if (!pen.CreatePen(PS_SOLID, 0, m_lineColor) || !brush.CreateSolidBrush(m_fillColor))
        return;
    // The previous pen and brush go back before the local ones are destroyed, as a selected object
    // must not be deleted.
    CGdiObject* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectObject(&brush);
    DrawOutline(dc);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
}

void COMTActivation::Place(int x, int y)
{
    int left = x - m_width / 2;
    int upper = y - m_height / 2;
    if (auto* line = dynamic_cast<CRelatieGraficaCompusa*>(m_message))
    {
        const CPoint anchor = line->GetFirstPoint();
        left = anchor.x - m_width / 2;
        upper = anchor.y + 3;
    }
    // With y upward the box hangs down: a first point of (100, 200) gives x 96 to 104 and y 173 to
    // 203, and inflating widens that by 1 on each side.
    m_bounds = CRect(left, upper, left + m_width, upper - m_height);
    m_bounds.NormalizeRect();
    m_bounds.InflateRect(1, 1);
}
