// Whole imports of browse trees against expected listings: modules made and
// tidied, classes, members, placeholders in "ReferredClasses", diagrams with
// the member groups hidden, the progress; clashes with existing classes;
// the same tree twice; hostile trees.

#include "ImportTestSupport.h"

#include "quilma/import/ImportModel.h"
#include "quilma/kernel/QLMTemplateClass.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
using Lines = std::vector<std::string>;

// Builds browse trees in memory, imports them into a project that already holds the module Shop
// with the class CItem, and compares the outcome with expected listings. Fakes stand in for the
// user interface and the files: answers are queued in them before an import, and the calls, output
// lines and progress they record are checked after it. Tests that import twice clear these records
// in between where they want only the second import's. A derived fixture adds a tree with library
// classes beside the project's own, to check which of them come in for each choice of classes.
class BrowseImportTest : public ImportTest
{
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        shopId = kernel->AddTopModule(0);
        Get<QLMModule>(shopId)->Rename("Shop");
        itemId = kernel->AddClass(shopId, 0, "CItem");
        // The attribute makes CItem a full class. Without content it would count as void, and an
        // import would replace it instead of reporting a clash.
        kernel->AddAttributeTyped("code", "Integer", itemId);
    }

    // A tree of the classes the tests share.
    void BuildShopTree(VxlNode& root)
    {
        // The namespace is only a level of the tree: CFoo lies inside it and still goes to the
        // module "Net" named by its own node.
        VxlNode* space = new VxlNameSpace;
        space->SetString(space->m_name, "shop");
        root.AppendChild(space);
        // The "./" in the path has to disappear: the listing expects /src/foo.h. The base CBase
        // has no node of its own in this tree, so it can only come in as a placeholder.
        VxlNode* foo = build::Class(space, "CFoo", "CFoo : public CBase", "Net", "/src/./foo.h", "A foo.");
        // The last argument is the access: 1 comes out as private, 2 as protected, and public when
        // it is left out.
        build::Attribute(foo, "m_count", "int m_count", 1);
        build::Attribute(foo, "m_pItem", "CItem *m_pItem");
        build::Method(foo, "GetCount", "int GetCount() const");
        // CHelper occurs only as the type of this parameter, which is enough to need a placeholder
        // class.
        build::Method(foo, "Reset", "void Reset(CHelper * helper, int level)", 2);
        // With no module name given, the class goes to a module with the default name, Module1.
        VxlNode* bar = build::Class(&root, "CBar", "CBar", nullptr, "/src/bar.cpp");
        build::Attribute(bar, "m_flag", "bool m_flag");
        // It gets a child so that its name, and not a lack of members, is what keeps it out of the
        // import.
        build::Class(&root, "{unnamed}", "{unnamed}", "Net")->AppendChild(new VxlAttribute);
        build::Class(&root, "CForward", "CForward", "Net"); // no children
        // Clashes with the full class CItem in Shop, so its m_x must not show up there.
        VxlNode* item = build::Class(&root, "CItem", "CItem", "Net");
        build::Attribute(item, "m_x", "int m_x");
    }

    // Gives the recorded calls that begin with the prefix, in their order; a call that merely
    // contains it further on does not count.
    std::vector<std::string> Calls(const char* prefix = "") const
    {
        std::vector<std::string> out;
        for (const std::string& call : windows.calls)
        {
            if (call.rfind(prefix, 0) == 0)
                out.push_back(call);
        }
        return out;
    }

    QLMKERNELID itemId = 0;
};

