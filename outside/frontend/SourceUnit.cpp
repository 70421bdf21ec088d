// Parsing a source into a saved unit, and a saved unit into a browse file.
#include "outside/frontend/SourceUnit.h"

#include "browsefile/vxlpriv.h"
#include "outside/frontend/FrontEndState.h"
#include "outside/frontend/HeaderLog.h"
#include "outside/frontend/ResultBuilder.h"
#include "outside/frontend/UnitParse.h"

#include <clang-c/Index.h>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace frontend {

const char* const KEPT_UNIT_MARK = "vexalor: the parsed unit is kept in the process that parsed it";

namespace {

// The unit the last Preprocess parsed, until the front end takes it.
struct KeptUnit {
    std::mutex lock;
    std::string path;
    CXIndex index = nullptr;
    CXTranslationUnit unit = nullptr;
};
KeptUnit& Kept()
{
    static KeptUnit kept;
    return kept;
}

// The preprocessor library's entry that hands its kept unit over, found from
// the front end's library: both lie in one folder, and the preprocessor stays
// loaded once loaded.
using TakeUnitFn = int (*)(const char*, void**, void**);
TakeUnitFn FindUnitTaker()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&FindUnitTaker), &info) == 0 || info.dli_fname == nullptr)
        return nullptr;
    std::string folder = info.dli_fname;
    const size_t slash = folder.find_last_of('/');
    folder = slash == std::string::npos ? "." : folder.substr(0, slash);
    void* cpp = dlopen((folder + "/cpp.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (cpp == nullptr)
        return nullptr;
    auto take = reinterpret_cast<TakeUnitFn>(dlsym(cpp, "take_parsed_unit"));
    dlclose(cpp);   // the library stays loaded: it was loaded before, and is never unloaded
    return take;
}

bool IsKeptUnitMark(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string first;
    std::getline(in, first);
    return first == KEPT_UNIT_MARK;
}

std::string Str(CXString s)
{
    const char* c = clang_getCString(s);
    std::string out = c ? c : "";
    clang_disposeString(s);
    return out;
}

bool IsPredefined(const std::string& symbol)
{
    static const char* const exact[] = {"__cplusplus", "__STDC__", "__STDC_VERSION__", "__STDC_HOSTED__",
                                        "__FILE__", "__LINE__", "__DATE__", "__TIME__", "__TIMESTAMP__",
                                        "__COUNTER__", "__GNUC__", "__GNUC_MINOR__", "__GNUC_PATCHLEVEL__",
                                        "__GNUG__", "__clang__", "__x86_64__", "__amd64__", "__linux__", "__linux",
                                        "__gnu_linux__", "__unix__", "__aarch64__", "__ARM_64BIT_STATE",
                                        "__i386__"};
    for (const char* e : exact) {
        if (symbol == e)
            return true;
    }
    return symbol.rfind("__clang", 0) == 0 || symbol.rfind("__GNUC", 0) == 0 ||
           symbol.rfind("__STDC", 0) == 0;
}

std::vector<std::string> Items(const std::string& list)
{
    std::vector<std::string> items;
    size_t pos = 0;
    while (pos < list.size()) {
        size_t end = list.find('\x01', pos);
        if (end == std::string::npos)
            end = list.size();
        if (end > pos)
            items.push_back(list.substr(pos, end - pos));
        pos = end + 1;
    }
    return items;
}

// The macros of the macro string that reach the compiler, by symbol.
std::map<std::string, std::string> GivenMacros(const std::string& macros)
{
    std::map<std::string, std::string> given;
    for (const std::string& m : Items(macros)) {
        size_t eq = m.find('=');
        std::string symbol = m.substr(0, eq);
        if (!symbol.empty() && !IsPredefined(symbol))
            given[symbol] = eq == std::string::npos ? "1" : m.substr(eq + 1);
    }
    return given;
}

// The folder of a path; empty for a bare name.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

// Refuses a main file over the size limit or holding a NUL byte.
std::string CheckSource(const std::string& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return "cannot read " + path;
    if (!S_ISREG(st.st_mode))
        return path + " is not a regular file";
    if (static_cast<unsigned long long>(st.st_size) > MAX_SOURCE_SIZE)
        return path + " is larger than 64 MiB";
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "cannot read " + path;
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        if (std::memchr(buffer.data(), 0, size_t(in.gcount())) != nullptr)
            return path + " holds a NUL byte: not a source file";
    }
    return "";
}

