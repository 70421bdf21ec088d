#pragma once
// The small toolbar of the list bars: a press that moves off its button lets
// the button go up at once, and a release away from it sends nothing; while
// the main window is not the active one it shows no hover.

#include "framework/ui/CToolBarCtrl.h"

class CEToolBarCtrl : public CToolBarCtrl
{
public:
    CEToolBarCtrl() = default;

    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

    // The button the left mouse button went down on, or -1.
    int m_nPressedButton = -1;

private:
    int ButtonAt(CPoint point) const;
};
