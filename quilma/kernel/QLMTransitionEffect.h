#pragma once
// What a transition does besides its label, as older project files hold it:
// the program reads and writes such effects but makes none.

#include "quilma/kernel/QLMProjectEntity.h"

class QLMTransitionEffect : public QLMProjectEntity
{
    DECLARE_SERIAL(QLMTransitionEffect)
public:
    explicit QLMTransitionEffect(const CString& name = CString(), const CString& description = CString(),
                                 QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // Any name: 1.
    BOOL Rename(const CString& name) override;
    int Check(SCheckResultArray& results) override;
    // Read effects join the entities the load registers.
    void Serialize(CArchive& ar) override;
};
