#pragma once
// The analyser's resizable docking bar: the three sizes it remembers (its
// thickness when docked, its size when floating, its length along a dock
// row), its gripper, and its close button with hover and press feedback and
// a tooltip. The dock bar's layout (CEDockBar) and its splitters read and
// write the sizes; floating frames write them through CalcDynamicLayout.
// The bars with a small toolbar above a list (the macro and folder bars) lay
// out and paint that strip through it.

#include "framework/ui/CImageList.h"
#include "vexalor/ui/CEControlBar.h"

class CToolBarCtrl;

class CSizeControlBar : public CEControlBar
{
    DECLARE_DYNAMIC(CSizeControlBar)
public:
    CSizeControlBar();

    // The bar's style word takes dwStyle as it is; its window is a child without title.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    // Not stretched: (length, thickness) along a top or bottom edge, (thickness, length) along a side.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // The most recent floating size; docked sizes; a floating frame's
    // height stored at once (LM_LENGTHY), its width when committed (LM_COMMIT).
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    // The inside; docked, the content starts after the gripper and the close
    // button (any non-zero bHorz counts as horizontal).
    void CalcInsideRect(CRect& rect, BOOL bHorz) const override;
    // Docked: border, gripper and buttons; floating: nothing (the mini frame has a caption).
    void DoPaint(CDC* pDC) override;
    // Only the hot button follows the pointer at idle.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    // The close button's prompt and tip (string 61455).
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnCaptureChanged(CWnd* pWnd) override;
    void OnCancelMode() override;

    enum ButtonState { kNormal = 0, kHidden = 1, kPressed = 2 };
    // Button i's rectangle in client coordinates (empty when hidden).
    CRect GetButtonRect(int i) const;
    // The button under a client point, or -1.
    int ButtonHitTest(CPoint point) const;
    int GetButtonState(int i) const { return m_buttons[i]; }

    CSize m_sizeThickness{100, 100};
    CSize m_sizeFloating{100, 100};
    CSize m_sizeLength{100, 100};
    CSize m_sizeCloseButton{15, 15};
    CSize m_sizeCloseImage{7, 7};
    CImageList m_imageList;
    static constexpr int kButtons = 1;
    int m_buttons[kButtons] = {kNormal};
    int m_nCapturedButton = -1;
    int m_nHotButton = -1;
    CRect m_rectOld;

protected:
    BOOL IsHorz() const { return (m_dwBarStyle & CBRS_ORIENT_HORZ) != 0; }
    void DrawGripper(CDC* pDC);
    void DrawButton(CDC* pDC, int i, BOOL bHot);
    void InvalidateButton(int i);
    void ReleaseButton();
    void UpdateHotButton();
    // A toolbar right-aligned in a strip along the top of the inside, the list below it.
    void LayoutToolAndList(CToolBarCtrl& toolBar, CWnd& list);
    // The sunken frame of that strip.
    void PaintToolStrip(CDC* pDC, CToolBarCtrl& toolBar);
    BOOL InsideRect(CRect& inside) const;
};
