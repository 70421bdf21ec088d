// Written bytes against bytes built by hand from the format, and the same bytes read back.
#include "BrowseTestSupport.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace bytes;

class FormatWrite : public BrowseTest {
protected:
    void SetUp() override
    {
        BrowseTest::SetUp();
        VxlOptions = 0x8000;   // keep texts and extended data, write every child
    }

    // Writes the node, compares with the expected records, then reads the bytes back.
    void ExpectRoundTrip(VxlNode& node, const Bytes& records, bool compareTree = true)
    {
        // The node is written before it is dumped, and writing may change it: an empty comment is
        // dropped and memory flags are reset. The comparison at the end is therefore with the node
        // as the write left it.
        Bytes written = Written(node);
        Bytes expected = Header() + records;
        EXPECT_EQ(Hex(written), Hex(expected));
        VxlNode root;
        ASSERT_NO_THROW(ReadInto(root, written));
        // An ASSERT leaves only this helper, so a caller that loops over rows goes on with the
        // next one. It has to come before the lines that follow the first child's pointer.
        ASSERT_NE(root.GetFirstChild(), nullptr);
        // The records under test form one tree, so the root gets exactly one child. A sibling
        // would mean that a child or an end marker was read at the wrong level.
        EXPECT_EQ(root.GetFirstChild()->GetNextSibling(), nullptr);
        if (compareTree) {
            EXPECT_EQ(Dump(root.GetFirstChild()), Dump(&node));
        }
    }
};

TEST_F(FormatWrite, OneClassRecordByteForByte)
{
    VxlClass c;
    c.SetString(c.m_name, "A");
    // L counts from the flags to the end of the payload: 4 bytes of flags, 2 of L itself, then 3 +
    // 2 + 4 + 2 = 11 of payload, which makes 17 or 0x11. The tag, the CRC and the end marker lie
    // outside that count.
    const unsigned char expected[] = {
        'c', 'l', 's', 0,                  // tag
        0x03, 0x00, 0x00, 0x00,            // flags: packed, children
        0x11, 0x00,                        // L = 6 + 11
        0x01, 0x00, 'A',                   // name
        0x00, 0x00,                        // second name, absent
        0x00, 0x00, 0x00, 0x00,            // line
        0x00, 0x00,                        // file, absent
        0xE2, 0x1D, 0x83, 0xFB,            // CRC-32 of the 17 bytes from the flags
        0x00, 0x00, 0x00, 0x00,            // end of the (empty) child list
    };
    // The length is passed explicitly because the bytes contain zeros. A plain C string would end
    // after "cls".
    EXPECT_EQ(Hex(Written(c)), Hex(Header() + Bytes(reinterpret_cast<const char*>(expected), sizeof expected)));
}

