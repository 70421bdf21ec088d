#pragma once
// Automation for command targets: a dispatch map (a member table plus one
// handler per member) turns any CCmdTarget into an IDispatch; connection
// points deliver events to sinks; CEventSink is a ready-made sink for hosts.

#include "framework/com/ComTypes.h"
#include "framework/com/TypeInfo.h"
#include "framework/core/CObject.h"
#include "framework/core/CString.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

// Arguments arrive converted to the member's declared parameter types
// (by-reference and VT_VARIANT parameters are passed as they came).
using AfxDispHandler = std::function<HRESULT(CCmdTarget* pTarget, WORD wFlags, std::vector<VARIANT>& args,
                                             VARIANT& result)>;

struct AFX_DISPMAP
{
    DispInterfaceInfo info;
    std::vector<AfxDispHandler> handlers; // parallel to info.members
    // FALSE: the object gives no type information of its own (its clients
    // read its type library); the table still serves name lookup and calls.
    bool typeInfo = true;
};

// The IDispatch of a command target whose class has a dispatch map; refcounts
// go to the target's external count. Installed into CCmdTarget by AfxComInit.
void AfxComInit();

// Runs one call against a dispatch map: member lookup, flag and count checks,
// argument conversion, the handler, result conversion.
HRESULT AfxDispatchInvoke(const AFX_DISPMAP& map, CCmdTarget* pTarget, DISPID dispId, WORD wFlags,
                          DISPPARAMS& params, VARIANT* pResult, EXCEPINFO* pExcepInfo, UINT* puArgErr);

// Command targets that answer further interfaces (connection points, the
// control interface) derive from this as well.
struct IComInterfaceProvider
{
    // Another interface of the object (already counted by the caller's AddRef), or null.
    virtual void* GetInterfaceHook(REFIID /*riid*/) { return nullptr; }
    // The connection point for an event interface, or null; with the null IID,
    // answers any point when the object has one.
    virtual IConnectionPoint* GetConnectionPointHook(REFIID /*riid*/) { return nullptr; }

protected:
    virtual ~IComInterfaceProvider() = default;
};

// ---- building dispatch maps ------------------------------------------------

namespace dispdetail {

template <class A>
struct Arg
{
    using D = std::decay_t<A>;
    static VARTYPE Type()
    {
        if constexpr (std::is_same_v<D, bool>) return VT_BOOL;
        else if constexpr (std::is_same_v<D, SHORT>) return VT_I2;
        else if constexpr (std::is_integral_v<D>) return VT_I4;
        else if constexpr (std::is_floating_point_v<D>) return VT_R8;
        else if constexpr (std::is_same_v<D, VARIANT>) return VT_VARIANT;
        else if constexpr (std::is_same_v<D, IDispatch*>) return VT_DISPATCH;
        else return VT_BSTR; // LPCTSTR, CString, std::string
    }
    // The variant types Get reads as they are.
    static bool Reads(VARTYPE vt)
    {
        if constexpr (std::is_same_v<D, VARIANT>) return true;
        else if constexpr (std::is_same_v<D, bool>) return vt == VT_BOOL;
        else if constexpr (std::is_integral_v<D>) return vt == VT_BOOL || vt == VT_I2 || vt == VT_I4;
        else return vt == Type();
    }
    static decltype(auto) Get(VARIANT& v)
    {
        if constexpr (std::is_same_v<D, bool>) return v.boolVal != 0;
        else if constexpr (std::is_integral_v<D>)
            return v.vt == VT_BOOL ? D(v.boolVal != 0) : v.vt == VT_I2 ? D(v.iVal) : D(v.lVal);
        else if constexpr (std::is_floating_point_v<D>) return D(v.dblVal);
        else if constexpr (std::is_same_v<D, VARIANT>) return static_cast<VARIANT&>(v);
        else if constexpr (std::is_same_v<D, IDispatch*>) return v.pdispVal;
        else if constexpr (std::is_same_v<D, CString>) return CString(v.bstrVal);
        else if constexpr (std::is_same_v<D, std::string>) return static_cast<const std::string&>(v.bstrVal);
        else return static_cast<LPCTSTR>(v.bstrVal.c_str());
    }
};

template <class R>
VARIANT Result(R value, VARTYPE type)
{
    using D = std::decay_t<R>;
    if constexpr (std::is_same_v<D, VARIANT>) return value;
    else if constexpr (std::is_same_v<D, CString>) return VARIANT(std::string(value.GetString()));
    else if constexpr (std::is_same_v<D, std::string>) return VARIANT(value);
    else if constexpr (std::is_same_v<D, LPCTSTR>) return VARIANT(value);
    else if constexpr (std::is_floating_point_v<D>) return VARIANT(double(value));
    else if constexpr (std::is_same_v<D, IDispatch*>) return VARIANT(value, false); // takes the reference
    else return type == VT_BOOL ? VARIANT::Bool(value != 0) : VARIANT(LONG(value), type);
}

} // namespace dispdetail

