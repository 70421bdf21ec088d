// Linking the analysed module with the project's other modules, and loading results.
#include "vexalor/engine/AnalysisResult.h"
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/engine/CHidePredicate.h"
#include "vexalor/engine/VxlVcProject.h"

#include "tests/outside/frontend/TreeDump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Names the child and appends it, returning the child so that calls can be nested to build a
// branch in one expression. The full name is left unset when none is given. No test deletes a node
// it has added.
VxlNode* Add(VxlNode* parent, VxlNode* child, const char* name, const char* full = nullptr)
{
    child->SetString(child->m_name, name);
    if (full != nullptr)
        child->SetFullName(full);
    return parent->AppendChild(child);
}

// Uses the one text as both name and full name, so two methods match when their signatures are
// spelt alike. The body's file and line are the same for every method; only the range differs
// between tests.
VxlPrivMethod* Method(VxlNode* parent, const char* name, uint32_t start = 0, uint32_t end = 0)
{
    auto* m = new VxlPrivMethod;
    Add(parent, m, name, name);
    // An end of 0 stands for a method that is declared without a body, and then none of the body
    // fields is set.
    if (end != 0) {
        m->SetBodyStart(start);
        m->SetBodyEnd(end);
        m->SetBodyFile("/src/a.cpp");
        m->SetBodyLine(4);
    }
    return m;
}

// LinkModules is given the analysed module only and finds the others through the project above it.
// A class that another module already holds leaves the analysed one, after its methods' body
// positions have passed to the copy that stays.
TEST(LinkModules, DuplicatesLeaveTheAnalysedModuleWithTheirBodies)
{
    VxlProject project;
    VxlNode* header = Add(&project, new VxlPrivModule, "/src/a.h");
    // This module lies below a directory and not directly below the project. Its CNested does not
    // count as a duplicate, so the analysed module keeps its own CNested in the dump below.
    VxlNode* dir = Add(&project, new VxlDirectory, "/src/sub");
    VxlNode* nested = Add(dir, new VxlPrivModule, "/src/sub/b.h");
    VxlNode* analysed = Add(&project, new VxlPrivModule, "/src/a.cpp");

    VxlNode* headerClass = Add(header, new VxlPrivClass, "CFoo", "class CFoo");
    // Declared without a body, so the range 10 to 20 found here after linking can only have come
    // from the analysed copy.
    VxlPrivMethod* target = Method(headerClass, "void Bar()");
    Add(nested, new VxlPrivClass, "CNested", "class CNested");

    VxlNode* copy = Add(analysed, new VxlPrivClass, "CFoo", "class CFoo");
    Method(copy, "void Bar()", 10, 20);
    Add(analysed, new VxlPrivClass, "CNested", "class CNested");
    Add(analysed, new VxlPrivClass, "COwn", "class COwn");

    CAnalysisThread::LinkModules(analysed);
    EXPECT_EQ(DumpTree(analysed), "cls CNested | class CNested @:0\ncls COwn | class COwn @:0\n");
    EXPECT_EQ(target->GetBodyStart(), 10u);
    EXPECT_EQ(target->GetBodyEnd(), 20u);
    EXPECT_STREQ(target->GetBodyFile(), "/src/a.cpp");
    EXPECT_EQ(target->GetBodyLine(), 4);
}

// Namespaces are compared by content and not taken out whole. Shared goes and hands its body range
// 30 to 40 to the header's method, detail goes once its Node is gone, and lib stays because Own is
// still in it.
TEST(LinkModules, ANamespaceBothModulesHoldKeepsWhatOnlyTheAnalysedModuleHolds)
{
    VxlProject project;
    VxlNode* header = Add(&project, new VxlPrivModule, "/src/a.h");
    VxlNode* analysed = Add(&project, new VxlPrivModule, "/src/b.h");

    VxlNode* ns = Add(header, new VxlNameSpace, "lib", "lib");
    VxlPrivMethod* target = Method(Add(ns, new VxlPrivClass, "Shared", "class Shared"), "void Run()");
    Add(Add(ns, new VxlNameSpace, "detail", "lib::detail"), new VxlPrivClass, "Node", "class Node");

    VxlNode* mine = Add(analysed, new VxlNameSpace, "lib", "lib");
    Method(Add(mine, new VxlPrivClass, "Shared", "class Shared"), "void Run()", 30, 40);
    Add(mine, new VxlPrivClass, "Own", "class Own");
    // Everything in it is held already: the namespace goes with it.
    Add(Add(mine, new VxlNameSpace, "detail", "lib::detail"), new VxlPrivClass, "Node", "class Node");

    CAnalysisThread::LinkModules(analysed);
    EXPECT_EQ(DumpTree(analysed), "nsp lib | lib @:0\n  cls Own | class Own @:0\n");
    EXPECT_EQ(target->GetBodyStart(), 30u);
    EXPECT_EQ(target->GetBodyEnd(), 40u);
    // Linking does not merge the other way: what only the analysed module holds is not copied into
    // the header.
    EXPECT_EQ(DumpTree(header).find("Own"), std::string::npos);
}

