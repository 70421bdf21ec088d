// The hand-off channel's sending side.
#include "framework/system/HandOffChannel.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Sends one whole frame over a new non-blocking connection. The result is true once the kernel has
// taken all 12 bytes, which does not mean that the listener has read them or accepted the frame.
bool SendFrame(const std::string& socketPath, const unsigned char* frame)
{
    sockaddr_un address{};
    // The terminator must fit as well, so a path exactly as long as sun_path is refused instead of
    // being cut to another name.
    if (socketPath.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    bool sent = false;
    int rc = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (rc != 0 && (errno == EINPROGRESS || errno == EAGAIN)) {
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        // A socket also turns writable when its connection attempt fails, so the pending socket
        // error decides whether it connected.
        if (poll(&p, 1, HandOffChannel::STALE_MS) == 1 &&
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
            rc = 0;
    }
    if (rc == 0) {
        size_t done = 0;
        while (done < HandOffChannel::FRAME_SIZE) {
            // MSG_NOSIGNAL turns a listener that has gone away into an error here; without it
            // SIGPIPE would end the sending program. A short send resumes at the first byte not
            // yet taken.
            ssize_t n = send(fd, frame + done, HandOffChannel::FRAME_SIZE - done, MSG_NOSIGNAL);
            if (n > 0) {
                done += size_t(n);
                continue;
            }
            // A full socket buffer is waited for, up to STALE_MS at a time. A timeout or another
            // error leaves the loop with done below 12, which reports failure.
            pollfd p{fd, POLLOUT, 0};
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && poll(&p, 1, HandOffChannel::STALE_MS) == 1)
                continue;
            break;
        }
        sent = done == HandOffChannel::FRAME_SIZE;
    }
    close(fd);
    return sent;
}

} // namespace

std::string HandOffChannel::DisplayKey()
{
    auto clean = [](const std::string& text) {
        std::string out;
        // Slashes and other special characters become underscores, so the result stays a single
        // path component: "a/b:c" gives "a_b_c". The cast is needed because isalnum is undefined
        // for negative char values.
        for (char ch : text.substr(0, 48))
            out += std::isalnum(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-' ? ch : '_';
        return out;
    };
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland != nullptr && wayland[0] != '\0') {
        std::string name = wayland;
        // The variable may hold a full socket path, of which the last part counts:
        // "/run/user/1000/wayland-0" gives "wl-wayland-0". Without a slash, npos + 1 wraps to 0
        // and the whole name is kept.
        return "wl-" + clean(name.substr(name.rfind('/') + 1));
    }
    const char* x = std::getenv("DISPLAY");
    if (x == nullptr || x[0] == '\0')
        return "nodisplay";
    // "[host]:number[.screen]": the screens of one server are one desktop.
    std::string display = x;
    // The last colon is used, since the host part may contain colons itself. ":0.1" and "unix:0"
    // both give "x11-0", and "box:10.0" gives "x11-box-10".
    const size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return "x11-" + clean(display);
    std::string host = display.substr(0, colon);
    std::string number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (host == "unix")
        host.clear();
    return "x11-" + (host.empty() ? "" : clean(host) + "-") + clean(number);
}

namespace {

// Makes the folder when missing; true when it is a real directory of the user with mode 0700.
bool PrivateFolder(const std::string& folder, std::string* error)
{
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = "cannot create " + folder + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // mkdir accepts a folder that already exists, so this test decides. lstat does not follow a
    // link, which is therefore refused, and an existing folder with mode 0755 is refused too, not
    // changed.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 07777) != 0700) {
        if (error)
            *error = folder + " is not a private folder of this user";
        return false;
    }
    return true;
}

} // namespace

std::string HandOffChannel::Folder(std::string* error)
{
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') {
        folder = std::string(runtime) + "/Morvent";
    } else {
        const char* tmp = std::getenv("TMPDIR");
        // The temporary folder is shared between users, so the user id keeps their folders apart.
        // A relative TMPDIR is ignored, as it would depend on the working directory.
        folder = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/Morvent-" +
                 std::to_string(getuid());
    }
    const std::string desktop = folder + "/" + DisplayKey();
    // The outer folder comes first: the inner one is created inside it, and an outer folder closed
    // to other users keeps them from replacing the inner one.
    if (!PrivateFolder(folder, error) || !PrivateFolder(desktop, error))
        return "";
    return desktop;
}

std::string HandOffChannel::ExportFileName(const std::string& folder, uint32_t number)
{
    return folder + "/vxl~" + std::to_string(number) + "~.tmp";
}

int HandOffChannel::CreateExportFile(std::string* path, uint32_t* number, std::string* error)
{
    std::string folder = Folder(error);
    if (folder.empty())
        return -1;
    for (uint32_t n = 1; n < 100000; ++n) {
        std::string name = ExportFileName(folder, n);
        // O_EXCL makes finding and claiming a number one step, so two programs exporting at once
        // get different files. The caller owns the descriptor and must close it.
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            if (path)
                *path = name;
            if (number)
                *number = n;
            return fd;
        }
        // A taken name moves on to the next number; any other error ends the search at once.
        if (errno != EEXIST) {
            if (error)
                *error = "cannot create " + name + ": " + std::strerror(errno);
            return -1;
        }
    }
    if (error)
        *error = "no free export file name in " + folder;
    return -1;
}

int HandOffChannel::Broadcast(uint32_t message, uint32_t wParam, uint32_t lParam)
{
    std::string folder = Folder();
    if (folder.empty())
        return 0;
    unsigned char frame[FRAME_SIZE];
    EncodeFrame(message, wParam, lParam, frame);
    // The names are collected and the directory closed before anything is sent, since sending to a
    // slow listener can take a while.
    std::vector<std::string> sockets;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            // The prefix and suffix take 12 characters together, so a longer name has something
            // between them.
            if (name.rfind("quilma-", 0) == 0 && name.size() > 12 && name.compare(name.size() - 5, 5, ".sock") == 0)
                sockets.push_back(folder + "/" + name);
        }
        closedir(dir);
    }
    int reached = 0;
    for (const std::string& s : sockets) {
        struct stat st {};
        // Entries that vanished meanwhile, are not sockets or belong to another user are passed
        // over.
        if (lstat(s.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != getuid())
            continue;
        if (SendFrame(s, frame))
            ++reached;
    }
    return reached;
}

void HandOffChannel::EncodeFrame(uint32_t message, uint32_t wParam, uint32_t lParam,
                                 unsigned char frame[FRAME_SIZE])
{
    // Shifting gives the same bytes on any processor: 0x8017 is sent as 17 80 00 00 in
    // hexadecimal.
    const uint32_t words[3] = {message, wParam, lParam};
    for (int w = 0; w < 3; ++w) {
        for (int b = 0; b < 4; ++b)
            frame[w * 4 + b] = static_cast<unsigned char>(words[w] >> (8 * b));
    }
}

void HandOffChannel::DecodeFrame(const unsigned char frame[FRAME_SIZE], uint32_t* message, uint32_t* wParam,
                                 uint32_t* lParam)
{
    uint32_t words[3];
    for (int w = 0; w < 3; ++w) {
        words[w] = 0;
        // The byte is widened before the shift, because a value of 0x80 or more moved up 24 places
        // would not fit a signed int.
        for (int b = 0; b < 4; ++b)
            words[w] |= uint32_t(frame[w * 4 + b]) << (8 * b);
    }
    *message = words[0];
    *wParam = words[1];
    *lParam = words[2];
}
