// Browse-file entity model: the analyser's node tree and its checked file format.
//
// Both programs link this library. Nodes form a tree (parent, sibling and child links);
// each node is one record of a browse file: a 48-byte header, then records guarded by a
// length and a CRC-32. Every failure of a file operation is thrown as an
// EVexalorException value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string_view>

class VxlRecordReader;

// Error codes thrown by value from the file operations.
enum EVexalorException : int {
    VXL_E_SIGNATURE = 1,    // cannot open or read, or the 48-byte header differs
    VXL_E_RECORD = 2,       // malformed record, or reading a record failed
    VXL_E_WRITE = 3,        // cannot create or write, or a record outside 5..32766 bytes
    VXL_E_CHECKSUM = 4,     // a record's CRC-32 does not match
    VXL_E_MEMORY = 0x4000   // memory ran out during a file operation
};

// Node flags: the low byte goes to the file, the rest stays in memory.
enum : uint32_t {
    VXL_F_PACKED = 0x01,
    VXL_F_CHILDREN = 0x02,
    VXL_F_COMMENT = 0x04,
    VXL_F_RELPATH = 0x08,
    VXL_F_RELBODYPATH = 0x10,
    VXL_F_INPROJECT = 0x20,
    VXL_F_EXTENDED = 0x80,
    VXL_F_MARK = 0x100,
    VXL_F_CONTENT = 0x8000
};

// Kind codes; the low four bits select the optional payload fields.
enum : uint32_t {
    VXL_KIND_SECONDNAME = 0x01,
    VXL_KIND_POSITION = 0x02,
    VXL_KIND_FIRSTTEXT = 0x04,
    VXL_KIND_SECONDTEXT = 0x08,

    VXL_K_ATTRIBUTE = 0x2003,
    VXL_K_METHOD = 0x4003,
    VXL_K_ALIAS = 0x0803,
    VXL_K_CLASS = 0x1003,
    VXL_K_DIRECTORY = 0x1114,
    VXL_K_MODULE = 0x2104,
    VXL_K_NAMESPACE = 0x8003,
    VXL_K_PROJECT = 0x011C,
    VXL_K_TEXT = 0x0102,
    VXL_K_VERSION = 0x110C,
    VXL_K_UNKNOWN = 0x8100
};

// Bits of the option word.
enum : uint32_t {
    VXL_O_NOCOMMENTS = 0x0001,
    VXL_O_NOPOSITIONS = 0x0002,
    VXL_O_NOTEXTS = 0x0004,
    VXL_O_NOEXTENDED = 0x0008,
    VXL_O_ALLCHILDREN = 0x8000
};

// The process-wide option word (0x800C before any registration).
extern uint32_t VxlOptions;

// Size of the file header and its bytes.
constexpr size_t VXL_HEADER_SIZE = 48;
extern const unsigned char VxlFileHeader[VXL_HEADER_SIZE];

// Largest record (tag to end of payload) the writer accepts.
constexpr size_t VXL_MAX_RECORD = 32766;
// Deepest nesting of child lists the reader accepts.
constexpr int VXL_MAX_DEPTH = 256;

// Watches a long read: after every VXL_READ_CHECK records the read asks
// Continue with the number of records read so far, and a false answer ends
// it by throwing VxlReadStopped. The records read until then stay below the
// node read into, as after a damaged record; the caller frees them.
constexpr size_t VXL_READ_CHECK = 4096;
class VxlReadWatch {
public:
    virtual ~VxlReadWatch() = default;
    virtual bool Continue(size_t records) = 0;
};
struct VxlReadStopped {};

class VxlNode {
public:
    VxlNode();
    virtual ~VxlNode();
    VxlNode(const VxlNode&) = delete;
    VxlNode& operator=(const VxlNode&) = delete;

    // Fills the node from a stream positioned at the record's payload.
    virtual void Read(std::istream& in);
    // Writes the flags word, a length placeholder and the payload.
    virtual void Write(std::ostream& out);
    // The member's access that a record of the class holds after the base
    // payload; null for a class whose record holds none.
    virtual uint8_t* AccessField() { return nullptr; }

