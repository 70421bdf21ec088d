#pragma once
// The dispatch drivers of the type-library reader component and the objects
// it hands out (types, functions, parameters, variables). A failing call
// throws the framework's dispatch exception.

#include "framework/com/DispatchDriver.h"
#include "framework/core/CString.h"

// The reader's class and interface identifiers.
extern const CLSID CLSID_TypeLibReader;
extern const IID IID_ITypeLibReader;

class CTypeLibReader : public COleDispatchDriver
{
public:
    // Loads the type library of the component file.
    void Load(const CString& path);
    // The type at the index (one reference, the caller's), null after the last.
    LPDISPATCH GetType(long index);
};
