#pragma once
// The main frame's toolbar: it draws its buttons itself from one strip of
// glyphs, flat (a raised frame only under the pointer, sunken while pressed
// or checked, embossed when disabled, dithered when checked), with a
// gripper; it docks and drags like every bar of the library, sends its
// clicks as commands to its owner, follows the command handlers at idle and
// answers tooltip and prompt requests with the button's command id.

#include "framework/gdi/CBitmap.h"
#include "framework/ui/CToolBar.h"
#include "vexalor/ui/CEControlBar.h"

class CEToolBar : public CEControlBar
{
    DECLARE_DYNAMIC(CEToolBar)
public:
    CEToolBar();
    ~CEToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    void SetHeight(int cyHeight);
    // The strip: the bitmap resource with the classic greys, black and white
    // turned into the current system colours.
    BOOL LoadBitmap(UINT nIDResource);
    // One entry per id; 0 makes a separator 6 wide, any other id a button
    // with the next glyph.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    int GetCount() const { return m_nCount; }
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    // The item's rectangle in client coordinates.
    virtual void GetItemRect(int nIndex, LPRECT lpRect) const;
    // The button (never a separator) under a client point, or -1.
    virtual int HitTest(CPoint point) const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;

    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnCancelMode() override;
    void OnSysColorChange() override;

    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    CBitmap m_bmImageWell;
    int m_iButtonCapture = -1;
    int m_iButtonHot = -1;
    UINT m_nIDImageWell = 0; // the resource the strip is rebuilt from

    struct Button
    {
        UINT nID;
        UINT nStyle;
        int iImage;
    };

protected:
    Button* Buttons() const { return static_cast<Button*>(m_pData); }
    BOOL IsHorzBar() const { return (m_dwBarStyle & CBRS_ORIENT_HORZ) != 0; }
    CPoint InsideOrigin(BOOL bHorz) const;
    int Extent(int i, BOOL bHorz) const;
    void InvalidateButton(int nIndex);
    void UpdateButton(int nIndex);
    void UpdateHotButton();
    void PressAt(CPoint point, BOOL bDouble);
    void DrawItem(CDC* pDC, int x, int y, int iImage, UINT nStyle, BOOL bHot);
    void CreateMask(int iImage, CPoint ptOffset, BOOL bHilite);
};
