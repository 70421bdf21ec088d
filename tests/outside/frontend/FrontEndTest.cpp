// The front-end libraries over libclang, called as the analyser calls them.
#include "tests/outside/frontend/TreeDump.h"
#include "browsefile/vxlhandoff.h"
#include "tests/TestPaths.h"
#include "tests/browsefile/FullDump.h"
#include "vexalor/engine/ToolBinding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "tests/outside/frontend/ToolPath.h"
#include "tests/PipeWatchdog.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("frontend-" + std::to_string(getpid()));
        fs::create_directories(m_dir);
        m_cpp.size = 60;
        m_cc1.size = 60;
        ASSERT_EQ(BindToolDll(ToolPath("cpp.so").c_str(), &m_cpp), 1);
        ASSERT_EQ(BindToolDll(ToolPath("cc1plus.so").c_str(), &m_cc1), 1);
    }
    void TearDown() override
    {
        UnbindToolDll(&m_cpp);
        UnbindToolDll(&m_cc1);
        fs::remove_all(m_dir);
    }

    fs::path Write(const char* name, const std::string& text)
    {
        std::ofstream(m_dir / name, std::ios::binary) << text;
        return m_dir / name;
    }

    // Both steps; the result's dump, or "" when no result was written.
    int Analyse(const fs::path& source, std::string* dump, const std::string& macros = "",
                const std::string& dirs = "")
    {
        fs::path unit = m_dir / "unit.ast", error = m_dir / "error.txt", macroDump = m_dir / "macros.txt";
        fs::path out = m_dir / "out.txt", result = m_dir / "result.vxl";
        fs::remove(result);
        int rc = m_cpp.preprocess(source.c_str(), unit.c_str(), error.c_str(), macroDump.c_str(), macros.c_str(),
                                  dirs.c_str(), 1, 1, 1, 0, 1, 0);
        if (rc != 0)
            return rc;
        m_cc1.set_output_file(out.c_str());
        m_cc1.set_error_file(error.c_str());
        rc = m_cc1.execl("cc1plus", unit.c_str(), "-o", "-", "-vexalor", result.c_str(), "-fsyntax-only",
                         "-fexceptions", "-fdollars-in-identifiers", "-fenum-int-equiv", "-quiet", nullptr);
        if (rc != 0 || !fs::exists(result))
            return rc == 0 ? -1 : rc;
        VxlNode root;
        root.ReadFile(result.c_str());
        *dump = DumpTree(&root);
        return 0;
    }

    // Both steps with the result taken in memory, as the analyser takes it:
    // the full dump of what was taken, or "" when the hand-off failed.
    int AnalyseHanded(const fs::path& source, std::string* dump, const std::string& macros = "",
                      const std::string& dirs = "")
    {
        fs::path unit = m_dir / "unit.ast", error = m_dir / "error.txt", macroDump = m_dir / "macros.txt";
        fs::path out = m_dir / "out.txt", result = m_dir / "handed.vxl";
        int rc = m_cpp.preprocess(source.c_str(), unit.c_str(), error.c_str(), macroDump.c_str(), macros.c_str(),
                                  dirs.c_str(), 1, 1, 1, 0, 1, 0);
        if (rc != 0)
            return rc;
        using ReceiverFn = void (*)(const VxlEntityReceiver*);
        auto receive = reinterpret_cast<ReceiverFn>(FindToolEntry(m_cc1, "set_result_receiver"));
        if (receive == nullptr)
            return -2;
        VxlHandedTree taken;
        const VxlEntityReceiver receiver = taken.Receiver();
        receive(&receiver);
        m_cc1.set_output_file(out.c_str());
        m_cc1.set_error_file(error.c_str());
        rc = m_cc1.execl("cc1plus", unit.c_str(), "-o", "-", "-vexalor", result.c_str(), "-fsyntax-only",
                         "-fexceptions", "-fdollars-in-identifiers", "-fenum-int-equiv", "-quiet", nullptr);
        receive(nullptr);
        EXPECT_FALSE(fs::exists(result)) << "no file is written for a result taken in memory";
        std::unique_ptr<VxlNode> root = taken.TakeRoot();
        if (rc != 0 || root == nullptr)
            return rc == 0 ? -1 : rc;
        *dump = FullDump(root.get());
        return 0;
    }

    // Each line is an entity of the dump as written, its place aside.
    static void ExpectEntities(const std::string& dump, std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            EXPECT_NE(dump.find(std::string(line) + " @"), std::string::npos) << line << "\n" << dump;
    }

    fs::path m_dir;
    ToolBinding m_cpp, m_cc1;
};

