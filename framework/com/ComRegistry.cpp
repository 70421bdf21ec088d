/*
 * Keeps the component registry: a tree of keys with named values in one text file, plus an
 * in-memory list of class objects running in this process. Each operation loads the whole file
 * into a CComRegistry, works on that copy and, if it changes anything, writes it all back with
 * Commit. Writers first take a RegistryTransaction, so that load, edit and commit form one unit
 * across threads and processes. Readers take no such lock, because Commit replaces the file by a
 * rename and they see either the old text or the new one. Lookups by class id or ProgID consult
 * the running list where it applies, under its own mutex.
 */
#include "framework/com/ComRegistry.h"
#include "framework/system/WinReg.h"

#include <dlfcn.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <mutex>
#include <sstream>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunningClass
{
    DWORD cookie = 0;
    CLSID clsid;
    std::string progId;
    // A counted reference owned by the list, taken by ComRegisterRunningClass and given back by
    // CoRevokeClassObject.
    IUnknown* object = nullptr;
};

struct RegistryState
{
    // Guards pathOverride and seam; runningLock guards the running list and its cookie counter.
    // They are separate, so searching for a running class does not wait for a path lookup.
    std::mutex lock;
    std::mutex runningLock;
    std::vector<RunningClass> running;
    // Starts at one, because ComRegisterRunningClass sets the caller's cookie to zero before it
    // hands out a real one.
    DWORD nextRunningCookie = 1;
    // Held by each read-edit-write transaction, so that two threads' changes never overwrite each other.
    std::mutex transaction;
    std::string pathOverride;
    CComRegistry::FaultSeam seam;
};

} // namespace

// One state per process: a component library carries its own copy of this
// layer, and finds the host's state through the exported symbol.
extern "C" __attribute__((visibility("default"))) void* qlm_com_process_state()
{
    static RegistryState s;
    return &s;
}

