#pragma once

#include "framework/gdi/CGdiObject.h"

class CBitmap;

class CBrush : public CGdiObject
{
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
    explicit CBrush(CBitmap* pBitmap) { CreatePatternBrush(pBitmap); }

    static CBrush* FromHandle(HBRUSH hBrush) { return static_cast<CBrush*>(CGdiObject::FromHandle(hBrush)); }
    operator HBRUSH() const { return m_hObject; }

    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    // The pattern is copied; a monochrome pattern draws its white pixels in
    // the context's background colour and its black ones in the text colour.
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    // An 8 by 8 pattern of two colours: bit 1 of a row (the most significant
    // bit leftmost) takes clr1, bit 0 clr0; the colours stay whatever the
    // context's text and background colours are.
    BOOL CreatePatternBrush(const BYTE rows[8], COLORREF clr0, COLORREF clr1);
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
    BOOL CreateSysColorBrush(int nIndex);
    int GetLogBrush(LOGBRUSH* pLogBrush) const;
};
