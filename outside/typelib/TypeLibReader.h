#pragma once
// The type-library reader component: a library object that loads a file's
// type library, and the objects it hands out for types, functions,
// parameters and variables, each reached only through its dispatch interface.

#include "framework/com/ComModule.h"
#include "framework/com/Dispatch.h"
#include "outside/typelib/format/TypeLibFormat.h"

#include <memory>

extern const CLSID CLSID_TypeLibReader;
extern const IID IID_ITypeLibReader;
extern const GUID LIBID_TypeLibReader;

CComServerModule& TypeLibReaderModule();

// What every object of the library holds: the library read, kept alive by
// each object handed out, and a lock on the module.
class CTypeLibObject : public CCmdTarget
{
public:
    explicit CTypeLibObject(std::shared_ptr<const typelib::Library> lib) : m_lib(std::move(lib))
    {
        EnableAutomation();
    }
    // One reference, owned by the caller.
    IDispatch* Dispatch() { return GetIDispatch(FALSE); }

protected:
    std::shared_ptr<const typelib::Library> m_lib;

private:
    CComModuleLock m_lock{TypeLibReaderModule()};
};

class CTypeLibReaderObject : public CTypeLibObject
{
public:
    CTypeLibReaderObject() : CTypeLibObject(std::make_shared<typelib::Library>()) {}
    const AFX_DISPMAP* GetDispatchMap() const override;
    static const AFX_DISPMAP& Map();
};
