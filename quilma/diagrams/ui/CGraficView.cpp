#include "quilma/diagrams/ui/CGraficView.h"

#include "quilma/diagrams/CGraficDoc.h"

#include "framework/gdi/CDC.h"

IMPLEMENT_DYNCREATE(CGraficView, CScrollView)

CGraficView::CGraficView() = default;
CGraficView::~CGraficView() = default;

CGraficDoc* CGraficView::GetGraficDoc() const
{
    return dynamic_cast<CGraficDoc*>(CView::GetDocument());
}

void CGraficView::OnDraw(CDC* pDC)
{
    CGraficDoc* doc = GetGraficDoc();
    if (doc == nullptr)
        return;
    CRect clip;
    pDC->GetClipBox(&clip);
    doc->Draw(pDC, clip);
}

void CGraficView::InvalidateRect(const CRect& deviceRect)
{
    CWnd::InvalidateRect(&deviceRect, FALSE);
}

void CGraficView::UpdateWindow()
{
    CWnd::UpdateWindow();
}

void CGraficView::ClientToScreen(CPoint& point)
{
    CWnd::ClientToScreen(&point);
}

BOOL CGraficView::TrackPopupMenu(int, CPoint, const std::vector<UINT>&, const std::vector<UINT>&)
{
    return FALSE;
}

IInPlaceEditor* CGraficView::CreateEditor(const CRect&, DWORD, UINT)
{
    return nullptr;
}

IGraficDoc* CGraficView::GetDocument()
{
    return GetGraficDoc();
}
