#pragma once
// The control's property page: a template with two static texts; it exchanges no data.

#include "framework/com/ComModule.h"
#include "framework/ui/OleControl.h"

#include <memory>

class COstrelPropPage : public COlePropertyPage
{
    DECLARE_DYNAMIC(COstrelPropPage)
public:
    COstrelPropPage();
    CResourceModule* GetResourceModule() const override;

private:
    std::unique_ptr<CComModuleLock> m_lock;
};
