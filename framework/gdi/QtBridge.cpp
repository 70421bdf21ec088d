// The window layer's bridge.

#include "framework/gdi/QtBridge.h"

#include "framework/gdi/GdiPainter.h"

// The conversion overwrites the caller's own image, so pixel pointers taken from it earlier no
// longer apply. A null image skips this step.
std::unique_ptr<ImageDevice> GdiCreateImageDevice(QImage* image, int dpi)
{
    // The raster device works on 32-bit pixels.
    if (image && image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        *image = image->convertToFormat(QImage::Format_RGB32);
    auto impl = std::make_unique<ImageDevice::Impl>();
    impl->external = image;
    impl->dpi = dpi;
    impl->Retarget(nullptr);
    return std::make_unique<ImageDevice>(std::move(impl));
}

std::unique_ptr<GdiDevice> GdiCreatePainterDevice(QPainter* painter, CSize pixelSize, int dpiX, int dpiY, bool printer)
{
    return std::make_unique<PainterDevice>(painter, pixelSize, dpiX, dpiY, printer ? DT_RASPRINTER : DT_RASDISPLAY,
                                           printer);
}

QImage* GdiDeviceImage(GdiDevice* device)
{
    // The cast gives null for a null device as well as for a device of another kind.
    auto* image = dynamic_cast<ImageDevice*>(device);
    return image ? &image->GetImpl()->Image() : nullptr;
}

QImage* GdiBitmapImage(const CBitmap& bitmap)
{
    auto data = GdiLookupAs<GdiBitmapData>(bitmap.m_hObject, OBJ_BITMAP);
    return data ? &data->image : nullptr;
}

BOOL GdiBitmapFromImage(CBitmap& bitmap, const QImage& image)
{
    // A null image is refused before the bitmap is touched. The bitmap is created without initial
    // bits because its pixels are replaced just below, where the conversion to RGB32 drops any
    // alpha channel.
    if (image.isNull() || !bitmap.CreateBitmap(image.width(), image.height(), 1, 32, nullptr))
        return FALSE;
    *GdiBitmapImage(bitmap) = image.convertToFormat(QImage::Format_RGB32);
    return TRUE;
}

QFont GdiQFont(const LOGFONT& logFont, int pixelHeight)
{
    const GdiFace* face = GdiFontEngine::Resolve(logFont);
    QFont font(GdiPaint::FamilyName(face));
    // Qt needs a pixel size above zero, and a LOGFONT height may be negative: -13 gives 13, and 0
    // gives 1.
    font.setPixelSize(std::max(1, std::abs(pixelHeight)));
    // Qt gets a plain yes or no here: weight 500 stays regular, 600 and 700 both become bold.
    font.setBold(logFont.lfWeight >= FW_SEMIBOLD);
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}
