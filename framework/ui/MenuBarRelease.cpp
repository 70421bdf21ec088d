/*
 * Watches mouse presses through one filter on the application object and takes the focus from a
 * menu bar when the press lands elsewhere in its window. The filter never consumes the press, so
 * the clicked widget still receives it.
 */
#include "framework/ui/MenuBarRelease.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWidget>

namespace {

class MenuBarReleaseFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::MouseButtonPress) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Objects that are not widgets are passed over, and so are presses inside an open menu,
        // whose window is the QMenu itself.
        if (!widget || qobject_cast<QMenu*>(widget->window())) return false;
        QWidget* top = widget->window();
        for (QMenuBar* bar : top->findChildren<QMenuBar*>()) {
            if (!bar->hasFocus() || bar == widget || bar->isAncestorOf(widget)) continue;
            // Escape ends the bar's keyboard mode and gives the keyboard back
            // to the window that had it; the click then goes on as usual.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &escape);
            // Covers a bar that still has the focus after Escape.
            if (bar->hasFocus()) bar->clearFocus();
        }
        return false;
    }
};

} // namespace

void AfxReleaseMenuBarOnClicks()
{
    QCoreApplication* app = QCoreApplication::instance();
    // The name on the application object marks the filter as installed, so repeated calls add no
    // second one.
    if (!app || app->findChild<QObject*>("qlm_menu_bar_release", Qt::FindDirectChildrenOnly)) return;
    auto* filter = new MenuBarReleaseFilter(app);
    filter->setObjectName("qlm_menu_bar_release");
    app->installEventFilter(filter);
}
