/*
 * Serves a component library's classes to a host and writes them to the registry. GetClassObject
 * looks the class id up in the module's table and hands out a factory, whose CreateInstance runs
 * the maker function stored in that table entry. Each living factory holds a lock on the module,
 * so CanUnloadNow answers S_FALSE while one exists. RegisterServer and UnregisterServer run in two
 * stages, type library first and classes second, and stop at the first stage that fails.
 */
#include "framework/com/ComModule.h"

#include "framework/core/CException.h"

#include <dlfcn.h>
#include <new>

namespace {

class CClassFactory final : public IClassFactory
{
public:
    // Keeps its own copy of the class's maker: the module's table may grow after.
    CClassFactory(CComServerModule& module, const ComClassEntry& entry) : m_module(module), m_create(entry.create)
    {
        m_module.Lock();
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IClassFactory) return E_NOINTERFACE;
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_ref; }
    ULONG Release() override
    {
        ULONG r = --m_ref;
        if (r == 0) delete this;
        return r;
    }

    HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv) override
    {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (pUnkOuter) return CLASS_E_NOAGGREGATION;
        // Nothing thrown here may reach the host, which cannot even name this library's exception types.
        IUnknown* object = nullptr;
        try {
            object = m_create ? m_create() : nullptr;
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (const CMemoryException&) {
            return E_OUTOFMEMORY;
        } catch (...) {
            return E_FAIL;
        }
        if (!object) return E_OUTOFMEMORY;
        HRESULT hr = object->QueryInterface(riid, ppv);
        // Gives back the maker's own reference. After a successful query the caller's reference
        // remains; after a failed one the object goes away here.
        object->Release();
        return hr;
    }
    HRESULT LockServer(BOOL fLock) override
    {
        // The count is shared with factories and objects, so each TRUE needs its matching FALSE
        // before the library can unload.
        if (fLock) m_module.Lock();
        else m_module.Unlock();
        return S_OK;
    }

private:
    ~CClassFactory() override { m_module.Unlock(); }

    CComServerModule& m_module;
    std::function<IUnknown*()> m_create;
    // Starts at one for the creator; GetClassObject releases that reference after its query, which
    // deletes the factory if the interface was refused.
    ULONG m_ref = 1;
};

} // namespace

CComServerModule::CComServerModule(const void* addressInModule) : m_address(addressInModule) {}

std::string CComServerModule::GetModulePath() const
{
    Dl_info info{};
    // Without a path, ComRegisterClass refuses the class with E_INVALIDARG, which RegisterServer
    // reports as SELFREG_E_CLASS.
    if (dladdr(m_address, &info) == 0 || !info.dli_fname) return {};
    return info.dli_fname;
}

HRESULT CComServerModule::GetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    for (const ComClassEntry& e : m_classes)
        if (e.reg.clsid == clsid) {
            auto* factory = new (std::nothrow) CClassFactory(*this, e);
            if (!factory) return E_OUTOFMEMORY;
            HRESULT hr = factory->QueryInterface(riid, ppv);
            factory->Release();
            return hr;
        }
    return CLASS_E_CLASSNOTAVAILABLE;
}

namespace {

// A stage of self-registration: any failure, thrown ones included (out of
// memory), answers that stage's code; nothing is thrown across the entry point.
template <class Fn>
HRESULT Stage(HRESULT failure, Fn fn)
{
    try {
        return fn() ? S_OK : failure;
    } catch (...) {
        return failure;
    }
}

} // namespace

HRESULT CComServerModule::RegisterServer()
{
    std::string path;
    HRESULT hr = Stage(SELFREG_E_TYPELIB, [&] {
        // Looked up inside the stage because building the string can throw; the class stage below
        // reuses it.
        path = GetModulePath();
        return !m_pTypeLib || SUCCEEDED(::RegisterTypeLib(*m_pTypeLib, path));
    });
    if (FAILED(hr)) return hr;
    return Stage(SELFREG_E_CLASS, [&] {
        for (const ComClassEntry& e : m_classes) {
            // A copy, so the module's table keeps its entry without a path.
            ComClassRegistration reg = e.reg;
            reg.modulePath = path;
            if (FAILED(ComRegisterClass(reg))) return false;
        }
        return true;
    });
}

HRESULT CComServerModule::UnregisterServer()
{
    HRESULT hr = Stage(SELFREG_E_TYPELIB, [&] {
        if (!m_pTypeLib) return true;
        HRESULT r = ::UnRegisterTypeLib(m_pTypeLib->libid, m_pTypeLib->major, m_pTypeLib->minor);
        // A library that was never registered is already in the state asked for.
        return SUCCEEDED(r) || r == TYPE_E_LIBNOTREGISTERED;
    });
    if (FAILED(hr)) return hr;
    return Stage(SELFREG_E_CLASS, [&] {
        for (const ComClassEntry& e : m_classes)
            if (FAILED(ComUnregisterClass(e.reg.clsid, e.reg.progId, e.reg.versionIndependentProgId))) return false;
        return true;
    });
}
