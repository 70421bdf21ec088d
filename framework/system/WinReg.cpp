/*
 * Answers registry-style calls from a settings tree kept in files, turning handles into key paths.
 * An open handle is an entry in a process-wide table holding a root, a path and the rights asked
 * for, not a pointer into a tree. Reading calls resolve the handle, load the root's tree and
 * search it. Changing calls pass a function to regstore::Modify, which runs it on a freshly read
 * tree under the store lock, so the key is searched for again inside that function. Results are
 * registry status codes, with output written through the caller's pointers.
 */
#include "framework/system/WinReg.h"

#include "framework/system/RegStore.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>

using regstore::Key;
using regstore::Path;
using regstore::Root;
using regstore::Tree;
using regstore::Value;

namespace
{

// An open key: which root, the names below it, and the rights asked for. The
// key is looked up again on every call, so a key deleted meanwhile answers
// ERROR_KEY_DELETED instead of touching freed memory.
struct OpenKey
{
    // The default only matters until LookUp fills the struct; a failed LookUp leaves it as it was,
    // so callers return before using it.
    Root root = Root::CurrentUser;
    // Names from the root down, one per level; empty stands for the root key itself.
    Path path;
    // Recorded as asked when the key is opened. FindOpen and ModifyOpen compare it with the right
    // each call needs.
    REGSAM access = KEY_ALL_ACCESS;
};

// Guards g_handles and g_nextHandle. It is held only for the table access itself, not while a
// store file is read or changed.
std::mutex g_handleMutex;
std::map<std::uintptr_t, OpenKey> g_handles;
// The next number to hand out, starting at 0x1000 and growing by 4: 0x1000, 0x1004, 0x1008.
// Closing a handle does not give its number back, so a stale handle is not mistaken for a key
// opened soon after.
std::uintptr_t g_nextHandle = 0x1000;

// Recognises the four fixed root handles by their numeric value; root is left unset when the
// answer is false. The comparison uses the full pointer width, so on a 64-bit build the values
// must arrive zero-extended: 0xFFFFFFFF80000001 would not match.
bool PredefinedRoot(HKEY hKey, Root& root)
{
    switch (reinterpret_cast<std::uintptr_t>(hKey))
    {
    case 0x80000000u:
        root = Root::ClassesRoot;
        return true;
    case 0x80000001u:
        root = Root::CurrentUser;
        return true;
    case 0x80000002u:
        root = Root::LocalMachine;
        return true;
    case 0x80000003u:
        root = Root::Users;
        return true;
    default:
        return false;
    }
}

// Turns a handle into an OpenKey, trying the fixed roots first because they have no entry in the
// table. The entry is copied out under the mutex, so the caller can go on using it even if another
// thread closes the handle meanwhile.
bool LookUp(HKEY hKey, OpenKey& key)
{
    Root root;
    if (PredefinedRoot(hKey, root))
    {
        // A fixed root counts as open at the empty path with every right, so later access checks
        // pass for it.
        key = OpenKey{root, {}, KEY_ALL_ACCESS};
        return true;
    }
    std::lock_guard<std::mutex> guard(g_handleMutex);
    auto it = g_handles.find(reinterpret_cast<std::uintptr_t>(hKey));
    if (it == g_handles.end())
        return false;
    key = it->second;
    return true;
}

// Registers a copy of the key and returns its table number disguised as a pointer. The number must
// not be dereferenced; it only has meaning to LookUp and RegCloseKey.
HKEY NewHandle(const OpenKey& key)
{
    std::lock_guard<std::mutex> guard(g_handleMutex);
    std::uintptr_t id = g_nextHandle;
    g_nextHandle += 4;
    g_handles[id] = key;
    return reinterpret_cast<HKEY>(id);
}

// The key a call names: the open key plus a checked sub key path.
LONG Target(HKEY hKey, LPCSTR subKey, OpenKey& base, Path& path)
{
    if (!LookUp(hKey, base))
        return ERROR_INVALID_HANDLE;
    Path names;
    // A null sub key leaves names empty, as an empty string does, so both name the open key
    // itself.
    if (subKey && !regstore::SplitKeyPath(subKey, names))
        return ERROR_BAD_PATHNAME;
    // The result starts with base.path, which callers rely on: RegCreateKeyEx walks on from that
    // depth, and RegDeleteTree compares the two lengths. With a base of A\B and a sub key of C\D,
    // path becomes A, B, C, D.
    path = base.path;
    // The depth limit applies to the joined path, so a base 510 levels deep accepts two more names
    // but not three.
    if (path.size() + names.size() > regstore::kMaxKeyDepth)
        return ERROR_BAD_PATHNAME;
    path.insert(path.end(), names.begin(), names.end());
    return ERROR_SUCCESS;
}

// The key an open handle stands for, in a loaded tree.
LONG FindOpen(HKEY hKey, REGSAM needed, std::shared_ptr<const Tree>& tree, const Key*& key)
{
    OpenKey open;
    if (!LookUp(hKey, open))
        return ERROR_INVALID_HANDLE;
    // All needed bits must be present; having just some of them is not enough.
    if ((open.access & needed) != needed)
        return ERROR_ACCESS_DENIED;
    LONG status = regstore::Load(open.root, tree);
    if (status != ERROR_SUCCESS)
        return status;
    // The key points into the tree, so the caller must keep its shared_ptr to the tree for as long
    // as it uses the key. A path that was there at opening but is gone now gives
    // ERROR_KEY_DELETED.
    key = tree->Find(open.path);
    return key ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// A null name and an empty name are the same value, the key's unnamed one. RegSetValue writes that
// value by passing null.
std::string_view ValueName(LPCSTR name)
{
    return name ? std::string_view(name) : std::string_view();
}

// Size in bytes as callers see it, with a string's closing zero counted: "abc" takes 4 bytes, and
// so does any number.
DWORD DataSize(const Value& v)
{
    return v.type == REG_SZ ? DWORD(v.text.size() + 1) : DWORD(4);
}

// Needs room for DataSize(v) bytes, which GiveData checks first.
void CopyData(const Value& v, LPBYTE data)
{
    if (v.type == REG_SZ)
    {
        std::memcpy(data, v.text.c_str(), v.text.size() + 1);
    }
    else
    {
        DWORD n = v.number;
        // Numbers go out lowest byte first whatever the machine's own byte order, matching how
        // RegSetValueEx reads them: 0x12345678 becomes 78 56 34 12. Copying bytes also means the
        // caller's buffer needs no alignment.
        BYTE bytes[4] = {BYTE(n), BYTE(n >> 8), BYTE(n >> 16), BYTE(n >> 24)};
        std::memcpy(data, bytes, 4);
    }
}

// Hands out a value's type and data as RegQueryValueEx and RegEnumValue do.
LONG GiveData(const Value& v, LPDWORD type, LPBYTE data, LPDWORD cbData)
{
    // The type is given before the size check, so a caller whose buffer is too small still learns
    // it.
    if (type)
        *type = v.type;
    DWORD size = DataSize(v);
    if (data)
    {
        // Reading cbData here is allowed because callers refuse data without a size pointer. For
        // the string "abc" and a buffer of 3, nothing is copied, *cbData becomes 4 and the caller
        // can retry with that size.
        if (*cbData < size)
        {
            *cbData = size;
            return ERROR_MORE_DATA;
        }
        CopyData(v, data);
    }
    // Also reached with null data, which is how a caller asks for the size alone.
    if (cbData)
        *cbData = size;
    return ERROR_SUCCESS;
}

// Copies a name into a character buffer of *cch characters (its zero included).
LONG GiveName(const std::string& name, LPSTR buffer, LPDWORD cch)
{
    // The incoming count must include room for the zero, but the outgoing one leaves it out: "Run"
    // needs at least 4 and reports 3. When the buffer is too small, both it and *cch stay
    // unchanged.
    if (name.size() + 1 > *cch)
        return ERROR_MORE_DATA;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    *cch = DWORD(name.size());
    return ERROR_SUCCESS;
}

// Keys have no class text and no write time here.
void NoClassNoTime(LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    if (lpcchClass)
    {
        // The class buffer is written only when its stated size leaves room for the zero.
        if (lpClass && *lpcchClass > 0)
            lpClass[0] = '\0';
        *lpcchClass = 0;
    }
    if (lpftLastWriteTime)
        *lpftLastWriteTime = FILETIME{0, 0};
}

// The first steps of opening or creating a key: the result cleared, the key
// the call names, and its root's tree.
LONG BeginOpen(HKEY hKey, LPCSTR subKey, PHKEY result, OpenKey& base, Path& path,
               std::shared_ptr<const Tree>& tree)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    // The result is already null at this point, so a bad handle or path leaves the caller with no
    // handle to misuse.
    LONG status = Target(hKey, subKey, base, path);
    if (status != ERROR_SUCCESS)
        return status;
    return regstore::Load(base.root, tree);
}

// Changes the key an open handle stands for, under the store lock.
LONG ModifyOpen(HKEY hKey, REGSAM needed, const std::function<LONG(Key& key, bool& changed)>& change)
{
    // The handle is resolved before the store lock is taken, and LookUp has released the table
    // mutex by then, so the two locks are not held together here.
    OpenKey open;
    if (!LookUp(hKey, open))
        return ERROR_INVALID_HANDLE;
    if ((open.access & needed) != needed)
        return ERROR_ACCESS_DENIED;
    return regstore::Modify(open.root,
                            [&](Tree& tree, bool& changed) -> LONG
                            {
                                // The search has to happen inside the change, on the tree just
                                // read under the lock; another process may have deleted the key
                                // since the handle was opened.
                                Key* key = tree.Find(open.path);
                                return key ? change(*key, changed) : ERROR_KEY_DELETED;
                            });
}

} // namespace

