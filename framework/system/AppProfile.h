#pragma once
// The application's profile: sections and entries below
// HKEY_CURRENT_USER\Software\<company key>\<program name>\<section>, stored in
// the typed settings store, so a number stays a number and a text stays a text
// from one run to the next. The application object owns one CAppProfile.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"
#include "framework/system/WinReg.h"

class CAppProfile
{
public:
    explicit CAppProfile(LPCTSTR lpszProfileName = nullptr);
    ~CAppProfile();
    CAppProfile(const CAppProfile&) = delete;
    CAppProfile& operator=(const CAppProfile&) = delete;

    // The company key ("Morvent") and the program's name ("Quilma").
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetProfileName(LPCTSTR lpszProfileName);
    const CString& GetRegistryKey() const { return m_strRegistryKey; }
    const CString& GetProfileName() const { return m_strProfileName; }

    // Open keys (created when missing) for the program and for one section;
    // the caller closes them with RegCloseKey. Null when they cannot be made.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCTSTR lpszSection);

    // A number entry; the default when the entry is missing or is not a number.
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    // A text entry; the default (or "") when the entry is missing or is not a text.
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = nullptr);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    // A null value deletes the entry; a null entry (and value) deletes the whole section.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);

private:
    CString AppKeyPath() const;
    HKEY OpenSectionForReading(LPCTSTR lpszSection) const;

    CString m_strRegistryKey;
    CString m_strProfileName;
};

// The profile of the running application, used by framework classes that read
// and write settings (the recent-file list). A profile that is destroyed while
// installed uninstalls itself.
CAppProfile* AfxGetAppProfile();
void AfxSetAppProfile(CAppProfile* pProfile);
