#pragma once
// Helpers shared by the drawing-layer tests.

#include "framework/gdi/CDC.h"
#include "framework/gdi/GdiDevice.h"
#include "framework/gdi/QtBridge.h"

#include <gtest/gtest.h>

#include <QImage>

// A context drawing on an image device of its own.
// The device outlives the context, so a test may point the context elsewhere.
struct ImageDC
{
    std::unique_ptr<ImageDevice> owned;
    ImageDevice* device;
    CDC dc;
    ImageDC(int width, int height, int dpi = 96)
        : owned(std::make_unique<ImageDevice>(width, height, dpi)), device(owned.get())
    {
        dc.SetDevice(device);
    }
    QImage& Image() { return *GdiDeviceImage(device); }
    COLORREF At(int x, int y) { return device->GetPixel(CPoint(x, y)); }
};

// A context drawing through a painter on a page, as a printer does (no raster
// operations); Page() ends the painting and answers the pixels.
struct PainterDC
{
    QImage page;
    QPainter painter;
    CDC dc;
    PainterDC(int width, int height, QRgb fill = qRgb(255, 255, 255))
        : page(width, height, QImage::Format_RGB32)
    {
        page.fill(fill);
        painter.begin(&page);
        dc.SetDevice(GdiCreatePainterDevice(&painter, CSize(width, height), 96, 96, true));
    }
    const QImage& Page()
    {
        if (painter.isActive())
            painter.end();
        return page;
    }
};

inline bool IsDark(COLORREF c)
{
    return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128;
}

// Dark pixels inside [x0, x1) x [y0, y1) of an image.
inline int DarkPixels(const QImage& image, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(image.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
        {
            QRgb c = image.pixel(x, y);
            if (qRed(c) + qGreen(c) + qBlue(c) < 3 * 128)
                ++n;
        }
    return n;
}
