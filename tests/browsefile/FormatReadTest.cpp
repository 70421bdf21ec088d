// Reading crafted files: error codes, plain records, unknown tags, options, limits and seams.
#include "BrowseTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using namespace bytes;

// Feeds hand-built byte strings to the reader and checks which nodes or which error code come out;
// other tests write trees and compare the bytes. A case is a 48-byte header followed by records in
// packed form (flag bit 0 set, with a length and a checksum) or plain form (strings ended by a
// NUL). ReadCode turns a thrown EVexalorException into its number, with 0 for success, so cases
// can be kept in tables. LimitedBuf, StoppingWatch and VxlFailAllocationAfter make an operation
// break off at a chosen point. Tests that depend on the option word set VxlOptions before they
// read or write.
Bytes ClassRecord(const std::string& name)
{
    return Packed("cls", 0x03, S(name) + kNoPos) + EndMarker();
}

// Accepts `left` bytes, then fails every write: a disk that fills up.
class LimitedBuf : public std::streambuf {
public:
    // No put area is set up, so output goes straight to overflow or xsputn and m_left counts each
    // accepted byte.
    explicit LimitedBuf(size_t left) : m_left(left) {}
    Bytes data;

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()) || m_left == 0)
            return traits_type::eof();
        --m_left;
        data.push_back(traits_type::to_char_type(c));
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        // Takes the part that fits and returns the short count, which makes the ostream go bad.
        // With 3 bytes left and 10 offered, 3 are stored, m_left becomes 0 and 3 is returned.
        std::streamsize k = std::min<std::streamsize>(n, std::streamsize(m_left));
        data.append(s, size_t(k));
        m_left -= size_t(k);
        return k;
    }

private:
    size_t m_left;
};


class FormatRead : public BrowseTest {
protected:
    // Reads into a throwaway root, for cases where only the code matters.
    int ReadCode(const Bytes& data)
    {
        VxlNode root;
        return ReadCode(root, data);
    }
    // Leaves root as the read left it, so a caller can inspect the nodes kept before a failure.
    // Only EVexalorException becomes a code; an exception of another type passes through.
    int ReadCode(VxlNode& root, const Bytes& data)
    {
        try {
            ReadInto(root, data);
        } catch (EVexalorException e) {
            return e;
        }
        return 0;
    }
};

TEST_F(FormatRead, HeaderMustMatchAllFortyEightBytes)
{
    EXPECT_EQ(ReadCode(Header() + ClassRecord("A")), 0);
    EXPECT_EQ(ReadCode(Header().substr(0, 47)), VXL_E_SIGNATURE);
    EXPECT_EQ(ReadCode(""), VXL_E_SIGNATURE);
    for (size_t i = 0; i < 48; ++i) {
        Bytes data = Header() + ClassRecord("A");
        // Flips one bit in one byte at a time, so a reader that compared only part of the header,
        // or ignored letter case, would be caught.
        data[i] ^= 0x20;
        EXPECT_EQ(ReadCode(data), VXL_E_SIGNATURE) << "byte " << i;
    }
    VxlNode root;
    // Only the throw is pinned down here, not the code a missing file gives.
    EXPECT_THROW(root.ReadFile(PathOf("missing.vxl").c_str()), EVexalorException);
    try {
        root.ReadFile(m_dir.c_str());   // a folder is no browse file
        FAIL();
    } catch (EVexalorException e) {
        EXPECT_EQ(e, VXL_E_SIGNATURE);
    }

    // A header alone is an empty file, not an error.
    EXPECT_EQ(ReadCode(root, Header()), 0);
    EXPECT_EQ(root.GetFirstChild(), nullptr);
}

