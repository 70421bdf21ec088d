/*
 * Builds the message texts of the two automation exceptions and throws them by value for callers
 * that hold a status code or a dispatch error.
 */
#include "framework/com/ComExceptions.h"

#include <cstdio>
#include <cstring>

IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(COleDispatchException, CException)

namespace {

BOOL CopyMessage(const char* text, LPTSTR lpszError, UINT nMaxError)
{
    if (!lpszError || nMaxError == 0) return FALSE;
    std::snprintf(lpszError, nMaxError, "%s", text);
    return TRUE;
}

} // namespace

BOOL COleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext) *pnHelpContext = 0;
    char text[64];
    // The cast prints a negative status as eight hex digits: E_FAIL gives "Automation error
    // 0x80004005."
    std::snprintf(text, sizeof text, "Automation error 0x%08X.", unsigned(m_sc));
    return CopyMessage(text, lpszError, nMaxError);
}

BOOL COleDispatchException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext) *pnHelpContext = m_dwHelpContext;
    // Without a description the text buffer is left as it was, though the help context has already
    // been handed over.
    if (m_strDescription.IsEmpty()) return FALSE;
    return CopyMessage(m_strDescription.GetString(), lpszError, nMaxError);
}

void AfxThrowOleException(SCODE sc) { throw COleException(sc); }

void AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID)
{
    throw COleDispatchException(lpszDescription, nHelpID, wCode);
}
