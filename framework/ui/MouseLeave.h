#pragma once
// Telling a window that the pointer has left it (TrackMouseEvent): once asked,
// the window gets one WM_MOUSELEAVE when the pointer leaves its client area,
// and tracking ends with it; a window asks again on its next mouse move.

#include "framework/ui/UiTypes.h"

constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_CANCEL = 0x80000000;

struct TRACKMOUSEEVENT
{
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack = nullptr;
    DWORD dwHoverTime = 0;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;

// TME_LEAVE starts tracking for the window, with TME_CANCEL it stops it.
BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);
BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);
// Whether leave tracking is on for the window.
BOOL AfxIsTrackingMouseLeave(HWND hWnd);

// Its handler is the virtual CWnd::OnMouseLeave.
#define ON_WM_MOUSELEAVE()

class CWndNative;
// Used by the bridge: the pointer left the window's client widget.
void QlmMouseLeft(CWndNative* native);
