#include "util.h"

namespace geo {
namespace detail {

int Clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

}
}
