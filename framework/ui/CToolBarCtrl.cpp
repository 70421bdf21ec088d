/*
 * Holds a row or column of buttons, lays them out, draws them and turns mouse input into commands.
 * No positions are stored: GetItemRect adds up the extents each time, and drawing, hit testing and
 * invalidation go through it. The Handle methods contain the mouse logic, so the control's own
 * window and a bar sharing its handle can both call them. A press sets m_nCaptured, moves show the
 * button up or down, and the release clears it and notifies the owner. Changes to an existing
 * button pass through SetButtonInfoAt, which chooses what to repaint.
 */
#include "framework/ui/CToolBarCtrl.h"

#include "framework/gdi/CDC.h"
#include "framework/gdi/CGdiObject.h"
#include "framework/ui/MouseLeave.h"
#include "framework/ui/CToolTipCtrl.h"
#include "framework/ui/Resources.h"
#include "framework/ui/WindowDC.h"

#include <QWidget>
#include <cstring>

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

namespace {

constexpr int kDefaultSeparator = 8;
constexpr int kArrowWidth = 14;

} // namespace

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    return CWnd::Create("ToolbarWindow32", nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// ---- images and sizes ---------------------------------------------------------------------------

BOOL CToolBarCtrl::SetBitmapSize(CSize size)
{
    if (size.cx <= 0 || size.cy <= 0) return FALSE;
    m_sizeBitmap = size;
    Invalidate();
    return TRUE;
}

BOOL CToolBarCtrl::SetButtonSize(CSize size)
{
    if (size.cx <= 0 || size.cy <= 0) return FALSE;
    m_sizeButton = size;
    Invalidate();
    return TRUE;
}

int CToolBarCtrl::AddBitmap(int nNumButtons, UINT nBitmapID)
{
    if (nNumButtons <= 0) return -1;
    // The list is made at the first bitmap with the size valid then, so SetBitmapSize has to be
    // called earlier.
    if (!m_images.GetSafeHandle()) m_images.Create(m_sizeBitmap.cx, m_sizeBitmap.cy, ILC_MASK | ILC_COLOR4, 0, 4);
    CBitmap bitmap;
    if (!AfxLoadBitmapResource(bitmap, nBitmapID)) return -1;
    int first = m_images.GetImageCount();
    // Light grey is the mask colour, so those pixels let the button face through. The result is
    // the index of the first new image, or -1 on failure.
    if (m_images.Add(&bitmap, RGB(192, 192, 192)) < 0) return -1;
    Invalidate();
    return first;
}

// The caller keeps ownership of the list; nothing here deletes it. Null returns to the control's
// own images.
CImageList* CToolBarCtrl::SetImageList(CImageList* pImageList)
{
    CImageList* old = m_pExternalImages;
    m_pExternalImages = pImageList;
    Invalidate();
    return old;
}

// ---- buttons -------------------------------------------------------------------------------------

BOOL CToolBarCtrl::AddButtons(int nNumButtons, LPTBBUTTON lpButtons)
{
    if (nNumButtons < 0 || (nNumButtons > 0 && !lpButtons)) return FALSE;
    for (int i = 0; i < nNumButtons; ++i) m_buttons.push_back(lpButtons[i]);
    Invalidate();
    return TRUE;
}

BOOL CToolBarCtrl::InsertButton(int nIndex, LPTBBUTTON lpButton)
{
    if (!lpButton || nIndex < 0 || nIndex > GetButtonCount()) return FALSE;
    m_buttons.insert(m_buttons.begin() + nIndex, *lpButton);
    // Buttons from nIndex on move up by one, so a remembered index would now mean another button.
    // It is dropped rather than shifted: with 3 highlighted, inserting at 2 ends the highlight.
    if (m_nHot >= nIndex) m_nHot = -1;
    if (m_nCaptured >= nIndex) m_nCaptured = -1;
    Invalidate();
    return TRUE;
}

BOOL CToolBarCtrl::DeleteButton(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetButtonCount()) return FALSE;
    m_buttons.erase(m_buttons.begin() + nIndex);
    // The same rule as for inserting: the index now belongs to the next button, or to none.
    if (m_nHot >= nIndex) m_nHot = -1;
    if (m_nCaptured >= nIndex) m_nCaptured = -1;
    Invalidate();
    return TRUE;
}

BOOL CToolBarCtrl::GetButton(int nIndex, LPTBBUTTON lpButton) const
{
    if (!lpButton || nIndex < 0 || nIndex >= GetButtonCount()) return FALSE;
    *lpButton = m_buttons[std::size_t(nIndex)];
    return TRUE;
}

