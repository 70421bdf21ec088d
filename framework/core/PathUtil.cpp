/*
 * Takes paths apart, joins and compares them as plain text, without asking the file system. The
 * functions that split, join or compare run their arguments through Normal first, so a null path
 * counts as an empty one and "/a/b/" as "/a/b". The title and the extension are cut from what
 * AfxGetFileName answers, and the buffer forms hand the CString results to CopyOut.
 */
#include "framework/core/PathUtil.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace
{

// A local path as the helpers take it: only "/" separates ("\" is a
// character of a name like any other), and trailing separators go, except
// for the root.
std::string Normal(LPCTSTR path)
{
    std::string p = path ? path : "";
    // Stopping at one character keeps the root: "/a//" becomes "/a", but "///" becomes "/" and not
    // an empty path.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}

std::string NamePart(const std::string& normal)
{
    const std::size_t slash = normal.rfind('/');
    return slash == std::string::npos ? normal : normal.substr(slash + 1);
}

// Index of the extension's dot in a file name, or npos. "." and ".." have none,
// and neither has a name whose only dot is its first character.
std::size_t ExtDot(const std::string& name)
{
    if (name == "." || name == "..")
        return std::string::npos;
    // The last dot counts: "a.tar.gz" gives 5, so the title is "a.tar" and the extension ".gz".
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return std::string::npos;
    return dot;
}

UINT CopyOut(const CString& text, LPTSTR buffer, UINT nMax)
{
    // The size includes the terminating 0: "ab.c" needs 5, so with nMax 4 the answer is 5 and the
    // buffer stays untouched. A null buffer just asks for the size.
    const UINT needed = UINT(text.GetLength()) + 1;
    if (buffer == nullptr || nMax < needed)
        return needed;
    std::memcpy(buffer, text.GetString(), needed);
    return 0;
}

} // namespace

CString AfxNormalizePath(LPCTSTR path)
{
    std::string p = path ? path : "";
    for (char& c : p)
    {
        if (c == '\\')
            c = '/';
    }
    // Trailing separators are cut after the replacement, so that "C:\dir\" loses its last one too
    // and gives "C:/dir".
    return CString(Normal(p.c_str()));
}

BOOL AfxIsAbsolutePath(LPCTSTR path)
{
    const std::string p = Normal(path);
    return !p.empty() && p[0] == '/';
}

CString AfxPathJoin(LPCTSTR folder, LPCTSTR name)
{
    const std::string f = Normal(folder);
    const std::string n = Normal(name);
    if (f.empty())
        return CString(n);
    if (n.empty())
        return CString(f);
    return CString(Normal((std::filesystem::path(f) / n).string().c_str()));
}

BOOL AfxComparePath(LPCTSTR path1, LPCTSTR path2)
{
    return Normal(path1) == Normal(path2);
}

CString AfxGetFolder(LPCTSTR path)
{
    const std::string p = Normal(path);
    const std::size_t slash = p.rfind('/');
    if (slash == std::string::npos)
        return CString();
    // For "/a" the general cut below would give "", which means no folder at all.
    if (slash == 0)
        return CString("/");
    return CString(p.substr(0, slash));
}

CString AfxGetFileName(LPCTSTR path)
{
    const std::string p = Normal(path);
    if (p == "/")
        return CString();
    return CString(NamePart(p));
}

CString AfxGetFileTitle(LPCTSTR path)
{
    const std::string name = AfxGetFileName(path).str();
    const std::size_t dot = ExtDot(name);
    return CString(dot == std::string::npos ? name : name.substr(0, dot));
}

CString AfxGetFileExt(LPCTSTR path)
{
    const std::string name = AfxGetFileName(path).str();
    const std::size_t dot = ExtDot(name);
    return CString(dot == std::string::npos ? std::string() : name.substr(dot));
}

UINT AfxGetFileName(LPCTSTR path, LPTSTR title, UINT nMax)
{
    return CopyOut(AfxGetFileName(path), title, nMax);
}

UINT AfxGetFileTitle(LPCTSTR path, LPTSTR title, UINT nMax)
{
    return CopyOut(AfxGetFileTitle(path), title, nMax);
}

std::vector<CString> AfxSplitFolderList(const CString& list)
{
    std::vector<CString> folders;
    int start = 0;
    while (start <= list.GetLength())
    {
        int end = list.Find(';', start);
        if (end < 0)
            end = list.GetLength();
        // Skips empty entries: "a;;b" gives "a" and "b".
        if (end > start)
            folders.push_back(list.Mid(start, end - start));
        start = end + 1;
    }
    return folders;
}

CString AfxShortenPathForMessage(const CString& path)
{
    constexpr std::size_t kKept = 64;
    const std::string& text = path.str();
    // 131 bytes is the longest result the cut can give, so a text up to that length would gain
    // nothing.
    if (text.size() <= 2 * kKept + 3)
        return path;
    const auto isContinuation = [&text](std::size_t at)
    { return (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80; };
    // headEnd is the first byte left out. If it continues a character, the cut would split that
    // character, so the head gives it up whole.
    std::size_t headEnd = kKept;
    while (headEnd > 0 && isContinuation(headEnd))
        --headEnd;
    // The tail moves forward instead, dropping the rest of a character whose start was cut away;
    // both moves only shorten the result.
    std::size_t tailStart = text.size() - kKept;
    while (tailStart < text.size() && isContinuation(tailStart))
        ++tailStart;
    return CString(text.substr(0, headEnd) + "..." + text.substr(tailStart));
}