TEST_F(FormatRead, MalformedRecordsGiveTheirCodes)
{
    // Offsets in this record: tag 0-3, flags 4-7, length 8-9, name length 10-11, the name's one
    // character 12, then 8 bytes of empty position and the checksum. So offset 12 changes the
    // payload, offset 5 the second flag byte, and the last byte belongs to the checksum.
    Bytes good = Packed("cls", 0x03, S("C") + kNoPos);
    auto withByte = [&](size_t offset, char value) {
        Bytes r = good;
        r[offset] = value;
        return r;
    };
    // Packed builds the whole record with these flags, so the row is refused for the bit itself
    // and not for a byte changed afterwards.
    Bytes bit15 = Packed("cls", 0x8003, S("C") + kNoPos);
    // The length field counts the flags, itself and the payload, so 6 is its smallest value. 0 and
    // 5 are therefore impossible, and 7 leaves one payload byte where a string needs two for its
    // own length. The 32 filler bytes keep these rows from failing merely because the file ends.
    // Cut or inconsistent records give VXL_E_RECORD; records of the right shape with one byte
    // altered give VXL_E_CHECKSUM.
    struct Row {
        const char* what;
        Bytes records;
        int code;
    } rows[] = {
        {"good", good + EndMarker(), 0},
        {"length 0", Tag("cls") + U32(0x03) + U16(0) + Bytes(32, 'x'), VXL_E_RECORD},
        {"length below the smallest record", Tag("cls") + U32(0x01) + U16(5) + Bytes(32, 'x'), VXL_E_RECORD},
        {"length 7", Tag("cls") + U32(0x01) + U16(7) + Bytes(32, 'x'), VXL_E_RECORD},
        {"flags bit 15", bit15 + EndMarker(), VXL_E_RECORD},
        {"payload ends before the fields", Packed("cls", 0x03, S("C")) + EndMarker(), VXL_E_RECORD},
        {"string longer than the payload", Packed("att", 0x01, U16(40) + "abc"), VXL_E_RECORD},
        {"comment announced, none there", Packed("cls", 0x07, S("C") + kNoPos) + EndMarker(), VXL_E_RECORD},
        {"project count beyond the payload", Packed("prj", 0x03, S("P") + S("") + S("") + S("") + U16(3) + S("/a")),
         VXL_E_RECORD},
        {"file ends inside the record", good.substr(0, good.size() - 3), VXL_E_RECORD},
        {"file ends inside the length", good.substr(0, 9), VXL_E_RECORD},
        {"file ends inside the flags", good.substr(0, 6), VXL_E_RECORD},
        {"file ends inside the tag", Bytes("cl", 2), VXL_E_RECORD},
        {"changed payload byte", withByte(12, 'D') + EndMarker(), VXL_E_CHECKSUM},
        {"changed checksum byte", withByte(good.size() - 1, char(good.back() ^ 1)) + EndMarker(), VXL_E_CHECKSUM},
        {"changed flags byte", withByte(5, 0x01) + EndMarker(), VXL_E_CHECKSUM},
        {"plain string cut by the end", Plain("cls", 0x02, Z("A") + Bytes("abc", 3)), VXL_E_RECORD},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ReadCode(Header() + row.records), row.code) << row.what;
}

// A packed record's strings are taken from the checked record where they lie:
// each still ends at its first NUL, and a file path in another form is still
// put into the library's form before it is shared.
TEST_F(FormatRead, PackedStringsKeepTheirFormsWhenTakenFromTheRecord)
{
    // The explicit sizes keep the embedded NULs: the first name has 5 bytes, and the path 13,
    // which is 8 for "/src/b.h", 1 for the NUL and 4 for the tail.
    const Bytes records = Packed("cls", 0x03, S(Bytes("Na\0me", 5)) + S("N::Name") + U32(7) + S("C:\\src\\\\a.h")) +
                          EndMarker() +
                          Packed("cls", 0x03, S("B") + S("") + U32(8) + S(Bytes("/src/b.h\0tail", 13))) + EndMarker() +
                          Packed("cls", 0x03, S("C") + S("") + U32(9) + S("//host/c.h")) + EndMarker() +
                          Packed("cls", 0x03, S("D") + S("") + U32(10) + S("/src/b.h")) + EndMarker();
    VxlNode root;
    ASSERT_EQ(ReadCode(root, Header() + records), 0);
    const VxlNode* a = root.GetFirstChild();
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->GetName(), "Na");
    EXPECT_STREQ(a->GetSecondName(), "N::Name");
    EXPECT_EQ(a->GetLine(), 7u);
    EXPECT_STREQ(a->GetFile(), "C:\\src\\\\a.h"); // backslashes are characters of names
    const VxlNode* b = a->GetNextSibling();
    ASSERT_NE(b, nullptr);
    EXPECT_STREQ(b->GetFile(), "/src/b.h");
    EXPECT_EQ(b->GetSecondName(), nullptr);   // an empty packed string is absent
    const VxlNode* c = b->GetNextSibling();
    ASSERT_NE(c, nullptr);
    // A double slash at the start of a path is kept, unlike one further in, which folds to a
    // single slash.
    EXPECT_STREQ(c->GetFile(), "//host/c.h");
    // The path cut at its NUL is the one shared with a record naming it alone.
    ASSERT_NE(c->GetNextSibling(), nullptr);
    // EXPECT_EQ on two char pointers compares addresses, so this demands one shared copy and not
    // just equal text.
    EXPECT_EQ(c->GetNextSibling()->GetFile(), b->GetFile());
}

TEST_F(FormatRead, FailedReadKeepsTheRecordsBeforeIt)
{
    VxlNode root;
    Bytes bad = Packed("cls", 0x03, S("B") + kNoPos);
    bad[12] ^= 1;
    // A is complete. B is still open when its attribute's payload ends after the name, with no
    // position data, so B is lost together with the attribute while A stays.
    EXPECT_EQ(ReadCode(root, Header() + ClassRecord("A") + Packed("cls", 0x03, S("B") + kNoPos) +
                                 Packed("att", 0x01, S("x")) + EndMarker()),
              VXL_E_RECORD);
    ASSERT_NE(root.GetFirstChild(), nullptr);
    EXPECT_STREQ(root.GetFirstChild()->GetName(), "A");
    EXPECT_EQ(root.GetFirstChild()->GetNextSibling(), nullptr);   // B and its subtree are gone
}

