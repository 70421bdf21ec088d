/*
 * Draws the program's own cursors from character pictures and hands them out by number. A cursor
 * is a pointer picture with a symbol picture beneath it, paired in a table with its hot spot. On
 * the first request for a number the pair is merged into the two bit planes Windows expects; the
 * handle is then kept in a map and returned for later requests.
 */
#include "quilma/resources/ui/QuilmaCursors.h"

#include "framework/ui/CursorBitmaps.h"

#include <array>
#include <map>

namespace
{
using Picture = std::array<const char*, 16>;

// '.' transparent, 'X' black, 'o' white.
constexpr Picture kCross = {
    "....X...........", "....X...........", "....X...........", "....X...........",
    "XXXXXXXXX.......", "....X...........", "....X...........", "....X...........",
    "....X...........", "................", "................", "................",
    "................", "................", "................", "................",
};
constexpr Picture kArrow = {
    "X...............", "XX..............", "XoX.............", "XooX............",
    "XoooX...........", "XooooX..........", "XoooooX.........", "XooXXXX.........",
    "XoX.............", "XX..............", "X...............", "................",
    "................", "................", "................", "................",
};
constexpr Picture kModule = {
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "......XXXX......", "......XooX......", "......XXXXXXXXXX", "......XooooooooX",
    "......XooooooooX", "......XooooooooX", "......XooooooooX", "......XXXXXXXXXX",
};
constexpr Picture kComposed = {
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "......X.X.......", "................", "......X.X.X.X.X.", "...............X",
    "......X.........", "...............X", "......X.........", ".......X.X.X.X.X",
};
constexpr Picture kUse = {
    "................", "................", "................", "................",
    "................", "................", "...........XXXXX", "............XXXX",
    "...........X.XXX", "..........X...XX", "...............X", "........X.......",
    ".......X........", "................", ".....X..........", "....X...........",
};
// The refusal: a ring crossed out.
constexpr Picture kNo = {
    ".....XXXXX......", "...XXoooooXX....", "..XoooXXXoooX...", ".XooXX...XXooX..",
    ".XoXX.....XooX..", "XooX.....XoXooX.", "XoX.....XoX.XoX.", "XoX....XoX..XoX.",
    "XoX...XoX...XoX.", "XoX..XoX...XXoX.", "XooXXoX....XooX.", ".XooXX....XXoX..",
    ".XooXX...XXooX..", "..XoooXXXoooX...", "...XXoooooXX....", ".....XXXXX......",
};
// Stands in where a cursor has no symbol, so that Make can read both pictures without testing for
// null.
constexpr Picture kNothing = {
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "................", "................", "................", "................",
};
// A class box with its name and member compartments.
constexpr Picture kClass = {
    "................", "................", "................", "................",
    "................", "................", "................", "......XXXXXXXXXX",
    "......XooooooooX", "......XXXXXXXXXX", "......XooooooooX", "......XooooooooX",
    "......XXXXXXXXXX", "......XooooooooX", "......XooooooooX", "......XXXXXXXXXX",
};

struct Drawn
{
    UINT id;
    const Picture* pointer;
    const Picture* symbol;
    int hotX;
    int hotY;
};
// The hot spot follows the pointer picture: 4, 4 is where the strokes of the cross meet, 0, 0 the
// tip of the arrow, and 7, 7 the middle of the ring. A redrawn pointer needs its hot spot checked
// in each row that uses it.
constexpr Drawn kDrawn[] = {
    {1330, &kCross, &kModule, 4, 4},  {1336, &kCross, &kComposed, 4, 4}, {1327, &kCross, &kUse, 4, 4},
    {1331, &kArrow, &kModule, 0, 0},  {1337, &kArrow, &kComposed, 0, 0}, {1329, &kArrow, &kUse, 0, 0},
    {243, &kNo, &kNothing, 7, 7},     {30985, &kArrow, &kClass, 0, 0},
};

HCURSOR Make(const Drawn& drawn)
{
    // Two bytes a row: the AND plane opens the drawn pixels, the XOR plane whitens the white ones.
    unsigned char andPlane[32];
    unsigned char xorPlane[32];
    for (int y = 0; y < 16; ++y)
        for (int half = 0; half < 2; ++half)
        {
            // Start values for eight transparent pixels: AND 1 with XOR 0 leaves the screen as it
            // is.
            unsigned char a = 0xFF;
            unsigned char o = 0;
            for (int b = 0; b < 8; ++b)
            {
                const int x = half * 8 + b;
                char pixel = (*drawn.pointer)[y][x];
                // The symbol shows only where the pointer is transparent, so the pointer stays
                // whole where the two overlap.
                if (pixel == '.')
                    pixel = (*drawn.symbol)[y][x];
                // The leftmost pixel is the highest bit. Row 3 of the arrow, "XooX....", clears
                // four bits for an AND byte of 0x0F and sets two for an XOR byte of 0x60.
                const unsigned char mask = static_cast<unsigned char>(0x80 >> b);
                if (pixel != '.')
                    a = static_cast<unsigned char>(a & ~mask);
                if (pixel == 'o')
                    o = static_cast<unsigned char>(o | mask);
            }
            // Sixteen pixels fill exactly two bytes, the word alignment CreateCursor expects, so
            // rows need no padding.
            andPlane[y * 2 + half] = a;
            xorPlane[y * 2 + half] = o;
        }
    return CreateCursor(nullptr, drawn.hotX, drawn.hotY, 16, 16, andPlane, xorPlane);
}
} // namespace

// Returns null for a number not in the table. The handle is shared by all who ask for that number,
// so callers must not destroy it: the map would go on returning it.
HCURSOR QlmLoadCursor(UINT id)
{
    // Made once and kept for the whole run, as loaded resources are.
    static auto* made = new std::map<UINT, HCURSOR>;
    // Looked up with find, since operator[] would insert a null entry for an unknown number.
    if (auto found = made->find(id); found != made->end())
        return found->second;
    for (const Drawn& drawn : kDrawn)
        if (drawn.id == id)
            return (*made)[id] = Make(drawn);
    return nullptr;
}
