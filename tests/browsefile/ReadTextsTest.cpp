// The texts of a read node: each field is the node's own to set, drop or
// keep, whatever form its record had, and freeing the node frees them all.
#include "BrowseTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bytes;

// Gives the tests a single node, read from bytes, that they own and can change without the tree
// around it.
class ReadTexts : public BrowseTest {
protected:
    // The first record of the bytes read as a file, taken out of its root.
    std::unique_ptr<VxlNode> ReadOne(const Bytes& records)
    {
        // The root lives only for this call. The first record is unlinked from it and so survives;
        // further records are freed with the root. The result is null when nothing was read.
        VxlNode root;
        ReadInto(root, Header() + records);
        VxlNode* first = root.GetFirstChild();
        return std::unique_ptr<VxlNode>(first ? root.RemoveChild(first) : nullptr);
    }
};

// A pointer to member lets one loop read and set each text field in turn.
struct Field {
    const char* what;
    char* VxlNode::*field;
};
// The order counts: Texts returns the values in this order, the expected lists are written in it,
// and the tests use a field's position here as its index there. Indices 0 and 1 must stay the two
// names.
const Field kFields[] = {
    {"name", &VxlNode::m_name},           {"second name", &VxlNode::m_secondName},
    {"relative path", &VxlNode::m_relativePath}, {"comment", &VxlNode::m_comment},
    {"first text", &VxlNode::m_firstText}, {"second text", &VxlNode::m_secondText},
};

// Copies the texts, so the result stays valid after the node frees or replaces them. A null field
// becomes "<null>", which keeps it apart from an empty string.
std::vector<std::string> Texts(const VxlNode& node)
{
    std::vector<std::string> texts;
    for (const Field& f : kFields) {
        const char* text = node.*f.field;
        texts.push_back(text ? text : "<null>");
    }
    return texts;
}

TEST_F(ReadTexts, EachFieldOfAReadNodeCanBeSetAgainOrDroppedLeavingTheOthers)
{
    VxlOptions = VXL_O_ALLCHILDREN;
    // The file has to exist, since a relative path is kept only beside a file that does.
    const std::string file = ExistingFile("a.h");
    // The same content in both forms of record. Bit 0 of the flags is set in the packed ones and
    // clear in the plain ones: 0x0F against 0x0E, 0x03 against 0x02.
    struct Form {
        const char* what;
        Bytes records;
    } forms[] = {
        {"packed class", Packed("cls", 0x0F, S("C") + S("ns::C") + U32(3) + S(file) + S("rel\\a.h") + S("note")) +
                             EndMarker()},
        {"plain class", Plain("cls", 0x0E, Z("C") + Z("ns::C") + U32(3) + Z(file) + Z("rel\\a.h") + Z("note")) +
                            EndMarker()},
        {"packed version", Packed("ver", 0x03, S("v") + S("one") + S("two")) + EndMarker()},
        {"plain version", Plain("ver", 0x02, Z("v") + Z("one") + Z("two")) + EndMarker()},
    };
    for (const Form& form : forms) {
        for (const Field& f : kFields) {
            for (const char* next : {"changed", "", static_cast<const char*>(nullptr)}) {
                SCOPED_TRACE(std::string(form.what) + ", " + f.what + " set to " + (next ? next : "null"));
                // The node is read anew for each combination, 4 forms by 6 fields by 3 values, so
                // each change meets the texts just as the reader left them.
                std::unique_ptr<VxlNode> node = ReadOne(form.records);
                ASSERT_NE(node, nullptr);
                std::vector<std::string> expected = Texts(*node);
                node->SetString(node.get()->*f.field, next);
                // The distance of f from the start of kFields is its index in the expected list.
                // Only this entry may differ; the comparison of the whole list shows that the
                // neighbours are untouched.
                expected[size_t(&f - kFields)] = next ? next : "<null>";
                EXPECT_EQ(Texts(*node), expected);
                // A field set to its own text keeps it.
                node->SetString(node.get()->*f.field, node.get()->*f.field);
                EXPECT_EQ(Texts(*node), expected);
            }
        }
    }
}

