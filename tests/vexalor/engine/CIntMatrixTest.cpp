// The export dialog's class-per-module table.
#include "vexalor/engine/CIntMatrix.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(CIntMatrix, GrowingKeepsValuesAndResizingClearsThem)
{
    CIntMatrix m(1, 1);
    m.Row(0)[0] = 42;
    // The second class of a module in a one-column table: every row grows by three columns.
    m.Grow(2, 4);
    EXPECT_EQ(m.GetRowCount(), 2);
    EXPECT_EQ(m.GetColumnCount(), 4);
    EXPECT_EQ(m.Row(0), (std::vector<int32_t>{42, 0, 0, 0}));
    EXPECT_EQ(m.Row(1), (std::vector<int32_t>{0, 0, 0, 0}));

    CIntMatrix copy = m;
    m.Resize(3);
    EXPECT_EQ(m.Row(2), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(m.Row(0)[0], 0);
    EXPECT_EQ(copy.Row(0)[0], 42);
    EXPECT_THROW(m.Row(3), std::out_of_range);
    EXPECT_THROW(m.Row(-1), std::out_of_range);
    m.Resize(-2, 5);
    EXPECT_EQ(m.GetRowCount(), 0);
}
