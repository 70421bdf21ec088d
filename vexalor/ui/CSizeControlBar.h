#pragma once
// The analyser's resizable docking bar: the three sizes it remembers (its
// thickness when docked, its size when floating, its length along a dock
// row), its borders, and the room it keeps for its gripper and close button
// inside. The bars with a small toolbar above a list (the macro and folder
// bars) lay out and paint that strip through it.

#include "framework/ui/CControlBar.h"

class CToolBarCtrl;

class CSizeControlBar : public CControlBar
{
    DECLARE_DYNAMIC(CSizeControlBar)
public:
    CSizeControlBar();

    // The bar's style word takes dwStyle as it is; its window is a child without title.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    // Not stretched: (length, thickness) along a top or bottom edge, (thickness, length) along a side.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Shrunk by the frame and the borders (one more at the top when floating);
    // docked, the content starts after the gripper and the close button.
    void CalcInsideRect(CRect& rect, BOOL bHorz) const override;

    CSize m_sizeThickness{100, 100};
    CSize m_sizeFloating{100, 100};
    CSize m_sizeLength{100, 100};
    CSize m_sizeCloseButton{15, 15};
    int m_cxGripper = 3;

protected:
    // A toolbar right-aligned in a strip along the top of the inside, the list below it.
    void LayoutToolAndList(CToolBarCtrl& toolBar, CWnd& list);
    // The sunken frame of that strip.
    void PaintToolStrip(CDC* pDC, CToolBarCtrl& toolBar);
    BOOL InsideRect(CRect& inside) const;
};
