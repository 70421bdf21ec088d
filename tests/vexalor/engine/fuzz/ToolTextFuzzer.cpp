// Fuzz target of the readers of the tools' texts: the front end's error file
// (the closing box's lines) and the compiler's verbose output (its folders).
#include "vexalor/engine/AnalysisThread.h"
#include "vexalor/engine/CompilerFolders.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<CAnalysisThread::FileError> errors;
    CAnalysisThread::KeepFirstErrors(text, "/src/module.cpp", &errors);
    CAnalysisThread::ClosingText(errors, errors.empty() ? "/src/module.cpp" : "");
    const size_t cut = text.find('\0');
    ParseCompilerFolders(text, cut == std::string::npos ? std::string() : text.substr(cut + 1));
    return 0;
}
