#pragma once
// A transition effect with an action text, which project files do not keep.

#include "quilma/kernel/QLMTransitionEffect.h"
#include "quilma/kernel/SemanticInfoSlot.h"

class QLMAction : public QLMTransitionEffect
{
    DECLARE_SERIAL(QLMAction)
public:
    explicit QLMAction(const CString& name = CString(), const CString& description = CString(),
                       QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    BOOL Rename(const CString& name) override;
    int Check(SCheckResultArray& results) override;

    virtual QLMSemanticInfo* GetActionText() { return m_action.Get(); }

private:
    SemanticInfoSlot m_action;
};
