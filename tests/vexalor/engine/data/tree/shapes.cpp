#include "shapes.h"

namespace geo {

CBase::CBase()
{
}

CBase::~CBase() {}

int CShape::Area(int scale) const
{
    return scale * 2;
}

CShape::CShape(int a, CWnd *pParent)
    : m_pWnd(pParent)
{
    m_points[0] = a;
}

void CShape::Move(unsigned long dx, short int dy)
{
}

}
