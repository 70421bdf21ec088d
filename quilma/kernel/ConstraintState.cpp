/*
 * Takes a snapshot of a constraint record on construction and writes it back on Restore, which can
 * be repeated because the saved values stay unchanged.
 */
#include "quilma/kernel/ConstraintState.h"

#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMSemanticInfo.h"

// The record must not be null. An entity that is no method leaves m_method null, and the snapshot
// declarations are then left out here and in Restore.
ConstraintState::ConstraintState(QLMProjectEntity* entity, QLMSemanticInfo* record)
    : m_record(record), m_method(dynamic_cast<QLMMethod*>(entity)), m_valid(record->IsValid()),
      m_expression(record->GetExpression()), m_translation(record->GetTranslation())
{
    m_history.Copy(record->GetHistory());
    if (m_method != nullptr)
        m_snapshots.Copy(m_method->GetSnapshotDeclarations());
}

void ConstraintState::Restore() const
{
    m_record->SetValid(m_valid);
    m_record->SetExpression(m_expression);
    m_record->SetTranslation(m_translation);
    m_record->GetHistory().Copy(m_history);
    if (m_method != nullptr)
        m_method->GetSnapshotDeclarations().Copy(m_snapshots);
}
