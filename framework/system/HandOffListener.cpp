// The hand-off channel's receiving side.
#include "framework/system/HandOffListener.h"

#include "framework/system/HandOffChannel.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

static_assert(HandOffChannel::FRAME_SIZE == 12, "the connection's buffer holds one frame");

// Connections accepted by one Serve; the rest wait in the socket for the next.
constexpr int kAcceptsPerServe = 64;

// The monotonic clock does not jump when the system time is set, so deadlines and timeouts keep
// their length.
long long NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    if (path.size() >= sizeof(address.sun_path))
        return false;
    address = sockaddr_un{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool IsSocketName(const std::string& name)
{
    return name.rfind("quilma-", 0) == 0 && name.size() > 12 && name.compare(name.size() - 5, 5, ".sock") == 0;
}

// Whether a listening process answers on the socket: a refused connection
// means its process has ended (sockets appear under their names only once
// they listen). A full backlog is a live listener too.
bool Answers(const std::string& path)
{
    sockaddr_un address{};
    // Any doubt counts as an answer: a path that is too long or a lack of descriptors must not
    // lead RemoveStaleSockets to unlink a live listener's socket.
    if (!FillAddress(path, address))
        return true;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return true;
    // The probe sends nothing. A live listener sees it as a connection closed before its frame and
    // drops it.
    const int rc = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const bool refused = rc != 0 && (errno == ECONNREFUSED || errno == ENOENT);
    close(fd);
    return !refused;
}

} // namespace

// An owner of -1 stands for the current user. The same id is later required of both the connecting
// process and the export file.
HandOffListener::HandOffListener(Handler handler, uid_t owner)
    : m_handler(std::move(handler)), m_owner(owner == uid_t(-1) ? getuid() : owner)
{
}

HandOffListener::~HandOffListener()
{
    for (Connection& c : m_pending)
        close(c.fd);
    if (m_poll >= 0)
        close(m_poll);
    // m_fd is set once Listen has fully succeeded, so a listener that failed to start does not
    // remove a socket here.
    if (m_fd >= 0) {
        close(m_fd);
        unlink(m_path.c_str());
    }
}

int HandOffListener::RemoveStaleSockets(const std::string& folder)
{
    // The names are gathered first, so that the directory is not changed while it is being read.
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (IsSocketName(entry->d_name))
                names.push_back(entry->d_name);
        }
        closedir(dir);
    }
    int removed = 0;
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != getuid())
            continue;
        if (!Answers(path) && unlink(path.c_str()) == 0)
            ++removed;
    }
    return removed;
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
    RemoveStaleSockets(m_folder);
    m_path = m_folder + "/" + (name.empty() ? "quilma-" + std::to_string(getpid()) + ".sock" : name);
    // Bound and listening under a name no sender looks at, then renamed into
    // place: a socket under a listener's name always answers while its process lives.
    const std::string making = m_folder + "/.making-" + std::to_string(getpid()) + ".sock";
    sockaddr_un address{};
    // The first call just tests the length of the final path; the second overwrites the address,
    // so bind uses the temporary name.
    if (!FillAddress(m_path, address) || !FillAddress(making, address)) {
        m_error = "the socket path is too long: " + m_path;
        return false;
    }
    // A file left by an ended process with the same id would make bind fail.
    unlink(making.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        m_error = std::string("no socket: ") + std::strerror(errno);
        return false;
    }
    // The order matters: listen must succeed before rename makes the socket visible to senders.
    // rename also replaces an existing entry of that name in one step.
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0 ||
        rename(making.c_str(), m_path.c_str()) != 0) {
        // The message is built before the cleanup calls, which could change errno.
        m_error = m_path + ": " + std::strerror(errno);
        unlink(making.c_str());
        close(fd);
        return false;
    }
    m_poll = epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    if (m_poll < 0 || epoll_ctl(m_poll, EPOLL_CTL_ADD, fd, &event) != 0) {
        m_error = std::string("no event set: ") + std::strerror(errno);
        if (m_poll >= 0)
            close(m_poll);
        m_poll = -1;
        // The socket already carries its final name at this point, so that is the name to remove.
        unlink(m_path.c_str());
        close(fd);
        return false;
    }
    m_fd = fd;
    m_watching = true;
    return true;
}

void HandOffListener::Drop(size_t index)
{
    // Later entries move down by one after the erase. Callers walk from the back, so the entries
    // that move have been visited already.
    epoll_ctl(m_poll, EPOLL_CTL_DEL, m_pending[index].fd, nullptr);
    close(m_pending[index].fd);
    m_pending.erase(m_pending.begin() + long(index));
}

void HandOffListener::CloseExpired(long long now)
{
    for (size_t i = m_pending.size(); i-- > 0;) {
        // The deadline is fixed when the connection is accepted and is not extended by arriving
        // bytes, so a sender that trickles its frame cannot hold a place for long.
        if (m_pending[i].deadline <= now) {
            Drop(i);
            ++m_finished;
        }
    }
}

