#include "framework/ui/HandOffReceiver.h"

#include "framework/ui/CWnd.h"
#include "framework/ui/ModalHook.h"

#include <QSocketNotifier>
#include <QTimer>

namespace {

constexpr int kRetryMs = 50;

} // namespace

CHandOffReceiver::CHandOffReceiver(CWnd* pWnd)
    : m_pWnd(pWnd), m_listener([this](uint32_t number, const std::string& path) { OnFrame(number, path); })
{
}

CHandOffReceiver::~CHandOffReceiver() { *m_alive = false; }

BOOL CHandOffReceiver::Listen(CString& why)
{
    if (!m_listener.Listen()) {
        why = m_listener.GetError().c_str();
        return FALSE;
    }
    // The listener never blocks: the window thread reads what has come, and
    // the timer looks again while a connection is open (its deadline) or a
    // frame waits to be delivered.
    m_notifier = std::make_unique<QSocketNotifier>(m_listener.GetDescriptor(), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { OnReadable(); });
    m_retry = std::make_unique<QTimer>();
    m_retry->setInterval(kRetryMs);
    QObject::connect(m_retry.get(), &QTimer::timeout, [this] { OnReadable(); });
    return TRUE;
}

bool CHandOffReceiver::CanDeliver() const
{
    // Imported inside another modal loop, the frame would change the model
    // under the window the user is answering.
    return !m_delivering && AfxGetModalDepth() == 0 && !(m_busy && m_busy());
}

void CHandOffReceiver::OnReadable()
{
    std::shared_ptr<bool> alive = m_alive;
    m_listener.Serve();
    // An import may run a modal loop: the next frame waits until this one is done.
    while (m_listener.HasQueued() && CanDeliver()) {
        m_delivering = true;
        m_listener.Deliver(1);
        if (!*alive) return;
        m_delivering = false;
    }
    if (m_listener.HasQueued() || m_listener.GetPendingCount() > 0) {
        if (!m_retry->isActive()) m_retry->start();
    } else {
        m_retry->stop();
    }
}

BOOL CHandOffReceiver::TakeAccepted(uint32_t number, CString& path)
{
    auto found = m_accepted.find(number);
    if (found == m_accepted.end()) return FALSE;
    path = found->second.c_str();
    m_accepted.erase(found);
    return TRUE;
}

void CHandOffReceiver::OnFrame(uint32_t number, const std::string& path)
{
    m_accepted[number] = path;
    if (m_pWnd == nullptr || m_pWnd->GetSafeHwnd() == nullptr) return;
    std::shared_ptr<bool> alive = m_alive;
    m_pWnd->SendMessage(UINT(m_listener.GetLastMessage()), WPARAM(m_listener.GetLastWParam()),
                        LPARAM(m_listener.GetLastLParam()));
    if (!*alive) return;
    // A frame the window did not take is not kept for a later message.
    m_accepted.erase(number);
}
