#pragma once
// The container side of a hosted control: the site a host window gives the
// control (status-line prompts, the modified mark, the property frame) and
// the sink that turns the control's events into CWnd::OnControlEvent calls
// on the host window's parent.

#include "framework/ui/OleControl.h"

#include <functional>
#include <string>

class CPropertySheet;

class COleControlSite : public IControlSite
{
public:
    explicit COleControlSite(CWnd* pWrapper);

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return ++m_ref; }
    ULONG Release() override;

    void OnStatusText(const char* text) override;
    void OnControlModified() override;
    HRESULT ShowPropertyFrame(IUnknown* pControl, const std::vector<CLSID>& pages) override;
    HWND GetContainerWindow() override;

    // Binds the control and connects the event sink.
    HRESULT Attach(IUnknown* pControl);
    // Disconnects, closes the control and lets it go.
    void Close();

    IUnknown* GetControlUnknown() const { return m_pControl; }
    CWnd* GetWrapper() const { return m_pWrapper; }
    void SetWrapper(CWnd* pWrapper) { m_pWrapper = pWrapper; }
    IDispatch* GetDispatch() const { return m_pDispatch; }
    IQlmControl* GetControl() const { return m_pQlmControl; }
    BOOL IsModified() const { return m_bModified; }
    void SetModified(BOOL b) { m_bModified = b; }
    const std::string& GetStatusText() const { return m_status; }

    // Hooks for hosts without a frame (and tests): every prompt and every
    // change of the modified mark.
    std::function<void(const std::string&)> onStatusText;
    std::function<void()> onModified;

private:
    ~COleControlSite();

    CWnd* m_pWrapper;
    ULONG m_ref = 1;
    IUnknown* m_pControl = nullptr;
    IDispatch* m_pDispatch = nullptr;
    IQlmControl* m_pQlmControl = nullptr;
    IConnectionPoint* m_pEventPoint = nullptr;
    DWORD m_dwEventCookie = 0;
    BOOL m_bModified = FALSE;
    std::string m_status;
};

// Shows component property pages in a property sheet (modal, through the modal hook).
HRESULT AfxShowPropertyFrame(CWnd* pOwner, LPCTSTR lpszCaption, IUnknown* pObject, const std::vector<CLSID>& pages);
