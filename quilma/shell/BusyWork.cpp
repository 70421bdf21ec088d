#include "quilma/shell/BusyWork.h"

#include "framework/ui/CWinApp.h"
#include "framework/ui/Cursors.h"
#include "framework/ui/LongWork.h"
#include "quilma/shell/CMainFrame.h"

#include <algorithm>
#include <memory>

namespace
{
int g_depth = 0;
std::unique_ptr<CWaitCursor> g_cursor;
// The progress the bar shows (-1: none), and what it showed when the windows
// last repainted for it (-1: not yet in this work).
int g_shown = -1;
int g_repainted = -1;
BusyWork::Part* g_part = nullptr;

CMainFrame* MainFrame()
{
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    return frame != nullptr && frame->GetSafeHwnd() ? frame : nullptr;
}

void ShowProgress(int percent)
{
    CMainFrame* frame = MainFrame();
    if (frame != nullptr && percent != g_shown)
        frame->SetProgress(percent);
    g_shown = percent >= 100 ? -1 : percent;
    if (g_depth == 0)
        return;
    // The bar shows at once, and then at least at each tenth it passes.
    const bool now = g_repainted < 0 || percent / 10 != g_repainted / 10;
    if (now)
        g_repainted = std::max(percent, 0);
    AfxLetWindowsRepaint(now);
}
} // namespace

BusyWork::BusyWork()
{
    if (g_depth++ > 0)
        return;
    g_cursor = std::make_unique<CWaitCursor>();
    g_repainted = -1;
    AfxRepaintWindowsNow();
}

BusyWork::~BusyWork()
{
    if (--g_depth > 0)
        return;
    // Work that ended before its 100 (a failure) leaves no bar behind.
    if (g_shown >= 0)
        ShowProgress(100);
    g_cursor.reset();
}

bool BusyWork::IsRunning()
{
    return g_depth > 0;
}

void BusyWork::SetProgress(int percent)
{
    if (Part* part = g_part)
    {
        const int mapped = part->m_from + (part->m_to - part->m_from) * std::clamp(percent, 0, 100) / 100;
        if (mapped <= part->m_shown)
            return;
        part->m_shown = mapped;
        percent = std::min(mapped, 99);
    }
    ShowProgress(percent);
}

void BusyWork::Breathe()
{
    if (g_depth > 0)
        AfxLetWindowsRepaint();
}

BusyWork::Part::Part(int from, int to) : m_from(from), m_to(to), m_shown(from - 1), m_outer(g_part)
{
    g_part = this;
}

BusyWork::Part::~Part()
{
    g_part = m_outer;
}