    // Tree links.
    VxlNode* AppendChild(VxlNode* child);
    VxlNode* RemoveChild(VxlNode* child);
    VxlNode* GetParent() const { return m_pParent; }
    VxlNode* GetFirstChild() const { return m_pFirstChild; }
    VxlNode* GetLastChild() const { return m_pLastChild; }
    VxlNode* GetNextSibling() const { return m_pNextSibling; }
    VxlNode* GetNextChild(const VxlNode* child) const { return child ? child->m_pNextSibling : nullptr; }

    // Fields.
    uint32_t GetKind() const { return m_kind; }
    uint32_t GetFlags() const { return m_flags; }
    const char* GetTag() const { return m_tag; }
    const char* GetDisplayName() const { return m_displayName; }
    const char* GetName() const { return m_name; }
    const char* GetSecondName() const { return m_secondName; }
    const char* GetComment() const { return m_comment; }
    uint32_t GetLine() const { return m_line; }
    const char* GetFile() const { return m_file; }
    const char* GetRelativePath() const { return m_relativePath; }
    const char* GetFirstText() const { return m_firstText; }
    const char* GetSecondText() const { return m_secondText; }
    const char* GetFullName() const;

    // Searches of the subtree in pre-order.
    VxlNode* GetNextInTree(const VxlNode* node) const;
    VxlNode* FindFirstByKind(uint32_t mask);
    VxlNode* FindNextByKind(VxlNode* after, uint32_t mask);
    VxlNode* FindFirstByName(uint32_t mask, const char* name, bool ignoreCase);
    VxlNode* FindNextByName(VxlNode* after, uint32_t mask, const char* name, bool ignoreCase);
    VxlNode* FindChildByKind(uint32_t mask) const;

    // Setters.
    void SetString(char*& field, const char* text);
    // Sets both names, copied into one block while the node holds no block
    // of texts yet: a result's builder makes each of hundreds of thousands
    // of entities with its two names.
    void SetNames(const char* name, const char* secondName);
    void Rename(const char* name);
    void SetFileName(const char* path);
    void SetFullName(const char* text);
    void SetMark(bool mark = true);
    void ClearMark() { m_flags &= ~VXL_F_MARK; }
    bool IsMarked() const { return (m_flags & VXL_F_MARK) != 0; }

    bool IsScope() const;
    bool IsTemplateName() const;
    bool IsInProjectDirectory();

    static bool FileExists(const char* path);

    // File operations; each throws EVexalorException.
    void ReadFile(const char* path, VxlReadWatch* watch = nullptr);
    void WriteMarkedFile(const char* path);
    void WriteFile(const char* path);

    // The same operations on streams the caller opened (test and fuzz seams).
    void ReadStream(std::istream& in, VxlReadWatch* watch = nullptr);
    void WriteMarkedStream(std::ostream& out);
    void WriteStream(std::ostream& out);

    // One record with its subtree; null at an end marker or the end of the stream.
    static VxlNode* ReadRecord(std::istream& in);
    void WriteRecord(std::ostream& out);

    // One string in the form given by flags bit 0.
    void ReadString(std::istream& in, char*& field);
    void WriteString(std::ostream& out, const char* text);

public:
    VxlNode* m_pParent = nullptr;
    VxlNode* m_pNextSibling = nullptr;
    VxlNode* m_pFirstChild = nullptr;
    VxlNode* m_pLastChild = nullptr;
    uint32_t m_flags = VXL_F_CHILDREN;
    const char* m_tag;   // static, 4 bytes: three letters and a NUL
    const char* m_displayName = "";
    uint32_t m_kind = 0;
    char* m_name = nullptr;
    char* m_secondName = nullptr;
    char* m_comment = nullptr;
    uint32_t m_line = 0;
    char* m_file = nullptr;
    char* m_relativePath = nullptr;
    char* m_firstText = nullptr;
    char* m_secondText = nullptr;
    int16_t m_inProject = 0;

private:
    // The texts the base payload was read into, or the names set together,
    // in one block: a result's records have two or three each, and an
    // allocation for each cost more than the rest of reading or making
    // them. A field set anew lets its text go.
    char* m_readTexts = nullptr;
    size_t m_readTextsSize = 0;

protected:
    // The base payload, shared by every class's Read and Write.
    void ReadBase(std::istream& in);
    void WriteBase(std::ostream& out);
    // What a read of the base payload does with its texts once it has them
    // (name, second name, relative path, comment, first and second text; the
    // line, the file and the project mark already set): the options, the
    // relative path's test, the one block. Shared by a record's read and an
    // entity handed over in memory (VxlHandedTree).
    void KeepBaseTexts(const std::string_view (&texts)[6], bool (&present)[6]);
    friend class VxlHandedTree;
    // Refuses a node that already holds content, then marks it as read.
    void BeginRead();
    // Frees a field's text and leaves the field absent; a text of the block
    // the base payload was read into goes with the block.
    void DropText(char*& field);
    bool InReadTexts(const char* text) const;
    // Sets each of the N fields to a copy of its text, all copies in one new
    // block that becomes the node's block of texts; a field whose text is
    // not present is left absent. Every field that holds a text of the
    // node's earlier block must be among them. Made for the two counts that
    // call it, a read's base texts and the two names set together: each runs
    // once for every entity of a result, read or built.
    template <int N>
    void PutTextsInOneBlock(char** const (&fields)[N], const std::string_view (&texts)[N], const bool (&present)[N]);

private:
    // `reader` holds what one read reuses from record to record, and the watch.
    static VxlNode* ReadRecordAt(std::istream& in, int depth, VxlRecordReader& reader);
    void WriteChildren(std::ostream& out);
};

