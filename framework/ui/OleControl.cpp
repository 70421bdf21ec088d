/*
 * Implements the control and the property page that a container hosts. Each exposes its component
 * interface through a member object that forwards reference counts and interface queries to its
 * owner, so the two share one lifetime. A container sets the site, resets the control, has it
 * create its window and finally calls Close. Prompts and the modified mark go out through the
 * site, events through the connection point. Work that loads templates or strings runs under a
 * CResourceScope for the owner's module.
 */
#include "framework/ui/OleControl.h"

#include "framework/ui/CDialog.h"
#include "framework/ui/WindowDC.h"

const IID IID_IControlSite = MakeGUID("{6D5140C1-7436-11CE-8034-00AA006009FA}");
const IID IID_IQlmControl = MakeGUID("{B196B288-BAB4-101A-B69C-00AA00341D07}");
const IID IID_IQlmPropertyPage = MakeGUID("{B196B28D-BAB4-101A-B69C-00AA00341D07}");

IMPLEMENT_DYNAMIC(COleControl, CWnd)
IMPLEMENT_DYNAMIC(COlePropertyPage, CCmdTarget)

BEGIN_MESSAGE_MAP(COleControl, CWnd)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
END_MESSAGE_MAP()

COleControl::COleControl()
{
    EnableAutomation();
}

COleControl::~COleControl()
{
    if (m_pEvents) m_pEvents->UnadviseAll();
    if (m_pSite) {
        IControlSite* site = m_pSite;
        // Cleared before the release, so code reached from it can't use a site that is going away.
        m_pSite = nullptr;
        site->Release();
    }
}

void COleControl::OnFinalRelease()
{
    // Sinks are disconnected before the window is destroyed, so its teardown sends them no events.
    // The base call comes last because it may delete the object.
    if (m_pEvents) m_pEvents->UnadviseAll();
    if (m_hWnd) DestroyWindow();
    CWnd::OnFinalRelease();
}

void* COleControl::GetInterfaceHook(REFIID riid)
{
    if (riid == IID_IQlmControl) return static_cast<IQlmControl*>(&m_xControl);
    return nullptr;
}

IConnectionPoint* COleControl::GetConnectionPointHook(REFIID riid)
{
    // GUID_NULL stands for the default source. The connection point is made on the first request,
    // so FireEvent returns at once for a control that was never asked for one.
    if (riid != GUID_NULL && riid != GetEventInterfaceId()) return nullptr;
    if (!m_pEvents) m_pEvents = std::make_unique<CConnectionPoint>(GetIDispatch(FALSE), GetEventInterfaceId());
    return m_pEvents.get();
}

void COleControl::FireEvent(DISPID dispid, std::vector<VARIANT> args)
{
    if (!m_pEvents) return;
    // A sink may close and release the control; it lives until the firing ends.
    ExternalAddRef();
    m_pEvents->FireEvent(dispid, std::move(args));
    ExternalRelease();
}

void COleControl::SetModifiedFlag(BOOL bModified)
{
    m_bModified = bModified;
    // Only setting the mark tells the container, and it does so on each call, even if the mark was
    // already set. Clearing it is silent.
    if (bModified && m_pSite) m_pSite->OnControlModified();
}

void COleControl::InvalidateControl(LPCRECT lpRect, BOOL bErase) { InvalidateRect(lpRect, bErase); }

LRESULT COleControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handlers run from here load strings and dialogs from the control's own module for as long as
    // the message lasts.
    CResourceScope scope(GetResourceModule());
    return CWnd::WindowProc(message, wParam, lParam);
}

void COleControl::OnPaint()
{
    CPaintDC dc(this);
    CRect bounds;
    GetClientRect(&bounds);
    OnDraw(&dc, bounds, CRect(dc.m_ps.rcPaint));
}

void COleControl::OnDraw(CDC*, const CRect&, const CRect&) {}

void COleControl::OnProperties()
{
    if (m_pSite) m_pSite->ShowPropertyFrame(GetControllingUnknown(), GetPropPageIDs());
}

