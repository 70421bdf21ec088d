// Reading and writing browse files: header, packed and plain records, payloads;
// and the same records handed over in memory, without their bytes.
#include "browsefile/vxlhandoff.h"
#include "browsefile/vxlpriv.h"
#include "browsefile/vxlseams.h"
#include "browsefile/vxlstream.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

const unsigned char VxlFileHeader[VXL_HEADER_SIZE] = {
    'V', 'e', 'x', 'a', 'l', 'o', 'r', ' ', 'R', 'e', 'v', 'e', 'r', 's', 'e', ' ',
    'E', 'n', 'g', 'i', 'n', 'e', 'e', 'r', 'i', 'n', 'g', ' ', 'B', 'r', 'o', 'w',
    's', 'e', ' ', 'F', 'i', 'l', 'e', '\n', 0x00, 0x1A, 0x01, 0x00, 0xF9, 0x64, 0xD5, 0x25};

using namespace vxl;

namespace {

// Runs a file operation and turns memory exhaustion into its error code.
template <class F>
void Guarded(F&& operation)
{
    try {
        operation();
    } catch (const std::bad_alloc&) {
        OnOutOfMemory();
    }
}

// While a file is read on this thread: the last file a record named and
// whether it exists. The records of one result nearly all name the same
// file; asking the file system for each of millions costs seconds.
struct KnownFile {
    std::string path;
    bool exists = false;
    bool known = false;
    // The last record's file as it was read, and the shared copy it gave,
    // held while the read lasts: the next record naming the same bytes holds
    // that copy without its search.
    LastSharedPath read;
    // Whether the file of that copy exists; -1 while not known.
    int sharedExists = -1;
};
thread_local KnownFile* t_knownFile = nullptr;

} // namespace

bool vxl::FileExistsWhileReading(const char* path)
{
    KnownFile* known = t_knownFile;
    if (known == nullptr || path == nullptr)
        return VxlNode::FileExists(path);
    // The shared copy the read holds cannot have changed its text.
    if (path == known->read.shared) {
        if (known->sharedExists < 0)
            known->sharedExists = VxlNode::FileExists(path) ? 1 : 0;
        return known->sharedExists == 1;
    }
    if (!known->known || known->path != path) {
        known->path = path;
        known->exists = VxlNode::FileExists(path);
        known->known = true;
    }
    return known->exists;
}

namespace {

// Keeps the last file's answer for the records read in its lifetime.
class KnownFileScope {
public:
    KnownFileScope() : m_outer(t_knownFile) { t_knownFile = &m_file; }
    ~KnownFileScope() { t_knownFile = m_outer; }
    KnownFileScope(const KnownFileScope&) = delete;
    KnownFileScope& operator=(const KnownFileScope&) = delete;

private:
    KnownFile m_file;
    KnownFile* m_outer;
};

// Reads one string in the form `packed` gives into `text`; false when it is
// absent (an empty packed string) or the stream ended inside it.
bool ReadTextInto(std::istream& in, bool packed, std::string& text)
{
    text.clear();
    if (packed) {
        uint16_t length = ReadU16(in);
        if (!in || length == 0)
            return false;
        text.resize(length);
        return GetBytes(in, text.data(), length);
    }
    // Plain form: bytes up to a NUL.
    char c = 0;
    while (in.get(c) && c != 0) {
        if (text.size() == text.capacity())
            VxlCheckAllocation();
        text.push_back(c);
    }
    return bool(in);
}

// The text a string is read into before it is copied into its field or
// shared: kept for the thread's reads.
thread_local std::string t_readText;

// Reads one packed string of the payload `in` reads in place, as
// ReadTextInto does, leaving its bytes where they are.
bool ReadPackedInPlace(std::istream& in, PayloadBuf& payload, std::string_view& text)
{
    const uint16_t length = ReadU16(in);
    if (!in || length == 0)
        return false;
    if (payload.Left() < length) {
        payload.Skip(payload.Left());
        in.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
    }
    text = std::string_view(payload.Next(), length);
    payload.Skip(length);
    return true;
}

// Whether NormalizePath would leave the path as it is.
bool InPathForm(std::string_view path)
{
    return path.empty() || path.find("//", 1) == std::string_view::npos;
}

// The shared copy of a file path read from a record, in the library's form.
// The path ends at its first NUL, as a C string does; one already in that
// form is shared without a copy.
char* ShareReadPath(std::string_view path)
{
    path = path.substr(0, std::min(path.size(), path.find('\0')));
    if (InPathForm(path))
        return SharePathText(path.data(), path.size());
    thread_local std::string normal;
    normal.assign(path);
    NormalizePath(normal.data());
    return SharePathText(normal.data(), std::strlen(normal.c_str()));
}

// The shared copy of the file path a record holds, as ShareReadPath gives
// it; while a file is read, bytes equal to the last record's give the copy
// that record got, without a search.
char* ShareRecordPath(std::string_view path)
{
    KnownFile* known = t_knownFile;
    if (known == nullptr)
        return ShareReadPath(path);
    char* const before = known->read.shared;
    char* shared = known->read.Hold(path, ShareReadPath);
    if (known->read.shared != before)
        known->sharedExists = -1;
    return shared;
}

} // namespace

