#pragma once
// A push button that shows a colour swatch and a drop-down arrow; a click
// opens the colour dialog and the chosen colour becomes the button's.

#include "framework/ui/CDialog.h"

class CColorPickBtn : public CButton
{
    DECLARE_DYNAMIC(CColorPickBtn)
public:
    // Shown at the next repaint; the owner reads the colour back.
    void SetColor(COLORREF color) { m_color = color; }
    COLORREF GetColor() const { return m_color; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void OnClicked();

private:
    COLORREF m_color = 0xFFFFFF;

    DECLARE_MESSAGE_MAP()
};
