/*
 * Checks typelib::Load on libraries that TypeLibBuilder assembles in memory. Good files go through
 * LoadOrFail, and the resulting model is compared either as the text Describe makes of it or field
 * by field. Bad files start from a valid build, which is then cut short, has one field overwritten
 * at an offset taken from the builder's Layout, or is wired into a loop; Load must return false
 * for them. The layout describes the last build, so the tests build first and read the offsets
 * afterwards.
 */
#include "outside/typelib/format/TypeLibFormat.h"
#include "TypeLibBuilder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tlbtest;

namespace {

// Uses EXPECT rather than ASSERT because ASSERT needs a function returning void. A failed load is
// therefore reported with the reader's reason, and the caller goes on with whatever the library
// holds.
typelib::Library LoadOrFail(const Bytes& bytes)
{
    typelib::Library lib;
    std::string why;
    EXPECT_TRUE(typelib::Load(bytes.data(), bytes.size(), lib, &why)) << why;
    return lib;
}

// Turns the model into text so that one string comparison covers names, order, ids and types
// together. Member ids are printed in hexadecimal, so "10" in the expected text is 16.
std::string Describe(const typelib::Library& lib)
{
    std::string out;
    for (const typelib::Type& t : lib.types)
    {
        out += std::to_string(t.kind) + " " + t.name + " <";
        // The entries are indexes into lib.types and are used here without a range check, so this
        // relies on Load having returned only valid ones.
        for (int base : t.implemented)
            out += lib.types[std::size_t(base)].name + ",";
        out += ">\n";
        for (const typelib::Function& f : t.functions)
        {
            // An id has 32 bits, at most eight hexadecimal digits and a terminator, so 16 bytes
            // are enough.
            char id[16];
            std::snprintf(id, sizeof id, "%X", unsigned(f.memberId));
            out += "  " + std::string(id) + " " + std::to_string(f.invokeKind) + " " + f.returnType + " " + f.name + "(";
            for (const typelib::Parameter& p : f.params)
                out += p.type + " " + p.name + ";";
            out += ")" + (f.doc.empty() ? std::string() : " // " + f.doc) + "\n";
        }
        for (const typelib::Variable& v : t.variables)
        {
            char id[16];
            std::snprintf(id, sizeof id, "%X", unsigned(v.memberId));
            out += "  var " + std::string(id) + " " + v.type + " " + v.name + "\n";
        }
    }
    return out;
}

// The library's own two types come first, followed by the interfaces reached from them: _DWidget
// brings in IDispatch, which brings in IUnknown. The number after a function's id is its invoke
// kind: 1 a method, 2 a property read, 4 a property write. That is why Caption appears twice under
// id 12. Members keep the file's order rather than id order, as Reset with id 1 after Caption
// shows.
const char* const kSampleModel = "0 Colors <>\n"
                                 "  var 40000000 long Red\n"
                                 "  var 40000001 long Green\n"
                                 "  var 40000002 long Blue\n"
                                 "4 _DWidget <IDispatch,>\n"
                                 "  10 1 void Refresh() // Draws the widget again\n"
                                 "  11 1 BSTR Format(BSTR text;long width;)\n"
                                 "  12 2 BSTR Caption()\n"
                                 "  12 4 void Caption(BSTR newValue;)\n"
                                 "  1 1 void Reset()\n"
                                 "  13 2 _DWidget* Parent()\n"
                                 "  var 20 BOOL Enabled\n"
                                 "3 IDispatch <IUnknown,>\n"
                                 "  60010000 1 void GetTypeInfoCount(UINT* pctinfo;)\n"
                                 "  60010001 1 void GetTypeInfo(UINT itinfo;unsigned long lcid;void** pptinfo;)\n"
                                 "  60010002 1 void GetIDsOfNames(GUID* riid;char** rgszNames;UINT cNames;unsigned "
                                 "long lcid;long* rgdispid;)\n"
                                 "  60010003 1 void Invoke(long dispidMember;GUID* riid;unsigned long lcid;unsigned "
                                 "short wFlags;DISPPARAMS* pdispparams;VARIANT* pvarResult;EXCEPINFO* pexcepinfo;UINT* "
                                 "puArgErr;)\n"
                                 "3 IUnknown <>\n"
                                 "  60000000 1 void QueryInterface(GUID* riid;void** ppvObj;)\n"
                                 "  60000001 1 unsigned long AddRef()\n"
                                 "  60000002 1 unsigned long Release()\n";

TEST(TypeLibFormat, ReadsTheSampleAloneAndInsideEitherPe)
{
    TypeLibBuilder b;
    const Bytes library = SampleLibrary(b);
    for (const Bytes& file : {library, WrapInPe(library, false), WrapInPe(library, true)})
    {
        typelib::Library lib = LoadOrFail(file);
        // Counts Colors and _DWidget only; the two interfaces that follow them in lib.types are
        // not local.
        EXPECT_EQ(lib.localCount, 2);
        EXPECT_EQ(Describe(lib), kSampleModel);
    }
}

TEST(TypeLibFormat, TypeTextsOfDescriptors)
{
    TypeLibBuilder b;
    // The order of these imports decides the order of the types after Holder, so the unknown
    // identifier becomes types[1] and IUnknown types[2].
    const int32_t other = b.Import(kGuidOther);
    const int32_t unknown = b.Import(kGuidIUnknown);
    struct Row
    {
        int32_t type;
        const char* text;
    };
    const int32_t pp = b.Pointer(b.Pointer(TypeLibBuilder::Vt(2)));
    // A pointer adds one star per level, so two levels over type 2 give "short**". A reference to
    // an import takes the name of a known interface, or the identifier in braces when there is
    // none. Codes 9 and 13 already stand for interface pointers and carry their star without a
    // pointer descriptor.
    const Row rows[] = {
        {TypeLibBuilder::Vt(2), "short"},      {TypeLibBuilder::Vt(4), "float"},
        {TypeLibBuilder::Vt(5), "double"},     {TypeLibBuilder::Vt(6), "CY"},
        {TypeLibBuilder::Vt(7), "DATE"},       {TypeLibBuilder::Vt(9), "IDispatch*"},
        {TypeLibBuilder::Vt(10), "SCODE"},     {TypeLibBuilder::Vt(12), "VARIANT"},
        {TypeLibBuilder::Vt(13), "IUnknown*"}, {TypeLibBuilder::Vt(17), "BYTE"},
        {TypeLibBuilder::Vt(22), "INT"},       {TypeLibBuilder::Vt(23), "UINT"},
        {pp, "short**"},                       {b.User(other), "{12345678-ABCD-EF01-0102-030405060708}"},
        {b.Pointer(b.User(unknown)), "IUnknown*"}, {b.User(TypeLibBuilder::Local(0)), "Holder"},
    };
    BType holder{4, "Holder", {}, {}, {}};
    // Each row becomes one variable of Holder, in row order, so variables[i] belongs to rows[i].
    // They share a name and an id, which the reader accepts.
    for (const Row& r : rows)
        holder.vars.push_back({"v", 1, r.type});
    typelib::Library lib = LoadOrFail(b.Build({holder}));
    // Three types are Holder and the two imports. Type code 9 gives the text "IDispatch*" but adds
    // no type of its own.
    ASSERT_EQ(lib.types.size(), 3u);
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(lib.types[0].variables[i].type, rows[i].text) << i;
    EXPECT_TRUE(lib.types[1].functions.empty()) << "another library's type has no members";
}

TEST(TypeLibFormat, OtherLayoutsDoNotLoad)
{
    const std::string texts[] = {"", "MSF", "MZ", "SLTG and more bytes", std::string(300, '\0')};
    for (const std::string& t : texts)
    {
        typelib::Library lib;
        // A value left over from earlier use, so that the check below proves that a failed Load
        // resets the count and does not merely leave it alone.
        lib.localCount = 7;
        EXPECT_FALSE(typelib::Load(reinterpret_cast<const uint8_t*>(t.data()), t.size(), lib)) << t;
        EXPECT_TRUE(lib.types.empty());
        EXPECT_EQ(lib.localCount, 0);
    }
}

// Every cut of the file, each damaged field: nothing loads.
TEST(TypeLibFormat, FileCutInAnyTableDoesNotLoad)
{
    TypeLibBuilder b;
    const Bytes library = SampleLibrary(b);
    const Layout layout = b.layout;
    // These fall in the header, inside the segment directory and one byte before the end; the loop
    // below adds the middle of each listed table.
    std::vector<std::size_t> cuts = {0x10, 0x54, layout.segmentDirectory + 8, library.size() - 1};
    for (int s : {Layout::TypeInfo, Layout::ImpInfo, Layout::Guid, Layout::Name, Layout::String, Layout::TypeDesc})
        cuts.push_back(layout.segOffset[s] + layout.segLength[s] / 2);
    // The block opens with a four-byte length, so eight bytes in is past that length and inside
    // the first record.
    cuts.push_back(layout.memberBlock[1] + 8);
    for (std::size_t cut : cuts)
    {
        typelib::Library lib;
        EXPECT_FALSE(typelib::Load(library.data(), cut, lib)) << cut;
        EXPECT_TRUE(lib.types.empty());
    }
    const Bytes pe = WrapInPe(library, true);
    // The PE header's offset is stored in the four bytes at 0x3C, so a cut at 0x3E leaves only
    // half of it.
    for (std::size_t cut : {std::size_t(0x3E), std::size_t(0x60), std::size_t(0x190), std::size_t(0x420), pe.size() - 4})
    {
        typelib::Library lib;
        EXPECT_FALSE(typelib::Load(pe.data(), cut, lib)) << cut;
    }
}

TEST(TypeLibFormat, DamagedFieldsDoNotLoad)
{
    TypeLibBuilder b;
    const Bytes library = SampleLibrary(b);
    const Layout l = b.layout;
    const std::size_t widget = l.TypeInfoAt(1);
    const std::size_t firstFunc = l.records[1][0];
    struct Row
    {
        const char* what;
        std::function<void(Bytes&)> damage;
    };
    // Several rows use the first value that is out of range, such as an offset equal to the
    // table's length or a type count of 3 where the library has 2, so a check that is off by one
    // shows up. The word at widget + 0x18 holds two counts, functions in the low half and
    // variables in the high half: 0x7FFF0006 keeps the six functions and claims 32767 variables.
    // References to own types step by 0x64, the size of a type record, so 0x30 falls inside the
    // first one.
    const Row rows[] = {
        {"type count past the end", [](Bytes& f) { Set32(f, 0x20, 0x7FFFFFF); }},
        {"type count past the type table", [](Bytes& f) { Set32(f, 0x20, 3); }},
        {"negative type count", [](Bytes& f) { Set32(f, 0x20, -1); }},
        {"segment past the end", [&](Bytes& f) { Set32(f, l.segmentDirectory + 16 * Layout::Name, int32_t(f.size())); }},
        {"segment length past the end", [&](Bytes& f) { Set32(f, l.segmentDirectory + 16 * Layout::Name + 4, 0x7FFFFFF0); }},
        {"name offset out of its table", [&](Bytes& f) { Set32(f, widget + 0x34, int32_t(l.segLength[Layout::Name])); }},
        {"negative name offset", [&](Bytes& f) { Set32(f, widget + 0x34, -8); }},
        {"name past its table",
         [&](Bytes& f) { f[l.segOffset[Layout::Name] + l.segLength[Layout::Name] - 8 - 4] = 0xFF; }},
        {"string past its table", [&](Bytes& f) { Set16(f, l.segOffset[Layout::String], 0xFFFF); }},
        {"function count past the end", [&](Bytes& f) { Set32(f, widget + 0x18, 0x0001FFFF); }},
        {"variable count past the end", [&](Bytes& f) { Set32(f, widget + 0x18, 0x7FFF0006); }},
        {"member table length past the end", [&](Bytes& f) { Set32(f, l.memberBlock[1], 0x7FFFFFF); }},
        {"member offset past the end", [&](Bytes& f) { Set32(f, widget + 0x04, int32_t(f.size() - 2)); }},
        {"record length past its table", [&](Bytes& f) { Set16(f, firstFunc, 0x7FF0); }},
        {"record shorter than its fields", [&](Bytes& f) { Set16(f, firstFunc, 8); }},
        {"parameter count past its record", [&](Bytes& f) { Set16(f, l.records[1][1] + 20, 500); }},
        {"negative parameter count", [&](Bytes& f) { Set16(f, l.records[1][1] + 20, -3); }},
        {"descriptor out of its table", [&](Bytes& f) { Set32(f, firstFunc + 4, int32_t(l.segLength[Layout::TypeDesc])); }},
        {"descriptor not on an entry", [&](Bytes& f) { Set32(f, firstFunc + 4, 4); }},
        {"reference to no type", [&](Bytes& f) { Set32(f, widget + 0x54, 0x64 * 5); }},
        {"reference inside a type record", [&](Bytes& f) { Set32(f, widget + 0x54, 0x30); }},
        {"import out of its table", [&](Bytes& f) { Set32(f, widget + 0x54, 0x41); }},
        {"import's identifier out of its table",
         [&](Bytes& f) { Set32(f, l.segOffset[Layout::ImpInfo] + 8, int32_t(l.segLength[Layout::Guid])); }},
        {"import not known by identifier", [&](Bytes& f) { Set32(f, l.segOffset[Layout::ImpInfo], 0); }},
        {"self-implementing interface", [&](Bytes& f) { Set32(f, widget + 0x54, TypeLibBuilder::Local(1)); }},
        {"members sharing one record",
         [&](Bytes& f) {
             // After the length and the records come three arrays with one four-byte entry per
             // member, and the record offsets are the third. _DWidget has six functions and one
             // variable, so 2 * 7 * 4 = 56 bytes skip the first two arrays. Zeroing the third
             // sends all seven members to the record at offset 0.
             const std::size_t offsets = l.memberBlock[1] + 4 + std::size_t(Get32(f, l.memberBlock[1])) + 2 * 7 * 4;
             for (std::size_t i = 0; i < 7; ++i)
                 Set32(f, offsets + 4 * i, 0);
         }},
    };
    for (const Row& r : rows)
    {
        // Each row damages a fresh copy, so a load that fails is down to that row's change alone.
        Bytes file = library;
        r.damage(file);
        typelib::Library lib;
        EXPECT_FALSE(typelib::Load(file.data(), file.size(), lib)) << r.what;
        EXPECT_TRUE(lib.types.empty()) << r.what;
    }
}

TEST(TypeLibFormat, LoopsDoNotLoad)
{
    struct Row
    {
        const char* what;
        std::function<Bytes()> make;
    };
    const Row rows[] = {
        {"a descriptor pointing at itself",
         [] {
             TypeLibBuilder b;
             // NextDescriptor is evaluated before Pointer adds its entry, so the new entry refers
             // to its own offset.
             int32_t self = b.Pointer(b.NextDescriptor());
             return b.Build({{4, "Loop", {}, {{"v", 1, self}}, {}}});
         }},
        {"two descriptors pointing at each other",
         [] {
             TypeLibBuilder b;
             // Entries are eight bytes long, so this one points at the entry the next call adds,
             // which points back here.
             int32_t first = b.Pointer(b.NextDescriptor() + 8);
             b.Pointer(first);
             return b.Build({{4, "Loop", {}, {{"v", 1, first}}, {}}});
         }},
        {"two interfaces implementing each other",
         [] {
             TypeLibBuilder b;
             return b.Build({{3, "A", {}, {}, {TypeLibBuilder::Local(1)}}, {3, "B", {}, {}, {TypeLibBuilder::Local(0)}}});
         }},
        {"a class whose implemented list loops",
         [] {
             TypeLibBuilder b;
             Bytes f = b.Build({{3, "A", {}, {}, {}}, {5, "C", {}, {}, {TypeLibBuilder::Local(0), TypeLibBuilder::Local(0)}}});
             // Entries of the reference table are 16 bytes long with the link to the next one at
             // +12, so this links the second entry back to the first. The count raised to 3 on the
             // next line asks for one entry more than the list has, which makes a reader follow
             // that link.
             Set32(f, b.layout.segOffset[Layout::RefTab] + 16 + 12, 0);
             Set16(f, b.layout.TypeInfoAt(1) + 0x4C, 3);
             return f;
         }},
        {"a resource directory pointing back at the root",
         [] {
             TypeLibBuilder b;
             PeLayout where;
             Bytes pe = WrapInPe(SampleLibrary(b), false, &where);
             // In a resource directory entry the high bit marks a subdirectory and the other bits
             // are its offset from the root, so 0x80000000 leads back to the root directory.
             Set32(pe, where.idEntryData, int32_t(0x80000000u));
             return pe;
         }},
        {"a resource directory pointing at itself",
         [] {
             TypeLibBuilder b;
             PeLayout where;
             Bytes pe = WrapInPe(SampleLibrary(b), true, &where);
             Set32(pe, where.nameEntryData, int32_t(0x80000000u));
             return pe;
         }},
    };
    for (const Row& r : rows)
    {
        Bytes file = r.make();
        typelib::Library lib;
        EXPECT_FALSE(typelib::Load(file.data(), file.size(), lib)) << r.what;
    }
}

// Guards the other side of the loop checks: long or shared chains are valid and must not be
// mistaken for loops.
TEST(TypeLibFormat, ChainsWithinTheBoundLoad)
{
    TypeLibBuilder b;
    std::vector<BType> types;
    for (int i = 0; i < 40; ++i)
        types.push_back({3, "I" + std::to_string(i), {}, {}, {}});
    // Links I0 to I1 and so on up to I39, which implements nothing and ends the chain.
    for (int i = 0; i + 1 < 40; ++i)
        types[std::size_t(i)].impl = {TypeLibBuilder::Local(i + 1)};
    // I5 is reached twice, directly and through I0, so meeting a type again is not by itself a
    // loop.
    types.push_back({5, "C", {}, {}, {TypeLibBuilder::Local(0), TypeLibBuilder::Local(5)}});
    typelib::Library lib = LoadOrFail(b.Build(types));
    ASSERT_EQ(lib.localCount, 41);
    EXPECT_EQ(lib.types[40].implemented, (std::vector<int>{0, 5}));
    EXPECT_EQ(lib.types[38].implemented, (std::vector<int>{39}));
}

} // namespace
