/*
 * Draws a diagram in miniature and, over it, a frame around the part its view shows; dragging the
 * frame scrolls the view. Painting and mouse handling share one mapping, set anew on each device
 * context, in diagram units with y growing upwards, so the page lies below zero. The frame last
 * measured is kept in m_visible: UpdateVisibleRect erases and redraws it by XOR, and has to run
 * after the view scrolls for the frame to follow.
 */
#include "quilma/shell/COverview.h"

#include "framework/gdi/CGdiObject.h"
#include "framework/ui/WindowDC.h"
#include "quilma/diagrams/CGraficDoc.h"
#include "quilma/diagrams/ui/CGraficView.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(COverview, CStatic)

namespace
{
COverview* g_overview = nullptr;
} // namespace

COverview::COverview()
{
    g_overview = this;
}

COverview::~COverview()
{
    // An older overview must not clear the pointer once a newer one has taken it over.
    if (g_overview == this)
        g_overview = nullptr;
}

COverview* COverview::GetInstance()
{
    return g_overview;
}

void COverview::SetView(CGraficView* view)
{
    if (view == m_view)
        return;
    m_view = view;
    // The old frame belongs to the old view; DrawFrame skips an empty one.
    m_visible.SetRectEmpty();
    if (GetSafeHwnd() != nullptr)
        Invalidate();
}

CSize COverview::DiagramExtent() const
{
    CGraficDoc* document = m_view != nullptr ? m_view->GetGraficDoc() : nullptr;
    return document != nullptr ? document->GetDiagramSize() : CSize(0, 0);
}

CRect COverview::PageRect() const
{
    const CSize extent = DiagramExtent();
    CRect page(0, 0, extent.cx + 30, -extent.cy - 30);
    // A diagram of 800 by 600 gives top -630 and bottom 0: after normalising, bottom is the upper
    // edge on screen.
    page.NormalizeRect();
    return page;
}

BOOL COverview::SetupMapping(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    const int width = client.Width();
    const int height = client.Height();
    if (width == 0 || height == 0)
        return FALSE;
    CSize extent = m_view != nullptr ? DiagramExtent() : CSize(width, height);
    extent.cx += 100;
    extent.cy += 130;
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetViewportExt(100, 100);
    dc->SetWindowExt(100, -100);
    // The smaller scale serves both axes, so the whole diagram fits undistorted. A 900 by 870
    // diagram in a 250 by 300 control counts as 1000 by 1000: scale 0.25, window extent 400 by
    // -400, or 4 units a pixel.
    const float scale = std::min(float(width) / float(extent.cx), float(height) / float(extent.cy));
    m_windowExtent = CSize(int(100 / scale), int(-100 / scale));
    dc->SetWindowExt(m_windowExtent);
    return TRUE;
}

CPoint COverview::ToDiagram(CPoint client)
{
    CClientDC dc(this);
    if (SetupMapping(&dc))
        dc.DPtoLP(&client);
    return client;
}

void COverview::DrawFrame(CDC* dc, const CRect& rect)
{
    if (rect.IsRectEmpty())
        return;
    CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
    CBrush brush(RGB(0x40, 0x40, 0x40));
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    // Drawing the same rectangle twice with XOR restores the pixels, so a frame is erased without
    // repainting the diagram.
    const int oldRop = dc->SetROP2(R2_XORPEN);
    dc->Rectangle(&rect);
    dc->SetROP2(oldRop);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void COverview::UpdateVisibleRect()
{
    if (m_view == nullptr || m_view->GetSafeHwnd() == nullptr)
        return;
    CRect window;
    m_view->GetWindowRect(&window);
    CRect visible(0, 0, window.Width(), window.Height());
    m_view->ClientToLogicalRect(visible);
    visible.NormalizeRect();
    if (visible == m_visible)
        return;
    if (GetSafeHwnd() != nullptr)
    {
        CClientDC dc(this);
        if (SetupMapping(&dc))
        {
            DrawFrame(&dc, m_visible);
            DrawFrame(&dc, visible);
        }
    }
    m_visible = visible;
}

void COverview::OnPaint()
{
    CPaintDC dc(this);
    // Comes before the fill, since it may draw on the screen itself; the frame is then drawn
    // afresh on top at the end.
    UpdateVisibleRect();
    CRect client;
    GetClientRect(&client);
    // Filled in pixels, so it has to precede SetupMapping.
    dc.FillSolidRect(&client, GetSysColor(COLOR_APPWORKSPACE));
    if (!SetupMapping(&dc) || m_view == nullptr)
        return;
    CGraficDoc* document = m_view->GetGraficDoc();
    if (document == nullptr)
        return;
    CRect page = PageRect();
    dc.FillSolidRect(&page, RGB(255, 255, 255));
    CRect clip = client;
    dc.DPtoLP(&clip);
    clip.NormalizeRect();
    dc.SelectStockObject(BLACK_PEN);
    document->Draw(&dc, clip);
    DrawFrame(&dc, m_visible);
}

void COverview::OnLButtonDown(UINT nFlags, CPoint point)
{
    CStatic::OnLButtonDown(nFlags, point);
    const CPoint at = ToDiagram(point);
    const auto strictlyInside = [](const CRect& r, CPoint p)
    { return p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom; };
    if (strictlyInside(m_visible, at))
    {
        SetCapture();
        m_press = at;
        // Distance from the pointer to the frame's right and lower edges, kept constant during the
        // drag.
        m_offset = CSize(m_visible.right - at.x, m_visible.top - at.y);
        return;
    }
    if (m_view == nullptr || !strictlyInside(PageRect(), at))
        return;
    SetCapture();
    m_press = at;
    const float zoom = m_view->GetZoom();
    const int halfWidth = m_visible.Width() / 2;
    const int halfHeight = m_visible.Height() / 2;
    m_view->ScrollTo(int(float(at.x - halfWidth) * zoom), int(float(at.y + halfHeight) * zoom));
    // Measures the frame where the view really went, before the offset is taken from it.
    UpdateVisibleRect();
    m_offset = CSize(m_visible.right - at.x, m_visible.top - at.y);
}

void COverview::OnMouseMove(UINT nFlags, CPoint point)
{
    if (GetCapture() == this && m_view != nullptr)
    {
        const CPoint at = ToDiagram(point);
        const float zoom = m_view->GetZoom();
        // Pointer plus offset gives the new right and lower edges; the frame's width and height
        // lead from there to the upper left corner. With x from 100 to 300 and a press at 150, the
        // offset is 150; moving to 160 gives 160 + 100 + 150 - 300 = 110.
        m_view->ScrollTo(int(float(at.x + m_visible.left + m_offset.cx - m_visible.right) * zoom),
                         int(float(m_visible.bottom + m_offset.cy + at.y - m_visible.top) * zoom));
    }
    CStatic::OnMouseMove(nFlags, point);
}

void COverview::OnLButtonUp(UINT nFlags, CPoint point)
{
    CStatic::OnLButtonUp(nFlags, point);
    if (GetCapture() == this)
        ReleaseCapture();
}

void COverview::OnSize(UINT nType, int cx, int cy)
{
    // The scale depends on the control's size, so all of it is repainted.
    Invalidate();
    CStatic::OnSize(nType, cx, cy);
}
