// Fuzz target of the analyser's project reader: arbitrary bytes as a ".vxl"
// file, read as an open reads it (the analyser's node classes registered),
// then the checks the open makes on what it read. A tree that reads is written
// as a save writes it and read again: it must read, and a second write must
// give the same bytes, so that every name (a path with any bytes in it) comes
// back as it was written.
#include "browsefile/vxliterator.h"
#include "browsefile/vxlpriv.h"
#include "framework/core/CString.h"
#include "vexalor/engine/ProjectFileReader.h"
#include "vexalor/engine/VxlVcProject.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string Written(VxlNode& root)
{
    const uint32_t saved = VxlOptions;
    VxlOptions |= VXL_O_ALLCHILDREN;
    std::ostringstream out;
    try {
        root.WriteMarkedStream(out);
    } catch (EVexalorException) {
        VxlOptions = saved;
        return std::string();
    }
    VxlOptions = saved;
    return out.str();
}

// The file every input is put in, one per process, removed at its end.
struct InputFile
{
    std::string path;
    InputFile()
    {
        char name[] = "/tmp/vxl-fuzz-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0) ::close(fd);
        path = name;
    }
    ~InputFile() { ::unlink(path.c_str()); }
};

const std::string& InputPath()
{
    static const InputFile file;
    return file.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        RegisterPrivNodes();
        RegisterAnalyserNodes();
        return true;
    }();
    (void)registered;
    FILE* f = std::fopen(InputPath().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    CString reason;
    std::unique_ptr<VxlNode> root = ReadProjectFile(InputPath().c_str(), reason);
    if (!root) return 0;
    for (VxlNode* node = root->GetFirstChild(); node; node = node->GetNextSibling())
        if (node->GetKind() == VXL_K_PROJECT) {
            MissingFolders(*static_cast<VxlProject*>(node));
            MissingModuleFiles(*static_cast<VxlProject*>(node));
        }
    const std::string first = Written(*root);
    if (first.empty()) return 0;
    VxlNode again;
    std::istringstream in(first);
    try {
        again.ReadStream(in);
    } catch (EVexalorException) {
        std::abort(); // a save wrote what the open refuses
    }
    if (Written(again) != first) std::abort(); // a name changed between two saves
    return 0;
}
