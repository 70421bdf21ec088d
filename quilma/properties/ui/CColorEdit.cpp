/*
 * Colours an edit control by answering the colour message its parent reflects back.
 */
#include "quilma/properties/ui/CColorEdit.h"

#include "framework/gdi/CDC.h"

IMPLEMENT_DYNAMIC(CColorEdit, CEdit)

BEGIN_MESSAGE_MAP(CColorEdit, CEdit)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CColorEdit::CColorEdit() : m_backColor(GetSysColor(COLOR_WINDOW)), m_textColor(GetSysColor(COLOR_WINDOWTEXT))
{
    m_background.CreateSolidBrush(m_backColor);
}

HBRUSH CColorEdit::CtlColor(CDC* pDC, UINT /*nCtlColor*/)
{
    pDC->SetTextColor(m_textColor);
    pDC->SetBkColor(m_backColor);
    // Windows paints with this brush after the return, so it must outlive the call.
    return HBRUSH(m_background);
}
