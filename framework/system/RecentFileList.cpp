/*
 * Keeps a fixed row of path slots, newest first, and turns them into menu texts and profile
 * entries. The constructor sizes the row but leaves it empty: ReadList has to run before the first
 * Add or Remove, because those two store the whole row and would delete the entries it never read.
 * Both change the slots first and then call Store, which goes on to WriteList when Profile finds a
 * profile. A slot's index decides its entry name in GetEntryName, so reading and writing depend on
 * the same section and format. GetDisplayName only reads the slots and leaves the shortening to
 * AfxRecentDisplayName.
 */
#include "framework/system/RecentFileList.h"

#include "framework/core/Assert.h"
#include "framework/system/AppProfile.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
constexpr int kMaxSlots = 16;
// Returned by reference for a bad index, so it has to outlive the call.
const CString kEmpty;
} // namespace

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nStart(nStart), m_nSize(nSize), m_nMaxDisplayLength(nMaxDispLen), m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat)
{
    ASSERT(nSize >= 0 && nSize <= kMaxSlots);
    ASSERT(lpszSection != nullptr && lpszEntryFormat != nullptr);
    // A size out of range is clamped as well as asserted: -3 gives 0 slots and 20 gives 16.
    if (m_nSize < 0)
        m_nSize = 0;
    if (m_nSize > kMaxSlots)
        m_nSize = kMaxSlots;
    // From here on m_arrNames holds exactly m_nSize elements, and the loops below index it by
    // m_nSize; changing one without the other would break them.
    m_arrNames.resize(std::size_t(m_nSize));
}

CString& CRecentFileList::operator[](int nIndex)
{
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    static CString scratch;
    if (nIndex < 0 || nIndex >= m_nSize)
    {
        // Emptied on each bad access, so text written through an earlier bad index does not show
        // up in a later one.
        scratch.Empty();
        return scratch;
    }
    return m_arrNames[std::size_t(nIndex)];
}

const CString& CRecentFileList::operator[](int nIndex) const
{
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    if (nIndex < 0 || nIndex >= m_nSize)
        return kEmpty;
    return m_arrNames[std::size_t(nIndex)];
}

// The slots before the found one move down by one and the path goes in front. With A, B, C in
// three slots, adding C finds slot 2 and gives C, A, B; adding D finds nothing, starts from the
// last slot and gives D, A, B.
void CRecentFileList::Add(LPCTSTR lpszPathName)
{
    ASSERT(lpszPathName != nullptr);
    if (!lpszPathName || !*lpszPathName || m_nSize == 0)
        return;
    std::filesystem::path path(lpszPathName);
    std::error_code error;
    if (path.is_relative())
    {
        // Resolved against the current folder of the process; if that fails, the path stays
        // relative and is listed so.
        std::filesystem::path absolute = std::filesystem::absolute(path, error);
        if (!error)
            path = absolute;
    }
    // Only the text is normalised: "/a/./b/../c.prj" becomes "/a/c.prj", and symbolic links are
    // not followed.
    CString name(path.lexically_normal().string());

    // Paths compare exactly: file names are case-sensitive here.
    int found = m_nSize - 1;
    for (int i = 0; i < m_nSize; ++i)
        if (m_arrNames[std::size_t(i)] == name)
        {
            found = i;
            break;
        }
    // Already in front, so nothing is written. The name is compared again because found is also 0
    // for a new path in a list of one slot.
    if (found == 0 && m_arrNames[0] == name)
        return;
    for (int i = found; i > 0; --i)
        m_arrNames[std::size_t(i)] = m_arrNames[std::size_t(i - 1)];
    m_arrNames[0] = name;
    Store();
}

void CRecentFileList::Remove(int nIndex)
{
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    if (nIndex < 0 || nIndex >= m_nSize)
        return;
    for (int i = nIndex; i + 1 < m_nSize; ++i)
        m_arrNames[std::size_t(i)] = m_arrNames[std::size_t(i + 1)];
    m_arrNames[std::size_t(m_nSize - 1)].Empty();
    Store();
}

void CRecentFileList::Store()
{
    // Written at each change, so that a program that is killed keeps the
    // list it showed; without a profile (a list of its own) nothing is.
    if (Profile() != nullptr)
        WriteList();
}

