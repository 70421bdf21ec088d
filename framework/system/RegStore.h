#pragma once
// The typed settings store behind the registry functions.
//
// Each registry root is a folder of its own under the store folder, holding one
// text file ("settings.txt") with the root's whole key tree. Every value keeps
// its type (string or 32-bit number) in the file. A change is made under an
// exclusive lock on "settings.lock": the current file is read again, changed,
// written under a temporary name beside it and renamed over it, so readers in
// other processes see either the old or the new tree, never half of one.
//
// File format (lines end in "\n"; fields are separated by one tab; "%", tab and
// control bytes inside a field are written as "%XX"):
//
//   MorventStore<TAB>1
//   key<TAB>Software\Morvent\Quilma\General       (path from the root; "" is the root)
//   sz<TAB>Last modified<TAB>Tue Jul 17 11:35:34 2001
//   dword<TAB>Count<TAB>42                          (decimal, 0..4294967295)
//   end
//
// Values follow the key line they belong to. Every key is listed, empty ones
// too, parents before their sub keys. The "end" line marks a complete file.

#include "framework/core/WinTypes.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace regstore
{

enum class Root
{
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users
};

constexpr DWORD kTypeSz = 1;    // REG_SZ
constexpr DWORD kTypeDword = 4; // REG_DWORD

// Limits of the original platform: a key name of 255 characters, a path of 512
// keys, a value name of 16383 characters.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxKeyDepth = 512;
constexpr std::size_t kMaxValueNameLength = 16383;

struct Value
{
    std::string name;
    DWORD type = kTypeSz;
    std::string text; // kTypeSz
    DWORD number = 0; // kTypeDword

    bool SameData(const Value& other) const
    {
        return type == other.type && (type == kTypeSz ? text == other.text : number == other.number);
    }
};

struct Key
{
    std::string name;
    std::vector<Value> values;              // in the order they were first set
    std::vector<std::unique_ptr<Key>> keys; // sorted by name without case

    Key() = default;
    explicit Key(std::string n) : name(std::move(n)) {}
    Key(const Key& other);
    Key& operator=(const Key&) = delete;

    Key* FindKey(std::string_view keyName) const;
    // Inserts a new sub key at its sorted place (the name must not exist yet).
    Key* AddKey(std::string_view keyName);
    bool RemoveKey(std::string_view keyName);
    Value* FindValue(std::string_view valueName);
    const Value* FindValue(std::string_view valueName) const;
    bool RemoveValue(std::string_view valueName);
};

// Key and value names compare without regard to ASCII letter case.
bool NamesEqual(std::string_view a, std::string_view b);
// Order of sub keys: by upper-cased bytes.
bool NameLess(std::string_view a, std::string_view b);

// Whether a single key name may be used: not empty, not "." or "..", no "\",
// "/" or control bytes, at most kMaxKeyNameLength bytes.
bool IsValidKeyName(std::string_view keyName);
// Splits a key path at "\" into checked names (one trailing "\" is allowed;
// an empty path gives no names). False when any name is not valid.
bool SplitKeyPath(std::string_view path, std::vector<std::string>& names);

using Path = std::vector<std::string>;

// A whole root's key tree.
class Tree
{
public:
    Tree() : m_root(std::make_unique<Key>()) {}
    Tree(const Tree& other) : m_root(std::make_unique<Key>(*other.m_root)) {}
    Tree& operator=(const Tree&) = delete;

    Key& RootKey() { return *m_root; }
    const Key& RootKey() const { return *m_root; }
    Key* Find(const Path& path) const;

    std::string Serialize() const;
    // Parses a whole file; false (with a reason) when it is not a complete,
    // well-formed store file. An empty text is an empty tree.
    static bool Parse(std::string_view text, Tree& out, std::string* error = nullptr);

private:
    std::unique_ptr<Key> m_root;
};

// Folder of the whole store: $MORVENT_STORE_DIR, else $XDG_CONFIG_HOME/Morvent
// (when that is absolute), else ~/.config/Morvent.
std::string StoreDir();
// Folder of one root: the store folder plus "CurrentUser", "LocalMachine",
// "ClassesRoot" or "Users".
std::string RootDir(Root root);

// Status codes are the registry's own (ERROR_SUCCESS, ERROR_BADDB, ...).
// Reads the root's tree (cached while the file is unchanged). A missing file
// is an empty tree.
LONG Load(Root root, std::shared_ptr<const Tree>& tree);

// Changes the root's tree under the store lock. The change answers a status;
// only when it is ERROR_SUCCESS and it set `changed` is the file rewritten.
// A failed write leaves the old file as it was and answers ERROR_CANTWRITE;
// running out of memory answers ERROR_NOT_ENOUGH_MEMORY, likewise. Any other
// exception of the change passes to the caller; the lock is released either way.
LONG Modify(Root root, const std::function<LONG(Tree& tree, bool& changed)>& change);

// Seam for tests: the function that writes the bytes of a new store file.
using WriteFunction = ssize_t (*)(int fd, const void* data, std::size_t size);
WriteFunction SetWriteFunction(WriteFunction function); // null restores write(2)

// Forgets cached trees and restores the write function (tests).
void ResetForTests();

} // namespace regstore
