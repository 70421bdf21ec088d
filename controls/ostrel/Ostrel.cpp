// The library's classes, type library and entry points.
#include "controls/ostrel/OstrelCtrl.h"
#include "controls/ostrel/OstrelPropPage.h"
#include "controls/ostrel/resources/OstrelResources.h"
#include "controls/ostrel/resources/resource.h"
#include "framework/com/ComModule.h"
#include "framework/ui/CImageList.h"

namespace {

CString LoadModuleString(UINT id)
{
    CString text;
    OstrelResources().FindString(id, text);
    return text;
}

} // namespace

CComServerModule& OstrelModule()
{
    static CComServerModule module(reinterpret_cast<const void*>(&LoadModuleString));
    // Runs once, on the first call. Nothing in this block may construct a control: its constructor
    // calls OstrelModule, which would re-enter this unfinished static initialisation.
    static const bool ready = [] {
        // This library's copy of the window layer reads its own resources.
        AfxSetResourceHandle(&OstrelResources());
        AfxRegisterBitmapTables(OstrelResources());

        ComClassEntry control;
        control.reg.clsid = CLSID_Ostrel;
        control.reg.typeName = LoadModuleString(IDS_OSTREL).GetString();
        control.reg.progId = "OSTREL.OstrelCtrl.1";
        // Instances live in a single-threaded apartment, which suits objects that own windows.
        control.reg.threadingModel = "Apartment";
        control.reg.control = true;
        control.reg.insertable = false;
        control.reg.toolboxBitmap = IDB_OSTREL;
        control.reg.miscStatus = 131473;
        control.reg.typeLib = LIBID_OSTRELLib;
        control.reg.version = "1.0";
        // Runs when an instance is wanted, not during this setup. FALSE asks for no additional
        // reference on the returned interface.
        control.create = []() -> IUnknown* {
            auto* c = new COstrelCtrl;
            return c->GetIDispatch(FALSE);
        };
        // The entry is moved from here, so every registration field has to be set above.
        module.AddClass(std::move(control));

        ComClassEntry page;
        page.reg.clsid = CLSID_OstrelPropPage;
        page.reg.typeName = LoadModuleString(IDS_OSTREL_PPG).GetString();
        page.reg.progId = "OSTREL.OstrelPropPage.1";
        page.reg.threadingModel = "Apartment";
        page.create = []() -> IUnknown* {
            auto* p = new COstrelPropPage;
            return p->GetIDispatch(FALSE);
        };
        module.AddClass(std::move(page));
        // The type library is a function-local static, so the pointer stays good after this block
        // ends.
        module.SetTypeLib(&COstrelCtrl::TypeLibrary());
        return true;
    }();
    (void)ready;
    // The flag's value is of no interest; its initialiser exists to do the setup.
    return module;
}

COM_EXPORT_ENTRY_POINTS(OstrelModule())
