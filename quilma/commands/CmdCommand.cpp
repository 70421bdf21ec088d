/*
 * Ties each command's lifetime to the garbage collector and keeps the state common to all
 * commands. Memory comes from the tracked allocator, the constructor registers the object, and the
 * destructor releases it before freeing the commands it adopted.
 */
#include "quilma/commands/CmdCommand.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/GarbageCollector.h"

void* CmdCommand::operator new(std::size_t size)
{
    return GarbageCollector::AllocateTracked(size);
}

void CmdCommand::operator delete(void* p) noexcept
{
    GarbageCollector::FreeTracked(p);
}

CmdCommand::CmdCommand()
{
    // operator new has already run for a heap object, so the claim succeeds just for those; others
    // are registered as released.
    const bool onHeap = GarbageCollector::ClaimTracked(this);
    GarbageCollector::GetInstance()->Register(
        this, onHeap ? GarbageCollector::kindVirtual : GarbageCollector::kindReleased,
        &GarbageCollector::DeleteAs<CmdCommand>);
}

CmdCommand::~CmdCommand()
{
    GarbageCollector* collector = GarbageCollector::GetInstance();
    collector->Release(this);
    // Newest first, the reverse of the order they were made in.
    for (auto it = m_started.rbegin(); it != m_started.rend(); ++it)
        collector->Free(*it);
    for (auto it = m_kept.rbegin(); it != m_kept.rend(); ++it)
        collector->Free(*it);
}

CString CmdCommand::GetDescription()
{
    return "<none>";
}

void CmdCommand::SetError(CString text)
{
    m_failed = 1;
    m_errorText = text;
}

void CmdCommand::SetErrorCode(int code)
{
    m_failed = 1;
    m_errorCode = code;
}

void CmdCommand::SetGraphicObject(CObiectGrafic* object)
{
    ASSERT(object != nullptr);
    m_graphicObject = object;
}

void CmdCommand::SetEntity(QLMProjectEntity* entity)
{
    ASSERT(entity != nullptr);
    m_entity = entity;
}

void CmdCommand::RetireStarted()
{
    // Appending keeps the older runs in front, which the destructor's backward walk relies on.
    m_kept.insert(m_kept.end(), m_started.begin(), m_started.end());
    m_started.clear();
}
