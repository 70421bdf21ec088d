#include "framework/ui/CToolBar.h"

#include "framework/gdi/CDC.h"
#include "framework/ui/Resources.h"
#include "framework/ui/WindowDC.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

constexpr int kBorder = 2;
constexpr int kSeparator = 8;

class CToolCmdUI : public CCmdUI
{
public:
    std::function<void(UINT set, UINT clear)> change;
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        bOn ? change(0, TBBS_DISABLED) : change(TBBS_DISABLED, 0);
    }
    void SetCheck(int nCheck) override
    {
        if (nCheck == 1) change(TBBS_CHECKED, TBBS_INDETERMINATE);
        else if (nCheck == 2) change(TBBS_INDETERMINATE, TBBS_CHECKED);
        else change(0, TBBS_CHECKED | TBBS_INDETERMINATE);
    }
    void SetText(LPCTSTR) override {}
};

} // namespace

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, CRect, UINT nID)
{
    m_dwBarStyle = dwStyle & (CBRS_ALIGN_ANY | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC | CBRS_SIZE_FIXED);
    if (!(m_dwBarStyle & CBRS_ALIGN_ANY)) m_dwBarStyle |= CBRS_ALIGN_TOP;
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    DWORD windowStyle = (dwStyle & (WS_VISIBLE | WS_DISABLED)) | WS_CHILD;
    if (!CWnd::Create("ToolbarWindow32", nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
    if (auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd)) frame->RecalcLayout();
    return TRUE;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    const ToolBarResource* res = AfxGetResourceHandle()->FindToolBar(nIDResource);
    if (!res) return FALSE;
    SetSizes(CSize(res->cx + 7, res->cy + 7), CSize(res->cx, res->cy));
    CBitmap bitmap;
    m_images.DeleteImageList();
    m_images.Create(res->cx, res->cy, ILC_MASK | ILC_COLOR4, 0, 1);
    if (bitmap.LoadBitmap(nIDResource)) m_images.Add(&bitmap, RGB(192, 192, 192));
    return SetButtons(res->items.data(), int(res->items.size()));
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    m_buttons.clear();
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        Button b;
        b.id = lpIDArray ? lpIDArray[i] : 0;
        if (b.id == ID_SEPARATOR) {
            b.style = TBBS_SEPARATOR;
        } else {
            b.image = image++;
        }
        m_buttons.push_back(b);
    }
    Invalidate();
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent())) frame->RecalcLayout();
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    m_nFixedHeight = m_sizeButton.cy + 2 * kBorder;
}

UINT CToolBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[std::size_t(nIndex)].id : 0;
}

int CToolBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[std::size_t(i)].id == nIDFind && !(m_buttons[std::size_t(i)].style & TBBS_SEPARATOR)) return i;
    return -1;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    int x = kBorder;
    for (int i = 0; i < GetCount(); ++i) {
        int w = (m_buttons[std::size_t(i)].style & TBBS_SEPARATOR) ? kSeparator : m_sizeButton.cx;
        if (i == nIndex) {
            *lpRect = CRect(x, kBorder, x + w, kBorder + m_sizeButton.cy);
            return;
        }
        x += w;
    }
    *lpRect = CRect();
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[std::size_t(nIndex)].style : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    if (nIndex < 0 || nIndex >= GetCount()) return;
    if (m_buttons[std::size_t(nIndex)].style != nStyle) {
        m_buttons[std::size_t(nIndex)].style = nStyle;
        CRect r;
        GetItemRect(nIndex, &r);
        InvalidateRect(&r);
    }
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = 0;
        nStyle = 0;
        iImage = 0;
        return;
    }
    const Button& b = m_buttons[std::size_t(nIndex)];
    nID = b.id;
    nStyle = b.style;
    iImage = b.image;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Button& b = m_buttons[std::size_t(nIndex)];
    b.id = nID;
    b.style = nStyle;
    b.image = iImage;
    Invalidate();
}

