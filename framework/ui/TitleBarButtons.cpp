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
    // Without a sizing frame the user may not resize it: the window manager
    // then draws no sizing handle along its bottom edge either.
    if (!(style & WS_THICKFRAME)) {
        window->setProperty("qlm_fixed_size", true);
        window->setFixedSize(window->size());
    }
    if (shown) window->show();
}
