// The device context: state, mapping and the translation of each call into
// device primitives.

#include "framework/gdi/CDC.h"
#include "framework/gdi/CBrush.h"

#include "framework/gdi/GdiDevice.h"
#include "framework/gdi/GdiPainter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

// Holds a drawing context's state in logical units and turns each call into primitives on a device
// measured in pixels. A call maps its coordinates through the window and viewport origins and
// extents, resolves the selected pen, brush or font into a plain specification, and hands both to
// the device. Setters work without a device, while drawing calls then fail or do nothing. A device
// therefore has to be set, attached or created before drawing, and before a metric mapping mode if
// its resolution is to count. The clip is kept in device units here and sent to the device
// whenever it changes, the device is replaced or a saved state returns.
IMPLEMENT_DYNAMIC(CDC, CObject)

namespace
{
// The screen without a window: 96 dots per inch; drawing lands on one pixel.
class ScreenDevice : public ImageDevice
{
public:
    ScreenDevice() : ImageDevice(1, 1, 96) {}
    // The reported size differs from the one-pixel surface on purpose: GetDeviceCaps and ClipOrAll
    // read it, so layout code and visibility tests see a full screen.
    CSize GetPixelSize() const override { return CSize(1920, 1080); }
};

// Everything SaveDC copies and RestoreDC puts back. The device and its ownership stay outside, so
// saving and restoring never touches them. Coordinates and extents are logical or mapping values,
// except for the brush origin and the clip, which are used in device units.
struct DCState
{
    // Shared ownership keeps an object's data alive while it is selected here or in a saved copy
    // of the state, even if other holders let go of it.
    std::shared_ptr<GdiObjectData> pen, brush, font, bitmap;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int polyFillMode = ALTERNATE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int stretchMode = BLACKONWHITE;
    CPoint brushOrg;
    int mapMode = MM_TEXT;
    CPoint windowOrg, viewportOrg;
    // Both pairs serve as divisors, the window extent on the way to the device and the viewport
    // extent on the way back, which is why the setters refuse a 0.
    CSize windowExt{1, 1}, viewportExt{1, 1};
    CPoint position;
    // No value means no clipping at all, whereas an empty region means that nothing may be drawn.
    // The two must not be confused.
    std::optional<QRegion> clip; // device units
};

// 16,777,216. Two values of this size still add up well within an int, which leaves room for the
// sums made with mapped coordinates.
constexpr std::int64_t kDeviceLimit = 1 << 24;
// Pens and characters larger than this many pixels are drawn at this size.
constexpr int kMaxPixelSize = 4096;

// Zero counts as positive, so the result can be used as a factor without wiping out the product.
int Sign(int v)
{
    return v < 0 ? -1 : 1;
}

// Sums and magnitudes of coordinates that may come from damaged files stay
// within the integers.
int Add(int a, std::int64_t b)
{
    // The second operand is 64 bits wide so that callers can pass a negated int, even -INT_MIN.
    // The sum saturates: INT_MAX plus 10 stays INT_MAX instead of wrapping to a negative number.
    return int(std::clamp<std::int64_t>(a + b, INT_MIN, INT_MAX));
}
// Widening first matters for INT_MIN, whose absolute value does not fit an int; the result is then
// INT_MAX.
int Magnitude(int v)
{
    return int(std::min<std::int64_t>(std::abs(std::int64_t(v)), INT_MAX));
}
} // namespace

// The private half of CDC: the device, the current state with its saved copies, and the helpers
// that resolve state into what the device takes.
struct CDC::Impl
{
    // The device drawn on, or null. Either owned holds the same pointer, or owned is empty and
    // somebody else must keep the device alive.
    GdiDevice* device = nullptr;
    std::unique_ptr<GdiDevice> owned;
    // Set by CreateCompatibleDC alone; it permits selecting a bitmap and retargeting the device,
    // so it must be false for other devices.
    bool memory = false;
    // The 1 by 1 bitmap a memory context starts with. Holding it here keeps it alive while another
    // bitmap is selected, so a caller can select it back.
    std::shared_ptr<GdiBitmapData> defaultBitmap;
    DCState state;
    // A stack: level n, as returned by SaveDC, sits at index n - 1.
    std::vector<DCState> saved;

