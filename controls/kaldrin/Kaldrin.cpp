// The library's classes, type library and entry points.
#include "controls/kaldrin/ORichEdit.h"
#include "controls/kaldrin/WebAddress.h"
#include "controls/kaldrin/resources/KaldrinResources.h"
#include "controls/kaldrin/resources/resource.h"
#include "framework/com/ComModule.h"
#include "framework/ui/CImageList.h"

namespace {

// Fills in the registration data that both controls share and leaves `create` unset, so each
// caller must assign its factory before handing the entry to AddClass.
ComClassEntry ControlEntry(REFCLSID clsid, const char* typeName, const char* progId, const char* independentProgId,
                           int toolboxBitmap)
{
    ComClassEntry entry;
    entry.reg.clsid = clsid;
    entry.reg.typeName = typeName;
    entry.reg.progId = progId;
    entry.reg.versionIndependentProgId = independentProgId;
    entry.reg.threadingModel = "Apartment";
    entry.reg.programmable = true;
    entry.reg.control = true;
    entry.reg.insertable = true;
    entry.reg.toolboxBitmap = toolboxBitmap;
    // The same number as ORichEdit::GetMiscStatus returns; change both together, or the registry
    // and the live control disagree.
    entry.reg.miscStatus = 131473;
    entry.reg.typeLib = LIBID_KALDRINLib;
    entry.reg.version = "1.0";
    return entry;
}

} // namespace

// Function-local statics build the module and fill its class table once, on the first call, and
// later calls return the same object. The setup must not construct a control: ORichEdit's
// constructor calls back in here while `ready` is still being initialised. The factories are
// therefore only stored here.
CComServerModule& KaldrinModule()
{
    static CComServerModule module(reinterpret_cast<const void*>(&KaldrinResources));
    static const bool ready = [] {
        // This library's copy of the window layer reads its own resources.
        AfxSetResourceHandle(&KaldrinResources());
        AfxRegisterBitmapTables(KaldrinResources());

        ComClassEntry edit = ControlEntry(CLSID_ORichEdit, "ORichEdit Class", "Kaldrin.ORichEdit.1",
                                          "Kaldrin.ORichEdit", IDB_ORICHEDIT);
        // FALSE asks for no extra reference, so the one the new object starts with passes to the
        // caller.
        edit.create = []() -> IUnknown* { return (new ORichEdit)->GetIDispatch(FALSE); };
        module.AddClass(std::move(edit));

        ComClassEntry web = ControlEntry(CLSID_WebAddress, "WebAddress Class", "Kaldrin.WebAddress.1",
                                         "Kaldrin.WebAddress", IDB_WEBADDRESS);
        web.create = []() -> IUnknown* { return (new WebAddress)->GetIDispatch(FALSE); };
        module.AddClass(std::move(web));
        module.SetTypeLib(&ORichEdit::TypeLibrary());
        return true;
    }();
    (void)ready;
    return module;
}

COM_EXPORT_ENTRY_POINTS(KaldrinModule())
