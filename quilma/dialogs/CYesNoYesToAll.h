#pragma once
// A question with three answers: "Yes" (1), "No" (2) and "Yes To All" (3).
// Escape answers "No". A long question widens the dialog so it fits on the
// line, the buttons staying centred below it.

#include "framework/ui/CDialog.h"

class CYesNoYesToAll : public CDialog
{
    DECLARE_DYNAMIC(CYesNoYesToAll)
public:
    static constexpr UINT IDD = 129;
    static constexpr UINT kYes = 1000;
    static constexpr UINT kYesToAll = 1001;
    static constexpr UINT kNo = 1002;
    static constexpr UINT kMessage = 1003;

    static constexpr int kAnswerYes = 1;
    static constexpr int kAnswerNo = 2;
    static constexpr int kAnswerYesToAll = 3;

    CYesNoYesToAll(LPCTSTR lpszMessage, CWnd* pParentWnd = nullptr);

    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    // Pixels the dialog and the message grow by: none below 58 characters.
    static int ExtraWidth(int messageLength);

protected:
    void OnYes();
    void OnNo();
    void OnYesToAll();

private:
    void LayOutForMessage();

    CButton m_yes;
    CButton m_no;
    CButton m_yesToAll;
    CStatic m_text;
    CString m_message;
    bool m_laidOut = false;

    DECLARE_MESSAGE_MAP()
};
