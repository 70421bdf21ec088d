/*
 * Lays out, paints and drives a row of tabs beside a display area. RecalcLayout gives the items
 * their left edges and widths, and painting and hit testing read those. Clicks and accelerator
 * commands both end in SetCurSel, which notifies the parent, calls the OnSelChange hook and
 * repaints. The control owns its items and deletes them. PrepareDC and RestoreDC must be called in
 * pairs, because the font to put back is kept in a single member.
 */
#include "quilma/properties/ui/CXTabCtrl.h"

#include "framework/core/Assert.h"
#include "framework/gdi/CBitmap.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CImageList.h"
#include "framework/ui/MessageMap.h"
#include "framework/ui/WindowDC.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

IMPLEMENT_DYNAMIC(CXTabCtrl, CWnd)

BEGIN_MESSAGE_MAP(CXTabCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

namespace
{

constexpr UINT kAcceleratorTable = 273;
// 3 + 8 = 11 pixels is the least width CalcWidth gives; FitTabs can still go below it.
constexpr int kMinimumWidth = CXTabCtrl::kMargin + 8;
constexpr DWORD kTabClipStyles = 0x6000000;
constexpr const char* kFontDescription = "-11,0,0,0,400,0,0,0,0,1,2,1,34,MS Sans Serif";

// OnCommand tests these ids as one range, so they must stay contiguous, with ID_TAB_PREVIOUS
// lowest and ID_TAB_FOCUS_PAGE_DOWN highest. The accelerator table has to send the same numbers.
enum : UINT
{
    ID_TAB_PREVIOUS = 32771,
    ID_TAB_NEXT = 32772,
    ID_TAB_CTRL_NEXT = 32773,
    ID_TAB_CTRL_PREVIOUS = 32774,
    ID_TAB_LAST = 32775,
    ID_TAB_FIRST = 32776,
    ID_TAB_FOCUS_NEXT = 32777,
    ID_TAB_FOCUS_PREVIOUS = 32778,
    ID_TAB_FOCUS_PAGE_UP = 32779,
    ID_TAB_FOCUS_PAGE_DOWN = 32780,
};

// Logical-font fields in declaration order, comma-separated; the face name last.
LOGFONT ParseFontDescription(const char* description)
{
    LOGFONT font{};
    std::stringstream in(description);
    std::string field;
    LONG numbers[13] = {};
    for (LONG& number : numbers)
    {
        std::getline(in, field, ',');
        number = std::strtol(field.c_str(), nullptr, 10);
    }
    // Without a delimiter this takes the rest of the line, so the spaces in the face name survive.
    std::getline(in, field);
    font.lfHeight = numbers[0];
    font.lfWidth = numbers[1];
    font.lfEscapement = numbers[2];
    font.lfOrientation = numbers[3];
    font.lfWeight = numbers[4];
    font.lfItalic = BYTE(numbers[5]);
    font.lfUnderline = BYTE(numbers[6]);
    font.lfStrikeOut = BYTE(numbers[7]);
    font.lfCharSet = BYTE(numbers[8]);
    font.lfOutPrecision = BYTE(numbers[9]);
    font.lfClipPrecision = BYTE(numbers[10]);
    font.lfQuality = BYTE(numbers[11]);
    font.lfPitchAndFamily = BYTE(numbers[12]);
    // The structure was zeroed above, so copying at most size - 1 characters leaves the name
    // terminated.
    std::strncpy(font.lfFaceName, field.c_str(), sizeof(font.lfFaceName) - 1);
    return font;
}

// Puts the previous pen back, so a shared pen does not stay selected in the device context. LineTo
// leaves out its end point: a line from x 0 to x 10 colours pixels 0 to 9, which is why the frame
// coordinates below often run one past the last pixel wanted.
void Line(CDC* dc, CPen& pen, int x1, int y1, int x2, int y2)
{
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
    dc->SelectObject(old);
}

} // namespace

// ---- pens and icons -------------------------------------------------------------------------

CPen& XTabDarkGreyPen()
{
    // Made at the first call and shared by later ones; callers get a reference and do not own the
    // pen.
    static CPen pen(PS_SOLID, 1, RGB(0x80, 0x80, 0x80));
    return pen;
}

CPen& XTabLightGreyPen()
{
    static CPen pen(PS_SOLID, 1, RGB(0xC0, 0xC0, 0xC0));
    return pen;
}

CPen& XTabWhitePen()
{
    static CPen pen(PS_SOLID, 1, RGB(0xFF, 0xFF, 0xFF));
    return pen;
}

CPen& XTabBlackPen()
{
    static CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    return pen;
}

HICON XTabIcon(UINT bitmapId)
{
    // The id itself travels in the handle's bits. The result is not a real icon handle, so icon
    // functions cannot use it; DrawIcon casts it back to load the bitmap.
    return reinterpret_cast<HICON>(static_cast<UINT_PTR>(bitmapId));
}

// ---- items ----------------------------------------------------------------------------------

void CXTabCtrl::CTabItem::GetRect(RECT* rect)
{
    CRect client;
    m_owner->GetClientRect(&client);
    const int height = m_owner->GetTabHeight();
    rect->left = m_left;
    rect->right = m_left + m_width;
    // In a client area 300 high, tabs on top cover 0 to 22, while bottom tabs, 24 high, cover 275
    // to 299 and leave one row free below.
    rect->top = (m_owner->GetTabStyle() & kTabsOnTop) ? client.top : client.bottom - height - 1;
    rect->bottom = rect->top + height;
}

BOOL CXTabCtrl::CTabItem::HitTest(int x, int y)
{
    CRect rect;
    GetRect(&rect);
    // PtInRect leaves out the right and bottom edges, so the x where one tab ends and the next
    // begins belongs to the next tab alone.
    return rect.PtInRect(CPoint(x, y));
}

int CXTabCtrl::CTabItem::CalcWidth(CDC* dc)
{
    // A caption 30 pixels wide gives 30 + 6 = 36, and with an icon 36 + 3 + 16 = 55.
    int width = dc->GetTextExtent(*this).cx + 2 * kMargin;
    if (m_icon != nullptr)
        width += kMargin + kIconSize;
    return std::max(width, kMinimumWidth);
}

int CXTabCtrl::CTabItem::DrawIcon(CDC* dc, BOOL selected)
{
    CRect rect;
    GetRect(&rect);
    // Unselected tabs start two pixels lower, so the selected one stands out; DrawCaption and
    // DrawFrame apply the same shift and must agree with this one.
    if (!selected)
        rect.top += 2;
    int x = rect.left + kMargin;
    // A tab 22 pixels wide or less (22 - 6 = 16) drops its icon, and the caption starts at the
    // margin instead.
    if (m_icon == nullptr || rect.Width() - 2 * kMargin <= kIconSize)
        return x;
    CBitmap bitmap;
    if (AfxLoadBitmapResource(bitmap, UINT(reinterpret_cast<UINT_PTR>(m_icon))))
    {
        // Drawn at 32 x 32 on the face colour, then stretched into its square.
        BITMAP info{};
        bitmap.GetBitmap(&info);
        CDC source;
        source.CreateCompatibleDC(dc);
        CBitmap* oldSource = source.SelectObject(&bitmap);
        CDC big;
        big.CreateCompatibleDC(dc);
        CBitmap square;
        square.CreateCompatibleBitmap(dc, 32, 32);
        CBitmap* oldBig = big.SelectObject(&square);
        big.FillSolidRect(0, 0, 32, 32, GetSysColor(COLOR_BTNFACE));
        big.StretchBlt(0, 0, 32, 32, &source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        const int y = rect.top + (rect.Height() - kIconSize) / 2;
        dc->StretchBlt(x, y, kIconSize, kIconSize, &big, 0, 0, 32, 32, SRCCOPY);
        big.SelectObject(oldBig);
        source.SelectObject(oldSource);
    }
    // The icon's space is kept even if the bitmap could not be loaded, so the caption's position
    // does not depend on that.
    return x + kIconSize + 1;
}

// Tries prefixes from the longest down and takes the first that fits. With a measure of one unit
// per character and a width of 5, "Module" fails at "Modul...", "Modu..." and "Mod...", then fits
// as "Mo...".
CString CXTabCtrl::ShortenCaption(const CString& caption, int width, const std::function<int(const CString&)>& measure)
{
    if (measure(caption) <= width)
        return caption;
    CString text;
    for (int n = caption.GetLength() - 1; n >= 1; --n)
    {
        text = caption.Left(n) + "...";
        if (measure(text) <= width)
            return text;
    }
    // Not even one character with the dots fits. At a width of 2 the example goes "M...", "M..",
    // "M."; the test for empty text ends the loop when the width is zero or negative.
    text = caption.Left(1) + "...";
    while (!text.IsEmpty() && measure(text) > width)
        text = text.Left(text.GetLength() - 1);
    return text;
}

void CXTabCtrl::CTabItem::DrawCaption(CDC* dc, BOOL selected, BOOL focus)
{
    CRect rect;
    GetRect(&rect);
    if (!selected)
        rect.top += 2;
    // DrawIcon paints the icon and answers where the text begins, so it has to run before the
    // caption is measured against the remaining width.
    rect.left = DrawIcon(dc, selected);
    rect.right -= kMargin;
    const CString text =
        ShortenCaption(*this, rect.Width(), [dc](const CString& s) { return int(dc->GetTextExtent(s).cx); });
    // DT_NOPREFIX keeps an ampersand in a caption as a plain character instead of an underline
    // mark.
    dc->DrawText(text, &rect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    if (focus)
    {
        CRect focusRect = rect;
        focusRect.DeflateRect(0, 2);
        dc->DrawFocusRect(&focusRect);
    }
}

void CXTabCtrl::CTabItem::DrawFrame(CDC* dc, BOOL selected)
{
    CRect r;
    GetRect(&r);
    if (!selected)
        r.top += 2;
    if (m_owner->GetTabStyle() & kTabsOnTop)
    {
        // This row falls on the top row of the raised edge that OnPaint has already drawn. Light
        // grey over it makes the selected tab look joined to the display area; white keeps the
        // edge visible under the others.
        Line(dc, selected ? XTabLightGreyPen() : XTabWhitePen(), r.left, r.bottom - 1, r.right, r.bottom - 1);
        // The left edge, the cut corner and the top edge.
        CPen* old = dc->SelectObject(&XTabWhitePen());
        dc->MoveTo(r.left, r.bottom - 1);
        dc->LineTo(r.left, r.top + 2);
        dc->LineTo(r.left + 2, r.top);
        dc->LineTo(r.right - 2, r.top);
        dc->SelectObject(old);
        Line(dc, XTabDarkGreyPen(), r.right - 2, r.top + 1, r.right - 2, r.bottom - 1);
        Line(dc, XTabBlackPen(), r.right - 1, r.top + 2, r.right - 1, r.bottom - 1);
        return;
    }
    // The fill covers the two rows of the raised edge that a selected bottom tab overlaps, which
    // opens the tab towards the display area. Unselected tabs start two rows lower and leave the
    // edge alone.
    if (selected)
        dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    Line(dc, XTabWhitePen(), r.left, r.top, r.left, r.bottom - 2);
    Line(dc, XTabDarkGreyPen(), r.left + 1, r.bottom - 2, r.right - 2, r.bottom - 2);
    Line(dc, XTabDarkGreyPen(), r.right - 2, r.top, r.right - 2, r.bottom - 2);
    CPen* old = dc->SelectObject(&XTabBlackPen());
    dc->MoveTo(r.left + 2, r.bottom - 1);
    dc->LineTo(r.right - 3, r.bottom - 1);
    dc->LineTo(r.right - 1, r.bottom - 3);
    // The end point is not drawn, so aiming at top - 1 colours the pixel at top.
    dc->LineTo(r.right - 1, r.top - 1);
    dc->SelectObject(old);
}

void CXTabCtrl::CTabItem::Draw(CDC* dc, BOOL selected, BOOL focused)
{
    DrawFrame(dc, selected);
    DrawCaption(dc, selected, selected && focused);
}

// ---- the control ----------------------------------------------------------------------------

CXTabCtrl::CXTabCtrl()
{
    m_accelerators = LoadAccelerators(kAcceleratorTable);
    ASSERT(m_accelerators != nullptr);
}

CXTabCtrl::~CXTabCtrl()
{
    for (CTabItem* item : m_items)
        delete item;
    m_items.clear();
}

BOOL CXTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Only the two low bits choose the tab position. With neither set the tabs go on top; a value
    // of 2 has bit 0 clear and puts them at the bottom.
    if ((style & 3) == 0)
        style |= kTabsOnTop;
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    if (!CWnd::Create(nullptr, nullptr, style | kTabClipStyles, rect, parent, id))
        return FALSE;
    m_tabStyle = int(style & 3);
    const LOGFONT font = ParseFontDescription(kFontDescription);
    m_font.CreateFontIndirect(&font);
    SetFont(&m_font);
    return TRUE;
}

BOOL CXTabCtrl::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CLIPCHILDREN;
    return CWnd::PreCreateWindow(cs);
}

CXTabCtrl::CTabItem* CXTabCtrl::GetItem(int index)
{
    return index >= 0 && index < GetItemCount() ? m_items[size_t(index)] : nullptr;
}

int CXTabCtrl::GetTabHeight()
{
    return (m_tabStyle & kTabsOnTop) ? 22 : 24;
}

CSize CXTabCtrl::GetTabsExtent(int index)
{
    if (CTabItem* item = GetItem(index))
        return CSize(item->m_width, GetTabHeight());
    int width = 0;
    for (CTabItem* each : m_items)
        width += each->m_width;
    return CSize(width, GetTabHeight());
}

int CXTabCtrl::InsertItem(const char* caption, int data, HICON icon)
{
    CTabItem* item = NewItem(caption);
    if (item == nullptr)
        return -1;
    item->SetIcon(icon);
    item->m_data = data;
    m_items.push_back(item);
    // The layout is done even without a window, because RecalcLayout can measure on a screen
    // device context.
    RecalcLayout();
    if (GetSafeHwnd() != nullptr)
        Invalidate();
    return GetItemCount() - 1;
}

BOOL CXTabCtrl::DeleteItem(int index)
{
    CTabItem* item = GetItem(index);
    if (item == nullptr)
        return FALSE;
    delete item;
    m_items.erase(m_items.begin() + index);
    // Deleting the only tab while it is selected brings the index to -1, the value for no
    // selection.
    if (m_curSel >= GetItemCount())
        m_curSel = GetItemCount() - 1;
    if (GetSafeHwnd() != nullptr)
    {
        RecalcLayout();
        Invalidate();
    }
    return TRUE;
}

void CXTabCtrl::GetDisplayRect(RECT* rect)
{
    CRect client;
    GetClientRect(&client);
    // Two pixels on each side keep pages off the raised edge. A 400 by 300 client with tabs on top
    // gives left 2, top 2 + 22 = 24, right 398 and bottom 298.
    client.DeflateRect(2, 2);
    if (m_tabStyle & kTabsOnTop)
        client.top += GetTabHeight();
    else
        client.bottom -= GetTabHeight();
    *rect = client;
}

int CXTabCtrl::HitTest(POINT point)
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (m_items[size_t(i)]->HitTest(point.x, point.y))
            return i;
    return -1;
}

