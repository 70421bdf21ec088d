/*
 * Paints one centred line of link text and opens its address when the control is clicked. A timer
 * compares the pointer with the rectangle of the text, and the resulting hover flag selects both
 * the colour and the cursor. OnCreate has to measure the text first, because the hover test and
 * the vertical centring both depend on that size.
 */
#include "controls/kaldrin/WebAddress.h"

#include "controls/kaldrin/ORichEdit.h"
#include "controls/kaldrin/resources/KaldrinResources.h"
#include "framework/ui/ShellExecute.h"
#include "framework/ui/WindowDC.h"

const IID IID_IWebAddress = MakeGUID("{E4A88D05-9AD5-11D4-A183-00E07D77A6D4}");
const CLSID CLSID_WebAddress = MakeGUID("{E4A88D06-9AD5-11D4-A183-00E07D77A6D4}");
// The project's site is not public yet: a reserved example host stands for it.
const char* const kKaldrinWebHost = "www.morvent.example";

IMPLEMENT_DYNAMIC(WebAddress, COleControl)

namespace {

constexpr UINT_PTR kHoverTimer = 1000;
constexpr UINT kHoverPeriod = 200;

} // namespace

const AFX_DISPMAP& WebAddress::DispatchMapTable()
{
    static const AFX_DISPMAP map =
        DispatchMap<WebAddress>(IID_IWebAddress, "IWebAddress", "IWebAddress Interface",
                                TYPEFLAG_FDISPATCHABLE | kTypeFlagDual | kTypeFlagOleAutomation)
            .Build();
    return map;
}

WebAddress::WebAddress()
    : m_address(kKaldrinWebHost), m_lock(std::make_unique<CComModuleLock>(KaldrinModule()))
{
    m_background.CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
}

WebAddress::~WebAddress() = default;

REFIID WebAddress::GetEventInterfaceId() const { return GUID_NULL; }

CResourceModule* WebAddress::GetResourceModule() const { return &KaldrinResources(); }

int WebAddress::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (COleControl::OnCreate(lpCreateStruct) == -1) return -1;
    // Cursor resource 202 is the standard hand.
    m_hand = AfxLoadStandardCursor(IDC_HAND);
    m_hovering = false;
    // Polling also notices the pointer leaving the window, when no more mouse moves arrive here. A
    // failed SetTimer gives 0, which OnDestroy takes as nothing to kill.
    m_timer = SetTimer(kHoverTimer, kHoverPeriod, nullptr);
    m_font.DeleteObject();
    m_font.CreateFont(0, 0, 0, 0, FW_DONTCARE, FALSE, TRUE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 48, "Times");
    // Measured in the font it is drawn in, so that hovering and centring
    // find the text where it is.
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    m_textSize = dc.GetTextExtent(m_address);
    dc.SelectObject(old);
    // Anything painted before the text was measured is painted again.
    InvalidateRect(nullptr, FALSE);
    return 0;
}

void WebAddress::OnDestroy()
{
    m_font.DeleteObject();
    if (m_timer) KillTimer(m_timer);
    m_timer = 0;
    COleControl::OnDestroy();
}

void WebAddress::OnSize(UINT, int, int) {}

// Claims the background as erased; OnDraw fills the whole bounds itself, which avoids a flash
// between the two.
BOOL WebAddress::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL WebAddress::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(m_hovering ? m_hand : AfxLoadStandardCursor(IDC_ARROW));
    // TRUE ends the handling, so default processing does not replace the cursor just set.
    return TRUE;
}

void WebAddress::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kHoverTimer) {
        COleControl::OnTimer(nIDEvent);
        return;
    }
    CPoint pointer;
    GetCursorPos(&pointer);
    ScreenToClient(&pointer);
    CRect client;
    GetClientRect(&client);
    CRect text;
    // In a client area 200 wide, a text 120 wide spans 40 to 160.
    text.left = (client.left + client.right - m_textSize.cx) / 2;
    text.right = text.left + m_textSize.cx;
    text.top = (client.top + client.bottom - m_textSize.cy) / 2;
    text.bottom = text.top + m_textSize.cy;
    const bool over = text.PtInRect(pointer) != FALSE;
    // Repaints only when the pointer crosses the edge of the text, not on each tick.
    if (over == m_hovering) return;
    m_hovering = over;
    InvalidateRect(nullptr, FALSE);
    UpdateWindow();
    // A resting pointer causes no cursor message of its own, so one is sent; OnSetCursor ignores
    // its arguments.
    SendMessage(WM_SETCURSOR, 0, 0);
}

void WebAddress::OnLButtonUp(UINT, CPoint)
{
    const CString url = CString("https://") + m_address;
    ShellExecute(m_hWnd, "open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

void WebAddress::OnDraw(CDC* pdc, const CRect& rcBounds, const CRect&)
{
    pdc->SetBkMode(TRANSPARENT);
    pdc->FillRect(&rcBounds, &m_background);
    pdc->SetTextColor(m_hovering ? RGB(0, 0, 250) : RGB(0, 0, 100));
    CFont* old = pdc->SelectObject(&m_font);
    pdc->SetTextAlign(TA_CENTER | TA_TOP);
    // TA_CENTER takes x as the middle of the text but TA_TOP takes y as its top, so only y allows
    // for the text size.
    pdc->TextOut((rcBounds.left + rcBounds.right) / 2, (rcBounds.top + rcBounds.bottom - m_textSize.cy) / 2,
                 m_address);
    pdc->SelectObject(old);
}
