/*
 * Draws and runs a strip of buttons kept in one array, where a separator is a record whose image
 * number is its width. Layout, painting and hit testing use the same origin and extents, so a
 * button is hit where it is drawn. Command updates and the mouse change button state through
 * SetButtonStyle, which decides whether to redraw. PressAt captures the mouse, OnMouseMove shows
 * or lifts the pressed look, and OnLButtonUp sends the command. The memory DCs and the dither
 * brush are shared, so DoPaint selects its bitmaps into them and takes them out again.
 */
#include "vexalor/ui/CEToolBar.h"

#include "framework/gdi/CBrush.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CResourceException.h"
#include "framework/ui/CWinApp.h"
#include "vexalor/ui/CEGlobals.h"

#include <memory>

IMPLEMENT_DYNAMIC(CEToolBar, CEControlBar)

namespace {

// Shared by every toolbar: where glyphs and masks are drawn, and the dither brush.
struct DrawingState
{
    CDC glyphs;
    CDC mask;
    std::unique_ptr<CBrush> dither;
};

// A checkerboard of face and highlight pixels.
std::unique_ptr<CBrush> MakeDitherBrush()
{
    auto brush = std::make_unique<CBrush>();
    // 0xAA is 10101010 and 0x55 is 01010101, so each row is shifted by one pixel against the row
    // before.
    const BYTE rows[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    if (!brush->CreatePatternBrush(rows, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT)))
        return nullptr;
    return brush;
}

DrawingState& Drawing()
{
    // Made once and kept until the process ends. If a part cannot be made, the exception leaves
    // the static unset, and the next call tries again.
    static DrawingState* state = [] {
        auto* s = new DrawingState;
        if (!s->glyphs.CreateCompatibleDC(nullptr) || !s->mask.CreateCompatibleDC(nullptr) ||
            !(s->dither = MakeDitherBrush())) {
            delete s;
            AfxThrowResourceException();
        }
        return s;
    }();
    return *state;
}

// The command-update object of one button.
class CEToolCmdUI : public CCmdUI
{
public:
    void Enable(BOOL bOn) override
    {
        // Tells DoUpdate that a handler has decided the state, so it does not disable the button
        // for want of a handler.
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CEToolBar*>(m_pOther);
        UINT style = bar->GetButtonStyle(int(m_nIndex)) & ~TBBS_DISABLED;
        if (!bOn) style |= TBBS_DISABLED;
        bar->SetButtonStyle(int(m_nIndex), style);
    }
    void SetCheck(int nCheck) override
    {
        auto* bar = static_cast<CEToolBar*>(m_pOther);
        UINT style = bar->GetButtonStyle(int(m_nIndex)) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
        if (nCheck == 1) style |= TBBS_CHECKED;
        else if (nCheck == 2) style |= TBBS_INDETERMINATE;
        // Any call marks the button as a check box, even with nCheck 0. OnLButtonUp toggles only
        // buttons with this bit.
        bar->SetButtonStyle(int(m_nIndex), style | TBBS_CHECKBOX);
    }
    void SetText(LPCTSTR) override {}
};

} // namespace

CEToolBar::CEToolBar()
{
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 2;
    m_cxGripper = 4;
    m_cxDefaultGap = 6;
    // Makes the shared drawing state now, so that a failure is thrown here and not during
    // painting.
    Drawing();
}

CEToolBar::~CEToolBar() = default;

BOOL CEToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_dwBarStyle = dwStyle & CBRS_ALL;
    if (nID == AFX_IDW_TOOLBAR) m_dwBarStyle |= CBRS_HIDE_INPLACE;
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    // Just these four window styles are taken from dwStyle; its CBRS bits have gone into
    // m_dwBarStyle.
    const DWORD windowStyle = (dwStyle & (WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DISABLED)) | WS_CHILD;
    return CWnd::Create("EToolBar", nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

void CEToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    if (sizeButton.cx <= 0 || sizeButton.cy <= 0 || sizeImage.cx <= 0 || sizeImage.cy <= 0) return;
    // A button has to be at least 6 pixels larger than its image both ways: a 16 by 15 image needs
    // 22 by 21. Other sizes are ignored and the old ones stay.
    if (sizeButton.cx - sizeImage.cx < 6 || sizeButton.cy - sizeImage.cy < 6) return;
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    Invalidate();
}

