#pragma once
// The text editing dialog: one multi-line edit under a caption the caller
// gives. A library entity's text is shown read-only: the library is never
// written, so an edit there would be lost without a word.

#include "framework/ui/CDialog.h"

class DLGTextDialog : public CDialog
{
    DECLARE_DYNAMIC(DLGTextDialog)
public:
    static constexpr UINT IDD = 251;
    static constexpr UINT kEdit = 1365;

    // A value other than 0 marks a library entity's text.
    DLGTextDialog(int value, const CString& title, CWnd* pParentWnd = nullptr);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL IsReadOnlyText() const { return m_value != 0; }

    // Set before DoModal, read after OK.
    CString m_text;

private:
    CEdit m_edit;
    CString m_title;
    int m_value;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
};
