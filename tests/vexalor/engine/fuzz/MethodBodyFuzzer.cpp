// Fuzz target of the method-body scanner and the declaration keys: the input is
// a source file for ParseFile, and each of its lines a declaration for the keys.
#include "vexalor/engine/MethodBodyFinder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A header name, so the scanner also looks for its implementation files.
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const std::string path = "/tmp/fuzz-methodbody-" + std::to_string(getpid()) + ".h";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    MethodBodyFinder finder;
    finder.LoadMacros(path.c_str());
    std::ostringstream macros;
    finder.ParseFile(path, &macros, true);
    std::remove(path.c_str());

    std::istringstream lines(text);
    std::string line;
    for (int i = 0; i < 64 && std::getline(lines, line); ++i) {
        std::string key = line, display = line, defaults = line;
        try {
            MethodBodyFinder::ClearVariableNames(key);
        } catch (int) {
        }
        finder.NormalizeDeclaration(key);
        finder.NormalizeForDisplay(display);
        try {
            MethodBodyFinder::RemoveDefaultArguments(defaults);
        } catch (int) {
        }
    }
    return 0;
}
