/*
 * Turns the bytes of a type library into a Library model of types, functions, parameters and
 * variables. LoadFile reads a file into memory and passes it to Load, which unwraps a PE file
 * through TypeLibResource when the bytes begin with "MZ" and then runs a Reader over the result.
 * Reads go through Span, whose failed checks call Reject; the Fail it throws is caught in Load,
 * which empties the model and reports the reason. Reader works in a fixed order: type names and
 * kinds first, then members, then implemented interfaces, then a check for loops, because later
 * passes use what earlier ones stored.
 */
#include "outside/typelib/format/TypeLibFormat.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sys/stat.h>

namespace typelib {

namespace {

// Carries the reason from Reject up to Load, which copies it into the caller's why.
struct Fail
{
    std::string why;
};

// Being noreturn lets value-returning code such as PeImage::At and the find lambda end in a Reject
// without a return statement.
[[noreturn]] void Reject(const char* why)
{
    throw Fail{why};
}

// A range of bytes; every read is checked against it.
struct Span
{
    const uint8_t* data = nullptr;
    std::size_t size = 0;

    // Takes signed 64-bit values so that a negative offset from the file arrives as negative and
    // fails. Comparing length with what remains, instead of adding it to offset, avoids overflow.
    // With size 10 and offset 8, length 2 passes and 3 fails; offset 10 passes only with length 0.
    bool Has(int64_t offset, int64_t length) const
    {
        return offset >= 0 && length >= 0 && uint64_t(offset) <= size && uint64_t(length) <= size - uint64_t(offset);
    }
    uint16_t U16(int64_t offset) const
    {
        if (!Has(offset, 2))
            Reject("a field lies past the end");
        return uint16_t(data[offset] | data[offset + 1] << 8);
    }
    uint32_t U32(int64_t offset) const
    {
        if (!Has(offset, 4))
            Reject("a field lies past the end");
        // Assembled byte by byte, low byte first, so neither alignment nor the host's byte order
        // matters: 4D 53 46 54 gives 0x5446534D. The casts before the shifts keep a high top byte
        // out of the sign bit of int.
        return uint32_t(data[offset]) | uint32_t(data[offset + 1]) << 8 | uint32_t(data[offset + 2]) << 16 |
               uint32_t(data[offset + 3]) << 24;
    }
    int32_t I32(int64_t offset) const { return int32_t(U32(offset)); }
    int16_t I16(int64_t offset) const { return int16_t(U16(offset)); }
    Span Sub(int64_t offset, int64_t length) const
    {
        if (!Has(offset, length))
            Reject("a part lies past the end");
        // The part borrows the same memory and owns nothing, so the buffer given to Load must
        // outlive it. Offsets into the part count from its own start.
        return Span{data + offset, std::size_t(length)};
    }
};

// ---- the PE wrapping ------------------------------------------------------------

struct PeImage
{
    Span file;
    struct Section
    {
        // Address in the loaded image, then size and position of the bytes in the file.
        uint32_t va, rawSize, rawPtr;
    };
    std::vector<Section> sections;

