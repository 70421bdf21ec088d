#pragma once
// The lines of a symbol's text: a line ends at CR LF, at a lone CR or at a
// lone LF. An empty text is one empty line, and a text ending in a line end
// has an empty last line.

#include "framework/core/CString.h"

#include <vector>

std::vector<CString> SplitTextLines(const CString& text);