// Names set together share one block, as read texts do: the node writes what
// it writes with the names set one by one, each name can still be set again
// or dropped on its own, and a node that holds a block already (a read one,
// or one whose names were set together before) takes them, its own texts
// too, as well.
TEST_F(ReadTexts, NamesSetTogetherActAsNamesSetOneByOne)
{
    VxlOptions = VXL_O_ALLCHILDREN;
    // Returns the bytes of the bare record, so two nodes can be compared by what they would store.
    auto written = [](VxlNode& node) {
        std::ostringstream out;
        node.WriteRecord(out);
        return out.str();
    };
    VxlMethod apart, together;
    apart.SetString(apart.m_name, "put");
    apart.SetString(apart.m_secondName, "int put(short a)");
    together.SetNames("put", "int put(short a)");
    EXPECT_EQ(written(together), written(apart));

    // Only the two names are set by SetNames; 0 and 1 are their places in kFields.
    for (size_t which : {0, 1}) {
        const Field& f = kFields[which];
        for (const char* next : {"changed", "", static_cast<const char*>(nullptr)}) {
            SCOPED_TRACE(std::string(f.what) + " set to " + (next ? next : "null"));
            VxlMethod node;
            node.SetNames("put", "int put(short a)");
            std::vector<std::string> expected = Texts(node);
            node.SetString(node.*f.field, next);
            expected[which] = next ? next : "<null>";
            EXPECT_EQ(Texts(node), expected);
        }
    }

    const std::string file = ExistingFile("a.h");
    std::unique_ptr<VxlNode> read =
        ReadOne(Packed("cls", 0x0F, S("C") + S("ns::C") + U32(3) + S(file) + S("rel\\a.h") + S("note")) + EndMarker());
    ASSERT_NE(read, nullptr);
    // One node got its names from SetNames, the other from a file, so both ways of already holding
    // a block are covered.
    for (VxlNode* node : {static_cast<VxlNode*>(&together), read.get()}) {
        // These are copies, because the call below replaces the texts that the node's own pointers
        // lead to.
        const std::string name = node->GetName(), second = node->GetSecondName();
        // The names are swapped using the node's own strings as the source, so SetNames must have
        // copied both before it lets go of either.
        node->SetNames(node->GetSecondName(), node->GetName());
        EXPECT_EQ(node->GetName(), second);
        EXPECT_EQ(node->GetSecondName(), name);
    }
    // The relative path and the comment were read along with the names and must outlive their
    // replacement.
    EXPECT_EQ(Texts(*read), (std::vector<std::string>{"ns::C", "C", "rel\\a.h", "note", "<null>", "<null>"}));
}

TEST_F(ReadTexts, ReadFieldsKeepTheirTextsWhateverTheFormAndTheOptions)
{
    const std::string file = ExistingFile("a.h");
    // The name of the version holds a NUL inside its three bytes, so as a C string it reads "v".
    // Its second text is empty, which the two forms treat differently.
    const Bytes packed =
        Packed("cls", 0x0F, S("C") + S("ns::C") + U32(3) + S(file) + S("rel\\\\a.h") + S("note")) + EndMarker() +
        Packed("ver", 0x03, S(Bytes("v\0w", 3)) + S("one") + S("")) + EndMarker();
    const Bytes plain = Plain("cls", 0x0E, Z("C") + Z("ns::C") + U32(3) + Z(file) + Z("rel\\\\a.h") + Z("note")) +
                        EndMarker() + Plain("ver", 0x02, Z("v") + Z("one") + Z("")) + EndMarker();
    // One row per set of options, with the texts expected of the class and of the version after a
    // packed read.
    struct Row {
        uint32_t options;
        std::vector<std::string> cls, ver;
    } rows[] = {
        {VXL_O_ALLCHILDREN,
         {"C", "ns::C", "rel\\\\a.h", "note", "<null>", "<null>"},
         {"v", "<null>", "<null>", "<null>", "one", "<null>"}},
        {VXL_O_ALLCHILDREN | VXL_O_NOCOMMENTS | VXL_O_NOTEXTS,
         {"C", "ns::C", "rel\\\\a.h", "<null>", "<null>", "<null>"},
         {"v", "<null>", "<null>", "<null>", "<null>", "<null>"}},
        {VXL_O_ALLCHILDREN | VXL_O_NOPOSITIONS,
         {"C", "ns::C", "<null>", "note", "<null>", "<null>"},
         {"v", "<null>", "<null>", "<null>", "one", "<null>"}},
    };
    for (const Row& row : rows) {
        for (const Bytes* records : {&packed, &plain}) {
            SCOPED_TRACE(std::to_string(row.options) + (records == &packed ? " packed" : " plain"));
            // The options are global and steer the reader, so they must be set before the read.
            VxlOptions = row.options;
            VxlNode root;
            ReadInto(root, Header() + *records);
            ASSERT_NE(root.GetFirstChild(), nullptr);
            // Two different children prove that both records arrived. A text dropped by an option
            // still has to be stepped over in the bytes, or the version after the class would be
            // misread.
            ASSERT_NE(root.GetLastChild(), root.GetFirstChild());
            EXPECT_EQ(Texts(*root.GetFirstChild()), row.cls);
            std::vector<std::string> ver = row.ver;
            if (records == &plain && !(row.options & VXL_O_NOTEXTS))
                ver[5] = "";   // a plain empty string is kept, a packed one is absent
            EXPECT_EQ(Texts(*root.GetLastChild()), ver);
        }
    }
}

