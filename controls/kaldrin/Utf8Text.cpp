/*
 * Moves between character boundaries in UTF-8 text by testing only for continuation bytes, without
 * decoding or validating characters.
 */
#include "controls/kaldrin/Utf8Text.h"

#include <algorithm>

namespace Utf8Text {

namespace {

// Continuation bytes have the bit form 10xxxxxx: 0xA9 & 0xC0 is 0x80, while the lead byte 0xC3
// gives 0xC0.
bool Continues(unsigned char b) { return (b & 0xC0) == 0x80; }

} // namespace

bool IsBoundary(const std::string& text, int pos)
{
    if (pos <= 0 || pos >= int(text.size())) return pos == 0 || pos == int(text.size());
    return !Continues(static_cast<unsigned char>(text[std::size_t(pos)]));
}

int Next(const std::string& text, int pos)
{
    const int n = int(text.size());
    if (pos >= n) return n;
    ++pos;
    while (pos < n && Continues(static_cast<unsigned char>(text[std::size_t(pos)]))) ++pos;
    return pos;
}

int Previous(const std::string& text, int pos)
{
    pos = std::min(pos, int(text.size()));
    if (pos <= 0) return 0;
    --pos;
    while (pos > 0 && Continues(static_cast<unsigned char>(text[std::size_t(pos)]))) --pos;
    return pos;
}

int Floor(const std::string& text, int pos)
{
    pos = std::clamp(pos, 0, int(text.size()));
    while (pos > 0 && !IsBoundary(text, pos)) --pos;
    return pos;
}

std::string Cut(const std::string& text, int maxBytes)
{
    if (int(text.size()) <= maxBytes) return text;
    // For the bytes 61 C3 A9 and a limit of 2, Floor steps back from 2 to 1 and only 61 is kept; a
    // negative limit gives an empty string.
    return text.substr(0, std::size_t(Floor(text, std::max(maxBytes, 0))));
}

int SequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    // C0 and C1 could only lead overlong forms, so they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

} // namespace Utf8Text
