#pragma once
// One row (a column in a side dock bar) of the last layout: its visible bars,
// its rectangle over the whole available length, its free length, and the
// splitter toward the client area with the screen limits it may be dragged in.

#include "vexalor/ui/CEDockRowItem.h"

#include <vector>

class CEDockRow
{
public:
    virtual ~CEDockRow() = default;

    std::vector<CEDockRowItem> m_arrItems;
    CRect m_rect;
    int m_nFree = 0;
    int m_nSizingBars = 0;
    CRect m_rectSplitter;
    int m_nTrackMin = 0;
    int m_nTrackMax = 0;
};
