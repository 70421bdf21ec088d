/*
 * Reads one type of a type library over dispatch, each getter by its own fixed identifier.
 * Functions, variables and implemented types are fetched singly by index, next to a count of each.
 */
#include "quilma/codegen/CTypeInfoItem.h"

CString CTypeInfoItem::GetName()
{
    CString result;
    GetProperty(1, VT_BSTR, &result);
    return result;
}

LPDISPATCH CTypeInfoItem::GetFunction(long index)
{
    LPDISPATCH result = nullptr;
    // The index has to travel as a VT_I4 argument, which GetProperty cannot pass.
    InvokeHelper(2, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, VTS_I4, index);
    return result;
}

short CTypeInfoItem::GetKind()
{
    // The variable's width has to match VT_I2, since the call writes through its address.
    SHORT result = 0;
    GetProperty(3, VT_I2, &result);
    return result;
}

long CTypeInfoItem::GetFunctionCount()
{
    LONG result = 0;
    GetProperty(4, VT_I4, &result);
    return result;
}

long CTypeInfoItem::GetVariableCount()
{
    LONG result = 0;
    GetProperty(5, VT_I4, &result);
    return result;
}

LPDISPATCH CTypeInfoItem::GetVariable(long index)
{
    LPDISPATCH result = nullptr;
    InvokeHelper(6, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, VTS_I4, index);
    return result;
}

long CTypeInfoItem::GetImplementedCount()
{
    LONG result = 0;
    GetProperty(7, VT_I4, &result);
    return result;
}

LPDISPATCH CTypeInfoItem::GetImplemented(long index)
{
    LPDISPATCH result = nullptr;
    InvokeHelper(8, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, VTS_I4, index);
    return result;
}
