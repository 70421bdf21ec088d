// The hand-off folder, export files and the listener's checks.
#include "framework/system/HandOffChannel.h"
#include "framework/system/HandOffListener.h"

#include <gtest/gtest.h>

#include <map>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The fixture gives each test a runtime directory of its own by pointing XDG_RUNTIME_DIR at it, so
// that the channel makes its folders, sockets and export files there. Environment variables belong
// to the whole process, so whatever SetUp and SetDisplay change is put back in TearDown before the
// next test runs.
class HandOff : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Short: a socket's path has room for about a hundred characters.
        static int count = 0;
        // The process id keeps test runs side by side apart, the counter the tests of one run. A
        // directory left under the same name by an earlier process is cleared before use.
        m_runtime = fs::temp_directory_path() / ("handoff-" + std::to_string(getpid()) + "-" + std::to_string(++count));
        fs::remove_all(m_runtime);
        fs::create_directories(m_runtime);
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // Copied before setenv, which may invalidate the pointer from getenv. The separate flag
        // tells a variable that was unset from one that was set but empty.
        m_oldRuntime = old ? old : "";
        m_hadRuntime = old != nullptr;
        setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadRuntime)
            setenv("XDG_RUNTIME_DIR", m_oldRuntime.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
        fs::remove_all(m_runtime);
        // An empty saved value is restored by unsetting the name. For the display key the two are
        // alike: the last two rows of the display test both give "nodisplay".
        for (auto& [name, value] : m_savedDisplay) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
    }
    // Sets or (with null) unsets a display variable until the test ends.
    void SetDisplay(const char* name, const char* value)
    {
        // The first call for a name saves the value from before the test. Later calls, as in a
        // loop over rows, must not replace it with a value the test itself set.
        if (m_savedDisplay.count(name) == 0)
            m_savedDisplay[name] = std::getenv(name) ? std::getenv(name) : "";
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A connected client of the listener that sends nothing by itself.
    static int Connect(const std::string& socketPath)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and the copy stops one byte short, so the path stays
        // terminated.
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        // An EXPECT, because the ASSERT macros return without a value and so fit only void
        // functions such as SendTo. The caller owns the returned descriptor and closes it.
        EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    }
    // Makes an empty export file with a number the test chooses, where CreateExportFile would pick
    // one. The folder must exist already, since open creates no directories.
    void MakeExportFile(uint32_t n)
    {
        close(open((Folder() / ("vxl~" + std::to_string(n) + "~.tmp")).c_str(), O_CREAT | O_WRONLY, 0600));
    }
    // Worked out anew at each call, so it follows SetDisplay. It just names the path, whereas
    // HandOffChannel::Folder also creates the directory.
    fs::path Folder() const { return m_runtime / "Morvent" / HandOffChannel::DisplayKey(); }

    // Sends a frame from this process straight to one listener.
    static void SendTo(const std::string& socketPath, uint32_t message, uint32_t lParam, uint32_t wParam = 0)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        unsigned char frame[HandOffChannel::FRAME_SIZE];
        HandOffChannel::EncodeFrame(message, wParam, lParam, frame);
        ASSERT_EQ(write(fd, frame, sizeof frame), ssize_t(sizeof frame));
        // Connection and frame wait in the kernel until the listener polls, so a test can send
        // first and poll afterwards on one thread.
        close(fd);
    }

    fs::path m_runtime;
    std::string m_oldRuntime;
    bool m_hadRuntime = false;
    std::map<std::string, std::string> m_savedDisplay;
};

TEST_F(HandOff, FirstFreeNumberReachesEveryListener)
{
    // This call creates the folder, so it has to come before the files below are opened in it.
    ASSERT_EQ(HandOffChannel::Folder(), Folder().string());
    EXPECT_EQ(fs::status(Folder()).permissions(), fs::perms::owner_all);
    close(open((Folder() / "vxl~1~.tmp").c_str(), O_CREAT | O_WRONLY, 0600));
    close(open((Folder() / "vxl~2~.tmp").c_str(), O_CREAT | O_WRONLY, 0600));

    std::vector<uint32_t> got1, got2;
    HandOffListener one([&](uint32_t n, const std::string&) { got1.push_back(n); });
    HandOffListener two([&](uint32_t n, const std::string&) { got2.push_back(n); });
    ASSERT_TRUE(one.Listen("quilma-1.sock"));
    ASSERT_TRUE(two.Listen("quilma-2.sock"));
    // A socket nobody listens on any more, and a link named like a socket, are skipped.
    {
        // Bound after both listeners have started, because a starting listener removes sockets
        // that nobody answers. Closing the descriptor leaves the socket's file behind.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string stale = (Folder() / "quilma-3.sock").string();
        std::strncpy(address.sun_path, stale.c_str(), sizeof(address.sun_path) - 1);
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(fd);
        // If the link were followed, the first listener would get the frame twice: Broadcast would
        // return 3 and got1 would hold {3, 3}.
        fs::create_symlink(one.GetSocketPath(), Folder() / "quilma-4.sock");
    }
    std::string path;
    uint32_t number = 0;
    int fd = HandOffChannel::CreateExportFile(&path, &number);
    ASSERT_GE(fd, 0);
    close(fd);
    // Numbers 1 and 2 are taken by the files made above, so 3 is the first free one.
    EXPECT_EQ(number, 3u);
    EXPECT_EQ(path, (Folder() / "vxl~3~.tmp").string());
    EXPECT_EQ(HandOffChannel::Broadcast(HandOffChannel::MSG_EXPORT, 0, number), 2);
    EXPECT_EQ(one.Poll(1000), 1);
    EXPECT_EQ(two.Poll(1000), 1);
    EXPECT_EQ(got1, std::vector<uint32_t>{3});
    EXPECT_EQ(got2, std::vector<uint32_t>{3});
}

