/*
 * Hosts a component control inside a CWnd and shows component property pages in a modal sheet.
 * CreateControl makes the component, binds it to a site, resets it and then has it create the
 * window that the CWnd attaches. Events return through the site's sink to the parent window's
 * OnControlEvent, which searches the event sink maps. AfxCloseControlSite undoes the hosting, and
 * MoveControlSiteTo hands a live control to another wrapper.
 */
#include "framework/ui/OleContainer.h"

#include "framework/com/ComClient.h"
#include "framework/com/ComRegistry.h"
#include "framework/com/DispatchDriver.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/EventSinkMap.h"

#include <QWidget>

COleControlSite::COleControlSite(CWnd* pWrapper) : m_pWrapper(pWrapper) {}

COleControlSite::~COleControlSite() = default;

HRESULT COleControlSite::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IControlSite) return E_NOINTERFACE;
    *ppv = static_cast<IControlSite*>(this);
    AddRef();
    return S_OK;
}

// The new count is kept in a local because m_ref is gone after the delete. The count starts at 1
// for the creator, and AfxCloseControlSite gives that reference back.
ULONG COleControlSite::Release()
{
    ULONG r = --m_ref;
    if (r == 0) delete this;
    return r;
}

void COleControlSite::OnStatusText(const char* text)
{
    // Null counts as an empty prompt. The text is copied because the hook and the message below
    // use the site's string, not the caller's buffer.
    m_status = text ? text : "";
    if (onStatusText) onStatusText(m_status);
    // The host's frame shows it (a string in lParam, as the framework sends it).
    if (m_pWrapper && m_pWrapper->GetSafeHwnd())
        if (CWnd* parent = m_pWrapper->GetParent())
            parent->SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(m_status.c_str()));
}

void COleControlSite::OnControlModified()
{
    m_bModified = TRUE;
    if (onModified) onModified();
}

HWND COleControlSite::GetContainerWindow()
{
    CWnd* parent = m_pWrapper ? m_pWrapper->GetParent() : nullptr;
    return parent ? parent->GetSafeHwnd() : nullptr;
}

HRESULT COleControlSite::ShowPropertyFrame(IUnknown* pControl, const std::vector<CLSID>& pages)
{
    return AfxShowPropertyFrame(m_pWrapper ? m_pWrapper->GetParent() : nullptr, "Properties", pControl, pages);
}

HRESULT COleControlSite::Attach(IUnknown* pControl)
{
    // A site binds one control; a second Attach fails here before it takes any reference.
    if (!pControl || m_pControl) return E_UNEXPECTED;
    m_pControl = pControl;
    m_pControl->AddRef();
    // The result is not checked: a control without a dispatch interface can still be hosted, but
    // InvokeHelper and SetPropertyV then throw E_UNEXPECTED.
    pControl->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_pDispatch));
    HRESULT hr = pControl->QueryInterface(IID_IQlmControl, reinterpret_cast<void**>(&m_pQlmControl));
    // References taken so far stay in the members, so after a failure the caller must still run
    // Close, as CreateControl does through AfxCloseControlSite.
    if (FAILED(hr)) return hr;
    m_pQlmControl->SetClientSite(this);

    // Events go to the host window's parent.
    IID source;
    IConnectionPointContainer* cpc = nullptr;
    if (SUCCEEDED(m_pQlmControl->GetDefaultSource(&source)) &&
        SUCCEEDED(pControl->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc)))) {
        if (SUCCEEDED(cpc->FindConnectionPoint(source, &m_pEventPoint))) {
            // The wrapper is read at each event: a dialog member may take the control over.
            CEventSink* sink = CEventSink::Create([this](DISPID id, const std::vector<VARIANT>& args) -> HRESULT {
                CWnd* wrapper = m_pWrapper;
                // An event that arrives while the wrapper has no window or no parent is dropped,
                // and the control still gets S_OK.
                CWnd* parent = wrapper && wrapper->GetSafeHwnd() ? wrapper->GetParent() : nullptr;
                if (parent) parent->OnControlEvent(UINT(wrapper->GetDlgCtrlID()), id, args);
                return S_OK;
            });
            m_pEventPoint->Advise(sink, &m_dwEventCookie);
            // The connection point keeps its own reference to the sink, so the one from Create is
            // dropped. The sink holds a plain pointer to this site, which is why Close must
            // unadvise it.
            sink->Release();
        }
        cpc->Release();
    }
    return S_OK;
}

