#pragma once

#include "framework/gdi/CGdiObject.h"

#include <cstddef>

class CDC;

struct COLORMAP
{
    COLORREF from;
    COLORREF to;
};
using LPCOLORMAP = COLORMAP*;

class CBitmap : public CGdiObject
{
    DECLARE_DYNAMIC(CBitmap)
public:
    CBitmap() = default;

    static CBitmap* FromHandle(HBITMAP hBitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap)); }
    operator HBITMAP() const { return m_hObject; }

    // Only 1 bit (monochrome), 24 and 32 bits per pixel are kept as such;
    // other depths are treated as 32. Rows of lpBits are padded to 16 bits;
    // a monochrome bit 1 is white.
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    BOOL CreateBitmapIndirect(const BITMAP* lpBitmap);
    // Same format as the context's surface: a memory context holding its
    // initial bitmap gives a monochrome one, as the platform does.
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight)
    {
        return CreateCompatibleBitmap(pDC, nWidth, nHeight);
    }
    // Bitmap resources come from the table filled by AfxRegisterBitmapResource.
    BOOL LoadBitmap(UINT nIDResource);
    // Loads a resource and replaces the classic button colours by the
    // current system colours (or by the pairs given).
    BOOL LoadMappedBitmap(UINT nIDBitmap, UINT nFlags = 0, LPCOLORMAP lpColorMap = nullptr, int nMapSize = 0);

    int GetBitmap(BITMAP* pBitMap) const;
    CSize GetBitmapDimension() const;
    CSize SetBitmapDimension(int nWidth, int nHeight);
    DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const;
    DWORD SetBitmapBits(DWORD dwCount, const void* lpBits);
};

// Loads a bitmap from a ".bmp" file (fuLoad with LR_LOADFROMFILE) or from the
// resource table (lpszName a resource id); cx/cy other than 0 stretch it.
// The handle is free until a CBitmap attaches it or DeleteObject deletes it.
HANDLE LoadImage(HINSTANCE hInst, LPCTSTR lpszName, UINT uType, int cx, int cy, UINT fuLoad);

inline LPCTSTR MAKEINTRESOURCE(UINT id) { return reinterpret_cast<LPCTSTR>(static_cast<std::uintptr_t>(id)); }
inline bool IS_INTRESOURCE(LPCTSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }

// The process-wide table of bitmap resources, filled by each program and
// library at start-up: as the bytes of a ".bmp" file, or as pixels (row by
// row from the top). An id registered again takes the newer bitmap.
void AfxRegisterBitmapResource(UINT nID, const BYTE* bmpFile, std::size_t size);
void AfxRegisterBitmapResource(UINT nID, int nWidth, int nHeight, const COLORREF* pixels);
BOOL AfxHasBitmapResource(UINT nID);
void AfxResetBitmapResources();
