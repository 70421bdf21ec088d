/*
 * Keeps the registered icons in one mutex-guarded map by id and turns ids into texts' targets,
 * handles and Qt images. A handle is just the id in pointer form, so nothing is allocated or
 * released for it.
 */
#include "framework/ui/IconResources.h"

#include "framework/ui/IconImage.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace {

std::mutex& IconMutex()
{
    static std::mutex m;
    return m;
}

std::map<UINT, BitmapResource>& Icons()
{
    static auto* icons = new std::map<UINT, BitmapResource>; // lives to the end, as the bitmaps do
    return *icons;
}

} // namespace

// An icon added under an id already in use replaces the former one.
void AfxAddIconResource(BitmapResource icon)
{
    std::lock_guard lock(IconMutex());
    Icons()[icon.nID] = std::move(icon);
}

// The pointer outlives the lock because map nodes stay put when other icons are added.
const BitmapResource* AfxFindIconResource(UINT nID)
{
    std::lock_guard lock(IconMutex());
    auto it = Icons().find(nID);
    return it == Icons().end() ? nullptr : &it->second;
}

// The first-digit test refuses the signs and blanks strtoul would accept: "#256" gives 256, while
// "12a", "0" and "65536" give 0.
UINT AfxIconIdOfText(const char* text)
{
    if (!text) return 0;
    if (*text == '#') ++text;
    if (*text < '1' || *text > '9') return 0;
    char* end = nullptr;
    const unsigned long id = std::strtoul(text, &end, 10);
    return (*end || id > 0xFFFF) ? 0 : UINT(id);
}

HICON AfxLoadIconResource(UINT nID)
{
    // The handle is the id itself: icons are never freed.
    return AfxFindIconResource(nID) ? reinterpret_cast<HICON>(static_cast<UINT_PTR>(nID)) : nullptr;
}

UINT AfxIconIdOfHandle(HICON hIcon)
{
    return UINT(reinterpret_cast<UINT_PTR>(hIcon));
}

QImage QlmIconImage(const BitmapResource& icon)
{
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            // 0xFFFFFFFF marks a transparent pixel; other values become opaque.
            const COLORREF c = icon.Pixel(x, y);
            image.setPixel(x, y, c == 0xFFFFFFFF ? qRgba(0, 0, 0, 0) : qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    return image;
}
