/*
 * Turns plain descriptions of types, functions and variables into type-library bytes, and can wrap
 * those bytes in a PE image. Import and Descriptor append to tables that Build copies into
 * segments, so references are made first and their results placed in the descriptions. Build then
 * writes the header, type offsets, segment directory, segments and member blocks in that order,
 * and records in layout where they landed. WrapInPe takes the finished bytes, and SampleLibrary
 * goes through the building steps for one fixed library.
 */
#pragma once
// Lays out type-library bytes ("MSFT") by hand, and a PE file around them
// with the library as resource TYPELIB 1, for the reader's tests and seeds.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tlbtest {

struct BParam
{
    std::string name;
    int32_t type;
};

struct BFunc
{
    std::string name;
    int32_t id;
    int invoke; // 1 method, 2 get, 4 put
    int32_t ret;
    std::vector<BParam> params;
    std::string doc;
};

struct BVar
{
    std::string name;
    int32_t id;
    int32_t type;
};

struct BType
{
    int kind;
    std::string name;
    std::vector<BFunc> funcs;
    std::vector<BVar> vars;
    // Values from Import or Local. Kind 5 stores them as a linked list in the reference segment;
    // other kinds put the first one straight into the type info.
    std::vector<int32_t> impl; // references
};

inline const uint8_t kGuidIDispatch[16] = {0x00, 0x04, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
inline const uint8_t kGuidIUnknown[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
inline const uint8_t kGuidOther[16] = {0x78, 0x56, 0x34, 0x12, 0xCD, 0xAB, 0x01, 0xEF, 1, 2, 3, 4, 5, 6, 7, 8};

using Bytes = std::vector<uint8_t>;

// Appends the low byte first. The cast to unsigned makes a negative value shift as a bit pattern,
// so -1 becomes four 0xFF bytes and 0x409 becomes 09 04 00 00.
inline void Put32(Bytes& b, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
}
inline void Put16(Bytes& b, int v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(unsigned(v) >> 8));
}
// Overwrites bytes that already exist: at + 4 must not exceed the size, as indexing neither grows
// nor checks the vector.
inline void Set32(Bytes& b, std::size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(uint32_t(v) >> (8 * i));
}
inline int32_t Get32(const Bytes& b, std::size_t at)
{
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}
inline void Set16(Bytes& b, std::size_t at, int v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(unsigned(v) >> 8);
}
// Pads by the length of the whole buffer, so entries stay aligned only if each starts on a
// multiple of four. A length of 13 gets three filler bytes, 16 gets none.
inline void Pad4(Bytes& b)
{
    while (b.size() % 4 != 0)
        b.push_back(0x57);
}

// Where the parts of the last built file lie.
struct Layout
{
    // These values index segOffset and segLength, and must agree with the slots of segs that Build
    // fills.
    enum
    {
        TypeInfo = 0,
        ImpInfo = 1,
        RefTab = 3,
        Guid = 5,
        Name = 7,
        String = 8,
        TypeDesc = 9,
    };
    // Offsets count from the start of the library, so inside a PE file they must be shifted by
    // where the library begins. An empty segment has offset 0 here but -1 in the file's directory.
    std::size_t segmentDirectory = 0;
    std::size_t segOffset[15] = {};
    std::size_t segLength[15] = {};
    std::vector<std::size_t> memberBlock; // per type, 0 when it has no members
    std::vector<std::vector<std::size_t>> records; // per type, file offsets of its records
    std::size_t TypeInfoAt(int index) const { return segOffset[TypeInfo] + std::size_t(index) * 0x64; }
};

class TypeLibBuilder
{
public:
    // Repeats the code in both halves and sets the top bit, which tells a simple type from a
    // descriptor offset: Vt(3) is 0x80030003.
    static int32_t Vt(uint16_t vt) { return int32_t(0x80000000u | uint32_t(vt) << 16 | vt); }
    // The index is the type's position in the vector given to Build. The result is a multiple of
    // four, so its low bit stays clear, unlike a result of Import.
    static int32_t Local(int index) { return index * 0x64; }

    // A reference to a type of another library, known by its identifier.
    int32_t Import(const uint8_t guid[16])
    {
        // Each call adds a 24-byte identifier entry and a 12-byte import entry, even for a
        // repeated identifier. Import offsets are multiples of four, which leaves the low bit free
        // to mark the reference as external: the first call returns 1, the second 13.
        int32_t guidOffset = int32_t(m_guids.size());
        m_guids.insert(m_guids.end(), guid, guid + 16);
        Put32(m_guids, -1);
        Put32(m_guids, -1);
        int32_t at = int32_t(m_imports.size());
        Put32(m_imports, 0x10000 | 3 << 24);
        Put32(m_imports, 0);
        Put32(m_imports, guidOffset);
        return at | 1;
    }
    // A descriptor: VT_PTR or VT_SAFEARRAY to a type, or VT_USERDEFINED of a reference.
    int32_t Descriptor(uint16_t vt, int32_t value)
    {
        // Entries take eight bytes and are referred to by offset, so the first call returns 0 and
        // the second 8.
        int32_t at = int32_t(m_descriptors.size());
        Put16(m_descriptors, vt);
        Put16(m_descriptors, 0);
        Put32(m_descriptors, value);
        return at;
    }
    // The offset the next Descriptor call will return, which lets a descriptor name itself or one
    // not yet added.
    int32_t NextDescriptor() const { return int32_t(m_descriptors.size()); }
    int32_t Pointer(int32_t target) { return Descriptor(26, target); }
    int32_t User(int32_t reference) { return Descriptor(29, reference); }

    Bytes Build(const std::vector<BType>& types)
    {
        // Names and strings are rebuilt from the descriptions, but imports, identifiers and
        // descriptors must stay, because the descriptions already hold offsets into them.
        m_names.clear();
        m_strings.clear();
        Bytes refs;
        std::vector<int32_t> typeNames;
        for (const BType& t : types)
            typeNames.push_back(Name(t.name));
        std::vector<int32_t> firstImpl;
        for (const BType& t : types)
        {
            // Each list entry takes 16 bytes and ends with the offset of the next, or -1 for the
            // last. With two references the first entry's link is written at 12 and holds 12 + 4 =
            // 16.
            if (t.kind == 5 && !t.impl.empty())
            {
                firstImpl.push_back(int32_t(refs.size()));
                for (std::size_t i = 0; i < t.impl.size(); ++i)
                {
                    Put32(refs, t.impl[i]);
                    Put32(refs, 0);
                    Put32(refs, -1);
                    Put32(refs, i + 1 < t.impl.size() ? int32_t(refs.size() + 4) : -1);
                }
            }
            else
                firstImpl.push_back(t.impl.empty() ? -1 : t.impl[0]);
        }
        // Member blocks, laid out after the segments.
        std::vector<Bytes> blocks;
        // Members appends to the name and string tables, so it has to run for each type before
        // those tables are copied into segs.
        for (const BType& t : types)
            blocks.push_back(Members(t));
        // Filled with 0xFF, so each four-byte slot of both hash tables reads as -1.
        Bytes nameHash(0x200, 0xFF), guidHash(0x80, 0xFF);

        const int n = int(types.size());
        Bytes segs[15];
        // Reserves 0x64 bytes per type; the fields are set at the end, once the member blocks have
        // their offsets.
        segs[0].assign(std::size_t(n) * 0x64, 0);
        segs[1] = m_imports;
        segs[3] = refs;
        segs[4] = guidHash;
        segs[5] = m_guids;
        segs[6] = nameHash;
        segs[7] = m_names;
        segs[8] = m_strings;
        segs[9] = m_descriptors;

        Bytes out;
        Put32(out, 0x5446534D);
        Put32(out, 0x00010002);
        Put32(out, -1);
        Put32(out, 0x409);
        Put32(out, 0);
        Put32(out, 0x41);
        Put32(out, 0);
        Put32(out, 0);
        Put32(out, n);
        for (int i = 0; i < 7; ++i)
            Put32(out, i == 3 || i == 6 ? -1 : 0);
        Put32(out, -1);
        Put32(out, 0x20);
        Put32(out, 0x80);
        Put32(out, -1);
        Put32(out, int32_t(m_imports.size() / 12));
        for (int i = 0; i < n; ++i)
            Put32(out, i * 0x64);
        layout = Layout();
        layout.segmentDirectory = out.size();
        // Data starts after the whole directory of 15 entries of 16 bytes, so the offsets can be
        // written before the segments are. For two types the header and type offsets take 92 bytes
        // and the data starts at 332.
        std::size_t at = out.size() + 15 * 16;
        for (int i = 0; i < 15; ++i)
        {
            layout.segOffset[i] = segs[i].empty() ? 0 : at;
            layout.segLength[i] = segs[i].size();
            Put32(out, segs[i].empty() ? -1 : int32_t(at));
            Put32(out, int32_t(segs[i].size()));
            Put32(out, -1);
            Put32(out, 0x0F);
            at += segs[i].size();
        }
        // Segment 0 is written first, so the type infos begin right where the directory ends.
        std::size_t typeInfos = out.size();
        for (const Bytes& s : segs)
            out.insert(out.end(), s.begin(), s.end());
        for (int i = 0; i < n; ++i)
        {
            const BType& t = types[std::size_t(i)];
            std::size_t ti = typeInfos + std::size_t(i) * 0x64;
            std::size_t block = blocks[std::size_t(i)].empty() ? 0 : out.size();
            layout.memberBlock.push_back(block);
            layout.records.push_back({});
            if (block != 0)
            {
                // Record offsets count from the first record, and the 4 skips the length that
                // opens the block.
                for (std::size_t r : m_recordOffsets[std::size_t(i)])
                    layout.records.back().push_back(block + 4 + r);
                out.insert(out.end(), blocks[std::size_t(i)].begin(), blocks[std::size_t(i)].end());
            }
            Set32(out, ti + 0x00, t.kind);
            // A type without members gets an offset 0x1000 past the bytes written so far, while
            // layout reports 0 for it.
            Set32(out, ti + 0x04, block == 0 ? int32_t(out.size() + 0x1000) : int32_t(block));
            Set32(out, ti + 0x0C, -1);
            Set32(out, ti + 0x10, 3);
            // Functions are counted in the low half and variables in the high half: six functions
            // and one variable give 0x00010006.
            Set32(out, ti + 0x18, int32_t(t.funcs.size() | t.vars.size() << 16));
            Set32(out, ti + 0x2C, -1);
            Set32(out, ti + 0x34, typeNames[std::size_t(i)]);
            Set32(out, ti + 0x3C, -1);
            Set32(out, ti + 0x48, -1);
            Set16(out, ti + 0x4C, int(t.impl.size()));
            Set16(out, ti + 0x4E, 7 * 4);
            Set32(out, ti + 0x54, firstImpl[std::size_t(i)]);
            Set32(out, ti + 0x60, -1);
        }
        return out;
    }

    Layout layout;

private:
    int32_t Name(const std::string& name)
    {
        // A 12-byte header, with the length in the low half of its last field, precedes the padded
        // characters. Equal names are not shared; each call adds an entry.
        int32_t at = int32_t(m_names.size());
        Put32(m_names, -1);
        Put32(m_names, -1);
        Put32(m_names, int32_t(name.size()) | 0x1234 << 16);
        m_names.insert(m_names.end(), name.begin(), name.end());
        Pad4(m_names);
        return at;
    }
    int32_t String(const std::string& text)
    {
        // Empty text takes no space and is stored as -1 in the record that refers to it.
        if (text.empty())
            return -1;
        int32_t at = int32_t(m_strings.size());
        Put16(m_strings, int(text.size()));
        m_strings.insert(m_strings.end(), text.begin(), text.end());
        Pad4(m_strings);
        return at;
    }

    Bytes Members(const BType& t)
    {
        // Ids, names and offsets are parallel arrays, functions first and then variables, so each
        // loop must append to all three once per record.
        Bytes records, ids, names, offsets;
        m_recordOffsets.push_back({});
        for (const BFunc& f : t.funcs)
        {
            int32_t at = int32_t(records.size());
            m_recordOffsets.back().push_back(std::size_t(at));
            // Eight four-byte fields, then three per parameter: a function with two parameters
            // takes 32 + 24 = 56 bytes. Change this sum together with the writes below.
            Put32(records, int32_t(32 + 12 * f.params.size()));
            Put32(records, f.ret);
            Put32(records, 0);
            Put16(records, 0);
            Put16(records, 0x30);
            // The invoke value is shifted to start at bit 3, so a method (1) gives 0x40C and a put
            // (4) gives 0x424.
            Put32(records, 4 | f.invoke << 3 | 4 << 8);
            Put16(records, int(f.params.size()));
            Put16(records, 0);
            Put32(records, 0);
            Put32(records, String(f.doc));
            for (const BParam& p : f.params)
            {
                Put32(records, p.type);
                Put32(records, Name(p.name));
                Put32(records, 1);
            }
            Put32(ids, f.id);
            Put32(names, Name(f.name));
            Put32(offsets, at);
        }
        for (const BVar& v : t.vars)
        {
            int32_t at = int32_t(records.size());
            m_recordOffsets.back().push_back(std::size_t(at));
            Put32(records, 20);
            Put32(records, v.type);
            Put32(records, 0);
            Put16(records, t.kind == 0 ? 2 : 3);
            Put16(records, 0x24);
            Put32(records, 0);
            Put32(ids, v.id);
            Put32(names, Name(v.name));
            Put32(offsets, at);
        }
        // An empty result tells Build to write no block for this type.
        if (records.empty())
            return {};
        Bytes block;
        // The length covers the records alone, without the arrays after them. Three variables give
        // 60, in a block of 4 + 60 + 36 = 100 bytes.
        Put32(block, int32_t(records.size()));
        for (const Bytes* part : {&records, &ids, &names, &offsets})
            block.insert(block.end(), part->begin(), part->end());
        return block;
    }

    Bytes m_names, m_strings, m_guids, m_imports, m_descriptors;
    std::vector<std::vector<std::size_t>> m_recordOffsets;
};

// Where the parts of the last built PE file lie.
struct PeLayout
{
    std::size_t nameEntryData = 0; // the type entry's subdirectory field
    std::size_t idEntryData = 0; // the name entry's subdirectory field
};

// A PE file (32- or 64-bit) with one section holding the library as resource TYPELIB 1.
inline Bytes WrapInPe(const Bytes& library, bool pe64, PeLayout* where = nullptr)
{
    // The 64-bit optional header is 16 bytes longer, and its data directories start 16 bytes
    // later.
    const std::size_t optionalSize = pe64 ? 240 : 224;
    const std::size_t directories = pe64 ? 112 : 96;
    const uint32_t sectionRva = 0x1000, rawPtr = 0x400;
    Bytes res;
    // root: one named entry
    auto dir = [&](int named, int ids) {
        for (int i = 0; i < 3; ++i)
            Put32(res, 0);
        Put16(res, named);
        Put16(res, ids);
    };
    // The tree has three levels: type name, resource id, language. Entries are first written as
    // zeros and patched below, when the offsets of their targets are known.
    dir(1, 0);
    std::size_t rootEntry = res.size();
    Put32(res, 0);
    Put32(res, 0);
    std::size_t typeDir = res.size();
    dir(0, 1);
    std::size_t typeEntry = res.size();
    Put32(res, 1);
    Put32(res, 0);
    std::size_t langDir = res.size();
    dir(0, 1);
    std::size_t langEntry = res.size();
    Put32(res, 0x409);
    Put32(res, 0);
    std::size_t dataEntry = res.size();
    for (int i = 0; i < 4; ++i)
        Put32(res, 0);
    std::size_t name = res.size();
    Put16(res, 7);
    for (char c : std::string("TYPELIB"))
        Put16(res, c);
    Pad4(res);
    std::size_t data = res.size();
    res.insert(res.end(), library.begin(), library.end());
    Pad4(res);
    // The top bit marks a name offset or a subdirectory; the language entry leaves it clear
    // because it leads to data. All these offsets count from the start of the section.
    Set32(res, rootEntry, int32_t(0x80000000u | name));
    Set32(res, rootEntry + 4, int32_t(0x80000000u | typeDir));
    Set32(res, typeEntry + 4, int32_t(0x80000000u | langDir));
    Set32(res, langEntry + 4, int32_t(dataEntry));
    // Unlike the tree's offsets, this is an address in the loaded image: the library starts at 104
    // in the section, giving 0x1000 + 104 = 0x1068.
    Set32(res, dataEntry, int32_t(sectionRva + data));
    Set32(res, dataEntry + 4, int32_t(library.size()));

    Bytes out(0x40, 0);
    out[0] = 'M';
    out[1] = 'Z';
    Set32(out, 0x3C, 0x40);
    Put32(out, 0x00004550);
    Put16(out, pe64 ? 0x8664 : 0x14C);
    Put16(out, 1);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put16(out, int(optionalSize));
    Put16(out, 0x2102);
    std::size_t optional = out.size();
    out.resize(optional + optionalSize, 0);
    Set16(out, optional, pe64 ? 0x20B : 0x10B);
    Set32(out, optional + directories - 4, 16);
    // Directory entries take eight bytes, so 16 is the third one, the resource directory, with its
    // size four bytes further on.
    Set32(out, optional + directories + 16, int32_t(sectionRva));
    Set32(out, optional + directories + 20, int32_t(res.size()));
    std::size_t section = out.size();
    out.resize(section + 40, 0);
    std::memcpy(&out[section], ".rsrc", 5);
    Set32(out, section + 8, int32_t(res.size()));
    Set32(out, section + 12, int32_t(sectionRva));
    Set32(out, section + 16, int32_t(res.size()));
    Set32(out, section + 20, int32_t(rawPtr));
    // The headers end at 368 bytes at most, so this grows the file up to where the section's raw
    // data must begin.
    out.resize(rawPtr, 0);
    out.insert(out.end(), res.begin(), res.end());
    if (where != nullptr)
    {
        where->nameEntryData = rawPtr + rootEntry + 4;
        where->idEntryData = rawPtr + typeEntry + 4;
    }
    return out;
}

// The library of the tests: an enumeration of three constants and a dispatch
// interface implementing IDispatch with methods, a get/put pair and a property.
inline Bytes SampleLibrary(TypeLibBuilder& b)
{
    const int32_t dispatch = b.Import(kGuidIDispatch);
    // Local(1) relies on _DWidget being second in the list below. In a fresh builder the user
    // descriptor lands at 0 and the pointer to it at 8, which becomes the type of Parent.
    const int32_t self = b.Pointer(b.User(TypeLibBuilder::Local(1)));
    std::vector<BType> types = {
        {0, "Colors", {}, {{"Red", 0x40000000, TypeLibBuilder::Vt(3)}, {"Green", 0x40000001, TypeLibBuilder::Vt(3)},
                           {"Blue", 0x40000002, TypeLibBuilder::Vt(3)}}, {}},
        {4,
         "_DWidget",
         {{"Refresh", 0x10, 1, TypeLibBuilder::Vt(24), {}, "Draws the widget again"},
          {"Format", 0x11, 1, TypeLibBuilder::Vt(8), {{"text", TypeLibBuilder::Vt(8)}, {"width", TypeLibBuilder::Vt(3)}}, ""},
          {"Caption", 0x12, 2, TypeLibBuilder::Vt(8), {}, ""},
          {"Caption", 0x12, 4, TypeLibBuilder::Vt(24), {{"newValue", TypeLibBuilder::Vt(8)}}, ""},
          {"Reset", 1, 1, TypeLibBuilder::Vt(24), {}, ""},
          {"Parent", 0x13, 2, self, {}, ""}},
         {{"Enabled", 0x20, TypeLibBuilder::Vt(11)}},
         {dispatch}},
    };
    return b.Build(types);
}

} // namespace tlbtest
