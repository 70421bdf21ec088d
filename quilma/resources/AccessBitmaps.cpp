/*
 * Composes the access marks of class members from character pictures and registers them as
 * bitmaps. Each of the six is a shape, a rounded box for attributes or a diamond for methods, in
 * one fill colour, with a key, a lock or nothing laid over it. The pictures are shared and stay
 * unchanged, because every bitmap gets its own pixel buffer.
 */
#include "quilma/resources/AccessBitmaps.h"

#include "framework/gdi/CBitmap.h"

#include <vector>

namespace
{
// Rows of 16 characters: '.' white, 'o' outline, 'f' fill, 'k' the mark of
// the access (a key for protected, a lock for private).
const char* const kAttribute[16] = {
    "................", "................", "................", "....oooooooo....",
    "...offffffffo...", "..offffffffffo..", "..offffffffffo..", "..offffffffffo..",
    "..offffffffffo..", "..offffffffffo..", "..offffffffffo..", "...offffffffo...",
    "....oooooooo....", "................", "................", "................",
};
const char* const kMethod[16] = {
    "................", "................", ".......oo.......", "......offo......",
    ".....offffo.....", "....offffffo....", "...offffffffo...", "..offffffffffo..",
    "..offffffffffo..", "...offffffffo...", "....offffffo....", ".....offffo.....",
    "......offo......", ".......oo.......", "................", "................",
};
const char* const kKey[16] = {
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "................", "..........kkk...", ".........k...k..", "kkkkkkkkkk...k..",
    "k.k.......k.k...", "...........k....", "................", "................",
};
// Row 13 leaves column 12 unmarked as the keyhole, so the shape's own pixel shows there.
const char* const kLock[16] = {
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "............kk..", "...........k..k.", "...........k..k.", "..........kkkkkk",
    "..........kkkkkk", "..........kk.kkk", "..........kkkkkk", "................",
};

// A null mark means public. Shape and mark are indexed without a check, so both need 16 rows of 16
// characters.
void Register(UINT id, const char* const* shape, COLORREF fill, const char* const* mark)
{
    // Starting all white lets '.' go without a branch below.
    std::vector<COLORREF> pixels(16 * 16, RGB(255, 255, 255));
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            COLORREF& p = pixels[std::size_t(y * 16 + x)];
            if (shape[y][x] == 'o')
                p = RGB(0, 0, 0);
            else if (shape[y][x] == 'f')
                p = fill;
            // Tested after the shape so that the mark wins: at row 11, column 3 (pixel 179) the
            // attribute's outline is set black first, then the key recolours it.
            if (mark != nullptr && mark[y][x] == 'k')
                p = RGB(128, 64, 0);
        }
    }
    AfxRegisterBitmapResource(id, 16, 16, pixels.data());
}
} // namespace

void QLMRegisterAccessBitmaps()
{
    const COLORREF attribute = RGB(0, 160, 160);
    const COLORREF method = RGB(160, 0, 160);
    Register(IDB_ATTRIBUTE_PUBLIC, kAttribute, attribute, nullptr);
    Register(IDB_ATTRIBUTE_PROTECTED, kAttribute, attribute, kKey);
    Register(IDB_ATTRIBUTE_PRIVATE, kAttribute, attribute, kLock);
    Register(IDB_METHOD_PUBLIC, kMethod, method, nullptr);
    Register(IDB_METHOD_PROTECTED, kMethod, method, kKey);
    Register(IDB_METHOD_PRIVATE, kMethod, method, kLock);
}
