/*
 * Set, Get and Reset share one map, which is built on the first call from any of them and keeps
 * its entries until Reset.
 */
#include "quilma/kernel/IdTriples.h"

#include <array>
#include <map>

namespace
{
std::map<DWORD, std::array<int, 3>>& Triples()
{
    static std::map<DWORD, std::array<int, 3>> triples;
    return triples;
}
} // namespace

namespace IdTriples
{

BOOL Set(DWORD key, int a, int b, int c)
{
    auto [it, inserted] = Triples().insert_or_assign(key, std::array<int, 3>{a, b, c});
    (void)it;
    return inserted ? TRUE : FALSE;
}

void Get(DWORD key, int& a, int& b, int& c)
{
    auto it = Triples().find(key);
    if (it == Triples().end())
    {
        // A stored (-1, -1, -1) therefore reads the same as a missing key.
        a = b = c = -1;
        return;
    }
    a = it->second[0];
    b = it->second[1];
    c = it->second[2];
}

void Reset()
{
    Triples().clear();
}

} // namespace IdTriples
