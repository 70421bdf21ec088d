#pragma once
// The window layer's way into the drawing layer's Qt side: contexts drawing
// into a window's backing image or on a printer's painter, and the images
// behind bitmaps. Only framework/ code includes this header.

#include "framework/gdi/CBitmap.h"
#include "framework/gdi/GdiDevice.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <memory>

// A raster device (all raster operations) over an image that the caller keeps
// alive; the image should be Format_RGB32 or Format_ARGB32_Premultiplied.
std::unique_ptr<ImageDevice> GdiCreateImageDevice(QImage* image, int dpi = 96);
// A device over a painter that the caller began and ends (printer, picture):
// raster operations fall back to plain drawing.
std::unique_ptr<GdiDevice> GdiCreatePainterDevice(QPainter* painter, CSize pixelSize, int dpiX, int dpiY,
                                                  bool printer);
// The image an image device draws on (null for other devices).
QImage* GdiDeviceImage(GdiDevice* device);
// The pixels of a bitmap (null when the object holds none).
QImage* GdiBitmapImage(const CBitmap& bitmap);
// A bitmap made from an image (copied).
BOOL GdiBitmapFromImage(CBitmap& bitmap, const QImage& image);
// The Qt font the engine resolves a record to (its face, weight and style),
// at a character height in pixels (the record's own height is not used).
QFont GdiQFont(const LOGFONT& logFont, int pixelHeight);
