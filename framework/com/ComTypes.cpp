/*
 * Compares GUIDs and converts them to and from text, and gives VARIANT its ownership and
 * conversion rules. A VARIANT keeps text in a std::string and other values in storage overlaid on
 * dblVal, so a copy or move transfers the string and then sizeof(double) raw bytes. An object
 * pointer carries one counted reference: copying adds one, moving hands it over and Clear drops
 * it. VariantChangeType flattens by-reference input with VariantDeref and reads numbers through
 * ToNumber; VariantStoreByRef converts through it before writing to the storage a by-reference
 * variant points at.
 */
#include "framework/com/ComTypes.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <tuple>

// ---- identifiers -----------------------------------------------------------

bool GUID::operator==(const GUID& o) const
{
    return Data1 == o.Data1 && Data2 == o.Data2 && Data3 == o.Data3 && std::memcmp(Data4, o.Data4, 8) == 0;
}

// Compares field by field, with Data4 as unsigned bytes. Neither of two GUIDs sorts before the
// other exactly when == holds, so this can order a map or set.
bool GUID::operator<(const GUID& o) const
{
    if (Data1 != o.Data1) return Data1 < o.Data1;
    if (Data2 != o.Data2) return Data2 < o.Data2;
    if (Data3 != o.Data3) return Data3 < o.Data3;
    return std::memcmp(Data4, o.Data4, 8) < 0;
}

const GUID GUID_NULL{};
// Set during static initialization, so static initializers in other source files cannot count on
// these ids being ready.
const IID IID_IUnknown = MakeGUID("{00000000-0000-0000-C000-000000000046}");
const IID IID_IDispatch = MakeGUID("{00020400-0000-0000-C000-000000000046}");
const IID IID_IClassFactory = MakeGUID("{00000001-0000-0000-C000-000000000046}");
const IID IID_IConnectionPointContainer = MakeGUID("{B196B284-BAB4-101A-B69C-00AA00341D07}");
const IID IID_IConnectionPoint = MakeGUID("{B196B286-BAB4-101A-B69C-00AA00341D07}");

std::string StringFromGUID(REFGUID g)
{
    // The text is always 38 characters, which with the terminator takes 39 of the 40 bytes.
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", unsigned(g.Data1),
                  unsigned(g.Data2), unsigned(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4],
                  g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

namespace {

// Reads exactly the given number of digits without looking for the end of the text, so the caller
// checks the length first. Eight digits fill the 32 bits. "1A" gives 1, then (1 << 4) | 10 = 26.
bool ParseHex(const char* text, int digits, std::uint32_t& out)
{
    out = 0;
    for (int i = 0; i < digits; ++i) {
        char c = text[i];
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else return false;
        out = (out << 4) | std::uint32_t(v);
    }
    return true;
}

} // namespace

HRESULT CLSIDFromString(const char* text, CLSID* pclsid)
{
    if (!pclsid) return E_POINTER;
    *pclsid = GUID_NULL;
    // The length test comes before the indexed ones, so every fixed position used here and below
    // lies inside the text.
    if (!text || std::strlen(text) != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' ||
        text[14] != '-' || text[19] != '-' || text[24] != '-')
        return CO_E_CLASSSTRING;
    // Parsing fills a local, so a failure halfway leaves the caller with GUID_NULL and not a
    // partly filled id.
    GUID g;
    std::uint32_t v;
    if (!ParseHex(text + 1, 8, v)) return CO_E_CLASSSTRING;
    g.Data1 = v;
    if (!ParseHex(text + 10, 4, v)) return CO_E_CLASSSTRING;
    g.Data2 = WORD(v);
    if (!ParseHex(text + 15, 4, v)) return CO_E_CLASSSTRING;
    g.Data3 = WORD(v);
    // Where each Data4 byte starts: the step from 22 to 25 skips the dash at 24, and the last pair
    // ends just before the brace at 37.
    const int offsets[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!ParseHex(text + offsets[i], 2, v)) return CO_E_CLASSSTRING;
        g.Data4[i] = BYTE(v);
    }
    *pclsid = g;
    return S_OK;
}

// Drops the error code: malformed text silently gives GUID_NULL.
GUID MakeGUID(const char* text)
{
    GUID g;
    CLSIDFromString(text, &g);
    return g;
}

