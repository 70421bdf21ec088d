#pragma once
// The automatic placement worked out on the nodes' sizes and the lines'
// ends alone. Nodes joined by lines form groups, numbered breadth-first from
// a start node (the last one that only generalises, else the last one left);
// in its group each node gets a block of column and row bands: one column per
// line to a node numbered after it, one row per line from a node numbered
// before it (at least two of each). Blocks stack downward in number order (the
// staircase), each opening beside the earlier blocks that hold half of its
// lines; every such line runs down from its earlier block and turns once
// into the new block's rows. Groups lie side by side in rows.
//
// The blocks' left-to-right order is kept in a balanced sequence and each
// block's free columns in two union-find arrays, so the work grows as
// n log n with the nodes and lines, not with the grid's cells.

#include "framework/core/WinTypes.h"

#include <vector>

// A line between two nodes (indexes into the sizes; -1: not a node).
struct AutoPlacementLine
{
    int source = -1;
    int target = -1;
    bool generalisation = false;
};

// A node's block: its column and row bands, and the units per band that
// make the node's size fit them.
struct AutoPlacementBlock
{
    int columns = 2;
    int rows = 2;
    float horizontalScale = 1;
    float verticalScale = 1;
};

// One line's route, in bands of the two blocks: down from below the `from`
// block at its column startColumn, turning at row cornerRow of the `to`
// block, into it at its column endColumn.
struct AutoPlacementRoute
{
    int from = 0;
    int to = 0;
    int startColumn = 0;
    int cornerRow = 0;
    int endColumn = 0;
};

struct AutoPlacement
{
    std::vector<CPoint> centres;             // per node
    std::vector<AutoPlacementBlock> blocks;  // per node
    std::vector<int> order;                  // the nodes group by group, in number order
    std::vector<AutoPlacementRoute> routes;  // group by group, by `from` number, then column
};

// May throw std::bad_alloc; nothing is changed then.
AutoPlacement PlaceAutomatically(const std::vector<CSize>& sizes, const std::vector<AutoPlacementLine>& lines);