TEST_F(HandOff, PlantedLinkIsNeverWrittenThrough)
{
    ASSERT_FALSE(HandOffChannel::Folder().empty());
    fs::path target = m_runtime / "target";
    // The link's target does not exist. Opening through the link with O_CREAT would create it,
    // which the last check would notice; instead the name counts as taken and number 2 is used.
    fs::create_symlink(target, Folder() / "vxl~1~.tmp");
    std::string path;
    uint32_t number = 0;
    int fd = HandOffChannel::CreateExportFile(&path, &number);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(number, 2u);
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(HandOff, FoldersThatAreNotPrivateAreRefused)
{
    fs::create_directories(Folder());
    chmod(Folder().c_str(), 0755);
    std::string error;
    EXPECT_EQ(HandOffChannel::Folder(&error), "");
    EXPECT_FALSE(error.empty());
    uint32_t number = 0;
    EXPECT_EQ(HandOffChannel::CreateExportFile(nullptr, &number), -1);

    // The parent is made private, and so is the directory the link leads to, so that the link
    // itself is the one reason left for refusing the folder.
    chmod(Folder().parent_path().c_str(), 0700);
    fs::remove(Folder());
    fs::create_directories(m_runtime / "elsewhere");
    chmod((m_runtime / "elsewhere").c_str(), 0700);
    fs::create_directory_symlink(m_runtime / "elsewhere", Folder());
    EXPECT_EQ(HandOffChannel::Folder(), "");
    HandOffListener listener([](uint32_t, const std::string&) {});
    EXPECT_FALSE(listener.Listen());
}

TEST_F(HandOff, ListenerRefusesWhatIsNotItsOwn)
{
    std::vector<uint32_t> got;
    HandOffListener mine([&](uint32_t n, const std::string&) { got.push_back(n); });
    ASSERT_TRUE(mine.Listen());
    // The second argument is the user whose frames are accepted, here one who is not running the
    // test. Adding 100 would make any number this listener delivered stand out in got.
    HandOffListener strangerOnly([&](uint32_t n, const std::string&) { got.push_back(100 + n); }, getuid() + 1);
    ASSERT_TRUE(strangerOnly.Listen("quilma-stranger.sock"));

    auto file = [&](uint32_t n) { return Folder() / ("vxl~" + std::to_string(n) + "~.tmp"); };
    close(open(file(1).c_str(), O_CREAT | O_WRONLY, 0600));
    fs::create_symlink(file(1), file(2));                      // a linked file
    close(open(file(3).c_str(), O_CREAT | O_WRONLY, 0600));
    // Giving a file away needs root's rights; without them the test stops here.
    ASSERT_EQ(chown(file(3).c_str(), 65534, 65534), 0);        // a file of another user
    close(open(file(4).c_str(), O_CREAT | O_WRONLY, 0600));
    const fs::path elsewhere = m_runtime / "elsewhere.txt";
    close(open(elsewhere.c_str(), O_CREAT | O_WRONLY, 0600));
    fs::create_hard_link(elsewhere, file(5));                  // a second name of a file elsewhere

    constexpr uint32_t tag = HandOffChannel::COMMAND_TAG, high = HandOffChannel::LPARAM_TAG << 16;
    struct Row {
        uint32_t message, number, wParam;
        int accepted;
    };
    // Number 1 is a plain file of this user, so the rows that refuse it turn on the message or a
    // tag. Numbers 2, 3 and 5 are the linked, foreign and twice-named files, and 9 does not exist.
    // In the command rows both the high half of the number and wParam must carry their tags.
    const Row rows[] = {{0x8017, 1, 0, 1},          {0x8018, 1, 0, 0},          {0x8017, 2, 0, 0},
                        {0x8017, 3, 0, 0},          {0x8017, 9, 0, 0},          {0x8017, 5, 0, 0},
                        {0x0111, high | 1, tag, 1}, {0x0111, 0x12340000u | 1, tag, 0},
                        {0x0111, high | 1, tag + 1, 0}};
    for (const Row& r : rows) {
        SendTo(mine.GetSocketPath(), r.message, r.number, r.wParam);
        EXPECT_EQ(mine.Poll(1000), r.accepted) << r.message << " " << r.number;
    }
    // Frames from this process's user are refused by a listener of another user.
    SendTo(strangerOnly.GetSocketPath(), 0x8017, 4);
    // File 4 would pass the file checks, so the refusal comes from the sender's user.
    EXPECT_EQ(strangerOnly.Poll(1000), 0);
    EXPECT_EQ(got, (std::vector<uint32_t>{1, 1})) << "the command variant's number is its low 16 bits";
}

TEST_F(HandOff, NothingListeningReachesNobody)
{
    // Creates the folder, so that Broadcast looks through an existing one without sockets.
    ASSERT_FALSE(HandOffChannel::Folder().empty());
    EXPECT_EQ(HandOffChannel::Broadcast(HandOffChannel::MSG_EXPORT, 0, 1), 0);
}

TEST_F(HandOff, EachDisplayHasItsOwnFolder)
{
    struct Row {
        const char* wayland;
        const char* display;
        const char* key;
    };
    // The screen after the dot is dropped, so ":0.1" and ":0" share a folder, and "unix:0" counts
    // as local. Slashes become underscores, which keeps "host/../x" a single path component. A
    // Wayland name wins over DISPLAY, and a full socket path is cut to its last part.
    const Row rows[] = {{nullptr, ":0", "x11-0"},
                        {nullptr, ":0.1", "x11-0"},
                        {nullptr, "unix:0", "x11-0"},
                        {nullptr, ":81", "x11-81"},
                        {nullptr, "localhost:10.0", "x11-localhost-10"},
                        {nullptr, "host/../x:1", "x11-host_.._x-1"},
                        {"wayland-1", ":0", "wl-wayland-1"},
                        {"/run/user/0/wayland-2", nullptr, "wl-wayland-2"},
                        {nullptr, nullptr, "nodisplay"},
                        {"", "", "nodisplay"}};
    for (const Row& r : rows) {
        SetDisplay("WAYLAND_DISPLAY", r.wayland);
        SetDisplay("DISPLAY", r.display);
        EXPECT_EQ(HandOffChannel::DisplayKey(), r.key) << (r.display ? r.display : "-");
        EXPECT_EQ(HandOffChannel::Folder(), (m_runtime / "Morvent" / r.key).string());
    }
}

TEST_F(HandOff, AnExportOfAnotherDisplayReachesNoListenerOfThisOne)
{
    // Unset because a Wayland name would take precedence and both displays would then share one
    // key.
    SetDisplay("WAYLAND_DISPLAY", nullptr);
    SetDisplay("DISPLAY", ":1");
    std::vector<std::string> got;
    HandOffListener first([&](uint32_t, const std::string& path) { got.push_back(path); });
    ASSERT_TRUE(first.Listen());

    // The same user's analyser on the second display, its export made and sent there.
    SetDisplay("DISPLAY", ":2");
    std::string path;
    uint32_t number = 0;
    const int fd = HandOffChannel::CreateExportFile(&path, &number);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(fs::path(path).parent_path(), m_runtime / "Morvent" / "x11-2");
    EXPECT_EQ(HandOffChannel::Broadcast(HandOffChannel::MSG_EXPORT, 0, number), 0);
    // Even a frame sent to the first display's socket names a file in that
    // display's folder, where the second display's export is not.
    SendTo(first.GetSocketPath(), HandOffChannel::MSG_EXPORT, number);
    // DISPLAY still says ":2" here, and the file exists in that display's folder. The refusal
    // shows that the listener keeps to the folder it started with.
    EXPECT_EQ(first.Poll(1000), 0);

    // Spelled with a screen number on purpose: ":1.0" gives the same key as ":1", so this export
    // reaches the first listener.
    SetDisplay("DISPLAY", ":1.0");
    const int own = HandOffChannel::CreateExportFile(&path, &number);
    ASSERT_GE(own, 0);
    close(own);
    EXPECT_EQ(HandOffChannel::Broadcast(HandOffChannel::MSG_EXPORT, 0, number), 1);
    EXPECT_EQ(first.Poll(1000), 1);
    EXPECT_EQ(got, std::vector<std::string>{path});
}

TEST_F(HandOff, SocketsNobodyAnswersAreRemovedWhenTheNextListenerStarts)
{
    HandOffListener live([](uint32_t, const std::string&) {});
    ASSERT_TRUE(live.Listen("quilma-1.sock"));
    // Left by processes that ended: one bound and closed, one whose listener went away unlinked.
    for (const char* name : {"quilma-2.sock", "quilma-3.sock"}) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, (Folder() / name).c_str(), sizeof(address.sun_path) - 1);
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // One socket was merely bound, the other had also been listening. Neither close removes
        // the file, and a connection to either is refused.
        if (std::string(name) == "quilma-3.sock")
            ASSERT_EQ(listen(fd, 1), 0);
        close(fd);
    }
    close(open((Folder() / "quilma-4.sock").c_str(), O_CREAT | O_WRONLY, 0600));   // not a socket: not ours to remove

    HandOffListener next([](uint32_t, const std::string&) {});
    ASSERT_TRUE(next.Listen());
    EXPECT_TRUE(fs::exists(Folder() / "quilma-1.sock"));
    EXPECT_FALSE(fs::exists(Folder() / "quilma-2.sock"));
    EXPECT_FALSE(fs::exists(Folder() / "quilma-3.sock"));
    EXPECT_TRUE(fs::exists(Folder() / "quilma-4.sock"));
    EXPECT_TRUE(fs::exists(next.GetSocketPath()));
    // The live listener was only asked whether it answers: it still receives.
    MakeExportFile(1);
    // The two reached are live and next.
    EXPECT_EQ(HandOffChannel::Broadcast(HandOffChannel::MSG_EXPORT, 0, 1), 2);
    EXPECT_EQ(live.Poll(1000), 1);
}