    // ---- mapping ----
    // Device coordinates stay within a range that no device reaches, so that
    // coordinates read from damaged files cannot overflow the arithmetic.
    static int Clamp(std::int64_t v) { return int(std::clamp<std::int64_t>(v, -kDeviceLimit, kDeviceLimit)); }
    // Logical results only stay within the integers.
    static int ClampInt(std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); }
    // Computes (x - window origin) * viewport extent / window extent + viewport origin. The
    // subtraction is done in 64 bits and clamped before MulDiv, and the sum is clamped again. With
    // 100 units per inch on a 96 dpi device, x = 50 gives 50 * 96 / 100 = 48.
    int ToDevX(int x) const
    {
        return Clamp(std::int64_t(MulDiv(Clamp(std::int64_t(x) - state.windowOrg.x), state.viewportExt.cx,
                                         state.windowExt.cx)) +
                     state.viewportOrg.x);
    }
    // The same for the vertical axis. The metric modes have a negative viewport extent here, so at
    // 96 dpi and 100 units per inch y = 50 becomes -48, above the origin.
    int ToDevY(int y) const
    {
        return Clamp(std::int64_t(MulDiv(Clamp(std::int64_t(y) - state.windowOrg.y), state.viewportExt.cy,
                                         state.windowExt.cy)) +
                     state.viewportOrg.y);
    }
    // The inverse of ToDevX, with the extents exchanged. It clamps to the int range and not to the
    // device range, because logical units can be much finer than pixels and rightly give larger
    // numbers.
    int ToLogX(int x) const
    {
        return ClampInt(std::int64_t(MulDiv(ClampInt(std::int64_t(x) - state.viewportOrg.x), state.windowExt.cx,
                                            state.viewportExt.cx)) +
                        state.windowOrg.x);
    }
    int ToLogY(int y) const
    {
        return ClampInt(std::int64_t(MulDiv(ClampInt(std::int64_t(y) - state.viewportOrg.y), state.windowExt.cy,
                                            state.viewportExt.cy)) +
                        state.windowOrg.y);
    }
    CPoint ToDev(int x, int y) const { return CPoint(ToDevX(x), ToDevY(y)); }
    // Lengths: the extents' absolute values.
    int LenDevX(int v) const { return MulDiv(v, std::abs(state.viewportExt.cx), std::abs(state.windowExt.cx)); }
    int LenDevY(int v) const { return MulDiv(v, std::abs(state.viewportExt.cy), std::abs(state.windowExt.cy)); }
    // Back from pixels to logical lengths: 96 pixels are 100 units with 100 units per inch at 96
    // dpi. Only the extents lose their sign; a negative length stays negative.
    int LenLogX(int v) const { return MulDiv(v, std::abs(state.windowExt.cx), std::abs(state.viewportExt.cx)); }
    int LenLogY(int v) const { return MulDiv(v, std::abs(state.windowExt.cy), std::abs(state.viewportExt.cy)); }
    // Maps two corners. A negative extent exchanges their order, so callers that need a proper
    // rectangle pass normalise; those that go by the caller's corner order, such as StretchBlt and
    // DrawText, pass false.
    CRect ToDevRect(int l, int t, int r, int b, bool normalise) const
    {
        CRect d(ToDevX(l), ToDevY(t), ToDevX(r), ToDevY(b));
        if (normalise)
            d.NormalizeRect();
        return d;
    }

    // ---- resolved objects ----
    GdiPenSpec Pen() const
    {
        // Without a pen the default specification goes out as it is.
        GdiPenSpec spec;
        auto* pen = static_cast<GdiPenData*>(state.pen.get());
        if (!pen)
            return spec;
        spec.style = pen->logPen.lopnStyle & PS_STYLE_MASK;
        spec.color = pen->logPen.lopnColor;
        // A width of 0 or less means one pixel whatever the mapping. Others scale with the
        // horizontal extents and never fall below 1: a width of 25 with 100 units per inch at 96
        // dpi draws 24 pixels wide. The limit before scaling guards the arithmetic, the one after
        // it the device.
        spec.width = pen->logPen.lopnWidth.x <= 0
                         ? 1
                         : std::clamp(LenDevX(std::min<LONG>(pen->logPen.lopnWidth.x, kDeviceLimit)), 1,
                                      kMaxPixelSize);
        // Wide pens draw solid, as on the platform.
        if (spec.width > 1 && spec.style != PS_NULL && spec.style != PS_INSIDEFRAME)
            spec.style = PS_SOLID;
        // In OPAQUE mode the gaps of a dashed line take the background colour, so both colour and
        // mode are read at the moment of drawing.
        spec.opaqueGaps = state.bkMode == OPAQUE;
        spec.gapColor = state.bkColor;
        return spec;
    }
    // Takes the brush as a parameter because FillRect, FrameRect and FillRgn use one that need not
    // be selected. The origin, background mode and colours still come from this context.
    GdiBrushSpec BrushOf(const GdiBrushData* brush) const
    {
        GdiBrushSpec spec;
        spec.origin = state.brushOrg;
        spec.opaqueBackground = state.bkMode == OPAQUE;
        spec.backgroundColor = state.bkColor;
        if (!brush)
        {
            // No brush resolves to the null style, which leaves interiors unpainted.
            spec.style = BS_NULL;
            return spec;
        }
        spec.style = brush->logBrush.lbStyle;
        spec.color = brush->logBrush.lbColor;
        spec.hatch = int(brush->logBrush.lbHatch);
        if (spec.style == BS_PATTERN && brush->pattern)
        {
            const QImage& image = brush->pattern->image;
            spec.patternWidth = image.width();
            spec.patternHeight = image.height();
            // The pattern is flattened row by row from the top, so pixel (x, y) lies at index y *
            // width + x.
            spec.pattern.reserve(std::size_t(image.width() * image.height()));
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                {
                    // A monochrome pattern gets its colours here, on each resolve, so a later
                    // SetTextColor or SetBkColor shows in the next drawing without a new brush. A
                    // non-zero red component stands for a white pixel.
                    QRgb c = image.pixel(x, y);
                    if (brush->pattern->mono)
                        spec.pattern.push_back(qRed(c) ? state.bkColor : state.textColor);
                    else
                        spec.pattern.push_back(GdiFromRgb(c));
                }
        }
        return spec;
    }
    GdiBrushSpec Brush() const { return BrushOf(static_cast<GdiBrushData*>(state.brush.get())); }
    GdiBrushSpec Solid(COLORREF color) const
    {
        GdiBrushSpec spec;
        spec.style = BS_SOLID;
        spec.color = color;
        return spec;
    }

    // A blit from another context: its pixels and background colour, this
    // context's brush and colours.
    GdiBlitSpec BlitFrom(const Impl& source, const CRect& sourceRect, DWORD rop) const
    {
        // Gathers what a raster operation may combine: source pixels, pattern and destination
        // colours. The source rectangle must already be in the source context's device units.
        GdiBlitSpec spec;
        spec.rop = rop;
        // A source context without a device gives a null surface instead of failing here.
        spec.source = source.device ? source.device->GetSurface() : nullptr;
        spec.sourceRect = sourceRect;
        spec.brush = Brush();
        spec.destTextColor = state.textColor;
        spec.destBkColor = state.bkColor;
        // Taken from the source context, unlike the two colours before it: on the platform,
        // turning colour into monochrome goes by the source's background colour.
        spec.sourceBkColor = source.state.bkColor;
        return spec;
    }

    // The selected font resolved for this mapping, in device pixels. A null face means that none
    // was found and that em and metrics are not filled in, so callers test face before anything
    // else.
    struct Font
    {
        const GdiFace* face = nullptr;
        int em = 0;
        GdiFontMetrics metrics;
        LOGFONT lf{};
    };
    Font CurrentFont() const
    {
        // Resolves afresh on each call, because the pixel size depends on the extents and changes
        // with the mapping mode. Without a selected font the zeroed LOGFONT is resolved.
        Font f;
        auto* font = static_cast<GdiFontData*>(state.font.get());
        if (font)
            f.lf = font->logFont;
        f.face = GdiFontEngine::Resolve(f.lf);
        if (!f.face)
            return f;
        // Clamping first also makes the negation below harmless for the smallest LONG.
        const LONG h = std::clamp<LONG>(f.lf.lfHeight, -LONG(kDeviceLimit), LONG(kDeviceLimit));
        // The sign has a meaning on the platform: a negative height is that of the characters, a
        // positive one that of the cell. Mapping the magnitude alone keeps it through flipped
        // axes. A height of -75 with 100 units per inch at 96 dpi becomes -72.
        LONG deviceHeight = h < 0 ? -LenDevY(-h) : LenDevY(h);
        deviceHeight = std::clamp<LONG>(deviceHeight, -kMaxPixelSize, kMaxPixelSize);
        // A height of 0 asks for the default size on the platform. A small height that scales down
        // to 0 must not turn into that, so it becomes -1, the smallest character height.
        f.em = GdiFontEngine::EmFor(*f.face, deviceHeight == 0 && h != 0 ? -1 : deviceHeight);
        f.metrics = GdiFontEngine::Metrics(*f.face, f.em);
        return f;
    }

    // ---- clip ----
    void SendClip()
    {
        if (!device)
            return;
        // The null pointer lifts the clip, while an empty region falls through and sends an empty
        // list.
        if (!state.clip)
        {
            device->SetClip(nullptr);
            return;
        }
        // QRect's right and bottom are the last pixels inside, CRect's lie one beyond. A QRect at
        // x = 10 of width 5 has right() 14 and becomes 10 to 15.
        std::vector<CRect> rects;
        for (const QRect& r : *state.clip)
            rects.emplace_back(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
        device->SetClip(&rects);
    }
    QRegion ClipOrAll() const
    {
        // Lets callers combine with the clip without caring whether one is set: no clip counts as
        // the whole device, and no device as nothing.
        if (state.clip)
            return *state.clip;
        CSize size = device ? device->GetPixelSize() : CSize(0, 0);
        return QRegion(0, 0, size.cx, size.cy);
    }
    int SetClipRegion(const QRegion& region)
    {
        // The state is updated even without a device; SetDevice sends the clip on when one
        // arrives.
        state.clip = region;
        SendClip();
        if (region.isEmpty())
            return NULLREGION;
        return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
    }

    // ---- text ----
    GdiTextRun Run(const Font& font, const QString& text, CPoint origin) const
    {
        // Builds a run from the current colours and background mode. The face must not be null,
        // since the advances are measured through it.
        GdiTextRun run;
        run.origin = origin;
        run.text = text.toStdString();
        run.face = font.face;
        run.em = font.em;
        run.ascent = font.metrics.ascent;
        run.height = font.metrics.height;
        run.advances = GdiFontEngine::Advances(*font.face, font.em, text);
        run.escapement = font.lf.lfEscapement;
        run.underline = font.lf.lfUnderline != 0;
        run.strikeOut = font.lf.lfStrikeOut != 0;
        run.color = state.textColor;
        run.opaque = state.bkMode == OPAQUE;
        run.backgroundColor = state.bkColor;
        return run;
    }
    // The cell's first corner for a reference point, after the alignment
    // offsets are turned with the text.
    CPoint AlignedOrigin(CPoint reference, int width, const Font& font) const
    {
        double ox = 0, oy = 0;
        // On the platform the bits of TA_CENTER include that of TA_RIGHT, so the masked value is
        // compared as a whole; testing the TA_RIGHT bit alone would also match centred text.
        const UINT h = state.textAlign & TA_CENTER;
        if (h == TA_RIGHT)
            ox = -width;
        else if (h == TA_CENTER)
            ox = -width / 2;
        // The same holds vertically, where TA_BASELINE includes TA_BOTTOM. The offset lifts the
        // cell by its full height or by the ascent, so that the chosen edge meets the reference
        // point.
        const UINT v = state.textAlign & TA_BASELINE;
        if (v == TA_BOTTOM)
            oy = -font.metrics.height;
        else if (v == TA_BASELINE)
            oy = -font.metrics.ascent;
        // Escapement is in tenths of a degree, counter-clockwise, while device y grows downwards,
        // hence the signs below. For 900 and right alignment with a width of 40, the offset (-40,
        // 0) turns into (0, 40): the text starts 40 pixels below the point and runs up to it.
        const double angle = font.lf.lfEscapement / 10.0 * M_PI / 180.0;
        const double c = std::cos(angle), s = std::sin(angle);
        return CPoint(reference.x + int(std::lround(ox * c + oy * s)),
                      reference.y + int(std::lround(-ox * s + oy * c)));
    }
};

// ---- construction and devices ----------------------------------------------------

CDC::CDC() : m_impl(std::make_unique<Impl>())
{
    // Pen, brush and font start as stock objects, so the first selection of each has a predecessor
    // to return. The bitmap stays empty until CreateCompatibleDC.
    m_impl->state.pen = GdiStockData(BLACK_PEN);
    m_impl->state.brush = GdiStockData(WHITE_BRUSH);
    m_impl->state.font = GdiStockData(SYSTEM_FONT);
}

CDC::~CDC()
{
    // Deletes the device only if this context owns it; an attached one lives on.
    DeleteDC();
}

