// The devices: raster (an image), vector (a painter: SVG, printer) and the
// recording device.

#include "framework/gdi/GdiPainter.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

// ---- shared helpers ------------------------------------------------------------

namespace
{
// Dash patterns of width-1 pens, in pixels: on, off, on, off ...
const std::vector<int>& DashPattern(UINT style)
{
    // Static, because callers keep a reference to the list. Every pattern has an even number of
    // entries, so it ends on a gap and repeats cleanly: 18+6, 3+3, 9+6+3+6 and 9+3+3+3+3+3 pixels.
    // The empty list means an unbroken line.
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3},
        solid{};
    switch (style & PS_STYLE_MASK)
    {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    // PS_SOLID, PS_NULL and PS_INSIDEFRAME end here: none of them has gaps, and callers test for a
    // null pen themselves.
    default: return solid;
    }
}

// Says whether a pixel lies on a hatch line of the 8 by 8 cell; x and y are counted from the brush
// origin.
bool HatchBit(int hatch, int x, int y)
{
    // The mask also folds negative positions into 0 to 7, where % would give a negative remainder:
    // -1 becomes 7, so the hatch runs on without a seam left of and above the origin.
    x &= 7;
    y &= 7;
    switch (hatch)
    {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    // With y downward, x + y == 7 runs from the cell's bottom left to its top right, while x == y
    // falls to the right.
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
    }
}

QRect ToQRect(const CRect& r)
{
    // QRect built from two points includes both of them, whereas CRect excludes right and bottom,
    // hence the -1. (0,0,10,5) gives corners (0,0) and (9,4), a QRect 10 wide and 5 high; a CRect
    // of no width gives an empty QRect.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// The points themselves count as covered pixels, so nothing is subtracted here as it is in
// ToQRect. Points (2,3) and (10,3) with grow 2 give the corners (0,1) and (12,5). No points give a
// null rectangle.
QRect BoundsOf(const std::vector<CPoint>& points, int grow)
{
    if (points.empty())
        return {};
    int l = points[0].x, t = points[0].y, r = l, b = t;
    for (const CPoint& p : points)
    {
        l = std::min(l, int(p.x));
        t = std::min(t, int(p.y));
        r = std::max(r, int(p.x));
        b = std::max(b, int(p.y));
    }
    return QRect(QPoint(l - grow, t - grow), QPoint(r + grow, b + grow));
}

// Adds no closing point: drawPolyline leaves the result open and drawPolygon closes it.
QPolygon ToPolygon(const std::vector<CPoint>& points)
{
    QPolygon polygon;
    for (const CPoint& p : points)
        polygon << QPoint(p.x, p.y);
    return polygon;
}

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The plain colour that stands for a raster mode on devices without raster
// operations; nullopt where nothing is drawn.
std::optional<COLORREF> PlainColor(int rop2, COLORREF color)
{
    // Modes that depend on the destination cannot be worked out without reading pixels. R2_NOT
    // becomes black, and the merging and exclusive-or modes fall to the default and draw in the
    // colour given.
    switch (rop2)
    {
    case R2_NOP: return std::nullopt;
    case R2_BLACK:
    case R2_NOT: return RGB(0, 0, 0);
    case R2_WHITE: return RGB(255, 255, 255);
    // The complement also sets the unused high byte, which the mask removes: red 0x0000FF becomes
    // 0xFFFF00.
    case R2_NOTCOPYPEN: return (~color) & 0xFFFFFF;
    default: return color;
    }
}

// The text run's transform: origin, then the rotation (counter-clockwise on screen).
QTransform RunTransform(const GdiTextRun& run)
{
    QTransform t;
    // Qt applies the later call to the coordinates first, so the run turns about its own origin
    // and is then moved into place. In the other order the origin itself would swing round the
    // device's corner.
    t.translate(run.origin.x, run.origin.y);
    // Qt turns clockwise for positive angles when y points down, so the sign is reversed, and
    // tenths become degrees: 900 gives rotate(-90), text running upward. Whole turns are skipped.
    if (run.escapement % 3600 != 0)
        t.rotate(-run.escapement / 10.0);
    return t;
}

// Draws in the run's own coordinates, so the painter must already carry RunTransform; the lines
// then turn with the text.
void DrawRunDecorations(QPainter& p, const GdiTextRun& run)
{
    const int w = run.Width();
    // Line sizes follow the character height and are at least one pixel for thin lines. With em 28
    // the lines are 2 pixels thick, the underline starts 2 below the baseline and the strike-out 9
    // above it.
    const int thickness = std::max(1, run.em / 14);
    if (run.underline)
        p.fillRect(QRectF(0, run.ascent + std::max(1, run.em / 10), w, thickness), ToQColor(run.color));
    if (run.strikeOut)
        p.fillRect(QRectF(0, run.ascent - run.em / 3, w, thickness), ToQColor(run.color));
}
// A pen of the gaps' colour for the pass under a styled line.
GdiPenSpec GapPen(const GdiPenSpec& pen)
{
    // The width is kept, so the solid pass covers exactly the track that the dashes are then drawn
    // on.
    GdiPenSpec gap = pen;
    gap.style = PS_SOLID;
    gap.color = pen.gapColor;
    return gap;
}
} // namespace

// Tells whether the pixel at a distance along the line is drawn. The phase is taken modulo the
// pattern length and the entries are then counted off; even entries are dashes and odd ones gaps.
// PS_DASH at phase 20: 20 is past the dash of 18, the remaining 2 lie in the gap of 6, so the
// answer is false. Phases must count up from 0.
bool GdiPaint::StyleOn(UINT style, int phase)
{
    const auto& pattern = DashPattern(style);
    if (pattern.empty())
        return true;
    int total = 0;
    for (int v : pattern)
        total += v;
    int at = phase % total;
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        if (at < pattern[i])
            return i % 2 == 0;
        at -= pattern[i];
    }
    return true;
}

QPen GdiPaint::ToQPen(const GdiPenSpec& pen)
{
    if (pen.IsNull())
        return QPen(Qt::NoPen);
    QPen q(ToQColor(pen.color));
    // A cosmetic pen keeps its one pixel whatever the painter's transform; wider pens scale with
    // it.
    if (pen.width <= 1)
    {
        q.setWidth(0);
        q.setCosmetic(true);
    }
    else
    {
        q.setWidth(pen.width);
        q.setCapStyle(Qt::RoundCap);
        q.setJoinStyle(Qt::RoundJoin);
    }
    const auto& pattern = DashPattern(pen.style);
    if (!pattern.empty())
    {
        // Qt measures dashes in pen widths, the patterns are in pixels. For PS_DASH at width 3 the
        // entry 18 becomes 6 units, which is 18 pixels again.
        QList<qreal> dashes;
        for (int v : pattern)
            dashes << qreal(v) / std::max(1, pen.width);
        q.setDashPattern(dashes);
        // Replaces the round cap set above for wide pens. Round caps would lengthen each dash by
        // half the pen width at both ends and close the short gaps.
        q.setCapStyle(Qt::FlatCap);
    }
    return q;
}