// ---- variants ----------------------------------------------------------------

namespace {

// A by-reference variant has VT_BYREF set in vt and matches neither test, so the object it points
// at is not counted.
void AddRefValue(VARIANT& v)
{
    if (v.vt == VT_DISPATCH && v.pdispVal) v.pdispVal->AddRef();
    if (v.vt == VT_UNKNOWN && v.punkVal) v.punkVal->AddRef();
}

} // namespace

VARIANT::VARIANT(const VARIANT& other) : vt(other.vt), bstrVal(other.bstrVal)
{
    dblVal = 0;
    std::memcpy(static_cast<void*>(&dblVal), static_cast<const void*>(&other.dblVal), sizeof(double));
    if (vt == VT_DISPATCH) pdispVal = other.pdispVal;
    else if (vt == VT_UNKNOWN) punkVal = other.punkVal;
    AddRefValue(*this);
}

VARIANT::VARIANT(VARIANT&& other) noexcept : vt(other.vt), bstrVal(std::move(other.bstrVal))
{
    std::memcpy(static_cast<void*>(&dblVal), static_cast<const void*>(&other.dblVal), sizeof(double));
    // The pointer now belongs to this variant. Marking the source empty keeps its destructor from
    // releasing the same reference.
    other.vt = VT_EMPTY;
    other.dblVal = 0;
}

VARIANT& VARIANT::operator=(const VARIANT& other)
{
    if (this != &other) {
        // Copying first adds the new reference before the old one is released, so an object held
        // by both sides cannot reach zero in between. If copying the text throws, this variant is
        // unchanged.
        VARIANT copy(other);
        *this = std::move(copy);
    }
    return *this;
}

VARIANT& VARIANT::operator=(VARIANT&& other) noexcept
{
    if (this != &other) {
        Clear();
        vt = other.vt;
        bstrVal = std::move(other.bstrVal);
        std::memcpy(static_cast<void*>(&dblVal), static_cast<const void*>(&other.dblVal), sizeof(double));
        other.vt = VT_EMPTY;
        other.dblVal = 0;
    }
    return *this;
}

VARIANT::~VARIANT() { Clear(); }

// Narrows without a range check: 70000 as VT_I2 stores 4464. VariantChangeType tests the range
// before calling this. A type not listed becomes VT_I4.
VARIANT::VARIANT(LONG value, VARTYPE type) : vt(type)
{
    // Clears the full width first, because copies take sizeof(double) bytes even when a narrower
    // member is set.
    dblVal = 0;
    switch (type) {
    case VT_I2: iVal = SHORT(value); break;
    case VT_BOOL: boolVal = value ? VARIANT_TRUE : VARIANT_FALSE; break;
    case VT_UI1: bVal = BYTE(value); break;
    case VT_UI2: iVal = SHORT(value); break;
    case VT_UI4: lVal = value; break;
    case VT_ERROR: scode = value; break;
    default: vt = VT_I4; lVal = value; break;
    }
}

VARIANT::VARIANT(SHORT value, VARTYPE type) : VARIANT(LONG(value), type) {}

VARIANT::VARIANT(double value) : vt(VT_R8) { dblVal = value; }

VARIANT::VARIANT(const char* text) : vt(VT_BSTR), bstrVal(text ? text : "") { dblVal = 0; }

VARIANT::VARIANT(const std::string& text) : vt(VT_BSTR), bstrVal(text) { dblVal = 0; }

// With addRef false the variant takes over the caller's reference; Clear releases it either way.
VARIANT::VARIANT(IDispatch* pDisp, bool addRef) : vt(VT_DISPATCH)
{
    dblVal = 0;
    pdispVal = pDisp;
    if (addRef && pDisp) pDisp->AddRef();
}

VARIANT::VARIANT(IUnknown* pUnk, bool addRef) : vt(VT_UNKNOWN)
{
    dblVal = 0;
    punkVal = pUnk;
    if (addRef && pUnk) pUnk->AddRef();
}

VARIANT VARIANT::Bool(bool value) { return VARIANT(LONG(value ? 1 : 0), VT_BOOL); }

// The variant only borrows the storage, which must outlive it and really be of the given type,
// since later casts rely on that.
VARIANT VARIANT::ByRef(VARTYPE type, void* storage)
{
    VARIANT v;
    v.vt = VARTYPE(type | VT_BYREF);
    v.byref = storage;
    return v;
}

