#pragma once
// The painting devices' inside: the raster device (full raster operations on
// a QImage) and the vector device (a QPainter on any paint device, raster
// operations falling back to plain drawing). Private to this folder and the
// window layer's bridge.

#include "framework/gdi/GdiDevice.h"
#include "framework/gdi/GdiPrivate.h"

#include <QBrush>
#include <QPainter>
#include <QPen>

#include <optional>

namespace GdiPaint
{
QPen ToQPen(const GdiPenSpec& pen);
QBrush ToQBrush(const GdiBrushSpec& brush);
// The colour of a brush at a pixel (hatches and patterns follow the origin);
// nullopt where a hatch leaves a transparent gap.
std::optional<QRgb> BrushPixel(const GdiBrushSpec& brush, int x, int y);
// Bitwise results of the binary (1..16) and ternary raster operations.
QRgb Rop2(int rop2, QRgb pen, QRgb dest);
QRgb Rop3(DWORD rop, QRgb pattern, QRgb source, QRgb dest);
// Pixels of a width-1 line from a to b (b excluded), continuing the dash
// pattern from *phase; calls plot for each drawn pixel.
template <class Plot>
void Line(CPoint a, CPoint b, UINT style, int& phase, Plot plot);
bool StyleOn(UINT style, int phase);
// A glyph run of the text as the font engine places it (baseline at ascent).
QGlyphRun GlyphRun(const GdiTextRun& run);
QString FamilyName(const GdiFace* face);
// Whether the run holds a character its face has no glyph for (Japanese in
// a Latin face): such a run is drawn by Qt's text layout, which takes the
// character from a font of the system that has it, as the dialogs show it.
bool LacksGlyphs(const GdiTextRun& run);
// Draws the run's text that way, baseline at ascent, in the run's colour.
void DrawWithSystemFonts(QPainter& painter, const GdiTextRun& run);
} // namespace GdiPaint

// Clips a long segment to the rectangle (grown by a margin); answers false
// when nothing of it is inside, and how many steps were cut from its start.
bool GdiClipLong(CPoint& a, CPoint& b, const QRect& area, int& skipped);


template <class Plot>
void GdiPaint::Line(CPoint a, CPoint b, UINT style, int& phase, Plot plot)
{
    int x = a.x, y = a.y;
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    while (x != b.x || y != b.y)
    {
        if (StyleOn(style, phase))
            plot(x, y);
        ++phase;
        const int e2 = 2 * err;
        if (e2 >= dy)
        {
            err += dy;
            x += sx;
        }
        if (e2 <= dx)
        {
            err += dx;
            y += sy;
        }
    }
}

namespace GdiPaint
{
// Line limited to an area: segments far longer than any image are cut to
// it first, so that damaged coordinates cannot make drawing crawl.
template <class Plot>
void LineIn(CPoint a, CPoint b, UINT style, int& phase, const QRect& area, Plot plot)
{
    const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    if (steps > 4096)
    {
        int skipped = 0;
        if (!GdiClipLong(a, b, area, skipped))
        {
            phase += steps;
            return;
        }
        phase += skipped;
    }
    Line(a, b, style, phase, plot);
}
} // namespace GdiPaint

// The surface a raster device draws on: its own image, a bitmap's (memory
// contexts retarget it when a bitmap is selected) or one the window layer lends.
struct ImageDevice::Impl
{
    QImage own;
    QImage* external = nullptr;
    std::shared_ptr<GdiBitmapData> bitmap;
    int dpi = 96;
    std::optional<QRegion> clip;
    GdiSurface surface;

    QImage& Image();
    const QImage& Image() const { return const_cast<Impl*>(this)->Image(); }
    bool Mono() const;
    void Retarget(std::shared_ptr<GdiBitmapData> newBitmap);
    // The part of bounds where drawing may land (image and clip).
    QRegion Drawable(const QRect& bounds) const;
    // Renders with draw() on a transparent layer over bounds, then combines
    // the covered pixels with the image through the binary raster mode.
    template <class Draw>
    void Paint(const QRect& bounds, int rop2, Draw draw, const QRect* extraClip = nullptr);
    void Combine(const QImage& layer, const QPoint& at, int rop2, const QRect* extraClip);
};

template <class Draw>
void ImageDevice::Impl::Paint(const QRect& bounds, int rop2, Draw draw, const QRect* extraClip)
{
    if (rop2 == R2_NOP)
        return;
    QRect area = bounds.intersected(Image().rect());
    if (area.isEmpty())
        return;
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(0);
    {
        QPainter p(&layer);
        p.translate(-area.topLeft());
        draw(p, layer, area.topLeft());
    }
    Combine(layer, area.topLeft(), rop2, extraClip);
}

// A memory context's device: a raster device over a bitmap.
std::unique_ptr<ImageDevice> GdiCreateBitmapDevice(std::shared_ptr<GdiBitmapData> bitmap);
// Points the memory context's device at another bitmap.
void GdiRetargetBitmapDevice(GdiDevice* device, std::shared_ptr<GdiBitmapData> bitmap);

// Draws on a painter that someone else began (SVG generator, printer).
class PainterDevice : public GdiDevice
{
public:
    PainterDevice(QPainter* painter, CSize size, int dpiX, int dpiY, int technology, bool printer);

    int GetDpiX() const override { return m_dpiX; }
    int GetDpiY() const override { return m_dpiY; }
    CSize GetPixelSize() const override { return m_size; }
    int GetTechnology() const override { return m_technology; }
    bool IsPrinter() const override { return m_printer; }

    void SetClip(const std::vector<CRect>* rects) override;
    void Polyline(const std::vector<CPoint>& points, const GdiPenSpec& pen, int rop2) override;
    void Shape(GdiShape shape, const CRect& box, CSize corner, const std::vector<CPoint>& points, int fillMode,
               const GdiPenSpec& pen, const GdiBrushSpec& brush, int rop2) override;
    void FillRect(const CRect& rect, const GdiBrushSpec& brush) override;
    void Text(const GdiTextRun& run) override;
    void Blit(const CRect& dest, const GdiBlitSpec& spec) override;
    void FocusRect(const CRect& rect) override;
    void SetPixel(CPoint point, COLORREF color) override;

private:
    QPainter* m_painter;
    CSize m_size;
    int m_dpiX, m_dpiY, m_technology;
    bool m_printer;
};
