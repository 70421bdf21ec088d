/*
 * Keeps an application's settings as typed registry values under the current user, and holds a
 * process-wide pointer to the installed profile. Reads open existing keys and fall back to the
 * caller's default when anything is missing or of the wrong type. Writes create the program and
 * section keys on the way, while deletions open existing keys and fail when there are none. The
 * registry key and the profile name must both be set first, otherwise reads give defaults and
 * writes return FALSE. The read and write calls close the keys they open before returning.
 */
#include "framework/system/AppProfile.h"

#include "framework/core/Assert.h"

#include <atomic>
#include <cstring>

namespace
{
// A plain pointer without ownership; being atomic, it can be read and replaced from different
// threads without a torn value.
std::atomic<CAppProfile*> g_appProfile{nullptr};
}

CAppProfile* AfxGetAppProfile()
{
    return g_appProfile.load();
}

void AfxSetAppProfile(CAppProfile* pProfile)
{
    g_appProfile.store(pProfile);
}

CAppProfile::CAppProfile(LPCTSTR lpszProfileName) : m_strProfileName(lpszProfileName) {}

CAppProfile::~CAppProfile()
{
    CAppProfile* self = this;
    // The pointer is cleared if it still names this object. Destroying a profile after another one
    // was installed leaves the newer one in place.
    g_appProfile.compare_exchange_strong(self, nullptr);
}

void CAppProfile::SetRegistryKey(LPCTSTR lpszRegistryKey)
{
    ASSERT(lpszRegistryKey != nullptr && *lpszRegistryKey != '\0');
    m_strRegistryKey = lpszRegistryKey;
}

void CAppProfile::SetProfileName(LPCTSTR lpszProfileName)
{
    m_strProfileName = lpszProfileName;
}

CString CAppProfile::AppKeyPath() const
{
    return CString("Software\\") + m_strRegistryKey + "\\" + m_strProfileName;
}

HKEY CAppProfile::GetAppRegistryKey()
{
    ASSERT(!m_strRegistryKey.IsEmpty() && !m_strProfileName.IsEmpty());
    // Checked again after the assertion, because a build without assertions would otherwise create
    // a key from a path with an empty part.
    if (m_strRegistryKey.IsEmpty() || m_strProfileName.IsEmpty())
        return nullptr;
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, AppKeyPath(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

HKEY CAppProfile::GetSectionKey(LPCTSTR lpszSection)
{
    ASSERT(lpszSection != nullptr);
    if (!lpszSection)
        return nullptr;
    HKEY app = GetAppRegistryKey();
    if (!app)
        return nullptr;
    HKEY section = nullptr;
    LONG status = RegCreateKeyEx(app, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                                 nullptr, &section, nullptr);
    // The section handle does not depend on its parent, so the program's key can be closed whether
    // or not the section was opened.
    RegCloseKey(app);
    return status == ERROR_SUCCESS ? section : nullptr;
}

// Reading never creates keys.
HKEY CAppProfile::OpenSectionForReading(LPCTSTR lpszSection) const
{
    // Null sections are caught here, which is why the two readers test just the entry name
    // themselves.
    if (!lpszSection || m_strRegistryKey.IsEmpty() || m_strProfileName.IsEmpty())
        return nullptr;
    HKEY app = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, AppKeyPath(), 0, KEY_READ, &app) != ERROR_SUCCESS)
        return nullptr;
    HKEY section = nullptr;
    LONG status = RegOpenKeyEx(app, lpszSection, 0, KEY_READ, &section);
    RegCloseKey(app);
    return status == ERROR_SUCCESS ? section : nullptr;
}

UINT CAppProfile::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault)
{
    ASSERT(lpszSection != nullptr && lpszEntry != nullptr);
    if (!lpszEntry)
        return UINT(nDefault);
    HKEY section = OpenSectionForReading(lpszSection);
    if (!section)
        return UINT(nDefault);
    DWORD type = REG_NONE;
    DWORD value = 0;
    DWORD size = sizeof value;
    LONG status = RegQueryValueEx(section, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(section);
    // The type test turns away a four-byte value of another type, and a value too long for the
    // buffer already fails in the status.
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value)
        return UINT(nDefault);
    // A negative number comes back as its bit pattern: -1 is returned as 0xFFFFFFFF and becomes -1
    // again when the caller converts it to int.
    return UINT(value);
}

