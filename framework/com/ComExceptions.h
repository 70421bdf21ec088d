/*
 * Declares two exceptions that carry a failed automation call to its catcher: one holds a bare
 * status code, the other the code, description and help context of a dispatch error. Both can be
 * copied, which throwing them by value relies on.
 */
#pragma once
// The exceptions of automation calls made through the framework's wrappers.

#include "framework/com/ComTypes.h"
#include "framework/core/CException.h"

class COleException : public CException
{
    DECLARE_DYNAMIC(COleException)
public:
    explicit COleException(SCODE sc = E_FAIL) : m_sc(sc) {}
    COleException(const COleException&) = default;
    COleException& operator=(const COleException&) = default;
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
    using CException::GetErrorMessage;

    SCODE m_sc;
};

class COleDispatchException : public CException
{
    DECLARE_DYNAMIC(COleDispatchException)
public:
    // A null description is stored as empty text, for which GetErrorMessage answers FALSE.
    COleDispatchException(LPCTSTR lpszDescription, UINT nHelpID, WORD wCode)
        : m_wCode(wCode), m_strDescription(lpszDescription ? lpszDescription : ""), m_dwHelpContext(nHelpID)
    {
    }
    COleDispatchException(const COleDispatchException&) = default;
    COleDispatchException& operator=(const COleDispatchException&) = default;
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
    using CException::GetErrorMessage;

    WORD m_wCode;
    CString m_strDescription;
    DWORD m_dwHelpContext;
    // The constructor takes neither this nor m_scError: they start empty and zero until someone
    // assigns them.
    CString m_strSource;
    SCODE m_scError = 0;
};

[[noreturn]] void AfxThrowOleException(SCODE sc);
[[noreturn]] void AfxThrowOleDispatchException(WORD wCode, LPCTSTR lpszDescription, UINT nHelpID = 0);
