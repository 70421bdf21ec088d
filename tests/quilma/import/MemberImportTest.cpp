// Members of an imported class as a table: attributes with the association
// question answered by script, constructors, the destructor, methods with
// parameters, modifiers, access and bodies read from their files.

#include "ImportTestSupport.h"

#include <functional>

namespace
{
// Every test starts from a model that already holds the class CItem in the module Shop. An
// imported declaration naming CItem can therefore resolve to a known class, while one naming
// COther cannot, and that difference decides whether the association question comes up.
class MemberImportTest : public ImportTest
{
protected:
    // The table tests below call this again by hand for each row, so whatever is added here must
    // bear running several times within one test, each time after a TearDown. The base's SetUp
    // stays first because the lines after it already work on the kernel.
    void SetUp() override
    {
        ImportTest::SetUp();
        shopId = kernel->AddTopModule(0);
        Get<QLMModule>(shopId)->Rename("Shop");
        itemId = kernel->AddClass(shopId, 0, "CItem");
        kernel->AddAttributeTyped("code", "Integer", itemId);
    }

    // Imports a class CFoo into "Net" with the members the function adds, and
    // answers the lines of CFoo's listing below its class line.
    std::vector<std::string> ImportFoo(const std::function<void(VxlNode*)>& members,
                                       const char* declaration = "CFoo")
    {
        // The root node lives on the stack and the whole tree is finished, members included,
        // before ImportBrowseTree sees it. The result is read back from the project's listing, not
        // from the nodes, so a test sees what the model took and not what was offered.
        VxlNode root;
        VxlNode* foo = build::Class(&root, "CFoo", declaration, "Net");
        members(foo);
        ImportBrowseTree(&root);
        std::vector<std::string> lines = Listing(Project());
        // rfind with position 0 can match at the start of the line and nowhere else, which makes
        // it a test for a prefix. The prefix would also fit a longer class name such as CFooBar,
        // so a test that adds such a class could get that class's lines instead.
        auto it = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.rfind("  class CFoo", 0) == 0; });
        std::vector<std::string> out;
        // A class that was not imported gives an empty list. The tests expect at least a
        // constructor and a destructor line, so they then fail on the comparison, and the loop
        // below does not step past the end.
        if (it == lines.end())
            return out;
        // The first ++it skips the class line itself. Members are indented by four blanks and
        // classes by two, so the first line with less indentation ends CFoo, and substr(4) takes
        // the indentation off.
        for (++it; it != lines.end() && it->rfind("    ", 0) == 0; ++it)
            out.push_back(it->substr(4));
        return out;
    }
    // Picks the questions out of all recorded window calls, in the order they were asked, and cuts
    // the leading "ask " so that a test can compare the bare text. Other window calls are passed
    // over, so they do not disturb the count of questions.
    std::vector<std::string> Asked() const
    {
        std::vector<std::string> out;
        for (const std::string& call : windows.calls)
        {
            if (call.rfind("ask ", 0) == 0)
                out.push_back(call.substr(4));
        }
        return out;
    }

    QLMKERNELID itemId = 0;
};

// CFoo shows this line and the destructor's even when the imported tree declares neither, as in
// the attribute tests, so the expectations carry both. A change of the listing's format has to be
// followed here and in the tables.
const char* const kDefaultConstructor = "constructor ():Undefined public";
const char* const kDestructor = "destructor ~():Undefined public";

