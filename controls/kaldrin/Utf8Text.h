#pragma once
// Byte positions in UTF-8 text that never split a character: a boundary is
// the start or end of the text or a byte that does not continue a sequence.

#include <string>

namespace Utf8Text {

bool IsBoundary(const std::string& text, int pos);
// The boundary after pos (the text's length at most).
int Next(const std::string& text, int pos);
// The boundary before pos (0 at least).
int Previous(const std::string& text, int pos);
// The last boundary at or before pos, pos clamped into the text.
int Floor(const std::string& text, int pos);
// The text's first maxBytes bytes at most, cut back to a boundary.
std::string Cut(const std::string& text, int maxBytes);
// How many bytes the sequence led by this byte has (1 for ASCII); 0 for a
// byte that cannot lead one.
int SequenceLength(unsigned char lead);

} // namespace Utf8Text