TEST_F(BrowseImportTest, ClassesGoToTheirModulesWithPlaceholdersAndDiagrams)
{
    VxlNode root;
    BuildShopTree(root);
    // The reply to the question about m_pItem. With 2 it stays an attribute of type CItem*, as the
    // listing shows.
    windows.answers = {2};
    ImportBrowseTree(&root);
    const Lines expected = {
        "module Shop",
        "  class CItem",
        "    attribute code:Integer public",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "module ReferredClasses",
        "  class CHelper",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "  class CBase",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "module Net",
        "  class CFoo \"A foo.\" header /src/foo.h",
        "    attribute m_count:Integer private",
        "    attribute m_pItem:CItem* public",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "    method getCount():Integer const public",
        "    method reset(helper:CHelper*, level:Integer):Void protected",
        "  QLMInheritance I_CFoo_CBase",
        "module Module1",
        "  class CBar header /src/bar.cpp",
        "    attribute m_flag:Boolean public",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "use Use_Net_ReferredClasses",
        "use Use_Module1_ReferredClasses",
    };
    EXPECT_EQ(Listing(Project()), expected);
    // The clash is reported before anything else, since the user may still cancel there. The
    // question about the association follows, then each new module gets its diagram, and the
    // arranging and the new layout come last. The relayout call names the modules whose diagrams
    // this import made.
    EXPECT_EQ(windows.calls,
              (Lines{
                  "ok/cancel 1 class of the file already exists in the project and is not imported (the output "
                  "window lists them).\nImport the other classes?",
                  "ask Would you like the attribute CItem *m_pItem in the class CFoo to be translated as "
                  "association/aggregation?",
                  "parent MainModule", "diagram ReferredClasses", "hide six groups ReferredClasses",
                  "parent MainModule", "diagram Net", "hide six groups Net",
                  "parent MainModule", "diagram Module1", "hide six groups Module1",
                  "arrange all",
                  "relayout ReferredClasses Net Module1",
              }));
    // Two classes are imported, CFoo and CBar, and the progress goes up in halves. The classes
    // left out take no step of their own.
    EXPECT_EQ(windows.progress, (std::vector<int>{0, 50, 100}));
    // Only CFoo is announced with a header; CBar comes from a .cpp file and causes no such call,
    // although the listing shows its path.
    EXPECT_EQ(files.calls, (Lines{"header /src/foo.h CFoo"}));
    // The module tree lists the diagram entities of the modules made.
    auto* net = Get<QLMBasicModule>(ModuleNamed("Net"));
    ASSERT_NE(net, nullptr);
    EXPECT_NE(net->GetClassDiagram()->GetId(), 0u);
}

TEST_F(BrowseImportTest, TheSameTreeTwiceReportsEveryClassAndChangesNothing)
{
    VxlNode root;
    BuildShopTree(root);
    ImportBrowseTree(&root);
    const Lines first = Listing(Project());
    // The number of ids also gives away an entity that was made and left behind without appearing
    // in the listing.
    const size_t ids = Project()->GetIdList().GetSize();
    // From here on the records hold the second import alone.
    windows.calls.clear();
    windows.progress.clear();
    windows.output.clear();
    ImportBrowseTree(&root);
    EXPECT_EQ(Listing(Project()), first);
    EXPECT_EQ(Project()->GetIdList().GetSize(), ids);
    // One box for all, the output window names each.
    EXPECT_EQ(Calls("box"), (Lines{"box 3 classes of the file already exist in the project and are not imported "
                                   "(the output window lists them)."}));
    // A line names the class by its declaration text, so CFoo appears with its base class.
    EXPECT_EQ(windows.output, (Lines{"ClassCFoo : public CBase already exists in the project!",
                                     "ClassCBar already exists in the project!",
                                     "ClassCItem already exists in the project!"}));
    EXPECT_EQ(Calls("diagram"), Lines{});
    EXPECT_EQ(windows.progress, std::vector<int>{100});
}

TEST_F(BrowseImportTest, CancellingAtTheReportOfExistingClassesChangesNothing)
{
    VxlNode root;
    // One class that clashes, to bring up the question, and one new class whose member type CThing
    // would need a placeholder if the import went on.
    build::Attribute(build::Class(&root, "CItem", "CItem", "Net"), "m_x", "int m_x");
    build::Attribute(build::Class(&root, "CNew", "CNew", "Net"), "m_item", "CThing * m_item");
    const Lines before = Listing(Project());
    const size_t ids = Project()->GetIdList().GetSize();
    // 0 is the cancel button. With nothing queued, as in the other tests, the import goes on.
    windows.okCancel = {0};
    ImportBrowseTree(&root);
    // The question is the only call: after a cancel not even the final arranging happens.
    EXPECT_EQ(windows.calls, (Lines{"ok/cancel 1 class of the file already exists in the project and is not imported "
                                    "(the output window lists them).\nImport the other classes?"}));
    EXPECT_EQ(windows.output, Lines{"ClassCItem already exists in the project!"});
    EXPECT_EQ(Listing(Project()), before);
    EXPECT_EQ(Project()->GetIdList().GetSize(), ids) << "no module, class or placeholder left behind";
    EXPECT_EQ(ModuleNamed("ReferredClasses"), 0u);
}

