#pragma once
// Arrays kept for reuse. A table made again and again at about the same size
// (one per file read or written) takes the memory of the one before instead
// of memory fresh from the system, which costs a page fault per page on its
// first touch; on a large model that weighs more than filling the table.
// Per thread and element type, the two largest arrays given back are kept: a
// table that doubles moves between two arrays in turn.

#include <cstddef>
#include <vector>

template <class T> class SpareArrays
{
public:
    // The largest kept array with room for count elements, emptied; an empty
    // array when none has room.
    static std::vector<T> Take(std::size_t count)
    {
        std::vector<T>* best = nullptr;
        for (std::vector<T>& array : Kept())
            if (array.capacity() >= count && (best == nullptr || array.capacity() > best->capacity()))
                best = &array;
        std::vector<T> taken;
        if (best != nullptr)
            taken.swap(*best);
        taken.clear();
        return taken;
    }

    // Keeps the array's memory when it is larger than a kept one; the array
    // is left empty.
    static void GiveBack(std::vector<T>& array)
    {
        array.clear();
        std::vector<T>(&kept)[2] = Kept();
        std::vector<T>& smaller = kept[0].capacity() <= kept[1].capacity() ? kept[0] : kept[1];
        if (array.capacity() > smaller.capacity())
            smaller.swap(array);
        array = std::vector<T>();
    }

private:
    static std::vector<T> (&Kept())[2]
    {
        thread_local std::vector<T> kept[2];
        return kept;
    }
};
