/*
 * Brings a text to UTF-8. ToUtf8 lets IsValidUtf8 judge the whole text and returns a valid one as
 * it is; otherwise it decodes byte by byte through the table and encodes each code again. The
 * choice is made per text, so a single malformed byte makes every byte of it count as one
 * character.
 */
#include "quilma/import/PetalText.h"

#include <string>

namespace
{
// The characters of Windows-1252's bytes 0x80 to 0x9F; 0 where none is assigned.
constexpr unsigned short kHigh[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                      0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Writes at most three bytes, which is enough because the table's entries have 16 bits: 0x20AC
// becomes E2 82 AC.
void AppendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80)
        out += char(code);
    else if (code < 0x800)
    {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    }
    else
    {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}
} // namespace

namespace PetalText
{
bool IsValidUtf8(const CString& text)
{
    const std::string& bytes = text.str();
    for (std::size_t i = 0; i < bytes.size();)
    {
        // 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upwards only codes past U+10FFFF,
        // so these leads are refused at once and two-byte forms need no range check below.
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        unsigned code = 0;
        if (lead < 0x80)
            length = 1, code = lead;
        else if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, code = lead & 0x1Fu;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, code = lead & 0x0Fu;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, code = lead & 0x07u;
        else
            return false;
        // Tested before the continuation bytes are read, so a sequence cut off at the end is not
        // read past the text.
        if (i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and what lies beyond the last character.
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += length;
    }
    return true;
}

CString ToUtf8(const CString& text)
{
    if (IsValidUtf8(text))
        return text;
    std::string out;
    out.reserve(std::size_t(text.GetLength()) * 2);
    for (char c : text.str())
    {
        const auto byte = static_cast<unsigned char>(c);
        // Outside this range the code equals the byte: 0xE9 is U+00E9.
        if (byte >= 0x80 && byte < 0xA0)
            AppendUtf8(out, kHigh[byte - 0x80] != 0 ? kHigh[byte - 0x80] : byte);
        else
            AppendUtf8(out, byte);
    }
    return CString(out);
}
} // namespace PetalText