    // The bytes at a relative virtual address, inside one section's raw data.
    Span At(uint32_t rva, uint32_t length) const
    {
        for (const Section& s : sections)
        {
            // The first test must come before the subtraction, which is unsigned and would wrap
            // for an address below the section.
            if (rva < s.va || rva - s.va >= s.rawSize)
                continue;
            uint32_t inSection = rva - s.va;
            if (length > s.rawSize - inSection)
                Reject("a resource runs past its section");
            // With va 0x1000, rawSize 0x200 and rawPtr 0x400, address 0x1010 lies 0x10 into the
            // section and maps to file offset 0x410, with at most 0x1F0 bytes left to take.
            return file.Sub(int64_t(s.rawPtr) + inSection, length);
        }
        Reject("an address lies in no section");
    }
};

bool IsTypelibName(Span res, uint32_t offset)
{
    static const char kName[] = "TYPELIB";
    // A resource name is a 16-bit count followed by that many 16-bit characters, without a
    // terminator, so the count must be 7 here. The comparison is case-sensitive.
    uint16_t length = res.U16(offset);
    if (length != sizeof kName - 1)
        return false;
    for (uint16_t i = 0; i < length; ++i)
        if (res.U16(int64_t(offset) + 2 + 2 * i) != uint16_t(kName[i]))
            return false;
    return true;
}

Span TypeLibResource(Span file)
{
    PeImage pe{file, {}};
    // The word at 0x3C holds the offset of the PE signature. The file header follows its 4 bytes
    // and is 20 bytes long, which puts the optional header at 24.
    uint32_t peOffset = file.U32(0x3C);
    if (file.U32(peOffset) != 0x00004550) // "PE\0\0"
        Reject("not a PE file");
    uint16_t sectionCount = file.U16(int64_t(peOffset) + 6);
    uint16_t optionalSize = file.U16(int64_t(peOffset) + 20);
    int64_t optional = int64_t(peOffset) + 24;
    uint16_t magic = file.U16(optional);
    // The data directories start at 96 in the 32-bit optional header and at 112 in the 64-bit one;
    // the 4 bytes before them hold their count.
    int64_t directories = magic == 0x10B ? 96 : magic == 0x20B ? 112 : -1;
    if (directories < 0)
        Reject("neither a 32- nor a 64-bit PE file");
    // The resource directory is the third entry of 8 bytes, so three entries must be declared and
    // 24 bytes of them must fit in the optional header. Its address is then at +16 and its size at
    // +20.
    if (file.U32(optional + directories - 4) < 3 || directories + 3 * 8 > optionalSize)
        Reject("the PE file has no resource directory");
    uint32_t resourceRva = file.U32(optional + directories + 16);
    uint32_t resourceSize = file.U32(optional + directories + 20);
    int64_t sectionTable = optional + optionalSize;
    if (!file.Has(sectionTable, int64_t(sectionCount) * 40))
        Reject("the section table runs past the end");
    for (uint16_t i = 0; i < sectionCount; ++i)
    {
        int64_t s = sectionTable + int64_t(i) * 40;
        PeImage::Section section{file.U32(s + 12), file.U32(s + 16), file.U32(s + 20)};
        // One section outside the file rejects the whole file, even if the resources lie in
        // another section.
        if (!file.Has(section.rawPtr, section.rawSize))
            Reject("a section runs past the end");
        pe.sections.push_back(section);
    }
    // Offsets stored in the resource directories count from the start of this span, while the
    // final data address is an image address again.
    Span res = pe.At(resourceRva, resourceSize);

    // Three levels: type "TYPELIB", name 1, the first language. Each directory
    // is visited once at most, so a directory that points back ends the walk.
    std::set<uint32_t> visited;
    auto entries = [&](uint32_t dir) {
        if (!visited.insert(dir).second)
            Reject("the resource directories form a loop");
        // A directory header is 16 bytes and ends in two counts, named entries and numbered
        // entries. The entries follow as one run of 8 bytes each, so the sum covers both kinds.
        uint32_t count = uint32_t(res.U16(int64_t(dir) + 12)) + res.U16(int64_t(dir) + 14);
        if (!res.Has(int64_t(dir) + 16, int64_t(count) * 8))
            Reject("a resource directory runs past the end");
        return count;
    };
    // Returns the second word of the first entry whose name word matches. In that word a set top
    // bit marks a further directory and the low 31 bits give its offset; a clear bit marks a data
    // entry.
    auto find = [&](uint32_t dir, auto&& matches) -> uint32_t {
        uint32_t count = entries(dir);
        for (uint32_t i = 0; i < count; ++i)
        {
            int64_t e = int64_t(dir) + 16 + int64_t(i) * 8;
            if (matches(res.U32(e)))
                return res.U32(e + 4);
        }
        Reject("the file holds no type library");
    };
    uint32_t types = find(0, [&](uint32_t name) {
        // A set top bit means the name is a string at the offset in the low bits; a clear one
        // means a plain number, which can't be "TYPELIB".
        return (name & 0x80000000u) != 0 && IsTypelibName(res, name & 0x7FFFFFFFu);
    });
    if ((types & 0x80000000u) == 0)
        Reject("a resource type without a directory");
    uint32_t names = find(types & 0x7FFFFFFFu, [](uint32_t name) { return name == 1; });
    if ((names & 0x80000000u) == 0)
        Reject("a resource name without a directory");
    uint32_t data = find(names & 0x7FFFFFFFu, [](uint32_t) { return true; });
    if ((data & 0x80000000u) != 0)
        Reject("a resource directory too deep");
    // The data entry starts with an image address and a size, so the address goes through the
    // section table rather than into res.
    return pe.At(res.U32(data), res.U32(int64_t(data) + 4));
}

// ---- the type library -----------------------------------------------------------

constexpr int kHeaderSize = 0x54;
constexpr int kTypeInfoSize = 0x64;
constexpr int kSegmentCount = 15;

// Positions in the file's segment directory, also used as indices into m_segments. Positions not
// named here are still checked against the file's bounds by Read.
enum Segment
{
    SegTypeInfo = 0,
    SegImpInfo = 1,
    SegRefTab = 3,
    SegGuid = 5,
    SegName = 7,
    SegString = 8,
    SegTypeDesc = 9,
};

// Stored in file byte order, where the first three fields are little-endian: 00 04 02 00 in
// kIDispatch stands for 0x00020400.
const uint8_t kIUnknown[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
const uint8_t kIDispatch[16] = {0x00, 0x04, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};

// Needs a span of a full 16 bytes, because the last eight are read without a check; Reference cuts
// exactly that many. The text has 38 characters, so it fits in 40 with its terminator.
std::string GuidText(Span g)
{
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.U32(0), g.U16(4),
                  g.U16(6), g.data[8], g.data[9], g.data[10], g.data[11], g.data[12], g.data[13], g.data[14],
                  g.data[15]);
    return text;
}

// Serves a single Read into an empty Library. Indices into the library's types stay valid
// throughout, but references to a Type don't, since External may grow the vector.
class Reader
{
public:
    // The budget limits how much the model can grow when many records point at the same bytes. A
    // 1000-byte file gets 73536.
    Reader(Span file, Library& lib) : m_file(file), m_lib(lib), m_budget(8 * file.size + 65536) {}

