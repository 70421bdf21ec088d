#pragma once
// Moving many child windows as one batch: the moves are collected and made
// together at the end, with the parents' updates held meanwhile, so the
// parents repaint once instead of once per window.

#include "framework/ui/UiTypes.h"

#include <vector>

struct DeferredWindowPos
{
    struct Move
    {
        HWND hWnd;
        HWND hWndInsertAfter;
        int x, y, cx, cy;
        UINT flags;
    };
    std::vector<Move> moves;
};
using HDWP = DeferredWindowPos*;

// Null when nNumWindows is negative.
HDWP BeginDeferWindowPos(int nNumWindows);
// Adds a move (SetWindowPos's arguments); null, and the batch dropped, when
// the window is not one.
HDWP DeferWindowPos(HDWP hWinPosInfo, HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
// Makes every move and frees the batch; FALSE for no batch.
BOOL EndDeferWindowPos(HDWP hWinPosInfo);
