// Helpers of the two libraries' exported entries.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#define TOOL_EXPORT extern "C" __attribute__((visibility("default")))

namespace frontend {

// The arguments of a null-terminated variable list, `first` included.
std::vector<std::string> CollectArguments(const char* first, va_list rest);
// A command line split at blanks.
std::vector<std::string> SplitCommandLine(const char* line);
// A null-terminated argument vector.
std::vector<std::string> CollectVector(const char* const* argv);

} // namespace frontend
