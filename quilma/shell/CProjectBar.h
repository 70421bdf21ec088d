#pragma once
// The docked bar at the main frame's left edge. Its sheet (tabs at the
// bottom) holds the pages; page 3 is the properties window (with the
// Praxtel grid), which the application's properties controller shows
// objects in.

#include "framework/ui/CControlBar.h"
#include "quilma/properties/ui/CQLMPraxtel.h"
#include "quilma/properties/ui/QLMPropertySheet.h"

class CProjectBar : public CControlBar
{
    DECLARE_DYNAMIC(CProjectBar)
public:
    static constexpr int kDefaultWidth = 250;
    static constexpr UINT kSheetId = 113;
    static constexpr UINT kPropertiesId = 500;
    static constexpr int kPropertiesPage = 3;
    // The sheet's margins: at (8, 8), 16 narrower and 24 lower than the bar.
    static constexpr int kMinimumWidth = 16;
    static constexpr int kMinimumHeight = 16;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    CQLMPraxtel& GetPropertiesWindow() { return m_properties; }
    QLMPropertySheet& GetSheet() { return m_sheet; }
    // Makes page 0 to 3 current through the sheet; a page the bar does not
    // hold yet is left alone.
    void SelectPage(int page);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    CSize DockedSize(BOOL bHorz) const;

    CQLMPraxtel m_properties;
    QLMPropertySheet m_sheet;
    int m_width = kDefaultWidth;
};