// What one read reuses from record to record: the buffer a packed record is
// checked in, the stream its payload is read through and the text a file path
// is read into before it is shared. Making these for each record cost more
// than the rest of reading it.
class VxlRecordReader {
public:
    explicit VxlRecordReader(VxlReadWatch* watch) : m_watch(watch), m_payload(&m_shown)
    {
        VxlCheckAllocation();
        m_record.reset(new char[RECORD_ROOM]);
    }

    // The largest packed record: its 16-bit length and the CRC behind it.
    static constexpr size_t RECORD_ROOM = 0xFFFF + 4;

    char* Record() { return m_record.get(); }
    std::istream& Payload(char* begin, size_t size)
    {
        m_shown.Show(begin, size);
        m_payload.clear();
        return m_payload;
    }
    // False when the watch asks to stop.
    bool Counted() { return m_watch == nullptr || ++m_records % VXL_READ_CHECK != 0 || m_watch->Continue(m_records); }

private:
    VxlReadWatch* m_watch;
    size_t m_records = 0;
    std::unique_ptr<char[]> m_record;
    PayloadBuf m_shown;
    std::istream m_payload;
};

// ---------------------------------------------------------------------------
// Strings

void VxlNode::ReadString(std::istream& in, char*& field)
{
    DropText(field);
    PayloadBuf* payload = (m_flags & VXL_F_PACKED) ? InPlace(in) : nullptr;
    if (payload != nullptr) {
        std::string_view text;
        if (!ReadPackedInPlace(in, *payload, text))
            return;
        VxlCheckAllocation();
        field = new char[text.size() + 1];
        std::memcpy(field, text.data(), text.size());
        field[text.size()] = 0;
        return;
    }
    // An empty packed string reads back as absent.
    if (!ReadTextInto(in, m_flags & VXL_F_PACKED, t_readText))
        return;
    VxlCheckAllocation();
    field = new char[t_readText.size() + 1];
    std::memcpy(field, t_readText.c_str(), t_readText.size() + 1);
}

// ---------------------------------------------------------------------------
// Payloads

void VxlNode::BeginRead()
{
    if (m_flags & VXL_F_CONTENT)
        throw VXL_E_RECORD;
    m_flags |= VXL_F_CONTENT;
}

namespace {

// Reads one string of the payload in the form `packed` gives: in place when
// `payload` reads it so, else into `scratch`. False when it is absent.
bool ReadText(std::istream& in, PayloadBuf* payload, bool packed, std::string& scratch, std::string_view& text)
{
    if (payload != nullptr)
        return ReadPackedInPlace(in, *payload, text);
    if (!ReadTextInto(in, packed, scratch))
        return false;
    text = scratch;
    return true;
}

// The base payload's texts, in the order they are read.
enum BaseText { NAME, SECOND_NAME, RELATIVE_PATH, COMMENT, FIRST_TEXT, SECOND_TEXT, BASE_TEXTS };

// Where a text not read in place lies until it is copied, kept for the thread.
std::string& Scratch(BaseText which)
{
    thread_local std::string scratch[BASE_TEXTS];
    return scratch[which];
}

} // namespace

