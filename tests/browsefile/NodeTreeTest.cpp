// The node tree: links, searches, setters, project directories, paths and the tag registry.
#include "BrowseTestSupport.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

using NodeTree = BrowseTest;

TEST_F(NodeTree, NewNodesCarryTheirKindTagAndDefaultFlags)
{
    // Each row owns its node through the unique_ptr, so the nodes are freed when the array goes
    // out of scope.
    struct Row {
        std::unique_ptr<VxlNode> node;
        const char* tag;
        const char* display;
        uint32_t kind;
        uint32_t flags;
    };
    // Kinds are sets of bits, and different classes share some of them: class 0x1003 and attribute
    // 0x2003 both hold 0x0003, while class and directory 0x1114 share 0x1000. A change to one
    // value can therefore change what a search by kind finds.
    Row rows[] = {
        {std::make_unique<VxlNode>(), "", "", 0, 0x02},
        {std::make_unique<VxlAttribute>(), "att", "Field/Attribute", 0x2003, 0},
        {std::make_unique<VxlMethod>(), "met", "Method", 0x4003, 0},
        {std::make_unique<VxlAlias>(), "equ", "Alias", 0x0803, 0},
        {std::make_unique<VxlClass>(), "cls", "Class", 0x1003, 0x02},
        {std::make_unique<VxlDirectory>(), "dir", "Directory", 0x1114, 0x02},
        {std::make_unique<VxlModule>(), "mod", "Module", 0x2104, 0x02},
        {std::make_unique<VxlNameSpace>(), "nsp", "Name Space", 0x8003, 0x02},
        {std::make_unique<VxlProject>(), "prj", "Project", 0x011C, 0x02},
        {std::make_unique<VxlText>(), "txt", "Text", 0x0102, 0},
        {std::make_unique<VxlVersion>(), "ver", "Version", 0x110C, 0x02},
        {std::make_unique<VxlUnknown>(), "???", "Unknown", 0x8100, 0x02},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag);
        EXPECT_STREQ(row.node->GetTag(), row.tag);
        EXPECT_STREQ(row.node->GetDisplayName(), row.display);
        EXPECT_EQ(row.node->GetKind(), row.kind);
        EXPECT_EQ(row.node->GetFlags(), row.flags);
        EXPECT_EQ(row.node->GetName(), nullptr);
        EXPECT_EQ(row.node->GetLine(), 0u);
    }
}

// RemoveChild hands the node back to the caller, who must then delete it. The cases take out a
// sole child, the last, the first and a node that was never in the list, since each touches a
// different link.
TEST_F(NodeTree, RemoveChildKeepsFirstAndLastRight)
{
    VxlNode root;
    VxlNode* a = root.AppendChild(new VxlClass);
    EXPECT_EQ(root.RemoveChild(a), a);
    EXPECT_EQ(root.GetFirstChild(), nullptr);
    EXPECT_EQ(root.GetLastChild(), nullptr);
    EXPECT_EQ(a->GetParent(), nullptr);
    delete a;

    VxlNode* b = root.AppendChild(new VxlClass);
    VxlNode* c = root.AppendChild(new VxlClass);
    VxlNode* d = root.AppendChild(new VxlClass);
    // Removing the last child has to move the last pointer back to c and also clear c's next link,
    // or a walk over the siblings would run into the deleted d.
    root.RemoveChild(d);
    EXPECT_EQ(root.GetLastChild(), c);
    EXPECT_EQ(c->GetNextSibling(), nullptr);
    delete d;
    // With b gone as well, c is the only child left, so the first and last pointers must both name
    // it.
    root.RemoveChild(b);
    EXPECT_EQ(root.GetFirstChild(), c);
    EXPECT_EQ(root.GetLastChild(), c);
    delete b;

    // A node outside the list only has its links cleared.
    VxlNode stray;
    VxlNode other;
    other.AppendChild(new VxlClass);
    // The link is set by hand, so stray points into the list of another parent although root does
    // not hold it. RemoveChild must clear that link without taking c out of root.
    stray.m_pNextSibling = other.GetFirstChild();
    root.RemoveChild(&stray);
    EXPECT_EQ(stray.GetNextSibling(), nullptr);
    EXPECT_EQ(root.GetFirstChild(), c);

    // Deleting a child unlinks it from its parent.
    delete c;
    EXPECT_EQ(root.GetFirstChild(), nullptr);
    EXPECT_EQ(root.GetLastChild(), nullptr);
}