TEST_F(FrontEnd, KindsOfTheTwoLibraries)
{
    EXPECT_EQ(m_cpp.kind, 0u);
    EXPECT_NE(m_cpp.preprocess, nullptr);
    EXPECT_EQ(m_cc1.kind, 1u);
    EXPECT_NE(m_cc1.get_lineno, nullptr);
    EXPECT_NE(m_cc1.get_input_filename, nullptr);
    EXPECT_NE(FindToolEntry(m_cpp, "abort_processing"), nullptr);
    EXPECT_NE(FindToolEntry(m_cc1, "abort_processing"), nullptr);
    EXPECT_NE(FindToolEntry(m_cpp, "get_progress"), nullptr);
    EXPECT_NE(FindToolEntry(m_cc1, "get_progress"), nullptr);
}

TEST_F(FrontEnd, SpecialisationsAreNamedAsClangSpellsTheirArgumentsWithMacrosExpanded)
{
    std::string dump;
    ASSERT_EQ(Analyse(Write("s.cpp",
                            "#define QT_PREPEND_NAMESPACE(name) ::name\n"
                            "#define SAME(x) x\n"
                            "class QVector4D {};\n"
                            "namespace std\n{\ntemplate <unsigned long, class> struct tuple_element;\n"
                            "template <bool, class T = void> struct enable_if\n{\n    typedef T type;\n};\n}\n"
                            "namespace std\n{\ntemplate <> struct tuple_element<1, QT_PREPEND_NAMESPACE(QVector4D)>\n"
                            "{\n    float type;\n};\n}\n"
                            "template <class T, class = void> struct Sel\n{\n    int a;\n};\n"
                            "template <class T> struct Sel<T, typename std::enable_if<sizeof(T) == 4>::type>\n"
                            "{\n    int b;\n};\n"
                            "template <class T> struct Sel<T *, SAME(int)>\n{\n    int c;\n};\n"
                            "template <class R, class... Args> struct FP;\n"
                            "template <class R, class... Args> struct FP<R (*)(Args...)>\n{\n    int d;\n};\n"),
                      &dump),
              0);
    EXPECT_EQ(dump.find("QT_PREPEND_NAMESPACE"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("SAME("), std::string::npos) << dump;
    for (const char* name : {"cls tuple_element<1,::QVector4D>", "cls Sel<T,>",
                             "cls Sel<T,typename std::enable_if<sizeof(T)==4>::type>", "cls Sel<T*,int>",
                             "cls FP<R(*)(Args...)>"})
        EXPECT_NE(dump.find(name), std::string::npos) << name << "\n" << dump;
}

TEST_F(FrontEnd, DeductionGuidesAreNoMethodsAndTheProgressCountsWhatWasFound)
{
    std::string dump;
    ASSERT_EQ(Analyse(Write("g.cpp", "template <class T> class Box\n{\npublic:\n    Box(T v);\n};\n"
                                     "Box(const char*) -> Box<long>;\n"
                                     "namespace n\n{\ntemplate <class T> struct Pair\n{\n    Pair(T a, T b);\n};\n"
                                     "template <class T> Pair(T, T) -> Pair<T>;\n}\n"),
                      &dump),
              0);
    EXPECT_EQ(dump.find("deduction"), std::string::npos) << dump;
    EXPECT_NE(dump.find("met Box<T> | Box<T>(T v)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("met Pair<T> | Pair<T>(T a, T b)"), std::string::npos) << dump;
    // The counts of the last call stay readable: one file read; a class, a
    // namespace, a struct and two constructors found.
    auto progress = [](const ToolBinding& b) {
        unsigned files = 0, entities = 0;
        reinterpret_cast<ToolProgressFn>(FindToolEntry(b, "get_progress"))(&files, &entities);
        return std::make_pair(files, entities);
    };
    EXPECT_EQ(progress(m_cpp).first, 1u);
    EXPECT_EQ(progress(m_cc1).second, 5u);
}

TEST_F(FrontEnd, MacroDumpKeepsContinuations)
{
    fs::path source = Write("m.cpp", "#define ONE 1\n#define TWO(a, b) \\\n    ((a) + (b))\nclass A {};\n"
                                     "#if USER == 7 && __cplusplus >= 201703L\nclass U {};\n#endif\n");
    std::string dump;
    ASSERT_EQ(Analyse(source, &dump, "USER=7\x01__cplusplus=1\x01", "/nonexistent\x01"), 0);
    EXPECT_EQ(dump.substr(0, 6), "cls A ");
    std::string macros = ReadAll(m_dir / "macros.txt");
    EXPECT_NE(macros.find("#define ONE 1\n#define TWO(a, b) \\\n    ((a) + (b))\n"), std::string::npos);
    // The predefined macro string reaches the parse and the dump; the compiler's own symbols are not redefined.
    EXPECT_NE(dump.find("cls U "), std::string::npos);
    EXPECT_EQ(macros.find("#define USER 7\n"), 0u);
    EXPECT_EQ(macros.find("__cplusplus 1"), std::string::npos);
}

// The parsed unit stays in the process for the front end, which takes it
// once: no copy is saved and read back. One that no front end took can be
// dropped; a front end then finds none and says so.
TEST_F(FrontEnd, TheParsedUnitIsHandedOverInTheProcessOnce)
{
    fs::path source = Write("h.cpp", "#define EXPORT __attribute__((visibility(\"default\")))\n"
                                     "class A { public: EXPORT void f(); };\n");
    std::string dump;
    ASSERT_EQ(Analyse(source, &dump), 0);
    // An export macro that stands for no type stays out of the declaration's text.
    EXPECT_NE(dump.find("met f | void f() "), std::string::npos) << dump;
    const fs::path unit = m_dir / "unit.ast", error = m_dir / "error.txt", result = m_dir / "result.vxl";
    EXPECT_LT(fs::file_size(unit), 200u);
    auto compile = [&] {
        fs::remove(result);
        return m_cc1.execl("cc1plus", unit.c_str(), "-o", "-", "-vexalor", result.c_str(), nullptr);
    };
    // Taken already.
    EXPECT_NE(compile(), 0);
    EXPECT_NE(ReadAll(error).find("cannot load the parsed unit"), std::string::npos) << ReadAll(error);
    EXPECT_FALSE(fs::exists(result));
    // Dropped before any front end took it.
    ASSERT_EQ(m_cpp.preprocess(source.c_str(), unit.c_str(), error.c_str(), "", "", "", 1, 1, 1, 0, 1, 0), 0);
    auto drop = reinterpret_cast<void (*)()>(FindToolEntry(m_cpp, "drop_parsed_unit"));
    ASSERT_NE(drop, nullptr);
    drop();
    EXPECT_NE(compile(), 0);
    EXPECT_FALSE(fs::exists(result));
    // Parsed again, it is there for the front end.
    ASSERT_EQ(m_cpp.preprocess(source.c_str(), unit.c_str(), error.c_str(), "", "", "", 1, 1, 1, 0, 1, 0), 0);
    EXPECT_EQ(compile(), 0);
    EXPECT_TRUE(fs::exists(result));
}

TEST_F(FrontEnd, FatalSourcesWriteNoResultAndSayWhyFirst)
{
    fs::path nul = Write("nul.cpp", std::string("class A {};\0class B {};\n", 24));
    fs::path huge = m_dir / "huge.cpp";
    std::ofstream(huge).put('x');
    fs::resize_file(huge, (64ull << 20) + 1);
    for (const fs::path& source : {nul, huge}) {
        std::string dump;
        EXPECT_NE(Analyse(source, &dump), 0) << source;
        EXPECT_EQ(ReadAll(m_dir / "error.txt").rfind("fatal: ", 0), 0u) << source;
        EXPECT_FALSE(fs::exists(m_dir / "result.vxl"));
    }
}

TEST_F(FrontEnd, DiagnosticsGoToTheErrorFile)
{
    std::string dump;
    ASSERT_EQ(Analyse(Write("d.cpp", "#include \"afxwin.h\"\nclass B : public CWnd {};\nint x = ;\n"), &dump), 0);
    EXPECT_NE(ReadAll(m_dir / "error.txt").find("'afxwin.h' file not found"), std::string::npos);
    EXPECT_EQ(dump.substr(0, dump.find('@')), "cls B | class B : public CWnd ");
}

TEST_F(FrontEnd, DeclarationTextsFromTokens)
{
    const char* source = R"(
class CItem;
template <class T> class CList {};
class CDoc {
public:
    enum Kind { A, B };
    friend class CView;
    friend void Helper(CDoc&);
    explicit CDoc(int n = 3) noexcept;
    void Attach(CDoc* parent = nullptr, const char* name = "doc", int flags = 1 | 2);
    inline static CDoc* Create(const char* name, void (*callback)(int), ...);
    bool operator()(int a, int b) const;
    operator int() const;
    template <class U> U Convert(const CList<U> &list = CList<U>()) const;
    [[nodiscard]] virtual unsigned long Count() const = 0;
    int Sum(const CList<CList<int>>& lists) &&;
protected:
    static const int s_limit = 10;
    CItem **m_ppItems, *m_pLast;
    mutable int m_flags : 4;
    struct Inner { int x; } m_inner;
private:
    using Map = CList<int>;
};
)";
    std::string dump;
    ASSERT_EQ(Analyse(Write("texts.cpp", source), &dump), 0);
    ExpectEntities(dump, {
        "cls CItem | class CItem (declared)",
        "  met CDoc | CDoc(int n = 3) a0",
        "  met Attach | void Attach(CDoc *parent = nullptr, const char *name = \"doc\", int flags = 1 | 2) a0",
        "  met Create | static CDoc *Create(const char *name, void (*callback) (int), ...) a0",
        "  met operator () | bool operator ()(int a, int b) const a0",
        "  met operator int | operator int() const a0",
        "  met Convert | U Convert(const CList<U> &list = CList<U> ()) const a0",
        "  met Count | virtual unsigned long Count() const a0",
        "  met Sum | int Sum(const CList<CList<int>> &lists) a0",
        "  att s_limit | static const int s_limit a2",
        "  att m_ppItems | CItem **m_ppItems a2",
        "  att m_pLast | CItem *m_pLast a2",
        "  att m_flags | int m_flags a2",
        "  cls Inner | struct Inner",
        "  att m_inner | struct Inner {...} m_inner a2",
        "  equ Map | typedef CList<int> Map a1",
    });
    EXPECT_EQ(dump.find("Kind"), std::string::npos);
    EXPECT_EQ(dump.find("Helper"), std::string::npos);
    EXPECT_EQ(dump.find("CView"), std::string::npos);
}

// A method that overrides a base's virtual one is virtual though it does not
// say so: through a chain of classes, from a template's instance, as an
// operator, a conversion or a destructor, declared by a macro; none is that
// only shares a name with a method of a base that is not virtual, nor a
// constructor or a static method. A unit the parser found in error says the
// same of its overrides.
TEST_F(FrontEnd, MethodsThatOverrideAreVirtualWhetherTheySaySoOrNot)
{
    const char* common = "struct B { virtual void f(int); void g(); virtual bool operator==(int) const;\n"
                         "           virtual operator bool() const; virtual ~B(); };\n"
                         "template <class T> struct TB { virtual T t(); };\n"
                         "struct P { void f(int); };\n"
                         "#define OVERRIDES void f(int); bool operator==(int) const;\n";
    const char* derived = "struct D : B, TB<int> { D(); static void s(); void f(int); void g();\n"
                          "    bool operator==(int) const; operator bool() const; ~D(); int t(); void f(long); };\n"
                          "struct E : D { void f(int); };\n"
                          "struct M : B { OVERRIDES };\n"
                          "struct Q : P { void f(int); ~Q(); };\n";
    struct Case {
        const char* name;
        std::string source;
    } cases[] = {
        {"clean.cpp", std::string(common) + derived},
        {"errors.cpp", std::string(common) + "struct Broken : Missing { virtual void f(int); int x };\n" + derived},
    };
    for (const Case& c : cases) {
        std::string dump;
        ASSERT_EQ(Analyse(Write(c.name, c.source), &dump), 0) << c.name;
        auto member = [&](const char* owner, const char* line) {
            const size_t cls = dump.find(std::string("cls ") + owner + " |");
            const size_t next = dump.find("\ncls ", cls + 1);
            const size_t at = dump.find(std::string("  met ") + line + " a0", cls);
            EXPECT_TRUE(cls != std::string::npos && at != std::string::npos && at < next)
                << c.name << ": " << owner << ": " << line << "\n" << dump;
        };
        member("D", "D | D()");
        member("D", "s | static void s()");
        member("D", "f | virtual void f(int)");
        member("D", "g | void g()");
        member("D", "operator == | virtual bool operator ==(int) const");
        member("D", "operator bool | virtual operator bool() const");
        member("D", "~D | virtual ~D()");
        member("D", "t | virtual int t()");
        member("D", "f | void f(long)");
        member("E", "f | virtual void f(int)");
        member("M", "f | virtual void f(int)");
        member("M", "operator == | virtual bool operator ==(int) const");
        member("Q", "f | void f(int)");
        member("Q", "~Q | ~Q()");
    }
}

// Operators a macro declares have no name token of their own in the file:
// their names and texts are the compiler's, each kind as it spells it.
TEST_F(FrontEnd, OperatorsAMacroDeclaresAreNamedAsTheCompilerSpellsThem)
{
    const char* source = R"(
#define OPS(N) struct N { \
    N &operator+=(const N &o); bool operator==(const N &o) const; bool operator!() const; \
    void *operator new(unsigned long n); void operator delete[](void *p); \
    int operator()(int a); int &operator[](int i); N *operator->(); N &operator<<(int s); \
    operator bool() const; };
OPS(Ops)
)";
    std::string dump;
    ASSERT_EQ(Analyse(Write("ops.cpp", source), &dump), 0);
    ExpectEntities(dump, {
        "cls Ops | struct Ops",
        "  met operator += | Ops & operator +=(const Ops & o) a0",
        "  met operator == | bool operator ==(const Ops & o) const a0",
        "  met operator ! | bool operator !() const a0",
        "  met operator new | static void * operator new(unsigned long n) a0",
        "  met operator delete[] | static void operator delete[](void * p) a0",
        "  met operator () | int operator ()(int a) a0",
        "  met operator [] | int & operator [](int i) a0",
        "  met operator -> | Ops * operator ->() a0",
        "  met operator << | Ops & operator <<(int s) a0",
        "  met operator bool | operator bool() const a0",
    });
}

