#pragma once
// "Analyze file": the module's source file and the two analysis options;
// "Proceed" copies them into the application's options, Cancel changes
// nothing. Library analysis is offered only together with method bodies.

#include "framework/ui/CDialog.h"

class CDlgAnalyze : public CDialog
{
public:
    // The options are the application's own, changed only on "Proceed".
    CDlgAnalyze(LPCTSTR lpszFilePath, BOOL& bMethodBodies, BOOL& bLibrary, CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnMethodBodies();

    CButton m_wndLibrary;
    CString m_strFilePath;
    int m_bMethodBodies = FALSE;
    int m_bLibrary = FALSE;

protected:
    DECLARE_MESSAGE_MAP()

private:
    BOOL& m_rMethodBodies;
    BOOL& m_rLibrary;
};