// Shares the width equally when the natural widths do not fit. Three tabs in 150 pixels get 50
// each at lefts 1, 51 and 101, and the last takes what remains, 150 - 101 = 49, so the row ends
// exactly at the client edge and rounding losses fall on that tab.
void CXTabCtrl::FitTabs(int, int width)
{
    const int count = GetItemCount();
    if (count == 0)
        return;
    int x = 1;
    for (int i = 0; i < count - 1; ++i)
    {
        m_items[size_t(i)]->m_left = x;
        m_items[size_t(i)]->m_width = width / count;
        x += width / count;
    }
    m_items.back()->m_left = x;
    m_items.back()->m_width = width - x;
}

void CXTabCtrl::PrepareDC(CDC* dc)
{
    // The font replaced here is remembered in one member, so a second PrepareDC before RestoreDC
    // would lose the first font.
    m_oldFont = dc->SelectObject(&m_font);
    dc->SetBkMode(TRANSPARENT);
}

void CXTabCtrl::RestoreDC(CDC* dc)
{
    if (m_oldFont != nullptr)
        dc->SelectObject(m_oldFont);
    m_oldFont = nullptr;
}

void CXTabCtrl::RecalcLayout()
{
    if (m_items.empty())
        return;
    // Without a window the null argument gives a device context for the whole screen, which is
    // enough to measure text.
    CClientDC screen(GetSafeHwnd() != nullptr ? this : nullptr);
    PrepareDC(&screen);
    int x = 1;
    for (CTabItem* item : m_items)
    {
        // Widths are measured afresh on each pass, so tabs squeezed by FitTabs regain their
        // natural size once the control is wide enough.
        item->m_width = item->CalcWidth(&screen);
        item->m_left = x;
        x += item->m_width;
    }
    RestoreDC(&screen);
    CRect client;
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&client);
    // By now x is the right edge of the last tab, including the one-pixel start: three tabs of 60
    // give 181, which does not fit in 150.
    if (GetSafeHwnd() != nullptr && client.Width() < x)
        FitTabs(x, client.Width());
}

