#pragma once
// Default names: a fixed prefix and the lowest number from 1 that no name in
// use carries. The names in use are gathered once and their numbers indexed,
// instead of trying names one after another.

#include "framework/core/CString.h"

#include <climits>
#include <cstring>
#include <unordered_set>

class NumberedNames
{
public:
    explicit NumberedNames(const char* prefix) : m_prefix(prefix), m_length(std::strlen(prefix)) {}

    // Notes a name in use: the number it carries after the prefix, written
    // as "%d" writes it (no sign, no leading zero).
    void Use(const CString& name)
    {
        const char* text = name.GetString();
        if (std::strncmp(text, m_prefix, m_length) != 0)
            return;
        const char* digits = text + m_length;
        if (*digits < '1' || *digits > '9')
            return;
        long long number = 0;
        for (const char* p = digits; *p != '\0'; ++p)
        {
            if (*p < '0' || *p > '9' || number > INT_MAX / 10)
                return;
            number = number * 10 + (*p - '0');
        }
        if (number <= INT_MAX)
            m_used.insert(int(number));
    }

    // The prefix and the lowest number not in use.
    CString Next() const
    {
        int n = 1;
        while (m_used.count(n) != 0)
            ++n;
        CString name;
        name.Format("%s%d", m_prefix, n);
        return name;
    }

private:
    const char* m_prefix;
    std::size_t m_length;
    std::unordered_set<int> m_used;
};