void CEToolBar::SetHeight(int cyHeight)
{
    int n = cyHeight;
    if (m_dwBarStyle & CBRS_BORDER_TOP) n -= 1;
    if (m_dwBarStyle & CBRS_BORDER_BOTTOM) n -= 1;
    n -= m_sizeButton.cy;
    // Splits the height left over around the buttons, the odd pixel going to the top: 11 gives 6
    // above and 5 below. If the bar is too low, the bottom takes the whole shortage: -3 first
    // gives -2 and -1, then 0 and -3.
    m_cyBottomBorder = n / 2;
    m_cyTopBorder = n - n / 2;
    if (m_cyTopBorder < 0) {
        m_cyBottomBorder += m_cyTopBorder;
        m_cyTopBorder = 0;
    }
    Invalidate();
}

BOOL CEToolBar::LoadBitmap(UINT nIDResource)
{
    m_bmImageWell.DeleteObject();
    m_nIDImageWell = nIDResource;
    return m_bmImageWell.LoadMappedBitmap(nIDResource);
}

BOOL CEToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 1 || !AllocElements(nIDCount, sizeof(Button))) return FALSE;
    if (!lpIDArray) return TRUE;
    int glyph = 0;
    for (int i = 0; i < nIDCount; ++i) {
        Button& b = Buttons()[i];
        b.nID = lpIDArray[i];
        // An ID of 0 makes a separator, which uses up no glyph. The IDs 10, 0, 11 get image 0, a
        // gap of m_cxDefaultGap and image 1.
        if (b.nID == 0) {
            b.nStyle = TBBS_SEPARATOR;
            b.iImage = m_cxDefaultGap;
        } else {
            b.nStyle = TBBS_BUTTON;
            b.iImage = glyph++;
        }
    }
    return TRUE;
}

int CEToolBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < m_nCount; ++i)
        if (Buttons()[i].nID == nIDFind) return i;
    return -1;
}

UINT CEToolBar::GetItemID(int nIndex) const { return nIndex >= 0 && nIndex < m_nCount ? Buttons()[nIndex].nID : 0; }

UINT CEToolBar::GetButtonStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_nCount ? Buttons()[nIndex].nStyle : 0;
}

void CEToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= m_nCount) return;
    Button& b = Buttons()[nIndex];
    if (b.nStyle == nStyle) return;
    // A change while the button stays pressed is stored but not drawn, so command updates do not
    // repaint a held button. Losing the pressed bit later causes the redraw. An equal style
    // returned above, so repeated updates cost no painting.
    const bool stillPressed = (b.nStyle & TBBS_PRESSED) && (nStyle & TBBS_PRESSED);
    b.nStyle = nStyle;
    if (!stillPressed) InvalidateButton(nIndex);
}

void CEToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    if (nIndex < 0 || nIndex >= m_nCount) return;
    const Button& b = Buttons()[nIndex];
    nID = b.nID;
    nStyle = b.nStyle;
    iImage = b.iImage;
}

void CEToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= m_nCount) return;
    Buttons()[nIndex] = {nID, nStyle, iImage};
    InvalidateButton(nIndex);
}

// ---- geometry -----------------------------------------------------------------------------------------

CPoint CEToolBar::InsideOrigin(BOOL bHorz) const
{
    // Starting from an empty rectangle, CalcInsideRect leaves the border offsets in left and top.
    // A docked bar starts its buttons at m_cxGripper + 8 instead: with a gripper offset of 4,
    // DoPaint's two strips cover 4 to 10 and the buttons begin at 12.
    CRect r(0, 0, 0, 0);
    CEControlBar::CalcInsideRect(r, bHorz);
    if (!IsFloating()) {
        if (bHorz) r.left = m_cxGripper + 8;
        else r.top = m_cxGripper + 8;
    }
    return r.TopLeft();
}

int CEToolBar::Extent(int i, BOOL bHorz) const
{
    const Button& b = Buttons()[i];
    if (b.nStyle & TBBS_SEPARATOR) return b.iImage;
    return bHorz ? m_sizeButton.cx : m_sizeButton.cy;
}

void CEToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    const BOOL horz = IsHorzBar();
    CPoint p = InsideOrigin(horz);
    for (int i = 0; i < nIndex && i < m_nCount; ++i) (horz ? p.x : p.y) += Extent(i, horz);
    // An index past the end gives an empty extent behind the last button, a negative one an empty
    // extent at the origin.
    const int extent = nIndex >= 0 && nIndex < m_nCount ? Extent(nIndex, horz) : 0;
    *lpRect = horz ? CRect(p.x, p.y, p.x + extent, p.y + m_sizeButton.cy)
                   : CRect(p.x, p.y, p.x + m_sizeButton.cx, p.y + extent);
}

int CEToolBar::HitTest(CPoint point) const
{
    if (m_nCount == 0) return -1;
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) return -1;
    const BOOL horz = IsHorzBar();
    const CPoint origin = InsideOrigin(horz);
    const int across = horz ? point.y - origin.y : point.x - origin.x;
    if (across < 0 || across >= (horz ? m_sizeButton.cy : m_sizeButton.cx)) return -1;
    const int along = horz ? point.x : point.y;
    int start = horz ? origin.x : origin.y;
    for (int i = 0; i < m_nCount; ++i) {
        if (along < start) return -1;
        const int extent = Extent(i, horz);
        if (along < start + extent && !(Buttons()[i].nStyle & TBBS_SEPARATOR)) return i;
        // After a separator that contains the point, start lies beyond the point, so the next
        // round returns -1.
        start += extent;
    }
    return -1;
}

CSize CEToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = CEControlBar::CalcFixedLayout(bStretch, bHorz);
    if (bStretch) return size;
    CRect inside(0, 0, 0, 0);
    CEControlBar::CalcInsideRect(inside, bHorz);
    if (!IsFloating()) {
        if (bHorz) inside.left = m_cxGripper + 8;
        else inside.top = m_cxGripper + 8;
    }
    int sum = 0;
    for (int i = 0; i < m_nCount; ++i) sum += Extent(i, bHorz);
    // inside began empty and was shrunk, so its width and height are negative and subtracting them
    // adds the borders. With left 12 and right -2 the width is -14, and 14 is added to the sum of
    // the extents.
    if (bHorz) return CSize(sum - inside.Width(), m_sizeButton.cy - inside.Height());
    return CSize(m_sizeButton.cx - inside.Width(), sum - inside.Height());
}

INT_PTR CEToolBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    const int hit = HitTest(point);
    if (hit < 0) return CEControlBar::OnToolHitTest(point, pTI);
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = Buttons()[hit].nID;
        GetItemRect(hit, &pTI->rect);
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return INT_PTR(Buttons()[hit].nID);
}

void CEToolBar::InvalidateButton(int nIndex)
{
    if (!GetSafeHwnd() || nIndex < 0 || nIndex >= m_nCount) return;
    CRect r;
    GetItemRect(nIndex, &r);
    InvalidateRect(&r, TRUE);
}

// ---- command handlers -------------------------------------------------------------------------------

void CEToolBar::UpdateButton(int nIndex)
{
    // The owner when it is a frame, else the frame the toolbar is in.
    CFrameWnd* target = dynamic_cast<CFrameWnd*>(GetOwner());
    if (!target) target = GetDockingFrame();
    if (!target || nIndex < 0 || nIndex >= m_nCount || (Buttons()[nIndex].nStyle & TBBS_SEPARATOR)) return;
    CEToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndex = UINT(nIndex);
    state.m_nIndexMax = UINT(m_nCount);
    state.m_nID = Buttons()[nIndex].nID;
    state.DoUpdate(target, TRUE);
}

void CEToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CEToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = UINT(m_nCount);
    for (int i = 0; i < m_nCount; ++i) {
        if (Buttons()[i].nStyle & TBBS_SEPARATOR) continue;
        state.m_nIndex = UINT(i);
        state.m_nID = Buttons()[i].nID;
        // One object serves the whole loop, so the flag is reset for each button. Otherwise a
        // handler found for one button would keep a later one without a handler from being
        // disabled.
        state.m_bEnableChanged = FALSE;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
    // The hot button is looked up again with each command update, so it also goes out after the
    // pointer has left the bar.
    UpdateHotButton();
}

