// The registry key wrapper over a private settings store: one row per edge
// case, each a short scenario that answers what it observed.

#include "framework/core/Assert.h"
#include "framework/system/WinReg.h"
#include "quilma/shell/RegistryKey.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

// Runs the registry wrapper against a store in a temporary folder of its own, chosen through an
// environment variable, and compares what each scenario reports with an expected text. SetUp
// points the variable at the folder, resets the registry and starts collecting assertion reports;
// TearDown undoes this. Raw reads a stored value without the wrapper, so that the stored form can
// be checked apart from the wrapper's own reading. The scenarios of the table share one store, and
// so each keeps to its own key or value names.
class RegistryKeyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // getenv gives null for an unset variable, which a std::string must not be built from. The
        // text is copied because a later setenv can invalidate the pointer.
        if (const char* current = std::getenv("MORVENT_STORE_DIR"))
            saved = current;
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() / ("qlm-regkey-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left behind.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ::setenv("MORVENT_STORE_DIR", dir.c_str(), 1);
        // Comes after the variable is set, so that registry use from here on starts afresh with
        // the private folder.
        AfxResetRegistryForTests();
        // The handler captures this fixture, so TearDown has to take it out before the fixture is
        // destroyed.
        AfxSetAssertHandler([this](const AssertReport& r) { reports.push_back(r.file + ":" + std::to_string(r.line)); });
    }
    void TearDown() override
    {
        AfxSetAssertHandler({});
        AfxResetRegistryForTests();
        // With an error code remove_all reports failure without throwing, so the variable below is
        // restored even when the folder cannot be removed.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        // An empty text stands for a variable that was not set, which is then removed again.
        if (saved.empty())
            ::unsetenv("MORVENT_STORE_DIR");
        else
            ::setenv("MORVENT_STORE_DIR", saved.c_str(), 1);
    }

    std::filesystem::path dir;
    std::string saved;
    // One "file:line" text for each failed assertion, in the order they came.
    std::vector<std::string> reports;
};