TEST_F(MemberImportTest, Attributes)
{
    struct Row
    {
        const char* name;
        const char* declaration;
        // Access as the browse tree gives it: 0 is public, 1 private and 2 protected. The Petal
        // conversion's results use another order, in which 1 is protected and 2 private.
        uint8_t access;
        // Answers for the association question, taken from the front. 2 keeps the member as an
        // attribute, and 0 leaves the matter open, so the question comes again: {0, 0, 2} leads to
        // three questions and then an attribute.
        std::deque<int> answers;
        const char* expected; // "" when not imported
        // Counted apart from the result, since a row can end as the right attribute and still have
        // asked too often or not at all. "COther* m_other" must stay at 0 because the model holds
        // no class of that name.
        int questions;
    };
    // The rows show what the import does to a name and a type. "Item" becomes "item" while
    // "m_pItem" stays, "NS::CItem" loses its qualifier and still finds CItem, "unsigned int"
    // becomes Integer and "double" Real. An attribute of type "enum Mode" is dropped, which leaves
    // the two implicit members alone.
    const Row rows[] = {
        {"m_count", "int m_count", 0, {}, "attribute m_count:Integer public", 0},
        {"m_pItem", "CItem *m_pItem", 0, {2}, "attribute m_pItem:CItem* public", 1},
        {"Item", "CItem Item", 0, {2}, "attribute item:CItem public", 1},
        {"m_pItem", "CItem *m_pItem", 0, {0, 0, 2}, "attribute m_pItem:CItem* public", 3},
        {"m_secret", "int m_secret", 1, {}, "attribute m_secret:Integer private", 0},
        {"m_guarded", "double m_guarded", 2, {}, "attribute m_guarded:Real protected", 0},
        {"k", "static const unsigned int k", 0, {}, "attribute k:Integer const public static", 0},
        {"m_name", "CString m_name", 0, {}, "attribute m_name:String public", 0},
        {"m_mode", "enum Mode m_mode", 0, {}, "", 0},
        {"m_ref", "const CItem & m_ref", 0, {2}, "attribute m_ref:CItem& const public", 1},
        {"m_other", "COther* m_other", 0, {}, "attribute m_other:COther* public", 0},
        {"m_qualified", "NS::CItem m_qualified", 0, {2}, "attribute m_qualified:CItem public", 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.declaration);
        // Googletest sets the fixture up once per test, not per row. Without this pair the next
        // row would import CFoo into a model that has one already, and would count the questions
        // of the rows before it. Googletest's own TearDown at the end matches the last SetUp.
        TearDown();
        SetUp();
        // The answers have to be in place before ImportFoo, because the import takes them while it
        // runs.
        windows.answers = row.answers;
        const auto lines = ImportFoo([&](VxlNode* foo) { build::Attribute(foo, row.name, row.declaration, row.access); });
        std::vector<std::string> expected;
        if (*row.expected)
            expected.push_back(row.expected);
        expected.push_back(kDefaultConstructor);
        expected.push_back(kDestructor);
        // The whole member list is compared, not just the attribute's line, so a member that
        // appears in addition fails the row as well. The order is the listing's: attributes,
        // constructors, then the destructor.
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(int(Asked().size()), row.questions);
    }
}

TEST_F(MemberImportTest, TheQuestionNamesTheDeclarationAndTheClass)
{
    // The answer 2 lets the import finish after one question. The expected text repeats the
    // declaration with its own spacing, "CItem *m_pItem", so the question must quote what the tree
    // holds and not the model's form "CItem*".
    windows.answers = {2};
    ImportFoo([](VxlNode* foo) { build::Attribute(foo, "m_pItem", "CItem *m_pItem"); });
    EXPECT_EQ(Asked(), std::vector<std::string>{"Would you like the attribute CItem *m_pItem in the class CFoo to be "
                                                "translated as association/aggregation?"});
}

TEST_F(MemberImportTest, YesToAllAsksOnceForTheWholeImport)
{
    // 3 means yes to all. Three attributes in two classes would each lead to the question, yet one
    // is asked and the two 2s stay unread. Had a second question come, it would have taken one of
    // them, and the check for two left over would fail.
    windows.answers = {3, 2, 2};
    // The tree is built here and not through ImportFoo, because the answer has to carry over from
    // CFoo to a second class, CBar, within the same import.
    VxlNode root;
    build::Attribute(build::Class(&root, "CFoo", "CFoo", "Net"), "m_a", "CItem * m_a");
    VxlNode* bar = build::Class(&root, "CBar", "CBar", "Net");
    build::Attribute(bar, "m_b", "CItem m_b");
    build::Attribute(bar, "m_c", "CItem * m_c");
    ImportBrowseTree(&root);
    EXPECT_EQ(Asked().size(), 1u);
    EXPECT_EQ(windows.answers.size(), 2u);
}

TEST_F(MemberImportTest, PredefinedAndPlaceholderTypesAreNeverAskedAbout)
{
    // "Undefined" is a class of the predefined-types module.
    ImportFoo([](VxlNode* foo) {
        build::Attribute(foo, "m_u", "Undefined * m_u");
        build::Attribute(foo, "m_w", "CWnd * m_w");
    });
    // No answers are scripted, since no question may come. An empty list, and not just a count of
    // 0, makes the failure message print the question that was asked.
    EXPECT_EQ(Asked(), std::vector<std::string>{});
}

