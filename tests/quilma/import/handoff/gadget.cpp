/*
 * Defines the Gadget methods the header only declares, with the same trailing, computed and
 * typedef return types.
 */
#include "gadget.h"

auto Gadget::Height() const -> double
{
    return 2.5;
}

decltype(sizeof(int)) Gadget::Bytes() const
{
    return sizeof(*this);
}

std::size_t Gadget::Size() const
{
    return 4;
}

size_t Gadget::Count(size_t from, std::nullptr_t) const
{
    return from;
}

std::ptrdiff_t Gadget::Distance(const Gadget& other) const
{
    return m_width - other.m_width;
}