// The colour of the brush at one device pixel, or nullopt where the brush leaves the destination
// as it is. ToQBrush builds its texture from this and ImageDevice::Blit asks it per pixel, so
// fills and pattern blits agree.
std::optional<QRgb> GdiPaint::BrushPixel(const GdiBrushSpec& brush, int x, int y)
{
    // Only the position within the pattern matters: the brush origin is
    // taken modulo a pattern size first, so no origin can overflow.
    const int ox = int(brush.origin.x % 8), oy = int(brush.origin.y % 8);
    // BS_NULL and styles not listed paint nothing.
    switch (brush.style)
    {
    case BS_SOLID: return GdiToRgb(brush.color);
    case BS_HATCHED:
        if (HatchBit(brush.hatch, x - ox, y - oy))
            return GdiToRgb(brush.color);
        if (brush.opaqueBackground)
            return GdiToRgb(brush.backgroundColor);
        return std::nullopt;
    case BS_PATTERN:
    {
        if (brush.patternWidth <= 0 || brush.patternHeight <= 0)
            return std::nullopt;
        // The subtraction is done in 64 bits, because a far origin could overflow an int. The
        // remainder takes the sign of the dividend, so negative ones are moved up by one period: x
        // 1, origin 3 and width 8 give -2 and then 6.
        int px = int((qint64(x) - brush.origin.x) % brush.patternWidth);
        int py = int((qint64(y) - brush.origin.y) % brush.patternHeight);
        if (px < 0)
            px += brush.patternWidth;
        if (py < 0)
            py += brush.patternHeight;
        // The pattern must hold patternWidth * patternHeight colours, row by row; the index is not
        // compared with the vector's size.
        return GdiToRgb(brush.pattern[std::size_t(py * brush.patternWidth + px)]);
    }
    default: return std::nullopt;
    }
}

// Solid and null brushes map directly. Hatches and patterns become a texture of one period that Qt
// tiles: 8 by 8 for a hatch, the pattern's own size otherwise.
QBrush GdiPaint::ToQBrush(const GdiBrushSpec& brush)
{
    if (brush.style == BS_NULL)
        return QBrush(Qt::NoBrush);
    if (brush.style == BS_SOLID)
        return QBrush(ToQColor(brush.color));
    const int w = brush.style == BS_PATTERN ? brush.patternWidth : 8;
    const int h = brush.style == BS_PATTERN ? brush.patternHeight : 8;
    if (w <= 0 || h <= 0)
        return QBrush(Qt::NoBrush);
    QImage texture(w, h, QImage::Format_ARGB32_Premultiplied);
    GdiBrushSpec at = brush;
    // The texture is made for origin 0 because the transform below carries the brush origin.
    // Leaving it in the copy would shift the pattern twice.
    at.origin = CPoint(0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            auto c = BrushPixel(at, x, y);
            // Zero is a fully transparent pixel: the gaps of a hatch with a transparent background
            // stay open, which is why the texture has an alpha channel.
            texture.setPixel(x, y, c ? *c : 0u);
        }
    QBrush q(texture);
    q.setTransform(QTransform::fromTranslate(brush.origin.x, brush.origin.y));
    return q;
}

// Applies a binary raster mode to all colour bits at once. The R2_ codes run from 1 to 16, and the
// code less one is a truth table with one bit for each pair of pen and destination bits.
// R2_COPYPEN is 13, so the table is 1100 and the result is the pen; R2_XORPEN is 7, so the table
// is 0110 and the result is pen xor destination.
QRgb GdiPaint::Rop2(int rop2, QRgb pen, QRgb dest)
{
    const unsigned t = unsigned(rop2 - 1) & 0xF;
    const quint32 p = pen, d = dest;
    quint32 r = 0;
    if (t & 1)
        r |= ~p & ~d;
    if (t & 2)
        r |= ~p & d;
    if (t & 4)
        r |= p & ~d;
    if (t & 8)
        r |= p & d;
    // The complements also work on the alpha byte, so it is discarded and set to opaque.
    return (r & 0x00FFFFFFu) | 0xFF000000u;
}

// The ternary counterpart of Rop2. Bits 16 to 23 of the code hold the truth table, indexed by
// pattern * 4 + source * 2 + destination. For SRCCOPY the table is 0xCC, bits 2, 3, 6 and 7, which
// are the entries whose source bit is set, so the result is the source.
QRgb GdiPaint::Rop3(DWORD rop, QRgb pattern, QRgb source, QRgb dest)
{
    const unsigned t = (rop >> 16) & 0xFF;
    const quint32 p = pattern, s = source, d = dest;
    quint32 r = 0;
    for (unsigned i = 0; i < 8; ++i)
        if (t & (1u << i))
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return (r & 0x00FFFFFFu) | 0xFF000000u;
}

QString GdiPaint::FamilyName(const GdiFace* face)
{
    if (!face)
        return "Liberation Sans";
    // A copy is edited, so the face keeps its own spelling; LiberationSans becomes Liberation
    // Sans.
    QString family = face->family;
    return family.replace("Liberation", "Liberation ");
}

// Places glyphs by the engine's advances instead of Qt's layout, so the run takes exactly the
// width it was measured with. Without a face the result is empty.
QGlyphRun GdiPaint::GlyphRun(const GdiTextRun& run)
{
    QGlyphRun glyphs;
    if (!run.face)
        return glyphs;
    QRawFont font = GdiFontEngine::RenderFont(*run.face, run.em);
    // Split into code points, not UTF-16 units, so that a character outside the basic plane takes
    // one glyph and one advance.
    const QList<uint> codes = GdiFromUtf8(run.text.data(), int(run.text.size())).toUcs4();
    QList<quint32> indexes;
    QList<QPointF> positions;
    int x = 0;
    for (qsizetype i = 0; i < codes.size(); ++i)
    {
        char32_t code = char32_t(codes[i]);
        QString s = QString::fromUcs4(&code, 1);
        // One code point can be two UTF-16 units, so there is room for two indexes; the first is
        // the character's glyph.
        quint32 g[2] = {0, 0};
        int n = 2;
        font.glyphIndexesForChars(s.constData(), int(s.size()), g, &n);
        indexes << g[0];
        // Glyph positions lie on the baseline, which is ascent pixels below the top of the cell.
        positions << QPointF(x, run.ascent);
        // Advances 7, 5 and 6 place glyphs at 0, 7 and 12. If the list is shorter than the text,
        // the remaining glyphs stay at the last position instead of reading past its end.
        if (std::size_t(i) < run.advances.size())
            x += run.advances[std::size_t(i)];
    }
    glyphs.setRawFont(font);
    glyphs.setGlyphIndexes(indexes);
    glyphs.setPositions(positions);
    return glyphs;
}

// Chooses the route in ImageDevice::Text: one character that the face cannot show sends the whole
// run to DrawWithSystemFonts, so a run is not mixed from both methods.
bool GdiPaint::LacksGlyphs(const GdiTextRun& run)
{
    if (!run.face)
        return false;
    const QString text = GdiFromUtf8(run.text.data(), int(run.text.size()));
    // Plain ASCII is in every face the engine loads: no look-up for it.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return false;
    const QRawFont font = GdiFontEngine::RenderFont(*run.face, run.em);
    // Control characters below 0x20 have nothing to show and do not count as missing.
    for (const uint code : text.toUcs4())
        if (code >= 0x20 && !font.supportsCharacter(code))
            return true;
    return false;
}

// The painter must already carry the run's transform, and run.face must be set since its bold and
// italic flags are read here. ImageDevice::Text ensures both: it returns early without a face.
void GdiPaint::DrawWithSystemFonts(QPainter& painter, const GdiTextRun& run)
{
    QFont font(FamilyName(run.face));
    font.setPixelSize(std::max(1, run.em));
    font.setBold(run.face->bold);
    font.setItalic(run.face->italic);
    // The engine's advances are per character, so pair kerning would move the glyphs away from
    // them.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(font);
    painter.setPen(ToQColor(run.color));
    const QString text = GdiFromUtf8(run.text.data(), int(run.text.size()));
    // Qt's layout and the engine's measure differ by a little per character;
    // over a long line that would run past the cell the text was measured
    // for and be cut off, so the line is fitted to that cell.
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    // Saved so that the horizontal scale does not reach the underline and strike-out drawn
    // afterwards. A text of natural width 210 in a run 200 wide is scaled by 200/210; heights and
    // baseline are unchanged.
    painter.save();
    if (natural > 0 && run.Width() > 0)
        painter.scale(qreal(run.Width()) / natural, 1);
    painter.drawText(QPointF(0, run.ascent), text);
    painter.restore();
}

