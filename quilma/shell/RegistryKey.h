#pragma once
// One open key of the settings store, as a stack object: opened (and created
// when missing) below a root, walked down into sub keys and back, its values
// and sub keys enumerated by position, typed values read and written.
//
// Positions: 1 addresses the first entry, 0 means "no more". A key that cannot
// be opened leaves the object reset: reads keep their defaults, writes fail
// quietly and enumerations yield nothing.

#include "framework/core/CString.h"
#include "framework/system/WinReg.h"

class RegistryKey
{
public:
    enum : int
    {
        accessRead = 1,
        accessWrite = 2
    };

    // rootSelector 0: "Software\<name>" of the current user; 1: ".DEFAULT\Software\<name>"
    // of the users root; 2: "SOFTWARE\<name>" of the machine root.
    RegistryKey(LPCTSTR keyName, int rootSelector, int access);
    RegistryKey(HKEY root, LPCTSTR path, int access);
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // ---- opening and walking (each reopens the whole path from the root)
    void Reopen(LPCTSTR keyName, int rootSelector);
    void Reopen(HKEY root, LPCTSTR path);
    // Opens the base path again with the new rights.
    void SetAccess(int access);
    void Open(HKEY root, LPCTSTR path, int access);
    void Close();
    void EnterSubKey(LPCTSTR name);
    // Never climbs above the base path.
    void LeaveSubKey();

    // ---- enumeration by position
    long GetFirstValuePosition();
    CString GetNextValueName(long& position);
    long GetFirstSubKeyPosition();
    CString GetNextSubKeyName(long& position);
    BOOL ValueExists(LPCTSTR name);
    BOOL SubKeyExists(LPCTSTR name);
    // Deletes the named sub key (which must have none of its own) and stays
    // on the current key; the outcome is not reported.
    void DeleteSubKey(LPCTSTR name);

    // ---- typed values: numbers are REG_DWORD, the rest REG_SZ. Readers take
    // the default in the variable and leave it when the value is missing or of
    // another type.
    LONG WriteValue(LPCTSTR name, char value);
    LONG WriteValue(LPCTSTR name, unsigned char value);
    LONG WriteValue(LPCTSTR name, short value);
    LONG WriteValue(LPCTSTR name, unsigned short value);
    LONG WriteValue(LPCTSTR name, int value);
    LONG WriteValue(LPCTSTR name, unsigned int value);
    LONG WriteValue(LPCTSTR name, long value);
    LONG WriteValue(LPCTSTR name, unsigned long value);
    void WriteValue(LPCTSTR name, float value);
    void WriteValue(LPCTSTR name, double value);
    LONG WriteValue(LPCTSTR name, LPCTSTR value);

    LONG ReadValue(LPCTSTR name, char& value);
    LONG ReadValue(LPCTSTR name, unsigned char& value);
    LONG ReadValue(LPCTSTR name, short& value);
    LONG ReadValue(LPCTSTR name, unsigned short& value);
    LONG ReadValue(LPCTSTR name, int& value);
    LONG ReadValue(LPCTSTR name, unsigned int& value);
    LONG ReadValue(LPCTSTR name, long& value);
    LONG ReadValue(LPCTSTR name, unsigned long& value);
    void ReadValue(LPCTSTR name, float& value);
    void ReadValue(LPCTSTR name, double& value);
    void ReadValue(LPCTSTR name, CString& value);

    // ---- state
    HKEY GetRoot() const { return m_root; }
    HKEY GetKey() const { return m_key; }
    const CString& GetBasePath() const { return m_basePath; }
    const CString& GetCurrentPath() const { return m_currentPath; }
    int GetAccess() const { return m_access; }

private:
    void OpenCurrent();
    void Reset();
    REGSAM Rights() const;
    // Reads a REG_DWORD over the 32 bits given; other types leave them.
    LONG ReadDword(LPCTSTR name, DWORD& bits);
    LONG WriteDword(LPCTSTR name, DWORD bits);

    HKEY m_root = nullptr;
    CString m_basePath;
    HKEY m_key = nullptr;
    CString m_currentPath;
    int m_access = 0;
};
