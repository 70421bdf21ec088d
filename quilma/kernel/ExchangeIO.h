#pragma once
// Plain little-endian fields of the stereotype exchange file. Reading fails
// (a file exception, end of file) when the file ends inside a field.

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
// At most kMaxString bytes; a longer count fails before anything is read.
CString ReadString(CFile* file);
// Reads exactly the bytes asked for.
void ReadExact(CFile* file, void* buffer, UINT count);

} // namespace ExchangeIO
