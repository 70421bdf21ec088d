// The hand-off channel's receiving side.
#include "framework/system/HandOffListener.h"

#include "framework/system/HandOffChannel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

HandOffListener::HandOffListener(Handler handler, uid_t owner)
    : m_handler(std::move(handler)), m_owner(owner == uid_t(-1) ? getuid() : owner)
{
}

HandOffListener::~HandOffListener()
{
    if (m_fd >= 0) {
        close(m_fd);
        unlink(m_path.c_str());
    }
}

bool HandOffListener::Listen(const std::string& name)
{
    if (m_fd >= 0)
        return false;
    m_error.clear();
    m_folder = HandOffChannel::Folder(&m_error);
    if (m_folder.empty()) {
        if (m_error.empty())
            m_error = "the private folder is refused";
        return false;
    }
    m_path = m_folder + "/" + (name.empty() ? "quilma-" + std::to_string(getpid()) + ".sock" : name);
    sockaddr_un address{};
    if (m_path.size() >= sizeof(address.sun_path)) {
        m_error = "the socket path is too long: " + m_path;
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, m_path.c_str(), m_path.size() + 1);
    unlink(m_path.c_str());   // a socket left by an earlier process of this id
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        m_error = std::string("no socket: ") + std::strerror(errno);
        return false;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
        m_error = m_path + ": " + std::strerror(errno);
        close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

int HandOffListener::Poll(int timeoutMs)
{
    if (m_fd < 0)
        return 0;
    int accepted = 0;
    pollfd p{m_fd, POLLIN, 0};
    while (poll(&p, 1, timeoutMs) == 1) {
        int client = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            break;
        if (HandleConnection(client))
            ++accepted;
        close(client);
        timeoutMs = 0;
    }
    return accepted;
}

bool HandOffListener::HandleConnection(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != m_owner)
        return false;
    unsigned char frame[HandOffChannel::FRAME_SIZE];
    size_t done = 0;
    while (done < sizeof frame) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, HandOffChannel::STALE_MS) != 1)
            return false;
        ssize_t n = recv(fd, frame + done, sizeof frame - done, 0);
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    uint32_t message = 0, wParam = 0, lParam = 0;
    HandOffChannel::DecodeFrame(frame, &message, &wParam, &lParam);
    uint32_t number = 0;
    if (message == HandOffChannel::MSG_EXPORT)
        number = lParam;
    else if (message == HandOffChannel::MSG_COMMAND && wParam == HandOffChannel::COMMAND_TAG &&
             (lParam >> 16) == HandOffChannel::LPARAM_TAG)
        number = lParam & 0xFFFFu;
    else
        return false;
    std::string path = HandOffChannel::ExportFileName(m_folder, number);
    struct stat st {};
    // A second link would let the receiver's delete reach a file elsewhere.
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != m_owner || st.st_nlink != 1)
        return false;
    m_lastMessage = message;
    m_lastWParam = wParam;
    m_lastLParam = lParam;
    if (m_handler)
        m_handler(number, path);
    return true;
}
