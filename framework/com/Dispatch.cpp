/*
 * Gives command targets an IDispatch face and carries events from them to sinks. AfxComInit
 * installs hooks that create one adapter per target on demand, recover the target from a dispatch
 * pointer, and delete the adapter when the target goes. A call on the adapter finds the target's
 * dispatch map and runs through AfxDispatchInvoke, which checks the call, converts arguments, runs
 * the handler and turns exceptions into result codes. Events go the other way: a connection point
 * keeps counted sinks under cookies and calls them through Invoke. The adapter and the connection
 * point keep no count of their own, so their references hold the target or owner alive.
 */
#include "framework/com/Dispatch.h"

#include "framework/core/CException.h"

#include <exception>

namespace {

// The IDispatch face of a command target, kept in the target's component slot.
class CTargetDispatch final : public IDispatch, public IConnectionPointContainer
{
public:
    explicit CTargetDispatch(CCmdTarget* pTarget) : m_pTarget(pTarget) {}

    // The dispatch map's own interface id yields the same pointer as IID_IDispatch, since the
    // members are reached through Invoke either way. Other ids go to the target's provider hook,
    // if it has one.
    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        // Both bases derive from IUnknown, so the cast through IDispatch picks one of the two and
        // keeps the IUnknown pointer the same for every query.
        if (riid == IID_IUnknown || riid == IID_IDispatch) *ppv = static_cast<IDispatch*>(this);
        else if (const AFX_DISPMAP* map = m_pTarget->GetDispatchMap(); map && riid == map->info.iid)
            *ppv = static_cast<IDispatch*>(this);
        else if (auto* provider = dynamic_cast<IComInterfaceProvider*>(m_pTarget)) {
            if (riid == IID_IConnectionPointContainer) {
                // The null id asks whether the object has any connection point at all; without
                // one, the container interface is refused.
                if (provider->GetConnectionPointHook(GUID_NULL))
                    *ppv = static_cast<IConnectionPointContainer*>(this);
            } else {
                *ppv = provider->GetInterfaceHook(riid);
            }
        }
        if (!*ppv) return E_NOINTERFACE;
        // This also counts pointers that came from GetInterfaceHook, so the hook must return them
        // uncounted or the target would keep one reference too many.
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return m_pTarget->ExternalAddRef(); }
    ULONG Release() override { return m_pTarget->ExternalRelease(); }

    HRESULT GetTypeInfoCount(UINT* pctinfo) override
    {
        if (!pctinfo) return E_POINTER;
        const AFX_DISPMAP* map = m_pTarget->GetDispatchMap();
        *pctinfo = map && map->typeInfo ? 1 : 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT iTInfo, LCID, const DispInterfaceInfo** ppInfo) override
    {
        if (!ppInfo) return E_POINTER;
        const AFX_DISPMAP* map = m_pTarget->GetDispatchMap();
        *ppInfo = nullptr;
        if (!map || !map->typeInfo || iTInfo != 0) return DISP_E_MEMBERNOTFOUND;
        *ppInfo = &map->info;
        return S_OK;
    }
    HRESULT GetIDsOfNames(const char* name, LCID, DISPID* pDispId) override
    {
        if (!pDispId) return E_POINTER;
        *pDispId = DISPID_UNKNOWN;
        const AFX_DISPMAP* map = m_pTarget->GetDispatchMap();
        const DispMemberInfo* m = map ? map->info.FindMember(name) : nullptr;
        if (!m) return DISP_E_UNKNOWNNAME;
        *pDispId = m->dispid;
        return S_OK;
    }
    HRESULT Invoke(DISPID dispId, LCID, WORD wFlags, DISPPARAMS& params, VARIANT* pResult, EXCEPINFO* pExcepInfo,
                   UINT* puArgErr) override
    {
        const AFX_DISPMAP* map = m_pTarget->GetDispatchMap();
        if (!map) return DISP_E_MEMBERNOTFOUND;
        // The call may release the last outside reference; keep the target alive through it.
        m_pTarget->ExternalAddRef();
        HRESULT hr = AfxDispatchInvoke(*map, m_pTarget, dispId, wFlags, params, pResult, pExcepInfo, puArgErr);
        m_pTarget->ExternalRelease();
        return hr;
    }

    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override
    {
        if (!ppCP) return E_POINTER;
        *ppCP = nullptr;
        auto* provider = dynamic_cast<IComInterfaceProvider*>(m_pTarget);
        // The null id is kept from the hook because there it means "any point", which is no answer
        // to a request for a particular one.
        IConnectionPoint* cp = provider && riid != GUID_NULL ? provider->GetConnectionPointHook(riid) : nullptr;
        if (!cp) return CONNECT_E_NOCONNECTION;
        IID iid;
        // The point must confirm the id itself, so a hook that answers with a point for another
        // interface does not connect the sink to the wrong events.
        if (FAILED(cp->GetConnectionInterface(&iid)) || iid != riid) return CONNECT_E_NOCONNECTION;
        cp->AddRef();
        *ppCP = cp;
        return S_OK;
    }

