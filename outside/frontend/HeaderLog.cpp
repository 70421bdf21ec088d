// Reading the list of headers a parse enters.
#include "outside/frontend/HeaderLog.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace frontend {

HeaderLog::HeaderLog(const std::string& folder)
{
    std::error_code ec;
    // With ec the lookup returns an empty path instead of throwing, which leads to /tmp below.
    std::string dir = folder.empty() ? std::filesystem::temp_directory_path(ec).string() : folder;
    if (dir.empty())
        dir = "/tmp";
    std::string name = dir + "/vxlhXXXXXX";
    // mkstemp writes the chosen name over the X's, so name is the real path afterwards; on failure
    // m_path stays empty and m_fd negative.
    m_fd = mkstemp(name.data());
    if (m_fd >= 0)
        m_path = name;
}

HeaderLog::~HeaderLog()
{
    if (m_fd >= 0) {
        close(m_fd);
        unlink(m_path.c_str());
    }
}

std::vector<std::string> HeaderLog::Arguments() const
{
    if (m_fd < 0)
        return {};
    return {"-Xclang", "-header-include-file", "-Xclang", m_path};
}

size_t HeaderLog::Poll()
{
    if (m_fd < 0)
        return 0;
    char buffer[16384];
    ssize_t n = 0;
    // Reading goes on from where the last poll stopped, so only new bytes arrive; an unfinished
    // line waits in m_partial.
    while ((n = read(m_fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (buffer[i] != '\n') {
                m_partial += buffer[i];
                continue;
            }
            // A line may start with dots for its depth and a blank.
            size_t from = m_partial.find_first_not_of('.');
            // For ".. /usr/a.h", from is 2 at the blank and becomes 3, which leaves "/usr/a.h".
            if (from != std::string::npos && from > 0 && m_partial[from] == ' ')
                ++from;
            if (from != std::string::npos && from < m_partial.size())
                m_seen.insert(m_partial.substr(from));
            m_partial.clear();
        }
    }
    return m_seen.size();
}

} // namespace frontend