// A string goes out in the same bytes whether it is written into a record
// being made or into any other stream, and a failed stream takes none.
TEST_F(FormatWrite, StringsGiveTheSameBytesInARecordAndInAnyStream)
{
    // 0xFFFF is the largest length the 16-bit prefix can hold, and the next string is one
    // character longer. Both strings must outlive the rows, which keep only their c_str()
    // pointers.
    const std::string longest(0xFFFF, 'l');
    const std::string beyond(0x10000, 'b');
    struct Row {
        const char* what;
        const char* text;
        Bytes packed;
    } rows[] = {
        {"absent", nullptr, U16(0)},
        {"empty", "", U16(0)},
        {"short", "ab", U16(2) + "ab"},
        {"longest", longest.c_str(), U16(0xFFFF) + longest},
        {"beyond the limit", beyond.c_str(), U16(0xFFFF) + beyond},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        VxlText node;
        // WriteString is called here without the record around it, so the packed flag that the
        // expected bytes depend on is set by hand.
        node.m_flags |= VXL_F_PACKED;
        std::ostringstream plain;
        node.WriteString(plain, row.text);
        // Comparing inside EXPECT_TRUE keeps a failure from printing strings of 64 KB.
        EXPECT_TRUE(plain.str() == row.packed);
        std::ostringstream failed;
        // The stream has to be bad before the call. The check is that nothing reaches its buffer,
        // not that an error is reported.
        failed.setstate(std::ios::badbit);
        node.WriteString(failed, row.text);
        EXPECT_TRUE(failed.str().empty());
        // In a record: a registered text node's payload ends with the string.
        if (row.packed.size() > 0x8000)
            continue;   // such a record is refused whole
        // The cast gives the lambda the return type VxlNode*, which a bare new VxlText would not.
        RegisterNodeTag("txt", [] { return static_cast<VxlNode*>(new VxlText); });
        VxlText text;
        text.SetString(text.m_name, "t");
        // For the absent row the field is left untouched, so a null text is covered as well as an
        // empty one.
        if (row.text != nullptr)
            text.SetString(text.m_text, row.text);
        const Bytes written = Written(text);
        // The string, then the record's CRC.
        ASSERT_GT(written.size(), row.packed.size() + 4);
        // A text record has no child list, so its CRC is the last thing written. For "ab" the
        // packed string is 4 bytes, so the slice starts 8 bytes before the end and stops where the
        // CRC begins.
        EXPECT_EQ(Hex(written.substr(written.size() - 4 - row.packed.size(), row.packed.size())), Hex(row.packed));
    }
}

// Records are made and read in buffers kept from one record to the next: a
// refused record leaves nothing for the next one, and a short record after a
// long one keeps only its own bytes.
TEST_F(FormatWrite, EachRecordKeepsOnlyItsOwnBytes)
{
    VxlClass small;
    small.SetString(small.m_name, "A");
    // The reference for the whole test: the same node is written again after a refused record and
    // after a long one, and must give these bytes each time.
    const Bytes alone = Written(small);

    VxlClass tooLong;
    // The name alone has as many characters as a whole record may hold, so with its length prefix
    // and the other fields the record is certain to exceed the limit.
    tooLong.SetString(tooLong.m_name, std::string(VXL_MAX_RECORD, 'x').c_str());
    std::ostringstream refused;
    EXPECT_THROW(tooLong.WriteRecord(refused), EVexalorException);
    EXPECT_EQ(Hex(Written(small)), Hex(alone));

    VxlClass parent;
    parent.SetString(parent.m_name, "P");
    VxlNode* longChild = parent.AppendChild(new VxlClass);
    // Just under the limit: the 100 bytes left have room for the fixed fields and the comment.
    // This record fills the buffers almost completely before the short sibling uses them.
    longChild->SetString(longChild->m_name, std::string(VXL_MAX_RECORD - 100, 'y').c_str());
    longChild->SetString(longChild->m_comment, "long");
    VxlNode* shortChild = parent.AppendChild(new VxlClass);
    shortChild->SetString(shortChild->m_name, "B");
    const Bytes written = Written(parent);
    VxlNode root;
    ASSERT_NO_THROW(ReadInto(root, written));
    EXPECT_EQ(Dump(root.GetFirstChild()), Dump(&parent));
    // The last child is "B", which has no comment. If bytes or fields of the long sibling
    // lingered, its "long" would show up here.
    EXPECT_EQ(root.GetFirstChild()->GetLastChild()->GetComment(), nullptr);
    EXPECT_EQ(Hex(Written(small)), Hex(alone));
}

TEST_F(FormatWrite, CrcOfTheStandardVector)
{
    // 0xCBF43926 is the published check value of CRC-32 for these nine digits. The tests' own
    // Crc32 has to give it too, because the tests below take it as their reference.
    EXPECT_EQ(VxlCrc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(VxlCrc32("", 0), 0u);
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);   // the tests' own CRC agrees
}

