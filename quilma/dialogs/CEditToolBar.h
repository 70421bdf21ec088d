#pragma once
// The standard toolbar: the zoom box sits in it while the bar is horizontal;
// docked vertically, an ordinary button takes the zoom box's place.

#include "quilma/dialogs/CFlatToolBar.h"
#include "quilma/dialogs/CZoomBox.h"

class CEditToolBar : public CFlatToolBar
{
    DECLARE_DYNAMIC(CEditToolBar)
public:
    static constexpr UINT kZoomBoxId = 1346;
    static constexpr int kZoomEntry = 11;

    // Creates the bar with its buttons and the zoom box; FALSE when a step fails.
    BOOL Create(CWnd* pParentWnd);

    CZoomBox& GetZoomBox() { return m_wndZoom; }
    BOOL IsVerticalLayout() const { return m_bVertical; }

    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;

    void SetHorizontalLayout();
    void SetVerticalLayout();

private:
    void PlaceZoomBox();

    BOOL m_bVertical = FALSE;
    CZoomBox m_wndZoom;
};
