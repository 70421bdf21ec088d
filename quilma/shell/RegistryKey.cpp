/*
 * Keeps one registry key open at a time, together with what is needed to open it again: root, base
 * path, current path and rights. Open sets these and OpenCurrent turns them into a handle; Reopen,
 * SetAccess and the walk through sub keys close the old handle and end in OpenCurrent again. When
 * opening fails, Reset clears everything, so the other methods need only test m_root or m_key.
 * Whole numbers pass through ReadDword and WriteDword as 32 bits, floating-point values through
 * the string overloads. An enumeration keeps its state in the caller's position, not in the
 * object.
 */
#include "quilma/shell/RegistryKey.h"

#include "framework/core/Assert.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

RegistryKey::RegistryKey(LPCTSTR keyName, int rootSelector, int access)
{
    // Has to be set before the call, because Reopen takes the rights from this field.
    m_access = access;
    Reopen(keyName, rootSelector);
}

RegistryKey::RegistryKey(HKEY root, LPCTSTR path, int access)
{
    Open(root, path, access);
}

RegistryKey::~RegistryKey()
{
    Close();
}

void RegistryKey::Reopen(LPCTSTR keyName, int rootSelector)
{
    ASSERT(keyName != nullptr && *keyName != '\0');
    ASSERT(rootSelector >= 0 && rootSelector <= 2);
    const CString name = keyName != nullptr ? keyName : "";
    HKEY root = nullptr;
    CString path;
    switch (rootSelector)
    {
    case 0:
        root = HKEY_CURRENT_USER;
        path = "Software\\" + name;
        break;
    case 1:
        root = HKEY_USERS;
        path = ".DEFAULT\\Software\\" + name;
        break;
    case 2:
        root = HKEY_LOCAL_MACHINE;
        path = "SOFTWARE\\" + name;
        break;
    // An unknown selector leaves root null, which makes Open reset the object.
    default:
        break;
    }
    const int access = m_access;
    Close();
    Open(root, path, access);
}

void RegistryKey::Reopen(HKEY root, LPCTSTR path)
{
    const int access = m_access;
    Close();
    Open(root, path, access);
}

// Goes back to the base path: an object that had walked from "Software\X" down to "Software\X\A"
// is on "Software\X" afterwards. The path is copied first because Open assigns m_basePath while
// reading its argument.
void RegistryKey::SetAccess(int access)
{
    const CString base = m_basePath;
    HKEY root = m_root;
    Close();
    Open(root, base, access);
}

// Translates the access bits: 1 gives KEY_READ, 2 gives KEY_WRITE with KEY_CREATE_LINK, and 3
// gives all of them.
REGSAM RegistryKey::Rights() const
{
    REGSAM rights = 0;
    if (m_access & accessRead)
        rights |= KEY_READ;
    if (m_access & accessWrite)
        rights |= KEY_WRITE | KEY_CREATE_LINK;
    return rights;
}

// Puts the object in its failed state. Root and rights are lost too, so Reopen and SetAccess
// cannot revive it; only Open, which is given both, can.
void RegistryKey::Reset()
{
    m_root = nullptr;
    m_basePath.Empty();
    m_currentPath.Empty();
    m_key = nullptr;
    m_access = 0;
}

// Starts a new base path with the current path equal to it. It does not close a key that is
// already open: Reopen and SetAccess call Close first.
void RegistryKey::Open(HKEY root, LPCTSTR path, int access)
{
    ASSERT(root != nullptr);
    ASSERT((access & (accessRead | accessWrite)) != 0);
    m_root = root;
    m_basePath = path != nullptr ? path : "";
    m_currentPath = m_basePath;
    m_access = access;
    if (root == nullptr || (access & (accessRead | accessWrite)) == 0)
    {
        Reset();
        return;
    }
    OpenCurrent();
}

void RegistryKey::OpenCurrent()
{
    m_key = nullptr;
    HKEY key = nullptr;
    DWORD disposition = 0;
    // Creates the key when it is missing, even if only read access was asked for.
    const LONG status = RegCreateKeyEx(m_root, m_currentPath, 0, nullptr, REG_OPTION_NON_VOLATILE, Rights(), nullptr,
                                       &key, &disposition);
    if (status != ERROR_SUCCESS)
    {
        // A failure during a walk also ends here, so the base path is forgotten and the object
        // does not fall back to the parent key.
        Reset();
        return;
    }
    m_key = key;
}

