#pragma once
// The project numbers of open libraries: 1 to 255, the lowest free first.

#include "framework/core/WinTypes.h"

#include <set>

class ProjectIdPool
{
public:
    // The lowest number from 1 to 255 not in use, now in use; 0 when all are.
    WORD Allocate();
    void Release(WORD number) { m_inUse.erase(number); }
    bool IsInUse(WORD number) const { return m_inUse.count(number) != 0; }

private:
    std::set<WORD> m_inUse;
};