void CXTabCtrl::Notify(UINT code)
{
    NMHDR header;
    header.code = code;
    SendNotify(&header);
}

void CXTabCtrl::SetCurSel(int index)
{
    // Callers may pass a failed hit test's -1: it names no item, so nothing is sent or changed.
    if (GetItem(index) == nullptr || index == m_curSel)
        return;
    // The order matters to listeners: during TCN_SELCHANGING and OnSelChange, GetCurSel still
    // answers the old tab, and at TCN_SELCHANGE it answers the new one. No reply to the first
    // message is read, so the parent cannot refuse the change.
    Notify(TCN_SELCHANGING);
    OnSelChange(m_curSel, index);
    m_curSel = index;
    Invalidate();
    Notify(TCN_SELCHANGE);
}

void CXTabCtrl::OnSelChange(int, int)
{
}

BOOL CXTabCtrl::OnEraseBkgnd(CDC*)
{
    // Claims the erase as done, because OnPaint covers the whole client area; a separate erase
    // would flicker.
    return TRUE;
}

void CXTabCtrl::OnPaint()
{
    CPaintDC screen(this);
    CRect client;
    GetClientRect(&client);
    CDC image;
    image.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    // At least one pixel each way, so an empty client area still yields a bitmap that can be
    // selected.
    bitmap.CreateCompatibleBitmap(&screen, std::max(1, client.Width()), std::max(1, client.Height()));
    CBitmap* oldBitmap = image.SelectObject(&bitmap);
    PrepareDC(&image);
    image.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    CRect display = client;
    if (m_tabStyle & kTabsOnTop)
        display.top += GetTabHeight() - 1;
    else
        display.bottom -= GetTabHeight() - 1;
    // The edge must come before the tabs, since the selected tab paints over part of it.
    image.DrawEdge(&display, EDGE_RAISED, BF_RECT);
    const BOOL focused = CWnd::GetFocus() == this;
    for (int i = 0; i < GetItemCount(); ++i)
        m_items[size_t(i)]->Draw(&image, i == m_curSel, focused);
    screen.BitBlt(0, 0, client.Width(), client.Height(), &image, 0, 0, SRCCOPY);
    // The font and bitmap are taken out of the memory context before the local objects are
    // destroyed; GDI does not delete a bitmap that is still selected.
    RestoreDC(&image);
    image.SelectObject(oldBitmap);
}