void CEToolBar::UpdateHotButton()
{
    // Kept while the toolbar holds the mouse or another window is active.
    if (GetCapture() == this) return;
    CWnd* main = AfxGetMainWnd();
    if (!main || GetActiveWindow() != main) return;
    CPoint pt;
    GetCursorPos(&pt);
    ScreenToClient(&pt);
    const int hot = HitTest(pt);
    if (hot == m_iButtonHot) return;
    if (m_iButtonHot >= 0 && !(GetButtonStyle(m_iButtonHot) & TBBS_DISABLED)) InvalidateButton(m_iButtonHot);
    m_iButtonHot = hot;
    if (m_iButtonHot >= 0 && !(GetButtonStyle(m_iButtonHot) & TBBS_DISABLED)) InvalidateButton(m_iButtonHot);
}

// ---- painting -----------------------------------------------------------------------------------------

void CEToolBar::CreateMask(int iImage, CPoint ptOffset, BOOL bHilite)
{
    // Needs the image well selected in d.glyphs and a monochrome bitmap in d.mask, as DoPaint
    // arranges. Copying colour to monochrome turns pixels of the source's background colour white
    // and the others black. The first copy makes face-coloured pixels white; with bHilite the
    // second adds the highlight-coloured ones. What stays black is the shape of the glyph.
    DrawingState& d = Drawing();
    const CEGlobals& g = EGlobals();
    d.mask.PatBlt(0, 0, m_sizeButton.cx - 2, m_sizeButton.cy - 2, WHITENESS);
    d.glyphs.SetBkColor(g.clrBtnFace);
    d.mask.BitBlt(ptOffset.x, ptOffset.y, m_sizeImage.cx, m_sizeImage.cy, &d.glyphs, iImage * m_sizeImage.cx, 0,
                  SRCCOPY);
    if (bHilite) {
        d.glyphs.SetBkColor(g.clrBtnHighlight);
        d.mask.BitBlt(ptOffset.x, ptOffset.y, m_sizeImage.cx, m_sizeImage.cy, &d.glyphs, iImage * m_sizeImage.cx, 0,
                      SRCPAINT);
    }
}

void CEToolBar::DrawItem(CDC* pDC, int x, int y, int iImage, UINT nStyle, BOOL bHot)
{
    DrawingState& d = Drawing();
    const CEGlobals& g = EGlobals();
    const int cx = m_sizeButton.cx, cy = m_sizeButton.cy;
    if (nStyle & TBBS_SEPARATOR) {
        // An etched line in the middle.
        if (IsHorzBar()) pDC->Draw3dRect(x + iImage / 2 - 1, y, 2, cy, g.clrBtnShadow, g.clrBtnHighlight);
        else pDC->Draw3dRect(x, y + iImage / 2 - 1, cx, 2, g.clrBtnShadow, g.clrBtnHighlight);
        return;
    }
    pDC->FillSolidRect(x, y, cx, cy, g.clrBtnFace);
    CPoint o((cx - m_sizeImage.cx - 1) / 2, (cy - m_sizeImage.cy) / 2);
    if (nStyle & (TBBS_PRESSED | TBBS_CHECKED)) {
        pDC->Draw3dRect(x, y, cx, cy, g.clrBtnShadow, g.clrBtnHighlight);
        o.Offset(1, 1);
        if (bHot && (nStyle & TBBS_PRESSED) && (nStyle & TBBS_CHECKED)) o.Offset(1, 1);
    } else if (bHot && !(nStyle & TBBS_DISABLED)) {
        pDC->Draw3dRect(x, y, cx, cy, g.clrBtnHighlight, g.clrBtnShadow);
    }
    // A pressed button shows its glyph even when disabled and is then finished. A disabled one
    // that is not pressed skips the coloured glyph and gets the embossed one below.
    if ((nStyle & TBBS_PRESSED) || !(nStyle & TBBS_DISABLED)) {
        pDC->BitBlt(x + o.x, y + o.y, m_sizeImage.cx, m_sizeImage.cy, &d.glyphs, iImage * m_sizeImage.cx, 0, SRCCOPY);
        if (nStyle & TBBS_PRESSED) return;
    }
    if (nStyle & (TBBS_DISABLED | TBBS_INDETERMINATE)) {
        // Embossed: the glyph's shape in shadow, with highlight below right when disabled.
        CreateMask(iImage, o, TRUE);
        // With black text and white background colours the mask keeps its black and white when
        // copied to pDC. The raster operation then paints the brush where the mask is black and
        // leaves the rest. The highlight goes first, one pixel down and right, so that the shadow
        // lies over it.
        pDC->SetTextColor(RGB(0, 0, 0));
        pDC->SetBkColor(RGB(255, 255, 255));
        if (nStyle & TBBS_DISABLED) {
            CGdiObject* old = pDC->SelectObject(CBrush::FromHandle(g.hbrBtnHighlight));
            pDC->BitBlt(x + 1, y + 1, cx - 2, cy - 2, &d.mask, 0, 0, ROP_PSDPxax);
            pDC->SelectObject(old);
        }
        CGdiObject* old = pDC->SelectObject(CBrush::FromHandle(g.hbrBtnShadow));
        pDC->BitBlt(x, y, cx - 2, cy - 2, &d.mask, 0, 0, ROP_PSDPxax);
        pDC->SelectObject(old);
    }
    if ((nStyle & (TBBS_CHECKED | TBBS_INDETERMINATE)) && !bHot && d.dither) {
        CGdiObject* old = pDC->SelectObject(d.dither.get());
        // The copy below goes to x + 1, y + 1 to spare the frame, so the glyph has to lie one
        // pixel less far inside the mask.
        o.Offset(-1, -1);
        CreateMask(iImage, o, !(nStyle & TBBS_INDETERMINATE));
        pDC->SetTextColor(RGB(0, 0, 0));
        pDC->SetBkColor(RGB(255, 255, 255));
        // The opposite of the operation above: the dither brush goes where the mask is white,
        // around the glyph, and the glyph itself stays.
        pDC->BitBlt(x + 1, y + 1, cx - 2, cy - 2, &d.mask, 0, 0, ROP_DSPDxax);
        pDC->SelectObject(old);
    }
}

