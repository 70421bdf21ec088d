#pragma once
// The arranging's pushes ("Arrange Diagram"), worked out on the nodes'
// rectangles alone: the nodes sorted by (top, left), every pair (earlier,
// later) that comes closer than 10 units pushes every node lower on screen
// than the later one (and its namesakes in height after the first) down,
// until it lies 10 units below the earlier one. Each pair looks only at the
// nodes whose columns meet, and each push moves the lower part of the
// diagram at once, so the work grows as n log n with the nodes, not n^3.

#include "framework/core/WinTypes.h"

#include <vector>

// The vertical move (0 or negative: down on screen) of each rectangle, in
// the order given; y grows upward, `top` is the lower edge.
std::vector<int> ArrangingMoves(const std::vector<CRect>& rects);
