#pragma once
// Cursors: the standard shapes by their platform ids, SetCursor for the
// window whose WM_SETCURSOR is being handled (or the one with the capture),
// and the wait cursor.

#include "framework/ui/UiTypes.h"

// Standard cursor ids (MAKEINTRESOURCE values).
extern const LPCTSTR IDC_ARROW;
extern const LPCTSTR IDC_IBEAM;
extern const LPCTSTR IDC_WAIT;
extern const LPCTSTR IDC_CROSS;
extern const LPCTSTR IDC_UPARROW;
extern const LPCTSTR IDC_SIZENWSE;
extern const LPCTSTR IDC_SIZENESW;
extern const LPCTSTR IDC_SIZEWE;
extern const LPCTSTR IDC_SIZENS;
extern const LPCTSTR IDC_SIZEALL;
extern const LPCTSTR IDC_NO;
extern const LPCTSTR IDC_HAND;

// A cursor the program draws, loaded by its id like a standard one (planes
// as CreateCursor takes them; they are copied).
void AfxRegisterCursorResource(UINT nID, int xHotSpot, int yHotSpot, int nWidth, int nHeight, const BYTE* pANDPlane,
                               const BYTE* pXORPlane);
// A standard cursor (hInstance null) or a registered one; null for an unknown id.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName);
HCURSOR AfxLoadStandardCursor(LPCTSTR lpszCursorName);
// Shows the cursor over the window being asked (WM_SETCURSOR) or holding the
// capture; answers the previous one.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();

// The hourglass for as long as the object lives.
class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();

private:
    bool m_active = true;
};

// Set by the window layer while a window handles WM_SETCURSOR.
class CWnd;
void AfxSetCursorTarget(CWnd* pWnd);