// Given a holder, what linking takes out of the analysed module goes below it
// whole, in the order taken, for the worker to delete after the browser's
// refresh; the modules end as without one.
TEST(LinkModules, EntitiesTakenOutGoBelowTheHolderWhenOneIsGiven)
{
    VxlProject project;
    VxlNode* header = Add(&project, new VxlPrivModule, "/src/a.h");
    VxlNode* analysed = Add(&project, new VxlPrivModule, "/src/b.h");
    VxlNode* ns = Add(header, new VxlNameSpace, "lib", "lib");
    VxlPrivMethod* target = Method(Add(ns, new VxlPrivClass, "Shared", "class Shared"), "void Run()");
    Add(Add(ns, new VxlNameSpace, "detail", "lib::detail"), new VxlPrivClass, "Node", "class Node");
    Add(header, new VxlPrivClass, "Top", "class Top");

    VxlNode* mine = Add(analysed, new VxlNameSpace, "lib", "lib");
    // Kept in a variable to look at the class again after it has been taken out.
    VxlNode* shared = Add(mine, new VxlPrivClass, "Shared", "class Shared");
    Method(shared, "void Run()", 30, 40);
    Add(mine, new VxlPrivClass, "Own", "class Own");
    Add(Add(mine, new VxlNameSpace, "detail", "lib::detail"), new VxlPrivClass, "Node", "class Node");
    Add(analysed, new VxlPrivClass, "Top", "class Top");

    // A plain node serves as the holder. What is taken out is moved below it and stays readable
    // for as long as the holder lives.
    VxlNode removed;
    CAnalysisThread::LinkModules(analysed, &removed);
    EXPECT_EQ(DumpTree(analysed), "nsp lib | lib @:0\n  cls Own | class Own @:0\n");
    EXPECT_EQ(target->GetBodyEnd(), 40u);
    std::vector<std::string> taken;
    for (VxlNode* n = removed.GetFirstChild(); n; n = n->GetNextSibling()) {
        // The parent link must follow the move, not just the sibling chain.
        EXPECT_EQ(n->GetParent(), &removed);
        taken.push_back(n->GetName());
    }
    // Node comes before detail because a namespace is emptied first and taken out afterwards, so
    // both end up side by side below the holder. Shared was met before them, and Top follows after
    // lib.
    EXPECT_EQ(taken, (std::vector<std::string>{"Shared", "Node", "detail", "Top"}));
    EXPECT_NE(shared->GetFirstChild(), nullptr) << "a class taken out keeps its members";
}

// Sets up the node types and one result path for each test. The path holds the process id but no
// test name, so tests in one process use the same path and TearDown has to clear it.
class ResultFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetNodeRegistry();
        RegisterAnalyserNodes();
        m_path = fs::temp_directory_path() / ("result-" + std::to_string(getpid()) + ".vxl");
    }
    void TearDown() override
    {
        // Removing a file that does not exist is no error, which matters for the test that hands
        // its result over in memory.
        fs::remove(m_path);
        ResetNodeRegistry();
    }
    fs::path m_path;
};

// The result holds two namespaces of the same name, as a source that reopens one would give. They
// arrive as one geo with A before B, and Old is gone because a load replaces the children instead
// of adding to them.
TEST_F(ResultFile, LoadsIntoTheModuleAndMergesNamespaces)
{
    VxlNode result;
    Add(Add(&result, new VxlNameSpace, "geo", "geo"), new VxlPrivClass, "A", "class A");
    Add(Add(&result, new VxlNameSpace, "geo", "geo"), new VxlPrivClass, "B", "class B");
    result.WriteMarkedFile(m_path.c_str());

    VxlPrivModule module;
    Add(&module, new VxlPrivClass, "Old", "class Old");
    EXPECT_EQ(LoadAnalysisResult(m_path.c_str(), &module), ANALYSIS_LOADED);
    EXPECT_EQ(DumpTree(&module), "nsp geo | geo @:0\n  cls A | class A @:0\n  cls B | class B @:0\n");
    // A path without a file has a status of its own, distinct from that of a file that cannot be
    // read to its end.
    EXPECT_EQ(LoadAnalysisResult((m_path.string() + ".missing").c_str(), &module), ANALYSIS_NO_FILE);
}

