// Any bytes as a C++ source: the first line names the class and the method
// sought in the rest; a body found lies inside the source.

#include "quilma/codegen/CLWAnaliser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    const std::string_view names = input.substr(0, newline);
    const std::size_t colon = names.find(':');
    const CString className(names.substr(0, colon));
    const CString methodName(colon == std::string_view::npos ? std::string_view() : names.substr(colon + 1));
    const CString source(newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1));
    CLWAnaliser analiser;
    const auto [begin, end] = analiser.LocateMethodBody(source, className, methodName);
    if (begin < 0 || end < 0 || (end != 0 && end > source.GetLength() + 2))
        std::abort();
    return 0;
}