int CToolBar::HitTest(CPoint point) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (m_buttons[std::size_t(i)].style & TBBS_SEPARATOR) continue;
        CRect r;
        GetItemRect(i, &r);
        if (r.PtInRect(point)) return i;
    }
    return -1;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CRect last;
    GetItemRect(GetCount() - 1, &last);
    int length = last.right + kBorder;
    if (bHorz) return CSize(bStretch ? 32767 : length, m_sizeButton.cy + 2 * kBorder);
    return CSize(m_sizeButton.cx + 2 * kBorder, bStretch ? 32767 : length);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = UINT(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        if (m_buttons[std::size_t(i)].style & TBBS_SEPARATOR) continue;
        state.m_nIndex = UINT(i);
        state.m_nID = m_buttons[std::size_t(i)].id;
        state.change = [this, i](UINT set, UINT clear) {
            SetButtonStyle(i, (GetButtonStyle(i) & ~clear) | set);
        };
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

void CToolBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    for (int i = 0; i < GetCount(); ++i) {
        const Button& b = m_buttons[std::size_t(i)];
        CRect r;
        GetItemRect(i, &r);
        if (b.style & TBBS_SEPARATOR) {
            int x = r.left + r.Width() / 2;
            dc.Draw3dRect(x - 1, r.top + 1, 2, r.Height() - 2, GetSysColor(COLOR_BTNSHADOW),
                          GetSysColor(COLOR_BTNHIGHLIGHT));
            continue;
        }
        bool down = i == m_nPressed || (b.style & (TBBS_CHECKED | TBBS_PRESSED));
        if (down) dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        else if (i == m_nHot && !(b.style & TBBS_DISABLED))
            dc.Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        CPoint at(r.left + (r.Width() - m_sizeImage.cx) / 2 + (down ? 1 : 0),
                  r.top + (r.Height() - m_sizeImage.cy) / 2 + (down ? 1 : 0));
        if (b.style & TBBS_DISABLED) {
            // A disabled button shows its image's outline in the shadow colour.
            CPoint shadow = at;
            const QImage* image = m_images.GetImage(b.image);
            if (image)
                for (int y = 0; y < image->height(); ++y)
                    for (int x = 0; x < image->width(); ++x)
                        if (qAlpha(image->pixel(x, y)) && qGray(image->pixel(x, y)) < 128)
                            dc.SetPixel(shadow.x + x, shadow.y + y, GetSysColor(COLOR_BTNSHADOW));
        } else {
            m_images.Draw(&dc, b.image, at, ILD_TRANSPARENT);
        }
    }
}

void CToolBar::ShowPrompt(int index)
{
    UINT id = index >= 0 ? GetItemID(index) : 0;
    CString text;
    if (id) AfxLoadResourceString(id, text);
    int nl = text.Find('\n');
    CString prompt = nl >= 0 ? text.Left(nl) : text;
    CString tip = nl >= 0 ? text.Mid(nl + 1) : CString();
    if ((m_dwBarStyle & CBRS_TOOLTIPS) && GetWidget()) GetWidget()->setToolTip(QString::fromUtf8(tip.GetString()));
    if (m_dwBarStyle & CBRS_FLYBY)
        if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent()))
            frame->SendMessage(WM_SETMESSAGESTRING, id ? id : AFX_IDS_IDLEMESSAGE);
}

void CToolBar::OnMouseMove(UINT, CPoint point)
{
    int hot = HitTest(point);
    if (hot != m_nHot) {
        m_nHot = hot;
        ShowPrompt(hot);
        Invalidate();
    }
}

void CToolBar::OnLButtonDown(UINT, CPoint point)
{
    int i = HitTest(point);
    if (i < 0 || (GetButtonStyle(i) & TBBS_DISABLED)) return;
    m_nPressed = i;
    SetCapture();
    Invalidate();
}

void CToolBar::OnLButtonUp(UINT, CPoint point)
{
    int pressed = m_nPressed;
    m_nPressed = -1;
    ReleaseCapture();
    Invalidate();
    if (pressed < 0 || HitTest(point) != pressed) return;
    const Button& b = m_buttons[std::size_t(pressed)];
    if (b.style & TBBS_DISABLED) return;
    // The frame gets the command as from a menu; check buttons flip until the
    // next idle update says otherwise.
    if (b.style & TBBS_CHECKBOX) SetButtonStyle(pressed, b.style ^ TBBS_CHECKED);
    if (CWnd* owner = GetOwner()) owner->PostMessage(WM_COMMAND, b.id, 0);
}
