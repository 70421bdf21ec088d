#pragma once
// A variable of a type of the reader: a constant of an enumeration or a
// property of a dispatch interface.

#include "framework/com/DispatchDriver.h"
#include "framework/core/CString.h"

class CVariableItem : public COleDispatchDriver
{
public:
    CString GetName();
    CString GetType();
    // The identifier the property setter writes (16 bits).
    short GetSetterId();
    // The identifier the property getter writes (32 bits).
    long GetGetterId();
};
