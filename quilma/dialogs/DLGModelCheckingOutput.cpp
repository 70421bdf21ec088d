/*
 * Hosts the output control in a child dialog, fits it to the dialog's size and handles its events.
 * The event sink map sends event 2 of the control to OnContextOstrel, which passes the id to the
 * application and, if the kernel finds an entity for it, refreshes that entity's properties.
 */
#include "quilma/dialogs/DLGModelCheckingOutput.h"

#include "quilma/dialogs/DialogsPorts.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProjectEntity.h"

IMPLEMENT_DYNAMIC(DLGModelCheckingOutput, CDialog)

BEGIN_EVENTSINK_MAP(DLGModelCheckingOutput, CDialog)
    ON_EVENT(DLGModelCheckingOutput, 1383, 1, OnHelpOstrel, VTS_I4)
    ON_EVENT(DLGModelCheckingOutput, 1383, 2, OnContextOstrel, VTS_I4 VTS_I4)
END_EVENTSINK_MAP()

DLGModelCheckingOutput::DLGModelCheckingOutput() : CDialog(IDD) {}

BOOL DLGModelCheckingOutput::Create(CWnd* pParentWnd)
{
    return CDialog::Create(IDD, pParentWnd);
}

void DLGModelCheckingOutput::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, kControlId, m_ostrel);
}

BOOL DLGModelCheckingOutput::OnInitDialog()
{
    CDialog::OnInitDialog();
    PlaceControl();
    return TRUE;
}

UINT DLGModelCheckingOutput::OnGetDlgCode()
{
    // Keeps the dialog manager from taking keys such as Tab, Enter and the arrows for itself.
    return DLGC_WANTALLKEYS;
}

void DLGModelCheckingOutput::PlaceControl()
{
    // A size or move message can arrive before DoDataExchange has attached the control.
    if (!m_ostrel.GetSafeHwnd()) return;
    CRect window;
    GetWindowRect(&window);
    m_ostrel.MoveWindow(0, 0, window.Width(), window.Height(), TRUE);
}

void DLGModelCheckingOutput::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    PlaceControl();
}

void DLGModelCheckingOutput::OnMove(int x, int y)
{
    CDialog::OnMove(x, y);
    PlaceControl();
}

void DLGModelCheckingOutput::OnContextOstrel(LONG /*nCode*/, LONG nID)
{
    IDialogsApplication* application = GetDialogsApplication();
    if (!application) return;
    const auto id = QLMKERNELID(nID);
    application->ShowSymbol(id);
    // Without a kernel the symbol is still shown, but no properties are refreshed.
    QLMKernelInterface* kernel = GetKernelInterface();
    if (QLMProjectEntity* entity = kernel ? kernel->GetEntity(id) : nullptr) application->RefreshProperties(entity);
}

void DLGModelCheckingOutput::OnHelpOstrel(LONG /*nCode*/) {}
