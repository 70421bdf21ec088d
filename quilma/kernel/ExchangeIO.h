#pragma once
// Plain little-endian fields of the stereotype exchange file. Reading fails
// (a file exception, end of file) when the file ends inside a field.

#include "framework/core/CException.h"
#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

class CFile;

namespace ExchangeIO
{

// The longest name, description or path a record may hold.
constexpr DWORD kMaxString = 255;

void WriteDword(CFile* file, DWORD value);
DWORD ReadDword(CFile* file);
void WriteFont(CFile* file, const LOGFONT& font);
LOGFONT ReadFont(CFile* file);
// A DWORD byte count, then the bytes.
void WriteString(CFile* file, const CString& text);
// At most kMaxString bytes; a longer count fails before anything is read,
// saying which text (what: "name", "description", "icon path") is too long.
CString ReadString(CFile* file, const char* what = "text");
// Reads exactly the bytes asked for.
void ReadExact(CFile* file, void* buffer, UINT count);

// A record that is whole but not sound: the reason, said of the record
// ("its name is 300 bytes long ...").
class FormatError : public CFileException
{
public:
    FormatError(const CString& path, const CString& reason)
        : CFileException(CFileException::invalidFile, -1, path), m_reason(reason)
    {
    }
    const CString& GetReason() const { return m_reason; }

private:
    CString m_reason;
};
[[noreturn]] void Refuse(CFile* file, const CString& reason);

} // namespace ExchangeIO