// ---- opening and closing ----------------------------------------------------

LONG RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD /*ulOptions*/, REGSAM samDesired, PHKEY phkResult)
{
    OpenKey base;
    Path path;
    std::shared_ptr<const Tree> tree;
    LONG status = BeginOpen(hKey, lpSubKey, phkResult, base, path, tree);
    if (status != ERROR_SUCCESS)
        return status;
    // The base is checked first because a deleted base makes the longer path fail too. Testing
    // path alone could not tell a deleted open key from a sub key that does not exist.
    if (!tree->Find(base.path))
        return ERROR_KEY_DELETED;
    if (!tree->Find(path))
        return ERROR_FILE_NOT_FOUND;
    *phkResult = NewHandle(OpenKey{base.root, path, samDesired});
    return ERROR_SUCCESS;
}

LONG RegOpenKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return RegOpenKeyEx(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LONG RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD /*Reserved*/, LPSTR /*lpClass*/, DWORD /*dwOptions*/,
                    REGSAM samDesired, LPSECURITY_ATTRIBUTES /*lpSecurityAttributes*/, PHKEY phkResult,
                    LPDWORD lpdwDisposition)
{
    OpenKey base;
    Path path;
    std::shared_ptr<const Tree> tree;
    LONG status = BeginOpen(hKey, lpSubKey, phkResult, base, path, tree);
    if (status != ERROR_SUCCESS)
        return status;

    // An existing key needs no write.
    bool created = false;
    // This tree was read without the store lock, so a missing key is only a hint; the change below
    // searches again before adding anything.
    if (!tree->Find(path))
    {
        status = regstore::Modify(base.root,
                                  [&](Tree& t, bool& changed) -> LONG
                                  {
                                      Key* key = t.Find(base.path);
                                      if (!key)
                                          return ERROR_KEY_DELETED;
                                      // Starts just below the open key and adds each missing
                                      // level. With a base of A and a path of A\B\C where B
                                      // exists, only C is added. If all levels turn out to exist,
                                      // changed stays false and no file is written.
                                      for (std::size_t i = base.path.size(); i < path.size(); ++i)
                                      {
                                          Key* sub = key->FindKey(path[i]);
                                          if (!sub)
                                          {
                                              // The right is asked for only when a level is really
                                              // missing. Refusal comes at the first missing one,
                                              // before anything has been added.
                                              if (!(base.access & KEY_CREATE_SUB_KEY))
                                                  return ERROR_ACCESS_DENIED;
                                              sub = key->AddKey(path[i]);
                                              changed = true;
                                          }
                                          key = sub;
                                      }
                                      created = changed; // another process may have made it meanwhile
                                      return ERROR_SUCCESS;
                                  });
        if (status != ERROR_SUCCESS)
            return status;
    }
    *phkResult = NewHandle(OpenKey{base.root, path, samDesired});
    if (lpdwDisposition)
        *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

LONG RegCreateKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return RegCreateKeyEx(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                          phkResult, nullptr);
}

