#pragma once
// The standard toolbar: a control bar whose buttons live in a toolbar
// control sharing the bar's window (GetToolBarCtrl: flat and extended styles,
// drop-down buttons and their TBN_DROPDOWN go to the bar's owner). A click
// posts the button's command to the owner frame; the buttons are enabled and
// checked at idle through the frame's command routing; the highlighted
// button's prompt goes to the status bar and its tip (the prompt string's
// part after the line break) to a tool tip. A press beside the buttons drags
// a bar that allows docking.

#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/CToolBarCtrl.h"

#include <vector>

// Button styles: the control's style in the low word, its state in the high
// word (TBBS_DISABLED is the enabled state turned round).
constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKBOX = 0x0002;
constexpr UINT TBBS_GROUP = 0x0004;
constexpr UINT TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX;
constexpr UINT TBBS_DROPDOWN = 0x0008;
constexpr UINT TBBS_CHECKED = 0x00010000;
constexpr UINT TBBS_PRESSED = 0x00020000;
constexpr UINT TBBS_DISABLED = 0x00040000;
constexpr UINT TBBS_HIDDEN = 0x00080000;
constexpr UINT TBBS_INDETERMINATE = 0x00100000;

class CToolBar : public CControlBar
{
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    // dwCtrlStyle: the toolbar control's styles (TBSTYLE_FLAT ...).
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP,
                  CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);
    // The buttons and images of a toolbar resource (its bitmap: light grey is transparent).
    BOOL LoadToolBar(UINT nIDResource);
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    CToolBarCtrl& GetToolBarCtrl() { return m_ctrl; }
    const CToolBarCtrl& GetToolBarCtrl() const { return m_ctrl; }

    int GetCount() const { return m_ctrl.GetButtonCount(); }
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    // The button under a client point, or -1.
    int HitTest(CPoint point) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    void DoPaint(CDC* pDC) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    void OnDestroy() override;

private:
    void ShowPrompt(int index);
    void PlaceButtons(BOOL bHorz);

    CToolBarCtrl m_ctrl;
};
