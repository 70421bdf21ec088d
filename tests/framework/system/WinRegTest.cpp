/*
 * Exercises the registry calls and the file store beneath them: handles, values, enumeration,
 * deletion, access rights, name checks, failed writes, damaged files and concurrent writers. The
 * tests act through the Reg functions and then often read settings.txt directly, or call
 * ForgetProcessState, to tell what reached the disk from what is only in memory. That call also
 * closes the open handles, so keys must be opened again after it. Small helpers set values, create
 * keys and collect names. Two replacement write functions imitate a full disk, and the last test
 * runs two children of this program against one key.
 */
#include "StoreFixture.h"

#include "framework/system/RegStore.h"
#include "framework/system/WinReg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

// The size passed includes the terminating zero, so "Quilma" is stored with 7 bytes. The text must
// not be null.
LONG SetSz(HKEY key, const char* name, const char* text)
{
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                         DWORD(std::strlen(text) + 1));
}

LONG SetDword(HKEY key, const char* name, DWORD value)
{
    return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// Creates missing parent keys as well. A failure is recorded but does not stop the test, and the
// caller then gets a null handle. The caller closes the handle.
HKEY Create(HKEY root, const char* path, DWORD* disposition = nullptr)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr,
                             &key, disposition),
              ERROR_SUCCESS)
        << path;
    return key;
}

