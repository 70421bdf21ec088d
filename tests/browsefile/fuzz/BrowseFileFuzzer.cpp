// Feeds arbitrary bytes to the browse-file reader, then writes what it read.
#include "browsefile/vxliterator.h"
#include "browsefile/vxlpriv.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        RegisterPrivNodes();
        return true;
    }();
    (void)registered;
    // The first byte picks the option word, so every filter path is reached.
    if (size == 0)
        return 0;
    VxlOptions = (data[0] & 0x0F) | ((data[0] & 0x10) ? 0x8000u : 0u);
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