TEST_F(FormatRead, NestingIsBounded)
{
    // Puts out all the opening records first and their end markers afterwards, so each class holds
    // the next one as its only child.
    auto nested = [](int depth) {
        Bytes data;
        for (int i = 0; i < depth; ++i)
            data += Packed("cls", 0x03, S("C") + kNoPos);
        for (int i = 0; i < depth; ++i)
            data += EndMarker();
        return data;
    };
    VxlNode root;
    EXPECT_EQ(ReadCode(root, Header() + nested(200)), 0);
    int depth = 0;
    for (VxlNode* n = root.GetFirstChild(); n; n = n->GetFirstChild())
        ++depth;
    EXPECT_EQ(depth, 200);
    // The deepest accepted nesting is one more than VXL_MAX_DEPTH, and the next level is refused.
    // Input that goes far deeper has to give the same code instead of using up the stack, hence
    // the 5000.
    EXPECT_EQ(ReadCode(Header() + nested(VXL_MAX_DEPTH + 1)), 0);
    EXPECT_EQ(ReadCode(Header() + nested(VXL_MAX_DEPTH + 2)), VXL_E_RECORD);
    EXPECT_EQ(ReadCode(Header() + nested(5000)), VXL_E_RECORD);
}

TEST_F(FormatRead, TopLevelEndMarkerStopsReading)
{
    VxlNode root;
    // The first marker closes A and the second closes the top level. The text behind it is no
    // valid record, so a reader that went on would not return 0.
    EXPECT_EQ(ReadCode(root, Header() + ClassRecord("A") + EndMarker() + Bytes("garbage")), 0);
    EXPECT_STREQ(root.GetFirstChild()->GetName(), "A");
    EXPECT_EQ(root.GetFirstChild()->GetNextSibling(), nullptr);
}

TEST_F(FormatRead, PlainRecords)
{
    VxlOptions = 0x8000;
    std::string longName(100, 'n');
    VxlNode root;
    // The class (flags 0x02) opens a child list and the attribute (0x00) does not, so a single end
    // marker closes both. The packed class right behind them shows that the two forms may be mixed
    // in one file.
    ASSERT_EQ(ReadCode(root, Header() +
                                 Plain("cls", 0x02, Z("A") + Z("") + U32(5) + Z("/src\\a.h")) +
                                 Plain("att", 0x00, Z(longName) + Z("int x") + U32(1) + Z("") + U8(3)) +
                                 EndMarker() + ClassRecord("B")),
              0);
    VxlNode* a = root.GetFirstChild();
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->GetName(), "A");
    ASSERT_NE(a->GetSecondName(), nullptr);   // a lone NUL is an empty string
    EXPECT_STREQ(a->GetSecondName(), "");
    EXPECT_EQ(a->GetLine(), 5u);
    EXPECT_STREQ(a->GetFile(), "/src\\a.h");
    auto* x = dynamic_cast<VxlAttribute*>(a->GetFirstChild());
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetName(), longName);
    EXPECT_STREQ(x->GetFile(), "");
    EXPECT_EQ(x->GetAttribute(), 3);
    ASSERT_NE(a->GetNextSibling(), nullptr);
    EXPECT_STREQ(a->GetNextSibling()->GetName(), "B");

    // Plain records are written back packed.
    EXPECT_EQ(Hex(Written(*a)),
              Hex(Header() + Packed("cls", 0x03, S("A") + S("") + U32(5) + S("/src\\a.h")) +
                  Packed("att", 0x01, S(longName) + S("int x") + U32(1) + S("") + U8(3)) + EndMarker()));
}

// A plain record carries no length, so the reader can get past one only by knowing its fields. For
// these three it cannot tell where the next record starts, so it ends the list there: the result
// is 0, A is kept and B is not reached.
TEST_F(FormatRead, PlainRecordOfUnknownSizeEndsTheList)
{
    struct Row {
        const char* what;
        Bytes record;
    } rows[] = {
        {"unknown tag", Plain("zzz", 0x00, Z("q"))},
        {"txt", Plain("txt", 0x00, Z("q") + U32(0) + Z("") + Z("t"))},
        {"extended data", Plain("cls", 0x80, Z("A") + Z("") + U32(0) + Z("") + Z("M"))},
    };
    for (const Row& row : rows) {
        VxlNode root;
        EXPECT_EQ(ReadCode(root, Header() + ClassRecord("A") + row.record + ClassRecord("B")), 0) << row.what;
        ASSERT_NE(root.GetFirstChild(), nullptr);
        EXPECT_EQ(root.GetFirstChild()->GetNextSibling(), nullptr) << row.what;
    }
}

TEST_F(FormatRead, UnknownPackedTagKeepsNameAndChildren)
{
    VxlOptions = 0x8000;
    VxlNode root;
    // Flags 0x07 announce a comment, but only the name is taken from a record with an unknown tag.
    // The packed length lets the reader step over the other fields to the children.
    ASSERT_EQ(ReadCode(root, Header() + Packed("xyz", 0x07, S("name") + S("junk") + U32(1) + S("c")) +
                                 ClassRecord("C") + EndMarker()),
              0);
    VxlNode* u = root.GetFirstChild();
    EXPECT_STREQ(u->GetTag(), "???");
    EXPECT_EQ(u->GetKind(), VXL_K_UNKNOWN);
    EXPECT_STREQ(u->GetName(), "name");
    EXPECT_EQ(u->GetComment(), nullptr);
    ASSERT_NE(u->GetFirstChild(), nullptr);
    EXPECT_STREQ(u->GetFirstChild()->GetName(), "C");
    EXPECT_EQ(Hex(Written(*u)), Hex(Header() + Packed("???", 0x03, S("name")) + ClassRecord("C") + EndMarker()));
}

