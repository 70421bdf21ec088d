/*
 * Turns plain member calls into dispatch calls on an embedded control. Create has to succeed
 * first; the later calls test HasControl, so without a control they do nothing and the queries
 * return an empty string or FALSE.
 */
#include "vexalor/ui/CCobrix.h"

#include "framework/com/ComTypes.h"
#include "framework/com/DispatchDriver.h"

namespace
{
const CLSID CLSID_CobrixControl = MakeGUID("{C9460283-3EED-11D0-A647-00A0C91EF7B9}");
} // namespace

IMPLEMENT_DYNCREATE(CCobrix, CWnd)

BOOL CCobrix::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(CLSID_CobrixControl, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CCobrix::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, CFile*,
                     BOOL, LPCTSTR)
{
    // The persisted state, storage flag and licence key are dropped here.
    return Create(lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void CCobrix::Call(DISPID id)
{
    if (HasControl()) InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
}

void CCobrix::PutBool(DISPID id, BOOL b)
{
    if (HasControl()) SetProperty(id, VT_BOOL, b);
}

void CCobrix::SetFileName(LPCTSTR lpszPath)
{
    // A null path is passed on as an empty string.
    if (HasControl()) SetProperty(9, VT_BSTR, lpszPath ? lpszPath : "");
}

void CCobrix::GoToLine(long nLine)
{
    // VTS_I4 stands for a 32-bit argument, while long has 64 bits on some platforms; the cast
    // makes the variadic argument match.
    if (HasControl()) InvokeHelper(22, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4, int(nLine));
}

CString CCobrix::GetLine(long nLine)
{
    CString text;
    if (HasControl()) InvokeHelper(23, DISPATCH_METHOD, VT_BSTR, &text, VTS_I4, int(nLine));
    return text;
}

BOOL CCobrix::HasLine(long nLine)
{
    BOOL result = FALSE;
    if (HasControl()) InvokeHelper(24, DISPATCH_METHOD, VT_BOOL, &result, VTS_I4, int(nLine));
    return result;
}