// "File%d" with index 0 gives "File1". A second "%d", or a "%" before any other character, is
// copied as it stands.
CString CRecentFileList::GetEntryName(int nIndex) const
{
    // Only the number is put in: "%d" takes it and "%%" gives "%", so a format
    // never reaches printf.
    const std::string& format = m_strEntryFormat.str();
    std::string out;
    bool numbered = false;
    for (std::size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] == '%' && i + 1 < format.size())
        {
            if (format[i + 1] == 'd' && !numbered)
            {
                out += std::to_string(nIndex + 1);
                numbered = true;
                ++i;
                continue;
            }
            if (format[i + 1] == '%')
            {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return CString(out);
}

// Looked up at each call, so SetProfile takes effect at once and a null there goes back to the
// application's profile.
CAppProfile* CRecentFileList::Profile() const
{
    return m_pProfile ? m_pProfile : AfxGetAppProfile();
}

// Every slot is overwritten, with an empty text where the profile has no entry; a gap in the
// entries stays a gap in the slots.
void CRecentFileList::ReadList()
{
    CAppProfile* profile = Profile();
    ASSERT(profile != nullptr);
    if (!profile)
        return;
    for (int i = 0; i < m_nSize; ++i)
        m_arrNames[std::size_t(i)] = profile->GetProfileString(m_strSectionName, GetEntryName(i), "");
}

void CRecentFileList::WriteList()
{
    CAppProfile* profile = Profile();
    ASSERT(profile != nullptr);
    if (!profile)
        return;
    // Set the used slots first, then drop the entries of empty ones, so that an
    // interrupted write never loses the list.
    for (int i = 0; i < m_nSize; ++i)
        if (!m_arrNames[std::size_t(i)].IsEmpty())
            profile->WriteProfileString(m_strSectionName, GetEntryName(i), m_arrNames[std::size_t(i)]);
    // The entry is looked up first, so a slot that has nothing stored causes no write.
    for (int i = 0; i < m_nSize; ++i)
        if (m_arrNames[std::size_t(i)].IsEmpty() &&
            !profile->GetProfileString(m_strSectionName, GetEntryName(i), "").IsEmpty())
            profile->WriteProfileString(m_strSectionName, GetEntryName(i), nullptr);
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                     BOOL /*bAtLeastName: the name always shows*/) const
{
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[std::size_t(nIndex)].IsEmpty())
        return FALSE;
    const CString& path = m_arrNames[std::size_t(nIndex)];
    int slash = path.ReverseFind('/');
    CString folder = slash >= 0 ? path.Left(slash + 1) : CString();
    // The folder's length never reaches past its terminating zero.
    CString current;
    if (lpszCurDir)
        current = CString(lpszCurDir, int(nCurDir < 0 ? std::strlen(lpszCurDir)
                                                      : ::strnlen(lpszCurDir, std::size_t(nCurDir))));
    // folder ends in a slash, so the current folder needs one too before they can be equal.
    if (!current.IsEmpty() && current.Right(1) != "/")
        current += '/';
    // Only the very same folder counts; a file in a subfolder of it gets the longer text.
    if (!current.IsEmpty() && folder == current)
        strName = path.Mid(slash + 1);
    else if (m_nMaxDisplayLength != -1)
        strName = AfxRecentDisplayName(path, m_nMaxDisplayLength);
    else
        strName = path;
    return TRUE;
}

namespace
{

// The start of each character of a UTF-8 text: bytes that do not continue one.
std::vector<std::size_t> CharacterStarts(const std::string& text)
{
    std::vector<std::size_t> starts;
    // "é" is the bytes C3 A9: C3 masks to C0 and counts as a start, A9 masks to 80 and is skipped.
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    return starts;
}

// Lengths are counted in characters, not bytes. Below 3 there is no room for a start, an ellipsis
// and an end, so the text comes back whole.
std::string ShortenedInTheMiddle(const std::string& text, std::size_t most)
{
    const std::vector<std::size_t> starts = CharacterStarts(text);
    if (starts.size() <= most || most < 3)
        return text;
    const std::size_t kept = most - 1; // one place for the ellipsis
    // An odd rest goes to the end of the text: "abcdefghij" with most 6 keeps 5, 2 in front and 3
    // behind, as "ab…hij".
    const std::size_t head = kept / 2, tail = kept - head;
    return text.substr(0, starts[head]) + "\u2026" + text.substr(starts[starts.size() - tail]);
}

} // namespace

CString AfxRecentDisplayName(const CString& path, int nMaxFolder)
{
    const std::string& text = path.str();
    const std::size_t slash = text.find_last_of('/');
    if (slash == std::string::npos)
        return path;
    const std::string name = text.substr(slash + 1);
    // A file directly in the root shows "/" rather than an empty folder.
    const std::string folder = slash == 0 ? "/" : text.substr(0, slash);
    // A negative length is raised to 0 before the conversion to an unsigned type; 0 leaves the
    // folder unshortened.
    return CString(name + " \u2014 " + ShortenedInTheMiddle(folder, std::size_t(std::max(nMaxFolder, 0))));
}