void CDC::SetDevice(GdiDevice* pDevice, bool bOwned)
{
    // Setting the device that is already owned must not reach reset, which would delete it and
    // keep the dangling pointer. Here only the ownership can change: without bOwned it passes back
    // to the caller.
    if (pDevice && m_impl->owned.get() == pDevice)
    {
        if (!bOwned)
            (void)m_impl->owned.release();
    }
    else
        m_impl->owned.reset(bOwned ? pDevice : nullptr);
    m_impl->device = pDevice;
    // Cleared for each new device; CreateCompatibleDC sets it again after calling this.
    m_impl->memory = false;
    m_hDC = pDevice;
    m_hAttribDC = pDevice;
    m_bPrinting = pDevice && pDevice->IsPrinter();
    // A new device knows nothing of the clip held in the state, so it is told here.
    if (m_impl->state.clip)
        m_impl->SendClip();
}

void CDC::SetDevice(std::unique_ptr<GdiDevice> device)
{
    // The pointer leaves the unique_ptr and is owned again inside the call, so there is one owner
    // before and after.
    SetDevice(device.release(), true);
}

GdiDevice* CDC::GetDevice() const
{
    return m_impl->device;
}

BOOL CDC::Attach(HDC hDC)
{
    if (!hDC)
        return FALSE;
    // The handle is the device pointer itself. It is not owned, so whoever attaches it must keep
    // it alive until Detach or DeleteDC.
    SetDevice(static_cast<GdiDevice*>(hDC), false);
    return TRUE;
}

HDC CDC::Detach()
{
    // Nothing is deleted: if the context owned the device, the caller must now see to it. Colours,
    // objects and mapping stay in the state.
    HDC h = m_hDC;
    (void)m_impl->owned.release();
    m_impl->device = nullptr;
    m_impl->memory = false;
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return h;
}

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR, LPCTSTR, const void*)
{
    // The comparison is exact and case counts; a null name or another driver leaves the context as
    // it was.
    if (!lpszDriverName || std::strcmp(lpszDriverName, "DISPLAY") != 0)
        return FALSE;
    SetDevice(std::make_unique<ScreenDevice>());
    return TRUE;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    m_impl->defaultBitmap = GdiNewBitmap(1, 1, true);
    auto device = GdiCreateBitmapDevice(m_impl->defaultBitmap);
    // The resolution is taken over so that metric modes and fonts measure the same in memory as on
    // the reference device.
    if (pDC && pDC->GetDevice())
        device->GetImpl()->dpi = pDC->GetDevice()->GetDpiY();
    SetDevice(std::move(device));
    // Must follow SetDevice, which clears the flag.
    m_impl->memory = true;
    // Placed in the state so that the first SelectObject of a bitmap returns it, and the usual
    // select, draw and select back works.
    m_impl->state.bitmap = m_impl->defaultBitmap;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    // A second call finds no device and returns FALSE, which makes the call from the destructor
    // harmless after an explicit one.
    if (!m_impl->device)
        return FALSE;
    m_impl->device = nullptr;
    m_impl->owned.reset();
    m_impl->memory = false;
    m_impl->state.bitmap.reset();
    // The saved states go as well, so levels returned by SaveDC before this call no longer restore
    // anything.
    m_impl->saved.clear();
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    return TRUE;
}

int CDC::GetDeviceCaps(int nIndex) const
{
    GdiDevice* d = m_impl->device;
    if (!d)
        return 0;
    const CSize size = d->GetPixelSize();
    switch (nIndex)
    {
    case TECHNOLOGY: return d->GetTechnology();
    // Millimetres are pixels * 25.4 / dpi, with both sides multiplied by ten to stay in integers:
    // 1920 pixels at 96 dpi give 1920 * 254 / 960 = 508.
    case HORZSIZE: return MulDiv(size.cx, 254, d->GetDpiX() * 10);
    case VERTSIZE: return MulDiv(size.cy, 254, d->GetDpiY() * 10);
    case HORZRES:
    case PHYSICALWIDTH: return size.cx;
    case VERTRES:
    case PHYSICALHEIGHT: return size.cy;
    case BITSPIXEL: return d->IsMonochrome() ? 1 : 32;
    case PLANES: return 1;
    // The platform answers -1 for devices with more than 8 bits per pixel.
    case NUMCOLORS: return d->IsMonochrome() ? 2 : -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX: return d->GetDpiX();
    case LOGPIXELSY: return d->GetDpiY();
    case PHYSICALOFFSETX:
    // No margin is reported: the printable area is the whole page, which agrees with the
    // PHYSICALWIDTH and HORZRES cases sharing one value.
    case PHYSICALOFFSETY: return 0;
    default: return 0;
    }
}

// ---- objects ----------------------------------------------------------------

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    // Keeps a shared reference for the whole call; an unknown handle changes nothing and returns
    // null.
    auto data = GdiLookup(hObject);
    if (!data)
        return nullptr;
    DCState& s = m_impl->state;
    // Points at the member that matches the type, so one exchange below serves pens, brushes,
    // fonts and bitmaps.
    std::shared_ptr<GdiObjectData>* slot = nullptr;
    switch (data->type)
    {
    case OBJ_PEN: slot = &s.pen; break;
    case OBJ_BRUSH: slot = &s.brush; break;
    case OBJ_FONT: slot = &s.font; break;
    case OBJ_BITMAP:
        // Only a memory context draws into a bitmap; for others the selection is refused and the
        // state left alone.
        if (!m_impl->memory)
            return nullptr;
        slot = &s.bitmap;
        break;
    case OBJ_REGION:
        // A region has no slot. It becomes the clip, and null is returned because there is no
        // earlier object to hand back.
        SelectClipRgn(CRgn::FromHandle(hObject));
        return nullptr;
    default: return nullptr;
    }
    auto previous = *slot;
    *slot = data;
    if (data->type == OBJ_BITMAP)
    {
        // Drawing must go to the new bitmap from here on. The clip in the state belonged to the
        // old one and is dropped, so callers set a clip after selecting the bitmap.
        GdiRetargetBitmapDevice(m_impl->device, std::static_pointer_cast<GdiBitmapData>(data));
        s.clip.reset();
    }
    return previous.get();
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    if (!pObject || !pObject->GetData())
        return nullptr;
    DCState& s = m_impl->state;
    // Fetched before the exchange, because afterwards the state holds the new object and the
    // wrapper could no longer be found from it.
    std::shared_ptr<GdiObjectData> previous;
    switch (pObject->GetData()->type)
    {
    case OBJ_PEN: previous = s.pen; break;
    case OBJ_BRUSH: previous = s.brush; break;
    case OBJ_FONT: previous = s.font; break;
    case OBJ_BITMAP: previous = s.bitmap; break;
    default: break;
    }
    // Null covers a refused bitmap and also a region, which has been applied as the clip all the
    // same.
    if (!SelectObject(pObject->m_hObject))
        return nullptr;
    return GdiWrapperFor(previous);
}

CPen* CDC::SelectObject(CPen* pPen)
{
    // The cast down fits because the exchange goes by type: what leaves the pen slot is a pen. The
    // three overloads below rely on the same.
    return static_cast<CPen*>(SelectObject(static_cast<CGdiObject*>(pPen)));
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    return static_cast<CBrush*>(SelectObject(static_cast<CGdiObject*>(pBrush)));
}

CFont* CDC::SelectObject(CFont* pFont)
{
    return static_cast<CFont*>(SelectObject(static_cast<CGdiObject*>(pFont)));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    return static_cast<CBitmap*>(SelectObject(static_cast<CGdiObject*>(pBitmap)));
}

int CDC::SelectObject(CRgn* pRgn)
{
    // This overload returns the clip's complexity code and not an earlier object, so there is
    // nothing to select back.
    return SelectClipRgn(pRgn);
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    auto data = GdiStockData(nIndex);
    if (!data)
        return nullptr;
    return SelectObject(data->owner);
}

CPen* CDC::GetCurrentPen() const
{
    return static_cast<CPen*>(GdiWrapperFor(m_impl->state.pen));
}
CBrush* CDC::GetCurrentBrush() const
{
    return static_cast<CBrush*>(GdiWrapperFor(m_impl->state.brush));
}
CFont* CDC::GetCurrentFont() const
{
    return static_cast<CFont*>(GdiWrapperFor(m_impl->state.font));
}
CBitmap* CDC::GetCurrentBitmap() const
{
    return static_cast<CBitmap*>(GdiWrapperFor(m_impl->state.bitmap));
}

