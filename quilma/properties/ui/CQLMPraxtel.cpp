/*
 * Places the property grid in a window and links it to the shown object's property set. A refresh
 * request is parked with its object until the timer hands it to the controller, while SetObject
 * fills the property set from an object at once. Events from the grid arrive with a page and an
 * item and are passed on to the current set. Objects are held as plain pointers, so ForgetObject
 * has to be called before one of them is destroyed.
 */
#include "quilma/properties/ui/CQLMPraxtel.h"

#include "framework/gdi/CDC.h"
#include "framework/ui/MessageMap.h"
#include "framework/ui/WindowDC.h"
#include "quilma/kernel/CObjectWithProperties.h"
#include "quilma/kernel/CPropertiesObject.h"
#include "quilma/kernel/QLMProperties.h"

BEGIN_MESSAGE_MAP(CQLMPraxtel, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CQLMPraxtel::CQLMPraxtel()
{
    // The grid gets the same system colour in OnCreate, so the window looks alike with the grid
    // shown or hidden.
    m_background.CreateSolidBrush(GetSysColor(COLOR_APPWORKSPACE));
}

CQLMPraxtel::~CQLMPraxtel()
{
    // Unregisters only itself: if another window has been registered since, that one stays.
    if (CPropertiesObject::GetPropertiesWnd() == this)
        CPropertiesObject::SetPropertiesWnd(nullptr);
}

BOOL CQLMPraxtel::PreCreateWindow(CREATESTRUCT& cs)
{
    // Clipping the children keeps the fill in OnPaint from painting over the grid.
    cs.style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    return CWnd::PreCreateWindow(cs);
}

int CQLMPraxtel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Hidden until an object is shown.
    if (!m_grid.Create(nullptr, WS_CHILD, CRect(0, 0, 0, 0), this, 0))
        return 0;
    m_grid.ShowWindow(SW_HIDE);
    m_grid.SetProperty10(0);
    m_grid.SetProperty11(FALSE);
    m_grid.SetProperty7(FALSE);
    m_grid.SetBackColor(GetSysColor(COLOR_APPWORKSPACE));
    m_grid.SetProperty5(TRUE);
    return 0;
}

void CQLMPraxtel::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A size message can arrive while the grid has no window, for instance during creation.
    if (m_grid.GetSafeHwnd() != nullptr)
    {
        m_grid.MoveWindow(0, 0, cx, cy);
        m_grid.RepaintFromImage();
    }
}

void CQLMPraxtel::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillRect(&client, &m_background);
}

void CQLMPraxtel::RefreshLater(CObjectWithProperties* object)
{
    m_pendingObject = object;
    // Setting a timer that is already running restarts it. Requests at 0, 40 and 80 ms thus give a
    // single refresh at about 180 ms, for the last object passed.
    SetTimer(kRefreshTimer, kRefreshDelay, nullptr);
}

void CQLMPraxtel::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kRefreshTimer)
        return;
    // Windows timers repeat until killed; this one is meant to fire once per request.
    KillTimer(kRefreshTimer);
    if (m_pendingObject == nullptr || m_controller == nullptr)
        return;
    CObjectWithProperties* pending = m_pendingObject;
    // Cleared before the controller runs, so a request made during the update is kept for the next
    // tick and not wiped afterwards.
    m_pendingObject = nullptr;
    m_controller->SetCurrentObject(pending);
    m_controller->UpdateNow();
}

void CQLMPraxtel::SetObject(CObjectWithProperties* object, _QLMProperties* properties)
{
    m_shownObject = object;
    m_properties = properties;
    if (properties == nullptr)
        return;
    // The set is emptied even for a null object, so no items of the previous object remain.
    properties->Clear();
    if (object != nullptr)
        object->FillProperties(properties);
}

void CQLMPraxtel::ShowGrid(BOOL show)
{
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void* CQLMPraxtel::GetFocusWindow()
{
    return CWnd::GetFocus();
}

void CQLMPraxtel::SetFocusWindow(void* window)
{
    if (window != nullptr)
        static_cast<CWnd*>(window)->SetFocus();
}

bool CQLMPraxtel::ForgetObject(CObjectWithProperties* object)
{
    // Worked out before the pointers are cleared, as the same object may be both shown and
    // pending. A timer still running then finds no object and does nothing.
    const bool held = m_shownObject == object || m_pendingObject == object;
    if (m_shownObject == object)
        m_shownObject = nullptr;
    if (m_pendingObject == object)
        m_pendingObject = nullptr;
    return held;
}

BOOL CQLMPraxtel::OnControlEvent(UINT nCtrlID, DISPID dispid, const std::vector<VARIANT>& args)
{
    // The grid was created with control id 0. The events handled below start with page and item,
    // so shorter argument lists go to the base class.
    if (nCtrlID != 0 || m_properties == nullptr || args.size() < 2)
        return CWnd::OnControlEvent(nCtrlID, dispid, args);
    const int page = VariantDeref(args[0]).iVal;
    const int item = VariantDeref(args[1]).iVal;
    switch (dispid)
    {
    case 5:
        // Event 5 counts as a change only when its third argument is true, but it is reported as
        // handled either way.
        if (args.size() > 2 && VariantDeref(args[2]).boolVal != 0)
            m_properties->OnItemChanged(this, page, item);
        return TRUE;
    case 6: m_properties->OnItemChanged(this, page, item); return TRUE;
    case 7:
        if (args.size() > 2 && args[2].IsByRef())
        {
            _QLMPropertyStruct* property = m_properties->GetProperty(page, item);
            const CString choices = property != nullptr ? property->GetChoicesText() : CString();
            // The answer goes into the storage the argument refers to, so only the constness of
            // the list entry is cast away. An unknown property answers with an empty text.
            VARIANT& out = const_cast<VARIANT&>(args[2]);
            VariantStoreByRef(out, VARIANT(choices.GetString()));
        }
        return TRUE;
    case 8: m_properties->OnItemAction(this, page, item); return TRUE;
    default: return CWnd::OnControlEvent(nCtrlID, dispid, args);
    }
}
