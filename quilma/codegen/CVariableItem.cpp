/*
 * Reads a variable's name, type and two identifiers as properties 1 to 4; each result variable is
 * as wide as its VT_ type.
 */
#include "quilma/codegen/CVariableItem.h"

CString CVariableItem::GetName()
{
    CString result;
    GetProperty(1, VT_BSTR, &result);
    return result;
}

CString CVariableItem::GetType()
{
    CString result;
    GetProperty(2, VT_BSTR, &result);
    return result;
}

short CVariableItem::GetSetterId()
{
    SHORT result = 0;
    GetProperty(3, VT_I2, &result);
    return result;
}

long CVariableItem::GetGetterId()
{
    LONG result = 0;
    GetProperty(4, VT_I4, &result);
    return result;
}