// ---- colours and modes -------------------------------------------------------------

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    // The high byte is dropped, so the stored value holds red, green and blue only. SetBkColor
    // does the same.
    return std::exchange(m_impl->state.textColor, crColor & 0xFFFFFF);
}
COLORREF CDC::GetTextColor() const { return m_impl->state.textColor; }
COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return std::exchange(m_impl->state.bkColor, crColor & 0xFFFFFF);
}
COLORREF CDC::GetBkColor() const { return m_impl->state.bkColor; }

int CDC::SetBkMode(int nBkMode)
{
    // An unknown mode is refused with 0, which is no valid mode and so tells failure from a
    // previous value. SetROP2 and SetPolyFillMode follow the same rule.
    if (nBkMode != TRANSPARENT && nBkMode != OPAQUE)
        return 0;
    return std::exchange(m_impl->state.bkMode, nBkMode);
}
int CDC::GetBkMode() const { return m_impl->state.bkMode; }

int CDC::SetROP2(int nDrawMode)
{
    if (nDrawMode < R2_BLACK || nDrawMode > R2_WHITE)
        return 0;
    return std::exchange(m_impl->state.rop2, nDrawMode);
}
int CDC::GetROP2() const { return m_impl->state.rop2; }

int CDC::SetPolyFillMode(int nPolyFillMode)
{
    if (nPolyFillMode != ALTERNATE && nPolyFillMode != WINDING)
        return 0;
    return std::exchange(m_impl->state.polyFillMode, nPolyFillMode);
}
int CDC::GetPolyFillMode() const { return m_impl->state.polyFillMode; }

// Stored unchecked; AlignedOrigin and the TA_UPDATECP test in ExtTextOut pick out the bits they
// need.
UINT CDC::SetTextAlign(UINT nFlags) { return std::exchange(m_impl->state.textAlign, nFlags); }
UINT CDC::GetTextAlign() const { return m_impl->state.textAlign; }
int CDC::SetStretchBltMode(int nStretchMode) { return std::exchange(m_impl->state.stretchMode, nStretchMode); }
int CDC::GetStretchBltMode() const { return m_impl->state.stretchMode; }

CPoint CDC::SetBrushOrg(int x, int y)
{
    // Handed to the device without mapping, so x and y are device units.
    return std::exchange(m_impl->state.brushOrg, CPoint(x, y));
}
CPoint CDC::GetBrushOrg() const { return m_impl->state.brushOrg; }

COLORREF CDC::GetNearestColor(COLORREF crColor) const
{
    // A monochrome device can show black or white only, so the colour is reduced the way its
    // pixels are.
    if (m_impl->device && m_impl->device->IsMonochrome())
        return GdiFromRgb(GdiMonoOf(GdiToRgb(crColor)));
    return crColor & 0xFFFFFF;
}

// ---- mapping ----------------------------------------------------------------

int CDC::SetMapMode(int nMapMode)
{
    DCState& s = m_impl->state;
    // The resolution is read once, at this call. Extents are not recomputed when the device
    // changes later, so set the mode after the device. Without a device 96 dpi is assumed.
    const int dpiX = m_impl->device ? m_impl->device->GetDpiX() : 96;
    const int dpiY = m_impl->device ? m_impl->device->GetDpiY() : 96;
    int unitsPerInch = 0;
    switch (nMapMode)
    {
    // Only the extents go back to one unit per pixel; the origins stay in this mode as in the
    // others.
    case MM_TEXT:
        s.windowExt = CSize(1, 1);
        s.viewportExt = CSize(1, 1);
        break;
    case MM_LOMETRIC: unitsPerInch = 254; break;
    case MM_HIMETRIC: unitsPerInch = 2540; break;
    case MM_LOENGLISH: unitsPerInch = 100; break;
    case MM_HIENGLISH: unitsPerInch = 1000; break;
    case MM_TWIPS: unitsPerInch = 1440; break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC: break; // the current extents stay
    default: return 0;
    }
    // One inch is unitsPerInch logical units and dpi pixels, and the negative height makes y grow
    // upwards. In MM_TWIPS at 96 dpi, (1440, 1440) maps to (96, -96) from the origins.
    if (unitsPerInch)
    {
        s.windowExt = CSize(unitsPerInch, unitsPerInch);
        s.viewportExt = CSize(dpiX, -dpiY);
    }
    return std::exchange(s.mapMode, nMapMode);
}
int CDC::GetMapMode() const { return m_impl->state.mapMode; }

namespace
{
// The two modes in which callers choose the extents themselves; in the others SetWindowExt and
// SetViewportExt change nothing.
bool Scalable(int mode)
{
    return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC;
}

// Isotropic mode keeps one unit equally long on both axes: the viewport
// extent of the axis with the larger scale shrinks.
void Isotropic(DCState& s)
{
    // Called after either extent changes. With a window of 100 by 100 and a viewport of 200 by 100
    // the scales are 2 and 1, so the viewport width becomes 100 * 100 / 100 = 100. The sign is put
    // back afterwards, so a flipped axis stays flipped.
    if (s.mapMode != MM_ISOTROPIC)
        return;
    const double sx = std::abs(double(s.viewportExt.cx) / s.windowExt.cx);
    const double sy = std::abs(double(s.viewportExt.cy) / s.windowExt.cy);
    if (sx > sy)
        s.viewportExt.cx = Sign(s.viewportExt.cx) * MulDiv(std::abs(s.windowExt.cx), std::abs(s.viewportExt.cy),
                                                           std::abs(s.windowExt.cy));
    else if (sy > sx)
        s.viewportExt.cy = Sign(s.viewportExt.cy) * MulDiv(std::abs(s.windowExt.cy), std::abs(s.viewportExt.cx),
                                                           std::abs(s.windowExt.cx));
}
} // namespace

CPoint CDC::SetWindowOrg(int x, int y) { return std::exchange(m_impl->state.windowOrg, CPoint(x, y)); }
CPoint CDC::GetWindowOrg() const { return m_impl->state.windowOrg; }
CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    CPoint old = m_impl->state.windowOrg;
    m_impl->state.windowOrg.Offset(nWidth, nHeight);
    return old;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    DCState& s = m_impl->state;
    // In a fixed mode the request is ignored, and the unchanged extent is returned.
    if (!Scalable(s.mapMode))
        return s.windowExt;
    // A 0 would later be a divisor in the mapping. The size (0, 0) reports the refusal.
    if (cx == 0 || cy == 0)
        return CSize(0, 0);
    CSize old = std::exchange(s.windowExt, CSize(cx, cy));
    Isotropic(s);
    return old;
}
CSize CDC::GetWindowExt() const { return m_impl->state.windowExt; }

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    const CSize e = m_impl->state.windowExt;
    // Goes through SetWindowExt, so the mode test, the refusal of 0 and the isotropic correction
    // apply here too. The old extent is returned even when nothing changed.
    SetWindowExt(MulDiv(e.cx, xNum, xDenom), MulDiv(e.cy, yNum, yDenom));
    return e;
}

CPoint CDC::SetViewportOrg(int x, int y) { return std::exchange(m_impl->state.viewportOrg, CPoint(x, y)); }
CPoint CDC::GetViewportOrg() const { return m_impl->state.viewportOrg; }
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    CPoint old = m_impl->state.viewportOrg;
    m_impl->state.viewportOrg.Offset(nWidth, nHeight);
    return old;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    DCState& s = m_impl->state;
    if (!Scalable(s.mapMode))
        return s.viewportExt;
    if (cx == 0 || cy == 0)
        return CSize(0, 0);
    CSize old = std::exchange(s.viewportExt, CSize(cx, cy));
    // In isotropic mode the result may be smaller than asked: with a window of 100 by 100, a
    // request for 300 by 200 leaves 200 by 200. SetWindowExt shrinks the viewport as well, so set
    // the window first and the viewport last.
    Isotropic(s);
    return old;
}
CSize CDC::GetViewportExt() const { return m_impl->state.viewportExt; }

CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    const CSize e = m_impl->state.viewportExt;
    SetViewportExt(MulDiv(e.cx, xNum, xDenom), MulDiv(e.cy, yNum, yDenom));
    return e;
}

void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
    // A null array or a count of 0 or less does nothing.
    for (int i = 0; lpPoints && i < nCount; ++i)
        lpPoints[i] = m_impl->ToDev(lpPoints[i].x, lpPoints[i].y);
}

void CDC::LPtoDP(LPRECT lpRect) const
{
    // The corners keep their places, so with a flipped axis top can end up greater than bottom.
    if (lpRect)
        *lpRect = m_impl->ToDevRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, false);
}