// The files the unit read: the source and each header, counted once however
// often it was included.
void CountIncludedFiles(CXTranslationUnit unit, FrontEndState& state)
{
    std::set<CXFile> seen;
    clang_getInclusions(
        unit,
        [](CXFile file, CXSourceLocation*, unsigned depth, CXClientData data) {
            if (depth != 0)
                static_cast<std::set<CXFile>*>(data)->insert(file);
        },
        &seen);
    state.SetFiles(unsigned(1 + seen.size()));
}

void WriteDiagnostics(CXTranslationUnit unit, const std::string& errorFile)
{
    if (errorFile.empty())
        return;
    std::ofstream out(errorFile, std::ios::binary | std::ios::app);
    unsigned n = clang_getNumDiagnostics(unit);
    for (unsigned i = 0; i < n; ++i) {
        CXDiagnostic d = clang_getDiagnostic(unit, i);
        out << Str(clang_formatDiagnostic(d, clang_defaultDiagnosticDisplayOptions())) << "\n";
        clang_disposeDiagnostic(d);
    }
}

// Every macro definition of the unit, in order, as "#define" lines with their continuations.
// Macros given as "symbol=definition" come from the command line, which has no file to read.
bool WriteMacroDump(CXTranslationUnit unit, const std::string& path, const std::map<std::string, std::string>& given)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    struct Context {
        CXTranslationUnit unit;
        std::ofstream* out;
        const std::map<std::string, std::string>* given;
    } context{unit, &out, &given};
    clang_visitChildren(
        clang_getTranslationUnitCursor(unit),
        [](CXCursor c, CXCursor, CXClientData data) {
            if (clang_getCursorKind(c) != CXCursor_MacroDefinition)
                return CXChildVisit_Continue;
            auto* ctx = static_cast<Context*>(data);
            CXFile file = nullptr;
            unsigned offset = 0;
            clang_getSpellingLocation(clang_getCursorLocation(c), &file, nullptr, nullptr, &offset);
            if (file == nullptr) {
                auto found = ctx->given->find(Str(clang_getCursorSpelling(c)));
                if (found != ctx->given->end() && !clang_Cursor_isMacroBuiltin(c))
                    *ctx->out << "#define " << found->first << " " << found->second << "\n";
                return CXChildVisit_Continue;
            }
            size_t size = 0;
            const char* text = clang_getFileContents(ctx->unit, file, &size);
            if (text == nullptr || offset >= size)
                return CXChildVisit_Continue;
            std::string line = "#define ";
            size_t i = offset;
            while (i < size) {
                char ch = text[i];
                if (ch == '\\' && (i + 1 < size && (text[i + 1] == '\n' || text[i + 1] == '\r'))) {
                    line += "\\\n";
                    i += text[i + 1] == '\r' && i + 2 < size && text[i + 2] == '\n' ? 3 : 2;
                    continue;
                }
                if (ch == '\n' || ch == '\r')
                    break;
                line += ch;
                ++i;
            }
            *ctx->out << line << "\n";
            return CXChildVisit_Continue;
        },
        &context);
    out.close();
    return !out.fail();
}

} // namespace

std::vector<std::string> CompilerArguments(const std::string& macros, const std::string& directories)
{
    std::vector<std::string> args;
    for (const std::string& m : Items(macros)) {
        std::string symbol = m.substr(0, m.find('='));
        if (symbol.empty() || IsPredefined(symbol))
            continue;
        args.push_back("-D" + m);
    }
    for (const std::string& d : Items(directories))
        args.push_back("-I" + d);
    return args;
}

