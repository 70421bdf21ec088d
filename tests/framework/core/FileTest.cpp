/*
 * Exercises the binary, in-memory and text file classes and the folder search against real files,
 * devices, a pipe and a socket. The disk tests work in a temporary folder owned by the fixture:
 * one helper plants bytes with a plain stream, the class under test acts on them, and another
 * helper reads the result back, so the class is not checked only by itself. Failures are checked
 * by the cause carried in the exception, whether it is thrown or filled in by an open that returns
 * false. Files are closed, by a call or by the end of a block, before their contents are compared.
 */
#include "framework/core/CFile.h"

#include "tests/PipeWatchdog.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A fresh folder per test, removed afterwards.
class FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters with the name it chose, so this must be a writable
        // array and not a pointer to a literal.
        char templ[] = "/tmp/qlm-file-XXXXXX";
        ASSERT_NE(::mkdtemp(templ), nullptr);
        m_dir = templ;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    CString Path(const char* name) const { return CString((m_dir / name).string()); }
    void Put(const char* name, const std::string& bytes) const
    {
        // The temporary stream is flushed and closed at the end of this statement, so the bytes
        // are on disk before the code under test opens the file.
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
    }
    std::string Get(const char* name) const
    {
        std::ifstream in(m_dir / name, std::ios::binary);
        // A file that cannot be opened also yields an empty string, so comparing the result with
        // "" does not prove that the file exists.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path m_dir;
};

// Runs fn and turns a thrown CFileException into its cause, so that a test can compare it in one
// line. The result is -1 when fn returns normally; an exception of another type passes through and
// fails the test.
template <class F>
int FileCause(F fn)
{
    try {
        fn();
    } catch (const CFileException& e) {
        return e.m_cause;
    }
    return -1;
}

} // namespace

// ---- CFile ---------------------------------------------------------------------

