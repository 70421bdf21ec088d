#pragma once
// A progress bar that writes its position as a percentage in a small box
// centred over the bar.

#include "framework/ui/CProgressCtrl.h"

class CProgressCtrlEx : public CProgressCtrl
{
    DECLARE_DYNAMIC(CProgressCtrlEx)
public:
    // The box the percentage was last drawn in (client coordinates).
    const CRect& GetTextBox() const { return m_textBox; }
    const CString& GetText() const { return m_text; }

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

private:
    void DrawPercentage(CDC* pDC);

    CRect m_textBox;
    CString m_text;
};
