#pragma once
// The system caret: one in the process, owned by a window; created hidden,
// shown when the show calls have matched the hide calls, blinking.

#include "framework/ui/UiTypes.h"

BOOL CreateCaret(HWND hWnd, HANDLE hBitmap, int nWidth, int nHeight);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT lpPoint);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT uMSeconds);

// What tests look at: the caret's owner, size and whether it is shown (not hidden).
HWND AfxGetCaretOwner();
SIZE AfxGetCaretSize();
BOOL AfxIsCaretShown();

void MessageBeep(UINT uType);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_CXDRAG = 68;
constexpr int SM_CYDRAG = 69;
// Metrics of the display, in pixels (0 for an unknown index).
int GetSystemMetrics(int nIndex);
// The width of the platform's splitter handle, in pixels: the least width a
// resize edge that a hand can take should have.
int AfxGetSplitterHandleWidth();
