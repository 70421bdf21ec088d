/*
 * Cuts a text into its lines in a single pass, dropping the line ends.
 */
#include "quilma/graphics/TextLines.h"

std::vector<CString> SplitTextLines(const CString& text)
{
    std::vector<CString> lines;
    const char* p = text.GetString();
    const int n = text.GetLength();
    int start = 0;
    for (int i = 0; i < n; ++i)
    {
        if (p[i] != '\r' && p[i] != '\n')
            continue;
        lines.push_back(text.Mid(start, i - start));
        // Skipping the LF makes CR LF one end, not two.
        if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    lines.push_back(text.Mid(start, n - start));
    return lines;
}
