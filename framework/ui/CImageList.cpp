/*
 * Turns resource pixel tables into bitmaps and keeps lists of equally sized images to draw on
 * device contexts. Create fixes the cell size and marks the list as live through m_hImageList,
 * without which nothing can be added. Bitmaps are cut into cells and icons scaled to one, all
 * stored as ARGB32 with alpha 0 where transparent. Draw paints such an image straight onto a
 * device that has a QImage, and otherwise blits a flattened copy.
 */
#include "framework/ui/CImageList.h"

#include "framework/gdi/QtBridge.h"
#include "framework/ui/IconImage.h"
#include "framework/ui/Resources.h"

#include <QPainter>

namespace {

QImage ToImage(const BitmapResource& b)
{
    QImage image(b.width, b.height, QImage::Format_RGB32);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            COLORREF c = b.Pixel(x, y);
            if (c == 0xFFFFFFFF) c = 0; // a malformed table shows black, never reads outside
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return image;
}

// A 24-bit bottom-up BMP file of the image.
std::vector<BYTE> ToBmp(const QImage& image)
{
    const int w = image.width(), h = image.height();
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3
    // gives 16.
    const int stride = (w * 3 + 3) & ~3;
    const DWORD dataSize = DWORD(stride * h);
    // The pixels follow a 14-byte file header and a 40-byte info header, hence the 54 here and at
    // offset 10.
    const DWORD fileSize = 54 + dataSize;
    std::vector<BYTE> out(fileSize, 0);
    // Writes the low byte first, as BMP fields are little-endian whatever the host's order.
    auto put16 = [&](std::size_t at, DWORD v) {
        out[at] = BYTE(v);
        out[at + 1] = BYTE(v >> 8);
    };
    auto put32 = [&](std::size_t at, DWORD v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, fileSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, DWORD(w));
    put32(22, DWORD(h));
    put16(26, 1);
    put16(28, 24);
    put32(34, dataSize);
    // Pixels per metre in each direction, about 96 per inch.
    put32(38, 3780);
    put32(42, 3780);
    for (int y = 0; y < h; ++y) {
        // The file holds the bottom row first: with h = 3, image row 0 goes to file row 2 and
        // image row 2 to file row 0.
        std::size_t row = 54 + std::size_t(h - 1 - y) * std::size_t(stride);
        for (int x = 0; x < w; ++x) {
            QRgb p = image.pixel(x, y);
            out[row + std::size_t(x) * 3] = BYTE(qBlue(p));
            out[row + std::size_t(x) * 3 + 1] = BYTE(qGreen(p));
            out[row + std::size_t(x) * 3 + 2] = BYTE(qRed(p));
        }
    }
    return out;
}

} // namespace

void AfxRegisterBitmapTables(const CResourceModule& module)
{
    for (UINT id : module.BitmapIds()) {
        const BitmapResource* b = module.FindBitmap(id);
        std::vector<BYTE> bmp = ToBmp(ToImage(*b));
        AfxRegisterBitmapResource(id, bmp.data(), bmp.size());
    }
}

// A bitmap that LoadBitmap finds wins; the current module's table is tried only after that, and an
// empty table fails.
BOOL AfxLoadBitmapResource(CBitmap& bitmap, UINT nID)
{
    if (bitmap.LoadBitmap(nID)) return TRUE;
    const CResourceModule* module = AfxGetResourceHandle();
    const BitmapResource* table = module ? module->FindBitmap(nID) : nullptr;
    if (!table || table->width <= 0 || table->height <= 0) return FALSE;
    return GdiBitmapFromImage(bitmap, ToImage(*table));
}

CImageList::CImageList() = default;

CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int)
{
    if (m_hImageList || cx <= 0 || cy <= 0) return FALSE;
    m_cx = cx;
    m_cy = cy;
    m_flags = nFlags;
    m_images.reserve(std::size_t(std::max(nInitial, 0)));
    // The handle is this object's own address and serves as the live mark; a second Create fails
    // until DeleteImageList clears it.
    m_hImageList = reinterpret_cast<HIMAGELIST>(this);
    return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(nBitmapID)) return FALSE;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    // The cell height is the bitmap's, so only the width is cut. A crMask of 0xFFFFFFFF leaves out
    // ILC_MASK, and AddImage then ignores the colour key.
    if (!Create(cx, info.bmHeight, ILC_COLOR | (crMask != 0xFFFFFFFF ? ILC_MASK : 0), 0, nGrow)) return FALSE;
    return Add(&bitmap, crMask) >= 0;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList) return FALSE;
    m_images.clear();
    m_hImageList = nullptr;
    return TRUE;
}

