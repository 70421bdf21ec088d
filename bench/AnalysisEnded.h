#pragma once
// Whether the analyser's closing message tells of an analysis that went
// through: "Analysis ended." with at most the lines that count what is shown
// and what the hide options keep out of sight - no line for a file's error,
// no "stopped".

#include <string>

namespace bench
{

inline bool EndedCleanly(const std::string& text)
{
    const std::string ended = "Analysis ended.";
    if (text.compare(0, ended.size(), ended) != 0)
        return false;
    size_t pos = ended.size();
    while (pos < text.size()) {
        if (text[pos] != '\n')
            return false;
        size_t end = text.find('\n', pos + 1);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos + 1, end - pos - 1);
        if (line.find(" hidden by Project > Hide > ") == std::string::npos && line.rfind("Entities shown: ", 0) != 0)
            return false;
        pos = end;
    }
    return true;
}

} // namespace bench
