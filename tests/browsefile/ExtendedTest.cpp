// Extended node data, images, sibling order, namespace merging and the tree walkers.
#include "BrowseTestSupport.h"

#include "framework/core/Assert.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace bytes;

// Checks what goes beyond plain records: the node types that RegisterPrivNodes installs, with
// their export module and method body data, and then node images, sibling order and visitors
// driven by a tree walker. SetUp registers those types after the base fixture has reset the
// registry, so the files read here create the extended classes. Crafted bytes go through ReadInto
// and the resulting nodes are inspected, while the walker tests build their trees by hand with
// Add. Registration also changes the option word, so a test that needs another value sets
// VxlOptions in its own body.
class Extended : public BrowseTest {
protected:
    void SetUp() override
    {
        BrowseTest::SetUp();
        RegisterPrivNodes();
    }
};

TEST_F(Extended, RegistrationClearsBit3AndReplacesTheClasses)
{
    // 0x8004 is bits 15 and 2. Bit 3 (0x0008) makes a read drop extended data, so it has to be
    // clear or the replacement classes would come back from a file without theirs.
    EXPECT_EQ(VxlOptions, 0x8004u);
    std::unique_ptr<VxlNode> c(CreateNodeForTag("cls"));
    std::unique_ptr<VxlNode> m(CreateNodeForTag("met"));
    std::unique_ptr<VxlNode> mod(CreateNodeForTag("mod"));
    EXPECT_NE(dynamic_cast<VxlPrivClass*>(c.get()), nullptr);
    EXPECT_NE(dynamic_cast<VxlPrivMethod*>(m.get()), nullptr);
    EXPECT_NE(dynamic_cast<VxlPrivModule*>(mod.get()), nullptr);
}

TEST_F(Extended, ExportModuleIsReadInBothPrograms)
{
    Bytes data = Header() + Packed("cls", 0x83, S("C") + kNoPos + S("Module1")) + EndMarker();
    // The two words differ only in bit 15, which does not touch extended data; bit 3 is clear in
    // both, so the export module survives.
    for (uint32_t options : {0x8004u, 0x0004u}) {
        VxlOptions = options;
        VxlNode root;
        ReadInto(root, data);
        auto* c = dynamic_cast<VxlPrivClass*>(root.GetFirstChild());
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->GetExportModule(), "Module1");
    }
    VxlPrivClass fresh;
    EXPECT_EQ(fresh.GetExportModule(), nullptr);
    fresh.SetExportModule("M");
    // The setter raises the flag itself, so callers need not keep the string and the flag in step.
    EXPECT_NE(fresh.GetFlags() & VXL_F_EXTENDED, 0u);
}

TEST_F(Extended, AnnouncedExtendedDataMustBeThere)
{
    VxlOptions = 0x8000;
    // Flag 0x80 announces extended data, and 0x10 on a method adds the relative body path. Each
    // payload stops short of a string its flags promise, so the fault lies in the record's fields
    // and the code is VXL_E_RECORD.
    struct Row {
        const char* what;
        Bytes record;
    } rows[] = {
        {"class without its export module", Packed("cls", 0x83, S("C") + kNoPos) + EndMarker()},
        {"method cut inside the body data", Packed("met", 0x81, S("f") + kNoPos + U8(0) + U32(1) + U32(2))},
        {"method without its relative body path", Packed("met", 0x91, S("f") + kNoPos + U8(0) + U32(1) + U32(2) +
                                                                           S("/a.cpp"))},
    };
    for (const Row& row : rows) {
        VxlNode root;
        try {
            ReadInto(root, Header() + row.record);
            // Reached only if the read did not throw. It is non-fatal, so the remaining rows still
            // run.
            ADD_FAILURE() << row.what;
        } catch (EVexalorException e) {
            EXPECT_EQ(e, VXL_E_RECORD) << row.what;
        }
        EXPECT_EQ(root.GetFirstChild(), nullptr) << row.what;
    }
}

