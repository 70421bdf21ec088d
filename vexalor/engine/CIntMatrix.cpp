// The integer table.
#include "vexalor/engine/CIntMatrix.h"

#include <algorithm>
#include <stdexcept>

// Keeps its integers in separate rows: both Row forms share one range check, and Resize rebuilds
// the rows as zeros.
std::vector<int32_t>& CIntMatrix::Row(int32_t index)
{
    if (index < 0 || index >= m_rows)
        throw std::out_of_range("CIntMatrix row");
    return m_data[size_t(index)];
}

const std::vector<int32_t>& CIntMatrix::Row(int32_t index) const
{
    return const_cast<CIntMatrix*>(this)->Row(index);
}

void CIntMatrix::Resize(int32_t rows, int32_t columns)
{
    m_rows = std::max(rows, 0);
    m_columns = std::max(columns, 0);
    m_data.assign(size_t(m_rows), std::vector<int32_t>(size_t(m_columns), 0));
}

void CIntMatrix::Grow(int32_t rows, int32_t columns)
{
    CIntMatrix old = *this;
    // Neither count shrinks, so each old row has a place: 2 by 5 grown to 3 by 2 becomes 3 by 5.
    Resize(std::max(rows, m_rows), std::max(columns, m_columns));
    for (int32_t r = 0; r < old.m_rows; ++r)
        std::copy(old.m_data[size_t(r)].begin(), old.m_data[size_t(r)].end(), m_data[size_t(r)].begin());
}
