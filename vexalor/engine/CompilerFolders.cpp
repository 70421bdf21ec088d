// Asking the system compiler for its include search folders.
#include "vexalor/engine/CompilerFolders.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

// Runs the system compiler through the shell and turns what it prints into a list of include
// folders. GetCompilerFolders feeds two outputs to ParseCompilerFolders, the verbose search list
// and the path of the private folder. Both kinds of path pass through the same tidying, so that
// comparing them as text is enough to drop the private folder and duplicates.
std::string Tidy(const std::string& folder)
{
    std::string out = std::filesystem::path(folder).lexically_normal().string();
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

// The output of a fixed command line; nothing of it comes from the user.
std::string Output(const char* command)
{
    std::string out;
    FILE* pipe = ::popen(command, "r");
    if (pipe == nullptr)
        return out;
    char buffer[4096];
    size_t n = 0;
    // The size is tested before each append, so the text can pass 1 MiB by less than one buffer.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0 && out.size() < (1u << 20))
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

} // namespace

std::vector<std::string> ParseCompilerFolders(const std::string& verbose, const std::string& privateFolder)
{
    std::vector<std::string> folders;
    std::istringstream in(verbose);
    std::string line;
    bool inside = false;
    std::string skip = privateFolder;
    while (!skip.empty() && (skip.back() == '\n' || skip.back() == '\r'))
        skip.pop_back();
    if (!skip.empty())
        skip = Tidy(skip);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("#include <...> search starts here:", 0) == 0) {
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        if (line.rfind("End of search list.", 0) == 0)
            break;
        const size_t start = line.find_first_not_of(' ');
        // Entries of the list are indented by a blank; other lines are not folders.
        if (line.empty() || line[0] != ' ' || start == std::string::npos)
            continue;
        std::string folder = line.substr(start);
        // A framework folder (on some systems) carries a note after the path.
        if (size_t note = folder.find(" ("); note != std::string::npos)
            folder.resize(note);
        if (folder.empty() || folder[0] != '/')
            continue;
        folder = Tidy(folder);
        if (folder == skip)
            continue;
        bool seen = false;
        for (const std::string& f : folders)
            seen = seen || f == folder;
        if (!seen)
            folders.push_back(folder);
    }
    return folders;
}

const std::vector<std::string>& GetCompilerFolders()
{
    // An empty result is kept as well: a failed call is not tried again in this process.
    static const std::vector<std::string> folders = [] {
        // The order of the redirections matters: the error output, which carries the list, goes to
        // the pipe before the standard output is discarded.
        return ParseCompilerFolders(Output("c++ -E -x c++ -v /dev/null 2>&1 >/dev/null"),
                                    Output("c++ -print-file-name=include 2>/dev/null"));
    }();
    return folders;
}
