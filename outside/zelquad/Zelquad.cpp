// The library's class and entry points.
#include "framework/com/ComModule.h"
#include "outside/zelquad/ZelquadCtrl.h"

namespace {

// Its body is empty because just its address is used: it gives the module a place inside this
// library's own code.
void ModuleAnchor() {}

} // namespace

CComServerModule& ZelquadModule()
{
    static CComServerModule module(reinterpret_cast<const void*>(&ModuleAnchor));
    // The lambda runs once, on the first call, so the class is added a single time however often
    // the entry points ask for the module.
    static const bool ready = [] {
        ComClassEntry control;
        control.reg.clsid = CLSID_Zelquad;
        control.reg.typeName = "Zelquad Control";
        control.reg.progId = "ZELQUAD.ZelquadCtrl.1";
        control.reg.threadingModel = "Apartment";
        control.reg.control = true;
        control.reg.miscStatus = 131473;
        control.reg.typeLib = LIBID_ZELQUADLib;
        control.reg.version = "1.0";
        // FALSE asks for no added reference, so the caller takes over the one the new control
        // starts with.
        control.create = []() -> IUnknown* {
            auto* c = new CZelquadCtrl;
            return c->GetIDispatch(FALSE);
        };
        module.AddClass(std::move(control));
        module.SetTypeLib(&CZelquadCtrl::TypeLibrary());
        return true;
    }();
    (void)ready;
    return module;
}

COM_EXPORT_ENTRY_POINTS(ZelquadModule())