void CEToolBar::DoPaint(CDC* pDC)
{
    CEControlBar::DoPaint(pDC);
    const CEGlobals& g = EGlobals();
    const BOOL horz = IsHorzBar();
    if (!IsFloating()) {
        CRect inside;
        GetClientRect(&inside);
        CEControlBar::CalcInsideRect(inside, horz);
        CRect strip = horz ? CRect(m_cxGripper, inside.top, m_cxGripper + 3, inside.bottom)
                           : CRect(inside.left, m_cxGripper, inside.right, m_cxGripper + 3);
        pDC->Draw3dRect(&strip, g.clrBtnHighlight, g.clrBtnShadow);
        strip.OffsetRect(horz ? 3 : 0, horz ? 0 : 3);
        pDC->Draw3dRect(&strip, g.clrBtnHighlight, g.clrBtnShadow);
    }
    if (!m_bmImageWell.GetSafeHandle() || m_nCount == 0) return;
    DrawingState& d = Drawing();
    CBitmap maskBitmap;
    // A bitmap can be selected into one DC at a time and the DCs are shared, so each way out from
    // here has to put the old bitmaps back.
    CBitmap* oldGlyphs = d.glyphs.SelectObject(&m_bmImageWell);
    if (!oldGlyphs || !maskBitmap.CreateBitmap(m_sizeButton.cx - 2, m_sizeButton.cy - 2, 1, 1, nullptr)) {
        TRACE("CEToolBar: cannot draw the buttons\n");
        if (oldGlyphs) d.glyphs.SelectObject(oldGlyphs);
        return;
    }
    CBitmap* oldMask = d.mask.SelectObject(&maskBitmap);
    CPoint p = InsideOrigin(horz);
    for (int i = 0; i < m_nCount; ++i) {
        const Button& b = Buttons()[i];
        DrawItem(pDC, p.x, p.y, b.iImage, b.nStyle, i == m_iButtonHot);
        (horz ? p.x : p.y) += Extent(i, horz);
    }
    // Has to happen before maskBitmap is destroyed at the end of the method.
    if (oldMask) d.mask.SelectObject(oldMask);
    d.glyphs.SelectObject(oldGlyphs);
}

// ---- the mouse -----------------------------------------------------------------------------------------

