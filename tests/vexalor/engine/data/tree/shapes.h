// Shapes of the fixture project.
#pragma once
#include "afxwin.h"
#include "util.h"

#define DECLARE_NAME(cls) \
    const char* Name() const;

namespace geo {
namespace detail {
template <class T>
class CUtil {
public:
    T Get() const { return m_value; }
    T m_value;
};
}

/// The root of all shapes.
class CBase {
public:
    CBase();
    virtual ~CBase();
    // The default belongs to this declaration, not to the override: Area() through a CBase
    // reference to a CShape runs CShape::Area with 2 and gives 4, while a call on a CShape itself
    // must pass scale.
    virtual int Area(int scale = 2) const = 0;
protected:
    static int s_count;
};
}

namespace geo {
class CShape : public virtual CBase, private geo::detail::CUtil<int> {
public:
    CShape(int a, CWnd *pParent);
    CShape& operator =(const CShape& other);
    int Area(int scale) const override;
    CWnd *GetWnd() { return m_pWnd; }
    void Move(unsigned long int dx, short dy);
private:
    CWnd *m_pWnd;
    int m_points[10];
};
}

template <class K, class V>
struct Pair {
    K first;
    V second;
};

// Replaces the primary template wholly for two ints: this Pair has sum but no first or second, and
// Size below names it.
template <>
struct Pair<int, int> {
    int sum;
};

struct Point {
    int x, *y;
};

class CForward;

typedef unsigned long DWORD;
using Size = Pair<int, int>;
typedef struct {
    int left;
    int right;
} RANGE;
