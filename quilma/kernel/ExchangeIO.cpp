/*
 * Moves DWORDs, fonts and counted strings between memory and a CFile, building the larger fields
 * from DWORDs and raw bytes. Each Read function takes its bytes in the order the matching Write
 * function put them, so a change on one side needs the same change on the other. No field carries
 * a tag or a type, so a caller must read fields in the order they were written.
 */
#include "quilma/kernel/ExchangeIO.h"

#include "framework/core/CException.h"
#include "framework/core/CFile.h"

namespace ExchangeIO
{

void ReadExact(CFile* file, void* buffer, UINT count)
{
    // An empty string asks for 0 bytes; the file is then not touched at all.
    if (count == 0)
        return;
    // CFile::Read reports a short read by its count, not by throwing; turning it into an exception
    // lets callers use the buffer unchecked.
    if (file->Read(buffer, count) != count)
        AfxThrowFileException(CFileException::endOfFile, -1, file->GetFilePath().GetString());
}

void WriteDword(CFile* file, DWORD value)
{
    // Shifting fixes the byte order whatever the machine's own: 0x12345678 goes out as 78 56 34
    // 12.
    const BYTE bytes[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
    file->Write(bytes, 4);
}

DWORD ReadDword(CFile* file)
{
    BYTE bytes[4];
    ReadExact(file, bytes, 4);
    // Each byte is widened before its shift, because a BYTE would be promoted to signed int and
    // 0x80 << 24 does not fit there.
    return DWORD(bytes[0]) | (DWORD(bytes[1]) << 8) | (DWORD(bytes[2]) << 16) | (DWORD(bytes[3]) << 24);
}

void WriteFont(CFile* file, const LOGFONT& font)
{
    // The record's bytes in order; the integers little-endian.
    WriteDword(file, DWORD(font.lfHeight));
    WriteDword(file, DWORD(font.lfWidth));
    WriteDword(file, DWORD(font.lfEscapement));
    WriteDword(file, DWORD(font.lfOrientation));
    WriteDword(file, DWORD(font.lfWeight));
    const BYTE bytes[8] = {font.lfItalic,        font.lfUnderline,     font.lfStrikeOut, font.lfCharSet,
                           font.lfOutPrecision,  font.lfClipPrecision, font.lfQuality,   font.lfPitchAndFamily};
    file->Write(bytes, 8);
    // The whole array goes out, bytes after the terminator included, so each font record has the
    // same length.
    file->Write(font.lfFaceName, LF_FACESIZE);
}

LOGFONT ReadFont(CFile* file)
{
    LOGFONT font{};
    // The casts keep the sign: a height of -12 is stored as 0xFFFFFFF4 and comes back as -12.
    font.lfHeight = LONG(ReadDword(file));
    font.lfWidth = LONG(ReadDword(file));
    font.lfEscapement = LONG(ReadDword(file));
    font.lfOrientation = LONG(ReadDword(file));
    font.lfWeight = LONG(ReadDword(file));
    BYTE bytes[8];
    ReadExact(file, bytes, 8);
    font.lfItalic = bytes[0];
    font.lfUnderline = bytes[1];
    font.lfStrikeOut = bytes[2];
    font.lfCharSet = bytes[3];
    font.lfOutPrecision = bytes[4];
    font.lfClipPrecision = bytes[5];
    font.lfQuality = bytes[6];
    font.lfPitchAndFamily = bytes[7];
    ReadExact(file, font.lfFaceName, LF_FACESIZE);
    return font;
}

void WriteString(CFile* file, const CString& text)
{
    WriteDword(file, DWORD(text.GetLength()));
    file->Write(text.GetString(), UINT(text.GetLength()));
}

void Refuse(CFile* file, const CString& reason)
{
    throw FormatError(file->GetFilePath(), reason);
}

CString ReadString(CFile* file, const char* what)
{
    const DWORD count = ReadDword(file);
    if (count > kMaxString)
    {
        CString reason;
        reason.Format("its %s is %lu bytes long, more than the %lu allowed", what, (unsigned long)count,
                      (unsigned long)kMaxString);
        // Refuse throws, so the read below runs only with a count that fits the buffer: 255
        // passes, 256 does not.
        Refuse(file, reason);
    }
    char buffer[kMaxString];
    ReadExact(file, buffer, UINT(count));
    // The count is passed along because the bytes read carry no terminator.
    return CString(buffer, int(count));
}

} // namespace ExchangeIO
