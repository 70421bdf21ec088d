/*
 * Works on a window's Qt widget, either drawing it with its children into a bitmap or repainting
 * it in place. Both functions give up early when there is no window or no widget.
 */
#include "framework/ui/WindowImage.h"

#include "framework/gdi/QtBridge.h"
#include "framework/ui/CWnd.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

namespace
{

bool Render(CWnd* pWnd, QImage& image)
{
    QWidget* widget = pWnd != nullptr ? pWnd->GetWidget() : nullptr;
    if (widget == nullptr || widget->width() <= 0 || widget->height() <= 0)
        return false;
    image = QImage(widget->size(), QImage::Format_RGB32);
    if (image.isNull())
        return false;
    // A new QImage has undefined pixels, so whatever the widgets leave unpainted would otherwise
    // show garbage.
    image.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&image);
    widget->render(&painter, QPoint(0, 0), QRegion(),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return true;
}

} // namespace

BOOL AfxRenderWindow(CWnd* pWnd, CBitmap& bitmap)
{
    QImage image;
    if (!Render(pWnd, image))
        return FALSE;
    return GdiBitmapFromImage(bitmap, image);
}

void AfxRepaintFromImage(CWnd* pWnd)
{
    QWidget* widget = pWnd != nullptr ? pWnd->GetWidget() : nullptr;
    if (widget == nullptr)
        return;
    // Qt's repaint does nothing on a hidden widget, so the request is passed to Invalidate.
    if (widget->width() <= 0 || widget->height() <= 0 || !widget->isVisible())
    {
        pWnd->Invalidate();
        return;
    }
    // Qt composes the window and its children off screen (its backing store)
    // and shows the result in one transfer.
    widget->repaint();
}
