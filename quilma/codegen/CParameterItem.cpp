/*
 * Reads a parameter's name and type over dispatch, as string properties 1 and 2.
 */
#include "quilma/codegen/CParameterItem.h"

CString CParameterItem::GetName()
{
    CString result;
    GetProperty(1, VT_BSTR, &result);
    return result;
}

CString CParameterItem::GetType()
{
    CString result;
    GetProperty(2, VT_BSTR, &result);
    return result;
}