// The raw stored value under a root, read past the wrapper.
std::string Raw(HKEY root, const char* path, const char* name)
{
    HKEY key = nullptr;
    // A key that cannot be opened answers "no key", which differs from "missing" for a value that
    // cannot be read in an open key.
    if (RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "no key";
    DWORD type = 0;
    BYTE data[256] = {};
    // Holds the buffer's capacity going in and the number of bytes stored coming out.
    DWORD size = sizeof data;
    std::string out = "missing";
    if (RegQueryValueEx(key, name, nullptr, &type, data, &size) == ERROR_SUCCESS)
    {
        // A DWORD shows as its unsigned number. Other types are shown as text with the byte count,
        // which includes the closing null: "x" gives size 2.
        if (type == REG_DWORD)
            out = "dword " + std::to_string(*reinterpret_cast<DWORD*>(data));
        else
            out = "sz " + std::string(reinterpret_cast<char*>(data)) + " size " + std::to_string(size);
    }
    RegCloseKey(key);
    return out;
}

std::string ValueNames(RegistryKey& key)
{
    std::string out;
    // The loop has no step of its own: GetNextValueName takes the position by reference and moves
    // it on, to 0 after the last name.
    for (long position = key.GetFirstValuePosition(); position != 0;)
        out += std::string(key.GetNextValueName(position)) + ";";
    return out;
}

struct Case
{
    const char* name;
    // Runs only when the loop at the end of the test calls it, not while the table is built.
    std::function<std::string()> run;
    std::string expected;
};

TEST_F(RegistryKeyTest, EdgeCases)
{
    const Case cases[] = {
        {"a missing key of the current user is created",
         [] {
             // The path is given without "Software"; the wrapper puts it in front, as the expected
             // base path shows.
             RegistryKey key("Morvent\\Fresh", 0, RegistryKey::accessRead | RegistryKey::accessWrite);
             // The probe goes past the wrapper and only opens, so finding the key proves that the
             // constructor made it.
             HKEY probe = nullptr;
             const bool there = RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Morvent\\Fresh", 0, KEY_READ, &probe) ==
                                ERROR_SUCCESS;
             if (there)
                 RegCloseKey(probe);
             return std::string(key.GetBasePath()) + (there ? " created" : " missing");
         },
         "Software\\Morvent\\Fresh created"},
        {"selector 1 lies under the users root",
         [] {
             // The selector changes both the root and the prefix: the path now starts with
             // .DEFAULT\Software. The base path leaves out the root, so Raw is given HKEY_USERS to
             // prove where the value went.
             RegistryKey key("Morvent", 1, RegistryKey::accessWrite);
             key.WriteValue("Mark", "x");
             return std::string(key.GetBasePath()) + " " +
                    Raw(HKEY_USERS, ".DEFAULT\\Software\\Morvent", "Mark");
         },
         ".DEFAULT\\Software\\Morvent sz x size 2"},
        {"three values enumerate 1, 2, 3 then 0",
         [] {
             RegistryKey key("Morvent\\Three", 0, RegistryKey::accessRead | RegistryKey::accessWrite);
             key.WriteValue("A", 1);
             key.WriteValue("B", 2);
             key.WriteValue("C", 3);
             std::string out;
             long position = key.GetFirstValuePosition();
             while (position != 0)
             {
                 // The position is added in a statement of its own because the next call changes
                 // it. It reads 1 before A, 2 before B and 3 before C, and is 0 after that.
                 out += std::to_string(position);
                 out += std::string(key.GetNextValueName(position)) + " ";
             }
             return out + std::to_string(position);
         },
         "1A 2B 3C 0"},
        {"a key without values gives 0 at once",
         [] {
             RegistryKey key("Morvent\\Empty", 0, RegistryKey::accessRead | RegistryKey::accessWrite);
             // With neither values nor sub keys both first positions are 0, the same mark that
             // ends an enumeration, so a loop over them never starts.
             return std::to_string(key.GetFirstValuePosition()) + std::to_string(key.GetFirstSubKeyPosition());
         },
         "00"},
        {"names growing in length are all visited",
         [] {
             RegistryKey key("Morvent\\Grow", 0, RegistryKey::accessRead | RegistryKey::accessWrite);
             // The names have 6, 7 and 11 characters, so room measured by the first name alone
             // would be too small for the later ones. They come back in the order written.
             key.WriteValue("ProgID", "P");
             key.WriteValue("Startup", "Yes");
             key.WriteValue("Description", "D");
             return ValueNames(key);
         },
         "ProgID;Startup;Description;"},
        {"sub keys enumerate in name order",
         [] {
             RegistryKey key("Morvent\\Subs", 0, RegistryKey::accessRead | RegistryKey::accessWrite);
             // Made out of order and in mixed case: a plain byte comparison would give Mid, Zeta,
             // alpha, so the expected order shows that case is ignored.
             for (const char* name : {"Zeta", "alpha", "Mid"})
             {
                 key.EnterSubKey(name);
                 // Without leaving, the next name would be created inside this sub key and not
                 // beside it.
                 key.LeaveSubKey();
             }
             std::string out;
             for (long position = key.GetFirstSubKeyPosition(); position != 0;)
                 out += std::string(key.GetNextSubKeyName(position)) + ";";
             return out;
         },
         "alpha;Mid;Zeta;"},
        {"entering two levels and leaving three times stops at the base",
         [] {
             RegistryKey key("Morvent\\Walk", 0, RegistryKey::accessRead | RegistryKey::accessWrite);
             key.EnterSubKey("A");
             key.EnterSubKey("B");
             std::string out = std::string(key.GetCurrentPath()) + "|";
             key.LeaveSubKey();
             out += std::string(key.GetCurrentPath()) + "|";
             key.LeaveSubKey();
             // The object is already back at its base here, so this third call changes nothing;
             // the current path and the base path come out equal.
             key.LeaveSubKey();
             return out + std::string(key.GetCurrentPath()) + "|" + std::string(key.GetBasePath());
         },
         "Software\\Morvent\\Walk\\A\\B|Software\\Morvent\\Walk\\A|Software\\Morvent\\Walk|Software\\Morvent\\Walk"},
        {"char -1 and unsigned char 255 as DWORDs, read back",
         [] {
             RegistryKey key("Morvent\\Num", 0, RegistryKey::accessRead | RegistryKey::accessWrite);
             // The sign is kept when the value is widened to 32 bits, so -1 is stored as
             // 4294967295, while the unsigned 255 stays 255.
             key.WriteValue("c", char(-1));
             key.WriteValue("u", static_cast<unsigned char>(255));
             // Both start at 0, so -1 and 255 can only come from the store.
             char c = 0;
             unsigned char u = 0;
             key.ReadValue("c", c);
             key.ReadValue("u", u);
             return Raw(HKEY_CURRENT_USER, "Software\\Morvent\\Num", "c") + ", " +
                    Raw(HKEY_CURRENT_USER, "Software\\Morvent\\Num", "u") + ", " + std::to_string(int(c)) + " " +
                    std::to_string(int(u));
         },
         "dword 4294967295, dword 255, -1 255"},
        {"a short of -2 reads back, a long of -5 too",
         [] {
             RegistryKey key("Morvent\\Num", 0, RegistryKey::accessRead | RegistryKey::accessWrite);
             key.WriteValue("s", short(-2));
             key.WriteValue("l", -5L);
             short s = 0;
             long l = 0;
             key.ReadValue("s", s);
             key.ReadValue("l", l);
             return std::to_string(s) + " " + std::to_string(l);
         },
         "-2 -5"},
        {"a double keeps every bit, the float 1.5 is the text 1.500000",
         [] {
             RegistryKey key("Morvent\\Real", 0, RegistryKey::accessRead | RegistryKey::accessWrite);
             // This sum is not exactly 0.3. Text with six decimals would lose the difference, and
             // the exact comparison below would then fail.
             const double written = 0.1 + 0.2;
             key.WriteValue("d", written);
             // The float is stored as text: the 8 characters of 1.500000 and the closing null make
             // size 9.
             key.WriteValue("f", 1.5f);
             double d = 0;
             float f = 0;
             key.ReadValue("d", d);
             key.ReadValue("f", f);
             return std::string(d == written ? "same" : "differs") + " " +
                    Raw(HKEY_CURRENT_USER, "Software\\Morvent\\Real", "f") + " " + std::to_string(f);
         },
         "same sz 1.500000 size 9 1.500000"},
        {"a missing real keeps its default",
         [] {
             RegistryKey key("Morvent\\Real2", 0, RegistryKey::accessRead | RegistryKey::accessWrite);
             double d = 2.25;
             // Nothing was written under this name, so the variable keeps the value it was given
             // beforehand.
             key.ReadValue("none", d);
             return std::to_string(d);
         },
         "2.250000"},
        {"a string stored as a DWORD leaves the variable, a number stored as a string too",
         [] {
             RegistryKey key("Morvent\\Mixed", 0, RegistryKey::accessRead | RegistryKey::accessWrite);
             key.WriteValue("n", 7);
             key.WriteValue("t", "text");
             CString s = "kept";
             int n = 9;
             key.ReadValue("n", s);
             // The status is 0 although n keeps its 9, so a caller cannot learn of the wrong type
             // from the return value.
             const LONG status = key.ReadValue("t", n);
             return std::string(s) + " " + std::to_string(n) + " " + std::to_string(status);
         },
         "kept 9 0"},
        {"deleting a sub key removes it and stays on the key",
         [] {
             RegistryKey key("Morvent\\Del", 0, RegistryKey::accessRead | RegistryKey::accessWrite);
             // Entering creates the sub key. It is left again so that the deletion is made from
             // its parent, where the object then stays.
             key.EnterSubKey("Gone");
             key.LeaveSubKey();
             const bool before = key.SubKeyExists("Gone");
             key.DeleteSubKey("Gone");
             // A read-only check does not create what it looks for.
             RegistryKey reader("Morvent\\Del", 0, RegistryKey::accessRead);
             return std::string(before ? "was " : "never ") + (reader.SubKeyExists("Gone") ? "still" : "gone") + " " +
                    std::string(key.GetCurrentPath());
         },
         "was gone Software\\Morvent\\Del"},
        {"a key that cannot be opened resets the object and reads nothing",
         [] {
             // The root and the full path are passed directly here, in place of a selector and a
             // path below Software.
             RegistryKey key(HKEY_CURRENT_USER, "Software\\bad/name", RegistryKey::accessRead);
             int n = 4;
             CString s = "s";
             key.ReadValue("x", n);
             key.ReadValue("x", s);
             // Writing to the reset object is tried too. Neither this nor the reads may raise an
             // assertion, because the test ends by checking that there were no reports.
             key.WriteValue("x", 1);
             return std::string(key.GetRoot() == nullptr ? "reset" : "open") + " " + std::to_string(key.GetAccess()) +
                    " [" + std::string(key.GetBasePath()) + "] " + std::to_string(key.GetFirstValuePosition()) +
                    std::to_string(key.GetFirstSubKeyPosition()) + " " + std::to_string(n) + std::string(s);
         },
         "reset 0 [] 00 4s"},
        {"SetAccess reopens the base path, not the sub key",
         [] {
             RegistryKey key("Morvent\\Access", 0, RegistryKey::accessRead);
             key.EnterSubKey("Inner");
             // Both flags together give the 3 in the expected text. The object had entered Inner,
             // yet the current path afterwards is the base path, so a caller must enter the sub
             // key again.
             key.SetAccess(RegistryKey::accessRead | RegistryKey::accessWrite);
             return std::string(key.GetCurrentPath()) + " " + std::to_string(key.GetAccess());
         },
         "Software\\Morvent\\Access 3"},
    };
    // EXPECT_EQ does not stop the test, so one failing row, named in the output, still lets the
    // later ones run.
    for (const Case& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.name;
    // The message part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(reports.empty()) << reports.front();
}

// Each misuse must reach the assertion handler and still return normally. The counts below add up,
// since the reports are not cleared between the steps.
TEST_F(RegistryKeyTest, MisuseIsReportedAndHarmless)
{
    RegistryKey key("Morvent\\Misuse", 0, RegistryKey::accessRead | RegistryKey::accessWrite);
    // 0 marks the end of an enumeration, so asking for the next name from there gives an empty
    // text and one report.
    long position = 0;
    EXPECT_TRUE(key.GetNextValueName(position).IsEmpty());
    EXPECT_EQ(reports.size(), 1u);
    // 3 is not an accepted selector: the object ends up with a null root, and two more reports
    // bring the total from 1 to 3.
    RegistryKey badSelector("Morvent", 3, RegistryKey::accessRead);
    EXPECT_EQ(badSelector.GetRoot(), nullptr);
    EXPECT_EQ(reports.size(), 3u); // the selector, then the null root
    reports.clear();
}

} // namespace