class VxlAttribute : public VxlNode {
public:
    VxlAttribute();
    void Read(std::istream& in) override;
    void Write(std::ostream& out) override;
    uint8_t* AccessField() override { return &m_attribute; }
    uint8_t GetAttribute() const { return m_attribute; }
    void SetAttribute(uint8_t value) { m_attribute = value; }

    uint8_t m_attribute = 0;   // the member's access as the front end reports it
};

class VxlMethod : public VxlAttribute {
public:
    VxlMethod();
};

class VxlAlias : public VxlAttribute {
public:
    VxlAlias();
};

class VxlClass : public VxlNode {
public:
    VxlClass();
};

class VxlDirectory : public VxlNode {
public:
    VxlDirectory();
    void Read(std::istream& in) override;
    void SetPath(const char* path);
};

class VxlModule : public VxlNode {
public:
    VxlModule();
};

class VxlNameSpace : public VxlNode {
public:
    VxlNameSpace();
};

class VxlProject : public VxlNode {
public:
    enum { MAX_DIRECTORIES = 32 };

    VxlProject();
    ~VxlProject() override;
    void Read(std::istream& in) override;
    void Write(std::ostream& out) override;

    void SetProjectFolder(const char* filePath);
    const char* GetProjectFolder() const { return m_secondName; }
    int GetDirectoryCount() const { return m_directoryCount; }
    const char* GetDirectory(int index) const;
    int FindDirectory(const char* path) const;
    int AddDirectory(const char* path);
    bool RemoveDirectory(const char* path);
    void RemoveAllDirectories();

    int32_t m_directoryCount = 0;
    char* m_directories[MAX_DIRECTORIES] = {};
};

class VxlText : public VxlNode {
public:
    VxlText();
    ~VxlText() override;
    void Read(std::istream& in) override;
    void Write(std::ostream& out) override;
    const char* GetText() const { return m_text; }

    char* m_text = nullptr;
};

class VxlVersion : public VxlNode {
public:
    VxlVersion();
};

class VxlUnknown : public VxlNode {
public:
    VxlUnknown();
    // Only the name is read; the rest of the payload is skipped.
    void Read(std::istream& in) override;
};

// Tag registry: maps record tags to node factories.
typedef VxlNode* (*VxlNodeFactory)();
bool RegisterNodeTag(const char* tag, VxlNodeFactory factory);
VxlNode* CreateNodeForTag(const char tag[4]);
// Puts the registry and the option word back to their initial state (tests).
void ResetNodeRegistry();

// Normalises a path in place: repeated separators collapse (two at the very
// start stay); every other byte, a backslash too, is kept as it is. Null
// gives null.
char* NormalizePath(char* path);

// Raised for memory exhaustion inside a file operation.
[[noreturn]] void OnOutOfMemory();

// The CRC-32 of zip and PNG files.
uint32_t VxlCrc32(const void* data, size_t size);
// The CRC-32 of what `crc` was the CRC-32 of, followed by `data`.
uint32_t VxlCrc32Update(uint32_t crc, const void* data, size_t size);
