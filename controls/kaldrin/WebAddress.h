#pragma once
// The hyperlink label: the library's web address, centred and underlined,
// brighter with a hand cursor while the pointer is over the text, opened in
// the web browser when the control is clicked.

#include "framework/com/ComModule.h"
#include "framework/core/CString.h"
#include "framework/gdi/CBrush.h"
#include "framework/gdi/CFont.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/OleControl.h"

#include <memory>

extern const IID IID_IWebAddress;
extern const CLSID CLSID_WebAddress;
// The fixed web address (a host name) the label shows and opens over https.
extern const char* const kKaldrinWebHost;

class WebAddress : public COleControl
{
    DECLARE_DYNAMIC(WebAddress)
public:
    WebAddress();
    ~WebAddress() override;

    static const AFX_DISPMAP& DispatchMapTable();
    const AFX_DISPMAP* GetDispatchMap() const override { return &DispatchMapTable(); }
    // No events: no connection point.
    REFIID GetEventInterfaceId() const override;
    IConnectionPoint* GetConnectionPointHook(REFIID) override { return nullptr; }
    DWORD GetMiscStatus() const override { return 131473; }
    CResourceModule* GetResourceModule() const override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnDestroy() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnTimer(UINT_PTR nIDEvent) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnDraw(CDC* pdc, const CRect& rcBounds, const CRect& rcInvalid) override;

private:
    CString m_address;
    CBrush m_background;
    bool m_hovering = false;
    UINT_PTR m_timer = 0;
    CSize m_textSize;
    HCURSOR m_hand = nullptr;
    CFont m_font;
    std::unique_ptr<CComModuleLock> m_lock; // the library stays loaded while a control lives
};
