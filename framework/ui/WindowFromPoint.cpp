/*
 * Takes the Qt widget at the point and climbs its parents until one has a CWnd handler, so plain
 * Qt widgets inside a window resolve to that window.
 */
#include "framework/ui/WindowFromPoint.h"

#include "framework/ui/CWnd.h"
#include "framework/ui/WndBridge.h"

#include <QApplication>
#include <QWidget>

CWnd* AfxWindowFromPoint(POINT point)
{
    const QPoint global(point.x, point.y);
    QWidget* widget = QApplication::widgetAt(global);
    if (widget == nullptr)
    {
        // Platforms without window stacking answer nothing: the active
        // window first, then any shown top-level window holding the point.
        QList<QWidget*> tops = QApplication::topLevelWidgets();
        // The active window is then listed twice, which is harmless because the loop stops at its
        // first match.
        if (QWidget* active = QApplication::activeWindow())
            tops.prepend(active);
        for (QWidget* top : tops)
        {
            if (!top->isVisible() || !top->frameGeometry().contains(global))
                continue;
            widget = top->childAt(top->mapFromGlobal(global));
            // No child there, as on bare background: the top-level widget itself counts.
            if (widget == nullptr)
                widget = top;
            break;
        }
    }
    for (; widget != nullptr; widget = widget->parentWidget())
        if (CWnd* window = QlmHandlerOf(widget))
            return window;
    return nullptr;
}
