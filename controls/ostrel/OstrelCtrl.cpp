/*
 * Records output lines of four kinds and shows those whose kind is switched on as rows of a
 * one-column list. The entry array is the full record and the rows are only a view of it, so
 * hiding a kind loses nothing and the view can be rebuilt at any time. Host properties and menu
 * commands change the same flags and then refill the list. Each row carries its entry's index,
 * through which Help and Context find the numbers to send to the host. Adding lines posts a single
 * message that later scrolls to the end.
 */
#include "controls/ostrel/OstrelCtrl.h"

#include "controls/ostrel/resources/OstrelResources.h"
#include "controls/ostrel/resources/resource.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CMenu.h"

const GUID LIBID_OSTRELLib = MakeGUID("{A7121DAE-3A04-11D3-9B98-00400561FB65}");
const IID IID_DOstrel = MakeGUID("{A7121DAF-3A04-11D3-9B98-00400561FB65}");
const IID IID_DOstrelEvents = MakeGUID("{A7121DB0-3A04-11D3-9B98-00400561FB65}");
const CLSID CLSID_Ostrel = MakeGUID("{A7121DB1-3A04-11D3-9B98-00400561FB65}");
const CLSID CLSID_OstrelPropPage = MakeGUID("{A7121DB2-3A04-11D3-9B98-00400561FB65}");

IMPLEMENT_DYNAMIC(COstrelCtrl, COleControl)

BEGIN_MESSAGE_MAP(COstrelCtrl, COleControl)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_RBUTTONDOWN()
    ON_COMMAND(ID_OUTPUT_HELP, OnHelp)
    ON_COMMAND(ID_OUTPUT_CONTEXT, OnContext)
    ON_COMMAND(ID_OUTPUT_HIDE_TEXT, OnHideText)
    ON_COMMAND(ID_OUTPUT_HIDE_INFORMATIONS, OnHideInformations)
    ON_COMMAND(ID_OUTPUT_HIDE_WARNNINGS, OnHideWarnnings)
    ON_COMMAND(ID_OUTPUT_HIDE_ERRORS, OnHideErrors)
    ON_COMMAND(ID_OUTPUT_CLEAR, OnClear)
    ON_UPDATE_COMMAND_UI(ID_OUTPUT_HIDE_TEXT, OnUpdateHideText)
    ON_UPDATE_COMMAND_UI(ID_OUTPUT_HIDE_INFORMATIONS, OnUpdateHideInformations)
    ON_UPDATE_COMMAND_UI(ID_OUTPUT_HIDE_WARNNINGS, OnUpdateHideWarnnings)
    ON_UPDATE_COMMAND_UI(ID_OUTPUT_HIDE_ERRORS, OnUpdateHideErrors)
    ON_MESSAGE(COstrelCtrl::kFollowEnd, OnFollowEnd)
END_MESSAGE_MAP()

namespace {

// These ids are used both in the type library's event descriptions and when firing; the two must
// agree for a host's handler to be reached.
constexpr DISPID eventidHelp = 1;
constexpr DISPID eventidContext = 2;

} // namespace