template <int N>
void VxlNode::PutTextsInOneBlock(char** const (&fields)[N], const std::string_view (&texts)[N], const bool (&present)[N])
{
    size_t size = 0;
    for (int i = 0; i < N; ++i)
        if (present[i])
            size += texts[i].size() + 1;
    // Copied before the fields let go of their texts: a text may be a field's own.
    char* block = nullptr;
    char* placed[N] = {};
    if (size != 0) {
        VxlCheckAllocation();
        block = new char[size];
        char* next = block;
        for (int i = 0; i < N; ++i) {
            if (!present[i])
                continue;
            std::memcpy(next, texts[i].data(), texts[i].size());
            next[texts[i].size()] = 0;
            placed[i] = next;
            next += texts[i].size() + 1;
        }
    }
    for (int i = 0; i < N; ++i)
        if (*fields[i] != nullptr)
            DropText(*fields[i]);
    delete[] m_readTexts;
    m_readTexts = block;
    m_readTextsSize = size;
    for (int i = 0; i < N; ++i)
        *fields[i] = placed[i];
}

// Set by SetNames; the read's own count is made where ReadBase calls it.
template void VxlNode::PutTextsInOneBlock<2>(char** const (&)[2], const std::string_view (&)[2], const bool (&)[2]);

void VxlNode::ReadBase(std::istream& in)
{
    const bool packed = m_flags & VXL_F_PACKED;
    PayloadBuf* payload = packed ? InPlace(in) : nullptr;
    std::string_view texts[BASE_TEXTS];
    bool present[BASE_TEXTS] = {};
    auto read = [&](BaseText which) {
        present[which] = payload != nullptr ? ReadPackedInPlace(in, *payload, texts[which])
                                            : ReadText(in, nullptr, packed, Scratch(which), texts[which]);
    };

    read(NAME);
    if (m_kind & VXL_KIND_SECONDNAME)
        read(SECOND_NAME);
    if (m_kind & VXL_KIND_POSITION) {
        m_line = ReadU32(in);
        // Nearly every record names a file already shared: no copy is made for it.
        DropPath(m_file);
        std::string_view path;
        if (ReadText(in, payload, packed, t_readText, path))
            m_file = ShareRecordPath(path);
        if (m_flags & VXL_F_RELPATH)
            read(RELATIVE_PATH);
    }
    if (m_flags & VXL_F_COMMENT)
        read(COMMENT);
    if (m_kind & VXL_KIND_FIRSTTEXT)
        read(FIRST_TEXT);
    if (m_kind & VXL_KIND_SECONDTEXT)
        read(SECOND_TEXT);
    if ((m_kind & VXL_KIND_POSITION) && (m_flags & VXL_F_INPROJECT))
        m_inProject = ReadU8(in);
    KeepBaseTexts(texts, present);
}

void VxlNode::KeepBaseTexts(const std::string_view (&texts)[BASE_TEXTS], bool (&present)[BASE_TEXTS])
{
    if ((m_kind & VXL_KIND_POSITION) && (VxlOptions & VXL_O_NOPOSITIONS)) {
        m_line = 0;
        DropPath(m_file);
        present[RELATIVE_PATH] = false;
    }
    if (VxlOptions & VXL_O_NOCOMMENTS)
        present[COMMENT] = false;
    if (VxlOptions & VXL_O_NOTEXTS)
        present[FIRST_TEXT] = present[SECOND_TEXT] = false;
    if ((m_kind & VXL_KIND_POSITION) && !FileExistsWhileReading(m_file)) {
        present[RELATIVE_PATH] = false;
        m_flags &= ~VXL_F_RELPATH;
    }

    // The texts kept, each with its NUL, copied into one block.
    char** const fields[BASE_TEXTS] = {&m_name,    &m_secondName, &m_relativePath,
                                       &m_comment, &m_firstText,  &m_secondText};
    PutTextsInOneBlock(fields, texts, present);
    NormalizePath(m_relativePath);
}

void VxlNode::Read(std::istream& in)
{
    BeginRead();
    ReadBase(in);
}

namespace {

// The flags word a record is written with: packed, the comment bit by whether
// it holds one, extended data as the options allow, nothing of memory's bits.
uint32_t WrittenFlags(uint32_t flags, bool hasComment)
{
    flags |= VXL_F_PACKED;
    if (hasComment)
        flags |= VXL_F_COMMENT;
    else
        flags &= ~VXL_F_COMMENT;
    if (VxlOptions & VXL_O_NOEXTENDED)
        flags &= ~VXL_F_EXTENDED;
    return flags & 0xFF;
}

} // namespace

