// Replacing a file as every save does: through the links a path ends in, to
// the file they name, in that file's own folder; the other names of a file
// with hard links keep its old bytes; a path the system refuses fails with
// the system's reason and leaves nothing behind. And the stamp that tells a
// save whether someone else changed the file since.

#include "framework/core/FileReplace.h"
#include "framework/core/PathUtil.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileReplaceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/qlm-replace-XXXXXX";
        ASSERT_NE(::mkdtemp(templ), nullptr);
        m_dir = templ;
        fs::create_directories(m_dir / "work");
        fs::create_directories(m_dir / "store");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static void Put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    static std::string Get(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every name in the two folders, links included.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const char* folder : {"work", "store"})
            for (const auto& entry : fs::directory_iterator(m_dir / folder))
                names.push_back(std::string(folder) + "/" + entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Replaces the file at the path by the bytes, as a save does.
    static BOOL Save(const fs::path& path, const std::string& bytes, CString& why, const char* suffix = ".~sav")
    {
        CFileReplacement replacement(path.c_str(), suffix);
        if (!replacement.Create(why))
            return FALSE;
        if (::write(replacement.GetHandle(), bytes.data(), bytes.size()) != ssize_t(bytes.size()))
            return FALSE;
        return replacement.Commit(why);
    }

    fs::path m_dir;
};