// DispatchMap<COstrelCtrl>(iid, "_DOstrel").Property(1, "ShowText", VT_BOOL, &T::Get, &T::Set)
//     .Method(5, "Clear", &T::Clear, {}).Build()
template <class T>
class DispatchMap
{
public:
    DispatchMap(REFIID iid, const char* name, const char* help = "", DWORD flags = TYPEFLAG_FDISPATCHABLE)
    {
        m_map.info.iid = iid;
        m_map.info.name = name;
        m_map.info.help = help;
        m_map.info.flags = flags;
    }

    template <class R, class... A>
    DispatchMap& Method(DISPID id, const char* name, R (T::*fn)(A...), std::vector<std::string> paramNames = {},
                        VARTYPE resultType = 0)
    {
        DispMemberInfo m;
        m.dispid = id;
        m.name = name;
        m.kind = DispKind::Method;
        if constexpr (std::is_void_v<R>) m.type = VT_EMPTY;
        else m.type = resultType ? resultType : dispdetail::Arg<R>::Type();
        VARTYPE types[] = {dispdetail::Arg<A>::Type()..., VT_EMPTY};
        for (std::size_t i = 0; i < sizeof...(A); ++i)
            m.params.push_back({i < paramNames.size() ? paramNames[i] : std::string(), types[i]});
        VARTYPE rt = m.type;
        Add(std::move(m), [fn, rt](CCmdTarget* p, WORD, std::vector<VARIANT>& args, VARIANT& result) -> HRESULT {
            Call(static_cast<T*>(p), fn, args, result, rt, std::index_sequence_for<A...>());
            return S_OK;
        });
        return *this;
    }

    template <class V, class S>
    DispatchMap& Property(DISPID id, const char* name, VARTYPE type, V (T::*get)(), void (T::*set)(S))
    {
        DispMemberInfo m;
        m.dispid = id;
        m.name = name;
        m.kind = set ? DispKind::Property : DispKind::PropertyGet;
        m.type = type;
        Add(std::move(m), [get, set, type](CCmdTarget* p, WORD wFlags, std::vector<VARIANT>& args,
                                           VARIANT& result) -> HRESULT {
            T* t = static_cast<T*>(p);
            if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
                if (!set) return DISP_E_MEMBERNOTFOUND;
                // The table's type may differ from the setter's parameter (a
                // VT_VARIANT property, say): read the value as the setter takes it.
                VARIANT& value = args[0];
                if (!dispdetail::Arg<S>::Reads(value.vt)) {
                    VARIANT converted;
                    if (FAILED(VariantChangeType(&converted, &value, dispdetail::Arg<S>::Type())))
                        return DISP_E_TYPEMISMATCH;
                    value = std::move(converted);
                }
                (t->*set)(dispdetail::Arg<S>::Get(value));
                return S_OK;
            }
            result = dispdetail::Result<V>((t->*get)(), type);
            return S_OK;
        });
        return *this;
    }

    // A member with a handler of its own (any signature the table declares).
    DispatchMap& Member(DispMemberInfo info, AfxDispHandler handler)
    {
        Add(std::move(info), std::move(handler));
        return *this;
    }

    // GetTypeInfoCount answers 0 and GetTypeInfo nothing.
    DispatchMap& WithoutTypeInfo()
    {
        m_map.typeInfo = false;
        return *this;
    }

    AFX_DISPMAP Build() { return std::move(m_map); }