// root( ns( cls A( att x, met f ), cls B ), ver )
struct SampleTree {
    // The root is a member by value and owns everything below it; the other members are plain
    // pointers into that tree and are valid only as long as the struct is.
    VxlNode root;
    VxlNode* ns;
    VxlNode* a;
    VxlNode* x;
    VxlNode* f;
    VxlNode* b;
    VxlNode* ver;
    SampleTree()
    {
        ns = root.AppendChild(new VxlNameSpace);
        ns->m_kind = VXL_K_NAMESPACE;
        ns->SetString(ns->m_name, "ns");
        a = ns->AppendChild(new VxlClass);
        a->SetString(a->m_name, "A");
        x = a->AppendChild(new VxlAttribute);
        x->SetString(x->m_name, "x");
        f = a->AppendChild(new VxlMethod);
        f->SetString(f->m_name, "f");
        b = ns->AppendChild(new VxlClass);
        // The second class is named "a" and the first "A", so a search by name tells them apart
        // only when it respects case.
        b->SetString(b->m_name, "a");
        ver = root.AppendChild(new VxlVersion);
    }
};

// The node a search is called on bounds it: the walk visits a parent before its children and ends
// at the last node below the receiver.
TEST_F(NodeTree, PreOrderSearchesStayInsideTheSubtree)
{
    SampleTree t;
    std::vector<VxlNode*> order;
    // The receiver stays the root of the walk and the argument moves on. Calling it on n instead
    // would end the walk at the first leaf.
    for (VxlNode* n = &t.root; n; n = t.root.GetNextInTree(n))
        order.push_back(n);
    EXPECT_EQ(order, (std::vector<VxlNode*>{&t.root, t.ns, t.a, t.x, t.f, t.b, t.ver}));

    // The last node of a subtree has no successor, even though its root has siblings.
    EXPECT_EQ(t.ns->GetNextInTree(t.b), nullptr);
    EXPECT_EQ(t.a->GetNextInTree(t.f), nullptr);
    EXPECT_EQ(t.ver->GetNextInTree(t.ver), nullptr);

    // A search starts with the receiver itself, so kind 0 finds the root at once.
    EXPECT_EQ(t.root.FindFirstByKind(0), &t.root);
    EXPECT_EQ(t.root.FindFirstByKind(VXL_K_CLASS), t.a);
    EXPECT_EQ(t.root.FindNextByKind(t.a, VXL_K_CLASS), t.b);
    EXPECT_EQ(t.root.FindNextByKind(t.b, VXL_K_CLASS), nullptr);   // never dir or ver
    VxlDirectory dir;
    dir.AppendChild(new VxlVersion);
    // A single shared bit is not a match: 0x1114 & 0x1003 and 0x110C & 0x1003 both leave 0x1000,
    // which falls short of 0x1003.
    EXPECT_EQ(dir.FindFirstByKind(VXL_K_CLASS), nullptr);   // 0x1114 and 0x110C both miss 0x1003
    EXPECT_EQ(dir.FindFirstByKind(VXL_K_DIRECTORY), &dir);
    EXPECT_EQ(t.root.FindFirstByKind(VXL_K_VERSION), t.ver);
    EXPECT_EQ(t.root.FindChildByKind(VXL_K_VERSION), t.ver);
    // FindChildByKind looks at direct children only; both classes lie one level deeper, below ns.
    EXPECT_EQ(t.root.FindChildByKind(VXL_K_CLASS), nullptr);

    // The last argument says whether case is ignored. With false, "a" passes over A and finds b;
    // with true it stops at A, which comes first in the walk.
    EXPECT_EQ(t.root.FindFirstByName(VXL_K_CLASS, "a", false), t.b);
    EXPECT_EQ(t.root.FindFirstByName(VXL_K_CLASS, "a", true), t.a);
    EXPECT_EQ(t.root.FindNextByName(t.a, VXL_K_CLASS, "A", true), t.b);
    EXPECT_EQ(t.root.FindFirstByName(0, "zz", true), nullptr);
}

