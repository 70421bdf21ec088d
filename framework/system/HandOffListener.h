// Quilma's end of the hand-off: listens on "quilma-<pid>.sock" in the private
// folder and accepts only frames from its own user (SO_PEERCRED) that carry
// the export message and name a regular file of that user in the folder.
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
    const std::string& GetSocketPath() const { return m_path; }

private:
    bool HandleConnection(int fd);

    Handler m_handler;
    uid_t m_owner;
    int m_fd = -1;
    std::string m_folder;
    std::string m_path;
};
