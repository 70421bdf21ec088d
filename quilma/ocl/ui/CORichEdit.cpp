/*
 * Forwards each call to the hosted editor control as an automation property or method, addressed
 * by number. Create has to succeed first; until then HasControl is false, the getters return an
 * empty text or 0 and the other calls have no effect.
 */
#include "quilma/ocl/ui/CORichEdit.h"

#include "framework/com/DispatchDriver.h"

const CLSID CLSID_ORichEditControl = MakeGUID("{A74618B0-78FA-11D4-A14D-00400565623E}");

IMPLEMENT_DYNCREATE(CORichEdit, CWnd)

BOOL CORichEdit::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(CLSID_ORichEditControl, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

CString CORichEdit::GetText()
{
    CString text;
    if (HasControl())
        GetProperty(1, VT_BSTR, &text);
    return text;
}

void CORichEdit::SetText(LPCTSTR text)
{
    // A null text is sent as an empty string.
    if (HasControl())
        SetProperty(1, VT_BSTR, text != nullptr ? text : "");
}

LONG CORichEdit::GetReadOnly()
{
    LONG value = 0;
    if (HasControl())
        GetProperty(2, VT_I4, &value);
    return value;
}

void CORichEdit::SetReadOnly(LONG readOnly)
{
    if (HasControl())
        SetProperty(2, VT_I4, readOnly);
}

void CORichEdit::ClearReservedWords()
{
    if (HasControl())
        InvokeHelper(3, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
}

void CORichEdit::AddReservedWord(LPCTSTR word)
{
    if (HasControl())
        InvokeHelper(4, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR, word != nullptr ? word : "");
}

void CORichEdit::addMark(LONG row, LONG column)
{
    // The arguments are variadic, so their types have to match the VTS_I4 entries in number and
    // order.
    if (HasControl())
        InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I4 VTS_I4, int(row), int(column));
}

void CORichEdit::clearMarks()
{
    if (HasControl())
        InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
}
