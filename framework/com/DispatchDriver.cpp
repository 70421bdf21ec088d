/*
 * Turns a string of one-byte type codes plus C variable arguments into a dispatch call, and turns
 * the reply back into plain C++ values. AfxInvokeHelperV does the work in order: build the
 * arguments, invoke, raise failures as exceptions, copy by-reference results out, then convert the
 * return value. COleDispatchDriver holds the interface pointer and a flag telling whether it owns
 * a reference. Its property and InvokeHelper calls funnel into that one function, so a driver with
 * no pointer attached fails there with E_POINTER.
 */
#include "framework/com/DispatchDriver.h"

#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Holds a by-reference string or boolean in the form the callee expects while the call runs. The
// caller's CString or BOOL has a different layout, so it is copied in before the call and copied
// out afterwards.
struct ByRefBack
{
    VARTYPE type;
    void* target; // the caller's storage
    std::string text; // staging for strings
    VARIANT_BOOL flag = 0;
};

} // namespace

// Reads argList strictly in step with pbParamInfo, so a code that disagrees with the argument
// actually passed misreads that argument and those after it. A null or empty code string means no
// arguments.
void AfxInvokeHelperV(IDispatch* pDispatch, DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                      const BYTE* pbParamInfo, va_list argList)
{
    if (!pDispatch) AfxThrowOleException(E_POINTER);
    DISPPARAMS params;
    // The arguments point into these entries. Each is allocated on its own so that its address
    // stays put when the vector grows.
    std::vector<std::unique_ptr<ByRefBack>> backs;
    for (const BYTE* p = pbParamInfo; p && *p; ++p) {
        switch (*p) {
        // Types narrower than int arrive promoted to int, so the value is cut back here: 70000
        // passed as a short becomes 4464.
        case 0x02: params.args.emplace_back(LONG(SHORT(va_arg(argList, int))), VT_I2); break;
        case 0x03: params.args.emplace_back(LONG(va_arg(argList, int)), VT_I4); break;
        case 0x04:
        // A float is promoted to double in variable arguments, so both real codes read a double
        // and are passed on as one.
        case 0x05: params.args.emplace_back(va_arg(argList, double)); break;
        case 0x08: params.args.emplace_back(va_arg(argList, const char*)); break;
        case 0x09: params.args.emplace_back(va_arg(argList, IDispatch*), true); break;
        case 0x0A: params.args.emplace_back(LONG(va_arg(argList, int)), VT_ERROR); break;
        case 0x0B: params.args.push_back(VARIANT::Bool(va_arg(argList, int) != 0)); break;
        case 0x0C: {
            const VARIANT* v = va_arg(argList, const VARIANT*);
            // A null pointer is passed as an empty VARIANT rather than dropped, which keeps the
            // positions of later arguments.
            params.args.push_back(v ? *v : VARIANT());
            break;
        }
        case 0x0D: params.args.emplace_back(va_arg(argList, IUnknown*), true); break;
        case 0x11: params.args.emplace_back(LONG(BYTE(va_arg(argList, int))), VT_UI1); break;
        case 0x42: params.args.push_back(VARIANT::ByRef(VT_I2, va_arg(argList, SHORT*))); break;
        case 0x43: params.args.push_back(VARIANT::ByRef(VT_I4, va_arg(argList, LONG*))); break;
        case 0x48: {
            auto back = std::make_unique<ByRefBack>();
            back->type = VT_BSTR;
            back->target = va_arg(argList, CString*);
            // With a null target the callee still receives usable storage, and what it writes
            // there is discarded.
            if (back->target) back->text = static_cast<CString*>(back->target)->GetString();
            params.args.push_back(VARIANT::ByRef(VT_BSTR, &back->text));
            backs.push_back(std::move(back));
            break;
        }
        case 0x4B: {
            auto back = std::make_unique<ByRefBack>();
            back->type = VT_BOOL;
            back->target = va_arg(argList, BOOL*);
            // BOOL and VARIANT_BOOL differ in size and in their true value: 1 goes in as
            // VARIANT_TRUE (-1) and comes back as 1 through the != 0 test below.
            if (back->target) back->flag = *static_cast<BOOL*>(back->target) ? VARIANT_TRUE : VARIANT_FALSE;
            params.args.push_back(VARIANT::ByRef(VT_BOOL, &back->flag));
            backs.push_back(std::move(back));
            break;
        }
        case 0x4C: params.args.push_back(VARIANT::ByRef(VT_VARIANT, va_arg(argList, VARIANT*))); break;
        default: AfxThrowOleException(DISP_E_TYPEMISMATCH);
        }
    }

    VARIANT result;
    EXCEPINFO info;
    UINT argErr = 0;
    HRESULT hr = pDispatch->Invoke(dwDispID, LOCALE_USER_DEFAULT, wFlags, params, vtRet != VT_EMPTY ? &result : nullptr,
                                   &info, &argErr);
    // The object raised its own error, so its description, source and codes travel in the
    // exception instead of the bare HRESULT.
    if (hr == DISP_E_EXCEPTION) {
        COleDispatchException e(info.bstrDescription.c_str(), 0, info.wCode);
        e.m_strSource = info.bstrSource.c_str();
        e.m_scError = info.scode;
        throw e;
    }
    if (FAILED(hr)) AfxThrowOleException(hr);

    // Reached only after success, so a failed call leaves the caller's CString and BOOL targets as
    // they were. The other by-reference kinds point straight at the caller's storage and need no
    // copying.
    for (auto& back : backs) {
        if (!back->target) continue;
        if (back->type == VT_BSTR) *static_cast<CString*>(back->target) = back->text.c_str();
        else if (back->type == VT_BOOL) *static_cast<BOOL*>(back->target) = back->flag != 0;
    }
    if (vtRet == VT_EMPTY || !pvRet) return;
    VARIANT converted;
    // The object may answer in another type than the one asked for. This check comes after the
    // call, so a mismatch throws although the method has already run and the by-reference results
    // are stored.
    if (vtRet != VT_VARIANT && FAILED(VariantChangeType(&converted, &result, vtRet)))
        AfxThrowOleException(DISP_E_TYPEMISMATCH);
    switch (vtRet) {
    case VT_I2: *static_cast<SHORT*>(pvRet) = converted.iVal; break;
    case VT_I4: *static_cast<LONG*>(pvRet) = converted.lVal; break;
    case VT_BOOL: *static_cast<BOOL*>(pvRet) = converted.boolVal != 0; break;
    case VT_R8: *static_cast<double*>(pvRet) = converted.dblVal; break;
    case VT_R4: *static_cast<float*>(pvRet) = converted.fltVal; break;
    case VT_UI1: *static_cast<BYTE*>(pvRet) = converted.bVal; break;
    // A string's bytes come back whole, a NUL among them included.
    case VT_BSTR: *static_cast<CString*>(pvRet) = CString(converted.bstrVal); break;
    case VT_DISPATCH:
        *static_cast<IDispatch**>(pvRet) = converted.pdispVal;
        // The caller receives a reference of its own, which it must release.
        if (converted.pdispVal) converted.pdispVal->AddRef();
        break;
    case VT_VARIANT: *static_cast<VARIANT*>(pvRet) = result; break;
    default: AfxThrowOleException(DISP_E_TYPEMISMATCH);
    }
}

