/*
 * Asks a question through three buttons, each of which ends the dialog with its own answer code.
 * The widening takes two steps: OnCreate enlarges the window, then the first data exchange
 * attaches the controls and lays them out in the wider client area. Both steps take their growth
 * from ExtraWidth, so window and message widen by the same amount. The question itself is written
 * into the message control last, in OnInitDialog.
 */
#include "quilma/dialogs/CYesNoYesToAll.h"

IMPLEMENT_DYNAMIC(CYesNoYesToAll, CDialog)

BEGIN_MESSAGE_MAP(CYesNoYesToAll, CDialog)
    ON_BN_CLICKED(CYesNoYesToAll::kYes, OnYes)
    ON_BN_CLICKED(CYesNoYesToAll::kNo, OnNo)
    ON_BN_CLICKED(CYesNoYesToAll::kYesToAll, OnYesToAll)
END_MESSAGE_MAP()

CYesNoYesToAll::CYesNoYesToAll(LPCTSTR lpszMessage, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_message(lpszMessage)
{
}

int CYesNoYesToAll::ExtraWidth(int messageLength)
{
    // The growth starts with a jump: 57 characters give 0, 58 give 5 * 58 - 200 = 90 pixels, and
    // each further character adds 5.
    return messageLength >= 58 ? 5 * messageLength - 200 : 0;
}

int CYesNoYesToAll::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    const int extra = ExtraWidth(m_message.GetLength());
    if (extra > 0)
    {
        CRect window;
        GetWindowRect(&window);
        SetWindowPos(nullptr, 0, 0, window.Width() + extra, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
    }
    return 0;
}

void CYesNoYesToAll::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kYes, m_yes);
    DDX_Control(pDX, kNo, m_no);
    DDX_Control(pDX, kYesToAll, m_yesToAll);
    DDX_Control(pDX, kMessage, m_text);
    if (!pDX->m_bSaveAndValidate && !m_laidOut)
    {
        // Once only: the layout adds the extra width to the message's current width, so a second
        // pass would widen it again.
        m_laidOut = true;
        LayOutForMessage();
    }
}

// The message grows with the window; "Yes To All" goes to the dialog's centre
// and the other two keep the gaps the template gives them beside it.
void CYesNoYesToAll::LayOutForMessage()
{
    const int extra = ExtraWidth(m_message.GetLength());
    if (extra <= 0)
        return;
    CRect text;
    m_text.GetWindowRect(&text);
    ScreenToClient(&text);
    m_text.SetWindowPos(nullptr, 0, 0, text.Width() + extra, text.Height(), SWP_NOMOVE | SWP_NOZORDER);

    CRect yes, no, all, client;
    m_yes.GetWindowRect(&yes);
    m_no.GetWindowRect(&no);
    m_yesToAll.GetWindowRect(&all);
    // SetWindowPos places a child in its parent's client coordinates, while GetWindowRect answers
    // in screen coordinates.
    ScreenToClient(&yes);
    ScreenToClient(&no);
    ScreenToClient(&all);
    GetClientRect(&client);
    // Both gaps are measured before any button moves. With gaps of 10, a client width of 400, "Yes
    // To All" 80 wide and "Yes" 75 wide, the left edges become 160 for "Yes To All", 160 - 10 - 75
    // = 75 for "Yes" and 160 + 80 + 10 = 250 for "No".
    const int gapLeft = all.left - yes.right;
    const int gapRight = no.left - all.right;
    const int allLeft = client.Width() / 2 - all.Width() / 2;
    m_yesToAll.SetWindowPos(nullptr, allLeft, all.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_yes.SetWindowPos(nullptr, allLeft - gapLeft - yes.Width(), yes.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_no.SetWindowPos(nullptr, allLeft + all.Width() + gapRight, no.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

BOOL CYesNoYesToAll::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_text.SetWindowText(m_message);
    return TRUE;
}

void CYesNoYesToAll::OnYes()
{
    EndDialog(kAnswerYes);
}

void CYesNoYesToAll::OnNo()
{
    // The value 2 is also IDCANCEL, the result of the standard cancel handling.
    EndDialog(kAnswerNo);
}

void CYesNoYesToAll::OnYesToAll()
{
    EndDialog(kAnswerYesToAll);
}
