#pragma once
// The framework array with an in-place sort; the project's identifier list is one.

#include "framework/core/Collections.h"

#include <algorithm>

template <class TYPE, class ARG_TYPE = const TYPE&> class CArrayEx : public CArray<TYPE, ARG_TYPE>
{
public:
    CArrayEx() = default;
    ~CArrayEx() override = default;

    // Room for count elements in all, so adding up to that many does not regrow.
    void Reserve(int count)
    {
        const std::size_t capacity = this->m_data.capacity();
        if (count > 0 && std::size_t(count) > capacity)
            this->m_data.reserve(std::max(std::size_t(count), capacity * 2));
    }

    // Ascending order of the whole array.
    void Sort() { Sort(0, int(this->GetSize()) - 1); }

    // Sorts the elements first..last (inclusive); nothing when first >= last.
    // Equal elements keep their order. (A stable merge sort: identifier lists
    // arrive nearly sorted, where a first-element-pivot quicksort is quadratic.)
    void Sort(int first, int last)
    {
        if (first < 0)
            first = 0;
        if (last >= int(this->GetSize()))
            last = int(this->GetSize()) - 1;
        if (first >= last)
            return;
        TYPE* data = this->GetData();
        std::stable_sort(data + first, data + last + 1);
    }
};
