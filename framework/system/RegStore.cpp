/*
 * Stores a tree of named keys with text and number values as one text file per root, and shares
 * the parsed trees inside the process. Load takes g_mutex, reads the file again and hands out a
 * shared tree that is not to be edited. Modify takes g_mutex and then the file lock, loads the
 * current tree, lets the caller edit a copy and puts the result in place by a rename. Because of
 * that rename Load needs no file lock: it opens either the whole old file or the whole new one.
 * Serialize and Parse describe the same format, so a change to one needs its counterpart in the
 * other.
 */
#include "framework/system/RegStore.h"

#include "framework/core/Assert.h"
#include "framework/core/ReadToEnd.h"
#include "framework/system/WinReg.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <new>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regstore
{

namespace
{

// Parse compares the whole first line with this, so after a change here existing files are refused
// as damaged.
constexpr char kHeader[] = "MorventStore\t1";
constexpr char kFileName[] = "settings.txt";
constexpr char kTempName[] = "settings.txt.tmp";
// The lock has a file of its own because each write replaces the store file by a rename; a lock on
// that one would stay with the old file.
constexpr char kLockName[] = "settings.lock";

// Folds ASCII letters only, whatever the locale; the bytes of other UTF-8 letters stay as they
// are, so "é" and "É" are different names.
char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool NeedsEscape(unsigned char c)
{
    // Tab and newline separate fields and lines, and "%" starts an escape, so none of them may
    // stand raw in a name or text.
    return c < 0x20 || c == 0x7F || c == '%';
}

void AppendEscaped(std::string& out, std::string_view text)
{
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : text)
    {
        if (NeedsEscape(c))
        {
            // A tab becomes "%09" and a percent sign "%25".
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
        else
        {
            out += char(c);
        }
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool Unescape(std::string_view field, std::string& out)
{
    out.clear();
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i)
    {
        unsigned char c = static_cast<unsigned char>(field[i]);
        if (c == '%')
        {
            // Both digits have to lie inside the field: in "a%4" the escape starts at 1 and 1 + 2
            // reaches the size 3, so the field is refused.
            if (i + 2 >= field.size())
                return false;
            int hi = HexDigit(field[i + 1]);
            int lo = HexDigit(field[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            out += char(hi * 16 + lo);
            i += 2;
        }
        else if (NeedsEscape(c))
        {
            return false; // raw control bytes never appear in a file we wrote
        }
        else
        {
            out += char(c);
        }
    }
    return true;
}

// Gives at least one field, even for an empty line, so Parse may look at the first without a
// check. The fields are views into the line and live only as long as its text.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields)
{
    fields.clear();
    std::size_t start = 0;
    for (;;)
    {
        std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos)
        {
            fields.push_back(line.substr(start));
            return;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// A key is written before its subkeys, which Parse relies on to find each parent. The root has an
// empty path, so its line is "key" and a tab with nothing behind.
void SerializeKey(const Key& key, std::string& pathText, std::string& out)
{
    out += "key\t";
    out += pathText;
    out += '\n';
    for (const Value& v : key.values)
    {
        out += v.type == kTypeSz ? "sz\t" : "dword\t";
        AppendEscaped(out, v.name);
        out += '\t';
        if (v.type == kTypeSz)
            AppendEscaped(out, v.text);
        else
            out += std::to_string(v.number);
        out += '\n';
    }
    for (const auto& sub : key.keys)
    {
        // One path buffer serves the whole recursion. Below "Software" it grows to "Software\App"
        // for the subkey and is cut back to 8 characters, so the next subkey starts from the same
        // parent.
        std::size_t mark = pathText.size();
        if (!pathText.empty())
            pathText += '\\';
        AppendEscaped(pathText, sub->name);
        SerializeKey(*sub, pathText, out);
        pathText.resize(mark);
    }
}

// ---- files ----------------------------------------------------------------

// A file's text and what it parsed to. Files are small, so every use reads the
// file again and parses only when its text changed: no time stamp or inode
// number can make a stale tree look current.
struct CacheEntry
{
    // Tells a missing file from an empty one, since the text is empty for both.
    bool exists = false;
    std::string text;
    // Kept with the tree so that a damaged file whose text is unchanged gives ERROR_BADDB again
    // without another parse.
    LONG status = ERROR_SUCCESS;
    std::shared_ptr<const Tree> tree;
};

// Guards g_cache and g_write. It is not recursive, and Modify takes it before the file lock, so
// while Modify waits for another process, Load in this one waits too.
std::mutex g_mutex;
std::map<std::string, CacheEntry> g_cache;

// Closes a descriptor on every way out, exceptions included (closing the lock
// file's descriptor releases the store lock).
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

ssize_t DefaultWrite(int fd, const void* data, std::size_t size)
{
    return ::write(fd, data, size);
}
WriteFunction g_write = DefaultWrite;

std::string RootFolderName(Root root)
{
    switch (root)
    {
    case Root::ClassesRoot:
        return "ClassesRoot";
    case Root::CurrentUser:
        return "CurrentUser";
    case Root::LocalMachine:
        return "LocalMachine";
    case Root::Users:
        return "Users";
    }
    // Reached only with a value outside the enumerators above.
    return "CurrentUser";
}

// mkdir -p with private folders; an existing folder is fine.
bool MakeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    std::size_t pos = 0;
    for (;;)
    {
        // The search starts one character on, which skips a leading slash: "/home/u" makes "/home"
        // and then "/home/u".
        pos = path.find('/', pos + 1);
        std::string part = path.substr(0, pos);
        if (!part.empty() && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (pos == std::string::npos)
            break;
    }
    // mkdir reports EEXIST for a plain file as well, so the end result is checked to be a folder.
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Reads the store file of a folder through the cache; g_mutex is held.
LONG LoadLocked(const std::string& folder, std::shared_ptr<const Tree>& tree)
{
    const std::string file = folder + "/" + kFileName;
    CacheEntry& entry = g_cache[file];

    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
    {
        // A store that was never written reads as an empty tree, not as a failure.
        if (errno == ENOENT || errno == ENOTDIR)
        {
            if (entry.exists || !entry.tree || entry.status != ERROR_SUCCESS)
            {
                entry.exists = false;
                entry.text.clear();
                entry.status = ERROR_SUCCESS;
                entry.tree = std::make_shared<const Tree>();
            }
            tree = entry.tree;
            return ERROR_SUCCESS;
        }
        AfxTrace("settings store: cannot read %s: %s\n", file.c_str(), std::strerror(errno));
        return ERROR_CANTREAD;
    }
    struct stat st;
    // A folder can also be opened for reading, so the kind is checked on the open descriptor.
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
    {
        AfxTrace("settings store: %s is not a regular file\n", file.c_str());
        return ERROR_CANTREAD;
    }

    std::string text;
    // The size is only a hint for the buffer; what counts as the text is what the read delivers.
    text.reserve(std::size_t(st.st_size));
    if (!AfxReadToEnd(fd.Get(), text))
    {
        AfxTrace("settings store: cannot read %s: %s\n", file.c_str(), std::strerror(errno));
        return ERROR_CANTREAD;
    }

    // Same text, same tree: the caller shares the one already parsed and gets the status found
    // then.
    if (entry.tree && entry.exists && entry.text == text)
    {
        tree = entry.tree;
        return entry.status;
    }
    // Everything that can fail comes before the entry changes, so running out
    // of memory here never pairs the new text with the old tree.
    auto parsed = std::make_shared<Tree>();
    std::string error;
    const bool good = Tree::Parse(text, *parsed, &error);
    if (!good)
    {
        // Never overwritten: every change to this root fails until the file is mended.
        AfxTrace("settings store: %s is damaged (%s); it is left as it is\n", file.c_str(), error.c_str());
        parsed = std::make_shared<Tree>();
    }
    entry.exists = true;
    entry.text = std::move(text);
    entry.status = good ? ERROR_SUCCESS : ERROR_BADDB;
    entry.tree = std::move(parsed);
    tree = entry.tree;
    return entry.status;
}

// write may take only a part: if 4 of 10 bytes went out, the next call starts at byte 4 with 6
// left. An interrupted call is repeated.
bool WriteAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size())
    {
        ssize_t n = g_write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // A write of nothing sets no errno, so one is given for the caller's message; going on
            // instead could loop for ever.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}

// Writes the new file beside the old one and renames it over; g_mutex and the
// store lock are held.
LONG WriteLocked(const std::string& folder, const std::string& text)
{
    const std::string file = folder + "/" + kFileName;
    const std::string temp = folder + "/" + kTempName;

    // The fixed name is enough because the store lock admits one writer at a time, and O_TRUNC
    // clears what an interrupted write left. O_NOFOLLOW makes the open fail on a symbolic link.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        AfxTrace("settings store: cannot create %s: %s\n", temp.c_str(), std::strerror(errno));
        return ERROR_CANTWRITE;
    }
    // The data has to reach the disk before the rename, or a crash could leave the store's name on
    // a file with missing content.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved now, because close and unlink below may change errno before it is reported.
    int err = errno;
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0)
    {
        ok = false;
        err = errno;
    }
    if (!ok)
    {
        ::unlink(temp.c_str());
        AfxTrace("settings store: cannot write %s: %s\n", file.c_str(), std::strerror(err));
        return ERROR_CANTWRITE;
    }
    // Syncing the folder makes the rename itself durable. The new file is already in place, so a
    // failure here does not turn the result into an error.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0)
    {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return ERROR_SUCCESS;
}

} // namespace

// ---- names ------------------------------------------------------------------

bool NamesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i]))
            return false;
    return true;
}

// Has to agree with NamesEqual: two names are equal exactly when neither is less, and FindKey's
// binary search depends on that. Bytes compare unsigned, so those of UTF-8 letters sort after
// ASCII, and "ab" comes before "ABC".
bool NameLess(std::string_view a, std::string_view b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        unsigned char ca = static_cast<unsigned char>(Upper(a[i]));
        unsigned char cb = static_cast<unsigned char>(Upper(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

bool IsValidKeyName(std::string_view keyName)
{
    if (keyName.empty() || keyName.size() > kMaxKeyNameLength || keyName == "." || keyName == "..")
        return false;
    for (unsigned char c : keyName)
        if (c < 0x20 || c == 0x7F || c == '\\' || c == '/')
            return false;
    return true;
}

// An empty path means the root and gives no names. "A\B\" gives A and B, as one trailing separator
// is dropped; "A\\B" has an empty part and is refused. After a refusal names holds the parts read
// so far.
bool SplitKeyPath(std::string_view path, std::vector<std::string>& names)
{
    names.clear();
    if (path.empty())
        return true;
    if (path.back() == '\\')
        path.remove_suffix(1);
    std::size_t start = 0;
    for (;;)
    {
        std::size_t sep = path.find('\\', start);
        std::string_view part = path.substr(start, sep == std::string_view::npos ? sep : sep - start);
        if (!IsValidKeyName(part) || names.size() >= kMaxKeyDepth)
            return false;
        names.emplace_back(part);
        if (sep == std::string_view::npos)
            return true;
        start = sep + 1;
    }
}

// ---- keys -------------------------------------------------------------------

Key::Key(const Key& other) : name(other.name), values(other.values)
{
    keys.reserve(other.keys.size());
    for (const auto& k : other.keys)
        keys.push_back(std::make_unique<Key>(*k));
}

// Needs keys sorted by NameLess, as AddKey keeps them. lower_bound gives the first name not less
// than the one sought, which may be another name, hence the comparison after it.
Key* Key::FindKey(std::string_view keyName) const
{
    auto it = std::lower_bound(keys.begin(), keys.end(), keyName,
                               [](const std::unique_ptr<Key>& k, std::string_view n)
                               { return NameLess(k->name, n); });
    if (it != keys.end() && NamesEqual((*it)->name, keyName))
        return it->get();
    return nullptr;
}

// Inserts at the sorted place without looking for an equal name, so callers check with FindKey
// first. The key is held by pointer and keeps its address when siblings are added later.
Key* Key::AddKey(std::string_view keyName)
{
    auto it = std::lower_bound(keys.begin(), keys.end(), keyName,
                               [](const std::unique_ptr<Key>& k, std::string_view n)
                               { return NameLess(k->name, n); });
    return keys.insert(it, std::make_unique<Key>(std::string(keyName)))->get();
}

bool Key::RemoveKey(std::string_view keyName)
{
    for (auto it = keys.begin(); it != keys.end(); ++it)
        if (NamesEqual((*it)->name, keyName))
        {
            keys.erase(it);
            return true;
        }
    return false;
}

// Values are not assumed to be sorted, so the search goes through them one by one.
Value* Key::FindValue(std::string_view valueName)
{
    for (Value& v : values)
        if (NamesEqual(v.name, valueName))
            return &v;
    return nullptr;
}

const Value* Key::FindValue(std::string_view valueName) const
{
    for (const Value& v : values)
        if (NamesEqual(v.name, valueName))
            return &v;
    return nullptr;
}

bool Key::RemoveValue(std::string_view valueName)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        if (NamesEqual(it->name, valueName))
        {
            values.erase(it);
            return true;
        }
    return false;
}

// ---- tree -------------------------------------------------------------------

Key* Tree::Find(const Path& path) const
{
    Key* key = m_root.get();
    for (const std::string& name : path)
    {
        key = key->FindKey(name);
        if (!key)
            return nullptr;
    }
    return key;
}

std::string Tree::Serialize() const
{
    std::string out = kHeader;
    out += '\n';
    std::string pathText;
    SerializeKey(*m_root, pathText, out);
    out += "end\n";
    return out;
}

// Strict on purpose of detecting damage: one wrong line refuses the whole text, and out is then
// left with an empty root. An empty text is accepted as an empty store.
bool Tree::Parse(std::string_view text, Tree& out, std::string* error)
{
    out.m_root = std::make_unique<Key>();
    auto fail = [&](std::size_t line, const char* why)
    {
        if (error)
            *error = "line " + std::to_string(line) + ": " + why;
        out.m_root = std::make_unique<Key>();
        return false;
    };
    if (text.empty())
        return true;

    std::vector<std::string_view> fields;
    std::vector<std::string> names;
    std::string name, data;
    Key* current = nullptr;
    bool ended = false;
    std::size_t lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size())
    {
        std::size_t nl = text.find('\n', pos);
        // Each line has to end in a newline, so a text cut in the middle of a line is noticed even
        // if the part left looks valid.
        if (nl == std::string_view::npos)
            return fail(lineNo + 1, "incomplete last line");
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        if (ended)
            return fail(lineNo, "text after the end line");
        if (lineNo == 1)
        {
            if (line != kHeader)
                return fail(lineNo, "not a settings store of this version");
            continue;
        }
        if (line == "end")
        {
            ended = true;
            continue;
        }
        SplitFields(line, fields);
        if (fields[0] == "key")
        {
            if (fields.size() != 2)
                return fail(lineNo, "bad key line");
            // Each name was escaped on its own, so "\" still separates them.
            names.clear();
            std::string_view path = fields[1];
            Key* parent = out.m_root.get();
            if (!path.empty())
            {
                std::size_t start = 0;
                for (;;)
                {
                    std::size_t sep = path.find('\\', start);
                    std::string_view part =
                        path.substr(start, sep == std::string_view::npos ? sep : sep - start);
                    // Checked after unescaping, since an escape such as "%5C" could otherwise
                    // bring a separator into a name.
                    if (!Unescape(part, name) || !IsValidKeyName(name) || names.size() >= kMaxKeyDepth)
                        return fail(lineNo, "bad key name");
                    names.push_back(name);
                    if (sep == std::string_view::npos)
                        break;
                    start = sep + 1;
                }
                // Every name but the last must exist already: "A\B" is accepted only after a line
                // for "A".
                for (std::size_t i = 0; i + 1 < names.size(); ++i)
                {
                    parent = parent->FindKey(names[i]);
                    if (!parent)
                        return fail(lineNo, "key listed before its parent");
                }
                if (parent->FindKey(names.back()))
                    return fail(lineNo, "key listed twice");
                current = parent->AddKey(names.back());
            }
            else
            {
                // current is set by any key line, so the root's line can only be the first of
                // them.
                if (current)
                    return fail(lineNo, "root key listed twice");
                current = out.m_root.get();
            }
            continue;
        }
        if (fields[0] == "sz" || fields[0] == "dword")
        {
            if (fields.size() != 3)
                return fail(lineNo, "bad value line");
            if (!current)
                return fail(lineNo, "value before any key");
            // An escape "%00" yields a zero byte, which is refused here and in texts. An empty
            // value name is allowed.
            if (!Unescape(fields[1], name) || name.size() > kMaxValueNameLength ||
                name.find('\0') != std::string::npos)
                return fail(lineNo, "bad value name");
            // The comparison ignores ASCII case, so "Size" and "SIZE" under one key count as the
            // same value.
            if (current->FindValue(name))
                return fail(lineNo, "value listed twice");
            Value v;
            v.name = name;
            if (fields[0] == "sz")
            {
                if (!Unescape(fields[2], data) || data.find('\0') != std::string::npos)
                    return fail(lineNo, "bad text");
                v.type = kTypeSz;
                v.text = data;
            }
            else
            {
                std::string_view digits = fields[2];
                unsigned long long n = 0;
                auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
                // The whole field has to be digits: in "12a" the conversion stops before its end.
                // 4294967295 is the largest number accepted; 4294967296 no longer fits a DWORD.
                if (digits.empty() || digits[0] == '+' || digits[0] == '-' || ec != std::errc() ||
                    end != digits.data() + digits.size() || n > 0xFFFFFFFFull)
                    return fail(lineNo, "bad number");
                v.type = kTypeDword;
                v.number = DWORD(n);
            }
            current->values.push_back(std::move(v));
            continue;
        }
        return fail(lineNo, "unknown line");
    }
    // Catches a text cut exactly between two lines, which the newline check cannot see.
    if (!ended)
        return fail(lineNo, "the end line is missing (file cut short)");
    return true;
}

// ---- store ------------------------------------------------------------------

std::string StoreDir()
{
    if (const char* dir = std::getenv("MORVENT_STORE_DIR"); dir && *dir)
        return dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/Morvent";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/Morvent";
    struct passwd pw;
    struct passwd* result = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &result) == 0 && result && result->pw_dir)
        return std::string(result->pw_dir) + "/.config/Morvent";
    return {};
}

std::string RootDir(Root root)
{
    std::string dir = StoreDir();
    if (dir.empty())
        return {};
    // "/tmp/store//" and "/tmp/store" give the same path, and so the same cache entry.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir + "/" + RootFolderName(root);
}

// Takes no file lock and creates no folder. The tree stays valid for as long as the caller holds
// it, even when a later Modify replaces the cached one.
LONG Load(Root root, std::shared_ptr<const Tree>& tree)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    try
    {
        std::string folder = RootDir(root);
        if (folder.empty())
        {
            tree = std::make_shared<const Tree>();
            return ERROR_SUCCESS;
        }
        return LoadLocked(folder, tree);
    }
    catch (const std::bad_alloc&)
    {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

namespace
{

// Modify's work once g_mutex is held.
LONG ModifyLocked(Root root, const std::function<LONG(Tree& tree, bool& changed)>& change)
{
    std::string folder = RootDir(root);
    if (folder.empty() || !MakeFolders(folder))
    {
        AfxTrace("settings store: cannot create the folder %s: %s\n", folder.c_str(), std::strerror(errno));
        return ERROR_CANTWRITE;
    }
    std::string lockPath = folder + "/" + kLockName;
    // Held until the function returns. The file itself is left in place, so that all processes
    // lock the same one.
    FileDescriptor lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (lock.Get() < 0)
    {
        AfxTrace("settings store: cannot open %s: %s\n", lockPath.c_str(), std::strerror(errno));
        return ERROR_CANTWRITE;
    }
    while (::flock(lock.Get(), LOCK_EX) != 0)
    {
        if (errno != EINTR)
            return ERROR_CANTWRITE;
    }

    std::shared_ptr<const Tree> current;
    // Read only once the lock is held, so the edit starts from what the last writer left and loses
    // none of its changes.
    LONG status = LoadLocked(folder, current);
    if (status != ERROR_SUCCESS)
        return status;
    // The cached tree may be in use by earlier callers of Load, so the edit works on a copy; if it
    // fails or changes nothing, the copy is simply dropped.
    auto edited = std::make_shared<Tree>(*current);
    bool changed = false;
    status = change(*edited, changed);
    // change has to set changed, or its edits are discarded and its status returned without a
    // write.
    if (status != ERROR_SUCCESS || !changed)
        return status;
    std::string text = edited->Serialize();
    CacheEntry& entry = g_cache[folder + "/" + kFileName]; // made before the write: nothing throws after it
    status = WriteLocked(folder, text);
    if (status == ERROR_SUCCESS)
    {
        // Caching the text just written lets the next Load match it against the file and skip the
        // parse.
        entry.exists = true;
        entry.text = std::move(text);
        entry.status = ERROR_SUCCESS;
        entry.tree = std::move(edited);
    }
    return status;
} // the lock's descriptor closes here, which releases the lock

} // namespace

// change runs with g_mutex held, so it must not call Load or Modify itself: it would wait for its
// own thread.
LONG Modify(Root root, const std::function<LONG(Tree& tree, bool& changed)>& change)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    try
    {
        return ModifyLocked(root, change);
    }
    catch (const std::bad_alloc&)
    {
        // The old file stays; the caller gets the platform's status.
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

WriteFunction SetWriteFunction(WriteFunction function)
{
    std::lock_guard<std::mutex> guard(g_mutex);
    // The default is reported as null, so handing the result back to this function restores what
    // was set before.
    WriteFunction previous = g_write == DefaultWrite ? nullptr : g_write;
    g_write = function ? function : DefaultWrite;
    return previous;
}

// The next Load parses its file afresh; trees already handed out stay alive with their holders.
void ResetForTests()
{
    std::lock_guard<std::mutex> guard(g_mutex);
    g_cache.clear();
    g_write = DefaultWrite;
}

} // namespace regstore