TEST_F(NodeTree, RenameKeepsTheNamesOfDeclaredEntities)
{
    // The parameter is a reference so that the derived object keeps its own type; taken by value,
    // it would be sliced to a plain VxlNode and each row would test the same class.
    auto check = [](VxlNode&& node, bool renames) {
        node.SetString(node.m_name, "old");
        // Rename leaves the name of a declared entity as it was, while SetString on the line
        // before changes the field for any kind.
        node.Rename("new");
        EXPECT_STREQ(node.GetName(), renames ? "new" : "old") << node.GetTag();
    };
    check(VxlClass(), false);
    check(VxlAttribute(), false);
    check(VxlMethod(), false);
    check(VxlAlias(), false);
    check(VxlNameSpace(), false);
    check(VxlProject(), true);
    check(VxlModule(), true);
    check(VxlDirectory(), true);
}

TEST_F(NodeTree, SettersAndSmallQueries)
{
    VxlClass c;
    // Setting a name is what raises the content flag; a new class starts without it.
    EXPECT_EQ(c.GetFlags() & VXL_F_CONTENT, 0u);
    c.SetString(c.m_name, "T<int>");
    EXPECT_NE(c.GetFlags() & VXL_F_CONTENT, 0u);
    EXPECT_TRUE(c.IsTemplateName());
    EXPECT_TRUE(c.IsScope());
    // For a kind with bit 0 set, the full name is the second name alone. It stays null here
    // although the name is set, so there is no fallback to the name.
    c.SetFullName(nullptr);
    EXPECT_EQ(c.GetFullName(), nullptr);   // kind bit 0: the second name
    c.SetFullName("ns::T<int>");
    EXPECT_STREQ(c.GetFullName(), "ns::T<int>");
    // The source is the very buffer being replaced, so SetString must not free the old text before
    // it has dealt with the new one.
    c.SetString(c.m_name, c.GetName());   // its own string
    EXPECT_STREQ(c.GetName(), "T<int>");
    c.SetString(c.m_name, nullptr);
    EXPECT_EQ(c.GetName(), nullptr);
    EXPECT_FALSE(c.IsTemplateName());

    VxlAttribute a;
    EXPECT_FALSE(a.IsScope());
    VxlModule m;
    m.SetString(m.m_name, "mod.cpp");
    // A module's kind, 0x2104, has bit 0 clear, so its full name is simply its name.
    EXPECT_STREQ(m.GetFullName(), "mod.cpp");
    EXPECT_FALSE(m.IsScope());

    c.SetMark();
    EXPECT_TRUE(c.IsMarked());
    c.ClearMark();
    EXPECT_FALSE(c.IsMarked());

    EXPECT_FALSE(VxlNode::FileExists(nullptr));
    EXPECT_FALSE(VxlNode::FileExists(""));
    EXPECT_FALSE(VxlNode::FileExists(PathOf("missing.h").c_str()));
    EXPECT_TRUE(VxlNode::FileExists(ExistingFile("here.h").c_str()));
}

// Runs of forward slashes shrink to one, also at the start of the path, and every other byte
// passes through: backslashes, line breaks, quotes and UTF-8.
TEST_F(NodeTree, NormalizePathTable)
{
    const char* cases[][2] = {
        {"C:\\dir\\\\a.h", "C:\\dir\\\\a.h"}, // a backslash is a character of a name here
        {"C:/dir//a.h", "C:/dir/a.h"},
        {"//host//share", "//host/share"},
        {"/usr//include///x.h", "/usr/include/x.h"},
        {"\\\\host\\share\\", "\\\\host\\share\\"},
        {"/vx/a\\b//c\n d\" '\xe6\x97\xa5 ", "/vx/a\\b/c\n d\" '\xe6\x97\xa5 "},
        {"a", "a"},
        {"", ""},
    };
    for (auto& row : cases) {
        std::string text = row[0];
        // NormalizePath rewrites the text in place, so each case needs a writable copy with its
        // own closing NUL; a string literal must not be passed.
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back(0);
        EXPECT_STREQ(NormalizePath(buffer.data()), row[1]) << row[0];
    }
    EXPECT_EQ(NormalizePath(nullptr), nullptr);
}

