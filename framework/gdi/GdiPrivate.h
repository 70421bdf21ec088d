#pragma once
// Inside of the drawing layer: the data behind handles and the font engine.
// Only this folder's sources and the window layer's bridge include it.

#include "framework/gdi/CGdiObject.h"

#include <QImage>
#include <QRawFont>
#include <QRegion>
#include <QString>

#include <memory>
#include <string>
#include <vector>

struct GdiObjectData
{
    explicit GdiObjectData(UINT type);
    virtual ~GdiObjectData();
    GdiObjectData(const GdiObjectData&) = delete;
    GdiObjectData& operator=(const GdiObjectData&) = delete;

    UINT type;
    bool stock = false;
    // The C++ object that owns the handle, when there is one.
    CGdiObject* owner = nullptr;
};

struct GdiPenData : GdiObjectData
{
    GdiPenData() : GdiObjectData(OBJ_PEN) {}
    LOGPEN logPen{};
};

struct GdiBitmapData;

struct GdiBrushData : GdiObjectData
{
    GdiBrushData() : GdiObjectData(OBJ_BRUSH) {}
    LOGBRUSH logBrush{};
    // BS_PATTERN: a copy of the pattern bitmap.
    std::shared_ptr<GdiBitmapData> pattern;
};

struct GdiFontData : GdiObjectData
{
    GdiFontData() : GdiObjectData(OBJ_FONT) {}
    LOGFONT logFont{};
};

// Pixels are kept as 0xFFRRGGBB; a monochrome bitmap holds only black and white.
struct GdiBitmapData : GdiObjectData
{
    GdiBitmapData() : GdiObjectData(OBJ_BITMAP) {}
    QImage image;
    bool mono = false;
    int bitsPixel = 32;
    CSize dimension;
};

struct GdiRegionData : GdiObjectData
{
    GdiRegionData() : GdiObjectData(OBJ_REGION) {}
    QRegion region;
};

// Finds the live data of a handle (null for an unknown handle).
std::shared_ptr<GdiObjectData> GdiLookup(HGDIOBJ handle);
template <class T>
std::shared_ptr<T> GdiLookupAs(HGDIOBJ handle, UINT type)
{
    auto data = GdiLookup(handle);
    if (!data || data->type != type)
        return nullptr;
    return std::static_pointer_cast<T>(data);
}
// A handle that no C++ object owns yet (LoadImage, Detach).
HGDIOBJ GdiAddLooseHandle(std::shared_ptr<GdiObjectData> data);
// The C++ object for data selected out of a context (owner or temporary).
CGdiObject* GdiWrapperFor(const std::shared_ptr<GdiObjectData>& data);
std::shared_ptr<GdiObjectData> GdiStockData(int index);

// A new bitmap of the given size, black.
std::shared_ptr<GdiBitmapData> GdiNewBitmap(int width, int height, bool mono);
inline QRgb GdiToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF GdiFromRgb(QRgb c) { return RGB(BYTE(qRed(c)), BYTE(qGreen(c)), BYTE(qBlue(c))); }
// The colour a monochrome surface keeps for a colour: the nearer of black and white.
inline QRgb GdiMonoOf(QRgb c)
{
    return (qRed(c) + qGreen(c) + qBlue(c)) >= 384 ? 0xFFFFFFFFu : 0xFF000000u;
}

// ---- the one font engine --------------------------------------------------

// A resolved font file with its design metrics (font units).
struct GdiFace
{
    QString file;
    QString family; // the family name devices that draw text by name use
    bool bold = false;
    bool italic = false;
    bool fixedPitch = false;
    int unitsPerEm = 2048;
    int winAscent = 0;
    int winDescent = 0;
    int lineHeight = 0; // hhea ascender - descender + line gap
    int avgCharWidth = 0;
    int maxAdvance = 0;
    QRawFont design; // at unitsPerEm pixels: advances are in font units
    std::vector<int> asciiAdvances; // font units of characters 0..127
};

// Font metrics in device pixels.
struct GdiFontMetrics
{
    int em = 0;
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// A font as a device sees it: the face, the character height in pixels and
// the record it came from.
struct GdiDeviceFont
{
    const GdiFace* face = nullptr;
    int em = 0;
    LOGFONT logFont{};
};

namespace GdiFontEngine
{
// "Arial", "MS Sans Serif" and unknown faces resolve to Liberation Sans,
// "Times" and "Times New Roman" to Liberation Serif, fixed-pitch faces
// ("Courier", the fixed stock fonts) to Liberation Mono. Null when the font
// files are missing.
const GdiFace* Resolve(const LOGFONT& lf);
// The character height in pixels for a height in device units (negative:
// character height; positive: cell height; 0: the default 16-pixel cell).
int EmFor(const GdiFace& face, LONG deviceHeight);
GdiFontMetrics Metrics(const GdiFace& face, int em);
// Advance of each character (one per code point of the UTF-8 text).
std::vector<int> Advances(const GdiFace& face, int em, const QString& text);
int TextWidth(const GdiFace& face, int em, const QString& text);
// A raw font for drawing glyphs at that size.
QRawFont RenderFont(const GdiFace& face, int em);
// Makes sure a QGuiApplication exists (the font database needs one).
void EnsureApplication();
} // namespace GdiFontEngine

QString GdiFromUtf8(const char* text, int length);