    CCmdTarget* Target() const { return m_pTarget; }

private:
    CCmdTarget* m_pTarget;
};

// The adapter is made on first use and kept in m_pComponentData, so later calls return the same
// object. The slot must hold nothing else, as the cast is unchecked. With bAddRef false the
// pointer is borrowed and lasts only as long as the target.
LPDISPATCH GetTargetDispatch(CCmdTarget* pTarget, BOOL bAddRef)
{
    auto* d = static_cast<CTargetDispatch*>(pTarget->m_pComponentData);
    if (!d) {
        d = new CTargetDispatch(pTarget);
        pTarget->m_pComponentData = d;
    }
    if (bAddRef) d->AddRef();
    return d;
}

CCmdTarget* TargetFromDispatch(LPDISPATCH lpDispatch)
{
    // The dynamic cast tells this file's adapters from other IDispatch implementations; a foreign
    // object or a null pointer gives null.
    auto* d = dynamic_cast<CTargetDispatch*>(static_cast<IUnknown*>(lpDispatch));
    return d ? d->Target() : nullptr;
}

// Release never deletes the adapter, as it only lowers the target's count, so it is freed here.
// Clearing the slot keeps a stale pointer from being found later.
void DropTargetDispatch(CCmdTarget* pTarget)
{
    delete static_cast<CTargetDispatch*>(pTarget->m_pComponentData);
    pTarget->m_pComponentData = nullptr;
}

} // namespace

void AfxComInit()
{
    // Starting from the current hooks keeps any fields that are not set here.
    CCmdTargetHooks hooks = AfxGetCmdTargetHooks();
    hooks.pfnGetIDispatch = &GetTargetDispatch;
    hooks.pfnFromIDispatch = &TargetFromDispatch;
    hooks.pfnOnDestroy = &DropTargetDispatch;
    AfxSetCmdTargetHooks(hooks);
}