TEST_F(MemberImportTest, Methods)
{
    struct Row
    {
        const char* name;
        const char* declaration;
        uint8_t access;
        // The complete listing of CFoo. A declaration the import refuses therefore shows as the
        // constructor and destructor alone, and a declared constructor appears between the two.
        std::vector<std::string> expected;
    };
    // "CFoo()" merges with the implicit constructor, whereas "CFoo(int n)" adds a second one.
    // "operator int()" and "Nameless()", which state no result type and are not named after the
    // class, add nothing. "int Broken" has no parameter list and still becomes a method without
    // parameters. Unnamed parameters are numbered from 1 as Param1 and Param2, and default values
    // are dropped.
    const Row rows[] = {
        {"GetName", "CString GetName() const", 0,
         {kDefaultConstructor, kDestructor, "method getName():String const public"}},
        {"operator int", "operator int()", 0, {kDefaultConstructor, kDestructor}},
        {"Bar", "void Bar(int, char *)", 2,
         {kDefaultConstructor, kDestructor, "method bar(Param1:Integer, Param2:Char*):Void protected"}},
        {"CFoo", "CFoo(int n)", 0, {kDefaultConstructor, "constructor (n:Integer):Undefined public", kDestructor}},
        {"CFoo", "CFoo()", 0, {kDefaultConstructor, kDestructor}},
        {"Run", "virtual CItem * Run(const CItem & item, unsigned long count = {unparsed}) const", 1,
         {kDefaultConstructor, kDestructor,
          "method run(item:CItem& const, count:Integer):CItem* const private virtual"}},
        {"Make", "static CFoo Make(CMap<int, char> m)", 0,
         {kDefaultConstructor, kDestructor, "method make(m:CMap[Integer,Char]):CFoo public static"}},
        {"Broken", "int Broken", 0, {kDefaultConstructor, kDestructor, "method broken():Integer public"}},
        {"Nameless", "Nameless()", 0, {kDefaultConstructor, kDestructor}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.declaration);
        TearDown();
        SetUp();
        EXPECT_EQ(ImportFoo([&](VxlNode* foo) { build::Method(foo, row.name, row.declaration, row.access); }),
                  row.expected);
    }
}

