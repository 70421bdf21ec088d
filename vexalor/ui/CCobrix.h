#pragma once
// The source editor control's wrapper: a window whose members call the
// control's properties and methods by dispatch id. The control is made by
// its class id; while none is registered the wrapper has no control and
// every call does nothing.

#include "framework/core/CString.h"
#include "framework/ui/CWnd.h"

class CCobrix : public CWnd
{
    DECLARE_DYNCREATE(CCobrix)
public:
    CCobrix() = default;

    // Makes the control as a child of the parent; FALSE when it cannot be made.
    virtual BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The same with a persisted state (a file, a storage flag, a licence key), which is not used.
    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                CFile* pPersist, BOOL bStorage, LPCTSTR bstrLicKey);
    BOOL HasControl() const { return GetControlUnknown() != nullptr; }

    void SetReadOnlyFlag(BOOL b) { PutBool(5, b); }
    void SetFileName(LPCTSTR lpszPath);
    void Undo() { Call(15); }
    void Copy() { Call(17); }
    void Cut() { Call(18); }
    void Paste() { Call(19); }
    void Find() { Call(20); }
    void GoToLine(long nLine);
    // Line n with its own line end; whether line n exists.
    CString GetLine(long nLine);
    BOOL HasLine(long nLine);

private:
    void Call(DISPID id);
    void PutBool(DISPID id, BOOL b);
};
