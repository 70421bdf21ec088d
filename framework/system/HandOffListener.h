// Quilma's end of the hand-off: listens on "quilma-<pid>.sock" in the private
// folder of its display and accepts only frames from its own user
// (SO_PEERCRED) that carry the export message (or its command variant) and
// name a regular file of that user in the folder with no other link to it.
//
// Nothing here blocks: connections are accepted and read as their bytes come,
// each with one deadline for its whole frame (STALE_MS from its acceptance),
// and at most MAX_PENDING of them are open at once; a connection past its
// deadline, or one more than the bound, is closed unread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

class HandOffListener {
public:
    // Called for every accepted frame with the export file's number and path.
    typedef std::function<void(uint32_t number, const std::string& path)> Handler;

    static constexpr size_t MAX_PENDING = 16;

    // `owner` is the only user accepted; the process's own by default (a seam for tests).
    explicit HandOffListener(Handler handler, uid_t owner = uid_t(-1));
    ~HandOffListener();
    HandOffListener(const HandOffListener&) = delete;
    HandOffListener& operator=(const HandOffListener&) = delete;

    // Removes the sockets nobody answers, then creates this one; false when
    // the folder is refused or the socket cannot be made.
    bool Listen(const std::string& name = std::string());
    // Serves the connections and hands the frames completed to the handler,
    // waiting up to `timeoutMs` while nothing was handed and a connection is
    // still open or none came yet; the frames handed.
    int Poll(int timeoutMs);
    // Accepts and reads what has come, without waiting and without handing
    // anything on: completed frames are checked and queued.
    void Serve();
    // Hands the queued frames to the handler, oldest first, at most `most`;
    // the number handed.
    int Deliver(size_t most = size_t(-1));
    bool HasQueued() const { return !m_queued.empty(); }
    size_t GetPendingCount() const { return m_pending.size(); }
    // Readable whenever Serve has something to do (an epoll descriptor over
    // the listening socket and the open connections).
    int GetDescriptor() const { return m_poll; }
    // Why Listen failed (empty after success).
    const std::string& GetError() const { return m_error; }
    // The frame being handed, as it came (read by the handler).
    uint32_t GetLastMessage() const { return m_lastMessage; }
    uint32_t GetLastWParam() const { return m_lastWParam; }
    uint32_t GetLastLParam() const { return m_lastLParam; }
    const std::string& GetSocketPath() const { return m_path; }

    // Removes the sockets of the folder that nobody answers (left by ended
    // processes); the number removed.
    static int RemoveStaleSockets(const std::string& folder);

private:
    struct Connection {
        int fd = -1;
        long long deadline = 0;   // monotonic milliseconds
        size_t done = 0;
        unsigned char frame[12] = {};
    };
    struct Frame {
        uint32_t message = 0, wParam = 0, lParam = 0, number = 0;
        std::string path;
    };

    void AcceptWaiting(long long now);
    // Reads what the connection has; true when it is finished (frame complete, closed or failed).
    bool ReadFrom(Connection& connection);
    void Check(const Connection& connection);
    void Drop(size_t index);
    void CloseExpired(long long now);
    void WatchListeningSocket(bool watch);

    Handler m_handler;
    uid_t m_owner;
    int m_fd = -1;
    int m_poll = -1;
    std::string m_folder;
    std::string m_path;
    std::string m_error;
    std::vector<Connection> m_pending;
    std::deque<Frame> m_queued;
    bool m_watching = false;
    unsigned long long m_finished = 0;   // connections ended (read to their end or timed out)
    uint32_t m_lastMessage = 0;
    uint32_t m_lastWParam = 0;
    uint32_t m_lastLParam = 0;
};
