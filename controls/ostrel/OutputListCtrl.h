#pragma once
// The control's list window: a report-view list that hands its right button,
// Enter, F1 and double clicks to the control.

#include "framework/ui/CListCtrl.h"

class COutputListCtrl : public CListCtrl
{
    DECLARE_DYNAMIC(COutputListCtrl)
public:
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
};