// The first two records are still whole after the cut, yet none of them may appear: a result is
// loaded completely or not at all.
TEST_F(ResultFile, DamagedResultKeepsTheOldChildren)
{
    VxlNode result;
    for (int i = 0; i < 3; ++i)
        Add(&result, new VxlPrivClass, "A", "class A");
    result.WriteMarkedFile(m_path.c_str());
    // Cut the file inside its last record.
    fs::resize_file(m_path, fs::file_size(m_path) - 6);

    VxlPrivModule module;
    Add(&module, new VxlPrivClass, "Old", "class Old");
    EXPECT_EQ(LoadAnalysisResult(m_path.c_str(), &module), ANALYSIS_DAMAGED);
    EXPECT_EQ(DumpTree(&module), "cls Old | class Old @:0\n");
}

// The worker reads the result ahead; the load then only moves links, and
// the children it replaced can be put back (a load stopped while shown) or
// are deleted with what is left.
TEST_F(ResultFile, APreparedResultIsTakenAndWhatItReplacedCanGoBack)
{
    VxlNode result;
    Add(Add(&result, new VxlNameSpace, "geo", "geo"), new VxlPrivClass, "A", "class A");
    Add(Add(&result, new VxlNameSpace, "geo", "geo"), new VxlPrivClass, "B", "class B");
    result.WriteMarkedFile(m_path.c_str());
    // The count is taken after merging: one geo, A and B make 3, although four nodes were written.
    EXPECT_EQ(PrepareAnalysisResult(m_path.c_str()), 3u);
    // Read once: the load takes what was read, not the file.
    std::ofstream(m_path, std::ios::trunc) << "damaged";

    VxlPrivModule module;
    // Kept to show that restoring brings back this very node and not a copy of it.
    VxlNode* old = Add(&module, new VxlPrivClass, "Old", "class Old");
    EXPECT_EQ(LoadAnalysisResult(m_path.c_str(), &module), ANALYSIS_LOADED);
    EXPECT_EQ(DumpTree(&module), "nsp geo | geo @:0\n  cls A | class A @:0\n  cls B | class B @:0\n");
    // The path is the key that ties the prepared result, the load and the replaced children
    // together, so the same one is passed to each call.
    EXPECT_TRUE(RestoreReplacedChildren(m_path.c_str(), &module));
    EXPECT_EQ(module.GetFirstChild(), old);
    EXPECT_EQ(DumpTree(&module), "cls Old | class Old @:0\n");
    // The discard ends what is held for the path, so the restore after it finds nothing to put
    // back and returns false.
    DiscardPreparedResult(m_path.c_str());
    EXPECT_FALSE(RestoreReplacedChildren(m_path.c_str(), &module));

    // Without a restore the replaced children go with the discard.
    PrepareAnalysisResult(m_path.c_str());
    // The file still holds the word written over it above, so this preparation reads damage. The
    // load reports it and leaves the module alone.
    EXPECT_EQ(LoadAnalysisResult(m_path.c_str(), &module), ANALYSIS_DAMAGED);
    EXPECT_EQ(DumpTree(&module), "cls Old | class Old @:0\n");
    // The damaged preparation is dropped before the same path is written and prepared again.
    DiscardPreparedResult(m_path.c_str());
    result.WriteMarkedFile(m_path.c_str());
    PrepareAnalysisResult(m_path.c_str());
    EXPECT_EQ(LoadAnalysisResult(m_path.c_str(), &module), ANALYSIS_LOADED);
    // Discarding after a successful load must touch only the replaced children; the dump after it
    // shows that the loaded ones remain in the module.
    DiscardPreparedResult(m_path.c_str());
    EXPECT_EQ(DumpTree(&module), "nsp geo | geo @:0\n  cls A | class A @:0\n  cls B | class B @:0\n");
}

