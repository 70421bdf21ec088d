#pragma once
// The "&General options" page of the Options sheet: the diagrams' display
// settings. "Full drag", "Enable Undo/Redo" and "Undo list size:" steer
// nothing and are not stored.

#include "framework/ui/CComboBox.h"
#include "framework/ui/CDialog.h"

#include <functional>

class DLGGeneralOptions : public CPropertyPage
{
    DECLARE_DYNAMIC(DLGGeneralOptions)
public:
    static constexpr UINT IDD = 282;
    static constexpr UINT kFullDrag = 1367;
    static constexpr UINT kShowBack = 1368;
    static constexpr UINT kRedimension = 1369;
    static constexpr UINT kStyle = 1379;
    static constexpr UINT kGraphicAccess = 1516;
    static constexpr UINT kEnableUndo = 1518;
    static constexpr UINT kUndoSize = 1520;

    // arrangeAll re-arranges and repaints every open diagram (the application's).
    explicit DLGGeneralOptions(std::function<void()> arrangeAll = {});

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Stores the settings; a change of style, access bitmaps or resizing
    // arranges every open diagram again. Apply does the same once a control
    // changed.
    void OnOK() override;
    BOOL OnApply() override;

protected:
    void OnControlChanged() { SetModified(TRUE); }
    void OnButtonChanged(UINT) { SetModified(TRUE); }
    DECLARE_MESSAGE_MAP()

private:
    void Store();

    std::function<void()> m_arrangeAll;
    CComboBox m_styleCombo;
    int m_fullDrag = 0;
    int m_redimension = 0;
    int m_showBack = 0;
    int m_style = -1;
    int m_graphicAccess = 0;
    int m_enableUndo = 0;
};
