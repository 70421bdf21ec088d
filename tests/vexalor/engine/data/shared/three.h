// A module that includes another module whole (as a mocking library includes its test library).
#include "one.h"

namespace lib
{
class Four : public One
{
};

namespace detail
{
class FourHelper
{
};
} // namespace detail
} // namespace lib