void CDC::LPtoDP(LPSIZE lpSize) const
{
    // A size has no position: origins are left out and flipped axes do not change its sign.
    if (lpSize)
        *lpSize = CSize(m_impl->LenDevX(lpSize->cx), m_impl->LenDevY(lpSize->cy));
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
    // Rounding to pixels cannot be undone: in MM_HIMETRIC at 96 dpi, x = 1 lands on pixel 0, and
    // pixel 0 comes back as 0.
    for (int i = 0; lpPoints && i < nCount; ++i)
        lpPoints[i] = POINT{m_impl->ToLogX(lpPoints[i].x), m_impl->ToLogY(lpPoints[i].y)};
}

void CDC::DPtoLP(LPRECT lpRect) const
{
    if (lpRect)
        *lpRect = RECT{m_impl->ToLogX(lpRect->left), m_impl->ToLogY(lpRect->top), m_impl->ToLogX(lpRect->right),
                       m_impl->ToLogY(lpRect->bottom)};
}

void CDC::DPtoLP(LPSIZE lpSize) const
{
    if (lpSize)
        *lpSize = CSize(m_impl->LenLogX(lpSize->cx), m_impl->LenLogY(lpSize->cy));
}

// ---- clipping -----------------------------------------------------------------

namespace
{
std::shared_ptr<GdiRegionData> RegionData(const CRgn* rgn)
{
    // Null stands both for a null wrapper and for a handle that is no region, so callers need one
    // test.
    return rgn ? GdiLookupAs<GdiRegionData>(rgn->m_hObject, OBJ_REGION) : nullptr;
}

QRegion DeviceRect(const CRect& r)
{
    // Reversed edges count as empty here, so callers put the rectangle in order first; otherwise a
    // flipped axis would clip everything away.
    if (r.right <= r.left || r.bottom <= r.top)
        return QRegion();
    return QRegion(r.left, r.top, r.Width(), r.Height());
}
} // namespace

int CDC::SelectClipRgn(CRgn* pRgn)
{
    // Null removes the clip. The whole device is a single rectangle, hence the return value.
    if (!pRgn)
    {
        m_impl->state.clip.reset();
        m_impl->SendClip();
        return SIMPLEREGION;
    }
    auto data = RegionData(pRgn);
    if (!data)
        return ERROR;
    // The region is taken as device units, without mapping, and copied, so changing the CRgn
    // afterwards does not move the clip.
    return m_impl->SetClipRegion(data->region);
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    // Only RGN_COPY accepts a null region, which then removes the clip; the other modes return
    // ERROR and keep the clip.
    if (nMode == RGN_COPY)
        return SelectClipRgn(pRgn);
    auto data = RegionData(pRgn);
    if (!data)
        return ERROR;
    // With no clip set, the combination starts from the whole device, so RGN_DIFF cuts a hole into
    // the full surface.
    const QRegion current = m_impl->ClipOrAll();
    switch (nMode)
    {
    case RGN_AND: return m_impl->SetClipRegion(current.intersected(data->region));
    case RGN_OR: return m_impl->SetClipRegion(current.united(data->region));
    case RGN_XOR: return m_impl->SetClipRegion(current.xored(data->region));
    case RGN_DIFF: return m_impl->SetClipRegion(current.subtracted(data->region));
    default: return ERROR;
    }
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    // The rectangle is mapped now and the result kept in device units, so a later change of
    // mapping does not move the clip.
    return m_impl->SetClipRegion(m_impl->ClipOrAll().intersected(DeviceRect(m_impl->ToDevRect(x1, y1, x2, y2, true))));
}

int CDC::IntersectClipRect(LPCRECT lpRect)
{
    return lpRect ? IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : ERROR;
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    // Cutting out the middle of a rectangle leaves several pieces, which is reported as
    // COMPLEXREGION.
    return m_impl->SetClipRegion(m_impl->ClipOrAll().subtracted(DeviceRect(m_impl->ToDevRect(x1, y1, x2, y2, true))));
}

int CDC::ExcludeClipRect(LPCRECT lpRect)
{
    return lpRect ? ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom) : ERROR;
}

int CDC::OffsetClipRgn(int x, int y)
{
    if (!m_impl->state.clip)
        return SIMPLEREGION;
    QRegion moved = *m_impl->state.clip;
    const DCState& s = m_impl->state;
    // An offset is a length, so origins play no part, but its direction must follow the axes: the
    // product of the two signs restores what LenDevX and LenDevY leave out. With 100 units per
    // inch upwards at 96 dpi, y = 100 moves the clip by -96.
    moved.translate(Impl::Clamp(std::int64_t(m_impl->LenDevX(x)) * Sign(s.viewportExt.cx) * Sign(s.windowExt.cx)),
                    Impl::Clamp(std::int64_t(m_impl->LenDevY(y)) * Sign(s.viewportExt.cy) * Sign(s.windowExt.cy)));
    return m_impl->SetClipRegion(moved);
}

int CDC::GetClipBox(LPRECT lpRect) const
{
    if (!lpRect)
        return ERROR;
    const QRegion region = m_impl->ClipOrAll();
    if (region.isEmpty())
    {
        *lpRect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    // The inclusive edges get 1 added before being mapped back. With a flipped axis the logical
    // top is then greater than the bottom. The return value describes the region itself, not this
    // box.
    const QRect b = region.boundingRect();
    *lpRect = RECT{m_impl->ToLogX(b.left()), m_impl->ToLogY(b.top()), m_impl->ToLogX(b.right() + 1),
                   m_impl->ToLogY(b.bottom() + 1)};
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL CDC::PtVisible(int x, int y) const
{
    const CPoint d = m_impl->ToDev(x, y);
    return m_impl->ClipOrAll().contains(QPoint(d.x, d.y));
}

BOOL CDC::RectVisible(LPCRECT lpRect) const
{
    if (!lpRect)
        return FALSE;
    // A partial overlap is enough; an empty rectangle is not visible.
    return m_impl->ClipOrAll().intersects(
        DeviceRect(m_impl->ToDevRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, true)));
}

// ---- state --------------------------------------------------------------------

int CDC::SaveDC()
{
    // Copies the whole state and returns a level counted from 1, so that 0 can never be a valid
    // level.
    m_impl->saved.push_back(m_impl->state);
    return int(m_impl->saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC)
{
    auto& saved = m_impl->saved;
    // Negative numbers count back from the newest. With three saved states, -1 gives index 2, and
    // level 2 gives index 1.
    int index = nSavedDC < 0 ? int(saved.size()) + nSavedDC : nSavedDC - 1;
    if (nSavedDC == 0 || index < 0 || index >= int(saved.size()))
        return FALSE;
    // Compared before the state is overwritten, since the bitmap in use would be unknown
    // afterwards.
    const bool bitmapChanged = saved[std::size_t(index)].bitmap != m_impl->state.bitmap;
    m_impl->state = saved[std::size_t(index)];
    // Drops the restored level and those above it, so each level can be restored once.
    saved.resize(std::size_t(index));
    if (bitmapChanged && m_impl->memory)
        GdiRetargetBitmapDevice(m_impl->device, std::static_pointer_cast<GdiBitmapData>(m_impl->state.bitmap));
    // Needed even when the restored state has no clip, since the device may still hold one set
    // after the save.
    m_impl->SendClip();
    return TRUE;
}

// ---- lines and shapes ------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y)
{
    return std::exchange(m_impl->state.position, CPoint(x, y));
}

BOOL CDC::LineTo(int x, int y)
{
    if (!m_impl->device)
        return FALSE;
    // The position is kept in logical units and mapped when used, so a mapping change between
    // MoveTo and LineTo affects both ends alike. It moves on only when a line was drawn.
    const CPoint from = m_impl->state.position;
    m_impl->device->Polyline({m_impl->ToDev(from.x, from.y), m_impl->ToDev(x, y)}, m_impl->Pen(),
                             m_impl->state.rop2);
    m_impl->state.position = CPoint(x, y);
    return TRUE;
}

CPoint CDC::GetCurrentPosition() const
{
    return m_impl->state.position;
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    // One point makes no line. The current position is neither used nor changed.
    if (!m_impl->device || !lpPoints || nCount < 2)
        return FALSE;
    std::vector<CPoint> points;
    for (int i = 0; i < nCount; ++i)
        points.push_back(m_impl->ToDev(lpPoints[i].x, lpPoints[i].y));
    m_impl->device->Polyline(points, m_impl->Pen(), m_impl->state.rop2);
    return TRUE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    if (!m_impl->device)
        return FALSE;
    // The corners may come in either order, and a flipped axis reverses them again, so they are
    // sorted after mapping.
    m_impl->device->Shape(GdiShape::Rectangle, m_impl->ToDevRect(x1, y1, x2, y2, true), CSize(), {},
                          m_impl->state.polyFillMode, m_impl->Pen(), m_impl->Brush(), m_impl->state.rop2);
    return TRUE;
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    if (!m_impl->device)
        return FALSE;
    // The corner size is a length: its sign is dropped before mapping, and it scales on each axis
    // by itself.
    m_impl->device->Shape(GdiShape::RoundRect, m_impl->ToDevRect(x1, y1, x2, y2, true),
                          CSize(m_impl->LenDevX(Magnitude(x3)), m_impl->LenDevY(Magnitude(y3))), {},
                          m_impl->state.polyFillMode, m_impl->Pen(), m_impl->Brush(), m_impl->state.rop2);
    return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    if (!m_impl->device)
        return FALSE;
    m_impl->device->Shape(GdiShape::Ellipse, m_impl->ToDevRect(x1, y1, x2, y2, true), CSize(), {},
                          m_impl->state.polyFillMode, m_impl->Pen(), m_impl->Brush(), m_impl->state.rop2);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    if (!m_impl->device || !lpPoints || nCount < 2)
        return FALSE;
    std::vector<CPoint> points;
    for (int i = 0; i < nCount; ++i)
        points.push_back(m_impl->ToDev(lpPoints[i].x, lpPoints[i].y));
    // The outline is given by the points alone, so rectangle and corner size are empty. The fill
    // mode decides which parts of a self-crossing outline are inside.
    m_impl->device->Shape(GdiShape::Polygon, CRect(), CSize(), points, m_impl->state.polyFillMode, m_impl->Pen(),
                          m_impl->Brush(), m_impl->state.rop2);
    return TRUE;
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (!m_impl->device || !lpRect || !pBrush)
        return;
    // The brush is used straight from its handle; the one selected in the context is neither used
    // nor replaced.
    auto brush = GdiLookupAs<GdiBrushData>(pBrush->m_hObject, OBJ_BRUSH);
    if (!brush)
        return;
    m_impl->device->FillRect(m_impl->ToDevRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, true),
                             m_impl->BrushOf(brush.get()));
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    if (!lpRect)
        return;
    // The background colour stays changed afterwards, even when there is no device. Callers that
    // need the old one must save it first.
    SetBkColor(clr);
    if (m_impl->device)
        m_impl->device->FillRect(m_impl->ToDevRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, true),
                                 m_impl->Solid(clr));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // Negative sizes are fine, because the rectangle is sorted after mapping: x = 10 with cx = -1
    // fills from 9 to 10. Draw3dRect relies on this.
    CRect r(x, y, Add(x, cx), Add(y, cy));
    FillSolidRect(&r, clr);
}

