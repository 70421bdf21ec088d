#pragma once
// The system's C++ compiler and shell commands run by the tests.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

// The system's C++ compiler ("g++", else "c++"); empty when there is none.
inline std::string SystemCompiler()
{
    for (const char* compiler : {"g++", "c++"})
    {
        if (std::system((std::string(compiler) + " --version > /dev/null 2>&1").c_str()) == 0)
            return compiler;
    }
    return "";
}

// A command run by the shell: its exit status (-1 when it did not end
// normally) and what it printed on both outputs.
struct CommandResult
{
    int status = -1;
    std::string output;
};
inline CommandResult RunCommand(const std::string& command)
{
    CommandResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, read);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
