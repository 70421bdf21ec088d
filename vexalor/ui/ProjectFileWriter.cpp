#include "vexalor/ui/ProjectFileWriter.h"

#include "browsefile/vxlpriv.h"
#include "framework/core/FileReplace.h"
#include <cctype>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::function<void(const char*)>& Seam()
{
    static std::function<void(const char*)> seam;
    return seam;
}

std::string Why(const char* path, int error)
{
    return std::string("Could not write ") + path + ": " + (error != 0 ? std::strerror(error) : "the write failed") + ".";
}

// A regular file of our own (not a link) that starts as a project file does.
bool IsPartialProject(const std::filesystem::path& file)
{
    struct stat st{};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if (st.st_size == 0) return true;
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    unsigned char head[VXL_HEADER_SIZE] = {};
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return std::memcmp(head, VxlFileHeader, got) == 0;
}

// Earlier saves wrote their temporary under the name and six random letters.
bool IsOldTemporaryName(const std::string& name, const std::string& target)
{
    if (name.size() != target.size() + 7 || name.compare(0, target.size() + 1, target + ".") != 0) return false;
    for (size_t i = target.size() + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}
} // namespace

void SetProjectWriteSeam(std::function<void(const char*)> seam) { Seam() = std::move(seam); }

std::string ProjectSaveTemporary(const char* path) { return std::string(path) + ".~new"; }

void RemoveProjectSaveLeftovers(const char* path)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string name = target.filename().string();
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string other = it->path().filename().string();
        if ((other == name + ".~new" || IsOldTemporaryName(other, name)) && IsPartialProject(it->path())) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

bool WriteProjectFile(VxlNode& root, const char* path, std::string* reason)
{
    std::string why;
    auto fail = [&](std::string text) {
        if (reason) *reason = std::move(text);
        return false;
    };
    const CString refusal = AfxWhyNotReplaceable(path);
    if (!refusal.IsEmpty()) return fail(refusal.GetString());
    RemoveProjectSaveLeftovers(path);
    const std::string temp = ProjectSaveTemporary(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return fail(Why(path, errno));
    // The new file keeps what the user set on the old one.
    AfxKeepFileAttributes(fd, path);
    ::close(fd);
    try {
        errno = 0;
        root.WriteMarkedFile(temp.c_str());
        if (Seam()) Seam()(temp.c_str());
        // The bytes reach the disk before the name changes.
        if (FILE* f = std::fopen(temp.c_str(), "rb")) {
            ::fsync(::fileno(f));
            std::fclose(f);
        }
        if (std::rename(temp.c_str(), path) != 0) throw errno;
    } catch (const std::exception& e) {
        why = std::string("Could not write ") + path + ": " + e.what() + ".";
    } catch (...) {
        why = Why(path, errno);
    }
    if (why.empty()) return true;
    std::remove(temp.c_str());
    return fail(why);
}