void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    if (!m_impl->device || !lpRect || !pBrush)
        return;
    auto brush = GdiLookupAs<GdiBrushData>(pBrush->m_hObject, OBJ_BRUSH);
    if (!brush)
        return;
    const CRect d = m_impl->ToDevRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, true);
    if (d.IsRectEmpty())
        return;
    const GdiBrushSpec spec = m_impl->BrushOf(brush.get());
    // The frame is one device pixel wide whatever the mapping. The top and bottom strips take the
    // corners, and the side strips leave them out.
    m_impl->device->FillRect(CRect(d.left, d.top, d.right, d.top + 1), spec);
    m_impl->device->FillRect(CRect(d.left, d.bottom - 1, d.right, d.bottom), spec);
    m_impl->device->FillRect(CRect(d.left, d.top + 1, d.left + 1, d.bottom - 1), spec);
    m_impl->device->FillRect(CRect(d.right - 1, d.top + 1, d.right, d.bottom - 1), spec);
}

void CDC::InvertRect(LPCRECT lpRect)
{
    if (!m_impl->device || !lpRect)
        return;
    // Inverting needs neither source nor brush, so both stay at their defaults. Doing it twice
    // brings the old pixels back.
    GdiBlitSpec spec;
    spec.rop = DSTINVERT;
    m_impl->device->Blit(m_impl->ToDevRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, true), spec);
}

namespace {

void InvertFrame(CDC* dc, const RECT* r, SIZE size, CBrush* brush)
{
    // A null rectangle is simply skipped, which lets DrawDragRect start without a previous one.
    if (!r || size.cx <= 0 || size.cy <= 0 || r->right <= r->left || r->bottom <= r->top)
        return;
    CBrush halftone;
    if (!brush)
    {
        const BYTE rows[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
        // With PATINVERT the black pixels of the pattern leave the surface alone and the white
        // ones invert it.
        halftone.CreatePatternBrush(rows, RGB(0, 0, 0), RGB(255, 255, 255));
        brush = &halftone;
    }
    CGdiObject* old = dc->SelectObject(brush);
    // The rectangle less its inside: no pixel twice, however thin the rectangle.
    const int w = r->right - r->left, h = r->bottom - r->top;
    // Each strip takes only what the one before it left. With a height of 5 and a thickness of 4,
    // top is 4, bottom is 1 and middle is 0. An overlap would be inverted twice and so vanish.
    const int top = std::min<int>(size.cy, h), bottom = std::min<int>(size.cy, h - top);
    const int left = std::min<int>(size.cx, w), right = std::min<int>(size.cx, w - left);
    const int middle = h - top - bottom;
    dc->PatBlt(r->left, r->top, w, top, PATINVERT);
    if (bottom > 0)
        dc->PatBlt(r->left, r->bottom - bottom, w, bottom, PATINVERT);
    if (middle > 0)
    {
        dc->PatBlt(r->left, r->top + top, left, middle, PATINVERT);
        if (right > 0)
            dc->PatBlt(r->right - right, r->top + top, right, middle, PATINVERT);
    }
    // Puts the caller's brush back before the local pattern brush goes out of scope.
    dc->SelectObject(old);
}

} // namespace

void CDC::DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush,
                       CBrush* pBrushLast)
{
    // Inverting the same frame again erases it, so the last rectangle, size and brush must be
    // those it was drawn with, under the same mapping. Without pBrushLast the old frame is assumed
    // to have used pBrush.
    InvertFrame(this, lpRectLast, sizeLast, pBrushLast ? pBrushLast : pBrush);
    InvertFrame(this, lpRect, size, pBrush);
}

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
    auto region = RegionData(pRgn);
    if (!m_impl->device || !region || !pBrush)
        return FALSE;
    auto brush = GdiLookupAs<GdiBrushData>(pBrush->m_hObject, OBJ_BRUSH);
    if (!brush)
        return FALSE;
    const GdiBrushSpec spec = m_impl->BrushOf(brush.get());
    // The region's rectangles are taken as logical units and mapped here, unlike in SelectClipRgn.
    // The added 1 makes the inclusive edges exclusive.
    for (const QRect& r : region->region)
        m_impl->device->FillRect(m_impl->ToDevRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1, true), spec);
    return TRUE;
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags)
{
    if (!m_impl->device || !lpRect)
        return FALSE;
    CRect d = m_impl->ToDevRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, true);
    // Edges are filled strips in system colours, so the selected pen and brush have no influence.
    auto line = [&](const CRect& r, int color) { m_impl->device->FillRect(r, m_impl->Solid(GetSysColor(color))); };
    // Outer border first, then the inner one, each one pixel wide.
    struct Border
    {
        UINT raised, sunken;
        int raisedTopLeft, raisedBottomRight, sunkenTopLeft, sunkenBottomRight;
    };
    const Border borders[2] = {
        {BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DSHADOW, COLOR_3DHILIGHT},
        {BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_3DHILIGHT, COLOR_3DSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
    };
    for (const Border& b : borders)
    {
        int topLeft, bottomRight;
        // If both bits of a border are given, raised wins.
        if (nEdge & b.raised)
        {
            topLeft = b.raisedTopLeft;
            bottomRight = b.raisedBottomRight;
        }
        else if (nEdge & b.sunken)
        {
            topLeft = b.sunkenTopLeft;
            bottomRight = b.sunkenBottomRight;
        }
        else
            continue;
        // The outer border may have used up a small rectangle, and then no room is left for the
        // inner one.
        if (d.IsRectEmpty())
            break;
        // Top and left come first, so bottom and right paint over the two corners they share.
        if (nFlags & BF_TOP)
            line(CRect(d.left, d.top, d.right, d.top + 1), topLeft);
        if (nFlags & BF_LEFT)
            line(CRect(d.left, d.top, d.left + 1, d.bottom), topLeft);
        if (nFlags & BF_BOTTOM)
            line(CRect(d.left, d.bottom - 1, d.right, d.bottom), bottomRight);
        if (nFlags & BF_RIGHT)
            line(CRect(d.right - 1, d.top, d.right, d.bottom), bottomRight);
        // Only sides that were drawn move inwards, so the inner border lies against the outer one
        // and undrawn sides keep their edge.
        if (nFlags & BF_LEFT)
            ++d.left;
        if (nFlags & BF_TOP)
            ++d.top;
        if (nFlags & BF_RIGHT)
            --d.right;
        if (nFlags & BF_BOTTOM)
            --d.bottom;
    }
    if ((nFlags & BF_MIDDLE) && !d.IsRectEmpty())
        line(d, COLOR_3DFACE);
    if (nFlags & BF_ADJUST)
    {
        // The rectangle left inside the borders, back in logical units.
        const bool flipY = (m_impl->state.viewportExt.cy < 0) != (m_impl->state.windowExt.cy < 0);
        const bool flipX = (m_impl->state.viewportExt.cx < 0) != (m_impl->state.windowExt.cx < 0);
        // On a flipped axis the device's right or bottom is the smaller logical value, so
        // exchanging the edges gives an ascending rectangle. In MM_TEXT, 0 to 100 with both
        // borders on both sides comes back as 2 to 98.
        CRect l(m_impl->ToLogX(flipX ? d.right : d.left), m_impl->ToLogY(flipY ? d.bottom : d.top),
                m_impl->ToLogX(flipX ? d.left : d.right), m_impl->ToLogY(flipY ? d.top : d.bottom));
        // If the caller's rectangle ran the other way, the result is turned to match.
        if (lpRect->left > lpRect->right)
            std::swap(l.left, l.right);
        if (lpRect->top > lpRect->bottom)
            std::swap(l.top, l.bottom);
        *lpRect = l;
    }
    return TRUE;
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // Width and height are computed with saturation, as far-apart edges could overflow an int.
    if (lpRect)
        Draw3dRect(lpRect->left, lpRect->top, Add(lpRect->right, -std::int64_t(lpRect->left)),
                   Add(lpRect->bottom, -std::int64_t(lpRect->top)), clrTopLeft, clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // Lines are one logical unit thick. Top and left stop one unit short, so the other two corners
    // belong to the bottom right colour: with x = 0 and cx = 10 the top covers 0 to 9 and the
    // right side 9 to 10. Through FillSolidRect the background colour ends up as clrBottomRight.
    FillSolidRect(x, y, Add(cx, -1), 1, clrTopLeft);
    FillSolidRect(x, y, 1, Add(cy, -1), clrTopLeft);
    FillSolidRect(Add(x, cx), y, -1, cy, clrBottomRight);
    FillSolidRect(x, Add(y, cy), cx, -1, clrBottomRight);
}

void CDC::DrawFocusRect(LPCRECT lpRect)
{
    if (m_impl->device && lpRect)
        m_impl->device->FocusRect(
            m_impl->ToDevRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, true));
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    if (!m_impl->device)
        return CLR_INVALID;
    m_impl->device->SetPixel(m_impl->ToDev(x, y), crColor);
    // The colour the device can show is computed, not read back from the surface.
    return GetNearestColor(crColor);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    if (!m_impl->device)
        return CLR_INVALID;
    return m_impl->device->GetPixel(m_impl->ToDev(x, y));
}

