/*
 * Writes the position as text over a progress bar. Setting the position and repainting both let
 * the base class draw first and then call DrawPercentage, which also keeps the text and box for
 * the getters.
 */
#include "quilma/dialogs/CProgressCtrlEx.h"

#include "framework/gdi/CGdiObject.h"
#include "framework/ui/WindowDC.h"

IMPLEMENT_DYNAMIC(CProgressCtrlEx, CProgressCtrl)

LRESULT CProgressCtrlEx::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = CProgressCtrl::DefWindowProc(message, wParam, lParam);
    if (message == PBM_SETPOS && GetSafeHwnd()) {
        CClientDC dc(this);
        DrawPercentage(&dc);
    }
    return result;
}

// The bar's own painting would wipe the percentage out: it is drawn again
// over every repaint, so it stays visible.
void CProgressCtrlEx::OnPaint()
{
    CProgressCtrl::OnPaint();
    CClientDC dc(this);
    DrawPercentage(&dc);
}

void CProgressCtrlEx::DrawPercentage(CDC* pDC)
{
    // The position is printed unscaled, so it is a true percentage just for a range of 0 to 100.
    m_text.Format("%i%%", GetPos());
    CFont* font = GetParent() ? GetParent()->GetFont() : nullptr;
    CFont* oldFont = font ? pDC->SelectObject(font) : nullptr;
    CRect client;
    GetClientRect(&client);
    const CSize extent = pDC->GetTextExtent(m_text);
    const int x = client.left + (client.Width() - extent.cx) / 2;
    const int y = client.top + (client.Height() - extent.cy) / 2;
    // The box exceeds the text by 2 pixels on the left and 6 on the right: a 200 pixel bar with 30
    // pixel text gives x = 85 and a box from 83 to 121.
    m_textBox = CRect(x - 2, y, x + extent.cx + 6, y + extent.cy);
    CBrush menu(GetSysColor(COLOR_MENU));
    CBrush* oldBrush = pDC->SelectObject(&menu);
    pDC->Rectangle(&m_textBox);
    pDC->SelectObject(oldBrush);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect textRect = m_textBox;
    pDC->DrawText(m_text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SetBkMode(oldMode);
    if (oldFont) pDC->SelectObject(oldFont);
}