TEST_F(HandOff, ASlowClientIsReadAsItsBytesComeWithoutWaiting)
{
    std::vector<uint32_t> got;
    HandOffListener listener([&](uint32_t n, const std::string&) { got.push_back(n); });
    ASSERT_TRUE(listener.Listen());
    MakeExportFile(7);
    unsigned char frame[HandOffChannel::FRAME_SIZE];
    HandOffChannel::EncodeFrame(HandOffChannel::MSG_EXPORT, 0, 7, frame);
    const int client = Connect(listener.GetSocketPath());
    // Each byte on its own: every Serve returns with what has come, the frame
    // is handed once it is whole.
    for (size_t i = 0; i < sizeof frame; ++i) {
        // Served before the byte is written, so the first round already counts a connection that
        // has sent nothing.
        listener.Serve();
        EXPECT_EQ(listener.GetPendingCount(), 1u) << i;
        EXPECT_FALSE(listener.HasQueued()) << i;
        ASSERT_EQ(write(client, frame + i, 1), 1);
    }
    listener.Serve();
    EXPECT_EQ(listener.GetPendingCount(), 0u);
    // Serve reads and queues; the callback runs in Deliver, which returns how many frames were
    // accepted.
    EXPECT_EQ(listener.Deliver(), 1);
    EXPECT_EQ(got, std::vector<uint32_t>{7});
    close(client);

    // A client that stops in the middle is closed when its frame's time is up.
    const int stalled = Connect(listener.GetSocketPath());
    ASSERT_EQ(write(stalled, frame, 5), 5);
    // Waits well past the time allowed for a frame, so the five bytes are given up and the
    // connection is dropped.
    EXPECT_EQ(listener.Poll(HandOffChannel::STALE_MS * 3), 0);
    EXPECT_EQ(listener.GetPendingCount(), 0u);
    char byte = 0;
    EXPECT_EQ(read(stalled, &byte, 1), 0) << "the listener closed it";
    close(stalled);
}