const AFX_DISPMAP& COstrelCtrl::DispatchMapTable()
{
    // Hosts bind to these ids, names and parameter orders, so changing any of them, even a
    // spelling, breaks existing callers.
    static const AFX_DISPMAP map =
        DispatchMap<COstrelCtrl>(IID_DOstrel, "_DOstrel", "Dispatch interface for Ostrel Control",
                                 TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE)
            .Property(1, "ShowText", VT_BOOL, &COstrelCtrl::GetShowText, &COstrelCtrl::SetShowText)
            .Property(2, "ShowInformations", VT_BOOL, &COstrelCtrl::GetShowInformations,
                      &COstrelCtrl::SetShowInformations)
            .Property(3, "ShowWarnnings", VT_BOOL, &COstrelCtrl::GetShowWarnnings, &COstrelCtrl::SetShowWarnnings)
            .Property(4, "ShowErrors", VT_BOOL, &COstrelCtrl::GetShowErrors, &COstrelCtrl::SetShowErrors)
            .Method(5, "Clear", &COstrelCtrl::Clear)
            .Method(6, "GetNumberOfErrors", &COstrelCtrl::GetNumberOfErrors)
            .Method(7, "GetNumberOfWarnnings", &COstrelCtrl::GetNumberOfWarnnings)
            .Method(8, "AddText", &COstrelCtrl::AddText, {"strText", "nCode", "nID"})
            .Method(9, "AddInformation", &COstrelCtrl::AddInformation, {"strInformation", "nCode", "nID"})
            .Method(10, "AddWarnning", &COstrelCtrl::AddWarnning, {"strWarnning", "nCode", "nID"})
            .Method(11, "AddError", &COstrelCtrl::AddError, {"strError", "nCode", "nID"})
            .Build();
    return map;
}

const TypeLibInfo& COstrelCtrl::TypeLibrary()
{
    static const TypeLibInfo lib = [] {
        TypeLibInfo l;
        l.libid = LIBID_OSTRELLib;
        l.name = "OSTRELLib";
        l.major = 1;
        l.minor = 0;
        l.help = "Ostrel ActiveX Control module";
        l.helpFile = "Ostrel.hlp";
        l.flags = LIBFLAG_FCONTROL;
        // Taken from the dispatch map, so the published description and the calls actually handled
        // cannot drift apart.
        l.interfaces.push_back(DispatchMapTable().info);
        DispInterfaceInfo events;
        events.iid = IID_DOstrelEvents;
        events.name = "_DOstrelEvents";
        events.help = "Event interface for Ostrel Control";
        events.flags = TYPEFLAG_FDISPATCHABLE;
        events.members.push_back({eventidHelp, "Help", DispKind::Method, VT_EMPTY, {{"nCode", VT_I4}}, ""});
        events.members.push_back(
            {eventidContext, "Context", DispKind::Method, VT_EMPTY, {{"nCode", VT_I4}, {"nID", VT_I4}}, ""});
        l.interfaces.push_back(events);
        l.coclasses.push_back({CLSID_Ostrel, "Ostrel", "Ostrel Control", TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL,
                               IID_DOstrel, IID_DOstrelEvents});
        return l;
    }();
    return lib;
}

// Calling OstrelModule here also makes sure that the library's setup has run before the control
// loads any resource.
COstrelCtrl::COstrelCtrl() : m_lock(std::make_unique<CComModuleLock>(OstrelModule())) { SetInitialSize(600, 100); }

COstrelCtrl::~COstrelCtrl() = default;

REFIID COstrelCtrl::GetEventInterfaceId() const { return IID_DOstrelEvents; }

std::vector<CLSID> COstrelCtrl::GetPropPageIDs() const { return {CLSID_OstrelPropPage}; }

CResourceModule* COstrelCtrl::GetResourceModule() const { return &OstrelResources(); }

// ---- window ----------------------------------------------------------------------------------------

int COstrelCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (COleControl::OnCreate(lpCreateStruct) == -1) return -1;

    // Image index equals the kind: text, information, warning, error. A window
    // made again after Close starts from a fresh list.
    m_images.DeleteImageList();
    m_images.Create(16, 16, ILC_MASK | ILC_COLOR4, 4, 1);
    // The order of this list fixes the image indexes: InsertRow passes the kind itself as the
    // image number.
    for (UINT id : {UINT(IDB_TEXT), UINT(IDB_INFORMATION), UINT(IDB_WARNING), UINT(IDB_ERROR)}) {
        CBitmap bitmap;
        // White is the mask colour, so white pixels of the bitmaps turn transparent.
        if (bitmap.LoadBitmap(id)) m_images.Add(&bitmap, RGB(255, 255, 255));
    }

    CRect client;
    GetClientRect(&client);
    if (!m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_NOLABELWRAP |
                           LVS_ALIGNLEFT,
                       client, this, 0))
        return -1;
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "TEXT", LVCFMT_LEFT);
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    // Needs the column inserted above, since it also sets that column's width.
    Layout();
    // Lines the host added before the window existed (or while it was closed)
    // get their rows now.
    Refill();
    return 0;
}

