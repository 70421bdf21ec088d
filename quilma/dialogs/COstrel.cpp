/*
 * Turns member calls into automation calls on the control that Create makes, so Create has to
 * succeed before the other members are used. Ids 1 to 4 are properties, the show switches, and 5
 * to 11 are methods; they have to agree with the control's dispatch ids.
 */
#include "quilma/dialogs/COstrel.h"

#include "framework/com/DispatchDriver.h"

const CLSID CLSID_OstrelControl = MakeGUID("{A7121DB1-3A04-11D3-9B98-00400561FB65}");

IMPLEMENT_DYNCREATE(COstrel, CWnd)

BOOL COstrel::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(CLSID_OstrelControl, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL COstrel::GetBool(DISPID id)
{
    // Preset, so that a read that stores nothing gives FALSE.
    BOOL result = FALSE;
    GetProperty(id, VT_BOOL, &result);
    return result;
}

BOOL COstrel::GetShowText() { return GetBool(1); }
void COstrel::SetShowText(BOOL value) { SetProperty(1, VT_BOOL, value); }
BOOL COstrel::GetShowInformations() { return GetBool(2); }
void COstrel::SetShowInformations(BOOL value) { SetProperty(2, VT_BOOL, value); }
BOOL COstrel::GetShowWarnnings() { return GetBool(3); }
void COstrel::SetShowWarnnings(BOOL value) { SetProperty(3, VT_BOOL, value); }
BOOL COstrel::GetShowErrors() { return GetBool(4); }
void COstrel::SetShowErrors(BOOL value) { SetProperty(4, VT_BOOL, value); }

void COstrel::Clear()
{
    InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
}

LONG COstrel::GetNumberOfErrors()
{
    LONG result = 0;
    InvokeHelper(6, DISPATCH_METHOD, VT_I4, &result, VTS_NONE);
    return result;
}

LONG COstrel::GetNumberOfWarnnings()
{
    LONG result = 0;
    InvokeHelper(7, DISPATCH_METHOD, VT_I4, &result, VTS_NONE);
    return result;
}

// The four Add methods share this call and differ in the dispatch id, 8 to 11. The arguments have
// to match the type list in order and type; a null text is sent as an empty string.
void COstrel::AddLine(DISPID id, LPCTSTR text, LONG code, LONG lineId)
{
    InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_I4 VTS_I4, text ? text : "", int(code), int(lineId));
}

void COstrel::AddText(LPCTSTR text, LONG code, LONG id) { AddLine(8, text, code, id); }
void COstrel::AddInformation(LPCTSTR text, LONG code, LONG id) { AddLine(9, text, code, id); }
void COstrel::AddWarnning(LPCTSTR text, LONG code, LONG id) { AddLine(10, text, code, id); }
void COstrel::AddError(LPCTSTR text, LONG code, LONG id) { AddLine(11, text, code, id); }
