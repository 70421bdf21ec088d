/*
 * Shows a use case as an ellipse with its name centred inside, and fits the ellipse to that name
 * when the diagram asks for it. Draw and Place both take the font from the diagram's look and the
 * text from GetShownName, so what is measured is what is drawn. The automatic size also switches
 * off the size handles.
 */
#include "quilma/graphics/COMTUseCase.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/UseCaseShapes.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_SERIAL(COMTUseCase, CNod, VERSIONABLE_SCHEMA | 37)

CString COMTUseCase::GetShownName()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    // An identifier whose entity no longer exists falls back to the symbol's own name.
    if (m_entityId != 0 && kernel != nullptr && GetEntity() != nullptr)
        return kernel->GetName(m_entityId);
    return m_name;
}

void COMTUseCase::DrawOutline(CDC* dc)
{
    dc->Ellipse(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
}

void COMTUseCase::Draw(CDC* dc, BOOL normal)
{
    CNod::Draw(dc, normal);
    if (!m_visible || !normal)
        return;
    const UseCaseDiagramLook look = LookOfUseCaseDiagram(m_document);
    LOGFONT font = look.useCaseFont;
    font.lfItalic = 0;
    // The font height may be negative, hence the absolute value: -20 gives an inset of 10 on each
    // side.
    const int b = std::abs(font.lfHeight / 2);
    CRect box = m_bounds;
    box.NormalizeRect();
    box.DeflateRect(b, b);
    // With y upward the larger value is the upper edge, so bottom and top change places for the
    // text.
    DrawCentredName(dc, GetShownName(), font, look.useCaseTextColor, CRect(box.left, box.bottom, box.right, box.top));
}

void COMTUseCase::Place(int x, int y)
{
    if (m_firstPlacement)
    {
        m_firstPlacement = FALSE;
        CNod::Place(x, y);
        // Around (100, 100) this gives 55 to 145 across and 85 to 115 in height.
        m_bounds = CRect(x - m_minWidth / 2, y - m_minHeight / 2, x + m_minWidth / 2, y + m_minHeight / 2);
    }
    const UseCaseDiagramLook look = LookOfUseCaseDiagram(m_document);
    if (!look.automaticSize)
        return;
    CString name = GetShownName();
    // An empty name is measured as this word; the name itself stays empty.
    if (name.IsEmpty())
        name = "Actor";
    LOGFONT font = look.useCaseFont;
    font.lfItalic = 0;
    ClassMeasure measure;
    if (!measure.SelectFont(font))
        return;
    const CSize extent = measure.Extent(name);
    // A text 60 wide needs 80 and gets the minimum of 90; one 100 wide gets 120, then 124 after
    // the inflation below.
    const int w = std::max(m_minWidth, int(extent.cx) + 20);
    const int h = std::max(m_minHeight, int(extent.cy) + measure.ExternalLeading() + 20);
    m_bounds = CRect(x - w / 2, y - h / 2, x + w / 2, y + h / 2);
    m_bounds.NormalizeRect();
    m_bounds.InflateRect(2, 2);
}

void COMTUseCase::MoveBy(int dx, int dy)
{
    CNod::MoveBy(dx, dy);
    IDiagramShell* shell = GetDiagramShell();
    if (shell == nullptr || !shell->IsLiveDrag())
        return;
    for (CRelatieGrafica* line : GetLines())
    {
        auto* polyline = dynamic_cast<CRelatieGraficaCompusa*>(line);
        if (polyline != nullptr && polyline->GetLabel() != nullptr)
            polyline->PlaceLabelBesideRoute();
    }
}

int COMTUseCase::HitTestSizeHandle(int x, int y)
{
    if (LookOfUseCaseDiagram(m_document).automaticSize)
        return 0;
    // Opposite handles share a value, 1 and 5 giving 3; entry 0 answers a miss.
    static const int kinds[9] = {0, 3, 2, 4, 1, 3, 2, 4, 1};
    return kinds[HitTestHandle(x, y)];
}

void COMTUseCase::OnContextMenu(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    if (view == nullptr || dc == nullptr)
        return;
    std::vector<UINT> grayed;
    IUseCaseModel* model = GetUseCaseModel();
    if (model == nullptr || model->GetScenario(m_entityId) == 0)
        grayed.push_back(32928);
    CPoint point(x, y);
    // The point must be in device units before the view can turn it into screen coordinates.
    dc->LPtoDP(&point);
    view->ClientToScreen(point);
    view->TrackPopupMenu(21, point, grayed, {});
}
