/*
 * Fills one record with fixed system flags, the system colours, and brushes and pens made from
 * them. EGlobals makes it at its first call and returns the same record afterwards.
 */
#include "vexalor/ui/CEGlobals.h"

#include "framework/gdi/CDC.h"

CEGlobals::CEGlobals()
{
    nWinVer = 0x0400;
    bNotNT = FALSE;
    bWin4 = TRUE;
    bNotWin4 = FALSE;
    bSmCaption = bWin4;
    bWin32s = FALSE;
    cxLogPixels = 96;
    cyLogPixels = 96;

    m_brushes[0].CreateSolidBrush(RGB(192, 192, 192));
    m_brushes[1].CreateSolidBrush(RGB(128, 128, 128));
    // The public handles are borrowed from the private brush and pen arrays, which own them.
    // Callers must not delete them.
    hbrLightGray = m_brushes[0];
    hbrDarkGray = m_brushes[1];

    // The colours have to be read before the brushes and pens below are made from them.
    clrBtnFace = GetSysColor(COLOR_BTNFACE);
    clrBtnShadow = GetSysColor(COLOR_BTNSHADOW);
    clrBtnHighlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    clrBtnText = GetSysColor(COLOR_BTNTEXT);
    clrWindowFrame = GetSysColor(COLOR_WINDOWFRAME);

    m_brushes[2].CreateSolidBrush(clrBtnHighlight);
    m_brushes[3].CreateSolidBrush(clrBtnFace);
    m_brushes[4].CreateSolidBrush(clrBtnShadow);
    m_brushes[5].CreateSolidBrush(clrWindowFrame);
    hbrBtnHighlight = m_brushes[2];
    hbrBtnFace = m_brushes[3];
    hbrBtnShadow = m_brushes[4];
    hbrWindowFrame = m_brushes[5];
    m_pens[0].CreatePen(PS_SOLID, 0, clrBtnHighlight);
    m_pens[1].CreatePen(PS_SOLID, 0, clrBtnShadow);
    m_pens[2].CreatePen(PS_SOLID, 0, clrBtnText);
    hpenBtnHighlight = m_pens[0];
    hpenBtnShadow = m_pens[1];
    hpenBtnText = m_pens[2];

    cxBorder = bWin4 ? 2 : 1;
    cyBorder = bWin4 ? 2 : 1;
}

CEGlobals& EGlobals()
{
    // Made on first use: the brushes and pens need the application.
    static CEGlobals record;
    return record;
}