TEST_F(BrowseImportTest, SpecialisationsOfATemplateMadeByTheSameImportAreCheckedByTheirArgumentCount)
{
    // The template comes first and is made; its specialisations are tested
    // against it as against a class of the project.
    VxlNode root;
    struct Row
    {
        const char* name;
        bool reported;
    };
    // The first row makes the template with two formal arguments; the others are measured against
    // that count. In "Sel<T,enable_if<A,B>>" only the outer comma separates, which gives two
    // arguments. A name without a list does not match a template either.
    const Row rows[] = {{"Sel<T,U>", false},
                        {"Sel<T*,U>", false},            // two arguments: the same class, skipped silently
                        {"Sel<T,enable_if<A,B>>", false}, // two: the commas of its own lists do not count
                        {"Sel<T,U,V>", true},             // three arguments
                        {"Sel", true},                   // not a template
                        {"Sel<T>", true}};
    // Each class gets a member, since a class without children is taken for a forward declaration
    // and would be skipped before the check.
    for (const Row& row : rows)
        build::Attribute(build::Class(&root, row.name, (std::string("struct ") + row.name).c_str(), "Net"), "m_x",
                         "int m_x");
    ImportBrowseTree(&root);
    Lines reported;
    for (const Row& row : rows)
        if (row.reported)
            reported.push_back(std::string("Class") + row.name + " already exists in the project!");
    EXPECT_EQ(windows.output, reported);
    // Three of the six rows are reported, and because the template itself is new there is
    // something to import, so the user is asked instead of only told.
    EXPECT_EQ(Calls("ok/cancel"), (Lines{"ok/cancel 3 classes of the file already exist in the project and are not "
                                         "imported (the output window lists them).\nImport the other classes?"}));
    EXPECT_EQ(Calls("box"), Lines{});
    QLMProjectEntity* sel = kernel->GetEntity(Id("Sel"));
    ASSERT_NE(sel, nullptr);
    // Formal arguments count from 0, so the one at 1 is U, from the first declaration.
    ASSERT_EQ(ImportModel::GetFormalArgumentCount(sel), 2);
    EXPECT_EQ(ImportModel::GetFormalArgumentAt(sel, 1)->GetName(), CString("U"));
}

TEST_F(BrowseImportTest, AVoidPlaceholderIsReplacedOnceAndGetsItsSymbolOnTheNodesModule)
{
    {
        // In this first import CBase is known only as the base of CFoo, which leaves a void class
        // in "ReferredClasses".
        VxlNode root;
        VxlNode* foo = build::Class(&root, "CFoo", "CFoo : public CBase", "Net");
        build::Attribute(foo, "m_count", "int m_count");
        ImportBrowseTree(&root);
    }
    // The id is kept for comparison: the placeholder must be filled where it stands, or the
    // inheritance from CFoo would point to another class.
    const QLMKERNELID base = Id("CBase");
    ASSERT_NE(base, 0u);
    windows.calls.clear();
    VxlNode root;
    VxlNode* first = build::Class(&root, "CBase", "CBase", "Net", "/src/base.h", "The base.");
    build::Attribute(first, "m_level", "long m_level");
    // By the time this node is reached CBase is no longer void, so it must not be replaced again.
    // It is passed over without a report: m_other is missing from the listing and no clash message
    // is among the calls.
    VxlNode* second = build::Class(&root, "CBase", "CBase", "Other");
    build::Attribute(second, "m_other", "int m_other");
    ImportBrowseTree(&root);
    EXPECT_EQ(Id("CBase"), base);
    const Lines listing = Listing(Project());
    const Lines expected = {
        "module Shop",
        "  class CItem",
        "    attribute code:Integer public",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "module ReferredClasses",
        "  class CBase \"The base.\"",
        "    attribute m_level:Integer public",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "module Net",
        "  class CFoo header /src/shop.h",
        "    attribute m_count:Integer public",
        "    constructor ():Undefined public",
        "    destructor ~():Undefined public",
        "  QLMInheritance I_CFoo_CBase",
        "use Use_Net_ReferredClasses",
    };
    // CBase takes over the comment and the member from its node but stays in "ReferredClasses",
    // although the node names "Net".
    EXPECT_EQ(listing, expected);
    // Net's diagram from the first import shows CBase now, as principal.
    EXPECT_EQ(windows.calls, (Lines{"box Replacing void class with full version:CBase", "place CBase on Net",
                                    "principal CBase", "arrange Net", "arrange all",
                                    "relayout"})); // "Other" was made, left empty and deleted
    // The file calls were not cleared between the imports, so CFoo's header from the first one is
    // still in front.
    EXPECT_EQ(files.calls, (Lines{"header /src/shop.h CFoo", "header /src/base.h CBase"}));
}

