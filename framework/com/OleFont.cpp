/*
 * Provides an immutable font object that copies a FONTDESC once and then answers from that copy.
 * The same values can be read through typed getters or by dispatch id, where a name is first
 * turned into an id and the id is then passed to Invoke. Both interfaces lead to one object with
 * one reference count, which deletes the object when it reaches zero. OleCreateFontIndirect is the
 * way in and leaves the caller holding the single reference.
 */
#include "framework/com/OleFont.h"

#include "framework/com/TypeInfo.h"

#include <new>

const IID IID_IFont = MakeGUID("{BEF6E002-A874-101A-8BBA-00AA00300CAB}");
const IID IID_IFontDisp = MakeGUID("{BEF6E003-A874-101A-8BBA-00AA00300CAB}");

namespace
{

class COleFont final : public IFont, public IFontDisp
{
public:
    // A null name becomes an empty string, because a std::string must not be built from a null
    // pointer. The text is copied, so the description need not outlive this call.
    explicit COleFont(const FONTDESC& desc)
        : m_name(desc.lpstrName != nullptr ? desc.lpstrName : ""), m_size(desc.cySize), m_weight(desc.sWeight),
          m_charset(desc.sCharset), m_italic(desc.fItalic != 0), m_underline(desc.fUnderline != 0),
          m_strike(desc.fStrikethrough != 0)
    {
    }

    // IUnknown (both bases share the one object and count).
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        // IUnknown is reached through both bases, so one of them has to be chosen. Always
        // answering with the IFont side keeps the identity rule of COM: two requests for IUnknown
        // on one object compare equal.
        if (riid == IID_IUnknown || riid == IID_IFont)
            *ppv = static_cast<IFont*>(this);
        else if (riid == IID_IDispatch || riid == IID_IFontDisp)
            *ppv = static_cast<IFontDisp*>(this);
        else
            return E_NOINTERFACE;
        // The pointer handed out carries its own reference; a refused interface returns earlier
        // with a null result and an unchanged count.
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_ref; }
    ULONG Release() override
    {
        // The count is kept in a local because the member no longer exists after the delete.
        const ULONG left = --m_ref;
        if (left == 0)
            delete this;
        return left;
    }

    // IFont
    HRESULT get_Name(std::string* p) override { return Put(p, m_name); }
    HRESULT get_Size(CY* p) override { return Put(p, m_size); }
    // Bold is derived from the weight, not stored: 700 reads as bold, 400 does not. The cast gives
    // Put the same type for target and value, without which its template argument could not be
    // deduced.
    HRESULT get_Bold(BOOL* p) override { return Put(p, BOOL(m_weight >= 600)); }
    HRESULT get_Italic(BOOL* p) override { return Put(p, BOOL(m_italic)); }
    HRESULT get_Underline(BOOL* p) override { return Put(p, BOOL(m_underline)); }
    HRESULT get_Strikethrough(BOOL* p) override { return Put(p, BOOL(m_strike)); }
    HRESULT get_Weight(SHORT* p) override { return Put(p, m_weight); }
    HRESULT get_Charset(SHORT* p) override { return Put(p, m_charset); }

