// The splitter cursors, drawn on a 32 by 32 grid: 'X' black, 'o' white, '.' transparent.
#include "framework/ui/Cursors.h"
#include "vexalor/resources/VexalorResources.h"
#include "vexalor/resources/resource.h"

#include <array>
#include <string>

namespace {

constexpr int kSize = 32;

// Two black lines across the middle with a white edge, and black arrows along
// the other direction, as rows (x grows to the right) for the left-right cursor.
std::array<std::string, kSize> LeftRightGrid()
{
    std::array<std::string, kSize> g;
    g.fill(std::string(kSize, '.'));
    for (int y = 8; y <= 23; ++y) {
        g[y][13] = g[y][16] = 'o';
        g[y][14] = g[y][17] = 'X';
        g[y][15] = g[y][18] = 'o';
    }
    for (int x = 6; x <= 25; ++x)
        if (g[15][x] == '.') g[15][x] = g[16][x] = 'X';
    for (int k = 1; k <= 3; ++k) {
        g[15 - k][6 + k] = g[16 + k][6 + k] = 'X';
        g[15 - k][25 - k] = g[16 + k][25 - k] = 'X';
    }
    return g;
}

void Register(UINT id, const std::array<std::string, kSize>& grid)
{
    BYTE andPlane[kSize * kSize / 8];
    BYTE xorPlane[kSize * kSize / 8];
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int byte = y * (kSize / 8) + x / 8;
            const BYTE bit = BYTE(0x80 >> (x % 8));
            if (x % 8 == 0) andPlane[byte] = xorPlane[byte] = 0;
            const char c = grid[std::size_t(y)][std::size_t(x)];
            if (c == '.') andPlane[byte] |= bit;
            if (c == 'o') xorPlane[byte] |= bit;
        }
    AfxRegisterCursorResource(id, kSize / 2, kSize / 2, kSize, kSize, andPlane, xorPlane);
}

} // namespace

void VxlAddCursors()
{
    const std::array<std::string, kSize> leftRight = LeftRightGrid();
    std::array<std::string, kSize> upDown;
    for (int y = 0; y < kSize; ++y) {
        upDown[std::size_t(y)] = std::string(kSize, '.');
        for (int x = 0; x < kSize; ++x) upDown[std::size_t(y)][std::size_t(x)] = leftRight[std::size_t(x)][std::size_t(y)];
    }
    Register(IDC_SPLIT_WE, leftRight);
    Register(IDC_SPLIT_NS, upDown);
}