// A result the front end handed over in memory is prepared as a read file's
// would be, with no file at the path; a damaged hand-off loads as a damaged file.
TEST_F(ResultFile, AHandedResultIsPreparedAsAReadOneAndADamagedOneKeepsTheOldChildren)
{
    // With no file at the path, a load that succeeds can only have used the records handed over.
    fs::remove(m_path);
    auto records = std::make_unique<VxlNode>();
    Add(Add(records.get(), new VxlNameSpace, "geo", "geo"), new VxlPrivClass, "A", "class A");
    Add(Add(records.get(), new VxlNameSpace, "geo", "geo"), new VxlPrivClass, "B", "class B");
    // Ownership of the records moves into the call, so they must not be used here afterwards. The
    // last argument says whether the result is damaged, and the count is the merged one, as for a
    // file.
    EXPECT_EQ(PrepareHandedResult(m_path.c_str(), std::move(records), false), 3u);
    VxlPrivModule module;
    Add(&module, new VxlPrivClass, "Old", "class Old");
    EXPECT_EQ(LoadAnalysisResult(m_path.c_str(), &module), ANALYSIS_LOADED);
    EXPECT_EQ(DumpTree(&module), "nsp geo | geo @:0\n  cls A | class A @:0\n  cls B | class B @:0\n");
    DiscardPreparedResult(m_path.c_str());

    // A damaged hand-off may come without records and counts 0. It is still remembered for the
    // path, so the load answers "damaged" and not "no file".
    EXPECT_EQ(PrepareHandedResult(m_path.c_str(), nullptr, true), 0u);
    EXPECT_EQ(LoadAnalysisResult(m_path.c_str(), &module), ANALYSIS_DAMAGED);
    EXPECT_EQ(DumpTree(&module), "nsp geo | geo @:0\n  cls A | class A @:0\n  cls B | class B @:0\n");
    DiscardPreparedResult(m_path.c_str());
    // Once the hand-off is discarded the load falls back to the path itself, where there is no
    // file.
    EXPECT_EQ(LoadAnalysisResult(m_path.c_str(), &module), ANALYSIS_NO_FILE);
}

// A namespace reopened many times, with namespaces reopened inside it, ends
// as one namespace of each name holding everything in the order met.
TEST_F(ResultFile, ReopenedNamespacesMergeAtEveryLevel)
{
    // Every round adds a new "a" with one class and an "in" inside it, then one class beside "a".
    // The expected text for "in" grows in the same loop, since all fifty end up in a single one.
    VxlNode root;
    std::string inner = "  nsp in | a::in @:0\n";
    for (int i = 0; i < 50; ++i) {
        VxlNode* a = Add(&root, new VxlNameSpace, "a", "a");
        const std::string name = "C" + std::to_string(i);
        Add(a, new VxlPrivClass, name.c_str(), ("class " + name).c_str());
        Add(Add(a, new VxlNameSpace, "in", "a::in"), new VxlPrivClass, ("I" + name).c_str(),
            ("class I" + name).c_str());
        Add(&root, new VxlPrivClass, ("T" + name).c_str(), ("class T" + name).c_str());
        inner += "    cls I" + name + " | class I" + name + " @:0\n";
    }
    // Counted as merged: one "a" with its 50 classes, one "in" with its 50,
    // and the 50 classes beside "a".
    EXPECT_EQ(MergeNameSpacesBelow(&root), 152u);
    std::string top;
    for (int i = 0; i < 50; ++i)
        top += "cls TC" + std::to_string(i) + " | class TC" + std::to_string(i) + " @:0\n";
    // The first namespace takes the others' children, in order; its inner one likewise.
    const std::string dump = DumpTree(&root);
    // A fatal check, so that a wrong start is reported with the whole dump before the long
    // comparison is made.
    ASSERT_EQ(dump.rfind("nsp a | a @:0\n", 0), 0u) << dump;
    std::string want = "nsp a | a @:0\n";
    // The first "a" already held C0 and then "in". The children of the other 49 are appended
    // behind those, so C1 to C49 follow the complete inner namespace and not C0.
    want += "  cls C0 | class C0 @:0\n" + inner;
    for (int i = 1; i < 50; ++i)
        want += "  cls C" + std::to_string(i) + " | class C" + std::to_string(i) + " @:0\n";
    // Only the first "a" is left and it was the root's first child, so all the classes beside it
    // come after it, in their old order.
    want += top;
    EXPECT_EQ(dump, want);
}

