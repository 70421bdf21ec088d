#pragma once
// The source editor control's wrapper: a window whose members call the
// control's properties and methods by dispatch id. Without the component
// the wrapper has no control and every call does nothing.

#include "framework/core/CString.h"
#include "framework/ui/CWnd.h"

class COleFont;

class CCobrix : public CWnd
{
    DECLARE_DYNCREATE(CCobrix)
public:
    CCobrix() = default;

    virtual BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL HasControl() const { return GetControlUnknown() != nullptr; }

    // Properties without callers are kept for the control: 1-5, 7, 8.
    BOOL GetProperty1() { return GetBool(1); }
    void SetProperty1(BOOL b) { PutBool(1, b); }
    BOOL GetProperty2() { return GetBool(2); }
    void SetProperty2(BOOL b) { PutBool(2, b); }
    BOOL GetProperty3() { return GetBool(3); }
    void SetProperty3(BOOL b) { PutBool(3, b); }
    BOOL GetProperty4() { return GetBool(4); }
    void SetProperty4(BOOL b) { PutBool(4, b); }
    void SetProperty5(BOOL b) { PutBool(5, b); }
    BOOL GetProperty8() { return GetBool(8); }
    void SetProperty8(BOOL b) { PutBool(8, b); }
    BOOL GetReadOnly() { return GetBool(6); }
    void SetReadOnly(BOOL b) { PutBool(6, b); }
    void SetFileName(LPCTSTR lpszPath);
    void Method10(long a, long b) { CallLongs(10, a, b); }
    void Method11(long a, long b) { CallLongs(11, a, b); }
    // The range of the shown element, in bytes; its end after editing.
    void SetRange(long nStart, long nEnd) { CallLongs(12, nStart, nEnd); }
    long GetRangeEnd();
    BOOL Method14() { return AskBool(14); }
    void Undo() { Call(15); }
    void Redo() { Call(16); }
    void Copy() { Call(17); }
    void Cut() { Call(18); }
    void Paste() { Call(19); }
    void Find() { Call(20); }
    BOOL CanRedo() { return AskBool(21); }
    void GoToLine(long nLine);
    // Line n with its own line end; whether line n exists.
    CString GetLine(long nLine);
    BOOL HasLine(long nLine);
    void Repeat() { Call(25); }
    void Replace() { Call(26); }
    void Print() { Call(27); }
    BOOL CanUndo() { return AskBool(28); }

private:
    void Call(DISPID id);
    void CallLongs(DISPID id, long a, long b);
    BOOL AskBool(DISPID id);
    BOOL GetBool(DISPID id);
    void PutBool(DISPID id, BOOL b);
};
