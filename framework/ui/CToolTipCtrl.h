#pragma once
// A tool tip control: tools (a window, or a rectangle of it) with a text; the
// owner relays its mouse messages, and after the delay the text of the tool
// under the pointer shows beside the pointer (QToolTip). An empty text shows
// nothing; a text changed while it shows is replaced at once; a button press,
// a pointer leaving the tool or deactivation hide it.

#include "framework/ui/CWnd.h"

#include <memory>
#include <vector>

constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr DWORD TTS_NOPREFIX = 0x02;
constexpr DWORD TTDT_AUTOMATIC = 0;
constexpr DWORD TTDT_RESHOW = 1;
constexpr DWORD TTDT_AUTOPOP = 2;
constexpr DWORD TTDT_INITIAL = 3;

class QTimer;

class CToolTipCtrl
{
public:
    CToolTipCtrl();
    ~CToolTipCtrl();
    CToolTipCtrl(const CToolTipCtrl&) = delete;
    CToolTipCtrl& operator=(const CToolTipCtrl&) = delete;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);
    // A tool over the window's client rectangle (the whole client area when
    // no rectangle is given).
    BOOL AddTool(CWnd* pWnd, LPCTSTR lpszText = nullptr, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    int GetToolCount() const { return int(m_tools.size()); }
    void UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    void Activate(BOOL bActivate);
    // Kept for the callers; a tip's own line breaks always break its lines.
    int GetMaxTipWidth() const { return m_maxWidth; }
    // The initial delay (TTDT_INITIAL or TTDT_AUTOMATIC) in milliseconds.
    void SetDelayTime(UINT nDelay) { SetDelayTime(TTDT_AUTOMATIC, int(nDelay)); }
    void SetDelayTime(DWORD dwDuration, int iTime);
    int SetMaxTipWidth(int iWidth);
    // Mouse messages of the tools' windows (WM_MOUSEMOVE, button presses).
    void RelayEvent(MSG* lpMsg);
    // Hides the tip.
    void Pop();
    // Whether this control shows its tip (the platform may still be fading it in or out).
    BOOL IsShowing() const;

private:
    struct Tool
    {
        CWnd* wnd;
        UINT_PTR id;
        CRect rect; // empty: the client area
        CString text;
    };
    int FindTool(CWnd* pWnd, UINT_PTR nIDTool) const;
    int ToolAt(HWND hwnd, CPoint point) const;
    void Show();

    CWnd* m_pParent = nullptr;
    std::vector<Tool> m_tools;
    BOOL m_bActive = TRUE;
    int m_delay = 500;
    int m_maxWidth = -1;
    int m_pending = -1; // the tool under the pointer
    CPoint m_at;               // the pointer, in screen coordinates
    bool m_showing = false;
    std::unique_ptr<QTimer> m_timer;
};

// A window's own tip (the one its part under the pointer has, as bars keep
// it): set, and when a tip is showing, it is replaced at once, or hidden when
// the new text is empty.
void AfxSetWindowTip(CWnd* pWnd, const CString& tip);
