// A module that shares common.h with one.h and adds a namespace of its own.
#include "common.h"

namespace lib
{
class Two
{
};
} // namespace lib

namespace other
{
class Three
{
};
} // namespace other