TEST_F(MemberImportTest, BodiesAreTheBytesBetweenTheBraces)
{
    // In this text the opening brace is at offset 24 and the closing one at 36. In the CRLF text
    // below they are at 26 and 40, because each line end before them takes one byte more. Offsets
    // count bytes, so line ends must not be translated on the way.
    const std::string lf = "int x;\nvoid CFoo::Run()\n{\n    go();\n}\n";
    const std::string crlf = "int x;\r\nvoid CFoo::Run()\r\n{\r\n    go();\r\n}\r\n";
    ServedBodies()["/src/lf.cpp"] = lf;
    ServedBodies()["/src/crlf.cpp"] = crlf;
    ServedBodies()["/src/ctor.cpp"] = "CFoo::CFoo() {a();}\nCFoo::~CFoo() {b();}\n";
    const auto lines = ImportFoo([&](VxlNode* foo) {
        // The start given is two bytes before the brace, at 22, the closing parenthesis of
        // "Run()". The body must still begin at 25, so the import has to look forward for the
        // brace itself. Walk, below, is given the brace's own offset.
        build::Method(foo, "Run", "void Run()", 0, "/src/lf.cpp", uint32_t(lf.find('{') - 2), uint32_t(lf.rfind('}')));
        // The path holds a "./" that the served file's name does not. Both the request and the
        // listing must show it as /src/crlf.cpp.
        build::Method(foo, "Walk", "void Walk()", 0, "/src/./crlf.cpp", uint32_t(crlf.find('{')),
                      uint32_t(crlf.rfind('}')));
        // In ctor.cpp the constructor's braces are at 13 and 18 and the destructor's at 34 and 39.
        // The bodies are then 14..18 and 35..39: the start is the first byte after the opening
        // brace, the end is the closing brace, which is not part of the body.
        build::Method(foo, "CFoo", "CFoo()", 0, "/src/ctor.cpp", 13, 18);
        build::Method(foo, "~CFoo", "~CFoo()", 0, "/src/ctor.cpp", 34, 39);
        // From here on come positions that give no text: a header file, an end of 0, an end equal
        // to the start, a file that is not served, and an end far beyond the file. The last
        // differs from the others, as it keeps a body entry that is empty, at 0..0, and still
        // names the file.
        build::Method(foo, "Header", "void Header()", 0, "/src/foo.h", 1, 5);
        build::Method(foo, "NoEnd", "void NoEnd()", 0, "/src/lf.cpp", 3, 0);
        build::Method(foo, "Backwards", "void Backwards()", 0, "/src/lf.cpp", 9, 9);
        build::Method(foo, "Missing", "void Missing()", 0, "/src/gone.cpp", 1, 5);
        // 4000000000 fits an unsigned 32-bit number but not a signed one, so the row also covers
        // an end that would turn negative if it passed through an int.
        build::Method(foo, "Beyond", "void Beyond()", 0, "/src/lf.cpp", 1, 4000000000u);
    });
    const std::string lfBody = "\n    go();\n";
    const std::string crlfBody = "\r\n    go();\r\n";
    const std::string lfStart = std::to_string(lf.find('{') + 1);
    const std::string crlfStart = std::to_string(crlf.find('{') + 1);
    const std::vector<std::string> expected = {
        "constructor ():Undefined public body[a();] at 14..18 in /src/ctor.cpp",
        "destructor ~():Undefined public body[b();] at 35..39 in /src/ctor.cpp",
        "method run():Void public body[" + lfBody + "] at " + lfStart + ".." + std::to_string(lf.rfind('}')) +
            " in /src/lf.cpp",
        "method walk():Void public body[" + crlfBody + "] at " + crlfStart + ".." + std::to_string(crlf.rfind('}')) +
            " in /src/crlf.cpp",
        "method header():Void public",
        "method noEnd():Void public",
        "method backwards():Void public",
        "method missing():Void public",
        "method beyond():Void public body[] at 0..0 in /src/lf.cpp",
    };
    EXPECT_EQ(lines, expected);
    // The requests come in the order in which the members were added, while the listing above puts
    // the constructor and the destructor first. Run, Walk, Missing and Beyond ask for their source
    // twice. NoEnd and Backwards, whose range holds nothing, ask once. Constructors ask with an
    // empty name and the destructor with "~". The comparison is exact, so one request more or less
    // in the import shows up here.
    EXPECT_EQ(files.calls, (std::vector<std::string>{
                               "header /src/shop.h CFoo",
                               "source /src/lf.cpp run",
                               "source /src/lf.cpp run",
                               "source /src/crlf.cpp walk",
                               "source /src/crlf.cpp walk",
                               "source /src/ctor.cpp ",
                               "source /src/ctor.cpp ~",
                               "header /src/foo.h header",
                               "source /src/lf.cpp noEnd",
                               "source /src/lf.cpp backwards",
                               "source /src/gone.cpp missing",
                               "source /src/gone.cpp missing",
                               "source /src/lf.cpp beyond",
                               "source /src/lf.cpp beyond",
                           }));
}
} // namespace