// ---- blits ------------------------------------------------------------------

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    if (!m_impl->device)
        return FALSE;
    GdiBlitSpec spec;
    spec.rop = dwRop;
    spec.brush = m_impl->Brush();
    // The rectangle is sorted, so negative sizes extend to the left or upwards from the given
    // point.
    m_impl->device->Blit(m_impl->ToDevRect(x, y, Add(x, nWidth), Add(y, nHeight), true), spec);
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    // Without a source this can only be a pattern operation, so the brush does the work.
    if (!pSrcDC)
        return PatBlt(x, y, nWidth, nHeight, dwRop);
    // Same size in device units as the destination.
    const CRect dest = m_impl->ToDevRect(x, y, Add(x, nWidth), Add(y, nHeight), false);
    // The source corner goes through the source context's own mapping, which may differ from this
    // one.
    const CPoint s = pSrcDC->m_impl->ToDev(xSrc, ySrc);
    // The size comes from the mapped destination, so pixels are copied one to one. If 100 units
    // map to 96 pixels here, 96 pixels are read, whatever the source's scale. Flipped axes do not
    // mirror the copy, since widths are taken without sign and the destination is sorted.
    CRect source(s.x, s.y, s.x + std::abs(dest.Width()), s.y + std::abs(dest.Height()));
    const CRect d(std::min(dest.left, dest.right), std::min(dest.top, dest.bottom),
                  std::max(dest.left, dest.right), std::max(dest.top, dest.bottom));
    if (!m_impl->device)
        return FALSE;
    m_impl->device->Blit(d, m_impl->BlitFrom(*pSrcDC->m_impl, source, dwRop));
    return TRUE;
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    if (!m_impl->device)
        return FALSE;
    if (!pSrcDC)
        return PatBlt(x, y, nWidth, nHeight, dwRop);
    // Each rectangle uses its own context's mapping, so differing scales stretch the picture.
    // Neither is sorted: on the platform, opposite signs of source and destination ask for a
    // mirror image, and the corner order carries that.
    const CRect source = pSrcDC->m_impl->ToDevRect(xSrc, ySrc, Add(xSrc, nSrcWidth), Add(ySrc, nSrcHeight), false);
    m_impl->device->Blit(m_impl->ToDevRect(x, y, Add(x, nWidth), Add(y, nHeight), false),
                         m_impl->BlitFrom(*pSrcDC->m_impl, source, dwRop));
    return TRUE;
}

// ---- text -------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    // A negative count becomes 0 and draws nothing; cast directly to UINT it would be a huge
    // length.
    return ExtTextOut(x, y, 0, nullptr, lpszString, UINT(std::max(nCount, 0)), nullptr);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount, LPINT)
{
    if (!m_impl->device)
        return FALSE;
    CRect box;
    if (lpRect)
        box = m_impl->ToDevRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, true);
    // Filled before the text is looked at, so an empty string with ETO_OPAQUE is a plain rectangle
    // fill.
    if (lpRect && (nOptions & ETO_OPAQUE))
        m_impl->device->FillRect(box, m_impl->Solid(m_impl->state.bkColor));
    if (!lpszString || nCount == 0)
        return TRUE;
    const Impl::Font font = m_impl->CurrentFont();
    if (!font.face)
        return FALSE;
    const QString text = GdiFromUtf8(lpszString, int(nCount));
    // With TA_UPDATECP the arguments x and y are ignored and the text starts at the current
    // position.
    const bool updateCp = (m_impl->state.textAlign & TA_UPDATECP) != 0;
    const CPoint logical = updateCp ? m_impl->state.position : CPoint(x, y);
    // Built with an empty origin first, because the alignment needs the width that only the
    // finished run knows.
    GdiTextRun run = m_impl->Run(font, text, CPoint());
    run.origin = m_impl->AlignedOrigin(m_impl->ToDev(logical.x, logical.y), run.Width(), font);
    if (lpRect && (nOptions & ETO_CLIPPED))
    {
        run.clipped = true;
        run.clip = box;
    }
    m_impl->device->Text(run);
    // Moves the position past the text, so that the next call continues there. The pixel width
    // goes back to logical units, 48 pixels to 50 units with 100 per inch at 96 dpi, and the signs
    // make it follow the axis direction.
    if (updateCp)
        m_impl->state.position.x =
            Add(m_impl->state.position.x, std::int64_t(m_impl->LenLogX(run.Width())) *
                                              Sign(m_impl->state.viewportExt.cx) * Sign(m_impl->state.windowExt.cx));
    return TRUE;
}

namespace
{
// Drops the prefix characters ("&&" stands for "&"); marks receives the
// character index (counted in code points) of each letter that a single "&"
// marks for underlining.
QString StripPrefixes(const QString& text, std::vector<int>* marks = nullptr)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        // Skips the prefix and lets the next character through, so "&&" leaves one "&". An "&" at
        // the very end is dropped.
        if (text[i] == '&' && i + 1 < text.size())
        {
            ++i;
            // The index is taken before the letter is appended: "Save &As" gives "Save As" with
            // mark 5. Counting code points makes a surrogate pair one character.
            if (marks && text[i] != '&')
                marks->push_back(int(out.toUcs4().size()));
        }
        else if (text[i] == '&')
            continue;
        out += text[i];
    }
    return out;
}

