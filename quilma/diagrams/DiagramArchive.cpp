/*
 * Moves fonts and colours between a diagram file and memory, and refuses files with bad versions.
 * Writers and readers must agree on field order and width, as no tags are stored. A bad version
 * passes through ThrowDamagedDiagram into a CDiagramFileException, whose text is built only in
 * GetErrorMessage, so a file name set after the throw still appears.
 */
#include "quilma/diagrams/DiagramArchive.h"

#include "framework/core/CArchive.h"

#include <algorithm>
#include <cstring>

void WriteDiagramFont(CArchive& ar, const LOGFONT& font)
{
    ar.Write(&font, sizeof font);
}

void ReadDiagramFont(CArchive& ar, LOGFONT& font)
{
    LOGFONT read{};
    // A short read throws before the caller's font is touched.
    if (ar.Read(&read, sizeof read) != sizeof read)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    font = read;
}

void WriteColorWords(CArchive& ar, COLORREF color)
{
    ar << WORD(GetRValue(color)) << WORD(GetGValue(color)) << WORD(GetBValue(color));
}

COLORREF ReadColorWords(CArchive& ar)
{
    WORD r = 0;
    WORD g = 0;
    WORD b = 0;
    ar >> r >> g >> b;
    return RGB(BYTE(r & 0xFF), BYTE(g & 0xFF), BYTE(b & 0xFF));
}

void SerializeColor(CArchive& ar, COLORREF& color)
{
    if (ar.IsStoring())
    {
        ar << DWORD(color);
        return;
    }
    DWORD value = 0;
    ar >> value;
    color = value;
}

CDiagramFileException::CDiagramFileException(const CString& reason, bool damaged)
    : CArchiveException(CArchiveException::genericException), m_reason(reason), m_damaged(damaged)
{
}

BOOL CDiagramFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext)
        *pnHelpContext = 0;
    // Zero must leave here, or nMaxError - 1 below would wrap around.
    if (!lpszError || nMaxError == 0)
        return FALSE;
    CString text = "The diagram file ";
    if (!m_strFileName.IsEmpty())
        text += m_strFileName + " ";
    text += m_damaged ? "is damaged: " + m_reason : m_reason;
    // Long text is cut to leave room for the terminator: a buffer of 10 gets at most 9 characters.
    const std::size_t n = std::min<std::size_t>(std::size_t(text.GetLength()), nMaxError - 1);
    std::memcpy(lpszError, static_cast<LPCTSTR>(text), n);
    lpszError[n] = '\0';
    return TRUE;
}

void ThrowDamagedDiagram(const CString& reason)
{
    throw CDiagramFileException(reason);
}

void CheckDiagramVersion(LONG version, LONG current, const char* newerReason)
{
    // The versions count up one at a time from 0; a thousand steps ahead is
    // beyond any program that reads like this one.
    constexpr LONG kFurthestAhead = 1000;
    // Must precede the newer test, which would also catch these: with current 5, 1005 counts as
    // newer, 1006 as foreign bytes.
    if (version < 0 || version > current + kFurthestAhead)
        ThrowDamagedDiagram("its bytes are not those of a diagram file.");
    if (version > current)
        ThrowDamagedDiagram(newerReason);
}
