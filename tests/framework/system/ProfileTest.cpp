/*
 * Checks that named settings and recent-file lists go through CAppProfile and CRecentFileList into
 * the registry-like store and come back with their types, also in another process. Each
 * ProfileTest test runs on a store folder made by the fixture. The restart test writes values,
 * starts this same program again through RunChild, and then reads the child's answer; the two
 * processes share only that folder. The child enters at ChildProcess.Run, where ChildMode selects
 * the work, either the profile checks or one side of the writer race started from the registry
 * tests. The display-name test is a plain TEST and needs no store.
 */
#include "StoreFixture.h"

#include "framework/core/Assert.h"
#include "framework/system/AppProfile.h"
#include "framework/system/RecentFileList.h"
#include "framework/system/WinReg.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{

using ProfileTest = StoreTest;

// Parent and child must both call this with the same program name, since the two names form the
// key path Software\Morvent\Quilma under which the sections lie.
void MakeProfile(CAppProfile& profile, const char* program = "Quilma")
{
    profile.SetProfileName(program);
    profile.SetRegistryKey("Morvent");
}

// Values a parent writes and a child reads back, and the other way round.
void WriteParentValues()
{
    CAppProfile profile;
    MakeProfile(profile);
    // The ASSERT macros need a function that returns void, and a failure leaves only this helper,
    // not the test that called it.
    ASSERT_TRUE(profile.WriteProfileString("General", "Last modified", "Tue Jul 17 11:35:34 2001"));
    ASSERT_TRUE(profile.WriteProfileInt("General", "Counter", 41));
    ASSERT_TRUE(profile.WriteProfileString("General", "Looks like a number", "123"));
    // The number is kept as 32 unsigned bits, so -5 is stored as 4294967291 and turns back into -5
    // when the reader casts it to int.
    ASSERT_TRUE(profile.WriteProfileInt("General", "Negative", -5));
    ASSERT_TRUE(profile.WriteProfileString("Directories", "Library files", "/opt/lib;/home/anna/lib;"));
    CRecentFileList recent(0, "Recent File List", "File%d", 4);
    recent.SetProfile(&profile);
    recent.Add("/home/anna/one.prj");
    // Added last, so it takes the front slot: File1 holds two.prj and File2 holds one.prj.
    recent.Add("/home/anna/two.prj");
    // The child builds a list object of its own and can get the paths only from the profile, so
    // the list has to be written before the child starts.
    recent.WriteList();
}