namespace
{
TEST_F(MemberImportTest, AttributesAnsweredYesBecomeAssociations)
{
    struct Row
    {
        const char* name;
        const char* declaration;
        // The listing's text after "  QLMAssociation ", or empty when the member stays an
        // attribute despite the answer.
        std::string association;
    };
    // A pointer gives aggregation 0, and a member held by value gives 1, also inside an array or a
    // container. The multiplicity is 1 for a single object, 0..n for a container and the bound
    // itself for "m_items[10]". CArray and the plain array get ordering 3, Set gets 1.
    const Row rows[] = {
        {"m_pItem", "CItem *m_pItem",
         "A_CFoo_CItem_1 end m_pItem aggregation 0 ordering 0 multiplicity 1 for \"CItem *m_pItem\""},
        {"Item", "CItem Item", "A_CFoo_CItem_1 end item aggregation 1 ordering 0 multiplicity 1 for \"CItem Item\""},
        {"m_items", "CArray<CItem, CItem &> m_items",
         "A_CFoo_CItem_1 end m_items aggregation 1 ordering 3 multiplicity 0..n for \"CArray<CItem, CItem &> "
         "m_items\""},
        {"m_items", "CItem m_items[10]",
         "A_CFoo_CItem_1 end m_items aggregation 1 ordering 3 multiplicity 10 for \"CItem m_items[10]\""},
        {"m_set", "Set<CItem> m_set",
         "A_CFoo_CItem_1 end m_set aggregation 1 ordering 1 multiplicity 0..n for \"Set<CItem> m_set\""},
        // The element CObject is a placeholder: no question, an attribute.
        {"m_list", "CObList m_list", ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.declaration);
        TearDown();
        SetUp();
        // 1 is yes for this one attribute. It is scripted for m_list too, where it stays unused
        // because no question comes.
        windows.answers = {1};
        const auto lines = ImportFoo([&](VxlNode* foo) { build::Attribute(foo, row.name, row.declaration); });
        std::vector<std::string> members{kDefaultConstructor, kDestructor};
        // An attribute that became an association is gone from the class, so just the two implicit
        // members remain. The line for the other case is written out for m_list, so a further row
        // without an association would need its own text here.
        if (row.association.empty())
            members.insert(members.begin(), "attribute m_list:CObList public");
        EXPECT_EQ(lines, members);
        std::vector<std::string> relations;
        // Associations belong to the module and are listed with two blanks, beside the classes.
        // ImportFoo's lines stop before them, so the whole listing is searched, and a second
        // association made by mistake would fail the comparison.
        for (const std::string& line : Listing(Project()))
        {
            if (line.rfind("  QLMAssociation", 0) == 0)
                relations.push_back(line);
        }
        EXPECT_EQ(relations, row.association.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{"  QLMAssociation " + row.association});
    }
}
} // namespace

namespace
{
// Identifiers beyond ASCII (UTF-8, or universal character names as a text
// may hold them) take a name the model accepts, the same each time, and the
// output window says which; a name the class holds already takes the next
// number; nothing stays nameless.
TEST_F(MemberImportTest, IdentifiersTheModelCannotHoldTakeAnAsciiNameAndAreNamed)
{
    VxlNode root;
    VxlNode* stop = build::Class(&root, "Haltestelle", "class Haltestelle", "Net");
    build::Attribute(stop, "anzahl", "int anzahl");
    build::Attribute(stop, "gr\xc3\xb6sse", "int gr\xc3\xb6sse");
    // This attribute turns into "gross" and takes that name before the next one, which is really
    // called "gross", comes along. The later one has to give way as "gross_2". If the two lines
    // changed places, the expected names and messages would change with them.
    build::Attribute(stop, "gro\xc3\x9f", "int gro\xc3\x9f");
    build::Attribute(stop, "gross", "int gross");
    build::Attribute(stop, "z\xc3\xa4hler", "int z\xc3\xa4hler");
    // A Greek lambda has no ASCII spelling here, so its code point is used: the bytes CE BB are
    // U+03BB, which gives "_u03bb".
    build::Attribute(stop, "\xce\xbb", "double \xce\xbb");
    build::Method(stop, "z\xc3\xa4hlen", "void z\xc3\xa4hlen(int n, int \xc3\xa4)");
    // The parameter's type is a class that is added to the tree further down. It must still read
    // "Zaehler*", so the class needs its new name before the members of Haltestelle are converted.
    // The class's message coming first in the output shows the same order.
    build::Method(stop, "Put", "void Put(Z\xc3\xa4hler *z)");
    VxlNode* counter = build::Class(&root, "Z\xc3\xa4hler", "class Z\xc3\xa4hler", "Net");
    build::Attribute(counter, "wert", "int wert");
    ImportBrowseTree(&root);

    const std::vector<std::string> listing = Listing(Project());
    auto has = [&](const std::string& line) { return std::find(listing.begin(), listing.end(), line) != listing.end(); };
    for (const char* line : {"    attribute anzahl:Integer public", "    attribute groesse:Integer public",
                             "    attribute gross:Integer public", "    attribute gross_2:Integer public",
                             "    attribute zaehler:Integer public", "    attribute _u03bb:Real public",
                             "    method zaehlen(n:Integer, ae:Integer):Void public",
                             "    method put(z:Zaehler*):Void public", "  class Zaehler header /src/shop.h"})
        EXPECT_TRUE(has(line)) << line << "\n" << ::testing::PrintToString(listing);
    // A member with an empty name would be listed as "attribute :Integer", with a blank directly
    // before the colon. Looking for that in every line catches such a member of whatever kind.
    for (const std::string& line : listing)
        EXPECT_EQ(line.find(" :"), std::string::npos) << line;
    // Two reasons are told apart. This one is for a character inside a name, as in
    // "z\xc3\xa4hler", and the next is for a name that begins with such a character, as the
    // parameter "\xc3\xa4" does.
    const std::string only = "The name may hold only the letters A to Z and a to z, digits and \"_\", not ";
    const std::string start = "The name must start with a letter (A to Z, a to z) or \"_\", not with ";
    EXPECT_EQ(windows.output,
              (std::vector<std::string>{
                  "Class Z\xc3\xa4hler is named \"Zaehler\" in the model. " + only + "\"\xc3\xa4\".",
                  "Class Haltestelle: the attribute \"gr\xc3\xb6sse\" is named \"groesse\" in the model. " + only +
                      "\"\xc3\xb6\".",
                  "Class Haltestelle: the attribute \"gro\xc3\x9f\" is named \"gross\" in the model. " + only +
                      "\"\xc3\x9f\".",
                  "Class Haltestelle: the attribute \"gross\" is named \"gross_2\" in the model. The name \"gross\" "
                  "is taken.",
                  "Class Haltestelle: the attribute \"z\xc3\xa4hler\" is named \"zaehler\" in the model. " + only +
                      "\"\xc3\xa4\".",
                  "Class Haltestelle: the attribute \"\xce\xbb\" is named \"_u03bb\" in the model. " + start +
                      "\"\xce\xbb\".",
                  "Class Haltestelle: the method \"z\xc3\xa4hlen\" is named \"zaehlen\" in the model. " + only +
                      "\"\xc3\xa4\".",
                  "Class Haltestelle: the parameter \"\xc3\xa4\" is named \"ae\" in the model. " + start +
                      "\"\xc3\xa4\".",
              }))
        << ::testing::PrintToString(windows.output);
}
} // namespace

