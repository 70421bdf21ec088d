// The texts every generated file shares.

#include "quilma/codegen/CodeFileWriter.h"
#include "quilma/codegen/CodeGenConventions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

// Pins down the texts that generated files are built from and the writer that puts them on disk.
// The text tests compare results with exact literals, so a change of one blank or line end shows
// up here. The banner test fixes the clock while it runs, because a header carries the date and
// time. The writer test works in a real temporary folder and forces a failure to see what is left
// behind.
TEST(CodeGenConventions, IndentText)
{
    struct Row
    {
        const char* text;
        int tabs;
        const char* expected;
    } const rows[] = {
        {"a\r\nb  \r\n", 1, "a\n\tb\n"},
        {"", 3, ""},
        {"caf\xC3\xA9", 0, "caf\xC3\xA9\n"},      // a trailing UTF-8 letter stays
        {"x\n\n", 2, "x\n"},                      // trailing line ends and tabs go
        {"one\ntwo\nthree", 2, "one\n\t\ttwo\n\t\tthree\n"},
        {"\t\x01 \n", 1, "\n"},                   // only blanks: one line feed
        {"\nImplementation of f operation", 0, "\nImplementation of f operation\n"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IndentText(row.text, row.tabs).str(), row.expected) << row.text;
}

TEST(CodeGenConventions, LengthsKindsAndWords)
{
    EXPECT_EQ(GetCrLfLength("ab\ncd"), 5);
    EXPECT_EQ(GetCrLfLength(""), 0);
    EXPECT_EQ(GetCodeFileKind("Shapes.h"), 1);
    EXPECT_EQ(GetCodeFileKind("Point.cpp"), 2);
    EXPECT_STREQ(GetAccessText(0), "public");
    EXPECT_STREQ(GetAccessText(1), "protected");
    EXPECT_STREQ(GetAccessText(2), "private");
    EXPECT_EQ(MakeCollectionTypeText(0, "Item*").str(), "");
    EXPECT_EQ(MakeCollectionTypeText(1, "Item*").str(), "Set<Item*>");
    EXPECT_EQ(MakeCollectionTypeText(2, "Item").str(), "Bag<Item>");
    EXPECT_EQ(MakeCollectionTypeText(3, "Item").str(), "Sequence<Item>");
    // A blank goes between star and slash, so the text cannot end a block comment early; a pair
    // already split stays as it is.
    EXPECT_EQ(CommentSafe("a */ b*/").str(), "a * / b* /");
    EXPECT_EQ(CommentSafe("a * / b").str(), "a * / b");
}

TEST(CodeGenConventions, BannersAndFooters)
{
    // The pin holds for later calls too, hence the unpin at the end. The seconds do not show in
    // the header.
    PinCodeGenTime(CTime(2026, 1, 5, 9, 7, 0));
    EXPECT_EQ(MakeFileHeader("Shapes.h").str(),
              "\n//Code generated for Shapes.h file\n//Creation date: Monday, January 05, 2026\n"
              "//Creation time: 09:07\n\n#ifndef\t__Shapes_H__\n#define\t__Shapes_H__\n\n");
    EXPECT_EQ(MakeFileHeader("Point.cpp").str(),
              "\n//Code generated for Point.cpp file\n//Creation date: Monday, January 05, 2026\n"
              "//Creation time: 09:07\n\n");
    EXPECT_EQ(MakeFileFooter("Shapes.h").str(), "\n#endif\n");
    EXPECT_EQ(MakeFileFooter("Point.cpp").str(), "\n");
    UnpinCodeGenTime();
}

TEST(CodeFileWriter, WritesWholeAndKeepsOldBytesOnFailure)
{
    char pattern[] = "/tmp/qlm_writer_XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so pattern must be a writable array.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string path = dir + "/sub/A.h";
    auto read = [&] {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    ASSERT_TRUE(CodeFileWriter::Write(path, "old"));
    EXPECT_EQ(read(), "old");
    // The hook stays set until it is replaced. It must be off before the last write, whose path
    // also contains "A.h" and would otherwise fail because of the hook, not the blocked folder.
    CodeFileWriter::SetFailureHook([](const std::string& p) { return p.find("A.h") != std::string::npos; });
    EXPECT_FALSE(CodeFileWriter::Write(path, "new bytes"));
    CodeFileWriter::SetFailureHook(nullptr);
    EXPECT_EQ(read(), "old");
    int count = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir + "/sub"))
    {
        (void)entry;
        ++count;
    }
    EXPECT_EQ(count, 1) << "no temporary file is left";
    // A path whose folder cannot be made (a file stands in the way) fails cleanly.
    EXPECT_FALSE(CodeFileWriter::Write(path + "/x.h", "x"));
    std::filesystem::remove_all(dir);
}