TEST_F(Extended, RelativeBodyPathIsKeptOnlyForAMissingBodyFile)
{
    VxlOptions = 0x8000;
    // The body data follow the attribute byte in this order: start, end, body file, relative body
    // path (only with flag 0x10), line. Since the line comes last, reading it as 5 shows that the
    // relative path was consumed even where it is then thrown away.
    auto record = [&](const std::string& bodyFile) {
        return Header() + Packed("met", 0x91, S("f") + kNoPos + U8(0) + U32(1) + U32(2) + S(bodyFile) +
                                                S("rel/a.cpp") + U32(5));
    };
    {
        VxlNode root;
        ReadInto(root, record(ExistingFile("a.cpp")));
        auto* m = dynamic_cast<VxlPrivMethod*>(root.GetFirstChild());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetRelativeBodyPath(), nullptr);
        EXPECT_EQ(m->GetFlags() & VXL_F_RELBODYPATH, 0u);
        EXPECT_EQ(m->GetBodyLine(), 5);
    }
    VxlNode root;
    ReadInto(root, record("/no/such/a.cpp"));
    auto* m = dynamic_cast<VxlPrivMethod*>(root.GetFirstChild());
    ASSERT_NE(m, nullptr);
    // These checks must come before the write below: writing drops the relative path from the node
    // as well as from the record, whose flags go from 0x91 to 0x81.
    EXPECT_STREQ(m->GetRelativeBodyPath(), "rel/a.cpp");
    EXPECT_NE(m->GetFlags() & VXL_F_RELBODYPATH, 0u);
    EXPECT_EQ(m->GetBodyStart(), 1u);
    EXPECT_EQ(m->GetBodyEnd(), 2u);
    EXPECT_EQ(m->GetBodyLine(), 5);
    // Written without it.
    EXPECT_EQ(Hex(Written(*m)), Hex(Header() + Packed("met", 0x81, S("f") + kNoPos + U8(0) + U32(1) + U32(2) +
                                                                    S("/no/such/a.cpp") + U32(5))));
    EXPECT_EQ(m->GetRelativeBodyPath(), nullptr);

    // Raised by hand so that SetBodyFile has something to clear: a relative path belongs to the
    // old body file and would be wrong beside the new one.
    m->m_flags |= VXL_F_RELBODYPATH;
    m->SetBodyFile("/x\\y//b.cpp");
    EXPECT_STREQ(m->GetBodyFile(), "/x\\y/b.cpp"); // a backslash is part of a name
    EXPECT_EQ(m->GetFlags() & VXL_F_RELBODYPATH, 0u);
}

TEST_F(Extended, ModuleDropsItsExtendedData)
{
    VxlOptions = 0x8000;
    VxlNode root;
    // The module's name is treated as a path, so its double slash folds while the backslash stays.
    // The extended strings are read past and not kept, and finding the class behind them shows
    // that the reader stands at the right byte.
    ReadInto(root, Header() + Packed("mod", 0x83, S("/src\\x//a.cpp") + S("") + S("rel/a.cpp")) + EndMarker() +
                       Packed("cls", 0x03, S("Next") + kNoPos) + EndMarker());
    auto* mod = dynamic_cast<VxlPrivModule*>(root.GetFirstChild());
    ASSERT_NE(mod, nullptr);
    EXPECT_STREQ(mod->GetName(), "/src\\x/a.cpp");
    EXPECT_EQ(mod->GetFlags() & VXL_F_EXTENDED, 0u);
    EXPECT_EQ(mod->m_relativeModulePath, nullptr);
    EXPECT_STREQ(mod->GetNextSibling()->GetName(), "Next");
}

