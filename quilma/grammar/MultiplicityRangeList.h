#pragma once
// The sorted list of integer ranges that a multiplicity text stands for.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <climits>

// The unbounded bound, written "n".
constexpr int MULTIPLICITY_UNBOUNDED = INT_MAX;

class MultiplicityRangeList
{
public:
    struct Range
    {
        int low;
        int high;
        Range* next;
    };

    MultiplicityRangeList() = default;
    ~MultiplicityRangeList();
    MultiplicityRangeList(const MultiplicityRangeList&) = delete;
    MultiplicityRangeList& operator=(const MultiplicityRangeList&) = delete;

    // 0 and no change for a negative bound or a high below the low; otherwise
    // inserted before the first range whose low is not below the new low.
    int AddRange(int low, int high);
    // Adds every range of the other list in order; 1 when all were accepted.
    int AddRanges(const MultiplicityRangeList* pOther);

    BOOL IsDisjoint() const;
    int GetUpperBound() const;
    BOOL IsSingle() const;
    CString Format() const;

    const Range* GetFirst() const { return m_pFirst; }
    int GetCount() const;

private:
    Range* m_pFirst = nullptr;
};
