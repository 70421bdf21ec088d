#pragma once
// A parameter of a function of the reader.

#include "framework/com/DispatchDriver.h"
#include "framework/core/CString.h"

class CParameterItem : public COleDispatchDriver
{
public:
    CString GetName();
    CString GetType();
};
