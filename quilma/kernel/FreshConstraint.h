#pragma once
// An accepted constraint's check names the model as it was when the user
// accepted it. What the model check reports and what code generation writes
// is translated afresh from the accepted text, so that a rename reaches the
// check, and the undo of the rename brings the check back as it was. The
// constraint's record stays as the user accepted it: only the constraint
// editor changes it. A text that no longer translates is given as the editor
// gives a rejected one (the text the last of the history, the marker as its
// translation), so that it is generated as a comment.

#include "framework/core/Collections.h"
#include "framework/core/CString.h"
#include "quilma/kernel/QLMSemanticInfo.h"

class QLMClass;
class QLMMethod;

class FreshConstraint
{
public:
    // The class's invariant.
    explicit FreshConstraint(QLMClass* cls);
    // The method's pre- or postcondition.
    FreshConstraint(QLMMethod* method, BOOL postcondition);
    FreshConstraint(const FreshConstraint&) = delete;
    FreshConstraint& operator=(const FreshConstraint&) = delete;

    // The record as the check sees it now: a copy of the record, with the
    // fresh translation of an accepted text, or rejected when that text no
    // longer translates. A record the editor rejected, or one without a
    // check, is copied as it is.
    QLMSemanticInfo& GetRecord() { return m_record; }
    // Rejected, by the editor or now.
    bool IsRejected();
    // Accepted by the editor, and no longer translating; why.
    bool IsRejectedNow() const { return m_rejectedNow; }
    const CString& GetReport() const { return m_report; }
    // For a postcondition: the values saved at the call that its check names.
    const CStringArray& GetSnapshots() const { return m_snapshots; }

private:
    void Reject(const CString& report);

    QLMSemanticInfo m_record;
    bool m_rejectedNow = false;
    CString m_report;
    CStringArray m_snapshots;
};