void HandOffListener::AcceptWaiting(long long now)
{
    for (int n = 0; n < kAcceptsPerServe && m_pending.size() < MAX_PENDING; ++n) {
        int client = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0)
            return;
        ucred peer{};
        socklen_t length = sizeof peer;
        // The kernel supplies the peer's user id, so the sender cannot choose it. A refused
        // connection uses up one of the rounds but takes no place in m_pending.
        if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != m_owner) {
            close(client);
            continue;
        }
        Connection connection;
        connection.fd = client;
        connection.deadline = now + HandOffChannel::STALE_MS;
        epoll_event event{};
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.fd = client;
        if (epoll_ctl(m_poll, EPOLL_CTL_ADD, client, &event) != 0) {
            close(client);
            continue;
        }
        m_pending.push_back(connection);
    }
}

// Returns true when the connection is finished and should be dropped, whether its frame was
// accepted, ignored or cut short. False means that bytes are still to come; done keeps the
// position between calls, so 5 bytes now and 7 later make one frame.
bool HandOffListener::ReadFrom(Connection& connection)
{
    while (connection.done < HandOffChannel::FRAME_SIZE) {
        ssize_t n = recv(connection.fd, connection.frame + connection.done,
                         HandOffChannel::FRAME_SIZE - connection.done, MSG_DONTWAIT);
        if (n > 0) {
            connection.done += size_t(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return false;
        return true;   // closed before its frame was whole, or failed
    }
    Check(connection);
    return true;
}

void HandOffListener::Check(const Connection& connection)
{
    // The file path is rebuilt from the number and is not taken from the sender. A command frame
    // with lParam 0x51580007 has the tag 0x5158 above and the number 7 below, which names
    // "vxl~7~.tmp". Other frames are dropped silently.
    Frame frame;
    HandOffChannel::DecodeFrame(connection.frame, &frame.message, &frame.wParam, &frame.lParam);
    if (frame.message == HandOffChannel::MSG_EXPORT)
        frame.number = frame.lParam;
    else if (frame.message == HandOffChannel::MSG_COMMAND && frame.wParam == HandOffChannel::COMMAND_TAG &&
             (frame.lParam >> 16) == HandOffChannel::LPARAM_TAG)
        frame.number = frame.lParam & 0xFFFFu;
    else
        return;
    frame.path = HandOffChannel::ExportFileName(m_folder, frame.number);
    struct stat st {};
    // A second link would let the receiver's delete reach a file elsewhere.
    if (lstat(frame.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != m_owner || st.st_nlink != 1)
        return;
    m_queued.push_back(frame);
}

void HandOffListener::Serve()
{
    if (m_fd < 0)
        return;
    // Expired connections go first, which frees places for the waiting ones. Accepting comes
    // before reading, so a new connection whose frame has already arrived is handled in the same
    // pass.
    const long long now = NowMs();
    CloseExpired(now);
    AcceptWaiting(now);
    for (size_t i = m_pending.size(); i-- > 0;) {
        if (ReadFrom(m_pending[i])) {
            Drop(i);
            ++m_finished;
        }
    }
    WatchListeningSocket(m_pending.size() < MAX_PENDING);
}

void HandOffListener::WatchListeningSocket(bool watch)
{
    // Adding a socket twice or removing an absent one is an error in epoll, so the state is
    // remembered. It changes after a successful call, and a failed one is tried again by the next
    // Serve.
    if (watch == m_watching)
        return;
    // While every place is taken, new connections wait in the socket's
    // backlog (the event set would otherwise report them again and again).
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = m_fd;
    if (epoll_ctl(m_poll, watch ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, m_fd, &event) == 0)
        m_watching = watch;
}

// Hands queued frames to the handler, oldest first, up to the given number. A frame is copied and
// removed from the queue before its call, so a handler that comes back into this object does not
// get the same frame twice. The count is tested before the queue, so reaching the limit ends the
// loop without looking at m_queued.
int HandOffListener::Deliver(size_t most)
{
    int handed = 0;
    // The handler may end this listener: nothing of it is touched after the last call.
    while (size_t(handed) < most && !m_queued.empty()) {
        const Frame frame = m_queued.front();
        m_queued.pop_front();
        m_lastMessage = frame.message;
        m_lastWParam = frame.wParam;
        m_lastLParam = frame.lParam;
        ++handed;
        if (m_handler)
            m_handler(frame.number, frame.path);
    }
    return handed;
}

int HandOffListener::Poll(int timeoutMs)
{
    if (m_fd < 0)
        return 0;
    // A timeout of zero or less makes a single pass without waiting.
    const long long end = NowMs() + (timeoutMs > 0 ? timeoutMs : 0);
    // Comparing with this count shows whether a connection came to its end during this call, even
    // one that brought no valid frame.
    const unsigned long long finishedBefore = m_finished;
    for (;;) {
        Serve();
        const int handed = Deliver();
        const long long now = NowMs();
        // Done once a frame came, the time is up, or the connections that
        // came are all finished without one.
        if (handed > 0 || now >= end || (m_finished != finishedBefore && m_pending.empty()))
            return handed;
        // The wait ends at the earliest deadline, so an expired connection is dropped on time:
        // with 5000 ms left and a connection due in 300 ms, it is 301 ms. The extra millisecond
        // makes sure the deadline has passed on waking.
        long long wait = end - now;
        for (const Connection& c : m_pending)
            wait = std::min(wait, c.deadline - now + 1);
        // The event serves as a wake-up and its content is not used, since Serve looks at the
        // connections itself. A timeout or an interrupted wait simply starts the next round.
        epoll_event event{};
        epoll_wait(m_poll, &event, 1, int(wait > 0 ? wait : 0));
    }
}