// AddDirectory returns the index of the folder, new or already there, and -1 when it refuses the
// path.
TEST_F(NodeTree, ProjectDirectoriesFollowThePathRules)
{
    VxlProject p;
    EXPECT_EQ(p.AddDirectory("\\usr\\inc\\"), -1); // a name with backslashes: relative
    EXPECT_EQ(p.AddDirectory("/usr//inc/"), 0);
    EXPECT_STREQ(p.GetDirectory(0), "/usr/inc");
    EXPECT_EQ(p.FindDirectory("/usr/inc"), 0);
    // FindDirectory collapses doubled slashes but does not drop a trailing one, so "/usr/inc/" is
    // not found below. AddDirectory does drop it and so meets the entry at index 0.
    EXPECT_EQ(p.FindDirectory("/usr//inc"), 0);
    EXPECT_EQ(p.FindDirectory("/usr/INC"), -1);    // names are case-sensitive
    EXPECT_EQ(p.FindDirectory("/usr/inc/"), -1);
    EXPECT_EQ(p.AddDirectory("/usr/inc"), 0);      // the existing index
    EXPECT_EQ(p.AddDirectory("/usr/inc/"), 0);
    EXPECT_EQ(p.AddDirectory("/usr/INC"), 1);

    EXPECT_EQ(p.AddDirectory("inc"), -1);          // relative
    EXPECT_EQ(p.AddDirectory("C:/inc"), -1);       // a drive form is not absolute here
    EXPECT_EQ(p.AddDirectory(""), -1);
    EXPECT_EQ(p.AddDirectory(nullptr), -1);
    // The refused paths and the repeated ones left the count alone: only "/usr/inc" and "/usr/INC"
    // are held.
    EXPECT_EQ(p.GetDirectoryCount(), 2);

    EXPECT_EQ(p.AddDirectory("/"), 2);             // the root keeps its slash
    EXPECT_STREQ(p.GetDirectory(2), "/");
    EXPECT_EQ(p.GetDirectory(3), nullptr);
    EXPECT_EQ(p.GetDirectory(-1), nullptr);

    // Indices 3 to 31 fill the list up to its limit of 32.
    for (int i = 3; i < 32; ++i)
        EXPECT_EQ(p.AddDirectory(("/d" + std::to_string(i)).c_str()), i);
    EXPECT_EQ(p.AddDirectory("/d33"), -1);         // a 33rd distinct directory
    EXPECT_EQ(p.GetDirectoryCount(), 32);

    // Removal shifts the later entries down, here "/" from index 2 to 1, so an index kept from
    // before a removal may name another folder.
    EXPECT_TRUE(p.RemoveDirectory("/usr/INC"));
    EXPECT_FALSE(p.RemoveDirectory("/usr/INC"));
    EXPECT_STREQ(p.GetDirectory(1), "/");          // order kept, gap closed
    EXPECT_EQ(p.GetDirectoryCount(), 31);
    p.RemoveAllDirectories();
    EXPECT_EQ(p.GetDirectoryCount(), 0);
}

TEST_F(NodeTree, ProjectFolderAndDirectoryPath)
{
    VxlProject p;
    // The argument is the path of the project file; what stands before its last forward slash
    // becomes the folder. A backslash does not separate.
    p.SetProjectFolder("/home/u/proj\\x.vxl");
    EXPECT_STREQ(p.GetProjectFolder(), "/home/u"); // "proj\\x.vxl" is the file's name
    p.SetProjectFolder("/home/u/a\\b//x.vxl");
    EXPECT_STREQ(p.GetProjectFolder(), "/home/u/a\\b");
    p.SetProjectFolder("/x.vxl");
    EXPECT_STREQ(p.GetProjectFolder(), "/");
    p.SetProjectFolder("x.vxl");                   // no folder named: unchanged
    EXPECT_STREQ(p.GetProjectFolder(), "/");
    p.SetProjectFolder(nullptr);
    EXPECT_STREQ(p.GetProjectFolder(), "/");

    VxlDirectory d;
    // A directory keeps its path as the second name, with doubled slashes collapsed and the
    // trailing one dropped, except for the root itself.
    d.SetPath("/src\\lib//x/");
    EXPECT_STREQ(d.GetSecondName(), "/src\\lib/x");
    d.SetPath("/");
    EXPECT_STREQ(d.GetSecondName(), "/");
}