// Shortens a line to the part near the area, so that a very long line costs no more steps than the
// area is wide or high. Answers false, with a and b unchanged, when the line misses the area.
// Otherwise skipped receives the pixel steps cut from the start, which a dash pattern needs to
// keep its phase.
bool GdiClipLong(CPoint& a, CPoint& b, const QRect& area, int& skipped)
{
    // Liang-Barsky on the area grown by two pixels.
    const double x0 = a.x, y0 = a.y, dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double left = area.left() - 2, right = area.right() + 2, top = area.top() - 2,
                 bottom = area.bottom() + 2;
    // The line is a + t * (b - a), and t0 to t1 is the part still inside. Doubles keep differences
    // of far coordinates from overflowing.
    double t0 = 0, t1 = 1;
    // One entry per edge, left, right, top, bottom; a point is inside an edge while p * t <= q. A
    // negative p means the line enters across that edge and raises t0, a positive one that it
    // leaves and lowers t1.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i)
    {
        // Parallel to this edge: the line is wholly outside or the edge does not limit it, and
        // dividing by zero is avoided.
        if (p[i] == 0)
        {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // With a (-100,5), b (100,5) and an area from x 0 to 49, the limits are -2 and 51, so t0 is
    // 0.49 and t1 is 0.755. The start becomes (-2,5) and 98 steps are skipped. The end falls on 51
    // and b is set one further, to 52, because the last point is not drawn.
    const CPoint start(int(std::lround(x0 + t0 * dx)), int(std::lround(y0 + t0 * dy)));
    const CPoint end(int(std::lround(x0 + t1 * dx)), int(std::lround(y0 + t1 * dy)));
    skipped = std::max(std::abs(start.x - a.x), std::abs(start.y - a.y));
    // Keep the true end when it lies inside: it is not drawn.
    if (t1 < 1)
        b = CPoint(end.x + (dx > 0 ? 1 : dx < 0 ? -1 : 0), end.y + (dy > 0 ? 1 : dy < 0 ? -1 : 0));
    // Assigned last, since skipped is measured from the old start.
    a = start;
    return true;
}

// ---- raster device ----------------------------------------------------------------

QImage& ImageDevice::Impl::Image()
{
    // The image drawn on, in order of precedence: a selected bitmap's, one owned elsewhere, the
    // device's own. It is looked up on each use, so a Retarget takes effect at once.
    if (bitmap)
        return bitmap->image;
    if (external)
        return *external;
    return own;
}

bool ImageDevice::Impl::Mono() const
{
    // Only a bitmap can be monochrome; external and own images count as colour.
    return bitmap && bitmap->mono;
}

void ImageDevice::Impl::Retarget(std::shared_ptr<GdiBitmapData> newBitmap)
{
    // The bitmap is set first because Image() and Mono() below read it. The surface then names
    // either the bitmap or a plain image, not both. Passing null goes back to the external or own
    // image.
    bitmap = std::move(newBitmap);
    surface.bitmap = bitmap;
    surface.image = bitmap ? nullptr : &Image();
    surface.mono = Mono();
}

// The part of the bounds that may be written: inside the image and, when a clip is set, inside it.
// The scan-line loops below rely on this and make no range checks of their own on the destination.
QRegion ImageDevice::Impl::Drawable(const QRect& bounds) const
{
    QRegion region(bounds.intersected(Image().rect()));
    if (clip)
        region = region.intersected(*clip);
    return region;
}

// Merges a layer drawn apart into the image, with the raster mode applied once per pixel however
// often the layer was painted there. The point at is the image position of the layer's first
// pixel.
void ImageDevice::Impl::Combine(const QImage& layer, const QPoint& at, int rop2, const QRect* extraClip)
{
    QRect area(at, layer.size());
    if (extraClip)
        area = area.intersected(*extraClip);
    QImage& image = Image();
    const bool mono = Mono();
    for (const QRect& r : Drawable(area))
    {
        for (int y = r.top(); y <= r.bottom(); ++y)
        {
            const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y - at.y()));
            auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x)
            {
                const QRgb s = src[x - at.x()];
                const int alpha = qAlpha(s);
                // Untouched by the drawing: the destination stays, even for modes such as R2_NOT
                // that ignore the pen.
                if (alpha == 0)
                    continue;
                // The layer's colours are multiplied by their alpha; the raster mode and the mix
                // need the plain colour.
                QRgb pen = qUnpremultiply(s) | 0xFF000000u;
                if (mono)
                    pen = GdiMonoOf(pen);
                QRgb& d = dst[x];
                // Copying blends partly covered pixels, such as the edges of smoothed text.
                // Bitwise modes and monochrome images cannot hold a mixture, so there a pixel
                // counts as drawn from alpha 128 up and is left alone below.
                if (rop2 == R2_COPYPEN)
                {
                    if (alpha == 255 || mono)
                        d = mono && alpha < 128 ? d : pen;
                    else
                    {
                        // Adding 127 rounds to the nearest value: black at alpha 64 over white
                        // gives (0 + 255 * 191 + 127) / 255 = 191.
                        auto mix = [&](int a, int b) { return (a * alpha + b * (255 - alpha) + 127) / 255; };
                        d = qRgb(mix(qRed(pen), qRed(d)), mix(qGreen(pen), qGreen(d)), mix(qBlue(pen), qBlue(d)));
                    }
                }
                else if (alpha >= 128)
                    d = GdiPaint::Rop2(rop2, pen, d);
            }
        }
    }
}

ImageDevice::ImageDevice(int width, int height, int dpi) : m_impl(std::make_unique<Impl>())
{
    // At least one pixel each way, because a QImage without size is null and has no scan lines.
    m_impl->own = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    m_impl->own.fill(0xFFFFFFFFu);
    m_impl->dpi = dpi;
    // Publishes the own image as the surface that GetSurface hands out.
    m_impl->Retarget(nullptr);
}