// One node for each way of being hidden, together with near misses that must stay visible. Every
// option is tried alone on every row, which also shows that no option hides what belongs to
// another.
TEST(HidePredicate, EachOptionHidesItsEntities)
{
    VxlProject project;
    project.AddDirectory("/usr/include/lib");
    VxlNode* module = Add(&project, new VxlPrivModule, "/src/a.cpp");
    VxlNode* declared = Add(module, new VxlPrivClass, "CDecl", "class CDecl");
    // The cleared flag makes this a mere declaration. Having no children in the tree is not
    // enough: Pair<K,V> below has none either, keeps its flag and stays visible.
    declared->m_flags &= ~VXL_F_CHILDREN;
    VxlNode* library = Add(module, new VxlPrivClass, "CLib", "class CLib");
    library->SetFileName("/usr/include/lib/lib.h");
    // The method gets no file name of its own; it is hidden through its class. The member of Point
    // goes with its structure in the same way.
    VxlNode* libraryMember = Method(library, "void f()");
    VxlNode* cStruct = Add(module, new VxlPrivClass, "Point", "struct Point");
    VxlNode* structMember = Add(cStruct, new VxlAttribute, "x", "int x");
    // For an alias the full name decides: one for a struct is a C entity, the next one for a class
    // is not.
    VxlNode* cAlias = Add(module, new VxlAlias, "RANGE", "typedef struct {...} RANGE");
    VxlNode* classAlias = Add(module, new VxlAlias, "CAlias", "typedef class CFoo CAlias");
    // Written with struct, but its template parameters keep it from counting as a C entity.
    VxlNode* templ = Add(module, new VxlPrivClass, "Pair<K,V>", "struct Pair<K,V>");
    VxlNode* plain = Add(module, new VxlPrivClass, "CFoo", "class CFoo");
    VxlNode* op = Method(plain, "CFoo &operator =(const CFoo &o)");
    // Every operator, however its name is spelt; names that only hold the word are none.
    VxlNode* call = Method(plain, "void operator()()");
    VxlNode* shift = Method(plain, "QDataStream &operator>>(QDataStream &s)");
    VxlNode* conversion = Method(plain, "operator bool() const");
    VxlNode* complement = Method(plain, "CFoo operator~() const");
    VxlNode* allocation = Method(plain, "void *operator new(size_t size)");
    VxlNode* count = Method(plain, "int operatorCount() const");
    VxlNode* setter = Method(plain, "void set_operator(int op)");

    struct Row {
        VxlNode* node;
        unsigned hiddenBy;   // the options that hide it
    };
    const Row rows[] = {
        {declared, CHidePredicate::HIDE_DECLARATIONS}, {library, CHidePredicate::HIDE_LIBRARY_ENTITIES},
        {libraryMember, CHidePredicate::HIDE_LIBRARY_ENTITIES}, {cStruct, CHidePredicate::HIDE_C_ENTITIES},
        {structMember, CHidePredicate::HIDE_C_ENTITIES}, {cAlias, CHidePredicate::HIDE_C_ENTITIES},
        {classAlias, 0}, {templ, 0}, {plain, 0}, {op, CHidePredicate::HIDE_CPP_OPERATORS},
        {call, CHidePredicate::HIDE_CPP_OPERATORS}, {shift, CHidePredicate::HIDE_CPP_OPERATORS},
        {conversion, CHidePredicate::HIDE_CPP_OPERATORS},
        {complement, CHidePredicate::HIDE_CPP_OPERATORS}, {allocation, CHidePredicate::HIDE_CPP_OPERATORS},
        {count, 0}, {setter, 0},
    };
    // The options are single bits, so masking a row's value with the current one tells whether
    // this option should hide the node.
    for (unsigned option : {1u, 2u, 4u, 8u}) {
        CHidePredicate hide(option);
        for (const Row& r : rows) {
            bool hidden = (r.hiddenBy & option) != 0;
            // The second argument is the answer wanted for a visible node: with 1 a hidden node
            // gives 0, and with 0 the result is turned round. Both forms are checked so that they
            // stay exact opposites.
            EXPECT_EQ(hide.Test(r.node, 1), hidden ? 0 : 1) << r.node->GetName() << " option " << option;
            EXPECT_EQ(hide.Test(r.node, 0), hidden ? 1 : 0) << r.node->GetName() << " option " << option;
        }
    }
    // Without options every node passes, so each hiding above is due to the option alone.
    CHidePredicate none(0);
    for (const Row& r : rows)
        EXPECT_EQ(none.Test(r.node, 1), 1);
}