// Collects the names in the order of the store. The handle needs the right to read.
std::vector<std::string> SubKeys(HKEY key)
{
    std::vector<std::string> names;
    char name[300];
    for (DWORD i = 0;; ++i)
    {
        // In, the count is the buffer size with room for the zero; out, it is the length without
        // it. It has to be set again each time round, or the next name would be measured against
        // the length of the last one.
        DWORD cch = sizeof name;
        LONG status = RegEnumKeyEx(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        EXPECT_EQ(status, ERROR_SUCCESS);
        // Leaving on an unexpected status keeps a call that fails at every index from looping
        // without end.
        if (status != ERROR_SUCCESS)
            break;
        EXPECT_EQ(cch, std::strlen(name));
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> ValueNames(HKEY key)
{
    std::vector<std::string> names;
    char name[300];
    for (DWORD i = 0;; ++i)
    {
        // Reset for each value for the same reason as in SubKeys: the call overwrites it with the
        // length of the name.
        DWORD cch = sizeof name;
        LONG status = RegEnumValue(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        EXPECT_EQ(status, ERROR_SUCCESS);
        if (status != ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    return names;
}

using WinRegTest = StoreTest;

TEST_F(WinRegTest, CreateOpenAndCloseFollowThePlatform)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Morvent\\Quilma", 0, KEY_READ, &key),
              ERROR_FILE_NOT_FOUND);
    // A failed open leaves the caller's handle null.
    EXPECT_EQ(key, nullptr);

    DWORD disposition = 0;
    HKEY created = Create(HKEY_CURRENT_USER, "Software\\Morvent\\Quilma", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // The same key in other letter case is found, not created a second time. The result is a
    // handle of its own and is closed separately below.
    HKEY again = Create(HKEY_CURRENT_USER, "SOFTWARE\\morvent\\QUILMA", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);

    // Names keep the case they were created with, and match without it.
    HKEY software = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software", 0, KEY_READ, &software), ERROR_SUCCESS);
    // "Morvent" keeps the spelling of the first creation although the second one asked for
    // "morvent".
    EXPECT_EQ(SubKeys(software), std::vector<std::string>{"Morvent"});
    // A relative open, and an empty sub key that opens the key itself.
    HKEY quilma = nullptr;
    EXPECT_EQ(RegOpenKeyEx(software, "Morvent\\Quilma", 0, KEY_READ, &quilma), ERROR_SUCCESS);
    HKEY self = nullptr;
    EXPECT_EQ(RegOpenKeyEx(quilma, "", 0, KEY_READ, &self), ERROR_SUCCESS);

    for (HKEY h : {created, again, software, quilma, self})
        EXPECT_EQ(RegCloseKey(h), ERROR_SUCCESS);
    // A closed handle is recognised as invalid, both when it is closed again and when it is used
    // for writing.
    EXPECT_EQ(RegCloseKey(created), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetSz(created, "x", "y"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    // The key exists, so the error is about the missing place for the result.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(WinRegTest, QueryValueSizesTypesAndShortBuffers)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Morvent\\Test");
    ASSERT_EQ(SetSz(key, "Name", "Quilma"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, "Count", 0xDEADBEEF), ERROR_SUCCESS);
    // A null name means the key's default value; the query below reaches the same value through an
    // empty name.
    ASSERT_EQ(SetSz(key, nullptr, "default text"), ERROR_SUCCESS);

    DWORD type = 0, size = 0;
    // With no data buffer the call only reports type and size, which is how a caller learns how
    // much to allocate. The name is matched without case.
    EXPECT_EQ(RegQueryValueEx(key, "name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 7u); // with the terminating zero

    char small[4];
    size = sizeof small;
    // Four bytes are too few for seven, so the call answers "more data" and puts the size needed
    // into the size variable.
    EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 7u);

    char text[32];
    size = sizeof text;
    EXPECT_EQ(RegQueryValueEx(key, "", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    EXPECT_STREQ(text, "default text");

    // A number keeps its type: a caller reading it as text sees REG_DWORD and 4 bytes.
    BYTE raw[16] = {};
    size = sizeof raw;
    EXPECT_EQ(RegQueryValueEx(key, "Count", nullptr, &type, raw, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    // The bytes lie in memory lowest first: EF BE AD DE for 0xDEADBEEF.
    EXPECT_EQ(raw[0], 0xEF);
    EXPECT_EQ(raw[3], 0xDE);

    EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    // A data buffer without a size is refused, since the call could not know how much fits.
    EXPECT_EQ(RegQueryValueEx(key, "Name", nullptr, &type, raw, nullptr), ERROR_INVALID_PARAMETER);

    // Only strings and 32-bit numbers are stored.
    BYTE binary[3] = {1, 2, 3};
    EXPECT_EQ(RegSetValueEx(key, "Bin", 0, REG_BINARY, binary, 3), ERROR_INVALID_PARAMETER);
    // A number must be exactly four bytes long, so three are refused even with the right type.
    EXPECT_EQ(RegSetValueEx(key, "Short", 0, REG_DWORD, binary, 3), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(WinRegTest, EnumerationOrderSubKeysByNameValuesAsFirstSet)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Morvent\\Quilma\\Add-Ins");
    // The creation order is mixed on purpose, so that a list in creation order would fail the next
    // check.
    for (const char* name : {"zeta", "Alpha", "beta", "Gamma", "alpha2"})
        RegCloseKey(Create(key, name));
    // The order ignores case. A plain byte comparison would put "Gamma" before "alpha2".
    EXPECT_EQ(SubKeys(key), (std::vector<std::string>{"Alpha", "alpha2", "beta", "Gamma", "zeta"}));

    HKEY addin = Create(key, "beta");
    // Names that grow in length from one to the next.
    ASSERT_EQ(SetSz(addin, "ProgID", "Beta.AddIn"), ERROR_SUCCESS);
    ASSERT_EQ(SetSz(addin, "Startup", "Yes"), ERROR_SUCCESS);
    ASSERT_EQ(SetSz(addin, "Description", "A beta"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(addin, "Weight", 3), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(addin), (std::vector<std::string>{"ProgID", "Startup", "Description", "Weight"}));

    // Setting again keeps the place; deleting closes the gap.
    ASSERT_EQ(SetSz(addin, "startup", "No"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValue(addin, "Startup"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(addin, "Startup"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(SetSz(addin, "Startup", "Yes"), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(addin), (std::vector<std::string>{"ProgID", "Description", "Weight", "Startup"}));

    // The longest names, as the key wrapper sizes its buffer from them.
    DWORD subKeys = 0, maxSubKey = 0, values = 0, maxName = 0, maxData = 0;
    // Name lengths are counted without the terminating zero, while the data size of a text
    // includes it. A caller has to add one to the name length for its buffer.
    ASSERT_EQ(RegQueryInfoKey(addin, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values,
                              &maxName, &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 0u);
    EXPECT_EQ(values, 4u);
    EXPECT_EQ(maxName, 11u); // "Description"
    EXPECT_EQ(maxData, 11u); // "Beta.AddIn" and its zero
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values,
                              &maxName, &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 5u);
    // "alpha2" is the longest of the five sub key names.
    EXPECT_EQ(maxSubKey, 6u);

    // A buffer sized for "ProgID" is too small for "Description" at index 1,
    // which is reported as more data, not as the end.
    char name[7];
    DWORD cch = sizeof name;
    EXPECT_EQ(RegEnumValue(addin, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(cch, 6u);
    cch = sizeof name;
    EXPECT_EQ(RegEnumValue(addin, 1, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    cch = sizeof name;
    // There are four values, so index 4 is the first one past the end. Keeping this status apart
    // from "more data" lets a loop tell a short buffer from the real end.
    EXPECT_EQ(RegEnumValue(addin, 4, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumKey(key, 5, name, sizeof name), ERROR_NO_MORE_ITEMS);
    // RegEnumKey takes the buffer size by value and counts the zero.
    EXPECT_EQ(RegEnumKey(key, 1, name, 6), ERROR_MORE_DATA); // "alpha2" needs 7

    // Values with their data while enumerating.
    DWORD type = 0, number = 0, size = sizeof number;
    // Index 2 is "Weight", whose name fits the seven-byte buffer, so name, type and data arrive in
    // a single call.
    cch = sizeof name;
    EXPECT_EQ(RegEnumValue(addin, 2, name, &cch, nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(number, 3u);
    RegCloseKey(addin);
    RegCloseKey(key);
}

TEST_F(WinRegTest, DeletingKeysWithAndWithoutSubKeys)
{
    HKEY app = Create(HKEY_CURRENT_USER, "Software\\Morvent\\Quilma");
    // The levels in between, "Add-Ins" and "One", are created along the way.
    RegCloseKey(Create(app, "Add-Ins\\One\\Deep"));
    RegCloseKey(Create(app, "Add-Ins\\Two"));
    HKEY two = nullptr;
    // This handle stays open while its key is deleted further down.
    ASSERT_EQ(RegOpenKeyEx(app, "Add-Ins\\Two", 0, KEY_ALL_ACCESS, &two), ERROR_SUCCESS);
    ASSERT_EQ(SetSz(two, "ProgID", "Two.AddIn"), ERROR_SUCCESS);

    // A key with sub keys is refused and stays whole.
    EXPECT_EQ(RegDeleteKey(app, "Add-Ins"), ERROR_ACCESS_DENIED);
    // "One" still holds "Deep", so the refusal applies at every level that has a sub key, not just
    // at the top.
    EXPECT_EQ(RegDeleteKey(app, "Add-Ins\\One"), ERROR_ACCESS_DENIED);
    HKEY addIns = nullptr;
    ASSERT_EQ(RegOpenKeyEx(app, "Add-Ins", 0, KEY_READ, &addIns), ERROR_SUCCESS);
    EXPECT_EQ(SubKeys(addIns), (std::vector<std::string>{"One", "Two"}));

    // A key deletes itself through its own handle; the handle then answers "deleted".
    EXPECT_EQ(RegDeleteKey(two, ""), ERROR_SUCCESS);
    // Not the status of a closed handle: this one is still open, but its key is gone. Queries
    // answer the same way.
    EXPECT_EQ(SetSz(two, "ProgID", "again"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryValueEx(two, "ProgID", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(SubKeys(addIns), std::vector<std::string>{"One"});
    // Seen from another handle, the deleted key is simply not found.
    EXPECT_EQ(RegDeleteKey(app, "Add-Ins\\Two"), ERROR_FILE_NOT_FOUND);

    // The tree form takes everything below.
    EXPECT_EQ(RegDeleteTree(app, "Add-Ins"), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyEx(app, "Add-Ins", 0, KEY_READ, &addIns), ERROR_FILE_NOT_FOUND);
    // A tree that is already gone is an error for the tree form too.
    EXPECT_EQ(RegDeleteTree(app, "Add-Ins"), ERROR_FILE_NOT_FOUND);

    // Without a sub key it empties the key and keeps it.
    RegCloseKey(Create(app, "A\\B"));
    ASSERT_EQ(SetSz(app, "v", "1"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteTree(app, nullptr), ERROR_SUCCESS);
    EXPECT_TRUE(SubKeys(app).empty());
    EXPECT_TRUE(ValueNames(app).empty());
    // The handle still works after the key was emptied, because the key itself was never removed.
    EXPECT_EQ(SetSz(app, "still", "here"), ERROR_SUCCESS);

    // Roots are never deleted.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
    // Deleting a key does not close its handles, so this one is still closed by its owner.
    RegCloseKey(two);
    RegCloseKey(app);
}

TEST_F(WinRegTest, AccessRightsOfAHandleAreKept)
{
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Morvent"));
    HKEY reader = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Morvent", 0, KEY_READ, &reader), ERROR_SUCCESS);
    EXPECT_EQ(SetSz(reader, "x", "y"), ERROR_ACCESS_DENIED);
    // The value "x" does not exist, yet the answer is "denied" and not "not found": rights are
    // checked before the value is looked up.
    EXPECT_EQ(RegDeleteValue(reader, "x"), ERROR_ACCESS_DENIED);
    HKEY sub = nullptr;
    // Making a sub key changes the parent, so it needs the right to write on the parent's handle,
    // even though only reading is asked for on the new key.
    EXPECT_EQ(RegCreateKeyEx(reader, "New", 0, nullptr, 0, KEY_READ, nullptr, &sub, nullptr),
              ERROR_ACCESS_DENIED);
    HKEY writer = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Morvent", 0, KEY_WRITE, &writer), ERROR_SUCCESS);
    EXPECT_EQ(SetSz(writer, "x", "y"), ERROR_SUCCESS);
    char name[8];
    DWORD cch = sizeof name;
    // Writing does not include reading. The value is there, but this handle may not list it.
    EXPECT_EQ(RegEnumValue(writer, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
    RegCloseKey(reader);
    RegCloseKey(writer);
}

TEST_F(WinRegTest, RootsAreFoldersOfTheirOwn)
{
    struct Case
    {
        HKEY root;
        const char* folder;
    };
    // Each root gets the same key path and value name but its own folder name as text, so a mix-up
    // between roots would show as a wrong text.
    const Case cases[] = {{HKEY_CURRENT_USER, "CurrentUser"},
                          {HKEY_LOCAL_MACHINE, "LocalMachine"},
                          {HKEY_CLASSES_ROOT, "ClassesRoot"},
                          {HKEY_USERS, "Users"}};
    for (const Case& c : cases)
    {
        HKEY key = Create(c.root, "Software\\Morvent");
        ASSERT_EQ(SetSz(key, "Root", c.folder), ERROR_SUCCESS);
        RegCloseKey(key);
        // The file is checked right after the write, with no flush or close of the store in
        // between.
        EXPECT_TRUE(std::filesystem::is_regular_file(StoreFile(c.folder))) << c.folder;
    }
    // Forces the second loop to read each root's file again.
    ForgetProcessState();
    for (const Case& c : cases)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyEx(c.root, "Software\\Morvent", 0, KEY_READ, &key), ERROR_SUCCESS);
        char text[32];
        DWORD size = sizeof text;
        ASSERT_EQ(RegQueryValueEx(key, "Root", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
                  ERROR_SUCCESS);
        EXPECT_STREQ(text, c.folder);
        RegCloseKey(key);
    }
    EXPECT_EQ(AfxGetStoreDir(), m_dir);
}

TEST_F(WinRegTest, DefaultValueOfASubKey)
{
    // Creates the whole path and sets the default value of its last key, which is read below with
    // a null name. The size of 0 does not shorten the text.
    ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "Vexalor.Project\\DefaultIcon", REG_SZ, "/usr/bin/Vexalor,1", 0),
              ERROR_SUCCESS);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, "Vexalor.Project\\DefaultIcon", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char text[64];
    DWORD size = sizeof text, type = 0;
    ASSERT_EQ(RegQueryValueEx(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(text, "/usr/bin/Vexalor,1");
    RegCloseKey(key);
    // This call takes only texts; other types are refused.
    EXPECT_EQ(RegSetValue(HKEY_CLASSES_ROOT, "X", REG_DWORD, "1", 2), ERROR_INVALID_PARAMETER);
}

// Names from outside never leave the store's tree: every bad form is refused
// and nothing is created anywhere.
TEST_F(WinRegTest, HostileKeyNamesAreRefused)
{
    // One name of 256 characters and a path of 513 levels, for the limits on the length of a name
    // and on depth.
    const std::string tooLong(256, 'k');
    std::string tooDeep;
    for (int i = 0; i < 513; ++i)
        tooDeep += "d\\";
    // The forms are parent and current folder names, forward slashes, empty parts from leading or
    // doubled backslashes, control characters, and the two oversized ones.
    const std::string hostile[] = {"..",
                                   ".",
                                   "Software\\..\\..\\..\\etc",
                                   "..\\Escape",
                                   "a/b",
                                   "../../etc/passwd",
                                   "/etc",
                                   "\\Leading",
                                   "Double\\\\Separator",
                                   "Software\\.",
                                   std::string("Ctl\nLine"),
                                   std::string("Tab\tName"),
                                   std::string("Del\x7f"),
                                   tooLong,
                                   tooDeep};
    HKEY app = Create(HKEY_CURRENT_USER, "Software\\Morvent");
    // Read after the one valid key was made, so any later change to the file must come from a
    // refused name.
    const std::string before = ReadFile(StoreFile());
    for (const std::string& name : hostile)
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyEx(app, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_BAD_PATHNAME)
            << name;
        EXPECT_EQ(key, nullptr);
        // The answer is "bad path name" and not "not found", so the form of the name is checked
        // even when a call would only look it up.
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, name.c_str(), 0, KEY_READ, &key), ERROR_BAD_PATHNAME)
            << name;
        EXPECT_EQ(RegDeleteKey(app, name.c_str()), ERROR_BAD_PATHNAME) << name;
        EXPECT_EQ(RegDeleteTree(app, name.c_str()), ERROR_BAD_PATHNAME) << name;
        EXPECT_EQ(RegSetValue(app, name.c_str(), REG_SZ, "x", 0), ERROR_BAD_PATHNAME) << name;
    }
    EXPECT_EQ(ReadFile(StoreFile()), before);
    // The store folder holds the roots' folders and nothing else.
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir))
        entries.push_back(std::filesystem::relative(entry.path(), m_dir).string());
    std::sort(entries.begin(), entries.end());
    // These are the lock file, the store file and their folder. No temporary file is left and
    // nothing has been made after one of the refused names.
    EXPECT_EQ(entries, (std::vector<std::string>{"CurrentUser", "CurrentUser/settings.lock",
                                                 "CurrentUser/settings.txt"}));

    // Odd but valid names and value texts survive a restart as they were.
    const std::string odd[] = {"with space", "percent %41 %", "Ünïcödé", "semi;colon", "a=b", "trailing."};
    for (const std::string& name : odd)
    {
        HKEY key = Create(app, name.c_str());
        // Value names may hold tabs and line breaks, unlike key names. The text holds a literal
        // "%25", which must not come back as "%", so percent signs have to be escaped themselves.
        ASSERT_EQ(SetSz(key, "line\tbreak\nname", "text\twith\r\nbreaks %25 and \x01"), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    RegCloseKey(app);
    ForgetProcessState();
    app = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Morvent", 0, KEY_READ, &app), ERROR_SUCCESS);
    std::vector<std::string> expected(std::begin(odd), std::end(odd));
    // Sorted with the store's own comparison, because that is the order in which SubKeys returns
    // the names.
    std::sort(expected.begin(), expected.end(), regstore::NameLess);
    EXPECT_EQ(SubKeys(app), expected);
    for (const std::string& name : odd)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyEx(app, name.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS) << name;
        char text[64];
        DWORD size = sizeof text;
        ASSERT_EQ(
            RegQueryValueEx(key, "line\tbreak\nname", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
            ERROR_SUCCESS);
        EXPECT_STREQ(text, "text\twith\r\nbreaks %25 and \x01");
        RegCloseKey(key);
    }
    RegCloseKey(app);
}

// ---- write failures and damaged files ----------------------------------------

ssize_t FailingWrite(int, const void*, std::size_t)
{
    // -1 with ENOSPC is what the system's write answers when the disk is full.
    errno = ENOSPC;
    return -1;
}

// Odd calls write at most 10 bytes and even calls fail. This catches a writer that takes a short
// write for a complete one: it must go on with the rest and meet the error. The counter lives on
// between changes, so the pattern starts afresh only while each change makes two calls.
ssize_t ShortThenFailingWrite(int fd, const void* data, std::size_t size)
{
    static int calls = 0;
    if (++calls % 2 == 1)
        return ::write(fd, data, size > 10 ? 10 : size); // a part, then the disk is full
    errno = ENOSPC;
    return -1;
}

TEST_F(WinRegTest, AFailedWriteIsReportedAndTheOldStoreStays)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Morvent\\Quilma\\General");
    ASSERT_EQ(SetSz(key, "Version number", "1.41"), ERROR_SUCCESS);
    const std::string before = ReadFile(StoreFile());

    for (regstore::WriteFunction failing : {FailingWrite, ShortThenFailingWrite})
    {
        regstore::SetWriteFunction(failing);
        // Four kinds of change are tried: replacing a value, adding one, deleting one and creating
        // a key. Each must report the failure to its caller.
        EXPECT_EQ(SetSz(key, "Version number", "1.42"), ERROR_CANTWRITE);
        EXPECT_EQ(SetDword(key, "Other", 7), ERROR_CANTWRITE);
        EXPECT_EQ(RegDeleteValue(key, "Version number"), ERROR_CANTWRITE);
        HKEY sub = nullptr;
        EXPECT_EQ(RegCreateKeyEx(key, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
                  ERROR_CANTWRITE);
        // Null brings the normal write back before the results are checked.
        regstore::SetWriteFunction(nullptr);

        // The target file is unchanged and the unfinished temporary file is cleared away.
        EXPECT_EQ(ReadFile(StoreFile()), before);
        EXPECT_FALSE(std::filesystem::exists(StoreFile() + ".tmp"));
        char text[16];
        DWORD size = sizeof text;
        ASSERT_EQ(
            RegQueryValueEx(key, "Version number", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
            ERROR_SUCCESS);
        EXPECT_STREQ(text, "1.41");
        EXPECT_EQ(RegQueryValueEx(key, "Other", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    }
    // And the store works again afterwards, also over a temporary file that a
    // writer killed half-way left behind.
    WriteFile(StoreFile() + ".tmp", "MorventStore\t1\nkey\t\nsz\thalf");
    // The half-written temporary file is neither read nor in the way; after the write it is gone.
    EXPECT_EQ(SetSz(key, "Version number", "1.42"), ERROR_SUCCESS);
    EXPECT_FALSE(std::filesystem::exists(StoreFile() + ".tmp"));
    ForgetProcessState(); // closes every handle too
    // The old handle was closed by the reset, so the key is opened anew and the value comes from
    // the file.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Morvent\\Quilma\\General", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    char text[16];
    DWORD size = sizeof text;
    ASSERT_EQ(RegQueryValueEx(key, "Version number", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(text, "1.42");
    RegCloseKey(key);
}

// A change that throws (running out of memory while copying or editing the
// tree) must not keep the store lock: another writer, in this process or
// another, would wait for it for ever.
TEST_F(WinRegTest, AChangeThatThrowsReleasesTheStoreLock)
{
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software"));
    const std::string before = ReadFile(StoreFile());
    // The edit marks the tree as changed before it throws. Lack of memory is turned into a status,
    // as callers of the registry functions expect one.
    EXPECT_EQ(regstore::Modify(regstore::Root::CurrentUser,
                               [](regstore::Tree&, bool& changed) -> LONG
                               {
                                   changed = true;
                                   throw std::bad_alloc();
                               }),
              ERROR_NOT_ENOUGH_MEMORY);
    // Any other kind of exception is passed on to the caller, and the lock must be released on
    // this path as well.
    EXPECT_THROW(regstore::Modify(regstore::Root::CurrentUser,
                                  [](regstore::Tree&, bool&) -> LONG
                                  { throw std::runtime_error("edit failed"); }),
                 std::runtime_error);
    // Although the first edit had set its changed flag, nothing was written.
    EXPECT_EQ(ReadFile(StoreFile()), before);

    const std::string lockPath = m_dir + "/CurrentUser/settings.lock";
    // A flock lock belongs to the opened file, not to the process, so a descriptor opened
    // separately would collide with a lock still held here.
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // LOCK_NB makes a lock that is still held show up as a failed check and not as a test that
    // hangs. The descriptor is closed before the next change, which needs the same lock.
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "the store lock is still held: " << std::strerror(errno);
    ::close(fd);
    HKEY key = Create(HKEY_CURRENT_USER, "Software");
    EXPECT_EQ(SetDword(key, "After", 1), ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(WinRegTest, AStoreFolderThatCannotBeMadeFailsCleanly)
{
    // A plain file stands where a parent folder is needed, so creating the store folder fails
    // whatever rights the user has.
    WriteFile(m_dir + "/plainfile", "not a folder");
    ::setenv("MORVENT_STORE_DIR", (m_dir + "/plainfile/store").c_str(), 1);
    HKEY key = nullptr;
    EXPECT_EQ(
        RegCreateKeyEx(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        ERROR_CANTWRITE);
    // A store that is not there reads as an empty one, so opening answers "not found" while only
    // creating reports the write failure.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    ::setenv("MORVENT_STORE_DIR", m_dir.c_str(), 1);
}

TEST_F(WinRegTest, ADamagedStoreIsNeverOverwritten)
{
    // Each text breaks one rule of the format. For the numbers, 4294967296 is one more than the
    // largest value 32 bits can hold.
    const std::string damaged[] = {
        "MorventStore\t1\nkey\t\nkey\tSoftware\nsz\tName\tcut sho", // cut short
        "MorventStore\t1\nkey\t\nkey\tSoftware\n",                  // no end line
        "garbage\n",                                                // not a store
        "MorventStore\t2\nkey\t\nend\n",                            // another version
        "MorventStore\t1\nkey\t\nkey\tA\\B\nend\n",                 // key before its parent
        "MorventStore\t1\nkey\t\nkey\tA\nkey\ta\nend\n",            // key twice
        "MorventStore\t1\nkey\t\nkey\t..\nend\n",                   // bad key name
        "MorventStore\t1\nkey\t\nsz\tx\t1\nsz\tX\t2\nend\n",        // value twice
        "MorventStore\t1\nkey\t\ndword\tn\t4294967296\nend\n",      // number too large
        "MorventStore\t1\nkey\t\ndword\tn\t-1\nend\n",              // negative number
        "MorventStore\t1\nkey\t\nsz\tn\tbad %4\nend\n",             // bad escape
        "MorventStore\t1\nkey\t\nsz\tn\tx\ty\nend\n",               // extra field
        "MorventStore\t1\nsz\tn\tx\nend\n",                         // value before a key
        "MorventStore\t1\nkey\t\nend\nkey\tA\n",                    // text after the end
        "MorventStore\t1\nkey\t\nbinary\tn\t00\nend\n",             // unknown type
    };
    for (const std::string& text : damaged)
    {
        // Each round must start without the tree of the round before, so that the new file is
        // really read.
        ForgetProcessState();
        WriteFile(StoreFile(), text);
        HKEY key = nullptr;
        // The empty sub key names the root itself, which needs no entry of its own to be found;
        // the error therefore comes from loading the file.
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "", 0, KEY_READ, &key), ERROR_BADDB) << text;
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                 &key, nullptr),
                  ERROR_BADDB)
            << text;
        EXPECT_EQ(RegSetValue(HKEY_CURRENT_USER, "Software", REG_SZ, "x", 0), ERROR_BADDB) << text;
        // The file is byte for byte as it was, so its contents can still be rescued by hand.
        EXPECT_EQ(ReadFile(StoreFile()), text);

        regstore::Tree tree;
        std::string why;
        // The parser is also called directly: it must refuse the same text and give a reason.
        EXPECT_FALSE(regstore::Tree::Parse(text, tree, &why)) << text;
        EXPECT_FALSE(why.empty());
    }
    // An empty file is an empty store.
    ForgetProcessState();
    WriteFile(StoreFile(), "");
    // Creating a key works here, so a file of zero length is not treated as damaged.
    HKEY key = Create(HKEY_CURRENT_USER, "Software");
    RegCloseKey(key);
}

TEST_F(WinRegTest, StoreFileTextIsStableAndTyped)
{
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Morvent\\Quilma\\General");
    ASSERT_EQ(SetSz(key, "Last modified", "Tue Jul 17 11:35:34 2001"), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key, "Build", 42), ERROR_SUCCESS);
    ASSERT_EQ(SetSz(key, "Odd", "100%\tdone"), ERROR_SUCCESS);
    RegCloseKey(key);
    // Made last, yet written before "Morvent" below, since keys are sorted by name while values
    // keep the order in which they were first set.
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Empty"));
    // Each parent stands before its children, and the values follow the key they belong to. Tabs
    // separate the fields, so a tab in a text becomes %09, and the escape sign itself becomes %25.
    EXPECT_EQ(ReadFile(StoreFile()), "MorventStore\t1\n"
                                     "key\t\n"
                                     "key\tSoftware\n"
                                     "key\tSoftware\\Empty\n"
                                     "key\tSoftware\\Morvent\n"
                                     "key\tSoftware\\Morvent\\Quilma\n"
                                     "key\tSoftware\\Morvent\\Quilma\\General\n"
                                     "sz\tLast modified\tTue Jul 17 11:35:34 2001\n"
                                     "dword\tBuild\t42\n"
                                     "sz\tOdd\t100%25%09done\n"
                                     "end\n");
}

// Two processes writing the same root at once lose nothing.
TEST_F(WinRegTest, TwoProcessesWritingAtOnceLoseNothing)
{
    // The children only open this key, so it has to exist before they start.
    RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\Morvent\\Race"));
    constexpr int kCount = 40;
    int statusA = -1, statusB = -1;
    // RunChild blocks until its child has exited, so each call needs a thread of its own for the
    // two children to run at the same time.
    std::thread a([&] { statusA = RunChild("race:A:" + std::to_string(kCount)); });
    std::thread b([&] { statusB = RunChild("race:B:" + std::to_string(kCount)); });
    // The statuses are written by the threads and may be read only after both joins.
    a.join();
    b.join();
    EXPECT_EQ(statusA, 0);
    EXPECT_EQ(statusB, 0);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Morvent\\Race", 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD values = 0;
    ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                              nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // A0 to A39 and B0 to B39 make 80 values. If one process saved a tree it had read before the
    // other's last write, that value would be missing from the count.
    EXPECT_EQ(values, DWORD(2 * kCount));
    RegCloseKey(key);
}

} // namespace