// A result type given after the parameters: the functions keep their
// parameters, whether they have a body or not, and a type clang knows
// stands in for "auto".
TEST_F(FrontEnd, TrailingDecltypeResultsKeepTheirParameters)
{
    const char* source = R"(
struct P {
    int get() const;
    template <class F> static auto test(F f) -> decltype(f());
    template <class N, class... F> auto tokenize(N &&n, F... f) const -> decltype(n.x(f...)) { return n.x(f...); }
    auto plain(int a) -> decltype(a) { return a; }
    auto spaced (int a, int b) -> decltype(a + b) { return a + b; }
    auto operator+(const P &o) const -> decltype(o.get()) { return o.get(); }
    auto typed(int a) -> int { return a; }
};
template <class Ptr> inline auto helper(Ptr &ptr) noexcept -> decltype(ptr.get()) { return ptr.get(); }
)";
    std::string dump;
    ASSERT_EQ(Analyse(Write("trailing.cpp", source), &dump), 0);
    ExpectEntities(dump, {
        "  met test | static auto test(F f) a0",
        "  met tokenize | auto tokenize(N &&n, F ... f) const a0",
        "  met plain | int plain(int a) a0",
        "  met spaced | int spaced(int a, int b) a0",
        "  met operator + | int operator +(const P &o) const a0",
        "  met typed | int typed(int a) a0",
        "met helper | auto helper(Ptr &ptr) a0",
    });
}

