#pragma once
// The standard font object: a font description reached through IFont (typed
// getters) and IFontDisp (the same values as dispatch properties). It carries
// no drawing handle, so it can pass between component libraries that each
// have their own drawing layer.

#include "framework/com/ComTypes.h"

#include <string>

// Currency: a 64-bit count of ten-thousandths.
struct CY
{
    LONGLONG int64 = 0;
};

// Dispatch ids of the font's properties.
constexpr DISPID DISPID_FONT_NAME = 0;
constexpr DISPID DISPID_FONT_SIZE = 2;
constexpr DISPID DISPID_FONT_BOLD = 3;
constexpr DISPID DISPID_FONT_ITALIC = 4;
constexpr DISPID DISPID_FONT_UNDER = 5;
constexpr DISPID DISPID_FONT_STRIKE = 6;
constexpr DISPID DISPID_FONT_WEIGHT = 7;
constexpr DISPID DISPID_FONT_CHARSET = 8;

struct FONTDESC
{
    UINT cbSizeofstruct = sizeof(FONTDESC);
    const char* lpstrName = nullptr; // UTF-8
    CY cySize;                        // points x 10000
    SHORT sWeight = 400;
    SHORT sCharset = 0;
    BOOL fItalic = FALSE;
    BOOL fUnderline = FALSE;
    BOOL fStrikethrough = FALSE;
};
using LPFONTDESC = FONTDESC*;

extern const IID IID_IFont;
extern const IID IID_IFontDisp;

struct IFont : IUnknown
{
    virtual HRESULT get_Name(std::string* pName) = 0;
    virtual HRESULT get_Size(CY* pSize) = 0;
    virtual HRESULT get_Bold(BOOL* pBold) = 0;
    virtual HRESULT get_Italic(BOOL* pItalic) = 0;
    virtual HRESULT get_Underline(BOOL* pUnderline) = 0;
    virtual HRESULT get_Strikethrough(BOOL* pStrikethrough) = 0;
    virtual HRESULT get_Weight(SHORT* pWeight) = 0;
    virtual HRESULT get_Charset(SHORT* pCharset) = 0;
};

// The font's dispatch interface: properties Name (string), Size (points as a
// double), Bold, Italic, Underline, Strikethrough (booleans), Weight and
// Charset (short).
struct IFontDisp : IDispatch
{
};

// Creates a font object with one reference, asked for by interface (IFont,
// IFontDisp, IDispatch or IUnknown). A null description is E_POINTER.
HRESULT OleCreateFontIndirect(LPFONTDESC lpFontDesc, REFIID riid, void** lplpvObj);