void VxlNode::WriteBase(std::ostream& out)
{
    if (m_comment != nullptr && m_comment[0] == 0)
        DropText(m_comment);
    m_flags = WrittenFlags(m_flags, m_comment != nullptr);
    WriteU32(out, m_flags);
    m_flags |= VXL_F_CONTENT;
    WriteU16(out, 0);   // length, filled in by WriteRecord

    WriteString(out, m_name);
    if (m_kind & VXL_KIND_SECONDNAME)
        WriteString(out, m_secondName);
    if (m_kind & VXL_KIND_POSITION) {
        WriteU32(out, m_line);
        WriteString(out, m_file);
        if (m_flags & VXL_F_RELPATH)
            WriteString(out, m_relativePath);
    }
    if (m_comment != nullptr)
        WriteString(out, m_comment);
    if (m_kind & VXL_KIND_FIRSTTEXT)
        WriteString(out, m_firstText);
    if (m_kind & VXL_KIND_SECONDTEXT)
        WriteString(out, m_secondText);
    if ((m_kind & VXL_KIND_POSITION) && (m_flags & VXL_F_INPROJECT))
        WriteU8(out, static_cast<uint8_t>(m_inProject));
}

void VxlNode::Write(std::ostream& out)
{
    WriteBase(out);
}

void VxlAttribute::Read(std::istream& in)
{
    VxlNode::Read(in);
    m_attribute = ReadU8(in);
}

void VxlAttribute::Write(std::ostream& out)
{
    VxlNode::Write(out);
    WriteU8(out, m_attribute);
}

void VxlDirectory::Read(std::istream& in)
{
    VxlNode::Read(in);
    SetPath(m_name);
}

void VxlProject::Read(std::istream& in)
{
    VxlNode::Read(in);
    ReadString(in, m_secondName);
    NormalizePath(m_secondName);
    uint16_t count = ReadU16(in);
    RemoveAllDirectories();
    for (unsigned i = 0; i < count && in; ++i) {
        char* directory = nullptr;
        ReadString(in, directory);
        if (directory == nullptr || directory[0] == 0) {
            delete[] directory;   // an empty directory names no folder; the list holds none
            continue;
        }
        if (m_directoryCount < MAX_DIRECTORIES) {
            NormalizePath(directory);
            m_directories[m_directoryCount++] = directory;
        } else {
            delete[] directory;   // beyond the list's room: read and dropped
        }
    }
}

void VxlProject::Write(std::ostream& out)
{
    VxlNode::Write(out);
    WriteString(out, m_secondName);
    WriteU16(out, static_cast<uint16_t>(m_directoryCount));
    for (int i = 0; i < m_directoryCount; ++i)
        WriteString(out, m_directories[i]);
}

void VxlText::Read(std::istream& in)
{
    VxlNode::Read(in);
    ReadString(in, m_text);
}

void VxlText::Write(std::ostream& out)
{
    VxlNode::Write(out);
    WriteString(out, m_text);
}

void VxlUnknown::Read(std::istream& in)
{
    BeginRead();
    ReadString(in, m_name);
}

// ---------------------------------------------------------------------------
// Records

VxlNode* VxlNode::ReadRecord(std::istream& in)
{
    VxlRecordReader reader(nullptr);
    return ReadRecordAt(in, 0, reader);
}