void WriteFatal(const std::string& errorFile, const std::string& reason)
{
    if (errorFile.empty())
        return;
    std::string old;
    {
        std::ifstream in(errorFile, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        old = s.str();
    }
    std::ofstream out(errorFile, std::ios::binary | std::ios::trunc);
    out << "fatal: " << reason << "\n" << old;
}

ParsedUnit TakeParsedUnit(const std::string& path)
{
    KeptUnit& kept = Kept();
    std::lock_guard<std::mutex> hold(kept.lock);
    ParsedUnit taken;
    if (kept.unit == nullptr || kept.path != path)
        return taken;
    taken.index = kept.index;
    taken.unit = kept.unit;
    kept.index = nullptr;
    kept.unit = nullptr;
    kept.path.clear();
    return taken;
}

void DropParsedUnit()
{
    KeptUnit& kept = Kept();
    std::lock_guard<std::mutex> hold(kept.lock);
    if (kept.unit != nullptr)
        clang_disposeTranslationUnit(kept.unit);
    if (kept.index != nullptr)
        clang_disposeIndex(kept.index);
    kept.unit = nullptr;
    kept.index = nullptr;
    kept.path.clear();
}

int Preprocess(const PreprocessRequest& r)
{
    // One unit is kept at a time: an older one no front end took goes.
    DropParsedUnit();
    FrontEndState& state = FrontEndState::Get();
    state.ClearAbort();
    state.ResetProgress();
    state.Publish(r.input, 0);
    if (!r.error.empty())
        std::ofstream(r.error, std::ios::binary | std::ios::trunc);
    std::string refused = CheckSource(r.input);
    if (!refused.empty()) {
        WriteFatal(r.error, refused);
        return 2;
    }
    std::vector<std::string> args = {"cpp", "-x", "c++", "-std=gnu++17", "-fparse-all-comments"};
    for (std::string& a : CompilerArguments(r.macros, r.directories))
        args.push_back(std::move(a));
    // Warnings are not wanted; errors go to the error file.
    args.push_back("-w");
    // The headers the parse enters are counted as it enters them.
    HeaderLog headers(FolderOf(r.output));
    for (std::string& a : headers.Arguments())
        args.push_back(std::move(a));
    args.push_back(r.input);

    // A plain parse that skips the bodies of functions (the front end wants
    // none), on a thread of its own: a stop leaves it at once, and it then
    // disposes of its unit itself when it ends. The unit is incomplete, so
    // that no template is instantiated at its end. A fatal error (a header
    // not found) keeps its consequences out of the error file.
    const unsigned options = CXTranslationUnit_SkipFunctionBodies | CXTranslationUnit_DetailedPreprocessingRecord |
                             CXTranslationUnit_Incomplete;
    state.CountFile();   // the source itself
    const ParsedSource parsed = ParseSource(args, options, [&state, &headers] {
        state.SetFiles(unsigned(1 + headers.Poll()));
        return state.AbortRequested();
    });
    CXIndex index = parsed.index;
    CXTranslationUnit unit = parsed.unit;
    const CXErrorCode rc = parsed.code;
    int result = 0;
    if (parsed.left || state.AbortRequested()) {
        WriteFatal(r.error, "analysis stopped");
        result = 3;
    } else if (unit == nullptr || rc == CXError_Crashed) {
        WriteFatal(r.error, rc == CXError_Crashed ? "the parser crashed on " + r.input
                                                  : "cannot parse " + r.input);
        result = 4;
    } else {
        CountIncludedFiles(unit, state);
        WriteDiagnostics(unit, r.error);
        std::ofstream mark(r.output, std::ios::binary | std::ios::trunc);
        mark << KEPT_UNIT_MARK << "\n";
        mark.close();
        if (!mark) {
            WriteFatal(r.error, "cannot save the parsed unit");
            result = 5;
        } else if (!r.macroDump.empty() && !WriteMacroDump(unit, r.macroDump, GivenMacros(r.macros))) {
            WriteFatal(r.error, "cannot write the macro dump");
            result = 6;
        }
    }
    if (result == 0) {
        // Kept for the front end: saving the unit and reading it back would
        // cost as much as a fifth of the parse, and twice its memory.
        KeptUnit& kept = Kept();
        std::lock_guard<std::mutex> hold(kept.lock);
        kept.path = r.output;
        kept.index = index;
        kept.unit = unit;
    } else {
        if (unit != nullptr)
            clang_disposeTranslationUnit(unit);
        if (index != nullptr)
            clang_disposeIndex(index);
    }
    state.Publish("", 0);
    return result;
}

int Compile(const std::string& savedUnit, const std::string& result)
{
    FrontEndState& state = FrontEndState::Get();
    state.ClearAbort();
    state.ResetProgress();
    const std::string error = state.GetErrorFile();
    const std::string output = state.GetOutputFile();
    if (!output.empty())
        std::ofstream(output, std::ios::binary | std::ios::trunc);
    if (result.empty()) {
        WriteFatal(error, "no result file given");
        return 2;
    }
    CXIndex index = nullptr;
    CXTranslationUnit unit = nullptr;
    CXErrorCode rc = CXError_Failure;
    // The unit the preprocessor of this process kept for the path, or else a saved one.
    if (IsKeptUnitMark(savedUnit)) {
        void* keptIndex = nullptr;
        void* keptUnit = nullptr;
        if (TakeUnitFn take = FindUnitTaker(); take != nullptr && take(savedUnit.c_str(), &keptIndex, &keptUnit)) {
            index = static_cast<CXIndex>(keptIndex);
            unit = static_cast<CXTranslationUnit>(keptUnit);
            rc = CXError_Success;
        }
    } else {
        index = clang_createIndex(0, 0);
        rc = clang_createTranslationUnit2(index, savedUnit.c_str(), &unit);
    }
    int code = 0;
    if (rc != CXError_Success || unit == nullptr) {
        WriteFatal(error, "cannot load the parsed unit " + savedUnit);
        code = 4;
    } else {
        // Each entity of the outermost level is written out as soon as it is
        // built and then dropped: a large result is never held whole beside
        // the parse.
        VxlNode root;
        // Written in large blocks: a result of a few hundred thousand
        // entities would otherwise take thousands of small writes.
        std::vector<char> buffer(size_t(1) << 20);
        std::ofstream out;
        out.rdbuf()->pubsetbuf(buffer.data(), std::streamsize(buffer.size()));
        bool built = false, written = false;
        try {
            VxlOptions = VXL_O_ALLCHILDREN;
            out.open(result, std::ios::binary | std::ios::trunc);
            if (out.is_open()) {
                root.WriteMarkedStream(out);   // the header
                ResultBuilder builder(unit, state);
                built = builder.Build(&root, [&out](VxlNode* parent) {
                    while (VxlNode* child = parent->GetFirstChild()) {
                        std::unique_ptr<VxlNode> done(parent->RemoveChild(child));
                        done->ClearMark();   // as a whole result's writing does
                        done->WriteRecord(out);
                    }
                });
                out.close();
                written = !out.fail();
            }
        } catch (...) {
            written = false;
        }
        clang_disposeTranslationUnit(unit);
        if (!built && written) {
            std::remove(result.c_str());
            WriteFatal(error, "analysis stopped");
            code = 3;
        } else if (!written) {
            std::remove(result.c_str());
            WriteFatal(error, "cannot write the result " + result);
            code = 5;
        }
    }
    if (index != nullptr)
        clang_disposeIndex(index);
    state.Publish("", 0);
    return code;
}

} // namespace frontend