// Events are cut first, so the host's parent gets none while the control shuts down. The control
// is closed while the site still holds references to it. Each pointer is cleared after its
// release, so a second call does nothing.
void COleControlSite::Close()
{
    if (m_pEventPoint) {
        m_pEventPoint->Unadvise(m_dwEventCookie);
        m_pEventPoint->Release();
        m_pEventPoint = nullptr;
    }
    if (m_pQlmControl) {
        m_pQlmControl->Close();
        m_pQlmControl->Release();
        m_pQlmControl = nullptr;
    }
    if (m_pDispatch) {
        m_pDispatch->Release();
        m_pDispatch = nullptr;
    }
    if (m_pControl) {
        m_pControl->Release();
        m_pControl = nullptr;
    }
    m_pWrapper = nullptr;
}

// ---- CWnd's hosting members ------------------------------------------------------------------------

BOOL CWnd::CreateControl(REFCLSID clsid, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID)
{
    if (m_hWnd || m_pCtrlSite) return FALSE;
    IUnknown* unk = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&unk))))
        return FALSE;
    auto* site = new COleControlSite(this);
    m_pCtrlSite = site;
    m_nID = nID;
    HRESULT hr = site->Attach(unk);
    // Attach took the site's own references, so the one from creation is no longer needed.
    unk->Release();
    HWND hwnd = nullptr;
    // State is initialised before the window exists, so the first paint already finds it set.
    if (SUCCEEDED(hr)) site->GetControl()->ResetState();
    if (SUCCEEDED(hr))
        hr = site->GetControl()->CreateControlWindow(pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr, rect, nID,
                                                     dwStyle, &hwnd);
    if (FAILED(hr) || !hwnd) {
        // The site is already stored in m_pCtrlSite, so this closes the control, frees the site
        // and leaves the CWnd ready for another attempt.
        AfxCloseControlSite(this);
        return FALSE;
    }
    Attach(hwnd);
    m_dwStyle = dwStyle;
    if (lpszWindowName) GetWidget()->setWindowTitle(QString::fromUtf8(lpszWindowName));
    if (dwStyle & WS_VISIBLE) ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CWnd::CreateControl(LPCTSTR pszProgID, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                         CWnd* pParentWnd, UINT nID)
{
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(pszProgID, &clsid))) return FALSE;
    return CreateControl(clsid, lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

void AfxCloseControlSite(CWnd* pWnd)
{
    COleControlSite* site = pWnd->GetControlSite();
    if (!site) return;
    // The member is cleared first, so a nested call finds no site and returns. The handle is
    // detached before Close because closing the control destroys that window, and the wrapper must
    // not hold it by then.
    pWnd->m_pCtrlSite = nullptr;
    pWnd->Detach();
    site->Close();
    site->Release();
}

IUnknown* CWnd::GetControlUnknown() const { return m_pCtrlSite ? m_pCtrlSite->GetControlUnknown() : nullptr; }

void CWnd::InvokeHelper(DISPID dwDispID, WORD wFlags, VARTYPE vtRet, void* pvRet, const char* pbParamInfo, ...)
{
    IDispatch* disp = m_pCtrlSite ? m_pCtrlSite->GetDispatch() : nullptr;
    if (!disp) AfxThrowOleException(E_UNEXPECTED);
    va_list args;
    va_start(args, pbParamInfo);
    try {
        AfxInvokeHelperV(disp, dwDispID, wFlags, vtRet, pvRet, reinterpret_cast<const BYTE*>(pbParamInfo), args);
    } catch (...) {
        // va_end has to run on the throwing path too, so the exception is caught only to be passed
        // on.
        va_end(args);
        throw;
    }
    va_end(args);
}

void CWnd::GetProperty(DISPID dwDispID, VARTYPE vtProp, void* pvProp) const
{
    const_cast<CWnd*>(this)->InvokeHelper(dwDispID, DISPATCH_PROPERTYGET, vtProp, pvProp, VTS_NONE);
}

void CWnd::SetPropertyV(DISPID dwDispID, int vtProp, ...)
{
    IDispatch* disp = m_pCtrlSite ? m_pCtrlSite->GetDispatch() : nullptr;
    if (!disp) AfxThrowOleException(E_UNEXPECTED);
    // Builds a parameter list of one type byte and a terminating zero. A float passed through
    // "..." arrives as a double, so VT_R4 (4) is described as 5, which is VT_R8; reading it as a
    // float would take the wrong data.
    BYTE info[2] = {BYTE(vtProp == VT_VARIANT ? 0x0C : vtProp), 0};
    if (vtProp == VT_R4) info[0] = 0x05;
    va_list args;
    va_start(args, vtProp);
    try {
        AfxInvokeHelperV(disp, dwDispID, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, info, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
}

BOOL CWnd::OnControlEvent(UINT nCtrlID, DISPID dispid, const std::vector<VARIANT>& args)
{
    // The walk starts at the most derived class's map and goes on to the base maps, so a derived
    // entry wins over a base one. An entry without a handler is passed over, and FALSE means that
    // no entry took the event.
    for (const AFX_EVENTSINKMAP* map = GetEventSinkMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr)
        if (map->entries)
            for (const AFX_EVENTSINKMAP_ENTRY& e : *map->entries)
                if (e.nCtrlID == nCtrlID && e.dispid == dispid && e.handler) return e.handler(this, args);
    return FALSE;
}

void CWnd::MoveControlSiteTo(CWnd* pWrapper)
{
    // The target must have neither a window nor a site, since either would be overwritten without
    // being closed.
    if (!m_pCtrlSite || !pWrapper || pWrapper->m_hWnd || pWrapper->m_pCtrlSite) return;
    pWrapper->m_pCtrlSite = m_pCtrlSite;
    m_pCtrlSite = nullptr;
    pWrapper->m_nID = m_nID;
    pWrapper->m_dwStyle = m_dwStyle;
    pWrapper->Attach(Detach());
    // Until this call the site still names the old wrapper, which has no window after Detach, so
    // an event in between is dropped.
    pWrapper->m_pCtrlSite->SetWrapper(pWrapper);
}

// ---- the property frame ----------------------------------------------------------------------------

namespace {

// A sheet page showing a component's property page.
class CComponentPage : public CPropertyPage
{
public:
    // Takes over the caller's reference to the page and releases it in the destructor. Title and
    // size are read now because the sheet needs them before the page has a window; should
    // GetPageInfo fail, they stay empty and 0 by 0.
    CComponentPage(IQlmPropertyPage* page, IUnknown* object) : m_page(page)
    {
        std::string title;
        SIZE size{0, 0};
        m_page->GetPageInfo(&title, &size);
        m_size = size;
        SetCaption(title.c_str());
        m_page->SetObjects(object);
    }
    ~CComponentPage() override
    {
        // The page's window goes first, while its object is still set; the reference to the page
        // is dropped last.
        m_page->Deactivate();
        m_page->SetObjects(nullptr);
        m_page->Release();
    }
    CSize GetPageSize() const override { return m_size; }
    BOOL CreatePage(CWnd* pSheet, const CRect& rect) override
    {
        // A plain child window holds the component's page.
        if (!CWnd::Create(nullptr, nullptr, WS_CHILD, rect, pSheet, 0)) return FALSE;
        // The component's page lies inside this window, so its rectangle starts at the origin:
        // (10,30)-(210,130) becomes (0,0)-(200,100).
        CRect inner(0, 0, rect.Width(), rect.Height());
        return SUCCEEDED(m_page->Activate(m_hWnd, inner));
    }
    // Changing tabs moves no data; the component's page writes its values only through Apply.
    BOOL OnKillActive() override { return TRUE; }
    BOOL OnSetActive() override { return TRUE; }
    void OnOK() override { m_page->Apply(); }
    BOOL OnApply() override
    {
        m_page->Apply();
        return CPropertyPage::OnApply();
    }
    IQlmPropertyPage* Page() const { return m_page; }

private:
    IQlmPropertyPage* m_page;
    CSize m_size;
};

} // namespace

HRESULT AfxShowPropertyFrame(CWnd* pOwner, LPCTSTR lpszCaption, IUnknown* pObject, const std::vector<CLSID>& pages)
{
    std::vector<std::unique_ptr<CComponentPage>> owned;
    for (const CLSID& clsid : pages) {
        IQlmPropertyPage* page = nullptr;
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IQlmPropertyPage,
                                    reinterpret_cast<void**>(&page))) ||
            !page)
            continue;
        owned.push_back(std::make_unique<CComponentPage>(page, pObject));
    }
    if (owned.empty()) return E_FAIL;
    // The sheet holds plain pointers to the pages. It is declared after their owner, so it is
    // destroyed before them.
    CPropertySheet sheet(lpszCaption, pOwner);
    for (auto& p : owned) sheet.AddPage(p.get());
    sheet.DoModal();
    // Windows that outlive the modal loop are destroyed here, while the page objects still exist.
    // The result of DoModal is not passed on, so S_OK says only that the frame was shown.
    for (auto& p : owned)
        if (p->GetSafeHwnd()) p->DestroyWindow();
    return S_OK;
}