TEST_F(FormatRead, OptionWordFiltersWhatIsRead)
{
    // Has to come before the loop assigns VxlOptions, because registration changes the option word
    // too.
    RegisterPrivNodes();
    // The file must exist, or the relative path would be dropped whatever the options say.
    std::string file = ExistingFile("a.h");
    // 0x8F stands for packed, child list, comment, relative path and extended data. The payload
    // order is name, second name, line, file, relative path, comment, export module.
    Bytes data = Header() +
                 Packed("cls", 0x8F, S("C") + S("ns::C") + U32(7) + S(file) + S("rel/a.h") + S("cmt") + S("Module1")) +
                 EndMarker() + Packed("ver", 0x03, S("v") + S("t1") + S("t2")) + EndMarker();
    // Bits 0 to 3 each drop one group: comment, position, texts, extended data. A dropped field
    // still has to be read past: with 0x0001 the comment goes, yet Module1 behind it is found. Bit
    // 15 has no effect on these fields, as 0x8004 gives the same row as 0x0004.
    struct Row {
        uint32_t options;
        bool comment, position, texts, extended;
    } rows[] = {
        {0x0000, true, true, true, true},     {0x0001, false, true, true, true},
        {0x0002, true, false, true, true},    {0x0004, true, true, false, true},
        {0x0008, true, true, true, false},    {0x8004, true, true, false, true},
        {0x000F, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.options);
        VxlOptions = row.options;
        VxlNode root;
        ASSERT_EQ(ReadCode(root, data), 0);
        auto* c = dynamic_cast<VxlPrivClass*>(root.GetFirstChild());
        ASSERT_NE(c, nullptr);
        VxlNode* v = c->GetNextSibling();
        EXPECT_EQ(c->GetComment() != nullptr, row.comment);
        // Without the position the line stays 0 and the file is null, and the relative path goes
        // with the file.
        EXPECT_EQ(c->GetLine(), row.position ? 7u : 0u);
        EXPECT_EQ(c->GetFile() != nullptr, row.position);
        EXPECT_EQ(c->GetRelativePath() != nullptr, row.position);
        EXPECT_EQ(v->GetFirstText() != nullptr, row.texts);
        EXPECT_EQ(v->GetSecondText() != nullptr, row.texts);
        EXPECT_EQ(c->GetExportModule() != nullptr, row.extended);
        EXPECT_EQ((c->GetFlags() & VXL_F_EXTENDED) != 0, row.extended);
    }

    // Texts dropped on reading are written back as zero-length strings.
    VxlOptions = 0x8004;
    VxlNode root;
    ReadInto(root, data);
    // t1 and t2 are therefore lost for good when a file read with bit 2 set is written back over
    // itself.
    EXPECT_EQ(Hex(Written(*root.GetFirstChild()->GetNextSibling())),
              Hex(Header() + Packed("ver", 0x03, S("v") + S("") + S("")) + EndMarker()));
}

TEST_F(FormatRead, RelativePathNeedsAnExistingFile)
{
    VxlOptions = 0x8000;
    VxlNode root;
    // This is the opposite of the rule for a method's relative body path, which is kept only while
    // the body file is missing. The flag is cleared along with the path, so flags and fields go on
    // agreeing.
    ReadInto(root, Header() + Packed("cls", 0x0B, S("C") + S("") + U32(1) + S("/no/such/a.h") + S("rel.h")) +
                       EndMarker());
    VxlNode* c = root.GetFirstChild();
    EXPECT_EQ(c->GetRelativePath(), nullptr);
    EXPECT_EQ(c->GetFlags() & VXL_F_RELPATH, 0u);
    EXPECT_STREQ(c->GetFile(), "/no/such/a.h");
}

TEST_F(FormatRead, MarkedChildrenOnlyWhenBit15IsClear)
{
    // A and its child a1 get marked; a2 and B do not, so a filtered write has both a child and a
    // top-level node to leave out.
    VxlNode root;
    VxlNode* a = root.AppendChild(new VxlClass);
    a->SetString(a->m_name, "A");
    VxlNode* a1 = a->AppendChild(new VxlAttribute);
    a1->SetString(a1->m_name, "a1");
    VxlNode* a2 = a->AppendChild(new VxlAttribute);
    a2->SetString(a2->m_name, "a2");
    VxlNode* b = root.AppendChild(new VxlClass);
    b->SetString(b->m_name, "B");
    a->SetMark();
    a1->SetMark();

    VxlOptions = 0x0000;
    std::string path = PathOf("marked.vxl");
    root.WriteMarkedFile(path.c_str());
    EXPECT_EQ(Hex(ReadAll(path)), Hex(Header() + Packed("cls", 0x03, S("A") + kNoPos) +
                                      Packed("att", 0x01, S("a1") + kNoPos + U8(0)) + EndMarker()));
    // Writing uses up the marks. The second write thus starts with none and still puts out the
    // whole tree, because with bit 15 set the marks are not consulted.
    EXPECT_FALSE(a->IsMarked());
    EXPECT_FALSE(a1->IsMarked());

    VxlOptions = 0x8000;
    root.WriteMarkedFile(path.c_str());
    EXPECT_EQ(Hex(ReadAll(path)), Hex(Header() + Packed("cls", 0x03, S("A") + kNoPos) +
                                      Packed("att", 0x01, S("a1") + kNoPos + U8(0)) +
                                      Packed("att", 0x01, S("a2") + kNoPos + U8(0)) + EndMarker() +
                                      ClassRecord("B")));
}