TEST_F(FileReplaceTest, ASaveWritesTheFileItsPathLeadsToAndLinksStayLinks)
{
    const fs::path file = m_dir / "work" / "p.prj";
    const fs::path real = m_dir / "store" / "real.prj";
    const fs::path other = m_dir / "store" / "other.prj";
    struct Row
    {
        const char* what;
        std::function<void()> make;
        fs::path written;                 // the file that holds the new bytes afterwards
        std::vector<std::string> names;   // what the folders hold afterwards
        std::vector<fs::path> links;      // still links
        std::string kept;                 // another name of the old file: it keeps the old bytes
    };
    const Row rows[] = {
        {"a plain file", [&] { Put(file, "old"); }, file, {"work/p.prj"}, {}, ""},
        {"a relative link to another folder",
         [&] {
             Put(real, "old");
             fs::create_symlink("../store/real.prj", file);
         },
         real, {"store/real.prj", "work/p.prj"}, {file}, ""},
        {"a link to a link",
         [&] {
             Put(real, "old");
             fs::create_symlink("real.prj", other);
             fs::create_symlink(other, file);
         },
         real, {"store/other.prj", "store/real.prj", "work/p.prj"}, {file, other}, ""},
        {"a link to a file not made yet", [&] { fs::create_symlink("../store/real.prj", file); }, real,
         {"store/real.prj", "work/p.prj"}, {file}, ""},
        // The safe save of a text editor that renames: the saved name gets a
        // new file, the other names of the old one keep its bytes.
        {"a file with another hard link",
         [&] {
             Put(file, "old");
             fs::create_hard_link(file, real);
         },
         file, {"store/real.prj", "work/p.prj"}, {}, "old"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(m_dir / "work");
        fs::remove_all(m_dir / "store");
        fs::create_directories(m_dir / "work");
        fs::create_directories(m_dir / "store");
        row.make();
        if (fs::exists(row.written)) ASSERT_EQ(::chmod(row.written.c_str(), 0640), 0);
        CString why;
        ASSERT_TRUE(Save(file, "new bytes", why)) << why.GetString();
        EXPECT_EQ(Get(row.written), "new bytes");
        EXPECT_EQ(Get(file), "new bytes");
        EXPECT_EQ(Names(), row.names) << "no temporary stays, and nothing else is made";
        for (const fs::path& link : row.links) EXPECT_TRUE(fs::is_symlink(link)) << link;
        if (!row.kept.empty()) EXPECT_EQ(Get(real), row.kept);
        struct stat st{};
        ASSERT_EQ(::stat(row.written.c_str(), &st), 0);
        if (std::string(row.what) != "a link to a file not made yet") EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
}

TEST_F(FileReplaceTest, APathTheSystemRefusesFailsWithItsReasonAndLeavesNothing)
{
    const fs::path file = m_dir / "work" / "p.prj";
    struct Row
    {
        const char* what;
        std::function<fs::path()> make; // the path saved
        std::string why;                // "%s" stands for the path
        int error;
    };
    const Row rows[] = {
        {"a name too long",
         [&] { return m_dir / "work" / std::string(252, 'n').append(".prj"); },
         "%s contains an invalid path. (File name too long)", ENAMETOOLONG},
        {"links in a loop",
         [&] {
             fs::create_symlink("q.prj", file);
             fs::create_symlink("p.prj", m_dir / "work" / "q.prj");
             return file;
         },
         "%s contains an invalid path. (Too many levels of symbolic links)", ELOOP},
        {"a missing folder", [&] { return m_dir / "work" / "gone" / "p.prj"; },
         "%s was not found. (No such file or directory)", ENOENT},
        {"a read-only file",
         [&] {
             Put(file, "old");
             ::chmod(file.c_str(), 0444);
             return file;
         },
         "%s is read-only.", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        fs::remove_all(m_dir / "work");
        fs::create_directories(m_dir / "work");
        const fs::path path = row.make();
        const std::vector<std::string> before = Names();
        CFileReplacement replacement(path.c_str(), ".~sav");
        CString why;
        EXPECT_FALSE(replacement.Create(why));
        // A long path is named by its start and its end.
        std::string expected = row.why;
        expected.replace(expected.find("%s"), 2, AfxShortenPathForMessage(path.c_str()).GetString());
        EXPECT_EQ(std::string(why.GetString()), expected);
        EXPECT_EQ(replacement.GetError(), row.error);
        EXPECT_EQ(Names(), before);
    }
}

TEST_F(FileReplaceTest, AFailedWriteKeepsTheOldFileAndRemovesItsTemporary)
{
    const fs::path real = m_dir / "store" / "real.prj";
    const fs::path file = m_dir / "work" / "p.prj";
    Put(real, "old");
    fs::create_symlink(real, file);
    {
        CFileReplacement replacement(file.c_str(), ".~sav");
        CString why;
        ASSERT_TRUE(replacement.Create(why));
        EXPECT_EQ(std::string(replacement.GetTemporary().GetString()), real.string() + ".~sav");
        ASSERT_EQ(::write(replacement.GetHandle(), "half", 4), 4);
        // Not committed: as a failed save ends.
    }
    EXPECT_EQ(Get(real), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"store/real.prj", "work/p.prj"}));
    // A temporary a killed save left under the name is in the way of nothing.
    Put(m_dir / "store" / "real.prj.~sav", "left by a killed save");
    CString why;
    ASSERT_TRUE(Save(file, "new", why)) << why.GetString();
    EXPECT_EQ(Get(real), "new");
    EXPECT_EQ(Names(), (std::vector<std::string>{"store/real.prj", "work/p.prj"}));
}

TEST_F(FileReplaceTest, AStampTellsAChangeByAnotherProgramFromNone)
{
    const fs::path file = m_dir / "work" / "p.prj";
    struct Row
    {
        const char* what;
        std::function<void()> change;
        bool changed;
    };
    const Row rows[] = {
        {"nothing done", [] {}, false},
        {"read again", [&] { Get(file); }, false},
        {"another save (a new file renamed over it)",
         [&] {
             CString why;
             ASSERT_TRUE(Save(file, "saved elsewhere", why));
         },
         true},
        {"written in place, same size", [&] { std::fstream(file, std::ios::in | std::ios::out) << "OLD"; }, true},
        {"appended to", [&] { std::ofstream(file, std::ios::app) << "more"; }, true},
        {"removed: nothing to lose", [&] { fs::remove(file); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Put(file, "old");
        const CFileStamp known = AfxGetFileStamp(file.c_str());
        ASSERT_TRUE(known.exists);
        // File times move in steps of the system's clock tick: the change comes a tick later.
        ::usleep(20000);
        row.change();
        EXPECT_EQ(AfxChangedOnDisk(file.c_str(), known) != FALSE, row.changed);
    }
    // A window that knows no file (never read, never saved) has nothing to compare.
    EXPECT_FALSE(AfxChangedOnDisk(file.c_str(), CFileStamp()));
}

} // namespace