// Lying below an include folder does not make a file a library file when it is itself a module of
// the project. Only entities from other files in the folder are hidden.
TEST(HidePredicate, TheProjectsOwnModuleFilesAreNoLibrary)
{
    // Every file below the include folder, the module's own one too.
    VxlProject project;
    project.AddDirectory("/usr/include");
    VxlNode* module = Add(&project, new VxlPrivModule, "/usr/include/gtest/gtest.h");
    // Adds a node with one text as name and full name and sets its file, on which this test's
    // answers depend.
    auto in = [](VxlNode* parent, VxlNode* child, const char* name, const char* file) {
        VxlNode* n = Add(parent, child, name, name);
        n->SetFileName(file);
        return n;
    };
    const char* own = "/usr/include/gtest/gtest.h";
    const char* library = "/usr/include/gtest/internal/port.h";
    // A namespace a library header opens first, holding classes of the module's own file.
    VxlNode* testing = in(module, new VxlNameSpace, "testing", library);
    VxlNode* test = in(testing, new VxlPrivClass, "Test", own);
    VxlNode* run = in(test, new VxlPrivMethod, "Run", own);
    VxlNode* port = in(testing, new VxlPrivClass, "Port", library);
    VxlNode* portMember = in(port, new VxlAttribute, "m", library);
    // A namespace holding library entities only.
    VxlNode* internal = in(testing, new VxlNameSpace, "internal", library);
    VxlNode* helper = in(internal, new VxlPrivClass, "Helper", library);
    // A free function of the own file in that namespace.
    VxlNode* init = in(testing, new VxlPrivMethod, "InitGoogleTest", own);
    // Outside every include folder nothing is a library entity.
    VxlNode* outside = in(module, new VxlPrivClass, "Mine", "/home/user/mine.h");

    struct Row {
        VxlNode* node;
        bool hidden;
    };
    const Row rows[] = {{testing, false}, {test, false},   {run, false},    {port, true},     {portMember, true},
                        {internal, true}, {helper, true}, {init, false}, {outside, false}};
    CHidePredicate hide(CHidePredicate::HIDE_LIBRARY_ENTITIES);
    for (const Row& r : rows)
        EXPECT_EQ(hide.Test(r.node, 1), r.hidden ? 0 : 1) << r.node->GetName();
    // The same nodes all pass without options, so their files alone hide nothing.
    CHidePredicate none(0);
    for (const Row& r : rows)
        EXPECT_EQ(none.Test(r.node, 1), 1) << r.node->GetName();
}

// The count works out each file's answers once: a module or an include
// folder added between counts is followed by the next one.
TEST(HidePredicate, CountsFollowTheProjectsModulesAndFolders)
{
    // The same count is repeated while the project changes in between. An answer kept from an
    // earlier count would show as an old number.
    VxlProject project;
    project.AddDirectory("/usr/include/lib");
    VxlNode* module = Add(&project, new VxlPrivModule, "/src/a.cpp");
    VxlNode* other = Add(&project, new VxlPrivModule, "/src/b.cpp");
    // The first module gets ten classes with a method each, 20 entities in all; the second gets
    // ten classes without members.
    for (int i = 0; i < 10; ++i) {
        const std::string name = "C" + std::to_string(i);
        VxlNode* c = Add(module, new VxlPrivClass, name.c_str(), ("class " + name).c_str());
        c->SetFileName("/usr/include/lib/lib.h");
        Method(c, "void f()");
        VxlNode* d = Add(other, new VxlPrivClass, name.c_str(), ("class " + name).c_str());
        d->SetFileName("/opt/more/more.h");
    }
    const unsigned library = CHidePredicate::HIDE_LIBRARY_ENTITIES;
    CHidePredicate::EntityCounts counts = CHidePredicate::CountEntities(module, library);
    EXPECT_EQ(counts.found, 20u);
    // The index is the number of the option and not its bit. All 20 are library entities, the
    // methods through their classes.
    EXPECT_EQ(counts.hiddenBy[1], 20u);

    // Adding the header as a module makes it one of the project's own files, so the 20 entities
    // hidden a moment ago are all shown.
    Add(&project, new VxlPrivModule, "/usr/include/lib/lib.h");
    counts = CHidePredicate::CountEntities(module, library);
    EXPECT_EQ(counts.shown, 20u);

    // The second module's classes come from this folder, so they turn into library entities only
    // now: none is shown and all ten are hidden.
    project.AddDirectory("/opt/more");
    counts = CHidePredicate::CountEntities(other, library);
    EXPECT_EQ(counts.shown, 0u);
    EXPECT_EQ(counts.hiddenBy[1], 10u);
}

} // namespace