TEST_F(BrowseImportTest, AReplacedClassGetsADiagramMadeForItsModuleWhenNoneIsOpen)
{
    {
        VxlNode root;
        VxlNode* foo = build::Class(&root, "CFoo", "CFoo : public CBase", "Net");
        build::Attribute(foo, "m_count", "int m_count");
        // Without diagrams in the first import, Net has none when CBase is replaced. The switch
        // goes back on before the second import, which then has to make one.
        windows.makeDiagrams = false;
        ImportBrowseTree(&root);
        windows.makeDiagrams = true;
    }
    windows.calls.clear();
    VxlNode root;
    build::Attribute(build::Class(&root, "CBase", "CBase", "Net"), "m_level", "int m_level");
    ImportBrowseTree(&root);
    // The diagram of Net is made before CBase is placed on it, and since it is new in this import,
    // Net is named in the relayout. In the test before, where the diagram already existed, that
    // call names no module.
    EXPECT_EQ(windows.calls,
              (Lines{"box Replacing void class with full version:CBase", "parent MainModule", "diagram Net",
                     "hide six groups Net", "place CBase on Net", "principal CBase", "arrange Net", "arrange all",
                     "relayout Net"}));
}

TEST_F(BrowseImportTest, ClashesWithStandardTypesAndFullClassesAreReported)
{
    VxlNode root;
    // String is a standard type of the project, so a class of that name clashes although no module
    // of the test holds it.
    build::Attribute(build::Class(&root, "String", "String", "Net"), "m_text", "char * m_text");
    build::Attribute(build::Class(&root, "CItem", "CItem : public CBase", "Net"), "m_x", "int m_x");
    ImportBrowseTree(&root);
    // Unlike a cancelled import, one in which every class clashes still runs to its end, with the
    // arranging and an empty relayout.
    EXPECT_EQ(windows.calls, (Lines{"box 2 classes of the file already exist in the project and are not imported "
                                    "(the output window lists them).",
                                    "arrange all", "relayout"}));
    EXPECT_EQ(windows.output, (Lines{"ClassString already exists in the project!",
                                     "ClassCItem : public CBase already exists in the project!"}));
    EXPECT_EQ(ModuleNamed("ReferredClasses"), 0u); // made by this import, left empty, deleted
    EXPECT_EQ(ModuleNamed("Net"), 0u);
}

TEST_F(BrowseImportTest, ARefusedExportModuleNameKeepsTheDefaultNameAndCollectsItsClasses)
{
    VxlNode root;
    build::Attribute(build::Class(&root, "CA", "CA", "my-mod"), "a", "int a");
    build::Attribute(build::Class(&root, "CB", "CB", "my-mod"), "b", "int b");
    ImportBrowseTree(&root);
    // Both classes ask for the same refused name. The second must find the module made for the
    // first, so there is one Module1 and not a new module for each class.
    const Lines listing = Listing(Project());
    EXPECT_EQ(std::count(listing.begin(), listing.end(), "module Module1"), 1);
    // Only lines of modules begin with the word at the first column; classes and members are
    // indented.
    EXPECT_EQ(std::count_if(listing.begin(), listing.end(), [](const std::string& l) { return l.rfind("module", 0) == 0; }),
              2); // Shop and the default-named module; "ReferredClasses" stayed empty
    EXPECT_NE(std::find(listing.begin(), listing.end(), "  class CB header /src/shop.h"), listing.end());
}

