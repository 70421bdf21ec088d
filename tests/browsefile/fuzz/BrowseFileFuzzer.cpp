// Feeds arbitrary bytes to the browse-file reader, then writes what it read.
//
// First byte: bits 0-3 and 4 give the option word (bits 0-3 and 15); bit 5 skips
// the file framing and hands the rest straight to one node's payload reader, so
// payloads are reached without the fuzzer having to forge checksums.
#include "browsefile/vxliterator.h"
#include "browsefile/vxlpriv.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

namespace {

void FuzzPayload(const uint8_t* data, size_t size)
{
    static const char* const kTags[] = {"att", "cls", "dir", "equ", "met", "mod", "nsp", "prj", "ver", "xyz"};
    if (size < 5)
        return;
    std::unique_ptr<VxlNode> node(CreateNodeForTag(kTags[data[0] % 10]));
    uint32_t flags = 0;
    std::memcpy(&flags, data + 1, 4);
    node->m_flags = flags;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data + 5), size - 5));
    try {
        node->Read(in);
        std::ostringstream out;
        node->WriteRecord(out);
    } catch (EVexalorException) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        RegisterPrivNodes();
        return true;
    }();
    (void)registered;
    if (size == 0)
        return 0;
    VxlOptions = (data[0] & 0x0F) | ((data[0] & 0x10) ? 0x8000u : 0u);
    if (data[0] & 0x20) {
        FuzzPayload(data + 1, size - 1);
        return 0;
    }
    std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    VxlNode root;
    try {
        root.ReadStream(in);
    } catch (EVexalorException) {
    }
    std::ostringstream out;
    try {
        root.WriteMarkedStream(out);
    } catch (EVexalorException) {
    }
    return 0;
}