    void Read()
    {
        if (m_file.U32(0) != 0x5446534D) // "MSFT"
            Reject("not a type library");
        int32_t varflags = m_file.I32(0x14);
        int32_t typeCount = m_file.I32(0x20);
        // Flag 0x100 inserts four bytes after the header, moving the next table from 0x54 to 0x58.
        // That table has one 4-byte entry per type and is skipped, as types are found by index.
        int64_t directory = kHeaderSize + ((varflags & 0x100) ? 4 : 0);
        if (typeCount < 0 || !m_file.Has(directory, int64_t(typeCount) * 4))
            Reject("the type count runs past the end");
        directory += int64_t(typeCount) * 4;
        if (!m_file.Has(directory, kSegmentCount * 16))
            Reject("the segment directory runs past the end");
        for (int i = 0; i < kSegmentCount; ++i)
        {
            int32_t offset = m_file.I32(directory + i * 16);
            int32_t length = m_file.I32(directory + i * 16 + 4);
            // An absent segment becomes an empty span, so reading a field from it is rejected like
            // any other read past the end.
            if (offset == -1 || length == 0)
                m_segments[i] = Span{m_file.data, 0};
            else
                m_segments[i] = m_file.Sub(offset, length);
        }
        // Ties the count to bytes really present, 100 per type, before the resize below allocates
        // for it.
        if (!m_segments[SegTypeInfo].Has(0, int64_t(typeCount) * kTypeInfoSize))
            Reject("the type count runs past the type-info table");
        // Must be set before references are resolved, since Reference checks local ones against
        // it. Types appended later don't change it.
        m_lib.localCount = typeCount;
        m_lib.types.resize(std::size_t(typeCount));
        // This pass stores names and kinds and queues the rest in m_members and m_implemented.
        for (int i = 0; i < typeCount; ++i)
            ReadType(i);
        // Names first, so that user-defined types read their names.
        for (const Pending& p : m_members)
            ReadMembers(p);
        for (const Impl& i : m_implemented)
            ReadImplemented(i);
        for (int i = 0; i < typeCount; ++i)
            CheckChain(i, 0);
    }

private:
    // Compares before subtracting, because the unsigned budget would otherwise wrap to a huge
    // value. The total runs over the whole Read and is never refunded.
    void Spend(std::size_t bytes)
    {
        if (bytes > m_budget)
            Reject("the file describes more than its size can hold");
        m_budget -= bytes;
    }