TEST_F(BrowseImportTest, HostileTreesImportTheRestWithoutLargeReads)
{
    SetBodyReader(nullptr); // the real files
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("import-hostile-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / ".config");
    // A source that has no end: reading it up to the end position given below would take almost 4
    // GB.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.c");
    const std::string inHeader = "void F() {x();}";
    {
        std::ofstream out(dir / ".config" / "body.h", std::ios::binary);
        out << inHeader;
    }
    const std::string zero = (dir / "zero.c").string();
    const std::string config = (dir / ".config" / "body.h").string();
    std::string deep = "CDeep";
    for (int i = 0; i < 5000; ++i)
        deep += "<A";
    // The closed text has to be built before the member name is added to deep. It has 5000 opening
    // and 5000 closing brackets, while deep is left without any closing one.
    std::string closed = deep + std::string(5000, '>') + " m_closed";
    deep += " m_deep";

    VxlNode root;
    VxlNode* foo = build::Class(&root, "CFoo", "CFoo : public CList<CItem", "Net");
    // 0xFFFFFFF0 is 4294967280, an end position far beyond any sensible source. Since the path
    // does not lead to a regular file, the method comes in without a body.
    build::Method(foo, "Zero", "void Zero()", 0, zero.c_str(), 0, 0xFFFFFFF0u);
    // In the text written above, position 9 is the opening brace and 14 the closing one, so the
    // positions fit the file. The method must still be listed without a body.
    build::Method(foo, "Config", "void Config()", 0, config.c_str(), 9, 14);
    build::Attribute(foo, "m_deep", deep.c_str());
    build::Attribute(foo, "m_open", "CList<CItem m_open");
    build::Attribute(foo, "m_closed", closed.c_str());
    build::Attribute(foo, "", "int ");
    build::Method(foo, "", "void ()");
    build::Method(foo, "NoParen", "int NoParen");
    build::Attribute(foo, "m_star", "* m_star");
    build::Attribute(build::Class(&root, "", "", "Net"), "x", "int x");
    // The last member, added after all the malformed ones, shows that none of them stops the
    // import of its class.
    build::Attribute(foo, "m_last", "int m_last");
    ImportBrowseTree(&root);
    std::filesystem::remove_all(dir);

    const Lines listing = Listing(Project());
    // Compares whole lines, so a method found without a body part at its end has none.
    auto has = [&](const std::string& line) { return std::find(listing.begin(), listing.end(), line) != listing.end(); };
    EXPECT_TRUE(has("    method zero():Void public")) << ::testing::PrintToString(listing); // no regular file: no record
    EXPECT_TRUE(has("    method config():Void public"));
    EXPECT_TRUE(has("    method noParen():Integer public"));
    EXPECT_TRUE(has("    attribute m_last:Integer public"));
    EXPECT_TRUE(has("  class CFoo header /src/shop.h"));
    // Past 32 levels the rest is one name: a placeholder class, no deeper recursion.
    const auto closedLine = std::find_if(listing.begin(), listing.end(), [](const std::string& l) {
        // Only the beginning is compared, because the rest of the nested arguments follows as one
        // very long name.
        return l.rfind("    attribute m_closed:CDeep[A[A[", 0) == 0;
    });
    EXPECT_NE(closedLine, listing.end());
    EXPECT_FALSE(has("    attribute :Integer public")); // a member without a name is left out, and said
    EXPECT_NE(std::find(windows.output.begin(), windows.output.end(),
                        "Class CFoo: the attribute \"\" is left out: it has no name."),
              windows.output.end())
        << ::testing::PrintToString(windows.output);
    EXPECT_FALSE(has("    attribute m_star:* public")); // no type word: not imported
    EXPECT_FALSE(has("  class ")); // no class without a name
    EXPECT_FALSE(has("    attribute m_deep:CDeep public")); // unclosed: no first word
}
} // namespace

namespace
{
TEST_F(BrowseImportTest, ClassesOfOpenLibrariesAreKnownByName)
{
    // A library project numbered 1 with a class of its own.
    auto* library = new QLMProject("Lib");
    // The project, its module and the class are registered first and renumbered together
    // afterwards; the number 1 is also the key under which the library is entered below.
    library->RegisterEntity(library);
    auto* module = new QLMBasicModule("Collections", "", library);
    library->RegisterEntity(module);
    auto* list = new QLMSimpleClass("CLibThing", "", module); // void, but a library's
    module->AddClass(list);
    library->RegisterEntity(list);
    library->RenumberAsLibrary(1);
    libraries.libraries[1] = library;
    VxlNode root;
    build::Attribute(build::Class(&root, "CLibThing", "CLibThing", "Net"), "m_x", "int m_x");
    build::Attribute(build::Class(&root, "CUser", "CUser", "Net"), "m_list", "CLibThing * m_list");
    windows.answers = {2};
    ImportBrowseTree(&root);
    EXPECT_EQ(windows.output, Lines{"ClassCLibThing already exists in the project!"});
    EXPECT_EQ(Calls("ask").size(), 1u); // a library class is outside "ReferredClasses"
    auto* user = Get<QLMClass>(Id("CUser"));
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(user->GetAttributes().GetSize(), 1);
    EXPECT_STREQ(user->GetAttributes()[0]->GetType()->GetName().GetString(), "CLibThing");
    // The attribute must refer to the library's own class object, not to a placeholder that merely
    // has the same name.
    EXPECT_EQ(user->GetAttributes()[0]->GetType(), list);
    EXPECT_EQ(list->GetAttributes().GetSize(), 0); // the library's class stays as it was
}
} // namespace