BOOL CToolBarCtrl::SetButtonInfoAt(int nIndex, const TBBUTTON& button)
{
    if (nIndex < 0 || nIndex >= GetButtonCount()) return FALSE;
    TBBUTTON& b = m_buttons[std::size_t(nIndex)];
    // These fields can move other buttons: the style and the hidden bit change extents, and
    // iBitmap is a separator's width. Then the whole control is repainted; another difference
    // repaints this button only, and equal data repaints nothing.
    bool layout = b.fsStyle != button.fsStyle || b.iBitmap != button.iBitmap ||
                  ((b.fsState ^ button.fsState) & TBSTATE_HIDDEN);
    bool changed = layout || b.idCommand != button.idCommand || b.fsState != button.fsState;
    b = button;
    if (layout) Invalidate();
    else if (changed) InvalidateButton(nIndex);
    return TRUE;
}

int CToolBarCtrl::IndexOf(int nID) const
{
    // Separators are passed over even if their command number matches. Of several buttons with one
    // command the first is found, so the state methods act on that one.
    for (int i = 0; i < GetButtonCount(); ++i)
        if (m_buttons[std::size_t(i)].idCommand == nID && !(m_buttons[std::size_t(i)].fsStyle & TBSTYLE_SEP)) return i;
    return -1;
}

UINT CToolBarCtrl::CommandToIndex(UINT nID) const { return UINT(IndexOf(int(nID))); }

// A separator has no image, so its iBitmap gives the width; 0 or less means the default.
int CToolBarCtrl::SeparatorWidth(const TBBUTTON& b) const { return b.iBitmap > 0 ? b.iBitmap : kDefaultSeparator; }

// A whole-button drop-down has its arrow regardless of the extended style; a split one only when
// that style asks for it.
BOOL CToolBarCtrl::HasArrow(const TBBUTTON& b) const
{
    return (b.fsStyle & BTNS_WHOLEDROPDOWN) ||
           ((b.fsStyle & TBSTYLE_DROPDOWN) && (m_dwExStyleCtrl & TBSTYLE_EX_DRAWDDARROWS));
}

int CToolBarCtrl::ButtonWidth(const TBBUTTON& b) const
{
    if (b.fsStyle & TBSTYLE_SEP) return SeparatorWidth(b);
    // Only a split arrow adds room: 23 becomes 37. The arrow of a whole-button drop-down is drawn
    // inside the normal width.
    return m_sizeButton.cx + (HasArrow(b) && !(b.fsStyle & BTNS_WHOLEDROPDOWN) ? kArrowWidth : 0);
}

// Sums the extents of the items before nIndex. From origin 2, a 23 wide button and an 8 wide
// separator put the third item at 33. A hidden button succeeds with an empty rectangle, so callers
// test for that as well as for FALSE.
BOOL CToolBarCtrl::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!lpRect || nIndex < 0 || nIndex >= GetButtonCount()) return FALSE;
    int along = m_bVertical ? m_origin.y : m_origin.x;
    for (int i = 0; i < GetButtonCount(); ++i) {
        const TBBUTTON& b = m_buttons[std::size_t(i)];
        bool hidden = (b.fsState & TBSTATE_HIDDEN) != 0;
        // Down a column, a separator is as high as its width and buttons are as high as they are.
        int extent = hidden                    ? 0
                     : (b.fsStyle & TBSTYLE_SEP) ? SeparatorWidth(b)
                     : m_bVertical           ? m_sizeButton.cy
                                             : ButtonWidth(b);
        if (i == nIndex) {
            if (hidden) *lpRect = CRect(0, 0, 0, 0);
            else if (m_bVertical) *lpRect = CRect(m_origin.x, along, m_origin.x + ButtonWidth(b), along + extent);
            else *lpRect = CRect(along, m_origin.y, along + extent, m_origin.y + m_sizeButton.cy);
            return TRUE;
        }
        along += extent;
    }
    return FALSE;
}

CSize CToolBarCtrl::GetTotalSize() const
{
    int along = 0;
    int across = 0;
    for (const TBBUTTON& b : m_buttons) {
        if (b.fsState & TBSTATE_HIDDEN) continue;
        bool sep = (b.fsStyle & TBSTYLE_SEP) != 0;
        if (m_bVertical) {
            along += sep ? SeparatorWidth(b) : m_sizeButton.cy;
            across = std::max(across, sep ? 0 : ButtonWidth(b));
        } else {
            along += ButtonWidth(b);
        }
    }
    // Leaves out the origin, which the bar adds itself. A column of separators alone is still as
    // wide as a button.
    if (m_bVertical) return CSize(std::max<int>(across, m_sizeButton.cx), along);
    return CSize(along, m_sizeButton.cy);
}

