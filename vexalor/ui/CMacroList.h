#pragma once
// The list of the "Predefined Macros" bar: one "#define" per row (directive,
// symbol, definition, comment). An edited row is parsed back into its parts;
// a line that is no valid definition leaves the row as it was.

#include "framework/ui/CListCtrl.h"

class CMacroList : public CListCtrl
{
public:
    CMacroList() = default;

    // Splits an edited line into symbol, definition and comment; FALSE (the
    // three untouched or partly filled) when the line is no valid definition.
    static BOOL ParseMacroLine(const CString& line, CString& symbol, CString& definition, CString& comment);

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    void OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    // Puts the row's line into the editor once it exists.
    LRESULT OnFillEditor(WPARAM wParam, LPARAM lParam);

protected:
    DECLARE_MESSAGE_MAP()

private:
    CString m_strEditLine;
};