void CEToolBar::PressAt(CPoint point, BOOL bDouble)
{
    // Has to come before SetCapture, since UpdateHotButton does nothing while the toolbar holds
    // the mouse.
    UpdateHotButton();
    m_iButtonCapture = HitTest(point);
    if (m_iButtonCapture < 0) {
        if (bDouble) CEControlBar::OnLButtonDblClk(0, point);
        else CEControlBar::OnLButtonDown(0, point);
        return;
    }
    // Asks the handlers for the current state, so a button that has just become unavailable is not
    // pressed.
    UpdateButton(m_iButtonCapture);
    if (GetButtonStyle(m_iButtonCapture) & TBBS_DISABLED) {
        m_iButtonCapture = -1;
        return;
    }
    SetButtonStyle(m_iButtonCapture, GetButtonStyle(m_iButtonCapture) | TBBS_PRESSED);
    InvalidateButton(m_iButtonCapture);
    UpdateWindow();
    SetCapture();
    if (CWnd* owner = GetOwner()) owner->SendMessage(WM_SETMESSAGESTRING, GetItemID(m_iButtonCapture));
}

void CEToolBar::OnLButtonDown(UINT, CPoint point) { PressAt(point, FALSE); }

void CEToolBar::OnLButtonDblClk(UINT, CPoint point) { PressAt(point, TRUE); }

void CEToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (IsDragging()) {
        CEControlBar::OnMouseMove(nFlags, point);
        return;
    }
    if (m_iButtonCapture < 0) {
        // Tool tips and prompts follow the pointer.
        CControlBar::OnMouseMove(nFlags, point);
        return;
    }
    UINT style = GetButtonStyle(m_iButtonCapture) & ~TBBS_PRESSED;
    if (GetCapture() == this) {
        if (HitTest(point) == m_iButtonCapture) style |= TBBS_PRESSED;
    } else {
        m_iButtonCapture = -1;
        if (CWnd* owner = GetOwner()) owner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
        return;
    }
    SetButtonStyle(m_iButtonCapture, style);
    UpdateWindow();
}

void CEToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_iButtonCapture < 0) {
        CEControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    const int button = m_iButtonCapture;
    UINT style = GetButtonStyle(button) & ~TBBS_PRESSED;
    UINT command = 0;
    if (GetCapture() == this) {
        m_iButtonCapture = -1; // the release below must not find a pressed button
        ReleaseCapture();
        if (HitTest(point) == button) {
            // The state may have changed since the press, so it is asked for again before the
            // command is chosen.
            UpdateButton(button);
            const UINT now = GetButtonStyle(button);
            if (!(now & TBBS_DISABLED)) {
                command = GetItemID(button);
                style = now & ~TBBS_PRESSED;
                if (style & TBBS_CHECKBOX) {
                    // A check box flips at once, and an indeterminate one without the checked bit
                    // becomes checked. UpdateButton below then lets the command's handler set the
                    // real state.
                    style &= ~TBBS_INDETERMINATE;
                    style ^= TBBS_CHECKED;
                }
            }
        }
    }
    CWnd* owner = GetOwner();
    if (owner) owner->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    m_iButtonCapture = -1;
    // The command may destroy the toolbar. The local copy keeps the flag readable, and no member
    // is touched once it says the object is gone.
    std::shared_ptr<bool> alive = AliveFlag();
    if (command && owner) owner->SendMessage(WM_COMMAND, command);
    if (!*alive) return;
    SetButtonStyle(button, style);
    UpdateButton(button);
    UpdateWindow();
}

void CEToolBar::OnCancelMode()
{
    CEControlBar::OnCancelMode();
    if (m_iButtonCapture < 0) return;
    const int button = m_iButtonCapture;
    // Cleared before the release, as in OnLButtonUp. The button comes up without sending its
    // command.
    m_iButtonCapture = -1;
    if (GetCapture() == this) ReleaseCapture();
    SetButtonStyle(button, GetButtonStyle(button) & ~TBBS_PRESSED);
    UpdateWindow();
}

void CEToolBar::OnSysColorChange()
{
    CEControlBar::OnSysColorChange();
    DrawingState& d = Drawing();
    // The old brush stays in use if a new one cannot be made.
    if (auto brush = MakeDitherBrush()) d.dither = std::move(brush);
    if (m_nIDImageWell) {
        CBitmap fresh;
        // The new bitmap is loaded before the old one is deleted, so a failed load leaves the
        // toolbar its glyphs. Detach hands the handle over, so that fresh does not delete it.
        if (fresh.LoadMappedBitmap(m_nIDImageWell)) {
            m_bmImageWell.DeleteObject();
            m_bmImageWell.Attach(fresh.Detach());
        }
    }
    Invalidate();
}
