// The operations of the predefined classes Integer, Real and String, named
// in upper case and taking the receiver first (self.balance.abs() is
// ABS( this->balance)). Out-of-range arguments throw an Exception. Case
// changes touch the ASCII letters only.
#ifndef OCLSUPPORT_FUNCTIONS_H
#define OCLSUPPORT_FUNCTIONS_H

#include "oclsupport/Basic.h"

#include <string>

namespace ocl
{
inline Integer ABS(Integer i)
{
    return i < 0 ? -i : i;
}
inline Real ABS(Real r)
{
    return r < 0 ? -r : r;
}

// Integer division and remainder; a zero divisor is an error, not a crash.
inline Integer DIV(Integer i, Integer j)
{
    if (j == 0)
        throw Exception("div: division by zero");
    return i / j;
}
inline Integer MOD(Integer i, Integer j)
{
    if (j == 0)
        throw Exception("mod: division by zero");
    return i % j;
}

// An Integer compared with a Real gives a Real.
template <class A, class B> auto MAX(A a, B b) -> decltype(a + b)
{
    return a > b ? a : b;
}
template <class A, class B> auto MIN(A a, B b) -> decltype(a + b)
{
    return a < b ? a : b;
}

inline Integer FLOOR(Real r)
{
    const Integer whole = Integer(r);
    return Real(whole) > r ? whole - 1 : whole;
}
// Halves round up, as in OCL.
inline Integer ROUND(Real r)
{
    return FLOOR(r + 0.5);
}

inline Integer SIZE(const std::string& s)
{
    return Integer(s.size());
}
inline String CONCAT(const std::string& s, const std::string& t)
{
    return String(s + t);
}
inline String TOUPPER(const std::string& s)
{
    String result(s);
    for (char& c : result)
    {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return result;
}
inline String TOLOWER(const std::string& s)
{
    String result(s);
    for (char& c : result)
    {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return result;
}
// The characters lower to upper, counted from 1 and both included.
inline String SUBSTRING(const std::string& s, Integer lower, Integer upper)
{
    if (lower < 1 || upper > Integer(s.size()) || lower > upper + 1)
        throw Exception("substring: " + std::to_string(lower) + ".." + std::to_string(upper) + " is outside 1.." +
                        std::to_string(s.size()));
    return String(s.substr(std::size_t(lower - 1), std::size_t(upper - lower + 1)));
}
} // namespace ocl

#endif
