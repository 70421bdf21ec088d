/*
 * Lets a worker thread have a window message run on the user-interface thread and wait for its
 * result. The sender queues a shared PendingSend and posts an event to a receiver living on the
 * application's thread; that event drains the queue, and RunOne stores the result and wakes the
 * senders. One mutex guards the queue, the receiver and the results, but is not held while a
 * message runs. When the application is destroyed, AbandonAll releases whoever still waits.
 */
#include "framework/ui/CrossThreadSend.h"

#include "framework/ui/CWnd.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace {

constexpr int kSentMessageEvent = QEvent::User + 0x3A52;

// Shared by the sender and the queue side, so either may let go first. The result and done fields
// change only under the queue mutex.
struct PendingSend
{
    HWND hWnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    bool done = false;
};

// The messages waiting for the user-interface thread, and the object there
// that runs them.
struct SendQueue
{
    std::mutex mutex;
    std::condition_variable answered;
    std::deque<std::shared_ptr<PendingSend>> waiting;
    QObject* receiver = nullptr;
    QCoreApplication* app = nullptr; // the application the receiver serves
};

SendQueue& Queue()
{
    static SendQueue queue;
    return queue;
}

// Answers every waiting sender with 0 and frees the receiver (the
// application ends; this runs on its thread, the receiver's).
void AbandonAll()
{
    SendQueue& q = Queue();
    QObject* receiver = nullptr;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        for (auto& p : q.waiting) {
            p->result = 0;
            p->done = true;
        }
        q.waiting.clear();
        receiver = q.receiver;
        q.receiver = nullptr;
        q.app = nullptr;
        q.answered.notify_all();
    }
    // Deleted after the lock is released, so the destructor does not run with the mutex held.
    delete receiver;
}

bool IsLiveWindow(HWND hWnd)
{
    QWidget* w = CWnd::WidgetOf(hWnd);
    if (!w) return false;
    // The pointer is only compared with the living widgets, since its window may have been
    // destroyed while the message waited.
    const QWidgetList all = QApplication::allWidgets();
    return all.contains(w);
}

void RunOne(const std::shared_ptr<PendingSend>& p)
{
    LRESULT result = 0;
    if (IsLiveWindow(p->hWnd))
        if (CWnd* target = CWnd::FromHandle(p->hWnd)) result = target->SendMessage(p->message, p->wParam, p->lParam);
    SendQueue& q = Queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    p->result = result;
    p->done = true;
    // All senders share one condition variable, so all are woken and each checks its own done
    // flag; waking just one could pick the wrong sender.
    q.answered.notify_all();
}

class SentMessageReceiver : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::Type(kSentMessageEvent)) return QObject::event(e);
        AfxProcessSentMessages();
        return true;
    }
};

// The receiver of the current application, made on first use and moved to
// the application's thread; the queue lock is held.
QObject* ReceiverLocked(SendQueue& q)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return nullptr;
    if (q.app != app || !q.receiver) {
        auto* receiver = new SentMessageReceiver;
        // The receiver is made on the sending thread; without the move its events would not be
        // delivered on the application's thread.
        receiver->moveToThread(app->thread());
        // No context object: the receiver goes inside the call.
        QObject::connect(app, &QObject::destroyed, [] { AbandonAll(); });
        q.receiver = receiver;
        q.app = app;
    }
    return q.receiver;
}

} // namespace

bool AfxIsUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void AfxProcessSentMessages()
{
    if (!AfxIsUiThread()) return;
    SendQueue& q = Queue();
    for (;;) {
        std::shared_ptr<PendingSend> next;
        {
            std::lock_guard<std::mutex> lock(q.mutex);
            if (q.waiting.empty()) return;
            next = q.waiting.front();
            q.waiting.pop_front();
        }
        // Runs unlocked and already off the queue: the handler may call back into this function,
        // which would deadlock on the mutex or run the message twice otherwise.
        RunOne(next);
    }
}

LRESULT AfxSendMessageFromThread(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Queueing here would deadlock, as this is the thread that has to drain the queue.
    if (AfxIsUiThread()) {
        CWnd* target = CWnd::FromHandle(hWnd);
        return target ? target->SendMessage(message, wParam, lParam) : 0;
    }
    auto pending = std::make_shared<PendingSend>();
    pending->hWnd = hWnd;
    pending->message = message;
    pending->wParam = wParam;
    pending->lParam = lParam;
    SendQueue& q = Queue();
    std::unique_lock<std::mutex> lock(q.mutex);
    // The lock stays held from this lookup through the post, so AbandonAll cannot free the
    // receiver in between. The wait then releases it, letting the user-interface thread reach the
    // queue.
    QObject* receiver = ReceiverLocked(q);
    if (!receiver) return 0;
    q.waiting.push_back(pending);
    QCoreApplication::postEvent(receiver, new QEvent(QEvent::Type(kSentMessageEvent)));
    q.answered.wait(lock, [&] { return pending->done; });
    return pending->result;
}
