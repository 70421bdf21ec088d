#pragma once
// What a device context draws on. CDC maps logical units itself and hands
// each primitive to its device in device units (pixels, y downward), with the
// pen, brush, colours and raster mode already resolved.
//
// Devices of this folder: RecordingDevice (logs every primitive, for tests),
// ImageDevice (an image; also the screen without a window, at 96 dpi) and
// SvgDevice. The window layer adds a window's backing image and the printer
// through QtBridge.h.

#include "framework/gdi/GdiTypes.h"

#include <memory>
#include <string>
#include <vector>

struct GdiBitmapData;
struct GdiFace;

struct GdiPenSpec
{
    UINT style = PS_SOLID; // PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME
    int width = 1;         // pixels, at least 1
    COLORREF color = 0;
    // Gaps of dashed and dotted lines: drawn in gapColor when the background
    // mode is opaque, as the platform does.
    bool opaqueGaps = false;
    COLORREF gapColor = RGB(255, 255, 255);
    bool IsNull() const { return (style & PS_STYLE_MASK) == PS_NULL; }
    bool IsStyled() const
    {
        const UINT s = style & PS_STYLE_MASK;
        return s >= PS_DASH && s <= PS_DASHDOTDOT;
    }
    bool DrawsGaps() const { return opaqueGaps && IsStyled(); }
};

struct GdiBrushSpec
{
    UINT style = BS_SOLID; // BS_SOLID, BS_NULL, BS_HATCHED, BS_PATTERN
    COLORREF color = 0;    // solid colour or hatch lines
    int hatch = 0;
    // Hatch gaps: drawn in the background colour when opaque.
    bool opaqueBackground = true;
    COLORREF backgroundColor = RGB(255, 255, 255);
    // BS_PATTERN: the pattern in final colours, row by row.
    int patternWidth = 0;
    int patternHeight = 0;
    std::vector<COLORREF> pattern;
    CPoint origin; // the brush origin, pixels
    bool IsNull() const { return style == BS_NULL; }
};

enum class GdiShape
{
    Rectangle,
    RoundRect,
    Ellipse,
    Polygon,
};

// A run of text: the cell's top-left corner in pixels before rotation, the
// face and character height the font engine resolved, and the advance of
// each character (the engine's, so every device places glyphs alike).
struct GdiTextRun
{
    CPoint origin;
    std::string text; // UTF-8
    const GdiFace* face = nullptr;
    int em = 0;
    int ascent = 0;
    int height = 0;
    std::vector<int> advances;
    int escapement = 0; // tenths of a degree, counter-clockwise on the device
    bool underline = false;
    bool strikeOut = false;
    COLORREF color = 0;
    bool opaque = false;
    COLORREF backgroundColor = RGB(255, 255, 255);
    bool clipped = false;
    CRect clip; // with clipped: the run is cut to this rectangle
    int Width() const
    {
        int w = 0;
        for (int a : advances)
            w += a;
        return w;
    }
};

// A device's pixels as a blit source.
struct GdiSurface
{
    std::shared_ptr<GdiBitmapData> bitmap; // set for bitmaps of memory contexts
    void* image = nullptr;                 // the QImage otherwise (see QtBridge.h)
    bool mono = false;
};

// What a blit needs besides the two rectangles.
struct GdiBlitSpec
{
    DWORD rop = SRCCOPY;
    const GdiSurface* source = nullptr; // null for raster operations without a source
    CRect sourceRect;
    GdiBrushSpec brush;                  // the destination's brush (the pattern)
    COLORREF destTextColor = 0;          // monochrome to colour: black pixels
    COLORREF destBkColor = RGB(255, 255, 255); // monochrome to colour: white pixels
    COLORREF sourceBkColor = RGB(255, 255, 255); // colour to monochrome: this colour is white
};

class GdiDevice
{
public:
    virtual ~GdiDevice() = default;

    virtual int GetDpiX() const { return 96; }
    virtual int GetDpiY() const { return 96; }
    virtual CSize GetPixelSize() const = 0;
    virtual int GetTechnology() const { return DT_RASDISPLAY; }
    virtual bool IsMonochrome() const { return false; }
    virtual bool IsPrinter() const { return false; }
    // The device's pixels for blits; null when it keeps none.
    virtual const GdiSurface* GetSurface() const { return nullptr; }

    // Clipping in pixels: null for none, otherwise the union of the rectangles
    // (an empty list clips everything).
    virtual void SetClip(const std::vector<CRect>* rects) = 0;

    // Lines through the points; the last point is not drawn.
    virtual void Polyline(const std::vector<CPoint>& points, const GdiPenSpec& pen, int rop2) = 0;
    // Rectangle, round rectangle and ellipse take the bounding box and the
    // corner ellipse (RoundRect); polygons take points and fill mode.
    virtual void Shape(GdiShape shape, const CRect& box, CSize corner, const std::vector<CPoint>& points,
                       int fillMode, const GdiPenSpec& pen, const GdiBrushSpec& brush, int rop2) = 0;
    // Fills the rectangle (left and top inside, right and bottom outside).
    virtual void FillRect(const CRect& rect, const GdiBrushSpec& brush) = 0;
    virtual void Text(const GdiTextRun& run) = 0;
    // Destination rectangle; its width or height is negative to mirror.
    virtual void Blit(const CRect& dest, const GdiBlitSpec& spec) = 0;
    // The dotted focus rectangle, drawn by exclusive or.
    virtual void FocusRect(const CRect& rect) = 0;
    virtual void SetPixel(CPoint point, COLORREF color) = 0;
    virtual COLORREF GetPixel(CPoint point) const { (void)point; return CLR_INVALID; }
};

