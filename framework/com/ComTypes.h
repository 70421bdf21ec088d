#pragma once
// The small component model: identifiers, result codes, variants and the
// three interfaces every component speaks (IUnknown, IDispatch, IClassFactory),
// plus connection points for events. In-process only.

#include "framework/core/WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// ---- identifiers -----------------------------------------------------------

struct GUID
{
    DWORD Data1 = 0;
    WORD Data2 = 0;
    WORD Data3 = 0;
    BYTE Data4[8] = {};

    bool operator==(const GUID& o) const;
    bool operator!=(const GUID& o) const { return !(*this == o); }
    bool operator<(const GUID& o) const;
};
using CLSID = GUID;
using IID = GUID;
using REFGUID = const GUID&;
using REFCLSID = const GUID&;
using REFIID = const GUID&;

extern const GUID GUID_NULL;
extern const IID IID_IUnknown;
extern const IID IID_IDispatch;
extern const IID IID_IClassFactory;
extern const IID IID_IConnectionPointContainer;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.
std::string StringFromGUID(REFGUID guid);
// Accepts the braced form in any case; anything else is CO_E_CLASSSTRING.
HRESULT CLSIDFromString(const char* text, CLSID* pclsid);
// A GUID written in code; a malformed text gives GUID_NULL (caught by tests).
GUID MakeGUID(const char* text);

// ---- result codes ----------------------------------------------------------

