/*
 * Limits an int to two bounds, low tested first: Clamp(12, 0, 10) gives 10.
 */
#include "util.h"

namespace geo {
namespace detail {

int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

bool CRange::Contains(int v, const CRange &r)
{
    return &r != nullptr && v > 0;
}

}
}