VxlNode* VxlNode::ReadRecordAt(std::istream& in, int depth, VxlRecordReader& reader)
{
    // The file's own bytes are taken straight from its buffer: the stream's
    // read costs a guard object each, three or four times a record.
    char tag[4] = {0, 0, 0, 0};
    const size_t got = TakeBytes(in, tag, 4);
    if (got == 0 || tag[0] == 0)
        return nullptr;
    if (got < 4)
        throw VXL_E_RECORD;   // the file ends inside a tag
    if (depth > VXL_MAX_DEPTH)
        throw VXL_E_RECORD;

    std::unique_ptr<VxlNode> node(CreateNodeForTag(tag));
    char* record = reader.Record();
    if (TakeBytes(in, record, 4) != 4)
        throw VXL_E_RECORD;
    const auto* head = reinterpret_cast<const unsigned char*>(record);
    node->m_flags = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;

    if (node->m_flags & VXL_F_PACKED) {
        if (TakeBytes(in, &record[4], 2) != 2)
            throw VXL_E_RECORD;
        const uint16_t length = uint16_t(head[4] | head[5] << 8);
        // The payload holds at least the name's 2-byte length.
        if (length < 8)
            throw VXL_E_RECORD;
        if (TakeBytes(in, &record[6], length - 2) != size_t(length) - 2)
            throw VXL_E_RECORD;
        const auto* bytes = reinterpret_cast<const unsigned char*>(record);
        uint32_t stored = uint32_t(bytes[length]) | uint32_t(bytes[length + 1]) << 8 |
                          uint32_t(bytes[length + 2]) << 16 | uint32_t(bytes[length + 3]) << 24;
        if (VxlCrc32(bytes, length) != stored)
            throw VXL_E_CHECKSUM;
        if (VxlOptions & VXL_O_NOEXTENDED)
            node->m_flags &= ~VXL_F_EXTENDED;
        std::istream& payload = reader.Payload(&record[6], size_t(length) - 6);
        node->Read(payload);
        // A payload shorter than its flags and kind announce is a bad record.
        if (payload.fail())
            throw VXL_E_RECORD;
    } else {
        if (dynamic_cast<VxlUnknown*>(node.get()) != nullptr || (node->m_flags & VXL_F_EXTENDED))
            return nullptr;   // a plain payload of unknown size cannot be skipped
        node->Read(in);
    }
    if (in.fail())
        throw VXL_E_RECORD;
    if (!reader.Counted())
        throw VxlReadStopped{};

    if (node->m_flags & VXL_F_CHILDREN) {
        while (VxlNode* child = ReadRecordAt(in, depth + 1, reader))
            node->AppendChild(child);
    }
    return node.release();
}

namespace {

// The bytes of one record while it is made, in a buffer that grows to the
// longest record and is kept for the thread's writes: a result has hundreds
// of thousands of records, each of a dozen small fields.
class RecordScratch final : public std::streambuf {
public:
    RecordScratch() { Reserve(256); }

    // Empty again, keeping its room.
    void Clear() { setp(m_bytes.data(), m_bytes.data() + m_bytes.size()); }
    std::string_view View() const { return std::string_view(pbase(), size_t(pptr() - pbase())); }
    char* Data() { return pbase(); }
    // A packed string: its 16-bit length, then its bytes, straight into the room.
    void PutPacked(uint16_t length, const char* text, size_t size)
    {
        if (size_t(epptr() - pptr()) < size + 2)
            Reserve(size_t(pptr() - pbase()) + size + 2);
        char* at = pptr();
        at[0] = char(length & 0xFF);
        at[1] = char(length >> 8);
        if (size != 0)
            std::memcpy(at + 2, text, size);
        pbump(int(size + 2));
    }

protected:
    std::streamsize xsputn(const char* data, std::streamsize size) override
    {
        if (epptr() - pptr() < size)
            Reserve(size_t(pptr() - pbase()) + size_t(size));
        std::memcpy(pptr(), data, size_t(size));
        pbump(int(size));
        return size;
    }
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char byte = traits_type::to_char_type(c);
        xsputn(&byte, 1);
        return c;
    }

private:
    // Room for at least `needed` bytes, the bytes made so far kept.
    void Reserve(size_t needed)
    {
        const size_t used = m_bytes.empty() ? 0 : size_t(pptr() - pbase());
        size_t room = m_bytes.empty() ? needed : m_bytes.size();
        while (room < needed)
            room *= 2;
        m_bytes.resize(room);
        setp(m_bytes.data(), m_bytes.data() + room);
        pbump(int(used));
    }

    std::vector<char> m_bytes;
};

struct RecordStream {
    RecordScratch bytes;
    std::ostream out{&bytes};
};

RecordStream& EmptyRecordScratch()
{
    thread_local RecordStream scratch;
    scratch.bytes.Clear();
    scratch.out.clear();
    return scratch;
}

} // namespace

