#pragma once
// The relation from an instantiated class (source) to its template (target).

#include "quilma/kernel/QLMTypeRelation.h"

class QLMGenericDerivation : public QLMTypeRelation
{
    DECLARE_SERIAL(QLMGenericDerivation)
public:
    explicit QLMGenericDerivation(const CString& name = CString(), const CString& description = CString(),
                                  QLMProjectEntity* owner = nullptr);

    CString GetClassName() override;
    BOOL IsA(const CString& className) override;
    CString GetPropertiesTitle() override { return "Derivation properties"; }
    BOOL ShowInTree() override { return FALSE; }
    int GetImage() override { return 32; }
    int GetSelectedImage() override { return 32; }
    // "G_", the source's name, "_", the target's name.
    CString MakeDefaultName() override;
};
