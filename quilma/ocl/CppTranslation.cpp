/*
 * Formats errors and warnings for an expression node and files them in the report. Error and
 * Warning share one path: Load builds the text from the string id, the text is appended to
 * messages or warnings, and AddMark records the same text with the node's position.
 */
#include "quilma/ocl/CppTranslation.h"

#include "quilma/ocl/EAExpression.h"

#include <cstdarg>

void CppTranslation::TruncateMarks(int nCount)
{
    // Only shrinks: resize with a larger count would append blank marks. With 3 marks, 1 keeps the
    // first and 5 changes nothing.
    if (m_pMarks != nullptr && nCount >= 0 && std::size_t(nCount) < m_pMarks->size())
        m_pMarks->resize(std::size_t(nCount));
}

CString CppTranslation::Load(UINT nId, va_list args)
{
    CString format;
    format.LoadString(nId);
    CString text;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    text.FormatV(format.GetString(), args);
#pragma GCC diagnostic pop
    return text;
}

void CppTranslation::AddMark(const EAExpression* pAt, const CString& text)
{
    if (m_pMarks == nullptr || pAt == nullptr)
        return;
    OclMark mark;
    mark.nLine = pAt->GetLine();
    mark.nOffset = pAt->GetOffset();
    mark.nLength = pAt->GetLength();
    mark.strMessage = text;
    m_pMarks->push_back(mark);
}

BOOL CppTranslation::Error(const EAExpression* pAt, UINT nId, ...)
{
    if (m_bQuiet)
        return FALSE;
    va_list args;
    va_start(args, nId);
    const CString text = Load(nId, args);
    va_end(args);
    AppendMessage(text);
    AddMark(pAt, text);
    return FALSE;
}

void CppTranslation::Warning(const EAExpression* pAt, UINT nId, ...)
{
    if (m_bQuiet)
        return;
    va_list args;
    va_start(args, nId);
    const CString text = Load(nId, args);
    va_end(args);
    AppendWarning(text);
    AddMark(pAt, text);
}