// Closing a fixed root succeeds and does nothing, since it has no table entry. Closing an ordinary
// handle twice gives ERROR_INVALID_HANDLE the second time.
LONG RegCloseKey(HKEY hKey)
{
    Root root;
    if (PredefinedRoot(hKey, root))
        return ERROR_SUCCESS;
    std::lock_guard<std::mutex> guard(g_handleMutex);
    return g_handles.erase(reinterpret_cast<std::uintptr_t>(hKey)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

// ---- values -----------------------------------------------------------------

LONG RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD /*lpReserved*/, LPDWORD lpType, LPBYTE lpData,
                     LPDWORD lpcbData)
{
    // Without a size there is no telling how much fits, and GiveData would read through the null
    // pointer.
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<const Tree> tree;
    const Key* key = nullptr;
    LONG status = FindOpen(hKey, KEY_QUERY_VALUE, tree, key);
    if (status != ERROR_SUCCESS)
        return status;
    const Value* v = key->FindValue(ValueName(lpValueName));
    if (!v)
        return ERROR_FILE_NOT_FOUND;
    return GiveData(*v, lpType, lpData, lpcbData);
}

LONG RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD /*Reserved*/, DWORD dwType, const BYTE* lpData,
                   DWORD cbData)
{
    Value value;
    value.name = std::string(ValueName(lpValueName));
    value.type = dwType;
    if (value.name.size() > regstore::kMaxValueNameLength)
        return ERROR_INVALID_PARAMETER;
    // Null data is accepted only with a zero size, which for REG_SZ stores an empty string.
    if (cbData > 0 && !lpData)
        return ERROR_INVALID_PARAMETER;
    if (dwType == REG_SZ)
    {
        // The text ends at its first zero byte (the stored text never holds one).
        const char* text = reinterpret_cast<const char*>(lpData);
        // The search stops at cbData, so text without a closing zero is not read past its end. Six
        // bytes holding "ab", a zero, "cd" and a zero are stored as "ab".
        std::size_t length = text ? ::strnlen(text, cbData) : 0;
        value.text.assign(text ? text : "", length);
    }
    else if (dwType == REG_DWORD)
    {
        // Together with the null check above, this guarantees that the four bytes read next exist.
        if (cbData != 4)
            return ERROR_INVALID_PARAMETER;
        // Builds the number from its lowest byte up, so 2A 00 00 00 gives 42 on any machine. Each
        // byte is widened before shifting to keep the arithmetic unsigned.
        value.number =
            DWORD(lpData[0]) | (DWORD(lpData[1]) << 8) | (DWORD(lpData[2]) << 16) | (DWORD(lpData[3]) << 24);
    }
    else
    {
        return ERROR_INVALID_PARAMETER; // the store keeps strings and 32-bit numbers only
    }

    return ModifyOpen(hKey, KEY_SET_VALUE,
                      [&](Key& key, bool& changed) -> LONG
                      {
                          // The search ignores letter case and only the data is replaced, so an
                          // existing value keeps the spelling and position it was first given.
                          if (Value* old = key.FindValue(value.name))
                          {
                              // Setting the same data again leaves changed false, which spares
                              // rewriting the file.
                              if (!old->SameData(value))
                              {
                                  old->type = value.type;
                                  // Text and number are both copied along with the type, so no old
                                  // text stays behind when a string becomes a number, or the
                                  // reverse.
                                  old->text = value.text;
                                  old->number = value.number;
                                  changed = true;
                              }
                          }
                          else
                          {
                              // New values go at the end, keeping the first-set order that
                              // RegEnumValue counts through.
                              key.values.push_back(value);
                              changed = true;
                          }
                          return ERROR_SUCCESS;
                      });
}

LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName)
{
    // An owned copy of the name; null becomes the empty name and so deletes the key's unnamed
    // value.
    std::string name(ValueName(lpValueName));
    return ModifyOpen(hKey, KEY_SET_VALUE,
                      [&](Key& key, bool& changed) -> LONG
                      {
                          if (!key.RemoveValue(name))
                              return ERROR_FILE_NOT_FOUND;
                          changed = true;
                          return ERROR_SUCCESS;
                      });
}

// Sets the unnamed value of a sub key, creating the key if needed. The length comes from the text
// itself, not from the size argument. Creating the key and setting the value are two separate
// store changes, so the key can remain even if the second one fails.
LONG RegSetValue(HKEY hKey, LPCSTR lpSubKey, DWORD dwType, LPCSTR lpData, DWORD /*cbData*/)
{
    if (dwType != REG_SZ || !lpData)
        return ERROR_INVALID_PARAMETER;
    HKEY sub = nullptr;
    LONG status = RegCreateKeyEx(hKey, lpSubKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                                 &sub, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    status = RegSetValueEx(sub, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpData),
                           DWORD(std::strlen(lpData) + 1));
    // The temporary handle is closed whether or not the value was set; otherwise its entry would
    // stay in the table.
    RegCloseKey(sub);
    return status;
}

