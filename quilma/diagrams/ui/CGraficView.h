#pragma once
// The diagram view: shows a diagram document, scrolls over it, and is the
// view the document's symbols draw in and ask for windows.

#include "framework/ui/CScrollView.h"
#include "quilma/graphics/GraphicsPorts.h"

class CGraficDoc;

class CGraficView : public CScrollView, public IGraficView
{
    DECLARE_DYNCREATE(CGraficView)
public:
    CGraficView();
    ~CGraficView() override;

    CGraficDoc* GetGraficDoc() const;

    void OnDraw(CDC* pDC) override;

    // What the symbols call.
    void InvalidateRect(const CRect& deviceRect) override;
    void UpdateWindow() override;
    void ClientToScreen(CPoint& point) override;
    BOOL TrackPopupMenu(int subMenu, CPoint screenPoint, const std::vector<UINT>& grayed,
                        const std::vector<UINT>& checked) override;
    IInPlaceEditor* CreateEditor(const CRect& deviceRect, DWORD style, UINT id) override;
    IGraficDoc* GetDocument() override;
};
