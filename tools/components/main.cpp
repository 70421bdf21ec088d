// qlm_register_components [--unregister] LIBRARY...
#include "tools/components/RegisterComponents.h"

#include <cstring>
#include <iostream>

int main(int argc, char** argv)
{
    bool unregister = false;
    std::vector<std::string> libraries;
    for (int i = 1; i < argc; ++i) {
        // The option holds for the whole run wherever it stands, also for libraries named before
        // it.
        if (std::strcmp(argv[i], "--unregister") == 0) unregister = true;
        else libraries.emplace_back(argv[i]);
    }
    if (libraries.empty()) {
        std::cerr << "usage: qlm_register_components [--unregister] LIBRARY...\n";
        return 2;
    }
    // The count is reduced to 0 or 1, since an exit status of 256 would read as 0.
    return RegisterComponents(libraries, unregister, std::cout, std::cerr) == 0 ? 0 : 1;
}