// The Impl must not be null and must have been through Retarget, or its surface would describe
// nothing; GdiCreateBitmapDevice does it in that order.
ImageDevice::ImageDevice(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

ImageDevice::~ImageDevice() = default;

int ImageDevice::GetDpiX() const { return m_impl->dpi; }
int ImageDevice::GetDpiY() const { return m_impl->dpi; }
bool ImageDevice::IsMonochrome() const { return m_impl->Mono(); }
// The address stays the same for the device's life; Retarget changes what it points to.
const GdiSurface* ImageDevice::GetSurface() const { return &m_impl->surface; }

CSize ImageDevice::GetPixelSize() const
{
    const QImage& image = m_impl->Image();
    return CSize(image.width(), image.height());
}

void ImageDevice::SetClip(const std::vector<CRect>* rects)
{
    if (!rects)
    {
        m_impl->clip.reset();
        return;
    }
    QRegion region;
    for (const CRect& r : *rects)
        if (r.right > r.left && r.bottom > r.top)
            region = region.united(ToQRect(r));
    // An empty list stores an empty region, which is not the same as no clip: Drawable then leaves
    // nothing, whereas a reset clip leaves the whole image.
    m_impl->clip = region;
}

namespace
{
// One-pixel lines through the points on a layer (closed: back to the first
// point); the gaps of a styled pen first, when they are drawn, then the pen.
void StrokeThin(QImage& layer, QPoint origin, const std::vector<CPoint>& points, bool closed, const GdiPenSpec& pen)
{
    // The points are in device pixels and the layer covers only part of the device; plot subtracts
    // the layer's origin and drops what falls outside.
    const QRect area(origin, layer.size());
    const std::size_t n = points.size();
    // Each pass starts again at phase 0. The gap colour goes down as a solid line first and the
    // dashes cover it.
    auto pass = [&](UINT style, QRgb color) {
        auto plot = [&](int x, int y) {
            const int lx = x - origin.x(), ly = y - origin.y();
            if (lx >= 0 && ly >= 0 && lx < layer.width() && ly < layer.height())
                layer.setPixel(lx, ly, color);
        };
        // Kept outside the loop so that the dash pattern runs on round the corners instead of
        // restarting at each segment.
        int phase = 0;
        // A closed outline has one segment more: with four points i runs to 4, and i % n joins
        // points[3] to points[0]. Left open, it stops at points[3].
        for (std::size_t i = 1; i < n + (closed ? 1 : 0); ++i)
            GdiPaint::LineIn(points[i - 1], points[i % n], style, phase, area, plot);
    };
    if (n < 2)
        return;
    if (pen.DrawsGaps())
        pass(PS_SOLID, GdiToRgb(pen.gapColor));
    pass(pen.style, GdiToRgb(pen.color));
}

// Strokes an outline that QPainter draws (draw()), gaps first when drawn.
template <class Draw>
void StrokeOutline(QPainter& p, const GdiPenSpec& pen, Draw draw)
{
    // Without this the outline passes would fill the shape again with the brush still set. A null
    // pen becomes Qt::NoPen, so the last draw leaves no mark.
    p.setBrush(Qt::NoBrush);
    if (pen.DrawsGaps())
    {
        p.setPen(GdiPaint::ToQPen(GapPen(pen)));
        draw();
    }
    p.setPen(GdiPaint::ToQPen(pen));
    draw();
}
} // namespace

void ImageDevice::Polyline(const std::vector<CPoint>& points, const GdiPenSpec& pen, int rop2)
{
    if (points.size() < 2 || pen.IsNull())
        return;
    // Room for the pen on both sides of the line, with a pixel to spare.
    const int grow = pen.width + 1;
    m_impl->Paint(BoundsOf(points, grow), rop2, [&](QPainter& p, QImage& layer, QPoint origin) {
        if (pen.width <= 1)
            StrokeThin(layer, origin, points, false, pen);
        else
        {
            // The painter takes device coordinates, whereas StrokeThin writes to the layer
            // directly and needs its origin. A wide pen is stroked in one pass, without coloured
            // gaps.
            p.setPen(GdiPaint::ToQPen(pen));
            p.drawPolyline(ToPolygon(points));
        }
    });
}

void ImageDevice::Shape(GdiShape shape, const CRect& box, CSize corner, const std::vector<CPoint>& points,
                        int fillMode, const GdiPenSpec& pen, const GdiBrushSpec& brush, int rop2)
{
    QRect bounds = shape == GdiShape::Polygon ? BoundsOf(points, pen.width + 1)
                                              : ToQRect(box).adjusted(-pen.width, -pen.width, pen.width, pen.width);
    // Boxes that are empty or reversed draw nothing. Polygons are exempt because their box is not
    // used.
    if (shape != GdiShape::Polygon && (box.right <= box.left || box.bottom <= box.top))
        return;
    m_impl->Paint(bounds, rop2, [&](QPainter& p, QImage& layer, QPoint origin) {
        // A copy, since an inside frame shrinks it. Width 5 on a box from 0 to 20 gives 2 to 18;
        // the outline's centre then runs from 2.5 to 17.5 and its 5 pixels cover 0 to 20, just
        // inside the box.
        CRect b = box;
        if ((pen.style & PS_STYLE_MASK) == PS_INSIDEFRAME && pen.width > 1)
            b.DeflateRect(pen.width / 2, pen.width / 2);
        // Without a pen the shape is one pixel smaller, as on the platform.
        const int shrink = pen.IsNull() ? 1 : 0;
        // The box excludes its right and bottom edges but Qt's outline draws on them, hence the
        // -1: a box from 0 to 10 is outlined on pixels 0 to 9.
        const QRectF geometry(b.left, b.top, b.Width() - 1 - shrink, b.Height() - 1 - shrink);
        p.setRenderHint(QPainter::Antialiasing, false);
        // The shapes are filled first with no pen and outlined afterwards.
        p.setPen(Qt::NoPen);
        p.setBrush(GdiPaint::ToQBrush(brush));
        switch (shape)
        {
        case GdiShape::Rectangle:
            if (!brush.IsNull())
            {
                // Without a pen a box from 0 to 10 fills pixels 0 to 8. With one, only the inside
                // is filled, 1 to 8, so open gaps of a dashed outline show the destination and not
                // the brush.
                if (pen.IsNull())
                    p.fillRect(QRect(b.left, b.top, b.Width() - 1, b.Height() - 1), p.brush());
                else
                    p.fillRect(QRect(b.left + 1, b.top + 1, b.Width() - 2, b.Height() - 2), p.brush());
            }
            if (!pen.IsNull())
            {
                if (pen.width <= 1)
                {
                    // The corners are the last pixels inside the box, and each side leaves its end
                    // to the next side, so no corner is counted twice in the dash phase.
                    StrokeThin(layer, origin,
                               {{b.left, b.top}, {b.right - 1, b.top}, {b.right - 1, b.bottom - 1},
                                {b.left, b.bottom - 1}},
                               true, pen);
                    // A box one pixel thin: the closing corner is the first one.
                    const int lx = b.left - origin.x(), ly = b.top - origin.y();
                    // In a box of one pixel the four corners coincide and no side has any length,
                    // so this is what draws it. The range check is needed because the corner may
                    // lie off the layer.
                    if ((b.Width() == 1 || b.Height() == 1) && lx >= 0 && ly >= 0 && lx < layer.width() &&
                        ly < layer.height())
                        layer.setPixel(lx, ly, GdiToRgb(pen.color));
                }
                else
                {
                    QPen q = GdiPaint::ToQPen(pen);
                    // ToQPen gives wide pens round joins; a rectangle has square corners.
                    q.setJoinStyle(Qt::MiterJoin);
                    p.setPen(q);
                    p.setBrush(Qt::NoBrush);
                    // The half pixel puts the line's centre in the middle of the edge pixels.
                    p.drawRect(QRectF(b.left + 0.5, b.top + 0.5, b.Width() - 1, b.Height() - 1));
                }
            }
            break;
        case GdiShape::Ellipse:
            p.drawEllipse(geometry);
            StrokeOutline(p, pen, [&] { p.drawEllipse(geometry); });
            break;
        case GdiShape::RoundRect:
            // The corner size is the whole ellipse, while Qt takes radii: a corner of 16 gives a
            // radius of 8.
            p.drawRoundedRect(geometry, corner.cx / 2.0, corner.cy / 2.0);
            StrokeOutline(p, pen, [&] { p.drawRoundedRect(geometry, corner.cx / 2.0, corner.cy / 2.0); });
            break;
        case GdiShape::Polygon:
        {
            // Two points enclose no area but are still stroked, there and back.
            if (points.size() < 2)
                break;
            p.drawPolygon(ToPolygon(points), fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
            if (pen.IsNull())
                break;
            if (pen.width <= 1)
                StrokeThin(layer, origin, points, true, pen);
            else
            {
                p.setPen(GdiPaint::ToQPen(pen));
                p.setBrush(Qt::NoBrush);
                p.drawPolygon(ToPolygon(points));
            }
            break;
        }
        }
    });
}

void ImageDevice::FillRect(const CRect& rect, const GdiBrushSpec& brush)
{
    if (brush.IsNull() || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // Going straight to the image means doing here what Combine does for layers: reducing the
    // colour for monochrome images and keeping to the clip through Drawable.
    if (brush.style == BS_SOLID)
    {
        // Backgrounds are filled often and whole: straight into the image.
        QRgb color = GdiToRgb(brush.color);
        if (m_impl->Mono())
            color = GdiMonoOf(color);
        QImage& image = m_impl->Image();
        for (const QRect& r : m_impl->Drawable(ToQRect(rect)))
            for (int y = r.top(); y <= r.bottom(); ++y)
            {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                // QRect's right() is the last pixel inside, while std::fill wants the end after
                // it.
                std::fill(line + r.left(), line + r.right() + 1, color);
            }
        return;
    }
    // Patterned brushes may have open gaps, so they need a layer with alpha rather than a plain
    // overwrite.
    m_impl->Paint(ToQRect(rect), R2_COPYPEN, [&](QPainter& p, QImage&, QPoint) {
        p.fillRect(ToQRect(rect), GdiPaint::ToQBrush(brush));
    });
}

void ImageDevice::Text(const GdiTextRun& run)
{
    if (!run.face || run.text.empty())
        return;
    const QTransform t = RunTransform(run);
    // The box around the turned cell, with two pixels more for smoothing and glyphs that overhang.
    // A cell of 100 by 20 at escapement 900 covers 20 across and 100 upward from the origin.
    const QRect bounds = t.mapRect(QRectF(0, 0, run.Width(), run.height)).toAlignedRect().adjusted(-2, -2, 2, 2);
    // The clip is in device pixels and does not turn with the text, so it is passed beside the
    // transform and not set under it.
    const QRect clip = ToQRect(run.clip);
    m_impl->Paint(bounds, R2_COPYPEN, [&](QPainter& p, QImage&, QPoint) {
        // Combined with the painter's present transform, not put in its place, so the offset to
        // the layer is kept.
        p.setTransform(t, true);
        // The background goes first, or it would cover the glyphs.
        if (run.opaque)
            p.fillRect(QRect(0, 0, run.Width(), run.height), ToQColor(run.backgroundColor));
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setPen(ToQColor(run.color));
        if (GdiPaint::LacksGlyphs(run))
            GdiPaint::DrawWithSystemFonts(p, run);
        else
            p.drawGlyphRun(QPointF(0, 0), GdiPaint::GlyphRun(run));
        DrawRunDecorations(p, run);
    }, run.clipped ? &clip : nullptr);
}

// Works backward from each destination pixel to the source pixel it shows. That covers stretching
// and mirroring in one formula and leaves no holes when enlarging.
void ImageDevice::Blit(const CRect& dest, const GdiBlitSpec& spec)
{
    QImage& image = m_impl->Image();
    const bool mono = m_impl->Mono();
    const int dw = dest.Width(), dh = dest.Height();
    if (dw == 0 || dh == 0)
        return;
    // The same area with positive size: a destination from left 10 to right 4 covers pixels 4 to
    // 9.
    const QRect area(QPoint(std::min(dest.left, dest.right), std::min(dest.top, dest.bottom)),
                     QSize(std::abs(dw), std::abs(dh)));
    // The source's pixels that the blit reads, copied first: source and
    // destination may be one image.
    QImage source;
    QRect sourceArea;
    QPoint sourceOrigin; // where the source image's first pixel lies
    bool sourceMono = false;
    const CRect& sr = spec.sourceRect;
    const int sw = sr.Width(), sh = sr.Height();
    // The operation reads the source when flipping S changes its truth table.
    const unsigned table = (spec.rop >> 16) & 0xFF;
    // Entries with the source bit set are 2, 3, 6 and 7; shifted by two they line up with 0, 1, 4
    // and 5. SRCCOPY (0xCC) gives 0x33 against 0, so it reads the source; PATCOPY (0xF0) gives
    // 0x30 on both sides, so it does not, and a source passed with it is ignored.
    const bool usesSource = ((table >> 2) & 0x33) != (table & 0x33);
    if (spec.source && usesSource)
    {
        const QImage* src = spec.source->bitmap ? &spec.source->bitmap->image
                                                : static_cast<const QImage*>(spec.source->image);
        if (!src || src->isNull())
            return;
        sourceArea = QRect(QPoint(std::min(sr.left, sr.right), std::min(sr.top, sr.bottom)),
                           QSize(std::abs(sw), std::abs(sh)))
                         .intersected(src->rect());
        // No source pixel lies under the rectangle, so the destination is left as it is.
        if (sourceArea.isEmpty())
            return;
        // Another image is read in place (shared, not copied); the
        // destination's own pixels are copied first.
        if (src->constBits() == image.constBits())
        {
            // Without the copy, an overlapping scroll would read pixels it had already
            // overwritten. The copy starts at the read area's corner, so sourceOrigin must follow
            // it; a shared image starts at (0,0).
            source = src->copy(sourceArea);
            sourceOrigin = sourceArea.topLeft();
        }
        else
            source = *src;
        sourceMono = spec.source->bitmap ? spec.source->bitmap->mono : spec.source->mono;
    }
    // The same test for the pattern, whose entries are the upper four bits of the table. It spares
    // a brush look-up per pixel.
    const bool usesPattern = ((table >> 4) & 0x0F) != (table & 0x0F);
    const QRgb destBk = GdiToRgb(spec.destBkColor), destText = GdiToRgb(spec.destTextColor);
    const COLORREF sourceBk = spec.sourceBkColor & 0xFFFFFF;
    // A source pixel as the destination takes it: monochrome white is the
    // background colour and black the text colour; for a monochrome
    // destination the source's background colour is white, all else black.
    auto convert = [&](QRgb c) -> QRgb {
        // Monochrome pixels are black or white, so one channel tells them apart.
        if (sourceMono && !mono)
            return qRed(c) ? destBk : destText;
        if (!sourceMono && mono)
            return GdiFromRgb(c) == sourceBk ? 0xFFFFFFFFu : 0xFF000000u;
        return c | 0xFF000000u;
    };
    // Plain copies of the same size move whole rows.
    const bool rowCopy = spec.rop == SRCCOPY && !source.isNull() && sourceMono == mono && dw == sw && dh == sh &&
                         dw > 0 && dh > 0;
    for (const QRect& r : m_impl->Drawable(area))
    {
        for (int y = r.top(); y <= r.bottom(); ++y)
        {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            // The source row: the index of the pixel from the destination's first
            // corner, scaled to the source and counted from the source's first
            // corner; the image mirrors where the two rectangles' signs differ.
            const QRgb* sourceLine = nullptr;
            if (!source.isNull())
            {
                // With a destination from 10 to 4, pixel 9 is index 0 and pixel 4 is index 5: a
                // negative height or width counts from the far end.
                const int ky = dh > 0 ? y - dest.top : dest.top - 1 - y;
                // Multiplied before dividing, in 64 bits so that large sizes do not overflow.
                // Stretching 10 rows to 20, index 7 takes source row 3.
                const int jy = int(qint64(ky) * std::abs(sh) / std::abs(dh));
                const int sy = sh > 0 ? sr.top + jy : sr.top - 1 - jy;
                // Rows the source does not have leave the destination unchanged; columns are
                // treated alike below.
                if (sy < sourceArea.top() || sy > sourceArea.bottom())
                    continue;
                sourceLine = reinterpret_cast<const QRgb*>(source.constScanLine(sy - sourceOrigin.y()));
            }
            if (rowCopy)
            {
                const int shift = sr.left - dest.left; // source x = destination x + shift
                // The run is cut to the destination's rectangle and to the source's columns, so
                // the copy loop needs no tests.
                const int x0 = std::max(r.left(), sourceArea.left() - shift);
                const int x1 = std::min(r.right(), sourceArea.right() - shift);
                for (int x = x0; x <= x1; ++x)
                    line[x] = sourceLine[x + shift - sourceOrigin.x()] | 0xFF000000u;
                continue;
            }
            for (int x = r.left(); x <= r.right(); ++x)
            {
                // Black stands in when the operation reads no source.
                QRgb s = 0xFF000000u;
                if (sourceLine)
                {
                    const int kx = dw > 0 ? x - dest.left : dest.left - 1 - x;
                    const int jx = int(qint64(kx) * std::abs(sw) / std::abs(dw));
                    const int sx = sw > 0 ? sr.left + jx : sr.left - 1 - jx;
                    if (sx < sourceArea.left() || sx > sourceArea.right())
                        continue;
                    s = convert(sourceLine[sx - sourceOrigin.x()]);
                    // The copy's result is the converted pixel itself; the truth table would give
                    // the same more slowly.
                    if (spec.rop == SRCCOPY)
                    {
                        line[x] = s;
                        continue;
                    }
                }
                // Stays black where a hatch has an open gap, since the raster operation needs some
                // value there.
                QRgb pattern = 0xFF000000u;
                if (usesPattern)
                {
                    if (auto b = GdiPaint::BrushPixel(spec.brush, x, y))
                        pattern = *b;
                    if (mono)
                        pattern = GdiMonoOf(pattern);
                }
                line[x] = GdiPaint::Rop3(spec.rop, pattern, s, line[x] | 0xFF000000u);
            }
        }
    }
}

void ImageDevice::FocusRect(const CRect& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    QImage& image = m_impl->Image();
    // Only the part on the image matters; the dots keep their places.
    const int x0 = std::max(int(rect.left), -1), x1 = std::min(int(rect.right), image.width() + 1);
    const int y0 = std::max(int(rect.top), -1), y1 = std::min(int(rect.bottom), image.height() + 1);
    // A set, because the corners belong to two edges, and in a box one pixel thin the edges
    // coincide. A dot inverted twice would vanish.
    std::set<std::pair<int, int>> dots;
    for (int x = x0; x < x1; ++x)
    {
        dots.insert({x, rect.top});
        dots.insert({x, rect.bottom - 1});
    }
    for (int y = y0; y < y1; ++y)
    {
        dots.insert({rect.left, y});
        dots.insert({rect.right - 1, y});
    }
    const QRegion drawable = m_impl->Drawable(ToQRect(rect));
    // The dots depend on the absolute position, not on the rectangle's corner. Exclusive or with
    // white inverts them, so drawing the same rectangle again under the same clip restores the
    // pixels.
    for (auto [x, y] : dots)
        if ((x + y) % 2 == 0 && drawable.contains(QPoint(x, y)))
            image.setPixel(x, y, GdiPaint::Rop2(R2_XORPEN, 0xFFFFFFFFu, image.pixel(x, y)));
}

void ImageDevice::SetPixel(CPoint point, COLORREF color)
{
    // One test covers both the clip and the image's edges; points outside are ignored.
    if (!m_impl->Drawable(QRect(point.x, point.y, 1, 1)).isEmpty())
    {
        QRgb c = GdiToRgb(color);
        m_impl->Image().setPixel(point.x, point.y, m_impl->Mono() ? GdiMonoOf(c) : c);
    }
}

COLORREF ImageDevice::GetPixel(CPoint point) const
{
    // Reads regardless of the clip; only a point off the image answers CLR_INVALID.
    const QImage& image = m_impl->Image();
    if (!image.rect().contains(point.x, point.y))
        return CLR_INVALID;
    return GdiFromRgb(image.pixel(point.x, point.y));
}

bool ImageDevice::SavePng(const char* path) const
{
    // The path is taken as UTF-8, and the format is PNG whatever its extension. The answer is
    // false when the image cannot be saved.
    return m_impl->Image().save(QString::fromUtf8(path), "PNG");
}

// A device that draws into the bitmap's own pixels and shares ownership of them, so they outlive
// the handle while the device has them.
std::unique_ptr<ImageDevice> GdiCreateBitmapDevice(std::shared_ptr<GdiBitmapData> bitmap)
{
    auto impl = std::make_unique<ImageDevice::Impl>();
    impl->Retarget(std::move(bitmap));
    return std::make_unique<ImageDevice>(std::move(impl));
}

void GdiRetargetBitmapDevice(GdiDevice* device, std::shared_ptr<GdiBitmapData> bitmap)
{
    // Null and devices of other kinds fail the cast and are left alone.
    if (auto* image = dynamic_cast<ImageDevice*>(device))
    {
        image->GetImpl()->Retarget(std::move(bitmap));
        // The old clip was made for the previous bitmap's pixels, so the caller has to set one
        // again if it is needed.
        image->GetImpl()->clip.reset();
    }
}

// ---- vector device --------------------------------------------------------------

PainterDevice::PainterDevice(QPainter* painter, CSize size, int dpiX, int dpiY, int technology, bool printer)
    : m_painter(painter), m_size(size), m_dpiX(dpiX), m_dpiY(dpiY), m_technology(technology), m_printer(printer)
{
}

// The painter holds the clip. Setting a region replaces the previous one, and an empty list gives
// an empty region.
void PainterDevice::SetClip(const std::vector<CRect>* rects)
{
    if (!rects)
    {
        m_painter->setClipping(false);
        return;
    }
    QRegion region;
    for (const CRect& r : *rects)
        if (r.right > r.left && r.bottom > r.top)
            region = region.united(ToQRect(r));
    m_painter->setClipRegion(region);
}

void PainterDevice::Polyline(const std::vector<CPoint>& points, const GdiPenSpec& pen, int rop2)
{
    auto color = PlainColor(rop2, pen.color);
    if (points.size() < 2 || pen.IsNull() || !color)
        return;
    GdiPenSpec plain = pen;
    plain.color = *color;
    // PlainColor answers nullopt by the mode alone, so after the test above value_or has nothing
    // to replace.
    plain.gapColor = PlainColor(rop2, pen.gapColor).value_or(pen.gapColor);
    StrokeOutline(*m_painter, plain, [&] { m_painter->drawPolyline(ToPolygon(points)); });
}

void PainterDevice::Shape(GdiShape shape, const CRect& box, CSize corner, const std::vector<CPoint>& points,
                          int fillMode, const GdiPenSpec& pen, const GdiBrushSpec& brush, int rop2)
{
    auto penColor = PlainColor(rop2, pen.color);
    auto brushColor = PlainColor(rop2, brush.color);
    // This covers the brush too: for R2_NOP both colours are missing, for other modes neither is,
    // so brushColor can be read below.
    if (!penColor)
        return;
    GdiPenSpec plainPen = pen;
    plainPen.color = *penColor;
    plainPen.gapColor = PlainColor(rop2, pen.gapColor).value_or(pen.gapColor);
    GdiBrushSpec plainBrush = brush;
    // Outside plain copying, a hatch or pattern is flattened to one colour: R2_BLACK with a
    // hatched brush fills solid black.
    if (rop2 != R2_COPYPEN && brush.style != BS_NULL)
    {
        plainBrush.style = BS_SOLID;
        plainBrush.color = *brushColor;
    }
    const QRectF geometry(box.left, box.top, box.Width() - 1, box.Height() - 1);
    // Used twice: once with the brush and no pen, then by StrokeOutline with the pen and no brush.
    auto draw = [&] {
        switch (shape)
        {
        case GdiShape::Rectangle: m_painter->drawRect(geometry); break;
        case GdiShape::Ellipse: m_painter->drawEllipse(geometry); break;
        case GdiShape::RoundRect: m_painter->drawRoundedRect(geometry, corner.cx / 2.0, corner.cy / 2.0); break;
        case GdiShape::Polygon:
            m_painter->drawPolygon(ToPolygon(points), fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
            break;
        }
    };
    // The fill, then the outline (its gaps first when they are drawn).
    m_painter->setPen(Qt::NoPen);
    m_painter->setBrush(GdiPaint::ToQBrush(plainBrush));
    if (plainBrush.style != BS_NULL)
        draw();
    StrokeOutline(*m_painter, plainPen, draw);
}

void PainterDevice::FillRect(const CRect& rect, const GdiBrushSpec& brush)
{
    if (brush.IsNull() || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    m_painter->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), GdiPaint::ToQBrush(brush));
}

void PainterDevice::Text(const GdiTextRun& run)
{
    if (!run.face || run.text.empty())
        return;
    // The clip, transform, font and pen set here must not reach the next primitive.
    m_painter->save();
    // Set before the transform because the rectangle is in device pixels, and intersected so that
    // the clip from SetClip still holds.
    if (run.clipped)
        m_painter->setClipRect(QRect(run.clip.left, run.clip.top, run.clip.Width(), run.clip.Height()),
                               Qt::IntersectClip);
    m_painter->setTransform(RunTransform(run), true);
    if (run.opaque)
        m_painter->fillRect(QRect(0, 0, run.Width(), run.height), ToQColor(run.backgroundColor));
    QFont font(GdiPaint::FamilyName(run.face));
    font.setPixelSize(std::max(1, run.em));
    font.setBold(run.face->bold);
    font.setItalic(run.face->italic);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    m_painter->setFont(font);
    m_painter->setPen(ToQColor(run.color));
    // Drawn as text and not as glyph indexes, so Qt lays out the characters; run.advances matter
    // here only through Width(), for the background and the lines.
    m_painter->drawText(QPointF(0, run.ascent), GdiFromUtf8(run.text.data(), int(run.text.size())));
    DrawRunDecorations(*m_painter, run);
    m_painter->restore();
}

// A painter cannot read back its output, so only operations that can be expressed as drawing over
// it are handled. The source is cut to its valid part, recoloured pixel by pixel, and drawn
// scaled.
void PainterDevice::Blit(const CRect& dest, const GdiBlitSpec& spec)
{
    const QRect target(QPoint(std::min(dest.left, dest.right), std::min(dest.top, dest.bottom)),
                       QSize(std::abs(dest.Width()), std::abs(dest.Height())));
    if (target.isEmpty())
        return;
    // The first three need no source and end here. MERGECOPY goes on as a plain copy, without its
    // pattern.
    switch (spec.rop)
    {
    case BLACKNESS: m_painter->fillRect(target, Qt::black); return;
    case WHITENESS: m_painter->fillRect(target, Qt::white); return;
    case PATCOPY: m_painter->fillRect(target, GdiPaint::ToQBrush(spec.brush)); return;
    case SRCCOPY:
    case NOTSRCCOPY:
    case MERGECOPY:
    case SRCAND:   // white source pixels keep the destination
    case SRCPAINT: // black source pixels keep the destination
        break;
    default: return; // inverting operations have no plain form
    }
    if (!spec.source)
        return;
    const QImage* src = spec.source->bitmap ? &spec.source->bitmap->image
                                            : static_cast<const QImage*>(spec.source->image);
    const bool mono = spec.source->bitmap ? spec.source->bitmap->mono : spec.source->mono;
    if (!src || src->isNull())
        return;
    // Only the part of the source rectangle that lies on the source is read,
    // and drawn on the matching part of the target.
    const CRect& sr = spec.sourceRect;
    const QRect wanted(QPoint(std::min(sr.left, sr.right), std::min(sr.top, sr.bottom)),
                       QSize(std::abs(sr.Width()), std::abs(sr.Height())));
    const QRect avail = wanted.intersected(src->rect());
    if (wanted.isEmpty() || avail.isEmpty())
        return;
    // Two reversals on one axis cancel, so the image is mirrored only when the signs differ.
    const bool flipX = (sr.Width() < 0) != (dest.Width() < 0);
    const bool flipY = (sr.Height() < 0) != (dest.Height() < 0);
    // The valid part as fractions of the wanted width. A source rectangle from -10 to 90 on a wide
    // enough image gives 0.1 to 1, which on a target 50 wide at 0 is 5 to 50; the missing tenth is
    // left undrawn.
    double x0 = double(avail.left() - wanted.left()) / wanted.width();
    double x1 = double(avail.right() + 1 - wanted.left()) / wanted.width();
    double y0 = double(avail.top() - wanted.top()) / wanted.height();
    double y1 = double(avail.bottom() + 1 - wanted.top()) / wanted.height();
    // Mirroring moves the missing piece to the other side: 0.1 to 1 becomes 0 to 0.9. The pair is
    // built from the old values before either is assigned.
    if (flipX)
        std::tie(x0, x1) = std::pair(1 - x1, 1 - x0);
    if (flipY)
        std::tie(y0, y1) = std::pair(1 - y1, 1 - y0);
    const QRectF part(target.left() + x0 * target.width(), target.top() + y0 * target.height(),
                      (x1 - x0) * target.width(), (y1 - y0) * target.height());

    // A copy, since the loop below recolours the pixels and the source must stay as it is. The
    // format has alpha, so that pixels can be made transparent.
    QImage pixels = src->copy(avail).convertToFormat(QImage::Format_ARGB32).mirrored(flipX, flipY);
    for (int y = 0; y < pixels.height(); ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
        {
            QRgb c = line[x] | 0xFF000000u;
            // Monochrome is translated to the destination's colours first, so NOTSRCCOPY and the
            // masking tests below work on the final colours.
            if (mono)
                c = qRed(c) ? GdiToRgb(spec.destBkColor) : GdiToRgb(spec.destTextColor);
            if (spec.rop == NOTSRCCOPY)
                c = ~c | 0xFF000000u;
            // And with white, or with black, leaves the destination alone, so those pixels become
            // transparent. The rest are drawn plainly, which is how a mask and an image on black
            // combine.
            if ((spec.rop == SRCAND && (c & 0xFFFFFFu) == 0xFFFFFFu) ||
                (spec.rop == SRCPAINT && (c & 0xFFFFFFu) == 0))
                c = 0;
            line[x] = c;
        }
    }
    m_painter->drawImage(part, pixels);
}

// A painter without raster operations cannot invert, so the dots are plain black and a second call
// does not remove them. The pen and brush set here stay on the painter; later primitives set what
// they need.
void PainterDevice::FocusRect(const CRect& rect)
{
    QPen pen(Qt::black);
    pen.setCosmetic(true);
    pen.setStyle(Qt::DotLine);
    m_painter->setPen(pen);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(QRectF(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
}

void PainterDevice::SetPixel(CPoint point, COLORREF color)
{
    m_painter->fillRect(QRect(point.x, point.y, 1, 1), ToQColor(color));
}

// ---- SVG device --------------------------------------------------------------------

struct SvgDevice::Impl
{
    // The order matters: the buffer writes to bytes, the painter to the generator and the device
    // to the painter. Members are destroyed in reverse, so each one goes before what it uses.
    QByteArray bytes;
    QBuffer buffer{&bytes};
    QSvgGenerator generator;
    QPainter painter;
    std::unique_ptr<PainterDevice> device;
    CSize size;
    int dpi = 96;
    bool finished = false;
};

SvgDevice::SvgDevice(int width, int height, int dpi) : m_impl(std::make_unique<Impl>())
{
    // Qt needs an application object before a painter can draw text.
    GdiFontEngine::EnsureApplication();
    m_impl->size = CSize(std::max(width, 1), std::max(height, 1));
    m_impl->dpi = dpi;
    // The output, size, view box and resolution go into the head of the document, so they are set
    // before begin().
    m_impl->generator.setOutputDevice(&m_impl->buffer);
    m_impl->generator.setSize(QSize(m_impl->size.cx, m_impl->size.cy));
    m_impl->generator.setViewBox(QRect(0, 0, m_impl->size.cx, m_impl->size.cy));
    m_impl->generator.setResolution(dpi);
    m_impl->painter.begin(&m_impl->generator);
    m_impl->device = std::make_unique<PainterDevice>(&m_impl->painter, m_impl->size, dpi, dpi, DT_METAFILE, false);
}

SvgDevice::~SvgDevice()
{
    // Ends the painter while the generator and buffer still exist, for callers that did not do so.
    Finish();
}

int SvgDevice::GetDpiX() const { return m_impl->dpi; }
int SvgDevice::GetDpiY() const { return m_impl->dpi; }
CSize SvgDevice::GetPixelSize() const { return m_impl->size; }

std::string SvgDevice::Finish()
{
    // The document is complete only once the painter has ended. That happens once; a further call
    // answers the same text.
    if (!m_impl->finished)
    {
        m_impl->painter.end();
        m_impl->finished = true;
    }
    return m_impl->bytes.toStdString();
}

void SvgDevice::SetClip(const std::vector<CRect>* rects)
{
    // After Finish the painter is no longer active, so this and the drawing methods below drop
    // their calls.
    if (!m_impl->finished)
        m_impl->device->SetClip(rects);
}
void SvgDevice::Polyline(const std::vector<CPoint>& points, const GdiPenSpec& pen, int rop2)
{
    if (!m_impl->finished)
        m_impl->device->Polyline(points, pen, rop2);
}
void SvgDevice::Shape(GdiShape shape, const CRect& box, CSize corner, const std::vector<CPoint>& points,
                      int fillMode, const GdiPenSpec& pen, const GdiBrushSpec& brush, int rop2)
{
    if (!m_impl->finished)
        m_impl->device->Shape(shape, box, corner, points, fillMode, pen, brush, rop2);
}
void SvgDevice::FillRect(const CRect& rect, const GdiBrushSpec& brush)
{
    if (!m_impl->finished)
        m_impl->device->FillRect(rect, brush);
}
void SvgDevice::Text(const GdiTextRun& run)
{
    if (!m_impl->finished)
        m_impl->device->Text(run);
}
void SvgDevice::Blit(const CRect& dest, const GdiBlitSpec& spec)
{
    if (!m_impl->finished)
        m_impl->device->Blit(dest, spec);
}
void SvgDevice::FocusRect(const CRect& rect)
{
    if (!m_impl->finished)
        m_impl->device->FocusRect(rect);
}
void SvgDevice::SetPixel(CPoint point, COLORREF color)
{
    if (!m_impl->finished)
        m_impl->device->SetPixel(point, color);
}

// ---- recording device -----------------------------------------------------------

std::string GdiRecord::ToString() const
{
    std::ostringstream out;
    out << op;
    if (!points.empty())
    {
        out << " points";
        for (const CPoint& p : points)
            out << " (" << p.x << "," << p.y << ")";
    }
    // Point-based records leave rect unused or, for polygons, keep a box that says nothing more;
    // it is left out of the line.
    if (op != "polyline" && op != "polygon" && op != "pixel")
        out << " rect (" << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << ")";
    if (!text.empty())
        out << " text \"" << text << "\" face " << face << " em " << em << " esc " << escapement << " width "
            << width;
    // With 32-bit values the text below takes at most 75 characters and the terminator. Colours
    // print in COLORREF order, so red is 0000FF.
    char buf[96];
    std::snprintf(buf, sizeof buf, " pen %u/%d/%06X brush %u/%06X rop %X", penStyle, penWidth, penColor,
                  brushStyle, brushColor, unsigned(rop));
    out << buf;
    return out.str();
}

RecordingDevice::RecordingDevice(CSize size, int dpi, GdiDevice* next) : m_size(size), m_dpi(dpi), m_next(next) {}

// Answers copies in drawing order, so the result stays valid after Clear or further drawing.
std::vector<GdiRecord> RecordingDevice::Find(const std::string& op) const
{
    std::vector<GdiRecord> found;
    for (const GdiRecord& r : m_records)
        if (r.op == op)
            found.push_back(r);
    return found;
}

namespace
{
void SetPen(GdiRecord& r, const GdiPenSpec& pen)
{
    r.penStyle = pen.style;
    r.penWidth = pen.width;
    r.penColor = pen.color;
    // The gap colour is recorded only when it would be drawn: a solid pen, or a transparent
    // background, leaves opaque false.
    if (pen.DrawsGaps())
    {
        r.opaque = true;
        r.gapColor = pen.gapColor;
    }
}
void SetBrush(GdiRecord& r, const GdiBrushSpec& brush)
{
    r.brushStyle = brush.style;
    r.brushColor = brush.color;
}
} // namespace

// Each rectangle is logged as two points, top left and bottom right. No clip is logged as the
// whole device in rect with no points, so it can be told from an empty list, which leaves both
// empty.
void RecordingDevice::SetClip(const std::vector<CRect>* rects)
{
    GdiRecord r;
    r.op = "clip";
    if (rects)
        for (const CRect& c : *rects)
        {
            r.points.push_back(c.TopLeft());
            r.points.push_back(c.BottomRight());
        }
    else
        r.rect = CRect(0, 0, m_size.cx, m_size.cy);
    m_records.push_back(r);
    if (m_next)
        m_next->SetClip(rects);
}

void RecordingDevice::Polyline(const std::vector<CPoint>& points, const GdiPenSpec& pen, int rop2)
{
    GdiRecord r;
    r.op = "polyline";
    r.points = points;
    SetPen(r, pen);
    r.rop = rop2;
    m_records.push_back(r);
    if (m_next)
        m_next->Polyline(points, pen, rop2);
}

void RecordingDevice::Shape(GdiShape shape, const CRect& box, CSize corner, const std::vector<CPoint>& points,
                            int fillMode, const GdiPenSpec& pen, const GdiBrushSpec& brush, int rop2)
{
    // Indexed by the enumerator's value, so the names must stay in the order of GdiShape.
    static const char* const names[] = {"rectangle", "roundrect", "ellipse", "polygon"};
    GdiRecord r;
    r.op = names[int(shape)];
    r.rect = box;
    r.corner = corner;
    r.points = points;
    r.fillMode = fillMode;
    SetPen(r, pen);
    SetBrush(r, brush);
    r.rop = rop2;
    m_records.push_back(r);
    if (m_next)
        m_next->Shape(shape, box, corner, points, fillMode, pen, brush, rop2);
}

void RecordingDevice::FillRect(const CRect& rect, const GdiBrushSpec& brush)
{
    GdiRecord r;
    r.op = "fill";
    r.rect = rect;
    SetBrush(r, brush);
    // Fills carry no raster mode of their own; they are logged as plain copies, like a shape drawn
    // with R2_COPYPEN.
    r.rop = R2_COPYPEN;
    m_records.push_back(r);
    if (m_next)
        m_next->FillRect(rect, brush);
}

void RecordingDevice::Text(const GdiTextRun& run)
{
    GdiRecord r;
    r.op = "text";
    r.points = {run.origin};
    // The cell before rotation; escapement is logged apart, and the clip is not logged.
    r.rect = CRect(run.origin.x, run.origin.y, run.origin.x + run.Width(), run.origin.y + run.height);
    r.text = run.text;
    r.face = run.face ? run.face->family.toStdString() : std::string();
    r.em = run.em;
    r.escapement = run.escapement;
    r.width = run.Width();
    r.textColor = run.color;
    r.opaque = run.opaque;
    m_records.push_back(r);
    if (m_next)
        m_next->Text(run);
}

void RecordingDevice::Blit(const CRect& dest, const GdiBlitSpec& spec)
{
    GdiRecord r;
    r.op = "blit";
    // Kept as given, so a mirrored blit shows up as a rectangle with negative width or height.
    r.rect = dest;
    r.rop = int(spec.rop);
    // Only whether there was a source is kept, since the surface may be gone when the record is
    // read.
    r.hasSource = spec.source != nullptr;
    r.sourceRect = spec.sourceRect;
    SetBrush(r, spec.brush);
    m_records.push_back(r);
    if (m_next)
        m_next->Blit(dest, spec);
}

void RecordingDevice::FocusRect(const CRect& rect)
{
    GdiRecord r;
    r.op = "focusrect";
    r.rect = rect;
    m_records.push_back(r);
    if (m_next)
        m_next->FocusRect(rect);
}

void RecordingDevice::SetPixel(CPoint point, COLORREF color)
{
    GdiRecord r;
    r.op = "pixel";
    r.points = {point};
    // The pixel's colour is logged as the pen's colour, where ToString prints it.
    r.penColor = color;
    m_records.push_back(r);
    if (m_next)
        m_next->SetPixel(point, color);
}