void COstrelCtrl::OnSize(UINT nType, int cx, int cy)
{
    COleControl::OnSize(nType, cx, cy);
    // A size message can arrive before OnCreate has made the list.
    if (m_list.GetSafeHwnd()) Layout();
}

void COstrelCtrl::Layout()
{
    CRect client;
    GetClientRect(&client);
    // The inset of 2 pixels on each side leaves room for the frame OnDraw paints: a client area of
    // 600 by 100 gives a list of 596 by 96. The maximum keeps tiny windows from producing negative
    // sizes.
    m_list.SetWindowPos(nullptr, 2, 2, std::max(0, client.Width() - 4), std::max(0, client.Height() - 4),
                        SWP_NOZORDER);
    CRect listClient;
    m_list.GetClientRect(&listClient);
    // Measured after the resize, and from the list's own client area, which excludes a vertical
    // scroll bar.
    m_list.SetColumnWidth(0, listClient.Width());
    InvalidateControl();
}

void COstrelCtrl::OnDraw(CDC* pdc, const CRect& rcBounds, const CRect& rcInvalid)
{
    pdc->IntersectClipRect(&rcInvalid);
    // With a hollow brush, Rectangle below draws just its outline and does not fill the inside.
    CGdiObject* oldBrush = pdc->SelectStockObject(HOLLOW_BRUSH);
    // Shadow on the top and left with highlight on the bottom and right makes the edge look
    // sunken.
    pdc->Draw3dRect(&rcBounds, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    CPen face(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    CPen* oldPen = pdc->SelectObject(&face);
    // The right and bottom limits are exclusive: with bounds of 600 by 100 the outline runs from
    // pixel 1 to 598 across and 1 to 98 down, the ring just inside the outer edge.
    pdc->Rectangle(1, 1, rcBounds.Width() - 1, rcBounds.Height() - 1);
    // The pen must leave the device context before its destructor deletes it at the end of this
    // method.
    pdc->SelectObject(oldPen);
    pdc->SelectObject(oldBrush);
}

void COstrelCtrl::OnResetState()
{
    m_bShowText = m_bShowInformations = m_bShowWarnings = m_bShowErrors = TRUE;
}

void COstrelCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    CPoint screen(point);
    // The menu is positioned in screen coordinates, while the message gives client ones.
    ClientToScreen(&screen);
    CMenu menu;
    if (menu.LoadMenu(IDR_OUTPUT_MENU))
        if (CMenu* popup = menu.GetSubMenu(0))
            popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    // The menu runs its own message loop, during which the window may be destroyed; the base class
    // is called only if it still exists.
    if (m_hWnd) COleControl::OnRButtonDown(nFlags, point);
}

// ---- entries and rows ------------------------------------------------------------------------------

BOOL COstrelCtrl::IsShown(LONG kind) const
{
    switch (kind) {
    case 0: return m_bShowText != 0;
    case 1: return m_bShowInformations != 0;
    case 2: return m_bShowWarnings != 0;
    case 3: return m_bShowErrors != 0;
    // An unknown kind would be recorded but never get a row.
    default: return FALSE;
    }
}

void COstrelCtrl::InsertRow(int entryIndex)
{
    // Without a window the entry just waits in the array until OnCreate refills the list.
    if (!m_list.GetSafeHwnd()) return;
    // The index stored with a row stays right because entries are only appended or cleared all
    // together. Removing a single entry would shift the later ones and require a Refill.
    const OutputEntry& e = m_entries[entryIndex];
    // A row keeps its entry's position as its data: Help and Context report that entry.
    m_list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, m_list.GetItemCount(), e.text, 0, 0, int(e.kind),
                      LPARAM(entryIndex));
}