TEST_F(FileTest, WriteSeekReadAndNames)
{
    CFile file;
    ASSERT_TRUE(file.Open(Path("Model.prj"), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    EXPECT_EQ(file.GetFilePath(), Path("Model.prj"));
    EXPECT_EQ(file.GetFileName(), "Model.prj");
    EXPECT_EQ(file.GetFileTitle(), "Model");

    file.Write("hello world", 11);
    EXPECT_EQ(file.GetPosition(), 11u);
    EXPECT_EQ(file.GetLength(), 11u);
    // Seek returns the new position counted from the start: 11 - 5 = 6, which leaves the five
    // bytes of "world".
    EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
    // Zero-filled because Read adds no terminator; the five bytes read below are then a valid C
    // string.
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u); // fewer at the end, no error
    EXPECT_STREQ(buffer, "world");
    EXPECT_EQ(file.Read(buffer, 4), 0u);
    file.SeekToBegin();
    EXPECT_EQ(file.Seek(2, CFile::current), 2u);
    EXPECT_EQ(file.SeekToEnd(), 11u);
    // Cuts the file after "hello". The position was 11, beyond the new end, so the length is what
    // gets checked here.
    file.SetLength(5);
    EXPECT_EQ(file.GetLength(), 5u);
    // A target before the start of the file is refused with an exception rather than clamped to 0.
    EXPECT_EQ(FileCause([&] { file.Seek(-1, CFile::begin); }), CFileException::badSeek);
    file.Close();
    EXPECT_EQ(Get("Model.prj"), "hello");
}

TEST_F(FileTest, OpenModesTruncateOrKeep)
{
    Put("a.txt", "0123456789");
    {
        // With modeNoTruncate the ten bytes survive and writing starts at offset 0, so "ab"
        // replaces only "01". The inner block destroys the file object before Get reads the
        // result.
        CFile file(Path("a.txt"), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        file.Write("ab", 2);
    }
    EXPECT_EQ(Get("a.txt"), "ab23456789");
    {
        // Nothing is written: opening with modeCreate alone already empties the file.
        CFile file(Path("a.txt"), CFile::modeCreate | CFile::modeWrite);
    }
    EXPECT_EQ(Get("a.txt"), "");
}

TEST_F(FileTest, OpenFailuresNameTheirCause)
{
    struct Case
    {
        CString path;
        UINT flags;
        int cause;
    };
    fs::create_directory(m_dir / "folder");
    // A missing parent folder gives the same cause as a missing file, while a folder that exists
    // is reported as accessDenied. An empty path is badPath and not fileNotFound.
    const Case cases[] = {
        {Path("missing.prj"), CFile::modeRead, CFileException::fileNotFound},
        {Path("no/such/folder.prj"), CFile::modeCreate | CFile::modeWrite, CFileException::fileNotFound},
        {Path("folder"), CFile::modeRead, CFileException::accessDenied},
        {CString(""), CFile::modeRead, CFileException::badPath},
    };
    for (const Case& c : cases) {
        CFile file;
        CFileException error;
        // Given an error object, Open reports by returning FALSE and filling it in; the handle
        // must stay at hFileNull so that the object still counts as closed.
        EXPECT_FALSE(file.Open(c.path, c.flags, &error)) << c.path.GetString();
        EXPECT_EQ(error.m_cause, c.cause) << c.path.GetString();
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    }
    // The constructor that opens throws the same exception.
    try {
        CFile file(Path("missing.prj"), CFile::modeRead);
        // Reached only if the constructor did not throw.
        FAIL();
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_lOsError, ENOENT);
        EXPECT_EQ(e.m_strFileName, Path("missing.prj"));
    }
}

// A pipe, a device or a socket opened for reading is refused at once, with a
// message that names it; writing to a device still works.
TEST_F(FileTest, OnlyRegularFilesAreOpenedForReading)
{
    // Opening a pipe for reading normally blocks until a writer appears. The watchdog keeps such a
    // wait from hanging the run, and Stop tells afterwards whether one happened.
    PipeWatchdog pipe(m_dir / "pipe.der");
    ASSERT_TRUE(pipe.Made());
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (m_dir / "socket.der").string();
    // sun_path is a small fixed array. The strict comparison leaves room for the terminator that
    // strcpy adds below.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    // bind is what creates the socket's entry in the folder; closing the descriptor later does not
    // remove it, TearDown does.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The link itself is neither a pipe nor a regular file by name, so the refusal has to depend
    // on what it leads to.
    fs::create_symlink(m_dir / "pipe.der", m_dir / "link.der");

    for (const CString& path : {Path("pipe.der"), CString("/dev/zero"), CString(socketPath.c_str()),
                                Path("link.der")}) {
        // The second set adds sharing and type bits, which must not change the decision made for
        // modeRead.
        for (UINT flags : {UINT(CFile::modeRead), UINT(CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)}) {
            CFile file;
            CFileException error;
            EXPECT_FALSE(file.Open(path, flags, &error)) << path.GetString();
            EXPECT_EQ(error.m_cause, CFileException::notRegularFile) << path.GetString();
            EXPECT_EQ(file.m_hFile, CFile::hFileNull);
            EXPECT_EQ(error.GetErrorMessage(),
                      error.m_strFileName + " is not a regular file (a pipe, a device or a socket): it is not read.");
        }
        // The text class opens through a stream, so its refusal is checked separately.
        CStdioFile text;
        EXPECT_FALSE(text.Open(path, CFile::modeRead | CFile::typeText)) << path.GetString();
    }
    // Must come after the loop, since it judges the opens made there. The descriptor closed next
    // only kept the socket alive.
    EXPECT_FALSE(pipe.Stop()) << "an open of the pipe waited for a writer";
    ::close(sock);

    CFile device;
    EXPECT_TRUE(device.Open("/dev/null", CFile::modeWrite));
    device.Write("x", 1);
}

TEST_F(FileTest, AFullDiskIsReported)
{
    // On Linux, opening this device succeeds and each write to it fails with ENOSPC, which gives a
    // full disk without filling one.
    CFile file("/dev/full", CFile::modeWrite);
    EXPECT_EQ(FileCause([&] { file.Write("x", 1); }), CFileException::diskFull);

    CStdioFile text("/dev/full", CFile::modeWrite | CFile::typeText);
    text.WriteString("buffered text\n"); // stays in the stream's buffer
    // The stream writes its buffer out only on closing, so this is the first moment the failure
    // can show. A caller that drops the exception from Close would take lost text for saved text.
    EXPECT_EQ(FileCause([&] { text.Close(); }), CFileException::diskFull);
}

TEST_F(FileTest, StatusRenameAndRemove)
{
    Put("old.prj", "12345");
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(Path("old.prj"), status));
    EXPECT_EQ(status.m_size, 5u);
    EXPECT_EQ(status.m_attribute & CFile::directory, 0);
    EXPECT_STREQ(status.m_szFullName, Path("old.prj").GetString());
    EXPECT_GT(status.m_mtime.GetTime(), 0);
    // The same status object is filled again, so the directory bit must be set by this call; the
    // check above saw it clear for a file.
    ASSERT_TRUE(CFile::GetStatus(CString(m_dir.string()), status));
    EXPECT_NE(status.m_attribute & CFile::directory, 0);
    EXPECT_FALSE(CFile::GetStatus(Path("none"), status));

    // Renaming replaces a file of the new name: saving renames over the old file.
    Put("new.prj", "old contents");
    CFile::Rename(Path("old.prj"), Path("new.prj"));
    EXPECT_EQ(Get("new.prj"), "12345");
    EXPECT_FALSE(fs::exists(m_dir / "old.prj"));
    // The source is gone after the first rename, so a second one fails with a cause instead of
    // passing silently.
    EXPECT_EQ(FileCause([&] { CFile::Rename(Path("old.prj"), Path("x")); }), CFileException::fileNotFound);

    CFile::Remove(Path("new.prj"));
    EXPECT_FALSE(fs::exists(m_dir / "new.prj"));
    EXPECT_EQ(FileCause([&] { CFile::Remove(Path("new.prj")); }), CFileException::fileNotFound);
}