TEST_F(Extended, NodeImages)
{
    std::string existing = ExistingFile("m.cpp");
    // Returns its argument, so a new node can be named inside the table. The heap nodes go on
    // through add, which gives them to keep; the two stack nodes must stay out of it.
    auto named = [](VxlNode* n, const char* name) {
        n->SetString(n->m_name, name);
        return n;
    };
    // A fresh VxlClass gives image 8, and with its flags zeroed 7. A template name such as T<int>
    // adds 2 to either, hence 10 and 9.
    VxlClass declared;
    declared.m_flags = 0;
    VxlClass templateDeclared;
    templateDeclared.m_flags = 0;
    named(&templateDeclared, "T<int>");
    struct Row {
        VxlNode* node;
        int image;
    };
    std::vector<std::unique_ptr<VxlNode>> keep;
    auto add = [&](VxlNode* n) {
        keep.emplace_back(n);
        return n;
    };
    // A module's image depends on the disk at the moment of the call: 4 when the named file
    // exists, 5 when it does not.
    Row rows[] = {
        {add(new VxlProject), 1},
        {add(named(new VxlModule, existing.c_str())), 4},
        {add(named(new VxlModule, "/no/such.cpp")), 5},
        {add(new VxlNameSpace), 6},
        {&declared, 7},
        {add(named(new VxlClass, "C")), 8},
        {&templateDeclared, 9},
        {add(named(new VxlClass, "T<int>")), 10},
        {add(new VxlAttribute), 11},
        {add(new VxlMethod), 12},
        {add(new VxlAlias), 14},
        {add(new VxlVersion), 15},
        {add(new VxlDirectory), 0},
        {add(new VxlUnknown), 0},
        {add(new VxlText), 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GetNodeImage(row.node), row.image) << row.node->GetTag() << " " << Text(row.node->GetName());
}

TEST_F(Extended, CompareNodesOrder)
{
    auto make = [](VxlNode* n, const char* name) {
        n->SetString(n->m_name, name);
        return std::unique_ptr<VxlNode>(n);
    };
    auto attB = make(new VxlAttribute, "b");
    auto metA = make(new VxlMethod, "a");
    auto metB = make(new VxlMethod, "B");
    auto clsNull = make(new VxlClass, nullptr);
    auto clsEmpty = make(new VxlClass, "");
    // Both bytes are above 0x7F: 0xC3 is 195 unsigned but -61 as a signed char.
    auto clsHigh = make(new VxlClass, "\xC3\xA9");
    // Attribute "b" comes before method "a" in spite of the names, so the kind outweighs the name
    // here. The swapped call must give the opposite sign.
    EXPECT_LT(CompareNodes(attB.get(), metA.get()), 0);
    EXPECT_GT(CompareNodes(metA.get(), attB.get()), 0);
    EXPECT_LT(CompareNodes(metB.get(), metA.get()), 0);   // byte order: 'B' before 'a'
    EXPECT_EQ(CompareNodes(clsNull.get(), clsEmpty.get()), 0);
    EXPECT_GT(CompareNodes(clsHigh.get(), metA.get()), 0);   // bytes compare unsigned
}

// Records the nodes it visits; stops at a chosen one.
struct Recorder : VxlNodeVisitor {
    std::vector<std::string> seen;
    // Left empty, it matches only a node whose name is the empty string; a node without a name is
    // recorded as "-".
    std::string stopAt;
    int Visit(VxlNode* node) override
    {
        seen.push_back(node->GetName() ? node->GetName() : "-");
        return seen.back() == stopAt ? 0 : 1;
    }
};

// Compares four bytes, the three letters and the closing NUL, so a longer tag with the same start
// does not match. A status other than 1 fails the test, so a predicate must not be asked once a
// visitor has returned 0.
struct TagIs : VxlNodePredicate {
    const char* tag;
    explicit TagIs(const char* t) : tag(t) {}
    int Test(VxlNode* node, int status) override
    {
        EXPECT_EQ(status, 1);
        return std::strncmp(node->GetTag(), tag, 4) == 0;
    }
};

// Returns the appended child, so a result can serve as the parent of the next call.
VxlNode* Add(VxlNode* parent, VxlNode* child, const char* name)
{
    child->SetString(child->m_name, name);
    return parent->AppendChild(child);
}

TEST_F(Extended, WalkerFiltersAndStops)
{
    // root holds ns and v, ns holds A and B, and A holds x. Visiting parents before children gives
    // root, ns, A, x, B, v.
    VxlNode root;
    root.SetString(root.m_name, "root");
    VxlNode* ns = Add(&root, new VxlNameSpace, "ns");
    VxlNode* a = Add(ns, new VxlClass, "A");
    Add(a, new VxlAttribute, "x");
    Add(ns, new VxlClass, "B");
    Add(&root, new VxlVersion, "v");

    {
        // Visitors and predicates are declared before the walker that uses them, so they outlive
        // it.
        Recorder all;
        VxlTreeWalker walker(&root, new VxlNodeFilter(nullptr, &all));
        EXPECT_EQ(walker.Walk(), 1);
        EXPECT_EQ(all.seen, (std::vector<std::string>{"root", "ns", "A", "x", "B", "v"}));
    }
    {
        Recorder classes;
        TagIs cls("cls");
        VxlTreeWalker walker(&root, new VxlNodeFilter(&cls, &classes));
        EXPECT_EQ(walker.Walk(), 1);
        EXPECT_EQ(classes.seen, (std::vector<std::string>{"A", "B"}));   // refused nodes' children still walked
    }
    {
        Recorder stop;
        stop.stopAt = "root";
        VxlTreeWalker walker(&root, new VxlNodeFilter(nullptr, &stop));
        // A 0 from Visit ends the whole walk at once and becomes Walk's result, so not even root's
        // children are visited.
        EXPECT_EQ(walker.Walk(), 0);
        EXPECT_EQ(stop.seen, (std::vector<std::string>{"root"}));
    }
    {
        Recorder stop;
        stop.stopAt = "x";
        VxlTreeWalker walker(ns, new VxlNodeFilter(nullptr, &stop));
        EXPECT_EQ(walker.Walk(), 0);
        EXPECT_EQ(stop.seen, (std::vector<std::string>{"ns", "A", "x"}));
    }
    {
        // A chain: its own filter, then the next one; a 0 from the first ends the walk.
        Recorder first;
        Recorder second;
        first.stopAt = "B";
        TagIs cls("cls");
        // Class A passes the first visitor and then reaches the second. B makes the first visitor
        // return 0, so the second does not see it although its predicate would accept it.
        VxlTreeWalker walker(&root, new VxlNodeFilterChain(nullptr, &first, new VxlNodeFilter(&cls, &second)));
        EXPECT_EQ(walker.Walk(), 0);
        EXPECT_EQ(first.seen, (std::vector<std::string>{"root", "ns", "A", "x", "B"}));
        EXPECT_EQ(second.seen, (std::vector<std::string>{"A"}));
    }
}

TEST_F(Extended, AFilterBelongsToOneHolder)
{
    std::vector<AssertReport> reports;
    // Collects asserts so that the misuse below can be counted. The lambda refers to reports, so
    // the handler has to be reset before that vector goes.
    AfxSetAssertHandler([&](const AssertReport& r) { reports.push_back(r); });
    auto* filter = new VxlNodeFilter(nullptr, nullptr);
    {
        VxlNodeFilterPtr first(filter);
        // The second holder stays empty and one assert is reported. If both kept the pointer, both
        // would free the filter at the end of the block.
        VxlNodeFilterPtr second(filter);
        EXPECT_EQ(first.Get(), filter);
        EXPECT_EQ(second.Get(), nullptr);
    }
    AfxResetDiagnostics();
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(Extended, MergeNameSpacesCollectsIntoTheFirst)
{
    VxlNode module;
    VxlNode* n1 = Add(&module, new VxlNameSpace, "n");
    n1->SetFullName("outer::n");
    for (const char* name : {"a", "b", "c"})
        Add(n1, new VxlClass, name);
    VxlNode* other = Add(&module, new VxlNameSpace, "other");
    other->SetFullName("outer::other");
    Add(other, new VxlClass, "o");
    VxlNode* n2 = Add(&module, new VxlNameSpace, "n");
    n2->SetFullName("outer::n");
    for (const char* name : {"d", "e"})
        Add(n2, new VxlClass, name);
    // Has the name and full name of the merged namespaces but another kind, so it must stay where
    // it is.
    VxlNode* notNs = Add(&module, new VxlClass, "n");
    notNs->SetFullName("outer::n");

    MergeNameSpaces merge;
    TagIs nsp("nsp");
    // Merging happens during the walk: n2's children move behind n1's and n2 leaves the list, yet
    // the walk must carry on to its end and return 1.
    VxlTreeWalker walker(&module, new VxlNodeFilter(&nsp, &merge));
    EXPECT_EQ(walker.Walk(), 1);

    std::vector<std::string> children;
    for (VxlNode* c = n1->GetFirstChild(); c; c = c->GetNextSibling())
        children.push_back(c->GetName());
    EXPECT_EQ(children, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    std::vector<VxlNode*> top;
    for (VxlNode* c = module.GetFirstChild(); c; c = c->GetNextSibling())
        top.push_back(c);
    // Compared by address: n1 has to be the original node. n2 is not touched after the walk, since
    // it no longer belongs to the tree.
    EXPECT_EQ(top, (std::vector<VxlNode*>{n1, other, notNs}));
    EXPECT_EQ(other->GetFirstChild()->GetNextSibling(), nullptr);
}

} // namespace