TEST_F(ReadTexts, ReadProjectsAndDirectoriesTakeTheirFoldersAsBefore)
{
    VxlOptions = VXL_O_ALLCHILDREN;
    // The single path in the record ends up as the second name, in normalized form, just as
    // SetPath would store it.
    std::unique_ptr<VxlNode> dir = ReadOne(Packed("dir", 0x01, S("/src\\x//lib/") + S("")));
    ASSERT_NE(dir, nullptr);
    EXPECT_STREQ(dir->GetSecondName(), "/src\\x/lib");
    dir->SetString(dir->m_name, "other");
    EXPECT_STREQ(dir->GetName(), "other");

    // After the name come the two texts, the project folder, a 16-bit count and that many folders,
    // here one.
    std::unique_ptr<VxlNode> node =
        ReadOne(Packed("prj", 0x01, S("P") + S("t1") + S("t2") + S("/work/p") + U16(1) + S("/work/p/src")) +
                EndMarker());
    auto* project = dynamic_cast<VxlProject*>(node.get());
    ASSERT_NE(project, nullptr);
    EXPECT_STREQ(project->GetProjectFolder(), "/work/p");
    EXPECT_STREQ(project->GetFirstText(), "t1");
    // The folder in the record is taken whole, but the setter expects the path of a project file
    // and cuts its last part: "/elsewhere/p.vxp" gives "/elsewhere".
    project->SetProjectFolder("/elsewhere/p.vxp");
    EXPECT_STREQ(project->GetProjectFolder(), "/elsewhere");
    project->SetString(project->m_firstText, nullptr);
    EXPECT_STREQ(project->GetName(), "P");
    EXPECT_STREQ(project->GetSecondText(), "t2");
}

// A comment read empty (a plain one, or one whose first byte is a NUL) is
// dropped on writing, as a set one is.
TEST_F(ReadTexts, AnEmptyReadCommentIsDroppedOnWriting)
{
    VxlOptions = VXL_O_ALLCHILDREN;
    // Against the packed form below, flag 0x04 is gone, 0x07 becoming 0x03, and so is the comment
    // string. The plain form is written back packed too, so one expected result serves both.
    const Bytes written = Header() + Packed("cls", 0x03, S("C") + S("") + U32(3) + S("")) + EndMarker();
    const Bytes forms[] = {
        Packed("cls", 0x07, S("C") + S("") + U32(3) + S("") + S(Bytes("\0x", 2))) + EndMarker(),
        Plain("cls", 0x06, Z("C") + Z("") + U32(3) + Z("") + Z("")) + EndMarker(),
    };
    for (const Bytes& form : forms) {
        SCOPED_TRACE(Hex(form.substr(0, 8)));
        std::unique_ptr<VxlNode> node = ReadOne(form);
        ASSERT_NE(node, nullptr);
        // This check must come before the write, because writing changes the node: it sets the
        // comment to null and clears its flag.
        ASSERT_STREQ(node->GetComment(), "");
        EXPECT_EQ(Hex(Written(*node)), Hex(written));
        EXPECT_EQ(node->GetComment(), nullptr);
        EXPECT_EQ(node->GetFlags() & VXL_F_COMMENT, 0u);
    }
}

