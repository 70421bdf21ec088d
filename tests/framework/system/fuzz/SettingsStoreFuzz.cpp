// Any bytes in a settings store file: the reader either refuses them or gives a
// tree that writes back to text which reads back to the same text.
#include "framework/system/RegStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    regstore::Tree tree;
    if (!regstore::Tree::Parse(text, tree))
        return 0;
    std::string written = tree.Serialize();
    regstore::Tree again;
    if (!regstore::Tree::Parse(written, again) || again.Serialize() != written)
        std::abort();
    return 0;
}
