#include "quilma/ocl/EAExpression.h"

EAExpression::~EAExpression() = default;

void EAExpression::SetText(const CString& text)
{
    m_strText = text;
}

CString EAExpression::GetText() const
{
    return m_strText;
}

BOOL EAExpression::IsKind(const CString&) const
{
    return FALSE;
}

void EAExpression::SetPosition(int nLine, int nOffset, int nLength)
{
    m_nLine = nLine;
    m_nOffset = nOffset;
    m_nLength = nLength;
}

void EAExpression::CopyPosition(const EAExpression& other)
{
    SetPosition(other.m_nLine, other.m_nOffset, other.m_nLength);
}
