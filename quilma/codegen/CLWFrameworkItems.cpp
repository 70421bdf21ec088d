/*
 * Two pure lookups that work on plain counts and texts, so they need no model objects.
 */
#include "quilma/codegen/CLWFrameworkItems.h"

CLWItem CLWLocateItem(int index, int windowHandlers, const std::vector<int>& controlHandlers, bool hasDialog)
{
    if (index < 0)
        return {};
    if (index < windowHandlers)
        return {-1, index};
    if (!hasDialog)
        return {};
    // With 2 window handlers and control counts 1 and 3, index 4 leaves 2, passes control 0 and
    // gives control 1, handler 1.
    int rest = index - windowHandlers;
    for (std::size_t c = 0; c < controlHandlers.size(); ++c)
    {
        if (rest < controlHandlers[c])
            return {int(c), rest};
        rest -= controlHandlers[c];
    }
    return {};
}

CLWVariableType CLWControlVariableType(const CString& typeText, const CMapStringToString& typeMap)
{
    CString model;
    if (typeMap.Lookup(typeText, model))
        return {true, model};
    return {false, typeText};
}
