/*
 * Reads and replaces whole files, byte for byte. Write makes the folders, fills a replacement file
 * and commits it; any failure on the way discards the replacement and becomes a message, which the
 * shorter Write drops.
 */
#include "quilma/codegen/CodeFileWriter.h"

#include "framework/core/FileReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::function<bool(const std::string&)> g_failureHook;

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        // One call may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at
        // byte 4. A call interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += std::size_t(n);
    }
    return true;
}
} // namespace

bool CodeFileWriter::Read(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    // An empty file sets the fail bit on the string stream, not on the input, so it yields no
    // bytes and true.
    return !in.bad();
}

void CodeFileWriter::SetFailureHook(std::function<bool(const std::string& path)> hook)
{
    g_failureHook = std::move(hook);
}

bool CodeFileWriter::Write(const std::string& path, const std::string& bytes)
{
    std::string why;
    return Write(path, bytes, why);
}

bool CodeFileWriter::Write(const std::string& path, const std::string& bytes, std::string& why)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target(path);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), error);

    // Beside the file the path leads to (through links), keeping what the
    // user set on it; a new file is made as any file of the user's.
    CFileReplacement replacement(path.c_str());
    CString refusal;
    if (!replacement.Create(refusal))
    {
        why = replacement.GetError() != 0 ? std::strerror(replacement.GetError()) : refusal.GetString();
        return false;
    }
    // The error number is fetched at once, before another call can change it.
    int failure = WriteAll(replacement.GetHandle(), bytes) ? 0 : errno;
    if (failure == 0 && g_failureHook && g_failureHook(path))
        failure = ENOSPC;
    if (failure == 0 && !replacement.Commit(refusal))
        failure = replacement.GetError();
    if (failure == 0)
        return true;
    replacement.Discard();
    why = std::strerror(failure);
    return false;
}
