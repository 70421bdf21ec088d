/*
 * Declares a pair template, a partial and a full specialization, each with its own members.
 */
#pragma once

namespace outer {
namespace detail {

template <typename K, typename V>
struct Pair
{
    K first;
    V second;
    void Swap(Pair& other);
};

template <typename V>
struct Pair<int, V>
{
    void OnlyInt();
};

template <>
struct Pair<char, char>
{
    int Size() const;
};

} // namespace detail
} // namespace outer
