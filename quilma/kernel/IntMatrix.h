#pragma once
// An integer matrix: one framework array of 32-bit values per row. Used by the
// automatic diagram layout and the state-chart check.

#include "framework/core/Collections.h"

class IntMatrix
{
public:
    IntMatrix(int rows, int cols);
    explicit IntMatrix(int n);
    IntMatrix(const IntMatrix& other);
    IntMatrix& operator=(const IntMatrix& other);
    ~IntMatrix();

    // Row i, read and written through the pointer; null outside the rows.
    CDWordArray* GetRow(int i);
    const CDWordArray* GetRow(int i) const;
    int GetRows() const { return m_rows; }
    int GetCols() const { return m_cols; }

    // Drops every row and builds rows-by-cols zeros.
    void Resize(int rows, int cols);
    void Resize(int n) { Resize(n, n); }

private:
    void Build(int rows, int cols);
    void Clear();

    int m_rows = 0;
    int m_cols = 0;
    CArray<CDWordArray*, CDWordArray*> m_data;
};