namespace
{
// An analysed project as the analyser saves it: the module's own classes,
// and beside them what it read of the libraries: Qt's headers under an
// include folder of the project, the compiler's own headers marked by the
// front end, and a header of the project's own that lies under an include
// folder but is a module of the project.
class LibraryEntitiesTest : public BrowseImportTest
{
protected:
    // Builds one tree with nine classes of three origins. Where a class belongs is decided by its
    // file path, by the include folders of the project, by the project's modules and by the front
    // end's mark, so each group below differs from the others in one of these.
    void SetUp() override
    {
        BrowseImportTest::SetUp();
        auto* project = new VxlProject;
        project->SetString(project->m_name, "Catalog");
        project->AddDirectory("/usr/include");
        root.AppendChild(project);
        auto* module = new VxlPrivModule;
        module->SetString(module->m_name, "/src/catalog.cpp");
        project->AppendChild(module);
        // This header lies under the include folder, yet it is a module of the project, and that
        // has to count for more: its class Tag is the project's own.
        auto* own = new VxlPrivModule;
        own->SetString(own->m_name, "/usr/include/catalog/tags.h");
        project->AppendChild(own);

        const char* qt = "/usr/include/x86_64-linux-gnu/qt6/QtXml/qdom.h";
        build::Attribute(build::Class(module, "QObject", "class QObject", nullptr, qt), "d_ptr", "QObjectData * d_ptr");
        build::Attribute(build::Class(module, "QDomNode", "class QDomNode", nullptr, qt), "impl", "QDomNodePrivate * impl");
        // QDomNode is used only as the base of this library class. When just the project's own
        // classes are imported, nothing of theirs names it, so it must not get a placeholder.
        build::Attribute(build::Class(module, "QDomDocument", "class QDomDocument : public QDomNode", nullptr, qt),
                         "m_x", "int m_x");
        build::Attribute(build::Class(module, "QList<T>", "class QList<T>", nullptr, qt), "d", "Data d");
        // The compiler's headers are marked whatever the include folders.
        for (const char* name : {"basic_string<_CharT,_Traits,_Alloc>", "_Variant_storage_alias"})
        {
            // The path is outside the include folder given above, so only the two marks set next
            // can tell these classes from the project's own.
            VxlNode* internal = build::Class(module, name, name, nullptr, "/opt/gcc/include/c++/12/variant");
            internal->m_flags |= VXL_F_INPROJECT;
            internal->m_inProject = 1;
            build::Attribute(internal, "_M_u", "_Storage _M_u");
        }

        // Reaches the library in three ways: QObject as a base, QDomDocument as a member's type
        // and QList as a template with arguments. Each must lead to a placeholder.
        VxlNode* catalog = build::Class(module, "Catalog", "class Catalog : public QObject", nullptr, "/src/catalog.cpp");
        build::Attribute(catalog, "m_document", "QDomDocument m_document");
        build::Attribute(catalog, "m_entries", "QList<Entry> m_entries");
        build::Attribute(build::Class(module, "Entry", "class Entry", nullptr, "/src/catalog.h"), "m_title",
                         "int m_title");
        build::Attribute(build::Class(own, "Tag", "class Tag", nullptr, "/usr/include/catalog/tags.h"), "m_id",
                         "int m_id");
    }

    // Each class of the project's own modules (not "BasicTypes") after its module's name.
    Lines ClassesByModule()
    {
        Lines out;
        QLMModuleArray& modules = Project()->GetRootModule()->GetSubModules();
        for (int i = 0; i < int(modules.GetSize()); ++i)
        {
            // Submodules of another kind hold no classes of interest here and are passed over, as
            // is the module of the basic types.
            auto* basic = dynamic_cast<QLMBasicModule*>(modules[i]);
            if (basic == nullptr || basic->GetId() == basicTypesId)
                continue;
            for (int k = 0; k < int(basic->GetClasses().GetSize()); ++k)
                out.push_back(std::string(basic->GetName().GetString()) + " " +
                              basic->GetClasses()[k]->GetName().GetString());
        }
        // Sorted, so the tests do not depend on the order in which the import makes modules and
        // classes.
        std::sort(out.begin(), out.end());
        return out;
    }

