// The library's class and entry points.
#include "framework/com/ComModule.h"
#include "outside/praxtel/PraxtelCtrl.h"

namespace
{

// Answers each id with an empty string. PraxtelModule gives this function's address to the
// module's constructor.
CString LoadModuleString(UINT)
{
    return CString();
}

} // namespace

CComServerModule& PraxtelModule()
{
    static CComServerModule module(reinterpret_cast<const void*>(&LoadModuleString));
    // The static initializer runs once, on the first call, so the class and its type library are
    // added to the module a single time however often the entry points ask for it.
    static const bool ready = [] {
        ComClassEntry control;
        control.reg.clsid = CLSID_Praxtel;
        control.reg.typeName = "Praxtel Control";
        control.reg.progId = "PRAXTEL.PraxtelCtrl.1";
        control.reg.threadingModel = "Apartment";
        control.reg.control = true;
        control.reg.miscStatus = 131473;
        control.reg.typeLib = LIBID_PRAXTELLib;
        control.reg.version = "1.0";
        // Runs for each control asked for, not at registration: the entry holds only the recipe.
        control.create = []() -> IUnknown* {
            auto* c = new CPraxtelCtrl;
            return c->GetIDispatch(FALSE);
        };
        module.AddClass(std::move(control));
        module.SetTypeLib(&CPraxtelCtrl::TypeLibrary());
        return true;
    }();
    (void)ready;
    return module;
}

COM_EXPORT_ENTRY_POINTS(PraxtelModule())
