#pragma once
// Coordinates read from diagram files are held to a range far beyond any
// diagram (about 167,000 inches either way), so that the geometry computed
// from them (offsets, widened rectangles, midpoints) cannot overflow.

#include "framework/core/WinTypes.h"

constexpr LONG kMaxCoordinate = 1L << 24;

inline LONG ClampCoordinate(LONG value)
{
    if (value > kMaxCoordinate)
        return kMaxCoordinate;
    if (value < -kMaxCoordinate)
        return -kMaxCoordinate;
    return value;
}
