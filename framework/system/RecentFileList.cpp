#include "framework/system/RecentFileList.h"

#include "framework/core/Assert.h"
#include "framework/system/AppProfile.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
constexpr int kMaxSlots = 16;
const CString kEmpty;
} // namespace

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nStart(nStart), m_nSize(nSize), m_nMaxDisplayLength(nMaxDispLen), m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat)
{
    ASSERT(nSize >= 0 && nSize <= kMaxSlots);
    ASSERT(lpszSection != nullptr && lpszEntryFormat != nullptr);
    if (m_nSize < 0)
        m_nSize = 0;
    if (m_nSize > kMaxSlots)
        m_nSize = kMaxSlots;
    m_arrNames.resize(std::size_t(m_nSize));
}

CString& CRecentFileList::operator[](int nIndex)
{
    ASSERT(nIndex >= 0 && nIndex < m_nSize);
    static CString scratch;
    if (nIndex < 0 || nIndex >= m_nSize)
    {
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

void CRecentFileList::Add(LPCTSTR lpszPathName)
{
    ASSERT(lpszPathName != nullptr);
    if (!lpszPathName || !*lpszPathName || m_nSize == 0)
        return;
    std::filesystem::path path(lpszPathName);
    std::error_code error;
    if (path.is_relative())
    {
        std::filesystem::path absolute = std::filesystem::absolute(path, error);
        if (!error)
            path = absolute;
    }
    CString name(path.lexically_normal().string());

    // Paths compare exactly: file names are case-sensitive here.
    int found = m_nSize - 1;
    for (int i = 0; i < m_nSize; ++i)
        if (m_arrNames[std::size_t(i)] == name)
        {
            found = i;
            break;
        }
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

CAppProfile* CRecentFileList::Profile() const
{
    return m_pProfile ? m_pProfile : AfxGetAppProfile();
}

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
    for (int i = 0; i < m_nSize; ++i)
        if (m_arrNames[std::size_t(i)].IsEmpty() &&
            !profile->GetProfileString(m_strSectionName, GetEntryName(i), "").IsEmpty())
            profile->WriteProfileString(m_strSectionName, GetEntryName(i), nullptr);
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const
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
    if (!current.IsEmpty() && current.Right(1) != "/")
        current += '/';
    if (!current.IsEmpty() && folder == current)
        strName = path.Mid(slash + 1);
    else if (m_nMaxDisplayLength != -1)
        strName = AfxAbbreviatePath(path, m_nMaxDisplayLength, bAtLeastName);
    else
        strName = path;
    return TRUE;
}

CString AfxAbbreviatePath(const CString& path, int nMaxLength, BOOL bAtLeastName)
{
    if (path.GetLength() <= nMaxLength)
        return path;
    const std::string& text = path.str();
    std::size_t last = text.find_last_of('/');
    std::string name = last == std::string::npos ? text : text.substr(last + 1);
    std::string root = !text.empty() && text[0] == '/' ? "/" : "";
    std::string prefix = root + ".../";

    // Keep as many trailing folders as fit after "/.../".
    std::string tail = name;
    if (prefix.size() + tail.size() > std::size_t(nMaxLength))
        return bAtLeastName ? CString(name) : CString();
    std::size_t end = last;
    while (end != std::string::npos && end > 0)
    {
        std::size_t start = text.find_last_of('/', end - 1);
        std::size_t from = start == std::string::npos ? 0 : start + 1;
        std::string candidate = text.substr(from, end - from) + "/" + tail;
        if (start == std::string::npos || start == 0 ||
            prefix.size() + candidate.size() > std::size_t(nMaxLength))
            break;
        tail = candidate;
        end = start;
    }
    return CString(prefix + tail);
}