LRESULT COleControl::OnSetMessageString(WPARAM wParam, LPARAM)
{
    if (!m_pSite) return 0;
    CString prompt;
    // The idle message leaves the prompt empty, which tells the site to restore the idle text.
    if (UINT(wParam) != AFX_IDS_IDLEMESSAGE) GetMessageString(UINT(wParam), prompt);
    m_pSite->OnStatusText(prompt.GetString());
    return 0;
}

// ---- the container's view of the control -------------------------------------------------------

HRESULT COleControl::XControl::QueryInterface(REFIID riid, void** ppv)
{
    return m_pOwner->GetIDispatch(FALSE)->QueryInterface(riid, ppv);
}

ULONG COleControl::XControl::AddRef() { return m_pOwner->ExternalAddRef(); }

ULONG COleControl::XControl::Release() { return m_pOwner->ExternalRelease(); }

HRESULT COleControl::XControl::SetClientSite(IControlSite* pSite)
{
    // The new site is referenced before the old one is released, so passing the current site again
    // can't free it. Null just drops the site.
    if (pSite) pSite->AddRef();
    if (m_pOwner->m_pSite) m_pOwner->m_pSite->Release();
    m_pOwner->m_pSite = pSite;
    return S_OK;
}

HRESULT COleControl::XControl::CreateControlWindow(HWND hParent, const RECT& rect, UINT nID, DWORD dwStyle,
                                                   HWND* phWnd)
{
    if (!phWnd) return E_POINTER;
    *phWnd = nullptr;
    if (m_pOwner->m_hWnd) return E_UNEXPECTED;
    // A temporary wrapper, needed because CreateEx takes a CWnd. It is detached before the result
    // is checked, so on success and failure alike it lets go of the container's window before it
    // is destroyed.
    CWnd parent;
    if (hParent) parent.Attach(hParent);
    CRect r(rect);
    // An empty rectangle keeps its corner and takes the initial size: (10,20)-(10,20) with the
    // default 100 by 50 becomes (10,20)-(110,70).
    if (r.IsRectEmpty()) r = CRect(CPoint(r.left, r.top), m_pOwner->m_initialSize);
    CResourceScope scope(m_pOwner->GetResourceModule());
    BOOL ok = m_pOwner->CreateEx(0, "OleControl", nullptr, dwStyle | (hParent ? WS_CHILD : 0), r,
                                 hParent ? &parent : nullptr, nID);
    parent.Detach();
    if (!ok) return E_FAIL;
    *phWnd = m_pOwner->m_hWnd;
    return S_OK;
}

HRESULT COleControl::XControl::GetControlWindow(HWND* phWnd)
{
    if (!phWnd) return E_POINTER;
    *phWnd = m_pOwner->m_hWnd;
    return m_pOwner->m_hWnd ? S_OK : E_FAIL;
}

HRESULT COleControl::XControl::DoVerb(LONG iVerb)
{
    if (iVerb != OLEIVERB_PROPERTIES) return E_NOTIMPL;
    CResourceScope scope(m_pOwner->GetResourceModule());
    m_pOwner->OnProperties();
    return S_OK;
}

HRESULT COleControl::XControl::GetMiscStatus(DWORD* pdwStatus)
{
    if (!pdwStatus) return E_POINTER;
    *pdwStatus = m_pOwner->GetMiscStatus();
    return S_OK;
}

HRESULT COleControl::XControl::GetPropertyPages(std::vector<CLSID>* pPages)
{
    if (!pPages) return E_POINTER;
    *pPages = m_pOwner->GetPropPageIDs();
    return S_OK;
}

HRESULT COleControl::XControl::GetDefaultSource(IID* piid)
{
    if (!piid) return E_POINTER;
    *piid = m_pOwner->GetEventInterfaceId();
    return S_OK;
}

HRESULT COleControl::XControl::ResetState()
{
    CResourceScope scope(m_pOwner->GetResourceModule());
    m_pOwner->OnResetState();
    return S_OK;
}

HRESULT COleControl::XControl::IsDirty() { return m_pOwner->m_bModified ? S_OK : S_FALSE; }

// Sinks go first and the site last, so the control can still reach its container while its window
// is destroyed. A repeated call finds nothing left to drop.
HRESULT COleControl::XControl::Close()
{
    if (m_pOwner->m_pEvents) m_pOwner->m_pEvents->UnadviseAll();
    if (m_pOwner->m_hWnd) m_pOwner->DestroyWindow();
    return SetClientSite(nullptr);
}

