#pragma once
// The host side: creation of objects by class id or ProgID through the
// component registry, and registration of a library through its entry points.
//
// Libraries load only from absolute paths of regular files that neither group
// nor others may write. A host program that loads component libraries links
// with exported symbols (CMake ENABLE_EXPORTS), so a library and its host share
// one copy of the framework's process-wide state.

#include "framework/com/ComTypes.h"

#include <string>

HRESULT CoGetClassObject(REFCLSID clsid, DWORD dwClsContext, void* pvReserved, REFIID riid, void** ppv);
// REGDB_E_CLASSNOTREG for an unknown class; CO_E_ERRORINDLL when the library
// lacks DllGetClassObject; HRESULT_MOD_NOT_FOUND when it cannot be loaded;
// E_ACCESSDENIED for a relative or writable-by-others path.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv);
HRESULT CoCreateInstanceFromProgID(const char* progId, REFIID riid, void** ppv);

// Loads the library and calls its DllRegisterServer / DllUnregisterServer
// (CO_E_ERRORINDLL when it has none) and answers what it answered.
HRESULT ComRegisterServer(const std::string& libraryPath);
HRESULT ComUnregisterServer(const std::string& libraryPath);
// Unloads the libraries whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();
