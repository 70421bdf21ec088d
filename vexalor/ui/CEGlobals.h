#pragma once
// The colours and metrics every bar of the docking library paints and
// measures with: one record, read and made once (on first use, after the
// application exists) and never refreshed, so a change of the system colours
// reaches only what rebuilds itself (the toolbar's glyphs and dither brush).
// The record describes a version-4 system.

#include "framework/gdi/CBrush.h"
#include "framework/gdi/CPen.h"

class CEGlobals
{
public:
    CEGlobals();
    CEGlobals(const CEGlobals&) = delete;
    CEGlobals& operator=(const CEGlobals&) = delete;

    int cxBorder;
    int cyBorder;
    int cxLogPixels;
    int cyLogPixels;

    HBRUSH hbrLightGray;
    HBRUSH hbrDarkGray;
    HBRUSH hbrBtnHighlight;
    HBRUSH hbrBtnFace;
    HBRUSH hbrBtnShadow;
    HBRUSH hbrWindowFrame;
    HPEN hpenBtnHighlight;
    HPEN hpenBtnShadow;
    HPEN hpenBtnText;

    COLORREF clrBtnFace;
    COLORREF clrBtnShadow;
    COLORREF clrBtnHighlight;
    COLORREF clrBtnText;
    COLORREF clrWindowFrame;

    UINT nWinVer;
    BOOL bNotNT;
    BOOL bWin4;
    BOOL bNotWin4;
    BOOL bSmCaption;
    BOOL bWin32s;

private:
    CBrush m_brushes[6];
    CPen m_pens[3];
};

// The process's record, made at the first call.
CEGlobals& EGlobals();