// A stop leaves the parse wherever it is, even waiting for a file that does
// not come; the parse left behind ends once its file ends, and disposes of
// its unit itself. The library parses anew meanwhile.
TEST_F(FrontEnd, AStopLeavesAParseThatWaitsAndItEndsOnItsOwn)
{
    const fs::path pipe = m_dir / "pipe.h";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const fs::path source = Write("waits.cpp", "#include \"pipe.h\"\nclass After {};\n");
    const fs::path unit = m_dir / "waits.ast", error = m_dir / "waits.txt";
    std::atomic<int> rc{-1};
    std::thread parse([&] {
        rc = m_cpp.preprocess(source.c_str(), unit.c_str(), error.c_str(), "", "", "", 1, 1, 1, 0, 1, 0);
    });
    // The parse has opened the pipe once a writer can open it without waiting.
    const int writer = OpenPipeWriterOnceRead(pipe);
    ASSERT_GE(writer, 0) << "the parse never read the pipe";
    auto left = reinterpret_cast<unsigned (*)()>(FindToolEntry(m_cpp, "parses_left_running"));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left(), 0u);
    reinterpret_cast<ToolAbortFn>(FindToolEntry(m_cpp, "abort_processing"))();
    for (int i = 0; i < 60000 && rc.load() < 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const int stopped = rc.load();
    const unsigned running = left();
    // The library parses another source while the one left behind still waits.
    std::string dump;
    const int next = Analyse(Write("next.cpp", "class Next {};\n"), &dump);
    ASSERT_EQ(write(writer, "class InPipe {};\n", 17), 17);
    close(writer);
    parse.join();
    EXPECT_EQ(stopped, 3);
    EXPECT_EQ(ReadAll(error).rfind("fatal: analysis stopped", 0), 0u) << ReadAll(error);
    EXPECT_EQ(running, 1u);
    EXPECT_EQ(next, 0);
    EXPECT_NE(dump.find("cls Next"), std::string::npos) << dump;
    for (int i = 0; i < 60000 && left() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(left(), 0u);
}

TEST_F(FrontEnd, AFileOfSeveralMegabytesIsReadWholeAcrossItsPieces)
{
    // Small classes over two megabytes, a few with a long comment, a long
    // name or a name split by a line continuation, so that the places where
    // the file is lexed in pieces fall inside tokens of every sort.
    std::string source;
    int classes = 0;
    while (source.size() < (2u << 20) + (1u << 18)) {
        const std::string n = std::to_string(classes++);
        if (classes % 2000 == 0)
            source += "/*" + std::string(3000, 'c') + "*/\n";
        if (classes % 3000 == 0)
            source += "class L" + n + std::string(2000, 'L') + " { void Set(int value); };\n";
        else
            source += "class C" + n + " { public: void Set(int value); int m_val\\\nue" + n + "; };\n";
    }
    std::string dump;
    ASSERT_EQ(Analyse(Write("big.h", source), &dump), 0);
    size_t methods = 0, attributes = 0;
    for (size_t at = dump.find("  met Set | void Set(int value) a"); at != std::string::npos;
         at = dump.find("  met Set | void Set(int value) a", at + 1))
        ++methods;
    for (size_t at = dump.find("  att m_value"); at != std::string::npos; at = dump.find("  att m_value", at + 1))
        ++attributes;
    EXPECT_EQ(methods, size_t(classes));
    EXPECT_EQ(attributes, size_t(classes - classes / 3000));
    const std::string last = std::to_string(classes - 1);
    EXPECT_NE(dump.find("  att m_value" + last + " | int m_value" + last + " a0 @"), std::string::npos);
    EXPECT_NE(dump.find("cls L2999" + std::string(2000, 'L') + " | class L2999"), std::string::npos);
}

TEST_F(FrontEnd, TokensLetGoOfAreLexedAgainWhenAskedFor)
{
    // Millions of tokens the parse skips, then classes whose heads hold a
    // macro defined at the top: their texts come from pieces lexed again.
    std::string source = "#define EXPORT\nclass EXPORT First { public: void Set(int value); };\n#if 0\n";
    while (source.size() < (5u << 19))
        source += std::string(1000, ';') + "\n";
    source += "#endif\nclass EXPORT Last { public: void Set(int value); };\n"
              "class EXPORT After { public: void Get(int value) const; };\n";
    std::string dump;
    ASSERT_EQ(Analyse(Write("many.h", source), &dump), 0);
    for (const char* line : {"cls First | class First @", "cls Last | class Last @", "cls After | class After @",
                             "  met Get | void Get(int value) const a0 @"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
}

TEST_F(FrontEnd, LongTextsAreCutOnCharacterBoundaries)
{
    std::string comment = "/// x";
    for (int i = 0; i < 20000; ++i)
        comment += "\xC3\xA9";   // é
    std::string name(40000, 'N');
    std::string dump;
    ASSERT_EQ(Analyse(Write("long.cpp", comment + "\nclass " + name + " { int a; };\n"), &dump), 0);
    VxlNode root;
    root.ReadFile((m_dir / "result.vxl").c_str());
    VxlNode* cls = root.GetFirstChild();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(std::string(cls->GetName()).size(), 7000u);
    std::string text = cls->GetComment();
    EXPECT_LE(text.size(), 7000u);
    EXPECT_EQ(text.size() % 2, 1u);   // "x" and whole two-byte characters
    EXPECT_NE(cls->GetFirstChild(), nullptr);
}

TEST_F(FrontEnd, PositionIsPublishedAndAbortStopsTheWalk)
{
    char name[231] = "x";
    m_cc1.get_input_filename(name, 230);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(m_cc1.get_lineno(), 0u);
    // A stop requested before the walk: the compiler takes it back when it starts.
    reinterpret_cast<ToolAbortFn>(FindToolEntry(m_cc1, "abort_processing"))();
    std::string dump;
    EXPECT_EQ(Analyse(Write("p.cpp", "class P {};\n"), &dump), 0);
}

// C headers that guard themselves for C++ (extern "C" blocks, single
// declarations, extern "C++" inside them, nested blocks, blocks inside a
// namespace): what they declare is found, in the scope it was declared in.
TEST_F(FrontEnd, LinkageBlocksKeepWhatTheyDeclare)
{
    struct Case {
        const char* name;
        std::string header;
        std::vector<std::string> lines; // each found in the dump
    };
    const std::string guardOpen = "#ifdef __cplusplus\nextern \"C\" {\n#endif\n";
    const std::string guardClose = "#ifdef __cplusplus\n}\n#endif\n";
    const Case cases[] = {
        {"guarded block",
         "struct Out { int a; };\nint outFn(int);\ntypedef int OutT;\n" + guardOpen +
             "struct In { int b; };\nint inFn(int);\ntypedef int InT;\ntypedef struct Tag { int c; } TagT;\n" +
             guardClose,
         {"cls Out | struct Out", "met outFn | int outFn(int)", "equ OutT | typedef int OutT", "cls In | struct In",
          "  att b | int b", "met inFn | int inFn(int)", "equ InT | typedef int InT", "equ TagT"}},
        {"single declarations",
         "extern \"C\" int single(void);\nextern \"C\" struct One { int x; };\nextern \"C\" typedef long Len;\n",
         {"met single | int single(void)", "cls One | struct One", "equ Len | typedef long Len"}},
        {"C++ inside C",
         "extern \"C\" {\nint c1(void);\nextern \"C++\" {\nstruct Cpp { void f(); };\nint cpp1(int);\n}\n}\n",
         {"met c1 | int c1(void)", "cls Cpp | struct Cpp", "  met f | void f()", "met cpp1 | int cpp1(int)"}},
        {"nested blocks",
         "extern \"C\" {\nextern \"C\" {\nstruct Deep { int d; };\n}\n}\n",
         {"cls Deep | struct Deep", "  att d | int d"}},
        {"inside a namespace",
         "namespace lib {\nextern \"C\" {\nstruct InNs { int n; };\nint nsFn(void);\n}\n}\n",
         {"nsp lib", "  cls InNs | struct InNs", "  met nsFn | int nsFn(void)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string dump;
        ASSERT_EQ(Analyse(Write("c-header.h", c.header), &dump), 0);
        for (const std::string& line : c.lines)
            EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    }
}

} // namespace

// Members macros declare, inside other macros and with a macro's argument
// ending them, interleaved with members the file writes itself, up to a
// declaration that ends the file: each keeps its place and its text, while
// the front end moves between the macros' expansions and the file.
TEST_F(FrontEnd, MembersThroughNestedMacrosKeepTheirPlacesAndTexts)
{
    const char* source = "#define FIELD(t, n) t n;\n"
                         "#define GETTER(t, n) t get##n() const; FIELD(t, m_##n)\n"
                         "#define CLASS(N, B) class N : public B { public: GETTER(int, Size) virtual ~N(); };\n"
                         "#define LAST(n) n\n"
                         "struct Base { virtual ~Base(); };\n"
                         "CLASS(One, Base)\n"
                         "CLASS(Two, One)\n"
                         "struct Plain {\n"
                         "    int count;\n"
                         "    FIELD(double, weight)\n"
                         "    void set(int LAST(v));\n"
                         "    GETTER(long, Mass)\n"
                         "};\n"
                         "struct Last { int tail; };";
    std::string dump;
    ASSERT_EQ(Analyse(Write("nested.cpp", source), &dump), 0);
    EXPECT_EQ(dump, "cls Base | struct Base @nested.cpp:5\n"
                    "  met ~Base | virtual ~Base() a0 @nested.cpp:5\n"
                    "cls One | class One @nested.cpp:6\n"
                    "  met getSize | int getSize() const a0 @nested.cpp:6\n"
                    "  att m_Size | int m_Size a0 @nested.cpp:6\n"
                    "  met ~One | virtual ~One() a0 @nested.cpp:6\n"
                    "cls Two | class Two @nested.cpp:7\n"
                    "  met getSize | int getSize() const a0 @nested.cpp:7\n"
                    "  att m_Size | int m_Size a0 @nested.cpp:7\n"
                    "  met ~Two | virtual ~Two() a0 @nested.cpp:7\n"
                    "cls Plain | struct Plain @nested.cpp:8\n"
                    "  att count | int count a0 @nested.cpp:9\n"
                    "  att weight | double weight a0 @nested.cpp:10\n"
                    "  met set | void set(int LAST (v)) a0 @nested.cpp:11\n"
                    "  met getMass | long getMass() const a0 @nested.cpp:12\n"
                    "  att m_Mass | long m_Mass a0 @nested.cpp:12\n"
                    "cls Last | struct Last @nested.cpp:14\n"
                    "  att tail | int tail a0 @nested.cpp:14\n");
}

// A unit of several headers, one of them read twice: the entities of each
// keep their places, comments and texts without the empty macros their
// lines name, and the macro dump holds the headers' definitions, each
// header looked up where it was first read.
TEST_F(FrontEnd, EntitiesOfEveryHeaderKeepTheirTextsAndTheDumpItsMacros)
{
    Write("marks.h", "#define EXPORT\n#define MARK(x)\n");
    Write("first.h", "class EXPORT First {\npublic:\n    // Opens it.\n    EXPORT void open(int MARK(in) mode);\n"
                     "    // How far.\n    int m_size;\n};\n");
    Write("twice.h", "struct EXPORT TWICE_NAME { EXPORT int size(MARK(n) int from) const; };\n");
    const char* source = "#include \"marks.h\"\n#include \"first.h\"\n"
                         "#define TWICE_NAME OnceMore\n#include \"twice.h\"\n#undef TWICE_NAME\n"
                         "#define TWICE_NAME Again\n#include \"twice.h\"\n"
                         "class EXPORT Main { EXPORT void run(); };\n";
    std::string dump;
    ASSERT_EQ(Analyse(Write("main.cpp", source), &dump), 0);
    EXPECT_EQ(dump, "cls First | class First @first.h:1\n"
                    "  met open | void open(int mode) a0 @first.h:4 //Opens it.\n"
                    "  att m_size | int m_size a0 @first.h:6 //How far.\n"
                    "cls OnceMore | struct OnceMore @twice.h:1\n"
                    "  met size | int size(int from) const a0 @twice.h:1\n"
                    "cls Again | struct Again @twice.h:1\n"
                    "  met size | int size(int from) const a0 @twice.h:1\n"
                    "cls Main | class Main @main.cpp:8\n"
                    "  met run | void run() a1 @main.cpp:8\n");
    const std::string macros = ReadAll(m_dir / "macros.txt");
    EXPECT_NE(macros.find("#define EXPORT\n#define MARK(x)\n"), std::string::npos) << macros;
    EXPECT_NE(macros.find("#define TWICE_NAME OnceMore\n#define TWICE_NAME Again\n"), std::string::npos) << macros;
}

// Lines count as the compiler counts them, whatever ends them: a first
// entity far down its file, a header met between two parts of the file,
// and files whose lines end in carriage returns, alone or with line feeds.
TEST_F(FrontEnd, EntitiesKeepTheirLinesWhateverEndsTheLines)
{
    const std::string expected = "nsp n | n @main.cpp:3001\n"
                                 "  cls A | struct A @main.cpp:3002\n"
                                 "    att a | int a a0 @main.cpp:3003\n"
                                 "nsp n | n @other.h:1\n"
                                 "  cls B | struct B @other.h:3\n"
                                 "    met f | void f() a0 @other.h:4\n"
                                 "nsp n | n @main.cpp:3007\n"
                                 "  cls C | struct C @main.cpp:3008\n"
                                 "    met g | int g(int x) a0 @main.cpp:3010\n";
    for (const char* end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(std::string(end) == "\n" ? "line feeds" : std::string(end) == "\r" ? "returns" : "both");
        std::string main;
        for (int i = 0; i < 3000; ++i)
            main += end;
        const std::vector<std::string> lines = {"namespace n {", "struct A {", "    int a;", "};", "}",
                                                "#include \"other.h\"", "namespace n {", "struct C", "{",
                                                "    int g(int x);", "};", "}"};
        for (const std::string& line : lines)
            main += line + end;
        Write("other.h", std::string("namespace n {") + end + end + "struct B {" + end + "  void f();" + end + "};" +
                             end + "}" + end);
        std::string dump;
        ASSERT_EQ(Analyse(Write("main.cpp", main), &dump), 0);
        EXPECT_EQ(dump, expected);
    }
}

// Texts keep every kind of token as the compiler reads it: literals with
// prefixes and separators, digraphs, comments between tokens, a line
// splice inside a name, names with a dollar sign or letters beyond ASCII.
TEST_F(FrontEnd, TextsKeepEveryKindOfTokenAsTheCompilerReadsIt)
{
    const char* source = "struct Lexing {\n"
                         "    int $count;\n"
                         "    void a(const char *s = u8\"x\", wchar_t w = L'c', const char *r = R\"(a)b)\");\n"
                         "    int b(int x = 1'000, double y = 0x1p-3, int z = 07);\n"
                         "    int c(int v = 1 ? 2 : 3) const;\n"
                         "    int &d(int a<:2:>);\n"
                         "    void e(int /* first */ v, int // second\n"
                         "           w);\n"
                         "    int long_na\\\n"
                         "me(int v);\n"
                         "    Lexing &operator>>=(int s);\n"
                         "    int g(int caf\xc3\xa9 = 1, int t=2);\n"
                         "    template <class T> struct Box {};\n"
                         "    ::Lexing::Box<::Lexing::Box<int>> h(int &&a, int*p=0, bool q = 1==2, int r=4<<1);\n"
                         "};\n";
    std::string dump;
    ASSERT_EQ(Analyse(Write("lexing.cpp", source), &dump), 0);
    EXPECT_EQ(dump, "cls Lexing | struct Lexing @lexing.cpp:1\n"
                    "  att $count | int $count a0 @lexing.cpp:2\n"
                    "  met a | void a(const char *s = u8\"x\", wchar_t w = L'c', const char *r = R\"(a)b)\") a0 "
                    "@lexing.cpp:3\n"
                    "  met b | int b(int x = 1'000, double y = 0x1p-3, int z = 07) a0 @lexing.cpp:4\n"
                    "  met c | int c(int v = 1 ? 2 : 3) const a0 @lexing.cpp:5\n"
                    "  met d | int &d(int a <: 2 :>) a0 @lexing.cpp:6\n"
                    "  met e | void e(int v, int w) a0 @lexing.cpp:7\n"
                    "  met long_name | int long_name(int v) a0 @lexing.cpp:9\n"
                    "  met operator >>= | Lexing &operator >>=(int s) a0 @lexing.cpp:11\n"
                    "  met g | int g(int caf\xc3\xa9 = 1, int t = 2) a0 @lexing.cpp:12\n"
                    "  cls Box<T> | struct Box<T> @lexing.cpp:13\n"
                    "  met h | ::Lexing::Box<::Lexing::Box<int>> h(int &&a, int *p = 0, bool q = 1 == 2, int r = 4 << 1) a0 "
                    "@lexing.cpp:14\n");
}

TEST_F(FrontEnd, AResultTakenInMemoryHoldsWhatItsFileHolds)
{
    // The fixture of the fidelity test (a library's headers, macros, every
    // kind of entity) and a source of comments, typedefs and nested scopes.
    const fs::path fixture = fs::path(QlmTestDataDir()) / "fidelity";
    struct Case {
        fs::path source;
        std::string macros, dirs;
    };
    const std::vector<Case> cases = {
        {fixture / "main.cpp", "FIXTURE_LEVEL=2\x01", fixture.string() + "\x01"},
        {Write("mixed.cpp", "/// A counter.\nnamespace n { namespace { int hidden; }\n"
                            "typedef struct { int x; } Point;\n"
                            "class C { public: /** Adds. */ int Add(int a, int b = 2) const;\n"
                            "protected: static const char* s_name; C& operator+=(const C&);\n"
                            "private: struct In { double d; }; };\n"
                            "template <class T> class Box { T m_value; }; class Later; }\n"),
         "", ""},
    };
    for (const Case& c : cases) {
        std::string handed;
        ASSERT_EQ(AnalyseHanded(c.source, &handed, c.macros, c.dirs), 0) << c.source;
        std::string ignored;
        ASSERT_EQ(Analyse(c.source, &ignored, c.macros, c.dirs), 0) << c.source;
        VxlNode root;
        root.ReadFile((m_dir / "result.vxl").c_str());
        EXPECT_EQ(handed, FullDump(&root)) << c.source;
        EXPECT_GT(std::count(handed.begin(), handed.end(), '\n'), 10) << c.source;
    }
}