// Eight bytes at a step, the rest one at a time, in one call or continued:
// every length up to a few steps past a record's usual size, every split.
TEST_F(FormatWrite, CrcAgreesWithTheBitwiseOneAtEveryLengthAndSplit)
{
    Bytes data;
    // A fixed seed gives the same bytes on every run, so a failing length can be reproduced. The
    // multiplication wraps at 32 bits, and bits 16 to 23 are used because the lowest bits of such
    // a generator repeat quickly.
    uint32_t seed = 12345;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1103515245u + 12345u;
        data += char(seed >> 16);
    }
    for (size_t length = 0; length <= data.size(); ++length) {
        const Bytes part = data.substr(0, length);
        const uint32_t expected = Crc32(part);
        ASSERT_EQ(VxlCrc32(part.data(), length), expected) << length;
        // The splits leave the first call at different points of an eight-byte step: 9 is one
        // whole step and one byte, while 7 never completes a step. Splits beyond the length are
        // skipped, and at length 0 only length / 2 remains, which continues from an empty first
        // part.
        for (size_t split : {size_t(1), size_t(6), size_t(7), size_t(9), length / 2})
            if (split <= length)
                ASSERT_EQ(VxlCrc32Update(VxlCrc32(part.data(), split), part.data() + split, length - split), expected)
                    << length << " split at " << split;
    }
}

// Sixteen bytes at a step folded by carry-less multiplies (where the
// processor has them), four blocks side by side for long data, and the tables
// alone: every length a record usually has at every alignment, continued from
// every kind of split, and a few lengths long enough for the side-by-side fold.
TEST_F(FormatWrite, CrcFoldedAndTabledAgreeWithTheBitwiseOne)
{
    Bytes data;
    uint32_t seed = 777;
    // The 16 spare bytes leave room for the offsets: the longest part, 1200 bytes from offset 15,
    // ends at 1215 of 1216.
    for (int i = 0; i < 1200 + 16; ++i) {
        seed = seed * 1103515245u + 12345u;
        data += char(seed >> 16);
    }
    std::vector<size_t> lengths;
    for (size_t length = 0; length <= 300; ++length)
        lengths.push_back(length);
    // Steps of 29 change the remainder modulo 16 each time, so the long lengths also end at
    // different points of a sixteen-byte step. The last one, 301 + 31 * 29, is exactly 1200.
    for (size_t length = 301; length <= 1200; length += 29)
        lengths.push_back(length);
    for (bool folding : {true, false}) {
        // The call returns whether folding is really in use. Asking for it may still give false on
        // a processor without the instructions, but switching it off must give false, and that is
        // all the next line demands.
        const bool folds = VxlCrc32Folding(folding);
        EXPECT_TRUE(folding || !folds);
        for (size_t offset = 0; offset < 16; ++offset) {
            for (size_t length : lengths) {
                const char* part = data.data() + offset;
                const uint32_t expected = Crc32(Bytes(part, length));
                ASSERT_EQ(VxlCrc32(part, length), expected) << folding << " " << offset << " " << length;
                // For lengths below 5, length - 5 wraps round to a huge unsigned value, which the
                // test against length then filters out. 16 ends on a whole step and 17 one byte
                // after it.
                for (size_t split : {size_t(3), size_t(16), size_t(17), size_t(40), length / 3, length - 5})
                    if (split <= length)
                        ASSERT_EQ(VxlCrc32Update(VxlCrc32(part, split), part + split, length - split), expected)
                            << folding << " " << offset << " " << length << " split at " << split;
            }
        }
    }
    // The setting outlives the call, so it is switched back on for whatever runs next.
    VxlCrc32Folding(true);
}

