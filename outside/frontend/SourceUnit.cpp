// Parsing a source into a saved unit, and a saved unit into a browse file.
#include "outside/frontend/SourceUnit.h"

#include "browsefile/vxlhandoff.h"
#include "browsefile/vxlpriv.h"
#include "outside/frontend/FirstInclusions.h"
#include "outside/frontend/FrontEndState.h"
#include "outside/frontend/ParsedUnit.h"
#include "outside/frontend/ResultBuilder.h"
#include "outside/frontend/UnitParse.h"

#include <clang/Basic/SourceManager.h>
#include <clang/Basic/IdentifierTable.h>
#include <clang/Lex/MacroInfo.h>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/stat.h>

namespace frontend {

const char* const KEPT_UNIT_MARK = "vexalor: the parsed unit is kept in the process that parsed it";

namespace {

// The unit the last Preprocess parsed, until the front end takes it.
struct KeptUnit {
    std::mutex lock;
    std::string path;
    std::unique_ptr<ParsedUnit> unit;
};
KeptUnit& Kept()
{
    static KeptUnit kept;
    return kept;
}

// The preprocessor library's entry that hands its kept unit over, found from
// the front end's library: both lie in one folder, and the preprocessor stays
// loaded once loaded.
using TakeUnitFn = void* (*)(const char*);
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

void WriteDiagnostics(const ParsedUnit& unit, const std::string& errorFile)
{
    if (errorFile.empty())
        return;
    std::ofstream out(errorFile, std::ios::binary | std::ios::app);
    for (const std::string& line : unit.Notes().errors)
        out << line << "\n";
}

// Every macro definition of the unit, in order, as "#define" lines with their continuations.
// Macros given as "symbol=definition" come from the command line, which has no file to read.
bool WriteMacroDump(const ParsedUnit& unit, const std::string& path, const std::map<std::string, std::string>& given)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const clang::SourceManager& sources = unit.Sources();
    FirstInclusions inclusions(sources);
    for (const MacroDefinition& macro : unit.Notes().definitions) {
        if (macro.name == nullptr || macro.location.isInvalid())
            continue;
        const std::pair<clang::FileID, unsigned> at = sources.getDecomposedLoc(sources.getFileLoc(macro.location));
        const clang::FileEntry* file = at.first.isValid() ? sources.getFileEntryForID(at.first) : nullptr;
        if (file == nullptr) {
            auto found = given.find(macro.name->getName().str());
            if (found != given.end() && !(macro.info != nullptr && macro.info->isBuiltinMacro()))
                out << "#define " << found->first << " " << found->second << "\n";
            continue;
        }
        llvm::Optional<llvm::MemoryBufferRef> buffer = sources.getBufferOrNone(inclusions.Of(file));
        if (!buffer)
            continue;
        const char* text = buffer->getBufferStart();
        const size_t size = buffer->getBufferSize();
        size_t i = at.second;
        if (i >= size)
            continue;
        std::string line = "#define ";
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
        out << line << "\n";
    }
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

ParsedUnit* TakeParsedUnit(const std::string& path)
{
    KeptUnit& kept = Kept();
    std::lock_guard<std::mutex> hold(kept.lock);
    if (!kept.unit || kept.path != path)
        return nullptr;
    kept.path.clear();
    return kept.unit.release();
}

void DropParsedUnit()
{
    std::unique_ptr<ParsedUnit> dropped;
    {
        KeptUnit& kept = Kept();
        std::lock_guard<std::mutex> hold(kept.lock);
        dropped = std::move(kept.unit);
        kept.path.clear();
    }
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
    // As libclang has always run the compiler for the analyser: no
    // spelling corrections in its errors, no complaints of placeholders.
    std::vector<std::string> args = {"cpp", "-fno-spell-checking", "-x", "c++", "-std=gnu++17", "-fparse-all-comments"};
    for (std::string& a : CompilerArguments(r.macros, r.directories))
        args.push_back(std::move(a));
    // Warnings are not wanted; errors go to the error file.
    args.push_back("-w");
    args.push_back(r.input);
    args.push_back("-fallow-editor-placeholders");

    // A plain parse that skips the bodies of functions (the front end wants
    // none), on a thread of its own: a stop leaves it at once, and it then
    // disposes of its unit itself when it ends. The unit is incomplete, so
    // that no template is instantiated at its end. A fatal error (a header
    // not found) keeps its consequences out of the error file.
    state.CountFile();   // the source itself
    LeavableOutcome parsed =
        ParseSource(args, state.FilesCounter(), [&state] { return state.AbortRequested(); }, &state);
    int result = 0;
    if (parsed.left || state.AbortRequested()) {
        WriteFatal(r.error, "analysis stopped");
        result = 3;
    } else if (!parsed.unit || parsed.crashed) {
        WriteFatal(r.error, parsed.crashed ? "the parser crashed on " + r.input : "cannot parse " + r.input);
        result = 4;
    } else {
        state.SetFiles(parsed.unit->CountFiles());
        WriteDiagnostics(*parsed.unit, r.error);
        std::ofstream mark(r.output, std::ios::binary | std::ios::trunc);
        mark << KEPT_UNIT_MARK << "\n";
        mark.close();
        if (!mark) {
            WriteFatal(r.error, "cannot save the parsed unit");
            result = 5;
        } else if (!r.macroDump.empty() && !WriteMacroDump(*parsed.unit, r.macroDump, GivenMacros(r.macros))) {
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
        kept.unit = std::move(parsed.unit);
    }
    parsed.unit.reset();
    state.Publish("", 0);
    return result;
}

namespace {

// Each entity of the outermost level is written out as soon as it is built
// and then dropped: a large result is never held whole beside the parse. Its
// records are those of the nodes the analyser would build from it.
int WriteResultFile(ParsedUnit& unit, FrontEndState& state, const std::string& result, const std::string& error)
{
    // Written in large blocks: a result of a few hundred thousand entities
    // would otherwise take thousands of small writes.
    std::vector<char> buffer(size_t(1) << 20);
    std::ofstream out;
    out.rdbuf()->pubsetbuf(buffer.data(), std::streamsize(buffer.size()));
    bool built = false, written = false;
    try {
        VxlOptions = VXL_O_ALLCHILDREN;
        out.open(result, std::ios::binary | std::ios::trunc);
        if (out.is_open()) {
            VxlNode().WriteMarkedStream(out);   // the header
            ResultBuilder builder(unit, state);
            VxlHandedTree nodes;
            built = builder.Build([&](BuiltEntities& entities) {
                if (!entities.HandOver(nodes.Receiver()))
                    throw VXL_E_WRITE;
                const std::unique_ptr<VxlNode> taken = nodes.TakeEntities();
                if (taken == nullptr)
                    throw VXL_E_WRITE;
                for (VxlNode* child = taken->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
                    child->WriteRecord(out);
            });
            out.close();
            written = !out.fail();
        }
    } catch (...) {
        written = false;
    }
    if (!built && written) {
        std::remove(result.c_str());
        WriteFatal(error, "analysis stopped");
        return 3;
    }
    if (!written) {
        std::remove(result.c_str());
        WriteFatal(error, "cannot write the result " + result);
        return 5;
    }
    return 0;
}

// The analyser of this process takes the result in memory: each entity of
// the outermost level goes to it as soon as it is built, as it would go to
// the file, and no file is written. The receiver ends the hand-off only when
// it cannot take what it is given; a stop comes as the builder's own.
int HandOver(ParsedUnit& unit, FrontEndState& state, const VxlEntityReceiver& receiver, const std::string& error)
{
    bool built = false, handed = true;
    try {
        VxlOptions = VXL_O_ALLCHILDREN;
        ResultBuilder builder(unit, state);
        built = builder.Build([&](BuiltEntities& entities) {
            if (handed && !entities.HandOver(receiver)) {
                handed = false;
                state.RequestAbort();   // the builder ends at its next entity
            }
        });
    } catch (...) {
        handed = false;
    }
    if (!handed) {
        WriteFatal(error, "cannot hand the result over");
        return 5;
    }
    if (!built) {
        WriteFatal(error, "analysis stopped");
        return 3;
    }
    return 0;
}

} // namespace

int Compile(const std::string& parsedUnit, const std::string& result)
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
    // The unit the preprocessor of this process kept for the path.
    std::unique_ptr<ParsedUnit> unit;
    if (IsKeptUnitMark(parsedUnit)) {
        if (TakeUnitFn take = FindUnitTaker())
            unit.reset(static_cast<ParsedUnit*>(take(parsedUnit.c_str())));
    }
    int code = 0;
    const VxlEntityReceiver receiver = state.GetReceiver();
    if (!unit) {
        WriteFatal(error, "cannot load the parsed unit " + parsedUnit);
        code = 4;
    } else if (receiver.take != nullptr) {
        code = HandOver(*unit, state, receiver, error);
        unit.reset();
    } else {
        code = WriteResultFile(*unit, state, result, error);
        unit.reset();
    }
    state.Publish("", 0);
    return code;
}

} // namespace frontend
