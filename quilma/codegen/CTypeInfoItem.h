#pragma once
// A type of the reader: an enumeration (kind 0), a dispatch interface (4), or another kind.

#include "framework/com/DispatchDriver.h"
#include "framework/core/CString.h"

class CTypeInfoItem : public COleDispatchDriver
{
public:
    CString GetName();
    LPDISPATCH GetFunction(long index);
    short GetKind();
    long GetFunctionCount();
    long GetVariableCount();
    LPDISPATCH GetVariable(long index);
    long GetImplementedCount();
    LPDISPATCH GetImplemented(long index);
};
