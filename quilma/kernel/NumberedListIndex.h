#pragma once
// The numbers that the default names of one owned list carry ("UseCase3":
// prefix "UseCase", number 3), for the lowest free number without trying
// names one after another. The owner tells it of each append and removal;
// it is built afresh when first asked, when the list's size is not the one
// it knows, and after a name change (NamedListIndexNames).

#include "framework/core/Collections.h"
#include "framework/core/CString.h"
#include "quilma/kernel/NamedListIndex.h"

#include <cstring>
#include <string>
#include <unordered_map>

template <class T> class NumberedListIndex
{
public:
    using List = CArray<T*, T*>;

    void Added(T* element)
    {
        if (!m_built)
            return;
        ++m_size;
        if (element != nullptr)
            File(element);
    }
    // Every occurrence of the element left the list (its name is not asked).
    void Removed(const T* element)
    {
        if (!m_built)
            return;
        auto range = m_filed.equal_range(element);
        if (range.first == range.second)
        {
            m_built = false;
            return;
        }
        for (auto it = range.first; it != range.second; ++it)
        {
            --m_size;
            if (it->second.number != 0)
                Count(it->second, -1);
        }
        m_filed.erase(range.first, range.second);
    }

    // The lowest number from 1 that no element's name carries after the
    // prefix, written as "%d" writes it (no sign, no leading zero).
    int LowestFree(List& list, const char* prefix)
    {
        if (!m_built || m_size != list.GetSize() || m_generation != NamedListIndexNames::Generation())
            Rebuild(list);
        auto numbers = m_numbers.find(prefix);
        if (numbers == m_numbers.end())
            return 1;
        int& hint = m_hint[prefix];
        if (hint < 1)
            hint = 1;
        while (numbers->second.count(hint) != 0)
            ++hint;
        return hint;
    }

    // The prefix and its lowest free number.
    CString Next(List& list, const char* prefix)
    {
        CString name;
        name.Format("%s%d", prefix, LowestFree(list, prefix));
        return name;
    }

private:
    struct Number
    {
        std::string prefix;
        int number = 0;
    };

    static bool Split(const CString& name, Number& out)
    {
        const char* text = name.GetString();
        std::size_t length = std::strlen(text);
        std::size_t digits = length;
        while (digits > 0 && text[digits - 1] >= '0' && text[digits - 1] <= '9')
            --digits;
        if (digits == length || text[digits] == '0' || length - digits > 9)
            return false;
        out.prefix.assign(text, digits);
        out.number = std::atoi(text + digits);
        return true;
    }

    void Count(const Number& number, int step)
    {
        auto& counts = m_numbers[number.prefix];
        int& count = counts[number.number];
        count += step;
        if (count <= 0)
        {
            counts.erase(number.number);
            int& hint = m_hint[number.prefix];
            if (number.number < hint)
                hint = number.number;
        }
    }

    void File(T* element)
    {
        Number number;
        if (!Split(element->GetName(), number))
            number.number = 0;
        if (number.number != 0)
            Count(number, +1);
        m_filed.emplace(element, number);
    }

    void Rebuild(List& list)
    {
        m_numbers.clear();
        m_hint.clear();
        m_filed.clear();
        for (int i = 0; i < list.GetSize(); ++i)
            if (list[i] != nullptr)
                File(list[i]);
        m_size = list.GetSize();
        m_generation = NamedListIndexNames::Generation();
        m_built = true;
    }

    bool m_built = false;
    int m_size = 0;
    unsigned long long m_generation = 0;
    // Prefix -> number -> how many names carry it.
    std::unordered_map<std::string, std::unordered_map<int, int>> m_numbers;
    // Prefix -> a number at or below the lowest free one.
    std::unordered_map<std::string, int> m_hint;
    // Each element with the number its name carried when filed.
    std::unordered_multimap<const T*, Number> m_filed;
};
