#pragma once
// The output page of the output bar: a child dialog holding the output-window
// control; picking a line shows the entity the line is about.

#include "framework/ui/CDialog.h"
#include "framework/ui/EventSinkMap.h"
#include "quilma/dialogs/COstrel.h"

class DLGModelCheckingOutput : public CDialog
{
    DECLARE_DYNAMIC(DLGModelCheckingOutput)
public:
    static constexpr UINT IDD = 308;
    static constexpr UINT kControlId = 1383;

    DLGModelCheckingOutput();

    // Creates the page as a child of the parent from its template.
    BOOL Create(CWnd* pParentWnd);
    COstrel& GetOstrel() { return m_ostrel; }

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    UINT OnGetDlgCode() override;
    void OnSize(UINT nType, int cx, int cy) override;
    void OnMove(int x, int y) override;

    void OnContextOstrel(LONG nCode, LONG nID);
    void OnHelpOstrel(LONG nCode);

private:
    void PlaceControl();

    COstrel m_ostrel;
    DECLARE_EVENTSINK_MAP()
};