void CXTabCtrl::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
    Invalidate();
}

void CXTabCtrl::OnLButtonDown(UINT, CPoint point)
{
    SetFocus();
    const int hit = HitTest(point);
    SetCurSel(hit);
    if (hit >= 0)
        Notify(NM_CLICK);
}

UINT CXTabCtrl::OnGetDlgCode()
{
    // Asks the dialog manager to leave the arrow and Tab keys to this control; the ID_TAB_FOCUS
    // commands then move the focus on.
    return DLGC_WANTARROWS | DLGC_WANTTAB;
}

void CXTabCtrl::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    Invalidate();
}

void CXTabCtrl::OnKillFocus(CWnd* pNewWnd)
{
    CWnd::OnKillFocus(pNewWnd);
    Invalidate();
}

BOOL CXTabCtrl::PreTranslateMessage(MSG* pMsg)
{
    // TranslateAccelerator sends the command and returns once OnCommand has run, so the parent
    // hears TCN_KEYDOWN after any selection change the key caused. The focus test keeps keys typed
    // in a page out of here.
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == GetSafeHwnd() && CWnd::GetFocus() == this &&
        GetItemCount() > 0 && TranslateAccelerator(GetSafeHwnd(), m_accelerators, pMsg))
    {
        NMTCKEYDOWN key;
        key.hdr.code = TCN_KEYDOWN;
        key.wVKey = WORD(pMsg->wParam);
        key.flags = UINT(pMsg->lParam);
        SendNotify(&key.hdr);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CXTabCtrl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int count = GetItemCount();
    const UINT id = LOWORD(wParam);
    if (count == 0 || id < ID_TAB_PREVIOUS || id > ID_TAB_FOCUS_PAGE_DOWN)
        return CWnd::OnCommand(wParam, lParam);
    // No selection counts as tab 0, which keeps the modulo below from starting at -1.
    const int current = std::max(m_curSel, 0);
    switch (id)
    {
    case ID_TAB_PREVIOUS:
    case ID_TAB_CTRL_PREVIOUS: SetCurSel((current + count - 1) % count); break;
    case ID_TAB_NEXT:
    case ID_TAB_CTRL_NEXT: SetCurSel((current + 1) % count); break;
    case ID_TAB_LAST: SetCurSel(count - 1); break;
    case ID_TAB_FIRST: SetCurSel(0); break;
    case ID_TAB_FOCUS_NEXT:
    case ID_TAB_FOCUS_PREVIOUS:
        // Both commands share this branch; the Shift key, not the id, decides the direction.
        if (CWnd* parent = GetParent())
            if (CWnd* next = parent->GetNextDlgTabItem(this, GetKeyState(VK_SHIFT) < 0))
                next->SetFocus();
        break;
    // The two page commands arrive here and both give the focus to the window GW_CHILD names, the
    // first child in Z order.
    default:
        if (CWnd* child = GetWindow(GW_CHILD))
            child->SetFocus();
        break;
    }
    return TRUE;
}

BOOL CXTabCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Notifications from child windows are passed up unchanged, and the parent's answer becomes
    // the result, so the parent can handle a page as if it were its own child. Without a parent
    // the base class handles them.
    CWnd* parent = GetParent();
    if (parent == nullptr)
        return CWnd::OnNotify(wParam, lParam, pResult);
    *pResult = parent->SendMessage(WM_NOTIFY, wParam, lParam);
    return TRUE;
}