// ---- deleting keys ------------------------------------------------------------

LONG RegDeleteKey(HKEY hKey, LPCSTR lpSubKey)
{
    // Null is refused, but an empty string passes and names the open key itself. After such a
    // delete, the handle stays in the table and later calls on it find no key.
    if (!lpSubKey)
        return ERROR_INVALID_PARAMETER;
    OpenKey base;
    Path path;
    LONG status = Target(hKey, lpSubKey, base, path);
    if (status != ERROR_SUCCESS)
        return status;
    if (path.empty())
        return ERROR_ACCESS_DENIED; // a root is never deleted
    return regstore::Modify(base.root,
                            [&](Tree& tree, bool& changed) -> LONG
                            {
                                if (!tree.Find(base.path))
                                    return ERROR_KEY_DELETED;
                                // Taking off the last name is valid because an empty path was
                                // refused above. For a key directly below the root, the parent
                                // path is empty and names the root key.
                                Path parentPath(path.begin(), path.end() - 1);
                                Key* parent = tree.Find(parentPath);
                                Key* key = parent ? parent->FindKey(path.back()) : nullptr;
                                if (!key)
                                    return ERROR_FILE_NOT_FOUND;
                                // Only a key without sub keys may go; its values are removed with
                                // it. RegDeleteTree is the call that takes a whole branch.
                                if (!key->keys.empty())
                                    return ERROR_ACCESS_DENIED;
                                parent->RemoveKey(path.back());
                                changed = true;
                                return ERROR_SUCCESS;
                            });
}

LONG RegDeleteTree(HKEY hKey, LPCSTR lpSubKey)
{
    OpenKey base;
    Path path;
    LONG status = Target(hKey, lpSubKey, base, path);
    if (status != ERROR_SUCCESS)
        return status;
    // Since path begins with base.path, equal lengths mean no sub key was named. The open key is
    // then emptied but kept, and its handle stays usable.
    const bool keepKey = path.size() == base.path.size();
    return regstore::Modify(base.root,
                            [&](Tree& tree, bool& changed) -> LONG
                            {
                                Key* baseKey = tree.Find(base.path);
                                if (!baseKey)
                                    return ERROR_KEY_DELETED;
                                if (keepKey)
                                {
                                    // Must be worked out before the clearing below, or it would
                                    // always come out false. An already empty key causes no write.
                                    changed = !baseKey->keys.empty() || !baseKey->values.empty();
                                    baseKey->keys.clear();
                                    baseKey->values.clear();
                                    return ERROR_SUCCESS;
                                }
                                // Here path is longer than base.path, so there is a last name to
                                // take off.
                                Path parentPath(path.begin(), path.end() - 1);
                                Key* parent = tree.Find(parentPath);
                                // Removing the key from its parent also destroys everything below
                                // it, because each key owns its sub keys.
                                if (!parent || !parent->RemoveKey(path.back()))
                                    return ERROR_FILE_NOT_FOUND;
                                changed = true;
                                return ERROR_SUCCESS;
                            });
}

// ---- enumeration --------------------------------------------------------------

