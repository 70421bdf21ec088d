#pragma once
// Dependency ordering of the sub-modules of a module or the classes of a
// module: every element after the elements it depends on.

#include "framework/core/Collections.h"

#include <algorithm>
#include <functional>
#include <queue>
#include <unordered_map>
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

// The same ordering with each element's dependencies given as a list (the
// elements it depends on, in any order, repeats allowed): the lowest free
// position is taken from a heap, so the work grows with the dependencies
// instead of with the square of the elements. dependencies(a, out) appends
// what a depends on; elements outside the array are ignored.
template <class T, class Dependencies> bool DependencySortBy(CArray<T*, T*>& elements, Dependencies dependencies)
{
    const int n = int(elements.GetSize());
    std::unordered_map<T*, std::vector<int>> positions;
    for (int i = 0; i < n; ++i)
        positions[elements[i]].push_back(i);
    std::vector<int> count(std::size_t(n), 0);
    // For each element: the positions that depend on it (each once).
    std::unordered_map<T*, std::vector<int>> dependents;
    std::vector<T*> found;
    for (int i = 0; i < n; ++i)
    {
        found.clear();
        dependencies(elements[i], found);
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        for (T* b : found)
        {
            auto it = positions.find(b);
            if (it == positions.end())
                continue;
            count[std::size_t(i)] += int(it->second.size());
            dependents[b].push_back(i);
        }
    }
    std::priority_queue<int, std::vector<int>, std::greater<int>> free;
    for (int i = 0; i < n; ++i)
    {
        if (count[std::size_t(i)] == 0)
            free.push(i);
    }
    std::vector<T*> result;
    std::unordered_set<T*> placed;
    while (!free.empty())
    {
        const int i = free.top();
        free.pop();
        T* element = elements[i];
        if (!placed.insert(element).second)
            continue;
        result.push_back(element);
        auto it = dependents.find(element);
        if (it == dependents.end())
            continue;
        for (int k : it->second)
        {
            if (--count[std::size_t(k)] == 0)
                free.push(k);
        }
    }
    if (int(result.size()) == n)
    {
        elements.RemoveAll();
        for (T* element : result)
            elements.Add(element);
        return true;
    }
    CArray<T*, T*> left;
    for (int i = 0; i < n; ++i)
    {
        if (count[std::size_t(i)] != 0)
            left.Add(elements[i]);
    }
    elements.Copy(left);
    return false;
}
