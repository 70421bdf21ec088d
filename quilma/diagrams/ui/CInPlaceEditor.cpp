/*
 * Wraps an edit control in a heap object whose calls go straight to the control, except at the two
 * ends of its life. Create records the caller's slot but does not fill it, and DestroyWindow
 * empties the slot and deletes the object, so the editor must not be touched after that call.
 */
#include "quilma/diagrams/ui/CInPlaceEditor.h"

CInPlaceEditor* CInPlaceEditor::Create(CWnd* view, const CRect& deviceRect, DWORD style, UINT id,
                                       CInPlaceEditor** slot)
{
    auto* editor = new CInPlaceEditor;
    editor->m_slot = slot;
    if (!editor->m_edit.Create(style, deviceRect, view, id))
    {
        delete editor;
        return nullptr;
    }
    return editor;
}

void CInPlaceEditor::SetWindowText(const CString& text)
{
    m_edit.SetWindowText(text);
}

CString CInPlaceEditor::GetWindowText()
{
    CString text;
    m_edit.GetWindowText(text);
    return text;
}

void CInPlaceEditor::SetFont(CFont* font)
{
    m_edit.SetFont(font);
}

void CInPlaceEditor::SetFocus()
{
    m_edit.SetFocus();
}

void CInPlaceEditor::EnableWindow(BOOL enable)
{
    m_edit.EnableWindow(enable);
}

void CInPlaceEditor::GetSel(int& start, int& end)
{
    m_edit.GetSel(start, end);
}

void CInPlaceEditor::SetSel(int start, int end)
{
    m_edit.SetSel(start, end);
}

void CInPlaceEditor::Clear()
{
    m_edit.Clear();
}

void CInPlaceEditor::DestroyWindow()
{
    // The comparison spares a slot that already holds another editor. Clearing comes before the
    // window goes, because destroying a focused control sends messages during which the slot could
    // be read.
    if (m_slot != nullptr && *m_slot == this)
        *m_slot = nullptr;
    m_edit.DestroyWindow();
    delete this;
}