using SCODE = HRESULT;
using DISPID = LONG;
using VARTYPE = USHORT;
using VARIANT_BOOL = SHORT;
using LCID = DWORD;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr HRESULT MAKE_HRESULT(unsigned sev, unsigned fac, unsigned code)
{
    return HRESULT((std::uint32_t(sev) << 31) | (std::uint32_t(fac) << 16) | std::uint32_t(code));
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = HRESULT(0x80004001);
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002);
constexpr HRESULT E_POINTER = HRESULT(0x80004003);
constexpr HRESULT E_FAIL = HRESULT(0x80004005);
constexpr HRESULT E_UNEXPECTED = HRESULT(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = HRESULT(0x8007000E);
constexpr HRESULT E_INVALIDARG = HRESULT(0x80070057);
constexpr HRESULT E_ACCESSDENIED = HRESULT(0x80070005);
// The library file could not be loaded.
constexpr HRESULT HRESULT_MOD_NOT_FOUND = HRESULT(0x8007007E);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = HRESULT(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = HRESULT(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = HRESULT(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = HRESULT(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = HRESULT(0x80020006);
constexpr HRESULT DISP_E_EXCEPTION = HRESULT(0x80020009);
constexpr HRESULT DISP_E_BADPARAMCOUNT = HRESULT(0x8002000E);
constexpr HRESULT CONNECT_E_NOCONNECTION = HRESULT(0x80040200);
constexpr HRESULT CONNECT_E_CANNOTCONNECT = HRESULT(0x80040202);
constexpr HRESULT CLASS_E_NOAGGREGATION = HRESULT(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = HRESULT(0x80040111);
constexpr HRESULT REGDB_E_READREGDB = HRESULT(0x80040150);
constexpr HRESULT REGDB_E_WRITEREGDB = HRESULT(0x80040151);
constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT(0x80040154);
constexpr HRESULT TYPE_E_LIBNOTREGISTERED = HRESULT(0x8002801D);
constexpr HRESULT TYPE_E_REGISTRYACCESS = HRESULT(0x8002801C);
constexpr HRESULT CO_E_CLASSSTRING = HRESULT(0x800401F3);
constexpr HRESULT CO_E_ERRORINDLL = HRESULT(0x800401F9);
constexpr HRESULT CO_E_DLLNOTFOUND = HRESULT(0x8004015F);
constexpr HRESULT SELFREG_E_TYPELIB = HRESULT(0x80040200);
constexpr HRESULT SELFREG_E_CLASS = HRESULT(0x80040201);

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
constexpr DWORD CLSCTX_ALL = 0x17;

constexpr LCID LOCALE_USER_DEFAULT = 1024;

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_VALUE = 0;
constexpr DISPID DISPID_PROPERTYPUT = -3;

constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;

// ---- variants ----------------------------------------------------------------

enum : VARTYPE
{
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_BYREF = 0x4000,
};

constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

struct IUnknown;
struct IDispatch;

// A value passed through dispatch. Strings are narrow (UTF-8 bytes) and kept
// by value; interface pointers hold a reference while stored. A by-reference
// variant (VT_BYREF | type) points at the caller's storage: std::string for
// VT_BSTR, LONG, SHORT, VARIANT_BOOL, double or VARIANT.
class VARIANT
{
public:
    VARIANT() = default;
    VARIANT(const VARIANT& other);
    VARIANT(VARIANT&& other) noexcept;
    VARIANT& operator=(const VARIANT& other);
    VARIANT& operator=(VARIANT&& other) noexcept;
    ~VARIANT();

    // Typed constructors (COleVariant-style).
    VARIANT(LONG value, VARTYPE type = VT_I4);
    VARIANT(SHORT value, VARTYPE type = VT_I2);
    VARIANT(double value);
    VARIANT(const char* text);
    VARIANT(const std::string& text);
    VARIANT(IDispatch* pDisp, bool addRef = true);
    VARIANT(IUnknown* pUnk, bool addRef);
    static VARIANT Bool(bool value);
    static VARIANT ByRef(VARTYPE type, void* storage);

    void Clear();

    VARTYPE vt = VT_EMPTY;
    union
    {
        LONG lVal;
        SHORT iVal;
        VARIANT_BOOL boolVal;
        double dblVal;
        float fltVal;
        BYTE bVal;
        SCODE scode;
        IDispatch* pdispVal;
        IUnknown* punkVal;
        void* byref;
    };
    std::string bstrVal;

    bool IsByRef() const { return (vt & VT_BYREF) != 0; }
};
using COleVariant = VARIANT;
using VARIANTARG = VARIANT;

// Converts in place; the platform's coercions between numbers, booleans and
// strings (a string that is not a number gives DISP_E_TYPEMISMATCH).
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, VARTYPE type);
// The value read through a by-reference variant (a plain copy otherwise).
VARIANT VariantDeref(const VARIANT& v);
// Writes through a by-reference variant after converting to its type.
HRESULT VariantStoreByRef(VARIANT& target, const VARIANT& value);

// Arguments in the order of the member's parameters (the first parameter first).
struct DISPPARAMS
{
    std::vector<VARIANT> args;
};

struct EXCEPINFO
{
    WORD wCode = 0;
    std::string bstrSource;
    std::string bstrDescription;
    SCODE scode = 0;
};

// ---- interfaces ----------------------------------------------------------------

struct IUnknown
{
    virtual HRESULT QueryInterface(REFIID riid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};
using LPUNKNOWN = IUnknown*;

struct DispInterfaceInfo;

struct IDispatch : IUnknown
{
    // 1 when the object offers its member table.
    virtual HRESULT GetTypeInfoCount(UINT* pctinfo) = 0;
    // The member table that stands for type information.
    virtual HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, const DispInterfaceInfo** ppInfo) = 0;
    // Names compare ignoring case, as the platform's automation does.
    virtual HRESULT GetIDsOfNames(const char* name, LCID lcid, DISPID* pDispId) = 0;
    virtual HRESULT Invoke(DISPID dispId, LCID lcid, WORD wFlags, DISPPARAMS& params, VARIANT* pResult,
                           EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;
};
// LPDISPATCH is declared in framework/core/CObject.h for the command targets.

struct IClassFactory : IUnknown
{
    virtual HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) = 0;
    virtual HRESULT LockServer(BOOL fLock) = 0;
};

struct IConnectionPoint : IUnknown
{
    virtual HRESULT GetConnectionInterface(IID* pIID) = 0;
    virtual HRESULT Advise(IUnknown* pUnkSink, DWORD* pdwCookie) = 0;
    virtual HRESULT Unadvise(DWORD dwCookie) = 0;
};

struct IConnectionPointContainer : IUnknown
{
    virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) = 0;
};

extern const IID IID_IConnectionPoint;

// Holds one reference, released on destruction (a small CComPtr).
template <class T>
class CComPtr
{
public:
    CComPtr() = default;
    CComPtr(T* p) : m_p(p) { if (m_p) m_p->AddRef(); }
    CComPtr(const CComPtr& o) : CComPtr(o.m_p) {}
    CComPtr& operator=(const CComPtr& o)
    {
        if (o.m_p) o.m_p->AddRef();
        Release();
        m_p = o.m_p;
        return *this;
    }
    ~CComPtr() { Release(); }
    void Release()
    {
        if (m_p) {
            T* p = m_p;
            m_p = nullptr;
            p->Release();
        }
    }
    // Takes over a reference the caller already owns.
    void Attach(T* p) { Release(); m_p = p; }
    T* Detach() { T* p = m_p; m_p = nullptr; return p; }
    T** operator&() { Release(); return &m_p; }
    T* operator->() const { return m_p; }
    operator T*() const { return m_p; }
    T* p() const { return m_p; }

private:
    T* m_p = nullptr;
};
