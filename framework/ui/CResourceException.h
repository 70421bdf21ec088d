#pragma once
// A window or other resource of the window layer could not be made.

#include "framework/core/CException.h"

class CResourceException : public CException
{
    DECLARE_DYNAMIC(CResourceException)
public:
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
    using CException::GetErrorMessage;
};

[[noreturn]] void AfxThrowResourceException();