TEST_F(FormatWrite, EveryKindWithItsPayload)
{
    // The node is made inside the loop, under its row's trace, and belongs to the caller from then
    // on. compareTree is false where the node read back is of another kind than the one written.
    struct Row {
        const char* what;
        std::function<VxlNode*()> make;
        Bytes records;
        bool compareTree;
    };
    // Fills the fields that attributes, methods, aliases, classes and namespaces share, in the
    // order their records hold them: name, second name, line, file. Returning the base pointer
    // lets a row's lambda end with this call.
    auto position = [](VxlNode* n, const char* name, const char* second) {
        n->SetString(n->m_name, name);
        n->SetString(n->m_secondName, second);
        // Four different bytes, so a wrong byte order or a shifted field shows in the comparison.
        n->m_line = 0x01020304;
        n->SetFileName("/src/a.h");
        return n;
    };
    Bytes pos = U32(0x01020304) + S("/src/a.h");
    // Flags 0x01 mark a packed record that ends with its CRC. 0x03 adds the child list, so those
    // rows need an end marker even though they have no children. The alias never sets an access,
    // yet its record still ends with that byte, as zero.
    Row rows[] = {
        {"attribute",
         [&] {
             auto* a = new VxlAttribute;
             a->SetAttribute(2);
             return position(a, "x", "int x");
         },
         Packed("att", 0x01, S("x") + S("int x") + pos + U8(2)), true},
        {"method",
         [&] {
             auto* m = new VxlMethod;
             m->SetAttribute(1);
             return position(m, "f", "void f()");
         },
         Packed("met", 0x01, S("f") + S("void f()") + pos + U8(1)), true},
        {"alias", [&] { return position(new VxlAlias, "T", "typedef int T"); },
         Packed("equ", 0x01, S("T") + S("typedef int T") + pos + U8(0)), true},
        {"class", [&] { return position(new VxlClass, "C", "ns::C"); },
         Packed("cls", 0x03, S("C") + S("ns::C") + pos) + EndMarker(), true},
        {"namespace", [&] { return position(new VxlNameSpace, "ns", "outer::ns"); },
         Packed("nsp", 0x03, S("ns") + S("outer::ns") + pos) + EndMarker(), true},
        {"directory",
         [] {
             auto* d = new VxlDirectory;
             d->SetString(d->m_name, "/src/lib");
             d->SetPath("/src/lib");
             d->SetString(d->m_firstText, "t1");
             return d;
         },
         Packed("dir", 0x03, S("/src/lib") + S("t1")) + EndMarker(), true},
        {"module",
         [] {
             auto* m = new VxlModule;
             m->SetString(m->m_name, "/src/a.cpp");
             m->SetString(m->m_firstText, "t1");
             return m;
         },
         Packed("mod", 0x03, S("/src/a.cpp") + S("t1")) + EndMarker(), true},
        {"project",
         [] {
             auto* p = new VxlProject;
             p->SetString(p->m_name, "P");
             p->SetString(p->m_firstText, "t1");
             p->SetString(p->m_secondText, "t2");
             // A file's path goes in, but the record holds only its folder, "/home/u". The
             // directories follow as a 16-bit count and then the paths in the order they were
             // added.
             p->SetProjectFolder("/home/u/p.vxl");
             p->AddDirectory("/usr/include");
             p->AddDirectory("/src");
             return p;
         },
         Packed("prj", 0x03, S("P") + S("t1") + S("t2") + S("/home/u") + U16(2) + S("/usr/include") +
                                 S("/src")) + EndMarker(),
         true},
        {"text",
         [] {
             auto* t = new VxlText;
             t->SetString(t->m_name, "n");
             t->m_line = 9;
             t->SetFileName("/src/t.txt");
             t->SetString(t->m_text, "body");
             return t;
         },
         Packed("txt", 0x01, S("n") + U32(9) + S("/src/t.txt") + S("body")), false},
        {"version",
         [] {
             auto* v = new VxlVersion;
             v->SetString(v->m_name, "1.0");
             v->SetString(v->m_firstText, "a");
             v->SetString(v->m_secondText, "b");
             return v;
         },
         Packed("ver", 0x03, S("1.0") + S("a") + S("b")) + EndMarker(), true},
        {"unknown",
         [] {
             auto* u = new VxlUnknown;
             u->SetString(u->m_name, "what");
             return u;
         },
         Packed("???", 0x03, S("what")) + EndMarker(), true},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<VxlNode> node(row.make());
        ExpectRoundTrip(*node, row.records, row.compareTree);
    }
}

