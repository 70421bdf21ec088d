// A small component library for the component-model tests: one automation
// class with a property, methods, and an event interface.
#include "framework/com/ComModule.h"
#include "framework/com/Dispatch.h"

#include <stdexcept>

namespace {

// kDispId and kEventsId each appear in three places: the dispatch map or connection point, the
// interface list and the coclass entry. They must agree, or the type library would describe
// interfaces the object does not offer.
const GUID kLibId = MakeGUID("{11111111-2222-3333-4444-555555555501}");
const IID kDispId = MakeGUID("{11111111-2222-3333-4444-555555555502}");
const IID kEventsId = MakeGUID("{11111111-2222-3333-4444-555555555503}");
const CLSID kClsid = MakeGUID("{11111111-2222-3333-4444-555555555504}");

// Declared ahead because CCounter's constructor locks the module, while Module() itself is defined
// after the class it creates.
CComServerModule& Module();

class CCounter : public CCmdTarget, public IComInterfaceProvider
{
public:
    CCounter() : m_lock(Module())
    {
        EnableAutomation();
        // Automation has to be enabled first, since the connection point is built on the object's
        // own IDispatch.
        m_events = std::make_unique<CConnectionPoint>(GetIDispatch(FALSE), kEventsId);
    }
    ~CCounter() override { m_events->UnadviseAll(); }

    LONG GetValue() { return m_value; }
    void SetValue(LONG v)
    {
        m_value = v;
        // Fired after the store, so a sink that reads Value back sees the new number. It also
        // fires when v equals the old value.
        m_events->FireEvent(1, {VARIANT(m_value)});
    }
    LONG Add(LONG delta, LPCTSTR why)
    {
        m_value += delta;
        m_last = why;
        // Both the sum and the reason are in place before sinks run. From 5, Add(3, "x") fires 8
        // and returns 8.
        m_events->FireEvent(1, {VARIANT(m_value)});
        return m_value;
    }
    CString LastReason() { return m_last; }
    void Fail() { throw std::runtime_error("refused"); }

    const AFX_DISPMAP* GetDispatchMap() const override { return &Map(); }
    static const AFX_DISPMAP& Map()
    {
        // Built once, on the first call. MakeTypeLib copies its info, so the ids and names in the
        // type library come from the same table that dispatches calls.
        static const AFX_DISPMAP map = DispatchMap<CCounter>(kDispId, "_DCounter", "Counter interface")
                                           .Property(1, "Value", VT_I4, &CCounter::GetValue, &CCounter::SetValue)
                                           .Method(2, "Add", &CCounter::Add, {"delta", "why"})
                                           .Method(3, "LastReason", &CCounter::LastReason)
                                           .Method(4, "Fail", &CCounter::Fail)
                                           .Build();
        return map;
    }
    IConnectionPoint* GetConnectionPointHook(REFIID riid) override
    {
        // GUID_NULL asks for the default connection point, here the one there is. m_events keeps
        // ownership.
        return riid == kEventsId || riid == GUID_NULL ? m_events.get() : nullptr;
    }

private:
    // First member, hence destroyed last: the module stays locked until the connection point is
    // gone.
    CComModuleLock m_lock;
    LONG m_value = 0;
    CString m_last;
    std::unique_ptr<CConnectionPoint> m_events;
};

TypeLibInfo MakeTypeLib()
{
    TypeLibInfo lib;
    lib.libid = kLibId;
    lib.name = "COUNTERLib";
    lib.help = "Counter test library";
    lib.interfaces.push_back(CCounter::Map().info);
    DispInterfaceInfo events;
    events.iid = kEventsId;
    events.name = "_DCounterEvents";
    // Member id 1 and the single VT_I4 argument match what FireEvent(1, ...) sends.
    events.members.push_back({1, "Changed", DispKind::Method, VT_EMPTY, {{"value", VT_I4}}, ""});
    lib.interfaces.push_back(events);
    lib.coclasses.push_back({kClsid, "Counter", "Counter class", TYPEFLAG_FCANCREATE, kDispId, kEventsId});
    return lib;
}

CComServerModule& Module()
{
    static CComServerModule module(reinterpret_cast<const void*>(&MakeTypeLib));
    static const TypeLibInfo lib = MakeTypeLib();
    // A static initialised by a lambda registers the class exactly once, even with concurrent
    // first calls. It comes after module and lib because it uses both, and lib is static since the
    // module is handed its address.
    static const bool ready = [] {
        ComClassEntry e;
        e.reg.clsid = kClsid;
        e.reg.typeName = "Counter Class";
        e.reg.progId = "Test.Counter.1";
        e.reg.versionIndependentProgId = "Test.Counter";
        e.reg.programmable = true;
        e.reg.typeLib = kLibId;
        e.reg.version = "1.0";
        e.create = []() -> IUnknown* { return (new CCounter)->GetIDispatch(FALSE); };
        module.AddClass(std::move(e));
        module.SetTypeLib(&lib);
        return true;
    }();
    (void)ready;
    return module;
}

} // namespace

COM_EXPORT_ENTRY_POINTS(Module())