TEST_F(FormatRead, ProjectWithFortyDirectoriesKeepsThirtyTwo)
{
    Bytes dirs;
    // Gives /d0 to /d39. Only the first 32 are kept, so the last index is 31 and names /d31. The
    // other eight must still be passed over, or the class After would not be found as the next
    // sibling.
    for (int i = 0; i < 40; ++i)
        dirs += S("/d" + std::to_string(i));
    VxlNode root;
    ASSERT_EQ(ReadCode(root, Header() + Packed("prj", 0x03, S("P") + S("") + S("") + S("//home//") + U16(40) + dirs) +
                                 EndMarker() + ClassRecord("After")),
              0);
    auto* p = dynamic_cast<VxlProject*>(root.GetFirstChild());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetDirectoryCount(), 32);
    EXPECT_STREQ(p->GetDirectory(31), "/d31");
    // The double slash at the start stays and the one at the end folds to a single slash.
    EXPECT_STREQ(p->GetProjectFolder(), "//home/");
    ASSERT_NE(p->GetNextSibling(), nullptr);
    EXPECT_STREQ(p->GetNextSibling()->GetName(), "After");
}

TEST_F(FormatRead, EmptyProjectDirectoriesAreNotKept)
{
    // An empty directory would be absent (packed) or "" (plain): neither names a folder,
    // and neither may reach the list that the path rules walk.
    VxlOptions = 0x8000;
    const Bytes packedClass = Packed("cls", 0x03, S("In") + S("") + U32(0) + S("/src/a.h")) + EndMarker();
    const Bytes plainClass = Plain("cls", 0x02, Z("Out") + Z("") + U32(0) + Z("/other/b.h")) + EndMarker();
    // Both records announce three directories, of which only /src has any text. An empty string is
    // a prefix of each path, so if one were kept, a prefix comparison would put /other/b.h inside
    // the project.
    struct Row {
        const char* what;
        Bytes file;
        const char* child;
        bool inside;
    } rows[] = {
        {"packed", Packed("prj", 0x03, S("P") + S("") + S("") + S("/h") + U16(3) + S("") + S("/src") + S("")) +
                       packedClass + EndMarker(),
         "/src/a.h", true},
        {"plain", Plain("prj", 0x02, Z("P") + Z("") + Z("") + Z("/h") + U16(3) + Z("") + Z("/src") + Z("")) +
                      plainClass + EndMarker(),
         "/other/b.h", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        VxlNode root;
        ASSERT_EQ(ReadCode(root, Header() + row.file), 0);
        auto* p = dynamic_cast<VxlProject*>(root.GetFirstChild());
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->GetDirectoryCount(), 1);
        EXPECT_STREQ(p->GetDirectory(0), "/src");
        ASSERT_NE(p->GetFirstChild(), nullptr);
        EXPECT_STREQ(p->GetFirstChild()->GetFile(), row.child);
        EXPECT_EQ(p->GetFirstChild()->IsInProjectDirectory(), row.inside);
        // The search, the addition and the removal all work on the same list, so an empty or null
        // entry left by the read would get in their way here.
        EXPECT_EQ(p->FindDirectory("/x"), -1);
        EXPECT_EQ(p->AddDirectory("/x"), 1);
        EXPECT_TRUE(p->RemoveDirectory("/src"));
    }
}

TEST_F(FormatRead, RecordLimitIs32766Bytes)
{
    VxlOptions = 0x8000;
    // A class record is 20 bytes plus its name, from the tag to the end of the payload.
    VxlClass fits;
    // The 20 bytes are tag 4, flags 4, length 2, name length 2 and 8 for the empty position. With
    // 32746 characters the record comes to exactly 32766.
    fits.SetString(fits.m_name, std::string(32746, 'a').c_str());
    Bytes written = Written(fits);
    // Header, record, checksum and end marker make 32822 bytes. The length field leaves out the
    // 4-byte tag, so it holds 32766 - 4 = 32762.
    ASSERT_EQ(written.size(), 48u + 32766u + 4u + 4u);
    EXPECT_EQ(written.substr(48 + 8, 2), U16(32762));
    VxlNode back;
    EXPECT_EQ(ReadCode(back, written), 0);

    VxlNode root;
    VxlNode* first = root.AppendChild(new VxlClass);
    first->SetString(first->m_name, "A");
    VxlNode* big = root.AppendChild(new VxlClass);
    // One character more makes a record of 32767 bytes, the first size to be refused.
    big->SetString(big->m_name, std::string(32747, 'a').c_str());
    std::string path = PathOf("big.vxl");
    try {
        root.WriteMarkedFile(path.c_str());
        FAIL();
    } catch (EVexalorException e) {
        EXPECT_EQ(e, VXL_E_WRITE);
    }
    // Nothing of the refused record reached the file.
    EXPECT_EQ(Hex(ReadAll(path)), Hex(Header() + ClassRecord("A")));

    VxlClass huge;
    // 70000 does not fit a 16-bit length. Cut down to 16 bits it would become 4464 and pass for a
    // valid size, so the limit has to be checked on the full number.
    huge.SetString(huge.m_name, std::string(70000, 'a').c_str());
    EXPECT_THROW(huge.WriteFile(path.c_str()), EVexalorException);
}

