// Quilma's end of the hand-off: listens on "quilma-<pid>.sock" in the private
// folder and accepts only frames from its own user (SO_PEERCRED) that carry
// the export message (or its command variant) and name a regular file of
// that user in the folder with no other link to it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>

class HandOffListener {
public:
    // Called for every accepted frame with the export file's number and path.
    typedef std::function<void(uint32_t number, const std::string& path)> Handler;

    // `owner` is the only user accepted; the process's own by default (a seam for tests).
    explicit HandOffListener(Handler handler, uid_t owner = uid_t(-1));
    ~HandOffListener();
    HandOffListener(const HandOffListener&) = delete;
    HandOffListener& operator=(const HandOffListener&) = delete;

    // Creates the socket; false when the folder is refused or the socket cannot be made.
    bool Listen(const std::string& name = std::string());
    // Accepts and handles what is waiting, up to `timeoutMs` for the first; the frames accepted.
    int Poll(int timeoutMs);
    int GetDescriptor() const { return m_fd; }
    // Why Listen failed (empty after success).
    const std::string& GetError() const { return m_error; }
    // The last accepted frame as it came (read by the handler).
    uint32_t GetLastMessage() const { return m_lastMessage; }
    uint32_t GetLastWParam() const { return m_lastWParam; }
    uint32_t GetLastLParam() const { return m_lastLParam; }
    const std::string& GetSocketPath() const { return m_path; }

private:
    bool HandleConnection(int fd);

    Handler m_handler;
    uid_t m_owner;
    int m_fd = -1;
    std::string m_folder;
    std::string m_path;
    std::string m_error;
    uint32_t m_lastMessage = 0;
    uint32_t m_lastWParam = 0;
    uint32_t m_lastLParam = 0;
};
