/*
 * Saves a project by writing its tree to a temporary file beside the target and then putting that
 * file in the target's place. A save first clears what an interrupted one left, creates the
 * temporary, writes it by name, and either commits or discards it. Links are resolved first, so
 * the temporary and the search for leftovers both use the folder of the real file. A leftover is
 * removed only when its name and its content both fit.
 */
#include "vexalor/ui/ProjectFileWriter.h"

#include "browsefile/vxlpriv.h"
#include "framework/core/FileReplace.h"
#include "framework/core/PathUtil.h"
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
constexpr const char* kTemporarySuffix = ".~new";

std::function<void(const char*)>& Seam()
{
    static std::function<void(const char*)> seam;
    return seam;
}

std::string Why(const char* path, int error)
{
    // Error 0 means that no system error was recorded, so a general text stands in for strerror.
    return std::string("Could not write ") + AfxShortenPathForMessage(path).GetString() + ": " +
           (error != 0 ? std::strerror(error) : "the write failed") + ".";
}

// The file a save of the path replaces (through links); the path when it leads nowhere.
std::string ReplacedFile(const char* path)
{
    const CString target = AfxReplacedFilePath(path);
    return target.IsEmpty() ? std::string(path) : std::string(target.GetString());
}

// A regular file of our own (not a link) that starts as a project file does.
bool IsPartialProject(const std::filesystem::path& file)
{
    struct stat st{};
    // lstat does not follow links, so a link is refused here, as is a file of another user.
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
    // A save killed before its first byte leaves an empty file.
    if (st.st_size == 0) return true;
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    unsigned char head[VXL_HEADER_SIZE] = {};
    const size_t got = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // Only the bytes read are compared, so a file cut off within the header still counts: with 3
    // bytes, 3 are checked.
    return std::memcmp(head, VxlFileHeader, got) == 0;
}

// Earlier saves wrote their temporary under the name and six random letters.
bool IsOldTemporaryName(const std::string& name, const std::string& target)
{
    // The 7 is the dot and six characters: for "a.vxl" (5), "a.vxl.Ab12xY" has 12.
    if (name.size() != target.size() + 7 || name.compare(0, target.size() + 1, target + ".") != 0) return false;
    for (size_t i = target.size() + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}
} // namespace

void SetProjectWriteSeam(std::function<void(const char*)> seam) { Seam() = std::move(seam); }

std::string ProjectSaveTemporary(const char* path)
{
    return AfxSideFilePath(ReplacedFile(path).c_str(), kTemporarySuffix).GetString();
}

bool RemoveProjectSaveLeftovers(const char* path)
{
    bool removed = false;
    namespace fs = std::filesystem;
    // A save writes its temporary beside the file the path leads to.
    const fs::path target(ReplacedFile(path));
    const std::string name = target.filename().string();
    const std::string temporary = fs::path(ProjectSaveTemporary(path)).filename().string();
    std::error_code ec;
    // A bare file name has no parent path, and an empty one could not be listed.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string other = it->path().filename().string();
        if ((other == temporary || IsOldTemporaryName(other, name)) && IsPartialProject(it->path())) {
            std::error_code removeError;
            // The removal stands before the "or", so it still runs after an earlier one succeeded.
            removed = fs::remove(it->path(), removeError) || removed;
        }
    }
    return removed;
}

std::string InterruptedSaveText(const char* path, bool duringSave)
{
    const std::string shown = AfxShortenPathForMessage(path).GetString();
    return "The last save of project " + shown + " was interrupted before all of it was written: " +
           (duringSave ? "the save into that place removed the temporary file it left."
                       : "the open undid it and removed the temporary file it left, and the project is as it was "
                         "saved before, without the changes of that save.");
}

bool WriteProjectFile(VxlNode& root, const char* path, std::string* reason)
{
    std::string why;
    auto fail = [&](std::string text) {
        if (reason) *reason = std::move(text);
        return false;
    };
    // Must come before Create: run later, it could delete this save's own temporary, which is
    // still empty and has the name searched for.
    RemoveProjectSaveLeftovers(path);
    // The temporary goes beside the file the path leads to and takes over
    // what the user set on it; a file that may not be replaced is refused first.
    CFileReplacement replacement(path, kTemporarySuffix);
    CString refusal;
    // A refusal without an error number brings its own sentence; otherwise the text is made from
    // the number.
    if (!replacement.Create(refusal))
        return fail(replacement.GetError() != 0 ? Why(path, replacement.GetError()) : std::string(refusal.GetString()));
    // The handle is closed because the tree is written by file name.
    replacement.CloseHandle();
    const std::string temp = replacement.GetTemporary().GetString();
    try {
        // Cleared so that the last handler does not report an older error.
        errno = 0;
        root.WriteMarkedFile(temp.c_str());
        if (Seam()) Seam()(temp.c_str());
    } catch (const std::exception& e) {
        why = std::string("Could not write ") + AfxShortenPathForMessage(path).GetString() + ": " + e.what() + ".";
    } catch (...) {
        why = Why(path, errno);
    }
    if (!why.empty()) {
        replacement.Discard();
        return fail(why);
    }
    CString failure;
    if (!replacement.Commit(failure)) return fail(Why(path, replacement.GetError()));
    return true;
}