private:
    void Add(DispMemberInfo m, AfxDispHandler h)
    {
        m_map.info.members.push_back(std::move(m));
        m_map.handlers.push_back(std::move(h));
    }

    template <class R, class... A, std::size_t... I>
    static void Call(T* t, R (T::*fn)(A...), std::vector<VARIANT>& args, VARIANT& result, VARTYPE rt,
                     std::index_sequence<I...>)
    {
        if constexpr (std::is_void_v<R>) (t->*fn)(dispdetail::Arg<A>::Get(args[I])...);
        else result = dispdetail::Result<R>((t->*fn)(dispdetail::Arg<A>::Get(args[I])...), rt);
    }

    AFX_DISPMAP m_map;
};

// ---- events -----------------------------------------------------------------

// One outgoing interface of an object. Refcounts go to the owner.
class CConnectionPoint : public IConnectionPoint
{
public:
    CConnectionPoint(IUnknown* pOwner, REFIID iid) : m_pOwner(pOwner), m_iid(iid) {}
    ~CConnectionPoint() override;

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return m_pOwner ? m_pOwner->AddRef() : 1; }
    ULONG Release() override { return m_pOwner ? m_pOwner->Release() : 1; }
    HRESULT GetConnectionInterface(IID* pIID) override;
    // The sink must answer IDispatch or the event interface; cookies start at 1.
    HRESULT Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
    HRESULT Unadvise(DWORD dwCookie) override;

    // Calls each sink connected at this moment, in connection order, holding a
    // reference during the call; a failing or throwing sink does not stop the
    // others. A sink disconnected by an earlier one during the firing is not
    // called (its owner may be gone), and when the point itself is destroyed
    // during the firing, the firing ends.
    void FireEvent(DISPID dispId, std::vector<VARIANT> args);
    int GetConnectionCount() const { return int(m_sinks.size()); }
    void UnadviseAll();

private:
    IUnknown* m_pOwner;
    IID m_iid;
    struct Sink
    {
        DWORD cookie;
        IDispatch* pDisp;
    };
    std::vector<Sink> m_sinks;
    DWORD m_nextCookie = 1;
    // Cleared by the destructor; a firing in progress holds a copy.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// A sink for hosts and tests: each event goes to the callback.
class CEventSink : public IDispatch
{
public:
    using Callback = std::function<HRESULT(DISPID dispId, const std::vector<VARIANT>& args)>;
    // Created with one reference owned by the caller.
    static CEventSink* Create(Callback callback);

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return ++m_ref; }
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT GetTypeInfo(UINT, LCID, const DispInterfaceInfo** ppInfo) override;
    HRESULT GetIDsOfNames(const char* name, LCID, DISPID* pDispId) override;
    HRESULT Invoke(DISPID dispId, LCID, WORD wFlags, DISPPARAMS& params, VARIANT* pResult, EXCEPINFO*,
                   UINT*) override;

private:
    explicit CEventSink(Callback cb) : m_callback(std::move(cb)) {}
    Callback m_callback;
    ULONG m_ref = 1;
};

// Calls a member by name on any dispatch object (name lookup, then Invoke).
HRESULT AfxInvokeByName(IDispatch* pDisp, const char* name, WORD wFlags, std::vector<VARIANT> args,
                        VARIANT* pResult = nullptr);
HRESULT AfxInvokeById(IDispatch* pDisp, DISPID id, WORD wFlags, std::vector<VARIANT> args,
                      VARIANT* pResult = nullptr);
