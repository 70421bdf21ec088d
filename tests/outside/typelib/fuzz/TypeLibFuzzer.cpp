// Feeds arbitrary bytes to the type-library reader and walks everything it
// read the way the component import does.
#include "outside/typelib/format/TypeLibFormat.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    typelib::Library lib;
    if (!typelib::Load(data, size, lib))
        return 0;
    std::size_t total = 0;
    for (const typelib::Type& type : lib.types)
    {
        for (const typelib::Function& f : type.functions)
        {
            total += f.name.size() + f.returnType.size() + f.doc.size();
            for (const typelib::Parameter& p : f.params)
                total += p.name.size() + p.type.size();
        }
        for (const typelib::Variable& v : type.variables)
            total += v.name.size() + v.type.size();
        for (int base : type.implemented)
            if (base < 0 || std::size_t(base) >= lib.types.size())
                __builtin_trap();
    }
    return total == 0 ? 0 : 0;
}
