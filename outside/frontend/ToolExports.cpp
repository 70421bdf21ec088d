// Argument helpers of the exported entries.
#include "outside/frontend/ToolExports.h"

#include <sstream>

namespace frontend {

std::vector<std::string> CollectArguments(const char* first, va_list rest)
{
    std::vector<std::string> args;
    // A list longer than any caller passes is cut, never read past.
    for (const char* a = first; a != nullptr && args.size() < 256; a = va_arg(rest, const char*))
        args.emplace_back(a);
    return args;
}

std::vector<std::string> SplitCommandLine(const char* line)
{
    std::vector<std::string> args;
    std::istringstream in(line ? line : "");
    std::string word;
    while (in >> word)
        args.push_back(word);
    return args;
}

std::vector<std::string> CollectVector(const char* const* argv)
{
    std::vector<std::string> args;
    for (size_t i = 0; argv != nullptr && argv[i] != nullptr && i < 256; ++i)
        args.emplace_back(argv[i]);
    return args;
}

} // namespace frontend