TEST_F(FormatRead, WriteFailuresGiveCode3)
{
    VxlNode root;
    for (int i = 0; i < 3; ++i) {
        VxlNode* c = root.AppendChild(new VxlClass);
        c->SetString(c->m_name, "C");
    }
    // Runs the operation and returns the code it threw, or 0 if it returned normally.
    auto code = [](auto&& operation) {
        try {
            operation();
        } catch (EVexalorException e) {
            return int(e);
        }
        return 0;
    };
    // /dev/full can be opened, but writes to it fail for lack of space. Output this small may sit
    // in a stream buffer until it is flushed, so a writer that looked at the stream only before
    // the flush would report success.
    EXPECT_EQ(code([&] { root.WriteMarkedFile("/dev/full"); }), VXL_E_WRITE);
    EXPECT_EQ(code([&] { root.GetFirstChild()->WriteFile("/dev/full"); }), VXL_E_WRITE);
    EXPECT_EQ(code([&] { root.WriteFile(PathOf("no/such/folder/x.vxl").c_str()); }), VXL_E_WRITE);
    EXPECT_EQ(code([&] { root.WriteFile(nullptr); }), VXL_E_WRITE);

    // A stream that fails part-way, at every point of the file.
    std::ostringstream whole;
    // A complete run supplies the reference bytes against which the broken-off runs are compared.
    root.WriteMarkedStream(whole);
    const size_t size = whole.str().size();
    // limit goes from 0 to size - 1, so each run lacks at least one byte and has to fail, wherever
    // the cut falls. The bytes that did get through must be an exact prefix of the full output.
    for (size_t limit = 0; limit < size; ++limit) {
        LimitedBuf buffer(limit);
        std::ostream out(&buffer);
        EXPECT_EQ(code([&] { root.WriteMarkedStream(out); }), VXL_E_WRITE) << limit;
        EXPECT_EQ(buffer.data, whole.str().substr(0, limit));
    }
    // Room for exactly size bytes is enough, which pins the boundary from the other side.
    LimitedBuf enough(size);
    std::ostream out(&enough);
    EXPECT_EQ(code([&] { root.WriteMarkedStream(out); }), 0);
}

TEST_F(FormatRead, OutOfMemoryIsCode0x4000)
{
    RegisterPrivNodes();
    VxlOptions = 0x8000;
    // Mixes things a read may have to allocate for: a project with a directory, a comment, an
    // export module, nested nodes and a plain record beside the packed ones.
    Bytes data = Header() + Packed("prj", 0x03, S("P") + S("") + S("") + S("/h") + U16(1) + S("/d")) +
                 Packed("cls", 0x87, S("C") + kNoPos + S("comment") + S("Module1")) +
                 Packed("att", 0x01, S("x") + kNoPos + U8(0)) + EndMarker() + EndMarker() +
                 Plain("cls", 0x02, Z("plain") + Z("") + U32(0) + Z("")) + EndMarker();
    int failures = 0;
    bool succeeded = false;
    // The first k allocations succeed and the next one fails. k rises until a read gets by with k,
    // so the failure moves through the read one allocation at a time. The 200 only bounds the
    // loop, and reaching it without a success fails the test.
    for (long k = 0; k < 200 && !succeeded; ++k) {
        VxlNode root;
        VxlFailAllocationAfter(k);
        int result = ReadCode(root, data);
        // Switched off before the checks and before root is destroyed, so only the read runs under
        // the limit.
        VxlFailAllocationAfter(-1);
        if (result == 0) {
            succeeded = true;
            EXPECT_NE(root.GetFirstChild(), nullptr);
        } else {
            EXPECT_EQ(result, VXL_E_MEMORY) << k;
            ++failures;
        }
    }
    EXPECT_TRUE(succeeded);
    // Makes sure that the limit really took effect; a read that succeeded at once would otherwise
    // pass without having tested a failure.
    EXPECT_GT(failures, 5);

    // The same tree serves the whole loop, so a write that ran out of memory must leave it fit to
    // be written again.
    VxlNode tree;
    ReadInto(tree, data);
    failures = 0;
    succeeded = false;
    for (long k = 0; k < 200 && !succeeded; ++k) {
        VxlFailAllocationAfter(k);
        try {
            tree.WriteMarkedFile(PathOf("oom.vxl").c_str());
            succeeded = true;
        } catch (EVexalorException e) {
            EXPECT_EQ(e, VXL_E_MEMORY);
            ++failures;
        }
        VxlFailAllocationAfter(-1);
    }
    EXPECT_TRUE(succeeded);
    EXPECT_GT(failures, 0);
}

