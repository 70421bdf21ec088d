#pragma once
// A named pipe for tests of opens that must not block: made at a path, and
// watched while the test runs. Should an open of it block past the grace
// period, the watchdog opens the writing end once, which lets the blocked open
// go on, and records that it had to: the test fails instead of hanging.

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class PipeWatchdog
{
public:
    explicit PipeWatchdog(const std::filesystem::path& path, std::chrono::seconds grace = std::chrono::seconds(20))
        : m_path(path)
    {
        m_made = ::mkfifo(path.c_str(), 0600) == 0;
        m_thread = std::thread([this, grace] { Watch(grace); });
    }
    ~PipeWatchdog() { Stop(); }
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    bool Made() const { return m_made; }
    // Ends the watch; true when an open blocked and had to be released.
    bool Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        return m_released;
    }

private:
    void Watch(std::chrono::seconds grace)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, grace, [this] { return m_done; }))
            return;
        // Still running: a reader that waits for a writer is let go (a
        // non-blocking open for writing succeeds only when one waits).
        for (int i = 0; i < 100 && !m_done; ++i)
        {
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
            {
                ::close(fd);
                m_released = true;
                return;
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_done; });
        }
    }

    std::filesystem::path m_path;
    bool m_made = false;
    bool m_done = false;
    bool m_released = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_thread;
};

// The writing end of the pipe at `path`, opened without waiting once a reader
// has opened the pipe; -1 when none did within a minute.
inline int OpenPipeWriterOnceRead(const std::filesystem::path& path)
{
    for (int i = 0; i < 60000; ++i) {
        const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            return writer;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
}
