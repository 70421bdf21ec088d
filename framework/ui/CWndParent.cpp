// Reparenting a window (CWnd::SetParent).
#include "framework/ui/CWnd.h"
#include "framework/ui/WndBridge.h"

#include <QWidget>

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    CWnd* old = GetParent();
    QWidget* w = GetWidget();
    if (!w || old == pWndNewParent) return old;
    QWidget* target = nullptr;
    if (pWndNewParent) {
        CWndNative* native = pWndNewParent->GetNative();
        target = native ? native->ClientWidget() : pWndNewParent->GetWidget();
        if (!target) return old;
    }
    // Qt hides a widget it reparents and moves it to (0, 0), so both are read first and put back
    // after. isHidden stays false for a shown window inside a hidden parent.
    const bool shown = !w->isHidden();
    const QRect geometry = w->geometry();
    w->setParent(target);
    w->setGeometry(geometry);
    if (shown) w->show();
    return old;
}
