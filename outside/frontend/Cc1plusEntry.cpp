// The exported entries of "cc1plus.so", the C++ front end.
#include "outside/frontend/FrontEndState.h"
#include "outside/frontend/SourceUnit.h"
#include "outside/frontend/ToolExports.h"

using namespace frontend;

namespace {

// cc1plus unit -o - -vexalor result [options ignored]
int Run(const std::vector<std::string>& args)
{
    std::string unit, result;
    for (size_t i = 1; i < args.size(); ++i) {
        if ((args[i] == "-o" || args[i] == "-vexalor") && i + 1 < args.size()) {
            if (args[i] == "-vexalor")
                result = args[i + 1];
            ++i;
        } else if (args[i][0] != '-' && unit.empty()) {
            unit = args[i];
        }
    }
    if (unit.empty())
        return 1;
    return Compile(unit, result);
}

} // namespace

TOOL_EXPORT const char* get_language_string(void) { return "C++"; }
TOOL_EXPORT const char* get_version_string(void) { return "clang 14"; }
TOOL_EXPORT const char* get_target_string(void) { return "x86_64-linux-gnu"; }

TOOL_EXPORT int exec_compiler(const char* commandLine) { return Run(SplitCommandLine(commandLine)); }

TOOL_EXPORT int execl_compiler(const char* arg0, ...)
{
    va_list rest;
    va_start(rest, arg0);
    std::vector<std::string> args = CollectArguments(arg0, rest);
    va_end(rest);
    return Run(args);
}

TOOL_EXPORT int execv_compiler(const char* const* argv) { return Run(CollectVector(argv)); }

TOOL_EXPORT void set_input_file(const char* path) { FrontEndState::Get().SetInputFile(path); }
TOOL_EXPORT void set_output_file(const char* path) { FrontEndState::Get().SetOutputFile(path); }
TOOL_EXPORT void set_error_file(const char* path) { FrontEndState::Get().SetErrorFile(path); }

// An analyser in this process takes the results from now on through the
// receiver, instead of reading them from their files; null: files again.
TOOL_EXPORT void set_result_receiver(const VxlEntityReceiver* receiver)
{
    FrontEndState::Get().SetReceiver(receiver);
}

TOOL_EXPORT unsigned get_lineno(void) { return FrontEndState::Get().GetLine(); }

TOOL_EXPORT void get_input_filename(char* buffer, int size) { FrontEndState::Get().CopyFileName(buffer, size); }

TOOL_EXPORT void abort_processing(void) { FrontEndState::Get().RequestAbort(); }

// How far the running call has come: the files it read, the entities it found.
TOOL_EXPORT void get_progress(unsigned* files, unsigned* entities)
{
    if (files != nullptr)
        *files = FrontEndState::Get().GetFiles();
    if (entities != nullptr)
        *entities = FrontEndState::Get().GetEntities();
}