TEST_F(NodeTree, InProjectDirectoryIsComputedOnceAndCached)
{
    VxlNode root;
    auto* project = static_cast<VxlProject*>(root.AppendChild(new VxlProject));
    project->AddDirectory("/src/inc");
    // The root is added on purpose: if it counted as a folder like the others, every absolute path
    // would be inside it, and the false rows below would fail.
    project->AddDirectory("/");
    VxlNode* module = project->AppendChild(new VxlModule);

    struct Row {
        const char* file;
        bool inside;
    } rows[] = {
        {"/src/inc/a.h", true},
        {"/src/inc/sub/b.h", true},
        {"/src/INC/a.h", false},     // exact comparison
        {"/src/include/a.h", false}, // the next character must be '/'
        {"/a.h", false},             // nothing is counted in the root
        {"", false},
    };
    // Each row needs a new node, because the answer of the first call stays with the node.
    for (const Row& row : rows) {
        auto* c = static_cast<VxlNode*>(module->AppendChild(new VxlClass));
        c->SetFileName(row.file);
        EXPECT_EQ(c->IsInProjectDirectory(), row.inside) << row.file;
        // The flag tells whether m_inProject holds an answer. For an empty file name it stays
        // clear, so m_inProject says nothing there.
        if (row.file[0] != 0) {
            EXPECT_NE(c->GetFlags() & VXL_F_INPROJECT, 0u);
            EXPECT_EQ(c->m_inProject, row.inside ? 1 : 0);
        } else {
            EXPECT_EQ(c->GetFlags() & VXL_F_INPROJECT, 0u);   // nothing cached
        }
    }

    // The cached answer holds even after the directories change.
    VxlNode* cached = module->GetFirstChild();
    // Whoever changes the folders has to clear the flag on nodes already asked if they are to be
    // worked out again.
    project->RemoveAllDirectories();
    EXPECT_TRUE(cached->IsInProjectDirectory());

    // A node without a parent answers but caches nothing; kinds without a position answer false.
    VxlClass lone;
    lone.SetFileName("/src/inc/a.h");
    EXPECT_FALSE(lone.IsInProjectDirectory());
    EXPECT_EQ(lone.GetFlags() & VXL_F_INPROJECT, 0u);
    VxlModule noPosition;
    noPosition.SetFileName("/src/inc/a.h");
    EXPECT_FALSE(noPosition.IsInProjectDirectory());
}

TEST_F(NodeTree, RegistryMapsTagsAndFallsBackToUnknown)
{
    // The tag is four bytes and need not end in a NUL: "clsx" fills all four. It must not be taken
    // for "cls", so the lookup has to consider the fourth byte too, and the message prints just
    // three.
    struct Row {
        const char tag[4];
        const char* expected;
    } rows[] = {
        {"att", "att"}, {"cls", "cls"}, {"dir", "dir"}, {"equ", "equ"}, {"met", "met"},
        {"mod", "mod"}, {"nsp", "nsp"}, {"prj", "prj"}, {"ver", "ver"},
        {"txt", "???"}, {"vcp", "???"}, {"zzz", "???"}, {{'c', 'l', 's', 'x'}, "???"},
    };
    for (const Row& row : rows) {
        std::unique_ptr<VxlNode> node(CreateNodeForTag(row.tag));
        EXPECT_STREQ(node->GetTag(), row.expected) << std::string(row.tag, 3);
    }

    EXPECT_EQ(VxlOptions, 0x800Cu);
    // VxlText carries the tag "txt" from its constructor, yet the registry answers with an unknown
    // node until the tag is registered here.
    EXPECT_TRUE(RegisterNodeTag("txt", [] { return static_cast<VxlNode*>(new VxlText); }));
    EXPECT_EQ(VxlOptions, 0x8004u);   // every registration clears bit 3
    std::unique_ptr<VxlNode> text(CreateNodeForTag("txt"));
    EXPECT_STREQ(text->GetTag(), "txt");
    std::unique_ptr<VxlNode> unknown(CreateNodeForTag("qqq"));
    EXPECT_STREQ(unknown->GetTag(), "???");

    // The table has 48 entries with the closing one: 10 at start, 37 more fit.
    int added = 0;
    for (int i = 0; i < 100; ++i) {
        // The tags run "aaa", "aab" and on to "adv" at most, for example "abb" for i = 27. None
        // equals a tag registered already, "att" included, so each success takes a new entry.
        char tag[4] = {'a', char('a' + i / 26), char('a' + i % 26), 0};
        if (!RegisterNodeTag(tag, [] { return static_cast<VxlNode*>(new VxlClass); }))
            break;
        ++added;
    }
    // The nine tags known at the start, "txt" and the closing entry take 11 of the 48 places,
    // which leaves 37.
    EXPECT_EQ(added, 48 - 11);
    // Replacing an existing tag still works when the table is full.
    EXPECT_TRUE(RegisterNodeTag("cls", [] { return static_cast<VxlNode*>(new VxlClass); }));
}

} // namespace
