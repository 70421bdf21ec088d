// Fuzz target of the method-body scanner and the declaration keys: the input is
// a source file for ParseFile, and each of its lines a declaration for the keys.
#include "vexalor/engine/MethodBodyFinder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string dir = [] {
        char pattern[] = "/tmp/fuzz-methodbody-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr)
            std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        });
        return std::string(made);
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = dir + "/input.h";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    MethodBodyFinder finder;
    finder.LoadMacros(path.c_str());
    std::ostringstream macros;
    finder.ParseFile(path, &macros, true);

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
