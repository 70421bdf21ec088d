// The grid that finds the rectangles near a rectangle answers the same, in
// the same order, whether or not it marks the cells over given bounds:
// rectangles inside them, across their edges and far outside, long thin
// look-ups across the whole diagram, and bounds so large that each mark
// stands for a square of cells.

#include "quilma/diagrams/NearIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    std::vector<CRect> near;
    CRect all(0, 0, 0, 0);
    for (int i = 0; i < 400; ++i)
    {
        const int x = between(-3000, 40000), y = between(-90000, 2000);
        near.emplace_back(x, y, x + between(0, 900), y + between(0, 600));
        all = i == 0 ? near.back()
                     : CRect(std::min(all.left, near.back().left), std::min(all.top, near.back().top),
                             std::max(all.right, near.back().right), std::max(all.bottom, near.back().bottom));
    }
    // And some far outside any bounds given below, on every side.
    std::vector<CRect> far = near;
    far.emplace_back(-2000000, -10, -1999000, 10);
    far.emplace_back(5000000, 70000, 5000100, 70100);
    far.emplace_back(100, -3000000, 300, -2999000);

    const struct
    {
        const char* what;
        const std::vector<CRect>& rects;
        CRect bounds;
    } cases[] = {
        {"bounds over every rectangle", near, all},
        {"bounds over every rectangle but the far ones", far, all},
        {"bounds over a part, rectangles across their edges", near, CRect(5000, -40000, 20000, -1000)},
        {"bounds over nothing", far, CRect(900000, 900000, 901000, 901000)},
        {"bounds so large that a mark stands for a square of cells", far,
         CRect(-2000000000, -2000000000, 2000000000, 2000000000)},
        {"empty bounds", near, CRect()},
    };
    std::vector<CRect> queries = {
        CRect(-5000, -100000, 45000, 5000),   // the whole diagram
        CRect(-2100000, -5, 6000000, 5),      // a line across everything, far past the bounds
        CRect(150, -3100000, 160, 100000),    // a tall thin one
        CRect(19990, -40010, 20010, -39990),  // at a corner of the third bounds
        CRect(7000000, 7000000, 7000100, 7000100),
    };
    for (int i = 0; i < 300; ++i)
    {
        const int x = between(-10000, 50000), y = between(-100000, 10000);
        // Boxes, rows a few cells high and columns a few cells wide, as routes ask.
        if (i % 3 == 0)
            queries.emplace_back(x, y, x + between(0, 20000), y + between(0, 3000));
        else if (i % 3 == 1)
            queries.emplace_back(x, y, x + between(0, 60000), y + between(0, 4 * placing::kCell));
        else
            queries.emplace_back(x, y, x + between(0, 4 * placing::kCell), y + between(0, 100000));
    }

    for (const auto& c : cases)
    {
        NearIndex plain, marked(c.bounds);
        for (std::size_t k = 0; k < c.rects.size(); ++k)
        {
            plain.Add(int(k), c.rects[k]);
            marked.Add(int(k), c.rects[k]);
        }
        std::vector<int> seenPlain(c.rects.size(), -1), seenMarked(c.rects.size(), -1);
        int stampPlain = 0, stampMarked = 0;
        for (const CRect& q : queries)
            ASSERT_EQ(Near(marked, q, seenMarked, stampMarked), Near(plain, q, seenPlain, stampPlain))
                << c.what << ": " << q.left << "," << q.top << " " << q.right << "," << q.bottom;
    }
}

} // namespace
