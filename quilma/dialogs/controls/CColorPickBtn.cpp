/*
 * Paints an owner-drawn colour button and lets a click replace its colour through the colour
 * dialog. DrawItem works from the outside in: frame, edge, swatch, divider, arrow, then focus
 * dots, each over the last. The pressed look comes from a one-pixel shift that the inner parts
 * share.
 */
#include "quilma/dialogs/controls/CColorPickBtn.h"

#include "framework/gdi/CDC.h"
#include "framework/ui/CommonDialogs.h"

IMPLEMENT_DYNAMIC(CColorPickBtn, CButton)

BEGIN_MESSAGE_MAP(CColorPickBtn, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void CColorPickBtn::OnClicked()
{
    CColorDialog dialog(0, 0, this);
    if (dialog.DoModal() != IDOK)
        return;
    // Reached only after OK, so a cancelled dialog keeps the old colour.
    m_color = dialog.GetColor();
    Invalidate();
}

void CColorPickBtn::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    CDC* dc = lpDrawItemStruct->pDC;
    const CRect r(lpDrawItemStruct->rcItem);
    const int p = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0 ? 1 : 0;

    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen grey(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
    CPen light(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    CBrush face(GetSysColor(COLOR_BTNFACE));
    CPen* oldPen = dc->SelectObject(&black);
    CBrush* oldBrush = dc->SelectObject(&face);
    dc->Rectangle(r);

    // The raised or sunken edge along the top and the left.
    dc->SelectObject(p != 0 ? &black : &light);
    dc->MoveTo(r.left, r.bottom - 2);
    dc->LineTo(r.left, r.top);
    dc->LineTo(r.right - 1, r.top);
    if (p != 0)
    {
        dc->SelectObject(&grey);
        // The hollow brush leaves the face as it is and draws just the grey outline.
        dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(r.left + 1, r.top + 1, r.right - 2, r.bottom - 2);
    }

    // The swatch.
    CBrush swatch(m_color);
    dc->SelectObject(&swatch);
    dc->SelectObject(&grey);
    // The right 25 pixels are left for the divider and the arrow. For a button of 80 by 24 the
    // swatch runs from (5, 5) to (55, 18), and from (6, 6) to (56, 19) while pressed.
    dc->Rectangle(r.left + p + 5, r.top + p + 5, r.right + p - 25, r.bottom + p - 6);

    dc->SelectObject(&light);
    dc->MoveTo(r.right + p - 20, r.top + p + 2);
    dc->LineTo(r.right + p - 20, r.bottom - p - 2);

    if ((lpDrawItemStruct->itemState & ODS_DISABLED) == 0)
    {
        const int x = r.right + p - 11;
        const int y = (r.bottom - r.top) / 2 + p + 1;
        // At 80 by 24, unpressed, the points are (69, 14), (73, 10) and (65, 10): a triangle
        // pointing down.
        const POINT arrow[] = {{x, y + 1}, {x + 4, y - 3}, {x - 4, y - 3}};
        CBrush blackBrush(RGB(0, 0, 0));
        dc->SelectObject(&black);
        dc->SelectObject(&blackBrush);
        dc->Polygon(arrow, 3);
        // blackBrush ends with this block, so another brush has to be selected before it is
        // destroyed.
        dc->SelectObject(&face);
    }

    if ((lpDrawItemStruct->itemState & ODS_FOCUS) != 0)
    {
        // Every second pixel is set, which gives a dotted frame three pixels inside the button.
        for (int x = r.left + 3; x < r.right - 4; x += 2)
        {
            dc->SetPixel(x, r.top + 3, RGB(0, 0, 0));
            dc->SetPixel(x, r.bottom - 4, RGB(0, 0, 0));
        }
        for (int y = r.top + 3; y < r.bottom - 4; y += 2)
        {
            dc->SetPixel(r.left + 3, y, RGB(0, 0, 0));
            dc->SetPixel(r.right - 4, y, RGB(0, 0, 0));
        }
    }
    // The local pens and brushes must be out of the device context before they are destroyed.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}
