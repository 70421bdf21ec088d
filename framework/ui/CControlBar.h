#pragma once
// Control bars: windows a frame lays out along its edges. A bar that allows
// docking (EnableDocking) gets a docking context: it then sits in one of the
// frame's dock bars (CDockBar), or floats in a mini frame of its own, and the
// user drags it between them with the left button or toggles it with a double
// click. A bar's style word (GetBarStyle) is apart from its window style.

#include "framework/ui/CWnd.h"

class CDC;
class CDockBar;
class CDockContext;
class CFrameWnd;

// Bar styles.
constexpr DWORD CBRS_NOALIGN = 0x00000000;
constexpr DWORD CBRS_FLOATING = 0x0001;
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
constexpr DWORD CBRS_BORDER_3D = 0x0080;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_ORIENT_ANY = CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_ALL = 0x0040FFFF;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;

// Modes of CalcDynamicLayout.
constexpr DWORD LM_STRETCH = 0x01;
constexpr DWORD LM_HORZ = 0x02;
constexpr DWORD LM_MRUWIDTH = 0x04;
constexpr DWORD LM_HORZDOCK = 0x08;
constexpr DWORD LM_VERTDOCK = 0x10;
constexpr DWORD LM_LENGTHY = 0x20;
constexpr DWORD LM_COMMIT = 0x40;

// Window ids of the frame's bars.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;

// What a bar answers for the tool under the pointer (OnToolHitTest).
struct TOOLINFO
{
    UINT cbSize = sizeof(TOOLINFO);
    UINT uFlags = 0;
    HWND hwnd = nullptr;
    UINT_PTR uId = 0;
    RECT rect{0, 0, 0, 0};
    LPTSTR lpszText = nullptr;
};
// The tool's text is the string resource of its id (prompt, line break, tip).
inline LPTSTR const LPSTR_TEXTCALLBACK = reinterpret_cast<LPTSTR>(static_cast<INT_PTR>(-1));

class CControlBar : public CWnd
{
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    DWORD GetBarStyle() const { return m_dwBarStyle; }
    void SetBarStyle(DWORD dwStyle);
    // Allows docking on the given sides (CBRS_ALIGN_...) and makes the
    // docking context; the bar's owner becomes its parent when it has none.
    void EnableDocking(DWORD dwDockStyle);
    DWORD GetDockStyle() const { return m_dwDockStyle; }
    BOOL IsFloating() const;
    BOOL IsVisible() const { return (GetStyle() & WS_VISIBLE) != 0; }
    virtual BOOL IsDockBar() const { return FALSE; }
    // The frame the bar belongs to (its dock site).
    CFrameWnd* GetDockingFrame() const;

    // The size the bar wants along and across its edge; the base answers
    // 32767 along a stretched edge and 0 otherwise.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // The size for a layout mode (LM_...); the default answers CalcFixedLayout.
    virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
    // The part of a rectangle left for the bar's content: borders by the
    // CBRS_BORDER_ bits and the border members, and the gripper's room.
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;
    // The tool under a client point: its id (the string resource of its
    // prompt and tip), or -1; the framework shows the prompt in the status
    // bar (CBRS_FLYBY) and the tip as a tool tip (CBRS_TOOLTIPS).
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const;
    // Elements of bars that keep an array of fixed-size records (zeroed); FALSE when out of memory.
    BOOL AllocElements(int nElements, int cbElement);
    // Painting: the default draws the borders and the gripper.
    virtual void DoPaint(CDC* pDC);
    virtual void DrawBorders(CDC* pDC, CRect& rect);
    virtual void DrawGripper(CDC* pDC, const CRect& rect);

    // Updates the bar's items through the frame's command routing (at idle).
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnMouseLeave() override;
    // Commands and notifications of the bar's child controls: the bar's own
    // message map first, then its owner.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The space the frame's layout offers (client coordinates of the frame).
    void SetLayoutRect(const CRect& rect) { m_rectLayout = rect; }

    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 6;
    int m_cyTopBorder = 1;
    int m_cyBottomBorder = 1;
    int m_cxDefaultGap = 2;
    CFrameWnd* m_pDockSite = nullptr;
    CDockBar* m_pDockBar = nullptr;
    CDockContext* m_pDockContext = nullptr;
    // Set while the frame only asks for sizes: bars move no windows then.
    BOOL m_bLayoutQuery = FALSE;
    void* m_pData = nullptr;
    int m_nCount = 0;

protected:
    void ShowToolPrompt(INT_PTR nTool);
    INT_PTR m_nLastTool = -1;
    DWORD m_dwBarStyle = 0;
    DWORD m_dwDockStyle = 0;
    int m_nFixedHeight = 20;
    CRect m_rectLayout;
    DECLARE_MESSAGE_MAP()
};