namespace {

// Installed at load time so that every program and library using automation has it.
struct ComInitAtLoad
{
    ComInitAtLoad() { AfxComInit(); }
} s_comInitAtLoad;

// One shared flag is enough. A caller that cannot tell a call from a read may pass DISPATCH_METHOD
// | DISPATCH_PROPERTYGET (3), which suits all three kinds, while DISPATCH_METHOD alone (1) is
// refused for properties.
bool AcceptsFlags(const DispMemberInfo& m, WORD wFlags)
{
    switch (m.kind) {
    case DispKind::Method: return (wFlags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) != 0;
    case DispKind::Property:
        return (wFlags & (DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    case DispKind::PropertyGet: return (wFlags & DISPATCH_PROPERTYGET) != 0;
    }
    return false;
}

} // namespace

HRESULT AfxDispatchInvoke(const AFX_DISPMAP& map, CCmdTarget* pTarget, DISPID dispId, WORD wFlags,
                          DISPPARAMS& params, VARIANT* pResult, EXCEPINFO* pExcepInfo, UINT* puArgErr)
{
    const DispMemberInfo* m = nullptr;
    std::size_t index = 0;
    // The position matters as well as the member, because handlers run parallel to members. If an
    // id occurs twice, the first entry wins.
    for (; index < map.info.members.size(); ++index)
        if (map.info.members[index].dispid == dispId) {
            m = &map.info.members[index];
            break;
        }
    if (!m || index >= map.handlers.size() || !map.handlers[index]) return DISP_E_MEMBERNOTFOUND;
    if (!AcceptsFlags(*m, wFlags)) return DISP_E_MEMBERNOTFOUND;

    const bool putFlag = (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    // A read-only property cannot be set, whatever other flags come along.
    if (m->kind == DispKind::PropertyGet && putFlag) return DISP_E_MEMBERNOTFOUND;
    bool put = m->kind == DispKind::Property && putFlag;
    // The expected arguments are the declared parameters for a method, one value for a put and
    // none for a get. The count must match exactly, so omitted parameters are not filled in.
    std::vector<VARTYPE> types;
    if (m->kind == DispKind::Method)
        for (const DispParamInfo& p : m->params) types.push_back(p.type);
    else if (put)
        types.push_back(m->type);
    if (params.args.size() != types.size()) return DISP_E_BADPARAMCOUNT;

    // Conversion works on copies, leaving the caller's params as they were. For parameters VT_I4
    // and VT_BSTR, a first argument "12" arrives as the LONG 12; if the second cannot be
    // converted, *puArgErr is 1, counting from zero in parameter order.
    std::vector<VARIANT> args;
    args.reserve(types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        const VARIANT& a = params.args[i];
        if (types[i] == VT_VARIANT || (types[i] & VT_BYREF)) {
            args.push_back(a);
            continue;
        }
        VARIANT converted;
        if (FAILED(VariantChangeType(&converted, &a, types[i]))) {
            if (puArgErr) *puArgErr = UINT(i);
            return DISP_E_TYPEMISMATCH;
        }
        args.push_back(std::move(converted));
    }

    VARIANT result;
    HRESULT hr;
    try {
        // Put flags win over a get flag sent along: 0x2 | 0x4 reaches the handler as 0x4, so it
        // sees a plain put.
        hr = map.handlers[index](pTarget, put ? WORD(wFlags & ~DISPATCH_PROPERTYGET) : wFlags, args, result);
    } catch (const std::exception& e) {
        if (pExcepInfo) {
            pExcepInfo->scode = E_FAIL;
            pExcepInfo->bstrDescription = e.what();
        }
        return DISP_E_EXCEPTION;
    } catch (const CException& e) {
        if (pExcepInfo) {
            pExcepInfo->scode = E_FAIL;
            pExcepInfo->bstrDescription = e.GetErrorMessage().GetString();
        }
        return DISP_E_EXCEPTION;
    } catch (...) {
        // Nothing else thrown by an object may cross into its caller.
        if (pExcepInfo) pExcepInfo->scode = E_FAIL;
        return DISP_E_EXCEPTION;
    }
    // On failure *pResult is left untouched.
    if (FAILED(hr)) return hr;
    if (pResult) {
        // A result whose type differs from the declared one is converted if possible; otherwise it
        // is handed over as the handler produced it. Members declared VT_EMPTY or VT_VARIANT skip
        // this.
        if (m->type != VT_EMPTY && m->type != VT_VARIANT && result.vt != VT_EMPTY && result.vt != m->type) {
            VARIANT converted;
            if (SUCCEEDED(VariantChangeType(&converted, &result, m->type))) result = std::move(converted);
        }
        *pResult = std::move(result);
    }
    return hr;
}

// ---- connection points -----------------------------------------------------------

CConnectionPoint::~CConnectionPoint()
{
    *m_alive = false;
    // The flag is cleared before the sinks are released, so a firing still on the stack stops
    // without touching this object again.
    UnadviseAll();
}

HRESULT CConnectionPoint::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IConnectionPoint) {
        *ppv = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

HRESULT CConnectionPoint::GetConnectionInterface(IID* pIID)
{
    if (!pIID) return E_POINTER;
    *pIID = m_iid;
    return S_OK;
}

HRESULT CConnectionPoint::Advise(IUnknown* pUnkSink, DWORD* pdwCookie)
{
    if (!pUnkSink || !pdwCookie) return E_POINTER;
    *pdwCookie = 0;
    m_sinks.reserve(m_sinks.size() + 1); // nothing can fail once the sink is counted
    void* p = nullptr;
    // The event interface is tried first, then plain IDispatch. Either pointer is stored as an
    // IDispatch, so what a sink returns for the event id must be one. The reference QueryInterface
    // gave is kept until the sink is disconnected.
    if (FAILED(pUnkSink->QueryInterface(m_iid, &p)) || !p) {
        p = nullptr;
        if (FAILED(pUnkSink->QueryInterface(IID_IDispatch, &p)) || !p) return CONNECT_E_CANNOTCONNECT;
    }
    // Cookies count up and are not reused on disconnect: after 1 and 2 are given out and 1 is
    // removed, the next is 3. FireEvent relies on this to recognise a connection.
    m_sinks.push_back({m_nextCookie, static_cast<IDispatch*>(p)});
    *pdwCookie = m_nextCookie++;
    return S_OK;
}

HRESULT CConnectionPoint::Unadvise(DWORD dwCookie)
{
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it)
        if (it->cookie == dwCookie) {
            // The entry leaves the list before Release, which may run sink code that calls back
            // into this point and would invalidate the iterator.
            IDispatch* p = it->pDisp;
            m_sinks.erase(it);
            p->Release();
            return S_OK;
        }
    return CONNECT_E_NOCONNECTION;
}

void CConnectionPoint::UnadviseAll()
{
    // Swapping the list out first means that sink code run by Release finds it already empty.
    std::vector<Sink> sinks;
    sinks.swap(m_sinks);
    for (Sink& s : sinks) s.pDisp->Release();
}

void CConnectionPoint::FireEvent(DISPID dispId, std::vector<VARIANT> args)
{
    const std::shared_ptr<bool> alive = m_alive;
    // Sinks may connect or disconnect while events run, so the loop walks a counted snapshot
    // instead of m_sinks.
    std::vector<std::pair<DWORD, CComPtr<IDispatch>>> sinks;
    for (const Sink& s : m_sinks) sinks.emplace_back(s.cookie, s.pDisp);
    for (auto& [cookie, sink] : sinks) {
        // This test must come before m_sinks is read, because an earlier sink may have destroyed
        // the point; the local copy of the flag outlives it.
        if (!*alive) break;
        bool connected = false;
        // Cookies are compared, not pointers, since one sink may be connected twice or may have
        // reconnected under a new cookie.
        for (const Sink& s : m_sinks) connected = connected || s.cookie == cookie;
        if (!connected) continue;
        // A fresh copy per sink keeps one sink's changes to by-value arguments from reaching the
        // next.
        DISPPARAMS params{args};
        try {
            EXCEPINFO info;
            UINT argErr = 0;
            sink->Invoke(dispId, LOCALE_USER_DEFAULT, DISPATCH_METHOD, params, nullptr, &info, &argErr);
        } catch (...) {
            // A sink's failure is its own business; the others still hear the event.
        }
    }
}

// ---- the host's sink -------------------------------------------------------------

CEventSink* CEventSink::Create(Callback callback) { return new CEventSink(std::move(callback)); }

// The refused ids name interfaces this class does not implement; an IDispatch pointer returned for
// them would be called through the wrong method table.
HRESULT CEventSink::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // A sink accepts any event interface: it is called through IDispatch only.
    if (riid == IID_IClassFactory || riid == IID_IConnectionPoint || riid == IID_IConnectionPointContainer)
        return E_NOINTERFACE;
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

ULONG CEventSink::Release()
{
    // The count is copied first because m_ref is gone after the delete.
    ULONG r = --m_ref;
    if (r == 0) delete this;
    return r;
}

HRESULT CEventSink::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT CEventSink::GetTypeInfo(UINT, LCID, const DispInterfaceInfo** ppInfo)
{
    if (ppInfo) *ppInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT CEventSink::GetIDsOfNames(const char*, LCID, DISPID* pDispId)
{
    if (pDispId) *pDispId = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT CEventSink::Invoke(DISPID dispId, LCID, WORD, DISPPARAMS& params, VARIANT* pResult, EXCEPINFO*, UINT*)
{
    if (pResult) pResult->Clear();
    // With no callback set, events are accepted and ignored.
    return m_callback ? m_callback(dispId, params.args) : S_OK;
}

HRESULT AfxInvokeByName(IDispatch* pDisp, const char* name, WORD wFlags, std::vector<VARIANT> args,
                        VARIANT* pResult)
{
    if (!pDisp) return E_POINTER;
    DISPID id = DISPID_UNKNOWN;
    HRESULT hr = pDisp->GetIDsOfNames(name, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    return AfxInvokeById(pDisp, id, wFlags, std::move(args), pResult);
}

// The exception details stay in a local, so a caller sees a throwing member only as
// DISP_E_EXCEPTION, without its description.
HRESULT AfxInvokeById(IDispatch* pDisp, DISPID id, WORD wFlags, std::vector<VARIANT> args, VARIANT* pResult)
{
    if (!pDisp) return E_POINTER;
    DISPPARAMS params{std::move(args)};
    EXCEPINFO info;
    UINT argErr = 0;
    return pDisp->Invoke(id, LOCALE_USER_DEFAULT, wFlags, params, pResult, &info, &argErr);
}