TEST_F(FormatWrite, TextRecordsAreUnknownUnlessRegistered)
{
    VxlText t;
    t.SetString(t.m_name, "n");
    t.SetString(t.m_text, "body");
    Bytes written = Written(t);
    VxlNode root;
    ReadInto(root, written);
    // The reader keeps a record whose tag it has no kind for. It becomes an unknown node, and the
    // name still comes through.
    EXPECT_STREQ(root.GetFirstChild()->GetTag(), "???");
    EXPECT_STREQ(root.GetFirstChild()->GetName(), "n");
}

TEST_F(FormatWrite, ChildrenFollowTheirParentAndEndWithAMarker)
{
    VxlNameSpace ns;
    ns.SetString(ns.m_name, "ns");
    VxlNode* c = ns.AppendChild(new VxlClass);
    c->SetString(c->m_name, "C");
    VxlNode* a = c->AppendChild(new VxlAttribute);
    a->SetString(a->m_name, "x");
    VxlNode* d = ns.AppendChild(new VxlClass);
    d->SetString(d->m_name, "D");

    Bytes noPos = S("") + U32(0) + S("");
    // Only records with the children flag open a list. The attribute therefore has no marker of
    // its own: the first marker closes C, the next closes the empty D, and the last closes ns.
    ExpectRoundTrip(ns, Packed("nsp", 0x03, S("ns") + noPos) +
                            Packed("cls", 0x03, S("C") + noPos) +
                            Packed("att", 0x01, S("x") + noPos + U8(0)) + EndMarker() +
                            Packed("cls", 0x03, S("D") + noPos) + EndMarker() + EndMarker());
}

TEST_F(FormatWrite, CommentFlagFollowsTheComment)
{
    Bytes noPos = S("") + U32(0) + S("");
    {
        VxlClass c;
        c.SetString(c.m_name, "C");
        c.SetString(c.m_comment, "// a class");
        // 0x07 is packed (1), children (2) and comment (4). The test never sets the comment bit
        // itself, and the comment is the last string of the record.
        ExpectRoundTrip(c, Packed("cls", 0x07, S("C") + noPos + S("// a class")) + EndMarker());
    }
    {
        // An empty comment is dropped; a stale bit 2 without a comment is cleared.
        VxlClass c;
        c.SetString(c.m_name, "C");
        c.SetString(c.m_comment, "");
        // The write removes the empty comment from the node as well as from the bytes, which is
        // why GetComment gives null afterwards.
        EXPECT_EQ(Hex(Written(c)), Hex(Header() + Packed("cls", 0x03, S("C") + noPos) + EndMarker()));
        EXPECT_EQ(c.GetComment(), nullptr);
        VxlClass d;
        d.SetString(d.m_name, "C");
        d.m_flags |= VXL_F_COMMENT;
        EXPECT_EQ(Hex(Written(d)), Hex(Header() + Packed("cls", 0x03, S("C") + noPos) + EndMarker()));
    }
}

TEST_F(FormatWrite, RelativePathFollowsTheFileWhenFlagged)
{
    // The file has to exist on disk, because a relative path is dropped when its file is missing.
    std::string file = ExistingFile("a.h");
    VxlClass c;
    c.SetString(c.m_name, "C");
    c.m_line = 12;
    c.SetFileName(file.c_str());
    c.SetString(c.m_relativePath, "inc/a.h");
    c.m_flags |= VXL_F_RELPATH;
    c.SetString(c.m_comment, "c");
    // 0x0F adds the relative path bit (8) to 0x07. The order is fixed: file, relative path,
    // comment.
    ExpectRoundTrip(c, Packed("cls", 0x0F, S("C") + S("") + U32(12) + S(file) + S("inc/a.h") + S("c")) +
                           EndMarker());
}

