#include "framework/ui/FrameKeys.h"

#include "framework/ui/CCmdUI.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/HelpWindow.h"
#include "framework/ui/WndBridge.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

class FrameKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Only the first delivery, to a widget that is no window of ours
        // (those translate their own keys on the way in).
        if (!widget || widget != QApplication::focusWidget() || QlmHandlerOf(widget)) return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        // The modifier keys as they are now, released ones too (GetKeyState).
        QlmSetInputModifiers(ke->modifiers());
        if (e->type() != QEvent::KeyPress) return false;
        if (ke->key() == Qt::Key_F1 && !(ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) &&
            AfxHelpForFocus())
            return true;
        // Ctrl+Tab reaches the windows around the widget first (a sheet turns
        // its pages), as it does from their own child windows.
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && (ke->modifiers() & Qt::ControlModifier)) {
            for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget()) {
                CWnd* owner = QlmHandlerOf(p);
                if (!owner) continue;
                MSG around{};
                around.hwnd = owner->m_hWnd;
                around.message = WM_KEYDOWN;
                around.wParam = VK_TAB;
                around.lParam = 1;
                if (AfxPreTranslateMessage(&around)) return true;
                break;
            }
        }
        auto* frame = dynamic_cast<CFrameWnd*>(QlmHandlerOf(widget->window()));
        if (!frame || !frame->m_hAccelTable) return false;
        const UINT vk = QlmVirtualKey(ke->key());
        if (!vk) return false;
        // A key the widget takes as its own (a line edit's Ctrl+A, an
        // editor's bound keys) stays with it, as Qt's shortcuts leave it.
        QKeyEvent own(QEvent::ShortcutOverride, ke->key(), ke->modifiers(), ke->text(), ke->isAutoRepeat());
        own.ignore();
        QCoreApplication::sendEvent(widget, &own);
        if (own.isAccepted()) return false;
        MSG msg{};
        msg.hwnd = frame->m_hWnd;
        msg.message = WM_KEYDOWN;
        msg.wParam = vk;
        msg.lParam = 1;
        const UINT cmd = AfxAcceleratorCommand(frame->m_hAccelTable, &msg);
        if (!cmd) return false;
        CCmdUIState state;
        state.m_nID = cmd;
        state.DoUpdate(frame, TRUE);
        if (!state.m_bEnabled) return false;
        // The command may close the window the widget is in.
        QlmBusyScope busy(widget);
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
        return true;
    }
};

} // namespace

void AfxRouteFrameKeys()
{
    // One filter for the process: a control library carries its own copy of
    // this layer, and a key must run its command once.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->findChild<QObject*>("qlm_frame_keys", Qt::FindDirectChildrenOnly)) return;
    auto* filter = new FrameKeyFilter(app);
    filter->setObjectName("qlm_frame_keys");
    app->installEventFilter(filter);
}
