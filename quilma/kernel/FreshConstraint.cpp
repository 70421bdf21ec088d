#include "quilma/kernel/FreshConstraint.h"

#include "quilma/kernel/ConstraintState.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"

namespace
{

// A record with a check of its own: valid, with a text and its translation.
bool IsAccepted(QLMSemanticInfo* record)
{
    return record->IsValid() == 1 && !record->GetExpression().IsEmpty() && !record->GetTranslation().IsEmpty() &&
           record->GetTranslation() != QLMSemanticInfo::kRejectedTranslation;
}

void CopyRecord(QLMSemanticInfo* from, QLMSemanticInfo& to)
{
    to.SetValid(from->IsValid());
    to.SetExpression(from->GetExpression());
    to.SetTranslation(from->GetTranslation());
    to.GetHistory().Copy(from->GetHistory());
}

// The record as it was, put back however the analysis ends.
class Kept
{
public:
    Kept(QLMProjectEntity* entity, QLMSemanticInfo* record) : m_state(entity, record) {}
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;
    ~Kept() { m_state.Restore(); }

private:
    ConstraintState m_state;
};

} // namespace

FreshConstraint::FreshConstraint(QLMClass* cls)
{
    QLMSemanticInfo* record = cls->GetInvariant();
    CopyRecord(record, m_record);
    // Without the analysis nothing can be said of the text: its check stays.
    if (!IsAccepted(record) || GetConstraintAnalysis() == nullptr)
        return;
    // The analysis stores what it accepts: the record is put back after it.
    const Kept kept(cls, record);
    CString error, declarations;
    // The text as typed keeps its comments; the analysis reads it without.
    if (cls->TranslateInvariant(QLMSemanticInfo::StripComments(record->GetExpression()), error, declarations, 0,
                                nullptr) != 0)
        m_record.SetTranslation(record->GetTranslation());
    else
        Reject(error);
}

FreshConstraint::FreshConstraint(QLMMethod* method, BOOL postcondition)
{
    QLMSemanticInfo* record = postcondition ? method->GetPostcondition() : method->GetPrecondition();
    CopyRecord(record, m_record);
    if (postcondition)
        m_snapshots.Copy(method->GetSnapshotDeclarations());
    if (!IsAccepted(record) || GetConstraintAnalysis() == nullptr)
        return;
    const Kept kept(method, record);
    CString error, code;
    const CString text = QLMSemanticInfo::StripComments(record->GetExpression());
    const BOOL translated = postcondition ? method->SetPostconditionText(text, error, code, 0, nullptr)
                                          : method->SetPreconditionText(text, error, code, 0, nullptr);
    if (translated)
        m_record.SetTranslation(record->GetTranslation());
    else
        Reject(error);
    if (postcondition)
        m_snapshots.Copy(method->GetSnapshotDeclarations());
}

void FreshConstraint::Reject(const CString& report)
{
    // As the editor leaves a text it rejects.
    const CString typed = m_record.GetExpression();
    m_record.SetExpression(CString());
    m_record.SetText(typed);
    m_record.SetValid(0);
    m_record.SetTranslation(QLMSemanticInfo::kRejectedTranslation);
    m_rejectedNow = true;
    m_report = report;
}

bool FreshConstraint::IsRejected()
{
    return m_rejectedNow || m_record.IsValid() == 0 ||
           m_record.GetTranslation() == QLMSemanticInfo::kRejectedTranslation;
}
