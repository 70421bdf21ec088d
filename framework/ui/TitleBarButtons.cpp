#include "framework/ui/TitleBarButtons.h"

#include "framework/ui/UiTypes.h"

#include <QWidget>

void AfxSetTitleBarButtons(QWidget* window, DWORD style)
{
    if (!window || !window->isWindow()) return;
    Qt::WindowFlags flags = window->windowFlags() & Qt::WindowType_Mask;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
    const bool shown = window->isVisible();
    window->setWindowFlags(flags);
    if (shown) window->show();
}
