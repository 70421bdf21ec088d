#include "vexalor/ui/ProjectFileWriter.h"

#include "browsefile/vxlpriv.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::function<void(const char*)>& Seam()
{
    static std::function<void(const char*)> seam;
    return seam;
}
} // namespace

void SetProjectWriteSeam(std::function<void(const char*)> seam) { Seam() = std::move(seam); }

bool WriteProjectFile(VxlNode& root, const char* path)
{
    std::string temp = std::string(path) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // The new file keeps the old one's permissions, or the usual ones.
    struct stat st{};
    if (::stat(path, &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    ::close(fd);
    try {
        root.WriteMarkedFile(temp.c_str());
        if (Seam()) Seam()(temp.c_str());
        // The bytes reach the disk before the name changes.
        if (FILE* f = std::fopen(temp.c_str(), "rb")) {
            ::fsync(::fileno(f));
            std::fclose(f);
        }
        if (std::rename(temp.c_str(), path) != 0) throw 0;
    } catch (...) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
