/*
 * Runs each named component library through its registration or unregistration entry point, goes
 * on past a failure so that the rest are still handled, and answers how many failed.
 */
#include "tools/components/RegisterComponents.h"

#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"

#include <cstdio>
#include <filesystem>
#include <ostream>

int RegisterComponents(const std::vector<std::string>& libraries, bool unregister, std::ostream& out,
                       std::ostream& err)
{
    int failures = 0;
    for (const std::string& library : libraries) {
        std::error_code ec;
        const std::string path = std::filesystem::absolute(library, ec).lexically_normal().string();
        // A path that cannot be made absolute counts as a failure without the library being
        // called.
        const HRESULT hr = ec ? E_INVALIDARG : unregister ? ComUnregisterServer(path) : ComRegisterServer(path);
        if (SUCCEEDED(hr)) {
            out << (unregister ? "unregistered " : "registered ") << path << '\n';
            continue;
        }
        // Ten characters and the terminator fit: E_INVALIDARG prints as 0x80070057.
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", unsigned(hr));
        err << (unregister ? "cannot unregister " : "cannot register ") << path << ": error " << code << '\n';
        ++failures;
    }
    if (!libraries.empty()) out << "component registry: " << CComRegistry::GetPath() << '\n';
    return failures;
}
