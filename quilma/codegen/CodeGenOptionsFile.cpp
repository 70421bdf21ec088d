/*
 * Keeps three small numeric options in a text file inside a given folder. Write puts out a fixed
 * first line and then one "name value" line for each option. Read takes the file back only when
 * that first line matches, no other line is strange and all three options are present. Both find
 * the file through PathIn, so they agree on its place.
 */
#include "quilma/codegen/CodeGenOptionsFile.h"

#include "framework/core/PathUtil.h"
#include "quilma/codegen/CodeFileWriter.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <sys/stat.h>

const char* const CodeGenOptionsFile::kFileName = ".codegen-options";

namespace
{

const char kMagic[] = "Quilma code generation options 1";
// A file of options is a few dozen bytes; anything much larger is not one.
constexpr std::uintmax_t kLargest = 4096;

// The value of "name <value>" when it is one of 0..highest.
bool ParseValue(const std::string& line, const char* name, int highest, int& value)
{
    // For "invariant" the head is 10 characters, so only an 11-character line such as "invariant
    // 2" can pass; "invariant 12" fails on its length.
    const std::string head = std::string(name) + " ";
    if (line.size() != head.size() + 1 || line.compare(0, head.size(), head) != 0)
        return false;
    const char digit = line.back();
    // One digit is compared, so highest must lie in 0..9. On failure value keeps what it held.
    if (digit < '0' || digit > char('0' + highest))
        return false;
    value = digit - '0';
    return true;
}

} // namespace

CString CodeGenOptionsFile::PathIn(const CString& folder)
{
    return AfxPathJoin(folder, kFileName);
}

CodeGenOptionsFile::Outcome CodeGenOptionsFile::Read(const CString& folder, CodeGenOptions& options, CString& why)
{
    // Set first, so that each early return below leaves the defaults.
    options = CodeGenOptions();
    why.Empty();
    if (folder.IsEmpty())
        return Outcome::None;
    const std::string path = PathIn(folder).str();
    struct stat status{};
    // Looks at the link itself: a link whose target is gone counts as present and ends as
    // Unreadable below, not as None.
    if (::lstat(path.c_str(), &status) != 0)
    {
        if (errno == ENOENT || errno == ENOTDIR)
            return Outcome::None;
        why = std::strerror(errno);
        return Outcome::Unreadable;
    }
    // Follows a link the user made, but never reads a pipe or a device.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
    {
        why = S_ISDIR(status.st_mode) ? "it is a folder, not a file" : "it is not a regular file";
        return Outcome::Unreadable;
    }
    // Tested before reading, so a huge file is not loaded; 4096 bytes still pass.
    if (std::uintmax_t(status.st_size) > kLargest)
    {
        why = "it is not a file of code generation options";
        return Outcome::Unreadable;
    }
    std::string bytes;
    // Cleared so that an older error is not given as the reason.
    errno = 0;
    if (!CodeFileWriter::Read(path, bytes))
    {
        why = errno != 0 ? std::strerror(errno) : "it could not be read";
        return Outcome::Unreadable;
    }
    std::istringstream lines(bytes);
    std::string line;
    // Parsed apart from the caller's options, which change only once the whole file is accepted.
    CodeGenOptions read;
    bool magic = false, invariant = false, mfc = false, version = false;
    for (int number = 0; std::getline(lines, line); ++number)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // After the first line the order is free, empty lines are skipped and a repeated option
        // takes its last value.
        if (number == 0)
            magic = line == kMagic;
        else if (!magic)
            break;
        else if (ParseValue(line, "invariant", 2, read.invariantMode))
            invariant = true;
        else if (ParseValue(line, "mfc", 1, read.mfcProject))
            mfc = true;
        else if (ParseValue(line, "version", 1, read.buildKind))
            version = true;
        else if (!line.empty())
        {
            why.Format("line %d is not understood", number + 1);
            return Outcome::Unreadable;
        }
    }
    if (!magic || !invariant || !mfc || !version)
    {
        why = magic ? "it lacks some of the options" : "it is not a file of code generation options";
        return Outcome::Unreadable;
    }
    options = read;
    return Outcome::Read;
}

bool CodeGenOptionsFile::Write(const CString& folder, const CodeGenOptions& options, CString& why)
{
    why.Empty();
    std::ostringstream text;
    text << kMagic << "\n"
         << "invariant " << options.invariantMode << "\n"
         << "mfc " << options.mfcProject << "\n"
         << "version " << options.buildKind << "\n";
    std::string reason;
    // An empty folder leaves reason empty, hence the general message below.
    if (folder.IsEmpty() || !CodeFileWriter::Write(PathIn(folder).str(), text.str(), reason))
    {
        why = reason.empty() ? "it could not be written" : reason.c_str();
        return false;
    }
    return true;
}
