/*
 * Claims the lowest free number: with 1 and 3 taken, 2.
 */
#include "quilma/kernel/ProjectIdPool.h"

WORD ProjectIdPool::Allocate()
{
    for (WORD number = 1; number <= 255; ++number)
    {
        if (m_inUse.insert(number).second)
            return number;
    }
    return 0;
}
