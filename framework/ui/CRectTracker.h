#pragma once
// A tracking rectangle drawn on the screen above every window, as an
// exclusive-or drawing would be: drawing the rectangle shown again, or an
// empty one, takes it away; drawing another moves it there. Splitter drags
// show their line with it.

#include "framework/ui/UiTypes.h"

class CDC;
class CWnd;
class QWidget;

class CRectTracker
{
public:
    CRectTracker();
    virtual ~CRectTracker();
    CRectTracker(const CRectTracker&) = delete;
    CRectTracker& operator=(const CRectTracker&) = delete;

    // The rectangle in screen coordinates, or in pWnd's client coordinates
    // when pWnd is given; the clipping window and the device context are
    // accepted for the platform's signature and not needed here.
    virtual void DrawTrackerRect(LPCRECT lpRect, CWnd* pWndClipTo, CDC* pDC, CWnd* pWnd);
    // What is shown now (screen coordinates; empty when nothing is).
    CRect GetShownRect() const { return m_shown; }

    CRect m_rect;

private:
    CRect m_shown;
    QWidget* m_band = nullptr;
};