CString CAppProfile::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault)
{
    ASSERT(lpszSection != nullptr && lpszEntry != nullptr);
    CString fallback(lpszDefault);
    if (!lpszEntry)
        return fallback;
    HKEY section = OpenSectionForReading(lpszSection);
    if (!section)
        return fallback;
    CString result = fallback;
    DWORD type = REG_NONE;
    // Two queries: the first, without a buffer, gives the type and the size in bytes, and the
    // second fetches the text into a buffer of that size. An entry stored as "" has size 1 for its
    // terminator, so it is returned as "" and not replaced by the default.
    DWORD size = 0;
    // A text read of a number fails and leaves the default.
    if (RegQueryValueEx(section, lpszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        type == REG_SZ && size > 0)
    {
        CString text;
        char* buffer = text.GetBuffer(int(size));
        LONG status =
            RegQueryValueEx(section, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        text.ReleaseBuffer();
        // If the entry was changed between the two queries so that the second fails or finds
        // another type, the default stands.
        if (status == ERROR_SUCCESS && type == REG_SZ)
            result = text;
    }
    RegCloseKey(section);
    return result;
}

BOOL CAppProfile::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue)
{
    ASSERT(lpszSection != nullptr && lpszEntry != nullptr);
    if (!lpszEntry)
        return FALSE;
    HKEY section = GetSectionKey(lpszSection);
    if (!section)
        return FALSE;
    DWORD value = DWORD(nValue);
    // The number is laid out lowest byte first, as REG_DWORD is defined: 258 becomes 2, 1, 0, 0.
    BYTE bytes[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
    LONG status = RegSetValueEx(section, lpszEntry, 0, REG_DWORD, bytes, sizeof bytes);
    RegCloseKey(section);
    return status == ERROR_SUCCESS;
}

BOOL CAppProfile::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue)
{
    ASSERT(lpszSection != nullptr);
    if (!lpszSection)
        return FALSE;
    if (!lpszEntry)
    {
        // The whole section goes, with anything below it. An empty section name
        // would name the program's own key, which is never deleted this way.
        ASSERT(lpszValue == nullptr && *lpszSection != '\0');
        if (*lpszSection == '\0' || m_strRegistryKey.IsEmpty() || m_strProfileName.IsEmpty())
            return FALSE;
        HKEY app = nullptr;
        // The key is opened and not created, so deleting a section of a program that has no
        // settings returns FALSE and leaves no empty key behind.
        if (RegOpenKeyEx(HKEY_CURRENT_USER, AppKeyPath(), 0, KEY_ALL_ACCESS, &app) != ERROR_SUCCESS)
            return FALSE;
        LONG status = RegDeleteTree(app, lpszSection);
        RegCloseKey(app);
        return status == ERROR_SUCCESS;
    }
    if (!lpszValue)
    {
        if (m_strRegistryKey.IsEmpty() || m_strProfileName.IsEmpty())
            return FALSE;
        HKEY writable = nullptr;
        // Opened without creating, so removing an entry from a missing section does not make that
        // section.
        if (RegOpenKeyEx(HKEY_CURRENT_USER, AppKeyPath() + "\\" + lpszSection, 0, KEY_ALL_ACCESS,
                         &writable) != ERROR_SUCCESS)
            return FALSE;
        LONG status = RegDeleteValue(writable, lpszEntry);
        RegCloseKey(writable);
        return status == ERROR_SUCCESS;
    }
    HKEY section = GetSectionKey(lpszSection);
    if (!section)
        return FALSE;
    // The terminator is stored with the text, so "abc" takes 4 bytes; GetProfileString sizes its
    // buffer from this count.
    LONG status = RegSetValueEx(section, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                                DWORD(std::strlen(lpszValue) + 1));
    RegCloseKey(section);
    return status == ERROR_SUCCESS;
}
