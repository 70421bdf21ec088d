/*
 * Keeps a range, a position and a step, and paints them as a bar. The setters only send PBM
 * messages; the fields change in DefWindowProc, so a message sent straight to the window does the
 * same as a method call. Whatever touches the range or the position ends in the local moveTo,
 * which clamps, repaints and hands back the former position. The getters read the fields without a
 * message.
 */
#include "framework/ui/CProgressCtrl.h"

#include "framework/gdi/CDC.h"
#include "framework/ui/WindowDC.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    return CWnd::Create("msctls_progress32", nullptr, dwStyle, rect, pParentWnd, nID);
}

void CProgressCtrl::SetRange32(int nLower, int nUpper) { SendMessage(PBM_SETRANGE32, WPARAM(nLower), LPARAM(nUpper)); }

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const
{
    nLower = m_nLower;
    nUpper = m_nUpper;
}

int CProgressCtrl::SetPos(int nPos) { return int(SendMessage(PBM_SETPOS, WPARAM(nPos))); }

int CProgressCtrl::GetPos() const { return m_nPos; }

int CProgressCtrl::OffsetPos(int nPos) { return int(SendMessage(PBM_DELTAPOS, WPARAM(nPos))); }

int CProgressCtrl::SetStep(int nStep) { return int(SendMessage(PBM_SETSTEP, WPARAM(nStep))); }

int CProgressCtrl::StepIt() { return int(SendMessage(PBM_STEPIT)); }

LRESULT CProgressCtrl::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    auto moveTo = [this](int pos) {
        int old = m_nPos;
        // The bounds are sorted first because std::clamp needs low <= high and a caller may give
        // them reversed: with 10 and 0, position 50 becomes 10.
        m_nPos = std::clamp(pos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
        // Painted now, so what a derived control draws afterwards stays on top.
        Invalidate(FALSE);
        UpdateWindow();
        return LRESULT(old);
    };
    switch (message) {
    case PBM_SETRANGE:
        // SHORT restores the sign of a 16-bit bound: 0xFFF6 is -10, not 65526.
        m_nLower = SHORT(LOWORD(lParam));
        m_nUpper = SHORT(HIWORD(lParam));
        return moveTo(m_nPos);
    case PBM_SETRANGE32:
        m_nLower = int(wParam);
        m_nUpper = int(lParam);
        return moveTo(m_nPos);
    case PBM_SETPOS: return moveTo(int(wParam));
    case PBM_DELTAPOS: return moveTo(m_nPos + int(wParam));
    case PBM_SETSTEP: {
        int old = m_nStep;
        m_nStep = int(wParam);
        return old;
    }
    case PBM_STEPIT: {
        int next = m_nPos + m_nStep;
        // With 0 to 100, position 95 and step 10, next is 105 and the bar goes on at 5.
        if (next > m_nUpper) next = m_nLower + (next - m_nUpper); // the platform wraps around
        return moveTo(next);
    }
    case PBM_GETPOS: return m_nPos;
    default: return CWnd::DefWindowProc(message, wParam, lParam);
    }
}

void CProgressCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    r.DeflateRect(1, 1);
    int span = m_nUpper - m_nLower;
    // An empty or reversed range shows the frame alone and never reaches the division.
    if (span <= 0 || r.IsRectEmpty()) return;
    // MulDiv multiplies in 64 bits, so a wide range does not overflow; 198 pixels at 50 of 100
    // give 99.
    int filled = MulDiv(r.Width(), m_nPos - m_nLower, span);
    if (filled > 0) dc.FillSolidRect(r.left, r.top, filled, r.Height(), GetSysColor(COLOR_HIGHLIGHT));
}