void VxlNode::WriteString(std::ostream& out, const char* text)
{
    size_t length = text ? std::strlen(text) : 0;
    if (m_flags & VXL_F_PACKED) {
        // A longer string makes the record exceed its limit; WriteRecord refuses it whole.
        const auto stored = static_cast<uint16_t>(length > 0xFFFF ? 0xFFFF : length);
        // Into a record being made, without the stream buffer's calls.
        std::streambuf* buf = out.rdbuf();
        if (out && buf != nullptr && typeid(*buf) == typeid(RecordScratch)) {
            static_cast<RecordScratch*>(buf)->PutPacked(stored, text, length);
            return;
        }
        WriteU16(out, stored);
        PutBytes(out, text ? text : "", length);
    } else {
        // The text and the NUL that ends it.
        PutBytes(out, text ? text : "", length + 1);
    }
}

void VxlNode::WriteRecord(std::ostream& out)
{
    VxlCheckAllocation();
    RecordStream& scratch = EmptyRecordScratch();
    std::ostream& buffer = scratch.out;
    const char tag[4] = {m_tag[0], m_tag[1], m_tag[2], 0};
    PutBytes(buffer, tag, 4);
    Write(buffer);
    const size_t size = scratch.bytes.View().size();
    if (size < 5 || size > VXL_MAX_RECORD)
        throw VXL_E_WRITE;
    // The tag, the flags and the length the base payload left open, filled
    // in; the checksum runs from the flags on and follows the record, which
    // then goes out in one piece.
    constexpr size_t HEAD = 10;
    const size_t length = size - 4;
    char* record = scratch.bytes.Data();
    if (size >= HEAD) {
        record[8] = char(length & 0xFF);
        record[9] = char(length >> 8 & 0xFF);
    }
    WriteU32(buffer, VxlCrc32Update(0, record + 4, size - 4));
    const std::string_view whole = scratch.bytes.View();
    PutBytes(out, whole.data(), whole.size());
    if (!out)
        throw VXL_E_WRITE;
    if (m_flags & VXL_F_CHILDREN) {
        WriteChildren(out);
        WriteU32(out, 0);
        if (!out)
            throw VXL_E_WRITE;
    }
}

void VxlNode::WriteChildren(std::ostream& out)
{
    for (VxlNode* child = m_pFirstChild; child != nullptr; child = child->m_pNextSibling) {
        if (!(VxlOptions & VXL_O_ALLCHILDREN) && !child->IsMarked())
            continue;
        child->ClearMark();
        child->WriteRecord(out);
        if (!out)
            throw VXL_E_WRITE;
    }
}

// ---------------------------------------------------------------------------
// Files

void VxlNode::ReadStream(std::istream& in, VxlReadWatch* watch)
{
    Guarded([&] {
        unsigned char header[VXL_HEADER_SIZE];
        in.read(reinterpret_cast<char*>(header), VXL_HEADER_SIZE);
        if (!in.good() || std::memcmp(header, VxlFileHeader, VXL_HEADER_SIZE) != 0)
            throw VXL_E_SIGNATURE;
        KnownFileScope knownFile;
        VxlRecordReader reader(watch);
        while (in.good()) {
            VxlNode* node = ReadRecordAt(in, 0, reader);
            if (node == nullptr)
                break;
            AppendChild(node);
        }
    });
}

namespace {

// Writes the header, then `records`; any failure of the stream is a write failure.
template <class F>
void WriteWithHeader(std::ostream& out, F&& records)
{
    Guarded([&] {
        out.write(reinterpret_cast<const char*>(VxlFileHeader), VXL_HEADER_SIZE);
        if (!out)
            throw VXL_E_WRITE;
        records();
        if (!out.flush())
            throw VXL_E_WRITE;
    });
}

} // namespace

void VxlNode::WriteMarkedStream(std::ostream& out)
{
    WriteWithHeader(out, [&] { WriteChildren(out); });
}

void VxlNode::WriteStream(std::ostream& out)
{
    WriteWithHeader(out, [&] { WriteRecord(out); });
}

