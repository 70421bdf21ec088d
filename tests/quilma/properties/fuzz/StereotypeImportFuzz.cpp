// Feeds arbitrary bytes to the stereotype exchange-file reader.

#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/StereotypeManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Writes each input to a scratch file named after the process, imports it through the stereotype
// manager, then tears down the manager and the garbage collector before the next input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder != nullptr ? folder : "/tmp") + "/fuzz-sei-" + std::to_string(getpid()) + ".sei";
    }();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    // Opening with "wb" has already truncated the previous input, so an empty one imports a
    // zero-length file.
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);

    CObList* list = StereotypeManager::GetInstance()->Import(path.c_str());
    delete list;
    StereotypeManager::ReleaseInstance();
    GarbageCollector::Destroy();
    return 0;
}
