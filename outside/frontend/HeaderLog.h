// The headers a parse enters, as clang lists them in a file of their own
// while it runs: read as the file grows, for the progress shown meanwhile.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace frontend {

class HeaderLog {
public:
    // A new empty list in `folder` (the system's temporary folder when empty).
    explicit HeaderLog(const std::string& folder);
    // Removes the list; a parse still writing to it writes to nothing.
    ~HeaderLog();
    HeaderLog(const HeaderLog&) = delete;
    HeaderLog& operator=(const HeaderLog&) = delete;

    // The compiler arguments that have clang write the list; none when no
    // list could be made.
    std::vector<std::string> Arguments() const;
    // Reads what the list gained; the headers listed so far, each counted once.
    size_t Poll();

private:
    std::string m_path;
    int m_fd = -1;
    std::string m_partial;   // a line not ended yet
    std::unordered_set<std::string> m_seen;
};

} // namespace frontend
