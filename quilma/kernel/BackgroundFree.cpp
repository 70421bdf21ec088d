#include "quilma/kernel/BackgroundFree.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace background_free
{
namespace
{
// One thread, started with the first work and ended with the program: the
// works run in the order handed over. The thread and what it holds are never
// destroyed, so that work handed over while the program ends (the last
// project freed at exit) still finds them.
class Freeing
{
public:
    void Run(std::function<void()> work)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (StartLocked())
            {
                m_works.push_back(std::move(work));
                m_wake.notify_all();
                return;
            }
        }
        work();
    }

    void Hold()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_holds;
    }

    void Release()
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            --m_holds;
        }
        m_wake.notify_all();
    }

    void Wait()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        // Held work would never come: it runs once the hold ends.
        m_idle.wait(hold, [this] { return (m_works.empty() || m_holds > 0) && !m_running; });
    }

private:
    bool StartLocked()
    {
        if (m_thread.joinable())
            return true;
        try
        {
            m_thread = std::thread([this] { Loop(); });
            return true;
        }
        catch (const std::system_error&)
        {
            return false;
        }
    }

    void Loop()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        for (;;)
        {
            m_wake.wait(hold, [this] { return !m_works.empty() && m_holds == 0; });
            std::function<void()> work = std::move(m_works.front());
            m_works.pop_front();
            m_running = true;
            hold.unlock();
            work();
            work = nullptr;
            hold.lock();
            m_running = false;
            m_idle.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake, m_idle;
    std::deque<std::function<void()>> m_works;
    bool m_running = false;
    int m_holds = 0;
    std::thread m_thread;
};

Freeing& TheFreeing()
{
    static Freeing* const freeing = new Freeing;
    return *freeing;
}
} // namespace

void Run(std::function<void()> work)
{
    TheFreeing().Run(std::move(work));
}

void Wait()
{
    TheFreeing().Wait();
}

Hold::Hold()
{
    TheFreeing().Hold();
}

Hold::~Hold()
{
    TheFreeing().Release();
}
} // namespace background_free
