// The exported entries of "cpp.so", the preprocessor library.
#include "outside/frontend/FrontEndState.h"
#include "outside/frontend/SourceUnit.h"
#include "outside/frontend/ToolExports.h"
#include "outside/frontend/ParsedUnit.h"
#include "outside/frontend/UnitParse.h"

using namespace frontend;

namespace {

// cpp input [-o output] [-e error] [-m macrodump]
int Run(const std::vector<std::string>& args)
{
    PreprocessRequest r;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size())
            r.output = args[++i];
        else if (args[i] == "-e" && i + 1 < args.size())
            r.error = args[++i];
        else if (args[i] == "-m" && i + 1 < args.size())
            r.macroDump = args[++i];
        else if (r.input.empty())
            r.input = args[i];
    }
    if (r.input.empty() || r.output.empty())
        return 1;
    return Preprocess(r);
}

} // namespace

TOOL_EXPORT const char* get_language_string(void) { return "C++"; }
TOOL_EXPORT const char* get_version_string(void) { return "clang 14"; }
TOOL_EXPORT const char* get_target_string(void) { return "x86_64-linux-gnu"; }

TOOL_EXPORT int exec_preprocessor(const char* commandLine) { return Run(SplitCommandLine(commandLine)); }

TOOL_EXPORT int execl_preprocessor(const char* arg0, ...)
{
    va_list rest;
    va_start(rest, arg0);
    std::vector<std::string> args = CollectArguments(arg0, rest);
    va_end(rest);
    return Run(args);
}

TOOL_EXPORT int execv_preprocessor(const char* const* argv) { return Run(CollectVector(argv)); }

TOOL_EXPORT int preprocess(const char* input, const char* output, const char* error, const char* macroDump,
                           const char* macros, const char* directories, int, int, int, int, int, int)
{
    PreprocessRequest r;
    r.input = input ? input : "";
    r.output = output ? output : "";
    r.error = error ? error : "";
    r.macroDump = macroDump ? macroDump : "";
    r.macros = macros ? macros : "";
    r.directories = directories ? directories : "";
    if (r.input.empty() || r.output.empty())
        return 1;
    return Preprocess(r);
}

// Where the parse is: the file it reads and the line; 0 and an empty name
// before it has a place. Each call asks the parse for a fresh place, which
// it publishes at its next comment, macro, directive, class or file change.
TOOL_EXPORT unsigned get_lineno(void)
{
    FrontEndState::Get().WantPosition();
    return FrontEndState::Get().GetLine();
}

TOOL_EXPORT void get_input_filename(char* buffer, int size) { FrontEndState::Get().CopyFileName(buffer, size); }

TOOL_EXPORT void abort_processing(void) { FrontEndState::Get().RequestAbort(); }

// Hands the unit kept for the path over to the front end of this process
// (which deletes it); null when none is kept for it.
TOOL_EXPORT void* take_parsed_unit(const char* path)
{
    return path != nullptr ? static_cast<void*>(TakeParsedUnit(path)) : nullptr;
}

// Disposes a kept unit no front end took (an analysis stopped between the steps).
TOOL_EXPORT void drop_parsed_unit(void) { DropParsedUnit(); }

// Parses a stop left behind that have not ended yet: each disposes of its
// unit when it ends.
TOOL_EXPORT unsigned parses_left_running(void) { return ParsesLeftRunning(); }

// How far the running call has come: the files it read, the entities it found.
TOOL_EXPORT void get_progress(unsigned* files, unsigned* entities)
{
    if (files != nullptr)
        *files = FrontEndState::Get().GetFiles();
    if (entities != nullptr)
        *entities = FrontEndState::Get().GetEntities();
}
