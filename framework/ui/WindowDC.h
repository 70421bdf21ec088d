#pragma once
// Device contexts of a window: they draw on the window's backing image, which
// the widget shows. CPaintDC is the one of WM_PAINT, clipped to the area being
// painted; CClientDC draws outside painting (feedback such as inverted
// handles and rubber bands) and shows what it drew when it ends.

#include "framework/gdi/CDC.h"
#include "framework/ui/CWnd.h"

struct PAINTSTRUCT
{
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint{0, 0, 0, 0};
};

class CClientDC : public CDC
{
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;

protected:
    CWnd* m_pWnd;
    HWND m_hWnd;
};

class CWindowDC : public CClientDC
{
public:
    explicit CWindowDC(CWnd* pWnd) : CClientDC(pWnd) {}
};

class CPaintDC : public CClientDC
{
public:
    explicit CPaintDC(CWnd* pWnd);
    PAINTSTRUCT m_ps;
};

// The window's backing image as it is now (what painting drew), or a null
// image for windows that Qt paints itself. Tests and printing read it.
class QImage;
const QImage* AfxGetBackingImage(CWnd* pWnd);