// Resets every field before calling Release. Release may run a destructor that reaches this
// variant again, which then finds it empty and does not release twice.
void VARIANT::Clear()
{
    VARTYPE old = vt;
    IUnknown* release = nullptr;
    if (old == VT_DISPATCH) release = pdispVal;
    else if (old == VT_UNKNOWN) release = punkVal;
    vt = VT_EMPTY;
    dblVal = 0;
    bstrVal.clear();
    if (release) release->Release();
}

namespace {

bool ToNumber(const VARIANT& v, double& out)
{
    switch (v.vt) {
    case VT_EMPTY: out = 0; return true;
    case VT_I2: out = v.iVal; return true;
    case VT_I4: out = v.lVal; return true;
    case VT_R4: out = v.fltVal; return true;
    case VT_R8: out = v.dblVal; return true;
    // True counts as -1, so it converts to VT_I4 as -1 and is out of range for the unsigned types.
    case VT_BOOL: out = v.boolVal ? -1 : 0; return true;
    case VT_UI1: out = v.bVal; return true;
    // VT_UI2 shares the signed iVal: 65535 is stored as -1, and the cast restores it.
    case VT_UI2: out = USHORT(v.iVal); return true;
    case VT_UI4: out = DWORD(v.lVal); return true;
    case VT_ERROR: out = v.scode; return true;
    case VT_BSTR: {
        const std::string& s = v.bstrVal;
        std::size_t b = 0, e = s.size();
        while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
        while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
        // Blank text is a mismatch, while VT_EMPTY counts as 0.
        if (b == e) return false;
        const char* first = s.data() + b;
        // std::from_chars does not accept a leading plus sign.
        if (*first == '+') ++first;
        auto [ptr, ec] = std::from_chars(first, s.data() + e, out);
        // "nan" and "inf" are words, not numbers.
        return ec == std::errc() && ptr == s.data() + e && std::isfinite(out);
    }
    default: return false;
    }
}

} // namespace