void VxlNode::ReadFile(const char* path, VxlReadWatch* watch)
{
    // Only a regular file is read: opening a pipe or a device would wait for
    // a writer, or never end.
    std::error_code error;
    if (path == nullptr || !std::filesystem::is_regular_file(path, error))
        throw VXL_E_SIGNATURE;
    // Records are read a few bytes at a time: a large buffer keeps the system
    // calls few.
    constexpr size_t FILE_BUFFER = size_t(1) << 20;
    std::unique_ptr<char[]> buffer;
    std::ifstream in;
    Guarded([&] {
        VxlCheckAllocation();
        buffer.reset(new char[FILE_BUFFER]);
        in.rdbuf()->pubsetbuf(buffer.get(), FILE_BUFFER);
        in.open(path, std::ios::in | std::ios::binary);
    });
    if (!in.is_open())
        throw VXL_E_SIGNATURE;
    ReadStream(in, watch);
}

namespace {

// Writes through `body`, then closes the file; a failed close (a full disk) is a write failure.
template <class F>
void WriteToFile(const char* path, F&& body)
{
    std::ofstream out;
    Guarded([&] {
        if (path != nullptr)
            out.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
    });
    if (!out.is_open())
        throw VXL_E_WRITE;
    body(out);
    out.close();
    if (out.fail())
        throw VXL_E_WRITE;
}

} // namespace

void VxlNode::WriteMarkedFile(const char* path)
{
    WriteToFile(path, [this](std::ostream& out) { WriteMarkedStream(out); });
}

void VxlNode::WriteFile(const char* path)
{
    WriteToFile(path, [this](std::ostream& out) { WriteStream(out); });
}

// ---------------------------------------------------------------------------
// Hand-off in memory

namespace {

size_t PackedSize(const char* text)
{
    return 2 + (text != nullptr ? std::strlen(text) : 0);
}

// The node classes whose records hold the base fields and, for a member, its
// access, and nothing else: the kinds a front end hands over.
bool HandsBaseOnly(uint32_t kind)
{
    return kind == VXL_K_NAMESPACE || kind == VXL_K_CLASS || kind == VXL_K_ATTRIBUTE || kind == VXL_K_METHOD ||
           kind == VXL_K_ALIAS;
}

bool HasAccess(uint32_t kind)
{
    return kind == VXL_K_ATTRIBUTE || kind == VXL_K_METHOD || kind == VXL_K_ALIAS;
}

bool Present(const char* text)
{
    return text != nullptr && text[0] != 0;
}

} // namespace

void VxlPrepareHanded(VxlHandedEntity& e, uint32_t kind)
{
    if (!HandsBaseOnly(kind) || HasAccess(kind) != (e.attribute >= 0))
        throw VXL_E_WRITE;
    if (e.comment != nullptr && e.comment[0] == 0)
        e.comment = nullptr;
    const uint32_t flags = WrittenFlags(e.flags, e.comment != nullptr);
    if (flags & VXL_F_EXTENDED)
        throw VXL_E_WRITE;   // its record would hold more than the base fields
    e.flags = flags;
    // What the record carries, and its size as WriteRecord counts it: tag,
    // flags, length, payload.
    size_t size = 4 + 4 + 2 + PackedSize(e.name);
    if (kind & VXL_KIND_SECONDNAME)
        size += PackedSize(e.secondName);
    else
        e.secondName = nullptr;
    if (kind & VXL_KIND_POSITION) {
        size += 4 + PackedSize(e.file);
        if (flags & VXL_F_RELPATH)
            size += PackedSize(e.relativePath);
        else
            e.relativePath = nullptr;
        if (flags & VXL_F_INPROJECT)
            size += 1;
        else
            e.inProject = 0;
    } else {
        e.line = 0;
        e.file = e.relativePath = nullptr;
        e.inProject = 0;
    }
    if (e.comment != nullptr)
        size += PackedSize(e.comment);
    if (kind & VXL_KIND_FIRSTTEXT)
        size += PackedSize(e.firstText);
    else
        e.firstText = nullptr;
    if (kind & VXL_KIND_SECONDTEXT)
        size += PackedSize(e.secondText);
    else
        e.secondText = nullptr;
    if (e.attribute >= 0)
        size += 1;
    if (size < 5 || size > VXL_MAX_RECORD)
        throw VXL_E_WRITE;
}

struct VxlHandedTree::Reading {
    KnownFileScope knownFile;
};

VxlHandedTree::VxlHandedTree(VxlReadWatch* watch)
    : m_reading(std::make_unique<Reading>()), m_root(std::make_unique<VxlNode>()), m_watch(watch)
{
    m_open.push_back(m_root.get());
}

