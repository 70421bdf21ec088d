/*
 * Declares the integer helpers of geo::detail that util.cpp defines.
 */
#pragma once
namespace geo {
namespace detail {
int Clamp(int value, int low, int high);

class CRange {
public:
    static bool Contains(int value, const CRange &range);
};
}
}
