// What one tool library keeps between its calls: the files named by set_*,
// the position it publishes while it works, and the request to stop.
#pragma once

#include "browsefile/vxlhandoff.h"

#include <atomic>
#include <mutex>
#include <string>

namespace frontend {

class FrontEndState {
public:
    static FrontEndState& Get();

    // Files named by set_input_file, set_output_file, set_error_file.
    void SetInputFile(const char* path);
    void SetOutputFile(const char* path);
    void SetErrorFile(const char* path);
    std::string GetOutputFile() const;
    std::string GetErrorFile() const;
    // The receiver an analyser of this process takes results with, instead
    // of their files (set_result_receiver); its taker is null for none.
    void SetReceiver(const VxlEntityReceiver* receiver);
    VxlEntityReceiver GetReceiver() const;

    // Position of the file being read; read from another thread.
    void Publish(const std::string& file, unsigned line);
    // A reader of the position asks for a fresh one: a parse takes it at its
    // next callback (a comment, a macro, a class, a file entered or left)
    // and publishes it, so that it pays for no position nobody reads.
    void WantPosition() { m_positionWanted.store(true, std::memory_order_relaxed); }
    bool PositionWanted() const { return m_positionWanted.load(std::memory_order_relaxed); }
    void PublishLine(unsigned line) { m_line.store(line, std::memory_order_relaxed); }
    unsigned GetLine() const { return m_line.load(std::memory_order_relaxed); }
    // Copies the file name, NUL-terminated and cut to `size` - 1 bytes.
    void CopyFileName(char* buffer, int size) const;

    // How far the work has come: files read and entities found so far; read from another thread.
    void ResetProgress()
    {
        m_files.store(0, std::memory_order_relaxed);
        m_entities.store(0, std::memory_order_relaxed);
    }
    void CountFile() { m_files.fetch_add(1, std::memory_order_relaxed); }
    void SetFiles(unsigned files) { m_files.store(files, std::memory_order_relaxed); }
    void CountEntity() { m_entities.fetch_add(1, std::memory_order_relaxed); }
    unsigned GetFiles() const { return m_files.load(std::memory_order_relaxed); }
    // The count of files read, for a parse to publish as it goes.
    std::atomic<unsigned>* FilesCounter() { return &m_files; }
    unsigned GetEntities() const { return m_entities.load(std::memory_order_relaxed); }

    // A stop request lasts until the next call that starts work takes it back.
    void RequestAbort() { m_abort.store(true, std::memory_order_relaxed); }
    bool AbortRequested() const { return m_abort.load(std::memory_order_relaxed); }
    void ClearAbort() { m_abort.store(false, std::memory_order_relaxed); }

private:
    FrontEndState() = default;
    mutable std::mutex m_lock;
    std::string m_input, m_output, m_error, m_file;
    VxlEntityReceiver m_receiver{nullptr, nullptr};
    std::atomic<unsigned> m_line{0};
    std::atomic<bool> m_positionWanted{false};
    std::atomic<bool> m_abort{false};
    std::atomic<unsigned> m_files{0};
    std::atomic<unsigned> m_entities{0};
};

} // namespace frontend
