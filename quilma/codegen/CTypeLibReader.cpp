/*
 * Drives the reader component: Load names the file to read, then GetType hands out its types by
 * index until it returns null.
 */
#include "quilma/codegen/CTypeLibReader.h"

const CLSID CLSID_TypeLibReader = MakeGUID("{5C1E7A30-2B4D-4E8F-9A61-3D0C7B2E8F41}");
const IID IID_ITypeLibReader = MakeGUID("{5C1E7A31-2B4D-4E8F-9A61-3D0C7B2E8F41}");

void CTypeLibReader::Load(const CString& path)
{
    InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR, path.GetString());
}

LPDISPATCH CTypeLibReader::GetType(long index)
{
    LPDISPATCH result = nullptr;
    InvokeHelper(2, DISPATCH_PROPERTYGET, VT_DISPATCH, &result, VTS_I4, index);
    return result;
}