VxlHandedTree::~VxlHandedTree() = default;

VxlEntityReceiver VxlHandedTree::Receiver()
{
    return VxlEntityReceiver{this, &VxlHandedTree::TakeFrom};
}

int VxlHandedTree::TakeFrom(void* context, const VxlHandedEntity* entity)
{
    auto* tree = static_cast<VxlHandedTree*>(context);
    return tree != nullptr && entity != nullptr ? tree->Take(*entity) : 0;
}

int VxlHandedTree::Take(const VxlHandedEntity& entity)
{
    if (m_damaged || m_stopped)
        return 0;
    try {
        Guarded([&] { Build(entity); });
    } catch (const VxlReadStopped&) {
        m_stopped = true;
    } catch (...) {
        m_damaged = true;
    }
    if (m_damaged || m_stopped) {
        m_root.reset();
        m_open.clear();
        return 0;
    }
    return 1;
}

void VxlHandedTree::Build(const VxlHandedEntity& e)
{
    // What ReadRecordAt checks of a record and its place.
    if (e.depth >= m_open.size() || e.depth > uint32_t(VXL_MAX_DEPTH) || e.tag[0] == 0)
        throw VXL_E_RECORD;
    const char tag[4] = {e.tag[0], e.tag[1], e.tag[2], 0};
    std::unique_ptr<VxlNode> node(CreateNodeForTag(tag));
    uint32_t flags = e.flags;
    if (!(flags & VXL_F_PACKED) || !HandsBaseOnly(node->m_kind))
        throw VXL_E_RECORD;
    if (VxlOptions & VXL_O_NOEXTENDED)
        flags &= ~VXL_F_EXTENDED;
    if (flags & VXL_F_EXTENDED)
        throw VXL_E_RECORD;
    uint8_t* const access = node->AccessField();
    if (HasAccess(node->m_kind) != (access != nullptr) || (access != nullptr && e.attribute < 0))
        throw VXL_E_RECORD;
    node->m_flags = flags;

    // The base payload, as ReadBase reads it from a record.
    node->BeginRead();
    std::string_view texts[BASE_TEXTS];
    bool present[BASE_TEXTS] = {};
    auto put = [&](BaseText which, const char* text) {
        present[which] = Present(text);
        if (present[which])
            texts[which] = text;
    };
    const uint32_t kind = node->m_kind;
    put(NAME, e.name);
    if (kind & VXL_KIND_SECONDNAME)
        put(SECOND_NAME, e.secondName);
    if (kind & VXL_KIND_POSITION) {
        node->m_line = e.line;
        if (Present(e.file))
            node->m_file = ShareRecordPath(e.file);
        if (flags & VXL_F_RELPATH)
            put(RELATIVE_PATH, e.relativePath);
    }
    if (flags & VXL_F_COMMENT)
        put(COMMENT, e.comment);
    if (kind & VXL_KIND_FIRSTTEXT)
        put(FIRST_TEXT, e.firstText);
    if (kind & VXL_KIND_SECONDTEXT)
        put(SECOND_TEXT, e.secondText);
    if ((kind & VXL_KIND_POSITION) && (flags & VXL_F_INPROJECT))
        node->m_inProject = e.inProject;
    node->KeepBaseTexts(texts, present);
    if (access != nullptr)
        *access = static_cast<uint8_t>(e.attribute);

    // Counted and watched as a read counts and watches its records.
    if (++m_entities % VXL_READ_CHECK == 0 && m_watch != nullptr && !m_watch->Continue(m_entities))
        throw VxlReadStopped{};
    VxlNode* parent = m_open[e.depth];
    m_open.resize(e.depth + 1);
    VxlNode* added = parent->AppendChild(node.release());
    if (flags & VXL_F_CHILDREN)
        m_open.push_back(added);
}

std::unique_ptr<VxlNode> VxlHandedTree::TakeEntities()
{
    if (m_root == nullptr)
        return nullptr;
    auto taken = std::make_unique<VxlNode>();
    while (VxlNode* child = m_root->GetFirstChild())
        taken->AppendChild(m_root->RemoveChild(child));
    m_open.assign(1, m_root.get());
    return taken;
}

std::unique_ptr<VxlNode> VxlHandedTree::TakeRoot()
{
    m_open.clear();
    return std::move(m_root);
}
