#include "quilma/shell/BusyWork.h"

#include "framework/ui/CWinApp.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/LongWork.h"
#include "quilma/shell/CMainFrame.h"

#include <memory>

namespace
{
int g_depth = 0;
std::unique_ptr<CWaitCursor> g_cursor;
// The progress the bar shows (-1: none), and whether this work showed it yet.
int g_shown = -1;
bool g_progressStarted = false;

CMainFrame* MainFrame()
{
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return frame != nullptr && frame->GetSafeHwnd() ? frame : nullptr;
}
} // namespace

BusyWork::BusyWork()
{
    if (g_depth++ > 0)
        return;
    g_cursor = std::make_unique<CWaitCursor>();
    g_progressStarted = false;
    AfxRepaintWindowsNow();
}

BusyWork::~BusyWork()
{
    if (--g_depth > 0)
        return;
    // Work that ended before its 100 (a failure) leaves no bar behind.
    if (g_shown >= 0)
        SetProgress(100);
    g_cursor.reset();
}

bool BusyWork::IsRunning()
{
    return g_depth > 0;
}

void BusyWork::SetProgress(int percent)
{
    CMainFrame* frame = MainFrame();
    if (frame != nullptr && percent != g_shown)
        frame->SetProgress(percent);
    g_shown = percent >= 100 ? -1 : percent;
    if (g_depth == 0)
        return;
    if (!g_progressStarted)
    {
        g_progressStarted = true;
        AfxRepaintWindowsNow();
    }
    else
        AfxLetWindowsRepaint();
}

void BusyWork::Breathe()
{
    if (g_depth > 0)
        AfxLetWindowsRepaint();
}