void RegistryKey::Close()
{
    // The handle stays in the field: every caller opens another at once or ends.
    if (m_key != nullptr)
        RegCloseKey(m_key);
}

// Goes down by extending the path and opening the whole of it from the root, which creates a
// missing sub key. A name such as "A\B" goes down two levels at once, while LeaveSubKey climbs one
// at a time.
void RegistryKey::EnterSubKey(LPCTSTR name)
{
    ASSERT(name != nullptr && *name != '\0');
    if (m_root == nullptr || name == nullptr || *name == '\0')
        return;
    m_currentPath += "\\";
    m_currentPath += name;
    Close();
    OpenCurrent();
}

void RegistryKey::LeaveSubKey()
{
    if (m_root == nullptr || m_currentPath == m_basePath)
        return;
    // Cuts the last path component: with base "Software\X", "Software\X\A\B" becomes
    // "Software\X\A", then "Software\X", where the test above stops further climbing.
    const int cut = m_currentPath.ReverseFind('\\');
    ASSERT(cut >= 0);
    if (cut < 0)
        return;
    m_currentPath = m_currentPath.Left(cut);
    Close();
    OpenCurrent();
}

// ---- enumeration ----------------------------------------------------------------------------

long RegistryKey::GetFirstValuePosition()
{
    if (m_key == nullptr)
        return 0;
    DWORD longest = 0;
    if (RegQueryInfoKey(m_key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longest, nullptr,
                        nullptr, nullptr) != ERROR_SUCCESS)
        return 0;
    // The reported length leaves out the terminating NUL, hence the extra byte.
    std::vector<char> buffer(longest + 1);
    DWORD length = DWORD(buffer.size());
    const LONG status = RegEnumValue(m_key, 0, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
    // Only "no more items" means empty; another error still gives position 1, and GetNextValueName
    // then meets it.
    return status == ERROR_NO_MORE_ITEMS ? 0 : 1;
}

namespace
{
// The name at a walk's position (1-based) and the next position: 0 once
// "no more items" ends the walk. Only that ends it: a next name too long for
// this buffer is still an entry. `enumAt` reads the name at an index.
template <typename EnumAt>
CString NextEnumeratedName(long& position, DWORD longest, EnumAt enumAt)
{
    // A walk with two entries: position 1 reads index 0, finds index 1 and becomes 2; position 2
    // reads index 1, finds nothing at index 2 and becomes 0. As only an index is kept, adding or
    // deleting entries during a walk can skip or repeat names.
    std::vector<char> buffer(longest + 1);
    DWORD length = DWORD(buffer.size());
    const LONG status = enumAt(DWORD(position - 1), buffer.data(), &length);
    ASSERT(status == ERROR_SUCCESS);
    if (status != ERROR_SUCCESS)
    {
        position = 0;
        return CString();
    }
    const CString name(buffer.data());
    // The first call overwrote length with the name's length, so the full buffer size is set again
    // before looking ahead. The name is already copied, so the buffer can be reused.
    length = DWORD(buffer.size());
    const LONG next = enumAt(DWORD(position), buffer.data(), &length);
    position = next == ERROR_NO_MORE_ITEMS ? 0 : position + 1;
    return name;
}
} // namespace

CString RegistryKey::GetNextValueName(long& position)
{
    ASSERT(position != 0);
    if (m_key == nullptr || position <= 0)
    {
        position = 0;
        return CString();
    }
    // Asked again at each step, since a longer name may have been added meanwhile. If the query
    // fails, longest stays 0 and the buffer holds only the NUL.
    DWORD longest = 0;
    RegQueryInfoKey(m_key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr,
                    nullptr);
    return NextEnumeratedName(position, longest, [this](DWORD index, char* name, DWORD* length) {
        return RegEnumValue(m_key, index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}

long RegistryKey::GetFirstSubKeyPosition()
{
    if (m_key == nullptr)
        return 0;
    DWORD longest = 0;
    if (RegQueryInfoKey(m_key, nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr) != ERROR_SUCCESS)
        return 0;
    std::vector<char> buffer(longest + 1);
    DWORD length = DWORD(buffer.size());
    const LONG status = RegEnumKeyEx(m_key, 0, buffer.data(), &length, nullptr, nullptr, nullptr, nullptr);
    return status == ERROR_NO_MORE_ITEMS ? 0 : 1;
}

CString RegistryKey::GetNextSubKeyName(long& position)
{
    ASSERT(position != 0);
    if (m_key == nullptr || position <= 0)
    {
        position = 0;
        return CString();
    }
    DWORD longest = 0;
    RegQueryInfoKey(m_key, nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr);
    return NextEnumeratedName(position, longest, [this](DWORD index, char* name, DWORD* length) {
        return RegEnumKeyEx(m_key, index, name, length, nullptr, nullptr, nullptr, nullptr);
    });
}

// Asks for the type alone, so a value of any type counts as existing.
BOOL RegistryKey::ValueExists(LPCTSTR name)
{
    if (m_key == nullptr)
        return FALSE;
    DWORD type = 0;
    return RegQueryValueEx(m_key, name, nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS;
}

// Opens without creating, unlike EnterSubKey. A sub key that exists but refuses the current rights
// gives FALSE too.
BOOL RegistryKey::SubKeyExists(LPCTSTR name)
{
    if (m_key == nullptr)
        return FALSE;
    HKEY sub = nullptr;
    if (RegOpenKeyEx(m_key, name, 0, Rights(), &sub) != ERROR_SUCCESS)
        return FALSE;
    RegCloseKey(sub);
    return TRUE;
}

void RegistryKey::DeleteSubKey(LPCTSTR name)
{
    if (m_root == nullptr)
        return;
    // The sub key is deleted from inside, through an empty name relative to its own handle. A
    // missing one is created on the way in and then deleted. If entering fails, the object is
    // reset and both remaining steps do nothing.
    EnterSubKey(name);
    if (m_key != nullptr)
        RegDeleteKey(m_key, "");
    LeaveSubKey();
}

// ---- typed values -----------------------------------------------------------------------------

LONG RegistryKey::WriteDword(LPCTSTR name, DWORD bits)
{
    if (m_key == nullptr)
        return ERROR_INVALID_HANDLE;
    return RegSetValueEx(m_key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&bits), sizeof bits);
}

LONG RegistryKey::ReadDword(LPCTSTR name, DWORD& bits)
{
    if (m_key == nullptr)
        return ERROR_INVALID_HANDLE;
    DWORD type = 0;
    // The type is checked before any data is read. A value of another type returns ERROR_SUCCESS
    // with bits unchanged, so the status alone does not prove that a number was read.
    LONG status = RegQueryValueEx(m_key, name, nullptr, &type, nullptr, nullptr);
    if (status != ERROR_SUCCESS || type != REG_DWORD)
        return status;
    // Read into a copy, so a failed second query leaves the caller's default alone.
    DWORD read = bits;
    DWORD size = sizeof read;
    status = RegQueryValueEx(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size);
    if (status == ERROR_SUCCESS)
        bits = read;
    return status;
}

// Signed types are sign-extended and unsigned ones zero-extended: a short of -1 is stored as
// 0xFFFFFFFF, an unsigned short of 65535 as 0x0000FFFF. Where long has 64 bits, only the low 32
// are stored.
LONG RegistryKey::WriteValue(LPCTSTR name, char value) { return WriteDword(name, DWORD(std::int32_t(value))); }
LONG RegistryKey::WriteValue(LPCTSTR name, unsigned char value) { return WriteDword(name, DWORD(value)); }
LONG RegistryKey::WriteValue(LPCTSTR name, short value) { return WriteDword(name, DWORD(std::int32_t(value))); }
LONG RegistryKey::WriteValue(LPCTSTR name, unsigned short value) { return WriteDword(name, DWORD(value)); }
LONG RegistryKey::WriteValue(LPCTSTR name, int value) { return WriteDword(name, DWORD(value)); }
LONG RegistryKey::WriteValue(LPCTSTR name, unsigned int value) { return WriteDword(name, DWORD(value)); }
LONG RegistryKey::WriteValue(LPCTSTR name, long value) { return WriteDword(name, DWORD(value)); }
LONG RegistryKey::WriteValue(LPCTSTR name, unsigned long value) { return WriteDword(name, DWORD(value)); }

void RegistryKey::WriteValue(LPCTSTR name, float value)
{
    CString text;
    // Keeps six decimals: 0.1234567 is stored as "0.123457".
    text.Format("%f", double(value));
    WriteValue(name, text.GetString());
}

void RegistryKey::WriteValue(LPCTSTR name, double value)
{
    CString text;
    // Gives 18 significant digits, enough to read back the same double.
    text.Format("%.17e", value);
    WriteValue(name, text.GetString());
}

LONG RegistryKey::WriteValue(LPCTSTR name, LPCTSTR value)
{
    if (m_key == nullptr)
        return ERROR_INVALID_HANDLE;
    // A null value is stored as an empty string. The size written includes the terminating NUL, so
    // "abc" takes 4 bytes.
    const CString text = value != nullptr ? value : "";
    return RegSetValueEx(m_key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                         DWORD(text.GetLength() + 1));
}

namespace
{
// Reads through the 32 bits and narrows back to the variable's width.
template <class T> LONG ReadNarrow(RegistryKey& key, LONG (RegistryKey::*read)(LPCTSTR, DWORD&), LPCTSTR name,
                                   T& value)
{
    // The default travels through the 32 bits as well: a short of -5 becomes 0xFFFFFFFB and
    // narrows back to -5 when nothing is read. A stored number too wide for the variable is cut:
    // 65537 read into an unsigned short gives 1.
    DWORD bits = DWORD(value);
    const LONG status = (key.*read)(name, bits);
    value = T(bits);
    return status;
}
} // namespace

// ReadDword is private, so the member functions pass its address to the free helper, which could
// not name it itself.
LONG RegistryKey::ReadValue(LPCTSTR name, char& value) { return ReadNarrow(*this, &RegistryKey::ReadDword, name, value); }
LONG RegistryKey::ReadValue(LPCTSTR name, unsigned char& value)
{
    return ReadNarrow(*this, &RegistryKey::ReadDword, name, value);
}
LONG RegistryKey::ReadValue(LPCTSTR name, short& value) { return ReadNarrow(*this, &RegistryKey::ReadDword, name, value); }
LONG RegistryKey::ReadValue(LPCTSTR name, unsigned short& value)
{
    return ReadNarrow(*this, &RegistryKey::ReadDword, name, value);
}
LONG RegistryKey::ReadValue(LPCTSTR name, int& value) { return ReadNarrow(*this, &RegistryKey::ReadDword, name, value); }
LONG RegistryKey::ReadValue(LPCTSTR name, unsigned int& value)
{
    return ReadNarrow(*this, &RegistryKey::ReadDword, name, value);
}

LONG RegistryKey::ReadValue(LPCTSTR name, long& value)
{
    // A stored number is 32 bits wide: a long reads it sign-extended.
    std::int32_t narrow = std::int32_t(value);
    const LONG status = ReadNarrow(*this, &RegistryKey::ReadDword, name, narrow);
    value = narrow;
    return status;
}

LONG RegistryKey::ReadValue(LPCTSTR name, unsigned long& value)
{
    // Zero-extended, so a stored 0xFFFFFFFF reads as 4294967295 here and as -1 in the long
    // overload. With a 64-bit long, the default is cut to 32 bits too.
    std::uint32_t narrow = std::uint32_t(value);
    const LONG status = ReadNarrow(*this, &RegistryKey::ReadDword, name, narrow);
    value = narrow;
    return status;
}

void RegistryKey::ReadValue(LPCTSTR name, float& value)
{
    CString text;
    // The default is turned into text and parsed back, so it returns rounded to six decimals even
    // when the value is missing. Stored text that holds no number gives 0, not the default.
    text.Format("%f", double(value));
    ReadValue(name, text);
    value = float(std::strtod(text.GetString(), nullptr));
}

void RegistryKey::ReadValue(LPCTSTR name, double& value)
{
    CString text;
    text.Format("%.17e", value);
    ReadValue(name, text);
    value = std::strtod(text.GetString(), nullptr);
}

void RegistryKey::ReadValue(LPCTSTR name, CString& value)
{
    if (m_key == nullptr)
        return;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueEx(m_key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return;
    // The extra zero byte ends the string when the stored data lacks its own NUL; got excludes it,
    // so the read cannot overwrite it. Data that has grown since the size query makes the read
    // fail, and the default stays.
    std::vector<char> buffer(size + 1, '\0');
    DWORD got = size;
    if (RegQueryValueEx(m_key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &got) == ERROR_SUCCESS)
        value = CString(buffer.data());
}
