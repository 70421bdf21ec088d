#pragma once
// The hand-off listener on the interface thread: each frame the listener
// accepts reaches the window as its message (the export message, or the
// command variant as WM_COMMAND), and the window takes the checked file with
// TakeAccepted. A message that did not come through here finds nothing to take.
// The connections are read as their bytes come, never waiting on the window
// thread; a frame that comes while a modal loop runs, or while the window says
// it is busy, waits in the listener until both are over.

#include "framework/core/CString.h"
#include "framework/system/HandOffListener.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class CWnd;
class QSocketNotifier;
class QTimer;

class CHandOffReceiver
{
public:
    explicit CHandOffReceiver(CWnd* pWnd);
    ~CHandOffReceiver();
    CHandOffReceiver(const CHandOffReceiver&) = delete;
    CHandOffReceiver& operator=(const CHandOffReceiver&) = delete;

    // Starts listening; FALSE with the reason when the private folder or the
    // socket is refused.
    BOOL Listen(CString& why);
    // The file of an accepted frame of that number, once.
    BOOL TakeAccepted(uint32_t number, CString& path);
    // Frames also wait while this answers true.
    void SetBusyTest(std::function<bool()> busy) { m_busy = std::move(busy); }
    const HandOffListener& GetListener() const { return m_listener; }

private:
    void OnFrame(uint32_t number, const std::string& path);
    void OnReadable();
    bool CanDeliver() const;

    CWnd* m_pWnd;
    HandOffListener m_listener;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // Looks again, while a frame waits, whether it can be delivered.
    std::unique_ptr<QTimer> m_retry;
    std::function<bool()> m_busy;
    bool m_delivering = false;
    std::map<uint32_t, std::string> m_accepted;
    // Cleared when the receiver goes (its window may close while a frame is handled).
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
