/*
 * Pins down the rules for taking paths apart, joining, comparing and shortening them as plain
 * text, mostly through tables of inputs and wanted results. Only "/" separates; a backslash
 * becomes one solely through the normalising function, which callers apply once where a foreign
 * path enters. The other functions expect text that has already passed that point, and the last
 * test shows what they do with backslashes that are left in.
 */
#include "framework/core/PathUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PathUtil, NormaliseWhereAPathEnters)
{
    struct Case
    {
        const char* in;
        const char* want;
    };
    // A trailing slash is dropped unless that would leave nothing of a root: "//" and a lone
    // backslash both end as "/". A drive prefix stays as ordinary text.
    const Case cases[] = {
        {"C:\\Projects\\Demo\\", "C:/Projects/Demo"},
        {"dir\\sub\\file.prj", "dir/sub/file.prj"},
        {"/home/u/", "/home/u"},
        {"/", "/"},
        {"//", "/"},
        {"\\", "/"},
        {"", ""},
        {"name", "name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfxNormalizePath(c.in), c.want) << c.in;
    // A null pointer is treated like an empty path.
    EXPECT_EQ(AfxNormalizePath(nullptr), "");
}

TEST(PathUtil, AbsoluteJoinAndCompare)
{
    EXPECT_TRUE(AfxIsAbsolutePath("/tmp"));
    EXPECT_FALSE(AfxIsAbsolutePath("\\tmp")) << "a name that starts with a backslash";
    EXPECT_FALSE(AfxIsAbsolutePath("C:\\tmp")) << "a drive prefix is not a path here";
    EXPECT_FALSE(AfxIsAbsolutePath("tmp"));
    EXPECT_FALSE(AfxIsAbsolutePath(""));

    EXPECT_EQ(AfxPathJoin("/proj", "CodeGen"), "/proj/CodeGen");
    // Exactly one slash ends up between the parts, whether or not the folder brings its own; an
    // empty part adds none.
    EXPECT_EQ(AfxPathJoin("/proj/", "a/b.h"), "/proj/a/b.h");
    EXPECT_EQ(AfxPathJoin("/", "x"), "/x");
    EXPECT_EQ(AfxPathJoin("", "x"), "x");
    EXPECT_EQ(AfxPathJoin("/proj", ""), "/proj");
    EXPECT_EQ(AfxPathJoin("/proj", "/etc/x"), "/etc/x") << "an absolute name stands for itself";

    EXPECT_TRUE(AfxComparePath("/a/B.prj", "/a/B.prj"));
    EXPECT_TRUE(AfxComparePath(AfxNormalizePath("\\a\\B.prj"), "/a/B.prj")) << "once normalised where it entered";
    // A trailing slash does not make two paths different, but letter case does.
    EXPECT_TRUE(AfxComparePath("/a/dir/", "/a/dir"));
    EXPECT_FALSE(AfxComparePath("/a/b.prj", "/a/B.prj")) << "names are case-sensitive";
}

TEST(PathUtil, PartsOfAPath)
{
    struct Case
    {
        const char* path;
        const char* folder;
        const char* name;
        const char* title;
        const char* ext;
    };
    // The extension starts at the last dot, so "x.tar.gz" has the title "x.tar". A leading dot
    // belongs to the name, and a dot at the very end is an extension by itself. With a trailing
    // slash the last folder is the name; the root has a folder but no name.
    const Case cases[] = {
        {"/a/b/Model.prj", "/a/b", "Model.prj", "Model", ".prj"},
        {"C:/lib/MFC.prj", "C:/lib", "MFC.prj", "MFC", ".prj"},
        {"/x.tar.gz", "/", "x.tar.gz", "x.tar", ".gz"},
        {"noext", "", "noext", "noext", ""},
        {"/d/.hidden", "/d", ".hidden", ".hidden", ""},
        {"/d/name.", "/d", "name.", "name", "."},
        {"/d/sub/", "/d", "sub", "sub", ""},
        {"/", "/", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(AfxGetFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(AfxGetFileName(c.path), c.name) << c.path;
        EXPECT_EQ(AfxGetFileTitle(c.path), c.title) << c.path;
        EXPECT_EQ(AfxGetFileExt(c.path), c.ext) << c.path;
    }
}

TEST(PathUtil, BufferFormsAskForTheSizeTheyNeed)
{
    char buffer[8];
    // Zero means that the text was copied.
    EXPECT_EQ(AfxGetFileTitle("/p/Demo.prj", buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "Demo");
    // "Demo.prj" needs 8 characters and a terminator, one more than the buffer holds, so the call
    // returns 9 and leaves the buffer alone. "Demo.pr" needs exactly 8 and fits.
    EXPECT_EQ(AfxGetFileName("/p/Demo.prj", buffer, sizeof buffer), 9u);
    EXPECT_STREQ(buffer, "Demo") << "nothing copied when it does not fit";
    EXPECT_EQ(AfxGetFileName("/p/Demo.pr", buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "Demo.pr");
}

TEST(PathUtil, AFolderListKeepsItsFoldersInOrderWithoutEmptyEntries)
{
    struct Case
    {
        const char* list;
        std::vector<std::string> folders;
    };
    // Empty pieces between, before or after the semicolons vanish, while a space inside a folder
    // name is kept.
    const Case cases[] = {
        {"", {}},
        {";;", {}},
        {"/a", {"/a"}},
        {"/a;", {"/a"}},
        {";/a;;/b c;", {"/a", "/b c"}},
        {"/", {"/"}},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> folders;
        for (const CString& folder : AfxSplitFolderList(c.list))
            folders.push_back(folder.GetString());
        EXPECT_EQ(folders, c.folders) << c.list;
    }
}

// A "\" is a character of a folder's or a file's name on this system, never
// a separator: a project saved into the folder "bk\dir" lands there, not in
// "bk/dir". Only AfxNormalizePath, called where a Windows-made text enters,
// turns it into "/".
TEST(PathUtil, ABackslashIsACharacterOfAName)
{
    struct Join
    {
        const char* folder;
        const char* name;
        const char* want;
    };
    // A folder ending in a backslash does not end in a separator, so the slash is still added:
    // "/u/bk\" and "\x" give "/u/bk\/\x". A name starting with a backslash is not absolute and is
    // joined like any other.
    const Join joins[] = {
        {"/u/bk\\dir", "bk1", "/u/bk\\dir/bk1"},
        {"/u/bk\\dir/", "bk1.prj", "/u/bk\\dir/bk1.prj"},
        {"/u", "a\\b", "/u/a\\b"},
        {"/u", "a\\b\\", "/u/a\\b\\"},
        {"/u/bk\\", "\\x", "/u/bk\\/\\x"},
        {"", "\\x", "\\x"},
        {"\\", "x", "\\/x"},
    };
    for (const Join& c : joins)
        EXPECT_EQ(AfxPathJoin(c.folder, c.name), c.want) << c.folder << " + " << c.name;

    struct Parts
    {
        const char* path;
        const char* folder;
        const char* name;
        const char* title;
    };
    // Without a "/" the whole text is the name and the folder is empty, as the Windows path shows.
    // In "a.b\c" the last dot is still the one after "a", so the extension runs across the
    // backslash and the title is "a".
    const Parts parts[] = {
        {"/u/bk\\dir/bk1/bk1.prj", "/u/bk\\dir/bk1", "bk1.prj", "bk1"},
        {"/u/bk\\dir", "/u", "bk\\dir", "bk\\dir"},
        {"/u/a\\b.prj", "/u", "a\\b.prj", "a\\b"},
        {"/u/a.b\\c", "/u", "a.b\\c", "a"},
        {"C:\\lib\\MFC.prj", "", "C:\\lib\\MFC.prj", "C:\\lib\\MFC"},
        {"\\", "", "\\", "\\"},
    };
    for (const Parts& c : parts)
    {
        EXPECT_EQ(AfxGetFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(AfxGetFileName(c.path), c.name) << c.path;
        EXPECT_EQ(AfxGetFileTitle(c.path), c.title) << c.path;
    }

    EXPECT_TRUE(AfxComparePath("/u/bk\\dir/", "/u/bk\\dir"));
    // One is a single name containing a backslash, the other a folder with an entry in it.
    EXPECT_FALSE(AfxComparePath("/u/bk\\dir", "/u/bk/dir"));
    EXPECT_FALSE(AfxIsAbsolutePath("\\u\\bk"));

    // Shortened for a message, the name keeps its backslashes where they are.
    const CString longPath = CString("/") + CString(std::string(70, 'a').c_str()) + "/bk\\dir/" +
                             CString(std::string(70, 'b').c_str()) + "\\end.prj";
    const CString shown = AfxShortenPathForMessage(longPath);
    EXPECT_EQ(shown.Right(11), "bbb\\end.prj");
    // "\end.prj" is 8 characters long, so the first backslash found must be the one in the file
    // name: the folder part with the other was cut out, and none was added.
    EXPECT_EQ(shown.str().find('\\'), shown.GetLength() - 8) << shown.GetString();
}