// Records naming the same file one after another, or others between them,
// each keep the relative path only beside a file that exists, and each holds
// its file in the library's form.
TEST_F(ReadTexts, EachRecordsFileAndRelativePathFollowItsOwnBytes)
{
    VxlOptions = VXL_O_ALLCHILDREN;
    const std::string there = ExistingFile("there.h");
    const std::string gone = PathOf("gone.h");
    std::string spelled = there;
    // Doubles the last slash, so "/dir/there.h" would become "/dir//there.h".
    spelled.insert(spelled.rfind('/'), "/");   // the same file, spelled with "//"
    // The order sets each kind of neighbour side by side: the same file twice, a change to the
    // missing one and back, and the other spelling after both. An answer carried over wrongly from
    // the previous record would show.
    const std::vector<std::string> files = {there, there, gone, there, spelled, gone, gone, spelled, there};
    Bytes records;
    for (const std::string& file : files)
        records += Packed("att", 0x09, S("x") + S("") + U32(1) + S(file) + S("rel.h") + U8(0));
    // The second round repeats the read after one without positions, which must leave nothing
    // behind that changes the answers.
    for (int round = 0; round < 2; ++round) {
        VxlNode root;
        ReadInto(root, Header() + records);
        size_t i = 0;
        for (VxlNode* n = root.GetFirstChild(); n != nullptr; n = n->GetNextSibling(), ++i) {
            ASSERT_LT(i, files.size());
            SCOPED_TRACE(i);
            const bool exists = files[i] != gone;
            EXPECT_STREQ(n->GetFile(), exists ? there.c_str() : gone.c_str());
            // This compares addresses, not characters: nodes with the same file share one string,
            // whichever way it was spelled. The first child stands for the existing file, and the
            // third, index 2, for the missing one.
            EXPECT_EQ(n->GetFile(), (exists ? root.GetFirstChild() : root.GetFirstChild()->GetNextSibling()->GetNextSibling())->GetFile());
            EXPECT_EQ(n->GetRelativePath() != nullptr, exists);
            EXPECT_EQ((n->GetFlags() & VXL_F_RELPATH) != 0, exists);
        }
        EXPECT_EQ(i, files.size());
        // Without positions no record keeps a file.
        VxlOptions = VXL_O_ALLCHILDREN | VXL_O_NOPOSITIONS;
        VxlNode bare;
        ReadInto(bare, Header() + records);
        for (VxlNode* n = bare.GetFirstChild(); n != nullptr; n = n->GetNextSibling()) {
            EXPECT_EQ(n->GetFile(), nullptr);
            EXPECT_EQ(n->GetRelativePath(), nullptr);
        }
        // Puts the options back, as the next round reads with positions again.
        VxlOptions = VXL_O_ALLCHILDREN;
    }
}

// Written back, a read node gives the bytes it was read from, its strings
// whatever their lengths and NULs.
TEST_F(ReadTexts, ReadNodesWriteBackTheirRecords)
{
    RegisterPrivNodes();
    VxlOptions = VXL_O_ALLCHILDREN;
    const std::string file = ExistingFile("a.h");
    // A length of 30000 does not fit in one byte, so the string also tests how longer lengths are
    // written.
    const std::string longText(30000, 'x');
    // All of these are packed, the form that writing produces. Some pairs differ by a flag that
    // adds fields at the end: 0x87 adds a string to a class, 0x21 a byte to an attribute, and 0x81
    // positions and a file to a method.
    const Bytes records[] = {
        Packed("cls", 0x07, S("C") + S("ns::C") + U32(3) + S(file) + S("note")) + EndMarker(),
        Packed("cls", 0x87, S("C") + S("") + U32(3) + S(file) + S("note") + S("Mod")) + EndMarker(),
        Packed("att", 0x01, S("x") + S("int x") + U32(9) + S(file) + U8(2)),
        Packed("att", 0x21, S("x") + S("int x") + U32(9) + S(file) + U8(1) + U8(2)),
        Packed("met", 0x81, S("f") + S("void f()") + U32(4) + S(file) + U8(1) + U32(10) + U32(20) + S(file) + U32(5)),
        Packed("met", 0x01, S(longText) + S("") + U32(4) + S(file) + U8(1)),
        Packed("equ", 0x01, S("T") + S("int") + U32(2) + S("") + U8(0)),
        Packed("nsp", 0x03, S("ns") + S("") + U32(1) + S(file)) + EndMarker(),
        Packed("ver", 0x03, S("v") + S("one") + S("two")) + EndMarker(),
        Packed("mod", 0x03, S(file) + S("t")) + EndMarker(),
        Packed("prj", 0x03, S("P") + S("t1") + S("t2") + S("/work/p") + U16(2) + S("/work/p/a") + S("/work/p/b")) +
            EndMarker(),
    };
    for (const Bytes& record : records) {
        // Only the first 24 bytes name the case, as the record with the long name would flood the
        // message.
        SCOPED_TRACE(Hex(record.substr(0, 24)));
        VxlNode root;
        ReadInto(root, Header() + record);
        ASSERT_NE(root.GetFirstChild(), nullptr);
        // The node is written by itself, not through the root, and the result starts with a file
        // header, which is why the expected bytes have one as well.
        Bytes again = Written(*root.GetFirstChild());
        EXPECT_EQ(Hex(again), Hex(Header() + record));
    }
}

} // namespace
