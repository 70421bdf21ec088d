/*
 * Collects a descriptor's remaining bytes in blocks of up to 64 KB until read answers 0.
 */
#include "framework/core/ReadToEnd.h"

#include <cerrno>
#include <unistd.h>

bool AfxReadToEnd(int fd, std::string& bytes, std::size_t limit)
{
    char buffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, std::size_t(n));
        // Exactly limit bytes still pass; one more fails.
        if (bytes.size() > limit)
        {
            errno = EFBIG;
            return false;
        }
    }
}
