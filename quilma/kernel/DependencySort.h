#pragma once
// Dependency ordering of the sub-modules of a module or the classes of a
// module: every element after the elements it depends on.

#include "framework/core/Collections.h"

#include <unordered_set>
#include <vector>

// Orders the array in place so that each element comes after those it depends
// on (dependsOn(a, b): a must come after b); among the elements free to be
// placed the one at the lowest position goes first. TRUE when all could be
// placed; FALSE on a cycle, and the array then holds only the elements whose
// dependencies were not all placed, in their order. A pointer that stands
// twice is placed once, so such an array always fails.
template <class T> bool DependencySort(CArray<T*, T*>& elements, bool (*dependsOn)(T*, T*))
{
    const int n = int(elements.GetSize());
    std::vector<int> count(std::size_t(n), 0);
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < n; ++j)
        {
            if (dependsOn(elements[i], elements[j]))
                ++count[std::size_t(i)];
        }
    }
    std::vector<T*> result;
    std::unordered_set<T*> placed;
    while (int(result.size()) < n)
    {
        int found = -1;
        for (int i = 0; i < n && found < 0; ++i)
        {
            if (count[std::size_t(i)] == 0 && placed.count(elements[i]) == 0)
                found = i;
        }
        if (found < 0)
        {
            CArray<T*, T*> left;
            for (int i = 0; i < n; ++i)
            {
                if (count[std::size_t(i)] != 0)
                    left.Add(elements[i]);
            }
            elements.Copy(left);
            return false;
        }
        T* element = elements[found];
        result.push_back(element);
        placed.insert(element);
        for (int k = 0; k < n; ++k)
        {
            if (dependsOn(elements[k], element))
                --count[std::size_t(k)];
        }
    }
    elements.RemoveAll();
    for (T* element : result)
        elements.Add(element);
    return true;
}