    // An entry has 12 bytes ahead of its characters, and the low byte of the third word is the
    // length, so a name has at most 255 bytes. An offset of -1 is rejected here; callers with
    // optional names must test for it first.
    std::string Name(int32_t offset)
    {
        const Span& names = m_segments[SegName];
        if (!names.Has(offset, 12))
            Reject("a name lies outside the name table");
        uint32_t length = names.U32(int64_t(offset) + 8) & 0xFF;
        if (!names.Has(int64_t(offset) + 12, length))
            Reject("a name runs past the name table");
        Spend(length);
        return std::string(reinterpret_cast<const char*>(names.data + offset + 12), length);
    }

    // A 16-bit length precedes the characters. Offset -1 means no string and gives an empty text;
    // other negative offsets are rejected by the read.
    std::string String(int32_t offset)
    {
        if (offset == -1)
            return std::string();
        const Span& strings = m_segments[SegString];
        uint16_t length = strings.U16(offset);
        if (!strings.Has(int64_t(offset) + 2, length))
            Reject("a string runs past the string table");
        Spend(length);
        return std::string(reinterpret_cast<const char*>(strings.data + offset + 2), length);
    }

    // The index of the type a reference names.
    int Reference(int32_t ref)
    {
        // The low two bits tell the form. With 0 the value is a byte offset into the type-info
        // table, so 200 names type 2; with 1 the rest is an offset into the import table, so 13
        // means the entry at 12.
        if ((ref & 3) == 0)
        {
            if (ref < 0 || ref % kTypeInfoSize != 0 || ref / kTypeInfoSize >= m_lib.localCount)
                Reject("a reference names no type");
            return ref / kTypeInfoSize;
        }
        if ((ref & 3) != 1)
            Reject("a reference of unknown form");
        const Span& imports = m_segments[SegImpInfo];
        int64_t entry = int64_t(ref & ~3);
        if (!imports.Has(entry, 12))
            Reject("a reference lies outside the import table");
        // This bit says that the entry's third word is an offset into the identifier table, the
        // one form read here.
        if ((imports.U32(entry) & 0x10000) == 0)
            Reject("an imported type not known by its identifier");
        int32_t guidOffset = imports.I32(entry + 8);
        Span guid = m_segments[SegGuid].Sub(guidOffset, 16);
        return External(guid);
    }

    // Gives each identifier one entry in the library: the first reference appends a type after the
    // local ones, later references find its index in m_external.
    int External(Span guid)
    {
        // The key is the 16 raw bytes; the explicit length keeps zero bytes from cutting it short.
        std::string key(reinterpret_cast<const char*>(guid.data), 16);
        auto found = m_external.find(key);
        if (found != m_external.end())
            return found->second;
        int index = int(m_lib.types.size());
        Type type;
        type.kind = TKIND_INTERFACE;
        if (std::equal(guid.data, guid.data + 16, kIUnknown))
        {
            type.name = "IUnknown";
            type.functions = {Fn("QueryInterface", 0x60000000, "void", {{"riid", "GUID*"}, {"ppvObj", "void**"}}),
                              Fn("AddRef", 0x60000001, "unsigned long", {}),
                              Fn("Release", 0x60000002, "unsigned long", {})};
        }
        else if (std::equal(guid.data, guid.data + 16, kIDispatch))
        {
            type.name = "IDispatch";
            type.functions = {
                Fn("GetTypeInfoCount", 0x60010000, "void", {{"pctinfo", "UINT*"}}),
                Fn("GetTypeInfo", 0x60010001, "void",
                   {{"itinfo", "UINT"}, {"lcid", "unsigned long"}, {"pptinfo", "void**"}}),
                Fn("GetIDsOfNames", 0x60010002, "void",
                   {{"riid", "GUID*"}, {"rgszNames", "char**"}, {"cNames", "UINT"}, {"lcid", "unsigned long"},
                    {"rgdispid", "long*"}}),
                Fn("Invoke", 0x60010003, "void",
                   {{"dispidMember", "long"}, {"riid", "GUID*"}, {"lcid", "unsigned long"},
                    {"wFlags", "unsigned short"}, {"pdispparams", "DISPPARAMS*"}, {"pvarResult", "VARIANT*"},
                    {"pexcepinfo", "EXCEPINFO*"}, {"puArgErr", "UINT*"}})};
        }
        else
        {
            type.name = GuidText(guid);
        }
        m_lib.types.push_back(std::move(type));
        m_external.emplace(key, index);
        // IDispatch derives from IUnknown, so that type is added or found as its base. The nested
        // call may move the vector, which is why the type is reached by index again afterwards.
        // With two local types and IDispatch seen first, it gets index 2 and IUnknown 3.
        if (m_lib.types[index].name == "IDispatch")
        {
            static const uint8_t* unknown = kIUnknown;
            int base = External(Span{unknown, 16});
            m_lib.types[index].implemented.push_back(base);
        }
        return index;
    }

