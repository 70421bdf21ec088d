/*
 * Keeps the ranges of a multiplicity in a singly linked list ordered by low bound, and derives its
 * bounds and text from that order. Ranges enter through AddRange, which refuses bad bounds, so the
 * other methods can rely on 0 <= low <= high. The list owns its nodes.
 */
#include "quilma/grammar/MultiplicityRangeList.h"

#include <cstdio>

namespace {

constexpr int kFormatLimit = 255;

} // namespace

MultiplicityRangeList::~MultiplicityRangeList()
{
    while (m_pFirst) {
        Range* next = m_pFirst->next;
        delete m_pFirst;
        m_pFirst = next;
    }
}

int MultiplicityRangeList::AddRange(int low, int high)
{
    if (low < 0 || high < 0 || high < low)
        return 0;
    // Following the address of each link spares a special case for the head. Among equal lows the
    // newest range comes first.
    Range** link = &m_pFirst;
    while (*link && (*link)->low < low)
        link = &(*link)->next;
    *link = new Range{low, high, *link};
    return 1;
}

int MultiplicityRangeList::AddRanges(const MultiplicityRangeList* pOther)
{
    int all = 1;
    if (!pOther)
        return all;
    for (const Range* r = pOther->m_pFirst; r; r = r->next)
        if (!AddRange(r->low, r->high))
            all = 0;
    return all;
}

BOOL MultiplicityRangeList::IsDisjoint() const
{
    // Lows start at 0, so -1 lets the first range pass. The order makes comparing neighbours
    // enough: 1..3 and 3..5 share 3 and are not disjoint.
    int previousHigh = -1;
    for (const Range* r = m_pFirst; r; r = r->next) {
        if (r->low <= previousHigh)
            return FALSE;
        previousHigh = r->high;
    }
    return TRUE;
}

// An empty list counts as 1, while a last range of 0..1 gives 0; IsSingle is therefore true for
// "1" and false for "0..1".
int MultiplicityRangeList::GetUpperBound() const
{
    if (!m_pFirst)
        return 1;
    const Range* last = m_pFirst;
    while (last->next)
        last = last->next;
    if (last->low == 0 && last->high == 1)
        return 0;
    return last->high;
}

BOOL MultiplicityRangeList::IsSingle() const
{
    return GetUpperBound() == 1;
}

int MultiplicityRangeList::GetCount() const
{
    int count = 0;
    for (const Range* r = m_pFirst; r; r = r->next)
        ++count;
    return count;
}

CString MultiplicityRangeList::Format() const
{
    std::string text;
    for (const Range* r = m_pFirst; r; r = r->next) {
        char item[32];
        if (r->low == r->high) {
            if (r->low == MULTIPLICITY_UNBOUNDED)
                std::snprintf(item, sizeof item, "n");
            else
                std::snprintf(item, sizeof item, "%d", r->low);
        } else if (r->high == MULTIPLICITY_UNBOUNDED) {
            std::snprintf(item, sizeof item, "%d..n", r->low);
        } else {
            std::snprintf(item, sizeof item, "%d..%d", r->low, r->high);
        }
        if (!text.empty())
            text += ", ";
        text += item;
        // Further ranges would fall beyond the limit anyway.
        if (text.size() >= kFormatLimit)
            break;
    }
    // The text is limited to 255 characters; a longer list is cut there.
    if (text.size() > kFormatLimit)
        text.resize(kFormatLimit);
    return CString(text);
}
