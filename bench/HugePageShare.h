#pragma once
// How much of a process's anonymous memory the system has given it on huge
// pages: what a heap asking for them actually got, which on a machine that
// gives them on request depends on how fragmented its memory is.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace bench
{

struct HugePageShare
{
    long anonymousKb = 0;   // anonymous resident memory
    long hugeKb = 0;        // of it, on huge pages
    double Share() const { return anonymousKb > 0 ? double(hugeKb) / double(anonymousKb) : 0.0; }
};

// This process's figures now, from the system's summary of its mappings.
inline HugePageShare ReadHugePageShare()
{
    HugePageShare share;
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string line;
    // Lines as "Anonymous:      123456 kB", after one naming the range.
    auto field = [&](const char* key, long& kb) {
        const size_t length = std::strlen(key);
        if (line.compare(0, length, key) == 0) kb = std::atol(line.c_str() + length);
    };
    while (std::getline(rollup, line)) {
        field("Anonymous:", share.anonymousKb);
        field("AnonHugePages:", share.hugeKb);
    }
    return share;
}

// "1.2 GB of 2.1 GB anonymous memory on huge pages (57 %)".
inline std::string DescribeHugePageShare(const HugePageShare& share)
{
    char text[160];
    std::snprintf(text, sizeof text, "%.2f GB of %.2f GB anonymous memory on huge pages (%.0f %%)",
                  double(share.hugeKb) / (1024.0 * 1024.0), double(share.anonymousKb) / (1024.0 * 1024.0),
                  share.Share() * 100.0);
    return text;
}

// The system's huge-page setting, as "enabled madvise, defrag madvise".
inline std::string DescribeHugePageSetting()
{
    auto chosen = [](const char* file) {
        std::ifstream in(file);
        std::string line;
        std::getline(in, line);
        const size_t open = line.find('['), close = line.find(']');
        return open != std::string::npos && close != std::string::npos ? line.substr(open + 1, close - open - 1)
                                                                        : std::string("unknown");
    };
    return "transparent huge pages " + chosen("/sys/kernel/mm/transparent_hugepage/enabled") + ", defrag " +
           chosen("/sys/kernel/mm/transparent_hugepage/defrag");
}

} // namespace bench
