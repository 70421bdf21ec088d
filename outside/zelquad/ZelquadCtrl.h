#pragma once
// The stand-in for the outside window control "Zelquad": Quilma's start-up
// creates one instance and releases it to check that it is installed, and uses
// it for nothing else, so the control has no members and draws nothing.

#include "framework/com/TypeInfo.h"
#include "framework/ui/OleControl.h"

#include <memory>

class CComServerModule;
class CComModuleLock;

// The library's class table and lock count.
CComServerModule& ZelquadModule();

extern const GUID LIBID_ZELQUADLib;
extern const IID IID_DZelquad;
extern const IID IID_DZelquadEvents;
extern const CLSID CLSID_Zelquad;

class CZelquadCtrl : public COleControl
{
    DECLARE_DYNAMIC(CZelquadCtrl)
public:
    CZelquadCtrl();
    ~CZelquadCtrl() override;

    static const AFX_DISPMAP& DispatchMapTable();
    static const TypeLibInfo& TypeLibrary();
    const AFX_DISPMAP* GetDispatchMap() const override { return &DispatchMapTable(); }
    REFIID GetEventInterfaceId() const override { return IID_DZelquadEvents; }

private:
    // Keeps the library loaded while the control lives.
    std::unique_ptr<CComModuleLock> m_lock;
};