// A button gives its index, a separator -(index + 1), a miss -(count + 1). With five items, the
// separator at 2 gives -3 and empty space -6. Any negative result therefore means that there is
// nothing to press.
int CToolBarCtrl::HitTest(LPPOINT ppt) const
{
    if (!ppt) return -1;
    CPoint pt(*ppt);
    for (int i = 0; i < GetButtonCount(); ++i) {
        CRect r;
        GetItemRect(i, &r);
        if (r.IsRectEmpty() || !r.PtInRect(pt)) continue;
        return (m_buttons[std::size_t(i)].fsStyle & TBSTYLE_SEP) ? -(i + 1) : i;
    }
    return -(GetButtonCount() + 1);
}

// ---- states -----------------------------------------------------------------------------------------

int CToolBarCtrl::GetState(int nID) const
{
    int i = IndexOf(nID);
    // States are bytes, so -1 cannot be mistaken for one; the methods below test for it before
    // changing a bit.
    return i < 0 ? -1 : m_buttons[std::size_t(i)].fsState;
}

BOOL CToolBarCtrl::SetState(int nID, UINT nState)
{
    int i = IndexOf(nID);
    if (i < 0) return FALSE;
    // Works on a copy, because SetButtonInfoAt compares with the stored button to find out what to
    // repaint.
    TBBUTTON b = m_buttons[std::size_t(i)];
    b.fsState = BYTE(nState);
    return SetButtonInfoAt(i, b);
}

namespace {

UINT Flip(int state, BYTE bit, BOOL on) { return on ? (UINT(state) | bit) : (UINT(state) & ~UINT(bit)); }

} // namespace

// This and the next four read the state, change one bit and write it back, leaving the other bits
// as they were. An unknown command gives FALSE.
BOOL CToolBarCtrl::EnableButton(int nID, BOOL bEnable)
{
    int s = GetState(nID);
    return s >= 0 && SetState(nID, Flip(s, TBSTATE_ENABLED, bEnable));
}

BOOL CToolBarCtrl::CheckButton(int nID, BOOL bCheck)
{
    int s = GetState(nID);
    return s >= 0 && SetState(nID, Flip(s, TBSTATE_CHECKED, bCheck));
}

BOOL CToolBarCtrl::PressButton(int nID, BOOL bPress)
{
    int s = GetState(nID);
    return s >= 0 && SetState(nID, Flip(s, TBSTATE_PRESSED, bPress));
}

BOOL CToolBarCtrl::HideButton(int nID, BOOL bHide)
{
    int s = GetState(nID);
    return s >= 0 && SetState(nID, Flip(s, TBSTATE_HIDDEN, bHide));
}

BOOL CToolBarCtrl::Indeterminate(int nID, BOOL bIndeterminate)
{
    int s = GetState(nID);
    return s >= 0 && SetState(nID, Flip(s, TBSTATE_INDETERMINATE, bIndeterminate));
}

DWORD CToolBarCtrl::SetExtendedStyle(DWORD dwExStyle)
{
    DWORD old = m_dwExStyleCtrl;
    m_dwExStyleCtrl = dwExStyle;
    // The style can add or remove arrows and so shift every later button; hence the full repaint.
    if (old != dwExStyle) Invalidate();
    return old;
}

void CToolBarCtrl::SetToolBarStyle(DWORD dwStyle)
{
    // Replaces the low word, where the toolbar styles are, and leaves the general window styles
    // above it untouched.
    ModifyStyle(0xFFFF, dwStyle & 0xFFFF);
    Invalidate();
}

void CToolBarCtrl::SetVertical(BOOL bVertical)
{
    if (m_bVertical == bVertical) return;
    m_bVertical = bVertical;
    Invalidate();
}

// Keeps the plain pointer without owning the window; CToolBar sets it again at each press and
// release. The flag chooses between posted and sent commands.
void CToolBarCtrl::SetNotifyWindow(CWnd* pWnd, BOOL bPostCommands)
{
    m_pNotify = pWnd;
    m_bPostCommands = bPostCommands;
}

