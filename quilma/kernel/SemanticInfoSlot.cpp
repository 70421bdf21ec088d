#include "quilma/kernel/SemanticInfoSlot.h"

#include "framework/core/CArchive.h"

namespace
{
// A blank record to read into (and to write from) while a slot has none.
// Reused, not made per read: a record's destruction asks the reclaimer and the
// properties window about it. Never destroyed, for the same reason.
QLMSemanticInfo& Scratch()
{
    thread_local QLMSemanticInfo* scratch = ::new QLMSemanticInfo;
    return *scratch;
}
} // namespace

SemanticInfoSlot::~SemanticInfoSlot() = default;

QLMSemanticInfo* SemanticInfoSlot::Get()
{
    // From the global heap: the record belongs to the slot, never to the reclaimer.
    if (m_record == nullptr)
        m_record.reset(::new QLMSemanticInfo);
    return m_record.get();
}

CString SemanticInfoSlot::GetExpression() const
{
    return m_record != nullptr ? m_record->GetExpression() : CString();
}

void SemanticInfoSlot::SetExpression(const CString& expression)
{
    if (m_record != nullptr || !expression.IsEmpty())
        Get()->SetExpression(expression);
}

template <class Transfer> void SemanticInfoSlot::Run(CArchive& ar, Transfer&& transfer)
{
    if (m_record != nullptr)
    {
        transfer(*m_record);
        return;
    }
    // Cleared first: a read that failed half way may have left fields, and
    // an earlier read its schema.
    QLMSemanticInfo& scratch = Scratch();
    scratch.Clear();
    transfer(scratch);
    if (ar.IsLoading() && !scratch.IsBlank())
        Get()->TakeContents(scratch);
}

void SemanticInfoSlot::Serialize(CArchive& ar)
{
    Run(ar, [&](QLMSemanticInfo& record) { record.Serialize(ar); });
}

void SemanticInfoSlot::SerializeWithSchema(CArchive& ar, int schema)
{
    Run(ar, [&](QLMSemanticInfo& record) { record.SerializeWithSchema(ar, schema); });
}
