/*
 * Spells identifiers in ASCII when they hold characters beyond it or universal character names.
 * AsciiSpelling returns its input untouched unless a scan finds something to spell; otherwise it
 * reads one character at a time, as an escape first and as UTF-8 second, and appends a Latin
 * spelling or the hexadecimal code. ModelNameOf builds on that result and replaces what is still
 * no name character, and NumberedName makes further candidates from a name.
 */
#include "quilma/import/ImportNames.h"

#include "quilma/kernel/NamingRules.h"

#include <cstdio>
#include <string>

namespace
{
// The ASCII spelling of a Latin-1 letter (U+00C0 to U+00FF); null for the
// two signs in that range that are no letters.
const char* LatinSpelling(unsigned code)
{
    // Indexed by the code minus 0xC0, so the 64 entries must stay in code order: 0xF6 is entry 54,
    // "oe". The null entries 23 and 55 are the multiplication and division signs.
    static const char* const kFrom00C0[64] = {
        "A", "A", "A", "A", "Ae", "A", "AE", "C",     "E", "E", "E", "E", "I",  "I", "I",  "I",
        "D", "N", "O", "O", "O",  "O", "Oe", nullptr, "O", "U", "U", "U", "Ue", "Y", "Th", "ss",
        "a", "a", "a", "a", "ae", "a", "ae", "c",     "e", "e", "e", "e", "i",  "i", "i",  "i",
        "d", "n", "o", "o", "o",  "o", "oe", nullptr, "o", "u", "u", "u", "ue", "y", "th", "y"};
    return code >= 0xC0 && code <= 0xFF ? kFrom00C0[code - 0xC0] : nullptr;
}

bool IsAsciiNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads a universal character name ("\u" and 4 or "\U" and 8 hexadecimal
// digits) at i; 0 when none stands there.
unsigned ReadEscape(const std::string& text, std::size_t& i)
{
    // i moves only when a whole escape was read, so after a failure the caller can read the same
    // position another way.
    if (text[i] != '\\' || i + 1 >= text.size() || (text[i + 1] != 'u' && text[i + 1] != 'U'))
        return 0;
    const std::size_t digits = text[i + 1] == 'u' ? 4 : 8;
    if (i + 2 + digits > text.size())
        return 0;
    unsigned code = 0;
    for (std::size_t k = 0; k < digits; ++k)
    {
        const int value = HexValue(text[i + 2 + k]);
        if (value < 0)
            return 0;
        code = code * 16 + unsigned(value);
    }
    i += 2 + digits;
    return code;
}

// Reads one UTF-8 character at i; a byte that starts none stands for itself.
unsigned ReadUtf8(const std::string& text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    // A continuation byte without a lead (0x80 to 0xBF) gets length 1 and stands for itself.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || i + length > text.size())
    {
        ++i;
        return lead;
    }
    // The mask keeps the lead's payload bits: for the bytes C3 B6 it is 0x1F, which leaves 3, and
    // the next byte makes 0xF6.
    unsigned code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
    {
        const auto next = static_cast<unsigned char>(text[i + k]);
        // A broken sequence consumes its lead byte alone, so the characters after it are still
        // read.
        if ((next & 0xC0) != 0x80)
        {
            ++i;
            return lead;
        }
        code = (code << 6) | (next & 0x3F);
    }
    i += length;
    return code;
}
} // namespace

namespace
{
bool HoldsSpelling(const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return true;
        // ReadEscape moves its index, so the scan hands it a copy.
        std::size_t at = i;
        if (ReadEscape(text, at) != 0)
            return true;
    }
    return false;
}
} // namespace

CString AsciiSpelling(const CString& identifier)
{
    const std::string text(identifier.GetString(), std::size_t(identifier.GetLength()));
    if (!HoldsSpelling(text))
        return identifier;
    std::string name;
    for (std::size_t i = 0; i < text.size();)
    {
        // A backslash leaves the quick path because it may start an escape; one that starts none
        // comes back from ReadUtf8 as itself and is kept.
        if (static_cast<unsigned char>(text[i]) < 0x80 && text[i] != '\\')
        {
            name += text[i++];
            continue;
        }
        unsigned code = ReadEscape(text, i);
        if (code == 0)
            code = ReadUtf8(text, i);
        if (code < 0x80)
            name += char(code);
        else if (const char* latin = LatinSpelling(code))
            name += latin;
        else
        {
            char spelt[16];
            // The longest result, "_U" and eight digits, takes 10 characters and the end mark;
            // U+20AC gives "_u20ac".
            std::snprintf(spelt, sizeof spelt, code > 0xFFFF ? "_U%08x" : "_u%04x", code);
            name += spelt;
        }
    }
    return CString(name);
}

CString ModelNameOf(const CString& identifier)
{
    const CString spelt = AsciiSpelling(identifier);
    // An accepted identifier keeps its spelling even where AsciiSpelling would change it.
    if (spelt == identifier || IsCppIdentifier(identifier))
        return identifier;
    std::string name = spelt.str();
    for (char& c : name)
        if (!IsAsciiNameChar(c))
            c = '_';
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        name.insert(name.begin(), '_');
    return CString(name);
}

CString NumberedName(const CString& name, int k)
{
    if (k <= 1)
        return name;
    CString numbered;
    numbered.Format("%s_%d", name.GetString(), k);
    return numbered;
}