// ---- CMemFile -------------------------------------------------------------------

TEST(MemFile, GrowsAndReadsBack)
{
    CMemFile file(16);
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += char('a' + i % 26);
    // One write of 100 bytes, far more than the 16 given to the constructor, so the buffer has to
    // grow within a single call.
    file.Write(text.data(), UINT(text.size()));
    EXPECT_EQ(file.GetLength(), 100u);
    file.SeekToBegin();
    std::vector<char> back(1000);
    EXPECT_EQ(file.Read(back.data(), 1000), 100u);
    EXPECT_EQ(std::string(back.data(), 100), text);

    // Writing past the end fills the gap with zeros.
    file.Seek(110, CFile::begin);
    // The contents end at 100 and the write lands at 110, so the length becomes 111 and offsets
    // 100 to 109 are the gap; 105 is sampled from it.
    file.Write("z", 1);
    EXPECT_EQ(file.GetLength(), 111u);
    EXPECT_EQ(file.GetBufferPtr()[105], 0);
    EXPECT_THROW(file.Seek(-1, CFile::begin), CFileException);

    // The position stood at 111, past the new end, and is pulled back to 3.
    file.SetLength(3);
    EXPECT_EQ(file.GetPosition(), 3u);
    // Detach hands the memory to the caller, who releases it with free, not delete. The file is
    // empty from then on.
    BYTE* p = file.Detach();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, "abc", 3), 0);
    std::free(p);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(MemFile, AFixedBufferDoesNotGrow)
{
    BYTE buffer[4] = {1, 2, 3, 4};
    // The file works directly on the caller's array and starts at offset 0, so the first write
    // replaces the 1 and the 2 in place. After four bytes there is no room left, and the fifth
    // throws.
    CMemFile file(buffer, sizeof buffer);
    EXPECT_EQ(file.GetLength(), 4u); // the buffer is the contents
    file.Write("xy", 2);
    EXPECT_EQ(buffer[0], 'x');
    file.Write("zw", 2);
    EXPECT_THROW(file.Write("!", 1), CMemoryException);
    // Detach returns the very array that was attached. It lives on the stack here and must not be
    // freed.
    EXPECT_EQ(file.Detach(), buffer);
}