    static Function Fn(const char* name, int32_t id, const char* returnType, std::vector<Parameter> params)
    {
        Function f;
        f.name = name;
        f.memberId = id;
        f.returnType = returnType;
        f.params = std::move(params);
        return f;
    }

    // Builds the C text of a type. A negative descriptor holds the type number in its low 12 bits,
    // so 8 there gives "BSTR"; otherwise it is the offset of an 8-byte record in the descriptor
    // table. Pointers and arrays recurse, and the depth limit stops a record that leads back to
    // itself.
    std::string TypeText(int32_t descriptor, int depth = 0)
    {
        if (depth > kMaxDescriptorDepth)
            Reject("a type descriptor chain too deep or looping");
        if (descriptor < 0)
            return AutomationTypeText(uint16_t(descriptor & 0xFFF));
        const Span& descriptors = m_segments[SegTypeDesc];
        if (descriptor % 8 != 0 || !descriptors.Has(descriptor, 8))
            Reject("a type descriptor outside its table");
        uint16_t vt = descriptors.U16(descriptor) & 0xFFF;
        int16_t high = descriptors.I16(int64_t(descriptor) + 6);
        int32_t target = descriptors.I32(int64_t(descriptor) + 4);
        std::string text;
        switch (vt)
        {
        case 26: // VT_PTR
        case 27: // VT_SAFEARRAY
            // The sign of the upper half of the second word tells whether the target is a simple
            // type or another record's offset. A pointer whose target is simple type 8 gives
            // "BSTR*".
            text = high < 0 ? AutomationTypeText(uint16_t(target & 0xFFF)) : TypeText(target, depth + 1);
            text += vt == 26 ? "*" : "[]";
            break;
        case 29: // VT_USERDEFINED
            // Needs the names of all local types, which ReadType has stored by now. Resolving the
            // reference may append a type, and the name is copied out after that.
            text = m_lib.types[std::size_t(Reference(target))].name;
            break;
        default:
            text = AutomationTypeText(vt);
        }
        Spend(text.size());
        return text;
    }

    void ReadType(int index)
    {
        const Span& infos = m_segments[SegTypeInfo];
        Span info = infos.Sub(int64_t(index) * kTypeInfoSize, kTypeInfoSize);
        Type& type = m_lib.types[std::size_t(index)];
        type.kind = uint16_t(info.U32(0) & 0xF);
        type.name = Name(info.I32(0x34));
        int32_t memOffset = info.I32(0x04);
        uint32_t elements = info.U32(0x18);
        int16_t implCount = info.I16(0x4C);
        // The meaning depends on the kind: a reference to the base for an interface or dispatch
        // type, an offset into the reference table for a coclass.
        int32_t datatype1 = info.I32(0x54);
        if (implCount < 0)
            Reject("a negative count of implemented interfaces");
        if (implCount > 0)
        {
            // These kinds have a single base to read, whatever positive count the file gives.
            if (type.kind == TKIND_INTERFACE || type.kind == TKIND_DISPATCH)
                m_implemented.push_back({index, datatype1, 1});
            else if (type.kind == TKIND_COCLASS)
                m_implemented.push_back({index, datatype1, implCount});
        }
        // The low half counts functions and the high half variables: 0x00020003 means 3 functions
        // and 2 variables. A type without members is queued too, and ReadMembers then returns
        // before using its offset.
        m_members.push_back({index, memOffset, int(elements & 0xFFFF), int(elements >> 16)});
    }

    struct Pending
    {
        int index;
        int32_t memOffset;
        int functions;
        int variables;
    };
    // An entry queued by ReadType for ReadImplemented; first is a reference or a table offset,
    // depending on the type's kind.
    struct Impl
    {
        int index;
        int32_t first;
        int count;
    };

