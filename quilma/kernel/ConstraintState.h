#pragma once
// What an analysis of a constraint text may change, kept to be put back: the
// constraint record's flag and texts, and for a method the values its
// postcondition saves at the call. The analyses store what they accept into
// the record; those that must leave it as it was (the editor left with
// Cancel, a check translated afresh) put this back afterwards.

#include "framework/core/Collections.h"
#include "framework/core/CString.h"

class QLMMethod;
class QLMProjectEntity;
class QLMSemanticInfo;

class ConstraintState
{
public:
    ConstraintState(QLMProjectEntity* entity, QLMSemanticInfo* record);
    ConstraintState(const ConstraintState&) = delete;
    ConstraintState& operator=(const ConstraintState&) = delete;

    void Restore() const;

private:
    QLMSemanticInfo* m_record;
    QLMMethod* m_method;
    int m_valid;
    CString m_expression;
    CString m_translation;
    CStringArray m_history;
    CStringArray m_snapshots;
};
