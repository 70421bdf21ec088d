#pragma once
// The server side of a component library: its class table, its type library,
// its lock count, and the four entry points a library exports:
//
//   extern "C" HRESULT DllGetClassObject(REFCLSID, REFIID, void**);
//   extern "C" HRESULT DllRegisterServer();
//   extern "C" HRESULT DllUnregisterServer();
//   extern "C" HRESULT DllCanUnloadNow();
//
// A library defines them with COM_EXPORT_ENTRY_POINTS(module) after it has
// built its CComServerModule.

#include "framework/com/ComRegistry.h"
#include "framework/com/ComTypes.h"
#include "framework/com/TypeInfo.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

struct ComClassEntry
{
    // Everything but the module path, which the module fills in itself.
    ComClassRegistration reg;
    // Answers a new object holding one reference, or null when it cannot be made.
    std::function<IUnknown*()> create;
};

class CComServerModule
{
public:
    // addressInModule: any function or object of the library, to find its file.
    explicit CComServerModule(const void* addressInModule);

    void SetTypeLib(const TypeLibInfo* pLib) { m_pTypeLib = pLib; }
    void AddClass(ComClassEntry entry) { m_classes.push_back(std::move(entry)); }
    const std::vector<ComClassEntry>& Classes() const { return m_classes; }

    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
    // The type library first (SELFREG_E_TYPELIB on failure), then every class
    // (SELFREG_E_CLASS on failure); S_OK otherwise.
    HRESULT RegisterServer();
    // Removes the type library's registration, then every class's, with the same codes.
    HRESULT UnregisterServer();
    // S_OK when no object, factory or lock keeps the library in use.
    HRESULT CanUnloadNow() const { return m_lockCount.load() == 0 ? S_OK : S_FALSE; }

    LONG Lock() { return ++m_lockCount; }
    LONG Unlock() { return --m_lockCount; }
    LONG GetLockCount() const { return m_lockCount.load(); }
    std::string GetModulePath() const;

private:
    const void* m_address;
    const TypeLibInfo* m_pTypeLib = nullptr;
    std::vector<ComClassEntry> m_classes;
    std::atomic<LONG> m_lockCount{0};
};

// Keeps a module locked for as long as it lives (members of component objects).
class CComModuleLock
{
public:
    explicit CComModuleLock(CComServerModule& module) : m_module(module) { m_module.Lock(); }
    ~CComModuleLock() { m_module.Unlock(); }
    CComModuleLock(const CComModuleLock&) = delete;
    CComModuleLock& operator=(const CComModuleLock&) = delete;

private:
    CComServerModule& m_module;
};

#define COM_EXPORT_ENTRY_POINTS(getModule)                                                          \
    extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid,     \
                                                                                 REFIID riid,       \
                                                                                 void** ppv)        \
    {                                                                                               \
        return (getModule).GetClassObject(clsid, riid, ppv);                                        \
    }                                                                                               \
    extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer()                   \
    {                                                                                               \
        return (getModule).RegisterServer();                                                        \
    }                                                                                               \
    extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer()                 \
    {                                                                                               \
        return (getModule).UnregisterServer();                                                      \
    }                                                                                               \
    extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow()                     \
    {                                                                                               \
        return (getModule).CanUnloadNow();                                                          \
    }
