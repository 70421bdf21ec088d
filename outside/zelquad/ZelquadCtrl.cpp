/*
 * Describes the control to COM: its identifiers, a dispatch map without members and a type library
 * built from them. Map and library are local statics, built on first use, and the library takes
 * its main interface from the map, so the two cannot disagree. Each control holds a lock on the
 * module from construction to destruction.
 */
#include "outside/zelquad/ZelquadCtrl.h"

#include "framework/com/ComModule.h"
#include "framework/com/Dispatch.h"

const GUID LIBID_ZELQUADLib = MakeGUID("{24FFD1EA-5EA9-11D2-86B1-0040055C08D9}");
const IID IID_DZelquad = MakeGUID("{24FFD1EB-5EA9-11D2-86B1-0040055C08D9}");
const IID IID_DZelquadEvents = MakeGUID("{24FFD1EC-5EA9-11D2-86B1-0040055C08D9}");
const CLSID CLSID_Zelquad = MakeGUID("{24FFD1ED-5EA9-11D2-86B1-0040055C08D9}");

IMPLEMENT_DYNAMIC(CZelquadCtrl, COleControl)

const AFX_DISPMAP& CZelquadCtrl::DispatchMapTable()
{
    // Nothing is added between DispatchMap and Build, so the control's own interface has no
    // methods or properties.
    static const AFX_DISPMAP map = DispatchMap<CZelquadCtrl>(IID_DZelquad, "_DZelquad",
                                                             "Dispatch interface for Zelquad Control",
                                                             TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE)
                                       .Build();
    return map;
}

const TypeLibInfo& CZelquadCtrl::TypeLibrary()
{
    static const TypeLibInfo lib = [] {
        TypeLibInfo l;
        l.libid = LIBID_ZELQUADLib;
        l.name = "ZELQUADLib";
        l.major = 1;
        l.minor = 0;
        l.help = "Zelquad ActiveX Control module";
        l.flags = LIBFLAG_FCONTROL;
        l.interfaces.push_back(DispatchMapTable().info);
        DispInterfaceInfo events;
        events.iid = IID_DZelquadEvents;
        events.name = "_DZelquadEvents";
        events.help = "Event interface for Zelquad Control";
        events.flags = TYPEFLAG_FDISPATCHABLE;
        l.interfaces.push_back(events);
        l.coclasses.push_back({CLSID_Zelquad, "Zelquad", "Zelquad Control", TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL,
                               IID_DZelquad, IID_DZelquadEvents});
        return l;
    }();
    return lib;
}

CZelquadCtrl::CZelquadCtrl() : m_lock(std::make_unique<CComModuleLock>(ZelquadModule())) {}

// Defined here, not in the header, because the header just declares CComModuleLock and unique_ptr
// needs the complete type to delete it.
CZelquadCtrl::~CZelquadCtrl() = default;
