#pragma once
// Controls and their containers. A control (COleControl) is a window and an
// automation object with events; it hands its host a window (a child of the
// host's window) and asks its container (IControlSite) for what containers
// serve: the status-line prompt, the modified mark, and the frame that shows
// its property pages (the Properties verb). Property pages are component
// classes of their own (COlePropertyPage), created by class id.

#include "framework/com/ComTypes.h"
#include "framework/com/Dispatch.h"
#include "framework/ui/CWnd.h"
#include "framework/ui/Resources.h"

#include <string>
#include <vector>

extern const IID IID_IControlSite;
extern const IID IID_IQlmControl;
extern const IID IID_IQlmPropertyPage;

constexpr LONG OLEIVERB_PROPERTIES = -7;

// Miscellaneous status bits.
constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 0x1;
constexpr DWORD OLEMISC_CANTLINKINSIDE = 0x10;
constexpr DWORD OLEMISC_INSIDEOUT = 0x80;
constexpr DWORD OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
constexpr DWORD OLEMISC_SETCLIENTSITEFIRST = 0x20000;

// What a container serves to a control.
struct IControlSite : IUnknown
{
    // The status-line prompt of the item the user highlights ("" restores the idle text).
    virtual void OnStatusText(const char* text) = 0;
    // The control's state changed in a way its container should save.
    virtual void OnControlModified() = 0;
    // Shows the property pages of the control (the Properties verb).
    virtual HRESULT ShowPropertyFrame(IUnknown* pControl, const std::vector<CLSID>& pages) = 0;
    virtual HWND GetContainerWindow() = 0;
};

// What a control offers its container besides its dispatch interface.
struct IQlmControl : IUnknown
{
    virtual HRESULT SetClientSite(IControlSite* pSite) = 0;
    virtual HRESULT CreateControlWindow(HWND hParent, const RECT& rect, UINT nID, DWORD dwStyle, HWND* phWnd) = 0;
    virtual HRESULT GetControlWindow(HWND* phWnd) = 0;
    virtual HRESULT DoVerb(LONG iVerb) = 0;
    virtual HRESULT GetMiscStatus(DWORD* pdwStatus) = 0;
    virtual HRESULT GetPropertyPages(std::vector<CLSID>* pPages) = 0;
    virtual HRESULT GetDefaultSource(IID* piid) = 0;
    // The container initialises a new control.
    virtual HRESULT ResetState() = 0;
    // S_OK while modified, S_FALSE otherwise.
    virtual HRESULT IsDirty() = 0;
    // Ends the control's window and drops its site and sinks.
    virtual HRESULT Close() = 0;
};

struct IQlmPropertyPage : IUnknown
{
    virtual HRESULT GetPageInfo(std::string* pTitle, SIZE* pSize) = 0;
    virtual HRESULT SetObjects(IUnknown* pObject) = 0;
    // Creates the page's window as a child of the frame's window.
    virtual HRESULT Activate(HWND hParent, const RECT& rect) = 0;
    virtual HRESULT Deactivate() = 0;
    virtual HRESULT Apply() = 0;
    virtual HRESULT GetPageWindow(HWND* phWnd) = 0;
};

// The control side.
class COleControl : public CWnd, public IComInterfaceProvider
{
    DECLARE_DYNAMIC(COleControl)
public:
    COleControl();
    ~COleControl() override;

    // The control's parts that each control class gives.
    virtual REFIID GetEventInterfaceId() const = 0;
    virtual DWORD GetMiscStatus() const { return 0; }
    virtual std::vector<CLSID> GetPropPageIDs() const { return {}; }
    // Resources of the control's library (null: the current module's).
    virtual CResourceModule* GetResourceModule() const { return nullptr; }

    virtual void OnDraw(CDC* pdc, const CRect& rcBounds, const CRect& rcInvalid);
    virtual void OnResetState() {}
    virtual void OnProperties();

    void SetInitialSize(int cx, int cy) { m_initialSize = CSize(cx, cy); }
    CSize GetInitialSize() const { return m_initialSize; }
    void SetModifiedFlag(BOOL bModified = TRUE);
    BOOL IsModified() const { return m_bModified; }
    void InvalidateControl(LPCRECT lpRect = nullptr, BOOL bErase = TRUE);
    // Fires an event to every sink connected now (in connection order).
    void FireEvent(DISPID dispid, std::vector<VARIANT> args);
    IControlSite* GetClientSite() const { return m_pSite; }
    IUnknown* GetControllingUnknown() { return GetIDispatch(FALSE); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnFinalRelease() override;

    void* GetInterfaceHook(REFIID riid) override;
    IConnectionPoint* GetConnectionPointHook(REFIID riid) override;

protected:
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    class XControl : public IQlmControl
    {
    public:
        explicit XControl(COleControl* owner) : m_pOwner(owner) {}
        HRESULT QueryInterface(REFIID riid, void** ppv) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT SetClientSite(IControlSite* pSite) override;
        HRESULT CreateControlWindow(HWND hParent, const RECT& rect, UINT nID, DWORD dwStyle, HWND* phWnd) override;
        HRESULT GetControlWindow(HWND* phWnd) override;
        HRESULT DoVerb(LONG iVerb) override;
        HRESULT GetMiscStatus(DWORD* pdwStatus) override;
        HRESULT GetPropertyPages(std::vector<CLSID>* pPages) override;
        HRESULT GetDefaultSource(IID* piid) override;
        HRESULT ResetState() override;
        HRESULT IsDirty() override;
        HRESULT Close() override;

    private:
        COleControl* m_pOwner;
    };

    XControl m_xControl{this};
    std::unique_ptr<CConnectionPoint> m_pEvents;
    IControlSite* m_pSite = nullptr;
    BOOL m_bModified = FALSE;
    CSize m_initialSize{100, 50};
};

// The property page side: a dialog template from the page's library shown
// inside the container's frame.
class COlePropertyPage : public CCmdTarget, public IComInterfaceProvider
{
    DECLARE_DYNAMIC(COlePropertyPage)
public:
    COlePropertyPage(UINT nIDTemplate, UINT nIDCaption);
    ~COlePropertyPage() override;

    virtual CResourceModule* GetResourceModule() const { return nullptr; }
    // Exchanges data with the objects (none by default).
    virtual void DoDataExchange(BOOL bSaveAndValidate) { (void)bSaveAndValidate; }
    IUnknown* GetObject() const { return m_pObject; }
    CWnd* GetPageWnd() const { return m_pPageWnd.get(); }
    void* GetInterfaceHook(REFIID riid) override;

protected:
    class XPage : public IQlmPropertyPage
    {
    public:
        explicit XPage(COlePropertyPage* owner) : m_pOwner(owner) {}
        HRESULT QueryInterface(REFIID riid, void** ppv) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT GetPageInfo(std::string* pTitle, SIZE* pSize) override;
        HRESULT SetObjects(IUnknown* pObject) override;
        HRESULT Activate(HWND hParent, const RECT& rect) override;
        HRESULT Deactivate() override;
        HRESULT Apply() override;
        HRESULT GetPageWindow(HWND* phWnd) override;

    private:
        COlePropertyPage* m_pOwner;
    };

    UINT m_nIDTemplate;
    UINT m_nIDCaption;
    XPage m_xPage{this};
    IUnknown* m_pObject = nullptr;
    std::unique_ptr<CWnd> m_pPageWnd;
};
