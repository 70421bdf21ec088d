// A module of its own that shares common.h.
#pragma once
#include "common.h"

namespace lib
{
class One : public Common
{
public:
    void Run();
};

namespace detail
{
class OneHelper
{
};
} // namespace detail
} // namespace lib
