// How often long work lets the windows repaint: at least 100 ms of work
// between two runs of the waiting events, and four times what the last run
// took, so a window slow to paint leaves the work most of its time.

#include "framework/ui/LongWork.h"

#include <gtest/gtest.h>

TEST(LongWork, TheWindowsRepaintAfterTheWorkHadFourTimesTheirLastPaint)
{
    struct Row
    {
        long long sinceLast;
        long long lastTook;
        bool due;
    };
    const Row rows[] = {
        {0, 0, false},    {99, 0, false},    {100, 0, true},    {100, 25, true},
        {100, 26, false}, {399, 100, false}, {400, 100, true},  {3999, 1000, false},
        {4000, 1000, true}, {100000, 1000, true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AfxWindowsRepaintDue(row.sinceLast, row.lastTook), row.due)
            << row.sinceLast << " ms after a run of " << row.lastTook << " ms";
}
