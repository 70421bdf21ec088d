#pragma once
// The edit control in which a text box of a diagram is edited in place: a
// child window of the view over the box's rectangle. Destroying its window
// frees the object.

#include "framework/ui/CDialog.h"
#include "quilma/graphics/GraphicsPorts.h"

class CInPlaceEditor : public IInPlaceEditor
{
public:
    // The control on a rectangle of the view's client area; null when the
    // window cannot be made. The slot (the view's) is cleared when the
    // editor goes, unless ForgetSlot was called first (the view going).
    static CInPlaceEditor* Create(CWnd* view, const CRect& deviceRect, DWORD style, UINT id,
                                  CInPlaceEditor** slot = nullptr);
    void ForgetSlot() { m_slot = nullptr; }

    void SetWindowText(const CString& text) override;
    CString GetWindowText() override;
    void SetFont(CFont* font) override;
    void SetFocus() override;
    void EnableWindow(BOOL enable) override;
    void GetSel(int& start, int& end) override;
    void SetSel(int start, int end) override;
    void Clear() override;
    void DestroyWindow() override;

    CEdit& GetEdit() { return m_edit; }

private:
    CInPlaceEditor() = default;
    CEdit m_edit;
    CInPlaceEditor** m_slot = nullptr;
};
