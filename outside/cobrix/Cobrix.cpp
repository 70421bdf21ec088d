// The library's class and entry points.
#include "framework/com/ComModule.h"
#include "outside/cobrix/CobrixCtrl.h"

namespace
{

CString LoadModuleString(UINT) { return CString(); }

} // namespace

CComServerModule& CobrixModule()
{
    // Function-local statics: the module is built on the first call and the class is added to it
    // exactly once, before any caller receives the module.
    static CComServerModule module(reinterpret_cast<const void*>(&LoadModuleString));
    static const bool ready = [] {
        ComClassEntry control;
        control.reg.clsid = CLSID_Cobrix;
        control.reg.typeName = "Cobrix Control";
        control.reg.progId = "COBRIX.CobrixCtrl.1";
        control.reg.threadingModel = "Apartment";
        control.reg.control = true;
        control.reg.miscStatus = 131473;
        control.reg.typeLib = LIBID_COBRIXLib;
        control.reg.version = "1.0";
        control.create = []() -> IUnknown* {
            auto* c = new CCobrixCtrl;
            // FALSE asks for the interface without an extra AddRef, so the caller takes over the
            // reference the new object starts with.
            return c->GetIDispatch(FALSE);
        };
        module.AddClass(std::move(control));
        module.SetTypeLib(&CCobrixCtrl::TypeLibrary());
        return true;
    }();
    (void)ready;
    return module;
}

COM_EXPORT_ENTRY_POINTS(CobrixModule())
