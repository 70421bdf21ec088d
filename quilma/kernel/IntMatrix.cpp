/*
 * Keeps each row as its own heap array, owned by the matrix through a pointer in m_data. The
 * constructors, assignment and Resize all go through Build, which overwrites row pointers without
 * freeing them, so Clear has to run first on a matrix that already has rows.
 */
#include "quilma/kernel/IntMatrix.h"

#include "framework/core/Assert.h"

IntMatrix::IntMatrix(int rows, int cols)
{
    Build(rows, cols);
}

IntMatrix::IntMatrix(int n)
{
    Build(n, n);
}

IntMatrix::IntMatrix(const IntMatrix& other)
{
    Build(other.m_rows, other.m_cols);
    for (int r = 0; r < m_rows; ++r)
        m_data[r]->Copy(*other.m_data[r]);
}

IntMatrix& IntMatrix::operator=(const IntMatrix& other)
{
    // If both sides were one object, Clear would free the rows about to be copied.
    if (this == &other)
        return *this;
    Clear();
    Build(other.m_rows, other.m_cols);
    for (int r = 0; r < m_rows; ++r)
        m_data[r]->Copy(*other.m_data[r]);
    return *this;
}

IntMatrix::~IntMatrix()
{
    Clear();
}

CDWordArray* IntMatrix::GetRow(int i)
{
    ASSERT(i >= 0 && i < m_rows);
    if (i < 0 || i >= m_rows)
        return nullptr;
    return m_data[i];
}

const CDWordArray* IntMatrix::GetRow(int i) const
{
    ASSERT(i >= 0 && i < m_rows);
    if (i < 0 || i >= m_rows)
        return nullptr;
    return m_data[i];
}

void IntMatrix::Resize(int rows, int cols)
{
    Clear();
    Build(rows, cols);
}

void IntMatrix::Build(int rows, int cols)
{
    // A negative dimension makes an empty matrix.
    m_rows = rows > 0 ? rows : 0;
    // Each dimension is clamped by itself: (3, -1) gives three empty rows, while (-1, 3) gives no
    // rows but GetCols still answers 3.
    m_cols = cols > 0 ? cols : 0;
    m_data.SetSize(m_rows);
    for (int r = 0; r < m_rows; ++r)
    {
        auto* row = new CDWordArray;
        row->SetSize(m_cols);
        for (int c = 0; c < m_cols; ++c)
            (*row)[c] = 0;
        m_data[r] = row;
    }
}

void IntMatrix::Clear()
{
    for (int r = 0; r < int(m_data.GetSize()); ++r)
        delete m_data[r];
    m_data.RemoveAll();
    m_rows = 0;
    m_cols = 0;
}
