// A table of 32-bit integers, one growable row per entry: the export dialog's
// classes per target module.
#pragma once

#include <cstdint>
#include <vector>

class CIntMatrix {
public:
    CIntMatrix() = default;
    CIntMatrix(int32_t rows, int32_t columns) { Resize(rows, columns); }
    explicit CIntMatrix(int32_t n) { Resize(n, n); }

    // The row's values; `index` must lie in 0 to GetRowCount() - 1.
    std::vector<int32_t>& Row(int32_t index);
    const std::vector<int32_t>& Row(int32_t index) const;
    int32_t GetRowCount() const { return m_rows; }
    int32_t GetColumnCount() const { return m_columns; }

    // Discards every value and makes zeroed rows; negative counts count as 0.
    void Resize(int32_t rows, int32_t columns);
    void Resize(int32_t n) { Resize(n, n); }
    // Grows to at least `rows` by `columns`, keeping the values (copy, resize, copy back).
    void Grow(int32_t rows, int32_t columns);

private:
    int32_t m_rows = 0;
    int32_t m_columns = 0;
    std::vector<std::vector<int32_t>> m_data;
};
