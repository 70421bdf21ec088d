// The code-generation options kept beside a project: written and read back,
// and every file that is not a whole file of options read as the defaults
// with a reason.

#include "quilma/codegen/CodeGenOptionsFile.h"

#include "quilma/codegen/CodeFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Gives each test an empty folder and the path of the one options file in it, so a test can go
// through CodeGenOptionsFile or put raw bytes in the file's place with WriteFile.
class CodeGenOptionsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps two test processes running at once out of each other's folder; the
        // removal below clears what an interrupted run may have left.
        folder = fs::temp_directory_path() / ("quilma-codegen-options-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    CString Folder() const { return folder.string().c_str(); }
    fs::path File() const { return folder / CodeGenOptionsFile::kFileName; }
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before Read opens it.
    void WriteFile(const std::string& bytes) const { std::ofstream(File(), std::ios::binary) << bytes; }

    fs::path folder;
};

TEST_F(CodeGenOptionsFileTest, EveryChoiceIsReadBackAsWritten)
{
    // 3 x 2 x 2 = 12 combinations go through the same file, so all but the first also replace an
    // existing one.
    for (int invariant = 0; invariant <= 2; ++invariant)
        for (int mfc = 0; mfc <= 1; ++mfc)
            for (int version = 0; version <= 1; ++version)
            {
                const CodeGenOptions written{invariant, mfc, version};
                CString why;
                ASSERT_TRUE(CodeGenOptionsFile::Write(Folder(), written, why)) << why.GetString();
                // 9 lies outside the written ranges, so a field that Read leaves untouched shows
                // up in the comparison.
                CodeGenOptions read{9, 9, 9};
                EXPECT_EQ(CodeGenOptionsFile::Read(Folder(), read, why), CodeGenOptionsFile::Outcome::Read);
                EXPECT_EQ(read, written);
                EXPECT_TRUE(why.IsEmpty());
            }
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(CodeGenOptionsFileTest, AFileThatIsNotWholeOptionsGivesTheDefaultsAndWhy)
{
    const std::string head = "Quilma code generation options 1\n";
    struct Row
    {
        const char* what;
        // Run only when the row's turn comes, after the previous row's file is gone.
        std::function<void()> make;
        CodeGenOptionsFile::Outcome outcome;
        std::string why;
    };
    const Row rows[] = {
        {"no file", [] {}, CodeGenOptionsFile::Outcome::None, ""},
        {"empty", [&] { WriteFile(""); }, CodeGenOptionsFile::Outcome::Unreadable,
         "it is not a file of code generation options"},
        {"another heading", [&] { WriteFile("Quilma code generation options 2\ninvariant 2\nmfc 1\nversion 1\n"); },
         CodeGenOptionsFile::Outcome::Unreadable, "it is not a file of code generation options"},
        {"a value out of range", [&] { WriteFile(head + "invariant 3\nmfc 1\nversion 1\n"); },
         CodeGenOptionsFile::Outcome::Unreadable, "line 2 is not understood"},
        {"a word for a value", [&] { WriteFile(head + "invariant 2\nmfc yes\nversion 1\n"); },
         CodeGenOptionsFile::Outcome::Unreadable, "line 3 is not understood"},
        {"an option missing", [&] { WriteFile(head + "invariant 2\nmfc 1\n"); },
         CodeGenOptionsFile::Outcome::Unreadable, "it lacks some of the options"},
        {"a folder", [&] { fs::create_directory(File()); }, CodeGenOptionsFile::Outcome::Unreadable,
         "it is a folder, not a file"},
        {"a huge file", [&] { WriteFile(head + std::string(10000, '\n')); }, CodeGenOptionsFile::Outcome::Unreadable,
         "it is not a file of code generation options"},
        // Line ends of another system and blank lines are read.
        {"CR LF line ends", [&] { WriteFile("Quilma code generation options 1\r\ninvariant 2\r\n\r\nmfc 1\r\nversion 1\r\n"); },
         CodeGenOptionsFile::Outcome::Read, ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // One row puts a folder in the file's place, which remove_all deletes as readily as a
        // file.
        fs::remove_all(File());
        row.make();
        CodeGenOptions read{9, 9, 9};
        CString why;
        EXPECT_EQ(CodeGenOptionsFile::Read(Folder(), read, why), row.outcome);
        EXPECT_EQ(why.str(), row.why);
        // For None and Unreadable alike the 9s must be replaced by the defaults; the one row that
        // is read holds 2, 1, 1.
        EXPECT_EQ(read, (row.outcome == CodeGenOptionsFile::Outcome::Read ? CodeGenOptions{2, 1, 1} : CodeGenOptions()));
    }
}

TEST_F(CodeGenOptionsFileTest, AWriteThatFailsSaysWhyAndLeavesTheFileAsItWas)
{
    CString why;
    ASSERT_TRUE(CodeGenOptionsFile::Write(Folder(), CodeGenOptions{2, 1, 1}, why));
    // The disk fills while the new options are written.
    CodeFileWriter::SetFailureHook([](const std::string&) { return true; });
    // The hook answers true for whatever it is asked, which makes this write fail.
    EXPECT_FALSE(CodeGenOptionsFile::Write(Folder(), CodeGenOptions{}, why));
    // The hook is static state that outlives the test, so it is cleared before anything else is
    // checked.
    CodeFileWriter::SetFailureHook(nullptr);
    EXPECT_FALSE(why.IsEmpty());
    CodeGenOptions read;
    EXPECT_EQ(CodeGenOptionsFile::Read(Folder(), read, why), CodeGenOptionsFile::Outcome::Read);
    // The first options survive, so a failed write neither truncates nor replaces the old file.
    EXPECT_EQ(read, (CodeGenOptions{2, 1, 1}));
}

} // namespace
