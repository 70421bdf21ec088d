#pragma once
// Image lists: images of one size, cut from bitmap strips, with the pixels of
// a mask colour transparent.

#include "framework/core/CObject.h"
#include "framework/gdi/CBitmap.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/UiTypes.h"

#include <memory>
#include <vector>

struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;

constexpr UINT ILC_MASK = 0x0001;
constexpr UINT ILC_COLOR = 0x0000;
constexpr UINT ILC_COLOR4 = 0x0004;
constexpr UINT ILC_COLOR8 = 0x0008;
constexpr UINT ILC_COLOR16 = 0x0010;
constexpr UINT ILC_COLOR24 = 0x0018;
constexpr UINT ILC_COLOR32 = 0x0020;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;

class QImage;

class CImageList : public CObject
{
public:
    CImageList();
    ~CImageList() override;

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // A strip from the current resource module's bitmap, cut every cx pixels.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    // Adds the bitmap cut into images of the list's width (a strip); pixels of
    // the mask colour become transparent when the list is masked. Answers the
    // index of the first image added, or -1.
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    // Adds a registered icon, scaled to the list's size, its transparent
    // pixels kept; -1 for a handle that names no icon.
    int Add(HICON hIcon);
    BOOL Remove(int nImage);
    int GetImageCount() const { return int(m_images.size()); }
    BOOL GetIconSize(int* cx, int* cy) const;
    // Draws one image at the point (logical units of the context).
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);

    // The window layer's view of an image (ARGB, transparent where masked).
    const QImage* GetImage(int nImage) const;

    HIMAGELIST m_hImageList = nullptr;

private:
    int AddImage(const QImage& strip, const QImage* mask, bool useColour, COLORREF crMask);

    int m_cx = 0;
    int m_cy = 0;
    UINT m_flags = 0;
    std::vector<std::unique_ptr<QImage>> m_images;
};

// Turns the bitmap tables of a resource module into bitmap resources that
// CBitmap::LoadBitmap finds (each program and component library calls it once).
class CResourceModule;
void AfxRegisterBitmapTables(const CResourceModule& module);
// Loads a bitmap resource: a registered one, else the bitmap table of the
// current resource module (a program's tables need no registration for this).
BOOL AfxLoadBitmapResource(CBitmap& bitmap, UINT nID);
