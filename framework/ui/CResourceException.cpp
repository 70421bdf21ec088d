/*
 * Gives the resource exception its fixed message, cut to the caller's buffer, and one function
 * that throws it.
 */
#include "framework/ui/CResourceException.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CResourceException, CException)

BOOL CResourceException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const
{
    if (pnHelpContext) *pnHelpContext = 0;
    static const char kText[] = "A required resource was unavailable.";
    if (!lpszError || nMaxError == 0) return TRUE;
    std::strncpy(lpszError, kText, nMaxError - 1);
    // strncpy leaves no terminator when the text is cut; a buffer of 5 gets "A re".
    lpszError[nMaxError - 1] = '\0';
    return TRUE;
}

void AfxThrowResourceException() { throw CResourceException(); }