LONG RegEnumKeyEx(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD /*lpReserved*/,
                  LPSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime)
{
    if (!lpName || !lpcchName)
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<const Tree> tree;
    const Key* key = nullptr;
    LONG status = FindOpen(hKey, KEY_ENUMERATE_SUB_KEYS, tree, key);
    if (status != ERROR_SUCCESS)
        return status;
    // The index counts through the sub keys in sorted order, and each call loads the tree anew.
    // Changes between calls therefore shift the numbering: with A, B and C, deleting A after
    // reading index 0 makes index 1 give C and skips B. Counting down from the last index avoids
    // this when deleting.
    if (dwIndex >= key->keys.size())
        return ERROR_NO_MORE_ITEMS;
    status = GiveName(key->keys[dwIndex]->name, lpName, lpcchName);
    if (status != ERROR_SUCCESS)
        return status;
    NoClassNoTime(lpClass, lpcchClass, lpftLastWriteTime);
    return ERROR_SUCCESS;
}

LONG RegEnumKey(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName)
{
    // The size is this function's own copy, so the name's length does not reach the caller, who
    // must rely on the closing zero.
    return RegEnumKeyEx(hKey, dwIndex, lpName, &cchName, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumValue(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcchValueName, LPDWORD /*lpReserved*/,
                  LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    if (!lpValueName || !lpcchValueName || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    std::shared_ptr<const Tree> tree;
    const Key* key = nullptr;
    LONG status = FindOpen(hKey, KEY_QUERY_VALUE, tree, key);
    if (status != ERROR_SUCCESS)
        return status;
    if (dwIndex >= key->values.size())
        return ERROR_NO_MORE_ITEMS;
    // Refers into the tree, which the local shared_ptr keeps alive until the return.
    const Value& v = key->values[dwIndex];
    // The name goes first; if it does not fit, type, data and data size are left untouched.
    status = GiveName(v.name, lpValueName, lpcchValueName);
    if (status != ERROR_SUCCESS)
        return status;
    return GiveData(v, lpType, lpData, lpcbData);
}

// Gives counts and longest sizes so that a caller can prepare buffers before enumerating. Name
// lengths leave out the closing zero while data sizes include a string's: a longest sub key
// "General" reports 7 and needs a buffer of 8, but a string "abc" reports 4. For a key with no sub
// keys or values, the matching sizes are 0.
LONG RegQueryInfoKey(HKEY hKey, LPSTR lpClass, LPDWORD lpcchClass, LPDWORD /*lpReserved*/, LPDWORD lpcSubKeys,
                     LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                     LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                     PFILETIME lpftLastWriteTime)
{
    std::shared_ptr<const Tree> tree;
    const Key* key = nullptr;
    LONG status = FindOpen(hKey, KEY_QUERY_VALUE, tree, key);
    if (status != ERROR_SUCCESS)
        return status;
    DWORD maxKey = 0, maxName = 0, maxData = 0;
    for (const auto& sub : key->keys)
        maxKey = std::max(maxKey, DWORD(sub->name.size()));
    for (const Value& v : key->values)
    {
        maxName = std::max(maxName, DWORD(v.name.size()));
        maxData = std::max(maxData, DataSize(v));
    }
    NoClassNoTime(lpClass, lpcchClass, lpftLastWriteTime);
    if (lpcSubKeys)
        *lpcSubKeys = DWORD(key->keys.size());
    if (lpcbMaxSubKeyLen)
        *lpcbMaxSubKeyLen = maxKey;
    if (lpcbMaxClassLen)
        *lpcbMaxClassLen = 0;
    if (lpcValues)
        *lpcValues = DWORD(key->values.size());
    if (lpcbMaxValueNameLen)
        *lpcbMaxValueNameLen = maxName;
    if (lpcbMaxValueLen)
        *lpcbMaxValueLen = maxData;
    if (lpcbSecurityDescriptor)
        *lpcbSecurityDescriptor = 0;
    return ERROR_SUCCESS;
}

// ---- process state --------------------------------------------------------------

std::string AfxGetStoreDir()
{
    return regstore::StoreDir();
}

// Drops all open handles, then the store's own cached state. The inner block releases the table
// mutex before the store is reset. g_nextHandle keeps counting, so a handle left over from an
// earlier test does not match one opened afterwards.
void AfxResetRegistryForTests()
{
    {
        std::lock_guard<std::mutex> guard(g_handleMutex);
        g_handles.clear();
    }
    regstore::ResetForTests();
}