// The copy takes its own reference and therefore always releases it, even when the source only
// borrowed its pointer.
COleDispatchDriver::COleDispatchDriver(const COleDispatchDriver& other)
    : m_lpDispatch(other.m_lpDispatch), m_bAutoRelease(TRUE)
{
    if (m_lpDispatch) m_lpDispatch->AddRef();
}

COleDispatchDriver& COleDispatchDriver::operator=(const COleDispatchDriver& other)
{
    if (this != &other) {
        // The new reference is taken before the old one is dropped. If both drivers hold the same
        // object, the reverse order could destroy it in between.
        if (other.m_lpDispatch) other.m_lpDispatch->AddRef();
        ReleaseDispatch();
        m_lpDispatch = other.m_lpDispatch;
        m_bAutoRelease = TRUE;
    }
    return *this;
}

BOOL COleDispatchDriver::CreateDispatch(REFCLSID clsid, COleException* pError)
{
    // The old object is let go before the new one is created, so a failure leaves the driver
    // empty.
    ReleaseDispatch();
    IDispatch* p = nullptr;
    HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&p));
    if (FAILED(hr)) {
        if (pError) pError->m_sc = hr;
        return FALSE;
    }
    AttachDispatch(p, TRUE);
    return TRUE;
}

BOOL COleDispatchDriver::CreateDispatch(LPCTSTR lpszProgID, COleException* pError)
{
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(lpszProgID, &clsid);
    // An unknown ProgID returns before anything is released, so here the driver keeps its current
    // object.
    if (FAILED(hr)) {
        if (pError) pError->m_sc = hr;
        return FALSE;
    }
    return CreateDispatch(clsid, pError);
}

// Adds no reference: with bAutoRelease set, the driver takes over the one the caller holds.
void COleDispatchDriver::AttachDispatch(IDispatch* lpDispatch, BOOL bAutoRelease)
{
    ReleaseDispatch();
    m_lpDispatch = lpDispatch;
    m_bAutoRelease = bAutoRelease;
}

// Hands the pointer over without releasing it. A reference the driver owned now belongs to the
// caller.
IDispatch* COleDispatchDriver::DetachDispatch()
{
    IDispatch* p = m_lpDispatch;
    m_lpDispatch = nullptr;
    return p;
}

void COleDispatchDriver::ReleaseDispatch()
{
    // A borrowed pointer is only forgotten; its owner still has to release it.
    if (m_lpDispatch && m_bAutoRelease) m_lpDispatch->Release();
    m_lpDispatch = nullptr;
}

void COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                      const BYTE* pbParamInfo, ...)
{
    va_list args;
    va_start(args, pbParamInfo);
    try {
        AfxInvokeHelperV(m_lpDispatch, dwDispID, wFlags, vtRet, pvRet, pbParamInfo, args);
    } catch (...) {
        // The argument list must be ended on the exception path too, before the error travels on.
        va_end(args);
        throw;
    }
    va_end(args);
}

// Serves the VTS_ string literals, which are char arrays; the codes are read as unsigned bytes.
void COleDispatchDriver::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet,
                                      const char* pbParamInfo, ...)
{
    va_list args;
    va_start(args, pbParamInfo);
    try {
        AfxInvokeHelperV(m_lpDispatch, dwDispID, wFlags, vtRet, pvRet, reinterpret_cast<const BYTE*>(pbParamInfo),
                         args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

void COleDispatchDriver::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const
{
    const_cast<COleDispatchDriver*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, VTS_NONE);
}

void COleDispatchDriver::SetPropertyV(DISPID dwDispID, int vtProp, ...)
{
    va_list args;
    va_start(args, vtProp);
    // Builds a one-code type string from the value's type, relying on the VTS_ codes for by-value
    // types matching the VARTYPE numbers: VT_BSTR, 8, gives the same byte as VTS_BSTR.
    BYTE info[2] = {BYTE(vtProp == VT_VARIANT ? 0x0C : vtProp), 0};
    if (vtProp == VT_R8 || vtProp == VT_R4) info[0] = 0x05;
    try {
        AfxInvokeHelperV(m_lpDispatch, dwDispID, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, info, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}
