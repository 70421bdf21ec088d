/*
 * Reads a function's description from a dispatch object, one property per call, by numeric
 * dispatch identifier. Nothing is cached: GetName makes two calls, one for the name and one for
 * the invoke kind that picks its prefix.
 */
#include "quilma/codegen/CFunctionItem.h"

CString CFunctionItem::GetName()
{
    CString result;
    GetProperty(1, VT_BSTR, &result);
    const short kind = GetInvokeKind();
    if (kind == 2)
        return "Get" + result;
    if (kind == 4)
        return "Set" + result;
    // Methods and puts by reference keep the plain name.
    return result;
}

short CFunctionItem::GetInvokeKind()
{
    SHORT result = 0;
    GetProperty(3, VT_I2, &result);
    return result;
}

LPDISPATCH CFunctionItem::GetParameter(short index)
{
    LPDISPATCH result = nullptr;
    // The index is passed as int because a short is widened in a variable argument list.
    InvokeHelper(4, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, VTS_I2, int(index));
    return result;
}

short CFunctionItem::GetParameterCount()
{
    SHORT result = 0;
    GetProperty(5, VT_I2, &result);
    return result;
}

CString CFunctionItem::GetDocumentation()
{
    CString result;
    GetProperty(6, VT_BSTR, &result);
    return result;
}

long CFunctionItem::GetMemberId()
{
    LONG result = 0;
    GetProperty(7, VT_I4, &result);
    return result;
}

CString CFunctionItem::GetReturnType()
{
    CString result;
    GetProperty(8, VT_BSTR, &result);
    // Tested first, so "BSTR*" gives "LPDISPATCH" and not "CString".
    if (!result.IsEmpty() && result.Right(1) == "*")
        return "LPDISPATCH";
    if (result == "INT")
        return "long";
    if (result == "BSTR")
        return "CString";
    return result;
}
