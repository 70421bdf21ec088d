/*
 * The request for leave tracking is kept as a dynamic property on the Qt widget, so it ends with
 * the widget. TrackMouseEvent sets or clears it, and the bridge's leave notice uses it up.
 */
#include "framework/ui/MouseLeave.h"

#include "framework/ui/CWnd.h"
#include "framework/ui/WndBridge.h"

#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* kTracking = "qlm_track_leave";

} // namespace

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack)
{
    if (!lpEventTrack || !(lpEventTrack->dwFlags & TME_LEAVE)) return FALSE;
    QWidget* w = CWnd::WidgetOf(lpEventTrack->hwndTrack);
    if (!w) return FALSE;
    w->setProperty(kTracking, !(lpEventTrack->dwFlags & TME_CANCEL));
    return TRUE;
}

BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack) { return TrackMouseEvent(lpEventTrack); }

BOOL AfxIsTrackingMouseLeave(HWND hWnd)
{
    QWidget* w = CWnd::WidgetOf(hWnd);
    return w && w->property(kTracking).toBool();
}

void QlmMouseLeft(CWndNative* native)
{
    QWidget* w = native->Widget();
    if (!native->handler || !w->property(kTracking).toBool()) return;
    // Cleared before the dispatch, so a handler that asks for tracking again keeps its new
    // request.
    w->setProperty(kTracking, false);
    native->handler->DispatchFromNative(WM_MOUSELEAVE, 0, 0, nullptr, false);
}