void COstrelCtrl::Append(LONG kind, LPCTSTR text, LONG nCode, LONG nID)
{
    OutputEntry e;
    e.kind = kind;
    // A null text is stored as an empty line.
    e.text = text ? text : "";
    e.code = nCode;
    e.id = nID;
    // Stored before the visibility checks, so that hidden lines are still counted and appear once
    // their kind is shown.
    int index = m_entries.Add(e);
    if (!IsShown(kind)) return;
    if (!m_list.GetSafeHwnd()) return;
    // The new lines come into view, unless the user has scrolled back from the
    // end. Looking at the view lays the whole list out, so it is done once for
    // all the lines a turn of the message loop adds, not once for each.
    if (!m_bFollowPosted) {
        // Has to be read before InsertRow: afterwards the new row is the last one and may lie
        // below the view, which would look as if the user had scrolled back.
        m_bFollow = IsEndInView();
        // If posting fails the flag stays false, and the next line added tries again.
        m_bFollowPosted = PostMessage(kFollowEnd) != FALSE;
    }
    InsertRow(index);
}

LRESULT COstrelCtrl::OnFollowEnd(WPARAM, LPARAM)
{
    // Reset even when no scrolling follows; otherwise later lines would never post again.
    m_bFollowPosted = false;
    // Checked afresh, since the list may have been emptied between the posting and this call.
    if (m_bFollow && m_list.GetSafeHwnd() && m_list.GetItemCount() > 0)
        m_list.EnsureVisible(m_list.GetItemCount() - 1, FALSE);
    return 0;
}

BOOL COstrelCtrl::IsEndInView() const
{
    // With nothing on screen there is no scroll position to respect, so new lines are followed.
    if (!m_list.GetSafeHwnd() || !m_list.IsWindowVisible()) return TRUE;
    const int count = m_list.GetItemCount();
    CRect last;
    if (count == 0 || !m_list.GetItemRect(count - 1, &last, 0 /* the whole row */)) return TRUE;
    CRect client;
    m_list.GetClientRect(&client);
    // A partly visible row counts. With a client height of 90, a last row from 80 to 96 is in
    // view; one from 96 to 112 is not.
    return last.top < client.bottom && last.bottom > client.top;
}

void COstrelCtrl::Refill()
{
    if (!m_list.GetSafeHwnd()) return;
    // Starts from nothing, so rows always keep the order of the entries whichever kinds are shown.
    // The focused row goes too, and FocusedEntry finds none until a row gets the focus again.
    m_list.DeleteAllItems();
    for (int i = 0; i < m_entries.GetSize(); ++i)
        if (IsShown(m_entries[i].kind)) InsertRow(i);
}

int COstrelCtrl::FocusedEntry() const
{
    if (!m_list.GetSafeHwnd()) return -1;
    // Starting from -1 searches from the first row. The focus decides here, not the selection.
    int row = m_list.GetNextItem(-1, LVNI_FOCUSED);
    if (row < 0) return -1;
    int entry = int(m_list.GetItemData(row));
    // The stored index is checked against the array, so callers may use any result that is not
    // negative.
    return entry >= 0 && entry < m_entries.GetSize() ? entry : -1;
}

// ---- _DOstrel ---------------------------------------------------------------------------------------

void COstrelCtrl::SetShowText(BOOL bNewValue)
{
    m_bShowText = bNewValue;
    Refill();
    // Tells the container that a property changed and there is state to save.
    SetModifiedFlag();
}

void COstrelCtrl::SetShowInformations(BOOL bNewValue)
{
    m_bShowInformations = bNewValue;
    Refill();
    SetModifiedFlag();
}

void COstrelCtrl::SetShowWarnnings(BOOL bNewValue)
{
    m_bShowWarnings = bNewValue;
    Refill();
    SetModifiedFlag();
}

