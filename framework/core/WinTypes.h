/*
 * Supplies the platform's type names with fixed widths where they matter, helpers that pack and
 * unpack words and colours, and the plain geometry and drawing records. CPoint, CSize and CRect
 * derive from the plain structures without adding data, so they can be passed wherever the
 * structures are expected. Their operators mostly lead back to a few basic ones such as Offset,
 * InflateRect and OffsetRect. Coordinates are 32-bit integers, and the arithmetic on them does not
 * check for overflow.
 */
#pragma once
// Scalar types, geometry and the font and pen records that the system's code
// uses under the names it has always had.

#include <cstdint>
#include <cstring>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using HRESULT = std::int32_t;
using COLORREF = DWORD; // 0x00BBGGRR
using TCHAR = char;
using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;

#ifndef TRUE
// Defined only when no header included earlier has done so.
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef _T
#define _T(x) x
#endif

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    // Red sits in the lowest byte: RGB(1, 2, 3) is 0x00030201. Each part is widened before its
    // shift, and the top byte stays 0.
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }

constexpr WORD LOWORD(DWORD_PTR v) { return WORD(v & 0xFFFF); }
// Takes bits 16 to 31; on a 64-bit platform the upper half of v is ignored.
constexpr WORD HIWORD(DWORD_PTR v) { return WORD((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return BYTE(v & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return BYTE((v >> 8) & 0xFF); }
// MAKELONG(0x1234, 0xABCD) is 0xABCD1234: the low word comes first in the arguments.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return DWORD(lo) | (DWORD(hi) << 16); }
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return WORD(lo | (hi << 8)); }
// The 32-bit value is widened without its sign where LPARAM has 64 bits: two words of 0xFFFF give
// 0xFFFFFFFF, not -1.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return LPARAM(MAKELONG(lo, hi)); }

// number * numerator / denominator with a 64-bit product, rounded to the
// nearest (halves away from zero); -1 on division by zero or overflow.
int MulDiv(int number, int numerator, int denominator);

struct POINT
{
    LONG x;
    LONG y;
};
struct SIZE
{
    LONG cx;
    LONG cy;
};
// Holds edges, not a size: right and bottom lie just outside the area, so the width is right -
// left.
struct RECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// Equality of the plain structures, and so of the classes built on them.
// Free and symmetric, so that C++20's reversed comparisons meet one best
// match for any mix of structure and class.
inline bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const POINT& a, const POINT& b) { return !(a == b); }
inline bool operator==(const SIZE& a, const SIZE& b) { return a.cx == b.cx && a.cy == b.cy; }
inline bool operator!=(const SIZE& a, const SIZE& b) { return !(a == b); }
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(const RECT& a, const RECT& b) { return !(a == b); }

// Declared ahead because CPoint's difference operator names CSize before its definition.
class CSize;
class CRect;

// A position, as opposed to the extent a CSize holds; conversions from a size are explicit, so the
// two are not mixed up unnoticed.
class CPoint : public POINT
{
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(const POINT& p) : POINT(p) {}
    explicit CPoint(const SIZE& s) : POINT{s.cx, s.cy} {}
    // Each half goes through SHORT to get its sign back: 0xFFFE0005 gives x = 5 and y = -2.
    // Coordinates outside -32768 to 32767 do not survive the packing.
    explicit CPoint(LPARAM packed) : POINT{SHORT(LOWORD(packed)), SHORT(HIWORD(packed))} {}

    void Offset(int dx, int dy) { x += dx; y += dy; }
    void Offset(const POINT& p) { Offset(p.x, p.y); }
    void Offset(const SIZE& s) { Offset(s.cx, s.cy); }
    void operator+=(const SIZE& s) { Offset(s); }
    void operator-=(const SIZE& s) { Offset(-s.cx, -s.cy); }
    void operator+=(const POINT& p) { Offset(p); }
    void operator-=(const POINT& p) { Offset(-p.x, -p.y); }
    CPoint operator+(const SIZE& s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(const SIZE& s) const { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator+(const POINT& p) const { return CPoint(x + p.x, y + p.y); }
    // The distance between two points is a size, while a point minus a size is again a point. The
    // body has to wait until CSize is complete.
    CSize operator-(const POINT& p) const;
    CPoint operator-() const { return CPoint(-x, -y); }
};

class CSize : public SIZE
{
public:
    CSize() : SIZE{0, 0} {}
    CSize(int cx0, int cy0) : SIZE{cx0, cy0} {}
    CSize(const SIZE& s) : SIZE(s) {}
    explicit CSize(const POINT& p) : SIZE{p.x, p.y} {}

    void operator+=(const SIZE& s) { cx += s.cx; cy += s.cy; }
    void operator-=(const SIZE& s) { cx -= s.cx; cy -= s.cy; }
    CSize operator+(const SIZE& s) const { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(const SIZE& s) const { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};

inline CSize CPoint::operator-(const POINT& p) const { return CSize(x - p.x, y - p.y); }

class CRect : public RECT
{
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    // The size is added to the corner: (10, 20) with size (30, 40) gives the edges 10, 20, 40, 60.
    CRect(const POINT& topLeft, const SIZE& size)
        : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    CRect(const POINT& topLeft, const POINT& bottomRight)
        : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative while the edges are swapped; NormalizeRect puts them in order first.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // The division drops the fraction towards zero: edges 0 and 5 give 2, edges -3 and 0 give -1.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Empty: no area (width or height not positive). Null: all four zero.
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    // Not the same as empty: (5, 5, 5, 5) is empty but not null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Inside means left <= x < right and top <= y < bottom, as the platform tests it.
    BOOL PtInRect(const POINT& p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void CopyRect(const RECT* r) { *static_cast<RECT*>(this) = *r; }
    BOOL EqualRect(const RECT* r) const { return *this == *r; }
    // Swaps left with right and top with bottom where they are reversed, as after a drag up or to
    // the left. Needed before PtInRect or IntersectRect, which take a reversed rectangle as having
    // no area.
    void NormalizeRect();
    // Moves every side outwards, so the width grows by 2 * dx: (10, 10, 20, 20) by (2, 3) becomes
    // (8, 7, 22, 23).
    void InflateRect(int dx, int dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
    void InflateRect(const SIZE& s) { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    // The four fields of r are amounts for the sides, not the edges of an area.
    void InflateRect(const RECT* r) { InflateRect(r->left, r->top, r->right, r->bottom); }
    // Nothing stops the sides from crossing: (0, 0, 10, 10) deflated by 6 becomes (6, 6, 4, 4),
    // which counts as empty.
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void DeflateRect(const SIZE& s) { InflateRect(-s.cx, -s.cy); }
    void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    void DeflateRect(const RECT* r) { InflateRect(-r->left, -r->top, -r->right, -r->bottom); }
    // Moves opposite edges by the same amount, so the size stays.
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(const POINT& p) { OffsetRect(p.x, p.y); }
    void OffsetRect(const SIZE& s) { OffsetRect(s.cx, s.cy); }
    // Both return FALSE and leave an empty rectangle when the result has no area.
    BOOL IntersectRect(const RECT* a, const RECT* b);
    BOOL UnionRect(const RECT* a, const RECT* b);

    // The copy keeps the old edges as input while this rectangle receives the result; without
    // overlap it ends as four zeros.
    void operator&=(const RECT& r) { CRect a(*this); IntersectRect(&a, &r); }
    void operator|=(const RECT& r) { CRect a(*this); UnionRect(&a, &r); }
    CRect operator&(const RECT& r) const { CRect c; c.IntersectRect(this, &r); return c; }
    CRect operator|(const RECT& r) const { CRect c; c.UnionRect(this, &r); return c; }
    CRect operator+(const POINT& p) const { CRect c(*this); c.OffsetRect(p); return c; }
    CRect operator-(const POINT& p) const { CRect c(*this); c.OffsetRect(-p.x, -p.y); return c; }
    void operator+=(const POINT& p) { OffsetRect(p); }
    void operator-=(const POINT& p) { OffsetRect(-p.x, -p.y); }

    // Lets a CRect go straight to functions taking a RECT pointer. The pointer is to this object
    // itself, so writes through it change the rectangle, and it must not outlive it.
    operator RECT*() { return this; }
    operator const RECT*() const { return this; }
};

// Font and pen records, laid out as the platform stores them in files:
// LOGFONT is 60 bytes with a 32-byte face name.
constexpr int LF_FACESIZE = 32;
#pragma pack(push, 1)
// Five 4-byte numbers, eight single bytes and the 32-byte name make the 60. Changing a field's
// type or order changes what is read from stored files.
struct LOGFONT
{
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
#pragma pack(pop)
// Stops the build when an edit changes the size; a mere swap of fields would pass.
static_assert(sizeof(LOGFONT) == 60, "LOGFONT keeps its stored size");
using LOGFONTA = LOGFONT;

struct LOGPEN
{
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
};

// lbHatch is as wide as a pointer, so this record's size differs between 32-bit and 64-bit builds.
struct LOGBRUSH
{
    UINT lbStyle;
    COLORREF lbColor;
    std::uintptr_t lbHatch;
};