TEST_F(FormatRead, OutOfMemoryOutsideFileOperationsLeavesTheFieldNull)
{
    VxlClass c;
    c.SetString(c.m_name, "old");
    // 0 makes the very next allocation fail. The test does not switch this off itself; TearDown
    // does.
    VxlFailAllocationAfter(0);
    EXPECT_THROW(c.SetString(c.m_name, "new"), std::bad_alloc);
    // A failed set does not bring the old text back: the field is null, so callers must not count
    // on finding "old" there. Outside a file operation the caller sees std::bad_alloc and not
    // VXL_E_MEMORY.
    EXPECT_EQ(c.GetName(), nullptr);
}

// A watch that lets the read go on until its `stopAt`-th question, and keeps
// the counts it was asked with.
class StoppingWatch : public VxlReadWatch {
public:
    explicit StoppingWatch(size_t stopAt) : m_stopAt(stopAt) {}
    bool Continue(size_t records) override
    {
        // Stored before the comparison, so the current question counts. With stopAt 2 the sizes
        // are 1 and then 2, giving true and then false; with stopAt 1 the first question is
        // already refused.
        asked.push_back(records);
        return asked.size() < m_stopAt;
    }
    std::vector<size_t> asked;

private:
    size_t m_stopAt;
};

TEST_F(FormatRead, AWatchSeesTheRecordsReadAndMayStopTheReadLeavingTheWholeRecordsBefore)
{
    // Three classes of 5,000 attributes: records 1-5001, 5002-10002 and 10003-15003.
    VxlNode written;
    for (const char* name : {"A", "B", "C"}) {
        VxlNode* c = written.AppendChild(new VxlClass);
        c->SetString(c->m_name, name);
        for (int i = 0; i < 5000; ++i) {
            VxlNode* a = c->AppendChild(new VxlAttribute);
            a->SetString(a->m_name, ("m" + std::to_string(i)).c_str());
        }
    }
    // None of these nodes is marked, so without this option the write would leave them out.
    VxlOptions = VXL_O_ALLCHILDREN;
    const std::string path = PathOf("large.vxl");
    written.WriteMarkedFile(path.c_str());

    const size_t never = SIZE_MAX;
    // The watch is asked at each 4096th record, and 16384 would lie beyond the last, 15003. Record
    // 4096 is inside A, so a stop there keeps nothing; 8192 is inside B and keeps A; 12288 is
    // inside C and keeps A and B.
    struct Case {
        size_t stopAt;                   // the question answered false
        std::vector<size_t> asked;       // the counts the watch is asked with
        std::vector<std::string> kept;   // the classes the root holds afterwards
    };
    const Case cases[] = {
        {never, {4096, 8192, 12288}, {"A", "B", "C"}},
        {1, {4096}, {}},
        {2, {4096, 8192}, {"A"}},
        {3, {4096, 8192, 12288}, {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAt);
        VxlNode root;
        StoppingWatch watch(c.stopAt);
        // A stop arrives as VxlReadStopped and not as an EVexalorException, so callers can tell it
        // from a damaged file.
        bool stopped = false;
        try {
            root.ReadFile(path.c_str(), &watch);
        } catch (const VxlReadStopped&) {
            stopped = true;
        }
        EXPECT_EQ(stopped, c.stopAt != never);
        EXPECT_EQ(watch.asked, c.asked);
        std::vector<std::string> kept;
        for (VxlNode* n = root.GetFirstChild(); n; n = n->GetNextSibling()) {
            kept.push_back(n->GetName());
            size_t members = 0;
            for (VxlNode* m = n->GetFirstChild(); m; m = m->GetNextSibling()) ++members;
            // A full count in each kept class shows that a class interrupted half-way is dropped
            // whole, not left with some of its members.
            EXPECT_EQ(members, 5000u) << n->GetName();
        }
        EXPECT_EQ(kept, c.kept);
    }
    // Without a watch the same file reads whole.
    VxlNode plain;
    plain.ReadFile(path.c_str());
    EXPECT_EQ(plain.GetLastChild()->GetLastChild()->GetName(), std::string("m4999"));
}

TEST_F(FormatRead, RecordsNamingOneFileShareItsPathWhichOutlivesEachNodeAndGivesWayToASetter)
{
    VxlNode written;
    struct Row {
        const char* name;
        const char* file;
    };
    // A, B and D name one file, B with a double slash. SetFileName keeps the spelling it is given
    // and the read folds it, so the three come together in one path only after the round trip.
    const Row rows[] = {{"A", "/src/one.h"}, {"B", "/src//one.h"}, {"C", "/src/two.h"}, {"D", "/src/one.h"}};
    for (const Row& r : rows) {
        VxlNode* c = written.AppendChild(new VxlClass);
        c->SetString(c->m_name, r.name);
        c->SetFileName(r.file);
    }
    VxlOptions = VXL_O_ALLCHILDREN;
    const std::string path = PathOf("files.vxl");
    written.WriteMarkedFile(path.c_str());

    auto first = std::make_unique<VxlNode>();
    first->ReadFile(path.c_str());
    std::vector<VxlNode*> n;
    for (VxlNode* c = first->GetFirstChild(); c; c = c->GetNextSibling()) n.push_back(c);
    ASSERT_EQ(n.size(), 4u);
    // One copy for "/src/one.h", however it was spelled, another for "/src/two.h".
    EXPECT_STREQ(n[1]->GetFile(), "/src/one.h");
    EXPECT_EQ(n[0]->GetFile(), n[1]->GetFile());
    EXPECT_EQ(n[0]->GetFile(), n[3]->GetFile());
    EXPECT_STREQ(n[2]->GetFile(), "/src/two.h");
    EXPECT_NE(n[0]->GetFile(), n[2]->GetFile());
    // A second read shares the same copies.
    VxlNode second;
    second.ReadFile(path.c_str());
    EXPECT_EQ(second.GetFirstChild()->GetFile(), n[0]->GetFile());
    // A setter gives the node a path of its own; the others keep theirs.
    n[0]->SetFileName("/src/moved.h");
    EXPECT_STREQ(n[0]->GetFile(), "/src/moved.h");
    EXPECT_STREQ(n[3]->GetFile(), "/src/one.h");
    // D is deleted while its parent is still alive, so it has to leave the child list, or the
    // reset below would free it again. After that reset the entries of n no longer point at live
    // nodes, and second still needs the path.
    delete n[3];
    delete n[0];
    first.reset();
    EXPECT_STREQ(second.GetFirstChild()->GetFile(), "/src/one.h");
    EXPECT_STREQ(second.GetLastChild()->GetFile(), "/src/one.h");
}

} // namespace

