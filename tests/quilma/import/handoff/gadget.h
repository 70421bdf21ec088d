// A library header as such headers are written: export and inline markers,
// deduced and computed types, standard typedefs, a member a macro declares
// and array members.
#pragma once

#include <cstddef>

#define GADGET_DECL_EXPORT __attribute__((visibility("default")))
#define GADGET_EXPORT GADGET_DECL_EXPORT
#define GADGET_ALWAYS_INLINE inline __attribute__((always_inline))
#define GADGET_COUNTER(name) int name;

class Part
{
public:
    int m_id;
};

template <typename T>
class Holder
{
public:
    T m_value;
};

class GADGET_EXPORT Gadget
{
public:
    auto Width() const { return m_width; }
    template <int N>
    auto Shifted() const { return m_width << N; }
    template <int N>
    decltype(auto) Scaled(int factor) const { return m_width * N * factor; }
    auto Height() const -> double;
    decltype(sizeof(int)) Bytes() const;
    GADGET_ALWAYS_INLINE bool IsEmpty() const { return m_width == 0; }
    std::size_t Size() const;
    size_t Count(size_t from, std::nullptr_t) const;
    std::ptrdiff_t Distance(const Gadget& other) const;
    static constexpr auto Limit = 10;

    GADGET_COUNTER(m_count)
    int m_width;
    decltype(m_width) m_depth;
    char m_name[16];
    Part m_parts[4];
    Holder<long> m_holders[2];
};
