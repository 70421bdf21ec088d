#pragma once
// Reading an open file descriptor to its end, the one loop every reader of a
// whole file shares: interrupted reads are retried, a failed one answers why.

#include <cstddef>
#include <limits>
#include <string>

// Appends what is left of fd to bytes. False, with errno set, when a read
// fails or when bytes would grow past limit (EFBIG); bytes then holds what
// was read so far.
bool AfxReadToEnd(int fd, std::string& bytes, std::size_t limit = std::numeric_limits<std::size_t>::max());