QString ExpandTabs(const QString& text)
{
    QString out;
    for (QChar c : text)
    {
        // A tab adds at least one space and then fills up to a multiple of 8: "ab" followed by a
        // tab gets six spaces, while after eight characters it gets eight.
        if (c == '\t')
            do
                out += ' ';
            while (out.size() % 8 != 0);
        else
            out += c;
    }
    return out;
}
} // namespace

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    if (!lpRect || !lpszString)
        return 0;
    const Impl::Font font = m_impl->CurrentFont();
    if (!font.face)
        return 0;
    QString text = GdiFromUtf8(lpszString, nCount < 0 ? -1 : nCount);
    if (nFormat & DT_EXPANDTABS)
        text = ExpandTabs(text);
    // Device rectangle: mapped first, left and right in order, top where the
    // caller's top lands.
    CRect d = m_impl->ToDevRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, false);
    if (d.left > d.right)
        std::swap(d.left, d.right);

    // Pairs of carriage return and line feed are replaced before single returns, otherwise each
    // pair would give two line breaks. DT_SINGLELINE skips the splitting.
    QStringList lines;
    if (nFormat & DT_SINGLELINE)
        lines << text;
    else
        lines = QString(text).replace("\r\n", "\n").replace('\r', '\n').split('\n');
    // Prefixes are dropped line by line after wrapping; widths never count them.
    const bool prefixes = !(nFormat & DT_NOPREFIX);
    // What will be visible of a line; wrapping and measuring both go through it so that they agree
    // with what is drawn.
    auto shown = [&](const QString& line) { return prefixes ? StripPrefixes(line) : line; };
    if ((nFormat & DT_WORDBREAK) && !(nFormat & DT_SINGLELINE))
    {
        const int limit = d.Width();
        QStringList wrapped;
        for (const QString& line : lines)
        {
            QString current;
            for (const QString& word : line.split(' '))
            {
                QString candidate = current.isEmpty() ? word : current + ' ' + word;
                // Words are added until the next one no longer fits. At 10 pixels per character
                // and a limit of 50, "aa bb" fits exactly and "cc" starts a new line. The test for
                // an empty line lets a word that is too wide stand alone instead of producing an
                // empty line before it.
                if (!current.isEmpty() && GdiFontEngine::TextWidth(*font.face, font.em, shown(candidate)) > limit)
                {
                    wrapped << current;
                    current = word;
                }
                else
                    current = candidate;
            }
            // Also runs for an empty source line, which keeps blank lines in the text.
            wrapped << current;
        }
        lines = wrapped;
    }

    const int lineHeight =
        font.metrics.height + ((nFormat & DT_EXTERNALLEADING) ? font.metrics.externalLeading : 0);
    const int total = lineHeight * int(lines.size());
    int y = d.top;
    if (nFormat & DT_SINGLELINE)
    {
        if (nFormat & DT_VCENTER)
            y = d.top + (d.Height() - lineHeight) / 2;
        else if (nFormat & DT_BOTTOM)
            y = d.bottom - lineHeight;
    }
    if (nFormat & DT_CALCRECT)
    {
        // Only measures, so it also works without a device.
        int width = 0;
        for (const QString& line : lines)
            width = std::max(width, GdiFontEngine::TextWidth(*font.face, font.em, shown(line)));
        // The rectangle keeps its first corner and takes the text's size.
        const CPoint corner = m_impl->ToDev(lpRect->left, lpRect->top);
        // Far corners are found in pixels and mapped back, so they follow the axes. With top 0, 48
        // pixels of text and 100 units per inch upwards at 96 dpi, bottom becomes -50, while the
        // returned height is 50.
        lpRect->right = m_impl->ToLogX(corner.x + width);
        lpRect->bottom = m_impl->ToLogY(corner.y + total);
        return m_impl->LenLogY(total);
    }
    if (!m_impl->device)
        return 0;
    for (const QString& text : lines)
    {
        std::vector<int> marks;
        const QString line = prefixes ? StripPrefixes(text, &marks) : text;
        GdiTextRun run = m_impl->Run(font, line, CPoint());
        const int width = run.Width();
        // Placement follows the format flags alone; the context's text alignment is not consulted.
        int x = d.left;
        if (nFormat & DT_CENTER)
            x = d.left + (d.Width() - width) / 2;
        else if (nFormat & DT_RIGHT)
            x = d.right - width;
        run.origin = CPoint(x, y);
        if (!(nFormat & DT_NOCLIP))
        {
            // The vertical edges of d are still in mapped order, so they are sorted for the clip.
            run.clipped = true;
            run.clip = CRect(d.left, std::min(d.top, d.bottom), d.right, std::max(d.top, d.bottom));
        }
        // An empty line draws nothing but still moves y on below.
        if (!line.isEmpty())
            m_impl->device->Text(run);
        // The letters a prefix marks are underlined, one pixel below the baseline.
        if (run.escapement % 3600 == 0)
            for (int mark : marks)
            {
                if (mark >= int(run.advances.size()))
                    continue;
                // The bar starts after the advances of the characters before the mark and is as
                // wide as the marked one. It is drawn only for unturned text, since it is an
                // upright rectangle.
                int left = run.origin.x;
                for (int i = 0; i < mark; ++i)
                    left += run.advances[std::size_t(i)];
                CRect bar(left, run.origin.y + run.ascent + 1, left + run.advances[std::size_t(mark)],
                          run.origin.y + run.ascent + 2);
                // The bar is a separate fill that knows nothing of the run's clip, so it is cut to
                // it here.
                if (run.clipped)
                    bar &= run.clip;
                if (!bar.IsRectEmpty())
                    m_impl->device->FillRect(bar, m_impl->Solid(m_impl->state.textColor));
            }
        y += lineHeight;
    }
    return m_impl->LenLogY(total);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    const Impl::Font font = m_impl->CurrentFont();
    if (!font.face)
        return CSize(0, 0);
    // A null string measures as empty: width 0, but still the full line height. Prefixes and tabs
    // get no special treatment, unlike in DrawText.
    const QString text = GdiFromUtf8(lpszString, lpszString ? std::max(nCount, 0) : 0);
    return CSize(m_impl->LenLogX(GdiFontEngine::TextWidth(*font.face, font.em, text)),
                 m_impl->LenLogY(font.metrics.height));
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    if (!lpMetrics)
        return FALSE;
    const Impl::Font font = m_impl->CurrentFont();
    if (!font.face)
        return FALSE;
    const GdiFontMetrics& m = font.metrics;
    TEXTMETRIC tm{};
    // Each value is rounded on its own when mapped, so ascent and descent may not add up exactly
    // to the height in scaled modes.
    tm.tmHeight = m_impl->LenLogY(m.height);
    tm.tmAscent = m_impl->LenLogY(m.ascent);
    tm.tmDescent = m_impl->LenLogY(m.descent);
    tm.tmInternalLeading = m_impl->LenLogY(m.internalLeading);
    tm.tmExternalLeading = m_impl->LenLogY(m.externalLeading);
    tm.tmAveCharWidth = m_impl->LenLogX(m.aveCharWidth);
    tm.tmMaxCharWidth = m_impl->LenLogX(m.maxCharWidth);
    // Weight 0 means that the font was created without a preference, and it is reported as normal.
    tm.tmWeight = font.lf.lfWeight ? font.lf.lfWeight : FW_NORMAL;
    tm.tmItalic = font.lf.lfItalic;
    tm.tmUnderlined = font.lf.lfUnderline;
    tm.tmStruckOut = font.lf.lfStrikeOut;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0x7E;
    tm.tmDefaultChar = '?';
    tm.tmBreakChar = ' ';
    tm.tmDigitizedAspectX = m_impl->device ? m_impl->device->GetDpiX() : 96;
    tm.tmDigitizedAspectY = m_impl->device ? m_impl->device->GetDpiY() : 96;
    // Bit 0 set means variable pitch, as the platform has it.
    tm.tmPitchAndFamily = BYTE((font.face->fixedPitch ? 0 : 1) | 0x06 |
                               (font.face->family.contains("Serif") ? FF_ROMAN
                                : font.face->fixedPitch           ? FF_MODERN
                                                                  : FF_SWISS));
    tm.tmCharSet = font.lf.lfCharSet;
    *lpMetrics = tm;
    return TRUE;
}

int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const
{
    auto* font = static_cast<GdiFontData*>(m_impl->state.font.get());
    if (!font || !lpszFacename || nCount <= 0)
        return 0;
    // The name may fill the whole field without a terminator, so the search is bounded. It is the
    // name the font was asked for, not that of the face found for it.
    const int n = int(strnlen(font->logFont.lfFaceName, LF_FACESIZE));
    // One place is kept for the terminator: with room for 5, "Arial" comes back as "Aria" and 4 is
    // returned.
    const int copied = std::min(n, nCount - 1);
    std::memcpy(lpszFacename, font->logFont.lfFaceName, std::size_t(copied));
    lpszFacename[copied] = '\0';
    return copied;
}

int CDC::GetTextFace(CString& rString) const
{
    // One larger than the name field, so the longest name fits with its terminator. It starts
    // zeroed, so the string is empty when the call below copies nothing.
    char buffer[LF_FACESIZE + 1] = {};
    int n = GetTextFace(LF_FACESIZE + 1, buffer);
    rString = CString(buffer);
    return n;
}
