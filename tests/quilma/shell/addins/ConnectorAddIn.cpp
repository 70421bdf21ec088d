// An add-in server as the Add-Ins page meets it: registration writes its
// class and a type library whose coclass's interface has "Register" and
// "UnRegister". Built a second time with LONELY_REGISTER: then the interface
// has "Register" alone and the page must refuse the file.
//
// It builds outside the tree as the README says, from a checkout SRC and a
// build of it:
//   g++ -std=c++20 -fPIC -shared -I"$SRC" ConnectorAddIn.cpp -o libConnector.so -Wl,--exclude-libs,ALL
//       -Wl,--no-undefined $LIB/com/libframework_com.a $LIB/system/libframework_system.a
//       $LIB/core/libframework_core.a -ldl
// (LIB being the build's "framework" folder); COM_EXPORT_ENTRY_POINTS below
// gives it its four exported entry points.
#include "framework/com/ComModule.h"
#include "framework/com/Dispatch.h"

namespace
{

#ifdef LONELY_REGISTER
const GUID kLibId = MakeGUID("{5A1D0001-7E57-4ADD-9000-000000000011}");
const IID kItfId = MakeGUID("{5A1D0001-7E57-4ADD-9000-000000000012}");
const CLSID kClsid = MakeGUID("{5A1D0001-7E57-4ADD-9000-000000000013}");
const char* const kProgId = "Lonely.Register.1";
#else
const GUID kLibId = MakeGUID("{5A1D0001-7E57-4ADD-9000-000000000001}");
const IID kItfId = MakeGUID("{5A1D0001-7E57-4ADD-9000-000000000002}");
const CLSID kClsid = MakeGUID("{5A1D0001-7E57-4ADD-9000-000000000003}");
const char* const kProgId = "Tools.Connector.1";
#endif

CComServerModule& Module();

class CConnector : public CCmdTarget
{
public:
    CConnector() : m_lock(Module()) { EnableAutomation(); }
    BOOL Register(IDispatch*, long) { return TRUE; }
    BOOL Unregister() { return TRUE; }

    const AFX_DISPMAP* GetDispatchMap() const override { return &Map(); }
    static const AFX_DISPMAP& Map()
    {
        static const AFX_DISPMAP map = [] {
            auto builder = DispatchMap<CConnector>(kItfId, "IConnector")
                               .Method(1, "Register", &CConnector::Register, {"Application", "Cookie"}, VT_BOOL);
#ifndef LONELY_REGISTER
            // The spelling the page accepts in any letter case.
            builder.Method(2, "UNREGISTER", &CConnector::Unregister, {}, VT_BOOL);
#endif
            return builder.Build();
        }();
        return map;
    }

private:
    CComModuleLock m_lock;
};

TypeLibInfo MakeTypeLib()
{
    TypeLibInfo lib;
    lib.libid = kLibId;
    lib.name = "CONNECTORLib";
    lib.interfaces.push_back(CConnector::Map().info);
    lib.coclasses.push_back({kClsid, "Connector", "", TYPEFLAG_FCANCREATE, kItfId, GUID_NULL});
    return lib;
}

CComServerModule& Module()
{
    static CComServerModule module(reinterpret_cast<const void*>(&MakeTypeLib));
    static const TypeLibInfo lib = MakeTypeLib();
    static const bool ready = [] {
        ComClassEntry e;
        e.reg.clsid = kClsid;
        e.reg.typeName = "Connector Class";
        e.reg.progId = kProgId;
        e.reg.programmable = true;
        e.reg.typeLib = kLibId;
        e.reg.version = "1.0";
        e.create = []() -> IUnknown* { return (new CConnector)->GetIDispatch(FALSE); };
        module.AddClass(std::move(e));
        module.SetTypeLib(&lib);
        return true;
    }();
    (void)ready;
    return module;
}

} // namespace

COM_EXPORT_ENTRY_POINTS(Module())
