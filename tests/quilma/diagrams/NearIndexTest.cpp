// The grid that finds the rectangles near a rectangle answers the same, in
// the same order, whether or not it marks the cells over given bounds:
// rectangles inside them, across their edges and far outside, long thin
// look-ups across the whole diagram, and bounds too large to be marked.

#include "quilma/diagrams/DiagramPlacementParts.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
using placing::NearIndex;

std::vector<int> Near(const NearIndex& index, const CRect& r, std::vector<int>& seen, int& stamp)
{
    std::vector<int> found;
    index.Near(r, seen, ++stamp, [&](int k) { found.push_back(k); });
    return found;
}

TEST(NearIndex, MarkedCellsAnswerAsTheUnmarkedGridInTheSameOrder)
{
    std::mt19937 random(7);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<CRect> rects;
    for (int i = 0; i < 400; ++i)
    {
        const int x = between(-3000, 40000), y = between(-90000, 2000);
        rects.emplace_back(x, y, x + between(0, 900), y + between(0, 600));
    }
    // Far outside any bounds given below, on every side.
    rects.emplace_back(-2000000, -10, -1999000, 10);
    rects.emplace_back(5000000, 70000, 5000100, 70100);
    rects.emplace_back(100, -3000000, 300, -2999000);

    const struct
    {
        const char* what;
        CRect bounds;
    } cases[] = {
        {"bounds over every rectangle but the far ones", CRect(-3000, -90000, 41000, 2700)},
        {"bounds over a part, rectangles across their edges", CRect(5000, -40000, 20000, -1000)},
        {"bounds over nothing", CRect(900000, 900000, 901000, 901000)},
        {"bounds too large to mark", CRect(-2000000000, -2000000000, 2000000000, 2000000000)},
        {"empty bounds", CRect()},
    };
    std::vector<CRect> queries = {
        CRect(-5000, -100000, 45000, 5000),   // the whole diagram
        CRect(-2100000, -5, 6000000, 5),      // a line across everything, far past the bounds
        CRect(150, -3100000, 160, 100000),    // a tall thin one
        CRect(19990, -40010, 20010, -39990),  // at a corner of the second bounds
        CRect(7000000, 7000000, 7000100, 7000100),
    };
    for (int i = 0; i < 200; ++i)
    {
        const int x = between(-10000, 50000), y = between(-100000, 10000);
        queries.emplace_back(x, y, x + between(0, 20000), y + between(0, 3000));
    }

    NearIndex plain;
    for (std::size_t k = 0; k < rects.size(); ++k)
        plain.Add(int(k), rects[k]);
    for (const auto& c : cases)
    {
        NearIndex marked(c.bounds);
        for (std::size_t k = 0; k < rects.size(); ++k)
            marked.Add(int(k), rects[k]);
        std::vector<int> seenPlain(rects.size(), -1), seenMarked(rects.size(), -1);
        int stampPlain = 0, stampMarked = 0;
        for (const CRect& q : queries)
            ASSERT_EQ(Near(marked, q, seenMarked, stampMarked), Near(plain, q, seenPlain, stampPlain))
                << c.what << ": " << q.left << "," << q.top << " " << q.right << "," << q.bottom;
    }
}

} // namespace
