// A result handed over in memory builds the very nodes its file's read builds.
#include "BrowseTestSupport.h"
#include "FullDump.h"

#include "browsefile/vxlhandoff.h"

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Hands a node tree over as the front end hands its entities: each node's
// fields by the writer's rules, then its children.
bool HandOverTree(VxlNode* node, const VxlEntityReceiver& receiver, uint32_t depth = 0)
{
    // Null for kinds that have no access. That becomes -1 below, because 0 is a valid access
    // value.
    const uint8_t* const access = node->AccessField();
    VxlHandedEntity e{};
    std::memcpy(e.tag, node->GetTag(), 3);
    e.flags = node->GetFlags();
    e.depth = depth;
    e.line = node->GetLine();
    e.attribute = access != nullptr ? *access : -1;
    e.inProject = static_cast<uint8_t>(node->m_inProject);
    // The entity only borrows these texts. HandedOver frees each node before it dumps the result,
    // so the receiver has to keep copies.
    e.name = node->GetName();
    e.secondName = node->GetSecondName();
    e.file = node->GetFile();
    e.relativePath = node->GetRelativePath();
    e.comment = node->GetComment();
    e.firstText = node->GetFirstText();
    e.secondText = node->GetSecondText();
    // Works on the filled entity, so it comes after the last field is set and before the entity is
    // handed over. The flags are read again below for the children.
    VxlPrepareHanded(e, node->GetKind());
    // Zero means the receiver takes no more. It is passed up through every level, so the whole
    // walk ends at once.
    if (receiver.take(receiver.context, &e) == 0)
        return false;
    // There is no end marker in memory: a list ends when a smaller depth arrives. For the result
    // made below the depths run 0, 1, 2, 2, 1, 0, 0.
    if (e.flags & VXL_F_CHILDREN)
        for (VxlNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            if (!HandOverTree(child, receiver, depth + 1))
                return false;
    return true;
}

class HandOff : public BrowseTest {
protected:
    void SetUp() override
    {
        BrowseTest::SetUp();
        RegisterPrivNodes();   // as the analyser registers them
        VxlOptions = VXL_O_ALLCHILDREN;
    }

    // The tree as the analyser gets it from a file the writer wrote.
    std::string ThroughFile(const std::function<void(VxlNode&)>& make, uint32_t readOptions)
    {
        VxlNode written;
        make(written);
        // The writer asks the option word only for its children and extended data.
        VxlOptions = readOptions | VXL_O_ALLCHILDREN;
        const std::string path = PathOf("result.vxl");
        written.WriteMarkedFile(path.c_str());
        VxlOptions = readOptions;
        VxlNode read;
        read.ReadFile(path.c_str());
        return FullDump(&read);
    }

    // The same tree handed over in memory. Each side has its own option
    // word in the program; here they share one, which holds both sides' bits.
    std::string HandedOver(const std::function<void(VxlNode&)>& make, uint32_t readOptions)
    {
        VxlNode written;
        make(written);
        VxlOptions = readOptions | VXL_O_ALLCHILDREN;
        VxlHandedTree taken;
        const VxlEntityReceiver receiver = taken.Receiver();
        // Each top-level node is detached and then freed at the end of its round, so the list
        // shrinks until GetFirstChild gives null.
        while (VxlNode* child = written.GetFirstChild()) {
            std::unique_ptr<VxlNode> done(written.RemoveChild(child));
            done->ClearMark();
            EXPECT_TRUE(HandOverTree(done.get(), receiver));
        }
        // Checked on its own because a damaged result gives no root. The dump would then be
        // "(none)", which says nothing about the cause.
        EXPECT_FALSE(taken.Damaged());
        std::unique_ptr<VxlNode> root = taken.TakeRoot();
        return root ? FullDump(root.get()) : "(none)";
    }
};

// Returns the concrete type so the caller can set fields of that kind. The pointer is for use
// only: the node now hangs in the parent's tree.
template <class T> T* Add(VxlNode& parent, const char* name, const char* second)
{
    auto* node = new T;
    node->SetNames(name, second);
    parent.AppendChild(node);
    return node;
}

// A result with each kind the front end makes and each optional field.
void MakeResult(VxlNode& root, const std::string& existing)
{
    auto* space = Add<VxlNameSpace>(root, "outer", "outer");
    space->SetFileName(existing.c_str());
    space->m_line = 3;
    auto* cls = Add<VxlClass>(*space, "Shape", "class Shape : public Base");
    cls->SetFileName(existing.c_str());
    cls->m_line = 5;
    cls->SetString(cls->m_comment, "a shape\nof two lines");
    cls->SetString(cls->m_relativePath, "sub//shape.h");
    cls->m_flags |= VXL_F_RELPATH;
    auto* method = Add<VxlMethod>(*cls, "area", "virtual double area() const");
    method->SetFileName(existing.c_str());
    method->m_line = 7;
    method->m_attribute = 1;
    auto* field = Add<VxlAttribute>(*cls, "m_side", "int m_side");
    field->SetFileName("/no/such/file.h");   // a missing file drops its relative path
    field->SetString(field->m_relativePath, "gone.h");
    field->m_flags |= VXL_F_RELPATH;
    field->SetString(field->m_comment, "");   // an empty comment is written as none
    field->m_attribute = 3;
    auto* alias = Add<VxlAlias>(*space, "Size", "typedef unsigned Size");
    alias->SetFileName(existing.c_str());
    // The answer is set directly, flag and value together, so the directory test plays no part and
    // both routes carry the same byte.
    alias->m_flags |= VXL_F_INPROJECT;
    alias->m_inProject = 1;
    alias->m_attribute = 0;
    auto* declared = Add<VxlClass>(root, "Later", "");   // declared only: an empty second name
    // Without the children flag the record has no child list at all, unlike the anonymous
    // namespace below, whose list is there but empty.
    declared->m_flags &= ~VXL_F_CHILDREN;
    declared->SetFileName(existing.c_str());
    Add<VxlNameSpace>(root, "", "{anonymous}");   // no name, and no children
}

} // namespace

