#pragma once
// The host's wrapper of the OCL editor control ORichEdit (Kaldrin): a window
// whose members are automation calls on the control.

#include "framework/ui/CWnd.h"

extern const CLSID CLSID_ORichEditControl;

class CORichEdit : public CWnd
{
    DECLARE_DYNCREATE(CORichEdit)
public:
    CORichEdit() = default;

    // Creates the control by class id as a child of the parent.
    virtual BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Without the control (Kaldrin not registered) every call does nothing.
    BOOL HasControl() const { return GetControlUnknown() != nullptr; }

    CString GetText();
    void SetText(LPCTSTR text);
    LONG GetReadOnly();
    void SetReadOnly(LONG readOnly);
    void ClearReservedWords();
    void AddReservedWord(LPCTSTR word);
    // Underlines the word at the row and column of the text.
    void addMark(LONG row, LONG column);
    void clearMarks();
};
