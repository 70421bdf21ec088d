#pragma once
// A function of a type of the reader. Two readings are the driver's own: the
// name gains "Get" or "Set" by its invoke kind, and the return type text
// reads as the wrappers write it.

#include "framework/com/DispatchDriver.h"
#include "framework/core/CString.h"

class CFunctionItem : public COleDispatchDriver
{
public:
    // "Get" + name for a property get (2), "Set" + name for a put (4).
    CString GetName();
    // 1 method, 2 property get, 4 property put, 8 put by reference.
    short GetInvokeKind();
    LPDISPATCH GetParameter(short index);
    short GetParameterCount();
    CString GetDocumentation();
    long GetMemberId();
    // "LPDISPATCH" for any text ending in "*", "long" for "INT", "CString"
    // for "BSTR" (both with case), else the text as it is.
    CString GetReturnType();
};