CWnd* CToolBarCtrl::NotifyWindow() const
{
    if (m_pNotify) return m_pNotify;
    // The window may belong to a bar that shares it, so the parent is found through the handle
    // instead of this object.
    CWnd* self = CWnd::FromHandle(m_hWnd);
    return self ? self->GetParent() : nullptr;
}

void CToolBarCtrl::InvalidateButton(int nIndex)
{
    CRect r;
    if (GetItemRect(nIndex, &r) && !r.IsRectEmpty()) InvalidateRect(&r);
}

// ---- drawing -------------------------------------------------------------------------------------

void CToolBarCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    // Used when the control has a window of its own; a CToolBar calls DrawButtons from its own
    // painting.
    DrawButtons(&dc);
}

void CToolBarCtrl::DrawButtons(CDC* pDC)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const bool flat = (GetStyle() & TBSTYLE_FLAT) != 0;
    CImageList* images = m_pExternalImages ? m_pExternalImages : &m_images;
    for (int i = 0; i < GetButtonCount(); ++i) {
        const TBBUTTON& b = m_buttons[std::size_t(i)];
        CRect r;
        if (!GetItemRect(i, &r) || r.IsRectEmpty()) continue;
        if (b.fsStyle & TBSTYLE_SEP) {
            // Flat toolbars etch their separators.
            if (!flat) continue;
            if (m_bVertical) pDC->Draw3dRect(r.left + 1, r.CenterPoint().y - 1, r.Width() - 2, 2, shadow, light);
            else pDC->Draw3dRect(r.CenterPoint().x - 1, r.top + 1, 2, r.Height() - 2, shadow, light);
            continue;
        }
        // Filling the face first removes an old frame or a picture shifted by a press.
        pDC->FillSolidRect(&r, face);
        const bool enabled = (b.fsState & TBSTATE_ENABLED) != 0;
        // Checked buttons look the same as pressed ones.
        const bool down = (b.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
        const bool hot = i == m_nHot && enabled;
        const bool arrow = HasArrow(b) && !(b.fsStyle & BTNS_WHOLEDROPDOWN);
        CRect face3d = r;
        if (arrow) face3d.right -= kArrowWidth;
        // Shadow on the upper left looks sunken, light there looks raised. A flat button that is
        // neither down nor highlighted gets no frame.
        if (down) pDC->Draw3dRect(&face3d, shadow, light);
        else if (hot || !flat) pDC->Draw3dRect(&face3d, light, shadow);
        if (arrow) {
            CRect a(face3d.right, r.top, r.right, r.bottom);
            if (hot || !flat) pDC->Draw3dRect(&a, light, shadow);
        }
        CRect glyphArea = arrow ? face3d : r;
        // Moves the picture left by a quarter of the arrow width, since the area it is centred in
        // loses half.
        if (b.fsStyle & BTNS_WHOLEDROPDOWN) glyphArea.right -= kArrowWidth / 2;
        // Centres the picture: 16 in 23 pixels starts 3 from the left, and one further right and
        // down while the button is down.
        CPoint at(glyphArea.left + (glyphArea.Width() - m_sizeBitmap.cx) / 2 + (down ? 1 : 0),
                  glyphArea.top + (glyphArea.Height() - m_sizeBitmap.cy) / 2 + (down ? 1 : 0));
        if (enabled) {
            images->Draw(pDC, b.iBitmap, at, ILD_TRANSPARENT);
        } else if (const QImage* image = images->GetImage(b.iBitmap)) {
            // A disabled button shows the dark part of its image in the shadow colour.
            for (int y = 0; y < image->height(); ++y)
                for (int x = 0; x < image->width(); ++x)
                    if (qAlpha(image->pixel(x, y)) && qGray(image->pixel(x, y)) < 128)
                        pDC->SetPixel(at.x + x, at.y + y, shadow);
        }
        if (HasArrow(b)) {
            // A small triangle pointing down.
            int cx = r.right - kArrowWidth / 2;
            int cy = r.CenterPoint().y;
            const COLORREF ink = enabled ? GetSysColor(COLOR_BTNTEXT) : shadow;
            // Three rows of 5, 3 and 1 pixels, each starting one further right.
            for (int k = 0; k < 3; ++k) pDC->FillSolidRect(cx - 2 + k, cy - 1 + k, 5 - 2 * k, 1, ink);
        }
    }
}

// ---- the mouse -------------------------------------------------------------------------------------

void CToolBarCtrl::OnLButtonDown(UINT, CPoint point)
{
    if (!HandleLButtonDown(point)) Default();
}

