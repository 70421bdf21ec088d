/*
 * Turns a class id or ProgID into a live object. CoCreateInstance asks CoGetClassObject for a
 * class factory, has it make the object and drops the factory again. CoGetClassObject prefers a
 * class object registered as running in this process; failing that, it reads the library path from
 * the registry, loads the library and calls its DllGetClassObject. Handles are kept in one map by
 * path, guarded by one mutex, so a library is opened once and stays open until
 * CoFreeUnusedLibraries closes it.
 */
#include "framework/com/ComClient.h"

#include "framework/com/ComRegistry.h"

#include <dlfcn.h>
#include <map>
#include <mutex>
#include <sys/stat.h>

namespace {

using PfnGetClassObject = HRESULT (*)(REFCLSID, REFIID, void**);
using PfnRegister = HRESULT (*)();

std::mutex& LibLock()
{
    static std::mutex m;
    return m;
}

std::map<std::string, void*>& Libraries()
{
    static std::map<std::string, void*> libs;
    return libs;
}

HRESULT CheckLibraryPath(const std::string& path)
{
    if (path.empty() || path[0] != '/') return E_ACCESSDENIED;
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return HRESULT_MOD_NOT_FOUND;
    // stat follows symbolic links, so the mode tested is that of the file a link leads to. Mode
    // 0755 passes; 0775 is refused for its group write bit.
    if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWGRP | S_IWOTH))) return E_ACCESSDENIED;
    return S_OK;
}

HRESULT LoadLibrary(const std::string& path, void** pHandle)
{
    *pHandle = nullptr;
    HRESULT hr = CheckLibraryPath(path);
    if (FAILED(hr)) return hr;
    std::lock_guard<std::mutex> g(LibLock());
    auto it = Libraries().find(path);
    if (it != Libraries().end()) {
        *pHandle = it->second;
        return S_OK;
    }
    // RTLD_NOW makes an unresolved function fail here instead of at its first call. RTLD_LOCAL
    // keeps the library's symbols out of other lookups, since component libraries export the same
    // entry names.
    void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) return HRESULT_MOD_NOT_FOUND;
    Libraries()[path] = h;
    *pHandle = h;
    return S_OK;
}

HRESULT CallRegistration(const std::string& path, const char* entry)
{
    void* h = nullptr;
    HRESULT hr = LoadLibrary(path, &h);
    if (FAILED(hr)) return hr;
    auto fn = reinterpret_cast<PfnRegister>(::dlsym(h, entry));
    if (!fn) return CO_E_ERRORINDLL;
    return fn();
}

} // namespace

HRESULT CoGetClassObject(REFCLSID clsid, DWORD dwClsContext, void*, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!(dwClsContext & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER))) return REGDB_E_CLASSNOTREG;
    if (IUnknown* running = ComFindRunningClass(clsid)) {
        // The running class has the last word: when it lacks riid, its error is returned and the
        // registry is not tried.
        HRESULT qi = running->QueryInterface(riid, ppv);
        running->Release();
        return qi;
    }
    std::string path;
    HRESULT hr = ComGetInprocServer(clsid, &path);
    if (FAILED(hr)) return hr;
    void* h = nullptr;
    hr = LoadLibrary(path, &h);
    if (FAILED(hr)) return hr;
    auto fn = reinterpret_cast<PfnGetClassObject>(::dlsym(h, "DllGetClassObject"));
    if (!fn) return CO_E_ERRORINDLL;
    return fn(clsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, dwClsContext, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    if (!factory) return E_UNEXPECTED;
    hr = factory->CreateInstance(pUnkOuter, riid, ppv);
    factory->Release();
    return hr;
}

HRESULT CoCreateInstanceFromProgID(const char* progId, REFIID riid, void** ppv)
{
    if (ppv) *ppv = nullptr;
    CLSID clsid;
    HRESULT hr = CLSIDFromProgID(progId, &clsid);
    if (FAILED(hr)) return hr;
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, riid, ppv);
}

HRESULT ComRegisterServer(const std::string& libraryPath) { return CallRegistration(libraryPath, "DllRegisterServer"); }

HRESULT ComUnregisterServer(const std::string& libraryPath)
{
    return CallRegistration(libraryPath, "DllUnregisterServer");
}

void CoFreeUnusedLibraries()
{
    std::lock_guard<std::mutex> g(LibLock());
    for (auto it = Libraries().begin(); it != Libraries().end();) {
        auto fn = reinterpret_cast<PfnRegister>(::dlsym(it->second, "DllCanUnloadNow"));
        // A library that does not export DllCanUnloadNow stays loaded.
        if (fn && fn() == S_OK) {
            ::dlclose(it->second);
            it = Libraries().erase(it);
        } else {
            ++it;
        }
    }
}
