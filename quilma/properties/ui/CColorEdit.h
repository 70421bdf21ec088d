#pragma once
// An edit control that draws its text in a chosen colour on its own
// background: the description and the font previews of the stereotype sheet.

#include "framework/gdi/CBrush.h"
#include "framework/ui/CDialog.h"

class CColorEdit : public CEdit
{
    DECLARE_DYNAMIC(CColorEdit)
public:
    CColorEdit();

    // Takes effect at the next repaint.
    void SetTextColor(COLORREF color) { m_textColor = color; }
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF GetBackColor() const { return m_backColor; }

protected:
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

private:
    CBrush m_background;
    COLORREF m_backColor;
    COLORREF m_textColor;

    DECLARE_MESSAGE_MAP()
};
