// The tool library's state between calls.
#include "outside/frontend/FrontEndState.h"

#include <cstring>

namespace frontend {

// Built once, at the first call, even when threads race to it; the strings and the receiver are
// touched only under m_lock.
FrontEndState& FrontEndState::Get()
{
    static FrontEndState state;
    return state;
}

void FrontEndState::SetInputFile(const char* path)
{
    std::lock_guard<std::mutex> lock(m_lock);
    // A null path clears the name; std::string takes no null pointer.
    m_input = path ? path : "";
}

void FrontEndState::SetOutputFile(const char* path)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_output = path ? path : "";
}

void FrontEndState::SetErrorFile(const char* path)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_error = path ? path : "";
}

std::string FrontEndState::GetOutputFile() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    // Copied while the lock is held, so a later set cannot change the caller's string.
    return m_output;
}

std::string FrontEndState::GetErrorFile() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_error;
}

void FrontEndState::SetReceiver(const VxlEntityReceiver* receiver)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_receiver = receiver != nullptr ? *receiver : VxlEntityReceiver{nullptr, nullptr};
}

VxlEntityReceiver FrontEndState::GetReceiver() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_receiver;
}

void FrontEndState::Publish(const std::string& file, unsigned line)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_file = file;
    m_line.store(line, std::memory_order_relaxed);
    // Takes the request back, so PositionWanted stays false until a reader calls WantPosition
    // again.
    m_positionWanted.store(false, std::memory_order_relaxed);
}

void FrontEndState::CopyFileName(char* buffer, int size) const
{
    if (buffer == nullptr || size <= 0)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    // One byte is kept for the NUL: with size 8, a name of 10 bytes gives n = 7 and the NUL lands
    // in buffer[7].
    size_t n = m_file.size() < size_t(size - 1) ? m_file.size() : size_t(size - 1);
    std::memcpy(buffer, m_file.data(), n);
    buffer[n] = 0;
}

} // namespace frontend