TEST(MemFile, AWriteFarPastTheEndFailsAtOnce)
{
    CMemFile file(16);
    // Seeking this far is allowed; it is the write that must refuse.
    file.Seek(LONGLONG(1) << 60, CFile::begin);
    EXPECT_THROW(file.Write("x", 1), CMemoryException); // no allocation of that size, no endless growth loop
    // The largest signed 64-bit position: adding the three bytes leaves the signed range, so the
    // end of the write has to be checked without trusting that sum.
    file.Seek(LONGLONG(0x7FFFFFFFFFFFFFFF), CFile::begin);
    EXPECT_THROW(file.Write("xyz", 3), CMemoryException);
    // The failed writes leave the length as it was.
    EXPECT_EQ(file.GetLength(), 0u);
}

// ---- CStdioFile -----------------------------------------------------------------

TEST_F(FileTest, TextLinesKeepTheirBytes)
{
    {
        CStdioFile file(Path("gen.h"), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        file.WriteString("#ifndef\t__A_H__\n");
        file.WriteString("line two\n");
        file.WriteString("no end");
        // 16 bytes for the first line with its tab and line end, 9 for the second and 6 for the
        // last: 31.
        EXPECT_EQ(file.GetPosition(), 31u); // a "\n" is one byte
    }
    EXPECT_EQ(Get("gen.h"), "#ifndef\t__A_H__\nline two\nno end");
}

TEST_F(FileTest, ReadStringDropsTheCarriageReturnAndCountsRealBytes)
{
    Put("win.clw", "first\r\nsecond\n\r\nlast\r");
    CStdioFile file(Path("win.clw"), CFile::modeRead | CFile::shareDenyWrite | CFile::typeText);
    struct Line
    {
        const char* text;
        ULONGLONG positionAfter;
    };
    // The positions count the bytes consumed, including the dropped ones: "first" takes 7 with its
    // "\r\n", and the empty line takes 2, from 14 to 16. The final "\r" has no "\n" after it, so
    // it belongs to the text.
    const Line expected[] = {{"first", 7}, {"second", 14}, {"", 16}, {"last\r", 21}};
    CString line;
    for (const Line& e : expected) {
        ASSERT_TRUE(file.ReadString(line));
        EXPECT_EQ(line, e.text);
        EXPECT_EQ(file.GetPosition(), e.positionAfter);
    }
    // At the end the line is cleared as well, so a caller does not see the previous line again.
    EXPECT_FALSE(file.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());

    file.Seek(7, CFile::begin);
    char buffer[32];
    // The buffer form keeps the "\n" but still drops a "\r" before it, so the "\r\n" line comes
    // back as "\n".
    ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "second\n");
    ASSERT_NE(file.ReadString(buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "\n");
    // Asking for the length must not disturb reading: the position is still 16 afterwards.
    EXPECT_EQ(file.GetLength(), 21u);
    EXPECT_EQ(file.GetPosition(), 16u);
}

TEST_F(FileTest, AnEmptyTextFileHasNoLines)
{
    Put("empty.txt", "");
    CStdioFile file(Path("empty.txt"), CFile::modeRead);
    CString line("x");
    EXPECT_FALSE(file.ReadString(line));
    char buffer[4];
    EXPECT_EQ(file.ReadString(buffer, sizeof buffer), nullptr);
}

// ---- CFileFind ------------------------------------------------------------------

TEST_F(FileTest, FindFileMatchesWildcardsInNameOrder)
{
    for (const char* name : {"b.prj", "a.prj", "A.prj", "c.cpp", "ab.prj", "abc.prj.bak", ".hidden"})
        Put(name, "xyz");
    fs::create_directory(m_dir / "Sub.prj");

    struct Case
    {
        const char* mask;
        std::vector<std::string> names;
    };
    // Names are ordered by byte value: a dot comes before capitals and capitals before small
    // letters, so "a.prj" precedes "ab.prj". Case counts in matching too: "a*" does not find
    // "A.prj". A folder is listed like a file.
    const Case cases[] = {
        {"*.prj", {"A.prj", "Sub.prj", "a.prj", "ab.prj", "b.prj"}},
        {"?.prj", {"A.prj", "a.prj", "b.prj"}},
        {"a*", {"a.prj", "ab.prj", "abc.prj.bak"}},
        {"*.*", {".", "..", ".hidden", "A.prj", "Sub.prj", "a.prj", "ab.prj", "abc.prj.bak", "b.prj", "c.cpp"}},
        {"c.cpp", {"c.cpp"}},
        {"*.xyz", {}},
    };
    for (const Case& c : cases) {
        CFileFind finder;
        std::vector<std::string> names;
        BOOL bWorking = finder.FindFile(Path(c.mask));
        EXPECT_EQ(bool(bWorking), !c.names.empty()) << c.mask;
        while (bWorking) {
            // FindFile only says whether there is a first entry. FindNextFile makes the next entry
            // current and returns whether another follows, so the name is read after the call even
            // when it returned FALSE; testing the result first would lose the last entry.
            bWorking = finder.FindNextFile();
            names.push_back(finder.GetFileName().str());
        }
        EXPECT_EQ(names, c.names) << c.mask;
    }
}

TEST_F(FileTest, FindFileDescribesEachEntry)
{
    Put("model.prj", "12345");
    fs::create_directory(m_dir / "CodeGen");

    CFileFind finder;
    BOOL bWorking = finder.FindFile(Path("*"));
    int files = 0, folders = 0, dots = 0;
    while (bWorking) {
        bWorking = finder.FindNextFile();
        // "*" also yields "." and "..", which a caller that descends into folders has to skip.
        if (finder.IsDots()) {
            ++dots;
            continue;
        }
        EXPECT_EQ(finder.GetFilePath(), Path(finder.GetFileName()));
        if (finder.IsDirectory()) {
            ++folders;
            EXPECT_EQ(finder.GetFileName(), "CodeGen");
        } else {
            ++files;
            EXPECT_EQ(finder.GetFileTitle(), "model");
            EXPECT_EQ(finder.GetLength(), 5u);
            EXPECT_FALSE(finder.IsReadOnly());
        }
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(folders, 1);
    EXPECT_EQ(dots, 2);
    // Going on after the last entry is harmless and keeps returning FALSE.
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_FALSE(finder.FindFile(Path("missing/*")));
}

TEST(FileFind, WildcardMatcher)
{
    struct Case
    {
        const char* pattern;
        const char* name;
        bool match;
    };
    // A star may stand for nothing, and the pattern must cover the whole name: in "xaxxb" the
    // stars of "*a*b" take "x" and "xx", but the extra "c" of "xaxxbc" defeats it. The dot is
    // literal, so "*.*" does not match a name without one.
    const Case cases[] = {
        {"*", "", true},        {"*", "abc", true},      {"?", "", false},          {"a?c", "abc", true},
        {"a?c", "ac", false},   {"*.h", "x.h", true},    {"*.h", "x.hpp", false},   {"*a*b", "xaxxb", true},
        {"*a*b", "xaxxbc", false}, {"a**", "a", true},   {"ABC", "abc", false},     {"*.*", "noext", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bool(CFileFind::MatchWildcard(c.pattern, c.name)), c.match) << c.pattern << " " << c.name;
}