    void ReadMembers(const Pending& p)
    {
        // Reading a type may add the types of other libraries: fill locals.
        std::vector<Function> functions;
        std::vector<Variable> variables;
        int count = p.functions + p.variables;
        if (count == 0)
            return;
        // The table is a length word, the records, then three arrays of 4-byte values: ids, names
        // and record offsets. Each array lists functions before variables. With 3 functions and 2
        // variables, names start 20 bytes into the arrays, offsets 40, and the first variable has
        // index 3.
        int32_t infoLength = m_file.I32(p.memOffset);
        if (infoLength < 0 || !m_file.Has(int64_t(p.memOffset) + 4, int64_t(infoLength) + int64_t(count) * 12))
            Reject("a member table runs past the end");
        Span records = m_file.Sub(int64_t(p.memOffset) + 4, infoLength);
        int64_t arrays = int64_t(p.memOffset) + 4 + infoLength;
        auto ids = [&](int i) { return m_file.I32(arrays + int64_t(i) * 4); };
        auto names = [&](int i) { return m_file.I32(arrays + int64_t(count + i) * 4); };
        auto offsets = [&](int i) { return m_file.I32(arrays + int64_t(2 * count + i) * 4); };
        // Records follow one another: none is read twice.
        int64_t next = 0;
        // Checks a record and moves next past it. Gaps between records are allowed, overlaps and
        // backward steps are not, and variables must follow the functions. The minimum length
        // guarantees that the fixed fields can be read.
        auto record = [&](int i, uint32_t lengthMask, int32_t minimum) {
            int32_t offset = offsets(i);
            if (offset < next || !records.Has(offset, 4))
                Reject("a member record out of place");
            int32_t length = int32_t(records.U32(offset) & lengthMask);
            if (length < minimum || !records.Has(offset, length))
                Reject("a member record runs past its table");
            next = int64_t(offset) + length;
            return records.Sub(offset, length);
        };
        functions.reserve(std::size_t(p.functions));
        for (int i = 0; i < p.functions; ++i)
        {
            Spend(24);
            Span rec = record(i, 0xFFFF, 24);
            Function f;
            f.memberId = ids(i);
            f.name = Name(names(i));
            uint32_t flags = rec.U32(16);
            // Bits 3 to 6 hold the kind: flags of 0x10 give 2, a property get.
            f.invokeKind = uint16_t((flags >> 3) & 0xF);
            int16_t paramCount = rec.I16(20);
            // Flag 0x1000 adds a 4-byte value per parameter, placed before the 12-byte parameter
            // entries that end the record.
            int64_t defaults = (flags & 0x1000) ? 4 : 0;
            if (paramCount < 0 || int64_t(paramCount) * (12 + defaults) > int64_t(rec.size) - 24)
                Reject("a parameter count runs past its record");
            // The end of the leading fields, which vary in number. In a 64-byte record with two
            // parameters and the extra values, it is 64 - 32 = 32, so the doc offset at 28 is
            // present; the parameters start at 64 - 24 = 40.
            int64_t optional = int64_t(rec.size) - int64_t(paramCount) * (12 + defaults);
            if (optional > 28)
                f.doc = String(rec.I32(28));
            f.returnType = TypeText(rec.I32(4));
            int64_t params = int64_t(rec.size) - int64_t(paramCount) * 12;
            f.params.reserve(std::size_t(paramCount));
            for (int k = 0; k < paramCount; ++k)
            {
                Spend(12);
                Parameter parameter;
                int64_t at = params + int64_t(k) * 12;
                int32_t nameOffset = rec.I32(at + 4);
                // -1 marks a parameter without a name, which keeps an empty text.
                if (nameOffset != -1)
                    parameter.name = Name(nameOffset);
                parameter.type = TypeText(rec.I32(at));
                f.params.push_back(std::move(parameter));
            }
            functions.push_back(std::move(f));
        }
        variables.reserve(std::size_t(p.variables));
        for (int i = 0; i < p.variables; ++i)
        {
            Spend(20);
            // Variable records keep their length in the low byte only, unlike the 16 bits of
            // function records.
            Span rec = record(p.functions + i, 0xFF, 20);
            Variable v;
            v.memberId = ids(p.functions + i);
            v.name = Name(names(p.functions + i));
            v.type = TypeText(rec.I32(4));
            variables.push_back(std::move(v));
        }
        m_lib.types[std::size_t(p.index)].functions = std::move(functions);
        m_lib.types[std::size_t(p.index)].variables = std::move(variables);
    }