// A path set on a node is shared as a read one is: each node naming it holds
// the one copy, spelled as it was given, and a node's going frees nothing the
// others hold.
TEST_F(FormatRead, PathsSetOnNodesAreSharedAsGivenAndOutliveEachNode)
{
    struct Row {
        const char* file;
        const char* kept;
    };
    const Row rows[] = {{"/src/one.h", "/src/one.h"},
                        {"C:\\src\\\\one.h", "C:\\src\\\\one.h"},   // no rewrite into the library's form
                        {"", ""},
                        {nullptr, nullptr}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.file ? r.file : "null");
        // Two different node types, so the sharing is shown to go by path and not by type.
        auto a = std::make_unique<VxlClass>();
        auto b = std::make_unique<VxlAttribute>();
        a->SetFileName(r.file);
        b->SetFileName(r.file);
        if (r.kept == nullptr) {
            // Null stays null and does not turn into an empty path, whereas "" is kept as a shared
            // path like the others. The steps below need a path, so this row ends here.
            EXPECT_EQ(a->GetFile(), nullptr);
            EXPECT_EQ(b->GetFile(), nullptr);
            continue;
        }
        EXPECT_STREQ(a->GetFile(), r.kept);
        EXPECT_EQ(a->GetFile(), b->GetFile());
        // The node keeps a copy and not the caller's pointer, so the argument need not outlive the
        // call.
        EXPECT_NE(a->GetFile(), r.file);
        // Of the two nodes only b now holds the path. The next call hands b its own text, which
        // must not be released before it has been taken up again.
        a.reset();
        EXPECT_STREQ(b->GetFile(), r.kept);
        // Setting it again, or to its own text, keeps it.
        b->SetFileName(b->GetFile());
        EXPECT_STREQ(b->GetFile(), r.kept);
        b->SetFileName("/src/other.h");
        EXPECT_STREQ(b->GetFile(), "/src/other.h");
        // Set as a string, the file is shared all the same.
        VxlMethod c;
        // SetString on m_file has to join the sharing just as SetFileName does, because the file
        // is not a string the node owns alone. Setting null then gives up only this node's hold,
        // and b keeps its path.
        c.SetString(c.m_file, "/src/other.h");
        EXPECT_EQ(c.GetFile(), b->GetFile());
        c.SetString(c.m_file, nullptr);
        EXPECT_EQ(c.GetFile(), nullptr);
        EXPECT_STREQ(b->GetFile(), "/src/other.h");
    }
    // A path set is the one a record naming it reads back.
    VxlNode written;
    VxlNode* c = written.AppendChild(new VxlClass);
    c->SetString(c->m_name, "C");
    c->SetFileName("/src/one.h");
    VxlOptions = VXL_O_ALLCHILDREN;
    const std::string path = PathOf("set.vxl");
    written.WriteMarkedFile(path.c_str());
    VxlNode read;
    read.ReadFile(path.c_str());
    ASSERT_NE(read.GetFirstChild(), nullptr);
    // c is still alive here, so the read has to find its copy and join it; equal text in a second
    // copy would not pass.
    EXPECT_EQ(read.GetFirstChild()->GetFile(), c->GetFile());
}
