#pragma once
// A dock bar: the strip along one edge of a frame (or the inside of a
// floating mini frame) that holds docked control bars in rows. The bar array
// lists the rows: bars in order, a null entry ending each row; a bar that
// floated away may leave its control id behind as a place holder, so that it
// comes back to the same row. The layout places each row's bars from the
// row's start, keeps a gap the user left before a bar, and wraps a bar that
// would start past the end into a row of its own.

#include "framework/core/CArray.h"
#include "framework/ui/CControlBar.h"

class CDockBar : public CControlBar
{
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE);
    ~CDockBar() override;

    // dwStyle holds the edge (CBRS_ALIGN_...); made by the frame's EnableDocking.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    // Docks the bar at the rectangle (screen coordinates: the row and place
    // nearest to it), or in a row of its own at the end.
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
    // Takes the bar out (its row goes when empty); nAddPlaceHolder leaves its
    // control id in its place. FALSE when the bar is not here.
    BOOL RemoveControlBar(CControlBar* pBar, int nPosExclude = -1, int nAddPlaceHolder = 0);
    void RemovePlaceHolder(CControlBar* pBar);
    int FindBar(CControlBar* pBar, int nPosExclude = -1) const;
    int GetDockedCount() const;
    int GetDockedVisibleCount() const;
    // The bar at a position of the array; null for a row end or a place holder.
    CControlBar* GetDockedControlBar(int nPos) const;
    // Where a bar dropped at the rectangle (client coordinates) goes.
    int Insert(CControlBar* pBar, CRect rect, CPoint ptMid);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    BOOL IsDockBar() const override { return TRUE; }
    void DoPaint(CDC* pDC) override;
    void PostNcDestroy() override;

    BOOL m_bFloating;
    BOOL m_bAutoDelete = FALSE; // made by the frame: deleted with its window
    CPtrArray m_arrBars;

protected:
    void DropEmptyRows();
};
