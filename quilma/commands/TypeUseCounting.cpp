/*
 * Runs a counting function once between two module use snapshots, then switches between those
 * snapshots instead of counting again.
 */
#include "quilma/commands/TypeUseCounting.h"

void TypeUseCounting::Count(const std::function<void()>& count)
{
    if (m_counted)
    {
        m_after.Restore();
        return;
    }
    m_before = ModuleUseState::Capture();
    count();
    m_after = ModuleUseState::Capture();
    m_counted = true;
}

void TypeUseCounting::Withdraw() const
{
    if (m_counted)
        m_before.Restore();
}
