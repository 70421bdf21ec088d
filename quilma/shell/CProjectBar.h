#pragma once
// The docked bar at the main frame's left edge. It holds the properties
// window (with the Praxtel grid), which the application's properties
// controller shows objects in.

#include "framework/ui/CControlBar.h"
#include "quilma/properties/ui/CQLMPraxtel.h"

class CProjectBar : public CControlBar
{
    DECLARE_DYNAMIC(CProjectBar)
public:
    static constexpr int kDefaultWidth = 250;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    CQLMPraxtel& GetPropertiesWindow() { return m_properties; }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    CSize DockedSize(BOOL bHorz) const;

    CQLMPraxtel m_properties;
    int m_width = kDefaultWidth;
};
