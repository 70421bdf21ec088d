// Node tree, tag registry and path rules of the browse-file library.
#include "browsefile/vxlpriv.h"
#include "browsefile/vxlseams.h"
#include "browsefile/vxlstream.h"

#include <atomic>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <unordered_set>

#include <unistd.h>

uint32_t VxlOptions = 0x800C;

namespace {

// The shared paths by their text. The number of a copy's holders lies just
// before it, so that letting go of one needs no search.
struct SharedPaths {
    std::mutex lock;
    std::unordered_set<std::string_view> texts;
};
SharedPaths& Paths()
{
    static SharedPaths* paths = new SharedPaths;   // outlives every node, even static ones
    return *paths;
}

// Holders let go without the lock; the one that lets go last takes the
// lock only to take the copy out of the shared paths, and frees it. A copy
// no one holds is never held again: a search that finds one before it is
// taken out leaves it to that last holder and makes a new copy.
struct SharedHead {
    std::atomic<size_t> holders;
};

SharedHead* HeadOf(char* text)
{
    return reinterpret_cast<SharedHead*>(text - sizeof(SharedHead));
}

} // namespace

char* vxl::SharePathText(const char* text, size_t length)
{
    SharedPaths& paths = Paths();
    std::lock_guard<std::mutex> lock(paths.lock);
    auto found = paths.texts.find(std::string_view(text, length));
    if (found != paths.texts.end()) {
        char* shared = const_cast<char*>(found->data());
        std::atomic<size_t>& holders = HeadOf(shared)->holders;
        size_t held = holders.load(std::memory_order_relaxed);
        while (held != 0 && !holders.compare_exchange_weak(held, held + 1, std::memory_order_acq_rel))
            ;
        if (held != 0)
            return shared;
        paths.texts.erase(found);
    }
    VxlCheckAllocation();
    std::unique_ptr<char[]> block(new char[sizeof(SharedHead) + length + 1]);
    char* copy = block.get() + sizeof(SharedHead);
    new (block.get()) SharedHead{1};
    std::memcpy(copy, text, length);
    copy[length] = 0;
    paths.texts.emplace(copy, length);
    block.release();
    return copy;
}

char* vxl::AddPathHolder(char* shared)
{
    HeadOf(shared)->holders.fetch_add(1, std::memory_order_relaxed);
    return shared;
}