    // IDispatch
    HRESULT GetTypeInfoCount(UINT* pctinfo) override
    {
        // Reports zero type descriptions, in agreement with GetTypeInfo, which hands out none.
        if (pctinfo == nullptr)
            return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, const DispInterfaceInfo** ppInfo) override
    {
        if (ppInfo != nullptr)
            *ppInfo = nullptr;
        return E_NOTIMPL;
    }
    // Finds the id that Invoke expects. An unmatched name sets DISPID_UNKNOWN as well as returning
    // the error.
    HRESULT GetIDsOfNames(const char* name, LCID, DISPID* pDispId) override
    {
        if (name == nullptr || pDispId == nullptr)
            return E_POINTER;
        // These names must stay in lower case, since EqualNoCase folds only the caller's text.
        static const struct
        {
            const char* name;
            DISPID id;
        } names[] = {{"name", DISPID_FONT_NAME},           {"size", DISPID_FONT_SIZE},
                     {"bold", DISPID_FONT_BOLD},           {"italic", DISPID_FONT_ITALIC},
                     {"underline", DISPID_FONT_UNDER},     {"strikethrough", DISPID_FONT_STRIKE},
                     {"weight", DISPID_FONT_WEIGHT},       {"charset", DISPID_FONT_CHARSET}};
        for (const auto& entry : names)
        {
            if (EqualNoCase(name, entry.name))
            {
                *pDispId = entry.id;
                return S_OK;
            }
        }
        *pDispId = DISPID_UNKNOWN;
        return DISP_E_UNKNOWNNAME;
    }
    // Flags are tested as a mask, so a request that combines a method call with a property read is
    // accepted. Errors return before pResult is touched.
    HRESULT Invoke(DISPID dispId, LCID, WORD wFlags, DISPPARAMS& params, VARIANT* pResult, EXCEPINFO*,
                   UINT*) override
    {
        // The font object is read-only: a new font is a new object.
        if ((wFlags & DISPATCH_PROPERTYGET) == 0)
            return DISP_E_MEMBERNOTFOUND;
        if (!params.args.empty())
            return DISP_E_BADPARAMCOUNT;
        VARIANT value;
        switch (dispId)
        {
        case DISPID_FONT_NAME: value = VARIANT(m_name); break;
        // The stored size counts ten-thousandths of a point, so 82500 is returned as 8.25.
        case DISPID_FONT_SIZE: value = VARIANT(double(m_size.int64) / 10000.0); break;
        case DISPID_FONT_BOLD: value = VARIANT::Bool(m_weight >= 600); break;
        case DISPID_FONT_ITALIC: value = VARIANT::Bool(m_italic); break;
        case DISPID_FONT_UNDER: value = VARIANT::Bool(m_underline); break;
        case DISPID_FONT_STRIKE: value = VARIANT::Bool(m_strike); break;
        case DISPID_FONT_WEIGHT: value = VARIANT(m_weight); break;
        case DISPID_FONT_CHARSET: value = VARIANT(m_charset); break;
        default: return DISP_E_MEMBERNOTFOUND;
        }
        // A caller that passes no result pointer still gets success for a valid id.
        if (pResult != nullptr)
            *pResult = std::move(value);
        return S_OK;
    }

private:
    // Private, so that outside code cannot delete the object or place it on the stack; its life
    // ends through Release.
    ~COleFont() override = default;

    template <class T> static HRESULT Put(T* target, const T& value)
    {
        if (target == nullptr)
            return E_POINTER;
        *target = value;
        return S_OK;
    }
    // Folds only the letters A to Z of the first text and expects the second to be in lower case
    // already.
    static bool EqualNoCase(const char* a, const char* b)
    {
        for (; *a != 0 && *b != 0; ++a, ++b)
        {
            char x = *a >= 'A' && *a <= 'Z' ? char(*a - 'A' + 'a') : *a;
            if (x != *b)
                return false;
        }
        // The loop stops at the end of the shorter text, and they match only if both ended there:
        // "size" against "sizes" compares 0 with 's' and fails.
        return *a == *b;
    }

    std::string m_name;
    CY m_size;
    SHORT m_weight;
    SHORT m_charset;
    bool m_italic;
    bool m_underline;
    bool m_strike;
    // Starts at one for the creator, which has to give that reference back.
    ULONG m_ref = 1;
};

} // namespace

HRESULT OleCreateFontIndirect(LPFONTDESC lpFontDesc, REFIID riid, void** lplpvObj)
{
    if (lplpvObj == nullptr)
        return E_POINTER;
    *lplpvObj = nullptr;
    if (lpFontDesc == nullptr)
        return E_POINTER;
    // The non-throwing form lets a failed allocation be reported as an HRESULT.
    auto* font = new (std::nothrow) COleFont(*lpFontDesc);
    if (font == nullptr)
        return E_OUTOFMEMORY;
    const HRESULT hr = static_cast<IFont*>(font)->QueryInterface(riid, lplpvObj);
    // Drops the creator's reference. After a successful query the count goes from 2 to 1, the
    // caller's; after a refused interface it goes from 1 to 0 and the font is deleted.
    static_cast<IFont*>(font)->Release();
    return hr;
}