// Works on local values and assigns dest only on success, so a failure leaves dest as it was and
// dest may be the same variant as src. VT_VARIANT accepts the value with whatever type it has.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, VARTYPE type)
{
    if (!dest || !src) return E_POINTER;
    VARIANT value = VariantDeref(*src);
    if (type == VT_VARIANT || value.vt == type) {
        *dest = std::move(value);
        return S_OK;
    }
    VARIANT out;
    switch (type) {
    case VT_EMPTY: break;
    case VT_BSTR: {
        std::string text;
        switch (value.vt) {
        case VT_EMPTY: break;
        case VT_BOOL: text = value.boolVal ? "True" : "False"; break;
        case VT_R4:
        case VT_R8: {
            char buf[64];
            // Fifteen significant digits hide binary rounding noise, so the double 0.1 prints as
            // "0.1".
            std::snprintf(buf, sizeof buf, "%.15g", value.vt == VT_R8 ? value.dblVal : double(value.fltVal));
            text = buf;
            break;
        }
        default: {
            double d;
            if (!ToNumber(value, d)) return DISP_E_TYPEMISMATCH;
            text = std::to_string(static_cast<long long>(d));
        }
        }
        out = VARIANT(text);
        break;
    }
    case VT_I2:
    case VT_I4:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_ERROR: {
        double d;
        if (!ToNumber(value, d)) return DISP_E_TYPEMISMATCH;
        if (!std::isfinite(d)) return DISP_E_TYPEMISMATCH;
        // Rounds before the range test, with halves going to even in the default rounding mode:
        // 2.5 gives 2 and 3.5 gives 4. For VT_I2, 32767.4 therefore fits and 32767.5 does not.
        d = std::nearbyint(d);
        const bool isUnsigned = type == VT_UI1 || type == VT_UI2 || type == VT_UI4;
        double lo = type == VT_I2 ? -32768.0 : isUnsigned ? 0.0 : -2147483648.0;
        double hi = type == VT_I2 ? 32767.0
                    : type == VT_UI1 ? 255.0
                    : type == VT_UI2 ? 65535.0
                    : type == VT_UI4 ? 4294967295.0
                                     : 2147483647.0;
        if (d < lo || d > hi) return DISP_E_TYPEMISMATCH;
        // Goes through long long because a VT_UI4 value may exceed LONG: 4294967295 is stored as
        // -1, which ToNumber reads back as 4294967295.
        out = VARIANT(LONG(static_cast<long long>(d)), type);
        break;
    }
    case VT_BOOL: {
        double d;
        // Just these two spellings of each word are known. Other text must be a number, so "-1" is
        // true, "0" is false and "TRUE" is a mismatch.
        if (value.vt == VT_BSTR && (value.bstrVal == "True" || value.bstrVal == "true")) d = 1;
        else if (value.vt == VT_BSTR && (value.bstrVal == "False" || value.bstrVal == "false")) d = 0;
        else if (!ToNumber(value, d)) return DISP_E_TYPEMISMATCH;
        out = VARIANT::Bool(d != 0);
        break;
    }
    case VT_R4:
    case VT_R8: {
        double d;
        if (!ToNumber(value, d)) return DISP_E_TYPEMISMATCH;
        // A finite number too big for a float does not fit (no silent infinity).
        if (type == VT_R4 && std::isfinite(d) && std::fabs(d) > double(std::numeric_limits<float>::max()))
            return DISP_E_TYPEMISMATCH;
        out = VARIANT(d);
        if (type == VT_R4) {
            out.vt = VT_R4;
            out.fltVal = float(d);
        }
        break;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN:
        // The one conversion between object types. It adds a reference because the local value
        // releases its own on return. VT_UNKNOWN to VT_DISPATCH is refused, even for a null
        // pointer.
        if (value.vt == VT_DISPATCH && type == VT_UNKNOWN) {
            out = VARIANT(static_cast<IUnknown*>(value.pdispVal), true);
            break;
        }
        if (value.vt == VT_EMPTY || value.vt == VT_NULL) {
            out.vt = type;
            out.punkVal = nullptr;
            break;
        }
        return DISP_E_TYPEMISMATCH;
    default: return DISP_E_TYPEMISMATCH;
    }
    *dest = std::move(out);
    return S_OK;
}

// Follows one level only: a referenced VARIANT that is itself by reference comes back still by
// reference. A null pointer or an unlisted type gives VT_EMPTY.
VARIANT VariantDeref(const VARIANT& v)
{
    if (!v.IsByRef()) return v;
    if (!v.byref) return VARIANT();
    switch (VARTYPE(v.vt & ~VT_BYREF)) {
    case VT_BSTR: return VARIANT(*static_cast<std::string*>(v.byref));
    case VT_I4: return VARIANT(*static_cast<LONG*>(v.byref));
    case VT_I2: return VARIANT(*static_cast<SHORT*>(v.byref));
    case VT_BOOL: return VARIANT::Bool(*static_cast<VARIANT_BOOL*>(v.byref) != 0);
    case VT_R8: return VARIANT(*static_cast<double*>(v.byref));
    case VT_VARIANT: return *static_cast<VARIANT*>(v.byref);
    default: return VARIANT();
    }
}

// Changes the storage pointed at, never target's own type or pointer. Conversion comes first, so a
// failure leaves the storage untouched; 2.5 stored through a LONG reference writes 2.
HRESULT VariantStoreByRef(VARIANT& target, const VARIANT& value)
{
    if (!target.IsByRef() || !target.byref) return DISP_E_TYPEMISMATCH;
    VARTYPE type = VARTYPE(target.vt & ~VT_BYREF);
    VARIANT converted;
    HRESULT hr = VariantChangeType(&converted, &value, type);
    if (FAILED(hr)) return hr;
    switch (type) {
    case VT_BSTR: *static_cast<std::string*>(target.byref) = converted.bstrVal; break;
    case VT_I4: *static_cast<LONG*>(target.byref) = converted.lVal; break;
    case VT_I2: *static_cast<SHORT*>(target.byref) = converted.iVal; break;
    case VT_BOOL: *static_cast<VARIANT_BOOL*>(target.byref) = converted.boolVal; break;
    case VT_R8: *static_cast<double*>(target.byref) = converted.dblVal; break;
    case VT_VARIANT: *static_cast<VARIANT*>(target.byref) = converted; break;
    // Types such as VT_UI1 convert but cannot be stored here; the cases match those VariantDeref
    // can read.
    default: return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}