    void ReadImplemented(const Impl& impl)
    {
        if (m_lib.types[std::size_t(impl.index)].kind != TKIND_COCLASS)
        {
            int base = Reference(impl.first);
            m_lib.types[std::size_t(impl.index)].implemented.push_back(base);
            return;
        }
        // A chain of 16-byte records: reference, flags, custom data, next.
        const Span& refs = m_segments[SegRefTab];
        int32_t at = impl.first;
        std::set<int32_t> seen;
        for (int i = 0; i < impl.count; ++i)
        {
            // A repeated offset is rejected at once, so a looping chain can't list the same
            // interfaces up to the stated count.
            if (!refs.Has(at, 16) || !seen.insert(at).second)
                Reject("an implemented-interface chain leaves its table or loops");
            Spend(4);
            int base = Reference(refs.I32(at));
            m_lib.types[std::size_t(impl.index)].implemented.push_back(base);
            // The count ends the walk, so the last record's next value is read but never followed
            // or checked.
            at = refs.I32(int64_t(at) + 12);
        }
    }

    // Implemented interfaces form no loop and no chain deeper than the bound.
    void CheckChain(int index, int depth)
    {
        if (depth > kMaxImplementedDepth)
            Reject("an interface implements itself or a chain too deep");
        // A type is marked only after all its bases have passed. Types on a loop are therefore
        // never marked, and the depth climbs until the limit rejects them. Shared bases are walked
        // once.
        if (m_checked.count(index))
            return;
        for (int base : m_lib.types[std::size_t(index)].implemented)
            CheckChain(base, depth + 1);
        m_checked.insert(index);
    }

    // Kept whole because member tables are addressed from the start of the library, not from a
    // segment.
    Span m_file;
    Library& m_lib;
    std::size_t m_budget;
    Span m_segments[kSegmentCount];
    std::map<std::string, int> m_external;
    std::vector<Pending> m_members;
    std::vector<Impl> m_implemented;
    std::set<int> m_checked;
};

} // namespace

// An unlisted number gives an empty text rather than a failure, so a pointer to such a type reads
// as "*". TypeText handles pointers, arrays and user-defined types itself.
std::string AutomationTypeText(uint16_t vt)
{
    switch (vt)
    {
    case 2: return "short";
    case 3: return "long";
    case 4: return "float";
    case 5: return "double";
    case 6: return "CY";
    case 7: return "DATE";
    case 8: return "BSTR";
    case 9: return "IDispatch*";
    case 10: return "SCODE";
    case 11: return "BOOL";
    case 12: return "VARIANT";
    case 13: return "IUnknown*";
    case 16: return "char";
    case 17: return "BYTE";
    case 18: return "unsigned short";
    case 19: return "unsigned long";
    case 22: return "INT";
    case 23: return "UINT";
    case 24: return "void";
    case 25: return "HRESULT";
    case 30: return "LPSTR";
    case 31: return "LPWSTR";
    default: return std::string();
    }
}

bool Load(const uint8_t* data, std::size_t size, Library& out, std::string* why)
{
    // Reader appends to and indexes from an empty library, so earlier contents have to go first.
    out = Library();
    try
    {
        Span file{data, size};
        if (size > kMaxFileSize)
            Reject("the file is too large");
        // From here on, file is just the resource's bytes, and the library's offsets count from
        // there. Empty input skips this step and is rejected at Reader's first read.
        if (file.Has(0, 2) && data[0] == 'M' && data[1] == 'Z')
            file = TypeLibResource(file);
        Reader(file, out).Read();
        return true;
    }
    catch (const Fail& f)
    {
        // Drops whatever was built before the failure. On success why is left untouched.
        out = Library();
        if (why != nullptr)
            *why = f.why;
        return false;
    }
}

bool LoadFile(const std::string& path, Library& out, std::string* why)
{
    out = Library();
    struct stat st;
    // Checked before opening and allocating, so a directory or pipe is never read and the buffer
    // stays within the size limit.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || std::size_t(st.st_size) > kMaxFileSize)
    {
        if (why != nullptr)
            *why = "not a regular file of a type library's size";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(std::size_t(st.st_size));
    // A file that has become shorter since stat gives a short read, which counts as a failure.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
    {
        if (why != nullptr)
            *why = "the file cannot be read";
        return false;
    }
    // The model holds copies of its texts, so the buffer may be freed on return.
    return Load(bytes.data(), bytes.size(), out, why);
}

} // namespace typelib
