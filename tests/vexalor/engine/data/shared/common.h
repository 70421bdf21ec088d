// Included by every module of the fixture.
#pragma once

namespace lib
{
class Common
{
public:
    int Size() const;
};

namespace detail
{
struct Node
{
    int value;
};
} // namespace detail
} // namespace lib

class Global
{
};
