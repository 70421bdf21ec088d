// Unique temporary file names.
#include "vexalor/engine/TempFileName.h"

#include <cstdlib>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace {

// Guards g_folder, which may be read and replaced from several threads.
std::mutex g_lock;
std::string g_folder;

} // namespace

std::string AnalysisTempFolder()
{
    std::lock_guard<std::mutex> lock(g_lock);
    if (g_folder.empty()) {
        const char* dir = std::getenv("TMPDIR");
        // A relative TMPDIR is ignored. Trailing slashes go, so "/var/tmp//" becomes "/var/tmp",
        // but "/" alone stays.
        g_folder = dir != nullptr && dir[0] == '/' ? dir : "/tmp";
        while (g_folder.size() > 1 && g_folder.back() == '/')
            g_folder.pop_back();
    }
    return g_folder;
}

void SetAnalysisTempFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(g_lock);
    g_folder = folder;
}

std::string MakeTempFileName(const char* prefix)
{
    std::string pattern = AnalysisTempFolder() + "/" + (prefix ? prefix : "") + "XXXXXX";
    // mkstemp writes the chosen name over the X characters, so it needs a writable, terminated
    // buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    int fd = mkstemp(buffer.data());   // mode 0600, created exclusively
    if (fd < 0)
        return "";
    // The empty file stays behind and keeps the name reserved; removing it is up to the caller.
    close(fd);
    return buffer.data();
}