void vxl::ReleasePathText(char* text)
{
    if (text == nullptr)
        return;
    SharedHead* head = HeadOf(text);
    if (head->holders.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    {
        SharedPaths& paths = Paths();
        std::lock_guard<std::mutex> lock(paths.lock);
        // A new copy of the same text may have taken this one's place.
        auto found = paths.texts.find(std::string_view(text));
        if (found != paths.texts.end() && found->data() == text)
            paths.texts.erase(found);
    }
    delete[] reinterpret_cast<char*>(head);
}

namespace {

thread_local long g_allocationsLeft = -1;

char* CopyText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    VxlCheckAllocation();
    size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

int CompareText(const char* a, const char* b, bool ignoreCase)
{
    if (!ignoreCase)
        return std::strcmp(a, b);
    for (;; ++a, ++b) {
        int ca = std::toupper(static_cast<unsigned char>(*a));
        int cb = std::toupper(static_cast<unsigned char>(*b));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

// A directory keeps no trailing '/' except the root.
void DropTrailingSlash(char* path)
{
    size_t n = std::strlen(path);
    if (n > 1 && path[n - 1] == '/')
        path[n - 1] = 0;
}

} // namespace

void VxlFailAllocationAfter(long count)
{
    g_allocationsLeft = count;
}

void VxlCheckAllocation()
{
    if (g_allocationsLeft < 0)
        return;
    if (g_allocationsLeft == 0) {
        g_allocationsLeft = -1;
        throw std::bad_alloc();
    }
    --g_allocationsLeft;
}

void OnOutOfMemory()
{
    throw VXL_E_MEMORY;
}

// ---------------------------------------------------------------------------
// VxlNode

namespace {
const char kEmptyTag[4] = {0, 0, 0, 0};   // tags are compared on 4 bytes
}

VxlNode::VxlNode() : m_tag(kEmptyTag) {}

VxlNode::~VxlNode()
{
    if (m_pParent != nullptr)
        m_pParent->RemoveChild(this);
    for (char** field : {&m_name, &m_secondName, &m_comment, &m_relativePath, &m_firstText, &m_secondText}) {
        if (!InReadTexts(*field))
            delete[] *field;
        *field = nullptr;
    }
    delete[] m_readTexts;
    vxl::DropPath(m_file);
    VxlNode* child = m_pFirstChild;
    m_pFirstChild = m_pLastChild = nullptr;
    while (child != nullptr) {
        VxlNode* next = child->m_pNextSibling;
        child->m_pParent = nullptr;   // so the child does not unlink itself again
        child->m_pNextSibling = nullptr;
        delete child;
        child = next;
    }
}

VxlNode* VxlNode::AppendChild(VxlNode* child)
{
    if (child == nullptr)
        return nullptr;
    child->m_pParent = this;
    child->m_pNextSibling = nullptr;
    if (m_pLastChild != nullptr)
        m_pLastChild->m_pNextSibling = child;
    else
        m_pFirstChild = child;
    m_pLastChild = child;
    return child;
}

VxlNode* VxlNode::RemoveChild(VxlNode* child)
{
    if (child == nullptr)
        return nullptr;
    VxlNode* previous = nullptr;
    for (VxlNode* node = m_pFirstChild; node != nullptr; previous = node, node = node->m_pNextSibling) {
        if (node != child)
            continue;
        if (previous != nullptr)
            previous->m_pNextSibling = child->m_pNextSibling;
        else
            m_pFirstChild = child->m_pNextSibling;
        if (m_pLastChild == child)
            m_pLastChild = previous;
        break;
    }
    child->m_pParent = nullptr;
    child->m_pNextSibling = nullptr;
    return child;
}

const char* VxlNode::GetFullName() const
{
    return (m_kind & VXL_KIND_SECONDNAME) ? m_secondName : m_name;
}

VxlNode* VxlNode::GetNextInTree(const VxlNode* node) const
{
    if (node == nullptr)
        return nullptr;
    if (node->m_pFirstChild != nullptr)
        return node->m_pFirstChild;
    if (node == this)
        return nullptr;
    if (node->m_pNextSibling != nullptr)
        return node->m_pNextSibling;
    for (const VxlNode* up = node->m_pParent; up != nullptr && up != this; up = up->m_pParent) {
        if (up->m_pNextSibling != nullptr)
            return up->m_pNextSibling;
    }
    return nullptr;
}

VxlNode* VxlNode::FindFirstByKind(uint32_t mask)
{
    for (VxlNode* node = this; node != nullptr; node = GetNextInTree(node)) {
        if ((node->m_kind & mask) == mask)
            return node;
    }
    return nullptr;
}

VxlNode* VxlNode::FindNextByKind(VxlNode* after, uint32_t mask)
{
    for (VxlNode* node = GetNextInTree(after); node != nullptr; node = GetNextInTree(node)) {
        if ((node->m_kind & mask) == mask)
            return node;
    }
    return nullptr;
}

VxlNode* VxlNode::FindFirstByName(uint32_t mask, const char* name, bool ignoreCase)
{
    if (name == nullptr)
        return nullptr;
    for (VxlNode* node = this; node != nullptr; node = GetNextInTree(node)) {
        if ((node->m_kind & mask) == mask && node->m_name != nullptr &&
            CompareText(node->m_name, name, ignoreCase) == 0)
            return node;
    }
    return nullptr;
}

VxlNode* VxlNode::FindNextByName(VxlNode* after, uint32_t mask, const char* name, bool ignoreCase)
{
    if (name == nullptr)
        return nullptr;
    for (VxlNode* node = GetNextInTree(after); node != nullptr; node = GetNextInTree(node)) {
        if ((node->m_kind & mask) == mask && node->m_name != nullptr &&
            CompareText(node->m_name, name, ignoreCase) == 0)
            return node;
    }
    return nullptr;
}

VxlNode* VxlNode::FindChildByKind(uint32_t mask) const
{
    for (VxlNode* node = m_pFirstChild; node != nullptr; node = node->m_pNextSibling) {
        if ((node->m_kind & mask) == mask)
            return node;
    }
    return nullptr;
}

void VxlNode::SetString(char*& field, const char* text)
{
    // The file is always a shared copy.
    if (&field == &m_file) {
        SetFileName(text);
        return;
    }
    // Copy first: the text may be the field's own string.
    char* copy = nullptr;
    try {
        copy = CopyText(text);
    } catch (...) {
        DropText(field);
        throw;
    }
    if (field != nullptr)
        DropText(field);
    field = copy;
    if (copy != nullptr)
        m_flags |= VXL_F_CONTENT;
}

void VxlNode::SetNames(const char* name, const char* secondName)
{
    // A node read from a file keeps the block it was read into.
    if (m_readTexts != nullptr || name == nullptr || secondName == nullptr) {
        SetString(m_name, name);
        SetString(m_secondName, secondName);
        return;
    }
    char** const fields[] = {&m_name, &m_secondName};
    const std::string_view texts[] = {name, secondName};
    const bool present[] = {true, true};
    PutTextsInOneBlock(fields, texts, present);
    m_flags |= VXL_F_CONTENT;
}

bool VxlNode::InReadTexts(const char* text) const
{
    const auto at = reinterpret_cast<uintptr_t>(text);
    const auto block = reinterpret_cast<uintptr_t>(m_readTexts);
    return m_readTexts != nullptr && at >= block && at - block < m_readTextsSize;
}

void VxlNode::DropText(char*& field)
{
    if (InReadTexts(field))
        field = nullptr;
    else
        vxl::Drop(field);
}

void VxlNode::Rename(const char* name)
{
    // Declared entities keep the name the front end gave them.
    if (m_kind & VXL_KIND_POSITION)
        return;
    SetString(m_name, name);
}

namespace {

// The last path set on this thread and its shared copy, on which it keeps a
// hold until the thread ends: the front end sets the same path on entity
// after entity, and the copy is then held again without a search.
thread_local vxl::LastSharedPath t_lastSetPath;

char* ShareSetPath(const char* path)
{
    return t_lastSetPath.Hold(path, [](std::string_view text) { return vxl::SharePathText(text.data(), text.size()); });
}

} // namespace

void VxlNode::SetFileName(const char* path)
{
    // A result's nodes name a few files between them: each holds the one
    // shared copy, as the nodes read from a file do, instead of one each.
    char* shared = nullptr;
    try {
        if (path != nullptr)
            shared = ShareSetPath(path);
    } catch (...) {
        vxl::DropPath(m_file);
        throw;
    }
    vxl::ReleasePathText(m_file);
    m_file = shared;
    if (shared != nullptr)
        m_flags |= VXL_F_CONTENT;
}

void VxlNode::SetFullName(const char* text)
{
    if (text != nullptr)
        SetString(m_secondName, text);
}

void VxlNode::SetMark(bool mark)
{
    if (mark)
        m_flags |= VXL_F_MARK;
    else
        m_flags &= ~VXL_F_MARK;
}

bool VxlNode::IsScope() const
{
    return (m_flags & VXL_F_CHILDREN) && (m_kind & VXL_KIND_POSITION);
}

bool VxlNode::IsTemplateName() const
{
    return m_name != nullptr && std::strchr(m_name, '<') != nullptr;
}

bool VxlNode::IsInProjectDirectory()
{
    if (m_flags & VXL_F_INPROJECT)
        return m_inProject == 1;
    if (!(m_kind & VXL_KIND_POSITION) || m_file == nullptr || m_file[0] == 0)
        return false;
    bool inside = false;
    for (VxlNode* up = m_pParent; up != nullptr; up = up->m_pParent) {
        if (std::strncmp(up->m_tag, "prj", 4) != 0)
            continue;
        auto* project = static_cast<VxlProject*>(up);
        for (int i = 0; i < project->m_directoryCount; ++i) {
            const char* dir = project->m_directories[i];
            size_t n = std::strlen(dir);
            if (std::strncmp(dir, m_file, n) == 0 && m_file[n] == '/')
                inside = true;
        }
    }
    if (m_pParent != nullptr) {
        m_flags |= VXL_F_INPROJECT;
        m_inProject = inside ? 1 : 0;
    }
    return inside;
}

bool VxlNode::FileExists(const char* path)
{
    // Asks without opening: opening a named pipe from an untrusted file would block.
    return path != nullptr && path[0] != 0 && ::access(path, R_OK) == 0;
}

// ---------------------------------------------------------------------------
// Node classes

VxlAttribute::VxlAttribute()
{
    m_tag = "att";
    m_displayName = "Field/Attribute";
    m_kind = VXL_K_ATTRIBUTE;
    m_flags = 0;
}

VxlMethod::VxlMethod()
{
    m_tag = "met";
    m_displayName = "Method";
    m_kind = VXL_K_METHOD;
}

VxlAlias::VxlAlias()
{
    m_tag = "equ";
    m_displayName = "Alias";
    m_kind = VXL_K_ALIAS;
}

VxlClass::VxlClass()
{
    m_tag = "cls";
    m_displayName = "Class";
    m_kind = VXL_K_CLASS;
}

VxlDirectory::VxlDirectory()
{
    m_tag = "dir";
    m_displayName = "Directory";
    m_kind = VXL_K_DIRECTORY;
}

void VxlDirectory::SetPath(const char* path)
{
    SetString(m_secondName, path);
    if (m_secondName != nullptr) {
        NormalizePath(m_secondName);
        DropTrailingSlash(m_secondName);
    }
}

VxlModule::VxlModule()
{
    m_tag = "mod";
    m_displayName = "Module";
    m_kind = VXL_K_MODULE;
}

VxlNameSpace::VxlNameSpace()
{
    m_tag = "nsp";
    m_displayName = "Name Space";
    m_kind = VXL_K_NAMESPACE;
}

VxlProject::VxlProject()
{
    m_tag = "prj";
    m_displayName = "Project";
    m_kind = VXL_K_PROJECT;
}

VxlProject::~VxlProject()
{
    RemoveAllDirectories();
}

void VxlProject::SetProjectFolder(const char* filePath)
{
    if (filePath == nullptr)
        return;
    char* folder = CopyText(filePath);
    NormalizePath(folder);
    char* slash = std::strrchr(folder, '/');
    if (slash == nullptr) {
        // A bare file name names no folder; keep the one we have.
        delete[] folder;
        return;
    }
    slash[slash == folder ? 1 : 0] = 0;   // the root keeps its '/'
    DropTrailingSlash(folder);
    DropText(m_secondName);
    m_secondName = folder;
    m_flags |= VXL_F_CONTENT;
}

const char* VxlProject::GetDirectory(int index) const
{
    if (index < 0 || index >= m_directoryCount)
        return nullptr;
    return m_directories[index];
}

int VxlProject::FindDirectory(const char* path) const
{
    if (path == nullptr)
        return -1;
    char* copy = CopyText(path);
    NormalizePath(copy);
    int found = -1;
    for (int i = 0; i < m_directoryCount; ++i) {
        if (std::strcmp(m_directories[i], copy) == 0) {
            found = i;
            break;
        }
    }
    delete[] copy;
    return found;
}

int VxlProject::AddDirectory(const char* path)
{
    if (path == nullptr || path[0] == 0)
        return -1;
    char* copy = CopyText(path);
    NormalizePath(copy);
    DropTrailingSlash(copy);
    for (int i = 0; i < m_directoryCount; ++i) {
        if (std::strcmp(m_directories[i], copy) == 0) {
            delete[] copy;
            return i;
        }
    }
    if (m_directoryCount >= MAX_DIRECTORIES || copy[0] != '/') {
        delete[] copy;
        return -1;
    }
    m_directories[m_directoryCount] = copy;
    return m_directoryCount++;
}

bool VxlProject::RemoveDirectory(const char* path)
{
    int index = FindDirectory(path);
    if (index < 0)
        return false;
    delete[] m_directories[index];
    for (int i = index; i + 1 < m_directoryCount; ++i)
        m_directories[i] = m_directories[i + 1];
    m_directories[--m_directoryCount] = nullptr;
    return true;
}

void VxlProject::RemoveAllDirectories()
{
    for (int i = 0; i < m_directoryCount; ++i) {
        delete[] m_directories[i];
        m_directories[i] = nullptr;
    }
    m_directoryCount = 0;
}

VxlText::VxlText()
{
    m_tag = "txt";
    m_displayName = "Text";
    m_kind = VXL_K_TEXT;
    m_flags = 0;
}

VxlText::~VxlText()
{
    delete[] m_text;
}

VxlVersion::VxlVersion()
{
    m_tag = "ver";
    m_displayName = "Version";
    m_kind = VXL_K_VERSION;
}

VxlUnknown::VxlUnknown()
{
    m_tag = "???";
    m_displayName = "Unknown";
    m_kind = VXL_K_UNKNOWN;
}

// ---------------------------------------------------------------------------
// Tag registry

namespace {

struct TagEntry {
    char tag[4];
    VxlNodeFactory factory;
};

// Room for the analyser's registrations, the closing entry included.
constexpr int kRegistrySize = 48;

// Initial content, in order; the closing entry (empty tag) makes unknown nodes.
// Constant-initialised, so no thread can see it half-built.
#define VXL_INITIAL_REGISTRY                                                                   \
    {"att", &vxl::Make<VxlAttribute>}, {"cls", &vxl::Make<VxlClass>},                          \
        {"dir", &vxl::Make<VxlDirectory>}, {"equ", &vxl::Make<VxlAlias>},                      \
        {"met", &vxl::Make<VxlMethod>}, {"mod", &vxl::Make<VxlModule>},                        \
        {"nsp", &vxl::Make<VxlNameSpace>}, {"prj", &vxl::Make<VxlProject>},                    \
        {"ver", &vxl::Make<VxlVersion>}, {"", &vxl::Make<VxlUnknown>}

TagEntry g_registry[kRegistrySize] = {VXL_INITIAL_REGISTRY};
const TagEntry kInitialRegistry[] = {VXL_INITIAL_REGISTRY};

} // namespace

void ResetNodeRegistry()
{
    int i = 0;
    for (const TagEntry& entry : kInitialRegistry)
        g_registry[i++] = entry;
    for (; i < kRegistrySize; ++i)
        g_registry[i] = TagEntry{{0, 0, 0, 0}, nullptr};
    VxlOptions = 0x800C;
}

bool RegisterNodeTag(const char* tag, VxlNodeFactory factory)
{
    VxlOptions &= ~VXL_O_NOEXTENDED;
    char key[4] = {0, 0, 0, 0};
    if (tag != nullptr)
        std::strncpy(key, tag, 3);
    int i = 0;
    for (; g_registry[i].tag[0] != 0; ++i) {
        if (std::memcmp(g_registry[i].tag, key, 4) == 0) {
            g_registry[i].factory = factory;
            return true;
        }
    }
    if (key[0] == 0 || i + 1 >= kRegistrySize)
        return false;
    g_registry[i + 1] = g_registry[i];   // the closing entry moves one down
    std::memcpy(g_registry[i].tag, key, 4);
    g_registry[i].factory = factory;
    return true;
}

VxlNode* CreateNodeForTag(const char tag[4])
{
    int i = 0;
    while (g_registry[i].tag[0] != 0 && std::memcmp(g_registry[i].tag, tag, 4) != 0)
        ++i;
    VxlCheckAllocation();
    return g_registry[i].factory();
}

// ---------------------------------------------------------------------------
// Paths

char* NormalizePath(char* path)
{
    if (path == nullptr)
        return nullptr;
    // A path of this file system: a backslash is a character of a name, as are a
    // newline and quotes; only a doubled "/" (which names the same folder)
    // becomes one. Nearly every path read is already in this form: it is left
    // as it is after a look the library makes fast.
    if (path[0] == 0 || std::strstr(path + 1, "//") == nullptr)
        return path;
    size_t kept = 0;
    for (size_t i = 0; path[i] != 0; ++i) {
        const char c = path[i];
        if (c == '/' && kept >= 2 && path[kept - 1] == '/')
            continue;
        path[kept++] = c;
    }
    path[kept] = 0;
    return path;
}