TEST_F(FormatWrite, InProjectAnswerIsOneByteAtTheEnd)
{
    VxlProject p;
    p.SetString(p.m_name, "P");
    p.AddDirectory("/src");
    VxlNode* in = p.AppendChild(new VxlClass);
    in->SetString(in->m_name, "In");
    in->SetFileName("/src/a.h");
    VxlNode* out = p.AppendChild(new VxlClass);
    out->SetString(out->m_name, "Out");
    out->SetFileName("/other/b.h");
    // Asked before the write: the records below carry bit 0x20 and the answer as a last byte,
    // while classes in the other tests, which were never asked, carry neither. A negative answer
    // is stored too, so the bit means "answered" and the byte says which way.
    ASSERT_TRUE(in->IsInProjectDirectory());
    ASSERT_FALSE(out->IsInProjectDirectory());

    ExpectRoundTrip(p, Packed("prj", 0x03, S("P") + S("") + S("") + S("") + U16(1) + S("/src")) +
                           Packed("cls", 0x23, S("In") + S("") + U32(0) + S("/src/a.h") + U8(1)) + EndMarker() +
                           Packed("cls", 0x23, S("Out") + S("") + U32(0) + S("/other/b.h") + U8(0)) +
                           EndMarker() + EndMarker());
}

TEST_F(FormatWrite, ExtendedDataOfClassesAndMethods)
{
    // The nodes read back must be able to hold extended data for the trees to match, so these
    // kinds are registered before the first read.
    RegisterPrivNodes();
    VxlOptions = 0x8000;
    Bytes noPos = S("") + U32(0) + S("");
    {
        VxlPrivClass c;
        c.SetString(c.m_name, "C");
        c.SetExportModule("Module1");
        // 0x83 is the usual 0x03 plus the extended data bit, 0x80. For a class the extended data
        // is the export module's name, after all other fields.
        ExpectRoundTrip(c, Packed("cls", 0x83, S("C") + noPos + S("Module1")) + EndMarker());
    }
    {
        VxlPrivMethod m;
        m.SetString(m.m_name, "f");
        m.SetBodyStart(10);
        m.SetBodyEnd(0x20304);
        // The doubled slash comes out as one in the record, while the backslash is kept as it is.
        m.SetBodyFile("/src\\x//a.cpp");
        m.SetBodyLine(-3);
        // The extended data follows the access byte as body start, body end, body file and body
        // line. The line of -3 is written in two's complement, 0xFFFFFFFD.
        ExpectRoundTrip(m, Packed("met", 0x81, S("f") + noPos + U8(0) + U32(10) + U32(0x20304) + S("/src\\x/a.cpp") +
                                                   U32(0xFFFFFFFD)));
    }
    {
        // A module never carries extended data.
        VxlPrivModule mod;
        mod.SetString(mod.m_name, "/src\\x//a.cpp");
        // The bit is forced on, and the write must clear it: the record has flags 0x03 and nothing
        // after the usual fields.
        mod.m_flags |= VXL_F_EXTENDED;
        ExpectRoundTrip(mod, Packed("mod", 0x03, S("/src\\x/a.cpp") + S("")) + EndMarker());
    }
    {
        // Option bit 3 drops extended data on writing.
        VxlOptions = 0x8008;
        VxlPrivClass c;
        c.SetString(c.m_name, "C");
        c.SetExportModule("Module1");
        EXPECT_EQ(Hex(Written(c)), Hex(Header() + Packed("cls", 0x03, S("C") + noPos) + EndMarker()));
    }
}

TEST_F(FormatWrite, WritingResetsMemoryFlags)
{
    VxlClass c;
    c.SetString(c.m_name, "C");
    c.m_flags |= VXL_F_MARK | 0x40000;
    // Written is called for its effect on the node, and its bytes are not needed. The mark and the
    // stray high bit must be gone afterwards, while the two record flags and the content bit
    // remain.
    Written(c);
    EXPECT_EQ(c.GetFlags(), 0x03u | VXL_F_CONTENT);
}

} // namespace
