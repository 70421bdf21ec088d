/*
 * Holds the scaling and the rectangle operations too long for the header. The rectangle results
 * are written only after the inputs have been read, so a source may be the destination itself.
 */
#include "framework/core/WinTypes.h"

#include <algorithm>
#include <climits>

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const std::int64_t product = std::int64_t(number) * numerator;
    const std::int64_t d = denominator;
    // Round to the nearest, halves away from zero: add half the divisor with the sign of the result.
    const bool negative = (product < 0) != (d < 0);
    const std::int64_t absProduct = product < 0 ? -product : product;
    const std::int64_t absD = d < 0 ? -d : d;
    // Working on absolute values makes both signs round alike: 7 * 1 / 2 is (7 + 1) / 2 = 4, and
    // -7 * 1 / 2 gives -4.
    std::int64_t q = (absProduct + absD / 2) / absD;
    if (negative)
        q = -q;
    if (q > INT_MAX || q < INT_MIN)
        return -1;
    return int(q);
}

void CRect::NormalizeRect()
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

BOOL CRect::IntersectRect(const RECT* a, const RECT* b)
{
    CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
            std::min(a->bottom, b->bottom));
    // Rectangles that merely share an edge end here, with zero width or height.
    if (r.IsRectEmpty())
    {
        SetRectEmpty();
        return FALSE;
    }
    *this = r;
    return TRUE;
}

BOOL CRect::UnionRect(const RECT* a, const RECT* b)
{
    const CRect ra(*a), rb(*b);
    if (ra.IsRectEmpty() && rb.IsRectEmpty())
    {
        SetRectEmpty();
        return FALSE;
    }
    // An empty rectangle is ignored, so its position does not stretch the union.
    if (ra.IsRectEmpty())
        *this = rb;
    else if (rb.IsRectEmpty())
        *this = ra;
    else
        SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                std::max(ra.bottom, rb.bottom));
    return TRUE;
}