TEST_F(HandOff, BuildsTheNodesTheFilesReadBuildsUnderEachReadOption)
{
    const std::string existing = ExistingFile("shape.h");
    const auto make = [&](VxlNode& root) { MakeResult(root, existing); };
    // The combinations vary the read side only, since both helpers add the all-children bit for
    // writing. 0x800C is that bit with 8 and 4, and the last two values leave it out of the read.
    for (const uint32_t options : {uint32_t(VXL_O_ALLCHILDREN), uint32_t(0x800C), uint32_t(VXL_O_NOCOMMENTS),
                                   uint32_t(VXL_O_NOPOSITIONS | VXL_O_NOTEXTS)}) {
        const std::string file = ThroughFile(make, options);
        EXPECT_EQ(HandedOver(make, options), file) << "options " << options;
        // Two empty dumps would also be equal, so this makes sure the file really gave the classes
        // back.
        EXPECT_NE(file.find("Shape"), std::string::npos);
    }
}

TEST_F(HandOff, RefusesARecordTheWriterRefusesAndTheKindsItDoesNotCarry)
{
    // writerRefuses separates a record that no route accepts from kinds the writer can store in a
    // file but the hand-over does not carry.
    struct Case {
        const char* what;
        bool writerRefuses;
        std::function<VxlNode*()> make;
    };
    const std::vector<Case> cases = {
        {"a text past a record's size", true,
         [] {
             auto* n = new VxlMethod;
             const std::string text(VXL_MAX_RECORD, 'x');
             n->SetNames("f", text.c_str());
             return static_cast<VxlNode*>(n);
         }},
        {"a record with more than the base fields and an access", false,
         [] {
             auto* n = new VxlText;
             n->SetNames("t", nullptr);
             return static_cast<VxlNode*>(n);
         }},
        {"a method with its body", false,
         [] {
             auto* n = new VxlPrivMethod;
             n->SetNames("f", "void f()");
             // Setting a body end gives the method extended data, which a handed entity cannot
             // carry. A method without it passes, as in the test above.
             n->SetBodyEnd(9);
             return static_cast<VxlNode*>(n);
         }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<VxlNode> node(c.make());
        VxlHandedTree taken;
        const VxlEntityReceiver receiver = taken.Receiver();
        // Refusal has to come as an exception with the write error. Returning normally, even with
        // a false result, reaches ADD_FAILURE.
        try {
            HandOverTree(node.get(), receiver);
            ADD_FAILURE() << c.what << ": handed over";
        } catch (EVexalorException e) {
            EXPECT_EQ(e, VXL_E_WRITE) << c.what;
        }
        if (c.writerRefuses) {
            std::ostringstream out;
            EXPECT_THROW(node->WriteRecord(out), EVexalorException) << c.what;
        }
        // The refused entity must not have been counted, so it was stopped before it became part
        // of the result.
        EXPECT_EQ(taken.Entities(), 0u) << c.what;
    }
}

TEST_F(HandOff, AnEntityAReadWouldRefuseLeavesTheResultDamagedAndEndsTheHandOff)
{
    // The name is a literal, so the pointers stay valid while the entities are copied into the
    // case vectors.
    const auto entity = [](const char* tag, uint32_t depth, uint32_t flags, int32_t access) {
        VxlHandedEntity e{};
        std::memcpy(e.tag, tag, 3);
        e.depth = depth;
        e.flags = flags;
        e.attribute = access;
        e.name = "n";
        return e;
    };
    struct Case {
        const char* what;
        std::vector<VxlHandedEntity> entities;
    };
    const uint32_t packed = VXL_F_PACKED, parent = VXL_F_PACKED | VXL_F_CHILDREN;
    // Each case breaks one rule: a deeper entity needs an open parent with the children flag, the
    // tag must be known, a member needs an access, the packed flag is required, and extended data
    // is not taken.
    const std::vector<Case> cases = {
        {"a child of an entity without children", {entity("cls", 0, packed, -1), entity("met", 1, packed, 1)}},
        {"an entity below no open entity", {entity("nsp", 2, packed, -1)}},
        {"an unknown tag", {entity("zzz", 0, packed, -1)}},
        {"a member without its access", {entity("cls", 0, parent, -1), entity("att", 1, packed, -1)}},
        {"a plain record", {entity("nsp", 0, 0, -1)}},
        {"extended data", {entity("met", 0, packed | VXL_F_EXTENDED, 0)}},
    };
    for (const Case& c : cases) {
        VxlHandedTree taken;
        // Only the last entity of a case is the bad one, so only its result is kept. The class in
        // front of it just sets the scene.
        int last = 1;
        for (const VxlHandedEntity& e : c.entities)
            last = taken.Take(e);
        EXPECT_EQ(last, 0) << c.what;
        EXPECT_TRUE(taken.Damaged()) << c.what;
        EXPECT_EQ(taken.TakeRoot(), nullptr) << c.what;
        // A good entity, of the form a fresh tree accepts in the next test. It is refused here
        // only because the damage is permanent.
        VxlHandedEntity fine = entity("nsp", 0, packed, -1);
        EXPECT_EQ(taken.Take(fine), 0) << c.what << ": nothing more is taken";
    }
}

TEST_F(HandOff, MemoryRunningOutLeavesTheResultDamaged)
{
    VxlHandedTree taken;
    VxlHandedEntity e{};
    std::memcpy(e.tag, "nsp", 3);
    e.flags = VXL_F_PACKED;
    e.attribute = -1;
    e.name = "n";
    // The first take shows that the entity itself is acceptable, so the second can fail only for
    // lack of memory. What was already taken is withheld as well.
    EXPECT_EQ(taken.Take(e), 1);
    VxlFailAllocationAfter(0);
    EXPECT_EQ(taken.Take(e), 0);
    // Switched off straight after the call under test, so that later allocations, including those
    // of the checks, succeed again.
    VxlFailAllocationAfter(-1);
    EXPECT_TRUE(taken.Damaged());
    EXPECT_EQ(taken.TakeRoot(), nullptr);
}

TEST_F(HandOff, TheWatchIsAskedAsAReadAsksItAndMayStopIt)
{
    struct Watch : VxlReadWatch {
        std::vector<size_t> asked;
        bool Continue(size_t records) override
        {
            asked.push_back(records);
            // The question is recorded first, so the first call sees one entry and goes on, and
            // the second sees two and stops.
            return asked.size() < 2;
        }
    } watch;
    VxlHandedTree taken(&watch);
    VxlHandedEntity e{};
    std::memcpy(e.tag, "nsp", 3);
    e.flags = VXL_F_PACKED;
    e.attribute = -1;
    e.name = "n";
    size_t taken_count = 0;
    while (taken.Take(e) == 1)
        ++taken_count;
    EXPECT_EQ(watch.asked, (std::vector<size_t>{VXL_READ_CHECK, 2 * VXL_READ_CHECK}));
    // The entity that triggers the second question is itself refused, hence one less than twice
    // the interval.
    EXPECT_EQ(taken_count, 2 * VXL_READ_CHECK - 1);
    // A stop is not damage: the two states are reported separately, though neither gives out a
    // root.
    EXPECT_TRUE(taken.Stopped());
    EXPECT_FALSE(taken.Damaged());
    EXPECT_EQ(taken.TakeRoot(), nullptr);
}
