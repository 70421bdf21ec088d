#include "framework/ui/IconResources.h"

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

void AfxAddIconResource(BitmapResource icon)
{
    std::lock_guard lock(IconMutex());
    Icons()[icon.nID] = std::move(icon);
}

const BitmapResource* AfxFindIconResource(UINT nID)
{
    std::lock_guard lock(IconMutex());
    auto it = Icons().find(nID);
    return it == Icons().end() ? nullptr : &it->second;
}

UINT AfxIconIdOfText(const char* text)
{
    if (!text) return 0;
    if (*text == '#') ++text;
    if (*text < '1' || *text > '9') return 0;
    char* end = nullptr;
    const unsigned long id = std::strtoul(text, &end, 10);
    return (*end || id > 0xFFFF) ? 0 : UINT(id);
}
