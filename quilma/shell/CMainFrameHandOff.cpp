// The main frame's end of the analyser hand-off.
#include "quilma/shell/CMainFrame.h"

#include "framework/system/HandOffChannel.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/HandOffReceiver.h"
#include "quilma/shell/BusyWork.h"
#include "quilma/shell/CQuilmaApp.h"
#include "quilma/shell/MainFrameCalls.h"

#include <unistd.h>

void CMainFrame::StartHandOffListener()
{
    auto receiver = std::make_unique<CHandOffReceiver>(this);
    // The import ends the undo history: not in the middle of an edit that is
    // being recorded or run, nor of long work that lets the windows repaint.
    receiver->SetBusyTest(
        []
        {
            CQuilmaApp* app = QlmGetApp();
            return BusyWork::IsRunning() ||
                   (app != nullptr && (app->GetCommandManager().IsRecording() != 0 ||
                                       app->GetCommandManager().GetRunningCommand() != nullptr));
        });
    CString why;
    if (!receiver->Listen(why))
    {
        // Quilma works on without a receiver; the analyser finds none.
        QlmAddOutputError(this, "The analyser's hand-off is not received: " + why, 0, 0);
        return;
    }
    m_pHandOff = std::move(receiver);
}

LRESULT CMainFrame::OnAnalyserOutput(WPARAM /*wParam*/, LPARAM lParam)
{
    ReceiveHandOff(uint32_t(lParam));
    return 1;
}

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (uint32_t(wParam) != HandOffChannel::COMMAND_TAG)
        return CMDIFrameWnd::OnCommand(wParam, lParam);
    // The analyser's tag with another high word is an ordinary command; its
    // lParam names no control of ours and must not be taken for one.
    if ((uint32_t(lParam) >> 16) != HandOffChannel::LPARAM_TAG)
        return CMDIFrameWnd::OnCommand(wParam, 0);
    ReceiveHandOff(uint32_t(lParam) & 0xFFFFu);
    return TRUE;
}

void CMainFrame::ReceiveHandOff(uint32_t number)
{
    CString path;
    // Only what the listener checked: any other message deletes nothing.
    if (m_pHandOff == nullptr || !m_pHandOff->TakeAccepted(number, path))
        return;
    CQuilmaApp* app = QlmGetApp();
    if (app == nullptr)
        return;
    {
        CWaitCursor wait;
        app->SetAnalyserFileName(path);
        app->OnImportAnalyserFile();
        ::unlink(path);
    }
    SetForegroundWindow();
}
