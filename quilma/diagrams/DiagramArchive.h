#pragma once
// Field helpers of the diagram file: fonts as their 60 stored bytes, colours
// as DWORDs, as three WORDs (each cut to its low byte on reading) or as three
// BYTEs, and the refusal of a damaged file with its reason.

#include "framework/core/CException.h"
#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

class CArchive;

void WriteDiagramFont(CArchive& ar, const LOGFONT& font);
void ReadDiagramFont(CArchive& ar, LOGFONT& font);
void WriteColorWords(CArchive& ar, COLORREF color);
COLORREF ReadColorWords(CArchive& ar);
void SerializeColor(CArchive& ar, COLORREF& color);

// A diagram file that reads but is not sound, or that holds another kind of
// diagram: says why, naming the file once the document knows it.
class CDiagramFileException : public CArchiveException
{
public:
    // damaged: the reason follows "is damaged:"; otherwise it follows the name.
    explicit CDiagramFileException(const CString& reason, bool damaged = true);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
    using CException::GetErrorMessage;
    const CString& GetReason() const { return m_reason; }

private:
    CString m_reason;
    bool m_damaged;
};

[[noreturn]] void ThrowDamagedDiagram(const CString& reason);
// Checks a version field of a diagram file against the version this program
// writes: a version ahead of it by a step a later program could have taken
// is told with newerReason; a value no program writes (negative, or far
// beyond) means the bytes are not a diagram file's, and says so.
void CheckDiagramVersion(LONG version, LONG current, const char* newerReason);