void COstrelCtrl::SetShowErrors(BOOL bNewValue)
{
    m_bShowErrors = bNewValue;
    Refill();
    SetModifiedFlag();
}

void COstrelCtrl::Clear()
{
    // Rows go before the entries, so no row is left with an index into an emptied array.
    if (m_list.GetSafeHwnd()) m_list.DeleteAllItems();
    m_entries.RemoveAll();
    // Gives back spare storage, which matters after a long output.
    m_entries.FreeExtra();
}

LONG COstrelCtrl::GetNumberOfErrors()
{
    // Counts entries rather than rows, so errors that are currently hidden are included.
    LONG n = 0;
    for (int i = 0; i < m_entries.GetSize(); ++i)
        if (m_entries[i].kind == 3) ++n;
    return n;
}

LONG COstrelCtrl::GetNumberOfWarnnings()
{
    LONG n = 0;
    for (int i = 0; i < m_entries.GetSize(); ++i)
        if (m_entries[i].kind == 2) ++n;
    return n;
}

// The kinds 0 to 3 passed by these four methods are the numbers that IsShown, the image list and
// the two counters rely on.
void COstrelCtrl::AddText(LPCTSTR strText, LONG nCode, LONG nID) { Append(0, strText, nCode, nID); }

void COstrelCtrl::AddInformation(LPCTSTR strInformation, LONG nCode, LONG nID)
{
    Append(1, strInformation, nCode, nID);
}

void COstrelCtrl::AddWarnning(LPCTSTR strWarnning, LONG nCode, LONG nID) { Append(2, strWarnning, nCode, nID); }

void COstrelCtrl::AddError(LPCTSTR strError, LONG nCode, LONG nID) { Append(3, strError, nCode, nID); }

void COstrelCtrl::FireHelp(LONG nCode) { FireEvent(eventidHelp, {VARIANT(nCode)}); }

// The arguments follow the order declared for the event in the type library: code, then id.
void COstrelCtrl::FireContext(LONG nCode, LONG nID) { FireEvent(eventidContext, {VARIANT(nCode), VARIANT(nID)}); }

// ---- commands -----------------------------------------------------------------------------------------

void COstrelCtrl::OnHelp()
{
    int entry = FocusedEntry();
    // Without a focused row no event is fired.
    if (entry >= 0) FireHelp(m_entries[entry].code);
}

void COstrelCtrl::OnContext()
{
    int entry = FocusedEntry();
    if (entry >= 0) FireContext(m_entries[entry].code, m_entries[entry].id);
}

void COstrelCtrl::OnHideText()
{
    // Flips the flag that the ShowText property sets, so menu and host see one state.
    m_bShowText = !m_bShowText;
    Refill();
}

void COstrelCtrl::OnHideInformations()
{
    m_bShowInformations = !m_bShowInformations;
    Refill();
}

void COstrelCtrl::OnHideWarnnings()
{
    m_bShowWarnings = !m_bShowWarnings;
    Refill();
}

void COstrelCtrl::OnHideErrors()
{
    m_bShowErrors = !m_bShowErrors;
    Refill();
}

void COstrelCtrl::OnClear() { Clear(); }

// The menu items say "hide", so a check mark stands for a flag that is off.
void COstrelCtrl::OnUpdateHideText(CCmdUI* pCmdUI) { pCmdUI->SetCheck(!m_bShowText); }

void COstrelCtrl::OnUpdateHideInformations(CCmdUI* pCmdUI) { pCmdUI->SetCheck(!m_bShowInformations); }

void COstrelCtrl::OnUpdateHideWarnnings(CCmdUI* pCmdUI) { pCmdUI->SetCheck(!m_bShowWarnings); }

void COstrelCtrl::OnUpdateHideErrors(CCmdUI* pCmdUI) { pCmdUI->SetCheck(!m_bShowErrors); }
