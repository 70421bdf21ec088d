// Declaration keys, the finder's tables and the source scanner.
#include "vexalor/engine/MethodBodyFinder.h"

#include "browsefile/vxliterator.h"
#include "vexalor/engine/TempFileName.h"
#include "tests/vexalor/engine/AnalyserFakes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Builds the lookup key the way a caller must: names and default values are cleared first, then
// the shortened text is normalised. The text comes in by value because both steps rewrite it in
// place, so a table row can be passed directly.
std::string Key(const MethodBodyFinder& f, std::string text)
{
    MethodBodyFinder::ClearVariableNames(text);
    f.NormalizeDeclaration(text);
    return text;
}

TEST(DeclarationKeys, DefinitionsAndDeclarationsMeet)
{
    MethodBodyFinder f;
    // One declaration and the key it must give. Rows with equal keys are the point of the table,
    // since a body is found only when a declaration and its definition reduce to the same text.
    struct Row {
        const char* text;
        const char* key;
    };
    // The rows show what a key drops: parameter names, defaults, template arguments, a leading
    // static or virtual, the namespace of a parameter type and a const after the parameter list. A
    // const inside the list stays. The spellings of a built-in type fold into one, so "long
    // unsigned int" and "unsigned long" both give "unsignedlong". Before "..." the comma goes too,
    // hence "constchar*...".
    const Row rows[] = {
        {"void CFoo::Bar(int a, char* b)", "voidCFoo::Bar(int,char*)"},
        {"void CFoo::Bar(int, char *)", "voidCFoo::Bar(int,char*)"},
        {"unsigned long int f(unsigned long int n)", "unsignedlongf(unsignedlong)"},
        {"long unsigned int f(long unsigned int n)", "unsignedlongf(unsignedlong)"},
        {"unsigned long f(unsigned long n)", "unsignedlongf(unsignedlong)"},
        {"short signed int f(short signed int n)", "shortf(short)"},
        {"int f(int n = {unparsed})", "intf(int)"},
        {"int f(int n = 5)", "intf(int)"},
        {"int Foo<int>::get()", "intFoo::get()"},
        {"int Foo<T>::get()", "intFoo::get()"},
        {"template <class T> T Foo<T>::get() const", "TFoo::get()"},
        {"virtual void CFoo::Bar(const ns::CItem& item) const", "voidCFoo::Bar(constCItem&)"},
        {"static void CFoo::Log(const char* fmt, ...)", "voidCFoo::Log(constchar*...)"},
        {"Foo::Foo(int a)", "Foo::Foo(int)"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Key(f, r.text), r.key) << r.text;
}

TEST(DeclarationKeys, FailuresThrowOne)
{
    // Each entry breaks the search for a parameter list in its own way: no closing parenthesis, a
    // closing one before the opening one, an "=" in the function's own name, and a default value
    // whose call leaves the list unclosed. The check below compares the type thrown, int, and not
    // its value.
    const char* const bad[] = {"void f(", "void f) (", "CFoo& CFoo::operator=(const CFoo& o)",
                               "void f(int a = g(1)"};
    for (const char* text : bad) {
        std::string t = text;
        EXPECT_THROW(MethodBodyFinder::ClearVariableNames(t), int) << text;
    }
    // The first default holds a comma and a parenthesis inside a string, the second holds nested
    // parentheses, so a plain search for the next comma or ")" would cut in the wrong place.
    std::string t = "void f(int a = \"x,)\", int b = (1 + 2))";
    EXPECT_NO_THROW(MethodBodyFinder::RemoveDefaultArguments(t));
    // find_first_of looks for any single character of the set, so no equals sign, quote or digit 2
    // may be left from either default, while the second parameter itself must survive.
    EXPECT_EQ(t.find_first_of("=\"2"), std::string::npos);
    EXPECT_NE(t.find("int b"), std::string::npos);
}

TEST(DeclarationKeys, WholeWordsAndDisplayForm)
{
    std::string t = "int_long long int x; = {unparsed}y";
    ReplaceWholeWord(t, "long int", "long");
    // Here the pattern ends in a brace and a letter follows at once, yet it is still replaced: a
    // neighbouring letter blocks a match only where the pattern itself ends in a word character.
    ReplaceWholeWord(t, "= {unparsed}", "");
    EXPECT_EQ(t, "int_long long x; y");

    MethodBodyFinder f;
    // Unlike a key, the display form keeps parameter names and single spaces. Runs of spaces
    // shrink to one, and virtual, the trailing const and the redundant int go.
    std::string d = "  virtual  unsigned long int  Get( int  a ) const";
    f.NormalizeForDisplay(d);
    EXPECT_EQ(d, "unsigned long Get( int a )");
}

// Gives the running test an empty folder of its own. The process id and the test name keep
// parallel runs apart, and leftovers are deleted first. Call it only while a test runs, as
// current_test_info() is null otherwise. The caller removes the folder.
fs::path TempDir()
{
    fs::path dir = fs::temp_directory_path() /
                   ("finder-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(MethodBodyFinderTables, MacrosAndTypedefs)
{
    fs::path dir = TempDir();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // LoadMacros opens the file.
    std::ofstream(dir / "macros.txt") << "#define MAX(a, b) ((a) > (b) ? (a) : (b))\n"
                                      << "#define TWO_LINES first \\\n second\n"
                                      << "#define SELF SELF SELF\n"
                                      << "  #define ODD(x\n";
    MethodBodyFinder f;
    f.LoadMacros((dir / "macros.txt").c_str());
    EXPECT_EQ(f.GetMacroParameters().at("MAX"), "(a, b)");
    EXPECT_EQ(f.GetReplacements().at("MAX"), "((a) > (b) ? (a) : (b))");
    // A continued line loses its backslash but keeps the line break and the space that starts the
    // next line.
    EXPECT_EQ(f.GetReplacements().at("TWO_LINES"), "first \n second");
    // A parameter list that is never closed is kept as far as it goes, and the spaces before the #
    // do not hide the definition.
    EXPECT_EQ(f.GetMacroParameters().at("ODD"), "(x");

    // A macro defined in terms of itself stops after 100 words.
    std::string t = "SELF";
    f.ExpandMacros(t);
    // Each replacement turns the four characters of SELF into nine, so a hundred of them give 504
    // characters, well under this bound.
    EXPECT_LT(t.size(), 2000u);
    // A long definition used many times stops at the expansion limit.
    std::ofstream(dir / "big.txt") << "#define BIG " << std::string(300000, 'x') << " BIG BIG\n";
    f.LoadMacros((dir / "big.txt").c_str());
    std::string big = "BIG";
    f.ExpandMacros(big);
    EXPECT_LE(big.size(), MethodBodyFinder::MAX_EXPANSION);
    // One expansion gives 300008 characters and a second brings the text to at least 600013, so
    // passing 600000 proves that expansion went on after the first step and was ended by the
    // limit, not by a refusal to start.
    EXPECT_GT(big.size(), 600000u);

    VxlNode module;
    auto alias = [&](VxlNode* parent, const char* name, const char* full) {
        VxlNode* a = parent->AppendChild(new VxlAlias);
        a->SetString(a->m_name, name);
        a->SetFullName(full);
    };
    alias(&module, "DWORD", "typedef unsigned long DWORD");
    alias(&module, "PFN", "typedef void (*PFN)(int)");
    alias(&module, "Size", "typedef Pair<int, int> Size");
    VxlNode* cls = module.AppendChild(new VxlClass);
    alias(cls, "Inner", "typedef int Inner");
    // Only aliases directly under the module become replacements here; Inner, inside a class, must
    // not, since its name has no meaning outside that class. The function pointer has no plain
    // text to put in place of its name and is left out, while the comma in Pair<int, int> must not
    // cut the type short.
    f.LoadTypedefs(&module);
    EXPECT_EQ(f.GetReplacements().at("DWORD"), "unsigned long");
    EXPECT_EQ(f.GetReplacements().count("PFN"), 0u);
    EXPECT_EQ(f.GetReplacements().at("Size"), "Pair<int, int>");
    EXPECT_EQ(f.GetReplacements().count("Inner"), 0u);
    fs::remove_all(dir);
}

// Every test gets a new fixture object, so it starts with an empty folder and a finder that has
// scanned nothing. Within one test the finder keeps its records from one ParseFile call to the
// next.
class Scanner : public ::testing::Test {
protected:
    void SetUp() override { m_dir = TempDir(); }
    void TearDown() override { fs::remove_all(m_dir); }

    // Binary mode keeps each \r\n as written, so an offset into the text is also the byte offset
    // in the file. The stream closes before the path is returned.
    std::string Write(const char* name, const std::string& text)
    {
        std::ofstream(m_dir / name, std::ios::binary) << text;
        return (m_dir / name).string();
    }
    // The finder may have no tree at all, for instance before a scan, and that counts as not
    // found.
    MethodBodyRecord* Find(const char* key) { return m_f.GetBodyTree() ? m_f.GetBodyTree()->Find(key) : nullptr; }

    fs::path m_dir;
    MethodBodyFinder m_f;
};

TEST_F(Scanner, BodiesOffsetsAndLines)
{
    std::string text = "// x\r\n"
                       "void CFoo::Bar(int a)\r\n"
                       "{\r\n"
                       "  const char* s = \"}\";\r\n"
                       "}\r\n"
                       "Foo::Foo(int a) : m_a(a) { }\n"
                       "int CFoo::Get() const { return 1; }\n"
                       "int CFoo::Get() { return 2; }\n"
                       "class Foo {\n"
                       "  class Inner {\n"
                       "    int Size() { return 0; }\n"
                       "  };\n"
                       "  int Inline(int x) { return x; }\n"
                       "};\n"
                       "template <class T> class Tpl { T get() { return T(); } };\n"
                       "CFoo& CFoo::operator=(const CFoo& o) { return *this; }\n";
    std::string path = Write("a.cpp", text);
    std::ostringstream macros;
    EXPECT_EQ(m_f.ParseFile(path, &macros, true), 0);
    // A path the finder has already scanned is refused with its own code, so its bodies are not
    // recorded twice.
    EXPECT_EQ(m_f.ParseFile(path, &macros, true), -3);

    MethodBodyRecord* bar = Find("voidCFoo::Bar(int)");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetLine(), 2);
    EXPECT_EQ(text[bar->GetStart()], '{');
    EXPECT_EQ(bar->GetStart(), text.find("{\r\n"));
    // The end offset is that of the closing brace itself, not one past it.
    EXPECT_EQ(text[bar->GetEnd()], '}');
    EXPECT_EQ(bar->GetDefinition(), "void CFoo::Bar(int a)");

    MethodBodyRecord* ctor = Find("Foo::Foo(int)");
    ASSERT_NE(ctor, nullptr);
    // The body of a constructor starts after its initialiser list, not at the colon.
    EXPECT_EQ(text[ctor->GetStart()], '{');

    // Two definitions that differ by const share one record: the later one.
    MethodBodyRecord* get = Find("intCFoo::Get()");
    ASSERT_NE(get, nullptr);
    EXPECT_EQ(get->GetStart(), text.find("{ return 2"));

    // The key names only the innermost class, so this is Inner::Size without Foo. Once Inner
    // closes, Inline must belong to Foo again.
    EXPECT_NE(Find("intInner::Size()"), nullptr);
    EXPECT_NE(Find("intFoo::Inline(int)"), nullptr);
    EXPECT_NE(Find("TTpl::get()"), nullptr);
    EXPECT_EQ(Find("CFoo&CFoo::operator=(CFoo&)"), nullptr);

    // "/*" inside a string still opens a comment: nothing after it is found.
    std::string quoted = Write("q.cpp", "const char* s = \"/*\";\nvoid After() {}\n");
    EXPECT_EQ(m_f.ParseFile(quoted, nullptr, false), 0);
    EXPECT_EQ(Find("voidAfter()"), nullptr);
}

TEST_F(Scanner, HeadersBringTheirImplementationAndMacrosExpand)
{
    Write("a.h", "#define GETTER(name) int Get##name() { return 0; }\n"
                 "class CBox {\n"
                 "  GETTER(Width)\n"
                 "};\n");
    // No file includes a.cpp. It is reached because main.cpp includes a.h, and a header brings in
    // the source of the same name beside it. The include that cannot be found does not change the
    // result of the scan.
    std::string cpp = Write("a.cpp", "int CBox::Area() { return 1; }\n");
    std::string main = Write("main.cpp", "#include \"a.h\"\n#include \"missing.h\"\n");
    m_f.LoadMacros(Write("dump.txt", "#define GETTER(name) int Get##name() { return 0; }\n").c_str());

    fs::path macroPath = m_dir / "macros.cpp";
    {
        // The inner block closes the stream, so the whole macro text is on disk before it is read
        // back and scanned below.
        std::ofstream macros(macroPath, std::ios::binary);
        EXPECT_EQ(m_f.ParseFile(main, &macros, true), 0);
    }
    EXPECT_NE(Find("intCBox::Area()"), nullptr);
    // The source holds only the macro call, so the first scan records no body for it; the expanded
    // text goes to the macro file instead.
    EXPECT_EQ(Find("intCBox::GetWidth()"), nullptr);
    std::ifstream in(macroPath);
    std::stringstream written;
    written << in.rdbuf();
    // The expansion is wrapped in its class again, so that a later scan can form the key with CBox
    // in it. With Width as the argument, Get##name becomes GetWidth.
    EXPECT_EQ(written.str(), "class CBox {\nint GetWidth() { return 0; }\n }; \n\nNew item in macro file:\n");

    // The macro file, scanned without writing, gives the macro's body.
    std::ostringstream none;
    EXPECT_EQ(m_f.ParseFile(macroPath.string(), nullptr, false), 0);
    MethodBodyRecord* width = Find("intCBox::GetWidth()");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->GetFile(), macroPath.string());
    (void)cpp;
}

TEST_F(Scanner, HostileInputStaysBounded)
{
    // Deep class nesting, a long accumulator, and a self-including header.
    std::string deep;
    // Opens twenty classes inside one another; the loop after the function closes them again, so
    // the braces balance.
    for (int i = 0; i < 20; ++i)
        deep += "class C" + std::to_string(i) + " {\n";
    deep += "int f() { return 0; }\n";
    for (int i = 0; i < 20; ++i)
        deep += "};\n";
    deep += std::string(200000, 'x') + "\n";
    deep += "void g() {}\n";
    std::string path = Write("deep.cpp", deep);
    Write("self.h", "#include \"self.h\"\nvoid s() {}\n");
    std::string self = Write("self.cpp", "#include \"self.h\"\n");
    EXPECT_EQ(m_f.ParseFile(path, nullptr, false), 0);
    EXPECT_EQ(Find("intf()"), nullptr);
    EXPECT_EQ(m_f.ParseFile(self, nullptr, false), 0);
    // The header includes itself, so the scan must end on its own and still record the body that
    // follows the include.
    EXPECT_NE(Find("voids()"), nullptr);
    // A file that cannot be opened has another code than one already scanned, which gives -3.
    EXPECT_EQ(m_f.ParseFile((m_dir / "none.cpp").string(), nullptr, false), -1);
}

TEST_F(Scanner, AttachWritesBodiesIntoTheTree)
{
    // The node registry outlives a test, so it is emptied before the private node types are
    // registered and again at the end.
    ResetNodeRegistry();
    RegisterPrivNodes();
    std::string cpp = Write("b.cpp", "#include \"b.h\"\nvoid CFoo::Bar(int count, char *name)\n{\n}\n");
    Write("b.h", "class CFoo {\npublic:\n  void Bar(int n, char *s);\n};\n");
    VxlProject project;
    VxlNode* module = project.AppendChild(new VxlPrivModule);
    // The module's name is the path of the source, which is how the finder learns what to scan.
    module->SetString(module->m_name, cpp.c_str());
    VxlNode* cls = module->AppendChild(new VxlPrivClass);
    cls->SetString(cls->m_name, "CFoo");
    auto* method = new VxlPrivMethod;
    cls->AppendChild(method);
    method->SetString(method->m_name, "Bar");
    // The declaration names neither its class nor the definition's parameters. The class comes
    // from the parent node, and the key ignores parameter names and the default, so it still meets
    // the definition in b.cpp.
    method->SetFullName("void Bar(int n = {unparsed}, char *s)");

    SetAnalysisTempFolder(m_dir.string());
    m_f.SetHost(nullptr, false, {});
    m_f.FindBodies(module);
    SetAnalysisTempFolder("");
    // The method takes over the definition's parameter names, without the CFoo:: qualifier.
    EXPECT_STREQ(method->GetFullName(), "void Bar(int count, char *name)");
    EXPECT_EQ(method->GetBodyLine(), 2);
    EXPECT_EQ(method->GetBodyStart(), 53u);
    EXPECT_STREQ(method->GetBodyFile(), cpp.c_str());
    // No body lies in the macro file, so it is gone.
    EXPECT_TRUE(m_f.GetMacroFilePath().empty());
    EXPECT_EQ(m_f.GetStatus(), "");
    ResetNodeRegistry();
}

// A stop requested while the finder copies what it reads: no file is scanned and nothing attached.
class StoppingHost : public FakeHost {
public:
    explicit StoppingHost(MethodBodyFinder& f) : m_f(f) {}
    void RunOnUiThread(const std::function<void()>& work) override
    {
        // The stop is set before the work runs, so the copying still completes and the finder
        // meets the request only afterwards.
        m_f.RequestStop();
        FakeHost::RunOnUiThread(work);
    }

private:
    MethodBodyFinder& m_f;
};

TEST_F(Scanner, StopRequestEndsTheRunBeforeTheNextFile)
{
    ResetNodeRegistry();
    RegisterPrivNodes();
    std::string cpp = Write("s.cpp", "void CFoo::Bar() {}\n");
    VxlProject project;
    VxlNode* module = project.AppendChild(new VxlPrivModule);
    module->SetString(module->m_name, cpp.c_str());
    VxlNode* cls = module->AppendChild(new VxlPrivClass);
    cls->SetString(cls->m_name, "CFoo");
    auto* method = new VxlPrivMethod;
    cls->AppendChild(method);
    method->SetFullName("void Bar()");

    StoppingHost host(m_f);
    SetAnalysisTempFolder(m_dir.string());
    m_f.SetHost(&host, false, {});
    m_f.FindBodies(module);
    SetAnalysisTempFolder("");
    // With no tree, not even the first file was scanned.
    EXPECT_EQ(m_f.GetBodyTree(), nullptr);
    EXPECT_EQ(method->GetBodyEnd(), 0u);
    // The single call is the one that copies the input; attaching bodies would have needed
    // another.
    EXPECT_EQ(host.uiCalls, 1);
    ResetNodeRegistry();
}

} // namespace
