#pragma once
// One bar of a dock row in the last layout: where it goes, the gap the user
// left before it, what the sharing of the free length gives it, and the
// splitters beside it.

#include "framework/ui/UiTypes.h"

class CControlBar;

class CEDockRowItem
{
public:
    virtual ~CEDockRowItem() = default;

    CControlBar* m_pBar = nullptr;
    BOOL m_bSizing = FALSE; // a CSizeControlBar (or derived)
    CRect m_rect; // the bar's new rectangle, dock-bar client coordinates
    int m_nGap = 0;
    BOOL m_bFixed = TRUE; // the sharing may not change its length
    int m_nDelta = 0;
    CRect m_rectSplitBefore;
    CRect m_rectSplitAfter;
};