// ---- property pages -----------------------------------------------------------------------------------

COlePropertyPage::COlePropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : m_nIDTemplate(nIDTemplate), m_nIDCaption(nIDCaption)
{
    EnableAutomation();
}

COlePropertyPage::~COlePropertyPage()
{
    if (m_pObject) m_pObject->Release();
}

void* COlePropertyPage::GetInterfaceHook(REFIID riid)
{
    return riid == IID_IQlmPropertyPage ? static_cast<IQlmPropertyPage*>(&m_xPage) : nullptr;
}

HRESULT COlePropertyPage::XPage::QueryInterface(REFIID riid, void** ppv)
{
    return m_pOwner->GetIDispatch(FALSE)->QueryInterface(riid, ppv);
}

ULONG COlePropertyPage::XPage::AddRef() { return m_pOwner->ExternalAddRef(); }

ULONG COlePropertyPage::XPage::Release() { return m_pOwner->ExternalRelease(); }

HRESULT COlePropertyPage::XPage::GetPageInfo(std::string* pTitle, SIZE* pSize)
{
    CResourceScope scope(m_pOwner->GetResourceModule());
    // The lookup uses the module that the scope above made current, so the scope must come first.
    const DialogResource* t = AfxGetResourceHandle()->FindDialog(m_pOwner->m_nIDTemplate);
    if (!t) return E_FAIL;
    CString caption;
    AfxLoadResourceString(m_pOwner->m_nIDCaption, caption);
    if (pTitle) *pTitle = caption.GetString();
    // The template is in dialog units, whose pixel size depends on its font, so the base units
    // come from that same font.
    if (pSize)
        *pSize = AfxDialogUnitsToPixels(CRect(0, 0, t->cx, t->cy), AfxDialogBaseUnits(t->fontName, t->fontSize))
                     .Size();
    return S_OK;
}

HRESULT COlePropertyPage::XPage::SetObjects(IUnknown* pObject)
{
    // Same order as in SetClientSite: setting the object already held must not free it.
    if (pObject) pObject->AddRef();
    if (m_pOwner->m_pObject) m_pOwner->m_pObject->Release();
    m_pOwner->m_pObject = pObject;
    return S_OK;
}

HRESULT COlePropertyPage::XPage::Activate(HWND hParent, const RECT& rect)
{
    CResourceScope scope(m_pOwner->GetResourceModule());
    const DialogResource* t = AfxGetResourceHandle()->FindDialog(m_pOwner->m_nIDTemplate);
    if (!t || !hParent) return E_FAIL;
    // The style is changed on a copy, since the template belongs to the module and is used again.
    // Without popup and caption the dialog sits inside the frame as a visible child.
    DialogResource child = *t;
    child.style = (child.style & ~(WS_POPUP | WS_CAPTION)) | WS_CHILD | WS_VISIBLE;
    auto page = std::make_unique<CDialog>();
    CWnd parent;
    parent.Attach(hParent);
    BOOL ok = page->CreateIndirect(child, &parent);
    parent.Detach();
    if (!ok) return E_FAIL;
    page->MoveWindow(&rect);
    // The window is stored only once it has been created, so a failed Activate keeps the previous
    // one. It must be stored before the exchange, which reaches the controls through GetPageWnd.
    m_pOwner->m_pPageWnd = std::move(page);
    m_pOwner->DoDataExchange(FALSE);
    return S_OK;
}

HRESULT COlePropertyPage::XPage::Deactivate()
{
    // Destroys the window without saving; edits not yet sent through Apply are lost.
    m_pOwner->m_pPageWnd.reset();
    return S_OK;
}

HRESULT COlePropertyPage::XPage::Apply()
{
    CResourceScope scope(m_pOwner->GetResourceModule());
    m_pOwner->DoDataExchange(TRUE);
    return S_OK;
}

HRESULT COlePropertyPage::XPage::GetPageWindow(HWND* phWnd)
{
    if (!phWnd) return E_POINTER;
    *phWnd = m_pOwner->m_pPageWnd ? m_pOwner->m_pPageWnd->GetSafeHwnd() : nullptr;
    return *phWnd ? S_OK : E_FAIL;
}