namespace {

RegistryState& State()
{
    // Resolved once and then kept. The lookup searches the globally visible symbols, so a library
    // finds the host's function when the host exports it; if nothing is found, this copy's own
    // state serves.
    static RegistryState* s = [] {
        using Fn = void* (*)();
        auto fn = reinterpret_cast<Fn>(::dlsym(RTLD_DEFAULT, "qlm_com_process_state"));
        return static_cast<RegistryState*>(fn ? fn() : qlm_com_process_state());
    }();
    return *s;
}

bool SameKey(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

// "a\b" is below "a" (or equal).
bool IsUnder(const std::string& key, const std::string& root)
{
    // The character after the root decides: "CLSID\x" is under "CLSID", but "CLSIDX" is not, since
    // its sixth character is no backslash.
    if (key.size() < root.size()) return false;
    if (strncasecmp(key.c_str(), root.c_str(), root.size()) != 0) return false;
    return key.size() == root.size() || key[root.size()] == '\\';
}

std::string Escape(const std::string& s)
{
    // Line breaks must not survive, since the file holds one value per line, and the backslash is
    // doubled so that it cannot be taken for the start of an escape.
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

std::string Unescape(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            // Any character other than n or r stands for itself, which undoes "\\", "\=", "\[",
            // "\;" and "\@" alike. A single backslash at the very end is kept as it is.
            out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Value names are escaped like values; '=' inside a name is "\=", and a
// leading '[', ';' or a lone "@" is escaped too, so that no name reads back
// as a key line, a comment or the default value.
std::string EscapeName(const std::string& s)
{
    std::string out;
    // Escape runs first, so the backslash added for '=' is not doubled in turn: the name a=b\c
    // becomes a\=b\\c.
    for (char c : Escape(s)) {
        if (c == '=') out += "\\=";
        else out += c;
    }
    if (!out.empty() && (out[0] == '[' || out[0] == ';' || out == "@")) out.insert(0, 1, '\\');
    return out;
}

// A registry file is small; anything bigger is not one and is not read.
constexpr std::uintmax_t kMaxRegistryFile = 16u << 20;

} // namespace

namespace {

// One read-edit-write transaction: the process's transaction mutex, then an
// exclusive lock on "components.ini.lock" beside the file, which orders the
// transactions of every process (an install step may register while a
// program runs). Without a folder there is nothing to lock and nothing is written.
class RegistryTransaction
{
public:
    // The mutex is not recursive, so a thread that already holds a transaction must not begin
    // another. RegisterTypeLib and the class functions therefore do not call one another.
    RegistryTransaction() : m_thread(State().transaction)
    {
        const std::string path = CComRegistry::GetPath();
        if (path.empty()) return;
        std::error_code ec;
        fs::path target(path);
        if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
        // The lock sits on a file of its own because Commit renames a new file over the registry,
        // and a lock on the old one would no longer keep out those who open the new one. O_CLOEXEC
        // stops a started program from inheriting the descriptor and holding the lock on;
        // O_NOFOLLOW makes the open fail on a symbolic link.
        m_fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0) return; // Commit then fails on its own when the folder cannot be written
        // A signal can break off the wait, which is then taken up again.
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~RegistryTransaction()
    {
        if (m_fd >= 0) ::close(m_fd); // releases the file lock
    }
    RegistryTransaction(const RegistryTransaction&) = delete;
    RegistryTransaction& operator=(const RegistryTransaction&) = delete;

private:
    // Unlocked after the destructor's body has closed the file, so the next thread in this process
    // finds the file lock already given up by this one.
    std::unique_lock<std::mutex> m_thread;
    int m_fd = -1;
};

// Makes the index key for Find. Only A to Z are folded, independent of the locale; the spelling
// first seen stays in Key::path and is what gets written.
std::string FoldCase(const std::string& key)
{
    std::string out = key;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Writes the whole text and flushes it to the disk before the caller renames.
bool WriteDurably(const std::string& temp, const std::string& data)
{
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < data.size()) {
        // write may take fewer bytes than offered, so the loop goes on from done: of 10000 bytes
        // with 4096 taken, the next call offers the remaining 5904. An answer of zero counts as
        // failure, which keeps the loop from spinning.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += std::size_t(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close stands first in the expression so that it runs after a failure too; its own error also
    // makes the write fail.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

// After a rename the folder's entry is made durable too.
void SyncFolder(const fs::path& folder)
{
    // A bare file name has an empty parent, which means the current folder. Failure is ignored
    // here, because the rename has already taken effect.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// Callers must keep the result in a named variable until after Commit; as a mere temporary it
// would drop both locks at the end of the statement. The object is built in place, so the deleted
// copy constructor does not matter.
static RegistryTransaction ComRegistryTransaction() { return RegistryTransaction(); }

std::string CComRegistry::GetPath()
{
    {
        // The block ends before the folder is looked up, so the mutex is not held across
        // AfxGetStoreDir.
        std::lock_guard<std::mutex> g(State().lock);
        if (!State().pathOverride.empty()) return State().pathOverride;
    }
    // The same folder as the settings store, so one variable moves both;
    // empty when there is no such folder (no home), and nothing is read or written.
    const std::string dir = AfxGetStoreDir();
    return dir.empty() ? std::string() : dir + "/components.ini";
}

void CComRegistry::SetPathForTests(const std::string& path)
{
    std::lock_guard<std::mutex> g(State().lock);
    State().pathOverride = path;
}

void CComRegistry::SetFaultSeamForTests(FaultSeam seam)
{
    std::lock_guard<std::mutex> g(State().lock);
    State().seam = std::move(seam);
}

// A missing file counts as an empty registry and answers TRUE, so a first registration can start
// from nothing. FALSE means the file is there but could not be read whole; callers stop then,
// since a Commit would replace its content with the little that was loaded.
BOOL CComRegistry::Load()
{
    m_keys.clear();
    m_index.clear();
    m_touched.clear();
    std::string path = GetPath();
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return TRUE;
    if (!fs::is_regular_file(path, ec)) return FALSE;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxRegistryFile) return FALSE;
    std::ifstream in(path, std::ios::binary);
    if (!in) return FALSE;
    std::string line;
    Key* current = nullptr;
    while (std::getline(in, line)) {
        // Accepts files with CRLF line ends. A carriage return that belongs to a value is stored
        // as "\r" and is not affected.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        // A lone "[" fails the test for the closing bracket, so the line has at least two
        // characters and the length below cannot wrap around.
        if (line[0] == '[' && line.back() == ']') {
            std::string key = line.substr(1, line.size() - 2);
            // A key line that occurs twice continues the first key. Add may move the elements of
            // m_keys, but current is replaced in the same step, so no old pointer is used.
            current = Find(key);
            if (!current) current = Add(key);
            continue;
        }
        // A damaged key line: its values belong to no key we know, not to the one before.
        if (line[0] == '[') current = nullptr;
        if (!current) continue;
        // name=value; the first '=' that no backslash escapes ends the name.
        std::size_t eq = std::string::npos;
        // In a\=b=c the backslash at 1 skips the '=' at 2, and the one at 4 ends the name: the
        // name is a=b and the value c.
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\\') {
                ++i;
                continue;
            }
            if (line[i] == '=') {
                eq = i;
                break;
            }
        }
        if (eq == std::string::npos) continue;
        const std::string rawName = line.substr(0, eq);
        // The raw text is compared, before unescaping: "@" is the default value, while "\@" is a
        // value really named "@".
        std::string name = rawName == "@" ? std::string() : Unescape(rawName);
        current->values.emplace_back(std::move(name), Unescape(line.substr(eq + 1)));
    }
    // Reaching the end of the file sets the fail bit as well, so only the bad bit tells of a read
    // error.
    return in.bad() ? FALSE : TRUE;
}

HRESULT CComRegistry::Commit()
{
    FaultSeam seam;
    {
        std::lock_guard<std::mutex> g(State().lock);
        // Copied so that the seam runs without the lock held and may itself call functions that
        // take it.
        seam = State().seam;
    }
    // Asked about the touched keys before anything is written, so a simulated failure leaves the
    // file as it was.
    if (seam)
        for (const std::string& k : m_touched)
            if (seam(k)) return REGDB_E_WRITEREGDB;

    std::string path = GetPath();
    if (path.empty()) return REGDB_E_WRITEREGDB;
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec) return REGDB_E_WRITEREGDB;

    std::ostringstream text;
    text << "; Morvent component registry\n";
    for (const Key& k : m_keys) {
        text << '[' << k.path << "]\n";
        for (const auto& [name, value] : k.values)
            text << (name.empty() ? std::string("@") : EscapeName(name)) << '=' << Escape(value) << '\n';
    }
    std::string data = text.str();

    // One temporary name per commit, so that two threads never write the same one.
    static std::atomic<unsigned> s_commits{0};
    // The process id keeps two processes apart. The name lies in the registry's own folder,
    // because a rename works only within one file system.
    std::string temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(++s_commits);
    if (!WriteDurably(temp, data)) {
        std::remove(temp.c_str());
        return REGDB_E_WRITEREGDB;
    }
    // Replaces the old file in one step: a crash before this point leaves the old registry whole,
    // and the temporary file was flushed before it takes the name.
    fs::rename(temp, target, ec);
    if (ec) {
        std::remove(temp.c_str());
        return REGDB_E_WRITEREGDB;
    }
    SyncFolder(target.parent_path());
    // Reached only on success; after a failure the list stays, so another Commit asks the seam
    // about the same keys.
    m_touched.clear();
    return S_OK;
}

CComRegistry::Key* CComRegistry::Find(const std::string& key)
{
    // The pointer returned is good until Add or DeleteTree changes m_keys, as either can move the
    // elements.
    auto it = m_index.find(FoldCase(key));
    return it == m_index.end() ? nullptr : &m_keys[it->second];
}

const CComRegistry::Key* CComRegistry::Find(const std::string& key) const
{
    auto it = m_index.find(FoldCase(key));
    return it == m_index.end() ? nullptr : &m_keys[it->second];
}

CComRegistry::Key* CComRegistry::Add(const std::string& key)
{
    // The position is taken before the push, so it is that of the new element. Callers check with
    // Find first: emplace would leave an existing entry alone, and the second key would be
    // unreachable.
    m_index.emplace(FoldCase(key), m_keys.size());
    m_keys.push_back({key, {}});
    return &m_keys.back();
}

void CComRegistry::Reindex()
{
    // The index stores positions, and erasing from the vector shifts the ones behind, so
    // DeleteTree must rebuild it.
    m_index.clear();
    for (std::size_t i = 0; i < m_keys.size(); ++i) m_index.emplace(FoldCase(m_keys[i].path), i);
}

void CComRegistry::Touch(const std::string& key) { m_touched.push_back(key); }

BOOL CComRegistry::KeyExists(const std::string& key) const
{
    // Searches all keys instead of the index, because a parent need not have an entry: storing
    // "A\B\C" makes "A\B" exist without adding it.
    for (const Key& k : m_keys)
        if (IsUnder(k.path, key)) return TRUE;
    return FALSE;
}

std::optional<std::string> CComRegistry::GetValue(const std::string& key, const std::string& name) const
{
    const Key* k = Find(key);
    if (!k) return std::nullopt;
    // Value names ignore case, and the first of several equal ones wins. No value at all is told
    // apart from an empty one.
    for (const auto& [n, v] : k->values)
        if (SameKey(n, name)) return v;
    return std::nullopt;
}

void CComRegistry::CreateKey(const std::string& key)
{
    Touch(key);
    if (!Find(key)) Add(key);
}

void CComRegistry::SetValue(const std::string& key, const std::string& name, const std::string& value)
{
    CreateKey(key);
    // Cannot be null, since CreateKey has just made sure of the key. An existing value keeps its
    // place and the spelling of its name.
    Key* k = Find(key);
    for (auto& [n, v] : k->values)
        if (SameKey(n, name)) {
            v = value;
            return;
        }
    k->values.emplace_back(name, value);
}

void CComRegistry::DeleteTree(const std::string& key)
{
    // Recorded even if nothing matches, so the fault seam also hears of deletions that find no
    // key.
    Touch(key);
    if (std::erase_if(m_keys, [&](const Key& k) { return IsUnder(k.path, key); })) Reindex();
}

std::vector<std::string> CComRegistry::SubKeys(const std::string& key) const
{
    std::vector<std::string> out;
    for (const Key& k : m_keys) {
        // The empty key is the top: its sub keys are the first levels of all keys.
        std::string rest;
        // IsUnder cannot serve here: with an empty root it would ask for a leading backslash.
        if (key.empty()) rest = k.path;
        else if (k.path.size() <= key.size() + 1 || !IsUnder(k.path, key)) continue;
        else rest = k.path.substr(key.size() + 1);
        // Only the first level counts, once each: for "TypeLib", the keys TypeLib\{A}\1.0 and
        // TypeLib\{A}\1.0\FLAGS both yield {A}.
        std::string first = rest.substr(0, rest.find('\\'));
        bool seen = false;
        for (const std::string& s : out) seen = seen || SameKey(s, first);
        if (!seen) out.push_back(first);
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> CComRegistry::Values(const std::string& key) const
{
    const Key* k = Find(key);
    return k ? k->values : std::vector<std::pair<std::string, std::string>>{};
}

// ---- classes ---------------------------------------------------------------------

namespace {

std::string ClassKey(REFCLSID clsid) { return "CLSID\\" + StringFromGUID(clsid); }

// A ProgID names one top-level key: no level separator, no line break (which
// would split the file's key line), and none of the registry's own top keys,
// whose trees a registration would otherwise delete.
bool ValidProgId(const std::string& progId)
{
    if (progId.empty()) return true; // none
    if (progId.find_first_of("\\\r\n") != std::string::npos) return false;
    for (const char* reserved : {"CLSID", "TypeLib", "Interface"})
        if (SameKey(progId, reserved)) return false;
    return true;
}

} // namespace

HRESULT ComRegisterClass(const ComClassRegistration& reg)
{
    if (reg.clsid == GUID_NULL || reg.modulePath.empty() || !ValidProgId(reg.progId) ||
        !ValidProgId(reg.versionIndependentProgId))
        return E_INVALIDARG;
    // Taken before Load; otherwise another process could commit between this read and this write,
    // and its change would be lost.
    auto transaction = ComRegistryTransaction();
    CComRegistry r;
    if (!r.Load()) return REGDB_E_READREGDB;
    std::string clsid = StringFromGUID(reg.clsid);
    std::string key = ClassKey(reg.clsid);
    // The old tree goes first, so that optional keys of an earlier registration, such as
    // Insertable, do not outlive a new one that lacks them.
    r.DeleteTree(key);
    if (!reg.progId.empty()) {
        r.DeleteTree(reg.progId);
        r.SetValue(reg.progId, "", reg.typeName);
        r.SetValue(reg.progId + "\\CLSID", "", clsid);
    }
    if (!reg.versionIndependentProgId.empty()) {
        r.DeleteTree(reg.versionIndependentProgId);
        r.SetValue(reg.versionIndependentProgId, "", reg.typeName);
        r.SetValue(reg.versionIndependentProgId + "\\CLSID", "", clsid);
        // CLSIDFromProgID follows this entry to the versioned ProgID.
        if (!reg.progId.empty()) r.SetValue(reg.versionIndependentProgId + "\\CurVer", "", reg.progId);
    }
    r.SetValue(key, "", reg.typeName);
    if (!reg.progId.empty()) r.SetValue(key + "\\ProgID", "", reg.progId);
    if (!reg.versionIndependentProgId.empty())
        r.SetValue(key + "\\VersionIndependentProgID", "", reg.versionIndependentProgId);
    if (reg.programmable) r.CreateKey(key + "\\Programmable");
    r.SetValue(key + "\\InprocServer32", "", reg.modulePath);
    r.SetValue(key + "\\InprocServer32", "ThreadingModel", reg.threadingModel);
    if (reg.control) {
        r.CreateKey(key + "\\Control");
        r.SetValue(key + "\\MiscStatus", "", "0");
        r.SetValue(key + "\\MiscStatus\\1", "", std::to_string(reg.miscStatus));
    }
    if (reg.insertable) r.CreateKey(key + "\\Insertable");
    // Path and number share one value: bitmap 101 of /opt/x.so is written as "/opt/x.so, 101".
    if (reg.toolboxBitmap)
        r.SetValue(key + "\\ToolboxBitmap32", "", reg.modulePath + ", " + std::to_string(reg.toolboxBitmap));
    if (reg.typeLib != GUID_NULL) r.SetValue(key + "\\TypeLib", "", StringFromGUID(reg.typeLib));
    if (!reg.version.empty()) r.SetValue(key + "\\Version", "", reg.version);
    return r.Commit();
}

HRESULT ComUnregisterClass(REFCLSID clsid, const std::string& progId, const std::string& versionIndependentProgId)
{
    if (clsid == GUID_NULL || !ValidProgId(progId) || !ValidProgId(versionIndependentProgId)) return E_INVALIDARG;
    auto transaction = ComRegistryTransaction();
    CComRegistry r;
    if (!r.Load()) return REGDB_E_READREGDB;
    // Any one of the three trees is enough to go on, so the rest of a partly removed registration
    // is cleared as well.
    bool present = r.KeyExists(ClassKey(clsid)) || (!progId.empty() && r.KeyExists(progId)) ||
                   (!versionIndependentProgId.empty() && r.KeyExists(versionIndependentProgId));
    if (!present) return S_OK; // already in the state asked for; nothing to write
    if (!progId.empty()) r.DeleteTree(progId);
    if (!versionIndependentProgId.empty()) r.DeleteTree(versionIndependentProgId);
    r.DeleteTree(ClassKey(clsid));
    return r.Commit();
}

HRESULT CLSIDFromProgID(const char* progId, CLSID* pclsid)
{
    if (!pclsid) return E_POINTER;
    *pclsid = GUID_NULL;
    // A backslash would let the name reach into a deeper key instead of naming a top-level one.
    if (!progId || !*progId || std::string(progId).find('\\') != std::string::npos) return CO_E_CLASSSTRING;
    CComRegistry r;
    if (!r.Load()) return REGDB_E_READREGDB;
    {
        RegistryState& st = State();
        std::lock_guard<std::mutex> g(st.runningLock);
        // A running class takes precedence over a registered one of the same ProgID.
        for (const RunningClass& c : st.running)
            if (!c.progId.empty() && strcasecmp(c.progId.c_str(), progId) == 0) {
                *pclsid = c.clsid;
                return S_OK;
            }
    }
    std::string name = progId;
    // One step only, and only to a key that exists: "Demo.Thing" with CurVer "Demo.Thing.2" is
    // answered from Demo.Thing.2\CLSID, or from its own CLSID key if that version is gone.
    if (auto cur = r.GetValue(name + "\\CurVer"); cur && r.KeyExists(*cur)) name = *cur;
    auto value = r.GetValue(name + "\\CLSID");
    if (!value) return CO_E_CLASSSTRING;
    return FAILED(CLSIDFromString(value->c_str(), pclsid)) ? CO_E_CLASSSTRING : S_OK;
}

HRESULT ComGetInprocServer(REFCLSID clsid, std::string* pPath, std::string* pThreadingModel)
{
    CComRegistry r;
    if (!r.Load()) return REGDB_E_READREGDB;
    std::string key = ClassKey(clsid) + "\\InprocServer32";
    auto path = r.GetValue(key);
    // An empty path is treated like a missing one. The outputs are not touched on this or the
    // earlier failure.
    if (!path || path->empty()) return REGDB_E_CLASSNOTREG;
    if (pPath) *pPath = *path;
    if (pThreadingModel) *pThreadingModel = r.GetValue(key, "ThreadingModel").value_or("");
    return S_OK;
}

// ---- type libraries ------------------------------------------------------------------

namespace {

std::string LibKey(REFGUID libid, WORD major, WORD minor)
{
    char v[32];
    // Both numbers are in hex, so version 1.10 has the key "1.a"; LoadTypeLibOfFile reads them
    // back the same way.
    std::snprintf(v, sizeof v, "%x.%x", unsigned(major), unsigned(minor));
    return "TypeLib\\" + StringFromGUID(libid) + "\\" + v;
}

// Fields of one table row, separated by '|'; '%' escapes itself and '|'.
std::string Field(const std::string& s)
{
    // The comma and colon are escaped as well because they separate parameters and their types:
    // a|b:50% becomes a%7Cb%3A50%25.
    std::string out;
    for (char c : s) {
        if (c == '%') out += "%25";
        else if (c == '|') out += "%7C";
        else if (c == ',') out += "%2C";
        else if (c == ':') out += "%3A";
        else out += c;
    }
    return out;
}

// FALSE for a damaged escape (a hand-edited file): the row is left out.
bool Unfield(const std::string& s, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        std::uint32_t v = 0;
        // Two digits must follow the percent sign, which also keeps the reads below within the
        // string.
        if (i + 2 >= s.size()) return false;
        for (int d = 1; d <= 2; ++d) {
            char c = s[i + d];
            int h = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (h < 0) return false;
            // For %7C this gives 7, then 7 * 16 + 12 = 124, which is '|'.
            v = v * 16 + std::uint32_t(h);
        }
        out += char(v);
        i += 2;
    }
    return true;
}

std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last piece is added even if empty, so the result has one piece more than there are
    // separators. The field counts tested in LoadRegTypeLib rely on this.
    out.push_back(cur);
    return out;
}

bool ToLong(const std::string& s, long& out)
{
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    // The whole text must be a number. out is written in either case, so callers that care must
    // look at the result.
    return !s.empty() && end && *end == '\0';
}

} // namespace

HRESULT RegisterTypeLib(const TypeLibInfo& lib, const std::string& modulePath)
{
    if (lib.libid == GUID_NULL) return E_INVALIDARG;
    auto transaction = ComRegistryTransaction();
    CComRegistry r;
    if (!r.Load()) return TYPE_E_REGISTRYACCESS;
    std::string key = LibKey(lib.libid, lib.major, lib.minor);
    r.DeleteTree(key);
    r.SetValue(key, "", lib.help);
    r.SetValue(key, "Name", lib.name);
    // LoadTypeLibOfFile finds the library again by comparing this value with the path it is given.
    r.SetValue(key + "\\0\\linux64", "", modulePath);
    r.SetValue(key + "\\FLAGS", "", std::to_string(lib.flags));
    std::string helpDir = fs::path(modulePath).parent_path().string();
    r.SetValue(key + "\\HELPDIR", "", helpDir);
    if (!lib.helpFile.empty()) r.SetValue(key, "HelpFile", lib.helpFile);
    // One key holds the whole library as rows named Interface.0, Interface.0.Member.2 or
    // CoClass.1, the numbers being positions in the vectors. Each row has a fixed number of
    // fields, and LoadRegTypeLib drops rows with another count, so both functions must change
    // together.
    std::string types = key + "\\Types";
    for (std::size_t i = 0; i < lib.interfaces.size(); ++i) {
        const DispInterfaceInfo& itf = lib.interfaces[i];
        std::string n = "Interface." + std::to_string(i);
        r.SetValue(types, n,
                   StringFromGUID(itf.iid) + "|" + Field(itf.name) + "|" + std::to_string(itf.flags) + "|" +
                       Field(itf.help));
        for (std::size_t j = 0; j < itf.members.size(); ++j) {
            const DispMemberInfo& m = itf.members[j];
            std::string params;
            // Written as name:type pairs joined by commas. Without parameters the last field is
            // empty but still there, so the row keeps its six fields.
            for (std::size_t k = 0; k < m.params.size(); ++k) {
                if (k) params += ",";
                params += Field(m.params[k].name) + ":" + std::to_string(m.params[k].type);
            }
            r.SetValue(types, n + ".Member." + std::to_string(j),
                       std::to_string(m.dispid) + "|" + std::to_string(int(m.kind)) + "|" + std::to_string(m.type) +
                           "|" + Field(m.name) + "|" + Field(m.help) + "|" + params);
        }
        std::string ikey = "Interface\\" + StringFromGUID(itf.iid);
        // Interface keys lie outside the library's own tree and are not cleared by the deletion
        // above.
        r.DeleteTree(ikey);
        r.SetValue(ikey, "", itf.name);
        r.SetValue(ikey + "\\TypeLib", "", StringFromGUID(lib.libid));
        r.SetValue(ikey + "\\TypeLib", "Version", std::to_string(lib.major) + "." + std::to_string(lib.minor));
    }
    for (std::size_t i = 0; i < lib.coclasses.size(); ++i) {
        const CoClassInfo& c = lib.coclasses[i];
        r.SetValue(types, "CoClass." + std::to_string(i),
                   StringFromGUID(c.clsid) + "|" + Field(c.name) + "|" + std::to_string(c.flags) + "|" +
                       Field(c.help) + "|" + StringFromGUID(c.defaultInterface) + "|" +
                       StringFromGUID(c.defaultSource));
    }
    return SUCCEEDED(r.Commit()) ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor)
{
    auto transaction = ComRegistryTransaction();
    CComRegistry r;
    if (!r.Load()) return TYPE_E_REGISTRYACCESS;
    std::string key = LibKey(libid, major, minor);
    if (!r.KeyExists(key)) return TYPE_E_LIBNOTREGISTERED;
    // Values answers a copy, so the deletions inside the loop do not disturb it. The interface ids
    // are recorded in these rows, which is why the library's own tree is deleted only afterwards.
    for (const auto& [name, value] : r.Values(key + "\\Types"))
        if (name.find(".Member.") == std::string::npos && name.rfind("Interface.", 0) == 0) {
            IID iid;
            // The row begins with the interface id in braces: 32 digits, 4 hyphens and 2 braces
            // make 38 characters. An id that cannot be parsed is passed over.
            if (SUCCEEDED(CLSIDFromString(value.substr(0, 38).c_str(), &iid)))
                r.DeleteTree("Interface\\" + StringFromGUID(iid));
        }
    r.DeleteTree(key);
    std::string libKey = "TypeLib\\" + StringFromGUID(libid);
    // Other versions share this key: with 1.0 removed and 2.0 still there, the list is not empty
    // and the key stays.
    if (r.SubKeys(libKey).empty()) r.DeleteTree(libKey);
    return SUCCEEDED(r.Commit()) ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, TypeLibInfo* pLib)
{
    if (!pLib) return E_POINTER;
    CComRegistry r;
    if (!r.Load()) return TYPE_E_REGISTRYACCESS;
    std::string key = LibKey(libid, major, minor);
    if (!r.KeyExists(key)) return TYPE_E_LIBNOTREGISTERED;
    // Filled locally and moved out at the end, so a failure leaves the caller's structure
    // unchanged.
    TypeLibInfo lib;
    lib.libid = libid;
    lib.major = major;
    lib.minor = minor;
    lib.help = r.GetValue(key).value_or("");
    lib.name = r.GetValue(key, "Name").value_or("");
    lib.helpFile = r.GetValue(key, "HelpFile").value_or("");
    long flags = 0;
    ToLong(r.GetValue(key + "\\FLAGS").value_or("0"), flags);
    lib.flags = DWORD(flags);
    // Members belong to the interface row of their own index; a member whose
    // interface row was left out is left out too.
    std::vector<std::pair<std::string, std::size_t>> interfaceAt;
    // Rows come in file order, and RegisterTypeLib writes an interface before its members; a
    // member that precedes its interface finds no owner and is dropped.
    for (const auto& [name, value] : r.Values(key + "\\Types")) {
        std::vector<std::string> f = Split(value, '|');
        std::vector<std::string> n = Split(name, '.');
        long v = 0;
        if (n.size() == 2 && n[0] == "Interface" && f.size() == 4) {
            DispInterfaceInfo itf;
            if (FAILED(CLSIDFromString(f[0].c_str(), &itf.iid)) || !Unfield(f[1], itf.name) ||
                !Unfield(f[3], itf.help))
                continue;
            itf.flags = ToLong(f[2], v) ? DWORD(v) : 0;
            // Row number and position can differ: if row Interface.0 is damaged, Interface.1 lands
            // at position 0, and its members must still find it by "1".
            interfaceAt.emplace_back(n[1], lib.interfaces.size());
            lib.interfaces.push_back(std::move(itf));
        } else if (n.size() == 4 && n[0] == "Interface" && n[2] == "Member" && f.size() == 6) {
            DispInterfaceInfo* owner = nullptr;
            for (const auto& [index, at] : interfaceAt)
                if (index == n[1]) owner = &lib.interfaces[at];
            if (!owner) continue;
            DispMemberInfo m;
            long kind = 0, type = 0;
            // The kind is checked against 0 to 2 before it is cast to DispKind, so a value outside
            // that range drops the row.
            if (!ToLong(f[0], v) || !ToLong(f[1], kind) || !ToLong(f[2], type) || kind < 0 || kind > 2) continue;
            m.dispid = DISPID(v);
            m.kind = DispKind(kind);
            m.type = VARTYPE(type);
            if (!Unfield(f[3], m.name) || !Unfield(f[4], m.help)) continue;
            bool ok = true;
            if (!f[5].empty())
                for (const std::string& p : Split(f[5], ',')) {
                    std::vector<std::string> pt = Split(p, ':');
                    long ptype = 0;
                    DispParamInfo param;
                    // Once false, ok stays false: a single damaged parameter drops the whole
                    // member, since a shortened parameter list would describe a different call.
                    ok = ok && pt.size() == 2 && ToLong(pt[1], ptype) && Unfield(pt[0], param.name);
                    param.type = VARTYPE(ptype);
                    if (ok) m.params.push_back(std::move(param));
                }
            if (ok) owner->members.push_back(std::move(m));
        } else if (n.size() == 2 && n[0] == "CoClass" && f.size() == 6) {
            CoClassInfo c;
            if (FAILED(CLSIDFromString(f[0].c_str(), &c.clsid)) || !Unfield(f[1], c.name) || !Unfield(f[3], c.help))
                continue;
            c.flags = ToLong(f[2], v) ? DWORD(v) : 0;
            // The results are not tested: a class whose default interface or source cannot be
            // parsed still keeps its row.
            CLSIDFromString(f[4].c_str(), &c.defaultInterface);
            CLSIDFromString(f[5].c_str(), &c.defaultSource);
            lib.coclasses.push_back(std::move(c));
        }
    }
    *pLib = std::move(lib);
    return S_OK;
}

// ---- running class objects ------------------------------------------------------

HRESULT ComRegisterRunningClass(REFCLSID clsid, const char* progId, IUnknown* pUnk, DWORD* pdwRegister)
{
    if (!pUnk || !pdwRegister) return E_INVALIDARG;
    *pdwRegister = 0;
    RegistryState& st = State();
    std::lock_guard<std::mutex> g(st.runningLock);
    // The list's own reference; the caller keeps its own and may release it at once.
    pUnk->AddRef();
    RunningClass c;
    c.cookie = st.nextRunningCookie++;
    c.clsid = clsid;
    c.progId = progId ? progId : "";
    c.object = pUnk;
    st.running.push_back(std::move(c));
    *pdwRegister = st.running.back().cookie;
    return S_OK;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* pUnk, DWORD, DWORD, DWORD* lpdwRegister)
{
    // Context and flags are not used. Without a ProgID the entry is found by class id only; the
    // ProgID searches pass over it.
    return ComRegisterRunningClass(clsid, nullptr, pUnk, lpdwRegister);
}

HRESULT CoRevokeClassObject(DWORD dwRegister)
{
    IUnknown* object = nullptr;
    {
        RegistryState& st = State();
        std::lock_guard<std::mutex> g(st.runningLock);
        for (auto it = st.running.begin(); it != st.running.end(); ++it)
            if (it->cookie == dwRegister) {
                // The list's reference passes to the local pointer, which releases it below.
                object = it->object;
                st.running.erase(it);
                break;
            }
    }
    // Also the answer for a cookie that was already revoked, as its entry has left the list.
    if (!object) return CO_E_OBJNOTREG;
    // Released outside the lock: the release may run code that creates objects.
    object->Release();
    return S_OK;
}

IUnknown* ComFindRunningClass(REFCLSID clsid)
{
    RegistryState& st = State();
    std::lock_guard<std::mutex> g(st.runningLock);
    for (const RunningClass& c : st.running)
        if (c.clsid == clsid) {
            // Counted while the lock is held: otherwise a revoke on another thread could release
            // the last reference before the caller had one. The caller must release what it gets.
            c.object->AddRef();
            return c.object;
        }
    return nullptr;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, std::string* pProgId)
{
    if (!pProgId) return E_POINTER;
    pProgId->clear();
    {
        RegistryState& st = State();
        std::lock_guard<std::mutex> g(st.runningLock);
        for (const RunningClass& c : st.running)
            if (c.clsid == clsid && !c.progId.empty()) {
                *pProgId = c.progId;
                return S_OK;
            }
    }
    CComRegistry r;
    if (!r.Load()) return REGDB_E_READREGDB;
    auto value = r.GetValue(ClassKey(clsid) + "\\ProgID");
    if (!value || value->empty()) return REGDB_E_CLASSNOTREG;
    *pProgId = *value;
    return S_OK;
}

HRESULT LoadTypeLibOfFile(const std::string& modulePath, TypeLibInfo* pLib)
{
    if (!pLib) return E_POINTER;
    CComRegistry r;
    if (!r.Load()) return TYPE_E_REGISTRYACCESS;
    for (const std::string& libid : r.SubKeys("TypeLib")) {
        for (const std::string& version : r.SubKeys("TypeLib\\" + libid)) {
            auto path = r.GetValue("TypeLib\\" + libid + "\\" + version + "\\0\\linux64");
            // The text must match exactly: another spelling of the same file, such as one through
            // a link, is not found.
            if (!path || *path != modulePath) continue;
            unsigned major = 0;
            unsigned minor = 0;
            CLSID id;
            // A version key such as "1.a" gives 1 and 10. Keys that do not have this form are
            // skipped, and the search goes on.
            if (std::sscanf(version.c_str(), "%x.%x", &major, &minor) != 2 || FAILED(CLSIDFromString(libid.c_str(), &id)))
                continue;
            return LoadRegTypeLib(id, WORD(major), WORD(minor), pLib);
        }
    }
    return TYPE_E_LIBNOTREGISTERED;
}
