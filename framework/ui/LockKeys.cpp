/*
 * Keeps one shared record of the lock keys, fed by an event filter on the application object and
 * read by AfxIsLockKeyOn. AfxTrackLockKeys does nothing until the application object exists, so it
 * has to be called after that. Answers are as fresh as the last key event the filter saw.
 */
#include "framework/ui/LockKeys.h"

#include "framework/ui/UiTypes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

// The X11 modifier bits of the Caps Lock (LockMask) and, as usually mapped,
// Num Lock (Mod2Mask) states.
constexpr quint32 kX11LockMask = 0x02;
constexpr quint32 kX11NumLockMask = 0x10;

struct LockState
{
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

LockState& LockKeyState()
{
    static LockState state;
    return state;
}

class LockKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) Follow(static_cast<QKeyEvent*>(e));
        return QObject::eventFilter(watched, e);
    }

private:
    // On xcb the event's modifiers are copied first and the pressed key is flipped afterwards:
    // with Caps Lock off, its press carries bit 0x02 clear, so caps becomes false and then true.
    void Follow(QKeyEvent* e)
    {
        // An event passed on to the parents comes here again: count it once.
        if (e == m_lastPress && e->timestamp() == m_lastTime) {
            if (e->type() == QEvent::KeyRelease) m_lastPress = nullptr;
            return;
        }
        LockState& s = LockKeyState();
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            // The state before this event.
            s.caps = (e->nativeModifiers() & kX11LockMask) != 0;
            s.num = (e->nativeModifiers() & kX11NumLockMask) != 0;
        }
        if (e->type() == QEvent::KeyRelease) {
            m_lastPress = nullptr;
            return;
        }
        m_lastPress = e;
        m_lastTime = e->timestamp();
        // A held key repeats its press; flipping on each repeat would leave the state to chance.
        if (e->isAutoRepeat()) return;
        switch (e->key()) {
        case Qt::Key_CapsLock: s.caps = !s.caps; break;
        case Qt::Key_NumLock: s.num = !s.num; break;
        case Qt::Key_ScrollLock: s.scroll = !s.scroll; break;
        default: break;
        }
    }

    // Compared but never dereferenced, as the event may be gone. A later event can reuse the
    // address, hence the timestamp beside it.
    const QKeyEvent* m_lastPress = nullptr;
    quint64 m_lastTime = 0;
};

} // namespace

void AfxTrackLockKeys()
{
    // Becomes null when the application deletes its child filter, so a later application object
    // gets a new one.
    static QPointer<QObject> filter;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || (filter && filter->parent() == app)) return;
    filter = new LockKeyFilter(app);
    app->installEventFilter(filter);
}

BOOL AfxIsLockKeyOn(UINT nVirtKey)
{
    const LockState& s = LockKeyState();
    switch (nVirtKey) {
    case VK_CAPITAL: return s.caps;
    case VK_NUMLOCK: return s.num;
    case VK_SCROLL: return s.scroll;
    default: return FALSE;
    }
}

void AfxResetLockKeys() { LockKeyState() = LockState(); }
