/*
 * Reports a macro's progress as a percentage, from the outermost object only. Nested ones still
 * count in g_running.
 */
#include "quilma/commands/MacroProgress.h"

#include "quilma/commands/CommandPorts.h"

namespace
{
int g_running = 0;
constexpr std::chrono::milliseconds kQuiet{250};
} // namespace

MacroProgress::MacroProgress(int parts)
    : m_outermost(g_running++ == 0), m_parts(parts), m_start(std::chrono::steady_clock::now())
{
}

MacroProgress::~MacroProgress()
{
    --g_running;
    if (m_shown < 0)
        return;
    // Closes with 100, but only if some progress was shown.
    if (ICommandDialogs* dialogs = GetCommandPorts().dialogs)
        dialogs->ShowProgress(100);
}

void MacroProgress::PartDone()
{
    ++m_done;
    if (!m_outermost || m_parts <= 0)
        return;
    // With 8 parts, 3 done give 300 / 8 = 37. The wide type keeps the product from overflowing.
    const int percent = int(static_cast<long long>(m_done) * 100 / m_parts);
    if (percent == m_shown || percent >= 100)
        return;
    // Work finished within 250 ms shows no progress.
    if (m_shown < 0 && std::chrono::steady_clock::now() - m_start < kQuiet)
        return;
    ICommandDialogs* dialogs = GetCommandPorts().dialogs;
    if (dialogs == nullptr)
        return;
    m_shown = percent;
    dialogs->ShowProgress(percent);
}