// One primitive as the recording device logs it, in device units.
struct GdiRecord
{
    std::string op; // "polyline", "rectangle", "roundrect", "ellipse", "polygon", "fill", "text",
                    // "blit", "focusrect", "pixel", "clip"
    std::vector<CPoint> points;
    CRect rect;
    CSize corner;
    UINT penStyle = 0;
    int penWidth = 0;
    COLORREF penColor = 0;
    UINT brushStyle = 0;
    COLORREF brushColor = 0;
    int rop = 0; // binary raster mode, or the blit's raster operation
    int fillMode = 0;
    std::string text;
    std::string face; // the resolved font file's family
    int em = 0;
    int escapement = 0;
    int width = 0; // text: the run's width
    COLORREF textColor = 0;
    // Text: an opaque cell; lines: styled gaps drawn in gapColor.
    bool opaque = false;
    COLORREF gapColor = 0;
    bool hasSource = false;
    CRect sourceRect;
    // One line describing the record (for test messages).
    std::string ToString() const;
};

class RecordingDevice : public GdiDevice
{
public:
    // Forwards every primitive to next as well, when given (not owned).
    explicit RecordingDevice(CSize size = CSize(1024, 768), int dpi = 96, GdiDevice* next = nullptr);

    int GetDpiX() const override { return m_dpi; }
    int GetDpiY() const override { return m_dpi; }
    CSize GetPixelSize() const override { return m_size; }
    const GdiSurface* GetSurface() const override { return m_next ? m_next->GetSurface() : nullptr; }

    void SetClip(const std::vector<CRect>* rects) override;
    void Polyline(const std::vector<CPoint>& points, const GdiPenSpec& pen, int rop2) override;
    void Shape(GdiShape shape, const CRect& box, CSize corner, const std::vector<CPoint>& points, int fillMode,
               const GdiPenSpec& pen, const GdiBrushSpec& brush, int rop2) override;
    void FillRect(const CRect& rect, const GdiBrushSpec& brush) override;
    void Text(const GdiTextRun& run) override;
    void Blit(const CRect& dest, const GdiBlitSpec& spec) override;
    void FocusRect(const CRect& rect) override;
    void SetPixel(CPoint point, COLORREF color) override;
    COLORREF GetPixel(CPoint point) const override { return m_next ? m_next->GetPixel(point) : CLR_INVALID; }

    const std::vector<GdiRecord>& Records() const { return m_records; }
    void Clear() { m_records.clear(); }
    // Records whose op is the one given.
    std::vector<GdiRecord> Find(const std::string& op) const;

private:
    CSize m_size;
    int m_dpi;
    GdiDevice* m_next;
    std::vector<GdiRecord> m_records;
};

// An image of its own, 32 bits per pixel, filled white; with dpi 96 it is the
// screen device of a context that has no window.
class ImageDevice : public GdiDevice
{
public:
    ImageDevice(int width, int height, int dpi = 96);
    ~ImageDevice() override;

    int GetDpiX() const override;
    int GetDpiY() const override;
    CSize GetPixelSize() const override;
    bool IsMonochrome() const override;
    const GdiSurface* GetSurface() const override;

    void SetClip(const std::vector<CRect>* rects) override;
    void Polyline(const std::vector<CPoint>& points, const GdiPenSpec& pen, int rop2) override;
    void Shape(GdiShape shape, const CRect& box, CSize corner, const std::vector<CPoint>& points, int fillMode,
               const GdiPenSpec& pen, const GdiBrushSpec& brush, int rop2) override;
    void FillRect(const CRect& rect, const GdiBrushSpec& brush) override;
    void Text(const GdiTextRun& run) override;
    void Blit(const CRect& dest, const GdiBlitSpec& spec) override;
    void FocusRect(const CRect& rect) override;
    void SetPixel(CPoint point, COLORREF color) override;
    COLORREF GetPixel(CPoint point) const override;

    // Writes the image as a PNG file.
    bool SavePng(const char* path) const;

    struct Impl;
    Impl* GetImpl() const { return m_impl.get(); }

    explicit ImageDevice(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> m_impl;
};

// Records the drawing as SVG (no raster operations: the inverting and
// merging modes fall back to plain drawing).
class SvgDevice : public GdiDevice
{
public:
    SvgDevice(int width, int height, int dpi = 96);
    ~SvgDevice() override;

    int GetDpiX() const override;
    int GetDpiY() const override;
    CSize GetPixelSize() const override;
    int GetTechnology() const override { return DT_METAFILE; }

    void SetClip(const std::vector<CRect>* rects) override;
    void Polyline(const std::vector<CPoint>& points, const GdiPenSpec& pen, int rop2) override;
    void Shape(GdiShape shape, const CRect& box, CSize corner, const std::vector<CPoint>& points, int fillMode,
               const GdiPenSpec& pen, const GdiBrushSpec& brush, int rop2) override;
    void FillRect(const CRect& rect, const GdiBrushSpec& brush) override;
    void Text(const GdiTextRun& run) override;
    void Blit(const CRect& dest, const GdiBlitSpec& spec) override;
    void FocusRect(const CRect& rect) override;
    void SetPixel(CPoint point, COLORREF color) override;

    // Ends the picture and answers the SVG document (UTF-8).
    std::string Finish();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};