void CToolBarCtrl::OnLButtonDblClk(UINT, CPoint point)
{
    // The second press of a double click acts as a normal one, so fast clicking loses none.
    if (!HandleLButtonDown(point)) Default();
}

void CToolBarCtrl::OnLButtonUp(UINT, CPoint point) { HandleLButtonUp(point); }

void CToolBarCtrl::OnMouseMove(UINT, CPoint point) { HandleMouseMove(point); }

void CToolBarCtrl::OnMouseLeave() { HandleMouseLeave(); }

void CToolBarCtrl::SendDropDown(int nIndex)
{
    CWnd* target = NotifyWindow();
    CWnd* self = CWnd::FromHandle(m_hWnd);
    if (!target || !self) return;
    NMTOOLBAR nm;
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = UINT_PTR(self->GetDlgCtrlID());
    nm.hdr.code = TBN_DROPDOWN;
    nm.tbButton = m_buttons[std::size_t(nIndex)];
    nm.iItem = nm.tbButton.idCommand;
    GetItemRect(nIndex, &nm.rcButton);
    // Must be sent, not posted: nm lives on this stack, and the caller restores the button once
    // the owner is done.
    target->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

BOOL CToolBarCtrl::HandleLButtonDown(CPoint point)
{
    int i = HitTest(&point);
    if (i < 0) return FALSE;
    TBBUTTON b = m_buttons[std::size_t(i)];
    // A disabled button uses up the press, so a bar does not take it for the start of a drag.
    if (!(b.fsState & TBSTATE_ENABLED)) return TRUE;
    CRect r;
    GetItemRect(i, &r);
    // Without the extended style there is no separate arrow, and a drop-down button opens wherever
    // it is pressed.
    bool wholeDrop = (b.fsStyle & BTNS_WHOLEDROPDOWN) ||
                     ((b.fsStyle & TBSTYLE_DROPDOWN) && !(m_dwExStyleCtrl & TBSTYLE_EX_DRAWDDARROWS));
    // On a split button from 2 to 39 the arrow starts at 39 - 14 = 25; a press left of that is an
    // ordinary click.
    bool onArrow = wholeDrop || (HasArrow(b) && point.x >= r.right - kArrowWidth);
    if (onArrow) {
        // The button shows pressed while its owner drops its list down.
        std::shared_ptr<bool> alive = m_alive;
        b.fsState |= TBSTATE_PRESSED;
        SetButtonInfoAt(i, b);
        // Painted at once, because SendDropDown does not return until the owner has handled the
        // notice.
        UpdateWindow();
        SendDropDown(i);
        // The owner's handler may have ended this control or removed buttons. The local shared
        // pointer keeps the flag readable even then, so it is tested before any member.
        if (!*alive || i >= GetButtonCount()) return TRUE;
        // Fetched again, so that changes the handler made to the button are not overwritten by the
        // older copy.
        TBBUTTON now = m_buttons[std::size_t(i)];
        now.fsState &= BYTE(~TBSTATE_PRESSED);
        SetButtonInfoAt(i, now);
        return TRUE;
    }
    m_nCaptured = i;
    b.fsState |= TBSTATE_PRESSED;
    SetButtonInfoAt(i, b);
    // With the capture, the release arrives here even when the pointer has left the window.
    if (CWnd* self = CWnd::FromHandle(m_hWnd)) self->SetCapture();
    return TRUE;
}

BOOL CToolBarCtrl::HandleMouseMove(CPoint point)
{
    if (m_nCaptured >= 0) {
        if (m_nCaptured >= GetButtonCount()) {
            m_nCaptured = -1;
            return FALSE;
        }
        TBBUTTON b = m_buttons[std::size_t(m_nCaptured)];
        // A held button rises when the pointer leaves it and sinks when it returns. The highlight
        // does not change meanwhile, hence the FALSE.
        bool over = HitTest(&point) == m_nCaptured;
        BYTE state = over ? BYTE(b.fsState | TBSTATE_PRESSED) : BYTE(b.fsState & ~TBSTATE_PRESSED);
        if (state != b.fsState) {
            b.fsState = state;
            SetButtonInfoAt(m_nCaptured, b);
        }
        return FALSE;
    }
    int hit = HitTest(&point);
    // Separators and misses have different negative numbers; made equal, going from one to the
    // other is no change.
    int hot = hit >= 0 ? hit : -1;
    if (hot == m_nHot) return FALSE;
    if (m_nHot >= 0) InvalidateButton(m_nHot);
    m_nHot = hot;
    if (m_nHot >= 0) {
        InvalidateButton(m_nHot);
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        // One request yields one leave message, so it is made again for each newly highlighted
        // button.
        TrackMouseEvent(&tme);
    }
    ShowTip(m_nHot);
    return TRUE;
}

void CToolBarCtrl::HandleMouseLeave()
{
    // While a button is held the highlight stays, as the pointer may come back before the release.
    if (m_nHot < 0 || m_nCaptured >= 0) return;
    InvalidateButton(m_nHot);
    m_nHot = -1;
    ShowTip(-1);
}

// Takes strings laid end to end and closed by an empty one: "Open\0Save\0\0" adds two. The result
// is the index of the first, to be used as a base for iString; null adds nothing.
int CToolBarCtrl::AddStrings(LPCTSTR lpszStrings)
{
    const int first = int(m_strings.size());
    for (LPCTSTR text = lpszStrings; text != nullptr && *text != '\0'; text += std::strlen(text) + 1)
        m_strings.emplace_back(text);
    return first;
}

void CToolBarCtrl::ShowTip(int nIndex)
{
    if (!(GetStyle() & TBSTYLE_TOOLTIPS) || !GetWidget()) return;
    CString tip;
    if (nIndex >= 0) {
        CString text;
        AfxLoadResourceString(UINT(m_buttons[std::size_t(nIndex)].idCommand), text);
        int nl = text.Find('\n');
        if (nl >= 0) tip = text.Mid(nl + 1);
        const INT_PTR string = m_buttons[std::size_t(nIndex)].iString;
        // The command's resource string has priority and the added strings fill in when it gives
        // no tip. An iString outside the table counts as no text.
        if (tip.IsEmpty() && string >= 0 && string < INT_PTR(m_strings.size()))
            tip = m_strings[std::size_t(string)];
    }
    AfxSetWindowTip(this, tip);
}

void CToolBarCtrl::HandleLButtonUp(CPoint point)
{
    int captured = m_nCaptured;
    // Cleared before the capture is released, so whatever that sets off already finds no button
    // held.
    m_nCaptured = -1;
    if (captured < 0) return;
    ReleaseCapture();
    if (captured >= GetButtonCount()) return;
    TBBUTTON b = m_buttons[std::size_t(captured)];
    // A click needs the release over the pressed button, and that button still enabled, as its
    // state can change while it is held.
    bool click = HitTest(&point) == captured && (b.fsState & TBSTATE_ENABLED);
    b.fsState &= BYTE(~TBSTATE_PRESSED);
    if (click && (b.fsStyle & TBSTYLE_CHECK)) {
        // A lone check button toggles. In a group, clicking the checked one leaves it checked, so
        // a click never empties the group.
        if ((b.fsStyle & TBSTYLE_GROUP) == 0) {
            b.fsState ^= TBSTATE_CHECKED;
        } else if (!(b.fsState & TBSTATE_CHECKED)) {
            // A check group: the others of the group let go.
            b.fsState |= TBSTATE_CHECKED;
            for (int step : {-1, 1})
                for (int k = captured + step; k >= 0 && k < GetButtonCount(); k += step) {
                    TBBUTTON o = m_buttons[std::size_t(k)];
                    // The group is the unbroken run of buttons having both style bits. With a
                    // separator at 0, group buttons at 1 to 3 and a plain one at 4, clicking 2
                    // releases 1 and 3.
                    if ((o.fsStyle & TBSTYLE_CHECKGROUP) != TBSTYLE_CHECKGROUP) break;
                    o.fsState &= BYTE(~TBSTATE_CHECKED);
                    SetButtonInfoAt(k, o);
                }
        }
        b.fsState &= BYTE(~TBSTATE_INDETERMINATE);
    }
    b.fsState &= BYTE(~TBSTATE_PRESSED);
    // Stored before the owner is told, so its handler sees the new check state. No member is used
    // after the notice, which matters if the handler destroys the control.
    SetButtonInfoAt(captured, b);
    if (!click) return;
    CWnd* target = NotifyWindow();
    if (!target) return;
    WPARAM wParam = MAKEWPARAM(WORD(b.idCommand), WORD(BN_CLICKED));
    // A bar's commands come as a menu's do (no control handle).
    if (m_bPostCommands) target->PostMessage(WM_COMMAND, wParam, 0);
    else target->SendMessage(WM_COMMAND, wParam, reinterpret_cast<LPARAM>(m_hWnd));
}
