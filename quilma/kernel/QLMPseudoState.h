/*
 * Tells special states apart by one number, which the constructor or SetKind sets unchecked and
 * IsPseudoState compares.
 */
#pragma once
// An initial, final or history state.

#include "quilma/kernel/QLMState.h"

class QLMPseudoState : public QLMState
{
    DECLARE_SERIAL(QLMPseudoState)
public:
    // Serialize writes these numbers to the archive, so renumbering them would change the meaning
    // of models already stored.
    enum Kind
    {
        kindInitial = 0,
        kindFinal = 1,
        kindHistory = 2
    };

    explicit QLMPseudoState(const CString& name = CString(), const CString& description = CString(),
                            QLMProjectEntity* owner = nullptr, int kind = kindInitial);

    CString GetPropertiesTitle() override { return "Pseudo-state properties"; }
    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    int Check(SCheckResultArray& results) override;
    void Serialize(CArchive& ar) override;
    bool IsPseudoState(int kind) const override { return m_kind == kind; }

    virtual void SetKind(int kind) { m_kind = kind; }
    virtual int GetKind() { return m_kind; }

private:
    int m_kind = kindInitial;
};
