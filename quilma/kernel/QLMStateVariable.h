#pragma once
// A typed variable of a concrete state.

#include "quilma/kernel/QLMProperty.h"

class QLMStateVariable : public QLMProperty
{
    DECLARE_SERIAL(QLMStateVariable)
public:
    explicit QLMStateVariable(const CString& name = CString(), const CString& description = CString(),
                              QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    // Any C++ identifier; no uniqueness test.
    BOOL Rename(const CString& name) override;
    QLMProjectEntity* Clone() override;
    // name:TypeLabel, without modifiers (an untyped variable shows no label).
    virtual CString GetDeclarationText();
};
