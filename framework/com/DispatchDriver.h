#pragma once
// Calling a dispatch interface with typed arguments: InvokeHelper takes the
// argument types as a string of VTS_ codes and the arguments after it, as the
// platform's wrappers are written:
//
//   InvokeHelper(0x8, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_I4 VTS_I4, text, code, id);
//
// Arguments by code: VTS_I2, VTS_I4, VTS_BOOL, VTS_UI1 an int; VTS_R4, VTS_R8 a double;
// VTS_BSTR a const char*; VTS_DISPATCH an IDispatch*; VTS_VARIANT a const VARIANT*;
// VTS_PI2 a SHORT*; VTS_PI4 a LONG*; VTS_PBOOL a BOOL*; VTS_PBSTR a CString*;
// VTS_PVARIANT a VARIANT*. Results by type: VT_I2 SHORT*, VT_I4 LONG*, VT_BOOL BOOL*,
// VT_R8 double*, VT_BSTR CString*, VT_DISPATCH IDispatch** (one reference),
// VT_VARIANT VARIANT*. A failed call throws COleDispatchException (the object
// raised an error) or COleException (any other failure).

#include "framework/com/ComExceptions.h"
#include "framework/com/ComTypes.h"

#include <cstdarg>

#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"
#define VTS_UI1 "\x11"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PBSTR "\x48"
#define VTS_PBOOL "\x4B"
#define VTS_PVARIANT "\x4C"
#define VTS_NONE ""

void AfxInvokeHelperV(IDispatch* pDispatch, DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                      const BYTE* pbParamInfo, va_list args);

class COleDispatchDriver
{
public:
    COleDispatchDriver() = default;
    explicit COleDispatchDriver(IDispatch* lpDispatch, BOOL bAutoRelease = TRUE)
        : m_lpDispatch(lpDispatch), m_bAutoRelease(bAutoRelease)
    {
    }
    COleDispatchDriver(const COleDispatchDriver& other);
    COleDispatchDriver& operator=(const COleDispatchDriver& other);
    ~COleDispatchDriver() { ReleaseDispatch(); }

    BOOL CreateDispatch(REFCLSID clsid, COleException* pError = nullptr);
    BOOL CreateDispatch(LPCTSTR lpszProgID, COleException* pError = nullptr);
    void AttachDispatch(IDispatch* lpDispatch, BOOL bAutoRelease = TRUE);
    IDispatch* DetachDispatch();
    void ReleaseDispatch();

    void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const BYTE* pbParamInfo, ...);
    void InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const char* pbParamInfo, ...);
    void GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const;
    // The value follows the type, as the variable arguments pass it; the
    // type goes on as an int, so reading the arguments after it is defined.
    template <class... Value> void SetProperty(DISPID dwDispID, VARTYPE vtProp, Value... value)
    {
        SetPropertyV(dwDispID, int(vtProp), value...);
    }
    void SetPropertyV(DISPID dwDispID, int vtProp, ...);

    IDispatch* m_lpDispatch = nullptr;
    BOOL m_bAutoRelease = TRUE;
};