// Cuts the strip into cells from left to right and returns the index of the first one added. A
// strip 50 wide with m_cx 16 gives cells at 0, 16 and 32, and the last 2 columns are dropped.
// Without ILC_MASK every copied pixel stays opaque.
int CImageList::AddImage(const QImage& strip, const QImage* mask, bool useColour, COLORREF crMask)
{
    if (!m_hImageList || strip.isNull() || strip.width() < m_cx) return -1;
    int first = int(m_images.size());
    const QRgb key = qRgb(GetRValue(crMask), GetGValue(crMask), GetBValue(crMask));
    const bool masked = (m_flags & ILC_MASK) != 0;
    for (int x0 = 0; x0 + m_cx <= strip.width(); x0 += m_cx) {
        auto image = std::make_unique<QImage>(m_cx, m_cy, QImage::Format_ARGB32);
        // Rows below the end of a strip shorter than m_cy keep this transparent fill.
        image->fill(Qt::transparent);
        for (int y = 0; y < m_cy && y < strip.height(); ++y)
            for (int x = 0; x < m_cx; ++x) {
                // Alpha is forced to opaque here, so the key test below compares only the colour
                // bits.
                QRgb p = strip.pixel(x0 + x, y) | 0xFF000000u;
                bool transparent = false;
                if (masked && useColour) transparent = (p & 0x00FFFFFFu) == (key & 0x00FFFFFFu);
                else if (masked && mask && !mask->isNull() && x0 + x < mask->width() && y < mask->height())
                    transparent = qGray(mask->pixel(x0 + x, y)) > 127; // white mask pixels are transparent
                image->setPixel(x, y, transparent ? 0u : p);
            }
        m_images.push_back(std::move(image));
    }
    return first;
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    QImage* strip = pbmImage ? GdiBitmapImage(*pbmImage) : nullptr;
    return strip ? AddImage(*strip, nullptr, true, crMask) : -1;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    QImage* strip = pbmImage ? GdiBitmapImage(*pbmImage) : nullptr;
    QImage* mask = pbmMask ? GdiBitmapImage(*pbmMask) : nullptr;
    return strip ? AddImage(*strip, mask, false, 0) : -1;
}

int CImageList::Add(HICON hIcon)
{
    const BitmapResource* icon = AfxFindIconResource(AfxIconIdOfHandle(hIcon));
    if (!m_hImageList || !icon) return -1;
    QImage image = QlmIconImage(*icon);
    if (image.width() != m_cx || image.height() != m_cy)
        image = image.scaled(m_cx, m_cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Converted to ARGB32 like the strip cells, so the icon's own transparency is kept.
    m_images.push_back(std::make_unique<QImage>(image.convertToFormat(QImage::Format_ARGB32)));
    return GetImageCount() - 1;
}

BOOL CImageList::Remove(int nImage)
{
    // -1 empties the list but leaves it live, so images can still be added, unlike after
    // DeleteImageList.
    if (nImage == -1) {
        m_images.clear();
        return TRUE;
    }
    if (nImage < 0 || nImage >= GetImageCount()) return FALSE;
    // Later images move down by one: after removing 1, the former image 2 is image 1.
    m_images.erase(m_images.begin() + nImage);
    return TRUE;
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const
{
    if (!m_hImageList) return FALSE;
    if (cx) *cx = m_cx;
    if (cy) *cy = m_cy;
    return TRUE;
}

// The list keeps ownership. Adding images leaves the pointer valid, since the vector holds
// pointers to the images; removing this image or emptying the list ends it.
const QImage* CImageList::GetImage(int nImage) const
{
    if (nImage < 0 || nImage >= GetImageCount()) return nullptr;
    return m_images[std::size_t(nImage)].get();
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT)
{
    const QImage* image = GetImage(nImage);
    if (!pDC || !image) return FALSE;
    CPoint device(pt);
    // The painter below works in device pixels, while pt comes in logical units.
    pDC->LPtoDP(&device);
    if (QImage* target = GdiDeviceImage(pDC->GetDevice())) {
        // The context's clipping holds as for its own drawing (a painted
        // part, a cell of a list).
        CRect box;
        int kind = pDC->GetClipBox(&box);
        if (kind == NULLREGION) return TRUE;
        // QImage copies on write, so clearing pixels here leaves the list's own image intact.
        QImage visible = *image;
        if (kind == COMPLEXREGION) {
            // A clip box can't describe a complex region, so each pixel is mapped back to logical
            // units and cleared if it is clipped away.
            for (int y = 0; y < visible.height(); ++y)
                for (int x = 0; x < visible.width(); ++x) {
                    CPoint at(device.x + x, device.y + y);
                    pDC->DPtoLP(&at);
                    if (!pDC->PtVisible(at.x, at.y)) visible.setPixel(x, y, 0u);
                }
        }
        pDC->LPtoDP(&box);
        // The mapping can flip an axis, which would leave a negative width or height.
        box.NormalizeRect();
        QPainter p(target);
        if (kind != ERROR) p.setClipRect(QRect(box.left, box.top, box.Width(), box.Height()));
        p.drawImage(QPoint(device.x, device.y), visible);
        return TRUE;
    }
    // Other devices get the opaque pixels through a bitmap.
    CBitmap bitmap;
    QImage flat(image->size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // The inner block ends the painter before flat is read for the bitmap.
        QPainter p(&flat);
        p.drawImage(0, 0, *image);
    }
    if (!GdiBitmapFromImage(bitmap, flat)) return FALSE;
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CBitmap* old = mem.SelectObject(&bitmap);
    pDC->BitBlt(pt.x, pt.y, m_cx, m_cy, &mem, 0, 0, SRCCOPY);
    // The bitmap is deselected before it and the memory context are destroyed.
    mem.SelectObject(old);
    return TRUE;
}