namespace
{
// Declarations as real libraries write them (Qt, wxWidgets, OGRE, the
// standard library), as the front end writes their texts, and the model
// member each becomes: "*" and "&" inside a template's arguments make no
// pointer or reference of the member, the "const" after a parameter list
// makes a const method; what the model's types cannot hold (a const result,
// a pointer to a function, the pointers among a template's arguments) is
// named in the output window.
TEST_F(MemberImportTest, TypeTextsOfRealDeclarations)
{
    struct Row
    {
        const char* name;
        const char* declaration;
        const char* expected;
        const char* noted; // a part of the output window's line, "" for none
    };
    // In the expected text, "const" after the result's type means a const method or, within the
    // parentheses, a const parameter. A const result has no place there, so "const Entry &operator
    // [](size_t) const" shows one const and gets a note about the other. For
    // "std::map<...>::iterator" just the last part of the name remains, so no template argument is
    // lost and no note is due.
    const Row rows[] = {
        // the standard library
        {"Filter", "std::vector<CItem *> Filter(Pred) const", "method filter(Param1:Pred):vector[CItem] const public",
         "the method \"filter\" is of type std::vector<CItem *>; the model's vector[CItem] holds its arguments "
         "without their \"*\" and \"&\"."},
        {"operator []", "const Entry &operator [](size_t) const",
         "method operator [](Param1:Integer):Entry& const public", "returns a const result"},
        {"operator <<", "Message &operator <<(bool b)", "method operator <<(b:Boolean):Message& public", ""},
        {"operator <<", "Message &operator <<(const std::string &str)",
         "method operator <<(str:String& const):Message& public", ""},
        {"operator <", "bool operator <(const Entry &other) const",
         "method operator <(other:Entry& const):Boolean const public", ""},
        {"operator *", "Entry operator *(double factor) const", "method operator *(factor:Real):Entry const public",
         ""},
        {"operator ()", "int operator ()(int key)", "method operator ()(key:Integer):Integer public", ""},
        {"Statistics", "const std::map<std::string, int> &Statistics() const",
         "method statistics():map[String,Integer]& const public", "returns a const result"},
        {"Find", "std::map<int, std::vector<Entry *>>::iterator Find(int key)",
         "method find(key:Integer):iterator public", ""},
        {"Swap", "void Swap(std::vector<CItem *> &other) noexcept",
         "method swap(other:vector[CItem]&):Void public", "holds its arguments without"},
        // Qt
        {"Children", "const QObjectList &Children() const", "method children():QObjectList& const public",
         "returns a const result"},
        {"FindChildren", "QList<CItem *> FindChildren(const QString &name) const",
         "method findChildren(name:QString& const):QList[CItem] const public", "holds its arguments without"},
        {"Data", "const char *Data() const", "method data():Char* const public", "returns a const result"},
        // wxWidgets
        {"CallAfter", "void CallAfter(void (T::*method) ())", "method callAfter(method:Void*):Void public",
         "the parameter \"method\" of the method \"callAfter\" is a pointer to a function"},
        {"Bind", "void Bind(const EventTag &eventType, void (*function) (EventArg &), int winid = wxID_ANY)",
         "method bind(eventType:EventTag& const, function:Void*, winid:Integer):Void public",
         "the parameter \"function\" of the method \"bind\" is a pointer to a function, void (*function) (EventArg &)"},
        {"GetClientObject", "wxClientData *GetClientObject() const",
         "method getClientObject():wxClientData* const public", ""},
        // OGRE
        {"Translate", "virtual void Translate(const Vector3 &d, TransformSpace relativeTo = TS_PARENT)",
         "method translate(d:Vector3& const, relativeTo:TransformSpace):Void public virtual", ""},
        {"GetChildren", "const ChildNodeMap &GetChildren() const", "method getChildren():ChildNodeMap& const public",
         "returns a const result"},
        {"CreateChild", "SceneNode *CreateChild(const String &name, const Vector3 &translate = Vector3::ZERO)",
         "method createChild(name:String& const, translate:Vector3& const):SceneNode* public", ""},
    };
    // The output names the row's note once, or nothing when it has none.
    const auto ExpectNotedOnce = [this](const char* note)
    {
        int noted = 0;
        // The test of the note's first character is needed because find("") succeeds on any line,
        // and an empty note would then count every line of the output.
        for (const std::string& line : windows.output)
            noted += *note != 0 && line.find(note) != std::string::npos;
        EXPECT_EQ(noted, *note != 0 ? 1 : 0) << ::testing::PrintToString(windows.output);
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.declaration);
        TearDown();
        SetUp();
        const auto lines = ImportFoo([&](VxlNode* foo) { build::Method(foo, row.name, row.declaration, 0); });
        // Just the one expected line is looked for, unlike in the tables above, so the implicit
        // constructor and destructor need not be repeated in each row.
        EXPECT_NE(std::find(lines.begin(), lines.end(), row.expected), lines.end())
            << ::testing::PrintToString(lines);
        ExpectNotedOnce(row.noted);
        // ExpectNotedOnce counts nothing for a row without a note. This check adds that such a
        // declaration must leave the output window empty.
        if (*row.noted == 0)
            EXPECT_EQ(windows.output, std::vector<std::string>{});
    }
    // The bounds of "m_grid[4] [8]" do not reach the type, which is why the row has a note. A
    // pointer to a function becomes Void*, and nested template arguments keep their nesting, as in
    // map[Integer,vector[CItem]], but lose the "*".
    const Row attributes[] = {
        {"m_grid", "int m_grid[4] [8]", "attribute m_grid:Integer public", "the attribute \"m_grid\""},
        {"m_callback", "void (*m_callback) (int)", "attribute m_callback:Void* public",
         "the attribute \"m_callback\" is a pointer to a function"},
        {"m_name", "char const *const m_name", "attribute m_name:Char* const public", ""},
        {"m_index", "std::map<int, std::vector<CItem *>> m_index", "attribute m_index:map[Integer,vector[CItem]] public",
         "holds its arguments without"},
        {"m_children", "QList<CItem *> m_children", "attribute m_children:QList[CItem] public",
         "holds its arguments without"},
    };
    for (const Row& row : attributes)
    {
        SCOPED_TRACE(row.declaration);
        TearDown();
        SetUp();
        // Some of these declarations name CItem, which can bring up the association question, and
        // 2 keeps them attributes. Three answers are there in reserve, as this test does not check
        // how many are used.
        windows.answers = {2, 2, 2};
        const auto lines = ImportFoo([&](VxlNode* foo) { build::Attribute(foo, row.name, row.declaration, 0); });
        EXPECT_NE(std::find(lines.begin(), lines.end(), row.expected), lines.end())
            << ::testing::PrintToString(lines);
        ExpectNotedOnce(row.noted);
    }
}
} // namespace
