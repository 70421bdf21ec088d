/*
 * Decides whether a class of the browse tree belongs to the language implementation. The node's
 * file path is tested first, against C header names, kernel header folders and path fragments;
 * when that does not settle it, the names of the node and the scopes around it are tested from the
 * inside out.
 */
#include "quilma/import/StandardLibraryClass.h"

#include "browsefile/vxlpriv.h"

#include <cstring>
#include <set>
#include <string_view>

namespace
{
// "__x" and "_X" are reserved in every scope, "_x" is not; IsStandardLibraryClass adds the rule
// for global scope itself.
bool IsReservedName(const char* name)
{
    if (name == nullptr)
        return false;
    if (std::strcmp(name, "std") == 0)
        return true;
    return name[0] == '_' && (name[1] == '_' || (name[1] >= 'A' && name[1] <= 'Z'));
}

// The headers of the C standard library and of POSIX, which the C library
// installs directly in the system's include folder.
bool IsCLibraryHeader(std::string_view path)
{
    // Built once, at the first call; the views point to string literals and so stay valid.
    static const std::set<std::string_view> kHeaders = {
        "aio.h",      "alloca.h",      "arpa",        "assert.h",    "complex.h",   "cpio.h",    "ctype.h",
        "dirent.h",   "dlfcn.h",       "err.h",       "errno.h",     "execinfo.h",  "fcntl.h",   "features.h",
        "fenv.h",     "float.h",       "fmtmsg.h",    "fnmatch.h",   "ftw.h",       "getopt.h",  "glob.h",
        "grp.h",      "iconv.h",       "inttypes.h",  "iso646.h",    "langinfo.h",  "libgen.h",  "libintl.h",
        "limits.h",   "link.h",        "locale.h",    "malloc.h",    "math.h",      "memory.h",  "monetary.h",
        "mqueue.h",   "ndbm.h",        "netdb.h",     "nl_types.h",  "poll.h",      "pthread.h", "pwd.h",
        "regex.h",    "sched.h",       "search.h",    "semaphore.h", "setjmp.h",    "signal.h",  "spawn.h",
        "stdalign.h", "stdarg.h",      "stdatomic.h", "stdbool.h",   "stddef.h",    "stdint.h",  "stdio.h",
        "stdlib.h",   "stdnoreturn.h", "string.h",    "strings.h",   "stropts.h",   "syslog.h",  "tar.h",
        "termios.h",  "tgmath.h",      "threads.h",   "time.h",      "trace.h",     "uchar.h",   "ucontext.h",
        "ulimit.h",   "unistd.h",      "utime.h",     "utmp.h",      "utmpx.h",     "wchar.h",   "wctype.h",
        "wordexp.h",  "elf.h",         "endian.h",    "error.h",     "obstack.h",   "paths.h",
        "printf.h",   "resolv.h",      "shadow.h",    "sysexits.h",  "thread_db.h", "values.h"};
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return false;
    const std::string_view folder = path.substr(0, slash);
    // Index 13 is the length of "/usr/include/", so "/usr/include/x86_64-linux-gnu" is accepted
    // but a folder below it is not.
    const bool systemFolder =
        folder == "/usr/include" || folder == "/usr/local/include" ||
        (folder.rfind("/usr/include/", 0) == 0 && folder.find("-linux-gnu") != std::string_view::npos &&
         folder.find('/', 13) == std::string_view::npos);
    // Other libraries install headers in these folders too, so the folder alone does not decide;
    // the file name must be in the list as well.
    return systemFolder && kHeaders.count(path.substr(slash + 1)) != 0;
}

// The Linux kernel's headers for user programs, which the C library's
// headers include: /usr/include/linux, /usr/include/asm, asm-generic and the
// architecture's asm folder beside the C library's own.
bool IsKernelHeader(std::string_view path)
{
    static constexpr std::string_view kSystem = "/usr/include/";
    if (path.rfind(kSystem, 0) != 0)
        return false;
    std::string_view rest = path.substr(kSystem.size());
    const std::size_t first = rest.find('/');
    if (first == std::string_view::npos)
        return false;
    // The architecture's folder ("x86_64-linux-gnu") holds its own asm folder.
    if (const std::string_view folder = rest.substr(0, first);
        folder.size() > 10 && folder.substr(folder.size() - 10) == "-linux-gnu")
    {
        // "/usr/include/x86_64-linux-gnu/asm/types.h" leaves "asm/types.h" here.
        rest = rest.substr(first + 1);
        return rest.rfind("asm/", 0) == 0;
    }
    const std::string_view folder = rest.substr(0, first);
    return folder == "linux" || folder == "asm" || folder.rfind("asm-", 0) == 0;
}

bool InImplementationFolder(const char* file)
{
    if (file == nullptr)
        return false;
    const std::string_view path(file);
    if (IsCLibraryHeader(path) || IsKernelHeader(path))
        return true;
    // Matched anywhere in the path. The slashes at both ends keep "/src/mybits/a.h" from matching
    // "/bits/", while "/lib/llvm-" is left open so that any version's folder matches.
    for (const char* folder : {"/c++/", "/bits/", "/include/sys/", "/include/gnu/", "-linux-gnu/sys/",
                               "-linux-gnu/gnu/", "/lib/gcc/", "/lib/clang/", "/lib/llvm-"})
        if (path.find(folder) != std::string_view::npos)
            return true;
    return false;
}
} // namespace

bool IsStandardLibraryClass(const VxlNode* node)
{
    if (node == nullptr)
        return false;
    if (InImplementationFolder(node->GetFile()))
        return true;
    const VxlNode* up = node;
    // Stops at the outermost scope, the one directly below a module or without a parent, and
    // leaves it to the stricter test after the loop. For a class in "std" the loop tests the
    // class, then ends with up at "std".
    for (; up->GetParent() != nullptr && up->GetParent()->GetKind() != VXL_K_MODULE; up = up->GetParent())
    {
        if (IsReservedName(up->GetName()))
            return true;
    }
    // At global scope every name that starts with "_" is the implementation's.
    const char* outermost = up->GetName();
    // A global "_impl" counts as the implementation's, but a class "_impl" inside a user's
    // namespace does not.
    return IsReservedName(outermost) || (outermost != nullptr && outermost[0] == '_');
}
