#pragma once
// A toolbar drawn flat, with a gripper of two raised lines and etched
// separators; the main frame's toolbars are of this class.

#include "framework/ui/CToolBar.h"

#include <vector>

class CFlatToolBar : public CToolBar
{
    DECLARE_DYNAMIC(CFlatToolBar)
public:
    // Adds the flat style to the bar's toolbar control.
    void SetFlatStyle();

    // The two gripper lines of a docked bar (window coordinates; none while floating).
    std::vector<CRect> GripperRects() const;
    // The etched lines of the separators at most 8 pixels wide (client coordinates).
    std::vector<CRect> EtchedSeparatorRects() const;

    void DoPaint(CDC* pDC) override;
    void CalcInsideRect(CRect& rect, BOOL bHorz) const override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void OnMove(int x, int y) override;

protected:
    BOOL IsHorizontal() const;
};