    // A member of the fixture, since the tree is built in SetUp and must last until the test has
    // imported it.
    VxlNode root;
};

TEST_F(LibraryEntitiesTest, AProjectBringsItsOwnClassesAndPlaceholdersForTheLibraryClassesTheyUse)
{
    windows.answers = {3};
    ImportBrowseTree(&root, BrowseClasses::Own);
    EXPECT_EQ(ClassesByModule(), (Lines{"Module1 Catalog", "Module1 Entry", "Module1 Tag",
                                        "ReferredClasses QDomDocument", "ReferredClasses QList",
                                        "ReferredClasses QObject", "Shop CItem"}));
    // The placeholders are void, as for any unknown type; the template takes
    // its argument's name from the library's declaration.
    auto* object = Get<QLMClass>(Id("QObject"));
    ASSERT_NE(object, nullptr);
    // The library's node for QObject has the member d_ptr; an empty class proves that only its
    // name was taken over.
    EXPECT_EQ(object->GetAttributes().GetSize(), 0);
    auto* list = Get<QLMTemplateClass>(Id("QList"));
    ASSERT_NE(list, nullptr);
    // The project writes QList<Entry>, so the name T can only come from the declaration in the
    // tree.
    EXPECT_NE(list->FindFormalArgumentByName("T"), nullptr);
    EXPECT_EQ(windows.output, Lines{}) << "no clash, no refusal";
    EXPECT_EQ(Calls("box"), Lines{});
}

// Each class counted once by where it is defined: Catalog, Entry and Tag
// (a module of the project lies under the include folder) are the
// project's own, the four of Qt's header the include folder's, the two
// marked by the front end the compiler's.
TEST_F(LibraryEntitiesTest, ClassesAreCountedByWhereTheyAreDefined)
{
    // The counting needs only the tree and is done before the import. 3 + 4 + 2 accounts for all
    // nine classes, each in one group.
    const BrowseClassCounts counts = CountBrowseClasses(&root);
    EXPECT_EQ(counts.own, 3);
    EXPECT_EQ(counts.includeFolders, 4);
    EXPECT_EQ(counts.compiler, 2);
    windows.answers = {3};
    const BrowseImportResult result = ImportBrowseTree(&root, BrowseClasses::Own);
    // Only the three own classes count as imported; the classes made for their references are
    // counted apart.
    EXPECT_EQ(result.imported, 3);
    EXPECT_EQ(result.placeholders, 3) << "QObject, QDomDocument and QList";
}

// A library analysed as the project: its include folders' classes come on
// request, the compiler's still stay out.
TEST_F(LibraryEntitiesTest, TheIncludeFoldersClassesComeWithoutTheCompilers)
{
    windows.answers = {3};
    const BrowseImportResult result = ImportBrowseTree(&root, BrowseClasses::OwnAndIncludeFolders);
    // The three own classes and the four from the include folder.
    EXPECT_EQ(result.imported, 7);
    const Lines classes = ClassesByModule();
    for (const char* name : {"Module1 QObject", "Module1 QDomDocument", "Module1 QDomNode", "Module1 QList",
                             "Module1 Catalog", "Module1 Entry", "Module1 Tag"})
        EXPECT_NE(std::find(classes.begin(), classes.end(), name), classes.end()) << name;
    // The compiler's classes must not be registered at all, not even as placeholders.
    for (const char* name : {"basic_string", "_Variant_storage_alias"})
        EXPECT_EQ(Project()->FindRegisteredType(name), nullptr) << name;
}

TEST_F(LibraryEntitiesTest, WhatTheAnalyserHandsOverComesWhole)
{
    windows.answers = {3};
    // With this choice neither the include folders nor the front end's mark keeps a class out. The
    // templates are looked up without their argument lists, so basic_string stands for the
    // specialised name in the tree.
    ImportBrowseTree(&root, BrowseClasses::All);
    const Lines classes = ClassesByModule();
    for (const char* name : {"Module1 QObject", "Module1 QDomDocument", "Module1 basic_string",
                             "Module1 _Variant_storage_alias", "Module1 Catalog"})
        EXPECT_NE(std::find(classes.begin(), classes.end(), name), classes.end()) << name;
}
} // namespace
