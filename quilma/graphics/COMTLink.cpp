/*
 * Draws an instance link as a polyline in the diagram's message colour and keeps its label in
 * place. The base class does the storing, drawing and deletion; the code here sets the look before
 * handing on, or adds the label and the message lines afterwards. Font and colour are read from
 * the document's look at each call.
 */
#include "quilma/graphics/COMTLink.h"

#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"

IMPLEMENT_SERIAL(COMTLink, CRelatieGraficaCompusa, VERSIONABLE_SCHEMA | 37)

COMTLink::COMTLink(CNod* source, CNod* target) : CRelatieGraficaCompusa(source, target) {}

void COMTLink::Serialize(CArchive& ar)
{
    CRelatieGraficaCompusa::Serialize(ar);
}

void COMTLink::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    CPen pen;
    CPen* oldPen = pen.CreatePen(PS_SOLID, 0, GetLabelColor()) ? dc->SelectObject(&pen) : nullptr;
    // Pen and brush are put back below before the local pen is destroyed, since GDI does not
    // delete a selected object.
    CGdiObject* oldBrush = dc->SelectStockObject(BLACK_BRUSH);
    CRelatieGraficaCompusa::Draw(dc, normal);
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
}

void COMTLink::OnContextMenu(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    CPoint point(x, y);
    dc->LPtoDP(&point);
    view->ClientToScreen(point);
    view->TrackPopupMenu(12, point, {}, {});
}

BOOL COMTLink::PrepareToDelete()
{
    return CRelatieGraficaCompusa::PrepareToDelete();
}

void COMTLink::ShowProperties()
{
    CRelatieGraficaCompusa::ShowProperties();
    if (m_document != nullptr)
        m_document->UpdateLinkMessages(this);
}

// The first call with an entity makes the label at the link's centre and stops there; later calls
// move the existing label beside the route and leave its text alone.
void COMTLink::CreateDecorations()
{
    CRelatieGraficaCompusa::CreateDecorations();
    if (m_entityId == 0)
        return;
    if (m_label == nullptr)
    {
        QLMKernelInterface* kernel = GetKernelInterface();
        const CString text = kernel != nullptr ? kernel->GetDisplayText(m_entityId) : CString();
        const CPoint centre = GetCenter();
        m_label = new CRelText(this, text, centre.x, centre.y);
        m_label->Place(centre.x, centre.y);
        return;
    }
    PlaceLabelBesideRoute();
}

void COMTLink::GetLabelFont(LOGFONT& font)
{
    font = LookOfObjectDiagram(m_document, FALSE).messageFont;
}

COLORREF COMTLink::GetLabelColor()
{
    return LookOfObjectDiagram(m_document, FALSE).messageFontColor;
}