TEST_F(HandOff, AFloodOfSilentConnectionsIsBoundedAndPassesAway)
{
    std::vector<uint32_t> got;
    HandOffListener listener([&](uint32_t n, const std::string&) { got.push_back(n); });
    ASSERT_TRUE(listener.Listen());
    // More silent clients than the listener keeps open; the rest wait in the backlog.
    std::vector<int> silent;
    for (int i = 0; i < 24; ++i) {
        silent.push_back(Connect(listener.GetSocketPath()));
        listener.Serve();
    }
    // Serve ran after every connection, so the count stops at the limit because the listener
    // accepts no more, not because it had no chance to.
    EXPECT_EQ(listener.GetPendingCount(), HandOffListener::MAX_PENDING);

    // The analyser's frame comes once the silent ones' time is up.
    MakeExportFile(3);
    // Sent from a second thread, so that this one can keep polling and free places while the
    // analyser waits its turn behind the silent clients.
    std::thread analyser([] { HandOffChannel::Broadcast(HandOffChannel::MSG_EXPORT, 0, 3); });
    for (int i = 0; i < 10 && got.empty(); ++i)
        listener.Poll(HandOffChannel::STALE_MS);
    analyser.join();
    // The silent clients stay open until the frame has been awaited, so places come free by the
    // listener's time limit and not by clients leaving.
    for (int fd : silent)
        close(fd);
    EXPECT_EQ(got, std::vector<uint32_t>{3});
}

} // namespace