void CheckParentValuesAndAnswer()
{
    CAppProfile profile;
    MakeProfile(profile);
    // Numbers stay numbers and texts stay texts; each read as the other fails.
    EXPECT_EQ(profile.GetProfileString("General", "Last modified"), "Tue Jul 17 11:35:34 2001");
    // The defaults passed here differ from the stored values, so a failed read cannot pass for a
    // good one.
    EXPECT_EQ(profile.GetProfileInt("General", "Counter", 0), 41u);
    EXPECT_EQ(profile.GetProfileString("General", "Counter", "not a text"), "not a text");
    // The text "123" is not converted: the caller gets the default 7, just as it would for an
    // entry that does not exist.
    EXPECT_EQ(profile.GetProfileInt("General", "Looks like a number", 7), 7u);
    EXPECT_EQ(profile.GetProfileString("General", "Looks like a number"), "123");
    EXPECT_EQ(int(profile.GetProfileInt("General", "Negative", 0)), -5);
    EXPECT_EQ(profile.GetProfileString("Directories", "Library files"), "/opt/lib;/home/anna/lib;");
    CRecentFileList recent(0, "Recent File List", "File%d", 4);
    recent.SetProfile(&profile);
    recent.ReadList();
    EXPECT_EQ(recent[0], "/home/anna/two.prj");
    EXPECT_EQ(recent[1], "/home/anna/one.prj");
    // Only two of the four slots were written, so the third reads as an empty string.
    EXPECT_TRUE(recent[2].IsEmpty());

    HKEY section = nullptr;
    // Goes past the profile to the registry calls, to show where a section lies: Software,
    // company, program, section. ASSERT is used because the queries below need a valid handle.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Morvent\\Quilma\\General", 0, KEY_READ, &section),
              ERROR_SUCCESS);
    DWORD type = 0;
    // With null data and size pointers the query answers only whether the value exists and what
    // type it has.
    EXPECT_EQ(RegQueryValueEx(section, "Counter", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(RegQueryValueEx(section, "Looks like a number", nullptr, &type, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    RegCloseKey(section);

    // Counter goes from 41 to 42 so that the parent can tell this write from its own.
    EXPECT_TRUE(profile.WriteProfileInt("General", "Counter", 42));
    EXPECT_TRUE(profile.WriteProfileString("General", "Answer", "from the child"));
}

TEST_F(ProfileTest, ValuesSurviveARestartWithTheirTypes)
{
    WriteParentValues();
    // RunChild waits for the child to exit, so its writes are complete here. ForgetProcessState is
    // deliberately not needed: this process has already used the store and must still notice that
    // the file has changed.
    ASSERT_EQ(RunChild("profile"), 0);
    // This process sees what the other one wrote.
    CAppProfile profile;
    MakeProfile(profile);
    EXPECT_EQ(profile.GetProfileInt("General", "Counter", 0), 42u);
    EXPECT_EQ(profile.GetProfileString("General", "Answer"), "from the child");
}

TEST_F(ProfileTest, SectionsEntriesAndDeletion)
{
    CAppProfile profile("Vexalor");
    profile.SetRegistryKey("Morvent");
    EXPECT_EQ(profile.GetProfileString("Include Directory List", "Dir1", "none"), "none");
    EXPECT_EQ(profile.GetProfileString("Include Directory List", "Dir1"), "");
    // Reading creates nothing.
    HKEY key = nullptr;
    // Even the company key is missing, so the two reads above made none of the levels on the path.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Morvent", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);

    ASSERT_TRUE(profile.WriteProfileString("Include Directory List", "Dir1", "/usr/include"));
    ASSERT_TRUE(profile.WriteProfileString("Include Directory List", "Dir2", "/opt/include"));
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Morvent\\Vexalor\\Include Directory List", 0,
                           KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);

    // A null value deletes the entry; a null entry deletes the section.
    EXPECT_TRUE(profile.WriteProfileString("Include Directory List", "Dir2", nullptr));
    EXPECT_EQ(profile.GetProfileString("Include Directory List", "Dir2", "gone"), "gone");
    // The entry is already gone, and deleting a missing entry answers false.
    EXPECT_FALSE(profile.WriteProfileString("Include Directory List", "Dir2", nullptr));
    EXPECT_TRUE(profile.WriteProfileString("Include Directory List", nullptr, nullptr));
    EXPECT_EQ(profile.GetProfileString("Include Directory List", "Dir1", "gone"), "gone");
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Morvent\\Vexalor\\Include Directory List", 0,
                           KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    // Deleting a section takes only the section's key; the program's key above it stays.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Morvent\\Vexalor", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);

    // Entries are names without case, like the registry's.
    ASSERT_TRUE(profile.WriteProfileInt("General", "Count", 3));
    EXPECT_EQ(profile.GetProfileInt("general", "COUNT", 0), 3u);

    // The program's own key is never deleted through an empty section name.
    {
        // An empty sub key name means the key itself to the registry calls, so an empty section
        // would address the program's own key. The refusal raises exactly one assertion, which the
        // capture counts.
        CAssertCapture capture;
        EXPECT_FALSE(profile.WriteProfileString("", nullptr, nullptr));
        EXPECT_EQ(capture.Count(), 1u);
    }
    EXPECT_EQ(profile.GetProfileInt("General", "Count", 0), 3u);

    // Two programs keep apart.
    CAppProfile quilma("Quilma");
    quilma.SetRegistryKey("Morvent");
    // Same company, section and entry, but another program name: the default 9 comes back and not
    // the 3 stored for Vexalor.
    EXPECT_EQ(quilma.GetProfileInt("General", "Count", 9), 9u);
}

TEST_F(ProfileTest, WithoutACompanyKeyNothingIsWritten)
{
    // SetRegistryKey is not called, so there is no key path to write to. Writes answer false,
    // reads answer the default, and assertions are raised.
    CAppProfile profile("Quilma");
    CAssertCapture capture;
    EXPECT_FALSE(profile.WriteProfileString("General", "x", "y"));
    EXPECT_FALSE(profile.WriteProfileInt("General", "x", 1));
    EXPECT_EQ(profile.GetProfileInt("General", "x", 5), 5u);
    EXPECT_GT(capture.Count(), 0u);
    // The refusal comes before the store is touched, so not even an empty store file appears.
    EXPECT_FALSE(std::filesystem::exists(StoreFile()));
}

TEST_F(ProfileTest, AFailedProfileWriteIsReported)
{
    CAppProfile profile("Quilma");
    profile.SetRegistryKey("Morvent");
    ASSERT_TRUE(profile.WriteProfileString("Directories", "Library files", "/old"));
    // Stands in for the system's write and acts like a full disk. The checks up to the reset use
    // EXPECT, so a failing one cannot leave the test with the replacement still set.
    regstore::SetWriteFunction(
        [](int, const void*, std::size_t) -> ssize_t
        {
            errno = ENOSPC;
            return -1;
        });
    EXPECT_FALSE(profile.WriteProfileString("Directories", "Library files", "/new"));
    EXPECT_FALSE(profile.WriteProfileInt("General", "Counter", 1));
    regstore::SetWriteFunction(nullptr);
    // Drops what this process holds in memory, so "/old" has to come from the file and shows that
    // the failed write left it intact.
    ForgetProcessState();
    EXPECT_EQ(profile.GetProfileString("Directories", "Library files"), "/old");
}

// ---- recent-file list -------------------------------------------------------

TEST_F(ProfileTest, RecentListAddsToFrontMovesAndDropsTheOldest)
{
    CRecentFileList list(0, "Recent File List", "File%d", 4);
    EXPECT_EQ(list.GetSize(), 4);
    // Adding in this order leaves d, c, b, a. Adding b again gives b, d, c, a with no second b;
    // adding e then pushes out a and gives e, b, d, c.
    for (const char* path : {"/p/a.prj", "/p/b.prj", "/p/c.prj", "/p/d.prj"})
        list.Add(path);
    list.Add("/p/b.prj"); // already there: moves to the front
    EXPECT_EQ(list[0], "/p/b.prj");
    EXPECT_EQ(list[1], "/p/d.prj");
    EXPECT_EQ(list[2], "/p/c.prj");
    EXPECT_EQ(list[3], "/p/a.prj");
    list.Add("/p/e.prj"); // the oldest falls off
    EXPECT_EQ(list[0], "/p/e.prj");
    EXPECT_EQ(list[3], "/p/c.prj");
    list.Add("/p/E.prj"); // names are case-sensitive: a new entry
    EXPECT_EQ(list[1], "/p/e.prj");
    // The path is normalised before it is compared. Taken as plain text it would be a new entry
    // and push E.prj to index 1, where e.prj is expected.
    list.Add("/p/./x/../E.prj"); // the same file
    EXPECT_EQ(list[0], "/p/E.prj");
    EXPECT_EQ(list[1], "/p/e.prj");

    // The entries behind a removed one move up, so the list is now e, b, d and an empty last slot.
    list.Remove(0);
    EXPECT_EQ(list[0], "/p/e.prj");
    EXPECT_TRUE(list[3].IsEmpty());
    // An empty path is ignored and takes no slot.
    list.Add("");
    EXPECT_EQ(list[0], "/p/e.prj");

    // A relative path becomes absolute.
    list.Add("rel.prj");
    EXPECT_EQ(list[0].Left(1), "/");
    EXPECT_EQ(list[0].Right(8), "/rel.prj");

    CAssertCapture capture;
    // With four slots the valid indexes are 0 to 3, so 4 raises one assertion.
    list.Remove(4);
    EXPECT_EQ(capture.Count(), 1u);
}

TEST_F(ProfileTest, RecentListReadsAndWritesTheProfileSection)
{
    CAppProfile profile("Vexalor");
    profile.SetRegistryKey("Morvent");
    // The lists below are never given a profile through SetProfile; they use the one installed
    // here.
    AfxSetAppProfile(&profile);

    CRecentFileList projects(0, "Recent Project List", "Project%d", 4);
    projects.Add("/m/one.vxl");
    projects.Add("/m/two.vxl");
    projects.Add("/m/three.vxl");
    projects.WriteList();
    EXPECT_EQ(profile.GetProfileString("Recent Project List", "Project1"), "/m/three.vxl");
    EXPECT_EQ(profile.GetProfileString("Recent Project List", "Project3"), "/m/one.vxl");

    // Entries of slots that became empty are removed.
    projects.Remove(0);
    projects.Remove(0);
    projects.WriteList();
    EXPECT_EQ(profile.GetProfileString("Recent Project List", "Project1"), "/m/one.vxl");
    EXPECT_EQ(profile.GetProfileString("Recent Project List", "Project2", "none"), "none");
    EXPECT_EQ(profile.GetProfileString("Recent Project List", "Project3", "none"), "none");

    // A gap in the profile stays a gap; a number where a path belongs reads as empty.
    ASSERT_TRUE(profile.WriteProfileString("Recent File List", "File1", "/m/a.cpp"));
    ASSERT_TRUE(profile.WriteProfileString("Recent File List", "File3", "/m/c.cpp"));
    ASSERT_TRUE(profile.WriteProfileInt("Recent File List", "File4", 12));
    CRecentFileList files(0, "Recent File List", "File%d", 4);
    files.ReadList();
    EXPECT_EQ(files[0], "/m/a.cpp");
    EXPECT_TRUE(files[1].IsEmpty());
    EXPECT_EQ(files[2], "/m/c.cpp");
    EXPECT_TRUE(files[3].IsEmpty());

    // The entry format only ever takes the number.
    CRecentFileList odd(1, "Odd", "%s%d%%%n", 2);
    // The number is the index plus one: 0 gives 1 here, and also for the lists above whose first
    // argument is 0. "%s" and "%n" stay as text, "%d" becomes 1 and "%%" becomes one percent sign.
    // A printf call would look for arguments that are not there.
    EXPECT_EQ(odd.GetEntryName(0), "%s1%%n");
    AfxSetAppProfile(nullptr);
}

TEST_F(ProfileTest, ADestroyedProfileUninstallsItself)
{
    {
        CAppProfile profile("Quilma");
        AfxSetAppProfile(&profile);
        EXPECT_EQ(AfxGetAppProfile(), &profile);
    }
    // Without this the installed pointer would still refer to the local object that has just gone.
    EXPECT_EQ(AfxGetAppProfile(), nullptr);
}

TEST(RecentFileDisplay, TheFolderStandsBesideTheNameShortenedInItsMiddle)
{
    struct Case
    {
        const char* path;
        int max;
        const char* expected;
    };
    // The limit applies to the folder alone, and the ellipsis counts as one character. With 12,
    // "/home/anna/models/shop" keeps 5 characters in front and 6 at the end: 5 + 1 + 6 = 12. With
    // 5 it keeps two on each side. A file directly under the root shows "/", and a bare name shows
    // no folder. A backslash is an ordinary character here.
    const Case cases[] = {
        {"/home/anna/a.prj", 30, "a.prj \u2014 /home/anna"},
        {"/a.prj", 30, "a.prj \u2014 /"},
        {"a.prj", 30, "a.prj"},
        // Projects of one name in different folders read apart.
        {"/home/anna/north/Harbour/Harbour.prj", 30, "Harbour.prj \u2014 /home/anna/north/Harbour"},
        {"/home/anna/south/Harbour/Harbour.prj", 30, "Harbour.prj \u2014 /home/anna/south/Harbour"},
        {"/home/anna/models/shop/Shop.prj", 12, "Shop.prj \u2014 /home\u2026s/shop"},
        // Characters count, not bytes, and none is cut in half.
        {"/\u65e5\u672c\u65e5\u672c\u65e5\u672c/x.vxl", 5, "x.vxl \u2014 /\u65e5\u2026\u65e5\u672c"},
        {"/caf\u00e9/a\\b/x.prj", 30, "x.prj \u2014 /caf\u00e9/a\\b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfxRecentDisplayName(c.path, c.max), c.expected) << c.path << " " << c.max;

    // The fifth argument, 20, is the display length for folders: "/home/ann" (9), the ellipsis (1)
    // and "odels/shop" (10) fill it exactly.
    CRecentFileList list(0, "Recent File List", "File%d", 4, 20);
    list.Add("/home/anna/models/shop/Shop.prj");
    CString name;
    // 22 is the length of the folder text. A file that lies in the current folder is shown by its
    // name alone.
    ASSERT_TRUE(list.GetDisplayName(name, 0, "/home/anna/models/shop", 22));
    EXPECT_EQ(name, "Shop.prj");
    ASSERT_TRUE(list.GetDisplayName(name, 0, "/tmp", 4));
    EXPECT_EQ(name, "Shop.prj \u2014 /home/ann\u2026odels/shop") << "the folder shortened to the display length";
    // Slot 1 is empty, which is answered with false.
    EXPECT_FALSE(list.GetDisplayName(name, 1, "/tmp", 4));
    // A current-folder length past its text stops at the text's end.
    const char folder[] = "/home/anna/models/shop/";
    // The text has 23 characters, far fewer than 99, and its trailing slash does not stop it from
    // matching the file's folder.
    ASSERT_TRUE(list.GetDisplayName(name, 0, folder, 99));
    EXPECT_EQ(name, "Shop.prj");
}

} // namespace

// Work done in a child process of this program (see RunChild).
TEST(ChildProcess, Run)
{
    // In a normal run the variable is not set and the test is skipped, so it does no work on a
    // store it was not given.
    const std::string mode = ChildMode();
    if (mode.empty())
        GTEST_SKIP() << "runs only as a child of another test";
    if (mode == "profile")
    {
        CheckParentValuesAndAnswer();
        return;
    }
    if (mode.rfind("race:", 0) == 0)
    {
        // race:<prefix>:<count>: one write per value into the same key.
        std::string rest = mode.substr(5);
        // For "race:A:40" the rest is "A:40", which gives prefix A and count 40, and so the values
        // A0 to A39. Different prefixes keep the names of two children apart.
        std::string prefix = rest.substr(0, rest.find(':'));
        int count = std::stoi(rest.substr(rest.find(':') + 1));
        HKEY key = nullptr;
        // Opening does not create the key, so the parent must have made it before starting the
        // children. A failed check here ends the child with a non-zero status, which RunChild
        // passes to the parent.
        ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Morvent\\Race", 0, KEY_ALL_ACCESS, &key),
                  ERROR_SUCCESS);
        for (int i = 0; i < count; ++i)
        {
            DWORD value = DWORD(i);
            std::string name = prefix + std::to_string(i);
            ASSERT_EQ(
                RegSetValueEx(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), sizeof value),
                ERROR_SUCCESS);
        }
        RegCloseKey(key);
        return;
    }
    // A mistyped mode has to fail, because a child that did nothing would otherwise exit with 0
    // and look like a success.
    FAIL() << "unknown child mode " << mode;
}
