/*
 * Turns calls on the property grid into OLE automation calls on the ActiveX control behind the
 * window. Properties are written through SetProperty with a dispatch id and a type, and methods
 * run through InvokeHelper, whose VTS_ string has to match the number and order of the arguments
 * after it. Hiding, showing and repainting act on the window itself. Create has to succeed before
 * the automation members are used, since they need the control it makes.
 */
#include "quilma/properties/ui/CPraxtel.h"

#include "framework/com/DispatchDriver.h"
#include "framework/ui/WindowImage.h"

const CLSID CLSID_PraxtelControl = MakeGUID("{7B914A5B-6271-11D2-86B8-0040055C08D9}");

IMPLEMENT_DYNCREATE(CPraxtel, CWnd)

BOOL CPraxtel::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CreateControl(CLSID_PraxtelControl, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void CPraxtel::SetProperty5(BOOL value)
{
    SetProperty(5, VT_BOOL, value);
}

void CPraxtel::SetProperty7(BOOL value)
{
    SetProperty(7, VT_BOOL, value);
}

void CPraxtel::SetProperty10(LONG value)
{
    SetProperty(10, VT_I4, value);
}

void CPraxtel::SetProperty11(BOOL value)
{
    SetProperty(11, VT_BOOL, value);
}

void CPraxtel::SetBackColor(COLORREF color)
{
    // -501 is the stock dispatch id for the background colour. A COLORREF has a zero high byte,
    // which also makes it a valid OLE_COLOR.
    SetProperty(-501, VT_I4, LONG(color));
}

SHORT CPraxtel::GetItemCount(SHORT page)
{
    SHORT result = 0;
    // The page is widened to int because a SHORT passed through variable arguments is promoted
    // anyway; VTS_I2 gives the type the control receives.
    InvokeHelper(31, DISPATCH_METHOD, VT_I2, &result, VTS_I2, int(page));
    return result;
}

void CPraxtel::HideWithoutRedraw()
{
    ShowWindow(SW_HIDE);
}

void CPraxtel::ShowWithoutRedraw()
{
    // The scroll bar styles are taken off before the window appears; SW_SHOWNA then shows it
    // without activating it, so the focus stays where it was.
    ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0);
    ShowWindow(SW_SHOWNA);
}

void CPraxtel::RepaintFromImage()
{
    AfxRepaintFromImage(this);
}

void CPraxtel::SetText(const CString& text)
{
    SetProperty(1, VT_BSTR, text.GetString());
}

SHORT CPraxtel::GetCurrentPage()
{
    SHORT result = 0;
    InvokeHelper(27, DISPATCH_METHOD, VT_I2, &result, VTS_NONE);
    return result;
}

SHORT CPraxtel::GetCurrentItem(SHORT* page)
{
    SHORT result = 0;
    // Two results come back: the item as the return value, the page through the caller's pointer.
    InvokeHelper(36, DISPATCH_METHOD, VT_I2, &result, VTS_PI2, page);
    return result;
}

void CPraxtel::SelectItem(SHORT page, SHORT item)
{
    BOOL result = FALSE;
    InvokeHelper(37, DISPATCH_METHOD, VT_BOOL, &result, VTS_I2 VTS_I2, int(page), int(item));
}

CString CPraxtel::GetItemValue(SHORT page, SHORT item)
{
    CString text;
    BOOL result = FALSE;
    InvokeHelper(29, DISPATCH_METHOD, VT_BOOL, &result, VTS_I2 VTS_I2 VTS_PBSTR, int(page), int(item), &text);
    return text;
}

void CPraxtel::SetItemValue(SHORT page, SHORT item, const CString& text)
{
    BOOL result = FALSE;
    InvokeHelper(30, DISPATCH_METHOD, VT_BOOL, &result, VTS_I2 VTS_I2 VTS_BSTR, int(page), int(item),
                 text.GetString());
}

VARIANT CPraxtel::GetItemVariant(SHORT page, SHORT item, LONG which)
{
    VARIANT result;
    InvokeHelper(43, DISPATCH_METHOD, VT_VARIANT, &result, VTS_I2 VTS_I2 VTS_I4, int(page), int(item), int(which));
    return result;
}

void CPraxtel::SetItemVariant(SHORT page, SHORT item, const VARIANT& value, SHORT which)
{
    InvokeHelper(45, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2 VTS_I2 VTS_VARIANT VTS_I2, int(page), int(item),
                 &value, int(which));
}

int CPraxtel::GetItemCount() const
{
    // The control's calls do not change the wrapper.
    auto* grid = const_cast<CPraxtel*>(this);
    // Counts the current page only, which takes two calls on the control: one for the page, one
    // for its count.
    return grid->GetItemCount(grid->GetCurrentPage());
}
